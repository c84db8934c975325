#pragma once
// The module's shared objects (the data module, the lookup picker, printing, privileges, the POS
// client, the invoice) are single instances that their lifecycle handlers make and free. This is
// where each one lives.

#include <memory>
#include <string>

#include "platform/text/error.h"

namespace qm {

// The slot of the single instance of T; empty until made and after freed.
template <class T>
std::unique_ptr<T>& SharedInstance() {
    static std::unique_ptr<T> instance;
    return instance;
}

// The instance of T; raises "<name> 尚未创建." while there is none.
template <class T>
T& ExistingInstance(const char* name) {
    std::unique_ptr<T>& slot = SharedInstance<T>();
    if (!slot) throw Error(std::string(name) + " 尚未创建.");
    return *slot;
}

}  // namespace qm
