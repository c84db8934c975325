// A user's stored row settings applied to the registration window: required, editable and
// visible as stored, and the display modes switching between the required rows and exactly the
// visibility the settings give.

#include <gtest/gtest.h>

#include "admission/Tfrm_QMPatient_VAE1New.h"
#include "admission/admission_windows.h"
#include "tests/patient/patient_fixture.h"

namespace qm::testing {
namespace {

using Window = Tfrm_QMPatient_VAE1New;

TEST(FieldSettingsWindow, StoredSettingsMarkTheRowsAndTheDisplayModesKeepThem) {
    PatientHost host;
    // 电话 "1" alone; 移动电话 hidden with the closing ";"; 电子邮件 without it, so its
    // visibility stays as designed while it is neither required nor editable.
    host.Exec(
        "INSERT INTO Core_UserParameters (ProductID, ProgramID, ParamNo, UserID, Privilege, Name, "
        "Value, Description, ModifyTime) VALUES "
        "(100, 104004, 1, 1, 0, 'col_VAE63', '1', '', '2024-03-01'), "
        "(100, 104004, 2, 1, 0, 'col_VAE64', '0;0;0;', '', '2024-03-01'), "
        "(100, 104004, 3, 1, 0, 'col_VAE65', '0;0;0', '', '2024-03-01')");
    host.ui.OnModalOnce("Tfrm_QMPatient_VAE1New", [&](ui::Form& f) {
        auto& w = static_cast<Window&>(f);
        EXPECT_TRUE(w.IsRequired(*w.col_VAE63));
        EXPECT_TRUE(w.col_VAE63->Visible());
        EXPECT_TRUE(w.col_VAE63->Options().editing);
        EXPECT_FALSE(w.col_VAE64->Visible());
        EXPECT_TRUE(w.col_VAE65->Visible());
        EXPECT_FALSE(w.IsRequired(*w.col_VAE65));
        // An edit keeps the settings' editability; the unmarked rows keep their design.
        EXPECT_FALSE(w.col_VAE65->Options().editing);

        const bool search_shown = w.col_search->Visible();
        host.ui.Click(*w.btn_ShowMust);
        EXPECT_TRUE(w.col_VAE63->Visible());
        EXPECT_FALSE(w.col_VAE65->Visible());
        EXPECT_EQ(w.col_search->Visible(), search_shown) << "the search row stays as it was";

        host.ui.Click(*w.btn_ShowAll);
        EXPECT_TRUE(w.col_VAE63->Visible());
        EXPECT_FALSE(w.col_VAE64->Visible()) << "hidden by the settings, not by the mode";
        EXPECT_TRUE(w.col_VAE65->Visible());
        w.Close();
    });
    OpenAdmissionWindow(
        {.mode = "Modify", .admission_id = 800002, .ward_id = kWard12, .status = 2});
}

}  // namespace
}  // namespace qm::testing
