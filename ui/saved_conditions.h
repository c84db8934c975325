#pragma once
// The saved conditions of a query window: one element "/Parameters/Item" whose attributes hold
// the window's fields by control name, kept between sessions as a user parameter.

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qm {

using SavedFields = std::vector<std::pair<std::string, std::string>>;

// The document of the fields, in their order.
std::string SavedConditionsXML(const SavedFields& fields);
// The fields of a saved document by name; none when it has no item. A document that does not
// parse raises the host's error.
std::optional<std::map<std::string, std::string>> ReadSavedConditions(const std::string& xml);

}  // namespace qm
