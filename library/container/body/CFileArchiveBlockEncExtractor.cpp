#include "library/container/body/CFileArchiveBlockEncExtractor.h"

#include <algorithm>

#include "library/container/attributes/CFileArchiveEncBlockIndexParser.h"
#include "library/container/body/CFileArchiveBlockEncBodyExtractor.h"
#include "library/container/body/CFileArchiveBlockEncCompreBodyExtractor.h"
#include "library/container/format/CException.h"
#include "library/utility/CObjectRelease.h"
#include "library/utility/ExceptionDiscard.h"

namespace VRAXLibV3::OVFile {

namespace {

// Working buffer: block size x 1024 bytes.
constexpr std::size_t BUFFER_BLOCKS = 1024;

} // namespace

void CFileArchiveBlockEncExtractor::AddListener(IExtractorEventListener* listener) {
    m_listeners.AddListener(listener);
    m_bodyListeners.AddListener(listener);
}

void CFileArchiveBlockEncExtractor::AddFileWriterListener(
    IBodyExtractorFileWriterEventListener* listener) {
    m_fileListeners.AddListener(listener);
}

void CFileArchiveBlockEncExtractor::AllocateBuffers(std::size_t size) {
    m_buffer.assign(size, 0);
}

void CFileArchiveBlockEncExtractor::FreeBuffers() {
    std::vector<std::uint8_t>().swap(m_buffer);
}

std::unique_ptr<CFileArchiveBlockBodyExtractor> CFileArchiveBlockEncExtractor::CreateBodyExtractor(
    const CFileArchiveBlockBodyExtractor::CInputs& inputs) {
    return std::make_unique<CFileArchiveBlockEncBodyExtractor>(inputs, m_inputs.keyData,
                                                               m_inputs.contentKey, m_buffer);
}

void CFileArchiveBlockEncExtractor::Extract() {
    try {
        Run();
    } catch (...) {
        FreeBuffers();
        try {
            m_listeners.Send([](auto& l) { l.OnErrorEnd(); });
        } catch (...) {
            Exception::DiscardCurrentException(); // the run's own failure is the one reported
        }
        throw;
    }
}

void CFileArchiveBlockEncExtractor::Run() {
    m_listeners.Send([&](auto& l) { l.OnStart(m_inputs.archivePath); });
    const std::uint32_t bs = m_inputs.keyData.blockSize;
    if (bs == 0) {
        ThrowException(OVFILE_E_FORMAT);
    }
    AllocateBuffers(static_cast<std::size_t>(bs) * BUFFER_BLOCKS);

    // The custom kinds: a map, a parser and an extract operator each.
    std::vector<std::uint16_t> kinds;
    m_inputs.utility.GetKinds(kinds);
    CFileAttributeBlockDataMap items;
    std::vector<utility::CObjectRelease<ICustomFileAttributeDataMap*>> maps;
    std::vector<utility::CObjectRelease<ICustomFileAttributeBlockParser*>> parsers;
    std::vector<utility::CObjectRelease<ICustomFileAttributeDataExtractOperator*>> operators;
    CFileArchiveBlockIndexParser::CustomParserList parserList;
    CFileArchiveBlockBodyExtractor::OperatorList operatorList;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (std::find(kinds.begin(), kinds.begin() + static_cast<std::ptrdiff_t>(i), kinds[i]) !=
            kinds.begin() + static_cast<std::ptrdiff_t>(i)) {
            ThrowException(OVFILE_E_INTERNAL);
        }
        maps.emplace_back(m_inputs.utility.CreateDataMap(kinds[i]));
        if (!maps.back()) {
            ThrowException(OVFILE_E_INTERNAL);
        }
    }
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        parsers.emplace_back(m_inputs.utility.CreateBlockParser(kinds[i], maps[i].Get()));
        if (!parsers.back()) {
            ThrowException(OVFILE_E_FORMAT);
        }
        parserList.push_back(parsers.back().Get());
        operators.emplace_back(
            m_inputs.utility.CreateExtractOperator(kinds[i], items, maps[i].Get()));
        if (!operators.back()) {
            ThrowException(OVFILE_E_FORMAT);
        }
        operatorList.push_back(operators.back().Get());
    }

    CFileAttributeBlockParser general(items);
    CFileArchiveEncBlockIndexParser(m_inputs.reader, m_inputs.archive, m_inputs.keyData,
                                    m_inputs.contentKey, m_buffer, general, parserList)
        .Parse();
    std::uint64_t totalSize = 0;
    for (const auto& [id, entry] : items) {
        totalSize += std::min(entry.general.fileSize, UINT64_MAX - totalSize);
    }
    m_listeners.Send([&](auto& l) { l.OnParsed(items.size(), totalSize); });

    const CFileArchiveBlockBodyExtractor::CInputs bodyInputs{
        m_inputs.reader, items,           operatorList,   m_inputs.writer,
        m_bodyListeners, m_fileListeners, m_buffer.size()};
    CreateBodyExtractor(bodyInputs)->Extract(m_inputs.outputFolder);

    FreeBuffers();
    m_listeners.Send([](auto& l) { l.OnEnd(); });
}

std::unique_ptr<CFileArchiveBlockBodyExtractor>
CFileArchiveBlockEncCompreExtractor::CreateBodyExtractor(
    const CFileArchiveBlockBodyExtractor::CInputs& inputs) {
    return std::make_unique<CFileArchiveBlockEncCompreBodyExtractor>(inputs, m_inputs.keyData,
                                                                     m_inputs.contentKey, m_buffer);
}

} // namespace VRAXLibV3::OVFile
