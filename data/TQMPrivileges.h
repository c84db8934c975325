#pragma once
// The user's rights as the host's privilege service ("IQMPrivileges") answers them: the right
// to a program (a window's program number) and named rights within the program asked last
// (actions are named after their rights: Action_Edit, Act_PayInCanPrint ...).

#include <cstdint>
#include <string>

#include "api/dialogs.h"

namespace qm::ui {
class ActionList;
}

namespace qm {

class TQMPrivileges {
public:
    TQMPrivileges() = default;
    TQMPrivileges(const TQMPrivileges&) = delete;
    TQMPrivileges& operator=(const TQMPrivileges&) = delete;

    // Whether the user may use the program of the module (empty: the wrapper's ModuleName).
    // False without a privilege service; the host asks for it once, on first use.
    bool HasProgram(int32_t program_no, const std::string& module_name = {});
    // The host's answer for a named right; with check_exists false also when the host does
    // not know the right. False without a privilege service.
    bool HasRight(const std::string& name, bool check_exists);
    // Every visible action becomes visible only with the right of its name; an action hidden
    // already stays hidden. With the host's privilege trace on, each decision is logged. A list
    // without an execution hook gets one that never runs a hidden action (short-cuts included).
    void ApplyToActions(ui::ActionList& list);

    // Whether a privilege service is held.
    bool Connected() const { return static_cast<bool>(service_); }

private:
    IQMPrivileges* Service();

    ComPtr<IQMPrivileges> service_;
    bool asked_ = false;
};

// The shared instance; raises Error when it does not exist.
TQMPrivileges& Privileges();
bool PrivilegesExists();
// Stage 0 creates Privileges, stage 1 frees it.
void PrivilegesLifecycle(int stage);

}  // namespace qm
