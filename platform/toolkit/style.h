#pragma once
// Named styles (background colour, text colour, font) kept in a style repository, the style
// sheets that bind a grid's parts to styles, the look-and-feel kinds with their change notices,
// and the hint style controller.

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

    // The Office colour scheme of the root look (scheme number and whether it is used).
    int OfficeColorScheme() const { return Root().scheme_; }
    bool UseOfficeColorScheme() const { return Root().use_scheme_; }
    void SetOfficeColorScheme(int scheme, bool use);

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
};

}  // namespace qm::ui
