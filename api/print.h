#pragma once
// Objects of the host's print components: the report printer of "Qm.Print" and the bill and
// receipt printers of "QM.Rate" ("IQMInvoice_SJ", "IQMInvoice_PJ"). Their GetLastError gives
// the reason of a refused operation.

#include <cstdint>
#include <string>

#include "api/extension.h"

namespace qm {

class IQMPrint : public IQMInterface {
public:
    using Base = IQMInterface;
    static constexpr Guid kIid = Guid::FromText("{E4E4E435-8EBE-44AA-8456-E795D768155A}");

    virtual Status Reset() = 0;
    // A command line (".CheckUser", "SetVars " + variables, ".EnabledPrint 1"); result 1 when
    // accepted.
    virtual Status Command(const std::string& command, int32_t& result) = 0;
    // Prepares the data of a report data-set code with the variable texts ("name=value" lines).
    virtual Status LoadData(const std::string& dataset_code, const std::string& vars,
                            const std::string& extra_vars, int32_t& result) = 0;
    virtual Status Preview(int32_t report_no, int32_t flag, int32_t& result) = 0;
    virtual Status Print(int32_t report_no, int32_t flag1, int32_t flag2, int32_t& result) = 0;
    virtual Status Design(int32_t report_no, int32_t& result) = 0;
};

// The second interface of a newer print object.
class IQMPrint2 : public IQMPrint {
public:
    using Base = IQMPrint;
    static constexpr Guid kIid = Guid::FromText("{FB07AD26-3AD0-40B6-8FC0-1F67A074AE7D}");
};

class IQMInvoice : public IQMInterface {
public:
    using Base = IQMInterface;
    static constexpr Guid kIid = Guid::FromText("{E69DE1FE-A7ED-4624-B230-A92E5CC4E23E}");

    // Runs an invoice operation (command 1-3 print, 7 cancel) with its XML text; result 1
    // done, 3 failed (reason in GetLastError).
    virtual Status Run(int32_t arg1, int32_t arg2, int32_t command, const std::string& xml,
                       int32_t& result) = 0;
};

}  // namespace qm
