// Runs the cases of format_cases.txt through qm::Format and checks the directives that need a
// line break or a whole message spelled out.

#include "platform/text/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/text/error.h"
#include "platform/text/strings.h"
#include "tests/common/case_file.h"

namespace qm {
namespace {

// One row of the case file, after its argument tokens have become values and an !invalid or
// !missing marker has become the full error text.
struct FormatCase {
    std::string where;  // file and line
    std::string pattern;
    std::vector<Variant> args;
    std::string expected;
};

// Exact money from its decimal text, so that a case does not lean on the currency parser.
Currency MoneyOf(std::string_view text) {
    // The sign is stripped first because "-0.5" would otherwise lose it: std::stoll of the units
    // "-0" gives plain 0.
    bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    size_t dot = text.find('.');
    std::string units(text.substr(0, dot));
    std::string decimals(dot == std::string_view::npos ? "" : text.substr(dot + 1));
    // Pads or cuts the decimals to four digits, so "12.5" gives units 12 and decimals 5000, and a
    // fifth decimal is dropped, not rounded.
    decimals.resize(4, '0');
    int64_t scaled = std::stoll(units) * Currency::kScale + std::stoll(decimals);
    return Currency::FromScaled(negative ? -scaled : scaled);
}

// Turns a token such as i:7, c:-3.5 or s:"a b" into a Variant, with the letter before the colon
// choosing the type; the bare token null gives an empty Variant.
Variant ArgOf(const std::string& token) {
    if (token == "null") return Variant();
    std::string kind = token.substr(0, token.find(':'));
    std::string value = token.substr(kind.size() + 1);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    if (kind == "i") return Variant(static_cast<int32_t>(std::stol(value)));
    if (kind == "l") return Variant(static_cast<int64_t>(std::stoll(value)));
    if (kind == "f") return Variant(std::stod(value));
    if (kind == "c") return Variant(MoneyOf(value));
    if (kind == "t") return Variant(DateTime(std::stod(value)));
    if (kind == "b") return Variant(value == "true");
    if (kind == "s") return Variant(value);
    throw std::runtime_error("unknown argument kind: " + token);
}

// Splits the argument cell at spaces, except inside a quoted value; a lone - means no arguments.
std::vector<Variant> ArgsOf(std::string_view field) {
    std::vector<Variant> args;
    field = Trim(field);
    if (field == "-") return args;
    while (!field.empty()) {
        size_t end = field.find(' ');
        size_t quote = field.find('"');
        // For s:"a b" i:1 the first space is at 4, but the quote at 2 comes first, so the token
        // runs past the closing quote at 6 and ends at 7.
        if (quote != std::string_view::npos && quote < end) end = field.find('"', quote + 1) + 1;
        args.push_back(ArgOf(std::string(field.substr(0, end))));
        // After the last token, end is npos or the size, and the loop stops on empty text.
        field = Trim(end >= field.size() ? std::string_view() : field.substr(end));
    }
    return args;
}

std::vector<FormatCase> LoadCases() {
    const testing::CaseFile file = testing::CaseFile::Read(QM_FORMAT_CASES, {});
    std::vector<FormatCase> cases;
    for (const testing::Case& group : file.Cases()) {
        for (const testing::CaseLine& line : group.body.lines) {
            std::vector<std::string> cells = file.Cells(line, 3);
            FormatCase c;
            c.where = file.Where(line.number);
            c.pattern = cells[0];
            c.args = ArgsOf(cells[1]);
            c.expected = cells[2];
            // The markers expand to the messages Format's errors carry, with the row's own pattern
            // quoted inside them.
            if (c.expected == "!invalid")
                c.expected =
                    "error: Format '" + c.pattern + "' invalid or incompatible with argument";
            else if (c.expected == "!missing")
                c.expected = "error: No argument for format '" + c.pattern + "'";
            cases.push_back(std::move(c));
        }
    }
    return cases;
}

TEST(Format, CaseFile) {
    std::vector<FormatCase> cases = LoadCases();
    // Stops an empty or missing case file from passing with nothing checked.
    ASSERT_FALSE(cases.empty());
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.where + ": " + c.pattern);
        std::string actual;
        // A FormatError becomes "error: " plus its message, so rows that must fail compare as
        // plain strings.
        try {
            actual = Format(c.pattern, c.args);
        } catch (const FormatError& e) {
            actual = "error: " + e.Message();
        }
        EXPECT_EQ(actual, c.expected);
    }
}

// CR LF pairs in the pattern pass through untouched, and %f prints a Currency with scaled value
// 1234500 as 123.45.
TEST(Format, DeviceRequestWithLineBreaksAndTheRuntimeClassOfItsError) {
    std::vector<Variant> args{int32_t{1001}, int32_t{2}, Currency::FromScaled(1234500),
                              std::string("C3FBB5A5")};
    EXPECT_EQ(Format("VAA01=%d\r\nVAA07=%d\r\nTransAmount=%f\r\nMemo=%s", args),
              "VAA01=1001\r\nVAA07=2\r\nTransAmount=123.45\r\nMemo=C3FBB5A5");

    // An integer where %f wants a number raises FormatError with class name EConvertError, and its
    // message quotes the whole pattern, line breaks included.
    try {
        Format("VAA01=%d\r\nTransAmount=%f", {int32_t{1}, int32_t{5}});
        FAIL() << "an integer for %f must raise";
    } catch (const FormatError& e) {
        EXPECT_EQ(e.ClassName(), "EConvertError");
        EXPECT_EQ(e.Message(),
                  "Format 'VAA01=%d\r\nTransAmount=%f' invalid or incompatible with argument");
    }
}

}  // namespace
}  // namespace qm
