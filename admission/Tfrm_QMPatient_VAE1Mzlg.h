#pragma once
// The registration of outpatient-observation stays: field settings of its own when parameter
// 121 asks for them, ages counted in mode 0, no CRM lock and no address defaults.

#include "admission/Tfrm_QMPatient_VAE1New.h"

namespace qm {

inline constexpr int32_t kObservationSettingsKey = 10400401;

class Tfrm_QMPatient_VAE1Mzlg : public Tfrm_QMPatient_VAE1New {
public:
    using Tfrm_QMPatient_VAE1New::Tfrm_QMPatient_VAE1New;
    std::string ClassName() const override { return "Tfrm_QMPatient_VAE1Mzlg"; }

    void ApplyVariantSettings() override {
        settings_key_ = separate_observation_settings_ == 1 ? kObservationSettingsKey : 104004;
        age_mode_ = 0;
        crm_lock_ = false;
        address_defaults_ = false;
    }
};

}  // namespace qm
