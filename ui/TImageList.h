#pragma once
// A list of pictures of one size that tool bars and image combo boxes refer to by index.

#include <string>
#include <vector>

#include "platform/toolkit/component.h"
#include "ui/TQmGraphic.h"

namespace qm {

class TImageList : public ui::Component {
public:
    // A list of width by height pictures (16 by 16 unless told).
    explicit TImageList(ui::Component* owner, int width = 16, int height = 16);

    std::string ClassName() const override { return "TcxImageList"; }
    std::string Kind() const override { return "image_list"; }

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Changing the size empties the list, as the platform's lists do.
    void SetSize(int width, int height);

    // Appends a picture; answers its index.
    int Add(const TQmGraphic& image);
    void Clear() { images_.clear(); }
    int Count() const { return static_cast<int>(images_.size()); }
    // Raises Error for an index out of range.
    const TQmGraphic& Image(int index) const;

    ui::Description Describe() const override;

private:
    int width_;
    int height_;
    std::vector<TQmGraphic> images_;
};

}  // namespace qm
