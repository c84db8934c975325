// Queries: parameters parsed from the text, typed columns, rows written back by their key.

#include "platform/db/query.h"

#include <gtest/gtest.h>

#include "platform/db/connection.h"

namespace qm {
namespace {

// The cases show what ParseParamNames reports. Names come in order of first appearance, and a
// repeat in another letter case counts once, so ":A ... :a" yields only "A". Colons inside quoted
// text, double-quoted or bracketed names, line or block comments, "::" casts and a colon followed
// by a space are not marks. A doubled quote inside a string does not end it, and CR LF between
// marks is accepted.
TEST(Params, NamesOfTheMarks) {
    struct Case {
        const char* text;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"select :A, :b from t where x = :a and y = :B", {"A", "b"}},
        {"Insert Into T(ID, Code) Values(:ID, :Code)", {"ID", "Code"}},
        {"select ':no', \"col:no\", [x:no] -- :no\n /* :no */ from t where :yes = 1", {"yes"}},
        {"select a::int, :p1, : x, '12:30'", {"p1"}},
        {"Exec QMPatient_Card_Entry :CardNo,:CardZh,\r\n:VAA07,:BDN01",
         {"CardNo", "CardZh", "VAA07", "BDN01"}},
        {"select 'it''s :no' as a, :after", {"after"}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseParamNames(c.text), c.names) << c.text;

    // SetSQL fills Parameters() from the marks in the text. ParamByName ignores letter case and
    // returns a reference into that same list. An unknown name throws Error. Turning the parameter
    // check off empties the list even though the text still holds a mark.
    Query q;
    q.SetSQL("select :Name");
    EXPECT_EQ(q.Parameters().Count(), 1);
    EXPECT_EQ(&q.ParamByName("NAME"), &q.Parameters()[0]);
    EXPECT_THROW(q.ParamByName("Other"), Error);
    q.SetParamCheck(false);
    EXPECT_EQ(q.Parameters().Count(), 0);
}

// Each test gets a fresh in-memory database with three tables: Patients keyed by one integer
// column, Visits keyed by the pair (VAA01, VAE01), and NoKey with no key at all, so that every
// write rule can be reached.
class QueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.Open();
        db.Execute(
            "CREATE TABLE Patients(VAA01 INTEGER PRIMARY KEY, VAA05 VARCHAR(20), "
            "VAA12 DATETIME, Fee MONEY, Flag BIT)");
        db.Execute(
            "CREATE TABLE Visits(VAA01 INT, VAE01 INT, Name TEXT, PRIMARY KEY(VAA01, VAE01))");
        db.Execute("CREATE TABLE NoKey(A INT, B TEXT)");
        db.Execute(
            "INSERT INTO Patients VALUES(1, '张三', '1980-05-06 00:00:00', 12.5, 1), "
            "(2, '李四', NULL, 0, 0)");
        db.Execute("INSERT INTO Visits VALUES(1, 1, 'a'), (1, 2, 'b')");
        db.Execute("INSERT INTO NoKey VALUES(1, 'x')");
    }
    // Reads VAA05 of one patient through a bound parameter; at(0) throws std::out_of_range when no
    // row matches, so a missing patient fails the test rather than reading past the end.
    std::string Name(int id) {
        return db.Select("SELECT VAA05 FROM Patients WHERE VAA01 = :ID", {{"ID", Variant(id)}})
            .rows.at(0)
            .at(0)
            .AsText();
    }
    Connection db{"Database=:memory:"};
};

