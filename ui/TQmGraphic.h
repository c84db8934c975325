#pragma once
// A picture loaded from the host's resources: an icon, a bitmap, or nothing. The window toolkit
// draws nothing itself, so a graphic is its resource name, its size and the bytes the host
// stored; windows and image lists keep it and the automation protocol shows it by name.

#include <string>

#include "api/interface.h"

namespace qm {

enum class TGraphicKind { None, Icon, Bitmap };

struct TQmGraphic {
    TGraphicKind Kind = TGraphicKind::None;
    std::string Name;  // resource name ("I1100") or the name of a stock picture ("error")
    std::string Data;  // the resource's bytes; empty for stock pictures
    int Width = 0;
    int Height = 0;
    Handle IconHandle = 0;  // a handle of its own once loaded (window notices carry it)

    // No picture at all: nothing loaded, or a resource without images.
    bool Empty() const { return Width <= 0 || Height <= 0; }

    static TQmGraphic OfKind(TGraphicKind kind) {
        TQmGraphic g;
        g.Kind = kind;
        return g;
    }
    static TQmGraphic Icon() { return OfKind(TGraphicKind::Icon); }
    static TQmGraphic Bitmap() { return OfKind(TGraphicKind::Bitmap); }
    // A picture the platform itself provides ("error", "question", "warning", "information",
    // or the application's icon), at the platform's icon size.
    static TQmGraphic Stock(std::string name, int size);
};

}  // namespace qm
