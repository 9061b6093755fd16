#pragma once

#include <set>
#include <string>
#include <vector>

#include "base/Variant.h"

// Member names declared more than once in one scope of a layout document. A scope is what one
// assigner most likely receives: the nodes under the nearest node with a "Class" (or the root),
// not counting the nodes of nested classes. Names in `repeatable` may repeat.
std::vector<std::string> findRepeatedMembers(const engine::VariantMap& document,
                                             const std::set<std::string>& repeatable);
