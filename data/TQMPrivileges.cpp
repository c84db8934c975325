/*
 * Answers rights questions through the host privilege service, which Service looks up once and
 * caches; HasProgram and HasRight both give false without it. ApplyToActions uses HasRight to set
 * the visibility of an action list. The shared instance exists only between the create and free
 * stages of PrivilegesLifecycle, and Privileges raises outside that window.
 */
#include "data/TQMPrivileges.h"

#include <memory>

#include "frame/TQmApplication.h"
#include "frame/shared_instance.h"
#include "platform/text/error.h"
#include "platform/text/format.h"
#include "platform/toolkit/action.h"

namespace qm {
namespace {

const char* BoolText(bool value) { return value ? "True" : "False"; }

}  // namespace

IQMPrivileges* TQMPrivileges::Service() {
    if (!asked_) {
        // asked_ is set before the query, so a failed lookup is not retried on later calls and the
        // service stays empty.
        asked_ = true;
        try {
            service_ = QmApplication().QueryObject("IQMPrivileges", 0).As<IQMPrivileges>();
        } catch (const std::exception&) {
            // No privilege service means no rights; the windows say so themselves.
        }
    }
    return service_.Get();
}

bool TQMPrivileges::HasProgram(int32_t program_no, const std::string& module_name) {
    IQMPrivileges* service = Service();
    if (!service) return false;
    // An empty module name falls back to the application's ModuleName.
    const std::string& module = module_name.empty() ? QmApplication().ModuleName() : module_name;
    bool allowed = false;
    CheckHostCall(service->HasProgram(program_no, module, -1, allowed), service);
    return allowed;
}

bool TQMPrivileges::HasRight(const std::string& name, bool check_exists) {
    IQMPrivileges* service = Service();
    if (!service) return false;
    // With check_exists, an unknown right gives false without asking HasRight.
    if (check_exists) {
        bool exists = false;
        CheckHostCall(service->RightExists(name, exists), service);
        if (!exists) return false;
    }
    bool allowed = false;
    CheckHostCall(service->HasRight(name, allowed), service);
    return allowed;
}

void TQMPrivileges::ApplyToActions(ui::ActionList& list) {
    TQmApplication& app = QmApplication();
    const bool trace = app.GetTraceInfo().PrivilegeTrace;
    for (ui::Action* action : list.Actions()) {
        const bool visible = action->Visible();
        // Hidden actions are skipped unless tracing, since their visibility never changes; with
        // the trace on, they are still asked about and logged.
        if (!visible && !trace) continue;
        const bool right = HasRight(action->Name(), false);
        if (trace)
            app.WriteLog(0, "权限", "设置权限节点",
                         Format("%s:%s -> %s", {Variant(action->Name()), Variant(BoolText(visible)),
                                                Variant(BoolText(right))}));
        // Only visible actions are changed, so a right never unhides an action.
        if (visible) action->SetVisible(right);
    }
    // An existing OnExecute handler is kept as it is.
    if (!list.OnExecute) list.OnExecute = &ui::ActionList::SkipInvisible;
}

TQMPrivileges& Privileges() { return ExistingInstance<TQMPrivileges>("Privileges"); }

bool PrivilegesExists() { return static_cast<bool>(SharedInstance<TQMPrivileges>()); }

void PrivilegesLifecycle(int stage) {
    if (stage == kStageCreate && !SharedInstance<TQMPrivileges>())
        SharedInstance<TQMPrivileges>() = std::make_unique<TQMPrivileges>();
    else if (stage == kStageFree)
        SharedInstance<TQMPrivileges>().reset();
}

}  // namespace qm
