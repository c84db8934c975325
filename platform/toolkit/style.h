#pragma once
// Named styles (background colour, text colour, font) kept in a style repository, the style
// sheets that bind a grid's parts to styles, the look-and-feel kinds with their change notices
// and group colours, the hint style controller, and the styles of editors with their controller.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/toolkit/component.h"
#include "platform/toolkit/event.h"
#include "platform/toolkit/font.h"
#include "platform/toolkit/geometry.h"

namespace qm::ui {

struct StyleDef {
    std::string name{};
    Color color = colors::None;       // background; None: not set
    Color text_color = colors::None;  // None: not set
    std::optional<Font> font{};
};

class Style : public Component {
public:
    explicit Style(Component* owner) : Component(owner) {}
    std::string ClassName() const override { return "TcxStyle"; }
    std::string Kind() const override { return "style"; }

    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    Color TextColor() const { return text_color_; }
    void SetTextColor(Color color) { text_color_ = color; }
    const std::optional<Font>& GetFont() const { return font_; }
    void SetFont(std::optional<Font> font) { font_ = std::move(font); }
    bool HasColor() const { return color_ != colors::None; }
    bool HasTextColor() const { return text_color_ != colors::None; }

    bool DescribedByAnother() const override { return true; }
    Description Describe() const override;

private:
    Color color_ = colors::None;
    Color text_color_ = colors::None;
    std::optional<Font> font_;
};

// The grid parts a style sheet binds.
struct GridStyles {
    Style* content = nullptr;
    Style* content_even = nullptr;
    Style* content_odd = nullptr;
    Style* inactive = nullptr;
    Style* selection = nullptr;
    Style* footer = nullptr;
    Style* group = nullptr;
    Style* group_by_box = nullptr;
    Style* header = nullptr;
    Style* indicator = nullptr;
    Style* preview = nullptr;
};

class StyleRepository : public Component {
public:
    explicit StyleRepository(Component* owner);
    ~StyleRepository() override;
    std::string ClassName() const override { return "TcxStyleRepository"; }
    std::string Kind() const override { return "style_repository"; }

    // A style owned by the repository's owner (so it is found by name there) and kept here.
    Style& AddStyle(const StyleDef& def);
    const std::vector<Style*>& Styles() const { return styles_; }
    // A style of this repository by name (any case); nullptr when absent.
    Style* FindStyle(std::string_view name) const;

    // Named style sheets for grid views.
    GridStyles& AddStyleSheet(std::string name, const GridStyles& styles);
    const GridStyles* FindStyleSheet(std::string_view name) const;

    Description Describe() const override;

protected:
    void Notification(Component* removed) override;

private:
    std::vector<Style*> styles_;
    std::vector<std::pair<std::string, std::unique_ptr<GridStyles>>> sheets_;
};

// ---- Look and feel

enum class LookAndFeelKind : uint8_t { Flat, Standard, UltraFlat, Office2003 };

// A look: its own kind and native flag when assigned, otherwise those of the root look, which
// the look-and-feel controller sets for the whole application. Every change of the effective
// look is told to OnChanged (also when it comes from the root).
class LookAndFeel {
public:
    LookAndFeel();
    ~LookAndFeel();
    LookAndFeel(const LookAndFeel&) = delete;
    LookAndFeel& operator=(const LookAndFeel&) = delete;

    // The application-wide root look.
    static LookAndFeel& Root();

    LookAndFeelKind Kind() const;
    void SetKind(LookAndFeelKind kind);
    bool NativeStyle() const;
    void SetNativeStyle(bool value);
    // Back to following the root.
    void Reset();
    bool KindAssigned() const { return kind_.has_value(); }

    // The Office colour scheme of the root look (scheme number and whether it is used). Every
    // look is told when the switch changes, or when the number changes while it is on.
    int OfficeColorScheme() const { return Root().scheme_; }
    bool UseOfficeColorScheme() const { return Root().use_scheme_; }
    void SetOfficeColorScheme(int scheme, bool use);

    // The colours a grid's group rows take in this look: button face for the flat, standard
    // and ultra-flat looks; for Office 2003 the tint of the colour scheme when it is used.
    Color GroupColor() const;
    Color GroupTextColor() const;

