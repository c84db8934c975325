// Opening an admission record the way the registration window reads it, with nothing of the
// window: the record (script 633), its patient (601), the outpatient visit (7231) and the
// default codes (610, once for each of the ten pairs the window asks for). This is the
// baseline a benchmark of opening the window measures against in the same run.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/db/database.h"
#include "platform/db/query.h"
#include "platform/text/format.h"

namespace qm::bench {

// Answers the number of rows read, so that the caller can check and keep it.
inline size_t OpenAdmissionRecordRaw(Connection& db, int64_t stay, int64_t patient, int64_t visit) {
    static const char* const kDefaultPairs[][2] = {
        {"ABW01", "ABW1"}, {"ABC02", "ABC1"}, {"ABJ01", "ABJ1"}, {"ACC02", "ACC1"},
        {"ACK01", "ACK1"}, {"ACK02", "ACK1"}, {"ABR01", "ABR1"}, {"ABO01", "ABO1"},
        {"BDP02", "BDP1"}, {"ABQ02", "ABQ1"}};
    size_t rows = 0;
    auto run = [&](int script, const std::vector<Variant>& args) {
        Query q(&db, false);
        q.SetSQL(Format(*host::ScriptText(db, script), args));
        q.Open();
        rows += static_cast<size_t>(q.RecordCount());
    };
    run(633, {Variant(stay)});
    run(601, {Variant(patient)});
    run(7231, {Variant(visit)});
    for (const auto& pair : kDefaultPairs) run(610, {Variant(pair[0]), Variant(pair[1])});
    return rows;
}

}  // namespace qm::bench
