/*
 * Converts bytes to upper-case hexadecimal, two digits per byte, and back. The text forms pass
 * through GBK: TextToHex encodes before printing, and HexToText decodes the bytes it read.
 * HexToBytes rejects any malformed input. HexToText instead stops quietly where the digits end,
 * but still requires the bytes to be whole GBK characters.
 */
#include "platform/text/hex.h"

#include "platform/text/error.h"
#include "platform/text/gbk.h"

namespace qm {
namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

template <class ByteRange>
std::string ToHex(const ByteRange& bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (auto b : bytes) {
        // A char above 0x7F may be negative. Casting it first makes char -1 index the table as
        // 0xFF, giving "FF".
        auto v = static_cast<uint8_t>(b);
        out.push_back(kDigits[v >> 4]);
        out.push_back(kDigits[v & 0x0F]);
    }
    return out;
}

}  // namespace

std::string BytesToHex(std::span<const uint8_t> bytes) { return ToHex(bytes); }

std::string BytesToHex(std::string_view bytes) { return ToHex(bytes); }

std::vector<uint8_t> HexToBytes(std::string_view hex) {
    // Every character is checked before the length, so "1G3" reports character 2 rather than the
    // odd length.
    for (size_t i = 0; i < hex.size(); ++i) {
        if (DigitValue(hex[i]) < 0)
            throw ConvertError("十六进制文本无效：第" + std::to_string(i + 1) +
                               "个字符不是十六进制数字");
    }
    if (hex.size() % 2 != 0) throw ConvertError("十六进制文本无效：位数为奇数");
    std::vector<uint8_t> out(hex.size() / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<uint8_t>(DigitValue(hex[2 * i]) << 4 | DigitValue(hex[2 * i + 1]));
    return out;
}

std::string StreamToHex(std::span<const uint8_t> stream) { return ToHex(stream); }

std::string TextToHex(std::string_view text) { return ToHex(Utf8ToGbk(text)); }

std::string HexToText(std::string_view hex) {
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    // i + 1 < size drops an odd last digit: "41424" reads bytes 0x41 and 0x42.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        int high = DigitValue(hex[i]);
        int low = DigitValue(hex[i + 1]);
        // Stops instead of raising: "4142ZZ43" yields only 0x41 0x42.
        if (high < 0 || low < 0) break;
        bytes.push_back(static_cast<char>(high << 4 | low));
    }
    return GbkToUtf8(bytes);
}

}  // namespace qm
