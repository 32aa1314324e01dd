// The extraction's windows and the start-up messages, for review.
#include <QAbstractItemView>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QWizard>

#include "app/settings/CExtractSetting.h"
#include "app/shell/CExtractInputCheck.h"
#include "app/shell/CExtractWorkerSession.h"
#include "app/shell/CFileHashWorkerSession.h"
#include "app/shell/CVRAXPortableTivornErrorMessageManager.h"
#include "app/shell/CVRAXPortableTivornExtractParam.h"
#include "app/stl/CoreHolder.h"
#include "app/ui/CMessageBox.h"
#include "app/ui/controls/CBalloonTip.h"
#include "app/ui/controls/CDropEditBrowseCtrl.h"
#include "app/ui/controls/CFileChooser.h"
#include "app/ui/dialogs/CDesktopExtractDialogs.h"
#include "app/ui/dialogs/CExtractInputDialogs.h"
#include "app/ui/dialogs/CExtractOverwriteDlg.h"
#include "app/ui/dialogs/CExtractProgressDlg.h"
#include "app/ui/dialogs/CExtractWizardSheet.h"
#include "app/ui/dialogs/CGenerateFileHashDialog.h"
#include "app/ui/screenshots/ScreenshotRegistry.h"
#include "app/utility/StringTable.h"
#include "library/core/ICore.h"
#include "library/utility/CObjectRelease.h"

