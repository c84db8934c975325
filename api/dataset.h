#pragma once
// A field and a dataset seen through interfaces: the module exposes its tables to host dialogs
// this way, and the host answers queries and picked rows in the same shape.

#include <cstdint>
#include <string>

#include "api/interface.h"
#include "platform/text/variant.h"

namespace qm {

class IQMField : public IInterface {
public:
    using Base = IInterface;
    static constexpr Guid kIid = Guid::FromText("{34C7742C-81E3-46CA-953C-B2D55B547CFC}");

    virtual Status GetFieldName(std::string& name) = 0;
    // The field type number of the dataset layer.
    virtual Status GetDataType(int32_t& type) = 0;
    virtual Status GetSize(int32_t& size) = 0;
    virtual Status GetFieldNo(int32_t& number) = 0;
    virtual Status GetValue(Variant& value) = 0;
    virtual Status SetValue(const Variant& value) = 0;
    virtual Status GetAsString(std::string& text) = 0;
    virtual Status SetAsString(const std::string& text) = 0;
    virtual Status GetIsNull(bool& is_null) = 0;
    virtual Status GetAsInteger(int32_t& value) = 0;
    virtual Status SetAsInteger(int32_t value) = 0;
    virtual Status GetAsFloat(double& value) = 0;
    virtual Status SetAsFloat(double value) = 0;
    virtual Status GetAsBoolean(bool& value) = 0;
    virtual Status SetAsBoolean(bool value) = 0;
};

class IQMDataSet : public IInterface {
public:
    using Base = IInterface;
    static constexpr Guid kIid = Guid::FromText("{A64253A4-4411-42B4-AF83-383008D7895D}");

    virtual Status GetActive(bool& active) = 0;
    virtual Status GetFilter(std::string& filter) = 0;
    virtual Status SetFilter(const std::string& filter) = 0;
    virtual Status GetFiltered(bool& filtered) = 0;
    virtual Status SetFiltered(bool filtered) = 0;
    // Statement text; only a query has one (others answer empty and ignore the setter).
    virtual Status GetSQL(std::string& sql) = 0;
    virtual Status SetSQL(const std::string& sql) = 0;
    virtual Status GetRecNo(int32_t& rec_no) = 0;
    virtual Status SetRecNo(int32_t rec_no) = 0;
    virtual Status GetField(int32_t index, ComPtr<IQMField>& field) = 0;
    virtual Status GetFieldValue(const std::string& name, Variant& value) = 0;
    virtual Status SetFieldValue(const std::string& name, const Variant& value) = 0;
    virtual Status GetRecordCount(int32_t& count) = 0;
    virtual Status Open() = 0;
    // Closes the dataset and executes its statement; -1 rows when it is not a query.
    virtual Status ExecSQL(int32_t& rows_affected) = 0;
    virtual Status Append() = 0;
    virtual Status Insert() = 0;
    virtual Status Cancel() = 0;
    virtual Status Close() = 0;
    virtual Status Delete() = 0;
    virtual Status Edit() = 0;
    virtual Status Post() = 0;
    virtual Status DisableControls() = 0;
    virtual Status EnableControls() = 0;
    virtual Status DisableScrollEvents() = 0;
    virtual Status EnableScrollEvents() = 0;
    virtual Status FireScrollEvents() = 0;
    virtual Status First() = 0;
    virtual Status Prior() = 0;
    virtual Status Next() = 0;
    virtual Status Last() = 0;
    virtual Status GetFieldCount(int32_t& count) = 0;
    virtual Status GetEof(bool& eof) = 0;
    virtual Status GetBof(bool& bof) = 0;
    virtual Status IsEmpty(bool& empty) = 0;
    // None when the dataset has no such field (status still kOk).
    virtual Status FieldByName(const std::string& name, ComPtr<IQMField>& field) = 0;
    virtual Status FindField(const std::string& name, ComPtr<IQMField>& field) = 0;
};

// The host's find dialog calls back through this to search the module's grid.
class IQMFindEvent : public IInterface {
public:
    using Base = IInterface;
    static constexpr Guid kIid = Guid::FromText("{D083DD4C-FC1A-47CD-ACF9-D639DD25576C}");

    virtual Status Find(const std::string& text, bool match_case, bool forward,
                        bool current_column_only) = 0;
};

}  // namespace qm
