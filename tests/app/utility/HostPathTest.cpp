#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/utility/HostPath.h"
#include "tests/support/TestBytes.h"

using VRAX::PortableTivorn::MakeAbsoluteHostPath;

// A path is made absolute by its text only where the kernel reads it the same way: the current
// folder in front, "." parts and repeated or trailing slashes gone; ".." and every byte stay.
TEST(HostPath, AbsoluteAsTheKernelReadsIt) {
    tivorn::test::CTempDir dir;
    const auto previous = std::filesystem::current_path();
    ASSERT_EQ(::chdir(dir.Path().c_str()), 0);
    const std::string here = std::filesystem::current_path().string();
    const struct {
        std::string given;
        std::string expected;
    } cases[] = {
        {"a.qbox", here + "/a.qbox"},
        {"./a.qbox", here + "/a.qbox"},
        {"box/ln/../a.qbox", here + "/box/ln/../a.qbox"},
        {"../x", here + "/../x"},
        {"out//sub/./", here + "/out/sub"},
        {".", here},
        {"/", "/"},
        {"//abs/../y/", "/abs/../y"},
        {"p\xff/\xed\xa0\x80\xb0", here + "/p\xff/\xed\xa0\x80\xb0"},
        {"-", here + "/-"},
    };
    for (const auto& c : cases) {
        std::error_code error;
        EXPECT_EQ(MakeAbsoluteHostPath(c.given, error), c.expected) << c.given;
        EXPECT_FALSE(error) << c.given;
    }
    std::error_code error;
    EXPECT_EQ(MakeAbsoluteHostPath("", error), "");
    EXPECT_TRUE(error);
    std::filesystem::current_path(previous);
}
