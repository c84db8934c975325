#pragma once
// A status bar of panels (or one simple text), at the bottom of a window.

#include <string>
#include <vector>

#include "platform/toolkit/control.h"

namespace qm::ui {

struct StatusPanel {
    std::string text;
    int width = 50;
};

class StatusBar : public WinControl {
public:
    explicit StatusBar(Component* owner) : WinControl(owner) {
        SetAlign(Align::Bottom);
        SetBounds(0, 0, 400, 19);
    }
    std::string ClassName() const override { return "TdxStatusBar"; }
    std::string Kind() const override { return "status_bar"; }

    // Answers the index of the panel added.
    int AddPanel(int width, std::string text = {}) {
        panels_.push_back({std::move(text), width});
        return static_cast<int>(panels_.size()) - 1;
    }
    int PanelCount() const { return static_cast<int>(panels_.size()); }
    // Raises Error for an index out of range.
    const std::string& PanelText(int index) const { return Panel(index).text; }
    void SetPanelText(int index, std::string text) { Panel(index).text = std::move(text); }
    StatusPanel& Panel(int index);
    const StatusPanel& Panel(int index) const { return const_cast<StatusBar*>(this)->Panel(index); }

    // One text across the whole bar instead of the panels.
    bool SimplePanel() const { return simple_; }
    void SetSimplePanel(bool value) { simple_ = value; }
    const std::string& SimpleText() const { return simple_text_; }
    void SetSimpleText(std::string text) { simple_text_ = std::move(text); }

    Description Describe() const override {
        Description d = WinControl::Describe();
        if (simple_) d.value = simple_text_;
        for (const StatusPanel& p : panels_) d.rows.push_back({p.text});
        return d;
    }

private:
    std::vector<StatusPanel> panels_;
    bool simple_ = false;
    std::string simple_text_;
};

inline StatusPanel& StatusBar::Panel(int index) {
    if (index < 0 || index >= static_cast<int>(panels_.size())) {
        throw Error("Status panel index out of range (" + std::to_string(index) + ")");
    }
    return panels_[static_cast<size_t>(index)];
}

}  // namespace qm::ui
