#pragma once
// Interface identities: 128-bit GUIDs written "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qm {

struct Guid {
    uint32_t Data1 = 0;
    uint16_t Data2 = 0;
    uint16_t Data3 = 0;
    std::array<uint8_t, 8> Data4{};

    // Parses the braced form (braces optional, hex digits of either case). Raises
    // std::invalid_argument on anything else; in a constant expression that is a compile error.
    static constexpr Guid FromText(std::string_view text);
    // The braced upper-case form.
    std::string Text() const;

    friend constexpr bool operator==(const Guid&, const Guid&) = default;
};

namespace guid_detail {
constexpr uint32_t HexDigit(char c) {
    if (c >= '0' && c <= '9') return static_cast<uint32_t>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<uint32_t>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return static_cast<uint32_t>(c - 'a' + 10);
    throw std::invalid_argument("invalid GUID text");
}
constexpr uint32_t Hex(std::string_view s) {
    uint32_t v = 0;
    for (char c : s) v = v * 16 + HexDigit(c);
    return v;
}
}  // namespace guid_detail

constexpr Guid Guid::FromText(std::string_view text) {
    if (text.size() == 38 && text.front() == '{' && text.back() == '}') text = text.substr(1, 36);
    if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' ||
        text[23] != '-')
        throw std::invalid_argument("invalid GUID text");
    Guid g;
    g.Data1 = guid_detail::Hex(text.substr(0, 8));
    g.Data2 = static_cast<uint16_t>(guid_detail::Hex(text.substr(9, 4)));
    g.Data3 = static_cast<uint16_t>(guid_detail::Hex(text.substr(14, 4)));
    g.Data4[0] = static_cast<uint8_t>(guid_detail::Hex(text.substr(19, 2)));
    g.Data4[1] = static_cast<uint8_t>(guid_detail::Hex(text.substr(21, 2)));
    for (int i = 0; i < 6; ++i)
        g.Data4[2 + i] = static_cast<uint8_t>(guid_detail::Hex(text.substr(24 + 2 * i, 2)));
    return g;
}

}  // namespace qm
