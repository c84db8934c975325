#pragma once
// The host component "Qm.Insurance": a simulated social-insurance centre. It answers the
// module's requests from the centre's books in the embedded database (Centre_InsuredPersons,
// the institutions IAA1 with their settings IAJ1) and keeps its registrations in
// Centre_Registrations:
//   100001  the number of insurance interfaces: <ROOT><COUNT>n</COUNT></ROOT>
//   100002  the settings dictionary of the institution in Param: Root / IAJ1 / Ie
//   100210  the insured person: the card in the reader, else the insurance number (IAK05) of
//           Root / IAR1, else the identity number of Root / PersonInfo; both records completed
//   100601  registers the stay of Root / RegInfo for the insurance number of Root / IAR1 and
//           answers the registration number (IAR25) and the balance (IAR33); a resend for a
//           stay already registered answers the same registration
//   100603  cancels the stay's registration
// Failures answer 3 with the reason in GetLastError. How it answers is read from the row of
// Centre_Settings at every request (host/db/schema/0017_insurance.sql): while Connected is 0 the
// host hands out no component; Outcome makes it refuse, cancel, answer malformed or partial
// documents or time out; Card is the insurance number of the card in the reader.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "api/extension.h"
#include "host/services/host_context.h"

namespace qm::host {

class InsuranceCentre : public std::enable_shared_from_this<InsuranceCentre> {
public:
    explicit InsuranceCentre(std::shared_ptr<HostContext> context) : context_(std::move(context)) {}

    // The component's extension; the centre must be held by a shared_ptr. Raises Error while
    // the centre is not connected.
    ComPtr<IQMExtention> MakeComponent();
    // Requests answered so far (each code once per request, in order).
    const std::vector<int32_t>& Requests() const { return requests_; }

    // Answers one request: the result code, `text` the reply, `error` the reason of a 3.
    int32_t Answer(int32_t command, int32_t param, std::string& text, std::string& error);

private:
    HostContext& Context();

    std::weak_ptr<HostContext> context_;
    std::vector<int32_t> requests_;
};

}  // namespace qm::host
