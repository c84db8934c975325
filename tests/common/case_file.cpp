/*
 * Reads a text file of test cases: "===" lines open titled cases, ":::" lines open named sections
 * within them, and "#" lines are comments. Each line keeps its 1-based file number, so errors can
 * point back to it. Read loads the file and hands it to Parse. Cells splits one line on " | "
 * separators, with support for quoted cells. Errors are thrown with the file path and line.
 * Separate helpers list case files in a folder and turn a file name into a test name.
 */
#include "tests/common/case_file.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace qm::testing {
namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Only spaces and tabs count as blanks; a line with nothing else gives an empty view.
std::string_view TrimBlanks(std::string_view text) {
    size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string_view::npos) return {};
    size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

// Trailing blank lines go first, then leading ones; blank lines between text lines stay.
void DropBlankEnds(std::vector<CaseLine>& lines) {
    auto blank = [](const CaseLine& l) { return TrimBlanks(l.text).empty(); };
    while (!lines.empty() && blank(lines.back())) lines.pop_back();
    auto first = std::find_if_not(lines.begin(), lines.end(), blank);
    lines.erase(lines.begin(), first);
}

}  // namespace

// The separator goes only between lines, so a section with no lines gives an empty string.
std::string CaseSection::Text(std::string_view separator) const {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) text += separator;
        text += lines[i].text;
    }
    return text;
}

// Only the first section with a matching name is found; later duplicates cannot be reached this
// way.
const CaseSection* Case::Find(std::string_view name) const {
    for (const CaseSection& s : sections)
        if (s.name == name) return &s;
    return nullptr;
}

CaseFile CaseFile::Read(const std::filesystem::path& path,
                        const std::vector<std::string>& section_names) {
    // Opened in binary so carriage returns reach Parse, which strips them per line.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw CaseFileError(path.string() + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path.string(), section_names);
}

CaseFile CaseFile::Parse(const std::string& text, const std::string& path,
                         const std::vector<std::string>& section_names) {
    CaseFile file;
    file.path_ = path;
    CaseSection* current = nullptr;
    std::istringstream in(text);
    std::string line;
    // Numbering counts every physical line, comments included, so reported lines match the file.
    for (int number = 1; std::getline(in, line); ++number) {
        // This lets files with CRLF line ends parse the same as LF files.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A comment needs "#" in the first column; an indented "#" line is kept as text.
        if (StartsWith(line, "#")) continue;
        if (StartsWith(line, "===")) {
            std::string title(TrimBlanks(std::string_view(line).substr(3)));
            // Fail throws, so a case without a title is never added.
            if (title.empty()) file.Fail(number, "a case needs a title after \"===\"");
            Case& c = file.cases_.emplace_back();
            c.title = std::move(title);
            c.line = number;
            c.body.line = number;
            current = &c.body;
            continue;
        }
        // The first word after ":::" is the name and the trimmed rest is the argument. For
        // example, ":::  expect  a b" gives name "expect" and argument "a b".
        if (StartsWith(line, ":::")) {
            if (!current) file.Fail(number, "a section before the first case");
            std::string_view rest = TrimBlanks(std::string_view(line).substr(3));
            size_t blank = rest.find_first_of(" \t");
            std::string name(rest.substr(0, blank));
            if (name.empty()) file.Fail(number, "a section needs a name after \":::\"");
            if (std::find(section_names.begin(), section_names.end(), name) == section_names.end())
                file.Fail(number, "unknown section \"" + name + "\"");
            // A section always belongs to the most recent case, because a case must exist before
            // this point.
            CaseSection& s = file.cases_.back().sections.emplace_back();
            s.name = std::move(name);
            if (blank != std::string_view::npos) s.argument = TrimBlanks(rest.substr(blank));
            s.line = number;
            current = &s;
            continue;
        }
        // Blank lines before the first case are allowed; any other text there is an error.
        if (!current) {
            if (!TrimBlanks(line).empty()) file.Fail(number, "text before the first case");
            continue;
        }
        current->lines.push_back({number, line});
    }
    // Blank edges are trimmed only after every line has been read, because a section's extent is
    // known only then.
    for (Case& c : file.cases_) {
        DropBlankEnds(c.body.lines);
        for (CaseSection& s : c.sections) DropBlankEnds(s.lines);
    }
    return file;
}

std::string CaseFile::Where(int line) const { return path_ + ":" + std::to_string(line); }

void CaseFile::Fail(int line, const std::string& reason) const {
    throw CaseFileError(Where(line) + ": " + reason);
}

// A count of 0 accepts any number of cells.
std::vector<std::string> CaseFile::Cells(const CaseLine& line, size_t count) const {
    std::vector<std::string> cells;
    std::string_view rest = line.text;
    // A separator is a bar after a blank and before a blank or the end of the line.
    auto separator_at = [](std::string_view text, size_t from) {
        for (size_t bar = text.find(" |", from); bar != std::string_view::npos;
             bar = text.find(" |", bar + 1))
            if (bar + 2 == text.size() || text[bar + 2] == ' ') return bar;
        return std::string_view::npos;
    };
    while (true) {
        std::string_view trimmed = TrimBlanks(rest);
        size_t next = std::string_view::npos;
        // A quoted cell takes the text between its quotes as written, with no escapes. Only blanks
        // may follow before a separator. For example, "\"x | y\" | z" gives "x | y" and "z".
        if (StartsWith(trimmed, "\"")) {
            size_t close = trimmed.find('"', 1);
            if (close == std::string_view::npos) Fail(line.number, "a cell's quote is not closed");
            cells.emplace_back(trimmed.substr(1, close - 1));
            std::string_view after = trimmed.substr(close + 1);
            if (!TrimBlanks(after).empty()) {
                next = separator_at(after, 0);
                if (next == std::string_view::npos || !TrimBlanks(after.substr(0, next)).empty())
                    Fail(line.number, "text after a quoted cell");
            }
            rest = after;
        } else {
            next = separator_at(rest, 0);
            cells.emplace_back(TrimBlanks(rest.substr(0, next)));
        }
        if (next == std::string_view::npos) break;
        // This skips the two characters of " |"; the trim at the top of the loop then drops the
        // blank after it.
        rest = rest.substr(next + 2);
    }
    if (count && cells.size() != count)
        Fail(line.number, "expected " + std::to_string(count) +
                              " cells separated by \" | \", found " + std::to_string(cells.size()));
    return cells;
}

// The search covers only the folder's own entries, not subfolders. The extension must include its
// leading dot, as path::extension returns it. Sorting gives a stable test order.
std::vector<std::string> CaseFileNames(const std::filesystem::path& folder,
                                       std::string_view extension) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == extension)
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The name runs up to the first dot, and every character that is not alphanumeric becomes '_'. For
// example, "a-b.x.y" becomes "a_b".
std::string TestNameOf(std::string_view file_name) {
    std::string name(file_name.substr(0, file_name.find('.')));
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

}  // namespace qm::testing
