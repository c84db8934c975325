#pragma once
// The desk page's files (web/page), built into qmweb so that it serves them with nothing
// beside the program.

#include <span>
#include <string_view>

namespace qm::web {

struct EmbeddedFile {
    std::string_view path;  // the file's name in web/page, e.g. "desk.js"
    std::string_view text;
};

// Every file, sorted by name.
std::span<const EmbeddedFile> EmbeddedFiles();

// The file of that name; null when there is none.
const EmbeddedFile* FindPageFile(std::string_view name);
// The content type by the name's extension; empty for an extension the page does not use.
std::string_view PageContentType(std::string_view name);

}  // namespace qm::web
