#pragma once
// The translation of the grid toolkit's own texts (validation errors, grid captions, check
// texts). The host keeps the table as the text resource "DEVRES4.3": sections named by locale
// number, each with name=text lines, the names being the toolkit's (ui::FindText):
//
//   [2052]
//   invalid_input=输入的值无效
//
// One translation object exists between lifecycle stages 0 and 1.

#include <map>
#include <string>
#include <string_view>

namespace qm {

inline constexpr const char* kGridTranslationResource = "DEVRES4.3";
inline constexpr int kLocaleChinese = 2052;

class TGridTranslation {
public:
    TGridTranslation() = default;
    // Puts the toolkit's own texts back when this translation was active.
    ~TGridTranslation();
    TGridTranslation(const TGridTranslation&) = delete;
    TGridTranslation& operator=(const TGridTranslation&) = delete;

    // Reads the table, replacing what was read before. Lines outside a numbered section,
    // comments (";") and lines without "=" are skipped.
    void LoadFromText(std::string_view text);
    // Gives the toolkit the texts of the locale's section; names the toolkit does not have are
    // skipped. False, with the toolkit's texts unchanged, when the table has no such section.
    bool Activate(int locale);

    bool Active() const { return active_; }
    // The texts of a locale as read, by name.
    const std::map<std::string, std::string>* Section(int locale) const;

private:
    std::map<int, std::map<std::string, std::string>> sections_;
    bool active_ = false;
};

// The translation while it exists, else nullptr.
TGridTranslation* GridTranslation();

// Stage 0: creates the translation, loads "DEVRES4.3" from the host library and activates it
// for Chinese (2052). Stage 1: frees it, which restores the toolkit's own texts.
void GridTranslationLifecycle(int stage);

}  // namespace qm
