/*
 * Keeps a settings file as a list of Line records, each holding the line's own text with its
 * section, key and value, and answers reads by scanning that list. Each writer builds a changed
 * copy of the list, passes it to Save, and replaces lines_ only after Save succeeds, so a failed
 * write leaves the object unchanged.
 */
#include "platform/toolkit/ini_file.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/text/error.h"
#include "platform/text/file_replace.h"
#include "platform/text/strings.h"
#include "platform/text/variant.h"

namespace qm::ui {

IniFile::IniFile(std::string path) : path_(std::move(path)) {
    std::ifstream in(path_, std::ios::binary);
    // A failed open cannot tell a missing file from an unreadable one, so fopen probes again: if
    // it succeeds the file exists, and the failure is an error.
    if (!in) {
        std::FILE* probe = std::fopen(path_.c_str(), "rb");
        if (probe) {
            std::fclose(probe);
            throw Error("Unable to read " + path_);
        }
        return;  // no file yet: no settings
    }
    std::string section;
    std::string raw;
    while (std::getline(in, raw)) {
        // Dropping a trailing CR makes CRLF files parse like LF ones; Save adds CRLF back to every
        // line.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        Line line;
        line.text = raw;
        std::string_view t = Trim(raw);
        if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
            section = std::string(Trim(t.substr(1, t.size() - 2)));
            line.header = true;
        } else if (!t.empty() && t.front() != ';' && t.front() != '#') {
            size_t eq = t.find('=');
            if (eq != std::string_view::npos) {
                line.key = std::string(Trim(t.substr(0, eq)));
                // The blanks around a value are no part of it ("Key = x" holds "x").
                line.value = std::string(Trim(t.substr(eq + 1)));
            }
        }
        line.section = section;
        lines_.push_back(std::move(line));
    }
}

// When a key appears twice in a section, the first matching line wins.
const IniFile::Line* IniFile::FindLine(std::string_view section, std::string_view key) const {
    for (const Line& l : lines_) {
        if (!l.header && !l.key.empty() && SameText(l.section, section) && SameText(l.key, key))
            return &l;
    }
    return nullptr;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view def) const {
    const Line* l = FindLine(section, key);
    return l ? l->value : std::string(def);
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int def) const {
    int64_t n = 0;
    std::string text = ReadString(section, key);
    // Text that TryParseInteger rejects, a missing key (read as ""), or a number beyond 32 bits
    // such as 3000000000 all give def.
    if (!TryParseInteger(text, n) || n < INT32_MIN || n > INT32_MAX) return def;
    return static_cast<int>(n);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
    std::string text(Trim(ReadString(section, key)));
    if (text == "1" || SameText(text, "True")) return true;
    if (text == "0" || SameText(text, "False")) return false;
    return def;
}

// Every line is written back from its stored text, ending in CRLF.
void IniFile::Save(const std::vector<Line>& lines) const {
    std::ostringstream out;
    for (const Line& l : lines) out << l.text << "\r\n";
    if (!ReplaceFileContents(path_, out.str())) throw Error("Unable to write to " + path_);
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    // A blank key, or one holding '=', could not be read back as the same key.
    if (Trim(key).empty() || key.find('=') != std::string_view::npos) {
        std::string message = "Invalid key name '";
        message.append(key);
        message += '\'';
        throw Error(message);
    }
    std::vector<Line> lines = lines_;
    Line entry;
    entry.section = std::string(section);
    entry.key = std::string(Trim(key));
    entry.value = std::string(value);
    entry.text = entry.key + "=" + entry.value;
    bool done = false;
    for (Line& l : lines) {
        // An existing key keeps its spelling from the file: writing "width" over "Width=5" gives
        // "Width=7".
        if (!l.header && !l.key.empty() && SameText(l.section, section) && SameText(l.key, key)) {
            entry.key = l.key;
            entry.text = l.key + "=" + entry.value;
            // The file already says so: no rewrite (and no flush to the disk) for nothing.
            if (l.text == entry.text) return;
            l = entry;
            done = true;
            break;
        }
    }
    if (!done) {
        // After the last line of the section, or in a new section at the end.
        int last = -1;
        for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
            if (SameText(lines[static_cast<size_t>(i)].section, section) &&
                (lines[static_cast<size_t>(i)].header ||
                 !Trim(lines[static_cast<size_t>(i)].text).empty())) {
                last = i;
            }
        }
        if (last < 0) {
            Line header;
            header.text.reserve(section.size() + 2);
            header.text += '[';
            header.text.append(section);
            header.text += ']';
            header.section = std::string(section);
            header.header = true;
            lines.push_back(header);
            lines.push_back(entry);
        } else {
            lines.insert(lines.begin() + last + 1, entry);
        }
    }
    Save(lines);
    lines_ = std::move(lines);
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

bool IniFile::SectionExists(std::string_view section) const {
    for (const Line& l : lines_) {
        if (l.header && SameText(l.section, section)) return true;
    }
    return false;
}

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
    return FindLine(section, key) != nullptr;
}

// Gives one name per header line, so a header repeated in the file is listed twice.
std::vector<std::string> IniFile::ReadSections() const {
    std::vector<std::string> out;
    for (const Line& l : lines_) {
        if (l.header) out.push_back(l.section);
    }
    return out;
}

std::vector<std::string> IniFile::ReadSection(std::string_view section) const {
    std::vector<std::string> out;
    for (const Line& l : lines_) {
        if (!l.header && !l.key.empty() && SameText(l.section, section)) out.push_back(l.key);
    }
    return out;
}

// Drops the header and every line of the section, comments and blank lines too.
void IniFile::EraseSection(std::string_view section) {
    std::vector<Line> lines;
    for (const Line& l : lines_) {
        if (!SameText(l.section, section)) lines.push_back(l);
    }
    Save(lines);
    lines_ = std::move(lines);
}

// Removes every line with this key in the section, not only the first.
void IniFile::DeleteKey(std::string_view section, std::string_view key) {
    std::vector<Line> lines;
    for (const Line& l : lines_) {
        if (l.header || l.key.empty() || !SameText(l.section, section) || !SameText(l.key, key))
            lines.push_back(l);
    }
    Save(lines);
    lines_ = std::move(lines);
}

}  // namespace qm::ui
