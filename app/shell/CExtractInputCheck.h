#pragma once
#include <chrono>
#include <string>

#include "app/settings/CExtractOptionSetting.h"
#include "app/shell/CExtractFrontEnd.h"

namespace VRAX::PortableTivorn {

class CVRAXPortableTivornExtractParam;

// The steps of one extraction as its questions see them: the checks behind the dialogs' OK
// (and the wizard pages' Next and Finish), shared by the separate dialogs and the wizard, and
// what the wizard shows and sets. Each check returns true when the input was accepted; false
// after it has reported why through the front end (a field error, or a message and the field
// to focus), and the question stays open. The extraction's state stays the driver's.
class CExtractInputCheck {
public:
    CExtractInputCheck(CVRAXPortableTivornExtractParam& param, const CExtractFrontEnd& frontEnd,
                       std::chrono::milliseconds tick = std::chrono::milliseconds(1000))
        : m_param(param), m_frontEnd(frontEnd), m_tick(tick) {}

    // The container to open: set as the source path and opened.
    bool SelectFile(std::wstring& path);
    // Password and/or key file: the key file hashed, then the container unlocked.
    bool Password(const CExtractPasswordInput& input);
    // The output folder: blank becomes the desktop (rewritten in folder); it must exist.
    bool OutputFolder(std::wstring& folder);

    // The certificates alone (a USB memory may have come); true when they unlocked. Never
    // throws: a library error leaves the container locked.
    bool TryCertificates();
    // Whether a container is open, and which.
    bool IsOpened() const;
    const std::wstring& SourcePath() const;
    // The container's information text (empty when it has none or it cannot be read).
    std::wstring Comment() const;
    // Whether a key file can open the container; true when that cannot be read.
    bool KeyFileAccepted() const;
    // The four options of this extraction (the wizard's option page).
    CExtractOptionSetting Options() const;
    void SetOptions(const CExtractOptionSetting& options);
    // The accepted output folder of this extraction (the wizard's last page).
    void SetOutputFolder(const std::wstring& folder);

private:
    CVRAXPortableTivornExtractParam& m_param;
    CExtractFrontEnd m_frontEnd;
    std::chrono::milliseconds m_tick;
};

} // namespace VRAX::PortableTivorn
