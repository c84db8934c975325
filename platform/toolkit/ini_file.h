#pragma once
// Settings files of sections and key=value lines ("ContinueSel.ini"). The file is read when
// the object is made (a missing file is empty) and rewritten on every write, so nothing is
// lost if the program stops; comments and the order of lines are kept. Sections and keys
// match in any case. Text is UTF-8.

#include <string>
#include <string_view>
#include <vector>

namespace qm::ui {

class IniFile {
public:
    // Reads the file; raises Error when it exists but cannot be read.
    explicit IniFile(std::string path);

    const std::string& FileName() const { return path_; }

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view def = {}) const;
    // A value that is not an integer gives the default.
    int ReadInteger(std::string_view section, std::string_view key, int def = 0) const;
    // "1"/"0" and "True"/"False" (any case); anything else gives the default.
    bool ReadBool(std::string_view section, std::string_view key, bool def = false) const;

    // Writes the value and the whole file. Raises Error "Unable to write to <path>" when the
    // file cannot be written (its folder is missing or not writable); the value is then not kept.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;
    std::vector<std::string> ReadSections() const;
    std::vector<std::string> ReadSection(std::string_view section) const;  // key names
    void EraseSection(std::string_view section);
    void DeleteKey(std::string_view section, std::string_view key);

private:
    struct Line {
        std::string text;     // the line as it stands in the file
        std::string section;  // the section the line belongs to
        std::string key;      // empty for section headers, comments and blank lines
        std::string value;
        bool header = false;
    };
    const Line* FindLine(std::string_view section, std::string_view key) const;
    void Save(const std::vector<Line>& lines) const;

    std::string path_;
    std::vector<Line> lines_;
};

}  // namespace qm::ui
