// The T-SQL front end of the embedded database with a batch from the input: the lexer and its
// token values, the ":name" marks a query finds, the batch parser, and the batch run on a fresh
// in-memory database with the stand-ins of the module's procedures (the T-SQL case tests' own),
// where the front end binds variables and parameters, matches procedure arguments and the engine
// splits what it is handed. Every failure must be a DbError or another qm::Error.

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/db/connection.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/db/tsql/batch.h"
#include "platform/db/tsql/lexer.h"
#include "platform/text/error.h"
#include "platform/text/strings.h"
#include "tests/platform/db/test_procedures.h"

namespace {

// Statements that would leave files behind (an attached database file, VACUUM INTO) are the
// engine's business, not the front end's: such a batch is parsed but not run.
bool TouchesFiles(std::string_view text) {
    const std::string lower = qm::AsciiLower(text);
    return qm::Contains(lower, "attach") || qm::Contains(lower, "vacuum");
}

void Tokens(std::string_view text) {
    for (const qm::tsql::Token& token : qm::tsql::Tokenize(text)) {
        switch (token.kind) {
            case qm::tsql::TokenKind::String:
                qm::tsql::StringValue(token, text);
                break;
            case qm::tsql::TokenKind::Word:
            case qm::tsql::TokenKind::Variable:
            case qm::tsql::TokenKind::Param:
            case qm::tsql::TokenKind::QuotedName:
                qm::tsql::NameOf(token, text);
                break;
            default:
                break;
        }
    }
}

void Run(std::string_view text) {
    qm::Connection db("Database=:memory:");
    db.SetCommandTimeout(1);
    db.SetProcedures(qm::testing::TestProcedures());
    db.Open();
    qm::testing::CreateTestTables(db);
    qm::Query query(&db);
    query.SetSQL(std::string(text));
    for (qm::Param& param : query.Parameters()) param.SetValue(qm::Variant("1"));
    query.Open();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // What a batch may make the engine allocate (zeroblob, printf widths) stays far below the
    // fuzzer's memory limit; beyond it the engine fails the statement.
    sqlite3_hard_heap_limit64(int64_t{256} << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        Tokens(text);
    } catch (const qm::Error&) {
    }
    try {
        qm::ParseParamNames(text);
        qm::tsql::ParseBatch(text);
    } catch (const qm::Error&) {
    }
    if (TouchesFiles(text)) return 0;
    try {
        Run(text);
    } catch (const qm::Error&) {
    }
    return 0;
}
