#pragma once
// One field of a memory table offered to host dialogs as IQMField. The adapter does not own
// the field: it lives as long as the host holds it, and the field must outlive that.

#include "api/dataset.h"
#include "platform/memtable/field.h"

namespace qm {

class TQMFieldAdapter : public RefObject<IQMField> {
public:
    explicit TQMFieldAdapter(Field& field) : field_(field) {}

    // Every method answers kFail when the field raises (a value that does not convert, a
    // table not in edit state).
    Status GetFieldName(std::string& name) override;
    Status GetDataType(int32_t& type) override;
    Status GetSize(int32_t& size) override;
    Status GetFieldNo(int32_t& number) override;
    Status GetValue(Variant& value) override;
    Status SetValue(const Variant& value) override;
    Status GetAsString(std::string& text) override;
    Status SetAsString(const std::string& text) override;
    Status GetIsNull(bool& is_null) override;
    Status GetAsInteger(int32_t& value) override;
    Status SetAsInteger(int32_t value) override;
    Status GetAsFloat(double& value) override;
    Status SetAsFloat(double value) override;
    Status GetAsBoolean(bool& value) override;
    Status SetAsBoolean(bool value) override;

    Field& GetFieldObject() const { return field_; }

private:
    Field& field_;
};

}  // namespace qm
