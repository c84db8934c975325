#pragma once
// Parameters of a query: the ":name" marks of its text, each with a type, a size, a value and a
// direction. Output values of a batch come back into the parameter of the same name.

#include <string>
#include <string_view>
#include <vector>

#include "platform/db/param_type.h"
#include "platform/text/variant.h"

namespace qm {

enum class ParamDirection : uint8_t { Input, Output, InputOutput, ReturnValue };

class Param {
public:
    explicit Param(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    ParamType DataType() const { return type_; }
    void SetDataType(ParamType type) { type_ = type; }
    // Characters (texts) or bytes; informative for the statement, never cuts a value.
    int Size() const { return size_; }
    void SetSize(int size) { size_ = size; }
    ParamDirection Direction() const { return direction_; }
    void SetDirection(ParamDirection direction) { direction_ = direction; }

    const Variant& Value() const { return value_; }
    // Assigning a non-null value also gives the parameter the value's type, as the dataset
    // layer does; set DataType afterwards to send it as another type.
    void SetValue(Variant value);
    // Stores a value returned by the database, converted to the parameter's type when it has one.
    void SetReturnedValue(const Variant& value);

    // The value as it is sent: converted to DataType. Raises ConvertError when it does not convert.
    Variant BoundValue() const;

private:
    std::string name_;
    ParamType type_ = ParamType::Unknown;
    int size_ = 0;
    ParamDirection direction_ = ParamDirection::Input;
    Variant value_;
};

class Params {
public:
    // Replaces the list by one input parameter per name, in order, with no value.
    void Assign(const std::vector<std::string>& names);
    void Clear() { items_.clear(); }
    Param& Add(std::string name);

    int Count() const { return static_cast<int>(items_.size()); }
    Param& operator[](int index) { return items_.at(index); }
    const Param& operator[](int index) const { return items_.at(index); }
    // Names match in any case. ParamByName raises Error "Parameter 'X' not found".
    Param* Find(std::string_view name);
    const Param* Find(std::string_view name) const;
    Param& ParamByName(std::string_view name);

    std::vector<Param>::iterator begin() { return items_.begin(); }
    std::vector<Param>::iterator end() { return items_.end(); }
    std::vector<Param>::const_iterator begin() const { return items_.begin(); }
    std::vector<Param>::const_iterator end() const { return items_.end(); }

private:
    std::vector<Param> items_;
};

// The names of the ":name" marks of a statement text, each once, in order of first appearance.
// Marks inside quoted strings, quoted names and comments do not count, nor does "::".
std::vector<std::string> ParseParamNames(std::string_view text);

}  // namespace qm
