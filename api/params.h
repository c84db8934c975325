#pragma once
// A list of typed parameters: argument lists of the host's lookup window, and texts formatted
// with typed arguments.

#include <cstdint>
#include <string>

#include "api/interface.h"
#include "platform/text/variant.h"

namespace qm {

class IQMParams : public IInterface {
public:
    using Base = IInterface;
    static constexpr Guid kIid = Guid::FromText("{A28E2F34-C749-400E-ADC4-0F7E19279E76}");

    virtual Status GetLastError(std::string& text) = 0;
    virtual Status GetCount(int32_t& count) = 0;
    // Grows with empty text entries or drops entries from the end.
    virtual Status SetCount(int32_t count) = 0;
    virtual Status GetValue(int32_t index, Variant& value) = 0;
    // Records the value's text and a kind chosen from its type (IQMParamInfo::Kind).
    virtual Status SetValue(int32_t index, const Variant& value) = 0;
    // Formats `text` with the entries as typed arguments; `ok` false (message in
    // GetLastError) when the text does not fit them.
    virtual Status FormatText(std::string& text, bool& ok) = 0;
};

}  // namespace qm
