#pragma once
// The data files of the database package (schema migrations, script texts, demo data), built
// into the program from host/db/schema, host/db/scripts and host/db/demo.

#include <span>
#include <string_view>

namespace qm::host {

struct EmbeddedFile {
    std::string_view path;  // relative to host/db, e.g. "scripts/1052.sql"
    std::string_view text;
};

// Every file, sorted by path.
std::span<const EmbeddedFile> EmbeddedFiles();

}  // namespace qm::host
