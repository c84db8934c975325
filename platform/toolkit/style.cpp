#include "platform/toolkit/style.h"

#include <algorithm>

#include "platform/text/strings.h"

namespace qm::ui {
namespace {
std::string ColorText(Color c) { return c == colors::None ? std::string() : std::to_string(c); }

std::vector<LookAndFeel*>& AllLooks() {
    static std::vector<LookAndFeel*> looks;
    return looks;
}
}  // namespace

Description Style::Describe() const {
    Description d = BaseDescription();
    if (HasColor()) d.Set("color", ColorText(color_));
    if (HasTextColor()) d.Set("text_color", ColorText(text_color_));
    return d;
}

// ---- StyleRepository

StyleRepository::StyleRepository(Component* owner) : Component(owner) {}

StyleRepository::~StyleRepository() {
    for (Style* s : styles_) s->RemoveFreeNotification(this);
}

Style& StyleRepository::AddStyle(const StyleDef& def) {
    Component* owner = Owner() ? Owner() : this;
    Style& style = owner->Create<Style>(def.name);
    style.SetColor(def.color);
    style.SetTextColor(def.text_color);
    style.SetFont(def.font);
    styles_.push_back(&style);
    style.FreeNotification(this);
    return style;
}

Style* StyleRepository::FindStyle(std::string_view name) const {
    for (Style* s : styles_) {
        if (SameText(s->Name(), name)) return s;
    }
    return nullptr;
}

GridStyles& StyleRepository::AddStyleSheet(std::string name, const GridStyles& styles) {
    sheets_.emplace_back(std::move(name), std::make_unique<GridStyles>(styles));
    return *sheets_.back().second;
}

const GridStyles* StyleRepository::FindStyleSheet(std::string_view name) const {
    for (const auto& [n, sheet] : sheets_) {
        if (SameText(n, name)) return sheet.get();
    }
    return nullptr;
}

void StyleRepository::Notification(Component* removed) {
    styles_.erase(std::remove(styles_.begin(), styles_.end(), removed), styles_.end());
    for (auto& [n, sheet] : sheets_) {
        for (Style** slot : {&sheet->content, &sheet->content_even, &sheet->content_odd, &sheet->inactive,
                             &sheet->selection, &sheet->footer, &sheet->group, &sheet->group_by_box,
                             &sheet->header, &sheet->indicator, &sheet->preview}) {
            if (*slot == removed) *slot = nullptr;
        }
    }
}

Description StyleRepository::Describe() const {
    Description d = BaseDescription();
    for (Style* s : styles_) d.children.push_back(s->Describe());
    return d;
}

// ---- LookAndFeel

LookAndFeel::LookAndFeel() { AllLooks().push_back(this); }

LookAndFeel::~LookAndFeel() {
    auto& all = AllLooks();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

LookAndFeel& LookAndFeel::Root() {
    static LookAndFeel* root = [] {
        auto* r = new LookAndFeel();
        r->is_root_ = true;
        r->kind_ = LookAndFeelKind::Standard;
        r->native_ = false;
        return r;
    }();
    return *root;
}

LookAndFeelKind LookAndFeel::Kind() const { return kind_ ? *kind_ : Root().Kind(); }

bool LookAndFeel::NativeStyle() const { return native_ ? *native_ : Root().NativeStyle(); }

void LookAndFeel::SetKind(LookAndFeelKind kind) {
    if (kind_ && *kind_ == kind) return;
    LookAndFeelKind before = Kind();
    kind_ = kind;
    if (is_root_) RootChanged();
    else if (before != kind) Changed();
}

void LookAndFeel::SetNativeStyle(bool value) {
    if (native_ && *native_ == value) return;
    bool before = NativeStyle();
    native_ = value;
    if (is_root_) RootChanged();
    else if (before != value) Changed();
}

void LookAndFeel::Reset() {
    if (is_root_) return;
    LookAndFeelKind kind = Kind();
    bool native = NativeStyle();
    kind_.reset();
    native_.reset();
    if (kind != Kind() || native != NativeStyle()) Changed();
}

void LookAndFeel::SetOfficeColorScheme(int scheme, bool use) {
    LookAndFeel& root = Root();
    if (root.scheme_ == scheme && root.use_scheme_ == use) return;
    root.scheme_ = scheme;
    root.use_scheme_ = use;
    root.RootChanged();
}

void LookAndFeel::Changed() { OnChanged(*this); }

void LookAndFeel::RootChanged() {
    Changed();
    // Looks that follow the root learn of its change; a copy, as handlers may create looks.
    std::vector<LookAndFeel*> looks = AllLooks();
    for (LookAndFeel* look : looks) {
        if (look->is_root_ || look->kind_) continue;
        if (std::find(AllLooks().begin(), AllLooks().end(), look) != AllLooks().end()) look->Changed();
    }
}

}  // namespace qm::ui
