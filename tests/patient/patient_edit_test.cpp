// The patient editor (command 309, and 修改 of the list) against the embedded database: the
// record as loaded and stored, age and birth date, the identity-card reader, required rows and
// member cards, the display and cursor modes, the pickers, and closing with unsaved edits.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/TCoreDM.h"
#include "data/TQMDataSetAdapter.h"
#include "frame/TQMParamsAdapter.h"
#include "host/db/database.h"
#include "host/services/host_log.h"
#include "patient/TFrmQMPatient_VAA1.h"
#include "patient/TfrmQMPatient_VAA1_New.h"
#include "platform/db/fault_injector.h"
#include "platform/text/format.h"
#include "tests/patient/patient_fixture.h"

namespace qm::testing {
namespace {

using Rows = std::vector<std::vector<std::string>>;
using Editor = TfrmQMPatient_VAA1_New;

ui::VerticalGridRow& Row(Editor& w, const char* name) { return w.Get<ui::VerticalGridRow>(name); }
std::string Text(Editor& w, const char* field) {
    return w.kbm_PatInfo.FieldByName(field).AsString();
}

// Opens the editor for a patient as the list does and runs `body` while it shows; answers the
// modal result.
ui::ModalResult Edit(PatientHost& host, int32_t patient, const std::function<void(Editor&)>& body) {
    std::unique_ptr<Editor> w(&ui::Form::Make<Editor>(nullptr));
    w->PatientId = patient;
    host.ui.OnModalOnce("TfrmQMPatient_VAA1_New", [&](ui::Form&) { body(*w); });
    return w->ShowModal();
}

// Types into a row of the editor and leaves it for the next row, as Enter does.
void Enter(PatientHost& host, Editor& w, const char* row, const std::string& text, int cell = 0) {
    host.ui.Type(*w.cvg_InHos, Row(w, row), text, cell);
    host.ui.FocusRow(*w.cvg_InHos, Row(w, "col_VAA64"));
}

void SetFields(Editor& w, const std::vector<std::pair<const char*, Variant>>& values) {
    w.kbm_PatInfo.Edit();
    for (const auto& [field, value] : values) w.kbm_PatInfo.FieldByName(field).SetValue(value);
    w.kbm_PatInfo.Post();
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(PatientEditor, TheSavedPatientIsInTheDatabaseAndTheListRelocatesToIt) {
    PatientHost host;
    ASSERT_EQ(host.Execute(300), 1) << host.LastError();
    auto& list = static_cast<TFrmQMPatient_VAA1&>(host.OpenForm("TFrmQMPatient_VAA1"));
    // 张三 is the second of 在院病人: a reload alone would leave the cursor on 李四.
    host.ui.FocusRecord(*list.PatInfo, 1);
    ASSERT_EQ(list.CurrentPatient(), kZhangSan);

    host.ui.OnModalOnce("TfrmQMPatient_VAA1_New", [&](ui::Form& f) {
        auto& w = static_cast<Editor&>(f);
        EXPECT_EQ(w.Caption(), "病人信息-[修改]");
        EXPECT_EQ(w.PatientId, kZhangSan);
        EXPECT_EQ(w.cvg_InHos->FocusedRow(), w.col_VAA05);
        EXPECT_EQ(w.cvg_InHos->CellDisplayText(Row(w, "col_ABW01")), "男");
        // A quote in the name is stored as itself.
        Enter(host, w, "col_VAA05", "欧'阳三");
        Enter(host, w, "col_VAA34", "0571-3333333");
        Enter(host, w, "col_VAA33", "杭州市上城区解放路8号");
        host.ui.ExpectMessage("操作成功！");
        host.ui.PressKey("F5");
    });
    host.ui.DoubleClickRecord(*list.PatInfo, 1);

    EXPECT_EQ(
        host.Rows("SELECT VAA05, VAA34, VAA33, VAA03, VAA61, VAA75 FROM VAA1 WHERE VAA01 = 900001"),
        (Rows{{"欧'阳三", "0571-3333333", "杭州市上城区解放路8号", "00900001", "0",
               "2024-03-02 08:30:00"}}));
    EXPECT_EQ(list.kbm_Patient.FieldByName("VAA01").AsInteger(), kZhangSan)
        << "the list relocated to the patient";
    EXPECT_EQ(list.kbm_Patient.FieldByName("VAA05").AsString(), "欧'阳三")
        << "and shows the change";
    EXPECT_EQ(list.CurrentPatient(), kZhangSan);

    // The store statement, logged at level 11 before it runs, its parameters as variables.
    std::vector<std::string> logged;
    for (const host::LogEntry& e : host.ctx->Log->Entries())
        if (e.Level == 11 && e.Action == "执行详情") logged.push_back(e.Text);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("SET @Debug_State =0\r\nSET @Debug_lVip =0\r\nSET @Debug_lVBM04 =0\r\n"
                             "SET @Debug_lBCE01 =1\r\n"
                             "Declare @Id integer \r\n"
                             "set @id =900001\r\n"
                             "Exec QMPatient_VAA1_Update @Debug_XML,@Id out  ,@Debug_State, "
                             "@Debug_lVip, @Debug_lVBM04, @Debug_lBCE01 \r\n"
                             "Select @Id As VAA01"),
              std::string::npos)
        << logged[0];

    const std::string xml = ReadFile(host.folder + "/Work/VAA1.xml");
    EXPECT_NE(xml.find("<Root><VAA><Ie VAA01=\"900001\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("VAA05=\"欧'阳三\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("VAC01=\"0\" VAE01=\"0\"/></VAA></Root>"), std::string::npos) << xml;
}

TEST(PatientEditor, Command309EditsThePatientAndVisitOfItsParameters) {
    PatientHost host;
    host.ui.OnModalOnce("TfrmQMPatient_VAA1_New", [&](ui::Form& f) {
        auto& w = static_cast<Editor&>(f);
        EXPECT_EQ(Text(w, "VAA05"), "赵六");
        EXPECT_FALSE(w.sub_Show->Visible());
        EXPECT_FALSE(w.sub_Input->Visible());
        EXPECT_FALSE(w.cvg_InHos->RowShown(*w.col_VAA04));
        EXPECT_FALSE(w.cvg_InHos->RowShown(*w.col_VAA02));
        Enter(host, w, "col_VAA40", "赵大");
        host.ui.ExpectMessage("操作成功！");
        host.ui.PressKey("F5");
    });
    EXPECT_EQ(host.Execute(309, "VAA01=900004\r\nVAA07=5"), 1) << host.LastError();
    EXPECT_EQ(host.Value("SELECT VAA40 FROM VAA1 WHERE VAA01 = 900004"), "赵大");
    EXPECT_NE(ReadFile(host.folder + "/Work/VAA1.xml").find("VAC01=\"5\" VAE01=\"0\""),
              std::string::npos);
}

TEST(PatientEditor, BirthDateAndAgeFollowEachOther) {
    PatientHost host;
    Edit(host, kZhangSan, [&](Editor& w) {
        ui::VerticalGrid& g = *w.cvg_InHos;
        // The birth date gives the age, counted from the workstation's date 2024-03-08.
        struct DateCase {
            const char* typed;
            const char* age;
            const char* unit;
        };
        const DateCase dates[] = {{"2024-03-08", "1", "D"},
                                  {"2024-02-27", "10", "D"},
                                  {"2024-01-28", "1", "M"},
                                  {"2021-01-08", "3", "Y"}};
        for (const DateCase& c : dates) {
            SCOPED_TRACE(c.typed);
            Enter(host, w, "col_VAA12", c.typed);
            EXPECT_EQ(Text(w, "VAA10"), c.age);
            EXPECT_EQ(Text(w, "AAU01"), c.unit);
        }
        host.ui.ExpectMessage("日期[2024-13-45]格式有误！");
        EXPECT_FALSE(host.ui.TypeAndEnter(g, *w.col_VAA12, "2024-13-45"));
        g.CancelEdit();
        host.ui.ExpectMessage("年龄[200]超出有效范围.范围1～150.");
        EXPECT_FALSE(host.ui.TypeAndEnter(g, *w.col_Age, "200"));
        g.CancelEdit();

        // Without a birth date a new age leaves it empty.
        SetFields(w, {{"VAA12", Variant()}, {"AAU01", Variant("Y")}});
        Enter(host, w, "col_Age", "20");
        EXPECT_EQ(Text(w, "VAA10"), "20");
        EXPECT_TRUE(w.kbm_PatInfo.FieldByName("VAA12").IsNull());

        // With one, the age counts back from the server's date.
        const DateTime server_today = CoreDM().ServerNow().DateOnly();
        SetFields(w, {{"VAA12", Variant(DateTime::FromDate(1988, 7, 5))}});
        Enter(host, w, "col_Age", "30");
        EXPECT_EQ(w.kbm_PatInfo.FieldByName("VAA12").AsDateTime(), server_today.AddYears(-30));

        // Years move the year of the held date alone; other units count back from the server.
        SetFields(w, {{"VAA12", Variant(DateTime::FromDate(1988, 7, 5))},
                      {"VAA10", Variant(35)},
                      {"AAU01", Variant("M")}});
        Enter(host, w, "col_Age", "岁", 1);
        EXPECT_EQ(Text(w, "VAA12"), "1989-07-05");
        Enter(host, w, "col_Age", "天", 1);
        EXPECT_EQ(w.kbm_PatInfo.FieldByName("VAA12").AsDateTime(), server_today.AddDays(-35));
        w.kbm_PatInfo.Cancel();
        w.Close();
    });
}

TEST(PatientEditor, TheIdentityNumberFillsTheRecordFromTheReader) {
    PatientHost host;
    Edit(host, kZhangSan, [&](Editor& w) {
        Enter(host, w, "col_VAA15", "110101199003078515");
        EXPECT_EQ(Text(w, "VAA12"), "1990-03-07");
        EXPECT_EQ(Text(w, "ABW01"), "1");
        EXPECT_EQ(w.kbm_PatInfo.State(), DataSetState::Browse) << "posted";

        // A number the reader cannot decode changes nothing.
        Enter(host, w, "col_VAA15", "110101199013458515");
        EXPECT_EQ(Text(w, "VAA12"), "1990-03-07");

        Enter(host, w, "col_VAA15", "110101199003078515");
        host.ui.ExpectMessage("出生日期与身份证上出生日期不符，请检查！");
        EXPECT_FALSE(host.ui.TypeAndEnter(*w.cvg_InHos, *w.col_VAA12, "1990-03-08"));
        w.cvg_InHos->CancelEdit();
        EXPECT_TRUE(host.ui.TypeAndEnter(*w.cvg_InHos, *w.col_VAA12, "1990-03-07"));
        w.kbm_PatInfo.Cancel();
        w.Close();
    });
}

TEST(PatientEditor, CtrlNReadsTheIdentityCardOnTheReader) {
    PatientHost host(
        1,
        "[Reader]\nDefault=330106198807051224\n"
        "[ID 330106198807051224]\nName=周小梅\nSex=2\nNation=回族\nBirthDate=1988-07-05\n");
    Edit(host, kZhangSan, [&](Editor& w) {
        host.ui.PressKey("Ctrl+N");
        EXPECT_EQ(w.kbm_PatInfo.State(), DataSetState::Browse) << "posted";
        for (auto [field, value] : {std::pair{"VAA05", "周小梅"},
                                    {"VAA15", "330106198807051224"},
                                    {"VAA12", "1988-07-05"},
                                    {"ABW01", "2"},
                                    {"ABQ02", "回族"}})
            EXPECT_EQ(Text(w, field), value) << field;
        EXPECT_EQ(Text(w, "ABBRP"), "ZXM") << "the initials follow the name on every post";
        w.Close();
    });
}

TEST(PatientEditor, RequiredRowsAndTakenMemberCardsStopTheSave) {
    PatientHost host;
    // A quote in a card number is part of the number.
    host.Exec("UPDATE VAA1 SET VAA02 = 'VIP''0002' WHERE VAA01 = 900002");
    const ui::ModalResult result = Edit(host, kZhangSan, [&](Editor& w) {
        host.ui.Type(*w.cvg_InHos, *w.col_VAA05, "");
        host.ui.ExpectMessage("必输项目不能为空！");
        host.ui.PressKey("F5");
        EXPECT_EQ(w.cvg_InHos->FocusedRow(), w.col_VAA05);
        EXPECT_TRUE(w.FlashFrame().Active());
        Enter(host, w, "col_VAA05", "张三丰");

        // The member card rows show with every row; 李四 holds VIP'0002.
        host.ui.Click(*w.btn_ShowAll);
        Enter(host, w, "col_VAA02", "VIP'0002");
        host.ui.ExpectMessage("此VIP卡号已经存在，请检查！");
        host.ui.PressKey("F5");
        EXPECT_TRUE(w.Visible());
        Enter(host, w, "col_VAA02", "VIP'0009");
        Enter(host, w, "col_VBM04", "200");
        host.ui.ExpectMessage("操作成功！");
        host.ui.PressKey("F5");
    });
    EXPECT_EQ(result, ui::mr::Ok);
    EXPECT_EQ(host.Rows("SELECT VAA05, VAA02, VBM04 FROM VAA1 WHERE VAA01 = 900001"),
              (Rows{{"张三丰", "VIP'0009", "200"}}));
}

TEST(PatientEditor, AStoreFailureIsReportedAndKeepsTheWindowWithWhatWasTyped) {
    PatientHost host;
    const ui::ModalResult result = Edit(host, kZhangSan, [&](Editor& w) {
        Enter(host, w, "col_VAA34", "0571-9999999");
        host.Exec("DELETE FROM VAA1 WHERE VAA01 = 900001");  // merged away meanwhile
        host.ui.ExpectMessage("保存失败.病人ID[900001]不存在，可能已被合并或删除，未能保存。");
        host.ui.PressKey("F5");
        EXPECT_TRUE(w.Visible());
        EXPECT_EQ(Text(w, "VAA34"), "0571-9999999");
        // The record is posted, yet closing asks: what was typed is in no database.
        host.ui.ExpectMessage("当前数据处于编辑状态，确定不保存退出吗？", ui::mr::Yes);
        host.ui.PressKey("F6");
    });
    EXPECT_EQ(result, ui::mr::Cancel);
    EXPECT_EQ(host.Value("SELECT count(*) FROM VAA1 WHERE VAA01 = 900001"), "0");
}

TEST(PatientEditor, ClosingWithUnsavedEditsAsksOnceEachTime) {
    PatientHost host;
    const ui::ModalResult result = Edit(host, kZhangSan, [&](Editor& w) {
        Enter(host, w, "col_VAA34", "0571-9999999");
        host.ui.ExpectMessage("当前数据处于编辑状态，确定不保存退出吗？", ui::mr::No);
        host.ui.PressKey("F6");
        EXPECT_TRUE(w.Visible());
        host.ui.ExpectMessage("当前数据处于编辑状态，确定不保存退出吗？", ui::mr::Yes);
        host.ui.PressKey("F6");
    });
    EXPECT_EQ(result, ui::mr::Cancel);
    EXPECT_EQ(host.ui.Messages().size(), 2u) << "one question per close";
    EXPECT_EQ(host.Value("SELECT VAA34 FROM VAA1 WHERE VAA01 = 900001"), "0571-1111111");
}

// An e-mail address longer than its column never reaches the store, where the save would fail
// and the window close with what was typed.
TEST(PatientEditor, AnEmailAddressIsKeptWithinItsColumn) {
    PatientHost host;
    Edit(host, kZhangSan, [&](Editor& w) {
        // The editor takes 50 characters, which no longer form an address: refused on leaving.
        host.ui.ExpectMessage("输入的值无效");
        Enter(host, w, "col_VAA36", std::string(48, 'a') + "@example.com");
        EXPECT_LE(Text(w, "VAA36").size(), 50u) << Text(w, "VAA36");
        host.ui.ExpectMessage("当前数据处于编辑状态，确定不保存退出吗？", ui::mr::Yes);
        host.ui.PressKey("F6");
    });
}

TEST(PatientEditor, DisplayAndCursorModes) {
    PatientHost host;
    Edit(host, kZhangSan, [&](Editor& w) {
        ui::VerticalGrid& g = *w.cvg_InHos;
        auto shown = [&] {
            std::vector<std::string> names;
            for (ui::VerticalGridRow* r : g.ShownRows()) names.push_back(r->Name());
            return names;
        };
        EXPECT_FALSE(g.RowShown(*w.cat_VIP)) << "hidden until every row is asked for";
        host.ui.Click(*w.btn_ShowMust);
        EXPECT_FALSE(w.btn_ShowAll->Down());
        EXPECT_EQ(shown(),
                  (std::vector<std::string>{"cat_Base", "col_VAA05", "col_Age", "col_BDP02"}));
        host.ui.Click(*w.btn_ShowAll);
        EXPECT_FALSE(w.btn_ShowMust->Down());
        EXPECT_TRUE(g.RowShown(*w.cat_VIP));
        EXPECT_TRUE(g.RowShown(Row(w, "col_VAA34")));
        EXPECT_FALSE(g.RowShown(*w.cat_Deposit)) << "deposits belong to new admissions";

        host.ui.Click(*w.btn_CursorMust);
        host.ui.FocusRow(g, *w.col_VAA05);
        host.ui.PressKey("Enter");
        EXPECT_EQ(g.FocusedRow(), w.col_Age);
        host.ui.PressKey("Enter");
        host.ui.PressKey("Enter");
        EXPECT_EQ(g.FocusedRow(), w.col_BDP02);
        host.ui.Click(*w.btn_CursorAll);
        host.ui.FocusRow(g, *w.col_VAA05);
        host.ui.PressKey("Enter");
        EXPECT_EQ(g.FocusedRow(), &Row(w, "col_ABW01"));
        w.Close();
    });
}

// The host's lookup window as a person uses it: the rows of the script, the first one whose
// texts contain the search text is chosen.
class ScriptedPicker : public RefObject<IQMDataPicker> {
public:
    explicit ScriptedPicker(Connection& db) : db_(db) {}
    Status SetProperty(int32_t, const std::string&) override { return kOk; }
    Status GetScriptArgs(ComPtr<IQMParams>& args) override {
        args = script_args_;
        return kOk;
    }
    Status GetExtraArgs(ComPtr<IQMParams>& args) override {
        args = extra_args_;
        return kOk;
    }
    Status Execute(Handle, int32_t script_no, int32_t mode, const std::string& search,
                   bool& chosen) override {
        calls.push_back({script_no, mode, search});
        std::string text = host::ScriptText(db_, script_no).value_or("");
        bool ok = false;
        script_args_->FormatText(text, ok);
        ResultSet rows = db_.Select(text);
        row_.Close();
        row_.ClearFields();
        for (const ColumnInfo& c : rows.columns) row_.AddField(c.name, FieldType::String);
        row_.CreateTable();
        chosen = false;
        for (const auto& values : rows.rows) {
            std::string all;
            for (const Variant& v : values) all += v.AsText() + "|";
            if (all.find(search) == std::string::npos) continue;
            row_.Append();
            for (size_t i = 0; i < values.size(); ++i)
                row_.GetField(static_cast<int>(i)).SetValue(values[i]);
            row_.Post();
            chosen = true;
            break;
        }
        return kOk;
    }
    Status GetResult(ComPtr<IQMDataSet>& row) override {
        row = MakeRef<TQMDataSetAdapter>(row_);
        return kOk;
    }

