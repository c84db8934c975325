#include "deposit/deposit_windows.h"

namespace qm {

void RegisterDepositWindows() {
    RegisterDepositBillWindow();
    RegisterDepositListWindows();
}

}  // namespace qm
