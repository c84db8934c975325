#pragma once
// Services several windows need that belong to no one table: new keys and sequence values from
// the database's own tables, the pinyin and five-stroke abbreviations of names, the capital
// form of money amounts, splitting of delimited texts and hexadecimal texts.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frame/TQmApplication.h"
#include "platform/db/query.h"
#include "platform/text/currency.h"

namespace qm {

// Abbreviation modes of GetIMEAbbr.
inline constexpr int32_t kIMEPinyin = 1;  // initials of the pinyin syllables (ABBRP columns)
inline constexpr int32_t kIMEWubi = 2;    // five-stroke codes (ABBRW columns)

class TCommonUtil {
public:
    explicit TCommonUtil(TQmApplication& app) : app_(app) {}

    // A new key of the column from Core_NewID, run on `query` (a parameter-parsing query on
    // the main connection, owned by the caller); the query is closed afterwards.
    int32_t NewID(Query& query, const std::string& object_name, const std::string& col_name);
    // The next value of the column's sequence. The first call for a column defines the
    // sequence and seeds it with the column's current maximum. `object_name` and `col_name`
    // are pasted into a statement: they come from code, never from input.
    int32_t NextSequence(Query& query, const std::string& object_name, const std::string& col_name);

    // The host's abbreviation of a name: kIMEPinyin or kIMEWubi.
    std::string GetIMEAbbr(const std::string& text, int32_t mode, bool flag = false);
    // The host's money text; mode 2 gives the capital Chinese form.
    std::string FormatMoneyText(int32_t mode, Currency value);

    // Items of a delimited text: none for an empty text; every piece, possibly empty, is an
    // item, so a text ending with the delimiter ends with an empty item. Multi-byte characters
    // are never cut.
    static std::vector<std::string> SplitString(std::string_view text, char delimiter);
    // Two upper-case hexadecimal digits per byte (of the text's Chinese code page bytes).
    static std::string StreamToHex(std::span<const uint8_t> stream);
    static std::string TextToHex(std::string_view text);
    // The text of pairs of hexadecimal digits; ends before the first pair that is not one.
    static std::string HexToText(std::string_view hex);

private:
    TQmApplication& app_;
};

// The single instance, from library load to unload.
TCommonUtil& CommonUtil();

}  // namespace qm
