#pragma once
// The demo hospital's database, built in memory once for each test suite that reads it.

#include <gtest/gtest.h>

#include <string>

#include "host/db/database.h"

namespace qm::host {

class DemoDatabaseTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        db = new Connection("Database=:memory:");
        db->Open();
        PrepareDatabase(*db, DatabaseOptions{true});
    }
    static void TearDownTestSuite() {
        delete db;
        db = nullptr;
    }
    // The first column of the first row as an integer (a count).
    static int Count(const std::string& sql) {
        return db->Select(sql).rows.at(0).at(0).AsInteger();
    }
    static inline Connection* db = nullptr;
};

}  // namespace qm::host
