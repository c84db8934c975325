#include "host/lang/abbreviation.h"

#include <unicode/translit.h>
#include <unicode/uscript.h>
#include <unicode/utf8.h>

#include <unordered_map>

#include "host/lang/wubi_table.h"
#include "platform/text/error.h"

namespace qm::host {
namespace {

constexpr int kModePinyin = 1;
constexpr int kModeWubi = 2;

std::unique_ptr<icu::Transliterator> MakeTransliterator(const char* id) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> t(
        icu::Transliterator::createInstance(icu::UnicodeString(id), UTRANS_FORWARD, status));
    if (U_FAILURE(status) || !t) {
        throw Error(std::string("无法创建文字转写: ") + id + " (" + u_errorName(status) + ")");
    }
    return t;
}

char AsciiInitial(char32_t ch) {
    if (ch >= 'a' && ch <= 'z') return static_cast<char>(ch - 'a' + 'A');
    if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) return static_cast<char>(ch);
    return 0;
}

bool IsHan(char32_t ch) {
    UErrorCode status = U_ZERO_ERROR;
    return uscript_getScript(static_cast<UChar32>(ch), &status) == USCRIPT_HAN && U_SUCCESS(status);
}

// A transliterator with the initials it has already given: transliterating one character
// costs microseconds, a list of ten thousand names meets only a few thousand characters.
class CachedInitials {
public:
    explicit CachedInitials(const char* id) : transliterator_(MakeTransliterator(id)) {}

    // The first letter of the character's Latin transcription, upper case; 0 when the
    // transcription does not start with an ASCII letter or digit. Transliterating one
    // character at a time keeps one syllable per character (a whole text may come back with
    // syllables joined).
    char Initial(char32_t ch) {
        auto it = cache_.find(ch);
        if (it != cache_.end()) return it->second;
        icu::UnicodeString text(static_cast<UChar32>(ch));
        transliterator_->transliterate(text);
        char initial = text.isEmpty() ? 0 : AsciiInitial(static_cast<char32_t>(text.char32At(0)));
        cache_.emplace(ch, initial);
        return initial;
    }

private:
    std::unique_ptr<icu::Transliterator> transliterator_;
    std::unordered_map<char32_t, char> cache_;
};

}  // namespace

struct AbbreviationService::Impl {
    explicit Impl(const std::string& wubi_table_path)
        : wubi(wubi_table_path),
          pinyin("Han-Latin; Latin-ASCII"),
          surname_pinyin("Han-Latin/Names; Latin-ASCII"),
          latin("Any-Latin; Latin-ASCII") {}

    WubiTable wubi;
    CachedInitials pinyin;
    CachedInitials surname_pinyin;
    CachedInitials latin;
};

AbbreviationService::AbbreviationService(const std::string& wubi_table_path)
    : impl_(std::make_unique<Impl>(wubi_table_path)) {}

AbbreviationService::~AbbreviationService() = default;

std::string AbbreviationService::Abbreviation(std::string_view text, int mode) {
    if (mode != kModePinyin && mode != kModeWubi) {
        throw Error("不支持的简码类型: " + std::to_string(mode));
    }
    std::string result;
    result.reserve(text.size() / 3 + 1);
    bool surname_read = false;
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(text.data(), i, length, c);
        if (c < 0) continue;
        const auto ch = static_cast<char32_t>(c);
        char initial = AsciiInitial(ch);
        if (initial == 0 && ch >= 0x80) {
            if (!IsHan(ch)) {
                initial = impl_->latin.Initial(ch);
            } else if (mode == kModeWubi) {
                initial = impl_->wubi.Initial(ch);
            } else {
                initial =
                    surname_read ? impl_->pinyin.Initial(ch) : impl_->surname_pinyin.Initial(ch);
                surname_read = true;
            }
        }
        if (initial != 0) result += initial;
    }
    return result;
}

}  // namespace qm::host
