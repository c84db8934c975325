// The database's own procedures through the module's literal batches: keys, sequences under
// two connections, user parameters.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <thread>

#include "host/db/database.h"
#include "platform/db/query.h"
#include "platform/text/format.h"

namespace qm::host {
namespace {

namespace fs = std::filesystem;

// Sends the same batch the module sends and reads the output variable back from the closing
// select. Each call hands out a new key, so the order of calls decides the numbers.
int NewID(Connection& db, const char* object, const char* column) {
    Query q(&db);
    q.SetSQL(
        "declare @Value int\r\nexec Core_NewID :ObjectName, :ColName, @Value out\r\nselect @Value "
        "Value\r\n");
    q.ParamByName("ObjectName").SetValue(object);
    q.ParamByName("ColName").SetValue(column);
    // Open, not ExecSQL, because the batch ends in a select whose single row carries Value.
    q.Open();
    return q.FieldByName("Value").AsInteger();
}

int NextValue(Connection& db, int id) {
    Query q(&db);
    q.SetSQL(
        "declare @Value int\r\nExec Core_Sequences_NextVal :ID, @Value out\r\nselect @Value "
        "Value\r\n");
    q.ParamByName("ID").SetValue(id);
    q.Open();
    return q.FieldByName("Value").AsInteger();
}

TEST(HostProcedures, NewKeysContinueAfterTheTableAndSequencesStartFromItsMaximum) {
    Connection db("Database=:memory:");
    db.Open();
    PrepareDatabase(db);
    // The largest key is 12, so the first new key expected is 13, not the 8 in the gap.
    db.Execute("INSERT INTO VBN1 (VBN01, VAA01, VAA07, VBN04, VBN05) VALUES (7, 1, 1, '甲', 0), "
               "(12, 1, 1, '乙', 0)");

    EXPECT_EQ(NewID(db, "vbn1", "vbn01"), 13);  // names in any case
    EXPECT_EQ(NewID(db, "VBN1", "VBN01"), 14);
    EXPECT_EQ(NewID(db, "NoTable", "ID"), 1);  // no such table: keys start at 1

    // The first value of a new sequence, step by step as the module asks for it.
    Query q(&db);
    q.SetSQL(
        "Select ID, Code, ObjectName, ColName, Description, MinValue, MaxValue  From "
        "Core_SequenceObjects Where ObjectName = :ObjectName And ColName = :ColName");
    q.ParamByName("ObjectName").SetValue("VBN1");
    q.ParamByName("ColName").SetValue("VBN01");
    q.Open();
    ASSERT_TRUE(q.IsEmpty());
    // The expected 1 holds only while the prepared database defines no sequence object. This ID
    // then names the new definition and its Core_Sequences row.
    int id = NewID(db, "Core_SequenceObjects", "ID");
    EXPECT_EQ(id, 1);
    q.SetSQL(
        "Insert Into Core_SequenceObjects(ID, Code, ObjectName, ColName, Description, MinValue, "
        "MaxValue) "
        "Values(:ID, :Code, :ObjectName, :ColName, :Description, :MinValue, :MaxValue)");
    q.ParamByName("ID").SetValue(id);
    q.ParamByName("Code").SetValue(" ");
    q.ParamByName("ObjectName").SetValue("VBN1");
    q.ParamByName("ColName").SetValue("VBN01");
    q.ParamByName("Description").SetValue(" ");
    q.ParamByName("MinValue").SetValue(1);
    q.ParamByName("MaxValue").SetValue(999999999);
    // One row inserted, as reported by ExecSQL.
    EXPECT_EQ(q.ExecSQL(), 1);
    q.SetSQL("Select Max(VBN01) As Value From VBN1");
    q.Open();
    // seed is 12, the largest VBN01, so the sequence's first NextValue gives 13 even though NewID
    // already handed out 13 and 14 for the same column. The two counters are kept apart.
    int seed = q.FieldByName("Value").AsInteger();
    q.SetSQL("Insert Into Core_Sequences(ID, Value) Values(:ID, :Value)");
    q.ParamByName("ID").SetValue(id);
    q.ParamByName("Value").SetValue(seed);
    q.ExecSQL();
    EXPECT_EQ(NextValue(db, id), 13);
    EXPECT_EQ(NextValue(db, id), 14);

    // A second definition of the same column loses against the key of the first.
    q.SetSQL(
        "Insert Into Core_SequenceObjects(ID, ObjectName, ColName) Values(99, 'VBN1', 'VBN01')");
    // ID 99 is unused, so the refusal comes from the ObjectName and ColName pair that is already
    // defined.
    EXPECT_THROW(q.ExecSQL(), DbError);
}

TEST(HostProcedures, ASequenceAtItsMaximumFailsWithoutMoving) {
    Connection db("Database=:memory:");
    db.Open();
    PrepareDatabase(db);
    db.Execute(
        "INSERT INTO Core_SequenceObjects (ID, ObjectName, ColName, MaxValue) VALUES (1, 'T', 'C', "
        "3)");
    db.Execute("INSERT INTO Core_Sequences (ID, Value) VALUES (1, 2)");
    // Value 2 under maximum 3: this call reaches 3, and the next one must fail.
    EXPECT_EQ(NextValue(db, 1), 3);
    try {
        NextValue(db, 1);
        FAIL() << "the maximum is reached";
    } catch (const DbError& e) {
        EXPECT_NE(e.Message().find("已达到最大值 3"), std::string::npos) << e.Message();
    }
    // The failed call leaves the stored value at 3 and no transaction open.
    EXPECT_EQ(db.Select("SELECT Value FROM Core_Sequences WHERE ID = 1").rows[0][0].AsInteger(), 3);
    EXPECT_EQ(db.TranCount(), 0);
    EXPECT_THROW(NextValue(db, 2), DbError);  // no such sequence
}

TEST(HostProcedures, TwoConnectionsNeverReceiveTheSameValue) {
    // The process id in the folder name keeps concurrent runs from sharing the database file.
    fs::path dir = fs::temp_directory_path() / ("qm_host_seq_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string path = (dir / "seq.db").string();
    {
        // Scoped so the setup handle is released before the workers open their own connections.
        auto db = OpenHostDatabase(path);
        db->Execute(
            "INSERT INTO Core_SequenceObjects (ID, ObjectName, ColName) VALUES (1, 'VBL1', "
            "'VBL02')");
        db->Execute("INSERT INTO Core_Sequences (ID, Value) VALUES (1, 0)");
    }
    constexpr int kCalls = 150;
    std::vector<int> values[2], keys[2];
    std::string failures[2];
    // Each worker opens its own connection and alternates sequence values and new keys. An
    // exception is kept as text so the main thread can assert on it.
    auto work = [&](int w) {
        try {
            auto db = OpenHostDatabase(path);
            for (int i = 0; i < kCalls; ++i) {
                values[w].push_back(NextValue(*db, 1));
                keys[w].push_back(NewID(*db, "Core_SequenceObjects", "ID"));
            }
        } catch (const std::exception& e) {
            failures[w] = e.what();
        }
    };
    std::thread a(work, 0), b(work, 1);
    a.join();
    b.join();
    ASSERT_EQ(failures[0], "");
    ASSERT_EQ(failures[1], "");
    // For each list, the 300 values of both workers are sorted. No two neighbours may be equal,
    // and with no duplicates a span of exactly 300 means nothing was skipped.
    for (auto* lists : {values, keys}) {
        std::vector<int> all = lists[0];
        all.insert(all.end(), lists[1].begin(), lists[1].end());
        std::sort(all.begin(), all.end());
        ASSERT_EQ(all.size(), 2u * kCalls);
        EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end())
            << "a value handed out twice";
        EXPECT_EQ(all.back() - all.front() + 1, 2 * kCalls) << "no value skipped";
    }
    fs::remove_all(dir);
}

TEST(HostProcedures, UserParametersAreSavedOnceAndReadBackByScript) {
    Connection db("Database=:memory:");
    db.Open();
    PrepareDatabase(db);
    Query q(&db);
    q.SetSQL(
        "Exec SavedOneUserParameters :ProductID, :ProgramID, :ParamNo, :UserID, :PName, :PValue, "
        ":PDescrip, :Privilege");
    auto save = [&](const char* value) {
        q.ParamByName("ProductID").SetValue(100);
        q.ParamByName("ProgramID").SetValue(104004);
        q.ParamByName("ParamNo").SetValue(111);
        q.ParamByName("UserID").SetValue(8);
        q.ParamByName("PName").SetValue("显示项目");
        q.ParamByName("PValue").SetValue(value);
        q.ParamByName("PDescrip").SetValue("1=全部显示、0=显示必输项");
        q.ParamByName("Privilege").SetValue(1);
        q.ExecSQL();
    };
    // Two saves under the same product, program, number and user must leave one row holding the
    // second value.
    save("1");
    save("0");
    EXPECT_EQ(db.Select("SELECT count(*) FROM Core_UserParameters").rows[0][0].AsInteger(), 1);

    Query read(&db, false);
    read.SetSQL(
        Format(*ScriptText(db, 2094), {Variant(8), Variant(100), Variant(104004), Variant(1)}));
    read.Open();
    ASSERT_EQ(read.RecordCount(), 1);
    EXPECT_EQ(read.FieldByName("ParamNo").AsInteger(), 111);
    EXPECT_EQ(read.FieldByName("Value"), Variant("0"));
    EXPECT_EQ(read.FieldByName("Name"), Variant("显示项目"));

    // A value that is no number for an integer parameter is refused and nothing is stored.
    q.ParamByName("ProductID").SetValue("一百");
    EXPECT_THROW(q.ExecSQL(), DbError);
    EXPECT_EQ(db.Select("SELECT count(*) FROM Core_UserParameters").rows[0][0].AsInteger(), 1);
}

}  // namespace
}  // namespace qm::host
