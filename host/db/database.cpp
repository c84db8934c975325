#include "host/db/database.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "host/db/embedded_files.h"
#include "host/db/host_procedures.h"
#include "platform/text/error.h"
#include "platform/text/strings.h"

namespace qm::host {
namespace {

// Written into the SQLite file header: marks the file as this package's database.
constexpr int32_t kApplicationId = 0x514D4844;

struct DataFile {
    int number;
    std::string name;
    std::string_view text;
};

// "schema/0002_parameter_defaults.sql" -> 2; files of a folder in number order.
std::vector<DataFile> Files(std::string_view folder) {
    std::vector<DataFile> out;
    for (const EmbeddedFile& f : EmbeddedFiles()) {
        if (!StartsWith(f.path, folder)) continue;
        std::string_view name = f.path.substr(folder.size());
        int64_t number = 0;
        size_t digits = 0;
        while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') ++digits;
        if (digits == 0 || !TryParseInteger(name.substr(0, digits), number))
            throw Error("数据文件名称无效: " + std::string(f.path));
        out.push_back(DataFile{static_cast<int>(number), std::string(name), f.text});
    }
    std::sort(out.begin(), out.end(),
              [](const DataFile& a, const DataFile& b) { return a.number < b.number; });
    return out;
}

[[noreturn]] void NotOurs(const std::string& path, const std::string& why) {
    throw Error("数据库文件[" + path + "]不是本系统的数据库(" + why + ")，未作任何改动。");
}

bool HasTable(Connection& db, const char* name) {
    return db.Select(
                 "SELECT count(*) AS N FROM sqlite_master WHERE type = 'table' AND name = :Name",
                 {{"Name", Variant(name)}})
               .rows[0][0]
               .AsInteger() > 0;
}

int UserTables(Connection& db) {
    return db
        .Select(
            "SELECT count(*) AS N FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
            "'sqlite_%'")
        .rows[0][0]
        .AsInteger();
}

[[noreturn]] void NoMark() {
    throw Error("数据库不是本系统的数据库(没有版本标记)，未作任何改动。");
}

// Marks an empty database as ours, at version 0. Answers false when another program (a desk
// starting at the same time) marked it first.
bool MarkAsOurs(Connection& db) {
    db.BeginTrans();
    try {
        if (HasTable(db, "Core_SchemaVersion")) {
            db.CommitTrans();
            return false;
        }
        if (UserTables(db) > 0) NoMark();
        db.Execute("PRAGMA application_id = " + std::to_string(kApplicationId));
        db.Execute(
            "CREATE TABLE Core_SchemaVersion (Version INTEGER PRIMARY KEY, Name VARCHAR(128), "
            "AppliedAt DATETIME)");
        db.CommitTrans();
        return true;
    } catch (...) {
        if (db.TranCount() > 0) db.RollbackTrans();
        throw;
    }
}

// The schema version (-1: no mark of ours), read in one transaction with the check that a
// database without the mark holds no tables of another application (`not_ours` raises): a
// program making the file at the same time is seen before or after a step, never halfway.
int CheckedSchemaVersion(Connection& db, const std::function<void()>& not_ours) {
    db.BeginTrans();
    try {
        const int version = SchemaVersion(db);
        if (version < 0 && UserTables(db) > 0) not_ours();
        db.CommitTrans();
        return version;
    } catch (...) {
        if (db.TranCount() > 0) db.RollbackTrans();
        throw;
    }
}

void RefreshScripts(Connection& db) {
    std::vector<DataFile> scripts = Files("scripts/");
    db.BeginTrans();
    try {
        for (const DataFile& s : scripts) {
            std::string text(s.text);
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
            db.Execute(
                "INSERT INTO Core_Scripts (ScriptNo, Text) VALUES (:No, :Text) "
                "ON CONFLICT (ScriptNo) DO UPDATE SET Text = excluded.Text "
                "WHERE Text <> excluded.Text",
                {{"No", Variant(s.number)}, {"Text", Variant(text)}});
        }
        db.CommitTrans();
    } catch (...) {
        if (db.TranCount() > 0) db.RollbackTrans();
        throw;
    }
}

void LoadDemoData(Connection& db) {
    db.BeginTrans();
    try {
        for (const DataFile& f : Files("demo/")) db.Run(f.text, nullptr, nullptr);
        db.CommitTrans();
    } catch (const Error& e) {
        if (db.TranCount() > 0) db.RollbackTrans();
        throw Error("演示数据装入失败: " + e.Message());
    }
}

void UseWal(Connection& db) {
    if (SameText(db.Select("PRAGMA journal_mode").rows[0][0].AsText(), "wal")) return;
    try {
        db.Execute("PRAGMA journal_mode = WAL");
    } catch (const DbError& e) {
        // A program still holding the file in its old mode keeps it there until it lets go;
        // the file serves as before and the next opening switches it.
        if (e.Number() != kDbErrorTimeout) throw;
    }
}

}  // namespace

int LatestSchemaVersion() {
    std::vector<DataFile> files = Files("schema/");
    return files.empty() ? 0 : files.back().number;
}

int SchemaVersion(Connection& db) {
    if (!HasTable(db, "Core_SchemaVersion")) return -1;
    if (db.Select("PRAGMA application_id").rows[0][0].AsInteger() != kApplicationId) return -1;
    return db.Select("SELECT ifnull(max(Version), 0) AS V FROM Core_SchemaVersion")
        .rows[0][0]
        .AsInteger();
}

void UpgradeDatabase(Connection& db, int version) {
    int current = SchemaVersion(db);
    if (current < 0) throw Error("数据库没有本系统的版本标记，不能升级。");
    for (const DataFile& m : Files("schema/")) {
        if (m.number <= current || m.number > version) continue;
        db.BeginTrans();
        try {
            // Another program sharing the file (a desk started at the same time) may have
            // applied it since: with the write lock held, the version read now is the last word.
            if (SchemaVersion(db) >= m.number) {
                db.CommitTrans();
                continue;
            }
            db.Run(m.text, nullptr, nullptr);
            db.Execute(
                "INSERT INTO Core_SchemaVersion (Version, Name, AppliedAt) VALUES (:V, :N, "
                "getdate())",
                {{"V", Variant(m.number)}, {"N", Variant(m.name)}});
            db.CommitTrans();
        } catch (const Error& e) {
            if (db.TranCount() > 0) db.RollbackTrans();
            throw Error("数据库升级到第 " + std::to_string(m.number) + " 版(" + m.name +
                        ")失败: " + e.Message());
        }
    }
}

void PrepareDatabase(Connection& db, const DatabaseOptions& options) {
    db.SetProcedures(HostProcedures());
    bool fresh = false;
    int version = CheckedSchemaVersion(db, NoMark);
    if (version < 0) {
        fresh = MarkAsOurs(db);
        version = fresh ? 0 : SchemaVersion(db);
    }
    int latest = LatestSchemaVersion();
    int target = options.schema_version > 0 ? options.schema_version : latest;
    if (version > latest)
        throw Error("数据库版本 " + std::to_string(version) + " 高于本程序支持的版本 " +
                    std::to_string(latest) + "，未作任何改动。");
    UpgradeDatabase(db, target);
    RefreshScripts(db);
    if (fresh && options.demo_data) LoadDemoData(db);
}

std::unique_ptr<Connection> OpenHostDatabase(const std::string& path,
                                             const DatabaseOptions& options) {
    namespace fs = std::filesystem;
    std::error_code ec;
    bool exists = fs::exists(path, ec);
    bool empty = !exists || fs::file_size(path, ec) == 0;
    if (!empty) {
        // Look before opening: a file that is not SQLite is never handed to the engine.
        char header[16] = {};
        std::ifstream in(path, std::ios::binary);
        in.read(header, sizeof header);
        if (!in ||
            std::string_view(header, sizeof header) != std::string_view("SQLite format 3\0", 16))
            NotOurs(path, "不是 SQLite 数据库文件");
    }
    auto db = std::make_unique<Connection>("Database=" + ConnectionText::Quote(path) +
                                           (empty ? "" : ";Create=0"));
    db->Open();
    try {
        if (!empty) CheckedSchemaVersion(*db, [&] { NotOurs(path, "没有版本标记"); });
        // WAL lets readers go on while another connection writes, so that the desks sharing
        // the file wait on each other only to write; it stays with the file. A new file takes it
        // before its first table; one made before (or left in another mode) is switched once it
        // is known to be ours and upgraded.
        if (empty) UseWal(*db);
        PrepareDatabase(*db, options);
        if (!empty) UseWal(*db);
    } catch (const DbError& e) {
        if (!empty && e.Number() == kDbErrorConnectionLost) NotOurs(path, e.Message());
        throw;
    }
    return db;
}

std::optional<std::string> ScriptText(Connection& db, int script_no) {
    ResultSet r = db.Select("SELECT Text FROM Core_Scripts WHERE ScriptNo = :No",
                            {{"No", Variant(script_no)}});
    if (r.rows.empty()) return std::nullopt;
    return r.rows[0][0].AsText();
}

}  // namespace qm::host
