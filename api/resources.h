#pragma once
// Binary resources of the host's resource module: icons, bitmaps and cursors by type and name.
// IQMLibrary2::GetResourceModule names the module by a handle; the host library object also
// offers this interface (query it on the library) to read that module's resources.

#include <cstdint>
#include <string>

#include "api/interface.h"

namespace qm {

// Resource types.
inline constexpr const char* kResourceIcon = "ICON";
inline constexpr const char* kResourceBitmap = "BITMAP";
inline constexpr const char* kResourceCursor = "CURSOR";
inline constexpr const char* kResourceAnimatedCursor = "ANI";

class IQMResources : public IInterface {
public:
    using Base = IInterface;
    static constexpr Guid kIid = Guid::FromText("{7C0E64B1-3F2A-4D8E-9B51-2E6A0C4F9D13}");

    // The bytes of a resource of `module`; `found` false when the handle names no module or the
    // module has no resource of that type and name (names compare in any case).
    virtual Status FindResource(Handle module, const std::string& type, const std::string& name,
                                std::string& data, bool& found) = 0;
};

}  // namespace qm
