#pragma once
// The medical-record front page of one stay (command 307, 首页编辑): identity, stay, western
// and traditional diagnoses, operations and allergies, the course of the stay, transfers, the
// delivery and tumour cards and the fees, on pages of vertical grids and grids; stored as one
// XML document by one procedure.
//
// The work is split by subject: this file creation, loading and the page behaviour,
// front_page_rows.cpp the pages, rows and grids, front_page_entry.cpp the lookups and the
// diagnosis and operation entry, front_page_saving.cpp the document and the batch that stores it.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/memtable/data_source.h"
#include "platform/memtable/memtable.h"
#include "platform/toolkit/action.h"
#include "platform/toolkit/bars.h"
#include "platform/toolkit/grid.h"
#include "platform/toolkit/page_control.h"
#include "platform/toolkit/vertical_grid.h"
#include "ui/TDForm.h"

namespace qm {

// Diagnosis input modes of the 诊断 chooser.
inline constexpr int kDiagnoseByDictionary = 0;  // ICD10诊断
inline constexpr int kDiagnoseByAlias = 1;       // 自定义诊断
inline constexpr int kDiagnoseByText = 2;        // 手工输入诊断

// Modes of the host's lookup window: a list searched by the text, and one that opens on all rows.
inline constexpr int32_t kPickListMode = 1572865;
inline constexpr int32_t kPickAllMode = 1048577;

class TfrmQMPatient_VAM1_Edit : public TDForm {
public:
    explicit TfrmQMPatient_VAM1_Edit(ui::Component* owner);
    ~TfrmQMPatient_VAM1_Edit() override;

    std::string ClassName() const override { return "TfrmQMPatient_VAM1_Edit"; }

    // The stay id as a plain integer text; anything else is stay 0.
    void SetCommandParam(const std::string& text) override;

    // ---- Window state
    std::string ModeText = "Modify";  // "Append" keeps the ids the store answers
    int32_t StayId = 0;
    int32_t PatientId = 0;

    // ---- Tables
    MemTable kbm_MedicalCase{"kbm_MedicalCase"}, kbm_WDiagnos{"kbm_WDiagnos"},
        kbm_CDiagnos{"kbm_CDiagnos"}, kbm_ChangeDept{"kbm_ChangeDept"}, kbm_Oper{"kbm_Oper"},
        kbm_RAC1{"kbm_RAC1"}, kbm_RAD1{"kbm_RAD1"}, kbm_RAE1{"kbm_RAE1"}, kbm_RAG1{"kbm_RAG1"},
        kbm_RAF1{"kbm_RAF1"}, kbm_RAH1{"kbm_RAH1"}, kbm_Sensitive{"kbm_Sensitive"},
        kbm_RAI1{"kbm_RAI1"}, kbm_RAA{"kbm_RAA"};
    DataSource ds_MedicalCase{"ds_MedicalCase"}, ds_WDiagnos{"ds_WDiagnos"},
        ds_CDiagnos{"ds_CDiagnos"}, ds_ChangeDept{"ds_ChangeDept"}, ds_Oper{"ds_Oper"},
        ds_RAC1{"ds_RAC1"}, ds_RAD1{"ds_RAD1"}, ds_RAE1{"ds_RAE1"}, ds_RAG1{"ds_RAG1"},
        ds_RAF1{"ds_RAF1"}, ds_RAH1{"ds_RAH1"}, ds_Sensitive{"ds_Sensitive"}, ds_RAI1{"ds_RAI1"},
        ds_RAA{"ds_RAA"};

    // ---- Controls
    ui::PageControl* pc_Main = nullptr;
    ui::TabSheet *ts_Base = nullptr, *ts_WDiag = nullptr, *ts_CDiag = nullptr,
                 *ts_Oper = nullptr, *ts_InHos = nullptr, *ts_ChangeDept = nullptr,
                 *ts_Baby = nullptr, *ts_Tumour = nullptr, *ts_Fee = nullptr;
    ui::VerticalGrid *cvg_Base = nullptr, *cvg_WDiag = nullptr, *cvg_CDiag = nullptr,
                     *cvg_InHos = nullptr, *cvg_RAC1 = nullptr, *cvg_RAG1 = nullptr;
    ui::GridTableView *tv_WDiagnos = nullptr, *tv_CDiagnos = nullptr, *tv_Oper = nullptr,
                      *tv_Sensitive = nullptr, *tv_ChangeDept = nullptr, *tv_RAA = nullptr,
                      *tv_RAD1 = nullptr, *tv_RAE1 = nullptr, *tv_RAF1 = nullptr,
                      *tv_RAH1 = nullptr, *tv_RAI1 = nullptr;
    ui::Grid* cg_Oper = nullptr;
    // Rows the window's rules name.
    ui::VerticalGridRow *col_VAA66 = nullptr, *col_VAA04 = nullptr, *col_VAE19 = nullptr,
                        *col_VAA05 = nullptr, *col_VAE11 = nullptr, *col_InDept = nullptr,
                        *col_OutDept = nullptr, *col_VAE27 = nullptr, *col_VAE26 = nullptr,
                        *col_VAM04 = nullptr, *col_ABX01C = nullptr, *col_VAE35 = nullptr,
                        *col_VAE36 = nullptr, *col_VAE37 = nullptr, *col_VAE33 = nullptr,
                        *col_VAE34 = nullptr, *col_VAM82 = nullptr;

