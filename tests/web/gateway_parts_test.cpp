// The gateway's checks on their own: sign-in slowing, cookies, origins, tokens, the messages a
// page may send, and the event log the streams read.

#include <gtest/gtest.h>

#include <thread>

#include "web/event_log.h"
#include "web/page_message.h"
#include "web/request_checks.h"
#include "web/signin_throttle.h"

namespace qm::web {
namespace {

using std::chrono::seconds;

// The steps trace the wait as failures add up. The first two failures cost nothing, and from the
// third the wait doubles: 3, 4, 5 and 6 failures give 1, 2, 4 and 8 seconds. Two lookups check
// each step. One is the same user spelled with other case and a trailing space, from another
// address. The other is another user from the failing address. So either the user or the address
// alone carries the count, and user names are compared after case folding and trimming.
TEST(SigninThrottle, FailuresDoubleTheWaitPerUserAndAddressAndSuccessClearsThem) {
    SigninThrottle t;
    auto now = SigninThrottle::Clock::now();
    struct Step {
        int failures;
        long wait;  // seconds before the next attempt is heard
    } steps[] = {{1, 0}, {2, 0}, {3, 1}, {4, 2}, {5, 4}, {6, 8}};
    int done = 0;
    for (const Step& s : steps) {
        while (done < s.failures) {
            t.Failed("Zhang", "10.0.0.1", now);
            ++done;
        }
        EXPECT_EQ(t.Wait("zhang ", "10.0.0.2", now).count(), s.wait) << s.failures;
        EXPECT_EQ(t.Wait("li", "10.0.0.1", now).count(), s.wait) << s.failures;
    }
    // Only a request where neither the user nor the address has failures goes unslowed.
    EXPECT_EQ(t.Wait("li", "10.0.0.2", now).count(), 0) << "another user elsewhere is not slowed";
    // Eight seconds after the sixth failure, its eight-second wait has run out.
    EXPECT_EQ(t.Wait("zhang", "10.0.0.2", now + seconds(8)).count(), 0) << "the wait passes";

    // Forty failures would double far past five minutes. The cap holds the wait at 300 seconds,
    // even from an address that never failed.
    for (int i = 0; i < 40; ++i) t.Failed("wang", "10.0.0.3", now);
    EXPECT_EQ(t.Wait("wang", "10.0.0.9", now).count(), 300) << "at most five minutes";

    // Success takes only the user and the address, no time. Afterwards that pair waits nothing.
    t.Succeeded("zhang", "10.0.0.1");
    EXPECT_EQ(t.Wait("zhang", "10.0.0.1", now).count(), 0);
}

TEST(RequestChecks, CookiesOriginsAndTokens) {
    // The name must match in full after trimming, so a longer name that ends in the same text is
    // skipped, and spaces around the value are dropped. A missing cookie or an empty header gives
    // an empty string.
    EXPECT_EQ(CookieValue("a=1; qm_session=abc; b=2", "qm_session"), "abc");
    EXPECT_EQ(CookieValue("xqm_session=evil; qm_session = ok ", "qm_session"), "ok");
    EXPECT_EQ(CookieValue("other=1", "qm_session"), "");
    EXPECT_EQ(CookieValue("", "qm_session"), "");

    // Each case gives the Origin value, the Host value, the site value and whether the connection
    // uses TLS. The origin must match both host and scheme, with https only under TLS. An empty
    // origin passes on the host alone. The literal "null" fails, and any site value other than
    // empty or same-origin refuses even a matching origin.
    struct Case {
        const char* origin;
        const char* host;
        const char* site;
        bool tls, same;
    } cases[] = {
        {"", "127.0.0.1:8080", "", false, true},  // not every request carries an Origin
        {"http://127.0.0.1:8080", "127.0.0.1:8080", "same-origin", false, true},
        {"https://desk.example:8443", "desk.example:8443", "", true, true},
        {"http://desk.example:8443", "desk.example:8443", "", true, false},  // scheme differs
        {"http://evil.example", "127.0.0.1:8080", "", false, false},
        {"null", "127.0.0.1:8080", "", false, false},
        {"", "127.0.0.1:8080", "cross-site", false, false},
        {"http://127.0.0.1:8080", "127.0.0.1:8080", "same-site", false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SameOrigin(c.origin, c.host, c.site, c.tls), c.same) << c.origin << " " << c.site;

    // Tokens must match in length and every byte. Two empty tokens never match, so an absent token
    // cannot pass against another absent one.
    EXPECT_TRUE(TokensEqual("abc", "abc"));
    EXPECT_FALSE(TokensEqual("abc", "abd"));
    EXPECT_FALSE(TokensEqual("abc", "abcd"));
    EXPECT_FALSE(TokensEqual("", ""));

    // The Secure attribute is appended only for a TLS connection. Everything before it stays the
    // same.
    EXPECT_EQ(SessionCookie("t", false), "qm_session=t; Path=/; HttpOnly; SameSite=Strict");
    EXPECT_EQ(SessionCookie("t", true), "qm_session=t; Path=/; HttpOnly; SameSite=Strict; Secure");
}

// An accepted message must come back as a non-empty line with no newline, whether the body has a
// raw newline between fields or an escaped one in a text. Operations outside the allowed set are
// refused by name, and "op" must be a string. A top-level array stays "not a JSON object" even at
// 40 levels, while the same nesting inside an object's value is "nested too deeply". A body past
// kMaxBodyBytes is too large, and every refusal has an empty line.
TEST(PageMessage, OnlyActsOfAPersonReachTheHostAsOneLine) {
    struct Case {
        std::string body;
        std::string error;  // empty: accepted
    } cases[] = {
        {R"({"id":1,"op":"execute","command":300})", ""},
        {"{\"id\":2,\n\"op\":\"type\",\"control\":\"edt\",\"text\":\"a\\nb\"}", ""},
        {R"({"op":"query","sql":"DELETE FROM VAA1"})", "unknown operation \"query\""},
        {R"({"op":"log"})", "unknown operation \"log\""},
        {R"({"op":"quit"})", "unknown operation \"quit\""},
        {R"({"op":"format_disk"})", "unknown operation \"format_disk\""},
        {R"({"op":7})", "malformed message: no text \"op\""},
        {R"([1,2])", "malformed message: not a JSON object"},
        {"not json", "malformed message: not a JSON object"},
        {std::string(40, '[') + std::string(40, ']'), "malformed message: not a JSON object"},
        {R"({"op":"click","x":)" + std::string(40, '[') + std::string(40, ']') + "}",
         "malformed message: nested too deeply"},
        {R"({"op":"type","text":")" + std::string(kMaxBodyBytes, 'x') + "\"}",
         "message too large"},
    };
    for (const Case& c : cases) {
        PageMessage m = CheckPageMessage(c.body);
        EXPECT_EQ(m.error, c.error) << c.body.substr(0, 60);
        if (c.error.empty()) {
            EXPECT_EQ(m.line.find('\n'), std::string::npos) << m.line;
            EXPECT_FALSE(m.line.empty());
        } else {
            EXPECT_TRUE(m.line.empty());
        }
    }
}

// max_bytes counts the data kept. Three four-byte entries make 12, which exceeds 10, so the first
// is dropped and sequence numbers 2 and 3 remain. After(n) returns the entries numbered above n,
// and a zero wait returns at once.
TEST(EventLog, StreamsReadWhatFollowsTheirLastEventAndEndWithTheLog) {
    EventLog log(/*max_bytes=*/10);
    log.Publish("aaaa");
    log.Publish("bbbb");
    log.Publish("cccc");  // the oldest is dropped: 12 bytes kept would exceed 10
    auto all = log.After(0, std::chrono::milliseconds(0));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].seq, 2u);
    EXPECT_EQ(all[1].data, "cccc");
    EXPECT_TRUE(log.After(3, std::chrono::milliseconds(0)).empty());

    // After(3) with a 30-second wait blocks until this thread publishes entry 4 about 50 ms later,
    // then returns that entry alone.
    std::thread late([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        log.Publish("dddd");
    });
    auto next = log.After(3, std::chrono::seconds(30));
    late.join();
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].data, "dddd");

    // Closing wakes a blocked reader with nothing new, so a stream ends with the log instead of
    // waiting out its limit.
    std::thread closer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        log.Close();
    });
    EXPECT_TRUE(log.After(4, std::chrono::seconds(30)).empty());
    closer.join();
    EXPECT_TRUE(log.Closed());
}

}  // namespace
}  // namespace qm::web
