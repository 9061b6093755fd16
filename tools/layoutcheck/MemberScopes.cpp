#include "MemberScopes.h"

#include <deque>
#include <map>

namespace {

using Scope = std::map<std::string, int>;

const engine::VariantMap* mapAt(const engine::VariantMap& dict, const char* key) {
    auto it = dict.find(key);
    return it != dict.end() && it->second.isMap() ? &it->second.asValueMap() : nullptr;
}

std::string stringAt(const engine::VariantMap& dict, const char* key) {
    auto it = dict.find(key);
    return it != dict.end() && it->second.isString() ? it->second.asString() : std::string();
}

// A chapter map's dotted path (tag 80) carries the name of the level it leads to, as the level's
// marker does: the two are counted apart.
constexpr int MAP_PATH_TAG = 80;

bool isMapPath(const engine::VariantMap& dict) {
    auto it = dict.find("Tag");
    return it != dict.end() && it->second.isNumber() && it->second.asInt() == MAP_PATH_TAG;
}

// Walks `node`: its own member counts in `outer`; its subtree in its own scope when it has a class.
void walk(const engine::VariantMap& node, Scope& outer, std::deque<Scope>& scopes,
          std::deque<std::string>& owners, const std::string& ownerName) {
    const std::string member = stringAt(node, "Member");
    if (!member.empty()) ++outer[isMapPath(node) ? "path " + member : member];
    const std::string className = stringAt(node, "Class");
    Scope* inner = &outer;
    std::string innerOwner = ownerName;
    if (!className.empty()) {
        scopes.emplace_back();
        owners.push_back(className + (member.empty() ? "" : " \"" + member + "\""));
        inner = &scopes.back();
        innerOwner = owners.back();
    }
    if (const engine::VariantMap* stencil = mapAt(node, "Stencil"))
        walk(*stencil, *inner, scopes, owners, innerOwner);
    auto children = node.find("Children");
    if (children == node.end() || !children->second.isList()) return;
    for (const engine::Variant& child : children->second.asValueList())
        if (child.isMap()) walk(child.asValueMap(), *inner, scopes, owners, innerOwner);
}

}  // namespace

std::vector<std::string> findRepeatedMembers(const engine::VariantMap& document,
                                             const std::set<std::string>& repeatable) {
    std::vector<std::string> problems;
    const engine::VariantMap* root = mapAt(document, "Root");
    if (!root) return problems;
    // Deques: appending keeps the scopes being filled where they are.
    std::deque<Scope> scopes;
    std::deque<std::string> owners;
    Scope top;
    walk(*root, top, scopes, owners, "the root");
    auto check = [&](const Scope& scope, const std::string& owner) {
        for (const auto& [name, count] : scope)
            if (count > 1 && !repeatable.count(name))
                problems.push_back("member \"" + name + "\" declared " + std::to_string(count) +
                                   " times under " + owner);
    };
    check(top, "the root's parent");
    for (std::size_t i = 0; i < scopes.size(); ++i) check(scopes[i], owners[i]);
    return problems;
}
