#pragma once
// The filter language of memory tables, compiled once against a table's fields.
//
//   expr       := or ; or := and {"or" and} ; and := not {"and" not}
//   not        := "not" not | "(" expr ")" | comparison
//   comparison := operand op operand | operand ["not"] "like" text
//               | operand "is" ["not"] "null" | boolean-field
//   op         := "=" | "<>" | "!=" | "<" | ">" | "<=" | ">="
//   operand    := field | [field name] | number | -number | 'text' ('' for a quote)
//               | "null" | "true" | "false"
//
// Keywords and field names are case-insensitive; text comparisons and `like` fold ASCII case.
// `like`: "%" any run of characters, "_" exactly one character; a field that is not text is
// matched on its text form.
// Null: "F = null" and "F is null" hold when F is null, "F <> null" and "F is not null" when it is
// not. A null field never satisfies a comparison with a value (so "F <> 5" is false for a null F)
// and never matches a `like`; "not" simply negates, so "not F = 0" holds for a null F.
// Literals are converted once, at compile time, to the type of the field they meet: "VAE44 =
// '1'" compares integers, "VAA12 >= '2024-01-01'" compares dates; a literal that does not convert
// is an error. A number compared with a text field compares as the number's text as written.
// An empty or blank text matches every record. "not" and parentheses nest at most 128 deep.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

class Column;
class Field;

class FilterExpr {
public:
    // Raises Error naming the problem: an unknown field, an unexpected or missing token (with
    // its character position, counted from 1), or a literal that does not fit its field.
    // The columns must stay in place while the expression is used.
    static std::unique_ptr<FilterExpr> Compile(std::string_view text,
                                               const std::vector<Field*>& fields,
                                               const std::vector<Column>& columns);
    ~FilterExpr();

    bool Matches(uint32_t row) const;
    // Keeps, in order, the rows of `rows` that match.
    void Select(std::vector<uint32_t>& rows) const;
    const std::string& Text() const { return text_; }

    struct Node;

private:
    FilterExpr() = default;
    std::string text_;
    std::unique_ptr<Node> root_;
};

}  // namespace qm
