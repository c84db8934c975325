/*
 * Serves a desk page over HTTP or HTTPS and ties each signed-in user to a host child. Routes hands
 * out the embedded page files, signs users in through options_.verify, opens a DeskSession per
 * user whose host starts from CommandFor, relays page messages to that host and streams its events
 * to the page. A reaper thread closes idle sessions, and Stop closes all sessions before stopping
 * the server. Bind comes first, then Run, which blocks until Stop.
 */
#include "web/gateway.h"

#include <httplib.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "web/page_files.h"
#include "web/page_message.h"
#include "web/request_checks.h"

namespace qm::web {

using nlohmann::json;

namespace {

// With its charset named, an answer is sent as it stands: the server compresses bare
// "application/json" with brotli at its slowest setting, which costs a large answer (a list's
// window description) more time than sending it across the loopback or a hospital's network.
constexpr const char* kJson = "application/json; charset=utf-8";
// How long an event stream waits before it sends a keep-alive comment: proxies and browsers
// keep a stream open that says something now and then.
constexpr auto kKeepAlive = std::chrono::seconds(15);

// Non-ASCII text is written as UTF-8, and invalid bytes are replaced instead of making dump throw.
void Answer(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), kJson);
}

void Refuse(httplib::Response& res, int status, const std::string& text) {
    Answer(res, status, {{"error", text}});
}

json UserJson(const DeskUser& user) { return {{"code", user.code}, {"name", user.name}}; }

// data must be a single line, since a newline would split the event; the id lets a reconnecting
// browser report where it stopped.
std::string SseEvent(const PageEvent& e) {
    return "id: " + std::to_string(e.seq) + "\ndata: " + e.data + "\n\n";
}

// Reads the decimal Last-Event-ID header: "42" gives 42; a missing or non-numeric value, or one
// that could pass UINT64_MAX, gives 0, which replays every event still kept.
uint64_t LastEventId(const httplib::Request& req) {
    std::string text = req.get_header_value("Last-Event-ID");
    uint64_t seq = 0;
    for (char c : text) {
        if (c < '0' || c > '9' || seq > UINT64_MAX / 10 - 1) return 0;
        seq = seq * 10 + static_cast<uint64_t>(c - '0');
    }
    return seq;
}

}  // namespace

Gateway::Gateway(GatewayOptions options) : options_(std::move(options)) {
    if (!options_.verify) throw std::runtime_error("the gateway has no way to verify users");
    // HTTPS is used only when both a certificate file and a key file are named; either one alone
    // gives plain HTTP.
    tls_ = !options_.cert_file.empty() && !options_.key_file.empty();
    if (tls_) {
        auto server = std::make_unique<httplib::SSLServer>(options_.cert_file.c_str(),
                                                           options_.key_file.c_str());
        if (!server->is_valid())
            throw std::runtime_error("cannot serve HTTPS with " + options_.cert_file + " and " +
                                     options_.key_file);
        server_ = std::move(server);
    } else {
        server_ = std::make_unique<httplib::Server>();
    }
    // Every open event stream holds a worker: room for many desks besides their requests.
    server_->new_task_queue = [] { return new httplib::ThreadPool(64); };
    server_->set_payload_max_length(kMaxBodyBytes);
    // An event is a few hundred bytes written at once: sent now, not held for the peer's ack.
    server_->set_tcp_nodelay(true);
    server_->set_default_headers({
        {"X-Content-Type-Options", "nosniff"},
        {"X-Frame-Options", "DENY"},
        {"Referrer-Policy", "no-referrer"},
        {"Cache-Control", "no-store"},
        {"Content-Security-Policy",
         "default-src 'self'; img-src 'self' data:; object-src 'none'; base-uri 'none'; "
         "frame-ancestors 'none'; form-action 'self'"},
    });
    // Any exception a handler lets escape, such as StartHost failing in /api/restart, becomes a
    // 500 JSON error carrying its message.
    server_->set_exception_handler([](const httplib::Request&, httplib::Response& res,
                                      std::exception_ptr ep) {
        std::string text = "internal error";
        try {
            std::rethrow_exception(ep);
        } catch (const std::exception& e) {
            text = e.what();
        } catch (...) {
        }
        Refuse(res, 500, text);
    });
    Routes();
    reaper_ = std::thread(&Gateway::ReapIdle, this);
}

Gateway::~Gateway() {
    Stop();
    if (reaper_.joinable()) reaper_.join();
}

int Gateway::Bind() {
    // Port 0 lets the server choose a free port, which is returned to the caller; either failure
    // throws with the configured address and port.
    int port = options_.port;
    if (port == 0) {
        port = server_->bind_to_any_port(options_.listen);
        if (port < 0) port = 0;
    } else if (!server_->bind_to_port(options_.listen, port)) {
        port = 0;
    }
    if (port <= 0)
        throw std::runtime_error("cannot listen on " + options_.listen + ":" +
                                 std::to_string(options_.port));
    bound_ = true;
    return port;
}

