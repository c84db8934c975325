#pragma once
// The admission registration as command 30501: the same window under its own class name.

#include "admission/Tfrm_QMPatient_VAE1New.h"

namespace qm {

class Tfrm_QMPatient_VAE1Brow : public Tfrm_QMPatient_VAE1New {
public:
    using Tfrm_QMPatient_VAE1New::Tfrm_QMPatient_VAE1New;
    std::string ClassName() const override { return "Tfrm_QMPatient_VAE1Brow"; }
};

}  // namespace qm
