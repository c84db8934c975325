#pragma once
// Named components of the host ("QM.System", "QM.Rate") are extensions themselves: the
// component's factory, asked for an object of the component's own name, hands out the
// component's extension, on which the module calls Execute with a function number.

#include <string>

#include "api/extension.h"

namespace qm {

// The extension of the named component. Raises the host's error text when the host has no
// such component, "加载核心接口失败。" without a host.
ComPtr<IQMExtention> GetHostComponent(const std::string& name);

}  // namespace qm
