/*
 * Splits a T-SQL batch into tokens that hold a kind, an offset and a length into the batch text
 * rather than copies of it, and ends the list with an End token. Whitespace, control bytes and
 * comments yield no tokens; strings, quoted names, variables, parameters, numbers, words and
 * symbols each yield one. The helpers below read a token's meaning back out of the same batch
 * text, so a token is only usable together with the text it was cut from. Unclosed strings, names
 * or comments are reported through ThrowStatementError.
 */
#include "platform/db/tsql/lexer.h"

#include "platform/db/db_error.h"
#include "platform/text/strings.h"

namespace qm::tsql {
namespace {

bool NameStart(unsigned char c) {
    // Bytes of 0x80 and above count as name starts, so multibyte UTF-8 characters stay inside one
    // word.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '#' || c >= 0x80;
}
bool NameChar(unsigned char c) {
    // '$' and '@' may continue a name but never begin a Word token.
    return NameStart(c) || (c >= '0' && c <= '9') || c == '$' || c == '@';
}
bool Digit(char c) { return c >= '0' && c <= '9'; }

std::string Excerpt(std::string_view batch, size_t pos) {
    return std::string(LeftChars(batch.substr(pos), 40));
}

}  // namespace

std::vector<Token> Tokenize(std::string_view s) {
    std::vector<Token> out;
    size_t i = 0;
    const size_t n = s.size();
    auto push = [&](TokenKind kind, size_t start, size_t end, bool national = false) {
        out.push_back(Token{kind, static_cast<uint32_t>(start), static_cast<uint32_t>(end - start),
                            national});
    };
    // Returns the position just past the closing character; a doubled closing character is an
    // escape, so in 'it''s' the scan goes on past the pair.
    auto quoted = [&](size_t start, char close) {
        size_t j = start + 1;
        for (; j < n; ++j) {
            if (s[j] != close) continue;
            if (j + 1 < n && s[j + 1] == close) {
                ++j;
                continue;
            }
            return j + 1;
        }
        if (close == '\'')
            ThrowStatementError("Unclosed quotation mark after the character string '" +
                                Excerpt(s, start + 1) + "'.");
        ThrowStatementError("Unclosed quoted name: " + Excerpt(s, start));
    };
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c <= ' ') {
            ++i;
        } else if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            size_t eol = s.find('\n', i);
            i = eol == std::string_view::npos ? n : eol + 1;
        } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            int depth = 0;
            size_t j = i;
            do {
                if (j + 1 < n && s[j] == '/' && s[j + 1] == '*') {
                    ++depth;
                    j += 2;
                } else if (j + 1 < n && s[j] == '*' && s[j + 1] == '/') {
                    --depth;
                    j += 2;
                } else if (j < n) {
                    ++j;
                } else {
                    ThrowStatementError("Missing end comment mark '*/'.");
                }
            } while (depth > 0);
            i = j;
        } else if (c == '\'') {
            size_t end = quoted(i, '\'');
            push(TokenKind::String, i, end);
            i = end;
        } else if ((c == 'N' || c == 'n') && i + 1 < n && s[i + 1] == '\'') {
            size_t end = quoted(i + 1, '\'');
            push(TokenKind::String, i, end, true);
            i = end;
        } else if (c == '"') {
            size_t end = quoted(i, '"');
            push(TokenKind::QuotedName, i, end);
            i = end;
        } else if (c == '[') {
            size_t end = quoted(i, ']');
            push(TokenKind::QuotedName, i, end);
            i = end;
        } else if (c == '@') {
            size_t start = i;
            // "@@" begins a system variable such as @@TRANCOUNT; a single "@" begins a user
            // variable, and both keep the marks in their text.
            bool system = i + 1 < n && s[i + 1] == '@';
            i += system ? 2 : 1;
            while (i < n && NameChar(static_cast<unsigned char>(s[i]))) ++i;
            push(system ? TokenKind::SystemVariable : TokenKind::Variable, start, i);
        } else if (c == ':' && i + 1 < n && s[i + 1] != '#' &&
                   NameStart(static_cast<unsigned char>(s[i + 1]))) {
            // Parameter names are letters, digits and "_", as the parameter parser reads them.
            size_t start = i++;
            // Unlike words, a parameter name stops at '#', '$' and '@'. "::" never reaches this
            // branch, since ':' cannot start a name, and becomes a Symbol instead.
            while (i < n && (NameStart(static_cast<unsigned char>(s[i])) || Digit(s[i])) &&
                   s[i] != '#')
                ++i;
            push(TokenKind::Param, start, i);
        } else if (Digit(static_cast<char>(c)) || (c == '.' && i + 1 < n && Digit(s[i + 1]))) {
            size_t start = i;
            while (i < n && Digit(s[i])) ++i;
            if (i < n && s[i] == '.') {
                ++i;
                while (i < n && Digit(s[i])) ++i;
            }
            // The exponent is taken only when digits follow, so "1e" yields the Number "1"
            // followed by the Word "e".
            if (i < n && (s[i] == 'e' || s[i] == 'E')) {
                size_t j = i + 1;
                if (j < n && (s[j] == '+' || s[j] == '-')) ++j;
                if (j < n && Digit(s[j])) {
                    i = j;
                    while (i < n && Digit(s[i])) ++i;
                }
            }
            push(TokenKind::Number, start, i);
        } else if (NameStart(c)) {
            size_t start = i;
            while (i < n && NameChar(static_cast<unsigned char>(s[i]))) ++i;
            push(TokenKind::Word, start, i);
        } else {
            // Two-character operators become one Symbol; any other byte becomes a one-character
            // Symbol.
            static constexpr std::string_view kPairs[] = {
                "<=", ">=", "<>", "!=", "!<", "!>", "||", "::"};
            size_t len = 1;
            for (std::string_view p : kPairs)
                if (s.substr(i, 2) == p) len = 2;
            push(TokenKind::Symbol, i, i + len);
            i += len;
        }
    }
    // The End token sits at offset n with length zero and marks where the tokens stop.
    out.push_back(Token{TokenKind::End, static_cast<uint32_t>(n), 0, false});
    return out;
}

// Expects a String token: removes the N prefix if present, then both quotes, then turns each ''
// into '.
std::string StringValue(const Token& token, std::string_view batch) {
    std::string_view t = token.Text(batch);
    if (token.national) t.remove_prefix(1);
    t = t.substr(1, t.size() - 2);
    return ReplaceAll(t, "''", "'");
}

// Param tokens lose the ':', and quoted names lose their outer quotes or brackets; any other
// token, including variables with their '@', is returned as written.
std::string_view NameOf(const Token& token, std::string_view batch) {
    std::string_view t = token.Text(batch);
    switch (token.kind) {
        case TokenKind::Param:
            return t.substr(1);
        case TokenKind::QuotedName:
            return t.substr(1, t.size() - 2);
        default:
            return t;
    }
}

bool IsWord(const Token& token, std::string_view batch, std::string_view word) {
    return token.kind == TokenKind::Word && SameText(token.Text(batch), word);
}

bool IsSymbol(const Token& token, std::string_view batch, std::string_view symbol) {
    return token.kind == TokenKind::Symbol && token.Text(batch) == symbol;
}

}  // namespace qm::tsql
