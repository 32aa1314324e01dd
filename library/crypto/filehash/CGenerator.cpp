#include "library/crypto/filehash/CGenerator.h"

#include "library/crypto/hash/CFactory.h"
#include "library/file/CFileFactory.h"
#include "library/utility/SecureWipe.h"

namespace VRAXLibV3::FileHash {

namespace {

// The chunk buffer of one run; it holds key-file bytes, so it is wiped however the run ends.
class CChunkBuffer {
public:
    explicit CChunkBuffer(std::size_t size) : m_bytes(size) {}
    ~CChunkBuffer() { utility::SecureWipe(m_bytes); }
    CChunkBuffer(const CChunkBuffer&) = delete;
    CChunkBuffer& operator=(const CChunkBuffer&) = delete;

    std::uint8_t* Data() { return m_bytes.data(); }

private:
    std::vector<std::uint8_t> m_bytes;
};

} // namespace

CGenerator::CGenerator(std::wstring path) : m_path(std::move(path)) {
    m_hash.Reset(Hash::CFactory::NewMD5());
}

CGenerator::~CGenerator() = default;

void CGenerator::Generate() {
    m_done = false;
    OnStart();
    utility::CObjectRelease<IFile*> file(CFileFactory::NewFile());
    m_hash->Init();
    file->Open(m_path, FILE_OPEN_READ_EXISTING);
    const auto size = static_cast<std::uint64_t>(file->GetSize());
    const auto chunk = static_cast<std::uint32_t>(size >= CHUNK_SIZE ? CHUNK_SIZE : size);
    OnOpen(m_path, size);
    if (size != 0) {
        CChunkBuffer buffer(chunk);
        std::uint64_t remaining = size;
        while (remaining != 0) {
            const auto want = static_cast<std::uint32_t>(remaining < chunk ? remaining : chunk);
            const std::uint32_t got = file->Read(buffer.Data(), want);
            if (got == 0) {
                break;
            }
            m_hash->Update(buffer.Data(), got);
            OnRead(got);
            remaining -= got;
        }
    }
    file->Close();
    m_hash->Final();
    m_done = true;
    OnEnd();
}

bool CGenerator::GetHash(std::vector<std::uint8_t>& out) const {
    return m_done && Hash::GetDigest(m_hash.Get(), out);
}

bool CGenerator::GetHashText(std::wstring& out) const {
    std::vector<std::uint8_t> digest;
    if (!GetHash(digest)) {
        return false;
    }
    static constexpr wchar_t DIGITS[] = L"0123456789ABCDEF";
    out.clear();
    for (const std::uint8_t b : digest) {
        out += DIGITS[b >> 4];
        out += DIGITS[b & 0x0F];
    }
    return true;
}

} // namespace VRAXLibV3::FileHash