    Event<LookAndFeel&> OnChanged;

private:
    void Changed();
    void RootChanged();
    std::optional<LookAndFeelKind> kind_;
    std::optional<bool> native_;
    int scheme_ = 0;
    bool use_scheme_ = false;
    bool is_root_ = false;
};

class LookAndFeelController : public Component {
public:
    using Component::Component;
    std::string ClassName() const override { return "TcxLookAndFeelController"; }
    std::string Kind() const override { return "look_and_feel_controller"; }

    // Reads and sets the root look.
    LookAndFeelKind GetKind() const { return LookAndFeel::Root().Kind(); }
    void SetKind(LookAndFeelKind kind) { LookAndFeel::Root().SetKind(kind); }
    bool NativeStyle() const { return LookAndFeel::Root().NativeStyle(); }
    void SetNativeStyle(bool value) { LookAndFeel::Root().SetNativeStyle(value); }
};

class HintStyleController : public Component {
public:
    using Component::Component;
    std::string ClassName() const override { return "TcxHintStyleController"; }
    std::string Kind() const override { return "hint_style_controller"; }

    bool Rounded = true;
    bool CallOut = true;
    std::string IconKind = "information";
    Font HintFont{"Tahoma", 8};
    Font CaptionFont{"Tahoma", 8, true};
};

// ---- Editor styles

enum class EditBorderStyle : uint8_t { None, Single, Thick, Flat, ThreeD, UltraFlat, Office11 };
// Default: the buttons are drawn as the editor's look draws them.
enum class EditButtonStyle : uint8_t {
    Default,
    Flat,
    ThreeD,
    UltraFlat,
    Office11,
    HotFlat,
    Simple
};
enum class EditStyleState : uint8_t { Normal, Disabled, Focused, Hot };

class EditStyleController;

// How an editor looks in one state. A value not assigned is taken from the same state's style
// of the default editor style controller (for an editor's own style), else the toolkit's
// default: white background, black text, the default font, a 3D border of the default colour,
// buttons drawn by the look.
class EditStyle {
public:
    explicit EditStyle(EditStyleState state = EditStyleState::Normal,
                       const EditStyleController* controller = nullptr);
    EditStyle(const EditStyle&) = delete;
    EditStyle& operator=(const EditStyle&) = delete;

    Color GetColor() const;
    void SetColor(Color color) { color_ = color; }
    Color TextColor() const;
    void SetTextColor(Color color) { text_color_ = color; }
    Font GetFont() const;
    void SetFont(const Font& font) { font_ = font; }
    EditBorderStyle BorderStyle() const;
    void SetBorderStyle(EditBorderStyle style) { border_style_ = style; }
    Color BorderColor() const;
    void SetBorderColor(Color color) { border_color_ = color; }
    EditButtonStyle ButtonStyle() const;
    void SetButtonStyle(EditButtonStyle style) { button_style_ = style; }

    // Drops every value of its own: the style follows its controller (or the defaults) again.
    void RestoreDefaults();
    // Whether the style holds any value of its own.
    bool Assigned() const;

private:
    // The style unassigned values come from; nullptr: the toolkit's defaults.
    const EditStyle* Fallback() const;
    // The value set on this style, else the fallback style's, else the toolkit's default.
    template <typename T>
    T Resolve(const std::optional<T>& own, T (EditStyle::*inherited)() const, T otherwise) const;

    EditStyleState state_;
    const EditStyleController* controller_;  // the owner of a controller's own styles
    std::optional<Color> color_, text_color_, border_color_;
    std::optional<Font> font_;
    std::optional<EditBorderStyle> border_style_;
    std::optional<EditButtonStyle> button_style_;
};

// The styles of editors in their four states. One controller may be the default one, which
// every editor without values of its own follows.
class EditStyleController : public Component {
public:
    explicit EditStyleController(Component* owner);
    ~EditStyleController() override;
    std::string ClassName() const override { return "TcxEditStyleController"; }
    std::string Kind() const override { return "edit_style_controller"; }

    EditStyle& StyleOf(EditStyleState state);
    const EditStyle& StyleOf(EditStyleState state) const;

    // Makes this controller the default one (true) or no longer the default (false).
    void SetDefault(bool value);
    bool IsDefault() const { return DefaultController() == this; }
    // The default controller; nullptr when there is none.
    static EditStyleController* DefaultController();

    EditStyle Style{EditStyleState::Normal, this};
    EditStyle StyleDisabled{EditStyleState::Disabled, this};
    EditStyle StyleFocused{EditStyleState::Focused, this};
    EditStyle StyleHot{EditStyleState::Hot, this};
};

}  // namespace qm::ui
