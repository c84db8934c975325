/*
 * Converts text between UTF-8 and GBK through ICU, always passing through UTF-16. Utf8ToGbk
 * decodes UTF-8 to UTF-16 and feeds the result to a GBK converter. GbkToUtf8 runs the same
 * converter the other way and then encodes the UTF-16 as UTF-8. Both first check the input size so
 * that every buffer length fits the int32_t sizes ICU takes. On failure, the character or bytes
 * the converter stopped at are read back from it and named in the ConvertError.
 */
#include "platform/text/gbk.h"

#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <climits>
#include <cstdio>
#include <memory>

#include "platform/text/error.h"

namespace qm {
namespace {

struct ConverterCloser {
    void operator()(UConverter* cnv) const { ucnv_close(cnv); }
};

// One strict GBK converter per thread: both directions stop at the first byte or character
// without a mapping instead of substituting one, and the caller turns that into an error.
UConverter* GbkConverter() {
    // The lambda runs on the first call in each thread. If it throws, the variable stays
    // uninitialized, so the next call in that thread tries to open the converter again.
    thread_local std::unique_ptr<UConverter, ConverterCloser> cnv = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<UConverter, ConverterCloser> c(ucnv_open("GBK", &status));
        // After a failure, status is already a failure code, so the later steps are skipped and
        // the throw below reports the first error.
        if (U_SUCCESS(status))
            ucnv_setFromUCallBack(c.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                                  &status);
        if (U_SUCCESS(status))
            ucnv_setToUCallBack(c.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                                &status);
        if (U_FAILURE(status))
            throw ConvertError(std::string("无法打开GBK编码转换器: ") + u_errorName(status));
        return c;
    }();
    // Clears any partial state left in this thread's converter, including by a conversion that
    // stopped on an error, so each call starts clean.
    ucnv_reset(cnv.get());
    return cnv.get();
}

void CheckLength(size_t size) {
    // The largest buffer is three times the input (Utf16ToUtf8), and 3 * (INT32_MAX / 4) still
    // fits int32_t.
    if (size > INT32_MAX / 4) throw ConvertError("文本过长，无法进行GBK编码转换");
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
    // UTF-8 never needs fewer bytes than UTF-16 needs code units: a 4-byte character becomes 2
    // units. So the input size is enough room.
    std::u16string out(utf8.size(), u'\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t len = 0;
    u_strFromUTF8(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()), &len,
                  utf8.data(), static_cast<int32_t>(utf8.size()), &status);
    if (U_FAILURE(status)) throw ConvertError("文本不是有效的UTF-8编码");
    out.resize(static_cast<size_t>(len));
    return out;
}

std::string Utf16ToUtf8(const UChar* text, int32_t length) {
    // Each UTF-16 unit becomes at most 3 UTF-8 bytes; a surrogate pair (2 units) becomes 4.
    std::string out(static_cast<size_t>(length) * 3, '\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t len = 0;
    u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &len, text, length, &status);
    if (U_FAILURE(status))
        throw ConvertError(std::string("UTF-8编码转换失败: ") + u_errorName(status));
    out.resize(static_cast<size_t>(len));
    return out;
}

}  // namespace

std::string Utf8ToGbk(std::string_view utf8) {
    CheckLength(utf8.size());
    std::u16string wide = Utf8ToUtf16(utf8);
    UConverter* cnv = GbkConverter();
    // Each UTF-16 unit becomes at most two GBK bytes; the extra byte leaves room for the
    // terminator ICU writes when it fits.
    std::string out(wide.size() * 2 + 1, '\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t len = ucnv_fromUChars(cnv, out.data(), static_cast<int32_t>(out.size()),
                                  reinterpret_cast<const UChar*>(wide.data()),
                                  static_cast<int32_t>(wide.size()), &status);
    if (U_FAILURE(status)) {
        // With the stop callback, the converter keeps the characters it stopped at, and these are
        // read back for the message. If that fails or yields nothing, the message carries only
        // ICU's error name.
        UChar bad[8];
        int8_t bad_len = sizeof bad / sizeof bad[0];
        UErrorCode ignored = U_ZERO_ERROR;
        ucnv_getInvalidUChars(cnv, bad, &bad_len, &ignored);
        if (U_FAILURE(ignored) || bad_len <= 0)
            throw ConvertError(std::string("文本无法转换为GBK编码: ") + u_errorName(status));
        throw ConvertError("字符\"" + Utf16ToUtf8(bad, bad_len) + "\"无法转换为GBK编码");
    }
    out.resize(static_cast<size_t>(len));
    return out;
}

std::string GbkToUtf8(std::string_view gbk) {
    CheckLength(gbk.size());
    UConverter* cnv = GbkConverter();
    // Each GBK byte yields at most one UTF-16 unit, because a two-byte pair gives one unit.
    std::u16string wide(gbk.size() + 1, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t len =
        ucnv_toUChars(cnv, reinterpret_cast<UChar*>(wide.data()), static_cast<int32_t>(wide.size()),
                      gbk.data(), static_cast<int32_t>(gbk.size()), &status);
    if (U_FAILURE(status)) {
        char bad[8];
        int8_t bad_len = sizeof bad;
        UErrorCode ignored = U_ZERO_ERROR;
        ucnv_getInvalidChars(cnv, bad, &bad_len, &ignored);
        std::string hex;
        // The reported bytes are printed as upper-case hex pairs: bytes 0xA1 and 0x0A give "A10A".
        for (int i = 0; U_SUCCESS(ignored) && i < bad_len; ++i) {
            char digits[4];
            std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned char>(bad[i]));
            hex += digits;
        }
        throw ConvertError(hex.empty()
                               ? std::string("数据不是有效的GBK编码: ") + u_errorName(status)
                               : "数据不是有效的GBK编码: 字节 " + hex);
    }
    // len is the number of UTF-16 units ICU wrote.
    return Utf16ToUtf8(reinterpret_cast<const UChar*>(wide.data()), len);
}

}  // namespace qm
