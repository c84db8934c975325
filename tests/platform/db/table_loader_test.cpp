// Results into memory tables: with their structure, or appended by column name.

#include "platform/db/table_loader.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// VAA1 has one column of each type the loader maps. Row 2 holds NULL money and a NULL blob, so the
// null path is loaded too.
class TableLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.Open();
        db.Execute(
            "CREATE TABLE VAA1(VAA01 INTEGER PRIMARY KEY, VAA05 VARCHAR(20), VAA12 DATETIME, "
            "VBM04 MONEY, Flag BIT, Photo BLOB)");
        db.Execute(
            "INSERT INTO VAA1 VALUES(1, '张三', '1980-05-06 00:00:00', 12.5, 1, x'0102'), "
            "(2, '李四', '2001-02-03 04:05:06', NULL, 0, NULL)");
    }
    Connection db{"Database=:memory:"};
};

// Recreate drops the table's existing fields, so Old is gone, and builds one field per result
// column with the mapped type and size. The expression column Shout becomes read only. The second
// column called vaa01 clashes with VAA01 ignoring case and becomes "vaa01_1". The call returns the
// row count, 2, and leaves the table on record 1.
TEST_F(TableLoaderTest, RecreateCopiesStructureAndRows) {
    MemTable t("kbm_Patient");
    t.AddField("Old", FieldType::Integer);
    Query q(&db, false);
    q.SetSQL(
        "SELECT VAA01, VAA05, VAA12, VBM04, Flag, Photo, VAA05 || '!' AS Shout, VAA01 AS vaa01 "
        "FROM VAA1 ORDER BY VAA01");
    EXPECT_EQ(LoadQueryIntoTable(q, t, LoadMode::Recreate), 2);
    ASSERT_EQ(t.FieldCount(), 8);
    EXPECT_EQ(t.FindField("Old"), nullptr);
    EXPECT_EQ(t.FieldByName("VAA01").Type(), FieldType::Integer);
    EXPECT_EQ(t.FieldByName("VAA05").Type(), FieldType::String);
    EXPECT_EQ(t.FieldByName("VAA05").Size(), 20);
    EXPECT_EQ(t.FieldByName("VAA12").Type(), FieldType::DateTime);
    EXPECT_EQ(t.FieldByName("VBM04").Type(), FieldType::Currency);
    EXPECT_EQ(t.FieldByName("Flag").Type(), FieldType::Boolean);
    EXPECT_EQ(t.FieldByName("Photo").Type(), FieldType::Blob);
    EXPECT_TRUE(t.FieldByName("Shout").ReadOnly());
    EXPECT_FALSE(t.FieldByName("VAA05").ReadOnly());
    EXPECT_EQ(t.GetField(7).Name(), "vaa01_1");  // a repeated name gets a suffix

    EXPECT_EQ(t.RecNo(), 1);
    EXPECT_EQ(t.FieldByName("VAA05").AsString(), "张三");
    EXPECT_EQ(t.FieldByName("VAA12").AsDateTime(), DateTime::FromDate(1980, 5, 6));
    EXPECT_EQ(t.FieldByName("VBM04").AsCurrency(), Currency::Parse("12.5"));
    EXPECT_TRUE(t.FieldByName("Flag").AsBoolean());
    EXPECT_EQ(t.FieldByName("Photo").Value(), Variant(ByteString{1, 2}));
    EXPECT_EQ(t.FieldByName("Shout").AsString(), "张三!");
    t.Next();
    EXPECT_EQ(t.FieldByName("VAA12").AsDateTime(), DateTime::FromDateTime(2001, 2, 3, 4, 5, 6));
    EXPECT_TRUE(t.FieldByName("VBM04").IsNull());

    // The rows an open query holds load the same way.
    q.Open();
    MemTable copy;
    EXPECT_EQ(CopyResultToTable(q.Result(), copy, LoadMode::Recreate), 2);
    EXPECT_EQ(copy.FieldByName("VAA12").Type(), FieldType::DateTime);
    copy.Last();
    EXPECT_EQ(copy.FieldByName("VAA05").AsString(), "李四");
}

// Append keeps the existing fields and row 99 and matches result columns to fields by name,
// ignoring case. It skips VAA12, which has no field, and adds rows after the existing one, so the
// first loaded row is record 2. A value that cannot convert, such as a name into the integer Code,
// leaves that cell null instead of rejecting the row.
TEST_F(TableLoaderTest, AppendMatchesColumnsByNameAndKeepsRowsWithBadValues) {
    MemTable t("kbm_Patient");
    t.AddField("vaa05", FieldType::String, 10);
    t.AddField("VAA01", FieldType::Integer);
    t.AddField("Code", FieldType::Integer);
    t.Open();
    t.Append();
    t.FieldByName("VAA01").SetAsInteger(99);
    t.Post();
    Query q(&db, false);
    q.SetSQL("SELECT VAA01, VAA05, VAA05 AS Code, VAA12 FROM VAA1 ORDER BY VAA01");
    EXPECT_EQ(LoadQueryIntoTable(q, t, LoadMode::Append), 2);
    EXPECT_EQ(t.RecordCount(), 3);
    t.SetRecNo(2);
    EXPECT_EQ(t.FieldByName("VAA01").AsInteger(), 1);
    EXPECT_EQ(t.FieldByName("vaa05").AsString(), "张三");
    EXPECT_TRUE(t.FieldByName("Code").IsNull());  // '张三' is no integer: that cell stays empty
}

// A statement on a missing table throws DbError, and an UPDATE throws Error. In both cases the
// table is left as it was: Recreate keeps field Keep, and Append adds nothing to the single row.
TEST_F(TableLoaderTest, AFailedStatementLeavesTheTableAsItWas) {
    MemTable t("kbm_Patient");
    t.AddField("Keep", FieldType::Integer);
    t.Open();
    t.Append();
    t.FieldByName("Keep").SetAsInteger(1);
    t.Post();
    Query q(&db, false);
    q.SetSQL("SELECT VAA01 FROM NoSuchTable");
    EXPECT_THROW(LoadQueryIntoTable(q, t, LoadMode::Recreate), DbError);
    ASSERT_NE(t.FindField("Keep"), nullptr);
    EXPECT_EQ(t.RecordCount(), 1);
    q.SetSQL("UPDATE VAA1 SET Flag = 0");
    EXPECT_THROW(LoadQueryIntoTable(q, t, LoadMode::Append), Error);
    EXPECT_EQ(t.RecordCount(), 1);
}

}  // namespace
}  // namespace qm
