/*
 * Tests the encrypted file store end to end. A keyed CCryptoFile writes a serializer's document as
 * CBC ciphertext of four random bytes followed by the document, and reads it back into a
 * deserializer. Files are compared byte for byte with ReferenceCBC, so files made elsewhere with
 * the same key read the same way. Damaged, short, oversized or wrongly keyed files throw the
 * integer CRYPTO_E_FAIL before any deserializer runs, and path problems throw CFileException.
 * Saves go through a temporary named dot, file name, dot and eight lowercase hex digits: failed
 * saves remove it, and the next save removes unlocked leftovers of killed saves.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/crypto/CCryptoFile.h"
#include "app/crypto/CFileException.h"
#include "app/crypto/CipherParameter.h"
#include "app/crypto/ProgramKeys.h"
#include "tests/app/crypto/AppCryptoTestSupport.h"

using appcrypto::test::Bytes;
using appcrypto::test::CTemporaryFolder;
using appcrypto::test::Pattern;
using appcrypto::test::ReferenceCBC;

namespace {

// Every Keyed file and EncryptedFile uses this key and IV unless a case passes another key, so the
// reference cipher and the class under test agree.
const Bytes KEY = Pattern(32, 0x51);
const Bytes IV = Pattern(16, 0x52);

// Writes a fixed document; optionally fails half-way, as a broken XML writer would.
class CBytesSerializer : public IO::ISerializer {
public:
    // With failHalfWay set, Write gets part of a document followed by an exception, as it would
    // from a writer that breaks mid-save.
    explicit CBytesSerializer(std::string document, bool failHalfWay = false)
        : m_document(std::move(document)), m_fail(failHalfWay) {}
    void Serialize(IO::IStreamWriter& writer) override {
        if (m_fail) {
            // Integer division: for a 21-byte document, 10 bytes reach the writer before the
            // throw.
            writer.Write(m_document.data(), m_document.size() / 2);
            throw std::runtime_error("serializer failed");
        }
        writer.Write(m_document.data(), m_document.size());
    }

private:
    std::string m_document;
    bool m_fail;
};

// Reads everything in small pieces, as the XML readers do.
class CCollectingDeserializer : public IO::IDeserializer {
public:
    // Seven-byte pieces never line up with 16-byte cipher blocks, so Read must hand out plaintext
    // across block boundaries. A Read returning 0 ends the loop.
    void Deserialize(IO::IStreamReader& reader) override {
        called = true;
        char piece[7];
        for (std::size_t n; (n = reader.Read(piece, sizeof(piece))) != 0;) {
            document.append(piece, n);
        }
    }
    // Set even when nothing is read, so the rejection tests can show that damaged files never
    // reach the reader.
    bool called = false;
    std::string document;
};

// EXPECT_TRUE records a failure if SetKey refuses the 32-byte key or 16-byte IV, but the file is
// still returned.
VRAX::IO::CCryptoFile Keyed(const std::wstring& path, const Bytes& key = KEY) {
    VRAX::IO::CCryptoFile file(path, 1);
    EXPECT_TRUE(file.SetKey(key.data(), key.size(), IV.data(), IV.size()));
    return file;
}

Bytes ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing file gives an empty Bytes rather than an error.
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::filesystem::path& path, const Bytes& bytes) {
    // Truncates, because cases reuse one path and a shorter file must not keep the tail of a
    // longer one.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// A file as the full edition would write it: ciphertext of the prefix and the payload.
Bytes EncryptedFile(const Bytes& plaintext) {
    Bytes out;
    // Encrypts the plaintext as given, so callers supply the four prefix bytes themselves.
    EXPECT_TRUE(ReferenceCBC(true, KEY, IV, plaintext, out));
    return out;
}

} // namespace

TEST(AppCryptoFile, WriteThenReadRoundTrip) {
    CTemporaryFolder folder;
    const std::wstring path = folder.File("vraxtv.dat");
    const std::string document = "<?xml version=\"1.0\"?><setting version=\"1\"/>";
    auto file = Keyed(path);
    CBytesSerializer serializer(document);
    file.Write(serializer);
    const Bytes first = ReadAll(path);
    file.Write(serializer);
    const Bytes second = ReadAll(path);

    // Ciphertext of 4 random bytes + the document, padded; different each time.
    EXPECT_EQ(first.size(), (4 + document.size()) / 16 * 16 + 16);
    // The 43-character document plus the 4-byte prefix is 47 bytes, which pads to 48. The random
    // prefix makes two writes with the same key and IV differ.
    EXPECT_NE(first, second);
    for (const Bytes& written : {first, second}) {
        Bytes plain;
        // Decrypts with the reference cipher and drops the first four bytes, which only the file
        // class adds.
        ASSERT_TRUE(ReferenceCBC(false, KEY, IV, written, plain));
        EXPECT_EQ(std::string(plain.begin() + 4, plain.end()), document);
    }

    CCollectingDeserializer deserializer;
    // A fresh object with the same key reads the file, so nothing but the key carries over from
    // the writer.
    Keyed(path).Read(deserializer);
    EXPECT_EQ(deserializer.document, document);
    // Only the target is listed, so the temporary Write used was renamed into place.
    EXPECT_EQ(folder.List(), std::vector<std::string>{"vraxtv.dat"}); // no temporary left
}

// Files made elsewhere with the same key read the same way, a prefix-only file included.
TEST(AppCryptoFile, ReadsForeignFiles) {
    CTemporaryFolder folder;
    const auto path = folder.Path() / "key.dat";
    struct Case {
        Bytes plaintext;
        std::string document;
    };
    // The prefix bytes can be anything, because Read skips exactly four. A 4-byte plaintext gives
    // an empty document but still calls the reader. A 16-byte plaintext fills a block, so a whole
    // block of padding follows.
    const Case cases[] = {
        {{1, 2, 3, 4, '<', 'k', '/', '>'}, "<k/>"},
        {{9, 9, 9, 9}, ""},
        {{0, 0, 0, 0, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l'}, "abcdefghijkl"},
    };
    for (const auto& c : cases) {
        WriteAll(path, EncryptedFile(c.plaintext));
        CCollectingDeserializer deserializer;
        Keyed(path.wstring()).Read(deserializer);
        EXPECT_TRUE(deserializer.called);
        EXPECT_EQ(deserializer.document, c.document);
    }
}

// Damaged, short or foreign files fail with the integer error and never reach the document
// reader.
TEST(AppCryptoFile, DamagedFilesAreRejected) {
    CTemporaryFolder folder;
    const auto path = folder.Path() / "vraxtv.dat";
    // Forty bytes pad to 48. Flipping the final byte changes the last block and so the padding
    // check.
    const Bytes good = EncryptedFile(Pattern(40, 0x61));
    Bytes flipped = good;
    flipped.back() ^= 0x01;
    struct Case {
        const char* name;
        Bytes content;
        Bytes key;
    };
    // Empty, 5 and 15 bytes are under one block, and a 7-byte cut leaves a length that is no
    // multiple of 16. "padding only" and the 3-byte plaintext decrypt to less than the 4-byte
    // prefix.
    const Case cases[] = {
        {"empty file", {}, KEY},
        {"5 bytes", Bytes(5, 0xAA), KEY},
        {"15 bytes", Bytes(good.begin(), good.begin() + 15), KEY},
        {"truncated mid-block", Bytes(good.begin(), good.end() - 7), KEY},
        {"truncated by a block", Bytes(good.begin(), good.end() - 16), KEY},
        {"last byte flipped", flipped, KEY},
        {"padding only", EncryptedFile({}), KEY},
        {"shorter than the prefix", EncryptedFile({1, 2, 3}), KEY},
        {"wrong key", good, Pattern(32, 0x77)},
    };
    for (const auto& c : cases) {
        WriteAll(path, c.content);
        CCollectingDeserializer deserializer;
        auto file = Keyed(path.wstring(), c.key);
        try {
            file.Read(deserializer);
            ADD_FAILURE() << c.name << " was read";
        } catch (int error) {
            EXPECT_EQ(error, Crypto::CRYPTO_E_FAIL) << c.name;
        }
        // Decryption and the prefix check finish before Deserialize, so a reader never sees
        // plaintext from a rejected file.
        EXPECT_FALSE(deserializer.called) << c.name;
    }
}

TEST(AppCryptoFile, OversizedFileIsRejectedWithoutReadingItAll) {
    CTemporaryFolder folder;
    const auto path = folder.Path() / "big.dat";
    { std::ofstream create(path); }
    // resize_file makes a file just over MAX_FILE_SIZE without writing its data. A throw shows the
    // size is checked before the content is read.
    std::filesystem::resize_file(path, VRAX::IO::CCryptoFile::MAX_FILE_SIZE + 16); // sparse
    CCollectingDeserializer deserializer;
    EXPECT_THROW(Keyed(path.wstring()).Read(deserializer), int);
}

TEST(AppCryptoFile, MissingFileOrFolderIsTheFileException) {
    CTemporaryFolder folder;
    struct Case {
        std::wstring path;
        int cause;
    };
    // A missing file and a missing folder share one cause, an empty path has its own, and GetPath
    // returns the path exactly as given.
    const Case cases[] = {
        {folder.File("absent.dat"), IO::File::FILEEXCEPTION_NOT_FOUND},
        {folder.File("no-such-folder/absent.dat"), IO::File::FILEEXCEPTION_NOT_FOUND},
        {L"", IO::File::FILEEXCEPTION_BAD_PATH},
    };
    for (const auto& c : cases) {
        CCollectingDeserializer deserializer;
        try {
            Keyed(c.path).Read(deserializer);
            ADD_FAILURE() << "read succeeded";
        } catch (const IO::File::CFileException& e) {
            EXPECT_EQ(e.GetCause(), c.cause);
            EXPECT_EQ(e.GetPath(), c.path);
        }
    }
    // A folder in place of the file is a file error too, never a crash.
    CCollectingDeserializer deserializer;
    // Opening a directory as the file must raise CFileException too.
    EXPECT_THROW(Keyed(folder.Path().wstring()).Read(deserializer), IO::File::CFileException);
}

// A failed save leaves neither a partial file nor a temporary; a file that was there stays
// as it was.
TEST(AppCryptoFile, FailedWriteLeavesNothingBehind) {
    CTemporaryFolder folder;
    const std::wstring path = folder.File("vraxtv.dat");

    // A failing first save, made while no file exists yet, must leave the folder empty.
    CBytesSerializer failing("<setting version=\"1\"><ExtractSetting/></setting>", true);
    EXPECT_THROW(Keyed(path).Write(failing), std::runtime_error);
    EXPECT_TRUE(folder.List().empty());

    CBytesSerializer good("<setting version=\"1\"/>");
    Keyed(path).Write(good);
    const Bytes before = ReadAll(path);
    EXPECT_THROW(Keyed(path).Write(failing), std::runtime_error);
    // With no SetKey, encryption fails with an int. Neither failure may touch the existing file,
    // so the target is replaced only after a save fully succeeds.
    VRAX::IO::CCryptoFile keyless(path, 1); // no key: encryption fails
    EXPECT_THROW(keyless.Write(good), int);
    EXPECT_EQ(ReadAll(path), before);
    EXPECT_EQ(folder.List(), std::vector<std::string>{"vraxtv.dat"});

    EXPECT_THROW(Keyed(folder.File("missing/vraxtv.dat")).Write(good), IO::File::CFileException);
    std::filesystem::create_directory(folder.Path() / "taken");
    EXPECT_THROW(Keyed(folder.File("taken")).Write(good), IO::File::CFileException);
    // Two entries: the saved file and the "taken" folder, with no temporaries from the failed
    // saves.
    EXPECT_EQ(folder.List().size(), 2u);
}

// A save killed before its rename leaves its temporary file, which holds no lock any more
// (the kernel drops a killed process's locks): the next save removes it. A temporary that
// another save holds while it writes, other names, and links are left alone.
TEST(AppCryptoFile, NextSaveRemovesLeftoversOfKilledSaves) {
    CTemporaryFolder folder;
    const std::wstring path = folder.File("vraxtv.dat");
    const std::filesystem::path base = folder.Path();
    // Names that fit the temporary pattern. The kept list has a name another process has locked, a
    // nine-digit suffix, upper case, a seven-digit suffix, another file's name, and a symlink,
    // which together mark the limits of what cleanup removes.
    const std::vector<std::string> leftovers = {".vraxtv.dat.0123abcd", ".vraxtv.dat.ffffffff"};
    const std::vector<std::string> kept = {
        ".vraxtv.dat.89abcdef",  // being written by another save
        ".vraxtv.dat.0123abcd0", // not a temporary's name
        ".vraxtv.dat.0123ABCD",  ".vraxtv.dat.0123abc", ".other.dat.0123abcd",
        ".vraxtv.dat.00000000", // a link
    };
    for (const auto& name : leftovers) {
        WriteAll(base / name, Pattern(40, 1));
    }
    // All names but the last are written as regular files; the last becomes a link.
    for (std::size_t i = 0; i + 1 < kept.size(); ++i) {
        WriteAll(base / kept[i], Pattern(40, 2));
    }
    // The link's target must survive as well, so cleanup must not follow or delete through the
    // link.
    std::filesystem::create_symlink(base / "target", base / kept.back());
    WriteAll(base / "target", Pattern(8, 3));

    // "ready" tells the parent the child holds its lock, and "release" keeps the child and its
    // lock alive until the save is over.
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t writer = ::fork();
    if (writer == 0) {
        ::close(release[1]);
        // An fcntl lock with l_len left at zero covers the whole file. The kernel drops it when
        // the process ends, which is what makes killed saves' leftovers removable.
        const int fd = ::open((base / kept.front()).c_str(), O_WRONLY);
        struct flock whole {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        // F_SETLK does not wait. '1' is sent only if both the open and the lock succeeded.
        const char c = fd >= 0 && ::fcntl(fd, F_SETLK, &whole) == 0 ? '1' : '0';
        (void)!::write(ready[1], &c, 1);
        char end;
        (void)!::read(release[0], &end, 1);
        ::_exit(0);
    }
    ::close(release[0]);
    char c = 0;
    // Blocks until the child reports, so the save below always runs while the lock is held.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, '1');

    CBytesSerializer good("<setting version=\"1\"/>");
    // Runs while the child still holds its lock. Closing release[1] afterwards gives the child
    // end-of-file, and it exits.
    Keyed(path).Write(good);
    ::close(release[1]);
    ::waitpid(writer, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);

    // Expected afterwards: every kept name, the link target and the new file, with both leftovers
    // gone.
    std::vector<std::string> expected = kept;
    expected.push_back("target");
    expected.push_back("vraxtv.dat");
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> listed = folder.List();
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, expected);
}

// A save really killed while it writes (the file size limit ends it with SIGXFSZ at its first
// byte) leaves its temporary file under the name the save made; the next save removes it.
TEST(AppCryptoFile, NextSaveRemovesTheLeftoverOfAKilledChild) {
    CTemporaryFolder folder;
    const std::wstring path = folder.File("vraxtv.dat");
    const pid_t child = ::fork();
    if (child == 0) {
        // A file size limit of zero makes the first byte written raise SIGXFSZ, whose default
        // action ends the child. Its temporary exists but is never renamed or removed.
        const rlimit none{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &none);
        CBytesSerializer good("<setting version=\"1\"/>");
        Keyed(path).Write(good);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child must have died from that signal, not exited, or no leftover would be tested.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "status " << status;
    const std::vector<std::string> left = folder.List();
    ASSERT_EQ(left.size(), 1u);
    // rfind at position 0 is a starts-with check on the leftover's name.
    EXPECT_EQ(left[0].rfind(".vraxtv.dat.", 0), 0u) << left[0];

    CBytesSerializer good("<setting version=\"1\"/>");
    Keyed(path).Write(good);
    EXPECT_EQ(folder.List(), std::vector<std::string>{"vraxtv.dat"});
}

TEST(AppCryptoFile, UnwritableFolderOrFileIsRefused) {
    // Root ignores permission bits, so the refusals below would not occur.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not bind root";
    }
    CTemporaryFolder folder;
    const std::wstring path = folder.File("vraxtv.dat");
    CBytesSerializer good("<setting version=\"1\"/>");
    Keyed(path).Write(good);
    const Bytes before = ReadAll(path);

    // On its own, a rename would replace a read-only file in a writable folder, so this refusal
    // has to come from Write itself.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    EXPECT_THROW(Keyed(path).Write(good), IO::File::CFileException);
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write);
    // Without write permission on the folder the temporary cannot be created, and the cause must
    // be ACCESS_DENIED.
    std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_read |
                                                    std::filesystem::perms::owner_exec);
    try {
        Keyed(path).Write(good);
        ADD_FAILURE() << "write into a read-only folder succeeded";
    } catch (const IO::File::CFileException& e) {
        EXPECT_EQ(e.GetCause(), IO::File::FILEEXCEPTION_ACCESS_DENIED);
    }
    // Restores full rights so the file can be read and the temporary folder removed.
    std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(ReadAll(path), before);
    EXPECT_EQ(folder.List(), std::vector<std::string>{"vraxtv.dat"});
}

TEST(AppProgramKeys, SevenDistinctValuesThatFitTheFileKey) {
    namespace K = VRAX::ProgramKeys;
    const std::vector<Bytes> keys = {
        Bytes(K::SETTING_FILE_KEY, K::SETTING_FILE_KEY + K::KEY_LENGTH),
        Bytes(K::PAIR_KEY_MEMORY_KEY, K::PAIR_KEY_MEMORY_KEY + K::KEY_LENGTH),
        Bytes(K::SETTING_PASSWORD_MEMORY_KEY, K::SETTING_PASSWORD_MEMORY_KEY + K::KEY_LENGTH),
    };
    const std::vector<Bytes> ivs = {
        Bytes(K::SETTING_FILE_IV, K::SETTING_FILE_IV + K::IV_LENGTH),
        Bytes(K::KEY_FILE_IV, K::KEY_FILE_IV + K::IV_LENGTH),
        Bytes(K::PAIR_KEY_MEMORY_IV, K::PAIR_KEY_MEMORY_IV + K::IV_LENGTH),
        Bytes(K::SETTING_PASSWORD_MEMORY_IV, K::SETTING_PASSWORD_MEMORY_IV + K::IV_LENGTH),
    };
    // Three keys and four IVs must give seven distinct values in the set.
    std::set<Bytes> distinct(keys.begin(), keys.end());
    distinct.insert(ivs.begin(), ivs.end());
    EXPECT_EQ(distinct.size(), 7u);
    // No IV is merely the head of a key either.
    for (const auto& key : keys) {
        // Compares the first 16 bytes of each key against every stored value.
        EXPECT_EQ(distinct.count(Bytes(key.begin(), key.begin() + 16)), 0u);
    }
    // Shows that the setting file key and IV have lengths CCrypto accepts.
    VRAX::IO::CCrypto crypto;
    EXPECT_TRUE(
        crypto.SetKey(K::SETTING_FILE_KEY, K::KEY_LENGTH, K::SETTING_FILE_IV, K::IV_LENGTH));
}
