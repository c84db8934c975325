/*
 * Registers every deposit window: the bill, the list with its dialogs, and the credit windows.
 */
#include "deposit/deposit_windows.h"

#include "deposit/credit_windows.h"

namespace qm {

void RegisterDepositWindows() {
    RegisterDepositBillWindow();
    RegisterDepositListWindows();
    RegisterCreditWindows();
}

}  // namespace qm
