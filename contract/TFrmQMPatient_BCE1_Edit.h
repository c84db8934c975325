#pragma once
// 编辑 (合约单位分类): one category of contract units. Its code begins with its parent's code
// and says more than that; a category never sits under itself or under one of its own
// sub-categories, which would take the branch out of the tree.

#include "contract/contract_edit_dialog.h"
#include "platform/memtable/data_source.h"
#include "platform/memtable/memtable.h"

namespace qm {

class TFrmQMPatient_BCE1_Edit : public TContractEditDialog {
public:
    explicit TFrmQMPatient_BCE1_Edit(ui::Component* owner);

    std::string ClassName() const override { return "TFrmQMPatient_BCE1_Edit"; }

    MemTable kbm_Parent{"kbm_Parent"};  // every category, for the 上级 row
    DataSource ds_Parent{"ds_Parent"};

    ui::VerticalGridRow *cat_Kind = nullptr, *col_BEC02 = nullptr, *col_BEC03 = nullptr,
                        *col_BEC01A = nullptr;

protected:
    void LoadDesign() override;
    bool Checked() override;

private:
    void Shown();
    // Whether `parent` is the category itself or lies below it.
    bool WithinOwnBranch(int32_t parent);
};

}  // namespace qm
