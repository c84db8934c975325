#pragma once
// Patient information (病人信息-[浏览], command 306, and 病人卡片 of the patient list): one
// patient's master data with one of his stays, read-only, and his merge records: every stay
// with the patient record it came from when a merge brought it. The stay shown is chosen in the
// 入院次数 row from the stays of the merge records.

#include <cstdint>
#include <string>

#include "platform/memtable/data_source.h"
#include "platform/memtable/memtable.h"
#include "platform/toolkit/button.h"
#include "platform/toolkit/grid.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/page_control.h"
#include "platform/toolkit/vertical_grid.h"
#include "ui/TDForm.h"

namespace qm {

class Tfrm_QMPatient_PatInfo : public TDForm {
public:
    explicit Tfrm_QMPatient_PatInfo(ui::Component* owner);
    ~Tfrm_QMPatient_PatInfo() override;

    std::string ClassName() const override { return "Tfrm_QMPatient_PatInfo"; }

    // Set by the opener before showing (the host's command: the patient id, the first stay).
    int32_t PatientId = 0;
    int32_t StayNumber = 1;

    MemTable kbm_MerageInfo{"kbm_MerageInfo"};
    MemTable kbm_PatInfo{"kbm_PatInfo"};
    DataSource ds_MerageInfo{"ds_MerageInfo"};
    DataSource ds_PatInfo{"ds_PatInfo"};

    ui::PageControl* pc_Info = nullptr;
    ui::TabSheet *ts_PatInfo = nullptr, *ts_Merage = nullptr;
    ui::VerticalGrid* cvg_PatInfo = nullptr;
    ui::VerticalGridRow* col_VAE19 = nullptr;
    ui::Grid* cg_BlGrid = nullptr;
    ui::GridTableView* cg_BlGridTv1 = nullptr;
    ui::PopupMenu* pm_Merage = nullptr;
    ui::Button* btn_Close = nullptr;

protected:
    void LoadDesign() override;
    // The command's text is the patient id (0 when it is no number); the first stay is shown.
    void SetCommandParam(const std::string& text) override;

private:
    void CreateRows();
    void CreateMergeGrid();
    void Shown();
    void LoadStay();
    void FillStayChoices();
    void StayEdited();

    bool stay_edited_ = false;
};

// Opens the window modally for the patient and stay; answers its modal result.
ui::ModalResult OpenPatientInformation(int32_t vaa01, int32_t vae19);

}  // namespace qm
