#include "library/engine/CArchiveFileImpl.h"

#include <algorithm>
#include <cstring>

#include "library/container/format/CException.h"
#include "library/container/format/OVFileBlockType.h"
#include "library/container/read/CFactory.h"
#include "library/container/read/CFileArchiveEncBlockParser.h"
#include "library/container/read/CFileArchiveEncCompreBlockParser.h"
#include "library/container/read/CFileEncKeyBlockParser.h"
#include "library/container/read/CFileHeaderParser.h"
#include "library/container/read/CFileIndexParser.h"
#include "library/container/read/CFileInfoBlockParser.h"
#include "library/container/read/COffsetFileReader.h"
#include "library/crypto/keyblock/CEncodeInfoDataBytes2Decoder.h"
#include "library/crypto/keyblock/CEncodeInfoDataFileHashPathDecoder.h"
#include "library/crypto/keyblock/CEncodeInfoDataKeyFileDecoder.h"
#include "library/crypto/keyblock/CEncodeInfoDataMultiAuthDecoder.h"
#include "library/crypto/keyblock/CEncodeInfoDataPasswordDecoder.h"
#include "library/crypto/keyblock/CEncodeInfoDataPasswordLessDecoder.h"
#include "library/crypto/keyblock/CEncodeInfoDataRsaKeyDecoder.h"
#include "library/crypto/keyblock/MultiAuthFlag.h"
#include "library/engine/CMultiAuthParamImpl.h"
#include "library/interface/ExceptionStatus.h"
#include "library/utility/CException.h"
#include "library/utility/CreateObject.h"
#include "library/utility/SecureWipe.h"

