// The gateway in process, on a free port of the loopback, with real host children over a demo
// database: sign-in, the checks every request passes, sessions kept apart, the event stream, a
// host that dies and is started again, sign-out and the idle time-out.

#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include "web/gateway.h"
#include "web/user_verifier.h"

namespace qm::web {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The demo administrator (host/db/demo/0013_users.sql).
constexpr const char* kAdmin = "admin";
constexpr const char* kAdminPassword = "admin";

// A self-signed certificate for 127.0.0.1 and its key, as PEM files in `dir`.
void MakeCertificate(const fs::path& dir) {
    // The certificate is signed with its own P-256 key and given its subject as issuer, which
    // makes it self-signed.
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    // Versions count from zero, so 2 here means an X.509 version 3 certificate.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from now for 3600 seconds, an hour, which is enough for one test.
    X509_gmtime_adj(X509_getm_notBefore(cert), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509_sign(cert, key, EVP_sha256());
    // The names cert.pem and key.pem are the ones Start passes to the gateway options.
    FILE* f = std::fopen((dir / "cert.pem").c_str(), "w");
    PEM_write_X509(f, cert);
    std::fclose(f);
    f = std::fopen((dir / "key.pem").c_str(), "w");
    PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(f);
    X509_free(cert);
    EVP_PKEY_free(key);
}

class Desk;

// Each test gets a gateway on a free loopback port with a fresh data directory, running Run on its
// own thread, and TearDown stops it. A test that needs other options calls Shutdown and then
// Start.
class GatewayTest : public ::testing::Test {
protected:
    // Thirty idle minutes keep sessions alive in every test except the time-out test, which
    // restarts with one second.
    void SetUp() override { Start(std::chrono::minutes(30)); }
    void TearDown() override { Shutdown(); }

    void Start(std::chrono::seconds idle, bool tls = false) {
        // The directory name joins the process id and the test name, so concurrent runs and
        // successive tests do not share stored data. Leftovers from an earlier run are removed
        // first.
        data_ = fs::temp_directory_path() /
                ("qmweb_test_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(data_);
        fs::create_directories(data_);
        GatewayOptions o;
        // Port 0 lets the system choose a free port. Bind returns it, and every client uses it.
        o.port = 0;
        o.host_program = QMHOST_PATH;
        o.module_path = QMPATIENT_PATH;
        o.data_dir = data_.string();
        o.error_dir = data_.string();
        o.idle_timeout = idle;
        // The verifier is made over the same data directory the host children are given.
        o.verify = MakeUserVerifier(o.data_dir);
        // With TLS the gateway also gets the certificate and key files. The last test shows that
        // it then refuses plain HTTP on that port.
        if (tls) {
            MakeCertificate(data_);
            o.cert_file = (data_ / "cert.pem").string();
            o.key_file = (data_ / "key.pem").string();
        }
        gateway_ = std::make_unique<Gateway>(o);
        port_ = gateway_->Bind();
        // Bind runs before the thread starts, so port_ is set before any client is made.
        server_ = std::thread([this] { gateway_->Run(); });
    }

    // Stop must come before join, because the thread only ends once Run returns. Resetting
    // gateway_ makes a second call, such as TearDown after a restart, do nothing extra.
    void Shutdown() {
        if (!gateway_) return;
        gateway_->Stop();
        server_.join();
        gateway_.reset();
        fs::remove_all(data_);
    }

    httplib::Client Client() const {
        httplib::Client c("127.0.0.1", port_);
        // Host children can be slow to start or answer, so reads may take up to 120 seconds.
        c.set_read_timeout(120, 0);
        return c;
    }

    fs::path data_;
    int port_ = 0;
    std::unique_ptr<Gateway> gateway_;
    std::thread server_;
};

// A signed-in page: its cookie and anti-forgery token, and its event stream read on a thread.
class Desk {
public:
    // Signing in needs the X-QM-CSRF header, with any value here, and a JSON body. A refusal
    // throws with the answer's body. A success carries the session cookie and, in the body, the
    // token that later requests must send.
    Desk(int port, const std::string& user, const std::string& password) : port_(port) {
        httplib::Client c("127.0.0.1", port);
        c.set_read_timeout(120, 0);
        auto res = c.Post("/api/signin", {{"X-QM-CSRF", "signin"}},
                          json{{"user", user}, {"password", password}}.dump(), "application/json");
        if (!res || res->status != 200)
            throw std::runtime_error("sign-in failed: " + (res ? res->body : "no answer"));
        std::string set_cookie = res->get_header_value("Set-Cookie");
        // Only the name=value part of Set-Cookie is kept, without its attributes, so it can go
        // back as a Cookie header.
        cookie_ = set_cookie.substr(0, set_cookie.find(';'));
        csrf_ = json::parse(res->body)["csrf"];
        // The event reader starts only once the cookie is known, because its request sends it.
        stream_ = std::thread([this] { ReadEvents(); });
    }
    // stop_ makes the content callback return false at its next chunk, and stopping the client
    // breaks a read that would otherwise sit idle. Only then can the thread be joined.
    ~Desk() {
        stop_ = true;
        stream_client_.stop();
        stream_.join();
    }

    // Headers(false) gives the cookie alone, as the event stream sends it. Tests take the cookie
    // from its first entry.
    httplib::Headers Headers(bool with_csrf = true) const {
        httplib::Headers h = {{"Cookie", cookie_}};
        if (with_csrf) h.emplace("X-QM-CSRF", csrf_);
        return h;
    }

    httplib::Result Post(const std::string& path, const std::string& body = "{}") {
        httplib::Client c("127.0.0.1", port_);
        c.set_read_timeout(120, 0);
        return c.Post(path.c_str(), Headers(), body, "application/json");
    }

    // Sends a message and waits for the answer with its id; events on the way are kept.
    json Call(json message) {
        // Ids count up from 1 per desk, so an answer is found on the stream by the id of its
        // message.
        message["id"] = ++next_id_;
        auto res = Post("/api/message", message.dump());
        // 202 means the gateway accepted the message. The actual answer arrives later as an event
        // carrying the same id.
        if (!res || res->status != 202)
            throw std::runtime_error("message refused: " + (res ? res->body : "no answer"));
        // WaitFor removes the answer from the kept events, so no later wait takes it again. Events
        // before it stay for later waits.
        return WaitFor([&](const json& e) { return e.contains("id") && e["id"] == next_id_; });
    }
    // Sends a message without waiting for its answer (a modal window keeps it pending).
    int Send(json message) {
        message["id"] = ++next_id_;
        auto res = Post("/api/message", message.dump());
        if (!res || res->status != 202)
            throw std::runtime_error("message refused: " + (res ? res->body : "no answer"));
        // The id is returned so a test can later check whether an answer with it ever came.
        return next_id_;
    }

    // The first event from the stream, taken or not yet, that matches.
    template <class Match>
    json WaitFor(Match match, std::chrono::seconds limit = std::chrono::seconds(120)) {
        // The lock is held while scanning. wait_until releases it so the reader thread can add
        // events, and after each wake-up the whole deque is scanned again from the front.
        std::unique_lock lock(mutex_);
        auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            for (auto it = events_.begin(); it != events_.end(); ++it) {
                if (match(*it)) {
                    json e = *it;
                    events_.erase(it);
                    return e;
                }
            }
            // One deadline covers all wake-ups, so the total wait is bounded by limit, 120 seconds
            // by default, and not restarted by unrelated events.
            if (cv_.wait_until(lock, deadline) == std::cv_status::timeout)
                throw std::runtime_error("no matching event");
        }
    }
    // An empty state matches an event of that name with any state or none.
    json WaitForEvent(const std::string& event, const std::string& state = "") {
        return WaitFor([&](const json& e) {
            return e.value("event", "") == event && (state.empty() || e.value("state", "") == state);
        });
    }
    // Saw only looks at events already received. It neither waits nor removes anything.
    bool Saw(const std::function<bool(const json&)>& match) {
        std::lock_guard lock(mutex_);
        for (const json& e : events_)
            if (match(e)) return true;
        return false;
    }

private:
    // A 300-second read timeout lets the stream sit idle between events without the read ending.
    void ReadEvents() {
        stream_client_.set_read_timeout(300, 0);
        std::string buffer;
        stream_client_.Get("/api/events", Headers(false), [&](const char* data, size_t n) {
            buffer.append(data, n);
            // An event ends with a blank line. For example, "data: {...}\n\ndata: {" yields one
            // block "data: {...}" and leaves "data: {" for the next chunk.
            for (size_t end; (end = buffer.find("\n\n")) != std::string::npos;) {
                std::string block = buffer.substr(0, end);
                buffer.erase(0, end + 2);
                // Blocks without a data field are skipped. The JSON is everything after "data: "
                // to the end of the block.
                size_t at = block.find("data: ");
                if (at == std::string::npos) continue;
                json e = json::parse(block.substr(at + 6));
                {
                    std::lock_guard lock(mutex_);
                    events_.push_back(std::move(e));
                }
                cv_.notify_all();
            }
            // Returning false ends the stream read, which lets the destructor join the thread.
            return !stop_;
        });
    }

    int port_;
    std::string cookie_, csrf_;
    int next_id_ = 0;
    std::atomic<bool> stop_{false};
    // Initialised from port_, which is declared above this member and so already set.
    httplib::Client stream_client_{"127.0.0.1", port_};
    std::thread stream_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<json> events_;
};

// Signal 0 sends nothing. It only checks that a process with that id exists, and a non-positive
// pid is never taken as alive.
bool ProcessAlive(pid_t pid) { return pid > 0 && ::kill(pid, 0) == 0; }

// The value a window description shows for the component of that name.
std::string ValueOf(const json& node, const std::string& name) {
    // The search is depth-first in child order and returns the first non-empty value. A component
    // whose value is empty therefore reads the same as one not found.
    if (node.value("name", "") == name) return node.value("value", "");
    if (node.contains("children"))
        for (const json& c : node["children"]) {
            std::string v = ValueOf(c, name);
            if (!v.empty()) return v;
        }
    return "";
}

// These requests carry a wrong password, yet the missing header and the foreign origin give 403
// and the non-object body gives 400, so none of them reach the credential check.
TEST_F(GatewayTest, SignInIsCheckedAndRepeatedFailuresAreSlowed) {
    auto c = Client();
    std::string body = json{{"user", kAdmin}, {"password", "wrong"}}.dump();
    auto no_header = c.Post("/api/signin", body, "application/json");
    EXPECT_EQ(no_header->status, 403) << "a form of another site cannot set the header";
    auto foreign = c.Post("/api/signin", {{"X-QM-CSRF", "x"}, {"Origin", "http://evil.example"}},
                          body, "application/json");
    EXPECT_EQ(foreign->status, 403);
    auto malformed = c.Post("/api/signin", {{"X-QM-CSRF", "x"}}, "[]", "application/json");
    EXPECT_EQ(malformed->status, 400);

    // An unknown user gets the same 401 and the same message as a wrong password, so the answer
    // does not show which names exist.
    auto unknown = c.Post("/api/signin", {{"X-QM-CSRF", "x"}},
                          json{{"user", "nobody"}, {"password", "x"}}.dump(), "application/json");
    ASSERT_EQ(unknown->status, 401);
    EXPECT_EQ(json::parse(unknown->body)["error"], "用户名或密码错误。")
        << "an unknown user reads as a wrong password";
    // With the unknown user's attempt, these two make three failures from this address. No failure
    // sets a cookie.
    for (int i = 0; i < 2; ++i) {
        auto wrong = c.Post("/api/signin", {{"X-QM-CSRF", "x"}}, body, "application/json");
        ASSERT_EQ(wrong->status, 401);
        EXPECT_EQ(json::parse(wrong->body)["error"], "用户名或密码错误。");
        EXPECT_FALSE(wrong->has_header("Set-Cookie"));
    }
    // The address's third failure makes its next attempt wait, even with the right password.
    auto slowed = c.Post("/api/signin", {{"X-QM-CSRF", "x"}},
                         json{{"user", kAdmin}, {"password", kAdminPassword}}.dump(),
                         "application/json");
    // 429 carries retry_after in seconds, at least 1 after three failures, and no session is made
    // even though the password is right.
    ASSERT_EQ(slowed->status, 429);
    EXPECT_GE(json::parse(slowed->body)["retry_after"].get<int>(), 1);
    EXPECT_EQ(gateway_->Sessions().Size(), 0u);

    // Without a cookie, the session query is 401.
    auto no_session = c.Get("/api/session");
    EXPECT_EQ(no_session->status, 401);
}

// Two desks sign in as the same user, yet each gets its own session and host child.
TEST_F(GatewayTest, EachSessionDrivesOnlyItsOwnHostThroughCheckedMessages) {
    Desk a(port_, kAdmin, kAdminPassword);
    Desk b(port_, kAdmin, kAdminPassword);
    a.WaitForEvent("ready");
    b.WaitForEvent("ready");

    // The command leaves one window in A's list, while B's list stays empty.
    json opened = a.Call({{"op", "execute"}, {"command", 300}});
    EXPECT_EQ(opened["result"], 1) << opened.dump();
    json a_windows = a.Call({{"op", "windows"}});
    json b_windows = b.Call({{"op", "windows"}});
    ASSERT_EQ(a_windows["windows"].size(), 1u);
    EXPECT_EQ(a_windows["windows"][0]["caption"], "病人信息管理");
    EXPECT_TRUE(b_windows["windows"].empty()) << "the other desk's list is not B's";
    // B names A's window by its handle: B's host has no such window and says so.
    json foreign = b.Call({{"op", "close"}, {"window", a_windows["windows"][0]["handle"]}});
    // The close fails in B's host. No event with a window list is left in B's stream, because B's
    // own list answer was already taken by its Call.
    EXPECT_FALSE(foreign["ok"].get<bool>());
    EXPECT_FALSE(b.Saw([](const json& e) { return e.contains("windows"); }));

    auto c = Client();
    std::string execute = json{{"op", "execute"}, {"command", 300}}.dump();
    // Each request goes from a plain client that has no stream, and the expected status shows
    // which check stops it. 401 is for no session or an unknown one. 403 is for a missing or
    // foreign anti-forgery token or origin. 400 is for a refused or broken message, and 413 for a
    // body over the size limit.
    struct Refusal {
        const char* what;
        httplib::Headers headers;
        std::string body;
        int status;
    } refusals[] = {
        {"no cookie", {{"X-QM-CSRF", "x"}}, execute, 401},
        {"a forged cookie", {{"Cookie", "qm_session=00ff"}, {"X-QM-CSRF", "x"}}, execute, 401},
        {"no anti-forgery header", a.Headers(false), execute, 403},
        {"another session's token", {{"Cookie", a.Headers(false).begin()->second},
                                     {"X-QM-CSRF", b.Headers().find("X-QM-CSRF")->second}},
         execute, 403},
        {"another site", [&] {
             auto h = a.Headers();
             h.emplace("Origin", "http://evil.example");
             return h;
         }(), execute, 403},
        {"SQL", a.Headers(), R"({"op":"query","sql":"DELETE FROM VAA1"})", 400},
        {"quit", a.Headers(), R"({"op":"quit"})", 400},
        {"not JSON", a.Headers(), "{\"op\":", 400},
        {"too large", a.Headers(), R"({"op":"chars","text":")" + std::string(70000, 'x') + "\"}",
         413},
    };
    // ASSERT stops at the first request with no answer, because reading its status would use an
    // empty result.
    for (const Refusal& r : refusals) {
        auto res = c.Post("/api/message", r.headers, r.body, "application/json");
        ASSERT_TRUE(res) << r.what;
        EXPECT_EQ(res->status, r.status) << r.what << ": " << res->body;
    }
    // The host is still up and still A's.
    EXPECT_EQ(a.Call({{"op", "windows"}})["windows"].size(), 1u);
}

TEST_F(GatewayTest, AHostThatDiesIsReportedAndStartedAgainWithWhatItStoredKept) {
    Desk desk(port_, kAdmin, kAdminPassword);
    desk.WaitForEvent("ready");
    // Send is used because this command opens a modal editor and answers only when the editor
    // closes. Its id is kept to check later that no answer ever came.
    int editor = desk.Send({{"op", "execute"}, {"command", 309}, {"text", "VAA01=2"}});
    desk.WaitForEvent("modal");
    // Typing into the open editor is answered at once, even while the command that opened it is
    // still pending.
    ASSERT_TRUE(desk.Call({{"op", "type"}, {"row", "col_VAA05"}, {"text", "孙荣华新"}})["ok"]);
    // The click is sent without waiting, because saving opens a modal message box. The save shows
    // as the next modal event with a message_box, not as an answer.
    desk.Send({{"op", "click"}, {"control", "btn_Save"}});
    json saved = desk.WaitFor([](const json& e) {
        return e.value("event", "") == "modal" && e["window"].contains("message_box");
    });
    EXPECT_EQ(saved["window"]["message_box"]["text"], "操作成功！");

    // The session key is the cookie value after "qm_session=", as the gateway's session list looks
    // it up.
    auto session = gateway_->Sessions().Find(
        desk.Headers(false).begin()->second.substr(std::string("qm_session=").size()));
    ASSERT_TRUE(session);
    pid_t pid = session->HostPid();
    ASSERT_TRUE(ProcessAlive(pid));
    ::kill(pid, SIGKILL);
    // The event stream stays open across the host's death. The exit status is reported as 128 plus
    // the signal number, so SIGKILL reads 137.
    json exited = desk.WaitForEvent("host", "exited");
    EXPECT_EQ(exited["status"], 128 + SIGKILL);
    // The editor command's pending answer is dropped, not delivered late.
    EXPECT_FALSE(desk.Saw([&](const json& e) { return e.value("id", 0) == editor; }))
        << "the editor's command never answered";
    // While the host is down, messages are refused with 409 and the session stays valid.
    auto refused = desk.Post("/api/message", json{{"op", "menu"}}.dump());
    EXPECT_EQ(refused->status, 409);

    // After the restart, the value saved before the kill shows in the reopened editor, so what the
    // host stored outlives the process.
    ASSERT_EQ(desk.Post("/api/restart")->status, 200);
    desk.WaitForEvent("host", "running");
    desk.WaitForEvent("ready");
    desk.Send({{"op", "execute"}, {"command", 309}, {"text", "VAA01=2"}});
    desk.WaitForEvent("modal");
    // The window is picked by its class name, and its description is searched for the edited
    // column.
    json window = desk.Call({{"op", "windows"}, {"window", "TfrmQMPatient_VAA1_New"}})["window"];
    EXPECT_EQ(ValueOf(window, "col_VAA05"), "孙荣华新");
}

TEST_F(GatewayTest, SigningOutEndsTheHostAndTheSession) {
    auto desk = std::make_unique<Desk>(port_, kAdmin, kAdminPassword);
    desk->WaitForEvent("ready");
    desk->Send({{"op", "execute"}, {"command", 309}, {"text", "VAA01=2"}});
    desk->WaitForEvent("modal");  // a modal window open: the host cancels it to end
    std::string token =
        desk->Headers(false).begin()->second.substr(std::string("qm_session=").size());
    // The pid is read before signing out, because the session is gone afterwards.
    pid_t pid = gateway_->Sessions().Find(token)->HostPid();
    auto out = desk->Post("/api/signout");
    ASSERT_EQ(out->status, 200);
    // The answer expires the cookie with Max-Age=0. The open stream still delivers the host's exit
    // and then the session's end.
    EXPECT_NE(out->get_header_value("Set-Cookie").find("Max-Age=0"), std::string::npos);
    desk->WaitForEvent("host", "exited");
    desk->WaitForEvent("session", "ended");
    EXPECT_FALSE(ProcessAlive(pid));
    // The old cookie no longer finds a session, so the message is 401.
    EXPECT_EQ(desk->Post("/api/message", json{{"op", "menu"}}.dump())->status, 401);
    EXPECT_EQ(gateway_->Sessions().Size(), 0u);
}

TEST_F(GatewayTest, AnIdleSessionEndsWithItsHost) {
    Shutdown();
    // One second of idle time. The desk sends nothing after signing in, and its open event stream
    // does not keep the session alive.
    Start(std::chrono::seconds(1));
    Desk desk(port_, kAdmin, kAdminPassword);
    desk.WaitForEvent("session", "ended");
    EXPECT_EQ(gateway_->Sessions().Size(), 0u);
    EXPECT_EQ(desk.Post("/api/message", json{{"op", "menu"}}.dump())->status, 401);
}

TEST_F(GatewayTest, WithACertificateItServesHttpsAndMarksTheCookieSecure) {
    Shutdown();
    Start(std::chrono::minutes(30), /*tls=*/true);
    httplib::SSLClient c("127.0.0.1", port_);
    // The certificate is self-signed, so verification is turned off for this client.
    c.enable_server_certificate_verification(false);
    c.set_read_timeout(120, 0);
    auto page = c.Get("/");
    ASSERT_TRUE(page) << "no HTTPS answer";
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    // The origin must name https and the bound port to pass the origin check over TLS.
    auto in = c.Post("/api/signin", {{"X-QM-CSRF", "x"}, {"Origin", "https://127.0.0.1:" + std::to_string(port_)}},
                     json{{"user", kAdmin}, {"password", kAdminPassword}}.dump(),
                     "application/json");
    ASSERT_EQ(in->status, 200) << in->body;
    EXPECT_NE(in->get_header_value("Set-Cookie").find("; Secure"), std::string::npos);

    // A plain HTTP client on the same port gets either no answer or a status other than 200,
    // within its five-second timeout.
    httplib::Client plain("127.0.0.1", port_);
    plain.set_read_timeout(5, 0);
    auto refused = plain.Get("/");
    EXPECT_TRUE(!refused || refused->status != 200) << "no plain HTTP beside HTTPS";
}

}  // namespace
}  // namespace qm::web
