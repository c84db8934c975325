/*
 * Hands out keys and numbers for new records. NewKey passes straight to NextNewID.
 * NewOutpatientNumber takes the next value of the VAA1.VAA03 sequence, whose first value goes on
 * from the largest all-digit number stored, and zero-pads it to a length read from the host
 * parameters.
 */
#include "host/db/record_numbers.h"

#include "host/db/core_procedures.h"
#include "host/db/sequence_numbers.h"
#include "platform/text/strings.h"

namespace qm::host {
namespace {

constexpr int kDefaultOutpatientNumberLength = 8;

int OutpatientNumberLength(Connection& db) {
    ResultSet r = db.Select(
        "SELECT Value FROM Core_HostParameters WHERE ProductID = 100 AND ProgramID = 103005 "
        "AND ParamNo = 40 AND Scope = 0 AND OwnerID = 0");
    int64_t n = 0;
    // Only a value from 1 to 20 is taken. For example "12" gives 12, while a missing row, "0",
    // "25" or text that does not parse all give the default of 8.
    if (!r.rows.empty() && TryParseInteger(Trim(r.rows[0][0].AsText()), n) && n >= 1 && n <= 20)
        return static_cast<int>(n);
    return kDefaultOutpatientNumberLength;
}

}  // namespace

int64_t NewKey(Connection& db, const std::string& table, const std::string& column) {
    return NextNewID(db, table, column);
}

std::string NewOutpatientNumber(Connection& db) {
    // The seed runs only when the sequence has not yet started. The GLOB test keeps only values
    // made entirely of digits, and ifnull gives 0 for a table with no such value, so numbering
    // then starts after 0.
    int64_t value = NextSequenceValue(db, "VAA1", "VAA03", [&db] {
        return db
            .Select(
                "SELECT ifnull(max(CAST(VAA03 AS INTEGER)), 0) AS M FROM VAA1 "
                "WHERE VAA03 <> '' AND VAA03 NOT GLOB '*[^0-9]*'")
            .rows[0][0]
            .AsInt64();
    });
    std::string digits = std::to_string(value);
    size_t length = static_cast<size_t>(OutpatientNumberLength(db));
    // Padding only lengthens. Value 123 with length 8 gives "00000123", while a value with more
    // digits than the length is returned whole.
    if (digits.size() < length) digits.insert(0, length - digits.size(), '0');
    return digits;
}

}  // namespace qm::host
