#pragma once
#include "library/container/body/IExtractWriter.h"
#include "library/utility/CObjectImpl.h"

namespace VRAXLibV3::OVFile {

// An extract writer that touches nothing: bodies are decoded and checked by the extractors and
// then dropped, so a container can be tested or listed without an output folder.
class CDiscardExtractWriterImpl final : public IExtractWriter,
                                        public utility::CObjectImpl<CDiscardExtractWriterImpl> {
public:
    VRAX_IMPLEMENT_REFCOUNT(CDiscardExtractWriterImpl)

    void CreateBaseFolder(const std::wstring&) override {}
    void SetItem(CFileExtractorData*) override {}
    void CreateFolder() override {}
    void CreateFile() override {}
    void Write(const void*, std::size_t) override {}
    void CloseFile() override {}
    void CloseFileAfterError() override {}
    void Finish() override {}
};

} // namespace VRAXLibV3::OVFile
