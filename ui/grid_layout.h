#pragma once
// Grid layouts a user keeps: the host's grid-layout service stores one layout document per
// module, window class and grid; these operations turn a grid view into that document, apply a
// stored one back to the view, delete it, and fit the column widths. Windows bind them to the
// grid's menu items 表格设置, 删除表格设置 and 自动宽度, and load the layout once the grid's data
// is there.
//
// The document: root "Root" with the flags Indicator, Indicator_Serial, Footer, GroupBox, Fixed
// and ReadOnly (written), AutoWidth, CellMerg and FooterFormat (read); a CustomFilter child;
// then one "Ie" per column with ByBox, Name, Caption, Visible, Editing, ImeMode and Ime, Sizing,
// Width, Filter, Sort, Move, CellMerg, the footer flags F_Sum, F_Average, F_Max, F_Min and
// F_Count, and IsNum for an unbound view. "1" is true, anything else false. A view bound to a
// table (a data view) names its columns by field; an unbound one applies them by position.

#include <string>

#include "api/xml.h"
#include "platform/toolkit/grid_view.h"
#include "platform/toolkit/menu.h"

namespace qm {

// 表格设置: shows the host's layout dialog over the view's layout and applies what the user
// stored. A data view needs an open table ("没有指定数据集, 加载表格设置失败." or
// "没有打开数据集, 加载表格设置失败." in the host's message box otherwise). Without the
// service nothing happens; any failure raises "设置表格设置失败." + its message.
void ConfigureGridLayout(ui::GridTableView& view, bool fixed = true,
                         const std::string& grid_name = {}, const std::string& filter = {});
// Applies the stored layout; true when there was one. Without the service false; a failure
// shows "加载表格设置失败." and answers false.
bool LoadGridLayout(ui::GridTableView& view, const std::string& grid_name = {});
// 删除表格设置: deletes the stored layout and says "删除表格设置成功.". Without the service
// nothing happens; a failure raises "删除表格设置失败.".
void DeleteGridLayout(ui::GridTableView& view, const std::string& grid_name = {});
// 自动宽度: every sizable column as wide as its caption and the texts of its first 21 records,
// plus 30 when it sorts (room for the sort mark), 10 otherwise.
void AutoFitColumns(ui::GridTableView& view);

// The three operations as items of `parent` (a grid's own pop-up menu), named `name` + "_Set",
// "_Delete" and "_AutoWidth"; some windows caption the first "设置表格".
void AddGridLayoutItems(ui::MenuItem& parent, const std::string& name, ui::GridTableView& view,
                        const std::string& configure_caption = "表格设置");
// The grid's pop-up menu of the three operations (表格设置, 删除表格设置, 自动宽度), named
// `name` + "_Set", "_Delete" and "_AutoWidth", made by `owner` and set on the view's grid.
ui::PopupMenu& AddGridLayoutMenu(ui::Component& owner, const std::string& name,
                                 ui::GridTableView& view);

// The view's layout document as XML text; `fixed` goes into Fixed for a data view (an unbound
// view is always fixed).
std::string GridLayoutXML(ui::GridTableView& view, bool fixed, const std::string& filter = {});
// Applies a layout's root element to the view.
void ApplyGridLayout(ui::GridTableView& view, IQMXMLNode& root);

}  // namespace qm
