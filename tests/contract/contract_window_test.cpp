// Contract units (command 302) against the embedded database: the category tree and the units
// of the chosen category, the unit and category dialogs with their checks, what a new unit and
// a new category are given, removing units and categories, and the commands a user's rights
// leave.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "contract/TFrmQMPatient_BAQ1.h"
#include "contract/TFrmQMPatient_BAQ1_Edit.h"
#include "contract/TFrmQMPatient_BCE1_Edit.h"
#include "host/services/privilege_service.h"
#include "platform/memtable/current_record.h"
#include "platform/toolkit/grid_view.h"
#include "tests/patient/patient_fixture.h"

namespace qm::testing::contract_window {
namespace {

using Window = TFrmQMPatient_BAQ1;
using UnitDialog = TFrmQMPatient_BAQ1_Edit;
using KindDialog = TFrmQMPatient_BCE1_Edit;
using Rows = std::vector<std::vector<std::string>>;

// Enterprises (01) with manufacturers (0101) below them, insurers (03) beside them, and one
// manufacturer's unit.
constexpr const char* kTree =
    "INSERT INTO BEC1 (BEC01, BEC01A, BEC02, BEC03) VALUES (1, -1, '01', '企业单位'), "
    "(2, 1, '0101', '制造企业'), (3, -1, '03', '保险机构')";
// Unit 31 sits in category 2, and its code 0101001 extends that category's code 0101.
constexpr const char* kUnit =
    "INSERT INTO BAQ1 (BAQ01, BEC01, BAQ02, BAQ03, BAQ20, BAQ21) VALUES (31, 2, '0101001', "
    "'杭州钢铁厂', '2020-01-01 00:00:00', '9999-12-31 00:00:00')";

// An Execute result of 1 counts as success, and the window is then found among the open forms by
// its class name.
Window& OpenWindow(PatientHost& host) {
    EXPECT_EQ(host.Execute(302), 1) << host.LastError();
    return static_cast<Window&>(host.OpenForm("TFrmQMPatient_BAQ1"));
}

// Runs `command` and, while the dialog of that class is open, `use` with it.
template <class Dialog>
void WithDialog(PatientHost& host, const char* class_name, const std::function<void()>& command,
                const std::function<void(Dialog&)>& use) {
    // The handler is registered before the command runs because the dialog is modal, so `use` runs
    // inside command() while the dialog is showing. `opened` catches a command that never showed
    // the dialog.
    bool opened = false;
    host.ui.OnModalOnce(class_name, [&](ui::Form& f) {
        opened = true;
        use(static_cast<Dialog&>(f));
    });
    command();
    EXPECT_TRUE(opened) << class_name;
}

void WithUnit(PatientHost& host, const std::function<void()>& command,
              const std::function<void(UnitDialog&)>& use) {
    WithDialog<UnitDialog>(host, "TFrmQMPatient_BAQ1_Edit", command, use);
}

void WithKind(PatientHost& host, const std::function<void()>& command,
              const std::function<void(KindDialog&)>& use) {
    WithDialog<KindDialog>(host, "TFrmQMPatient_BCE1_Edit", command, use);
}

void SelectCategory(PatientHost& host, Window& w, int32_t id) {
    // The click goes to the tree node at the record's zero-based position, as a user would select
    // it, so the window follows with that category's units.
    ASSERT_TRUE(w.kbm_AgreeComC.Locate("BEC01", Variant(id)));
    host.ui.ClickNode(*w.DbTree_BodyC, w.kbm_AgreeComC.RecNo() - 1);
}

// Reads the displayed text rather than the stored value, so the formatting is what gets checked,
// such as a trimmed name or a date shown without its time.
std::string Text(TContractEditDialog& d, ui::VerticalGridRow* row) {
    return d.cvg_Edit->CellDisplayText(*row);
}

TEST(ContractWindow, WithoutCategoriesOnlyCategoriesCanBeAddedAndTheFirstSitsUnderParentZero) {
    PatientHost host;
    Window& w = OpenWindow(host);
    EXPECT_EQ(w.kbm_AgreeComC.RecordCount(), 0);
    for (ui::Action* a : {w.Action_Add, w.Action_Edit, w.Action_Delete, w.Action_EditKind,
                          w.Action_DelKind})
        EXPECT_FALSE(a->Enabled()) << a->Name();
    EXPECT_TRUE(w.Action_NewLevel->Enabled());

    // With no parent chosen, the dialog opens with owner 0 and no prefix, so the first category's
    // code is typed whole.
    WithKind(
        host, [&] { w.Action_NewLevel->Execute(); },
        [&](KindDialog& d) {
            EXPECT_EQ(d.OwnerId, 0);
            EXPECT_EQ(d.Prefix, "");
            host.ui.Type(*d.cvg_Edit, *d.col_BEC02, "01");
            host.ui.Type(*d.cvg_Edit, *d.col_BEC03, "企业单位");
            host.ui.ExpectMessage("保存成功！");
            host.ui.Click(*d.btn_OK);
        });
    // The id is read back because the database assigns it, and the window must make that new
    // category current.
    const std::string id = host.Value("SELECT BEC01 FROM BEC1");
    EXPECT_EQ(host.Rows("SELECT BEC01A, BEC02, BEC03 FROM BEC1"), (Rows{{"0", "01", "企业单位"}}));
    EXPECT_EQ(w.CurrentCategory(), std::stoi(id));
    ASSERT_EQ(w.DbTree_BodyC->Roots().size(), 1u);
    EXPECT_EQ(w.DbTree_BodyC->DisplayText(*w.DbTree_BodyC->Roots()[0],
                                          *w.DbTree_BodyC->Columns()[0]),
              "企业单位");
    EXPECT_TRUE(w.Action_Add->Enabled());
    EXPECT_TRUE(w.Action_EditKind->Enabled());
}

TEST(ContractWindow, ANewUnitTakesItsCategoryTodayAndNoEndAndIsShownStored) {
    PatientHost host;
    host.Exec(kTree);
    Window& w = OpenWindow(host);
    SelectCategory(host, w, 2);
    EXPECT_EQ(w.kbm_AgreeCom.RecordCount(), 0);
    WithUnit(
        host, [&] { w.Action_Add->Execute(); },
        [&](UnitDialog& d) {
            EXPECT_EQ(d.Prefix, "0101");
            EXPECT_EQ(d.cvg_Edit->CellValue(*d.col_BEC01).AsInteger(), 2);
            // The created time comes from the host's clock, and the validity end is shown as a
            // date only.
            EXPECT_EQ(Text(d, d.col_BAQ20), "2024-03-08 09:00:00");
            EXPECT_EQ(Text(d, d.col_BAQ21), "9999-12-31");
            // The code must say more than its category's.
            host.ui.ExpectMessage("编码不能为空.");
            host.ui.Click(*d.btn_OK);
            // FailedRow is the grid row where the save check stopped, here the code row that was
            // left blank.
            EXPECT_EQ(d.FailedRow(), d.col_BAQ02);
            host.ui.Type(*d.cvg_Edit, *d.col_BAQ02, "0101007");
            host.ui.Type(*d.cvg_Edit, *d.col_BAQ03, "  杭州钢铁厂 ");
            // Moving the focus away commits the typed name. Its outer blanks are trimmed, and
            // ABBRP is filled from the name, giving "HZGTC" here.
            host.ui.FocusRow(*d.cvg_Edit, *d.col_BAQ08);
            EXPECT_EQ(Text(d, d.col_BAQ03), "杭州钢铁厂");
            EXPECT_EQ(Text(d, d.col_ABBRP), "HZGTC");
            host.ui.ExpectMessage("保存成功！");
            host.ui.Click(*d.btn_OK);
            EXPECT_EQ(d.GetModalResult(), ui::mr::Ok);
        });
    EXPECT_EQ(host.Rows("SELECT BEC01, BAQ02, BAQ03, ABBRP, BAQ20, BAQ21 FROM BAQ1 WHERE BAQ02 "
                        "= '0101007'"),
              (Rows{{"2", "0101007", "杭州钢铁厂", "HZGTC", "2024-03-08 09:00:00",
                     "9999-12-31"}}));
    // The grid shows the new unit without reopening the window, and Edit and Delete come on once
    // the category holds a unit.
    EXPECT_EQ(ColumnTexts(*w.cg_AgreeComTv, "BAQ02"), std::vector<std::string>{"0101007"});
    EXPECT_TRUE(w.Action_Edit->Enabled());
    EXPECT_TRUE(w.Action_Delete->Enabled());
}

TEST(ContractWindow, RefusedUnitsStoreNothingAndKeepTheDialogOnTheRowAtFault) {
    PatientHost host;
    host.Exec(kTree);
    host.Exec(kUnit);
    Window& w = OpenWindow(host);
    SelectCategory(host, w, 2);
    struct Case {
        const char* code;
        const char* name;
        const char* created;
        const char* valid;
        const char* message;  // "" passes
        const char* row;
    };
    // Each case opens a fresh dialog, and rows given as nullptr keep their defaults. The first
    // case reuses kUnit's code, and the third ends validity one second before creation. The last
    // case sets both times equal and passes, so equal times are allowed.
    const Case cases[] = {
        {"0101001", "杭州钢铁二厂", nullptr, nullptr, "编码不能重复", "col_BAQ02"},
        {"0101002", nullptr, nullptr, nullptr, "名称不能为空.", "col_BAQ03"},
        {"0101002", "杭州钢铁二厂", "2024-03-08 09:00:00", "2024-03-08 08:59:59",
         "有效日期不能早于创建日期.", "col_BAQ20"},
        {"0101002", "杭州钢铁二厂", "2024-03-08 09:00:00", "2024-03-08 09:00:00", "", ""},
    };
    for (const Case& c : cases) {
        WithUnit(
            host, [&] { w.Action_Add->Execute(); },
            [&](UnitDialog& d) {
                host.ui.Type(*d.cvg_Edit, *d.col_BAQ02, c.code);
                if (c.name) host.ui.Type(*d.cvg_Edit, *d.col_BAQ03, c.name);
                if (c.created) host.ui.Type(*d.cvg_Edit, *d.col_BAQ20, c.created);
                if (c.valid) host.ui.Type(*d.cvg_Edit, *d.col_BAQ21, c.valid);
                // An empty message means the save must succeed, so the success message is expected
                // instead.
                host.ui.ExpectMessage(*c.message ? c.message : "保存成功！");
                host.ui.Click(*d.btn_OK);
                // A passing save closes the dialog, so there is nothing more to check.
                if (!*c.message) return;
                EXPECT_EQ(d.GetModalResult(), ui::mr::None) << c.message;
                ASSERT_NE(d.FailedRow(), nullptr) << c.message;
                EXPECT_EQ(d.FailedRow()->Name(), c.row);
                EXPECT_EQ(d.cvg_Edit->FocusedRow(), d.FailedRow());
                // Closing after typing asks first, and Yes discards what was typed without storing
                // it.
                host.ui.ExpectMessage("当前数据处于编辑状态，确定不保存退出吗?", ui::mr::Yes);
                host.ui.Close(d);
            });
    }
    // Only the passing case added a row, 0101002 next to the seeded 0101001, so the refused cases
    // stored nothing.
    EXPECT_EQ(host.Rows("SELECT BAQ02 FROM BAQ1 WHERE BEC01 = 2 ORDER BY BAQ02"),
              (Rows{{"0101001"}, {"0101002"}}));
}

TEST(ContractWindow, TheEditorsRefuseMalformedEntriesWithTheirOwnTexts) {
    PatientHost host;
    host.Exec(kTree);
    Window& w = OpenWindow(host);
    SelectCategory(host, w, 2);
    WithUnit(
        host, [&] { w.Action_Add->Execute(); },
        [&](UnitDialog& d) {
            // Each editor checks its text when the focus leaves it. A refused entry keeps the
            // focus on its row, so FocusRow returns false, and shows its message. The code row
            // refuses the bare category code with a message this case does not pin, so any message
            // is answered Ok.
            const std::pair<ui::VerticalGridRow*, const char*> cases[] = {
                {d.col_BAQ02, nullptr},  // only the category's code
                {d.col_BAQ11, "邮编[31001]格式有误,请检查."},
                {d.col_BAQ17, "移动电话[1390571123]格式有误,请检查."},
                {d.col_BAQ18, "电子邮箱[hr.example.cn]格式有误,请检查."},
                {d.col_BAQ08, "电话号码[0571-123]格式有误,请检查."},
                {d.col_BAQ16, "电话号码[0571-123]格式有误,请检查."},
            };
            const char* typed[] = {"0101", "31001", "1390571123", "hr.example.cn", "0571-123",
                                   "0571-123"};
            int i = 0;
            for (const auto& [row, message] : cases) {
                host.ui.Type(*d.cvg_Edit, *row, typed[i++]);
                if (message)
                    host.ui.ExpectMessage(message);
                else
                    host.ui.OnMessage([](const ui::MessageBoxContent&) { return ui::mr::Ok; });
                EXPECT_FALSE(host.ui.FocusRow(*d.cvg_Edit, *d.col_BAQ09)) << row->Name();
                EXPECT_EQ(d.cvg_Edit->FocusedRow(), row);
                // CancelEdit drops the refused text, so the next row starts clean and nothing
                // reaches the record.
                d.cvg_Edit->CancelEdit();
            }
            EXPECT_TRUE(d.kbm_Record.FieldByName("BAQ02").IsNull());
            // The editor accepts letters and "_" after the prefix, so leaving this row succeeds.
            host.ui.Type(*d.cvg_Edit, *d.col_BAQ02, "0101x_1");
            EXPECT_TRUE(host.ui.FocusRow(*d.cvg_Edit, *d.col_BAQ09));
            host.ui.ExpectMessage("当前数据处于编辑状态，确定不保存退出吗?", ui::mr::Yes);
            host.ui.Close(d);
        });
    // Closing with Yes discarded the accepted code as well.
    EXPECT_EQ(host.Value("SELECT count(*) FROM BAQ1 WHERE BEC01 = 2"), "0");
}

TEST(ContractWindow, EditingAUnitReplacesItsRowAndClosingWithChangesAsksFirst) {
    PatientHost host;
    host.Exec(kTree);
    host.Exec(kUnit);
    Window& w = OpenWindow(host);
    SelectCategory(host, w, 2);
    ASSERT_EQ(w.kbm_AgreeCom.RecordCount(), 1);
    WithUnit(
        host, [&] { w.Action_Edit->Execute(); },
        [&](UnitDialog& d) {
            // The edit path opens loaded with the stored unit and not yet in editing state.
            EXPECT_EQ(d.ModeText, "Modify");
            EXPECT_EQ(Text(d, d.col_BAQ03), "杭州钢铁厂");
            EXPECT_FALSE(d.Editing());
            host.ui.Type(*d.cvg_Edit, *d.col_BAQ15, "王建国");
            // Typing and moving on puts the dialog into editing state, which is why closing now
            // asks first.
            host.ui.FocusRow(*d.cvg_Edit, *d.col_BAQ16);
            // 否 keeps the dialog and what was typed.
            host.ui.ExpectMessage("当前数据处于编辑状态，确定不保存退出吗?", ui::mr::No);
            host.ui.Close(d);
            EXPECT_EQ(Text(d, d.col_BAQ15), "王建国");
            host.ui.ExpectMessage("保存成功！");
            host.ui.Click(*d.btn_OK);
        });
    // The save updates unit 31 in place: the stored value and the grid both change, and the count
    // staying at 1 shows that no row was added.
    EXPECT_EQ(host.Value("SELECT BAQ15 FROM BAQ1 WHERE BAQ01 = 31"), "王建国");
    EXPECT_EQ(ColumnTexts(*w.cg_AgreeComTv, "BAQ15"), std::vector<std::string>{"王建国"});
    EXPECT_EQ(w.kbm_AgreeCom.RecordCount(), 1);
}

TEST(ContractWindow, AUnitTheDatabaseRefusesStaysInItsDialogUntilItIsStored) {
    PatientHost host;
    host.Exec(kTree);
    Window& w = OpenWindow(host);
    SelectCategory(host, w, 2);
    // The trigger aborts every insert into BAQ1, so the save passes the dialog's own checks and
    // then fails in the database.
    host.Exec(
        "CREATE TRIGGER RefuseUnits BEFORE INSERT ON BAQ1 BEGIN SELECT RAISE(ABORT, 'disk full'); "
        "END");
    WithUnit(
        host, [&] { w.Action_Add->Execute(); },
        [&](UnitDialog& d) {
            host.ui.Type(*d.cvg_Edit, *d.col_BAQ02, "0101009");
            host.ui.Type(*d.cvg_Edit, *d.col_BAQ03, "萧山纺织厂");
            // A database failure shows the general failure message and leaves the dialog open with
            // what was typed. Once the trigger is dropped, the same OK stores the unit.
            host.ui.ExpectMessage("发生异常，保存失败！");
            host.ui.Click(*d.btn_OK);
            EXPECT_EQ(d.GetModalResult(), ui::mr::None);
            EXPECT_EQ(Text(d, d.col_BAQ03), "萧山纺织厂");
            host.Exec("DROP TRIGGER RefuseUnits");
            host.ui.ExpectMessage("保存成功！");
            host.ui.Click(*d.btn_OK);
            EXPECT_EQ(d.GetModalResult(), ui::mr::Ok);
        });
    EXPECT_EQ(host.Value("SELECT BAQ03 FROM BAQ1 WHERE BAQ02 = '0101009'"), "萧山纺织厂");
    EXPECT_EQ(ColumnTexts(*w.cg_AgreeComTv, "BAQ02"), std::vector<std::string>{"0101009"});
}

TEST(ContractWindow, ACategoryNeverSitsUnderItselfOrItsOwnBranch) {
    PatientHost host;
    host.Exec(kTree);
    Window& w = OpenWindow(host);
    // Category 1 heads the branch that holds category 2, so category 2 may not become its parent.
    SelectCategory(host, w, 1);
    struct Case {
        const char* code;
        const char* parent;  // the 上级 chosen, nullptr: as loaded
        const char* message;
        const char* row;
    };
    const Case cases[] = {
        {"03", nullptr, "编码已经存在.", "col_BEC02"},
        {nullptr, "制造企业", "上级分类不能是本分类或其下级分类.", "col_BEC01A"},
    };
    for (const Case& c : cases) {
        WithKind(
            host, [&] { w.Action_EditKind->Execute(); },
            [&](KindDialog& d) {
                // The category itself is not offered as its parent.
                EXPECT_FALSE(d.kbm_Parent.Locate("BEC01", Variant(1)));
                // Of the three categories, only 2 and 3 are offered as parents, so the child 2 can
                // be chosen and is refused only when saving.
                EXPECT_EQ(d.kbm_Parent.RecordCount(), 2);
                if (c.code) host.ui.Type(*d.cvg_Edit, *d.col_BEC02, c.code);
                if (c.parent) host.ui.Type(*d.cvg_Edit, *d.col_BEC01A, c.parent);
                host.ui.ExpectMessage(c.message);
                host.ui.Click(*d.btn_OK);
                EXPECT_EQ(d.GetModalResult(), ui::mr::None);
                ASSERT_NE(d.FailedRow(), nullptr);
                EXPECT_EQ(d.FailedRow()->Name(), c.row);
                // The category dialog's close prompt ends with its own punctuation, which differs
                // from the unit dialog's, and the text must match exactly.
                host.ui.ExpectMessage("当前数据处于编辑状态，确定不保存退出吗？", ui::mr::Yes);
                host.ui.Close(d);
            });
    }
    // Set by hand, the category itself is refused as well.
    WithKind(
        host, [&] { w.Action_EditKind->Execute(); },
        [&](KindDialog& d) {
            d.kbm_Record.Edit();
            d.kbm_Record.FieldByName("BEC01A").SetValue(Variant(1));
            host.ui.ExpectMessage("上级分类不能是本分类或其下级分类.");
            host.ui.Click(*d.btn_OK);
            EXPECT_EQ(d.GetModalResult(), ui::mr::None);
            // Cancel drops the hand-set parent before the dialog is closed.
            d.kbm_Record.Cancel();
            host.ui.Close(d);
        });
    // None of the refused edits touched the stored tree.
    EXPECT_EQ(host.Rows("SELECT BEC01, BEC01A, BEC02 FROM BEC1 ORDER BY BEC01"),
              (Rows{{"1", "-1", "01"}, {"2", "1", "0101"}, {"3", "-1", "03"}}));
}

TEST(ContractWindow, NewCategoriesTakeTheirParentAndItsCodeAsPrefix) {
    PatientHost host;
    host.Exec(kTree);
    Window& w = OpenWindow(host);
    SelectCategory(host, w, 2);
    // Beside 制造企业: under 企业单位, its code before; only that code is no code.
    WithKind(
        host, [&] { w.Action_NewLevel->Execute(); },
        [&](KindDialog& d) {
            // NewLevel from category 2 makes a sibling, so the owner is 2's parent 1 and the
            // prefix is that parent's code "01".
            EXPECT_EQ(d.OwnerId, 1);
            EXPECT_EQ(d.Prefix, "01");
            // The code is set on the record to exactly the prefix, and the save treats a code
            // equal to the prefix as empty.
            d.kbm_Record.FieldByName("BEC02").SetValue(Variant("01"));
            host.ui.Type(*d.cvg_Edit, *d.col_BEC03, "信息技术企业");
            host.ui.ExpectMessage("编码不能为空.");
            host.ui.Click(*d.btn_OK);
            EXPECT_EQ(d.FailedRow(), d.col_BEC02);
            host.ui.Type(*d.cvg_Edit, *d.col_BEC02, "0102");
            host.ui.ExpectMessage("保存成功！");
            host.ui.Click(*d.btn_OK);
        });
    // Below 制造企业.
    SelectCategory(host, w, 2);
    // NewSub from category 2 makes a child, so the owner is 2 itself and the prefix is its own
    // code "0101".
    WithKind(
        host, [&] { w.Action_NewSub->Execute(); },
        [&](KindDialog& d) {
            EXPECT_EQ(d.OwnerId, 2);
            EXPECT_EQ(d.Prefix, "0101");
            host.ui.Type(*d.cvg_Edit, *d.col_BEC02, "010101");
            host.ui.Type(*d.cvg_Edit, *d.col_BEC03, "造纸企业");
            host.ui.ExpectMessage("保存成功！");
            host.ui.Click(*d.btn_OK);
        });
    // The join pairs each new category, id above 3, with its parent's code.
    EXPECT_EQ(host.Rows("SELECT p.BEC02, c.BEC02, c.BEC03 FROM BEC1 c JOIN BEC1 p ON p.BEC01 = "
                        "c.BEC01A WHERE c.BEC01 > 3 ORDER BY c.BEC02"),
              (Rows{{"0101", "010101", "造纸企业"}, {"01", "0102", "信息技术企业"}}));
    // The window shows the new category chosen, in the tree below its parent.
    EXPECT_EQ(CurrentText(w.kbm_AgreeComC, "BEC03"), "造纸企业");
    // The current record's tree node must hang under the node whose key is category 2.
    ui::TreeNode* node = w.DbTree_BodyC->NodeOfRecord(w.kbm_AgreeComC.RecNo() - 1);
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->parent, nullptr);
    EXPECT_EQ(node->parent->key.AsInteger(), 2);
}

TEST(ContractWindow, RemovingUnitsAndCategories) {
    PatientHost host;
    host.Exec(kTree);
    host.Exec(kUnit);
    host.Exec(
        "INSERT INTO BAQ1 (BAQ01, BEC01, BAQ02, BAQ03) VALUES (32, 2, '0101002', '萧山纺织厂')");
    Window& w = OpenWindow(host);
    SelectCategory(host, w, 2);
    ASSERT_TRUE(w.kbm_AgreeCom.Locate("BAQ01", Variant(31)));
    // Each expected message is queued before Execute. With No the unit stays, and with Yes it is
    // deleted.
    host.ui.ExpectMessage("你确定删除合约单位[杭州钢铁厂]吗？", ui::mr::No);
    w.Action_Delete->Execute();
    host.ui.ExpectMessage("你确定删除合约单位[杭州钢铁厂]吗？", ui::mr::Yes);
    w.Action_Delete->Execute();
    EXPECT_EQ(ColumnTexts(*w.cg_AgreeComTv, "BAQ03"), std::vector<std::string>{"萧山纺织厂"});
    EXPECT_EQ(host.Value("SELECT group_concat(BAQ01) FROM BAQ1 WHERE BEC01 = 2"), "32");

    // A category with sub-categories stays, with everything in it.
    SelectCategory(host, w, 1);
    // Two answers are queued in order: the confirmation, then the refusal naming the first
    // sub-category found.
    host.ui.ExpectMessage("你确定删除合约单位分类[企业单位]吗?", ui::mr::Yes);
    host.ui.ExpectMessage("删除失败.分类下还有下级分类[制造企业]，不能删除。");
    w.Action_DelKind->Execute();
    // Both the window's category table and the database keep all three categories.
    EXPECT_EQ(w.kbm_AgreeComC.RecordCount(), 3);
    EXPECT_EQ(host.Value("SELECT count(*) FROM BEC1"), "3");

    // A category without: it goes with its units, and the units shown are the next category's.
    SelectCategory(host, w, 2);
    host.ui.ExpectMessage("你确定删除合约单位分类[制造企业]吗?", ui::mr::Yes);
    w.Action_DelKind->Execute();
    EXPECT_EQ(host.Value("SELECT group_concat(BEC01) FROM BEC1"), "1,3");
    // Deleting the category also deleted its units from BAQ1.
    EXPECT_EQ(host.Value("SELECT count(*) FROM BAQ1 WHERE BEC01 = 2"), "0");
    EXPECT_FALSE(w.kbm_AgreeComC.Locate("BEC01", Variant(2)));
    // The window moves to whichever category is now current and shows its units, none here.
    EXPECT_EQ(w.CurrentCategory(), CurrentInteger(w.kbm_AgreeComC, "BEC01"));
    EXPECT_EQ(w.kbm_AgreeCom.RecordCount(), 0);
}

TEST(ContractWindow, RightsHideTheCommandsAUserDoesNotHold) {
    constexpr int32_t kClerk = 2;
    {
        PatientHost host(kClerk);
        // Without the program granted, Execute returns 3 and LastError names the user and the
        // program.
        EXPECT_EQ(host.Execute(302), 3);
        EXPECT_EQ(host.LastError(), "[护士甲]:没有权限操作[合约单位管理].");
    }
    PatientHost host(kClerk);
    host.Exec(kTree);
    // Once the program is granted the window opens. An action with a right defined is hidden
    // unless that right is granted, so Delete is hidden and DelKind shown, while Add has no right
    // defined and stays visible.
    host::GrantProgram(*host.ctx, kClerk, "Qm.Patient", 302);
    host::DefineRight(*host.ctx, "Qm.Patient", 302, "Action_Delete");
    host::DefineRight(*host.ctx, "Qm.Patient", 302, "Action_DelKind");
    host::GrantRight(*host.ctx, kClerk, "Qm.Patient", 302, "Action_DelKind");
    Window& w = OpenWindow(host);
    EXPECT_FALSE(w.Action_Delete->Visible());
    EXPECT_TRUE(w.Action_DelKind->Visible());
    EXPECT_TRUE(w.Action_Add->Visible());
}

}  // namespace
}  // namespace qm::testing::contract_window
