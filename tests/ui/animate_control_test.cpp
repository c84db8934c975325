#include <gtest/gtest.h>

#include "platform/toolkit/vertical_grid.h"
#include "tests/ui/ui_fixture.h"
#include "ui/TDForm.h"

namespace qm {
namespace {

using testing::UiTest;

class RecordDialog : public TDForm {
public:
    using TDForm::TDForm;
    std::string ClassName() const override { return "TRecordDialog"; }
    ui::VerticalGrid* grid = nullptr;
    ui::VerticalGridRow* name_row = nullptr;
    ui::VerticalGridRow* sex_row = nullptr;

protected:
    void LoadDesign() override {
        grid = &Create<ui::VerticalGrid>("cvg_Patient");
        grid->SetParent(this);
        grid->SetBounds(10, 20, 300, 200);
        name_row = &grid->AddEditorRow({.name = "col_VAA05", .caption = "姓名"});
        sex_row = &grid->AddEditorRow({.name = "col_ABW01", .caption = "性别"});
    }
};

TEST_F(UiTest, TheValidationFrameBlinksOverTheFailingRow) {
    auto& dialog = ui.Open<RecordDialog>();
    TAnimateControl& frame = dialog.FlashFrame();

    const ui::Rect row = dialog.grid->RowRect(*dialog.sex_row);
    ASSERT_FALSE(row.IsEmpty());
    frame.FlashCell(*dialog.grid, *dialog.sex_row);
    EXPECT_EQ(frame.Bounds(), row.Offset(10, 20));  // in the dialog's coordinates
    EXPECT_EQ(frame.Grid(), dialog.grid);
    EXPECT_TRUE(frame.Active());
    EXPECT_TRUE(frame.Visible());
    // Only a two-pixel ring of the frame shows.
    EXPECT_EQ(frame.Region().outer, ui::Rect::FromSize(0, 0, row.Width(), row.Height()));
    EXPECT_EQ(frame.Region().inner, (ui::Rect{2, 2, row.Width() - 2, row.Height() - 2}));

    std::vector<bool> shown;
    for (int tick = 0; tick < 3; ++tick) {
        ui.AdvanceClock(500);
        shown.push_back(frame.Visible());
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false}));

    // Without a cell the frame covers the grid's client area; a new flash starts shown.
    frame.FlashCell(dialog.grid, ui::Rect{});
    EXPECT_EQ(frame.Bounds(), (ui::Rect{10, 20, 310, 220}));
    EXPECT_TRUE(frame.Visible());

    // Switched off it hides and stays hidden.
    frame.SetActive(false);
    ui.AdvanceClock(2000);
    EXPECT_FALSE(frame.Visible());
    EXPECT_FALSE(frame.BlinkTimer().Running());

    // A grid that goes away leaves the frame inactive and without a grid.
    frame.FlashCell(dialog.grid, ui::Rect{});
    delete dialog.grid;
    EXPECT_EQ(frame.Grid(), nullptr);
    EXPECT_FALSE(frame.Active());
}

}  // namespace
}  // namespace qm