namespace {

using namespace VRAX::PortableTivorn;
using UI::Screenshots::Register;
using UI::Screenshots::Save;

// The windows need a library to hold their (empty) archive handle.
struct CLibrary {
    // The core is created, initialized and then made the global one, in that order, before any
    // window of the renderer is built.
    CLibrary() {
        core.Reset(VRAXLibV3::VRAX::CreateCore());
        core->Initialize();
        VRAXLibV3::STL::SetCore(core.Get());
    }
    // Setting the global core back to null means two CLibrary objects must not overlap: the inner
    // one's destructor would clear the core while the outer one still lives.
    ~CLibrary() { VRAXLibV3::STL::SetCore(nullptr); }
    VRAXLibV3::utility::CObjectRelease<VRAXLibV3::VRAX::ICore*> core;
};

// Accepts every input, so the dialogs never refuse what is typed into them.
const CPasswordCheck kNoCheck = [](const CExtractPasswordInput&) { return true; };

// Only the key's name is set; source and mount go straight to the device key, and mount is empty
// unless given, as for a key with no mount path.
VRAX::CDeviceKey Key(const wchar_t* name, int source, const wchar_t* mount = L"") {
    VRAX::CKey key;
    key.GetProperty().name = name;
    return VRAX::CDeviceKey(key, source, mount);
}

// Each Register call runs while statics are initialized and returns true, so the array exists only
// to make these calls; the renderers are listed in this order.
const bool registered[] = {
    Register("wizard_pages",
             [](const QString& folder) {
                 // Declared first so it is destroyed last, after every object below that may use
                 // the global core.
                 CLibrary library;
                 VRAX::CExtractSetting settings;
                 CVRAXPortableTivornExtractParam param(&settings, nullptr);
                 UI::CDesktopExtractDialogs dialogs;
                 CExtractInputCheck steps(param, dialogs);
                 const char* names[] = {"wizard_1_select_file", "wizard_2_password",
                                        "wizard_3_options", "wizard_4_output"};
                 // A fresh wizard per page: setStartId then restart makes page the current one, so
                 // each shot shows one page in its first state; page k is saved under names[k].
                 for (int page = 0; page < 4; ++page) {
                     UI::CExtractWizardSheet wizard(nullptr, steps);
                     wizard.setStartId(page);
                     wizard.restart();
                     // The cast relies on page 0 being the select-file page; its field gets a
                     // sample path so the shot is not empty.
                     if (page == 0) {
                         static_cast<UI::CExtractWizardSelectFilePage*>(wizard.currentPage())
                             ->FileField()
                             ->SetText(QStringLiteral("/home/user/受信/資料.qbox"));
                     }
                     // Likewise page 3 must be the output page, whose folder field gets a sample
                     // folder.
                     if (page == 3) {
                         static_cast<UI::CExtractWizardOutputPage*>(wizard.currentPage())
                             ->FolderField()
                             ->SetText(QStringLiteral("/home/user/デスクトップ"));
                     }
                     Save(wizard, folder, QString::fromLatin1(names[page]));
                 }
             }),
    Register("select_file_dialog",
             [](const QString& folder) {
                 // The validator accepts any path, and the field starts with a sample file.
                 UI::CExtractSelectFileDlg dialog(
                     nullptr, [](std::wstring&) { return true; },
                     QStringLiteral("/home/user/受信/資料.qbox"));
                 Save(dialog, folder, QStringLiteral("select_file_dialog"));
             }),
    Register("file_chooser",
             [](const QString& folder) {
                 // Qt's chooser, as shown where no desktop portal runs, on a folder of its own.
                 QTemporaryDir files;
                 // A subfolder and three files of different sizes give the listing folders, sizes
                 // and a file the name filters may hide.
                 QDir(files.path()).mkdir(QStringLiteral("受信"));
                 for (const auto& [name, size] :
                      {std::pair{"4月の会議資料.qbox", 890}, std::pair{"見積書_最終版.qbox", 48213},
                       std::pair{"README", 3000}}) {
                     QFile file(QDir(files.path()).filePath(QString::fromUtf8(name)));
                     // A file that cannot be created is skipped; the listing then just has fewer
                     // rows.
                     if (file.open(QIODevice::WriteOnly)) {
                         file.write(QByteArray(size, 'x'));
                     }
                 }
                 UI::CFileChooser::Request request;
                 request.current = files.path();
                 // The filters come from the container filter string in the string table.
                 request.nameFilters = UI::CDropEditBrowseCtrl::NameFilters(
                     QString::fromStdWString(LoadString(IDS_FILTER_CONTAINER)));
                 const auto dialog = UI::CFileChooser::CreateQtDialog(nullptr, request);
                 dialog->show();
                 auto* view = dialog->findChild<QAbstractItemView*>(QStringLiteral("treeView"));
                 // The view's model can fill after the dialog is shown, so events are processed in
                 // slices of up to 50 ms until the root lists at least three rows or 3000 ms pass;
                 // with no view found the loop is skipped and the dialog is saved at once.
                 QDeadlineTimer loaded(3000);
                 while (view != nullptr && view->model()->rowCount(view->rootIndex()) < 3 &&
                        !loaded.hasExpired()) {
                     QApplication::processEvents(QEventLoop::AllEvents, 50);
                 }
                 Save(*dialog, folder, QStringLiteral("file_chooser"));
             }),
    Register("password_dialog",
             [](const QString& folder) {
                 // A password dialog with a comment and a typed password; kNoCheck keeps it from
                 // refusing anything.
                 UI::CExtractAuthPasswordDlg dialog(nullptr, L"4月の会議資料です。", kNoCheck);
                 dialog.PasswordEdit()->setText(QStringLiteral("tivorn"));
                 Save(dialog, folder, QStringLiteral("password_dialog"));
             }),
    Register("balloon",
             [](const QString& folder) {
                 // A key file of 0 bytes refused: the balloon at the key-file field.
                 UI::CExtractAuthPasswordDlg dialog(nullptr, L"", kNoCheck);
                 // Showing the dialog and processing events first lets it be laid out and placed
                 // before the balloon is anchored to its field.
                 dialog.KeyFileField()->SetText(QStringLiteral("/home/user/鍵/空のファイル.key"));
                 dialog.show();
                 QApplication::processEvents();
                 UI::CBalloonTip::Show(dialog.KeyFileField(), LoadString(IDS_KEY_FILE_EMPTY),
                                       LoadString(IDS_KEY_FILE_EMPTY_2));
                 // With no current balloon nothing is saved for this shot.
                 if (UI::CBalloonTip* balloon = UI::CBalloonTip::Current()) {
                     UI::Screenshots::SaveWithPopup(dialog, *balloon, folder,
                                                    QStringLiteral("balloon_key_file"));
                 }
                 // A second balloon, at the folder field of the output dialog, built the same way
                 // as the first.
                 UI::CExtractSelectOutputPathDlg output(nullptr,
                                                        [](std::wstring&) { return true; });
                 output.FolderField()->SetText(QStringLiteral("/home/user/ない"));
                 output.show();
                 QApplication::processEvents();
                 UI::CBalloonTip::Show(output.FolderField(), LoadString(IDS_NO_FOLDER),
                                       LoadString(IDS_NO_FOLDER_2));
                 if (UI::CBalloonTip* balloon = UI::CBalloonTip::Current()) {
                     UI::Screenshots::SaveWithPopup(output, *balloon, folder,
                                                    QStringLiteral("balloon_output_folder"));
                 }
             }),
    Register("pin_dialog",
             [](const QString& folder) {
                 // Two keys, the second one with a mount path, so the list shows both kinds.
                 const VRAX::CDeviceKey mine = Key(L"山田 太郎", 1);
                 const VRAX::CDeviceKey usb = Key(L"営業部 共有", 2, L"/media/user/USBメモリ");
                 UI::CExtractAuthPasscodeDlg dialog(
                     nullptr, {&mine, &usb},
                     [](std::size_t, const VRAX::CStringEncryptBuffer&) { return true; });
                 // A partly typed PIN, as while entering it.
                 dialog.PinEdit()->setText(QStringLiteral("12"));
                 Save(dialog, folder, QStringLiteral("pin_dialog"));
             }),
    Register("output_dialog",
             [](const QString& folder) {
                 UI::CExtractSelectOutputPathDlg dialog(nullptr,
                                                        [](std::wstring&) { return true; });
                 dialog.FolderField()->SetText(QStringLiteral("/home/user/デスクトップ/受信"));
                 Save(dialog, folder, QStringLiteral("output_dialog"));
             }),
    Register("progress_window",
             [](const QString& folder) {
                 // The library again comes first so it outlives the session and both windows.
                 CLibrary library;
                 VRAX::CExtractSetting settings;
                 CVRAXPortableTivornExtractParam param(&settings, nullptr);
                 UI::CDesktopExtractDialogs dialogs;
                 CExtractWorkerSession session(param, dialogs);
                 // Saved before any call, so it shows the window's first state.
                 UI::CExtractProgressDlg busy(nullptr, session);
                 Save(busy, folder, QStringLiteral("progress_window_busy"));
                 // Fed a started file and then progress of 62 overall and 35 for the item, so both
                 // bars and the item name show.
                 UI::CExtractProgressDlg window(nullptr, session);
                 window.OnStarted(L"/home/user/受信/資料.qbox");
                 CExtractProgressState state;
                 state.itemName = L"資料/2024年度 売上集計.xlsx";
                 state.overallPercent = 62;
                 state.itemPercent = 35;
                 window.OnProgress(state);
                 Save(window, folder, QStringLiteral("progress_window"));
             }),
    Register("overwrite_window",
             [](const QString& folder) {
                 // The existing file is 1000 bytes and the archived one 2345678, both small enough
                 // for sizeLow alone; the write times are given as raw values.
                 CExtractOverwriteQuestion question;
                 question.path = L"/home/user/デスクトップ/資料/はじめに.txt";
                 question.existing.sizeLow = 1000;
                 question.existing.writeTime = 133500000000000000ull;
                 question.archived.sizeLow = 2345678;
                 question.archived.writeTime = 133600000000000000ull;
                 UI::CExtractOverwriteDlg dialog(nullptr, question);
                 Save(dialog, folder, QStringLiteral("overwrite_window"));
             }),
    Register("hash_window",
             [](const QString& folder) {
                 // The hash session is given a sample key file path; the library comes first as
                 // above.
                 CLibrary library;
                 UI::CDesktopExtractDialogs dialogs;
                 CFileHashWorkerSession session(L"/media/user/USBメモリ/鍵/社外秘.key", dialogs);
                 UI::CGenerateFileHashDialog dialog(nullptr, session);
                 Save(dialog, folder, QStringLiteral("hash_window"));
             }),
    Register("startup_messages",
             [](const QString& folder) {
                 // Each row names the PNG, picks the box kind and holds the text as shown.
                 struct {
                     const char* name;
                     UI::CMessageBox::KIND kind;
                     std::wstring text;
                 } boxes[] = {
                     {"message_init_failed", UI::CMessageBox::KIND_ERROR,
                      QString::fromStdWString(LoadString(IDS_INIT_FAILED))
                          .replace(QStringLiteral("%X"), QStringLiteral("80000001"))
                          .toStdWString()},
                     {"message_settings_unreadable", UI::CMessageBox::KIND_QUESTION,
                      LoadString(IDS_SETTINGS_UNREADABLE)},
                     {"message_settings_unknown_version", UI::CMessageBox::KIND_QUESTION,
                      LoadString(IDS_SETTINGS_UNKNOWN_VERSION)},
                     {"message_not_container", UI::CMessageBox::KIND_ERROR,
                      LoadString(IDS_NOT_CONTAINER) + L"\n\n/home/user/受信/メモ.txt"},
                     {"message_missing_file", UI::CMessageBox::KIND_ERROR,
                      LoadString(IDS_FILE_ACCESS_ERROR) +
                          L"\nNo such file or directory\n\n/home/user/受信/ない.qbox"},
                     {"message_cancelled", UI::CMessageBox::KIND_INFORMATION,
                      LoadString(IDS_CANCELLED)},
                 };
                 // One box and one PNG per row, named after the row's name.
                 for (const auto& entry : boxes) {
                     auto box = UI::CMessageBox::Create(nullptr, entry.kind, entry.text);
                     Save(*box, folder, QString::fromLatin1(entry.name));
                 }
             }),
};

} // namespace
