#pragma once
#include <QDialog>

#include "app/shell/ExtractFrontEndTypes.h"

class QLabel;
class QPushButton;

namespace UI {

// The question about an existing file: both files with their icons, sizes and modified times,
// and the four answers. キャンセル, Escape or closing the window answer Cancel.
class CExtractOverwriteDlg final : public QDialog {
    Q_OBJECT
public:
    CExtractOverwriteDlg(QWidget* parent,
                         const VRAX::PortableTivorn::CExtractOverwriteQuestion& question);

    // Shows the window and waits for the answer.
    VRAX::PortableTivorn::EXTRACT_OVERWRITE_ANSWER Ask();
    VRAX::PortableTivorn::EXTRACT_OVERWRITE_ANSWER Answer() const { return m_answer; }

    // "<size>\n<modified time>" of one file record.
    static QString RecordText(const VRAXLibV3::OVFile::CWinFileAttributeData& record);

    QLabel* Headline() const { return m_headline; }
    QPushButton* Button(VRAX::PortableTivorn::EXTRACT_OVERWRITE_ANSWER answer) const;

private:
    void Choose(VRAX::PortableTivorn::EXTRACT_OVERWRITE_ANSWER answer);

    VRAX::PortableTivorn::EXTRACT_OVERWRITE_ANSWER m_answer =
        VRAX::PortableTivorn::EXTRACT_OVERWRITE_CANCEL;
    QLabel* m_headline;
    QLabel* m_existingText;
    QLabel* m_archivedText;
    QPushButton* m_buttons[5] = {};
};

} // namespace UI
