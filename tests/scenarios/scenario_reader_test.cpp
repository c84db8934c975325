// Reading scenario files: the line form of messages, dates relative to today, the setup, and
// malformed scenarios named by file and line.

#include <gtest/gtest.h>

#include "tests/scenarios/scenario.h"

namespace qm::testing {
namespace {

using nlohmann::json;

// The setup lists its sql before its seed, and the step's five messages use the line form with a
// quoted value holding JSON escapes, an unquoted value holding '=', extra spaces around a line,
// and a raw JSON object.
TEST(ScenarioReader, MessagesInTheLineFormAreTheProtocolsJson) {
    const Scenario s = ParseScenario(
        "=== setup\n"
        "::: sql\n"
        "DELETE FROM VAA1 WHERE VAA01 = 1\n"
        "::: seed patients\n"
        "=== a step\n"
        "execute command=309 text=\"VAA01=1\\r\\nVAA07=5\" param=-2\n"
        "type control=edt_Value text=a=b\n"
        "  focus_row   control=PatInfo record=0  \n"
        "{\"op\": \"answer\", \"button\": \"是\"}\n"
        "chars text=\"\\b{today}\"\n",
        "s.scenario");
    // The setup is not a step, so only "a step" is counted.
    ASSERT_EQ(s.steps.size(), 1u);
    const std::vector<ScenarioMessage>& m = s.steps[0].messages;
    ASSERT_EQ(m.size(), 5u);
    EXPECT_EQ(
        m[0].message,
        json::parse(R"({"op":"execute","command":309,"text":"VAA01=1\r\nVAA07=5","param":-2})"));
    EXPECT_EQ(m[1].message, json::parse(R"({"op":"type","control":"edt_Value","text":"a=b"})"));
    EXPECT_EQ(m[2].message, json::parse(R"({"op":"focus_row","control":"PatInfo","record":0})"));
    EXPECT_EQ(m[3].message, json::parse(R"({"op":"answer","button":"是"})"));
    // Both the \b escape and {today} are resolved, giving a backspace followed by today's date.
    EXPECT_EQ(m[4].message["text"], "\b" + WithDates("{today}"));
    // Lines count from 1, starting at "=== setup", so the chars message is the tenth line of the
    // text.
    EXPECT_EQ(m[4].line, 10);
    // More than one statement: the sql line plus the seeded patient statements, which follow it
    // because "::: sql" is written first.
    ASSERT_GT(s.setup.size(), 1u);
    EXPECT_EQ(s.setup[0], "DELETE FROM VAA1 WHERE VAA01 = 1")
        << "the setup's statements in the order written";
}

TEST(ScenarioReader, DatesCountFromToday) {
    const std::string today = WithDates("{today}");
    // YYYY-MM-DD is ten characters.
    ASSERT_EQ(today.size(), 10u);
    EXPECT_EQ(WithDates("on {today+0d}."), "on " + today + ".");
    // Twelve months back and one year back must land on the same date.
    EXPECT_EQ(WithDates("{today-12m}"), WithDates("{today-1y}"));
    // Only checks that the date moved, so the test does not depend on month lengths.
    EXPECT_NE(WithDates("{today-1d}"), today);
    std::string digits = today;
    // Dropping the two dashes of YYYY-MM-DD gives the YYYYMMDD form of ":digits".
    std::erase(digits, '-');
    EXPECT_EQ(WithDates("D{today:digits}7"), "D" + digits + "7");
    // An unknown name or a unit other than d, m or y is left as written rather than raising.
    EXPECT_EQ(WithDates("{tomorrow} {today-1w}"), "{tomorrow} {today-1w}")
        << "not a date: kept as written";
}

// Each expected message is a prefix: the path "bad", then the line at fault, or no line when the
// fault concerns the whole file.
TEST(ScenarioReader, MalformedScenariosNameTheFileAndLine) {
    struct Bad {
        const char* text;
        const char* message;
    } cases[] = {
        {"=== a\nexecute command=1\n=== setup\n::: sql\nDELETE FROM T\n",
         "bad:3: the setup must be the first case"},
        {"=== setup\nclick control=x\n::: sql\nDELETE FROM T\n",
         "bad:2: the setup (the case with seed and sql) sends no messages"},
        {"=== a\n::: answer\nresult = 1\n", "bad:1: a step needs a message"},
        {"=== a\nclick control\n", "bad:2: expected name=value"},
        {"=== a\ntype text=\"open\n", "bad:2: a quoted value is not closed"},
        {"=== a\n{\"op\": \n", "bad:2: a message that is no JSON object"},
        {"=== a\nclick control=x\n::: answer\nresult 1\n", "bad:4: expected \"name = value\""},
        {"=== a\nclick control=x\n::: control\n", "bad:3: a control section names its component"},
        {"=== a\nclick control=x\n::: control PatInfo\nrow has 张三\n",
         "bad:4: expected \"name = value\""},
        {"=== a\nclick control=x\n::: query\n", "bad:3: a query section names its statement"},
        {"=== setup\n::: seed\n=== a\nclick control=x\n", "bad:2: a seed section names its rows"},
        {"# nothing\n", "bad: a scenario needs a step"},
    };
    for (const Bad& c : cases) {
        try {
            ParseScenario(c.text, "bad");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const CaseFileError& e) {
            // A position of 0 means the error text starts with the expected message; more detail
            // may follow it.
            EXPECT_EQ(std::string(e.what()).find(c.message), 0u) << e.what();
        }
    }
}

}  // namespace
}  // namespace qm::testing
