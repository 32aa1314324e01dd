#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/CVRAXPortableTivornErrorMessageManager.h"
#include "app/stl/CArchiveFile.h"

namespace VRAX::PortableTivorn {

// What --info shows of one container.
struct CContainerInfo {
    bool password = false;
    bool passwordLess = false;
    bool publicKey = false;
    bool fileHash = false;
    std::vector<std::uint32_t> multiAuthKinds; // factor masks; empty when there are none
    std::wstring information;
    // The information block is there but its text cannot be decoded (odd length).
    bool informationUnreadable = false;
};

// Opens path in archive (created when it is not) with the command line's check: it exists, is
// not a folder, has the signature, the supported version and an accepted first key block. The
// container is opened once and stays open for whatever follows; nothing when it could be
// opened, else the library error that explains why not (archive is then closed).
std::optional<CErrorDetail> OpenCheckedContainer(VRAXLibV3::STL::CArchiveFile& archive,
                                                 const std::wstring& path);

// Checks one container through the library's interface (it exists, is not a folder, has the
// signature, the supported version and an accepted first key block), then reads its key kinds,
// multi-authentication combinations and information text; a damaged information text only
// marks it unreadable, since the container itself may still extract. Nothing when it could be read,
// else the library error that explains why not. Needs the application's core to be set.
std::optional<CErrorDetail> ReadContainerInfo(const std::wstring& path, CContainerInfo& info);

// The lines --info prints for a readable container (UTF-8 is the caller's business).
std::wstring FormatContainerInfo(const std::wstring& path, const CContainerInfo& info);

// The factor names of one multi-authentication mask, joined with " + ".
std::wstring MultiAuthKindName(std::uint32_t mask);

} // namespace VRAX::PortableTivorn
