/*
 * Parses the host's grid translation resource into text maps by locale, then writes one locale's
 * texts into the toolkit. A single process-wide instance is kept. GridTranslationLifecycle
 * creates, loads and activates it at the create stage and drops it at the free stage. The
 * destructor resets the toolkit's texts only if activation happened, so dropping the instance
 * undoes what it applied.
 */
#include "frame/TGridTranslation.h"

#include <memory>

#include "frame/TQmApplication.h"
#include "platform/text/strings.h"
#include "platform/text/variant.h"
#include "platform/toolkit/toolkit_texts.h"

namespace qm {
namespace {

std::unique_ptr<TGridTranslation>& Instance() {
    static std::unique_ptr<TGridTranslation> instance;
    return instance;
}

}  // namespace

TGridTranslation::~TGridTranslation() {
    if (active_) ui::ResetTexts();
}

void TGridTranslation::LoadFromText(std::string_view text) {
    sections_.clear();
    std::map<std::string, std::string>* section = nullptr;
    size_t pos = 0;
    // The "<=" lets a last line without a newline be read; pos then passes the size and the loop
    // ends.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = Trim(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[' && line.back() == ']') {
            int64_t locale = 0;
            // A header that is not a number sets section to null, so its lines are dropped until
            // the next numbered header. A repeated number reuses the same map, and later values
            // win.
            section = TryParseInteger(Trim(line.substr(1, line.size() - 2)), locale)
                          ? &sections_[static_cast<int>(locale)]
                          : nullptr;
            continue;
        }
        size_t eq = line.find('=');
        if (!section || eq == std::string_view::npos) continue;
        (*section)[std::string(Trim(line.substr(0, eq)))] = std::string(Trim(line.substr(eq + 1)));
    }
}

bool TGridTranslation::Activate(int locale) {
    const std::map<std::string, std::string>* texts = Section(locale);
    if (!texts) return false;
    for (const auto& [name, value] : *texts)
        if (std::string* target = ui::FindText(name)) *target = value;
    // Set even when no name matched the toolkit, so the destructor still resets.
    active_ = true;
    return true;
}

const std::map<std::string, std::string>* TGridTranslation::Section(int locale) const {
    auto it = sections_.find(locale);
    return it == sections_.end() ? nullptr : &it->second;
}

TGridTranslation* GridTranslation() { return Instance().get(); }

void GridTranslationLifecycle(int stage) {
    if (stage == kStageCreate) {
        Instance().reset();  // a previous one restores the toolkit's texts first
        auto translation = std::make_unique<TGridTranslation>();
        translation->LoadFromText(QmApplication().GetResourceText(kGridTranslationResource));
        // The result is ignored: without a 2052 section the instance still exists but stays
        // inactive.
        translation->Activate(kLocaleChinese);
        Instance() = std::move(translation);
    } else if (stage == kStageFree) {
        Instance().reset();
    }
}

}  // namespace qm
