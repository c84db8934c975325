#pragma once
// The Chinese code page at the edges where bytes leave for, or arrive from, a peer that reads
// GBK (card devices, the report component). Inside, text is UTF-8.

#include <string>
#include <string_view>

namespace qm {

// UTF-8 text to GBK bytes. Raises ConvertError for malformed UTF-8 or a character GBK cannot
// hold (an emoji, for example); nothing is dropped or replaced.
std::string Utf8ToGbk(std::string_view utf8);

// GBK bytes to UTF-8 text. Raises ConvertError for a byte sequence that is not GBK (a lone lead
// byte at the end, an unassigned pair).
std::string GbkToUtf8(std::string_view gbk);

}  // namespace qm
