#pragma once
// Fuzz programs that cover several parsers pick one by the first byte of the input: one of
// `letters` names a parser (so that seeds stay readable), any other byte picks by its value.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qm::fuzz {

inline size_t SelectedParser(std::string_view letters, uint8_t first) {
    const size_t named = letters.find(static_cast<char>(first));
    return named != std::string_view::npos ? named : first % letters.size();
}

}  // namespace qm::fuzz
