/*
 * Checks HostLog's memory buffer and its file output. Memory holds only the newest MemoryEntries
 * entries, but numbering counts every write, and EntriesSince reads by that number. The file test
 * checks how one line is escaped, and how rotation at MaxFileBytes keeps KeepFiles numbered
 * copies. It also checks that a log opened again appends to an existing file.
 */
#include "host/services/host_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace qm::host {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as raw bytes, so escapes and line ends are compared exactly.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(HostLogTest, MemoryKeepsTheNewestEntriesAndReadsOnlyWhatIsNew) {
    LogOptions options;
    options.MemoryEntries = 3;
    HostLog log(options);
    for (int i = 0; i < 5; ++i)
        log.Write(i, "Qm.Patient", "Src", "Act", "text" + std::to_string(i));
    EXPECT_EQ(log.Count(), 5u);
    std::vector<LogEntry> all = log.Entries();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].Text, "text2");
    EXPECT_EQ(all[2].Text, "text4");
    EXPECT_EQ(all[2].Level, 4);
    EXPECT_EQ(all[2].Module, "Qm.Patient");

    // Entries are numbered 0 to 4 in write order. From 4 gives only text4, and from 5 gives
    // nothing yet.
    std::vector<LogEntry> fresh = log.EntriesSince(4);
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_EQ(fresh[0].Text, "text4");
    EXPECT_TRUE(log.EntriesSince(5).empty());
    // Asking from before what memory still holds gives what is left.
    EXPECT_EQ(log.EntriesSince(0).size(), 3u);

    // Clearing memory does not restart numbering. The next write is number 5, so EntriesSince(5)
    // finds it.
    log.ClearMemory();
    EXPECT_TRUE(log.Entries().empty());
    log.Write(0, "M", "S", "A", "after");
    ASSERT_EQ(log.EntriesSince(5).size(), 1u);
}

TEST(HostLogTest, FileLinesEscapeSeparatorsAndRotateKeepingTheNewestCopies) {
    fs::path dir = fs::path(testing::TempDir()) / "qm_host_log_test";
    fs::remove_all(dir);
    fs::path file = dir / "Log" / "host.log";
    {
        LogOptions options;
        options.FilePath = file.string();
        options.MaxFileBytes = 200;
        options.KeepFiles = 2;
        HostLog log(options);
        log.Write(5, "Qm.Patient", "Exception", "未知异常", "第一行\r\n第二行\tC:\\tmp");
        std::string line = ReadFile(file);
        // Fields are tab-separated and the line ends in a newline. CR, LF, tab and backslash
        // inside a field become \r, \n, \t and \\, so one entry stays on one line.
        EXPECT_NE(
            line.find("\t5\tQm.Patient\tException\t未知异常\t第一行\\r\\n第二行\\tC:\\\\tmp\n"),
            std::string::npos)
            << line;
        // Twenty lines of sixty characters overflow the 200-byte limit several times. With
        // KeepFiles 2, only .1 and .2 survive beside the current file.
        for (int i = 0; i < 20; ++i) log.Write(0, "M", "S", "A", std::string(60, 'x'));
        EXPECT_EQ(log.FileError(), "");
    }
    EXPECT_TRUE(fs::exists(file));
    EXPECT_TRUE(fs::exists(file.string() + ".1"));
    EXPECT_TRUE(fs::exists(file.string() + ".2"));
    EXPECT_FALSE(fs::exists(file.string() + ".3"));
    for (const fs::path& p : {file, fs::path(file.string() + ".1")}) {
        EXPECT_LE(fs::file_size(p), 200u) << p;
        EXPECT_GT(fs::file_size(p), 0u) << p;
    }
    // A log opened again appends to the file it finds.
    uintmax_t before = fs::file_size(file);
    LogOptions reopened;
    reopened.FilePath = file.string();
    // This log sets no size limit, so the one short line is appended and the file grows.
    HostLog(reopened).Write(0, "M", "S", "A", "x");
    EXPECT_GT(fs::file_size(file), before);
}

}  // namespace
}  // namespace qm::host
