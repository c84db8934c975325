// A keystroke's round trip through the gateway: the page's message posted over HTTP, relayed to
// the desk's host, its answer streamed back as a server-sent event. Measured against the same
// message written to a `qmhost --automation` of its own and its answer line read back. Both
// hosts show the patient list; the keystroke moves its focused row.

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "bench/common/ratio.h"
#include "bench/web/gateway_in_process.h"
#include "web/host_child.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Answer ids seen on a stream, waited for by the measuring thread.
class Answers {
public:
    // Lines that are not a JSON object with an integer id are dropped. Parsing with a null
    // callback and false returns a discarded value instead of throwing, so a malformed line cannot
    // throw out of the caller.
    void Add(const std::string& line) {
        json j = json::parse(line, nullptr, false);
        if (!j.is_object() || !j.contains("id") || !j["id"].is_number_integer()) return;
        {
            std::lock_guard lock(mutex_);
            ids_.insert(j["id"].get<int64_t>());
        }
        cv_.notify_all();
    }
    void Wait(int64_t id) {
        std::unique_lock lock(mutex_);
        // The predicate also finds answers that arrived before the wait began, since Add keeps
        // each id until it is taken. After two minutes without an answer, the wait throws.
        if (!cv_.wait_for(lock, std::chrono::minutes(2), [&] { return ids_.count(id) > 0; }))
            throw std::runtime_error("no answer to message " + std::to_string(id));
        // Taking the id out keeps the set small over a long run.
        ids_.erase(id);
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::set<int64_t> ids_;
};

struct Desks {
    // Fields are initialized in declaration order: data, then in_process on that folder, then port
    // read from it. Reordering those fields breaks this list.
    Desks() : data(FreshFolder()), in_process(data), port(in_process.port) {

        // The direct host shares the data folder and sends each line it writes to direct_answers.
        // The second callback does nothing.
        direct = std::make_unique<qm::web::HostChild>(
            qm::web::ChildCommand{QMHOST_PATH,
                                  {"--automation", "--data", data.string(), "--module",
                                   QMPATIENT_PATH},
                                  ""},
            [this](std::string line) { direct_answers.Add(line); }, [](int) {});

        // The event stream occupies stream_client for the whole run, so messages go over post. The
        // local client only signs in.
        stream_client = std::make_unique<httplib::Client>("127.0.0.1", port);
        post = std::make_unique<httplib::Client>("127.0.0.1", port);
        httplib::Client c("127.0.0.1", port);
        auto res = c.Post("/api/signin", {{"X-QM-CSRF", "signin"}},
                          json{{"user", "admin"}, {"password", "admin"}}.dump(),
                          "application/json");
        if (!res || res->status != 200) throw std::runtime_error("sign-in failed");
        std::string set_cookie = res->get_header_value("Set-Cookie");
        // Only the cookie's name=value part, up to the first ';', is sent back. With no ';', find
        // gives npos and the whole header is kept.
        headers = {{"Cookie", set_cookie.substr(0, set_cookie.find(';'))},
                   {"X-QM-CSRF", json::parse(res->body)["csrf"].get<std::string>()}};
        stream = std::thread([this] {
            std::string buffer;
            stream_client->set_read_timeout(600, 0);
            stream_client->Get("/api/events", headers, [&](const char* d, size_t n) {
                buffer.append(d, n);
                // Each event ends with a blank line. For data: {"id":3} followed by two newlines,
                // end is 14 and at is 0, so characters 6 to 14 are handed on. An event with no
                // data line before end is discarded, and a partial event waits in buffer for the
                // next chunk.
                for (size_t end; (end = buffer.find("\n\n")) != std::string::npos;) {
                    size_t at = buffer.find("data: ");
                    if (at < end) gateway_answers.Add(buffer.substr(at + 6, end - at - 6));
                    buffer.erase(0, end + 2);
                }
                // Returning false cancels the request, so the stream ends at the first chunk after
                // the destructor sets stopping.
                return !stopping;
            });
        });
        post->set_keep_alive(true);
        // As browsers do: small requests leave at once.
        post->set_tcp_nodelay(true);
        // Each path gets one message answered before any timed loop runs, so neither path's first
        // use is timed.
        for (auto send : {&Desks::ViaGateway, &Desks::Direct})
            (this->*send)(json{{"op", "execute"}, {"command", 300}});
    }
    ~Desks() {
        // Set before stop() so a chunk still arriving ends the receiver. The thread is joined
        // before its client and answer sets are destroyed; a std::thread still joinable at
        // destruction terminates the program.
        stopping = true;
        stream_client->stop();
        stream.join();
        direct->Stop();
        in_process.gateway->Stop();
        fs::remove_all(data);
    }

    void Direct(json message) {
        // next_id is shared by both paths, so every message carries a fresh id.
        message["id"] = ++next_id;
        direct->Send(message.dump());
        direct_answers.Wait(next_id);
    }
    void ViaGateway(json message) {
        message["id"] = ++next_id;
        auto res = post->Post("/api/message", headers, message.dump(), "application/json");
        // 202 only means the message was accepted. The answer comes on the event stream, not in
        // this response.
        if (!res || res->status != 202) throw std::runtime_error("message refused");
        gateway_answers.Wait(next_id);
    }

    static fs::path FreshFolder() {
        // Named by process id and emptied first, so data left by an earlier process with the same
        // id does not carry over.
        fs::path dir = fs::temp_directory_path() / ("qmweb_bench_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        return dir;
    }

    fs::path data;
    qm::bench::GatewayInProcess in_process;
    int port = 0;
    std::unique_ptr<qm::web::HostChild> direct;
    Answers direct_answers, gateway_answers;
    httplib::Headers headers;
    std::unique_ptr<httplib::Client> stream_client, post;
    std::thread stream;
    std::atomic<bool> stopping{false};
    int64_t next_id = 0;
};

Desks& Shared() {
    // Built on first use, before the first timed loop starts, and shared by both benchmarks.
    static Desks desks;
    return desks;
}

// Passed by value, so the id that Direct and ViaGateway add goes into a copy and this constant
// never changes.
const json kKeystroke = {{"op", "key"}, {"keys", "Down"}};

void BM_KeystrokeDirect(benchmark::State& state) {
    Desks& d = Shared();
    for (auto _ : state) d.Direct(kKeystroke);
}
BENCHMARK(BM_KeystrokeDirect)->Unit(benchmark::kMicrosecond);

void BM_KeystrokeThroughGateway(benchmark::State& state) {
    Desks& d = Shared();
    for (auto _ : state) d.ViaGateway(kKeystroke);
}
BENCHMARK(BM_KeystrokeThroughGateway)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::RegisterRatio("web_keystroke_roundtrip", "BM_KeystrokeThroughGateway",
                             "BM_KeystrokeDirect");
    return qm::bench::Main(argc, argv);
}
