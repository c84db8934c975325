/*
 * Database helpers that run on a caller's query, plus thin wrappers. NewID calls the stored
 * procedure Core_NewID. NextSequence finds or creates the sequence-object row and the sequence row
 * for a table column, then takes the next value from Core_Sequences_NextVal. Every statement runs
 * on the one query passed in, and each method leaves that query closed. The text, money and hex
 * methods forward to the application or to the qm functions, and CommonUtil holds one instance
 * made on first call.
 */
#include "data/TCommonUtil.h"

#include "platform/text/hex.h"
#include "platform/text/strings.h"

namespace qm {
namespace {

// Closes the query however the statements on it end.
class CloseAfter {
public:
    // The destructor closes the query whether the method returns or raises.
    explicit CloseAfter(Query& query) : query_(query) {}
    ~CloseAfter() { query_.Close(); }

private:
    Query& query_;
};

}  // namespace

int32_t TCommonUtil::NewID(Query& query, const std::string& object_name,
                           const std::string& col_name) {
    CloseAfter close(query);
    query.SetSQL(
        "declare @Value int\r\n"
        "exec Core_NewID :ObjectName, :ColName, @Value out\r\n"
        "select @Value Value");
    // Both names go as string parameters of size 128.
    for (auto [name, value] : {std::pair{"ObjectName", &object_name}, {"ColName", &col_name}}) {
        Param& p = query.ParamByName(name);
        p.SetValue(Variant(*value));
        p.SetDataType(ParamType::String);
        p.SetSize(128);
    }
    query.Open();
    // The procedure's output parameter comes back as the single column Value of the final select.
    return query.FieldByName("Value").AsInteger();
}

int32_t TCommonUtil::NextSequence(Query& query, const std::string& object_name,
                                  const std::string& col_name) {
    // The same query serves every step; NewID, called below, closes it itself before the insert
    // reuses it.
    CloseAfter close(query);
    query.SetSQL(
        "Select ID, Code, ObjectName, ColName, Description, MinValue, MaxValue  From "
        "Core_SequenceObjects Where ObjectName = :ObjectName And ColName = :ColName");
    query.ParamByName("ObjectName").SetValue(Variant(object_name));
    query.ParamByName("ColName").SetValue(Variant(col_name));
    query.Open();

    int32_t id = 0;
    // A column without a sequence object gets one, with a new ID from NewID, a blank code and
    // description, and the range 1 to 999999999.
    if (query.IsEmpty()) {
        id = NewID(query, "Core_SequenceObjects", "ID");
        query.SetSQL(
            "Insert Into Core_SequenceObjects(ID, Code, ObjectName, ColName, Description, "
            "MinValue, MaxValue) Values(:ID, :Code, :ObjectName, :ColName, :Description, "
            ":MinValue, :MaxValue)");
        query.ParamByName("ID").SetValue(Variant(id));
        query.ParamByName("Code").SetValue(Variant(" "));
        query.ParamByName("ObjectName").SetValue(Variant(object_name));
        query.ParamByName("ColName").SetValue(Variant(col_name));
        query.ParamByName("Description").SetValue(Variant(" "));
        query.ParamByName("MinValue").SetValue(Variant(1));
        query.ParamByName("MaxValue").SetValue(Variant(999999999));
        query.ExecSQL();
    } else {
        id = query.FieldByName("ID").AsInteger();
    }

    query.SetSQL("Select ID, Value From Core_Sequences Where ID = :ID");
    query.ParamByName("ID").SetValue(Variant(id));
    query.Open();
    if (query.IsEmpty()) {
        // A new sequence continues after the values the column already holds.
        query.SetSQL("Select Max(" + col_name + ") As Value From " + object_name);
        query.Open();
        // With no rows the seed is 1; otherwise it is the column's maximum, for example 41 when
        // the highest stored value is 41.
        int32_t seed = query.IsEmpty() ? 1 : query.FieldByName("Value").AsInteger();
        query.SetSQL("Insert Into Core_Sequences(ID, Value) Values(:ID, :Value)");
        query.ParamByName("ID").SetValue(Variant(id));
        query.ParamByName("Value").SetValue(Variant(seed));
        query.ExecSQL();
    }

    query.SetSQL(
        "declare @Value int\r\n"
        "Exec Core_Sequences_NextVal :ID, @Value out\r\n"
        "select @Value Value");
    query.ParamByName("ID").SetValue(Variant(id));
    query.Open();
    return query.FieldByName("Value").AsInteger();
}

// These wrappers add nothing of their own: the first two go to the application object, the rest to
// the qm functions of the same names.
std::string TCommonUtil::GetIMEAbbr(const std::string& text, int32_t mode, bool flag) {
    return app_.GetIMEAbbr(text, mode, flag);
}

std::string TCommonUtil::FormatMoneyText(int32_t mode, Currency value) {
    return app_.FormatMoneyText(mode, value);
}

std::vector<std::string> TCommonUtil::SplitString(std::string_view text, char delimiter) {
    return qm::SplitString(text, delimiter);
}

std::string TCommonUtil::StreamToHex(std::span<const uint8_t> stream) {
    return qm::StreamToHex(stream);
}

std::string TCommonUtil::TextToHex(std::string_view text) { return qm::TextToHex(text); }

std::string TCommonUtil::HexToText(std::string_view hex) { return qm::HexToText(hex); }

TCommonUtil& CommonUtil() {
    // Built on the first call with the application object and kept for the rest of the program.
    static TCommonUtil instance(QmApplication());
    return instance;
}

}  // namespace qm
