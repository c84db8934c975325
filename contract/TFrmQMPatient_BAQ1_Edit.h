#pragma once
// 编辑 (合约单位信息): one contract unit. Its code begins with its category's code; a new unit
// is created now and valid until 9999-12-31 unless another date is typed.

#include "contract/contract_edit_dialog.h"
#include "platform/memtable/data_source.h"
#include "platform/memtable/memtable.h"

namespace qm {

class TFrmQMPatient_BAQ1_Edit : public TContractEditDialog {
public:
    explicit TFrmQMPatient_BAQ1_Edit(ui::Component* owner);

    std::string ClassName() const override { return "TFrmQMPatient_BAQ1_Edit"; }

    MemTable kbm_Kind{"kbm_Kind"};  // every category, for the 分类 row
    DataSource ds_Kind{"ds_Kind"};

    ui::VerticalGridRow *cat_Unit = nullptr, *cat_Contact = nullptr;
    ui::VerticalGridRow *col_BAQ02 = nullptr, *col_BAQ03 = nullptr, *col_ABBRP = nullptr,
                        *col_ABBRW = nullptr, *col_BEC01 = nullptr, *col_BAQ08 = nullptr,
                        *col_BAQ09 = nullptr, *col_BAQ11 = nullptr, *col_BAQ10 = nullptr,
                        *col_BAQ12 = nullptr, *col_BAQ13 = nullptr, *col_BAQ15 = nullptr,
                        *col_BAQ16 = nullptr, *col_BAQ17 = nullptr, *col_BAQ18 = nullptr,
                        *col_BAQ20 = nullptr, *col_BAQ21 = nullptr, *col_BAQ19 = nullptr;

protected:
    void LoadDesign() override;
    bool Checked() override;
    void RowEdited(ui::VerticalGridRow& row) override;

private:
    void CreateRows();
    void Shown();
    void NameChanged();
    void PickAddress();
};

}  // namespace qm
