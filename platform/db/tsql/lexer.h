#pragma once
// Tokens of a T-SQL batch. Blanks, line breaks and comments separate tokens; every token keeps
// its place in the batch so that statements can be cut out of the text unchanged.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm::tsql {

enum class TokenKind : uint8_t {
    Word,            // identifier or keyword
    Variable,        // @name
    SystemVariable,  // @@name
    Param,           // :name
    Number,
    String,      // 'text' or N'text'
    QuotedName,  // "name" or [name]
    Symbol,      // punctuation and operators: ( ) , ; = < > <= >= <> != + - * / . ::
    End,
};

struct Token {
    TokenKind kind = TokenKind::End;
    uint32_t pos = 0;  // byte offset in the batch
    uint32_t len = 0;
    bool national = false;  // N'...'

    std::string_view Text(std::string_view batch) const { return batch.substr(pos, len); }
};

// Tokens of the batch followed by one End token. Raises DbError for an unclosed string,
// quoted name or comment.
std::vector<Token> Tokenize(std::string_view batch);

// The value of a String token (quotes removed, doubled quotes made single).
std::string StringValue(const Token& token, std::string_view batch);
// The name of a Variable (with "@"), Param (without ":"), Word or QuotedName token.
std::string_view NameOf(const Token& token, std::string_view batch);

bool IsWord(const Token& token, std::string_view batch, std::string_view word);
bool IsSymbol(const Token& token, std::string_view batch, std::string_view symbol);

}  // namespace qm::tsql