namespace VRAXLibV3::VRAX {

namespace {

// The parser of a key block's common head for the block's own type.
void ParseKeyHead(const OVFile::CFileIndexData& block, OVFile::CEncodeInfoData& data) {
    using namespace OVFile;
    switch (block.type) {
    case OVFILE_BLOCK_PASSWORD_KEY:
        CFilePasswordEncKeyBlockParser(block, data).Parse();
        break;
    case OVFILE_BLOCK_PASSWORDLESS_KEY:
        CFilePasswordLessEncKeyBlockParser(block, data).Parse();
        break;
    case OVFILE_BLOCK_PUBLIC_KEY:
        CFilePublicKeyEncKeyBlockParser(block, data).Parse();
        break;
    case OVFILE_BLOCK_FILE_HASH_KEY:
        CFileFileHashEncKeyBlockParser(block, data).Parse();
        break;
    case OVFILE_BLOCK_MULTI_AUTH_KEY:
        CFileMultiAuthEncKeyBlockParser(block, data).Parse();
        break;
    default:
        OVFile::ThrowException(OVFILE_E_FORMAT);
    }
}

} // namespace

CArchiveFileImpl::~CArchiveFileImpl() {
    Close();
}

bool CArchiveFileImpl::IsName(const char* identity) const {
    return utility::IsSameName(identity, NAME) ||
           utility::IsSameName(identity, IArchiveFile::NAME) ||
           CObjectHaveLastErrorImpl::IsBaseName(identity);
}

void CArchiveFileImpl::Fail(std::uint32_t code) const {
    ThrowException(code, m_path);
}

OVFile::IFileReader& CArchiveFileImpl::Reader() const {
    if (!m_reader) {
        ThrowException(VRAXV3_E_FAIL, m_path);
    }
    return *m_reader.Get();
}

void CArchiveFileImpl::Open(const wchar_t* path) {
    if (path == nullptr) {
        ThrowException(VRAXV3_E_INVALID_ARG);
    }
    Close();
    try {
        m_path = path;
        utility::CObjectRelease<OVFile::IFileReader*> file(OVFile::CFactory::NewFileReader());
        if (m_rangeOffset != 0 || m_rangeLength != 0) {
            file.Reset(utility::CreateObjectOrThrow<OVFile::COffsetFileReader>(
                file.Get(), m_rangeOffset, m_rangeLength));
        }
        file->Open(m_path);
        m_reader.Reset(file.Detach());

        // A file too short for the header is damaged only if what it holds could be the
        // signature; anything else is not a container at all.
        const std::uint64_t size = m_reader->GetSize();
        if (size < OVFile::OVFILE_HEADER_SIZE) {
            std::uint8_t head[sizeof(OVFile::OVFILE_SIGNATURE)] = {};
            const auto n = static_cast<std::uint32_t>(
                std::min<std::uint64_t>(size, sizeof(OVFile::OVFILE_SIGNATURE)));
            m_reader->Rewind();
            m_reader->Read(head, n);
            if (n == 0 || std::memcmp(head, OVFile::OVFILE_SIGNATURE, n) != 0) {
                Fail(VRAXV3_E_NOT_ARCHIVE);
            }
        }
        OVFile::CFileHeaderParser(*m_reader.Get(), m_header).Parse();
        if (std::memcmp(m_header.signature.data(), OVFile::OVFILE_SIGNATURE,
                        m_header.signature.size()) != 0) {
            Fail(VRAXV3_E_NOT_ARCHIVE);
        }
    } catch (...) {
        Close();
        throw;
    }
}

void CArchiveFileImpl::Close() {
    if (m_reader) {
        m_reader->Close();
        m_reader.Reset();
    }
    m_header.Clear();
    ClearKey();
    m_path.clear();
}

void CArchiveFileImpl::SetRange(std::uint64_t offset, std::uint64_t length) {
    m_rangeOffset = offset;
    m_rangeLength = length;
}

void CArchiveFileImpl::EnsureHeader() {
    if (m_header.version == 0) {
        OVFile::CFileHeaderParser(Reader(), m_header).Parse();
    }
}

void CArchiveFileImpl::EnsureIndex() {
    EnsureHeader();
    if (m_header.index.empty()) {
        OVFile::CFileIndexParser(Reader(), m_header.index).Parse();
    }
}

void CArchiveFileImpl::CheckVersion() {
    EnsureHeader();
    if (m_header.version != OVFile::OVFILE_FORMAT_VERSION) {
        Fail(VRAXV3_E_VERSION);
    }
    EnsureIndex();
    for (const auto& block : m_header.index) {
        switch (block.type) {
        case OVFile::OVFILE_BLOCK_PASSWORD_KEY:
        case OVFile::OVFILE_BLOCK_PASSWORDLESS_KEY:
        case OVFile::OVFILE_BLOCK_PUBLIC_KEY:
        case OVFile::OVFILE_BLOCK_FILE_HASH_KEY: {
            OVFile::CEncodeInfoData head;
            ParseKeyHead(block, head);
            if (!head.IsAccepted()) {
                Fail(VRAXV3_E_ENCODE_INFO);
            }
            return;
        }
        default:
            break;
        }
    }
    Fail(VRAXV3_E_ENCODE_INFO);
}

void CArchiveFileImpl::HasKey(std::uint16_t type, std::uint32_t code) {
    EnsureIndex();
    const bool found = std::any_of(m_header.index.begin(), m_header.index.end(),
                                   [type](const auto& block) { return block.type == type; });
    if (!found) {
        Fail(code);
    }
}

void CArchiveFileImpl::HasPasswordKey() {
    HasKey(OVFile::OVFILE_BLOCK_PASSWORD_KEY, VRAXV3_E_NO_PASSWORD);
}
void CArchiveFileImpl::HasPasswordLessKey() {
    HasKey(OVFile::OVFILE_BLOCK_PASSWORDLESS_KEY, VRAXV3_E_NO_PASSWORDLESS);
}
void CArchiveFileImpl::HasPublicKey() {
    HasKey(OVFile::OVFILE_BLOCK_PUBLIC_KEY, VRAXV3_E_NO_PUBLICKEY);
}
void CArchiveFileImpl::HasFileHashKey() {
    HasKey(OVFile::OVFILE_BLOCK_FILE_HASH_KEY, VRAXV3_E_NO_FILEHASH);
}
void CArchiveFileImpl::HasMultiAuthKey() {
    HasKey(OVFile::OVFILE_BLOCK_MULTI_AUTH_KEY, VRAXV3_E_NO_MULTIAUTH);
}

void CArchiveFileImpl::GetInformation(std::wstring& text) {
    EnsureIndex();
    for (const auto& block : m_header.index) {
        if (block.type == OVFile::OVFILE_BLOCK_INFORMATION) {
            OVFile::CFileInfoBlockParser(block, text).Parse();
            return;
        }
    }
    text.clear();
}

void CArchiveFileImpl::GetMultiAuthKinds(std::vector<std::uint32_t>& kinds) {
    EnsureIndex();
    std::vector<std::uint32_t> found;
    for (const auto& block : m_header.index) {
        // Blocks too short to hold their flags yield nothing.
        if (block.type != OVFile::OVFILE_BLOCK_MULTI_AUTH_KEY ||
            block.payload.size() < OVFile::CEncodeInfoData::HEAD_SIZE + 4) {
            continue;
        }
        OVFile::CEncodeInfoData head;
        OVFile::CFileMultiAuthEncKeyBlockParser(block, head).Parse();
        const std::uint32_t flags =
            (head.methodBytes[0] | (head.methodBytes[1] << 8) | (head.methodBytes[2] << 16) |
             (static_cast<std::uint32_t>(head.methodBytes[3]) << 24)) &
            OVFile::MULTIAUTH_MASK;
        if (std::find(found.begin(), found.end(), flags) == found.end()) {
            found.push_back(flags);
        }
    }
    if (found.empty()) {
        Fail(VRAXV3_E_NO_MULTIAUTH);
    }
    kinds = std::move(found);
}

void CArchiveFileImpl::ClearKey() {
    utility::SecureWipe(m_keyData.methodBytes);
    m_keyData.Clear();
    utility::SecureWipe(m_contentKey);
}

void CArchiveFileImpl::Unlock(std::uint16_t type, OVFile::CEncodeInfoDataDecoder& decoder) {
    ClearKey();
    EnsureIndex();
    for (const auto& block : m_header.index) {
        if (block.type != type) {
            continue;
        }
        OVFile::CEncodeInfoData head;
        ParseKeyHead(block, head);
        std::vector<std::uint8_t> key;
        bool unlocked = false;
        try {
            unlocked = decoder.Decode(head, key) && !key.empty();
        } catch (...) {
            Exception::ConvertCurrentException(); // a failed attempt; releases the exception
        }
        if (unlocked) {
            m_keyData = std::move(head);
            m_contentKey = std::move(key);
            return;
        }
        utility::SecureWipe(key);
    }
    Fail(VRAXV3_E_AUTH);
}

void CArchiveFileImpl::UnlockPassword(const wchar_t* password) {
    if (password == nullptr) {
        ThrowException(VRAXV3_E_INVALID_ARG);
    }
    OVFile::CEncodeInfoDataPasswordDecoder decoder(password);
    Unlock(OVFile::OVFILE_BLOCK_PASSWORD_KEY, decoder);
}

void CArchiveFileImpl::UnlockPasswordLess() {
    OVFile::CEncodeInfoDataPasswordLessDecoder decoder;
    Unlock(OVFile::OVFILE_BLOCK_PASSWORDLESS_KEY, decoder);
}

void CArchiveFileImpl::UnlockPublicKeyFile(const wchar_t* path) {
    if (path == nullptr) {
        ThrowException(VRAXV3_E_INVALID_ARG);
    }
    OVFile::CEncodeInfoDataKeyFileDecoder decoder(path);
    Unlock(OVFile::OVFILE_BLOCK_PUBLIC_KEY, decoder);
}

void CArchiveFileImpl::UnlockPublicKey(const std::vector<std::uint8_t>& privateKey) {
    OVFile::CEncodeInfoDataRsaKeyDecoder decoder(privateKey);
    Unlock(OVFile::OVFILE_BLOCK_PUBLIC_KEY, decoder);
}

void CArchiveFileImpl::UnlockFileHash(const std::vector<std::uint8_t>& hash) {
    if (hash.empty()) {
        ThrowException(VRAXV3_E_INVALID_ARG);
    }
    OVFile::CEncodeInfoDataBytes2Decoder decoder(hash);
    Unlock(OVFile::OVFILE_BLOCK_FILE_HASH_KEY, decoder);
}

void CArchiveFileImpl::UnlockFileHashPath(const wchar_t* path) {
    if (path == nullptr) {
        ThrowException(VRAXV3_E_INVALID_ARG);
    }
    OVFile::CEncodeInfoDataFileHashPathDecoder decoder(path);
    Unlock(OVFile::OVFILE_BLOCK_FILE_HASH_KEY, decoder);
}

void CArchiveFileImpl::UnlockMultiAuth(IObject* param) {
    if (param == nullptr || !param->IsName(CMultiAuthParamImpl::NAME)) {
        ThrowException(VRAXV3_E_INVALID_ARG);
    }
    OVFile::CEncodeInfoDataMultiAuthDecoder decoder(
        static_cast<IMultiAuthParam*>(param)->GetParam());
    Unlock(OVFile::OVFILE_BLOCK_MULTI_AUTH_KEY, decoder);
}

void CArchiveFileImpl::ReadArchiveBlock(std::uint16_t& type, OVFile::CFileArchiveBlockData& data) {
    if (!IsUnlocked()) {
        Fail(VRAXV3_E_FAIL);
    }
    EnsureIndex();
    const OVFile::CFileIndexData* entry = nullptr;
    for (const auto& block : m_header.index) {
        if (block.type == OVFile::OVFILE_BLOCK_ARCHIVE_ENC ||
            block.type == OVFile::OVFILE_BLOCK_ARCHIVE_ENC_COMPRESS) {
            entry = &block;
        }
    }
    if (entry == nullptr) {
        OVFile::ThrowException(OVFile::OVFILE_E_FORMAT);
    }
    if (entry->type == OVFile::OVFILE_BLOCK_ARCHIVE_ENC) {
        OVFile::CFileArchiveEncBlockParser(*entry, m_keyData, m_contentKey, data).Parse();
    } else {
        OVFile::CFileArchiveEncCompreBlockParser(*entry, m_keyData, m_contentKey, data).Parse();
    }
    type = entry->type;
}

IArchiveFile* CArchiveFileCreatorImpl::CreateArchiveFile() {
    return utility::CreateObject<CArchiveFileImpl>();
}

} // namespace VRAXLibV3::VRAX
