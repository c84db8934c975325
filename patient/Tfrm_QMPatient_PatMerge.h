#pragma once
// Patient merge (病人合并): the patient to keep at the top, duplicates of the same person below.
// Candidates are found by a chosen attribute of the kept patient (智能匹配) or picked one by one
// (选择); 交换 makes a candidate the kept patient; the ticked candidates are merged into the kept
// one by the merge procedure, which moves their stays, deposits, cards and front pages and keeps
// the history. Nothing reaches the database before 合并.

#include <cstdint>
#include <set>
#include <string>

#include "platform/memtable/data_source.h"
#include "platform/memtable/memtable.h"
#include "platform/toolkit/action.h"
#include "platform/toolkit/bars.h"
#include "platform/toolkit/editor.h"
#include "platform/toolkit/grid.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/panel.h"
#include "ui/TCForm.h"

namespace qm {

class Tfrm_QMPatient_PatMerge : public TCForm {
public:
    explicit Tfrm_QMPatient_PatMerge(ui::Component* owner);
    ~Tfrm_QMPatient_PatMerge() override;

    std::string ClassName() const override { return "Tfrm_QMPatient_PatMerge"; }

    // Set by the opener: the patient to keep and his stay (the stay is not used).
    int32_t PatientId = 0;
    int32_t AdmissionId = 0;

    // The kept patient's 病人ID; 0 while none is loaded.
    int32_t KeptPatient() const;
    // Loads the candidates whose `column` (a match column or "病人ID") equals `value`.
    void LoadCandidates(const std::string& column, const std::string& value);

    MemTable kbm_BlPatInfo{"kbm_BlPatInfo"};
    MemTable kbm_HbPatInfo{"kbm_HbPatInfo"};
    DataSource ds_BlPatInfo{"ds_BlPatInfo"};
    DataSource ds_HbPatInfo{"ds_HbPatInfo"};

    ui::Panel* pnl_Condition = nullptr;
    ui::ImageComboBox* cic_Condition = nullptr;
    ui::Grid* cxGrid1 = nullptr;
    ui::GridTableView* cxGridTv1 = nullptr;
    ui::Grid* cg_BlGrid = nullptr;
    ui::GridTableView* cg_BlGridTv1 = nullptr;
    ui::GridColumn* col_Selected = nullptr;
    ui::ActionList* ActionList1 = nullptr;
    ui::Action *Action_Select = nullptr, *Action_Match = nullptr, *Action_Change = nullptr,
               *Action_Merage = nullptr, *Action_Close = nullptr;
    ui::BarManager* BarManager1 = nullptr;
    ui::PopupMenu *pm_Kept = nullptr, *pm_Candidates = nullptr;

protected:
    void LoadDesign() override;
    void FormShown() override;

private:
    void CreateGrids();
    void CreateCommands();
    void LoadKeptPatient(int32_t id);
    void PickCandidate();
    void MatchCandidates();
    void Exchange();
    void Merge();
    void ToggleTick();
    std::string MergeDocument();

    std::set<std::string> match_columns_;  // the columns 条件 offers
};

// Opens the merge window modally for the patient; answers its modal result.
ui::ModalResult OpenPatientMerge(int32_t vaa01, int32_t vae01);

}  // namespace qm