// Column descriptions follow the declared types. VARCHAR(20) gives a String of size 20, DATETIME
// reads back as a DateTime, MONEY as Currency and BIT 1 as true, and the INTEGER PRIMARY KEY is
// flagged as key. The computed Twice column is typed Integer but is read only. FieldByName ignores
// case, as "vaa12" shows.
TEST_F(QueryTest, ColumnsCarryTheirDeclaredTypes) {
    Query q(&db);
    q.SetSQL(
        "SELECT VAA01, VAA05, VAA12, Fee, Flag, VAA01 * 2 AS Twice FROM Patients ORDER BY VAA01");
    q.Open();
    EXPECT_EQ(q.RecordCount(), 2);
    EXPECT_EQ(q.Column(0).type, FieldType::Integer);
    EXPECT_TRUE(q.Column(0).key);
    EXPECT_EQ(q.Column(1).type, FieldType::String);
    EXPECT_EQ(q.Column(1).size, 20);
    EXPECT_EQ(q.FieldByName("vaa12"), Variant(DateTime::FromDate(1980, 5, 6)));
    EXPECT_EQ(q.FieldByName("Fee"), Variant(Currency::Parse("12.5")));
    EXPECT_EQ(q.FieldByName("Flag"), Variant(true));
    EXPECT_EQ(q.Column(5).type, FieldType::Integer);
    EXPECT_TRUE(q.Column(5).ReadOnly());
    // The first Next reaches patient 2, whose VAA12 is NULL. The second Next passes the end: Eof
    // turns true while RecNo stays 2.
    q.Next();
    EXPECT_TRUE(q.FieldByName("VAA12").IsNull());
    q.Next();
    EXPECT_TRUE(q.Eof());
    EXPECT_EQ(q.RecNo(), 2);  // the last row stays current at the end
    EXPECT_THROW(q.FieldByName("Missing"), Error);
}

// A statement run again is taken from the cache with what it said of its columns; a value
// typed by its first row is typed again at each run, and a change of the schema is seen.
TEST_F(QueryTest, ARepeatedStatementDescribesItsColumnsAsTheSchemaAndRowsSayNow) {
    // The scalar subquery yields a column with no declared type, so only the value in the first
    // row can type it. The lambda renders each column as name:type:size so that two runs compare
    // as plain strings.
    const std::string sql = "SELECT *, (SELECT max(A) FROM NoKey) AS Latest FROM NoKey";
    auto columns = [&] {
        Query q(&db);
        q.SetSQL(sql);
        q.Open();
        std::vector<std::string> described;
        for (int i = 0; i < q.FieldCount(); ++i)
            described.push_back(q.Column(i).name + ":" +
                                std::to_string(static_cast<int>(q.Column(i).type)) + ":" +
                                std::to_string(q.Column(i).size));
        return described;
    };
    const std::vector<std::string> first = columns();
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(columns(), first);

    // Once A is 2.5, max(A) is a floating value, so Latest must now be described as Float of size
    // 0 even though earlier runs of the same text saw an integer.
    db.Execute("UPDATE NoKey SET A = 2.5");
    std::vector<std::string> floating = columns();
    EXPECT_EQ(floating[2], "Latest:" + std::to_string(static_cast<int>(FieldType::Float)) + ":0")
        << "the first row types an undeclared column at every run";

    // After C is added, SELECT * returns four columns with C at index 2 as a String of size 7, so
    // a description kept from before the ALTER would fail here.
    db.Execute("ALTER TABLE NoKey ADD COLUMN C VARCHAR(7)");
    const std::vector<std::string> altered = columns();
    ASSERT_EQ(altered.size(), 4u);
    EXPECT_EQ(altered[2], "C:" + std::to_string(static_cast<int>(FieldType::String)) + ":7");
}

// Post writes the edited row with an update located by VAA01. Changing row 2 leaves row 1's name
// untouched, and the text "2001-02-03" is stored as a DateTime.
TEST_F(QueryTest, EditedAndAppendedRowsAreWrittenByTheirKey) {
    Query q(&db);
    q.SetSQL("SELECT VAA01, VAA05, VAA12, Fee FROM Patients ORDER BY VAA01");
    q.Open();
    q.Next();
    q.Edit();
    q.SetFieldValue("VAA05", Variant("王五"));
    q.SetFieldValue("VAA12", Variant("2001-02-03"));
    q.Post();
    EXPECT_EQ(Name(2), "王五");
    EXPECT_EQ(Name(1), "张三");
    EXPECT_EQ(db.Select("SELECT VAA12 FROM Patients WHERE VAA01 = 2").rows[0][0],
              Variant(DateTime::FromDate(2001, 2, 3)));

    // The appended row sets no VAA01, so the table assigns 3, one past the existing 1 and 2. Post
    // reads that key back into the query's current row, and RecordCount grows to 3.
    q.Append();
    q.SetFieldValue("VAA05", Variant("赵六"));
    q.SetFieldValue("Fee", Variant(3));
    q.Post();
    EXPECT_EQ(q.FieldByName("VAA01"), Variant(3));  // the key the table assigned
    EXPECT_EQ(Name(3), "赵六");
    EXPECT_EQ(q.RecordCount(), 3);

    q.First();
    q.Delete();
    EXPECT_EQ(db.Select("SELECT count(*) AS N FROM Patients WHERE VAA01 = 1").rows[0][0],
              Variant(0));

    // Both Visits rows share VAA01 = 1, so only a WHERE on both key columns can leave 'a' in the
    // first row when the second is edited.
    Query v(&db);
    v.SetSQL("SELECT VAA01, VAE01, Name FROM Visits ORDER BY VAE01");
    v.Open();
    v.Next();
    v.Edit();
    v.SetFieldValue("Name", Variant("changed"));
    v.Post();
    EXPECT_EQ(db.Select("SELECT Name FROM Visits ORDER BY VAE01").rows[0][0], Variant("a"));
    EXPECT_EQ(db.Select("SELECT Name FROM Visits ORDER BY VAE01").rows[1][0], Variant("changed"));
}

