#pragma once
// A control that shows a picture at its own size (auto-sized, transparent).

#include <string>

#include "platform/toolkit/control.h"
#include "ui/TQmGraphic.h"

namespace qm {

class TImage : public ui::Control {
public:
    explicit TImage(ui::Component* owner);

    std::string ClassName() const override { return "TImage"; }
    std::string Kind() const override { return "image"; }

    const TQmGraphic& Picture() const { return picture_; }
    // Takes the picture and its size.
    void SetPicture(const TQmGraphic& picture);

    ui::Description Describe() const override;

private:
    TQmGraphic picture_;
};

}  // namespace qm
