/*
 * UTF-8 helpers that step through text one code point at a time with NextCharEnd. They also trim
 * by byte and compare or map case, either by ASCII bytes or through ICU. SubChars, LeftChars and
 * RightChars count NextCharEnd steps and return views into the caller's text, valid only while
 * that text lives. The Unicode case functions take an ASCII shortcut and otherwise use a
 * per-thread root-locale ICU case map.
 */
#include "platform/text/strings.h"

#include <unicode/ucasemap.h>

#include <algorithm>
#include <memory>

#include "platform/text/error.h"

namespace qm {
namespace {

// UTF-8 continuation bytes have the form 10xxxxxx.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Covers space and every control byte from 0x00; bytes from 0x80 up never count, so trimming
// cannot cut a multi-byte character.
bool IsBlank(unsigned char c) { return c <= 0x20; }

// Subtracting 32 maps 'a' (0x61) to 'A' (0x41).
char AsciiUpperChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
char AsciiLowerChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

struct CaseMapCloser {
    void operator()(UCaseMap* map) const { ucasemap_close(map); }
};

// One root-locale case map per thread; opening one costs more than mapping a short name.
const UCaseMap* RootCaseMap() {
    // Opened on first use in each thread. If opening throws, the variable stays uninitialized and
    // the next call retries.
    thread_local std::unique_ptr<UCaseMap, CaseMapCloser> map = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<UCaseMap, CaseMapCloser> m(ucasemap_open("", 0, &status));
        if (U_FAILURE(status))
            throw Error(std::string("大小写转换初始化失败: ") + u_errorName(status));
        return m;
    }();
    return map.get();
}

using Utf8CaseFunction = int32_t (*)(const UCaseMap*, char*, int32_t, const char*, int32_t,
                                     UErrorCode*);

std::string MapCase(std::string_view text, Utf8CaseFunction fn) {
    // Case mapping can lengthen text. On overflow ICU returns the length it needs, and the second
    // attempt uses exactly that size. If that attempt fails too, the loop ends and raises.
    std::string out(text.size() + 8, '\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode status = U_ZERO_ERROR;
        int32_t len = fn(RootCaseMap(), out.data(), static_cast<int32_t>(out.size()), text.data(),
                         static_cast<int32_t>(text.size()), &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            out.assign(static_cast<size_t>(len), '\0');
            continue;
        }
        if (U_FAILURE(status))
            throw ConvertError(std::string("大小写转换失败: ") + u_errorName(status));
        out.resize(static_cast<size_t>(len));
        return out;
    }
    throw ConvertError("大小写转换失败");
}

}  // namespace

size_t NextCharEnd(std::string_view text, size_t pos) {
    auto lead = static_cast<unsigned char>(text[pos]);
    // The lead byte gives the expected length: 0xE4 expects 3 bytes. A stray continuation byte
    // (below 0xC0) or a byte from 0xF8 counts as one character. The loop stops at a byte that is
    // not a continuation, so "E4 41" gives E4 alone, then 'A'. The caller must keep pos <
    // text.size().
    size_t want = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : 1;
    size_t end = pos + 1;
    while (end < text.size() && end - pos < want &&
           IsContinuation(static_cast<unsigned char>(text[end])))
        ++end;
    return end;
}

size_t CharCount(std::string_view text) {
    size_t count = 0;
    for (size_t pos = 0; pos < text.size(); pos = NextCharEnd(text, pos)) ++count;
    return count;
}

size_t CharOffset(std::string_view text, size_t chars) {
    size_t pos = 0;
    // Stops at the end of the text, so asking past the last character yields text.size().
    for (; chars > 0 && pos < text.size(); --chars) pos = NextCharEnd(text, pos);
    return pos;
}

std::string_view SubChars(std::string_view text, size_t start, size_t count) {
    size_t begin = CharOffset(text, start);
    std::string_view rest = text.substr(begin);
    // npos means the rest of the text; otherwise characters are counted again from the new
    // beginning.
    return rest.substr(0, count == std::string_view::npos ? rest.size() : CharOffset(rest, count));
}

