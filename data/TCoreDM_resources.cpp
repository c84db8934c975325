// The data module's shared visual resources: the grid styles and style sheets, the look and
// feel of grids and editors, and the fonts of editors and hints.

#include <algorithm>

#include "api/resources.h"
#include "data/TCoreDM.h"
#include "platform/text/error.h"

namespace qm {
namespace {

// Colours are the platform's BGR numbers.
const ui::StyleDef kStyles[] = {
    {"S_Content", ui::colors::White, ui::colors::Black},
    {"S_ContentEven", 16775416, ui::colors::Black},
    {"S_ContentOdd", 15458771, ui::colors::Black},
    {"S_Footer", 7301888, ui::colors::Black},
    {"S_Group", 14599344, ui::colors::Black},
    {"S_GroupByBox", 9134085, 14481663},
    {"S_Header", 13749760, ui::colors::Black},
    {"S_Inactive", ui::colors::Navy, ui::colors::White},
    {"S_Indicator", 13749760, ui::colors::Black},
    {"S_Preview", ui::colors::White, ui::colors::Blue},
    {"S_Selection", ui::colors::Navy, ui::colors::White},
    {"S_MustInput", ui::colors::None, ui::colors::Red},  // headers of required fields
    {"S_MoneyBackground", ui::colors::MoneyGreen, ui::colors::None},
};

// Hint captions grow with the host font only up to this size.
constexpr int kMaxHintCaptionSize = 16;

// Maps the host's style number to font flags: 1 is italic, 2 is bold and 3 is both, while any
// other value, 0 included, gives a regular font; for example, style 3 with size 10 gives a bold
// italic font of size 10 with the given name.
ui::Font HostFont(const std::string& name, int32_t style, int32_t size) {
    ui::Font font;
    font.name = name;
    font.size = size;
    font.italic = style == 1 || style == 3;
    font.bold = style == 2 || style == 3;
    return font;
}

}  // namespace

// Creates the style repository, controllers and image lists through components_ and keeps pointers
// to them in fields. Styles must be added before the sheets are built, because the sheet builder
// looks up each style by name and StyleByName throws when one is missing.
void TCoreDM::CreateVisualResources() {
    components_ = std::make_unique<ui::Component>(nullptr);
    components_->SetName("CoreDM");
    cx_style_ = &components_->Create<ui::StyleRepository>("cxStyle");
    for (const ui::StyleDef& style : kStyles) cx_style_->AddStyle(style);
    // Builds a new GridStyles on each call. Both sheets point at the same eleven Style objects, so
    // a change to one style, such as the OnChanged recolouring of S_Group, shows in both sheets.
    auto sheet = [&] {
        ui::GridStyles s;
        s.content = &StyleByName("S_Content");
        s.content_even = &StyleByName("S_ContentEven");
        s.content_odd = &StyleByName("S_ContentOdd");
        s.inactive = &StyleByName("S_Inactive");
        s.selection = &StyleByName("S_Selection");
        s.footer = &StyleByName("S_Footer");
        s.group = &StyleByName("S_Group");
        s.group_by_box = &StyleByName("S_GroupByBox");
        s.header = &StyleByName("S_Header");
        s.indicator = &StyleByName("S_Indicator");
        s.preview = &StyleByName("S_Preview");
        return s;
    };
    cx_style_->AddStyleSheet("GridTableVS", sheet());
    cx_style_->AddStyleSheet("GridBandedTableVS", sheet());
    cx_look_and_feel_ = &components_->Create<ui::LookAndFeelController>("cxLookAndFeel");
    cx_look_and_feel_->SetKind(ui::LookAndFeelKind::Office2003);
    cx_hint_style_ = &components_->Create<ui::HintStyleController>("cxHintStyle");
    cxt_edit_style_ = &components_->Create<ui::EditStyleController>("cxtEditStyle");
    // Only the focused state gets the thick border; the other edit states keep their defaults.
    cxt_edit_style_->StyleFocused.SetBorderStyle(ui::EditBorderStyle::Thick);
    cxt_edit_style_->StyleFocused.SetBorderColor(kFocusedEditBorderColor);
    cxt_edit_style_->SetDefault(true);

    // Made after the controller has set the Office look, so S_Group keeps its own colour
    // until the look changes.
    look_and_feel_ = std::make_unique<ui::LookAndFeel>();
    // Each change of this look recolours the shared S_Group style from the look's group colours,
    // and both grid sheets follow because they hold pointers to that style.
    look_and_feel_->OnChanged = [this](ui::LookAndFeel& look) {
        ui::Style& group = StyleByName("S_Group");
        group.SetColor(look.GroupColor());
        group.SetTextColor(look.GroupTextColor());
    };
    // The lists are created empty at 16 and 24 pixels, and FillImageLists fills them.
    img_list_16_ = &components_->Create<ui::ImageList>("ImgList_16");
    img_list_16_->SetSize(16, 16);
    img_list_24_ = &components_->Create<ui::ImageList>("ImgList_24");
    img_list_24_->SetSize(24, 24);
}

// Adds one entry per number of kImageListIcons to each list, named "I" plus the number (12 gives
// "I12"), in the same order, so an index means the same icon in either size. A missing library,
// module, resource interface or icon adds a blank, which keeps later indices aligned. A non-empty
// 16-pixel list makes the method return at once.
void TCoreDM::FillImageLists() {
    if (img_list_16_->Count() > 0) return;
    Handle module = 0;
    ComPtr<IQMResources> resources;
    if (IQMLibrary2* library = app_.Library()) {
        // A failed lookup leaves module at 0, which turns every entry into a blank.
        if (Failed(library->GetResourceModule(module))) module = 0;
        resources = ComPtr<IQMLibrary2>(library).As<IQMResources>();
    }
    for (ui::ImageList* list : {img_list_16_, img_list_24_}) {
        for (int32_t number : kImageListIcons) {
            const std::string name = "I" + std::to_string(number);
            std::string data;
            bool found = false;
            if (resources && module != 0 &&
                Succeeded(resources->FindResource(module, kResourceIcon, name, data, found)) &&
                found && !data.empty())
                list->Add(name);
            else
                list->AddBlank();
        }
    }
}

// Returns a reference into the repository and raises Error naming the style when none exists, so a
// wrong name fails at once rather than giving a null pointer.
ui::Style& TCoreDM::StyleByName(std::string_view name) const {
    ui::Style* style = cx_style_->FindStyle(name);
    if (!style) throw Error("样式[" + std::string(name) + "]不存在.");
    return *style;
}

// Dereferences the sheet found by name, so CreateVisualResources must have run first.
const ui::GridStyles& TCoreDM::GridTableVS() const {
    return *cx_style_->FindStyleSheet("GridTableVS");
}

const ui::GridStyles& TCoreDM::GridBandedTableVS() const {
    return *cx_style_->FindStyleSheet("GridBandedTableVS");
}

// All four edit states get one font: built from name, style and size when use_font is set,
// otherwise system_font. The hint font is read back from the normal edit style. The caption is
// that font made bold and capped at kMaxHintCaptionSize, so size 20 gives 16 and size 9 stays 9.
void TCoreDM::ApplyEditFonts(bool use_font, const std::string& font_name,
                             const ui::Font& system_font, int32_t style, int32_t size) {
    const ui::Font font = use_font ? HostFont(font_name, style, size) : system_font;
    for (ui::EditStyle* s : {&cxt_edit_style_->Style, &cxt_edit_style_->StyleDisabled,
                             &cxt_edit_style_->StyleFocused, &cxt_edit_style_->StyleHot})
        s->SetFont(font);
    cx_hint_style_->HintFont = cxt_edit_style_->Style.GetFont();
    ui::Font caption = cx_hint_style_->HintFont;
    caption.bold = true;
    caption.size = std::min(caption.size, kMaxHintCaptionSize);
    cx_hint_style_->CaptionFont = caption;
}

// Indices 0 to 3 set Flat, Office2003, Standard with native style, or UltraFlat for both the root
// look and the focused edit buttons. Any other index leaves both unchanged, yet the hint font is
// still reset from the host's font info, or to a default Font when the host font is off.
void TCoreDM::ApplyButtonStyle(int32_t style_index) {
    IQMFontInfo host_font = app_.GetFontInfo();
    cx_hint_style_->HintFont =
        host_font.UseFont ? HostFont(host_font.Name, host_font.Style, host_font.Size) : ui::Font{};

    ui::LookAndFeel& root = ui::LookAndFeel::Root();
    switch (style_index) {
        case 0:
            root.SetKind(ui::LookAndFeelKind::Flat);
            break;
        case 1:
            root.SetKind(ui::LookAndFeelKind::Office2003);
            break;
        case 2:
            root.SetKind(ui::LookAndFeelKind::Standard);
            root.SetNativeStyle(true);
            break;
        case 3:
            root.SetKind(ui::LookAndFeelKind::UltraFlat);
            break;
        default:
            break;
    }
    // Windows repaint through the change notice of their looks.
    IQmConfigInfo config = app_.GetConfigInfo();
    // The scheme is applied only when the resulting look is Office2003 and the configured scheme
    // number is below 5.
    if (root.Kind() == ui::LookAndFeelKind::Office2003 && config.ColorScheme < 5)
        root.SetOfficeColorScheme(config.ColorScheme, config.OfficeColors);

    ui::EditStyle& focused = cxt_edit_style_->StyleFocused;
    switch (style_index) {
        case 0:
            focused.SetButtonStyle(ui::EditButtonStyle::Flat);
            break;
        case 1:
            focused.SetButtonStyle(ui::EditButtonStyle::Office11);
            break;
        case 2:
            focused.SetButtonStyle(ui::EditButtonStyle::Default);
            break;
        case 3:
            focused.SetButtonStyle(ui::EditButtonStyle::UltraFlat);
            break;
        default:
            break;
    }
}

}  // namespace qm
