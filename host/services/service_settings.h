#pragma once
// How the host's simulated devices and components behave, read once at start from the file
// "Services.ini" of the data folder (a missing file or key keeps the default below):
//
//   [Privileges]  Trace=0              log every privilege decision (the library's trace switch)
//   [Print]       CheckUser=1          the printer accepts ".CheckUser" (the user may design)
//   [POS]         Present=1            a "UnionPayPOS" terminal is connected
//                 Outcome=Approve      Approve, Refuse (declined, result 0) or Fail (the
//                                      terminal call itself fails)
//                 RefuseText=交易被拒绝  the reason a declined transaction gives
//   [CardReader]  Present=1            a card reader is connected
//                 Consumption=1        it offers the member-consumption interface
//                 CardFile=Cards.ini   the cards it knows, in the data folder (card_file.h)
//   [Rate]        BillApply=0          the invoice component's value "GetBillApply"
//                 BusinessPassword=    the business password ("" refuses every verification)
//                 LoginPassword=       the user's own password, for checks without prefix
//
// A password written in the file is replaced there at the next start by its salted verifier
// (BusinessPasswordHash=, LoginPasswordHash=, secret_hash.h); only the verifier is kept in
// memory, and no log entry carries either.

#include <string>

namespace qm::host {

enum class PosOutcome { Approve, Refuse, Fail };

struct ServiceSettings {
    bool PrivilegeTrace = false;
    bool PrintCheckUser = true;
    bool PosPresent = true;
    PosOutcome Pos = PosOutcome::Approve;
    std::string PosRefuseText = "交易被拒绝";
    bool CardReaderPresent = true;
    bool CardConsumption = true;
    std::string CardFile = "Cards.ini";
    std::string BillApply = "0";
    std::string BusinessPasswordHash;  // verifiers; empty when no password is set
    std::string LoginPasswordHash;
};

// Reads "<data_dir>/Services.ini", turning passwords written in the clear into verifiers. Raises
// Error naming the key whose value is not understood.
ServiceSettings LoadServiceSettings(const std::string& data_dir);

}  // namespace qm::host
