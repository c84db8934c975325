/*
 * Finds the page's built-in files by name with a linear scan and chooses each file's content type
 * from its extension.
 */
#include "web/page_files.h"

#include <array>
#include <utility>

namespace qm::web {

const EmbeddedFile* FindPageFile(std::string_view name) {
    for (const EmbeddedFile& f : EmbeddedFiles())
        if (f.path == name) return &f;
    return nullptr;
}

std::string_view PageContentType(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kTypes = {{
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".svg", "image/svg+xml"},
        {".json", "application/json"},
    }};
    for (const auto& [extension, type] : kTypes)
        if (name.size() > extension.size() && name.ends_with(extension)) return type;
    return {};
}

}  // namespace qm::web
