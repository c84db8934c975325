#pragma once
// A list of typed parameters behind IQMParams, and the conversion of a format argument into
// the variant handed to a host parameter list.

#include <vector>

#include "api/params.h"
#include "api/records.h"

namespace qm {

class TQMParamsAdapter : public RefObject<IQMParams> {
public:
    Status GetLastError(std::string& text) override;
    Status GetCount(int32_t& count) override;
    Status SetCount(int32_t count) override;
    Status GetValue(int32_t index, Variant& value) override;
    // Kind 1 for a 32-bit integer, 2 for a float or currency, 3 for a 64-bit integer, text for
    // everything else (texts keep the text kind, so that they format as texts).
    Status SetValue(int32_t index, const Variant& value) override;
    Status FormatText(std::string& text, bool& ok) override;

    const std::vector<IQMParamInfo>& Items() const { return items_; }

private:
    IQMParamInfo& At(int32_t index);

    std::vector<IQMParamInfo> items_;
    std::string last_error_;
};

// The variant a format argument becomes in a host parameter list: numbers, Booleans, texts,
// dates and bytes stay as they are, currency becomes its text and a null becomes empty text.
Variant FormatArgToVariant(const Variant& arg);

}  // namespace qm
