#pragma once
// A list of images of one size, addressed by index. Headless images are names of resources
// (for example the host's icon "I1100"); a blank keeps an index when an image is missing.

#include <string>
#include <vector>

#include "platform/toolkit/component.h"

namespace qm::ui {

struct ListImage {
    std::string name;  // empty for a blank
    bool Blank() const { return name.empty(); }
};

class ImageList : public Component {
public:
    explicit ImageList(Component* owner) : Component(owner) {}
    std::string ClassName() const override { return "TcxImageList"; }
    std::string Kind() const override { return "image_list"; }

    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    // Answers the index of the image added.
    int Add(std::string name) {
        images_.push_back({std::move(name)});
        return Count() - 1;
    }
    int AddBlank() { return Add({}); }
    void Clear() { images_.clear(); }
    int Count() const { return static_cast<int>(images_.size()); }
    const ListImage& Image(int index) const { return images_.at(static_cast<size_t>(index)); }

private:
    int width_ = 16;
    int height_ = 16;
    std::vector<ListImage> images_;
};

}  // namespace qm::ui
