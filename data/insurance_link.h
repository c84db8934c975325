#pragma once
// The insurance adapter as the windows below the insurance subsystem see it: the insurance
// subsystem installs it at module start-up. Without it (or with no adapter configured) the
// windows work with insurance off: their insurance rows and steps stay hidden and inert.

#include <cstdint>
#include <functional>

namespace qm {

struct InsuranceLink {
    // The number of insurance adapters the workstation has.
    std::function<int32_t()> InsuranceCount;
};

InsuranceLink& InsuranceLinks();

// Whether an adapter is installed and reports at least one insurance.
bool InsuranceEnabled();

}  // namespace qm
