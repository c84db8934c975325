// The patient list of 30,000 patients in the browser: from the click on the list's command in
// the desk page until its first screen of rows is drawn (headless Chromium driven by
// web_first_screen.mjs, through the gateway and the desk's host), against the host's own time for
// the same command: the answer to "execute 300" written to a `qmhost --automation` directly.
// Each iteration starts its host afresh on both sides; only the command is timed.

#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "bench/common/ratio.h"
#include "bench/common/thirty_thousand_patients.h"
#include "host/services/host_session.h"
#include "bench/web/gateway_in_process.h"
#include "web/host_child.h"

extern char** environ;

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// A data folder with the demo records, its patients replaced by 30,000 registered in the last
// days, so that the list shows them all.
fs::path MakeDataFolder() {
    fs::path dir = fs::temp_directory_path() / ("qmweb_first_screen_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    auto db = qm::host::OpenDataFolderDatabase(dir.string(), /*demo_data=*/true);
    db->BeginTrans();
    for (const char* sql : {"DELETE FROM VAC1", "DELETE FROM VAE1", "DELETE FROM VAA1"})
        db->Execute(sql);
    for (const char* sql : qm::bench::kThirtyThousandPatients) db->Execute(sql);
    db->Execute(
        "UPDATE VAA1 SET VAA75 = datetime('now', 'localtime', '-' || (VAA01 % 5000) || ' minutes')");
    db->CommitTrans();
    return dir;
}

// Lines of a child's output, waited for one at a time.
class Lines {
public:
    void Add(std::string line) {
        {
            std::lock_guard lock(mutex_);
            lines_.push_back(std::move(line));
        }
        cv_.notify_all();
    }
    // The next line that passes `match`, lines before it dropped.
    template <class Match>
    std::string Next(Match match) {
        std::unique_lock lock(mutex_);
        for (;;) {
            while (!lines_.empty()) {
                std::string line = std::move(lines_.front());
                lines_.pop_front();
                if (match(line)) return line;
            }
            if (!cv_.wait_for(lock, std::chrono::minutes(3), [&] { return !lines_.empty(); }))
                throw std::runtime_error("a child stopped answering");
        }
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::string> lines_;
};

struct Bench {
    Bench() : data(MakeDataFolder()), gateway(data) {
        const int port = gateway.port;
        browser = std::make_unique<qm::web::HostChild>(
            qm::web::ChildCommand{"/usr/bin/env",
                                  {"node", QM_SOURCE_DIR "/bench/web/web_first_screen.mjs",
                                   "http://127.0.0.1:" + std::to_string(port) + "/", "admin",
                                   "admin"},
                                  (data / "browser.stderr").string()},
            [this](std::string line) { browser_lines.Add(std::move(line)); },
            [this](int status) {
                browser_lines.Add("error the browser script ended with status " +
                                  std::to_string(status) + "; see " +
                                  (data / "browser.stderr").string());
            });
        std::string first = browser_lines.Next(
            [](const std::string& l) { return l == "ready" || l.rfind("error ", 0) == 0; });
        if (first != "ready") throw std::runtime_error(first);
    }
    ~Bench() {
        browser->Stop(std::chrono::seconds(10));
        gateway.gateway->Stop();
        fs::remove_all(data);
    }

    double BrowserMilliseconds() {
        browser->Send("go");
        std::string line = browser_lines.Next([](const std::string& l) {
            return l.rfind("ms ", 0) == 0 || l.rfind("error ", 0) == 0;
        });
        if (line.rfind("error ", 0) == 0) throw std::runtime_error(line);
        return std::stod(line.substr(3));
    }

    double DirectMilliseconds() {
        Lines lines;
        qm::web::HostChild host({QMHOST_PATH,
                                 {"--automation", "--data", data.string(), "--module",
                                  QMPATIENT_PATH},
                                 ""},
                                [&](std::string line) { lines.Add(std::move(line)); }, [](int) {});
        lines.Next([](const std::string& l) { return l.find("\"ready\"") != std::string::npos; });
        auto start = std::chrono::steady_clock::now();
        host.Send(R"({"id":1,"op":"execute","command":300})");
        lines.Next([](const std::string& l) { return l.find("\"id\":1") != std::string::npos; });
        auto elapsed = std::chrono::steady_clock::now() - start;
        host.Stop();
        return std::chrono::duration<double, std::milli>(elapsed).count();
    }

    fs::path data;
    qm::bench::GatewayInProcess gateway;
    Lines browser_lines;
    std::unique_ptr<qm::web::HostChild> browser;
};

Bench& Shared() {
    static Bench bench;
    return bench;
}

void BM_ListFirstScreenInBrowser(benchmark::State& state) {
    Bench& b = Shared();
    for (auto _ : state) state.SetIterationTime(b.BrowserMilliseconds() / 1000);
}
BENCHMARK(BM_ListFirstScreenInBrowser)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ListLoadInHost(benchmark::State& state) {
    Bench& b = Shared();
    for (auto _ : state) state.SetIterationTime(b.DirectMilliseconds() / 1000);
}
BENCHMARK(BM_ListLoadInHost)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::RegisterRatio("web_patient_list_first_screen_30000",
                             "BM_ListFirstScreenInBrowser/iterations:3/manual_time",
                             "BM_ListLoadInHost/iterations:3/manual_time");
    return qm::bench::Main(argc, argv);
}
