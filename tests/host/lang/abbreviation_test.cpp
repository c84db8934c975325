#include "host/lang/abbreviation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "platform/text/error.h"

namespace qm::host {
namespace {

// Reading the transliteration rules and the full five-stroke table takes a while; one service
// serves the whole suite, as one serves the whole host.
class AbbreviationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { service_ = new AbbreviationService(); }
    static void TearDownTestSuite() {
        delete service_;
        service_ = nullptr;
    }
    static AbbreviationService* service_;
};
AbbreviationService* AbbreviationTest::service_ = nullptr;

struct NameCase {
    const char* text;
    const char* pinyin;
    const char* wubi;
};

// Five-stroke initials are the first root of each character's full code. The most frequent
// characters also have one-key codes on another key (以 c, 发 v, 有 e, 不 i), which must not
// be taken for the first root.
TEST_F(AbbreviationTest, RealNames) {
    const NameCase cases[] = {
        {"张三", "ZS", "XD"},
        {"李四", "LS", "SL"},
        {"王小明", "WXM", "GIJ"},
        {"王", "W", "G"},
        {"欧阳娜娜", "OYNN", "ABVV"},
        {"刘有才", "LYC", "YDF"},
        {"陈以发", "CYF", "BNN"},
        {"周不凡", "ZBF", "MGM"},
        {"黄金", "HJ", "AQ"},
        // A name starts with its surname: 单 Shan, 曾 Zeng, 区 Ou, 乐 Yue; further on the
        // common readings hold (乐 Le).
        {"单田芳", "STF", "ULA"},
        {"曾国藩", "ZGF", "ULA"},
        {"区志强", "OZQ", "AFX"},
        {"乐嘉", "YJ", "QF"},
        {"张乐", "ZL", "XQ"},
        {"乐乐", "YL", "QQ"},
        {"吕布", "LB", "KD"},
        {"司马懿", "SMY", "NCF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(service_->Abbreviation(c.text, 1), c.pinyin) << c.text;
        EXPECT_EQ(service_->Abbreviation(c.text, 2), c.wubi) << c.text;
    }
}

// What other characters give is the same in both modes: ASCII and full-width letters and
// digits are kept upper-cased, Latin letters with marks give their base letter, blanks,
// punctuation, symbols and malformed bytes give nothing.
TEST_F(AbbreviationTest, CharactersBesideHan) {
    const NameCase cases[] = {
        {"", "", ""},
        {"张 三", "ZS", "XD"},
        {"Mary王", "MARYW", "MARYG"},
        {"张三2", "ZS2", "XD2"},
        {"ＡＢ张１", "ABZ1", "ABX1"},
        {"José", "JOSE", "JOSE"},
        {"阿依古丽·买买提", "AYGLMMT", "BWDGNNR"},
        {"①张，三。", "ZS", "XD"},
        {"王\xff明", "WM", "GJ"},
        {"\xe5\xbc", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(service_->Abbreviation(c.text, 1), c.pinyin) << c.text;
        EXPECT_EQ(service_->Abbreviation(c.text, 2), c.wubi) << c.text;
    }
}

TEST_F(AbbreviationTest, UnknownModeIsRefusedByNumber) {
    for (int mode : {0, 3, -1}) {
        try {
            service_->Abbreviation("张三", mode);
            ADD_FAILURE() << "mode " << mode << " accepted";
        } catch (const Error& e) {
            EXPECT_NE(e.Message().find(std::to_string(mode)), std::string::npos) << e.Message();
        }
    }
}

std::string WriteTable(const std::string& name, const std::string& content) {
    std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

// The table's rules on a small file: entries start after "...", only single characters
// count, the longest code decides over one-key short codes, the symbol codes on "z" are not
// roots, and among codes of equal length the more frequent one wins.
TEST(WubiTableFile, ReadsEntriesAfterHeader) {
    const std::string path = WriteTable("wubi_small.dict.yaml",
                                        "# small table\n"
                                        "---\n"
                                        "name: small\n"
                                        "甲\tq\t1\n"
                                        "...\n"
                                        "\n"
                                        "以\tc\t999999999\tny\n"
                                        "以\tnywy\t884000000\n"
                                        "#三\tkkkk\t1\n"
                                        "三\tdggg\t2230000000\n"
                                        "中国\tkhlg\t100\n"
                                        "匚\tagn\t3550000\n"
                                        "匚\tzzpp\t645\n"
                                        "①\tzzy\t952\n"
                                        "卌\tglkk\t10\n"
                                        "卌\tfjfh\t20\r\n");
    AbbreviationService service(path);
    EXPECT_EQ(service.Abbreviation("以三匚卌", 2), "NDAF");
    EXPECT_EQ(service.Abbreviation("甲中国", 2), "");
    EXPECT_EQ(service.Abbreviation("甲中国", 1), "JZG");
}

TEST(WubiTableFile, MissingOrEmptyTableStopsStartUp) {
    const std::string missing = ::testing::TempDir() + "no_such_dir/wubi86.dict.yaml";
    const std::string header_only =
        WriteTable("wubi_header_only.dict.yaml", "---\nname: empty\n...\n# nothing\n");
    const std::string no_entries_mark = WriteTable("wubi_no_mark.dict.yaml", "张\txta\t1\n");
    for (const std::string& path : {missing, header_only, no_entries_mark}) {
        try {
            AbbreviationService service(path);
            ADD_FAILURE() << path << " accepted";
        } catch (const Error& e) {
            EXPECT_NE(e.Message().find(path), std::string::npos) << e.Message();
        }
    }
}

}  // namespace
}  // namespace qm::host
