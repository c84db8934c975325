/*
 * Simple controls whose constructors set fixed default bounds: a panel with a bevel setting, a
 * group box, and a label that is a Control rather than a WinControl.
 */
#pragma once
// Plain containers and captions: panels, group boxes and labels.

#include <string>

#include "platform/toolkit/control.h"

namespace qm::ui {

enum class BevelKind : uint8_t { None, Lowered, Raised };

class Panel : public WinControl {
public:
    explicit Panel(Component* owner) : WinControl(owner) { SetBounds(0, 0, 185, 41); }
    std::string ClassName() const override { return "TPanel"; }
    std::string Kind() const override { return "panel"; }
    BevelKind BevelOuter() const { return bevel_outer_; }
    void SetBevelOuter(BevelKind bevel) { bevel_outer_ = bevel; }

private:
    // Starts Raised, so a new panel has a raised outer bevel until SetBevelOuter changes it.
    BevelKind bevel_outer_ = BevelKind::Raised;
};

class GroupBox : public WinControl {
public:
    explicit GroupBox(Component* owner) : WinControl(owner) { SetBounds(0, 0, 185, 105); }
    std::string ClassName() const override { return "TcxGroupBox"; }
    std::string Kind() const override { return "group_box"; }
};

// A caption; it takes no focus. FocusControl names the control its accelerator focuses.
class Label : public Control {
public:
    // The label derives from Control, not WinControl, in line with it taking no focus; it starts
    // at 60 by 13.
    explicit Label(Component* owner) : Control(owner) { SetBounds(0, 0, 60, 13); }
    std::string ClassName() const override { return "TcxLabel"; }
    std::string Kind() const override { return "label"; }
    WinControl* FocusControl() const { return focus_control_; }
    void SetFocusControl(WinControl* control) { focus_control_ = control; }
    bool WordWrap() const { return word_wrap_; }
    void SetWordWrap(bool value) { word_wrap_ = value; }

private:
    // A plain pointer the label does not own; nullptr means the accelerator has no control to
    // focus.
    WinControl* focus_control_ = nullptr;
    bool word_wrap_ = false;
};

}  // namespace qm::ui
