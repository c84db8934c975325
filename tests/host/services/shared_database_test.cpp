// Several desks on one machine share the embedded database file, each its own host process:
// keys, sequence values and rows written read-then-write by processes at the same time stay
// unique and none is lost; no desk meets "the database is locked" while another writes; desks
// starting together on an older or a new file upgrade or create it once.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "host/db/database.h"
#include "host/db/host_procedures.h"
#include "host/db/sequence_numbers.h"
#include "host/services/embedded_database.h"
#include "tests/common/temp_folder.h"

namespace qm::host {
namespace {

// Runs `work` in `count` child processes at once; each writes its lines to a pipe. Answers
// every line of every child; a child that fails reports its error and the test fails.
std::vector<std::string> InProcesses(int count, const std::function<void(int, FILE*)>& work) {
    std::vector<std::pair<pid_t, FILE*>> children;
    for (int i = 0; i < count; ++i) {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
        const pid_t pid = fork();
        if (pid < 0) throw std::runtime_error("fork failed");
        if (pid == 0) {
            close(fds[0]);
            FILE* out = fdopen(fds[1], "w");
            int status = 0;
            try {
                work(i, out);
            } catch (const std::exception& e) {
                fprintf(out, "error: %s\n", e.what());
                status = 1;
            }
            fclose(out);
            _exit(status);
        }
        close(fds[1]);
        children.emplace_back(pid, fdopen(fds[0], "r"));
    }
    std::vector<std::string> lines;
    for (auto& [pid, in] : children) {
        char buffer[512];
        while (fgets(buffer, sizeof buffer, in)) {
            std::string line(buffer);
            if (!line.empty() && line.back() == '\n') line.pop_back();
            EXPECT_EQ(line.rfind("error:", 0), std::string::npos) << line;
            lines.push_back(line);
        }
        fclose(in);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child " << pid;
    }
    return lines;
}

std::string Text(const std::filesystem::path& path) { return "Database=" + path.string(); }

// A desk's connection: opened as modules open their own, with the host's procedures.
std::shared_ptr<Connection> DeskConnection(const std::filesystem::path& path) {
    auto db = std::make_shared<Connection>(Text(path));
    db->SetProcedures(HostProcedures());
    db->Open();
    return db;
}

TEST(SharedDatabase, DesksTakingKeysAndSequenceValuesAtOnceGetEachOnce) {
    testing::TempFolder folder("qm-shared");
    const auto path = folder.Path() / "qmhost.db";
    OpenHostDatabase(path.string())
        ->Execute("CREATE TABLE DeskCounter (V INT NOT NULL UNIQUE, Desk INT NOT NULL)");

    constexpr int kDesks = 3;
    constexpr int kRounds = 60;
    std::vector<std::string> lines = InProcesses(kDesks, [&](int desk, FILE* out) {
        HostContext context;
        for (int round = 0; round < kRounds; ++round) {
            // A fresh connection each round: its first act is a transaction, before any
            // command could have set a time-out to wait with.
            std::shared_ptr<Connection> db = DeskConnection(path);
            db->BeginTrans();
            const int64_t last =
                db->Select("SELECT ifnull(max(V), 0) AS V FROM DeskCounter").rows[0][0].AsInt64();
            db->Execute("INSERT INTO DeskCounter (V, Desk) VALUES (:V, :D)",
                        {{"V", Variant(last + 1)}, {"D", Variant(desk)}});
            db->CommitTrans();

            ProcOutcome key =
                db->CallProcedure("Core_NewID", {ProcArgument{"ObjectName", Variant("DeskKey")},
                                                 ProcArgument{"ColName", Variant("ID")},
                                                 ProcArgument{"Value", Variant(), false, true}});
            fprintf(out, "key %lld\n", static_cast<long long>(key.values.at(2).AsInt64()));
            // Defined by whichever desk comes first, outside any transaction of the caller.
            fprintf(out, "seq %lld\n",
                    static_cast<long long>(
                        NextSequenceValue(*db, "DeskSeq", "No", [] { return int64_t{0}; })));
            // The host's service hands out three consecutive values, the last answered.
            AttachDatabaseConnection(context, db);
            fprintf(out, "range %d\n", context.Database->NextSequenceValue("DeskRange", "No", 3));
        }
    });

    std::map<std::string, std::vector<int64_t>> taken;
    for (const std::string& line : lines) {
        const size_t space = line.find(' ');
        if (space == std::string::npos) continue;
        taken[line.substr(0, space)].push_back(std::stoll(line.substr(space + 1)));
    }
    const size_t total = kDesks * kRounds;
    for (const char* kind : {"key", "seq"}) {
        std::vector<int64_t> values = taken[kind];
        std::sort(values.begin(), values.end());
        ASSERT_EQ(values.size(), total) << kind;
        for (size_t i = 0; i < total; ++i)
            ASSERT_EQ(values[i], static_cast<int64_t>(i + 1)) << kind << ": none twice, none lost";
    }
    std::vector<int64_t> ranges = taken["range"];
    std::sort(ranges.begin(), ranges.end());
    ASSERT_EQ(ranges.size(), total);
    for (size_t i = 0; i < total; ++i)
        ASSERT_EQ(ranges[i], static_cast<int64_t>(3 * (i + 1))) << "ranges of three, unbroken";

    auto db = DeskConnection(path);
    ResultSet rows = db->Select("SELECT count(*), max(V), count(DISTINCT Desk) FROM DeskCounter");
    EXPECT_EQ(rows.rows[0][0].AsInt64(), static_cast<int64_t>(total)) << "no row lost";
    EXPECT_EQ(rows.rows[0][1].AsInt64(), static_cast<int64_t>(total)) << "each read its last";
    EXPECT_EQ(rows.rows[0][2].AsInt64(), kDesks);
}

TEST(SharedDatabase, DesksStartingTogetherCreateOrUpgradeTheFileOnce) {
    testing::TempFolder folder("qm-shared");
    const auto fresh = folder.Path() / "fresh.db";
    const auto older = folder.Path() / "older.db";
    {
        DatabaseOptions options;
        options.schema_version = 11;
        OpenHostDatabase(older.string(), options);
    }
    InProcesses(4, [&](int desk, FILE* out) {
        DatabaseOptions options;
        options.demo_data = true;
        OpenHostDatabase(fresh.string(), options);
        OpenHostDatabase(older.string());
        fprintf(out, "desk %d\n", desk);
    });
    auto db = DeskConnection(fresh);
    EXPECT_EQ(SchemaVersion(*db), LatestSchemaVersion());
    EXPECT_EQ(db->Select("PRAGMA journal_mode").rows[0][0].AsText(), "wal");
    EXPECT_EQ(db->Select("SELECT count(*) FROM Core_Users WHERE UserCode = 'zhangmin'")
                  .rows[0][0]
                  .AsInteger(),
              1)
        << "the demo loaded once";
    auto up = DeskConnection(older);
    EXPECT_EQ(SchemaVersion(*up), LatestSchemaVersion());
}

TEST(SharedDatabase, AFileInAnotherJournalModeIsSwitchedToWalWhenOpened) {
    testing::TempFolder folder("qm-shared");
    const auto path = folder.Path() / "qmhost.db";
    OpenHostDatabase(path.string())->Execute("PRAGMA journal_mode = DELETE");
    EXPECT_EQ(DeskConnection(path)->Select("PRAGMA journal_mode").rows[0][0].AsText(), "delete");
    EXPECT_EQ(OpenHostDatabase(path.string())->Select("PRAGMA journal_mode").rows[0][0].AsText(),
              "wal");
}

}  // namespace
}  // namespace qm::host
