/*
 * Builds containers of several kinds, writes them into a temporary folder, then runs tivorn-cli
 * with each case's arguments and checks the exit status and that every expected text appears in
 * its output. The kinds are a good one with information text and a second key block, a version-3
 * one, one without key blocks, one with damaged information text and one with control characters,
 * plus a header cut short and a file that is no container. One run can name several files, and a
 * failing file does not stop the next.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sys/wait.h>

#include "library/container/format/OVFileBlockType.h"
#include "tests/app/cli/CliTestSupport.h"
#include "tests/support/CContainerWriter.h"
#include "tests/support/LibraryFixture.h"

using namespace tivorn::test;

TEST(InfoCommand, PrintsEachContainerOrItsMessage) {
    EnsureLibrary();
    CTempDir dir;
    CContainerWriter good = PasswordContainer();
    good.information = L"お知らせ";
    good.keyBlocks.push_back(std::make_shared<CRawKeyBlockWriter>(
        VRAXLibV3::OVFile::OVFILE_BLOCK_MULTI_AUTH_KEY, MultiAuthMethodBytes(0x3)));
    const std::string goodPath = dir.Write("good.qbox", good.Build());
    CContainerWriter v3 = PasswordContainer();
    // Only the version differs from a good container, which is enough for the version message.
    v3.version = 3;
    CContainerWriter noKey = PasswordContainer();
    // With no key block the container is reported with the same version message as v3.
    noKey.keyBlocks.clear();
    // An information block of odd length cannot hold UTF-16 text; the container still opens.
    CContainerWriter oddInformation = PasswordContainer();
    oddInformation.information = L"abc";
    oddInformation.editIndex = [](std::vector<CWriterBlock>& blocks) {
        for (auto& block : blocks) {
            if (block.type == VRAXLibV3::OVFile::OVFILE_BLOCK_INFORMATION) {
                // Only the information block loses its last byte; every other block is left whole.
                block.payload.pop_back();
            }
        }
    };
    // Control characters of the information text are shown escaped, its line breaks kept.
    CContainerWriter hostile = PasswordContainer();
    hostile.information = L"line one\nred \x1b[31mtext\x07 \x202e";
    const Bytes built = good.Build();
    // The first 20 bytes of a good container, with nothing after them, must fail as a damaged
    // container.
    const Bytes headerOnly(built.begin(), built.begin() + 20);

    struct Case {
        std::string arguments;
        // As the cases use it, 0 means success, 1 a container that failed and 2 a usage error.
        int status;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"--info " + goodPath,
         0,
         {goodPath, "keys: password, multi-authentication",
          "multi-authentication: password + key file", "お知らせ"}},
        {"--info " + dir.Write("other.qbox", Bytes(40, 'x')),
         1,
         {"tivorn-cli: " + dir.Path() + "/other.qbox: Quelboxのファイルではありません\n"}},
        {"--info " + dir.Path(),
         1,
         {"tivorn-cli: " + dir.Path() + ": Quelboxのファイルではありません\n"}},
        {"--info " + dir.Write("v3.qbox", v3.Build()),
         1,
         {"tivorn-cli: " + dir.Path() + "/v3.qbox: バージョンが異なるため復号化できません\n"}},
        {"--info " + dir.Write("nokey.qbox", noKey.Build()),
         1,
         {"バージョンが異なるため復号化できません"}},
        {"--info " + dir.Write("short.qbox", headerOnly),
         1,
         {"short.qbox: ファイルの解析に失敗しました (the container is damaged)\n"}},
        {"--info " + dir.Path() + "/missing.qbox " + goodPath,
         1,
         {"tivorn-cli: " + dir.Path() +
              "/missing.qbox: ファイルアクセスエラーが発生しました: No such file or directory\n",
          "keys: password"}},
        {"", 2, {"usage: tivorn-cli", "tivorn-cli --info FILE..."}},
        {"--info " + dir.Write("odd.qbox", oddInformation.Build()),
         0,
         {"keys: password", "information: (cannot be read: the information text is damaged)"}},
        {"--info " + dir.Write("hostile.qbox", hostile.Build()),
         0,
         {"    line one\n    red \\x1b[31mtext\\x07 \\u202e\n"}},
        {"--info '" + dir.Write("a\nkeys: none.qbox", good.Build()) + "'",
         0,
         {"/a\\nkeys: none.qbox\n  keys: password"}},
        {"--info", 2, {"usage:"}},
        {"--bogus x", 2, {"tivorn-cli: unknown option '--bogus'"}},
        {"--help", 0, {"usage:"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const CRun run = RunCli(c.arguments);
        EXPECT_EQ(run.status, c.status);
        for (const auto& text : c.expected) {
            // Each piece need only occur somewhere in the output, so the order and surrounding
            // text stay free.
            EXPECT_NE(run.out.find(text), std::string::npos) << run.out;
        }
        // In every case, including the hostile text and the file name with a line break, no raw
        // escape byte may reach the output.
        EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << run.out;
    }
}
