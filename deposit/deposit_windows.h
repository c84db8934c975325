#pragma once
// The deposit windows: their registration by class name, and the openers that the deposit
// list, the admission windows and the host use. Each opener creates its window, shows it
// modally and frees it.

#include <cstdint>
#include <string>

#include "platform/toolkit/messages.h"

namespace qm {

void RegisterDepositWindows();
// Each half registers the classes of its files.
void RegisterDepositBillWindow();
void RegisterDepositListWindows();

// The deposit bill for one entry of table VBL1: mode "Append" (entry -1), "Modify" or
// "BackFee" (the entry's VBL01).
ui::ModalResult OpenDepositEntry(const std::string& mode, int32_t entry_id);
// The deposit bill collecting for a known stay (mode "Transfer"); the second patient button
// is shown only when asked for.
ui::ModalResult OpenDepositForStay(int32_t patient_id, int32_t stay_id,
                                   bool second_patient_button);

// The deposit list's query conditions: takes the conditions document saved last time (empty
// the first time) and, on OK, gives back the new document and the condition text
// (" and ...") that the list appends to its statement.
ui::ModalResult OpenDepositQuery(std::string& saved_document, std::string& conditions);
// The deposit parameters dialog.
ui::ModalResult OpenDepositParameters();

}  // namespace qm
