// 必输项目设置 over the caller's settings: how a stored setting of one, two or three flags
// fills a row, and rows 88 to 90, whose required and visible flags no edit, 全选 or 反选
// changes.

#include "patient/Tfrm_InHosAllFields.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/memtable/current_record.h"
#include "tests/patient/patient_fixture.h"

namespace qm {
namespace {

using testing::PatientHost;

// The flags (必输, 允许编辑, 显示) of the row of a field.
std::string FlagsOf(Tfrm_InHosAllFields& w, const std::string& field) {
    MemTable& t = w.kbm_AllFields;
    EXPECT_TRUE(t.Locate("FieldName", Variant(field)));
    return CurrentText(t, "Selected") + CurrentText(t, "CanEdit") + CurrentText(t, "Visible");
}

TEST(AllFields, TheCallersSettingsFillTheRowsAsFarAsTheyGo) {
    PatientHost host;
    host.ui.OnModalOnce("Tfrm_InHosAllFields", [&](ui::Form& form) {
        auto& w = static_cast<Tfrm_InHosAllFields&>(form);
        EXPECT_EQ(w.SettingsProgram(), 10400401);
        struct Case {
            const char* field;
            const char* flags;
        } cases[] = {
            {"col_VAA05", "011"},  // "1": one part, the row stays as loaded
            {"col_VAA04", "101"},  // "1;0;": required, not editable, visibility as loaded
            {"col_VAA15", "110"},  // "1;1;0;": hidden
            {"col_VAA16", "011"},  // no setting
        };
        for (const Case& c : cases) EXPECT_EQ(FlagsOf(w, c.field), c.flags) << c.field;
        EXPECT_EQ(CurrentText(w.kbm_AllFields, "ImeName"), "");
        w.kbm_AllFields.Locate("FieldName", Variant("col_VAA05"));
        EXPECT_EQ(CurrentText(w.kbm_AllFields, "ImeName"), "五笔");
        form.Close();
    });
    OpenAllFieldsSettings({{"col_VAA05", "1"}, {"col_VAA04", "1;0;"}, {"col_VAA15", "1;1;0;"}},
                          {{"col_VAA05", "五笔"}}, 1);
}

TEST(AllFields, RowsEightyEightToNinetyNeverChangeTheirFlags) {
    PatientHost host;
    host.ui.OnModalOnce("Tfrm_InHosAllFields", [&](ui::Form& form) {
        auto& w = static_cast<Tfrm_InHosAllFields&>(form);
        ui::GridTableView& v = *w.cg_AllFieldsTv;
        for (int row : {87, 88, 89}) {
            host.ui.FocusRow(v, row);
            EXPECT_EQ(CurrentInteger(w.kbm_AllFields, "RowNo"), row + 1);
            for (ui::GridColumn* c : {w.col_Selected, w.col_Visible})
                EXPECT_FALSE(v.EditCell(row, *c, Variant(1 - CurrentInteger(w.kbm_AllFields, c->FieldName()))))
                    << row << c->Name();
        }
        // Other rows take the edit.
        host.ui.FocusRow(v, 90);
        EXPECT_TRUE(v.EditCell(90, *w.col_Selected, Variant(1)));
        w.SelectAll();
        EXPECT_EQ(FlagsOf(w, "col_IAA01"), "011");
        EXPECT_EQ(FlagsOf(w, "col_IAK05"), "111");
        w.InvertSelection();
        EXPECT_EQ(FlagsOf(w, "col_IAB02"), "011");
        EXPECT_EQ(FlagsOf(w, "col_IAK05"), "011");
        form.Close();
    });
    OpenAllFieldsSettings({}, {}, 0);
}

}  // namespace
}  // namespace qm
