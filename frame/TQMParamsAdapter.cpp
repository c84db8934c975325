/*
 * Keeps typed parameters in a vector behind IQMParams. SetValue stores each value as text and
 * records a kind chosen from its variant type; FormatText parses each text back by that kind into
 * Format arguments and replaces the template with the result. Every method that can fail runs
 * inside Guarded, which is given last_error_ so GetLastError can report the failure, and which
 * returns a status. At raises EListError for an index outside the list. FormatArgToVariant maps a
 * format argument to the variant handed to a host parameter list.
 */
#include "frame/TQMParamsAdapter.h"

#include <climits>
#include <cstdio>

#include "api/guard.h"
#include "platform/text/error.h"
#include "platform/text/format.h"

namespace qm {

// Bounds check shared by GetValue and SetValue. For example, index 3 on a list of three items
// raises "List index out of bounds (3)", which the caller's Guarded turns into a status.
IQMParamInfo& TQMParamsAdapter::At(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= items_.size()) {
        char text[64];
        std::snprintf(text, sizeof text, "List index out of bounds (%d)", index);
        throw Error(text, "EListError");
    }
    return items_[static_cast<size_t>(index)];
}

Status TQMParamsAdapter::GetLastError(std::string& text) {
    text = last_error_;
    return kOk;
}

Status TQMParamsAdapter::GetCount(int32_t& count) {
    count = static_cast<int32_t>(items_.size());
    return kOk;
}

Status TQMParamsAdapter::SetCount(int32_t count) {
    return Guarded(&last_error_, [&] {
        if (count < 0) {
            char text[64];
            std::snprintf(text, sizeof text, "List count out of bounds (%d)", count);
            throw Error(text, "EListError");
        }
        // Growing the list adds default-constructed items; shrinking drops items from the end.
        items_.resize(static_cast<size_t>(count));
    });
}

Status TQMParamsAdapter::GetValue(int32_t index, Variant& value) {
    // The value comes back as its stored text, whatever kind SetValue recorded.
    return Guarded(&last_error_, [&] { value = Variant(At(index).Value); });
}

Status TQMParamsAdapter::SetValue(int32_t index, const Variant& value) {
    return Guarded(&last_error_, [&] {
        IQMParamInfo& item = At(index);
        // Only the kind keeps the original variant type, because the value itself is always stored
        // as text.
        switch (value.Type()) {
            case VarType::Integer:
                item.Kind = kParamInteger;
                break;
            case VarType::Float:
            case VarType::Currency:
                item.Kind = kParamFloat;
                break;
            case VarType::Int64:
                item.Kind = kParamInt64;
                break;
            default:
                item.Kind = kParamText;
                break;
        }
        item.Value = value.AsText();
    });
}

Status TQMParamsAdapter::FormatText(std::string& text, bool& ok) {
    ok = false;
    Status s = Guarded(&last_error_, [&] {
        std::vector<Variant> args;
        args.reserve(items_.size());
        for (const IQMParamInfo& item : items_) {
            switch (item.Kind) {
                case kParamInteger: {
                    int64_t v = ParseInteger(item.Value);
                    // ParseInteger yields 64 bits, so an integer-kind text such as "3000000000"
                    // parses but is refused here because it is outside the 32-bit range.
                    if (v < INT32_MIN || v > INT32_MAX)
                        throw ConvertError("'" + item.Value + "' is not a valid integer value");
                    args.emplace_back(static_cast<int32_t>(v));
                    break;
                }
                case kParamFloat:
                    args.emplace_back(ParseFloat(item.Value));
                    break;
                case kParamInt64:
                    args.emplace_back(ParseInteger(item.Value));
                    break;
                default:
                    args.emplace_back(item.Value);
                    break;
            }
        }
        // text is the template on entry and the result on exit; when Format throws, text stays as
        // it was and ok stays false.
        text = Format(text, args);
        ok = true;
    });
    // A text that does not fit its arguments is an answer (ok false), not a failed call.
    return s == kFail ? kOk : s;
}

// Only null and currency are rewritten. For example, a currency argument becomes its AsText text,
// and any other argument is returned as it is.
Variant FormatArgToVariant(const Variant& arg) {
    switch (arg.Type()) {
        case VarType::Null:
            return Variant(std::string());
        case VarType::Currency:
            return Variant(arg.AsText());
        default:
            return arg;
    }
}

}  // namespace qm