std::string_view LeftChars(std::string_view text, size_t count) {
    return text.substr(0, CharOffset(text, count));
}

std::string_view RightChars(std::string_view text, size_t count) {
    size_t total = CharCount(text);
    // Walks the text twice. For "中文ab" (4 characters) and count 2, the offset of character 2 is
    // byte 6, giving "ab".
    return total <= count ? text : text.substr(CharOffset(text, total - count));
}

std::string_view TrimLeft(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(static_cast<unsigned char>(text[i]))) ++i;
    return text.substr(i);
}

std::string_view TrimRight(std::string_view text) {
    size_t n = text.size();
    while (n > 0 && IsBlank(static_cast<unsigned char>(text[n - 1]))) --n;
    return text.substr(0, n);
}

std::string_view Trim(std::string_view text) { return TrimRight(TrimLeft(text)); }

std::string AsciiUpper(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), AsciiUpperChar);
    return out;
}

std::string AsciiLower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), AsciiLowerChar);
    return out;
}

int CompareText(std::string_view a, std::string_view b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Both sides are upper-cased and compared as unsigned bytes, so '_' (0x5F) sorts after
        // letters and non-ASCII bytes after all ASCII. A shorter prefix sorts first: "AB" < "abc".
        auto ca = static_cast<unsigned char>(AsciiUpperChar(a[i]));
        auto cb = static_cast<unsigned char>(AsciiUpperChar(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool SameText(std::string_view a, std::string_view b) {
    // Different sizes can never be equal, so they are rejected before any byte is compared.
    return a.size() == b.size() && CompareText(a, b) == 0;
}

size_t SameTextHash::operator()(std::string_view name) const {
    size_t h = 14695981039346656037ull;  // FNV-1a over the upper-cased bytes
    // Hashing the upper-cased bytes gives equal hashes to names SameText calls equal, which an
    // unordered container using SameTextEqual requires.
    for (char c : name) h = (h ^ static_cast<unsigned char>(AsciiUpperChar(c))) * 1099511628211ull;
    return h;
}

bool StartsText(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

std::string UpperCase(std::string_view text) {
    // On pure ASCII this gives the same result as ICU without needing the case map.
    return IsAscii(text) ? AsciiUpper(text) : MapCase(text, ucasemap_utf8ToUpper);
}

std::string LowerCase(std::string_view text) {
    return IsAscii(text) ? AsciiLower(text) : MapCase(text, ucasemap_utf8ToLower);
}

std::string FoldCase(std::string_view text) {
    return IsAscii(text) ? AsciiLower(text) : MapCase(text, ucasemap_utf8FoldCase);
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }

bool EndsWith(std::string_view text, std::string_view suffix) { return text.ends_with(suffix); }

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    // An empty pattern would match everywhere without advancing, so the text is returned
    // unchanged.
    if (from.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    // The search resumes in the input after each hit, so replaced text is never searched again:
    // ("aaa", "aa", "a") gives "aa".
    for (size_t hit; (hit = text.find(from, pos)) != std::string_view::npos;
         pos = hit + from.size()) {
        out.append(text, pos, hit - pos);
        out.append(to);
    }
    out.append(text, pos);
    return out;
}

std::vector<std::string> SplitString(std::string_view text, char delimiter) {
    std::vector<std::string> items;
    if (text.empty()) return items;
    size_t start = 0;
    for (size_t pos = 0; pos < text.size();) {
        size_t end = NextCharEnd(text, pos);
        // A delimiter counts only where it stands as a one-byte character.
        if (end == pos + 1 && text[pos] == delimiter) {
            items.emplace_back(text.substr(start, pos - start));
            start = end;
        }
        pos = end;
    }
    // The piece after the last delimiter is always added, which yields the empty last item for
    // "a;b;".
    items.emplace_back(text.substr(start));
    return items;
}

}  // namespace qm
