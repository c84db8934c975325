#include "data/find_pattern.h"

#include "platform/text/strings.h"

namespace qm {

bool FindPatternMatches(std::string_view pattern, std::string_view text) {
    // Greedy matching with one backtrack point: the last "%" seen and the text position it
    // has absorbed up to, which is enough for patterns whose only wildcards are "%" and "?".
    size_t p = 0, t = 0;
    size_t star = std::string_view::npos, star_text = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '%') {
            star = ++p;
            star_text = t;
            continue;
        }
        if (p < pattern.size()) {
            size_t pe = NextCharEnd(pattern, p);
            size_t te = NextCharEnd(text, t);
            bool one = pattern.substr(p, pe - p) == "?";
            if (one || pattern.substr(p, pe - p) == text.substr(t, te - t)) {
                p = pe;
                t = te;
                continue;
            }
        }
        if (star == std::string_view::npos) return false;
        star_text = NextCharEnd(text, star_text);
        p = star;
        t = star_text;
    }
    while (p < pattern.size() && pattern[p] == '%') ++p;
    return p == pattern.size();
}

}  // namespace qm
