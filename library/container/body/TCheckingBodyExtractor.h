#pragma once
#include <memory>
#include <utility>

#include "library/container/body/CFileArchiveBlockEncExtractor.h"
#include "library/container/body/FailureKind.h"
#include "library/container/body/IItemCheckListener.h"
#include "library/utility/ExceptionDiscard.h"

namespace VRAXLibV3::OVFile {

// A body extractor for testing: a body that fails its checks (range, inflation, check value,
// size) is reported to the check listener and the walk goes on with the next item. Every other
// failure (a cancel, a read error) still ends the run.
template <class TBody> class TCheckingBodyExtractor final : public TBody {
public:
    template <class... TArgs>
    explicit TCheckingBodyExtractor(IItemCheckListener& check, TArgs&&... args)
        : TBody(std::forward<TArgs>(args)...), m_check(check) {}

protected:
    void OnBodyFailure(const CFileExtractorData& item) override {
        if (!IsFormatFailure()) {
            throw;
        }
        Exception::DiscardCurrentException();
        m_check.OnDamagedItem(item);
    }

private:
    IItemCheckListener& m_check;
};

// An archive extractor (type 18 or 20, TArchive) whose bodies go through
// TCheckingBodyExtractor<TBody>.
template <class TArchive, class TBody> class TCheckingArchiveExtractor final : public TArchive {
public:
    TCheckingArchiveExtractor(CFileArchiveBlockEncExtractor::CInputs inputs,
                              IItemCheckListener& check)
        : TArchive(std::move(inputs)), m_check(check) {}

protected:
    std::unique_ptr<CFileArchiveBlockBodyExtractor>
    CreateBodyExtractor(const CFileArchiveBlockBodyExtractor::CInputs& inputs) override {
        return std::make_unique<TCheckingBodyExtractor<TBody>>(
            m_check, inputs, this->m_inputs.keyData, this->m_inputs.contentKey, this->m_buffer);
    }

private:
    IItemCheckListener& m_check;
};

} // namespace VRAXLibV3::OVFile
