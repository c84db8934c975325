// A soak of qmhost --automation: thousands of random but well-formed messages over every window
// the host shows, from a fresh demo database. The host must answer each one well-formed and in
// time, never crash (a sanitizer's report is a crash), end cleanly, and leave a consistent
// database. The seed is printed; QM_SOAK_SEED repeats a run, QM_SOAK_MESSAGES and
// QM_SOAK_SECONDS make one longer.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tests/common/temp_folder.h"
#include "tests/e2e/host_process.h"
#include "tests/e2e/random_messages.h"
#include "tests/e2e/soak_client.h"
#include "tests/e2e/window_targets.h"

namespace qm::testing {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr uint64_t kDefaultSeed = 20240607;
constexpr uint64_t kDefaultMessages = 3000;
// A bound on the run, not a speed the host must reach: sending stops at whichever comes first.
constexpr uint64_t kDefaultSeconds = 60;
// Far beyond any answer of a working host, even under the sanitizers on a busy machine.
constexpr auto kAnswerLimit = 60s;

uint64_t FromEnvironment(const char* name, uint64_t fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    return std::strtoull(text, nullptr, 10);
}

std::string FileText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A sanitizer's report in the host's standard error; empty when there is none.
std::string SanitizerReport(const fs::path& error_file) {
    std::string text = FileText(error_file);
    for (const char* mark : {"Sanitizer", "runtime error:"})
        if (text.find(mark) != std::string::npos) return text.substr(0, 20000);
    return {};
}

std::vector<std::string> Arguments(const fs::path& data) {
    return {"--automation", "--data", data.string(), "--module", QMPATIENT_PATH};
}

void ExpectReady(HostProcess& host) {
    json ready = host.Receive();
    if (ready.value("event", "") != "ready") throw SoakFailure("no ready event: " + ready.dump());
}

json Checked(SoakClient& client, json message) {
    json answer = client.Exchange(message);
    if (!answer.is_object() || !answer.value("ok", false))
        throw SoakFailure("refused: " + message.dump() + " -> " + answer.dump());
    return answer;
}

// What the random messages draw on, read from the host's own answers.
HostFacts ReadFacts(SoakClient& client) {
    HostFacts facts;
    const json menu = Checked(client, {{"op", "menu"}});
    for (const json& item : menu["items"])
        facts.commands.push_back({item.value("command", 0), item.value("class", "")});
    const json patients = Checked(client, {{"op", "query"}, {"sql", "SELECT VAA01 FROM VAA1"}});
    for (const json& row : patients["rows"]) facts.patients.push_back(row[0].get<int64_t>());
    const json tables = Checked(
        client, {{"op", "query"},
                 {"sql", "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"}});
    for (const json& row : tables["rows"]) facts.tables.push_back(row[0].get<std::string>());
    if (facts.commands.empty() || facts.patients.empty())
        throw SoakFailure("the host offers no commands or the demo database no patients");
    return facts;
}

// Sends random messages until the count or the time is used up, then quits with whatever
// windows are still open.
void Soak(SoakClient& client, Randomness& random, uint64_t messages,
          std::chrono::seconds duration) {
    RandomMessages next(random, ReadFacts(client));
    const auto end = std::chrono::steady_clock::now() + duration;
    OpenWindows open;
    // All windows are read again when they surely changed (one opened, closed or was
    // answered); the window acted on now and then after other acts. An act on a window as it
    // was is refused, which is worth sending too.
    bool changed = true;
    int64_t stale = 0;  // the window acted on since it was read
    while (client.Sent() < messages && std::chrono::steady_clock::now() < end) {
        const bool modal_opened = client.TakeModalOpened();
        if (changed || modal_opened) {
            json answer = client.Exchange({{"op", "windows"}});
            if (answer.is_object() && answer.value("ok", false)) {
                open = ReadOpenWindows(answer);
                changed = false;
                stale = 0;
                if (open.ModalCount() == 0) client.CheckNoneWaiting("no modal window is open");
            }
            continue;
        }
        if (stale != 0 && random.Chance(25)) {
            json answer = client.Exchange({{"op", "windows"}, {"window", stale}});
            if (answer.is_object() && answer.value("ok", false))
                open.Replace(ReadWindow(answer["window"]));
            else
                changed = true;
            stale = 0;
            continue;
        }
        json message = next.Next(open);
        const std::string op = message["op"];
        json answer = client.Exchange(std::move(message));
        const bool done = answer.is_object() && answer.value("ok", false);
        if (answer.is_null() || (done && (op == "execute" || op == "close" || op == "answer")))
            changed = true;
        else if (next.LastWindow() != 0)
            stale = next.LastWindow();
    }
    Checked(client, {{"op", "quit"}});
    client.ReadToEnd(kAnswerLimit);
}

// Checks the database a soak left, through a second host on the same folder; that host ends
// when its input does, with a list and a modal editor open. Answers its exit status.
int CheckDatabase(const fs::path& data, const fs::path& error_file) {
    HostProcess host(QMHOST_PATH, Arguments(data), error_file.string());
    ExpectReady(host);
    SoakClient client(host, kAnswerLimit);
    struct Check {
        const char* what;
        const char* sql;
        json expected_rows;
    } checks[] = {
        {"the database file is sound", "PRAGMA integrity_check", json::array({{"ok"}})},
        {"every reference has its row", "PRAGMA foreign_key_check", json::array()},
        {"every patient has a name",
         // Blank as the module's checks see it: nothing but bytes up to the space.
         "SELECT VAA01, VAA05 FROM VAA1 WHERE VAA05 IS NULL OR trim(VAA05, char(1, 2, 3, 4, 5, "
         "6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, "
         "29, 30, 31, 32)) = ''",
         json::array()},
        {"no outpatient number is given twice",
         "SELECT VAA03, count(*) FROM VAA1 WHERE VAA03 IS NOT NULL AND VAA03 <> '' "
         "GROUP BY VAA03 HAVING count(*) > 1",
         json::array()},
    };
    for (const Check& c : checks)
        EXPECT_EQ(Checked(client, {{"op", "query"}, {"sql", c.sql}})["rows"], c.expected_rows)
            << c.what;
    json patient = Checked(client, {{"op", "query"}, {"sql", "SELECT min(VAA01) FROM VAA1"}});
    EXPECT_FALSE(patient["rows"][0][0].is_null()) << "no patient is left";

    Checked(client, {{"op", "execute"}, {"command", 300}});
    client.Exchange(
        {{"op", "execute"}, {"command", 309}, {"text", "VAA01=" + patient["rows"][0][0].dump()}});
    return host.Wait();
}

TEST(HostSoak, RandomMessagesAreAnsweredWithoutFaultAndTheDatabaseStaysConsistent) {
    const uint64_t seed = FromEnvironment("QM_SOAK_SEED", kDefaultSeed);
    const uint64_t messages = FromEnvironment("QM_SOAK_MESSAGES", kDefaultMessages);
    const auto duration = std::chrono::seconds(FromEnvironment("QM_SOAK_SECONDS", kDefaultSeconds));
    std::cout << "soak seed " << seed << " (QM_SOAK_SEED=" << seed << " repeats this run)\n";

    TempFolder folder("qmhost-soak");
    const fs::path data = folder.Path() / "data";
    const fs::path soak_errors = folder.Path() / "soak-stderr.txt";
    Randomness random(seed);
    int status = -1;
    {
        HostProcess host(QMHOST_PATH, Arguments(data), soak_errors.string());
        SoakClient client(host, kAnswerLimit);
        try {
            ExpectReady(host);
            Soak(client, random, messages, duration);
        } catch (const std::exception& e) {
            // A crashed host has ended already; a hung one is not waited for long.
            host.Wait(10s);
            FAIL() << e.what() << "\nseed " << seed << " (QM_SOAK_SEED), after " << client.Sent()
                   << " messages; the last ones sent:\n"
                   << client.RecentMessages() << "the host's standard error:\n"
                   << FileText(soak_errors).substr(0, 20000);
        }
        std::cout << "soak sent " << client.Sent() << " messages\n" << client.Tally();
        status = host.Wait();
    }
    EXPECT_EQ(status, 0) << "seed " << seed << "\n" << FileText(soak_errors).substr(0, 20000);
    EXPECT_EQ(SanitizerReport(soak_errors), "") << "seed " << seed;

    const fs::path check_errors = folder.Path() / "check-stderr.txt";
    try {
        EXPECT_EQ(CheckDatabase(data, check_errors), 0) << FileText(check_errors).substr(0, 20000);
    } catch (const std::exception& e) {
        FAIL() << e.what() << "\nseed " << seed << "\n" << FileText(check_errors).substr(0, 20000);
    }
    EXPECT_EQ(SanitizerReport(check_errors), "") << "seed " << seed;
}

}  // namespace
}  // namespace qm::testing
