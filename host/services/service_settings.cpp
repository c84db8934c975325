/*
 * Builds ServiceSettings from Services.ini. Each read falls back to the struct's own default, so a
 * missing key keeps it. Passwords written in clear text are turned into verifiers.
 */
#include "host/services/service_settings.h"

#include "host/db/secret_hash.h"
#include "platform/text/error.h"
#include "platform/text/strings.h"
#include "platform/toolkit/ini_file.h"

namespace qm::host {
namespace {

// The verifier of [Rate] <key>; a password typed into the file replaces the verifier there.
std::string StoredSecret(ui::IniFile& ini, const std::string& key) {
    // A clear-text key wins over an existing verifier. It is hashed anew and, when the file can be
    // written, moved to the "<key>Hash" entry and deleted, so the next start finds only the
    // verifier.
    std::string verifier = ini.ReadString("Rate", key + "Hash", "");
    std::string clear = ini.ReadString("Rate", key, "");
    if (clear.empty()) return verifier;
    verifier = HashSecret(clear);
    try {
        ini.WriteString("Rate", key + "Hash", verifier);
        ini.DeleteKey("Rate", key);
    } catch (const Error&) {
        // A file the host may not write keeps its text; the host still holds only the verifier.
    }
    // The new verifier is returned even when the write failed, so a read-only file's clear text is
    // hashed again at each start.
    return verifier;
}

}  // namespace

ServiceSettings LoadServiceSettings(const std::string& data_dir) {
    ui::IniFile ini(data_dir + "/Services.ini");
    ServiceSettings s;
    s.PrivilegeTrace = ini.ReadBool("Privileges", "Trace", s.PrivilegeTrace);
    s.PrintCheckUser = ini.ReadBool("Print", "CheckUser", s.PrintCheckUser);
    s.PosPresent = ini.ReadBool("POS", "Present", s.PosPresent);
    // A missing key reads as "Approve". Matching ignores ASCII case, and an unknown value stops
    // the load instead of falling back.
    std::string outcome = ini.ReadString("POS", "Outcome", "Approve");
    if (SameText(outcome, "Approve"))
        s.Pos = PosOutcome::Approve;
    else if (SameText(outcome, "Refuse"))
        s.Pos = PosOutcome::Refuse;
    else if (SameText(outcome, "Fail"))
        s.Pos = PosOutcome::Fail;
    else
        throw Error("Services.ini: [POS] Outcome=" + outcome + " 无效 (Approve, Refuse, Fail).");
    s.PosRefuseText = ini.ReadString("POS", "RefuseText", s.PosRefuseText);
    s.CardReaderPresent = ini.ReadBool("CardReader", "Present", s.CardReaderPresent);
    s.CardConsumption = ini.ReadBool("CardReader", "Consumption", s.CardConsumption);
    s.CardFile = ini.ReadString("CardReader", "CardFile", s.CardFile);
    s.BillApply = ini.ReadString("Rate", "BillApply", s.BillApply);
    // With no password in the file, both entries are empty and the verifier comes back empty.
    s.BusinessPasswordHash = StoredSecret(ini, "BusinessPassword");
    s.LoginPasswordHash = StoredSecret(ini, "LoginPassword");
    return s;
}

}  // namespace qm::host
