/*
 * Adapts the host language services to HostTextServices. Money text goes straight to
 * FormatMoneyText. Abbreviations go to an AbbreviationService built from the stored table path on
 * the first request.
 */
#include "host/services/language_services.h"

#include "host/lang/money_text.h"

namespace qm::host {
namespace {

class LanguageServices : public HostTextServices {
public:
    explicit LanguageServices(std::string wubi_table_path)
        : wubi_table_path_(std::move(wubi_table_path)) {}

    // The third argument is ignored.
    std::string Abbreviation(const std::string& text, int32_t mode, bool) override {
        // If construction throws, abbreviations_ stays empty, so the next call tries to read the
        // table again.
        if (!abbreviations_)
            abbreviations_ = std::make_unique<AbbreviationService>(wubi_table_path_);
        return abbreviations_->Abbreviation(text, mode);
    }
    std::string MoneyText(int32_t mode, Currency value) override {
        return FormatMoneyText(mode, value);
    }

private:
    std::string wubi_table_path_;
    std::unique_ptr<AbbreviationService> abbreviations_;
};

}  // namespace

std::shared_ptr<HostTextServices> MakeLanguageServices(std::string wubi_table_path) {
    return std::make_shared<LanguageServices>(std::move(wubi_table_path));
}

}  // namespace qm::host
