#pragma once
// Patient selection (病人选择): patients by category (all, in hospital, discharged, outpatients,
// under observation) under the conditions of the condition dialog; OK picks the focused one.
// The list stays empty until a category is clicked. The conditions last used are the user's
// own and come back at the next opening.

#include <cstdint>
#include <memory>
#include <string>

#include "data/find_view.h"
#include "platform/memtable/data_source.h"
#include "platform/memtable/memtable.h"
#include "platform/toolkit/action.h"
#include "platform/toolkit/bars.h"
#include "platform/toolkit/button.h"
#include "platform/toolkit/grid.h"
#include "platform/toolkit/tree_list.h"
#include "ui/TDForm.h"

namespace qm {

class TFrm_QMPatient_SelPat : public TDForm {
public:
    explicit TFrm_QMPatient_SelPat(ui::Component* owner);
    ~TFrm_QMPatient_SelPat() override;

    std::string ClassName() const override { return "TFrm_QMPatient_SelPat"; }

    // Handed in by the opener and back to it with the choice.
    int32_t OpenerValue = 0;
    // The focused patient's VAA01, 0 when none.
    int32_t SelectedPatient() const { return selected_; }
    const std::string& Category() const { return category_; }
    const std::string& ConditionText() const { return condition_; }
    const std::string& SavedConditions() const { return saved_; }

    // Runs the category's list under the conditions; nothing while no category is chosen.
    void Reload();

    MemTable kbm_PatCate{"kbm_PatCate"};
    MemTable kbm_PatInfo{"kbm_PatInfo"};
    DataSource ds_PatCate{"ds_PatCate"};
    DataSource ds_PatInfo{"ds_PatInfo"};

    ui::TreeList* ctl_PatCate = nullptr;
    ui::Grid* cg_Patient = nullptr;
    ui::GridTableView* cg_PatienTv = nullptr;
    ui::ActionList* ActionList1 = nullptr;
    ui::Action *Action_Filter = nullptr, *Action_Find = nullptr, *Action_Refresh = nullptr,
               *Action_OK = nullptr, *Action_Cancel = nullptr;
    ui::BarManager* BarManager1 = nullptr;

protected:
    void LoadDesign() override;

private:
    void CreateCategories();
    void CreateGrid();
    void CreateCommands();
    void CategoryClicked();
    void EditConditions();
    void RowChanged();
    void ReadSavedConditions();

    std::string category_;
    std::string condition_;
    std::string saved_;
    int32_t selected_ = 0;
    std::unique_ptr<GridFindView> find_view_;
};

// Lets the user pick a patient; on OK `chosen` is the patient's id as text. `opener_value`
// is the opener's own number, kept with the choice. Answers the modal result.
ui::ModalResult SelectPatient(int32_t opener_value, std::string& chosen);

}  // namespace qm
