// A memory table and its fields seen through IQMDataSet and IQMField, as module and host hand
// them to each other.

#include "api/table_adapters.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// Three patients: VAA01 (integer), VAA05 (name of up to 20 characters).
void FillPatients(MemTable& t) {
    t.AddField("VAA01", FieldType::Integer);
    t.AddField("VAA05", FieldType::String, 20);
    t.CreateTable();
    int id = 0;
    for (const char* name : {"张三", "李四", "王五"}) {
        t.Append();
        t.FieldByName("VAA01").SetAsInteger(++id);
        t.FieldByName("VAA05").SetAsString(name);
        t.Post();
    }
    t.First();
}

std::string LastError(IInterface* object) {
    std::string text;
    ComPtr<IInterface>(object).As<IQMInterface>()->GetLastError(text);
    return text;
}

TEST(TableFieldAdapter, ValuesThroughTheInterfaceAndFailuresAsCodesWithTheirReason) {
    MemTable t("kbm_Patient");
    FillPatients(t);
    ComPtr<IQMField> name = MakeRef<TableFieldAdapter>(BorrowedTable(t), t.FieldByName("VAA05"));
    std::string text;
    int32_t number = 0;
    EXPECT_EQ(name->GetFieldName(text), kOk);
    EXPECT_EQ(text, "VAA05");
    EXPECT_EQ(name->GetDataType(number), kOk);
    EXPECT_EQ(number, static_cast<int32_t>(FieldType::String));
    EXPECT_EQ(name->GetSize(number), kOk);
    EXPECT_EQ(number, 20);
    EXPECT_EQ(name->GetFieldNo(number), kOk);
    EXPECT_EQ(number, 2);
    EXPECT_EQ(name->GetAsString(text), kOk);
    EXPECT_EQ(text, "张三");

    // Writing needs edit state; a text that is no number does not convert.
    EXPECT_EQ(name->SetAsString("赵六"), kFail);
    EXPECT_NE(LastError(name.Get()), "");
    EXPECT_EQ(name->GetAsInteger(number), kFail);
    t.Edit();
    EXPECT_EQ(name->SetAsString("赵六"), kOk);
    ComPtr<IQMField> id = MakeRef<TableFieldAdapter>(BorrowedTable(t), t.FieldByName("VAA01"));
    EXPECT_EQ(id->SetAsFloat(7), kOk);
    t.Post();
    double f = 0;
    bool flag = true;
    EXPECT_EQ(id->GetAsFloat(f), kOk);
    EXPECT_EQ(f, 7);
    EXPECT_EQ(id->GetIsNull(flag), kOk);
    EXPECT_FALSE(flag);
    EXPECT_EQ(t.FieldByName("VAA05").AsString(), "赵六");
}

// A field object lives only until its table's fields are recreated; an adapter the host still
// holds then reads the new field of its name, or fails once the name is gone.
TEST(TableFieldAdapter, FollowsItsFieldByNameWhenTheFieldsAreRecreated) {
    MemTable t("kbm_Patient");
    FillPatients(t);
    ComPtr<IQMField> name = MakeRef<TableFieldAdapter>(BorrowedTable(t), t.FieldByName("VAA05"));

    t.Close();
    t.ClearFields();
    t.AddField("VAA05", FieldType::String, 30);
    t.CreateTable();
    t.Append();
    t.FieldByName("VAA05").SetAsString("钱七");
    t.Post();
    std::string text;
    int32_t number = 0;
    EXPECT_EQ(name->GetAsString(text), kOk);
    EXPECT_EQ(text, "钱七");
    EXPECT_EQ(name->GetFieldNo(number), kOk);
    EXPECT_EQ(number, 1);
    EXPECT_EQ(name->GetSize(number), kOk);
    EXPECT_EQ(number, 30);

    t.Close();
    t.ClearFields();
    t.AddField("VAA01", FieldType::Integer);
    t.CreateTable();
    EXPECT_EQ(name->GetAsString(text), kFail);
    EXPECT_EQ(LastError(name.Get()), "kbm_Patient: Field 'VAA05' not found");
}

