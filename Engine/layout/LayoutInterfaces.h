#pragma once

#include <functional>
#include <string>
#include <type_traits>

#include "base/Variant.h"

namespace engine {

class Node;

// Takes the nodes a layout names with "Member". Returning false refuses the name: the reader
// then offers it to the next assigner (see LayoutReader). A name may arrive many times.
class LayoutMemberAssigner {
public:
    virtual ~LayoutMemberAssigner() = default;
    virtual bool onAssignLayoutMember(const std::string& name, Node* node) = 0;
};

// Turns a selector name of a button or of a timeline callback key into a call. An empty
// function means the name is not known here.
class LayoutSelectorResolver {
public:
    using Callback = std::function<void(Node* sender)>;
    virtual ~LayoutSelectorResolver() = default;
    virtual Callback onResolveLayoutSelector(const std::string& name, Node* sender) = 0;
};

// Takes the "CustomProperties" of a node. Returning false refuses the property.
class LayoutCustomPropertyAssigner {
public:
    virtual ~LayoutCustomPropertyAssigner() = default;
    virtual bool onAssignLayoutCustomProperty(Node* node, const std::string& name, const Variant& value) = 0;
};

// Told when a node has finished loading: its subtree is built and its members assigned.
class LayoutNodeLoadedListener {
public:
    virtual ~LayoutNodeLoadedListener() = default;
    virtual void onLayoutNodeLoaded(Node* node) = 0;
};

// The object a layout is read for (a screen, a tutorial, ...): whichever of the four interfaces
// it implements. Not retained.
struct LayoutOwner {
    LayoutMemberAssigner* members = nullptr;
    LayoutSelectorResolver* selectors = nullptr;
    LayoutCustomPropertyAssigner* properties = nullptr;
    LayoutNodeLoadedListener* loaded = nullptr;
    const void* identity = nullptr;  // the object itself, to tell it apart from the document root

    LayoutOwner() = default;
    LayoutOwner(std::nullptr_t) {}
    template <class T>
    LayoutOwner(T* object) : identity(dynamic_cast<const void*>(object)) {
        static_assert(std::is_polymorphic_v<T>, "a layout owner implements the layout interfaces");
        members = dynamic_cast<LayoutMemberAssigner*>(object);
        selectors = dynamic_cast<LayoutSelectorResolver*>(object);
        properties = dynamic_cast<LayoutCustomPropertyAssigner*>(object);
        loaded = dynamic_cast<LayoutNodeLoadedListener*>(object);
    }
};

}  // namespace engine
