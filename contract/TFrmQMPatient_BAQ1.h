#pragma once
// 合约单位管理 (command 302): the categories of contract units as a tree, and the units of the
// category chosen in it. Units and categories are edited in their dialogs, each change stored
// when its dialog closes with OK and then shown in the window's own tables.

#include <cstdint>
#include <string>

#include "platform/memtable/data_source.h"
#include "platform/memtable/memtable.h"
#include "platform/toolkit/action.h"
#include "platform/toolkit/bars.h"
#include "platform/toolkit/grid.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/tree_list.h"
#include "ui/TCForm.h"

namespace qm {

class TContractEditDialog;

class TFrmQMPatient_BAQ1 : public TCForm {
public:
    explicit TFrmQMPatient_BAQ1(ui::Component* owner);
    ~TFrmQMPatient_BAQ1() override;

    std::string ClassName() const override { return "TFrmQMPatient_BAQ1"; }

    // Reloads the categories, and with them the units of the category chosen (刷新, F5).
    void LoadCategories();

    // ---- Window state
    int32_t CurrentCategory() const { return current_category_; }
    // What the last dialog was opened with: category or parent id, and the code prefix.
    int32_t DialogOwner() const { return dialog_owner_; }
    const std::string& DialogPrefix() const { return dialog_prefix_; }

    // ---- Tables
    MemTable kbm_AgreeComC{"kbm_AgreeComC"};  // categories (BEC1)
    MemTable kbm_AgreeCom{"kbm_AgreeCom"};    // the units of one category (BAQ1)
    DataSource ds_AgreeComC{"ds_AgreeComC"};
    DataSource ds_AgreeCom{"ds_AgreeCom"};

    // ---- Controls
    ui::TreeList* DbTree_BodyC = nullptr;
    ui::Grid* cg_AgreeCom = nullptr;
    ui::GridTableView* cg_AgreeComTv = nullptr;
    ui::MainMenu* mm_Main = nullptr;
    ui::MenuItem *mi_Basic = nullptr, *mi_Kind = nullptr;  // "基本操作" and "分类"
    ui::PopupMenu *pm_Tree = nullptr, *pm_Grid = nullptr;
    ui::BarManager* BarManager1 = nullptr;

    // ---- Commands
    ui::ActionList* ActionList1 = nullptr;
    ui::Action *Action_Add = nullptr, *Action_Edit = nullptr, *Action_Delete = nullptr,
               *Action_NewLevel = nullptr, *Action_NewSub = nullptr, *Action_EditKind = nullptr,
               *Action_DelKind = nullptr, *Action_Find = nullptr;
    ui::BarButton *btn_Refresh = nullptr, *btn_Close = nullptr;

protected:
    void LoadDesign() override;
    // Without the right to the program the window raises "[user]:没有权限操作[caption]." and
    // does not open; otherwise the commands the user holds no right to are hidden.
    void ProgramChanged() override;

private:
    void CreateTree();
    void CreateGrid();
    void CreateCommands();
    void CreateMenus();

    // Handlers, in the order a user meets them.
    void CategoryChanged();
    void LoadUnits();
    void UnitChanged();
    void AddUnit();
    void EditUnit();
    void DeleteUnit();
    void AddCategory(bool below_selected);
    void EditCategory();
    void DeleteCategory();
    void FindUnit();

    // The code of the category `id` (empty when there is none), the cursor left where it is.
    std::string CategoryCode(int32_t id);
    void OpenUnitDialog(const std::string& mode, int32_t unit_id);
    void OpenCategoryDialog(const std::string& mode, int32_t category_id);
    // Runs the dialog; answers whether it closed with OK.
    bool RunDialog(TContractEditDialog& dialog, const std::string& mode, int32_t id);

    int32_t current_category_ = 0;
    int32_t dialog_owner_ = 0;
    std::string dialog_prefix_;
};

}  // namespace qm
