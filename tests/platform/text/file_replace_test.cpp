// Files replaced whole: modes and planted links.

#include "platform/text/file_replace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/common/temp_folder.h"

namespace qm {
namespace {

// A settings file with secrets keeps its owner-only mode when rewritten, a new one is made
// owner-only, and a link planted where a temporary file used to be named is never followed.
TEST(FileReplaceTest, ContentsAreReplacedWholeWithoutWideningTheModeOrFollowingLinks) {
    testing::TempFolder dir("qm-replace");
    const std::string target = (dir.Path() / "Services.ini").string();
    const std::string victim = (dir.Path() / "victim").string();
    std::ofstream(victim) << "untouched";
    std::filesystem::create_symlink(victim, target + ".tmp");

    ASSERT_TRUE(ReplaceFileContents(target, "a=1\r\n"));
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "a new file is its owner's";

    ::chmod(target.c_str(), 0640);
    ASSERT_TRUE(ReplaceFileContents(target, "a=2\r\n"));
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the mode of the file replaced is kept";
    std::ifstream in(target);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "a=2\r");
    std::ifstream v(victim);
    std::getline(v, line);
    EXPECT_EQ(line, "untouched");

    // A folder that cannot be written: the target stays as it was, nothing is left behind.
    ::chmod(dir.Path().c_str(), 0500);
    if (::access(dir.Path().c_str(), W_OK) != 0) {  // root may write anyway
        EXPECT_FALSE(ReplaceFileContents(target, "a=3\r\n"));
    }
    ::chmod(dir.Path().c_str(), 0700);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 3);
}

}  // namespace
}  // namespace qm
