#include "deposit/deposit_windows.h"

// Interim: the deposit list and its dialogs land in the next commits.
namespace qm {

void RegisterDepositListWindows() {}

ui::ModalResult OpenDepositQuery(std::string&, std::string&) { return ui::mr::Cancel; }

ui::ModalResult OpenDepositParameters() { return ui::mr::Cancel; }

}  // namespace qm
