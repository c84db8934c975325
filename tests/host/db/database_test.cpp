// The host database file: created from the schema, upgraded in place, foreign files refused.

#include "host/db/database.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/db/embedded_files.h"
#include "platform/db/query.h"
#include "platform/text/format.h"

namespace qm::host {
namespace {

// Every embedded file under schema/ is one migration. The upgrade test compares this count with
// the rows in Core_SchemaVersion.
int SchemaFileCount() {
    int count = 0;
    for (const EmbeddedFile& file : EmbeddedFiles())
        if (file.path.starts_with("schema/")) ++count;
    return count;
}

namespace fs = std::filesystem;

class HostDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The directory name carries the process id so that concurrent runs do not share files. It
        // is removed first to drop leftovers from a crashed run.
        dir = fs::temp_directory_path() / ("qm_host_db_test_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Path(const char* name) const { return (dir / name).string(); }
    // The file is read in binary mode so that refused files can be compared byte for byte before
    // and after.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static int Count(Connection& db, const std::string& sql) {
        return db.Select(sql).rows.at(0).at(0).AsInteger();
    }
    fs::path dir;
};

TEST_F(HostDatabaseTest, ANewFileGetsTheSchemaScriptsAndDemoDataWhenAsked) {
    // DatabaseOptions{true} asks for the demo data. The plain file opened at the end shows that,
    // without it, Core_UserParameters stays empty.
    auto db = OpenHostDatabase(Path("demo.db"), DatabaseOptions{true});
    EXPECT_EQ(SchemaVersion(*db), LatestSchemaVersion());
    // At least two versions exist, so the upgrade test starting from version 1 has migrations left
    // to run.
    EXPECT_GE(LatestSchemaVersion(), 2);
    for (const char* table : {"Core_SequenceObjects", "Core_Sequences", "Core_UserParameters",
                              "Core_HostParameters", "Core_Scripts"})
        EXPECT_EQ(Count(*db, std::string("SELECT count(*) FROM sqlite_master WHERE name = '") +
                                 table + "'"),
                  1)
            << table;
    EXPECT_EQ(
        Count(*db,
              "SELECT Value FROM Core_HostParameters WHERE ProgramID = 104004 AND ParamNo = 109"),
        6);
    EXPECT_EQ(Count(*db, "SELECT count(*) FROM Core_UserParameters WHERE ParamNo = 110"), 1);
    // The file is expected to be left in WAL journal mode.
    EXPECT_EQ(db->Select("PRAGMA journal_mode").rows[0][0], Variant("wal"));

    // A script from the store, formatted and run as the module runs it.
    std::optional<std::string> text = ScriptText(*db, 1052);
    ASSERT_TRUE(text.has_value());
    Query q(db.get(), false);
    // The stored text is formatted with four values, the way the module formats it, and the query
    // must yield a Value of "ZY".
    q.SetSQL(Format(*text, {Variant(1), Variant(100), Variant(104004), Variant(110)}));
    q.Open();
    EXPECT_EQ(q.FieldByName("Value"), Variant("ZY"));
    EXPECT_FALSE(ScriptText(*db, 99999).has_value());

    auto plain = OpenHostDatabase(Path("plain.db"));
    EXPECT_EQ(Count(*plain, "SELECT count(*) FROM Core_UserParameters"), 0);
}

TEST_F(HostDatabaseTest, AnOlderFileIsUpgradedInPlaceKeepingItsRows) {
    std::string path = Path("old.db");
    {
        // DatabaseOptions{false, 1} stops at version 1. The block closes the file before its inode
        // is taken.
        auto old = OpenHostDatabase(path, DatabaseOptions{false, 1});
        ASSERT_EQ(SchemaVersion(*old), 1);
        old->Execute("INSERT INTO Core_Sequences (ID, Value) VALUES (5, 42)");
        old->Execute("INSERT INTO Core_Scripts (ScriptNo, Text) VALUES (7, 'site script')");
        // Script 1052 is made stale to show that upgrading rewrites the scripts that come from
        // files.
        old->Execute("UPDATE Core_Scripts SET Text = 'stale text' WHERE ScriptNo = 1052");
    }
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);

    auto db = OpenHostDatabase(path);
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    // An equal inode proves the upgrade rewrote the existing file rather than replacing it.
    EXPECT_EQ(before.st_ino, after.st_ino);  // the same file, not a new one
    EXPECT_EQ(SchemaVersion(*db), LatestSchemaVersion());
    EXPECT_EQ(Count(*db, "SELECT Value FROM Core_Sequences WHERE ID = 5"), 42);
    const char* defaults = "SELECT count(*) FROM Core_HostParameters";
    // This count is taken now so that the reopen at the end can show no parameters were added
    // twice.
    const int default_count = Count(*db, defaults);
    EXPECT_EQ(Count(*db,
                    "SELECT count(*) FROM Core_HostParameters WHERE ProgramID = 104004 AND ParamNo "
                    "IN (105, 109, 113, 118)"),
              4);  // migration 2 ran
    // Every migration ran once; their numbers need not follow one another without a gap.
    EXPECT_EQ(Count(*db, "SELECT count(*) FROM Core_SchemaVersion"), SchemaFileCount());
    EXPECT_NE(ScriptText(*db, 1052),
              std::optional<std::string>("stale text"));  // refreshed from its file
    EXPECT_EQ(ScriptText(*db, 7), std::optional<std::string>("site script"));  // others kept
    // The file is closed before it is reopened.
    db.reset();

    // Opening again changes nothing more.
    auto again = OpenHostDatabase(path);
    EXPECT_EQ(Count(*again, defaults), default_count);
}

TEST_F(HostDatabaseTest, FilesThatAreNotOursAreRefusedAndLeftUntouched) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* message;
    };
    // Three kinds of foreign file are covered: not SQLite at all, SQLite without our schema, and
    // our schema at a version higher than any migration.
    const Case cases[] = {
        {"text file",
         [](const std::string& p) { std::ofstream(p) << "patient list, not a database\n"; },
         "不是本系统的数据库"},
        {"another application's database",
         [](const std::string& p) {
             Connection c("Database=" + p);
             c.Open();
             c.Execute("CREATE TABLE Orders (ID INTEGER PRIMARY KEY, Item TEXT)");
             c.Execute("INSERT INTO Orders (Item) VALUES ('x')");
         },
         "不是本系统的数据库"},
        {"a newer version of ours",
         [](const std::string& p) {
             // The newer file is built by this program and then given a version row of 9999.
             auto c = OpenHostDatabase(p);
             c->Execute(
                 "INSERT INTO Core_SchemaVersion (Version, Name) VALUES (9999, 'from the future')");
         },
         "高于本程序支持的版本"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = Path("foreign.db");
        // Every case reuses one path, so the previous case's file is removed first.
        fs::remove(path);
        c.make(path);
        // The bytes are captured before the open attempt, to prove afterwards that it left the
        // file as it was.
        std::string bytes = Read(path);
        try {
            OpenHostDatabase(path);
            // This is reached only if opening did not throw.
            FAIL() << "refused";
        } catch (const Error& e) {
            EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.Message();
        }
        EXPECT_EQ(Read(path), bytes);
        // No non-empty WAL file may be left beside the refused file.
        EXPECT_FALSE(fs::exists(path + "-wal") && fs::file_size(path + "-wal") > 0);
    }
}

}  // namespace
}  // namespace qm::host
