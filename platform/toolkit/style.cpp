/*
 * Implements three groups of types. The style repository creates named styles under its owner and
 * forgets them, clearing every style-sheet slot that points at them, when they are freed. Looks
 * take their kind and native flag from a single root look unless they assign their own, and a root
 * change is passed to every look that takes its kind from the root. Editor styles resolve each
 * unassigned value through the default controller's style of the same state, then a built-in
 * default. All looks sit on one process-wide list: they join it in the constructor and leave it in
 * the destructor.
 */
#include "platform/toolkit/style.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/text/strings.h"

namespace qm::ui {
namespace {
// An unset colour is described as an empty string rather than as the number of the None sentinel.
std::string ColorText(Color c) { return c == colors::None ? std::string() : std::to_string(c); }

// Never destroyed: a look a module's data module owns may be freed at the end of the process,
// after the static objects of the program, and still takes itself off the list.
std::vector<LookAndFeel*>& AllLooks() {
    static auto& looks = *new std::vector<LookAndFeel*>;
    return looks;
}
}  // namespace

// Only colours actually set appear in the description; the font is not described.
Description Style::Describe() const {
    Description d = BaseDescription();
    if (HasColor()) d.Set("color", ColorText(color_));
    if (HasTextColor()) d.Set("text_color", ColorText(text_color_));
    return d;
}

// ---- StyleRepository

StyleRepository::StyleRepository(Component* owner) : Component(owner) {}

StyleRepository::~StyleRepository() {
    // Undoes each FreeNotification asked for in AddStyle, as the styles belong to the owner and
    // may outlive this repository.
    for (Style* s : styles_) s->RemoveFreeNotification(this);
}

Style& StyleRepository::AddStyle(const StyleDef& def) {
    // The style is created under the repository's owner so that a lookup by name on the owner
    // finds it; a repository without an owner owns its styles itself.
    Component* owner = Owner() ? Owner() : this;
    Style& style = owner->Create<Style>(def.name);
    style.SetColor(def.color);
    style.SetTextColor(def.text_color);
    style.SetFont(def.font);
    styles_.push_back(&style);
    // Asks to be told when the style is freed, so Notification can drop it from styles_ and from
    // the sheets.
    style.FreeNotification(this);
    return style;
}

Style* StyleRepository::FindStyle(std::string_view name) const {
    for (Style* s : styles_) {
        // The first match in insertion order wins, so among duplicate names the earliest style is
        // found.
        if (SameText(s->Name(), name)) return s;
    }
    return nullptr;
}

GridStyles& StyleRepository::AddStyleSheet(std::string name, const GridStyles& styles) {
    // Each sheet is copied to the heap, so the returned reference stays valid when later additions
    // reallocate the vector.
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
    // Drops the freed style from the list and nulls every sheet slot that pointed at it; a sheet
    // binding one style to several parts has each of those slots cleared.
    styles_.erase(std::remove(styles_.begin(), styles_.end(), removed), styles_.end());
    for (auto& [n, sheet] : sheets_) {
        for (Style** slot :
             {&sheet->content, &sheet->content_even, &sheet->content_odd, &sheet->inactive,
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
    // Leaving the list means RootChanged no longer reaches this look.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

LookAndFeel& LookAndFeel::Root() {
    // Made once on first use and never deleted. Unlike other looks it assigns both its kind
    // (Standard) and its native flag (false), so the fallbacks of Kind and NativeStyle end here;
    // it also joins the list of looks through the constructor.
    static LookAndFeel* root = [] {
        auto* r = new LookAndFeel();
        r->is_root_ = true;
        r->kind_ = LookAndFeelKind::Standard;
        r->native_ = false;
        return r;
    }();
    return *root;
}

// A look without a kind of its own reads the root's, and the root always has one, so this recurses
// at most one step.
LookAndFeelKind LookAndFeel::Kind() const { return kind_ ? *kind_ : Root().Kind(); }

bool LookAndFeel::NativeStyle() const { return native_ ? *native_ : Root().NativeStyle(); }

void LookAndFeel::SetKind(LookAndFeelKind kind) {
    // Re-assigning the same value does nothing. Example: a look following a Standard root gets
    // SetKind(Standard), so kind_ is pinned, but before equals kind and nothing is notified.
    if (kind_ && *kind_ == kind) return;
    LookAndFeelKind before = Kind();
    kind_ = kind;
    // A change of the root always goes through RootChanged, so its followers hear of it even when
    // the effective value is unchanged.
    if (is_root_)
        RootChanged();
    else if (before != kind)
        Changed();
}

void LookAndFeel::SetNativeStyle(bool value) {
    if (native_ && *native_ == value) return;
    bool before = NativeStyle();
    native_ = value;
    if (is_root_)
        RootChanged();
    else if (before != value)
        Changed();
}

void LookAndFeel::Reset() {
    // The root keeps its values. Example: a look set to Flat under a Standard root becomes
    // Standard and fires Changed; one set to Standard fires nothing.
    if (is_root_) return;
    LookAndFeelKind kind = Kind();
    bool native = NativeStyle();
    kind_.reset();
    native_.reset();
    if (kind != Kind() || native != NativeStyle()) Changed();
}

void LookAndFeel::SetOfficeColorScheme(int scheme, bool use) {
    LookAndFeel& root = Root();
    // Another scheme number shows only while schemes are used.
    const bool repaint = root.use_scheme_ != use || (use && root.scheme_ != scheme);
    root.scheme_ = scheme;
    root.use_scheme_ = use;
    if (repaint) root.RootChanged();
}

namespace {
// Button face of the classic looks.
constexpr Color kButtonFace = 0xC8D0D4;
// Group rows of the Office 2003 look by colour scheme (blue, olive, silver, plum, slate), and
// without a scheme.
constexpr Color kOfficeGroupColors[] = {0xF9DAC3, 0xBBE3DA, 0xE7DDDD, 0xE3CFE6, 0xD8D2C8};
constexpr Color kOfficeGroupColor = 0xF9DAC3;
constexpr Color kOfficeGroupTextColor = 0x800000;
}  // namespace

Color LookAndFeel::GroupColor() const {
    // Every kind but Office 2003 gets the button face.
    if (Kind() != LookAndFeelKind::Office2003) return kButtonFace;
    const int scheme = OfficeColorScheme();
    const int schemes = static_cast<int>(std::size(kOfficeGroupColors));
    // With schemes on, scheme 2 picks the third table entry; scheme -1 or 7, or schemes off, gives
    // the colour without a scheme.
    if (UseOfficeColorScheme() && scheme >= 0 && scheme < schemes)
        return kOfficeGroupColors[scheme];
    return kOfficeGroupColor;
}

Color LookAndFeel::GroupTextColor() const {
    return Kind() == LookAndFeelKind::Office2003 ? kOfficeGroupTextColor : colors::Black;
}

// Handlers receive the look, so one handler shared by many looks can tell which of them changed.
void LookAndFeel::Changed() { OnChanged(*this); }

void LookAndFeel::RootChanged() {
    Changed();
    // Looks that follow the root learn of its change; a copy, as handlers may create looks.
    std::vector<LookAndFeel*> looks = AllLooks();
    for (LookAndFeel* look : looks) {
        // The root was already told above; only looks that take their kind from the root are told
        // here.
        if (look->is_root_ || look->kind_) continue;
        // A look destroyed by an earlier handler has left the list, so it is skipped instead of
        // being called.
        if (std::find(AllLooks().begin(), AllLooks().end(), look) != AllLooks().end())
            look->Changed();
    }
}

// ---- Editor styles

namespace {
EditStyleController*& DefaultEditStyleController() {
    // Null until some controller calls SetDefault(true); there is one slot for the whole process.
    static EditStyleController* controller = nullptr;
    return controller;
}
}  // namespace

EditStyle::EditStyle(EditStyleState state, const EditStyleController* controller)
    : state_(state), controller_(controller) {}

const EditStyle* EditStyle::Fallback() const {
    // A controller's own styles end at the defaults; an editor's follow the default controller.
    if (controller_) return nullptr;
    const EditStyleController* controller = EditStyleController::DefaultController();
    // For example, an editor's Focused style reads the default controller's StyleFocused.
    return controller ? &controller->StyleOf(state_) : nullptr;
}

template <typename T>
T EditStyle::Resolve(const std::optional<T>& own, T (EditStyle::*inherited)() const,
                     T otherwise) const {
    // Each accessor passes itself as `inherited`, so the fallback applies the same rule; a
    // controller's style has no fallback, so the chain is at most two styles long.
    if (own) return *own;
    const EditStyle* f = Fallback();
    return f ? (f->*inherited)() : otherwise;
}

Color EditStyle::GetColor() const {
    return Resolve<Color>(color_, &EditStyle::GetColor, colors::White);
}

Color EditStyle::TextColor() const {
    return Resolve<Color>(text_color_, &EditStyle::TextColor, colors::Black);
}

Font EditStyle::GetFont() const { return Resolve<Font>(font_, &EditStyle::GetFont, Font{}); }

EditBorderStyle EditStyle::BorderStyle() const {
    return Resolve<EditBorderStyle>(border_style_, &EditStyle::BorderStyle,
                                    EditBorderStyle::ThreeD);
}

Color EditStyle::BorderColor() const {
    return Resolve<Color>(border_color_, &EditStyle::BorderColor, colors::Default);
}

EditButtonStyle EditStyle::ButtonStyle() const {
    return Resolve<EditButtonStyle>(button_style_, &EditStyle::ButtonStyle,
                                    EditButtonStyle::Default);
}

void EditStyle::RestoreDefaults() {
    color_.reset();
    text_color_.reset();
    border_color_.reset();
    font_.reset();
    border_style_.reset();
    button_style_.reset();
}

// True when any single value is assigned, even one equal to what the fallback would give.
bool EditStyle::Assigned() const {
    return color_ || text_color_ || border_color_ || font_ || border_style_ || button_style_;
}

EditStyleController::EditStyleController(Component* owner) : Component(owner) {}

// Gives up the default slot only if it holds this controller, so editors stop falling back to it.
EditStyleController::~EditStyleController() { SetDefault(false); }

EditStyle& EditStyleController::StyleOf(EditStyleState state) {
    return const_cast<EditStyle&>(std::as_const(*this).StyleOf(state));
}

const EditStyle& EditStyleController::StyleOf(EditStyleState state) const {
    switch (state) {
        case EditStyleState::Disabled:
            return StyleDisabled;
        case EditStyleState::Focused:
            return StyleFocused;
        case EditStyleState::Hot:
            return StyleHot;
        case EditStyleState::Normal:
            break;
    }
    // Normal, and any value outside the enum, maps to Style.
    return Style;
}

void EditStyleController::SetDefault(bool value) {
    EditStyleController*& current = DefaultEditStyleController();
    // True replaces any earlier default; false on a controller that is not the default changes
    // nothing.
    if (value)
        current = this;
    else if (current == this)
        current = nullptr;
}

EditStyleController* EditStyleController::DefaultController() {
    return DefaultEditStyleController();
}

}  // namespace qm::ui
