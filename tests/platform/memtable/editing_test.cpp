/*
 * Tests the editing side of MemTable: which events fire and in what order, how the cursor and
 * state move, which writes are refused, how required fields and field types are enforced, how
 * values are displayed, and how memory behaves over many edits. Most tests fill a fresh table from
 * FillPatients' six rows and read results through State, RecNo, Id and Ids. In the event test,
 * Trace routes every event into one log that is cleared before each step, so each step is compared
 * only with its own events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memtable/memtable.h"
#include "platform/text/error.h"
#include "tests/platform/memtable/patients_fixture.h"

namespace qm {
namespace {

using Log = std::vector<std::string>;

// Records every event of the table into `log`.
void Trace(MemTable& t, Log& log) {
    // Each handler appends its name to the log it captures by reference, so the log must outlive
    // any event the table fires with these handlers set.
    auto rec = [&log](const char* name) {
        return [&log, name](MemTable&) { log.push_back(name); };
    };
    t.BeforeInsert = rec("BeforeInsert");
    t.AfterInsert = rec("AfterInsert");
    t.OnNewRecord = rec("OnNewRecord");
    t.BeforeEdit = rec("BeforeEdit");
    t.AfterEdit = rec("AfterEdit");
    t.BeforePost = rec("BeforePost");
    t.AfterPost = rec("AfterPost");
    t.BeforeCancel = rec("BeforeCancel");
    t.AfterCancel = rec("AfterCancel");
    t.BeforeDelete = rec("BeforeDelete");
    t.AfterDelete = rec("AfterDelete");
    t.BeforeScroll = rec("BeforeScroll");
    t.AfterScroll = rec("AfterScroll");
}

using testing::Id;

// The steps share one table and run in order, so each expected log depends on where earlier steps
// left the cursor. For example, "Prior at the start" expects no events because First has just put
// the cursor on record 1. By contrast, "First again" still fires both scroll events although the
// cursor is already on record 1.
TEST(EditingTest, EventsComeInTheirOrder) {
    MemTable t;
    testing::FillPatients(t);
    Log log;
    Trace(t, log);
    // what names the failing step, run performs it, and expected is the exact event sequence.
    struct Step {
        const char* what;
        std::function<void()> run;
        Log expected;
    } steps[] = {
        {"Next", [&] { t.Next(); }, {"BeforeScroll", "AfterScroll"}},
        {"First", [&] { t.First(); }, {"BeforeScroll", "AfterScroll"}},
        {"First again", [&] { t.First(); }, {"BeforeScroll", "AfterScroll"}},
        {"Prior at the start", [&] { t.Prior(); }, {}},
        {"Append",
         [&] { t.Append(); },
         {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll"}},
        {"Post",
         [&] {
             // Setting a value marks the appended record as changed; StatesAndCursor shows that an
             // unchanged new record is dropped instead of posted.
             t.FieldByName("VAA01").SetAsInteger(9);
             t.Post();
         },
         {"BeforePost", "AfterPost"}},
        {"Edit", [&] { t.Edit(); }, {"BeforeEdit", "AfterEdit"}},
        {"Edit while editing", [&] { t.Edit(); }, {}},
        {"Cancel", [&] { t.Cancel(); }, {"BeforeCancel", "AfterCancel"}},
        {"Insert then Cancel",
         [&] {
             // Cancelling the insert moves the cursor back to a stored record, so a second scroll
             // pair wraps the cancel events.
             t.Insert();
             t.Cancel();
         },
         {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll",
          "BeforeCancel", "BeforeScroll", "AfterCancel", "AfterScroll"}},
        {"Scrolling posts a changed record",
         [&] {
             // The pending change is posted before the move, so BeforePost and AfterPost come
             // ahead of the scroll pair.
             t.Edit();
             t.FieldByName("VAE44").SetAsInteger(3);
             t.Prior();
         },
         {"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost", "BeforeScroll", "AfterScroll"}},
        {"Delete",
         [&] { t.Delete(); },
         {"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}},
    };
    for (const Step& s : steps) {
        log.clear();
        s.run();
        EXPECT_EQ(log, s.expected) << s.what;
    }
    // Six loaded records, plus one appended and posted, minus the cancelled insert (never stored)
    // and one deletion, gives 6.
    EXPECT_EQ(t.RecordCount(), 6);
}

TEST(EditingTest, StatesAndCursor) {
    MemTable t;
    testing::FillPatients(t);
    EXPECT_EQ(t.State(), DataSetState::Browse);
    EXPECT_TRUE(t.Bof());
    EXPECT_EQ(t.RecNo(), 1);

    // MoveBy returns the distance actually moved. From record 1, +3 reaches Id 4. From record 4,
    // +10 moves only 2 (to record 6). From record 6, +1 moves 0. From record 6, -10 moves back 5
    // to record 1.
    EXPECT_EQ(t.MoveBy(3), 3);
    EXPECT_EQ(Id(t), 4);
    EXPECT_EQ(t.MoveBy(10), 2);  // stops on the last record
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(t.MoveBy(1), 0);
    EXPECT_EQ(t.MoveBy(-10), -5);
    EXPECT_TRUE(t.Bof());

    // Insert puts the new record before the current one; Append after the last.
    t.SetRecNo(3);
    // The pending record takes position 3 while RecordCount stays 6; after Post, Ids shows seven
    // records with 30 at position 3.
    t.Insert();
    EXPECT_EQ(t.State(), DataSetState::Insert);
    EXPECT_EQ(t.RecNo(), 3);
    EXPECT_EQ(t.RecordCount(), 6);
    t.FieldByName("VAA01").SetAsInteger(30);
    t.Post();
    EXPECT_EQ(testing::Ids(t), (std::vector<int>{1, 2, 30, 3, 4, 5, 6}));
    EXPECT_EQ(t.RecNo(), 3);
    t.Append();
    t.FieldByName("VAA01").SetAsInteger(70);
    t.Post();
    // Append puts the new record after the 7 posted ones, so it sits at position 8.
    EXPECT_EQ(t.RecNo(), 8);

    // Delete leaves the cursor on the following record, or on the new last one.
    t.SetRecNo(3);
    // Deleting Id 30 at position 3 leaves the cursor on Id 3, which has moved up into position 3;
    // deleting the last record (Id 70) leaves the cursor on Id 6.
    t.Delete();
    EXPECT_EQ(Id(t), 3);
    t.Last();
    t.Delete();
    EXPECT_EQ(Id(t), 6);

    // An unchanged new record is dropped when the user moves away.
    t.Append();
    t.First();
    EXPECT_EQ(t.RecordCount(), 6);

    t.Close();
    EXPECT_EQ(t.State(), DataSetState::Inactive);
    // A closed table throws Error for navigation and for editing alike.
    EXPECT_THROW(t.Next(), Error);
    EXPECT_THROW(t.Edit(), Error);
}

// Edit on an empty table switches to Insert instead of failing, and the pending record already
// makes IsEmpty false.
TEST(EditingTest, EditOnAnEmptyTableStartsANewRecord) {
    MemTable t;
    t.AddField("VAA05", FieldType::String, 64);
    t.CreateTable();
    EXPECT_TRUE(t.IsEmpty());
    t.Edit();
    EXPECT_EQ(t.State(), DataSetState::Insert);
    EXPECT_FALSE(t.IsEmpty());
    t.FieldByName("VAA05").SetAsString("张三");
    t.Post();
    EXPECT_EQ(t.RecordCount(), 1);
    t.Delete();
    // Deleting from a now-empty table throws, and the table stays in Browse.
    EXPECT_THROW(t.Delete(), Error);
    EXPECT_EQ(t.State(), DataSetState::Browse);
}

TEST(EditingTest, RefusedWritesLeaveTheRecordAsItWas) {
    // The table name prefixes the error messages checked below.
    MemTable t("kbm_Inhos");
    testing::FillPatients(t);
    Field& status = t.FieldByName("VAE44");
    Field& name = t.FieldByName("VAA05");

    // Passes only if run throws Error with part in its message; any other exception type escapes
    // and fails the test.
    auto expect_error = [](const std::function<void()>& run, const std::string& part) {
        try {
            run();
            ADD_FAILURE() << "no error, expected: " << part;
        } catch (const Error& e) {
            EXPECT_NE(e.Message().find(part), std::string::npos) << e.Message();
        }
    };

    expect_error([&] { status.SetAsInteger(1); }, "kbm_Inhos: Dataset not in edit or insert mode");
    t.Edit();
    // The refused text is quoted in the message. The field keeps record 1's stored 0, and Modified
    // stays false, so a refused write does not count as a change.
    expect_error([&] { status.SetAsString("abc"); }, "'abc'");
    EXPECT_EQ(status.AsInteger(), 0);
    EXPECT_FALSE(t.Modified());

    // A text longer than its field is refused whole, counted in characters, never cut.
    name.SetAsString(std::string(64, 'x'));
    // 63 'x' plus two Chinese characters makes 65 characters, one past the size; the limit counts
    // characters, not bytes.
    expect_error([&] { name.SetAsString(std::string(63, 'x') + "张三"); },
                 "Value of field 'VAA05' is longer than 64 characters");
    EXPECT_EQ(name.AsString(), std::string(64, 'x'));
    // Cancel drops the 64-character edit, so after Edit the name reads 张三 again.
    t.Cancel();
    t.Edit();

    name.SetReadOnly(true);
    expect_error([&] { name.SetAsString("x"); }, "Field 'VAA05' cannot be modified");
    EXPECT_EQ(name.AsString(), "张三");

    // The handler reads the proposed value through f; when it throws, the field goes back to the 2
    // it held before.
    status.OnValidate = [](Field& f) {
        if (f.AsInteger() > 4) throw Error("状态无效");
    };
    status.SetAsInteger(2);
    expect_error([&] { status.SetAsInteger(9); }, "状态无效");
    EXPECT_EQ(status.AsInteger(), 2);

    // A handler refusing the post keeps the pending record for the user to correct.
    t.BeforePost = [](MemTable&) { throw Abort(); };
    // Abort from BeforePost propagates out of Post, and the record stays in Edit with its changes.
    EXPECT_THROW(t.Post(), Abort);
    EXPECT_EQ(t.State(), DataSetState::Edit);
    // The handler is cleared first; otherwise Cancel would run with it still set. Cancel then
    // restores the stored 0.
    t.BeforePost = nullptr;
    t.Cancel();
    EXPECT_EQ(status.AsInteger(), 0);

    // FieldByName throws for an unknown name, while FindField returns nullptr; FindField matches
    // "vae44" to VAE44 regardless of case.
    expect_error([&] { t.FieldByName("VAE4"); }, "kbm_Inhos: Field 'VAE4' not found");
    EXPECT_EQ(t.FindField("vae44"), &status);
    EXPECT_EQ(t.FindField("VAE4"), nullptr);
}

TEST(EditingTest, RequiredFieldsAreCheckedOnPost) {
    MemTable t;
    t.AddField("VAA01", FieldType::AutoInc);
    // The fourth AddField argument makes the field required; the failure message uses its display
    // label, not its name.
    t.AddField("VAA05", FieldType::String, 64, true).SetDisplayLabel("姓名");
    t.CreateTable();
    t.Append();
    try {
        t.Post();
        ADD_FAILURE() << "posted without a name";
    } catch (const Error& e) {
        EXPECT_EQ(e.Message(), "Field '姓名' must have a value");
    }
    // A refused post leaves the record pending in Insert and stores nothing.
    EXPECT_EQ(t.State(), DataSetState::Insert);
    EXPECT_EQ(t.RecordCount(), 0);
    t.FieldByName("VAA05").SetAsString("张三");
    t.Post();
    t.Append();
    t.FieldByName("VAA05").SetAsString("李四");
    t.Post();
    // AutoInc values are assigned on Post, so the second posted record receives 2.
    EXPECT_EQ(t.FieldByName("VAA01").AsInteger(), 2);  // numbered on post
}

// Each value is converted to its field's type as it is set. "  12 " is trimmed to 12. A date-time
// stored in a Date keeps only the day, and in a Time only the clock. Currency rounds 12.34565 to
// four places, giving 12.3457. "true" is shown as "True".
TEST(EditingTest, ValuesTakeTheFieldsType) {
    MemTable t;
    t.AddField("CODE", FieldType::String, 4);
    t.AddField("SMALL", FieldType::SmallInt);
    t.AddField("DAY", FieldType::Date);
    t.AddField("AT", FieldType::Time);
    t.AddField("MONEY", FieldType::Currency);
    t.AddField("FLAG", FieldType::Boolean);
    t.CreateTable();
    t.Append();
    struct Case {
        const char* field;
        Variant in;
        std::string text;
    } cases[] = {
        {"CODE", "ABCD", "ABCD"},
        {"CODE", "张三李四", "张三李四"},  // size counts characters
        {"SMALL", "  12 ", "12"},
        {"DAY", DateTime::FromDateTime(2024, 3, 1, 8, 30, 0), "2024-03-01"},
        {"DAY", "2024/03/02", "2024-03-02"},
        {"AT", DateTime::FromDateTime(2024, 3, 1, 8, 30, 5), "08:30:05"},
        {"MONEY", "12.34565", "12.3457"},
        {"MONEY", 3, "3"},
        {"FLAG", "true", "True"},
    };
    for (const Case& c : cases) {
        Field& f = t.FieldByName(c.field);
        f.SetValue(c.in);
        EXPECT_EQ(f.AsString(), c.text) << c.field;
    }
    // 40000 is outside SmallInt's range, five characters exceed CODE's size 4, and February 30
    // does not exist; each refusal leaves the earlier value in place.
    EXPECT_THROW(t.FieldByName("SMALL").SetAsInteger(40000), ConvertError);
    EXPECT_THROW(t.FieldByName("CODE").SetAsString("张三李四王"), ConvertError);
    EXPECT_EQ(t.FieldByName("CODE").AsString(), "张三李四");
    EXPECT_THROW(t.FieldByName("DAY").SetAsString("2024-02-30"), ConvertError);
    EXPECT_EQ(t.FieldByName("SMALL").AsInteger(), 12);
    t.FieldByName("CODE").Clear();
    EXPECT_TRUE(t.FieldByName("CODE").IsNull());
    // Posted values keep the last accepted set: MONEY 3 and DAY 2024-03-02.
    t.Post();
    EXPECT_EQ(t.FieldByName("MONEY").AsCurrency(), Currency::FromInt(3));
    EXPECT_EQ(t.FieldByName("DAY").AsDateTime(), DateTime::FromDate(2024, 3, 2));
}

TEST(EditingTest, DisplayTextAndOldValue) {
    MemTable t;
    testing::FillPatients(t);
    Field& money = t.FieldByName("VBL13");
    Field& born = t.FieldByName("VAA12");
    // The part before ';' formats positive values and the part after it formats negative ones.
    money.SetDisplayFormat("￥,0.00;￥-,0.00");
    born.SetDisplayFormat("yyyy年mm月dd日");
    EXPECT_EQ(money.DisplayText(), "￥100.50");
    EXPECT_EQ(born.DisplayText(), "1980年05月01日");
    // Position 4 is Id 5 (-5), shown through the negative section; position 3 is Id 4, whose money
    // is null and shows as empty text.
    EXPECT_EQ(money.DisplayTextAt(4), "￥-5.00");
    EXPECT_EQ(money.DisplayTextAt(3), "");  // null
    EXPECT_EQ(t.FieldByName("VAE91").DisplayTextAt(3), "180.25");

    t.Edit();
    // The display rounds 1234567.891 to two places with grouping, while OldValue keeps the stored
    // 100.5 until the post.
    money.SetAsFloat(1234567.891);
    EXPECT_EQ(money.DisplayText(), "￥1,234,567.89");
    EXPECT_EQ(money.OldValue().AsCurrency(), Currency::Parse("100.5"));
    EXPECT_EQ(money.ValueAt(0).AsCurrency(),
              Currency::Parse("1234567.891"));  // grids show the edit
}

TEST(EditingTest, RepeatedEditsOfTextsDoNotGrowTheTable) {
    MemTable t;
    testing::FillPatients(t);
    const size_t start = t.MemoryUsage();
    Field& name = t.FieldByName("VAA05");
    // Names of 40 to 59 'x' plus the loop index are edited and posted 20000 times. Memory may grow
    // by less than 300000 bytes, and other fields such as VAA04 must stay untouched.
    for (int i = 0; i < 20000; ++i) {
        t.Edit();
        name.SetAsString(std::string(40 + i % 20, 'x') + std::to_string(i));
        t.Post();
    }
    EXPECT_EQ(name.AsString(), std::string(40 + 19999 % 20, 'x') + "19999");
    EXPECT_LT(t.MemoryUsage(), start + 300000);
    EXPECT_EQ(t.FieldByName("VAA04").AsString(), "A12001");
}

}  // namespace
}  // namespace qm
