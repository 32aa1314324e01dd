#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "library/container/format/CFileArchiveBlockData.h"
#include "library/container/format/CFileHeaderData.h"
#include "library/container/read/IReader.h"
#include "library/crypto/keyblock/CEncodeInfoData.h"
#include "library/crypto/keyblock/CEncodeInfoDataDecoder.h"
#include "library/interface/IObjectHaveLastError.h"

namespace VRAXLibV3::VRAX {

// An open container: header, index and key blocks, and once unlocked the content key. Every
// operation throws on failure (the library's interface turns that into a status); errors of
// the archive file itself carry the path as their message.
class IArchiveFile : public IObjectHaveLastError {
public:
    static constexpr const char* NAME = "\"{975BEC8A-BE3C-4AB0-9C0F-20ABCDFE4FD3}\"";

    // Closes first; parses the header and checks the signature (VRAXV3_E_NOT_ARCHIVE). Null
    // path: VRAXV3_E_INVALID_ARG. A failure leaves the archive file closed.
    virtual void Open(const wchar_t* path) = 0;
    virtual void Close() = 0;
    // Offset and length of a container embedded in a larger file, used by the next Open;
    // both 0 means the whole file.
    virtual void SetRange(std::uint64_t offset, std::uint64_t length) = 0;
    // VRAXV3_E_VERSION for a format version other than 2; VRAXV3_E_ENCODE_INFO when the first
    // key block of type 16, 21, 22 or 23 is missing or names an unaccepted content cipher.
    virtual void CheckVersion() = 0;
    // Each throws its VRAXV3_E_NO_... code when the index holds no key block of its kind.
    virtual void HasPasswordKey() = 0;
    virtual void HasPasswordLessKey() = 0;
    virtual void HasPublicKey() = 0;
    virtual void HasFileHashKey() = 0;
    virtual void HasMultiAuthKey() = 0;
    // The first information block's text; empty when there is none.
    virtual void GetInformation(std::wstring& text) = 0;
    // The distinct factor masks of the multi-authentication blocks in index order.
    virtual void GetMultiAuthKinds(std::vector<std::uint32_t>& kinds) = 0;
    // Forgets the key data and the content key.
    virtual void ClearKey() = 0;

    // The unlock procedure every Unlock operation runs: forgets the key, then tries each key
    // block of the type in index order with the decoder; the first success keeps its key data
    // and content key. None: VRAXV3_E_AUTH. A damaged block head ends it with OVFILE_E_FORMAT.
    virtual void Unlock(std::uint16_t type, OVFile::CEncodeInfoDataDecoder& decoder) = 0;

    // The unlock methods, each over the key blocks of its type. A wrong secret, or no block
    // of the type, is VRAXV3_E_AUTH; a null argument VRAXV3_E_INVALID_ARG.
    // Password blocks (16); an empty password never unlocks.
    virtual void UnlockPassword(const wchar_t* password) = 0;
    // Password-less blocks (21) with this machine and user's unique information.
    virtual void UnlockPasswordLess() = 0;
    // Public-key blocks (22) with the private key (PKCS #8 DER) read from a file.
    virtual void UnlockPublicKeyFile(const wchar_t* path) = 0;
    // Public-key blocks (22) with the private key bytes.
    virtual void UnlockPublicKey(const std::vector<std::uint8_t>& privateKey) = 0;
    // Key-file blocks (23) with the key-file hash; an empty hash is VRAXV3_E_INVALID_ARG.
    virtual void UnlockFileHash(const std::vector<std::uint8_t>& hash) = 0;
    // Key-file blocks (23) with the hash of the named key file.
    virtual void UnlockFileHashPath(const wchar_t* path) = 0;
    // Multi-authentication blocks (24); param must be a multi-authentication parameter
    // object, else VRAXV3_E_INVALID_ARG.
    virtual void UnlockMultiAuth(IObject* param) = 0;

    // For the extractor, once unlocked.
    virtual bool IsUnlocked() const = 0;
    virtual const OVFile::CEncodeInfoData& GetKeyData() const = 0;
    virtual const std::vector<std::uint8_t>& GetContentKey() const = 0;
    // The open reader (no new reference), or null when closed.
    virtual OVFile::IFileReader* GetReader() const = 0;
    virtual std::wstring GetPath() const = 0;
    // Parses the last archive block entry (type 18 or 20, stored in type); none is
    // OVFILE_E_FORMAT. Needs the content key.
    virtual void ReadArchiveBlock(std::uint16_t& type, OVFile::CFileArchiveBlockData& data) = 0;
};

class IArchiveFileCreator : public utility::IObject {
public:
    virtual IArchiveFile* CreateArchiveFile() = 0;
};

} // namespace VRAXLibV3::VRAX