    struct Call {
        int32_t script, mode;
        std::string search;
        friend bool operator==(const Call&, const Call&) = default;
    };
    std::vector<Call> calls;

private:
    Connection& db_;
    MemTable row_{"picked"};
    ComPtr<TQMParamsAdapter> script_args_ = MakeRef<TQMParamsAdapter>();
    ComPtr<TQMParamsAdapter> extra_args_ = MakeRef<TQMParamsAdapter>();
};

TEST(PatientEditor, PickersCopyTheChosenRow) {
    PatientHost host;
    host.Exec(
        "INSERT OR REPLACE INTO ABU1 (ABU01, ABU01A, ABU02, ABU03, ABU04, ABU09) VALUES "
        "(33, -1, '浙江省', 1, '330000', '浙江省'), (3301, 33, '杭州市', 2, '330100', "
        "'浙江省杭州市'), "
        "(330106, 3301, '西湖区', 3, '330106', '浙江省杭州市西湖区')");
    ComPtr<ScriptedPicker> picker = MakeRef<ScriptedPicker>(*host.db);
    host.ctx->Objects["IQMDataPicker"] = [picker](int32_t, const std::string&) {
        return ComPtr<IInterface>(picker);
    };

    Edit(host, kZhangSan, [&](Editor& w) {
        SetFields(w, {{"BDP02", Variant()}});
        host.ui.Type(*w.cvg_InHos, Row(w, "col_VAA47"), " 西湖 ");
        host.ui.ClickRowButton(*w.cvg_InHos, Row(w, "col_VAA47"), 0);
        host.ui.ClickRowButton(*w.cvg_InHos, Row(w, "col_VAA28"), 0);
        host.ui.ClickRowButton(*w.cvg_InHos, *w.col_BDP02, 0);
        EXPECT_EQ(w.ActiveControl(), w.cvg_InHos) << "the grid has the focus back";
        host.ui.ExpectMessage("操作成功！");
        host.ui.PressKey("F5");
    });
    EXPECT_EQ(picker->calls, (std::vector<ScriptedPicker::Call>{
                                 {600, 1, "西湖"}, {598, 1572865, ""}, {4169, 1572865, ""}}));
    EXPECT_EQ(host.Rows("SELECT BAQ01, BAQ02, VAA47, VAA48, VAA49, VAA50, VAA51, VAA52, VAA31, "
                        "VAA32, VAA28, BDP02 "
                        "FROM VAA1 WHERE VAA01 = 900001"),
              (Rows{{"7002", "HT02", "西湖电子集团", "0571-87770000", "杭州市西湖区文三路2号",
                     "310012", "建设银行文三支行", "3301000011", "浙江省", "杭州市",
                     "浙江省杭州市西湖区", "普通病人"}}));
}

// Command 309 with `param` on an editor that holds no record: a name and an age are typed, the
// pay style picked, and F5 saves, which must answer `message`. `after` runs once the message is
// answered; a save that failed leaves it the editor to close. Answers the command's result.
int32_t TypeIntoAnEmptyEditorAndSave(PatientHost& host, const std::string& param,
                                     const std::string& name, const std::string& message,
                                     const std::function<void(Editor&)>& after = {}) {
    ComPtr<ScriptedPicker> picker = MakeRef<ScriptedPicker>(*host.db);
    host.ctx->Objects["IQMDataPicker"] = [picker](int32_t, const std::string&) {
        return ComPtr<IInterface>(picker);
    };
    host.ui.OnModalOnce("TfrmQMPatient_VAA1_New", [&](ui::Form& f) {
        auto& w = static_cast<Editor&>(f);
        EXPECT_TRUE(w.kbm_PatInfo.IsEmpty());
        Enter(host, w, "col_VAA05", name);
        Enter(host, w, "col_Age", "30");
        host.ui.ClickRowButton(*w.cvg_InHos, *w.col_BDP02, 0);
        host.ui.ExpectMessage(message);
        host.ui.PressKey("F5");
        if (after) after(w);
    });
    return host.Execute(309, param);
}

void CloseDiscarding(PatientHost& host) {
    host.ui.ExpectMessage("当前数据处于编辑状态，确定不保存退出吗？", ui::mr::Yes);
    host.ui.PressKey("F6");
}

TEST(PatientEditor, Command309WithoutAPatientRegistersANewOne) {
    PatientHost host;
    EXPECT_EQ(TypeIntoAnEmptyEditorAndSave(host, "", "欧'阳新", "操作成功！"), kExecDone)
        << host.LastError();
    // The store gives the key, the next outpatient number and the registration.
    EXPECT_EQ(host.Rows("SELECT VAA01, VAA03, VAA05, VAA10, BDP02, VAA61, BCE01A, "
                        "VAA75 IS NOT NULL FROM VAA1 WHERE VAA01 > 900006"),
              (Rows{{"900007", "00900007", "欧'阳新", "30", "普通病人", "0", "1", "1"}}));
}

// A patient merged or deleted at another desk before 309 opened it: the editor shows no record,
// and what is typed into it is refused by the store, never registered as a new patient.
TEST(PatientEditor, Command309OfAPatientThatIsGoneSavesNothing) {
    PatientHost host;
    const std::string patients = host.Value("SELECT count(*) FROM VAA1");
    EXPECT_EQ(TypeIntoAnEmptyEditorAndSave(
                  host, "VAA01=900099", "王小二",
                  "保存失败.病人ID[900099]不存在，可能已被合并或删除，未能保存。",
                  [&](Editor&) { CloseDiscarding(host); }),
              kExecNotHandled);
    EXPECT_EQ(host.Value("SELECT count(*) FROM VAA1"), patients);
    EXPECT_EQ(host.Value("SELECT count(*) FROM VAA1 WHERE VAA05 = '王小二'"), "0");
}

// The database failing under the store of a new patient, at its last write after the key and the
// outpatient number were taken: the editor shows the database's error and keeps what was typed,
// nothing of the patient remains, and the next save takes the same key and number.
TEST(PatientEditor, ADatabaseFailureWhileStoringLosesNothingTypedAndWritesNothing) {
    PatientHost host;
    auto faults = std::make_shared<FaultInjector>();
    host.db->SetFaultInjector(faults);
    const std::string kStoreTables =
        "SELECT 'VAA1', count(*), max(VAA01) FROM VAA1 UNION ALL "
        "SELECT 'Core_NewIDs', count(*), group_concat(ObjectName || Value) FROM Core_NewIDs "
        "UNION ALL SELECT 'Core_Sequences', count(*), group_concat(ID || '=' || Value) "
        "FROM Core_Sequences UNION ALL "
        "SELECT 'Core_SequenceObjects', count(*), max(ID) FROM Core_SequenceObjects";
    const Rows before = host.Rows(kStoreTables);
    faults->Plan(1, StatementFault::Error, "INSERT INTO VAA1");
    const int32_t result = TypeIntoAnEmptyEditorAndSave(
        host, "", "欧阳新", std::string("保存失败.") + FaultInjector::kErrorText, [&](Editor& w) {
            EXPECT_TRUE(faults->Fired());
            EXPECT_EQ(host.ui.Messages().back().flags, ui::mb::IconError);
            EXPECT_TRUE(w.Visible());
            EXPECT_EQ(Text(w, "VAA05"), "欧阳新");
            EXPECT_EQ(Text(w, "VAA10"), "30");
            EXPECT_EQ(host.Rows(kStoreTables), before);
            EXPECT_EQ(host.db->TranCount(), 0);

            host.ui.ExpectMessage("操作成功！");
            host.ui.PressKey("F5");
        });
    EXPECT_EQ(result, kExecDone) << host.LastError();
    EXPECT_EQ(host.Rows("SELECT VAA01, VAA03, VAA05, VAA10 FROM VAA1 WHERE VAA01 > 900006"),
              (Rows{{"900007", "00900007", "欧阳新", "30"}}));
}

}  // namespace
}  // namespace qm::testing
