// The find of the host's find dialog inside the module's rows.

#include <gtest/gtest.h>

#include "data/TQMFindEventAdapter.h"
#include "data/find_pattern.h"
#include "data/msg_box.h"

namespace qm {
namespace {

class FindTest : public ::testing::Test {
protected:
    void SetUp() override {
        table.AddField("Name", FieldType::String, 20);
        table.AddField("Code", FieldType::String, 10);
        table.CreateTable();
        // Names in rows 1, 2 and 4 start with 张, row 3 has it only inside its code, and row 5 has
        // none, so 张% matches rows 1, 2 and 4 only.
        const char* rows[][2] = {
            {"张三", "abc1"}, {"张三丰", "ABD"}, {"李四", "x张"}, {"张", "q"}, {"王五", "z"}};
        for (auto& r : rows) {
            table.Append();
            table.FieldByName("Name").SetAsString(r[0]);
            table.FieldByName("Code").SetAsString(r[1]);
            table.Post();
        }
        table.First();
        // Each message is recorded as text|caption|flags and answered with 1 instead of being
        // shown; TearDown removes the hook so later tests do not write into this fixture.
        SetMsgBoxFunction([this](const std::string& text, const std::string& caption, int flags) {
            shown.push_back(text + "|" + caption + "|" + std::to_string(flags));
            return 1;
        });
    }
    void TearDown() override { SetMsgBoxFunction({}); }

    // Finds and answers the 1-based record then current, or the message shown.
    std::string Find(TQMFindEventAdapter& f, const std::string& text, bool forward = true,
                     bool match_case = false, bool column_only = false) {
        shown.clear();
        EXPECT_EQ(f.Find(text, match_case, forward, column_only), kOk);
        // A message means the find failed; otherwise the answer is the 1-based record the cursor
        // ended on.
        return shown.empty() ? std::to_string(table.RecNo()) : shown.front();
    }

    MemTable table;
    std::vector<std::string> shown;
};

TEST_F(FindTest, TheFirstFindIncludesTheFocusedRowUntilASearchFails) {
    MemTableFindView view(table);
    auto finder = MakeRef<TQMFindEventAdapter>(view, "查找");
    // The first find tests the focused row itself, so row 1 matches without moving.
    EXPECT_EQ(Find(*finder, "张%"), "1");
    EXPECT_TRUE(finder->Searched());
    EXPECT_EQ(Find(*finder, "张%"), "2");
    EXPECT_EQ(Find(*finder, "张%"), "4");
    // Row 5 does not match, so the not-found message appears, Searched is cleared and the cursor
    // stays on row 4.
    EXPECT_EQ(Find(*finder, "张%"), "没有找到内容 \"张%\"|提示|16");
    EXPECT_FALSE(finder->Searched());
    EXPECT_EQ(table.RecNo(), 4);
    EXPECT_EQ(Find(*finder, "张%"), "4");  // the focused row again
    // Searched is set again, so going backward skips the focused row 4 and row 3 and stops at row
    // 2.
    EXPECT_EQ(Find(*finder, "张%", false), "2");
    EXPECT_EQ(Find(*finder, "张%", false), "1");
    // From row 1 there is no row left in that direction, so the message reports the edge reached
    // rather than no match; the same happens at the last row going forward.
    EXPECT_EQ(Find(*finder, "张%", false), "已经到了顶部。|提示|16");
    table.Last();
    EXPECT_EQ(Find(*finder, "张%"), "已经到了末尾。|提示|16");
}

TEST_F(FindTest, PatternsCaseAndColumns) {
    MemTableFindView view(table);
    struct Case {
        const char* text;
        bool match_case;
        bool column_only;
        const char* result;
    } cases[] = {
        {"张", false, false, "4"},   // alone: only the cell that is exactly it
        {"张?", false, false, "1"},  // one character more
        {"张??", false, false, "2"},
        {"%四", false, false, "3"},
        {"ab%", false, false, "1"},  // case folds unless asked
        {"ab%", true, false, "1"},
        {"AB%", true, false, "2"},
        {"x%", false, true, "没有找到内容 \"X%\"|提示|16"},  // the focused column is Name
        {"%", false, false, "1"},
    };
    // Each case builds a new adapter on row 1 with the Name column focused, so each result is the
    // first match counting the focused row; without match case the not-found message shows the
    // text in upper case.
    for (const Case& c : cases) {
        table.First();
        view.FocusColumn(0);
        auto finder = MakeRef<TQMFindEventAdapter>(view, "查找");
        EXPECT_EQ(Find(*finder, c.text, true, c.match_case, c.column_only), c.result) << c.text;
    }
    // A match in another column focuses that column.
    table.First();
    auto finder = MakeRef<TQMFindEventAdapter>(view, "查找");
    // Without column_only every column is searched, so x张 in row 3's Code matches and that column
    // takes the focus.
    EXPECT_EQ(Find(*finder, "x%"), "3");
    EXPECT_EQ(view.FocusedColumn(), 1);
    // Code is now the focused column and row 3 was already searched, so no other row's Code
    // matches.
    EXPECT_EQ(Find(*finder, "x%", true, false, true), "没有找到内容 \"X%\"|提示|16");

    MemTable empty;
    empty.AddField("A", FieldType::String);
    empty.CreateTable();
    // An empty table gets its own message instead of a search.
    MemTableFindView none(empty);
    auto nothing = MakeRef<TQMFindEventAdapter>(none, "查找");
    shown.clear();
    nothing->Find("a", false, true, false);
    EXPECT_EQ(shown, std::vector<std::string>{"内容为空，查找失败。|提示|16"});
}

TEST_F(FindTest, AWindowsOwnFindProcedureTakesTheCall) {
    MemTableFindView view(table);
    std::string seen;
    // A find procedure given to the adapter receives the text and options in place of the built-in
    // search, so the cursor does not move and no message is shown.
    auto finder = MakeRef<TQMFindEventAdapter>(
        view, "查找", [&](FindView& v, const std::string& text, bool mc, bool fw, bool col) {
            seen = text + (mc ? "1" : "0") + (fw ? "1" : "0") + (col ? "1" : "0") +
                   std::to_string(v.RecordCount());
        });
    EXPECT_EQ(finder->Find("abc", true, false, true), kOk);
    // "abc" followed by match case 1, forward 0, column 1 and 5 records.
    EXPECT_EQ(seen, "abc1015");
    EXPECT_TRUE(shown.empty());
}

TEST(FindPattern, WholeTextWithRunsAndSingleCharacters) {
    struct Case {
        const char* pattern;
        const char* text;
        bool matches;
    } cases[] = {
        {"", "", true},
        {"", "a", false},
        {"%", "", true},
        {"a%", "abc", true},
        {"a%", "ba", false},
        {"%c", "abc", true},
        {"a%c", "abbbc", true},
        {"a%c", "abcd", false},
        {"?", "张", true},
        {"?", "张三", false},
        {"%?%", "", false},
        {"a%b%c", "axxbyyc", true},
        {"a%b%c", "axxcyyb", false},
        {"%a%a", "banana", true},
        {"张_", "张三", false},
    };
    // % matches any run including an empty one, ? matches exactly one character (a multi-byte
    // character counts as one), _ is an ordinary character, and the whole text must match.
    for (const Case& c : cases)
        EXPECT_EQ(FindPatternMatches(c.pattern, c.text), c.matches) << c.pattern << " / " << c.text;
}

}  // namespace
}  // namespace qm
