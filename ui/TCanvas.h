#pragma once
// Where a window paints. The toolkit is headless, so a canvas keeps what was drawn as a list of
// drawing steps, in order; the automation protocol and tests read them back.

#include <string>
#include <vector>

#include "platform/toolkit/font.h"
#include "platform/toolkit/geometry.h"

namespace qm {

enum class TPaintKind { Gradient, Separator, SizeGrip, Text };

struct TPaintStep {
    TPaintKind Kind = TPaintKind::Text;
    ui::Rect Area;
    ui::Color From = ui::colors::Black;  // gradient start (top), or the colour of the step
    ui::Color To = ui::colors::Black;    // gradient end (bottom)
    std::string Text;                    // text steps: the text, word-wrapped within Area
};

class TCanvas {
public:
    // A vertical gradient from `top` to `bottom` filling the area.
    void FillGradient(const ui::Rect& area, ui::Color top, ui::Color bottom);
    // A one-pixel horizontal separator.
    void Separator(const ui::Rect& area, ui::Color color);
    void SizeGrip(const ui::Rect& area);
    // Text word-wrapped within the area, on a transparent background.
    void DrawText(const ui::Rect& area, const std::string& text, const ui::Font& font);

    const std::vector<TPaintStep>& Steps() const { return steps_; }
    // The steps of one kind, in order.
    std::vector<TPaintStep> StepsOf(TPaintKind kind) const;

private:
    std::vector<TPaintStep> steps_;
};

}  // namespace qm
