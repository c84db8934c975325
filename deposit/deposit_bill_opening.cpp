#include "deposit/deposit_windows.h"

// Interim: the bill window lands in the next commits.
namespace qm {

void RegisterDepositBillWindow() {}

ui::ModalResult OpenDepositEntry(const std::string&, int32_t) { return ui::mr::Cancel; }

ui::ModalResult OpenDepositForStay(int32_t, int32_t, bool) { return ui::mr::Cancel; }

}  // namespace qm
