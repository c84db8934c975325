/*
 * Checks record filtering on MemTable against the patient fixture. Expressions are read from a
 * case file: accepted ones must select the listed ids both when a loaded table is filtered and
 * when records are appended one by one under the filter, and refused ones must leave an active
 * filter, its view and the cursor unchanged. Further tests cover the nesting limit, how
 * RecordCount, RecNo and navigation follow the filter, how posted records are judged, validation
 * of a filter set while the table is closed, and LIKE pattern matching.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/memtable/memtable.h"
#include "platform/memtable/text_match.h"
#include "platform/text/error.h"
#include "tests/common/case_file.h"
#include "tests/platform/memtable/patients_fixture.h"

namespace qm {
namespace {

// Exactly one outcome applies: a non-empty error means the expression must be refused; otherwise
// ids lists the matching VAA01 values in view order.
struct FilterCase {
    std::string where;  // file and line
    std::string expression;
    std::vector<int> ids;
    std::string error;  // part of the message when the expression must be refused
};

// Each line of every case group is split into two cells: the expression, then either "error: "
// followed by a message part, or whitespace-separated ids.
std::vector<FilterCase> ReadCases() {
    const testing::CaseFile file = testing::CaseFile::Read(QM_FILTER_CASES, {});
    std::vector<FilterCase> cases;
    for (const testing::Case& group : file.Cases()) {
        for (const testing::CaseLine& line : group.body.lines) {
            std::vector<std::string> cells = file.Cells(line, 2);
            FilterCase c{file.Where(line.number), cells[0], {}, {}};
            if (cells[1].starts_with("error: ")) {
                c.error = cells[1].substr(7);
            } else {
                std::istringstream ids(cells[1]);
                // Reads ints until the stream fails, so an empty cell gives an empty list, meaning
                // the filter matches no record.
                for (int id; ids >> id;) c.ids.push_back(id);
            }
            cases.push_back(std::move(c));
        }
    }
    return cases;
}

TEST(FilterTest, CaseFile) {
    MemTable t("kbm_InHosInfo");
    testing::FillPatients(t);
    // A filter already in force: a refused expression must leave it, the view and the position.
    t.SetFilter("VAE44 <> 4");
    t.SetFiltered(true);
    t.Next();
    const std::vector<int> before = testing::Ids(t);
    ASSERT_EQ(before, (std::vector<int>{1, 2, 4, 5}));

    const std::vector<FilterCase> cases = ReadCases();
    ASSERT_FALSE(cases.empty());
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.where + ": \"" + c.expression + "\"");
        if (!c.error.empty()) {
            try {
                t.SetFilter(c.expression);
                ADD_FAILURE() << "accepted";
            } catch (const Error& e) {
                EXPECT_NE(e.Message().find(c.error), std::string::npos) << e.Message();
            }
            EXPECT_EQ(t.Filter(), "VAE44 <> 4");
            EXPECT_EQ(testing::Ids(t), before);
            EXPECT_EQ(t.RecNo(), 2);
            continue;
        }
        // Accepted expressions are run on new tables, so t keeps its own filter for the refusal
        // checks.
        MemTable fresh;
        testing::FillPatients(fresh);
        fresh.SetFilter(c.expression);
        fresh.SetFiltered(true);
        EXPECT_EQ(testing::Ids(fresh), c.ids) << "filtering a loaded table";

        // The same judgement record by record, as each posted record is checked.
        MemTable all, posted;
        testing::FillPatients(all);
        // posted receives the structure and filter but no rows; each row is then appended, copied
        // by field index (which relies on CopyStructure keeping the field order), and posted, so
        // the filter judges it at post time.
        posted.CopyStructure(all);
        posted.SetFilter(c.expression);
        posted.SetFiltered(true);
        posted.Open();
        for (int i = 0; i < all.RecordCount(); ++i) {
            posted.Append();
            for (Field* f : all.Fields()) posted.GetField(f->Index()).SetValue(f->ValueAt(i));
            posted.Post();
        }
        EXPECT_EQ(testing::Ids(posted), c.ids) << "posting record by record";
    }
}

// "not" and parentheses are read recursively: thousands of them are refused with a clear error
// rather than overflowing the stack, while nesting a person writes still filters.
TEST(FilterTest, DeepNestingIsRefused) {
    // Concatenates part times copies.
    auto repeat = [](std::string_view part, int times) {
        std::string out;
        for (int i = 0; i < times; ++i) out += part;
        return out;
    };
    MemTable t;
    testing::FillPatients(t);
    // 40 parentheses plus 40 nots makes 80 levels, which is accepted; the even number of nots
    // cancels out, leaving VAE44 = 0.
    t.SetFilter(repeat("(", 40) + repeat("not ", 40) + "VAE44 = 0" + repeat(")", 40));
    t.SetFiltered(true);
    EXPECT_EQ(testing::Ids(t), (std::vector<int>{1, 4}));
    // Parentheses and nots count toward the same limit: 65 repeats of "(not " add two levels each,
    // making 130 levels, past 128.
    for (const std::string& text : {repeat("(", 200000) + "VAE44 = 0" + repeat(")", 200000),
                                    repeat("not ", 100000) + "VAE44 = 0",
                                    repeat("(not ", 65) + "VAE44 = 0" + repeat(")", 65)}) {
        try {
            t.SetFilter(text);
            ADD_FAILURE() << "accepted " << text.substr(0, 20);
        } catch (const Error& e) {
            EXPECT_NE(e.Message().find("nesting deeper than 128 levels"), std::string::npos)
                << e.Message().substr(0, 200);
        }
    }
    // The refused texts leave the earlier filter in force.
    EXPECT_EQ(testing::Ids(t), (std::vector<int>{1, 4}));
}

TEST(FilterTest, RecordCountRecNoAndNavigationFollowTheFilter) {
    MemTable t;
    testing::FillPatients(t);
    t.Last();
    t.SetFilter("BCK01C=5");
    // Setting the text alone does not filter.
    EXPECT_EQ(t.RecordCount(), 6);  // not yet in force
    t.SetFiltered(true);
    // Rows with ward 5 are Ids 1, 3 and 6. Turning the filter on moves the cursor to the first
    // visible record (Id 1), even though the cursor was on Id 6, which passes.
    EXPECT_EQ(t.RecordCount(), 3);
    EXPECT_EQ(t.RecNo(), 1);
    EXPECT_EQ(t.FieldByName("VAA01").AsInteger(), 1);
    t.Next();
    t.Next();
    EXPECT_EQ(t.FieldByName("VAA01").AsInteger(), 6);
    EXPECT_FALSE(t.Eof());
    t.Next();
    EXPECT_TRUE(t.Eof());
    // RecNo counts positions in the filtered view, so position 2 is Id 3.
    t.SetRecNo(2);
    EXPECT_EQ(t.FieldByName("VAA01").AsInteger(), 3);

    // Changing the text of an active filter re-applies it at once; switching it off shows all.
    t.SetFilter("VAE44 = 0");
    EXPECT_EQ(testing::Ids(t), (std::vector<int>{1, 4}));
    t.SetFiltered(false);
    EXPECT_EQ(t.RecordCount(), 6);
}

TEST(FilterTest, PostedRecordsAreJudgedByTheFilter) {
    MemTable t;
    testing::FillPatients(t);
    t.SetFilter("VAE44 = 0");
    t.SetFiltered(true);
    t.Edit();
    t.FieldByName("VAE44").SetAsInteger(1);
    // Id 1 now fails the filter and leaves the view on post, and the cursor lands on Id 4.
    t.Post();
    EXPECT_EQ(testing::Ids(t), (std::vector<int>{4}));
    EXPECT_EQ(t.FieldByName("VAA01").AsInteger(), 4);

    t.Append();
    t.FieldByName("VAA01").SetAsInteger(7);
    t.FieldByName("VAE44").SetAsInteger(0);
    t.Post();
    t.Append();
    t.FieldByName("VAA01").SetAsInteger(8);
    t.FieldByName("VAE44").SetAsInteger(3);
    // Id 8 is stored but hidden by the filter, as turning the filter off shows.
    t.Post();
    EXPECT_EQ(testing::Ids(t), (std::vector<int>{4, 7}));
    t.SetFiltered(false);
    EXPECT_EQ(testing::Ids(t), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(FilterTest, AFilterSetWhileClosedIsCheckedWhenTheTableOpens) {
    MemTable t;
    t.AddField("VAE44", FieldType::Integer);
    // An unknown field is accepted while the table is closed, and then makes Open throw and leaves
    // the table inactive.
    t.SetFilter("NOPE = 1");
    t.SetFiltered(true);
    EXPECT_THROW(t.Open(), Error);
    EXPECT_FALSE(t.Active());
    t.SetFilter("VAE44 = 1");
    t.Open();
    EXPECT_TRUE(t.Active());
}

// % matches any run, including an empty one, and _ matches exactly one character, where a Chinese
// character counts as one. A second argument of true makes these cases match regardless of case. A
// double %% acts like a single %.
TEST(LikePatternTest, Shapes) {
    struct Case {
        const char* pattern;
        const char* text;
        bool match;
    } cases[] = {
        {"%12%", "A12001", true},
        {"%12%", "A1-2", false},
        {"abc", "ABC", true},
        {"ab%", "ABx", true},
        {"%bc", "xBC", true},
        {"%", "", true},
        {"", "", true},
        {"", "a", false},
        {"a_c", "abc", true},
        {"a_c", "ac", false},
        {"a_c", "a张c", true},
        {"%a%b%c%", "xaybzc", true},
        {"%a%b%c%", "xaycb", false},
        {"a%c", "ac", true},
        {"a%c", "abcbc", true},
        {"a%c", "abcb", false},
        {"_%_", "ab", true},
        {"_%_", "a", false},
        {"%张_", "王张三", true},
        {"%张_", "张三丰", false},
        {"a%%b", "ab", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LikePattern(c.pattern, true).Matches(c.text), c.match)
            << c.pattern << " ~ " << c.text;
    }
    // With false, case matters.
    EXPECT_FALSE(LikePattern("abc", false).Matches("ABC"));
}

}  // namespace
}  // namespace qm
