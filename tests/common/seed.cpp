/*
 * Loads a named SQL seed file from the QM_SEED_DIR folder and splits it into statements that tests
 * can run one at a time, skipping "--" note lines and joining a statement's lines with newlines.
 */
#include "tests/common/seed.h"

#include <fstream>

#include "platform/text/error.h"

namespace qm::testing {

// A statement ends with ";" at the end of a line; lines starting with "--" are notes.
std::vector<std::string> SeedStatements(const std::string& name) {
    const std::string path = std::string(QM_SEED_DIR) + "/" + name + ".sql";
    std::ifstream in(path);
    if (!in) throw Error("No seed file " + path);
    std::vector<std::string> statements;
    std::string statement, line;
    while (std::getline(in, line)) {
        if (line.starts_with("--")) continue;
        if (!statement.empty()) statement += '\n';
        statement += line;
        if (line.ends_with(";")) {
            // The ";" is dropped, so statements come back without their terminator. A ";" that
            // does not end its line does not end a statement.
            statement.pop_back();
            statements.push_back(std::move(statement));
            statement.clear();
        }
    }
    // Blank trailing lines pass, but any other text after the last ";" is an unfinished statement.
    if (statement.find_first_not_of(" \n") != std::string::npos)
        throw Error(path + ": the last statement has no \";\"");
    return statements;
}

}  // namespace qm::testing