TEST(TableDataSetAdapter, NavigationFieldsAndScrollEvents) {
    MemTable t;
    FillPatients(t);
    int after = 0, before = 0;
    t.AfterScroll = [&](MemTable&) { ++after; };
    t.BeforeScroll = [&](MemTable&) { ++before; };
    ComPtr<IQMDataSet> ds = MakeRef<TableDataSetAdapter>(BorrowedTable(t));

    ComPtr<IQMField> field;
    EXPECT_EQ(ds->FieldByName("Nowhere", field), kOk);
    EXPECT_FALSE(field);
    EXPECT_EQ(ds->FindField("vaa05", field), kOk);
    ASSERT_TRUE(field);
    EXPECT_EQ(ds->GetField(9, field), kFail);

    EXPECT_EQ(ds->DisableScrollEvents(), kOk);
    EXPECT_EQ(ds->DisableScrollEvents(), kOk);  // already disabled: the saved handlers stay
    EXPECT_EQ(ds->Last(), kOk);
    EXPECT_EQ(after + before, 0);
    EXPECT_EQ(ds->FireScrollEvents(), kOk);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(ds->EnableScrollEvents(), kOk);
    EXPECT_EQ(ds->EnableScrollEvents(), kOk);
    EXPECT_EQ(ds->First(), kOk);
    EXPECT_EQ(after, 2);

    int32_t n = 0;
    Variant value;
    bool eof = false;
    EXPECT_EQ(ds->SetRecNo(2), kOk);
    EXPECT_EQ(ds->GetFieldValue("VAA05", value), kOk);
    EXPECT_EQ(value.AsText(), "李四");
    EXPECT_EQ(ds->GetFieldValue("Nowhere", value), kFail);
    EXPECT_EQ(LastError(ds.Get()), "Field 'Nowhere' not found");
    EXPECT_EQ(ds->SetFilter("VAA01 >= 2"), kOk);
    EXPECT_EQ(ds->SetFiltered(true), kOk);
    EXPECT_EQ(ds->GetRecordCount(n), kOk);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(ds->SetFilter("VAA01 >>> 2"), kFail);
    EXPECT_EQ(ds->GetRecordCount(n), kOk);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(ds->Next(), kOk);
    EXPECT_EQ(ds->Next(), kOk);
    EXPECT_EQ(ds->GetEof(eof), kOk);
    EXPECT_TRUE(eof);

    std::string sql = "x";
    EXPECT_EQ(ds->GetSQL(sql), kOk);
    EXPECT_EQ(sql, "");
    EXPECT_EQ(ds->ExecSQL(n), kOk);
    EXPECT_EQ(n, -1);
    bool active = true;
    ds->GetActive(active);
    EXPECT_FALSE(active);
    bool empty = false;
    EXPECT_EQ(ds->IsEmpty(empty), kOk);  // a closed table answers, it does not fail
    EXPECT_TRUE(empty);
    EXPECT_EQ(ds->GetRecordCount(n), kOk);
    EXPECT_EQ(n, 0);
}

// Switching a filter that does not apply must not stop the dialog that asked: the table stays
// unfiltered, the call succeeds and the reason can still be read.
TEST(TableDataSetAdapter, AFilterThatDoesNotApplyIsIgnoredButItsReasonKept) {
    MemTable t;
    FillPatients(t);
    ComPtr<IQMDataSet> ds = MakeRef<TableDataSetAdapter>(BorrowedTable(t));
    ASSERT_EQ(ds->Close(), kOk);
    ASSERT_EQ(ds->SetFilter("VAA01 >>> 2"), kOk);  // a closed table keeps the text unread
    ASSERT_EQ(ds->Open(), kOk);
    EXPECT_EQ(ds->SetFiltered(true), kOk);
    bool filtered = true;
    EXPECT_EQ(ds->GetFiltered(filtered), kOk);
    EXPECT_FALSE(filtered);
    EXPECT_NE(LastError(ds.Get()), "");
}

// The host makes a table for the row a lookup window answered and lets go of it: the module's
// field must still read it after the dataset it came from is released.
TEST(TableDataSetAdapter, ASharedTableStaysReadableWhileAFieldOfItIsHeld) {
    auto table = std::make_shared<MemTable>("kbm_Result");
    FillPatients(*table);
    ComPtr<IQMDataSet> ds = MakeRef<TableDataSetAdapter>(table);
    ComPtr<IQMField> name;
    ASSERT_EQ(ds->FindField("VAA05", name), kOk);
    std::weak_ptr<MemTable> watch = table;
    table.reset();
    ds.Reset();
    ASSERT_FALSE(watch.expired());

    std::string text;
    EXPECT_EQ(name->GetAsString(text), kOk);
    EXPECT_EQ(text, "张三");
    name.Reset();
    EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace qm
