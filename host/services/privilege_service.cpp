/*
 * Answers a module's privilege questions from the embedded database. HasProgram records the module
 * and program it was asked about; HasRight then looks up rights within that pair, so a window must
 * ask for its program before asking for its rights. Privilege admins pass both kinds of check.
 * Each answer runs its queries through ServiceDb and is logged when the trace switch is on. The
 * free functions insert the rows these queries look for.
 */
#include "host/services/privilege_service.h"

#include "host/services/host_object.h"
#include "host/services/service_db.h"

namespace qm::host {
namespace {

class PrivilegeObject : public HostObject<IQMPrivileges, IQMInterface> {
public:
    explicit PrivilegeObject(std::shared_ptr<HostContext> context)
        : HostObject("IQMPrivileges"), ctx_(std::move(context)) {}

    Status HasProgram(int32_t program_no, const std::string& module_name, int32_t,
                      bool& allowed) override {
        return RunGuarded([&] {
            // The pair is stored before the answer is known, so later HasRight calls use this
            // program even when it was refused.
            module_ = module_name;
            program_ = program_no;
            // The admin query runs first; for an admin, || skips the program lookup.
            allowed =
                IsAdmin() ||
                Exists(
                    "SELECT 1 FROM Core_UserPrograms WHERE UserID = :U AND ModuleName = :M AND "
                    "ProgramNo = :P",
                    {{"U", Variant(User())}, {"M", Variant(module_)}, {"P", Variant(program_)}});
            Trace("HasProgram", module_ + ";" + std::to_string(program_no), allowed);
        });
    }

    Status RightExists(const std::string& name, bool& exists) override {
        return RunGuarded([&] {
            // This depends only on the program's definitions, not on the user.
            exists = Defined(name);
            Trace("RightExists", name, exists);
        });
    }

    Status HasRight(const std::string& name, bool& allowed) override {
        return RunGuarded([&] {
            // A right the program does not define restricts nothing.
            allowed = IsAdmin() || !Defined(name) ||
                      Exists(
                          "SELECT 1 FROM Core_UserRights WHERE UserID = :U AND ModuleName = :M "
                          "AND ProgramNo = :P AND Name = :N",
                          {{"U", Variant(User())},
                           {"M", Variant(module_)},
                           {"P", Variant(program_)},
                           {"N", Variant(name)}});
            Trace("HasRight", name, allowed);
        });
    }

private:
    // The user is read from the context on every call, so a later ApplyUser changes the answers
    // that follow.
    int32_t User() const { return ctx_->User.UserId; }
    bool Exists(const char* sql, const NamedValues& values) {
        // Each query looks up the connection again; ServiceDb raises when the context has no
        // embedded database.
        return !ServiceDb(*ctx_).Select(sql, values).rows.empty();
    }
    bool IsAdmin() {
        return Exists("SELECT 1 FROM Core_PrivilegeAdmins WHERE UserID = :U",
                      {{"U", Variant(User())}});
    }
    bool Defined(const std::string& name) {
        return Exists(
            "SELECT 1 FROM Core_ProgramRights WHERE ModuleName = :M AND ProgramNo = :P AND Name = "
            ":N",
            {{"M", Variant(module_)}, {"P", Variant(program_)}, {"N", Variant(name)}});
    }
    // A traced line reads, for example, "用户7 M;1100 -> True" for a HasProgram call.
    void Trace(const char* what, const std::string& subject, bool answer) {
        if (ctx_->Trace.PrivilegeTrace)
            HostLogWrite(*ctx_, 0, "权限", what,
                         "用户" + std::to_string(User()) + " " + subject + " -> " +
                             (answer ? "True" : "False"));
    }

    std::shared_ptr<HostContext> ctx_;
    std::string module_;
    int32_t program_ = 0;
};

}  // namespace

ComPtr<IQMPrivileges> MakePrivilegeObject(std::shared_ptr<HostContext> context) {
    return MakeRef<PrivilegeObject>(std::move(context));
}

void GrantProgram(HostContext& context, int32_t user_id, const std::string& module_name,
                  int32_t program_no) {
    // INSERT OR IGNORE skips a row that breaks a table constraint instead of raising.
    ServiceDb(context).Execute(
        "INSERT OR IGNORE INTO Core_UserPrograms (UserID, ModuleName, ProgramNo) VALUES (:U, :M, "
        ":P)",
        {{"U", Variant(user_id)}, {"M", Variant(module_name)}, {"P", Variant(program_no)}});
}

void DefineRight(HostContext& context, const std::string& module_name, int32_t program_no,
                 const std::string& right, const std::string& description) {
    ServiceDb(context).Execute(
        "INSERT OR IGNORE INTO Core_ProgramRights (ModuleName, ProgramNo, Name, Description) "
        "VALUES (:M, :P, :N, :D)",
        {{"M", Variant(module_name)},
         {"P", Variant(program_no)},
         {"N", Variant(right)},
         {"D", Variant(description)}});
}

void GrantRight(HostContext& context, int32_t user_id, const std::string& module_name,
                int32_t program_no, const std::string& right) {
    // The right is defined first because an undefined right is allowed to everyone. Once defined,
    // it restricts every user who lacks a grant row.
    DefineRight(context, module_name, program_no, right);
    ServiceDb(context).Execute(
        "INSERT OR IGNORE INTO Core_UserRights (UserID, ModuleName, ProgramNo, Name) "
        "VALUES (:U, :M, :P, :N)",
        {{"U", Variant(user_id)},
         {"M", Variant(module_name)},
         {"P", Variant(program_no)},
         {"N", Variant(right)}});
}

}  // namespace qm::host
