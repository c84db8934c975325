/*
 * Presents one field of a memory table to the host as IQMField. Each getter or setter forwards to
 * the wrapped field inside Guarded, so an error the field raises comes back as a Status and leaves
 * the out-parameter unassigned.
 */
#include "data/TQMFieldAdapter.h"

#include "api/guard.h"

namespace qm {

Status TQMFieldAdapter::GetFieldName(std::string& name) {
    return Guarded(nullptr, [&] { name = field_.Name(); });
}

// The field type is passed as the numeric value of its FieldType enumerator, so host code compares
// those numbers.
Status TQMFieldAdapter::GetDataType(int32_t& type) {
    return Guarded(nullptr, [&] { type = static_cast<int32_t>(field_.Type()); });
}

Status TQMFieldAdapter::GetSize(int32_t& size) {
    return Guarded(nullptr, [&] { size = field_.Size(); });
}

Status TQMFieldAdapter::GetFieldNo(int32_t& number) {
    return Guarded(nullptr, [&] { number = field_.FieldNo(); });
}

Status TQMFieldAdapter::GetValue(Variant& value) {
    return Guarded(nullptr, [&] { value = field_.Value(); });
}

Status TQMFieldAdapter::SetValue(const Variant& value) {
    return Guarded(nullptr, [&] { field_.SetValue(value); });
}

Status TQMFieldAdapter::GetAsString(std::string& text) {
    return Guarded(nullptr, [&] { text = field_.AsString(); });
}

Status TQMFieldAdapter::SetAsString(const std::string& text) {
    return Guarded(nullptr, [&] { field_.SetAsString(text); });
}

Status TQMFieldAdapter::GetIsNull(bool& is_null) {
    return Guarded(nullptr, [&] { is_null = field_.IsNull(); });
}

// Typed reads and writes convert through the field itself, and any error the field raises while
// converting fails the call instead of reaching the host.
Status TQMFieldAdapter::GetAsInteger(int32_t& value) {
    return Guarded(nullptr, [&] { value = field_.AsInteger(); });
}

Status TQMFieldAdapter::SetAsInteger(int32_t value) {
    return Guarded(nullptr, [&] { field_.SetAsInteger(value); });
}

Status TQMFieldAdapter::GetAsFloat(double& value) {
    return Guarded(nullptr, [&] { value = field_.AsFloat(); });
}

Status TQMFieldAdapter::SetAsFloat(double value) {
    return Guarded(nullptr, [&] { field_.SetAsFloat(value); });
}

Status TQMFieldAdapter::GetAsBoolean(bool& value) {
    return Guarded(nullptr, [&] { value = field_.AsBoolean(); });
}

Status TQMFieldAdapter::SetAsBoolean(bool value) {
    return Guarded(nullptr, [&] { field_.SetAsBoolean(value); });
}

}  // namespace qm