// Each case fails at Post for its own reason: the table has no primary key, the selected columns
// lack the key column VAA01, or the columns come from two joined tables. The message names the
// reason. The query stays in Edit with the new value kept, so the edit can be corrected and posted
// again.
TEST_F(QueryTest, RowsThatCannotBeWrittenFailClearlyAndKeepTheEdit) {
    struct Case {
        const char* sql;
        const char* field;
        const char* message;
    };
    const Case cases[] = {
        {"SELECT A, B FROM NoKey", "B", "has no primary key"},
        {"SELECT VAA05 FROM Patients", "VAA05", "Key column 'VAA01'"},
        {"SELECT p.VAA01, p.VAA05, v.Name FROM Patients p JOIN Visits v ON v.VAA01 = p.VAA01",
         "VAA05", "more than one table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        Query q(&db);
        q.SetSQL(c.sql);
        q.Open();
        q.Edit();
        q.SetFieldValue(c.field, Variant("new"));
        try {
            q.Post();
            FAIL() << "cannot be written";
        } catch (const Error& e) {
            EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.Message();
        }
        EXPECT_EQ(q.State(), QueryState::Edit);
        EXPECT_EQ(q.FieldByName(c.field), Variant("new"));
    }

    // SetFieldValue rejects the expression column with Error and a non-date text for VAA12 with
    // ConvertError, and the old value survives. Deleting row 1 directly in the database makes the
    // keyed update match nothing. Post then fails with "Row cannot be located for updating", and
    // Cancel brings back the value read at Open.
    Query q(&db);
    q.SetSQL("SELECT VAA01, VAA05, VAA12, upper(VAA05) AS U FROM Patients ORDER BY VAA01");
    q.Open();
    q.Edit();
    EXPECT_THROW(q.SetFieldValue("U", Variant("x")), Error);  // an expression
    EXPECT_THROW(q.SetFieldValue("VAA12", Variant("x")), ConvertError);
    EXPECT_EQ(q.FieldByName("VAA12"), Variant(DateTime::FromDate(1980, 5, 6)));
    q.SetFieldValue("VAA05", Variant("gone"));
    db.Execute("DELETE FROM Patients WHERE VAA01 = 1");
    try {
        q.Post();
        FAIL() << "the row vanished";
    } catch (const Error& e) {
        EXPECT_NE(e.Message().find("Row cannot be located for updating"), std::string::npos);
    }
    EXPECT_EQ(q.State(), QueryState::Edit);
    q.Cancel();
    EXPECT_EQ(q.FieldByName("VAA05"), Variant("张三"));
}

// SetConnection keeps the rows already read: the query still shows db's 2 rows until the next Open
// fetches other's single row. Switching back and opening again reads db's 2 rows.
TEST_F(QueryTest, RowsStayWhenTheConnectionIsSwitched) {
    Connection other("Database=:memory:");
    other.Open();
    other.Execute("CREATE TABLE Patients(VAA01 INTEGER PRIMARY KEY, VAA05 VARCHAR(20))");
    other.Execute("INSERT INTO Patients VALUES(9, 'other')");
    Query q(&db);
    q.SetSQL("SELECT VAA01, VAA05 FROM Patients ORDER BY VAA01");
    q.Open();
    q.SetConnection(&other);
    EXPECT_EQ(q.RecordCount(), 2);
    EXPECT_EQ(q.FieldByName("VAA05"), Variant("张三"));
    q.Open();
    EXPECT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName("VAA05"), Variant("other"));
    q.SetConnection(&db);
    q.Open();
    EXPECT_EQ(q.RecordCount(), 2);
}

}  // namespace
}  // namespace qm