    // ---- Commands
    ui::ActionList* ActionList1 = nullptr;
    ui::Action *Act_Save = nullptr, *Act_Archive = nullptr, *Act_Prior = nullptr,
               *Act_Next = nullptr, *Act_GetFee = nullptr, *Act_Close = nullptr,
               *Act_UpdateBase = nullptr, *Act_UpdateVAE26 = nullptr;
    ui::BarManager* BarManager1 = nullptr;
    ui::BarCombo* cbx_DiagMode = nullptr;

    // ---- Operations
    // The chooser's mode (kDiagnoseBy...).
    int DiagnosisMode() const;
    void SetDiagnosisMode(int mode);
    // Next and previous page whose tab is shown, wrapping around.
    void NextPage();
    void PriorPage();
    // 保存 (archive false) and 归档 (archive true); 关闭 asks first.
    void Save(bool archive);
    void CloseAsking();
    // The document a save sends; with_transfers adds the transfer records (RAA1).
    std::string BuildDocument(bool with_transfers);
    // The lookup list of a script (key → text), loaded at creation.
    DataSource& ListSource(int32_t script);

protected:
    void LoadDesign() override;
    void FormShown() override;

private:
    // Creation (front_page_rows.cpp).
    void CreateCommands();
    void CreatePages();
    void CreateBasePage();
    void CreateWesternPage();
    void CreateTraditionalPage();
    void CreateOperationPage();
    void CreateStayPage();
    void CreateCardPages();
    void LoadLookups();

    // Loading and the rules of the record.
    void LoadData();
    void ApplyParameters();
    void ApplyRights();
    void RowLeft(ui::VerticalGridRow* from);
    void FollowUpChanged();
    void EditRecord();
    std::string Text(const std::string& field) const;
    void RefreshFees();

    // Entry (front_page_entry.cpp).
    struct Copy {
        const char* from;
        const char* to;
    };
    using ArgsOf = std::function<std::vector<Variant>()>;
    // A lookup of a record row: the picked row's fields copied into the record.
    void PickIntoRecord(ui::VerticalGrid& grid, int32_t script, ArgsOf args, int32_t mode,
                        std::vector<Copy> copies);
    // A lookup of a grid column: the picked row's fields copied into the grid's row.
    void PickIntoRow(ui::GridTableView& view, int32_t script, ArgsOf args, int32_t mode,
                     std::vector<Copy> copies);
    void SlotName(ui::VerticalGrid& grid, char slot, const char* kinds, bool traditional);
    void SlotCode(ui::VerticalGrid& grid, char slot, const char* kinds);
    void OtherDiagnosisName(ui::GridTableView& view, bool traditional);
    void OtherDiagnosisCode(ui::GridTableView& view, bool traditional);
    void OtherDiagnosisCodeTyped(MemTable& table);
    void CheckOtherDiagnosis(MemTable& table);
    void NewOtherDiagnosis(MemTable& table, bool traditional);
    std::string SearchText(ui::VerticalGrid& grid) const;
    std::string CellText(ui::GridTableView& view) const;
    void ValidateDate(ui::ValidateArgs& args);

    // Saving (front_page_saving.cpp).
    void SendDocument(const std::string& xml);
    void CommitPendingEdits();

    // The lookup lists loaded at creation, by script.
    struct LookupList {
        explicit LookupList(const std::string& name) : table(name), source("ds_" + name) {
            source.SetDataSet(&table);
        }
        MemTable table;
        DataSource source;
    };
    std::map<int32_t, std::unique_ptr<LookupList>> lookups_;

    std::vector<MemTable*> loaded_with_rows_;  // tables that held rows when loaded
};

}  // namespace qm
