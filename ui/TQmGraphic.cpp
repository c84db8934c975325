/*
 * Builds stock pictures: icon-kind graphics named by the platform, square at the given size, with
 * no bytes.
 */
#include "ui/TQmGraphic.h"

#include <utility>

namespace qm {

TQmGraphic TQmGraphic::Stock(std::string name, int size) {
    TQmGraphic g = OfKind(TGraphicKind::Icon);
    g.Name = std::move(name);
    g.Width = size;
    g.Height = size;
    return g;
}

}  // namespace qm
