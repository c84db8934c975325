#pragma once
// Record documents: the XML a window hands to a stored procedure. Under the root "Root" one
// element per table ("VAA", "VAE1"), under it one element per row ("Ie" or "Item") with one
// attribute per field that is not null, the value in its text form.

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/result_set.h"
#include "platform/text/variant.h"

namespace qm::host {

// Refuses a record the procedure cannot store: raises qm::Error "<why>，未能保存。".
[[noreturn]] void Refuse(const std::string& why);

struct RecordField {
    std::string name;
    std::string text;
};
using RecordRow = std::vector<RecordField>;

// The rows of the first of `sections` found under the root, in document order. Raises
// qm::Error (a Chinese text naming the fault) for text that is not well-formed XML, a root
// other than "Root", none of the sections, an element under the section that is not a row, or
// a field named twice in one row (names compared in any case).
std::vector<RecordRow> ReadRecordRows(std::string_view xml,
                                      std::initializer_list<std::string_view> sections);

// Every section under the root by its upper-case name, with its rows (none for an empty
// element). Raises as ReadRecordRows does, and for a section named twice.
std::map<std::string, std::vector<RecordRow>, std::less<>> ReadRecordSections(
    std::string_view xml);

// A field's text as a value of the column: integers, money, numbers and dates parsed (dates
// also as "yyyy-mm-dd hh:nn:ss:zzz"), texts checked against the column's size in characters.
// Blank text gives null for every column that is not text. Raises qm::Error naming the field
// and its text when the text does not convert or does not fit.
Variant RecordFieldValue(const ColumnInfo& column, const RecordField& field);

}  // namespace qm::host
