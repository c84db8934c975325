// The baseline the loading benchmarks measure against: SQLite's own C interface stepping a
// prepared statement and keeping every value column by column, much as a memory table stores
// them, with no layer of ours in between.
#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qm::bench {

// Steps the statement to its end and answers the number of rows read; the caller resets or
// finalises it.
inline size_t ReadRowsRaw(sqlite3_stmt* stmt) {
    const int columns = sqlite3_column_count(stmt);
    std::vector<std::vector<int64_t>> ints(columns);
    std::vector<std::vector<double>> floats(columns);
    std::vector<std::string> texts(columns);
    std::vector<std::vector<uint32_t>> ends(columns);
    size_t rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_INTEGER:
                    ints[c].push_back(sqlite3_column_int64(stmt, c));
                    break;
                case SQLITE_FLOAT:
                    floats[c].push_back(sqlite3_column_double(stmt, c));
                    break;
                case SQLITE_NULL:
                    ints[c].push_back(0);
                    break;
                default:
                    texts[c].append(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                                    sqlite3_column_bytes(stmt, c));
                    ends[c].push_back(static_cast<uint32_t>(texts[c].size()));
            }
        }
        ++rows;
    }
    benchmark::DoNotOptimize(texts.data());
    return rows;
}

}  // namespace qm::bench
