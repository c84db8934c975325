/*
 * A picture control whose bounds follow its picture.
 */
#include "ui/TImage.h"

namespace qm {

TImage::TImage(ui::Component* owner) : ui::Control(owner) {}

void TImage::SetPicture(const TQmGraphic& picture) {
    picture_ = picture;
    // Keeps the left and top and takes the picture's width and height.
    SetBounds(ui::Rect::FromSize(Left(), Top(), picture.Width, picture.Height));
}

ui::Description TImage::Describe() const {
    ui::Description d = ui::Control::Describe();
    d.value = picture_.Name;
    return d;
}

}  // namespace qm
