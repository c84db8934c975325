/*
 * Checks conversion between UTF-8 text and GBK bytes, and between bytes or texts and hexadecimal
 * strings, where a text travels as its GBK bytes. Strict hex decoding throws ConvertError on any
 * fault, while HexToText reads a reply only up to its first bad pair.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/error.h"
#include "platform/text/gbk.h"
#include "platform/text/hex.h"

namespace qm {
namespace {

// Each text must come back byte for byte, the empty one and the literal %s included.
TEST(Gbk, RoundTripsChineseTextWithFullWidthPunctuation) {
    const std::string texts[] = {
        "",
        "ABC 123",
        "张三丰",
        "病人：王小明（男），住院号ZY0001。",
        "“引号”、《书名》——省略……！？；",
        "Ａ１　全角",
        "已存在该病人的入院记录，住院号为(%s)",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        std::string gbk = Utf8ToGbk(text);
        EXPECT_EQ(GbkToUtf8(gbk), text);
    }
    // Pins the exact GBK bytes, which a round trip alone cannot do, since any pair of mutually
    // inverse tables would pass it.
    EXPECT_EQ(Utf8ToGbk("中文，。"), "\xD6\xD0\xCE\xC4\xA3\xAC\xA1\xA3");
}

// Failing input raises ConvertError instead of being replaced; for a character with no GBK form,
// the message names that character.
TEST(Gbk, RefusesWhatItCannotCarry) {
    try {
        Utf8ToGbk("张三😀");
        FAIL() << "an emoji has no GBK form";
    } catch (const ConvertError& e) {
        EXPECT_NE(e.Message().find("😀"), std::string::npos) << e.Message();
    }
    EXPECT_THROW(Utf8ToGbk("ab\xFF"), ConvertError);        // not UTF-8
    EXPECT_THROW(GbkToUtf8("\xD6\xD0\xCE"), ConvertError);  // second character cut in half
    EXPECT_THROW(GbkToUtf8("a\x81\x7F"), ConvertError);     // no such GBK pair
}

// Strict decoding accepts either letter case and the empty string.
TEST(Hex, BytesRoundTripAndStrictDecoding) {
    const std::vector<uint8_t> bytes{0x00, 0x0F, 0xAB, 0xFF};
    EXPECT_EQ(BytesToHex(bytes), "000FABFF");
    EXPECT_EQ(StreamToHex(bytes), "000FABFF");
    EXPECT_EQ(HexToBytes("000fAbFF"), bytes);
    EXPECT_EQ(HexToBytes(""), std::vector<uint8_t>{});
    // Each of these throws: a non-hex digit, an odd length, a space and a 0x prefix.
    for (const char* bad : {"0G", "ABC", "12 34", "0x12"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(HexToBytes(bad), ConvertError);
    }
}

TEST(Hex, TextsTravelAsGbkBytes) {
    EXPECT_EQ(TextToHex("abc"), "616263");
    EXPECT_EQ(HexToText("616263"), "abc");
    EXPECT_EQ(TextToHex("中文"), "D6D0CEC4");
    EXPECT_EQ(HexToText("d6d0cec4"), "中文");
    const std::string memo = "预交金：壹佰元整（现金）";
    EXPECT_EQ(HexToText(TextToHex(memo)), memo);
    EXPECT_THROW(TextToHex("😀"), ConvertError);
}

// Reading stops at the first pair that is not hex, or at a lone final digit, and keeps what came
// before it.
TEST(Hex, ReplyTextsAreReadUpToTheFirstBadPair) {
    struct Case {
        const char* hex;
        const char* text;
    } cases[] = {
        {"", ""},           {"6162636", "abc"},  // odd final digit ignored
        {"6162ZZ63", "ab"},  // ends before the first pair that is not hexadecimal
        {"61 62", "a"},     {"D6D0CEC4G1", "中文"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        EXPECT_EQ(HexToText(c.hex), c.text);
    }
    // stopping inside a double-byte character leaves half a character: an error, not garbage
    EXPECT_THROW(HexToText("D6D0CEZZ"), ConvertError);
}

}  // namespace
}  // namespace qm
