/*
 * Keeps the host log in memory as a bounded ring under one mutex. When a path is given, it also
 * writes to a file of escaped tab-separated lines that is rotated by size. Write formats the line
 * outside the lock, then stores the entry, raises the running count and appends to the file while
 * holding the lock. The running count never resets, so EntriesSince offsets stay meaningful after
 * the ring wraps or memory is cleared. File failures are kept for FileError and never thrown.
 */
#include "host/services/host_log.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace qm::host {

namespace fs = std::filesystem;

// tm counts years from 1900 and months from 0; the milliseconds are the epoch milliseconds modulo
// 1000.
DateTime NowDateTime() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    return DateTime::FromDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                                  tm.tm_min, tm.tm_sec, ms);
}

HostLog::HostLog(LogOptions options) : options_(std::move(options)) {
    // A capacity of zero would send the first Write into the overwrite branch with an empty ring,
    // taking a modulo by zero.
    if (options_.MemoryEntries == 0) options_.MemoryEntries = 1;
    if (options_.FilePath.empty()) return;
    std::error_code ec;
    fs::path path(options_.FilePath);
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    // Starting from the size already on disk lets rotation count lines from earlier runs, since
    // the file is opened for appending.
    file_bytes_ = fs::exists(path, ec) ? fs::file_size(path, ec) : 0;
    if (ec) file_bytes_ = 0;
    file_.open(path, std::ios::app | std::ios::binary);
    if (!file_) file_error_ = "无法打开日志文件: " + options_.FilePath;
}

static void Escape(std::string& out, const std::string& text) {
    for (char c : text) {
        switch (c) {
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                out += c;
        }
    }
}

std::string HostLog::FormatLine(const LogEntry& e) {
    DateParts p = e.Time.Parts();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d.%03d", p.year, p.month, p.day,
                  p.hour, p.minute, p.second, p.millisecond);
    std::string line = stamp;
    line += '\t';
    line += std::to_string(e.Level);
    for (const std::string* field : {&e.Module, &e.Source, &e.Action, &e.Text}) {
        line += '\t';
        Escape(line, *field);
    }
    line += '\n';
    return line;
}

void HostLog::Write(int32_t level, const std::string& module, const std::string& source,
                    const std::string& action, const std::string& text) {
    LogEntry entry{NowDateTime(), level, module, source, action, text};
    std::string line = options_.FilePath.empty() ? std::string() : FormatLine(entry);
    std::lock_guard lock(mutex_);
    // Fills up to capacity, then overwrites the oldest slot and moves ring_start_ on: with
    // MemoryEntries 3, five writes leave [e4, e5, e3] with ring_start_ 2, the oldest kept entry.
    if (entries_.size() < options_.MemoryEntries) {
        entries_.push_back(std::move(entry));
    } else {
        entries_[ring_start_] = std::move(entry);
        ring_start_ = (ring_start_ + 1) % entries_.size();
    }
    ++count_;
    if (!line.empty()) AppendToFile(line);
}

void HostLog::AppendToFile(const std::string& line) {
    // Rotates before the line that would pass MaxFileBytes, and only when the file already holds
    // something, so one oversized line still goes into an empty file.
    if (file_bytes_ > 0 && file_bytes_ + line.size() > options_.MaxFileBytes) Rotate();
    if (!file_.is_open()) return;
    file_.write(line.data(), static_cast<std::streamsize>(line.size()));
    file_.flush();
    if (!file_) {
        file_error_ = "写日志文件失败: " + options_.FilePath;
        // Clearing the failure lets the next Write try again; the size does not count the failed
        // line.
        file_.clear();
        return;
    }
    file_bytes_ += line.size();
}

void HostLog::Rotate() {
    file_.close();
    std::error_code ec;
    const std::string& base = options_.FilePath;
    if (options_.KeepFiles <= 0) {
        fs::remove(base, ec);
    } else {
        // Shifts from the highest copy down so none is overwritten before it moves: with KeepFiles
        // 2, .2 is removed, .1 becomes .2 and the current file becomes .1.
        fs::remove(base + "." + std::to_string(options_.KeepFiles), ec);
        for (int i = options_.KeepFiles - 1; i >= 1; --i) {
            std::string from = base + "." + std::to_string(i);
            if (fs::exists(from, ec)) fs::rename(from, base + "." + std::to_string(i + 1), ec);
        }
        fs::rename(base, base + ".1", ec);
        if (ec) file_error_ = "日志文件轮换失败: " + ec.message();
    }
    file_.open(base, std::ios::trunc | std::ios::binary);
    if (!file_) file_error_ = "无法打开日志文件: " + base;
    file_bytes_ = 0;
}

std::vector<LogEntry> HostLog::Entries() const { return EntriesSince(0); }

std::vector<LogEntry> HostLog::EntriesSince(uint64_t skip) const {
    std::lock_guard lock(mutex_);
    // Entries before first_kept were overwritten or cleared. With count_ 5 and three kept,
    // first_kept is 2; EntriesSince(4) starts at ring offset 2 and yields only e5, while
    // EntriesSince(0) is raised to 2 and yields all three.
    const uint64_t first_kept = count_ - entries_.size();
    if (skip < first_kept) skip = first_kept;
    std::vector<LogEntry> out;
    if (skip >= count_) return out;
    out.reserve(static_cast<size_t>(count_ - skip));
    for (uint64_t i = skip - first_kept; i < entries_.size(); ++i)
        out.push_back(entries_[(ring_start_ + i) % entries_.size()]);
    return out;
}

uint64_t HostLog::Count() const {
    std::lock_guard lock(mutex_);
    return count_;
}

void HostLog::ClearMemory() {
    std::lock_guard lock(mutex_);
    // The count of entries ever written stays, so EntriesSince keeps its meaning.
    entries_.clear();
    ring_start_ = 0;
}

std::string HostLog::FileError() const {
    std::lock_guard lock(mutex_);
    return file_error_;
}

}  // namespace qm::host
