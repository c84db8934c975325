#pragma once
// 担保信息管理: the guarantees of one patient's stay. A guarantor vouches for the stay's
// charges up to an amount (or without limit), for a time or temporarily. The entry panel
// writes one VBN1 row through an updatable query; after each change the patient's summary of
// the guarantees (guarantor, total, temporary flag) is handed to the database. Opened from the
// patient list.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/db/query.h"
#include "platform/memtable/data_source.h"
#include "platform/memtable/memtable.h"
#include "platform/toolkit/action.h"
#include "platform/toolkit/bars.h"
#include "platform/toolkit/editor.h"
#include "platform/toolkit/grid.h"
#include "platform/toolkit/image_list.h"
#include "platform/toolkit/panel.h"
#include "ui/TCForm.h"

namespace qm {

// The amount that stands for a guarantee without limit (不限额度).
inline constexpr int64_t kUnlimitedGuarantee = 999999999;

class Tfrm_QMPatient_VBN1 : public TCForm {
public:
    explicit Tfrm_QMPatient_VBN1(ui::Component* owner);
    ~Tfrm_QMPatient_VBN1() override;

    std::string ClassName() const override { return "Tfrm_QMPatient_VBN1"; }

    // ---- Opening, set before the window shows
    int32_t PatientId = 0;  // VAA01
    int32_t StayId = 0;     // VAE01 of the stay

    // ---- State the tests read
    int32_t SelectedId() const { return selected_id_; }
    Query& EntryQuery() { return *qry_Assure; }

    // ---- Commands
    void Save();    // 保存, 增加
    void Modify();  // 修改
    void Delete();  // 删除

    // ---- Tables
    MemTable kbm_Assure{"kbm_Assure"};
    DataSource ds_Assure{"ds_Assure"};

    // ---- Controls
    ui::GroupBox* gb_Entry = nullptr;  // 信息输入
    ui::TextEdit* cte_VBN04 = nullptr;
    ui::CurrencyEdit* cce_VBN05 = nullptr;
    ui::DateEdit* cde_VBN11 = nullptr;
    ui::CheckBox* chk_VBN06 = nullptr;
    ui::CheckBox* chk_Unlimited = nullptr;  // 不限额度
    ui::Grid* cg_Assure = nullptr;
    ui::GridTableView* tv_Assure = nullptr;
    ui::ActionList* ActionList1 = nullptr;
    ui::Action *Act_Add = nullptr, *Act_Modify = nullptr, *Act_Save = nullptr,
               *Act_Delete = nullptr, *Act_Exit = nullptr;
    ui::BarManager* BarManager1 = nullptr;
    ui::ImageList* ImageList1 = nullptr;

protected:
    void LoadDesign() override;
    void FormShown() override;

private:
    void CreateControls();
    void CreateCommands();
    void OpenEntry(int32_t script_no, const std::vector<Variant>& args);
    void NewEntry();
    void ShowEntry();
    // After a save that went back with its transaction: the entry row opened again as it stood
    // before the save (new, or the row `entry_id` being changed), the typed values kept.
    void ReopenEntry(bool adding, const Variant& entry_id);
    void RollBack();
    void PostEntry();
    void LoadList();
    void ListRowChanged();
    void UnlimitedChanged();
    void TemporaryChanged();
    void UpdateSummary();
    bool Checked(const ui::CheckBox* box) const;

    std::unique_ptr<Query> qry_Assure;
    int32_t selected_id_ = 0;
    bool loading_ = false;
};

}  // namespace qm
