/*
 * Reads users from Core_Users joined to their employee (BCE1) and department (BCK1), checks a
 * password against the stored verifier, stores new verifiers and copies a user into the host
 * context. LoadUser is the single query behind both FindUser and VerifyUser. VerifyUser calls
 * SecretMatches exactly once on every path, against the user's verifier or a fixed decoy, and only
 * then decides.
 */
#include "host/services/host_users.h"

#include "host/db/secret_hash.h"
#include "platform/text/error.h"

namespace qm::host {
namespace {

struct StoredUser {
    HostUser user;
    std::string verifier;
};

// The code is bound as a parameter. The LEFT JOINs keep a user who has no employee or department;
// those joined columns come back NULL, and the lambdas below read them as 0 or empty. Only the
// first matching row is used.
std::optional<StoredUser> LoadUser(Connection& db, std::string_view code) {
    ResultSet r = db.Select(
        "SELECT u.UserID, u.UserCode, u.UserName, u.Disabled, u.Verifier, e.BCE01, e.BCE02, "
        "e.BCE03, d.BCK01, d.BCK02, d.BCK03 FROM Core_Users u "
        "LEFT JOIN BCE1 e ON e.BCE01 = u.BCE01 LEFT JOIN BCK1 d ON d.BCK01 = e.BCK01 "
        "WHERE u.UserCode = :Code",
        {{"Code", Variant(std::string(code))}});
    if (r.rows.empty()) return std::nullopt;
    const auto& row = r.rows[0];
    auto text = [&](size_t i) { return row[i].IsNull() ? std::string() : row[i].AsText(); };
    auto number = [&](size_t i) { return row[i].IsNull() ? 0 : row[i].AsInteger(); };
    // Indices follow the SELECT list: 4 is the verifier, 5 to 7 the employee, 8 to 10 the
    // department.
    StoredUser s;
    s.user.UserId = number(0);
    s.user.UserCode = text(1);
    s.user.UserName = text(2);
    s.user.Disabled = number(3) != 0;
    s.verifier = text(4);
    s.user.EmployeeId = number(5);
    s.user.EmployeeNo = text(6);
    s.user.EmployeeName = text(7);
    s.user.DeptId = number(8);
    s.user.DeptNo = text(9);
    s.user.DeptName = text(10);
    return s;
}

// A verifier of no one's password at the default cost: what a refusal is checked against, so
// that it takes as long as checking a real user's password.
const std::string& DecoyVerifier() {
    // The static is built on the first call only, so later refusals do not hash the decoy text
    // again.
    static const std::string decoy = HashSecret("\x01 no user \x01");
    return decoy;
}

}  // namespace

std::optional<HostUser> FindUser(Connection& db, std::string_view code) {
    std::optional<StoredUser> s = LoadUser(db, code);
    if (!s) return std::nullopt;
    // Only the user leaves; the verifier stays behind in the discarded StoredUser.
    return std::move(s->user);
}

std::optional<HostUser> VerifyUser(Connection& db, std::string_view code,
                                   std::string_view password) {
    std::optional<StoredUser> s = LoadUser(db, code);
    // An empty verifier (no password set) matches nothing without deriving a key; such a user
    // is checked against the decoy instead, as an unknown one is.
    const bool usable = s && !s->verifier.empty();
    const bool matches = SecretMatches(usable ? s->verifier : DecoyVerifier(), password);
    // Disabled is tested after the comparison, so a disabled user costs the same check as an
    // enabled one.
    if (!usable || !matches || s->user.Disabled) return std::nullopt;
    return std::move(s->user);
}

void SetUserPassword(Connection& db, std::string_view code, std::string_view password) {
    // An empty password is refused before any hashing. The update's affected-row count tells
    // whether the code exists, so no separate lookup is made.
    if (password.empty()) throw Error("密码不能为空.");
    if (db.Execute("UPDATE Core_Users SET Verifier = :V WHERE UserCode = :Code",
                   {{"V", Variant(HashSecret(password))}, {"Code", Variant(std::string(code))}}) ==
        0)
        throw Error("用户[" + std::string(code) + "]不存在.");
}

void ApplyUser(HostContext& context, const HostUser& user) {
    context.User.UserId = user.UserId;
    context.User.UserCode = user.UserCode;
    context.User.UserName = user.UserName;
    context.User.LoginTime = NowDateTime();
    KeyedValues& v = context.UserValues;
    // Ids are written as decimal text. A user without an employee gets "0" for Empid and DeptId,
    // and empty numbers and names. Only these six keys are written.
    v["Empid"] = std::to_string(user.EmployeeId);
    v["EmpNo"] = user.EmployeeNo;
    v["EmpName"] = user.EmployeeName;
    v["DeptId"] = std::to_string(user.DeptId);
    v["DeptNo"] = user.DeptNo;
    v["DeptName"] = user.DeptName;
}

}  // namespace qm::host
