/*
 * Reads the session cookie from a Cookie header, checks a request's origin, and compares tokens in
 * a time that does not depend on where they differ. It also builds the session's Set-Cookie values
 * and adds Secure only under TLS.
 */
#include "web/request_checks.h"

#include <openssl/crypto.h>

#include "platform/text/strings.h"

namespace qm::web {

std::string CookieValue(std::string_view header, std::string_view name) {
    while (!header.empty()) {
        size_t end = header.find(';');
        std::string_view pair = Trim(header.substr(0, end));
        header = end == std::string_view::npos ? std::string_view() : header.substr(end + 1);
        size_t eq = pair.find('=');
        // The first pair whose trimmed name matches wins, so "a=1; qm_session= xyz" gives "xyz"; a
        // pair without '=' is skipped.
        if (eq != std::string_view::npos && Trim(pair.substr(0, eq)) == name)
            return std::string(Trim(pair.substr(eq + 1)));
    }
    return {};
}

bool SameOrigin(std::string_view origin, std::string_view host, std::string_view fetch_site,
                bool tls) {
    if (!fetch_site.empty() && fetch_site != "same-origin" && fetch_site != "none") return false;
    if (origin.empty()) return true;
    if (host.empty()) return false;
    std::string expected = std::string(tls ? "https://" : "http://") + std::string(host);
    return AsciiLower(origin) == AsciiLower(expected);
}

bool TokensEqual(std::string_view a, std::string_view b) {
    if (a.empty() || a.size() != b.size()) return false;
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// With no Max-Age or Expires, this cookie lasts only for the browser's session; the cleared one
// expires at once through Max-Age=0.
std::string SessionCookie(const std::string& token, bool tls) {
    return std::string(kSessionCookie) + "=" + token + "; Path=/; HttpOnly; SameSite=Strict" +
           (tls ? "; Secure" : "");
}

std::string ClearedSessionCookie(bool tls) {
    return std::string(kSessionCookie) + "=; Path=/; Max-Age=0; HttpOnly; SameSite=Strict" +
           (tls ? "; Secure" : "");
}

}  // namespace qm::web
