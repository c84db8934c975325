// The front-page window against the embedded database: what the document of each save holds,
// the other-diagnosis rows, the diagnosis modes, the rescue counts, and codes the dictionary
// does not hold refused with nothing stored.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "frontpage/TfrmQMPatient_VAM1_Edit.h"
#include "frontpage/front_page_windows.h"
#include "platform/text/error.h"
#include "platform/toolkit/button.h"
#include "tests/patient/patient_fixture.h"

namespace qm::testing {
namespace {

using Window = TfrmQMPatient_VAM1_Edit;

// The stay number shared by the rows PrepareFrontPage inserts and the window WithWindow opens.
constexpr int32_t kStay = 800003;  // 王五's, discharged 2024-03-06

// Seeds the dictionaries and one stay's front page: diagnoses, an alias, an operation, the main
// diagnosis K35.8, two other-diagnosis rows, one operation record and one transfer.
void PrepareFrontPage(PatientHost& host) {
    host.Exec("INSERT INTO BAK1 (BAK01, BAK02, BAK05, BAK06) VALUES (1, 'I10', '原发性高血压', "
              "'D'), (2, 'W19', '跌倒', 'Y'), (3, 'BNG070', '眩晕病', 'B'), (4, 'K35.8', "
              "'急性阑尾炎', 'D')");
    // The alias has no dictionary link (BAK01 NULL), which the alias test relies on.
    host.Exec("INSERT INTO CAM1 (CAM01, CAM04, CAM05, BAK01) VALUES (1, '术后复查', 1, NULL)");
    host.Exec("INSERT INTO BAO1 (BAO01, BAO02, BAO03) VALUES (1, '47.09', '阑尾切除术')");
    host.Exec("INSERT INTO VAM1 (VAE01, VAA01, BAK01A, BAK05A, ICD10A) VALUES (800003, 900003, 4, "
              "'急性阑尾炎', 'K35.8')");
    // The first row, with class 3 and code I10, shows in the western grid. The second, with class
    // 7, no code and only the name "跌伤", shows in the traditional grid.
    host.Exec("INSERT INTO VAO1 (VAA07, ACF01, VAO10, VAO11, BAK01A, BAK02, BAK05) VALUES "
              "(800003, 3, 0, 3, 1, 'I10', '原发性高血压'), (800003, 3, 1, 7, NULL, NULL, '跌伤')");
    host.Exec("INSERT INTO RAB1 (VAA07, RAB03, BAK02, BAK05) VALUES (800003, '2024-03-05', '47.09', "
              "'阑尾切除术')");
    host.Exec("INSERT INTO RAA1 (VAA07, RAA06, BCK03A) VALUES (800003, '2024-03-05', '内科')");
}

// Opens the front page of 王五's stay and runs `act` in it; `act` closes it.
ui::ModalResult WithWindow(PatientHost& host, const std::function<void(Window&)>& act) {
    // The handler is registered before opening, because OpenFrontPage shows the window modally and
    // returns only after act closes it; shown catches a window that never appeared.
    bool shown = false;
    host.ui.OnModalOnce("TfrmQMPatient_VAM1_Edit", [&](ui::Form& form) {
        shown = true;
        act(static_cast<Window&>(form));
    });
    const ui::ModalResult result = OpenFrontPage(kStay);
    EXPECT_TRUE(shown);
    return result;
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(FrontPage, SavingThroughCloseLeavesTheTransfersOutWhile保存IncludesThem) {
    PatientHost host;
    PrepareFrontPage(host);
    WithWindow(host, [&](Window& w) {
        // BuildDocument(true) is the document that 保存 stores and false the one that closing
        // stores; only the former carries the RAA1 transfers.
        const std::string all = w.BuildDocument(true), closing = w.BuildDocument(false);
        EXPECT_TRUE(Has(all, "<RAA1>")) << all;
        EXPECT_FALSE(Has(closing, "RAA1")) << closing;
        // Tables nobody filled are no element of the document.
        for (const char* empty : {"RAC1", "RAD1", "RAG1", "RAF1", "RAH1", "RAI1", "VAN1", "VBP1"}) {
            EXPECT_FALSE(Has(all, empty)) << empty;
        }
        EXPECT_TRUE(Has(all, "<RAB1>") && Has(all, "<WVAO1>") && Has(all, "<CVAO1>")) << all;
        // The transfer and the operation taken away, 关闭 stores the front page.
        w.kbm_RAA.Delete();
        w.kbm_Oper.Delete();
        // Closing with changes first asks whether to save, and Ok answers yes.
        host.ui.ExpectMessage("是否保存修改?", ui::mr::Ok);
        host.ui.ExpectMessage("保存成功!");
        host.ui.Click(*w.Act_Close);
    });
    EXPECT_EQ(host.Value("SELECT count(*) FROM RAB1 WHERE VAA07 = 800003"), "0");
    EXPECT_EQ(host.Value("SELECT count(*) FROM RAA1 WHERE VAA07 = 800003"), "1");

    WithWindow(host, [&](Window& w) {
        // 保存 does include the transfers, so this deletion reaches RAA1.
        w.kbm_RAA.Delete();
        host.ui.ExpectMessage("操作成功！");
        host.ui.Click(*w.Act_Save);
    });
    EXPECT_EQ(host.Value("SELECT count(*) FROM RAA1 WHERE VAA07 = 800003"), "0");
    EXPECT_EQ(host.Value("SELECT VAE84 FROM VAE1 WHERE VAE01 = 800003"), "0");
}

TEST(FrontPage, OtherDiagnosisRowsKeepTheirNameAndOfferTheKindsOfTheirClass) {
    PatientHost host;
    PrepareFrontPage(host);
    WithWindow(host, [&](Window& w) {
        // Clearing the code unties the row from the dictionary and keeps its name.
        ui::GridTableView& western = *w.tv_WDiagnos;
        std::string error;
        // An empty code clears the dictionary link BAK01A to 0 but keeps the name, and the row is
        // posted, leaving the set in Browse.
        ASSERT_TRUE(western.EditCell(0, *western.ColumnByField("BAK02"), Variant(""), &error))
            << error;
        EXPECT_EQ(w.kbm_WDiagnos.FieldByName("BAK01A").AsInteger(), 0);
        EXPECT_EQ(w.kbm_WDiagnos.FieldByName("BAK05").AsString(), "原发性高血压");
        EXPECT_EQ(w.kbm_WDiagnos.State(), DataSetState::Browse);

        // A row without its name is not posted.
        w.kbm_WDiagnos.Append();
        EXPECT_EQ(w.kbm_WDiagnos.FieldByName("VAO11").AsInteger(), 3);
        try {
            w.kbm_WDiagnos.Post();
            ADD_FAILURE() << "posted";
        } catch (const Error& e) {
            EXPECT_EQ(e.Message(), "出院诊断不能为空!");
        }
        w.kbm_WDiagnos.Cancel();

        // The traditional grid's class-7 row looks up external causes, any other class
        // traditional diagnoses.
        ui::GridTableView& traditional = *w.tv_CDiagnos;
        host.ui.SelectPage(*w.pc_Main, w.ts_CDiag->PageIndex());
        // Each pass sets the class, clears the code, then confirms the one row the lookup offers.
        // Class 7 must yield W19 and class 3 BNG070, and the row's name "跌伤" stays in both cases.
        for (const auto& [cls, expected] : {std::pair{"7", "W19"}, std::pair{"3", "BNG070"}}) {
            ASSERT_TRUE(traditional.EditCell(0, *traditional.ColumnByField("VAO11"),
                                             Variant(std::string(cls)), &error))
                << error;
            ASSERT_TRUE(traditional.EditCell(0, *traditional.ColumnByField("BAK02"), Variant(""),
                                             &error))
                << error;
            host.ui.OnModalOnce("THostLookupWindow", [&, expected = expected](ui::Form& lookup) {
                auto& rows = host.ui.Find<ui::GridTableView>(lookup, "tv_Rows");
                EXPECT_EQ(rows.RecordCount(), 1) << cls;
                host.ui.Click(host.ui.Find<ui::Button>(lookup, "btn_OK"));
            });
            host.ui.FocusRecord(traditional, 0);
            host.ui.ClickCellButton(*traditional.ColumnByField("BAK02"), 0);
            EXPECT_EQ(w.kbm_CDiagnos.FieldByName("BAK02").AsString(), expected);
            EXPECT_EQ(w.kbm_CDiagnos.FieldByName("BAK05").AsString(), "跌伤");
        }
        w.SetModalResult(ui::mr::Cancel);
    });
}

TEST(FrontPage, AnAliasWithoutDictionaryEntryWritesTheNameAlone) {
    PatientHost host;
    PrepareFrontPage(host);
    WithWindow(host, [&](Window& w) {
        // In alias mode, typing into the name row and pressing its button picks an alias. The
        // alias has no dictionary link, so only the name changes; code K35.8 and link 4 stay as
        // loaded.
        w.SetDiagnosisMode(kDiagnoseByAlias);
        host.ui.SelectPage(*w.pc_Main, w.ts_WDiag->PageIndex());
        host.ui.OnModalOnce("THostLookupWindow", [&](ui::Form& lookup) {
            host.ui.Click(host.ui.Find<ui::Button>(lookup, "btn_OK"));
        });
        ui::VerticalGridRow& name = host.ui.Find<ui::VerticalGridRow>(w, "col_BAK05A");
        host.ui.FocusRow(*w.cvg_WDiag, name);
        host.ui.Type(*w.cvg_WDiag, name, "复查");
        host.ui.ClickRowButton(*w.cvg_WDiag, name, 0);
        EXPECT_EQ(w.kbm_MedicalCase.FieldByName("BAK05A").AsString(), "术后复查");
        EXPECT_EQ(w.kbm_MedicalCase.FieldByName("BAK01A").AsInteger(), 4);
        EXPECT_EQ(w.kbm_MedicalCase.FieldByName("ICD10A").AsString(), "K35.8");
        w.SetModalResult(ui::mr::Cancel);
    });
}

TEST(FrontPage, AnUnknownCodeOrMoreSuccessesThanRescuesAreRefused) {
    PatientHost host;
    PrepareFrontPage(host);
    WithWindow(host, [&](Window& w) {
        host.ui.SelectPage(*w.pc_Main, w.ts_InHos->PageIndex());
        host.ui.ExpectMessage("成功次数不能大于抢救次数！");
        // Entering a success count (VAE34) above the rescue count (VAE33) is refused with a
        // message as soon as it is entered.
        host.ui.TypeAndEnter(*w.cvg_InHos, *w.col_VAE33, "1");
        host.ui.TypeAndEnter(*w.cvg_InHos, *w.col_VAE34, "2");
        host.ui.Verify();

        host.ui.SelectPage(*w.pc_Main, w.ts_WDiag->PageIndex());
        ui::VerticalGridRow& code = host.ui.Find<ui::VerticalGridRow>(w, "col_ICD10C");
        host.ui.FocusRow(*w.cvg_WDiag, code);
        // X99.9 is not in BAK1, so the save is refused with a message naming the code and the
        // window stays open.
        host.ui.Type(*w.cvg_WDiag, code, "X99.9");
        host.ui.FocusRow(*w.cvg_WDiag, host.ui.Find<ui::VerticalGridRow>(w, "col_VAM86"));
        // Every message box is answered Ok, so the save's refusal can be read afterwards from
        // LastMessage.
        host.ui.OnMessage([](const ui::MessageBoxContent&) { return ui::mr::Ok; });
        host.ui.Click(*w.Act_Save);
        EXPECT_TRUE(Has(host.ui.LastMessage(), "诊断编码[X99.9]不在诊断字典中"))
            << host.ui.LastMessage();
        EXPECT_EQ(w.GetModalResult(), ui::mr::None) << "the window stays open";
        w.SetModalResult(ui::mr::Cancel);
    });
    // The refused save stored nothing: no ICD10C was written and the single seeded operation row
    // is still there.
    EXPECT_EQ(host.Value("SELECT count(*) FROM VAM1 WHERE ICD10C IS NOT NULL"), "0");
    EXPECT_EQ(host.Value("SELECT count(*) FROM RAB1"), "1");
}

}  // namespace
}  // namespace qm::testing
