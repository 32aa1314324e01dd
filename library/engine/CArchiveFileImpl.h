/*
 * Declares the archive-file object that opens a container through a reader, parses its header and
 * index on demand, and keeps the content key once an unlock call succeeds. It also declares the
 * creator that makes these objects. The extractor reads the reader, path, key data and content key
 * back through the getters, and only after IsUnlocked holds.
 */
#pragma once
#include "library/engine/IArchiveFile.h"
#include "library/interface/CObjectHaveLastErrorImpl.h"
#include "library/utility/CObjectImpl.h"
#include "library/utility/CObjectRelease.h"

namespace VRAXLibV3::VRAX {

// States: closed (no reader), open (header parsed, signature matched), unlocked (content key
// present). The header and the index are parsed on demand by every operation that needs them.
class CArchiveFileImpl final : public IArchiveFile,
                               public CObjectHaveLastErrorImpl,
                               public utility::CObjectImpl<CArchiveFileImpl>,
                               public utility::CNamedObjectImpl {
public:
    // IsName matches this string, and CExtractorImpl::SetArchiveFile relies on that match before
    // it casts a plain IObject to IArchiveFile.
    static constexpr const char* NAME = "\"{02614107-E08D-40BC-9AB3-2DAC9BA24E84}\"";

    CArchiveFileImpl() = default;
    ~CArchiveFileImpl() override;
    VRAX_IMPLEMENT_REFCOUNT(CArchiveFileImpl)
    VRAX_IMPLEMENT_LASTERROR
    const char* GetName() const override { return NAME; }
    bool IsName(const char* identity) const override;

    void Open(const wchar_t* path) override;
    void Close() override;
    // Stored in m_rangeOffset and m_rangeLength, which both start at zero.
    void SetRange(std::uint64_t offset, std::uint64_t length) override;
    void CheckVersion() override;
    void HasPasswordKey() override;
    void HasPasswordLessKey() override;
    void HasPublicKey() override;
    void HasFileHashKey() override;
    void HasMultiAuthKey() override;
    void GetInformation(std::wstring& text) override;
    void GetMultiAuthKinds(std::vector<std::uint32_t>& kinds) override;
    void ClearKey() override;
    void Unlock(std::uint16_t type, OVFile::CEncodeInfoDataDecoder& decoder) override;
    void UnlockPassword(const wchar_t* password) override;
    void UnlockPasswordLess() override;
    void UnlockPublicKeyFile(const wchar_t* path) override;
    void UnlockPublicKey(const std::vector<std::uint8_t>& privateKey) override;
    void UnlockFileHash(const std::vector<std::uint8_t>& hash) override;
    void UnlockFileHashPath(const wchar_t* path) override;
    void UnlockMultiAuth(IObject* param) override;

    // Locked or unlocked is judged only by whether the content key is empty, whatever m_keyData
    // holds.
    bool IsUnlocked() const override { return !m_contentKey.empty(); }
    const OVFile::CEncodeInfoData& GetKeyData() const override { return m_keyData; }
    const std::vector<std::uint8_t>& GetContentKey() const override { return m_contentKey; }
    // Can be null while no container is open, and CExtractorImpl::Extract refuses to run in that
    // case.
    OVFile::IFileReader* GetReader() const override { return m_reader.Get(); }
    std::wstring GetPath() const override { return m_path; }
    // Fills the type and data of the container's archive block entry, which the extractor uses to
    // pick between the plain and the compressed pipeline.
    void ReadArchiveBlock(std::uint16_t& type, OVFile::CFileArchiveBlockData& data) override;

private:
    OVFile::IFileReader& Reader() const;
    void EnsureHeader();
    void EnsureIndex();
    // Throws code with the path unless the index holds a block of the type.
    void HasKey(std::uint16_t type, std::uint32_t code);
    // Declared noreturn, so callers need no return statement or fallback value after calling it.
    [[noreturn]] void Fail(std::uint32_t code) const;

    // Filled by EnsureHeader and read by the operations that need the header.
    OVFile::CFileHeaderData m_header;
    OVFile::CEncodeInfoData m_keyData;
    // Left empty until an unlock succeeds, and empty means locked.
    std::vector<std::uint8_t> m_contentKey;
    std::wstring m_path;
    std::uint64_t m_rangeOffset = 0;
    std::uint64_t m_rangeLength = 0;
    // Owns the reader that GetReader and Reader hand out.
    utility::CObjectRelease<OVFile::IFileReader*> m_reader;
};

class CArchiveFileCreatorImpl final : public IArchiveFileCreator,
                                      public utility::CObjectImpl<CArchiveFileCreatorImpl> {
public:
    VRAX_IMPLEMENT_REFCOUNT(CArchiveFileCreatorImpl)
    IArchiveFile* CreateArchiveFile() override;
};

} // namespace VRAXLibV3::VRAX
