#pragma once
// The deposit list's conditions (查询条件设置): a period of collection times, an inpatient
// number, a name, the operator, which entries (collections, entries of refunds, settled ones)
// to list. They become the condition text the list appends to its statement, and travel back
// to the list as a small XML document that it hands over again the next time.

#include <cstdint>
#include <string>

#include "platform/memtable/memtable.h"
#include "platform/toolkit/button.h"
#include "platform/toolkit/editor.h"
#include "ui/TDForm.h"

namespace qm {

class Tfrm_YjQuery : public TDForm {
public:
    explicit Tfrm_YjQuery(ui::Component* owner) : TDForm(owner) {}
    std::string ClassName() const override { return "Tfrm_YjQuery"; }

    // In: the document saved last time (empty the first time); restored when the window shows.
    std::string SavedDocument;
    // Out, after OK: the " and ..." conditions, and the document to keep.
    std::string ConditionText() const;
    std::string DocumentText() const;

    // The operator chosen in the picker (BCE01); typing a name keeps the one chosen before.
    int32_t OperatorId() const { return operator_id_; }

    MemTable kbm_Oper{"kbm_Oper"};

    ui::DateEdit* cde_BeginTime = nullptr;
    ui::DateEdit* cte_EndTime = nullptr;
    ui::TextEdit* cte_WardId = nullptr;
    ui::TextEdit* cte_Name = nullptr;
    ui::ButtonEdit* cdc_Oper = nullptr;
    ui::CheckBox *chk_Sk = nullptr, *chk_Tk = nullptr, *chk_Jz = nullptr, *chk_Default = nullptr;
    ui::Button *btn_OK = nullptr, *btn_Cancel = nullptr;

    bool DialogKey(ui::Key& key, ui::ShiftState shift) override;

protected:
    void LoadDesign() override;
    void ValidateOK(bool& allow) override;

private:
    void Showing();
    void SetDefaults();
    void Restore(const std::string& document);
    void PickOperator();

    int32_t operator_id_ = 0;
};

}  // namespace qm
