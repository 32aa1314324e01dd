#pragma once
#include "library/container/read/IReader.h"
#include "library/utility/CObjectImpl.h"
#include "library/utility/CObjectRelease.h"

namespace VRAXLibV3::OVFile {

// A container embedded in a larger file: a window of base offset and length over an inner
// file reader. Every position is relative to the window; anything outside it is
// OVFILE_E_FORMAT.
class COffsetFileReader final : public IFileReader, public utility::CObjectImpl<COffsetFileReader> {
public:
    // Takes a new reference to inner.
    COffsetFileReader(IFileReader* inner, std::uint64_t base, std::uint64_t length);
    VRAX_IMPLEMENT_REFCOUNT(COffsetFileReader)

    void Read(void* buffer, std::uint32_t size) override;
    // Opens the inner reader; its file must hold the whole window.
    void Open(const std::wstring& path) override;
    void Close() override { m_inner->Close(); }
    std::uint64_t Seek(std::int64_t position, std::uint32_t method) override;
    void Rewind() override { Seek(0, FILE_SEEK_BEGIN); }
    std::wstring GetPath() const override { return m_inner->GetPath(); }
    std::uint64_t GetSize() override { return m_length; }
    std::uint64_t Tell() override;

private:
    utility::CObjectRelease<IFileReader*> m_inner;
    std::uint64_t m_base;
    std::uint64_t m_length;
};

} // namespace VRAXLibV3::OVFile
