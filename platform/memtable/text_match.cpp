/*
 * Matches field texts against LIKE patterns, where "%" stands for any run of text and "_" for one
 * character, and provides the folded compare, equality and prefix tests built on the same byte
 * folding. The LikePattern constructor folds the pattern once and sorts it into a shape: patterns
 * without "_" whose "%" signs sit only at the ends become Exact, Prefix, Suffix, Contains or
 * Anything over one literal. Any other pattern is split at "%" into pieces for MatchGeneral.
 * Matches then dispatches on that shape, so one pattern is prepared once and tested against many
 * texts.
 */
#include "platform/memtable/text_match.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/text/strings.h"

namespace qm {

// Answers -1, 0 or 1; the folded path compares unsigned folded bytes and then length, so "ab"
// against "ABC" gives -1.
int CompareFolded(std::string_view a, std::string_view b, bool case_insensitive) {
    if (!case_insensitive) {
        int c = a.compare(b);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        auto x = static_cast<unsigned char>(FoldAscii(a[i]));
        auto y = static_cast<unsigned char>(FoldAscii(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool EqualFolded(std::string_view a, std::string_view b, bool case_insensitive) {
    return a.size() == b.size() && CompareFolded(a, b, case_insensitive) == 0;
}

// StartsFolded("Smith", "SM", true) compares "Sm" with "SM" under folding and answers true.
bool StartsFolded(std::string_view text, std::string_view prefix, bool case_insensitive) {
    return text.size() >= prefix.size() &&
           CompareFolded(text.substr(0, prefix.size()), prefix, case_insensitive) == 0;
}

namespace {

bool HasAsciiLetter(std::string_view s) {
    return std::any_of(s.begin(), s.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

// Matches `piece` (with "_" gaps) at byte `pos` of text; answers the end, or nothing.
std::optional<size_t> MatchPieceAt(std::string_view text, size_t pos, std::string_view piece,
                                   bool fold) {
    // The piece was folded when the pattern was, so only the text byte is folded; "_" skips to the
    // end of the character that begins at pos.
    for (char p : piece) {
        if (pos >= text.size()) return std::nullopt;
        if (p == '_') {
            pos = NextCharEnd(text, pos);
            continue;
        }
        char t = fold ? FoldAscii(text[pos]) : text[pos];
        if (t != p) return std::nullopt;
        ++pos;
    }
    return pos;
}

size_t PieceChars(std::string_view piece) {
    // "_" stands for one character; other bytes of the piece are whole characters in sequence.
    return CharCount(piece);
}

// A byte of the form 10xxxxxx continues a UTF-8 character; a position at or past the end counts as
// a start so the end itself can be a candidate.
bool IsCharStart(std::string_view text, size_t pos) {
    return pos >= text.size() || (static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80;
}

}  // namespace

LikePattern::LikePattern(std::string_view pattern, bool case_insensitive) {
    // Folding is skipped when the pattern has no ASCII letter, which keeps the memchr path in
    // FindContains for patterns such as "%12%".
    fold_ = case_insensitive && HasAsciiLetter(pattern);
    std::string folded(pattern);
    if (fold_) std::transform(folded.begin(), folded.end(), folded.begin(), FoldAscii);

    bool has_gap = folded.find('_') != std::string::npos;
    size_t first = folded.find('%');
    if (first == std::string::npos && !has_gap) {
        shape_ = Shape::Exact;
        literal_ = folded;
        return;
    }
    std::string_view f = folded;
    std::string_view inner = f;
    // "%12%" leaves inner "12" with neither end anchored (Contains), "AB%" gives Prefix, and "%%"
    // leaves inner empty (Anything).
    anchored_start_ = !f.empty() && f.front() != '%';
    while (!inner.empty() && inner.front() == '%') inner.remove_prefix(1);
    anchored_end_ = !f.empty() && f.back() != '%';
    while (!inner.empty() && inner.back() == '%') inner.remove_suffix(1);
    bool inner_plain = inner.find('%') == std::string_view::npos && !has_gap;
    if (inner_plain) {
        literal_ = std::string(inner);
        if (literal_.empty())
            shape_ = Shape::Anything;
        else if (!anchored_start_ && !anchored_end_)
            shape_ = Shape::Contains;
        else if (anchored_start_ && !anchored_end_)
            shape_ = Shape::Prefix;
        else if (!anchored_start_ && anchored_end_)
            shape_ = Shape::Suffix;
        else
            shape_ = Shape::Exact;
        return;
    }
    shape_ = Shape::General;
    // Splits inner at each "%", dropping the empty pieces that "%%" would make: inner "a_%b" gives
    // the pieces "a_" and "b".
    size_t start = 0;
    while (start <= inner.size()) {
        size_t end = inner.find('%', start);
        if (end == std::string_view::npos) end = inner.size();
        if (end > start) pieces_.emplace_back(inner.substr(start, end - start));
        start = end + 1;
    }
}

bool LikePattern::FindContains(std::string_view text) const {
    // Field texts are short (names, numbers, codes) and so is the pattern: the rest of the
    // pattern is compared in place rather than through a library call per candidate.
    const size_t n = literal_.size();
    // The literal is never empty here, since an empty one is the Anything shape; `last` is the
    // last start offset, so "x12" against "12" tries offsets 0 and 1.
    if (text.size() < n) return false;
    const char* t = text.data();
    const char* lit = literal_.data();
    const char first = lit[0];
    const size_t last = text.size() - n;
    if (!fold_) {
        const char* p = t;
        const char* const end = t + last + 1;  // last possible start, exclusive
        while (p < end) {
            // Jumps to the next byte equal to the literal's first byte instead of testing every
            // offset.
            p = static_cast<const char*>(std::memchr(p, first, static_cast<size_t>(end - p)));
            if (!p) return false;
            size_t k = 1;
            while (k < n && p[k] == lit[k]) ++k;
            if (k == n) return true;
            ++p;
        }
        return false;
    }
    // The folded path cannot use memchr, so it tests each start offset, folding each text byte.
    for (size_t i = 0; i <= last; ++i) {
        if (FoldAscii(t[i]) != first) continue;
        size_t k = 1;
        while (k < n && FoldAscii(t[i + k]) == lit[k]) ++k;
        if (k == n) return true;
    }
    return false;
}

bool LikePattern::Matches(std::string_view text) const {
    switch (shape_) {
        case Shape::Anything:
            return true;
        case Shape::Exact:
            return EqualFolded(text, literal_, fold_);
        case Shape::Prefix:
            return StartsFolded(text, literal_, fold_);
        case Shape::Suffix:
            return text.size() >= literal_.size() &&
                   EqualFolded(text.substr(text.size() - literal_.size()), literal_, fold_);
        case Shape::Contains:
            return FindContains(text);
        case Shape::General:
            return MatchGeneral(text);
    }
    return false;
}

bool LikePattern::MatchGeneral(std::string_view text) const {
    size_t pos = 0;
    size_t limit = text.size();  // the last piece, when anchored at the end, owns the tail
    size_t first = 0, last = pieces_.size();
    if (pieces_.empty()) return !anchored_start_ || text.empty();
    // The first piece must match at byte 0; when it is also the only piece and the pattern is
    // anchored at the end, it must use up the whole text.
    if (anchored_start_) {
        auto end = MatchPieceAt(text, 0, pieces_[0], fold_);
        if (!end) return false;
        pos = *end;
        first = 1;
        if (pieces_.size() == 1 && anchored_end_) return pos == text.size();
    }
    // An end-anchored last piece is placed by stepping back over whole characters: "%_c" on "abc"
    // steps back two characters to byte 1 and matches "bc". It must not overlap the start match.
    if (anchored_end_ && last > first) {
        const std::string& piece = pieces_[last - 1];
        // Step back as many characters as the piece has, then it must match to the very end.
        size_t chars = PieceChars(piece);
        size_t start = text.size();
        for (size_t c = 0; c < chars; ++c) {
            if (start == 0) return false;
            do --start;
            while (start > 0 && !IsCharStart(text, start));
        }
        auto end = MatchPieceAt(text, start, piece, fold_);
        if (!end || *end != text.size() || start < pos) return false;
        // The middle pieces are confined to the text before the tail piece.
        limit = start;
        --last;
    }
    // Each middle piece takes its earliest match at a character start after the previous one, and
    // no earlier choice can make a later piece fail.
    for (size_t i = first; i < last; ++i) {
        bool found = false;
        for (size_t at = pos; at < limit || (at == limit && pieces_[i].empty()); ++at) {
            if (!IsCharStart(text, at)) continue;
            auto end = MatchPieceAt(text.substr(0, limit), at, pieces_[i], fold_);
            if (end) {
                pos = *end;
                found = true;
                break;
            }
        }
        if (!found) return false;
    }
    return true;
}

}  // namespace qm
