// A memory table's filter with an expression from the input, over the admission list the
// memory-table tests use (every field type, nulls in the places that trip comparisons). A text
// that does not compile must raise qm::Error and leave the table as it was; one that compiles
// must keep exactly the records its negation drops.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/memtable/memtable.h"
#include "platform/text/error.h"
#include "platform/text/strings.h"
#include "tests/platform/memtable/patients_fixture.h"

namespace {

// Records the filter keeps; none when the text does not compile.
int Kept(qm::MemTable& table, std::string_view filter, bool& compiled) {
    compiled = false;
    try {
        table.SetFilter(filter);
    } catch (const qm::Error&) {
        if (table.Filter() != "") {
            std::fprintf(stderr, "a refused filter was kept: %s\n", table.Filter().c_str());
            std::abort();
        }
        return 0;
    }
    table.SetFiltered(true);
    compiled = true;
    int count = 0;
    for (table.First(); !table.Eof(); table.Next()) ++count;
    table.SetFiltered(false);
    table.SetFilter("");
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    qm::MemTable table;
    qm::testing::FillPatients(table);
    const int all = table.RecordCount();
    bool compiled = false;
    const int kept = Kept(table, text, compiled);
    if (!compiled || qm::Trim(text).empty()) return 0;
    bool negation_compiled = false;
    const int dropped = Kept(table, "not (" + std::string(text) + ")", negation_compiled);
    if (!negation_compiled || kept + dropped != all) {
        std::fprintf(stderr, "\"%.*s\" keeps %d of %d records, its negation %d (%s)\n",
                     static_cast<int>(size), text.data(), kept, all, dropped,
                     negation_compiled ? "compiled" : "refused");
        std::abort();
    }
    return 0;
}
