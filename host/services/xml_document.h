#pragma once
// The host's XML document service over pugixml. Nodes handed out keep their document alive;
// a node taken before the document was reloaded or given a new root answers a failure instead
// of touching freed content. Names must be XML names and texts must be valid UTF-8 without
// control characters, so that every document written reads back.

#include "api/xml.h"

namespace qm::host {

ComPtr<IQMXMLDocument> NewXmlDocument();

}  // namespace qm::host
