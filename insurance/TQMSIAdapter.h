#pragma once
// The module's one door to the host's insurance component "Qm.Insurance": numbered requests
// with an XML text, answered with a result code (1 done; 0 done for a centre registration,
// nothing otherwise; 2 cancelled by the user in the component; 3 failed, the component's message
// kept in ErrorText). Nothing is asked of the host while the component's library file is
// missing from the host's program folder.

#include <cstdint>
#include <string>

#include "api/extension.h"
#include "insurance/TQMSIDataSet.h"
#include "platform/memtable/memtable.h"

namespace qm {

// Request codes of the insurance component.
inline constexpr int32_t kSICount = 100001;         // number of insurance interfaces
inline constexpr int32_t kSISettings = 100002;      // an institution's settings dictionary
inline constexpr int32_t kSIReadPerson = 100210;    // read the insured person
inline constexpr int32_t kSIRegisterStay = 100601;  // register a stay at the centre
inline constexpr int32_t kSICancelStay = 100603;    // cancel the centre registration

// Result codes of the component.
inline constexpr int32_t kSINothing = 0;
inline constexpr int32_t kSIDone = 1;
inline constexpr int32_t kSICancelled = 2;
inline constexpr int32_t kSIFailed = 3;

// The component's library, looked for in the host's program folder.
inline constexpr const char* kSILibraryFile = "QmInsurance.Dll";

// The largest reply the module reads; a component that answers more is refused.
inline constexpr size_t kSIMaxReplyBytes = size_t{4} << 20;

class TQMSIAdapter {
public:
    TQMSIAdapter();
    TQMSIAdapter(const TQMSIAdapter&) = delete;
    TQMSIAdapter& operator=(const TQMSIAdapter&) = delete;

    // The component's last error message.
    const std::string& ErrorText() const { return error_text_; }

    // Takes the component afresh from the host. Raises "启动组件Qm.Insurance失败！" when the
    // host hands out none.
    void Connect();
    // Connect, then the request; Text carries the document in and the reply out. Answers the
    // component's result; connection failures and a refused reply raise.
    int32_t Call(int32_t command, int32_t param, std::string& text);
    // How many insurance interfaces the workstation has; 0 without the library, on any
    // failure, or for a reply without a numeric "ROOT/COUNT".
    int32_t InsuranceCount();
    // The settings dictionary of the institution; nullptr without the library, when the
    // component does not answer it, or on any failure. The dictionary's structure comes from
    // script 2186 the first time only.
    TIAJ1Reader* ReadSettings(int32_t institution);
    // The institution of the list's smallest ROWNR when that is above 0; else 0.
    static int32_t DefaultInstitution(MemTable* institutions);

    // Whether the component's library file is present.
    bool LibraryPresent() const;

private:
    int32_t Execute(int32_t command, int32_t param, std::string& text);

    ComPtr<IQMExtention> component_;
    std::string error_text_;
    TIAJ1Reader settings_;
};

// The module's adapter; raises while there is none.
TQMSIAdapter& SIAdapter();
bool SIAdapterExists();
// Stage 0 creates the adapter, stage 1 frees it.
void SIAdapterLifecycle(int stage);

}  // namespace qm
