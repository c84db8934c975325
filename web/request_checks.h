#pragma once
// The checks a request passes before it reaches a session: its cookie, its origin and its
// anti-forgery header.

#include <string>
#include <string_view>

namespace qm::web {

inline constexpr const char* kSessionCookie = "qm_session";
inline constexpr const char* kCsrfHeader = "X-QM-CSRF";

// The value of the cookie `name` in a Cookie header; empty when it is not there.
std::string CookieValue(std::string_view header, std::string_view name);

// Whether a state-changing request comes from this gateway's own page: an Origin header, when
// the browser sends one, names the scheme and Host the request was sent to, and
// Sec-Fetch-Site, when sent, is "same-origin" or "none".
bool SameOrigin(std::string_view origin, std::string_view host, std::string_view fetch_site,
                bool tls);

// Compares two tokens in a time that does not depend on where they differ; an empty token
// equals nothing.
bool TokensEqual(std::string_view a, std::string_view b);

// The Set-Cookie value that keeps the session, and the one that removes it.
std::string SessionCookie(const std::string& token, bool tls);
std::string ClearedSessionCookie(bool tls);

}  // namespace qm::web
