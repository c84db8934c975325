// Pieces of the list-loading benchmarks: a database file of their own, a statement loaded into
// a memory table as the windows load their lists, and the raw baseline stepping the same
// statement with SQLite's own interface.
#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/common/raw_sqlite_rows.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/table_loader.h"
#include "platform/memtable/memtable.h"

namespace qm::bench {

// A file in the temporary folder named after the benchmark and the process, removed at the end.
struct BenchDatabaseFile {
    explicit BenchDatabaseFile(const std::string& stem)
        : path((std::filesystem::temp_directory_path() /
                (stem + "_" + std::to_string(getpid()) + ".db"))
                   .string()) {
        std::filesystem::remove(path);
    }
    ~BenchDatabaseFile() {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    std::string path;
};

inline void LoadIntoTable(Connection& db, const std::string& sql, MemTable& table) {
    Query q(&db, false);
    q.SetSQL(sql);
    LoadQueryIntoTable(q, table, LoadMode::Recreate);
}

// The baseline: prepares and steps the statement on a read-only connection, keeping every
// value, and checks the number of rows.
inline void RunRawSqlite(benchmark::State& state, const std::string& path, const std::string& sql,
                         size_t expected_rows) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
        const size_t rows = ReadRowsRaw(stmt);
        sqlite3_finalize(stmt);
        if (rows != expected_rows) state.SkipWithError("wrong rows");
    }
    sqlite3_close(db);
}

// The same with the statement prepared once and reset between runs, as a program that keeps
// its statements (and as our connections do): the baseline for statements so short that
// preparing them would be a large part of the time.
inline void RunRawSqliteKept(benchmark::State& state, const std::string& path,
                             const std::string& sql, size_t expected_rows) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    for (auto _ : state) {
        const size_t rows = ReadRowsRaw(stmt);
        sqlite3_reset(stmt);
        if (rows != expected_rows) state.SkipWithError("wrong rows");
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

}  // namespace qm::bench
