/*
 * Records each drawing call as one step appended to the list, so the order of calls is the order
 * of steps; StepsOf copies out the matching steps, keeping that order.
 */
#include "ui/TCanvas.h"

namespace qm {

void TCanvas::FillGradient(const ui::Rect& area, ui::Color top, ui::Color bottom) {
    steps_.push_back({TPaintKind::Gradient, area, top, bottom, {}});
}

void TCanvas::Separator(const ui::Rect& area, ui::Color color) {
    // Both colours of a separator step are the same, so a reader may take either.
    steps_.push_back({TPaintKind::Separator, area, color, color, {}});
}

void TCanvas::SizeGrip(const ui::Rect& area) {
    steps_.push_back({TPaintKind::SizeGrip, area, ui::colors::Black, ui::colors::Black, {}});
}

void TCanvas::DrawText(const ui::Rect& area, const std::string& text, const ui::Font& font) {
    steps_.push_back({TPaintKind::Text, area, font.color, font.color, text});
}

std::vector<TPaintStep> TCanvas::StepsOf(TPaintKind kind) const {
    std::vector<TPaintStep> out;
    for (const TPaintStep& s : steps_)
        if (s.Kind == kind) out.push_back(s);
    return out;
}

}  // namespace qm
