/*
 * Hands out new inpatient numbers (VAA04) of a given prefix and length, and tells whether a number
 * is held by another patient. NewInpatientNumber draws values from the VAA1.VAA04 sequence,
 * passing LargestSerial as the callback that scans the numbers stored under the prefix, pads each
 * value with zeros and skips any number already in use.
 */
#include "host/db/inpatient_numbers.h"

#include <algorithm>

#include "host/db/sequence_numbers.h"
#include "platform/text/error.h"
#include "platform/text/strings.h"

namespace qm::host {
namespace {

// Numbers of other prefixes, or skipped because someone typed them, never end the search:
// the bound only stops a sequence that can no longer give a free number.
constexpr int kMostSkipped = 100000;

// The largest serial behind `prefix` among the patients' numbers.
int64_t LargestSerial(Connection& db, const std::string& prefix) {
    // Only numbers whose tail after the prefix is all digits and under 19 characters count, so the
    // value fits an int64: with prefix "ZY", "ZY0042" gives 42 and "ZY12A" is ignored. No match
    // gives 0.
    ResultSet r = db.Select(
        "SELECT VAA04 FROM VAA1 WHERE VAA04 IS NOT NULL AND substr(VAA04, 1, length(:P)) = :P2",
        {{"P", Variant(prefix)}, {"P2", Variant(prefix)}});
    int64_t largest = 0;
    for (const auto& row : r.rows) {
        const std::string number = row[0].AsText();
        std::string_view serial = std::string_view(number).substr(prefix.size());
        int64_t n = 0;
        if (!serial.empty() && serial.find_first_not_of("0123456789") == std::string_view::npos &&
            serial.size() < 19 && TryParseInteger(serial, n) && n > largest)
            largest = n;
    }
    return largest;
}

}  // namespace

// Passing 0 as the patient, as NewInpatientNumber does, counts the number as taken when any
// patient with a nonzero id holds it.
bool InpatientNumberTaken(Connection& db, const std::string& number, int64_t patient) {
    return !db.Select("SELECT VAA01 FROM VAA1 WHERE VAA04 = :N AND VAA01 <> :P LIMIT 1",
                      {{"N", Variant(number)}, {"P", Variant(patient)}})
                .rows.empty();
}

std::string NewInpatientNumber(Connection& db, int length, const std::string& prefix) {
    if (length > kInpatientNumberMaxLength)
        throw Error("住院号长度[" + std::to_string(length) + "]超出有效范围(1～20)");
    const int prefix_length = static_cast<int>(CharCount(prefix));
    if (prefix_length >= kInpatientNumberMaxLength)
        throw Error("住院号前缀[" + prefix + "]太长，住院号中没有数字的位置");
    // Length 10 with prefix "ZY" gives 8 digits, so value 42 becomes "ZY00000042"; a longer value
    // is kept whole, and a length not above the prefix still leaves one digit.
    const size_t digits = static_cast<size_t>(std::max(1, length - prefix_length));
    for (int tries = 0; tries < kMostSkipped; ++tries) {
        int64_t value =
            NextSequenceValue(db, "VAA1", "VAA04", [&] { return LargestSerial(db, prefix); });
        std::string serial = std::to_string(value);
        if (serial.size() < digits) serial.insert(0, digits - serial.size(), '0');
        std::string number = prefix + serial;
        if (CharCount(number) > static_cast<size_t>(kInpatientNumberMaxLength))
            throw Error("住院号[" + number + "]超过了20个字符，请调整住院号的长度或前缀");
        // A taken number moves on to the next sequence value, up to kMostSkipped tries before
        // giving up.
        if (!InpatientNumberTaken(db, number, 0)) return number;
    }
    throw Error("没有可用的住院号，请重新设置住院号的起始值");
}

}  // namespace qm::host
