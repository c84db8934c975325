#pragma once
// A request a simulated device declines (no card on the reader, an amount the terminal refuses):
// the device answers result 0 with the reason, where a fault would fail the call.

#include <stdexcept>

namespace qm::host {

struct DeviceRefusal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace qm::host
