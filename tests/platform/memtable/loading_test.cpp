/*
 * Tests filling a MemTable by bulk load, copying tables, and the number and date display patterns.
 * In a bulk load, rows are appended and cells are set by column index, each cell converting or
 * refusing on its own, and observers and scroll handlers hear nothing until EndBulkLoad.
 * CancelBulkLoad removes only the rows of the current load. Copying takes structure, field
 * attributes and the rows visible in the source, and AppendRowsByName matches columns by name
 * regardless of case.
 */
#include <gtest/gtest.h>

#include "platform/memtable/data_source.h"
#include "platform/memtable/display_format.h"
#include "platform/memtable/memtable.h"
#include "platform/text/error.h"
#include "tests/platform/memtable/patients_fixture.h"

namespace qm {
namespace {

TEST(BulkLoadTest, TypedCellsConvertOrRefuseOneByOne) {
    MemTable t("kbm_Yj");
    t.AddField("VBL01", FieldType::Integer);
    t.AddField("VBL13", FieldType::Currency);
    t.AddField("VBL18", FieldType::DateTime);
    t.AddField("VBL14", FieldType::String, 4);
    t.AddField("FLAG", FieldType::Boolean);
    t.AddField("DATA", FieldType::Blob);
    t.AddField("VAE19", FieldType::SmallInt);
    t.AddField("VAA12", FieldType::Date);
    t.CreateTable();
    DataSource ds;
    ds.SetDataSet(&t);
    // notices counts changes seen by the DataSource observer, and scrolls counts AfterScroll
    // calls.
    int notices = 0, scrolls = 0;
    DataSubscription sub = ds.Observe([&](const DataChange&) { ++notices; });
    t.AfterScroll = [&](MemTable&) { ++scrolls; };

    t.BeginBulkLoad(2);
    t.AppendRow();
    t.SetCellInteger(0, 7);
    // Stored as currency, 12.345678 rounds to four places: 12.3457.
    t.SetCellFloat(1, 12.345678);
    t.SetCellText(2, "2024-03-01 08:00:00");
    t.SetCellText(3, "现金支付方式");
    t.SetCellInteger(4, 1);
    const uint8_t bytes[] = {0, 1, 0xFF};
    t.SetCellBytes(5, bytes);
    // A refused cell leaves the row open, so the same cell then takes -7.
    EXPECT_THROW(t.SetCellInteger(6, 40000), ConvertError);
    t.SetCellInteger(6, -7);
    t.SetCellDateTime(7, DateTime::FromDateTime(2024, 3, 1, 8, 0, 0));
    t.AppendRow();
    // "x" is no integer, and 2^40 (1099511627776) exceeds what the Integer column takes.
    EXPECT_THROW(t.SetCellText(0, "x"), ConvertError);
    EXPECT_THROW(t.SetCellInteger(0, int64_t{1} << 40), ConvertError);
    t.SetCellText(0, "8");
    t.SetCellCurrency(1, Currency::FromInt(-3));
    t.SetCellDateTime(2, DateTime::FromDate(2024, 3, 2));
    // The columns are numbered 0 to 7.
    EXPECT_THROW(t.SetCell(8, 1), Error);  // no such column
    EXPECT_EQ(notices, 0);
    t.EndBulkLoad();
    // Nothing is announced during the load; EndBulkLoad sends two notices and fires AfterScroll
    // once.
    EXPECT_EQ(notices, 2);  // DataSetChanged, Scrolled
    EXPECT_EQ(scrolls, 1);

    EXPECT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(t.RecNo(), 1);
    EXPECT_EQ(t.FieldByName("VBL13").AsString(), "12.3457");
    EXPECT_EQ(t.FieldByName("VBL18").AsString(), "2024-03-01 08:00:00");
    // Loaded texts stay whole, also beyond the declared size.
    EXPECT_EQ(t.FieldByName("VBL14").AsString(), "现金支付方式");
    EXPECT_TRUE(t.FieldByName("FLAG").AsBoolean());
    EXPECT_EQ(t.FieldByName("DATA").Value().AsBytes(), (ByteString{0, 1, 0xFF}));
    EXPECT_EQ(t.FieldByName("VAE19").AsInteger(), -7);
    EXPECT_EQ(t.FieldByName("VAA12").AsString(), "2024-03-01");
    t.Next();
    EXPECT_EQ(t.FieldByName("VBL01").AsInteger(), 8);
    // Row 2 never set VBL14, so that cell is null.
    EXPECT_TRUE(t.FieldByName("VBL14").IsNull());

    // An interrupted load takes back exactly the rows it appended.
    t.BeginBulkLoad();
    t.AppendRow();
    t.SetCellInteger(0, 9);
    // Only the row holding 9 is removed; the two earlier rows stay, and AppendRow throws once no
    // load is open.
    t.CancelBulkLoad();
    t.Last();
    EXPECT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(t.FieldByName("VBL01").AsInteger(), 8);
    EXPECT_THROW(t.AppendRow(), Error);
}

TEST(CopyTest, StructureRowsAndAppendingByName) {
    MemTable source("kbm_Source");
    testing::FillPatients(source);
    source.FieldByName("VAA05").SetReadOnly(true);
    source.FieldByName("VAA05").SetDisplayLabel("姓名");
    source.SetFilter("BCK01C = 5");
    source.SetFiltered(true);

    MemTable copy;
    // LoadFromTable copies read-only and display-label settings, and only the rows that the
    // source's filter shows (ward 5: Ids 1, 3, 6).
    copy.LoadFromTable(source);
    EXPECT_EQ(copy.FieldCount(), source.FieldCount());
    EXPECT_TRUE(copy.FieldByName("VAA05").ReadOnly());
    EXPECT_EQ(copy.FieldByName("VAA05").DisplayLabel(), "姓名");
    EXPECT_EQ(testing::Ids(copy), (std::vector<int>{1, 3, 6}));  // what the source shows
    copy.MakeAllFieldsWritable();
    EXPECT_FALSE(copy.FieldByName("VAA05").ReadOnly());

    // Columns meet by name in any case; a value that does not fit leaves its cell empty.
    MemTable target;
    // Lowercase "vaa01" still receives VAA01, and SmallInt holds 1, 3 and 6.
    target.AddField("vaa01", FieldType::SmallInt);
    target.AddField("VAA04", FieldType::Integer);
    target.AddField("VAA05", FieldType::String, 1);
    target.AddField("EXTRA", FieldType::String);
    target.CreateTable();
    // Returns the number of rows appended, which is 3 because the source is filtered.
    EXPECT_EQ(target.AppendRowsByName(source), 3);
    EXPECT_EQ(target.RecordCount(), 3);
    target.Last();
    EXPECT_EQ(target.FieldByName("VAA01").AsInteger(), 6);
    EXPECT_TRUE(target.FieldByName("VAA04").IsNull());
    target.First();
    EXPECT_TRUE(target.FieldByName("VAA04").IsNull());  // "A12001" is no number
    // The two-character name stays whole in a size-1 field, just as bulk-loaded texts do.
    EXPECT_EQ(target.FieldByName("VAA05").AsString(), "张三");
    // EXTRA has no source column, so it stays null.
    EXPECT_TRUE(target.FieldByName("EXTRA").IsNull());

    // A table can append its own rows.
    EXPECT_EQ(copy.AppendRowsByName(copy), 3);
    EXPECT_EQ(testing::Ids(copy), (std::vector<int>{1, 3, 6, 1, 3, 6}));
    // AddField throws once the table has its structure and rows.
    EXPECT_THROW(copy.AddField("NEW", FieldType::Integer), Error);
}

// In number patterns, ';' separates the positive, negative and zero sections, and quoted text is
// copied literally. "#.00" gives 0.5 no leading zero. 2.675 rounds up to 2.68, and -0.001 rounds
// to "0.00" without a sign. With no negative section, -12.5 gets a leading minus.
TEST(DisplayFormatTest, NumberAndDatePatterns) {
    struct NumberCase {
        const char* pattern;
        double value;
        const char* text;
    } numbers[] = {
        {"0位", 12, "12位"},
        {"共有:0条", 3, "共有:3条"},
        {"0.00", 2.675, "2.68"},
        {"0.00", -0.001, "0.00"},
        {"#,##0.00", 1234567.5, "1,234,567.50"},
        {"0.##", 1.5, "1.5"},
        {"0.##", 2, "2"},
        {"#.00", 0.5, ".50"},
        {"000", 7, "007"},
        {"￥,0.00;￥-,0.00", -12.5, "￥-12.50"},
        {"0.00", -12.5, "-12.50"},
        {"0;(0);零", 0, "零"},
        {"'No.'0", 5, "No.5"},
    };
    for (const NumberCase& c : numbers)
        EXPECT_EQ(FormatNumber(c.pattern, c.value), c.text) << c.pattern;

    // The last argument, 45, shows up in zzz as 045.
    DateTime at = DateTime::FromDateTime(2024, 3, 5, 8, 7, 9, 45);
    struct DateCase {
        const char* pattern;
        const char* text;
    } dates[] = {
        {"yyyy-mm-dd", "2024-03-05"},
        {"yyyy-mm-dd hh:nn:ss", "2024-03-05 08:07:09"},
        {"hh:mm", "08:07"},
        {"yy/m/d", "24/3/5"},
        {"yyyy-mm-dd hh:nn:ss:zzz", "2024-03-05 08:07:09:045"},
        {"'at' h", "at 8"},
    };
    for (const DateCase& c : dates) EXPECT_EQ(FormatDateTime(c.pattern, at), c.text) << c.pattern;
}

}  // namespace
}  // namespace qm
