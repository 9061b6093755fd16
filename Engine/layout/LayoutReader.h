#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/Types.h"
#include "base/Variant.h"
#include "layout/LayoutInterfaces.h"
#include "layout/LayoutIssue.h"
#include "layout/NodeClassLibrary.h"

namespace engine {

class Node;

// Reads layout files (docs/layout-format.md) into node trees.
//
// For each node, in document order: the node is made (by its "Class" factory, else by its
// "Kind"), its properties are set through the node's virtual setters, its custom properties are
// offered (to the node when it is of a custom class, then to the owner), its children are read
// and added with addChild(child, z, tag), the tag already set. When the whole tree is built, the
// nodes are finished children first, in document order: selectors are resolved, custom-class
// nodes and document roots are told they have loaded, then the node's "Member" name is offered
// to each enclosing custom-class node or document root (nearest first, crossing sub-file
// boundaries), and last to the owner, until one accepts. The owner is told last that the root
// has loaded.
//
// Bad input never stops the read: an unreadable file gives nullptr; an unknown class or kind
// gives a plain node of the kind (or a Node); a missing sub-file gives an empty Node; missing
// frames and fonts leave the node without them. Each problem is reported (LayoutIssue).
class LayoutReader {
public:
    static constexpr const char* FILE_EXTENSION = ".layout";

    explicit LayoutReader(NodeClassLibrary& library = NodeClassLibrary::getShared());

    // Reads the layout `name` ("Map/ChapterLock"; FILE_EXTENSION is appended when the name has
    // none), found through the file utility's search paths. Percentages of the root refer to
    // `parentSize` (default: the director's visible size). Returns the autoreleased root.
    Node* read(const std::string& name, LayoutOwner owner = {},
               std::optional<Size> parentSize = std::nullopt);
    // The same from the text of a layout file; `sourceName` names it in reports.
    Node* readFromString(std::string_view xml, const std::string& sourceName, LayoutOwner owner = {},
                         std::optional<Size> parentSize = std::nullopt);
    // The same from an already parsed document.
    Node* readFromDictionary(const VariantMap& document, const std::string& sourceName,
                             LayoutOwner owner = {}, std::optional<Size> parentSize = std::nullopt);

    // Also hands every problem to `sink` (the validator collects them this way).
    void setIssueSink(LayoutIssueSink sink) { sink_ = std::move(sink); }
    NodeClassLibrary& getLibrary() const { return library_; }

    // "Map/ChapterLock" -> "Map/ChapterLock.layout"; names with an extension are kept.
    static std::string fileNameFor(const std::string& name);

private:
    NodeClassLibrary& library_;
    LayoutIssueSink sink_;
};

}  // namespace engine
