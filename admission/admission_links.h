#pragma once
// Windows of other subsystems that the admission windows open modally: the deposit bill after a
// registration and the field-settings dialog. The package installs an opener for each window
// that exists; while a link is empty the window says so instead of opening it.

#include <cstdint>
#include <functional>
#include <string>

#include "admission/admission_field_settings.h"
#include "platform/memtable/memtable.h"
#include "platform/toolkit/messages.h"

namespace qm {

struct AdmissionWindowLinks {
    // The deposit bill of a stay (patient id, stay id as its visit key, mode text, flag).
    std::function<ui::ModalResult(int32_t vaa01, int32_t vae01, const std::string& mode,
                                  int32_t flag)>
        OpenDepositBill;
    // The field settings of the admission rows; `observation` for the observation variant
    // with settings of its own. Answers OK when the settings were stored.
    std::function<ui::ModalResult(const FieldSettings& settings, bool observation)>
        OpenFieldSettings;
    // The alarm value and credit limit of a stay (patient id, stay id).
    std::function<ui::ModalResult(int32_t vaa01, int32_t vae01)> OpenAlarmValue;
    // The medical-record front page of a stay (stay id).
    std::function<ui::ModalResult(int32_t vae01)> OpenFrontPage;
    // The conditions of the admission list: takes the conditions saved last time and gives
    // them back changed, with the condition text (" and ...") the list appends.
    std::function<ui::ModalResult(std::string& saved, std::string& condition)> OpenListConditions;
};

AdmissionWindowLinks& AdmissionLinks();

// The text shown for a window whose subsystem is not part of this build.
std::string MissingWindowText(const std::string& what);

}  // namespace qm
