#pragma once
// The host log: every entry a module writes (level, module name, source, action, text) goes to
// a rotating file and to memory, where tests and the automation protocol read it back.

#include <cstdint>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "platform/text/datetime.h"

namespace qm::host {

struct LogEntry {
    DateTime Time;
    int32_t Level = 0;
    std::string Module;
    std::string Source;
    std::string Action;
    std::string Text;
};

struct LogOptions {
    std::string FilePath;             // empty: memory only
    uint64_t MaxFileBytes = 4 << 20;  // a file that would grow beyond this is rotated
    int KeepFiles = 5;                // rotated copies kept as FilePath.1 (newest) .. .N
    size_t MemoryEntries = 100000;    // the oldest entries leave memory beyond this
};

class HostLog {
public:
    explicit HostLog(LogOptions options = {});
    HostLog(const HostLog&) = delete;
    HostLog& operator=(const HostLog&) = delete;

    // Records the entry in memory and appends one line to the file. A file that cannot be
    // written does not stop the memory log; FileError tells why.
    void Write(int32_t level, const std::string& module, const std::string& source,
               const std::string& action, const std::string& text);

    // Entries in the order written (at most MemoryEntries).
    std::vector<LogEntry> Entries() const;
    // Entries written after the first `skip` of all entries ever written; with Count() this
    // reads only what is new.
    std::vector<LogEntry> EntriesSince(uint64_t skip) const;
    // Number of entries ever written.
    uint64_t Count() const;
    void ClearMemory();
    std::string FileError() const;

    // The file line of an entry: time, level, module, source, action and text separated by
    // tabs; tabs, line breaks and backslashes inside the texts are escaped (\t \n \r \\).
    static std::string FormatLine(const LogEntry& entry);

private:
    void AppendToFile(const std::string& line);
    void Rotate();

    LogOptions options_;
    mutable std::mutex mutex_;
    std::vector<LogEntry> entries_;  // ring of MemoryEntries once full
    size_t ring_start_ = 0;
    uint64_t count_ = 0;
    std::ofstream file_;
    uint64_t file_bytes_ = 0;
    std::string file_error_;
};

// The wall-clock time as a day number.
DateTime NowDateTime();

}  // namespace qm::host
