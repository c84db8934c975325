/*
 * Exercises the case-file reader on text held in each test, so no file is read except in the one
 * unreadable-path check. It covers how cases, bodies and sections come out with their line
 * numbers, the message for each malformed file, and how table lines split into cells. Parse gets a
 * made-up path so that each error message can be matched from its start.
 */
#include "tests/common/case_file.h"

#include <gtest/gtest.h>

namespace qm::testing {
namespace {

// Only these two section names are accepted, so any other name in parsed text is refused, as the
// "colums" case shows.
const std::vector<std::string> kSections = {"rows", "error"};

TEST(CaseFile, CasesHoldTheirBodyAndSectionsWithLineNumbers) {
    const CaseFile file = CaseFile::Parse(
        "# notes before the first case\n"
        "\n"
        "=== first case\n"
        "\n"
        "select 1\r\n"
        "# a note inside the body\n"
        "  from t\n"
        "\n"
        "::: rows  header line  \n"
        "a | b\n"
        "::: rows\n"
        "=== second\n"
        "::: error\n"
        "\n"
        "refused\n",
        "x.case", kSections);
    ASSERT_EQ(file.Cases().size(), 2u);
    const Case& first = file.Cases()[0];
    EXPECT_EQ(first.title, "first case");
    EXPECT_EQ(first.line, 3);
    EXPECT_EQ(first.body.Text("|"), "select 1|  from t");
    EXPECT_EQ(first.body.lines[1].number, 7);
    ASSERT_EQ(first.sections.size(), 2u) << "a name may repeat";
    // The argument is the rest of the header line with its outer blanks trimmed.
    EXPECT_EQ(first.sections[0].argument, "header line");
    EXPECT_EQ(first.sections[0].lines[0].number, 10);
    EXPECT_TRUE(first.sections[1].lines.empty());
    const Case& second = file.Cases()[1];
    EXPECT_TRUE(second.body.lines.empty());
    ASSERT_NE(second.Find("error"), nullptr);
    EXPECT_EQ(second.Find("error")->Text(), "refused");
    EXPECT_EQ(second.Find("rows"), nullptr);
}

TEST(CaseFile, MalformedFilesNameTheFileAndLine) {
    struct Bad {
        const char* text;
        const char* message;
    } cases[] = {
        {"stray text\n=== a\n", "bad.case:1: text before the first case"},
        {"::: rows\n", "bad.case:1: a section before the first case"},
        {"=== a\nx\n:::\n", "bad.case:3: a section needs a name"},
        {"=== a\n\n::: colums\n", "bad.case:3: unknown section \"colums\""},
        {"# note\n===\n", "bad.case:2: a case needs a title"},
    };
    for (const Bad& c : cases) {
        try {
            CaseFile::Parse(c.text, "bad.case", kSections);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const CaseFileError& e) {
            // A find result of 0 means the message starts with the expected text, so more may
            // follow it.
            EXPECT_EQ(std::string(e.what()).find(c.message), 0u) << e.what();
        }
    }
    EXPECT_THROW(CaseFile::Read("/nonexistent/x.case", kSections), CaseFileError);
}

TEST(CaseFile, TableCellsSplitAtSpacedBarsAndQuotedCellsKeepTheirBlanks) {
    // This one-case file only supplies the path "t.case" that Cells names in its errors.
    const CaseFile file = CaseFile::Parse("=== t\n", "t.case", kSections);
    struct Row {
        const char* text;
        std::vector<std::string> cells;
    } rows[] = {
        {"a | b |  c ", {"a", "b", "c"}},
        {"%0:-4s| | s:ab | \"ab  |\"", {"%0:-4s|", "s:ab", "ab  |"}},
        {"VAA04 = 77   |", {"VAA04 = 77", ""}},
        {"\" x \" | \"\"", {" x ", ""}},
        {"x||y", {"x||y"}},
        {"s:\"a b\" | 1", {"s:\"a b\"", "1"}},
    };
    // Only a bar with a blank on each side splits, so "x||y" and "%0:-4s|" stay whole. A quote
    // inside an unquoted cell, as in s:"a b", is kept as written, and only a cell that starts with
    // a quote is unquoted.
    for (const Row& r : rows) EXPECT_EQ(file.Cells({1, r.text}), r.cells) << r.text;

    struct Bad {
        const char* text;
        size_t count;
        const char* message;
    } bad[] = {
        {"\"open | b", 0, "t.case:4: a cell's quote is not closed"},
        {"\"a\" b | c", 0, "t.case:4: text after a quoted cell"},
        {"a | b", 3, "t.case:4: expected 3 cells"},
    };
    for (const Bad& b : bad) {
        try {
            // The number given with the line, 4 here, is the line that the error names.
            file.Cells({4, b.text}, b.count);
            ADD_FAILURE() << "accepted: " << b.text;
        } catch (const CaseFileError& e) {
            EXPECT_EQ(std::string(e.what()).find(b.message), 0u) << e.what();
        }
    }
}

}  // namespace
}  // namespace qm::testing