void Gateway::Run() {
    {
        // Checked under the reaper's mutex so that a Run after Stop never starts listening;
        // served_ is set on both paths so that Stop's wait ends.
        std::lock_guard lock(reaper_mutex_);
        if (stopping_) {
            served_ = true;
            return;
        }
    }
    server_->listen_after_bind();
    served_ = true;
}

void Gateway::Stop() {
    {
        std::lock_guard lock(reaper_mutex_);
        if (stopping_) return;
        stopping_ = true;
    }
    reaper_cv_.notify_all();
    // The sessions first: their event streams end, so the server's workers are free to stop.
    sessions_.CloseAll();
    // The server ignores a stop that comes before its loop runs: wait for the loop of a Run
    // that is on its way (Run follows Bind; a Run that begins from now on returns at once).
    if (bound_) {
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!served_ && !server_->is_running() && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    server_->stop();
}

void Gateway::ReapIdle() {
    // The reaper wakes every quarter of the idle timeout, kept between 1 and 30 seconds: a
    // 20-minute timeout gives 30 s, a 2-second one 1 s, a 40-second one 10 s.
    auto period = std::min<std::chrono::steady_clock::duration>(
        std::chrono::seconds(30), std::max<std::chrono::steady_clock::duration>(
                                      options_.idle_timeout / 4, std::chrono::seconds(1)));
    std::unique_lock lock(reaper_mutex_);
    while (!stopping_) {
        reaper_cv_.wait_for(lock, period, [this] { return stopping_; });
        if (stopping_) break;
        // The mutex is released while sessions close, so Stop can set stopping_ without waiting
        // for CloseIdle.
        lock.unlock();
        sessions_.CloseIdle(options_.idle_timeout);
        lock.lock();
    }
}

ChildCommand Gateway::CommandFor(const DeskUser& user) const {
    // For user code u the arguments read --automation --data, the data directory, --user u, then
    // --module and the module path when one is configured.
    ChildCommand c;
    c.program = options_.host_program;
    c.args = {"--automation", "--data", options_.data_dir, "--user", user.code};
    if (!options_.module_path.empty()) {
        c.args.push_back("--module");
        c.args.push_back(options_.module_path);
    }
    // Named by the user's number: a user code is the user's own text, not a file name.
    if (!options_.error_dir.empty())
        c.error_file = (std::filesystem::path(options_.error_dir) /
                        ("desk-" + std::to_string(user.id) + ".stderr"))
                           .string();
    return c;
}

void Gateway::Routes() {
    httplib::Server& s = *server_;

    // Unknown names and names without a known content type both answer 404, so only listed page
    // files are served.
    auto serve_file = [](const std::string& name, httplib::Response& res) {
        const EmbeddedFile* file = FindPageFile(name);
        std::string_view type = PageContentType(name);
        if (!file || type.empty()) return Refuse(res, 404, "not found");
        res.set_content(std::string(file->text), std::string(type));
    };
    s.Get("/", [serve_file](const httplib::Request&, httplib::Response& res) {
        serve_file("index.html", res);
    });
    // Only a bare name with one extension matches, such as app.js, so a path with a slash or a
    // second dot never reaches FindPageFile.
    s.Get(R"(/([A-Za-z0-9_-]+\.[a-z]+))",
          [serve_file](const httplib::Request& req, httplib::Response& res) {
              serve_file(req.matches[1].str(), res);
          });

    // The session a request names by its cookie, after the checks its method needs; null
    // when it was refused (the answer is written).
    auto same_origin = [this](const httplib::Request& req) {
        return SameOrigin(req.get_header_value("Origin"), req.get_header_value("Host"),
                          req.get_header_value("Sec-Fetch-Site"), tls_);
    };
    auto session_of = [this, same_origin](const httplib::Request& req, httplib::Response& res,
                                          bool post) -> std::shared_ptr<DeskSession> {
        // For a POST the origin is checked before the cookie is looked up, and the CSRF header
        // must then equal the session's token; a GET skips both checks.
        if (post && !same_origin(req)) {
            Refuse(res, 403, "cross-site request refused");
            return nullptr;
        }
        auto session = sessions_.Find(CookieValue(req.get_header_value("Cookie"), kSessionCookie));
        if (!session) {
            Refuse(res, 401, "not signed in");
            return nullptr;
        }
        if (post && !TokensEqual(req.get_header_value(kCsrfHeader), session->Csrf())) {
            Refuse(res, 403, "cross-site request refused");
            return nullptr;
        }
        return session;
    };

    s.Get("/api/session", [session_of](const httplib::Request& req, httplib::Response& res) {
        auto session = session_of(req, res, false);
        if (!session) return;
        Answer(res, 200,
               {{"user", UserJson(session->User())},
                {"csrf", session->Csrf()},
                {"host", session->HostRunning() ? "running" : "stopped"}});
    });

    s.Post("/api/signin", [this, same_origin](const httplib::Request& req,
                                              httplib::Response& res) {
        // No session exists yet to hold a CSRF token, so sign-in asks only for same origin and a
        // non-empty CSRF header.
        if (!same_origin(req) || req.get_header_value(kCsrfHeader).empty())
            return Refuse(res, 403, "cross-site request refused");
        // Parsing without exceptions turns bad JSON into a discarded value, which fails is_object
        // and gets the 400.
        json body = json::parse(req.body, nullptr, false);
        if (!body.is_object() || !body.contains("user") || !body["user"].is_string() ||
            !body.contains("password") || !body["password"].is_string())
            return Refuse(res, 400, "malformed sign-in: user and password texts expected");
        std::string code = body["user"].get<std::string>();
        std::string password = body["password"].get<std::string>();
        // Throttling is keyed by user code and client address; while a wait remains, even a
        // correct password gets 429, with retry_after giving the seconds left.
        if (auto wait = throttle_.Wait(code, req.remote_addr); wait.count() > 0) {
            return Answer(res, 429,
                          {{"error", "登录失败次数过多，请" + std::to_string(wait.count()) +
                                         "秒后再试。"},
                           {"retry_after", wait.count()}});
        }
        std::optional<DeskUser> user = options_.verify(code, password);
        if (!user) {
            // A failure is counted for this code and address; a success reports to the throttle
            // instead.
            throttle_.Failed(code, req.remote_addr);
            return Refuse(res, 401, "用户名或密码错误。");
        }
        throttle_.Succeeded(code, req.remote_addr);
        // The host is started before the cookie is sent; when it cannot start, the new session is
        // closed again and the page gets 500.
        auto session = sessions_.Open(*user, CommandFor(*user));
        try {
            session->StartHost();
        } catch (const std::exception& e) {
            sessions_.Close(session->Token());
            return Refuse(res, 500, e.what());
        }
        res.set_header("Set-Cookie", SessionCookie(session->Token(), tls_));
        Answer(res, 200, {{"user", UserJson(session->User())}, {"csrf", session->Csrf()}});
    });

    s.Post("/api/signout", [this, session_of](const httplib::Request& req,
                                              httplib::Response& res) {
        auto session = session_of(req, res, true);
        if (!session) return;
        sessions_.Close(session->Token());
        res.set_header("Set-Cookie", ClearedSessionCookie(tls_));
        Answer(res, 200, json::object());
    });

    s.Post("/api/restart", [session_of](const httplib::Request& req, httplib::Response& res) {
        auto session = session_of(req, res, true);
        if (!session) return;
        // Restarting counts as activity; StartHost does nothing while the host runs, and it throws
        // for an ended session, which the exception handler answers with 500.
        session->Touch();
        session->StartHost();
        Answer(res, 200, json::object());
    });

    s.Post("/api/message", [session_of](const httplib::Request& req, httplib::Response& res) {
        auto session = session_of(req, res, true);
        if (!session) return;
        // Checked before Touch, so a malformed message neither restarts the idle clock nor reaches
        // the host.
        PageMessage message = CheckPageMessage(req.body);
        if (!message.error.empty()) return Refuse(res, 400, message.error);
        session->Touch();
        // 202 only means the line was written to the host; any reply comes back through the event
        // stream.
        if (!session->Relay(message.line)) return Refuse(res, 409, "the desk's host is not running");
        Answer(res, 202, {{"accepted", true}});
    });

    s.Get("/api/events", [session_of](const httplib::Request& req, httplib::Response& res) {
        auto session = session_of(req, res, false);
        if (!session) return;
        // The position is kept in a shared_ptr because the provider is called again for every
        // chunk and must remember the last event sent.
        auto last = std::make_shared<uint64_t>(LastEventId(req));
        res.set_header("X-Accel-Buffering", "no");
        res.set_chunked_content_provider(
            "text/event-stream", [session, last](size_t, httplib::DataSink& sink) {
                // Waits up to kKeepAlive for news, so each call yields either events or, after 15
                // s, nothing.
                std::vector<PageEvent> events = session->Events().After(*last, kKeepAlive);
                std::string out;
                for (const PageEvent& e : events) {
                    out += SseEvent(e);
                    *last = e.seq;
                }
                // Only when the log is closed and drained does the stream send a final
                // session-ended event and finish.
                if (events.empty() && session->Events().Closed()) {
                    out = "data: {\"event\":\"session\",\"state\":\"ended\"}\n\n";
                    sink.write(out.data(), out.size());
                    sink.done();
                    return true;
                }
                if (out.empty()) out = ": keep-alive\n\n";
                // A failed write, such as one to a closed browser tab, returns false, and the
                // server then ends the stream.
                return sink.write(out.data(), out.size());
            });
    });
}

}  // namespace qm::web
