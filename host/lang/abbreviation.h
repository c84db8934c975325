#pragma once
// The host's abbreviation service: the short codes of names that people type to find a
// patient or a unit (拼音码 and 五笔码 columns).
//
// Every character of the text gives at most one letter:
// - ASCII letters and digits are kept, letters upper-cased;
// - Han characters give the initial of their pinyin syllable (mode 1) or the first key of
//   their five-stroke code (mode 2); a Han character without a reading or code is dropped;
// - letters of other scripts and full-width forms give the first letter of their Latin
//   transcription ("Ａ" -> "A", "é" -> "E", "Ж" -> "Z");
// - blanks, punctuation, symbols and malformed bytes are dropped.
// In mode 1 the first Han character is read as a surname (单 Shan, 曾 Zeng, 乐 Yue), later
// ones by their common reading (乐 Le), so "单田芳" gives "STF" and "张乐" gives "ZL".
//
// Not thread-safe: readings are cached per character as they are met; the host calls the
// service from its one user-interface thread.

#include <memory>
#include <string>
#include <string_view>

namespace qm::host {

inline constexpr const char* kDefaultWubiTablePath = "/usr/share/rime-data/wubi86.dict.yaml";

class AbbreviationService {
public:
    // Creates the transliterators and reads the five-stroke table. Raises qm::Error when the
    // table cannot be read or the transliterators are not available.
    explicit AbbreviationService(const std::string& wubi_table_path = kDefaultWubiTablePath);
    ~AbbreviationService();
    AbbreviationService(const AbbreviationService&) = delete;
    AbbreviationService& operator=(const AbbreviationService&) = delete;

    // Mode 1: pinyin initials ("张三" -> "ZS"); mode 2: five-stroke initials ("张三" -> "XD").
    // Any other mode raises qm::Error naming the mode.
    std::string Abbreviation(std::string_view text, int mode);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qm::host
