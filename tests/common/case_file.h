#pragma once
// Case files: behaviour written down as data and read by one reader.
//
//   # a note                      a line starting with # is a note, anywhere
//   === title                     starts a case
//   <body lines>                  the lines up to the case's first section, kept as they stand
//   ::: name argument             starts a section: a name, an optional argument (the rest of
//   <section lines>               the line) and lines up to the next section or case
//
// Blank lines at either end of a body or section are dropped. Lines of a table hold cells
// separated by " | " (a "|" at the end of the line leaves an empty last cell); cells are
// trimmed, and a cell written in double quotes keeps its blanks and bars.
//
// A malformed file raises CaseFileError naming the file and line.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qm::testing {

class CaseFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CaseLine {
    int number = 0;
    std::string text;
};

struct CaseSection {
    std::string name;  // empty for the body
    std::string argument;
    int line = 0;  // the line of its "===" or ":::" header
    std::vector<CaseLine> lines;

    // The lines joined with `separator`.
    std::string Text(std::string_view separator = "\n") const;
};

struct Case {
    std::string title;
    int line = 0;
    CaseSection body;
    std::vector<CaseSection> sections;  // in the order written; a name may repeat

    // The first section of the name, or null.
    const CaseSection* Find(std::string_view name) const;
};

class CaseFile {
public:
    // Reads a file whose sections may only carry the names listed; raises CaseFileError for a
    // file that cannot be read, text before the first case, a section without a name or with
    // a name not listed.
    static CaseFile Read(const std::filesystem::path& path,
                         const std::vector<std::string>& section_names);
    // The same over text already read; `path` names it in errors.
    static CaseFile Parse(const std::string& text, const std::string& path,
                          const std::vector<std::string>& section_names);

    const std::string& Path() const { return path_; }
    const std::vector<Case>& Cases() const { return cases_; }

    // "path:line", for traces and errors.
    std::string Where(int line) const;
    // Raises CaseFileError "path:line: reason".
    [[noreturn]] void Fail(int line, const std::string& reason) const;

    // The cells of a table line; with `count` other than 0 the line must hold that many.
    // Raises CaseFileError for an unclosed quote or a wrong number of cells.
    std::vector<std::string> Cells(const CaseLine& line, size_t count = 0) const;

private:
    std::string path_;
    std::vector<Case> cases_;
};

// The files of a folder with the extension (".case"), by name; for parameterised tests.
std::vector<std::string> CaseFileNames(const std::filesystem::path& folder,
                                       std::string_view extension);
// A file name as a test name: letters and digits kept, everything else "_".
std::string TestNameOf(std::string_view file_name);

}  // namespace qm::testing
