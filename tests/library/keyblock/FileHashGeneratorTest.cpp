/*
 * Tests the file-hash generator, which reads a key file in 65536-byte chunks, yields an MD5 digest
 * and reports progress through a plain callback, while its manager can cancel the run and hand out
 * a status object. Record appends each event to g_events and, depending on g_action, throws or
 * cancels through g_manager, so a test can steer a run from inside the callback. SetUp resets both
 * globals and wires a fresh generator, its manager and the callback before each test. Generate
 * sets the path and runs the generator through CallObject, so a failure comes back as the status
 * the interface reports.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>

#include "library/core/CFactory.h"
#include "library/core/CFileHashGeneratorImpl.h"
#include "library/core/CFileHashGeneratorManagerImpl.h"
#include "library/core/CFileHashGeneratorStatusImpl.h"
#include "library/core/ObjectCall.h"
#include "library/utility/CException.h"
#include "library/utility/StringConvert.h"
#include "library/utility/VRAXV3Error.h"
#include "tests/support/FifoSupport.h"
#include "tests/support/LibraryFixture.h"
#include "tests/support/TestBytes.h"

using namespace VRAXLibV3;
using namespace tivorn::test;

namespace {

// The three arguments of one callback call, as received.
struct CEvent {
    std::uint32_t userValue;
    std::uint32_t code;
    void* sender;
};

// The callback is a plain function: it records into this list, and may act on the run.
std::vector<CEvent> g_events;
// What Record does after recording: nothing, throw a standard or a library exception, or cancel
// through the manager on read events.
enum class EAction { NONE, THROW_STD, THROW_LIBRARY, CANCEL_ON_READ };
EAction g_action = EAction::NONE;
// Set in SetUp so Record, a plain function with no object, can reach the current manager.
VRAX::IFileHashGeneratorManager* g_manager = nullptr;

void Record(std::uint32_t userValue, std::uint32_t code, void* sender) {
    g_events.push_back({userValue, code, sender});
    switch (g_action) {
    case EAction::THROW_STD:
        throw std::runtime_error("callback");
    case EAction::THROW_LIBRARY:
        VRAX::ThrowException(VRAXV3_E_FAIL);
    case EAction::CANCEL_ON_READ:
        // Cancelling only on read events lets the start and open events pass, so the run stops
        // after its first chunk.
        if (code == VRAX::FILEHASH_EVENT_READ) {
            g_manager->Cancel();
        }
        break;
    case EAction::NONE:
        break;
    }
}

class FileHashGenerator : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureLibrary();
        g_events.clear();
        g_action = EAction::NONE;
        // Each test gets a new generator and takes the manager from it, so a cancel flag left set
        // by one test does not reach the next.
        m_generator.Reset(VRAX::CFactory::NewFileHashGenerator());
        m_manager.Reset(m_generator->GetManager());
        g_manager = m_manager.Get();
        m_generator->SetCallback(&Record);
        // Every event must bring this value back as its user value.
        m_generator->SetCallbackData(77);
    }

    std::wstring Store(const Bytes& content) {
        return utility::FromUtf8(m_dir.Write("key", content));
    }
    std::uint32_t Generate(const std::wstring& path) {
        m_generator->SetFilePath(path.c_str());
        // CallObject catches what Generate throws and returns it as a status, so a test compares
        // numbers instead of catching.
        return VRAX::CallObject(m_generator.Get(), [&] { m_generator->Generate(); });
    }
    utility::CObjectRelease<VRAX::IFileHashGeneratorStatus*> Status() {
        return utility::CObjectRelease<VRAX::IFileHashGeneratorStatus*>(m_manager->GetStatus());
    }
    std::vector<std::uint32_t> Codes() const {
        std::vector<std::uint32_t> codes;
        for (const auto& e : g_events) {
            codes.push_back(e.code);
        }
        return codes;
    }

    CTempDir m_dir;
    utility::CObjectRelease<VRAX::IFileHashGenerator*> m_generator;
    utility::CObjectRelease<VRAX::IFileHashGeneratorManager*> m_manager;
};

TEST_F(FileHashGenerator, ObjectsAnswerTheirIdentities) {
    auto status = Status();
    const std::pair<VRAX::IObject*, const char*> objects[] = {
        {m_generator.Get(), "\"{8A874F8A-9267-486F-B221-6D6FF265EFB4}\""},
        {m_manager.Get(), "\"{E5EBFC12-9E10-4426-A8F5-1CBEF70E5BCB}\""},
        {status.Get(), "\"{8E691A26-B6DA-44A9-AD78-7540FD4DD5CA}\""},
    };
    for (const auto& [object, name] : objects) {
        EXPECT_STREQ(name, object->GetName());
        EXPECT_TRUE(object->IsName(name));
        EXPECT_TRUE(object->IsName(VRAX::CObjectHaveLastErrorImpl::NAME));
        EXPECT_TRUE(object->IsName(VRAX::IObject::NAME));
    }
    EXPECT_FALSE(m_generator->IsName(VRAX::CFileHashGeneratorManagerImpl::NAME));
}

TEST_F(FileHashGenerator, HashesWithProgressEventsAndStatus) {
    struct Case {
        std::size_t size;
        std::size_t hashedFrom; // H is the MD5 of the bytes from here on
        std::size_t reads;
    };
    // H covers only the bytes after the last multiple of 65536: for 200000 bytes that is from 3 ×
    // 65536 = 196608, and a file of exactly 65536 bytes hashes nothing past its end; reads are the
    // chunk count, so 65537 bytes take 2.
    const Case cases[] = {{10, 0, 1}, {65536, 65536, 1}, {65537, 65536, 2}, {200000, 196608, 4}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.size);
        g_events.clear();
        Bytes content(k.size);
        for (std::size_t i = 0; i < content.size(); ++i) {
            // The pattern shifts every 251 bytes as well as by position, so chunks differ and a
            // hash over the wrong range would not match.
            content[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
        }
        const std::wstring path = Store(content);
        EXPECT_EQ(VRAXV3_OK, Generate(path));

        Bytes hash;
        m_generator->GetHash(hash);
        EXPECT_EQ(Md5(Bytes(content.begin() + k.hashedFrom, content.end())), hash);

        // Event 1, event 2, one 3 per chunk read, then 255: for 200000 bytes that is 1, 2, 3, 3,
        // 3, 3, 255.
        std::vector<std::uint32_t> expected = {1, 2};
        expected.insert(expected.end(), k.reads, 3);
        expected.push_back(255);
        EXPECT_EQ(expected, Codes());
        for (const auto& e : g_events) {
            EXPECT_EQ(77u, e.userValue);
            // Only the start event names its sender: the manager, as a library object.
            void* manager = static_cast<VRAX::IObject*>(m_manager.Get());
            EXPECT_EQ(e.code == 1 ? manager : nullptr, e.sender);
        }
        auto status = Status();
        EXPECT_EQ(VRAX::FILEHASH_STATE_FINISHED, status->GetState());
        EXPECT_EQ(path, status->GetPath());
        // Both sizes report the whole file even though H covers only its tail.
        EXPECT_EQ(k.size, status->GetFileSize());
        EXPECT_EQ(k.size, status->GetHashedSize());
    }
}

TEST_F(FileHashGenerator, HashTextIsTheDigestInHex) {
    ASSERT_EQ(VRAXV3_OK, Generate(Store({'a', 'b', 'c'})));
    std::wstring text;
    m_generator->GetHashText(text);
    // The digest of "abc" written as 32 upper-case hex digits.
    EXPECT_EQ(L"900150983CD24FB0D6963F7D28E17F72", text);
}

TEST_F(FileHashGenerator, FailedRunsEndInTheErrorState) {
    // Before any run the state is NONE.
    EXPECT_EQ(VRAX::FILEHASH_STATE_NONE, Status()->GetState());
    // An empty key file is refused as an invalid argument with no system code, a missing one as a
    // system error carrying ENOENT.
    const std::wstring empty = Store({});
    const std::wstring missing = utility::FromUtf8(m_dir.Path() + "/missing");
    const std::pair<std::wstring, std::uint32_t> cases[] = {
        {empty, VRAXV3_E_INVALID_ARG},
        {missing, VRAXV3_E_WIN32},
    };
    for (const auto& [path, status] : cases) {
        g_events.clear();
        EXPECT_EQ(status, Generate(path));
        utility::CObjectRelease<VRAX::IError*> error(m_generator->GetLastError());
        ASSERT_TRUE(error);
        EXPECT_EQ(status == VRAXV3_E_WIN32 ? static_cast<std::uint32_t>(ENOENT) : 0u,
                  error->GetSystemCode());
        EXPECT_EQ(VRAX::FILEHASH_STATE_FAILED, Status()->GetState());
        // A failed run still opens with event 1 and ends with 255.
        EXPECT_EQ(1u, g_events.front().code);
        EXPECT_EQ(255u, g_events.back().code);
        Bytes hash;
        // After a failed run no hash is available: GetHash itself fails.
        EXPECT_EQ(VRAXV3_E_FAIL,
                  VRAX::CallObject(m_generator.Get(), [&] { m_generator->GetHash(hash); }));
    }
}

TEST_F(FileHashGenerator, FifoAsKeyFileIsRefusedWithoutWaiting) {
    const std::string fifo = m_dir.Path() + "/fifo";
    std::uint32_t status = VRAXV3_OK;
    // Opening a FIFO for reading waits for a writer; the run must come back promptly and fail as a
    // system error.
    EXPECT_TRUE(ReturnsPromptlyOnFifo(fifo, [&] { status = Generate(utility::FromUtf8(fifo)); }));
    EXPECT_EQ(VRAXV3_E_WIN32, status);
    EXPECT_EQ(VRAX::FILEHASH_STATE_FAILED, Status()->GetState());
}

TEST_F(FileHashGenerator, CancelBeforeGenerateFailsAtTheStart) {
    const std::wstring path = Store({1, 2, 3});
    // A cancel before the run stops it before any file work: only the end event 255 is sent.
    m_manager->Cancel();
    EXPECT_EQ(VRAXV3_E_CANCEL, Generate(path));
    EXPECT_EQ(VRAX::FILEHASH_STATE_FAILED, Status()->GetState());
    EXPECT_EQ(std::vector<std::uint32_t>{255}, Codes());
    // The flag stays set: the generator cannot run again.
    EXPECT_EQ(VRAXV3_E_CANCEL, Generate(path));
}

TEST_F(FileHashGenerator, CancelDuringTheRunStopsAtTheNextEvent) {
    g_action = EAction::CANCEL_ON_READ;
    // 3 × 65536 + 5 bytes would take four reads; cancelling at the first read event ends the run
    // with one chunk, 65536 bytes, counted as hashed.
    EXPECT_EQ(VRAXV3_E_CANCEL, Generate(Store(Bytes(3 * 65536 + 5, 9))));
    EXPECT_EQ((std::vector<std::uint32_t>{1, 2, 3, 255}), Codes());
    auto status = Status();
    EXPECT_EQ(VRAX::FILEHASH_STATE_FAILED, status->GetState());
    EXPECT_EQ(65536u, status->GetHashedSize());
}

TEST_F(FileHashGenerator, ThrowingCallbackDoesNotDisturbTheRun) {
    const Bytes content = {'k', 'e', 'y'};
    // Each kind of exception from the callback is absorbed: the run still succeeds with all its
    // events and the right hash.
    for (const EAction action : {EAction::THROW_STD, EAction::THROW_LIBRARY}) {
        g_events.clear();
        g_action = action;
        EXPECT_EQ(VRAXV3_OK, Generate(Store(content)));
        EXPECT_EQ((std::vector<std::uint32_t>{1, 2, 3, 255}), Codes());
        Bytes hash;
        m_generator->GetHash(hash);
        EXPECT_EQ(Md5(content), hash);
    }
}

TEST_F(FileHashGenerator, ClearedCallbackIsNotCalled) {
    // Without a callback nothing is recorded; with the callback back but its data cleared, events
    // carry 0 as the user value.
    m_generator->ClearCallback();
    EXPECT_EQ(VRAXV3_OK, Generate(Store({1})));
    EXPECT_TRUE(g_events.empty());
    m_generator->SetCallback(&Record);
    m_generator->ClearCallbackData();
    EXPECT_EQ(VRAXV3_OK, Generate(Store({1})));
    ASSERT_FALSE(g_events.empty());
    EXPECT_EQ(0u, g_events.front().userValue);
}

TEST_F(FileHashGenerator, NullPathIsRejected) {
    // A null path is refused at SetFilePath, before any run.
    EXPECT_EQ(VRAXV3_E_INVALID_ARG,
              VRAX::CallObject(m_generator.Get(), [&] { m_generator->SetFilePath(nullptr); }));
}

} // namespace
