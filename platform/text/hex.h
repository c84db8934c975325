#pragma once
// Hexadecimal forms of bytes and texts: two upper-case digits per byte, no separators. The text
// forms travel to and from peers that read the Chinese code page (the memo and reply lines of
// card devices, the statement of a report query), so they carry the GBK bytes of the text.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// "AB01..." for the bytes given.
std::string BytesToHex(std::span<const uint8_t> bytes);
std::string BytesToHex(std::string_view bytes);

// The bytes of a strict hexadecimal text (digits in either case, even length). Raises
// ConvertError naming the first character that is not a digit, or an odd length.
std::vector<uint8_t> HexToBytes(std::string_view hex);

// The contents of a stream (a large-object or picture field) as hexadecimal text.
std::string StreamToHex(std::span<const uint8_t> stream);

// The GBK bytes of a UTF-8 text as hexadecimal ("abc" -> "616263"). Raises ConvertError when
// the text holds a character GBK cannot hold.
std::string TextToHex(std::string_view text);

// The text whose GBK bytes a peer sent as hexadecimal. Read as peers have always been read:
// pairs of digits in either case, an odd final digit ignored, and the text ends before the
// first pair that is not hexadecimal. The bytes read must be whole GBK characters, else
// ConvertError (a character cut in half is never passed on).
std::string HexToText(std::string_view hex);

}  // namespace qm
