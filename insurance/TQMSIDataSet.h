#pragma once
// The records admission exchanges with the insurance component: each owns one memory table with
// a fixed field list and writes its rows into, or reads them back from, a host XML document at
// a fixed path (one `Ie` element per row, one attribute per non-null field after RecordID).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "api/xml.h"
#include "platform/memtable/memtable.h"

namespace qm {

class TQMSIDataSet {
public:
    explicit TQMSIDataSet(std::string default_path = "/Root/Data");
    virtual ~TQMSIDataSet() = default;
    TQMSIDataSet(const TQMSIDataSet&) = delete;
    TQMSIDataSet& operator=(const TQMSIDataSet&) = delete;

    // Writes every row under `path` (the default path when empty), creating the node.
    virtual void WriteXML(IQMXMLDocument& document, const std::string& path = {});
    // Replaces the rows with the `Ie` children of `path`; a missing node leaves the table empty.
    // An attribute whose text does not fit its field raises the field's name and the text.
    virtual void ReadXML(IQMXMLDocument& document, const std::string& path = {});

    void Edit() { table_.Edit(); }
    void EmptyTable() { table_.EmptyTable(); }
    Field& FieldByName(const std::string& name) const { return table_.FieldByName(name); }
    const std::vector<Field*>& Fields() const { return table_.Fields(); }
    void Post() { table_.Post(); }
    void SetActive(bool active) { table_.SetActive(active); }
    MemTable& Table() { return table_; }
    const std::string& DefaultPath() const { return default_path_; }

protected:
    struct FieldSpec {
        const char* name;
        FieldType type;
        int size = 0;
    };
    // Declares the fields in order and opens the table.
    void DefineFields(const std::vector<FieldSpec>& fields);

    MemTable table_;

private:
    std::string default_path_;
};

// The insurance registration of a visit (table IAR1).
class TIAR1Helper : public TQMSIDataSet {
public:
    TIAR1Helper();

    int32_t IAA01() const;
    std::string IAK05() const;
    int32_t IAR01() const;
    std::string IAR13() const;
    int32_t IAR32() const;
    int32_t VAA07() const;
    // Setters need the table in edit state.
    void SetACF01(int32_t value);
    void SetIAR32(int32_t value);
    void SetVAA01(int32_t value);
    void SetVAA07(int32_t value);

    // Stores the record through script 2194 (Memo cleared first) and takes the IAR01 it answers.
    void Save();
};

// The person asking the insurance component; one blank row from the start.
class TPersonalInfo : public TQMSIDataSet {
public:
    TPersonalInfo();

    int32_t Location() const;
    std::string PtName() const;
    int32_t Sex() const;
    Variant BirthDay() const;
    int32_t Age() const;
    std::string IDNumber() const;
    std::string Folk() const;
    std::string Address() const;
    std::string PtType() const;
    void SetIDNumber(const std::string& value);
    void SetLocation(int32_t value);
    void SetPtName(const std::string& value);
    void SetPtType(const std::string& value);
};

// Diagnoses of a stay.
class TInptVAO1Data : public TQMSIDataSet {
public:
    TInptVAO1Data();
};

// One inpatient stay as the insurance centre reads it.
class TInptRegInfo : public TQMSIDataSet {
public:
    TInptRegInfo();

    // Fills the record from script 2239; nothing when it already holds that stay. Raises
    // "无效的住院就诊ID，VAE01=%d" when the stay does not exist.
    void LoadStay(int32_t vae01);
    TInptVAO1Data& Diagnoses() { return *diagnoses_; }

private:
    std::unique_ptr<TInptVAO1Data> diagnoses_;
};

// The settings dictionary of an insurance institution (IAJ1): category, item, value.
class TIAJ1Reader {
public:
    TIAJ1Reader();

    MemTable& Table() { return table_; }
    // Replaces the rows with those of "/Root/IAJ1".
    void ReadXML(IQMXMLDocument& document);
    // IAJ05 of the row with IAJ03 = category and IAJ04 = item (case ignored); empty when none.
    std::string Lookup(const std::string& category, const std::string& item);
    std::string LookupDef(const std::string& category, const std::string& item,
                          const std::string& fallback);

private:
    MemTable table_{"kbm_IAJ1"};
};

// Copies every field of `from`'s current row into `to`'s current row (in edit state) where a
// writable field of that name exists; `non_null_only` skips the fields that are null.
void CopyMatchingFields(const MemTable& from, MemTable& to, bool non_null_only);

// Rows of the element at `path` read into `table` by attribute name (the shared reader of the
// records above).
void ReadRowsFromXML(MemTable& table, IQMXMLDocument& document, const std::string& path);

}  // namespace qm
