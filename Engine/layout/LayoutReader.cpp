/*
 * Builds a tree of scene nodes from a property-list layout that is given as a file, a string or a
 * dictionary. A ReadSession works in two passes: buildDocument and buildNode create the nodes, set
 * their properties and queue them as FinishSteps, descending into children, stencils and
 * sub-files; finishAll then resolves selectors, tells listeners and hands out members. The queue
 * is filled children first, so a parent hears that it is loaded after its descendants are
 * finished. A document's timelines are read once its nodes exist, because tracks find their
 * targets by id. Problems in the data go to the issue sink and the log, and the read carries on
 * with a default or a plain node where it can.
 */
#include "layout/LayoutReader.h"

#include <deque>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "layout/LayoutAnimationManager.h"
#include "layout/LayoutButton.h"
#include "layout/LayoutValues.h"
#include "media/ClippingNode.h"
#include "media/Label.h"
#include "media/LayerColor.h"
#include "media/ProgressTimer.h"
#include "media/ScrollView.h"
#include "media/Sprite.h"
#include "platform/FileUtils.h"
#include "platform/Plist.h"
#include "scene/Director.h"

namespace engine {
namespace {

using Kind = LayoutIssue::Kind;
using namespace std::string_view_literals;  // "..."sv: compared by length first, no strlen

// Bounds the recursion through buildDocument. The document being read counts as the first level,
// since it sits in activeFiles_ too: with sixteen documents open, a sub-file named by the
// innermost one is refused.
constexpr int kMaxSubFileDepth = 16;

// Keys accepted on a node of whatever kind. A key newly read in the shared steps, such as
// applyNodeProperties, has to be added here too, or checkNodeKeys reports it as unknown although
// it is applied.
const std::set<std::string> kCommonKeys = {
    "Kind",
    "Class",
    "Id",
    "Member",
    "Selector",
    "SelectorTarget",
    "Position",
    "Anchor",
    "ContentSize",
    "Scale",
    "ScaleX",
    "ScaleY",
    "Rotation",
    "Visible",
    "Opacity",
    "Color",
    "Tag",
    "Z",
    "Name",
    "Children",
    "CascadeOpacity",
    "CascadeColor",
    "CustomProperties",
};

// The kinds buildNode accepts, with the keys each takes beyond the common ones. A kind that is not
// listed is reported and built as "Node", so a new kind needs an entry here as well as a branch in
// createOfKind. An empty set, as for "LayerColor", means the common keys are enough.
const std::map<std::string, std::set<std::string>> kKindKeys = {
    {"Node", {}},
    {"Sprite", {"Frame", "FlipX", "FlipY"}},
    {"Label", {"Font", "Text", "Alignment", "LineWidth"}},
    {"Button", {"Normal", "Selected", "Disabled", "Title", "TitleFont", "TitleColor", "Enabled"}},
    {"ProgressBar", {"Frame", "Type", "Percentage", "Midpoint", "BarChangeRate", "Reverse"}},
    {"ScrollView", {"ContainerSize", "Direction", "ClipToBounds"}},
    {"ClippingNode", {"Stencil", "AlphaThreshold", "Inverted"}},
    {"LayerColor", {}},
    {"SubFile", {"File"}},
};

const std::set<std::string> kDocumentKeys = {"Root", "Timelines", "Autoplay", "Version"};
const std::set<std::string> kTimelineKeys = {"Name", "Duration", "Next", "Tracks", "Callbacks", "Sounds"};

// Parsed layout documents by their text. A screen is read each time it opens and parsing is a
// good part of a read, so a document read again is looked up by its text: a file that changed is
// simply parsed anew. Only layout dictionaries are kept, so each read of a damaged document still
// reports it. Variants share their containers and the reader never writes to them: a hit copies
// nothing.
class ParsedLayoutCache {
public:
    // One cache for the process, so reads made through different LayoutReader objects share their
    // hits.
    static ParsedLayoutCache& shared() {
        static ParsedLayoutCache cache;
        return cache;
    }

    // Returns the stored document when the same text was parsed lately, else parses it and stores
    // the result. A parse that fails, or whose root is not a dictionary, is returned to the caller
    // without being stored.
    PlistResult parse(std::string_view text) {
        const std::size_t hash = std::hash<std::string_view>()(text);
        {
            // The hash is taken before the lock and the parse below runs after it is released, so
            // a large document does not hold up other threads that look something up.
            std::lock_guard<std::mutex> lock(mutex_);
            for (auto it = entries_.begin(); it != entries_.end(); ++it) {
                // Equal hashes do not prove equal texts, so the text itself has the last word.
                if (it->hash != hash || it->text != text) continue;
                // splice relinks the list node without copying it, so `it` stays valid for the
                // lines below.
                entries_.splice(entries_.begin(), entries_, it);  // the most recent first
                PlistResult hit;
                hit.ok = true;
                hit.value = it->document;
                return hit;
            }
        }
        // Two threads that miss on the same text at the same time both parse it and both store it.
        // That costs a slot but no correctness: a lookup stops at the first match and both entries
        // hold the same content.
        PlistResult parsed = parsePlist(text);
        if (parsed.ok && parsed.value.isMap()) {
            std::lock_guard<std::mutex> lock(mutex_);
            // The entry needs its own copy of the text, because `text` is a view and loadFile
            // passes the contents of a temporary string.
            entries_.push_front(Entry{hash, std::string(text), parsed.value});
            // A ninth document pushes out the one that has gone unused the longest: hits move to
            // the front, so that one has sunk to the back.
            if (entries_.size() > CAPACITY) entries_.pop_back();
        }
        return parsed;
    }

private:
    static constexpr std::size_t CAPACITY = 8;
    struct Entry {
        std::size_t hash;  // of the text, so that most texts that differ are told apart at once
        std::string text;
        Variant document;
    };
    std::mutex mutex_;
    std::list<Entry> entries_;
};

// The node keys each kind takes, as one hash lookup per key: the bit of every kind that takes
// the key (all bits for the common keys).
class NodeKeyTable {
public:
    // Kinds get their bits in the sorted order of kKindKeys: "Button" 1, "ClippingNode" 2, "Label"
    // 4 and so on to "SubFile" 256. "Frame" is listed for "ProgressBar" (32) and "Sprite" (128)
    // and so ends up as 160. There can be no more kinds than an unsigned has bits.
    NodeKeyTable() {
        unsigned bit = 1;
        for (const auto& [kind, keys] : kKindKeys) {
            kindBits_.emplace(kind, bit);
            for (const std::string& key : keys) keyBits_[key] |= bit;
            bit <<= 1;
        }
        for (const std::string& key : kCommonKeys) keyBits_[key] = ~0u;
    }
    // Zero for an unknown kind, and with zero takes() refuses even the common keys. buildNode
    // therefore replaces an unknown kind by "Node" before the keys are checked.
    unsigned kindBit(const std::string& kind) const {
        auto it = kindBits_.find(kind);
        return it == kindBits_.end() ? 0 : it->second;
    }
    bool takes(unsigned kindBit, const std::string& key) const {
        auto it = keyBits_.find(key);
        return it != keyBits_.end() && (it->second & kindBit);
    }

private:
    std::unordered_map<std::string, unsigned> kindBits_, keyBits_;
};

const NodeKeyTable& nodeKeyTable() {
    static const NodeKeyTable table;
    return table;
}

// Node dictionaries hold a handful of keys and most keys asked for are absent: a scan over the
// sorted keys that looks at first characters, stopping past the key's place, beats a tree
// descent with a full string comparison at each level.
constexpr std::size_t kScannedDictionarySize = 8;

// A whole-number property such as a tag or z-order; none when it does not fit an int.
std::optional<int> intOf(float value) {
    // Both limits are exact as floats: -2^31 fits an int and 2^31 does not, hence >= on one side
    // and < on the other. The test must precede the cast, as converting an out-of-range float to
    // int is undefined.
    if (!(value >= -2147483648.f && value < 2147483648.f)) return std::nullopt;  // NaN fails too
    // The cast drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int>(value);
}

// Returns a pointer into `map`, or null when the key is absent, so the result is good for as long
// as the map is. Asking for "Id" among "Frame", "Kind" and "Position" ends at "Kind", because 'K'
// sorts after 'I'.
const Variant* find(const VariantMap& map, std::string_view key) {
    // An empty key has no first character to compare, so it takes the ordinary lookup below.
    if (map.size() <= kScannedDictionarySize && !key.empty()) {
        // std::string orders its characters as unsigned char. Comparing plain char, which may be
        // signed, could end the scan too early on keys with bytes above 127.
        const auto wanted = static_cast<unsigned char>(key[0]);
        for (const auto& [name, value] : map) {
            const auto first = static_cast<unsigned char>(name[0]);  // '\0' for an empty name
            if (first > wanted) return nullptr;
            if (first == wanted && name == key) return &value;
        }
        return nullptr;
    }
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

// One layout file taking part in a read (the file read, or one of its sub-files).
struct Document {
    // Named in every issue reported against this document. For a file that was loaded it is the
    // full path, which is also what the cycle check in buildSubFile compares.
    std::string file;
    Node* root = nullptr;
    // What percentages on the root refer to, and what readTrack falls back on for a target without
    // a parent.
    Size parentSize;
    // Ids belong to one document: two files may use the same id, and a timeline cannot name a node
    // inside a sub-file, just the sub-file's root by the "Id" on the including dictionary.
    std::map<std::string, Node*> ids;
    // What has been reported so far, so that an unknown key repeated on a hundred nodes gives one
    // issue for the document.
    std::set<std::string> reportedKeys, reportedProperties;
};

// What remains to do for a node once the whole tree exists.
struct FinishStep {
    // A counted reference: the listeners and assigners called while finishing may take a node out
    // of the tree, and its step must still find it alive.
    RefPtr<Node> node;
    Document* rootOf = nullptr;    // the document this node is the root of, if any
    Node* selectorRoot = nullptr;  // document root whose declaration gave the selector
    std::string member;
    std::string selector;
    bool selectorOnOwner = false;
};

// One call of LayoutReader::read*: builds the tree, then finishes its nodes.
class ReadSession {
public:
    // The library and the sink are kept by reference, so a session must not outlive the
    // LayoutReader call that made it.
    ReadSession(const NodeClassLibrary& library, const LayoutIssueSink& sink, const LayoutOwner& owner)
        : library_(library), sink_(sink), owner_(owner) {}

    // Runs both passes for the outermost document. Returns null, with the reason already reported,
    // when the document has no usable root; nothing is finished in that case and the owner is not
    // told.
    Node* readTop(const VariantMap& document, const std::string& file, const Size& parentSize) {
        RefPtr<Node> root = buildDocument(document, file, parentSize);
        if (!root) return nullptr;
        finishAll();
        // When the owner is the root node itself, finishAll has already told it. The cast to const
        // void* gives the address of the complete object, so the comparison holds whichever base
        // class the pointer in hand refers to.
        if (owner_.loaded && owner_.identity != dynamic_cast<const void*>(root.get()))
            owner_.loaded->onLayoutNodeLoaded(root.get());
        return root.get();
    }

    // Hands the issue to the sink first and then logs it. `function` and `line` belong to the
    // check that failed rather than to this method. `doc` may be null, which leaves the file name
    // empty.
    void report(Kind kind, const Document* doc, const char* function, int line, std::string detail) {
        LayoutIssue issue{kind, doc ? doc->file : std::string(), std::move(detail)};
        if (sink_) sink_(issue);
        std::string text = issue.file + ": " + issue.detail;
        if (issue.isError()) {
            Log::assertion(__FILE__, function, line, text);
        } else {
            Log::warning("layout " + text);
        }
    }

    // Reads and parses a layout file; reports under `failure` and returns false when it cannot.
    // `out` holds the document's dictionary.
    bool loadFile(const std::string& name, Kind failure, const Document* from, Variant& out,
                  std::string& fullPath) {
        FileUtils& files = FileUtils::getInstance();
        const std::string fileName = LayoutReader::fileNameFor(name);
        if (!files.isFileExist(fileName)) {
            report(failure, from, __func__, __LINE__, format("no layout file '%s'", fileName.c_str()));
            return false;
        }
        // The full path, not the name as written, becomes the document's file, so that one file
        // reached by different names is still recognised as the same in the cycle check.
        fullPath = files.fullPathForFilename(fileName);
        PlistResult parsed = ParsedLayoutCache::shared().parse(files.getStringFromFile(fullPath));
        if (!parsed.ok || !parsed.value.isMap()) {
            report(failure, from, __func__, __LINE__,
                   format("'%s' is not a layout property list: %s", fullPath.c_str(),
                          parsed.ok ? "the root is not a dictionary" : parsed.error.c_str()));
            return false;
        }
        out = std::move(parsed.value);
        return true;
    }

private:
// A macro because __func__ and __LINE__ must expand where the problem is found. It is undefined
// again at the end of the class.
#define REPORT(kind, doc, ...) report(kind, doc, __func__, __LINE__, format(__VA_ARGS__))

    // ---- documents ----

    Node* buildDocument(const VariantMap& document, const std::string& file, const Size& parentSize) {
        // Held by pointer, documents keep their address while nested sub-files add more; `doc`
        // here and FinishStep::rootOf rely on that. They stay until the session ends because
        // finishing still looks nodes and files up in them.
        documents_.push_back(std::make_unique<Document>());
        Document& doc = *documents_.back();
        doc.file = file;
        doc.parentSize = parentSize;
        checkKeys(document, kDocumentKeys, doc, "document");
        const Variant* rootValue = find(document, "Root");
        if (!rootValue || !rootValue->isMap()) {
            REPORT(Kind::Unreadable, &doc, "the layout has no \"Root\" dictionary");
            return nullptr;
        }
        // Pushed and popped around the build, so the list holds just the chain of documents now
        // open. The same sub-file may appear twice side by side, but not inside itself.
        activeFiles_.push_back(file);
        Node* root = buildNode(rootValue->asValueMap(), parentSize, doc, true);
        activeFiles_.pop_back();
        // Tracks look targets up by id and ask for their parents, so the document's nodes have to
        // be built and attached first.
        if (root) readTimelines(document, doc);
        return root;
    }

    // ---- nodes ----

    Node* buildNode(const VariantMap& dict, const Size& parentSize, Document& doc, bool isRoot) {
        // A missing "Kind", one that is not a string and one that is not in the table all end up
        // as "Node". The rest of the dictionary is still applied.
        std::string kind = stringOf(dict, "Kind", doc).value_or("Node");
        if (!kKindKeys.count(kind)) {
            REPORT(Kind::UnknownKind, &doc, "unknown kind '%s'", kind.c_str());
            kind = "Node";
        }
        // Checked against the kind after its replacement: on a node of unknown kind, keys beyond
        // the common ones are reported too.
        checkNodeKeys(dict, kind, doc);
        if (kind == "SubFile"sv) return buildSubFile(dict, parentSize, doc, isRoot);

        Node* node = nullptr;
        bool custom = false;
        if (auto className = stringOf(dict, "Class", doc)) {
            // A node made by the library counts as custom, which later lets it take custom
            // properties, members and the loaded call. When the library gives nothing, the node is
            // created from its kind as if "Class" were absent.
            node = library_.create(*className);
            custom = node != nullptr;
            if (!node && library_.isRegistered(*className)) {
                REPORT(Kind::BadValue, &doc, "the factory of class '%s' made no node", className->c_str());
            } else if (!node) {
                REPORT(Kind::UnknownClass, &doc, "class '%s' is not registered", className->c_str());
            }
        }
        if (!node) node = createOfKind(kind, dict, doc);
        // Has to come before the children and setDeclarations, which note doc.root as the node
        // that "Root" selectors are resolved on.
        if (isRoot) makeRoot(node, doc);
        if (custom) assigners_.insert(node);
        registerId(dict, node, doc);

        // Sizes must be settled before buildChildren, because the children's percentages are
        // worked out from them once and stored as plain numbers. Custom properties likewise arrive
        // before the node has children.
        applyKindProperties(kind, node, dict, parentSize, doc, custom);
        applyNodeProperties(node, dict, parentSize, doc);
        applyCustomProperties(node, custom, dict, doc);
        buildChildren(node, dict, doc);
        if (kind == "ClippingNode"sv) buildStencil(node, dict, doc);

        FinishStep step;
        step.node = node;
        step.rootOf = isRoot ? &doc : nullptr;
        setDeclarations(step, dict, doc);
        // Queued after the children and the stencil, which is what puts steps_ in children-first
        // order. buildSubFile also counts on a document's root being the last step added.
        steps_.push_back(std::move(step));
        return node;
    }

    // Uses the root of another document as this node and then applies the including dictionary to
    // it, so the including side wins: "Scale" 1 in the sub-file and 2 here ends at 2. Keys absent
    // here leave the sub-file's values alone. If the file cannot be used, a plain node takes its
    // place, so that position, id and member still have a node to go to.
    Node* buildSubFile(const VariantMap& dict, const Size& parentSize, Document& doc, bool isRoot) {
        Node* node = nullptr;
        auto file = stringOf(dict, "File", doc);
        Variant subDocument;
        std::string fullPath;
        if (!file) {
            REPORT(Kind::MissingSubFile, &doc, "a \"SubFile\" node without \"File\"");
        } else if (activeFiles_.size() >= kMaxSubFileDepth) {
            REPORT(Kind::MissingSubFile, &doc, "sub-files nested too deep at '%s'", file->c_str());
        } else if (loadFile(*file, Kind::MissingSubFile, &doc, subDocument, fullPath)) {
            bool cycle = false;
            // With the main file open and a panel inside it, a panel that names either the main
            // file or itself matches here, before anything is built from it.
            for (const auto& active : activeFiles_) cycle = cycle || active == fullPath;
            if (cycle) {
                REPORT(Kind::MissingSubFile, &doc, "'%s' includes itself", file->c_str());
            } else {
                // `subDocument` has to live through this call, as the build works on references
                // into it. What the second pass needs is copied into the steps.
                node = buildDocument(std::as_const(subDocument).asValueMap(), fullPath, parentSize);
            }
        }
        if (node) {
            // The sub-file's root is the last node finished so far; the outer declarations win.
            FinishStep& rootStep = steps_.back();
            FinishStep outer;
            setDeclarations(outer, dict, doc);
            if (!outer.member.empty()) rootStep.member = outer.member;
            // Empty means not declared here, so the sub-file's own declaration stays. A selector
            // from here brings its root along: "Root" then means the including document, where the
            // selector was written, not the sub-file.
            if (!outer.selector.empty()) {
                rootStep.selector = outer.selector;
                rootStep.selectorOnOwner = outer.selectorOnOwner;
                rootStep.selectorRoot = outer.selectorRoot;
            }
        } else {
            node = Node::create();
            FinishStep step;
            step.node = node;
            setDeclarations(step, dict, doc);
            steps_.push_back(std::move(step));
        }
        if (isRoot) makeRoot(node, doc);
        registerId(dict, node, doc);
        applyNodeProperties(node, dict, parentSize, doc);
        // makeRoot put a sub-file's root among the assigners, so it is offered these properties
        // before the owner even when it has no registered class.
        applyCustomProperties(node, assigners_.count(node) != 0, dict, doc);
        return node;
    }

    // The same node comes through here more than once when a document's root is itself a sub-file.
    // It then keeps the animation manager it has, and the timelines of both documents gather in
    // that one manager.
    void makeRoot(Node* node, Document& doc) {
        doc.root = node;
        assigners_.insert(node);
        if (!LayoutAnimationManager::getFor(node)) node->addComponent(LayoutAnimationManager::create());
    }

    // Builds and attaches the children in list order. An entry that is not a dictionary is
    // reported and skipped without affecting its siblings.
    void buildChildren(Node* node, const VariantMap& dict, Document& doc) {
        const Variant* children = find(dict, "Children");
        if (!children) return;
        if (!children->isList()) {
            REPORT(Kind::BadValue, &doc, "\"Children\" is not a list");
            return;
        }
        auto* scrollView = dynamic_cast<ScrollView*>(node);
        // Children of a scroll view sit in its container, so their percentages refer to the
        // container size and not to the visible part.
        const Size size = scrollView ? scrollView->getContainerSize() : node->getContentSize();
        for (const Variant& childValue : children->asValueList()) {
            if (!childValue.isMap()) {
                REPORT(Kind::BadValue, &doc, "a child that is not a dictionary");
                continue;
            }
            const VariantMap& childDict = childValue.asValueMap();
            Node* child = buildNode(childDict, size, doc, false);
            int z = 0;
            // "Z" is read here and not in applyNodeProperties because addChild takes it. For a
            // sub-file this is the including dictionary, so that is where its z-order comes from.
            // A value such as 1e10 does not fit an int, is reported, and leaves the child at 0.
            if (const Variant* zValue = find(childDict, "Z")) {
                auto n = layoutvalue::number(*zValue);
                if (auto whole = n ? intOf(*n) : std::nullopt) {
                    z = *whole;
                } else if (n) {
                    REPORT(Kind::BadValue, &doc, "\"Z\" %g is out of range", *n);
                }
            }
            // The child's own tag is passed back in, so that the "Tag" applied while building it
            // is what addChild receives.
            node->addChild(child, z, child->getTag());
        }
    }

    void buildStencil(Node* node, const VariantMap& dict, Document& doc) {
        const Variant* stencil = find(dict, "Stencil");
        auto* clipping = dynamic_cast<ClippingNode*>(node);
        // A custom class that is no clipping node also ends here; nodeAs has reported it already.
        if (!stencil || !clipping) return;
        if (!stencil->isMap()) {
            REPORT(Kind::BadValue, &doc, "\"Stencil\" is not a node dictionary");
            return;
        }
        Node* stencilNode = buildNode(stencil->asValueMap(), node->getContentSize(), doc, false);
        // setStencil is not addChild, so the stencil may have no parent to ask for. This entry
        // lets parentOf climb from it to the clipping node, and members declared inside a stencil
        // find their assigners that way.
        stencilParents_[stencilNode] = node;
        clipping->setStencil(stencilNode);
    }

    // Makes the bare node; its properties follow in applyKindProperties. A label without a usable
    // font becomes a plain node, so that its place in the tree, its children and its declarations
    // still work.
    Node* createOfKind(const std::string& kind, const VariantMap& dict, Document& doc) {
        if (kind == "Sprite"sv) return Sprite::create();
        if (kind == "Label"sv) {
            auto font = stringOf(dict, "Font", doc);
            if (font && fontExists(*font, doc)) {
                if (Label* label = Label::create(*font, "")) return label;
            } else if (!font) {
                REPORT(Kind::BadValue, &doc, "a label without \"Font\"");
            }
            return Node::create();
        }
        if (kind == "Button"sv) return LayoutButton::create();
        // The bar starts on an empty sprite, which stays if "Frame" is absent or names nothing.
        if (kind == "ProgressBar"sv) return ProgressTimer::create(Sprite::create());
        if (kind == "ScrollView"sv) return ScrollView::create();
        if (kind == "ClippingNode"sv) return ClippingNode::create();
        if (kind == "LayerColor"sv) return LayerColor::create(Color4B(255, 255, 255, 255));
        return Node::create();
    }

    bool fontExists(const std::string& font, Document& doc) {
        if (FileUtils::getInstance().isFileExist(font)) return true;
        REPORT(Kind::MissingFile, &doc, "no font file '%s'", font.c_str());
        return false;
    }

    // Null for an absent key, silently, and for a name that leads to no frame, with a report.
    // Callers skip the setter in both cases.
    SpriteFrame* frameOf(const VariantMap& dict, const char* key, Document& doc) {
        auto name = stringOf(dict, key, doc);
        if (!name) return nullptr;
        SpriteFrame* frame = layoutvalue::spriteFrame(*name);
        if (!frame) REPORT(Kind::MissingFrame, &doc, "no sprite frame or image '%s'", name->c_str());
        return frame;
    }

    // Null when the node is not a T. This is reported for custom classes alone: a built-in node of
    // the wrong type is the plain one createOfKind fell back to.
    template <class T>
    T* nodeAs(Node* node, const std::string& kind, Document& doc, bool custom) {
        auto* typed = dynamic_cast<T*>(node);
        if (!typed && custom)
            REPORT(Kind::BadValue, &doc, "a node of kind %s whose class is not one", kind.c_str());
        return typed;
    }

    // Applies the keys of one kind. A key that is absent or unusable leaves the node's value
    // untouched, so a custom class keeps what its factory set.
    void applyKindProperties(const std::string& kind, Node* node, const VariantMap& dict,
                             const Size& parentSize, Document& doc, bool custom) {
        if (kind == "Sprite"sv) {
            auto* sprite = nodeAs<Sprite>(node, kind, doc, custom);
            if (!sprite) return;
            if (SpriteFrame* frame = frameOf(dict, "Frame", doc)) sprite->setSpriteFrame(frame);
            if (auto flip = boolOf(dict, "FlipX", doc)) sprite->setFlippedX(*flip);
            if (auto flip = boolOf(dict, "FlipY", doc)) sprite->setFlippedY(*flip);
        } else if (kind == "Label"sv) {
            applyLabelProperties(nodeAs<Label>(node, kind, doc, custom), dict, doc);
        } else if (kind == "Button"sv) {
            auto* button = nodeAs<LayoutButton>(node, kind, doc, custom);
            if (!button) return;
            if (SpriteFrame* frame = frameOf(dict, "Normal", doc)) button->setNormalFrame(frame);
            if (SpriteFrame* frame = frameOf(dict, "Selected", doc)) button->setSelectedFrame(frame);
            if (SpriteFrame* frame = frameOf(dict, "Disabled", doc)) button->setDisabledFrame(frame);
            auto title = stringOf(dict, "Title", doc);
            auto font = stringOf(dict, "TitleFont", doc);
            // A title without a font is reported and dropped, since setTitle needs the font. A
            // font without a title is accepted and gives an empty title.
            if (title && !font) REPORT(Kind::BadValue, &doc, "a button \"Title\" without \"TitleFont\"");
            if (font && fontExists(*font, doc)) {
                Label* label = button->setTitle(*font, title.value_or(""));
                if (auto color = colorOf(dict, "TitleColor", doc); color && label) label->setColor(*color);
            }
            if (auto enabled = boolOf(dict, "Enabled", doc)) button->setEnabled(*enabled);
        } else if (kind == "ProgressBar"sv) {
            auto* bar = nodeAs<ProgressTimer>(node, kind, doc, custom);
            if (!bar) return;
            if (SpriteFrame* frame = frameOf(dict, "Frame", doc))
                bar->setSprite(Sprite::createWithSpriteFrame(frame));
            if (auto type = stringOf(dict, "Type", doc)) {
                if (*type == "Bar" || *type == "Radial") {
                    bar->setType(*type == "Bar" ? ProgressTimer::Type::Bar : ProgressTimer::Type::Radial);
                } else {
                    REPORT(Kind::BadValue, &doc, "progress bar \"Type\" '%s' is not Bar or Radial",
                           type->c_str());
                }
            }
            if (auto v = vectorOf(dict, "Midpoint", doc)) bar->setMidpoint(*v);
            if (auto v = vectorOf(dict, "BarChangeRate", doc)) bar->setBarChangeRate(*v);
            if (auto reverse = boolOf(dict, "Reverse", doc)) bar->setReverseDirection(*reverse);
            if (auto percentage = numberOf(dict, "Percentage", doc)) bar->setPercentage(*percentage);
        } else if (kind == "ScrollView"sv) {
            auto* view = nodeAs<ScrollView>(node, kind, doc, custom);
            if (!view) return;
            // The view size comes with the node's content size; percentages of the container
            // refer to it.
            if (const Variant* size = find(dict, "ContentSize")) {
                if (auto pair = layoutvalue::pair(*size)) view->setContentSize(pair->toSize(parentSize));
            }
            // For a view 200 wide, a container width of 150 percent comes to 300. This is why the
            // view's size has to be set before this line.
            if (auto pair = pairOf(dict, "ContainerSize", doc))
                view->setContainerSize(pair->toSize(view->getViewSize()));
            if (auto direction = stringOf(dict, "Direction", doc)) {
                static const std::map<std::string, ScrollView::Direction> kDirections = {
                    {"None", ScrollView::Direction::None},
                    {"Horizontal", ScrollView::Direction::Horizontal},
                    {"Vertical", ScrollView::Direction::Vertical},
                    {"Both", ScrollView::Direction::Both}};
                auto it = kDirections.find(*direction);
                if (it != kDirections.end()) {
                    view->setDirection(it->second);
                } else {
                    REPORT(Kind::BadValue, &doc, "scroll view \"Direction\" '%s' is unknown",
                           direction->c_str());
                }
            }
            if (auto clip = boolOf(dict, "ClipToBounds", doc)) view->setClippingToBounds(*clip);
        } else if (kind == "ClippingNode"sv) {
            auto* clipping = nodeAs<ClippingNode>(node, kind, doc, custom);
            if (!clipping) return;
            if (auto threshold = numberOf(dict, "AlphaThreshold", doc))
                clipping->setAlphaThreshold(*threshold);
            if (auto inverted = boolOf(dict, "Inverted", doc)) clipping->setInverted(*inverted);
        }
    }

    // Null is accepted and means that the node is no label. A label made by createOfKind has its
    // font and an empty text by now, so the normal path sets just alignment, width and text.
    void applyLabelProperties(Label* label, const VariantMap& dict, Document& doc) {
        if (!label) return;
        auto font = stringOf(dict, "Font", doc);
        auto text = stringOf(dict, "Text", doc).value_or("");
        TextHAlignment alignment = TextHAlignment::Left;
        if (auto name = stringOf(dict, "Alignment", doc)) {
            if (*name == "Center") {
                alignment = TextHAlignment::Center;
            } else if (*name == "Right") {
                alignment = TextHAlignment::Right;
            } else if (*name != "Left") {
                REPORT(Kind::BadValue, &doc, "label \"Alignment\" '%s' is unknown", name->c_str());
            }
        }
        const float lineWidth = numberOf(dict, "LineWidth", doc).value_or(0);
        if (!label->getConfiguration()) {
            // A custom label class arrives without its font.
            if (font && fontExists(*font, doc)) label->init(*font, text, alignment, lineWidth);
            return;
        }
        // The text goes in last, when the alignment and the line width it is laid out with are in
        // place.
        label->setAlignment(alignment);
        label->setMaxLineWidth(lineWidth);
        label->setString(text);
    }

    // Applies the common keys that are present. For a sub-file's root it runs twice, first with
    // the sub-file's dictionary and then with the including one. Percentages become plain numbers
    // here: a position at 50 percent of a parent 400 wide is stored as 200 and does not follow a
    // later resize.
    void applyNodeProperties(Node* node, const VariantMap& dict, const Size& parentSize, Document& doc) {
        if (auto size = pairOf(dict, "ContentSize", doc)) node->setContentSize(size->toSize(parentSize));
        if (auto anchor = vectorOf(dict, "Anchor", doc)) node->setAnchorPoint(*anchor);
        if (auto position = pairOf(dict, "Position", doc)) node->setPosition(position->toPoint(parentSize));
        // Tried as a number first and as a pair second, hence no typed helper: those report as
        // soon as one form does not match.
        if (const Variant* scale = find(dict, "Scale")) {
            if (auto number = layoutvalue::number(*scale)) {
                node->setScale(*number);
            } else if (auto pair = layoutvalue::vector(*scale)) {
                node->setScaleX(pair->x);
                node->setScaleY(pair->y);
            } else {
                REPORT(Kind::BadValue, &doc, "\"Scale\" is neither a number nor a pair");
            }
        }
        // Read after "Scale" so that a single axis can override it: "Scale" 2 with "ScaleX" 3
        // gives 3 across and 2 up.
        if (auto x = numberOf(dict, "ScaleX", doc)) node->setScaleX(*x);
        if (auto y = numberOf(dict, "ScaleY", doc)) node->setScaleY(*y);
        if (auto rotation = numberOf(dict, "Rotation", doc)) node->setRotation(*rotation);
        if (auto color = colorOf(dict, "Color", doc)) node->setColor(*color);
        if (auto opacity = numberOf(dict, "Opacity", doc)) {
            // Clamped before the cast, as a float outside the range of uint8_t has no defined
            // conversion. 300 becomes 255, -5 becomes 0 and 127.6 is cut to 127.
            node->setOpacity(static_cast<uint8_t>(std::clamp(*opacity, 0.f, 255.f)));
        }
        if (auto cascade = boolOf(dict, "CascadeOpacity", doc)) node->setCascadeOpacityEnabled(*cascade);
        if (auto cascade = boolOf(dict, "CascadeColor", doc)) node->setCascadeColorEnabled(*cascade);
        if (auto visible = boolOf(dict, "Visible", doc)) node->setVisible(*visible);
        if (auto tag = numberOf(dict, "Tag", doc)) {
            if (auto whole = intOf(*tag)) {
                node->setTag(*whole);
            } else {
                REPORT(Kind::BadValue, &doc, "\"Tag\" %g is out of range", *tag);
            }
        }
        if (auto name = stringOf(dict, "Name", doc)) node->setName(*name);
    }

    // Offers each property to the node itself, if it may take some, and then to the owner; the
    // first that returns true ends the search. A name that nobody takes is reported once for the
    // document, however many nodes carry it.
    void applyCustomProperties(Node* node, bool custom, const VariantMap& dict, Document& doc) {
        const Variant* properties = find(dict, "CustomProperties");
        if (!properties) return;
        if (!properties->isMap()) {
            REPORT(Kind::BadValue, &doc, "\"CustomProperties\" is not a dictionary");
            return;
        }
        auto* own = custom ? dynamic_cast<LayoutCustomPropertyAssigner*>(node) : nullptr;
        for (const auto& [name, value] : properties->asValueMap()) {
            bool taken = own && own->onAssignLayoutCustomProperty(node, name, value);
            if (!taken && owner_.properties)
                taken = owner_.properties->onAssignLayoutCustomProperty(node, name, value);
            if (!taken && doc.reportedProperties.insert(name).second)
                REPORT(Kind::UnknownProperty, &doc, "nobody takes the custom property '%s'", name.c_str());
        }
    }

    // The first node with an id keeps it: emplace does not replace, so after a duplicate is
    // reported the timelines go on animating the earlier node. A parent is registered before its
    // children.
    void registerId(const VariantMap& dict, Node* node, Document& doc) {
        auto id = stringOf(dict, "Id", doc);
        if (!id) return;
        if (!doc.ids.emplace(*id, node).second)
            REPORT(Kind::DuplicateId, &doc, "two nodes with \"Id\" '%s'", id->c_str());
    }

    // Copies the declarations into the step, as they are resolved in the second pass. The root is
    // noted along with the selector because a sub-file's root can carry a selector from either
    // document.
    void setDeclarations(FinishStep& step, const VariantMap& dict, Document& doc) {
        step.member = stringOf(dict, "Member", doc).value_or("");
        step.selector = stringOf(dict, "Selector", doc).value_or("");
        step.selectorOnOwner = targetIsOwner(dict, "SelectorTarget", doc);
        step.selectorRoot = doc.root;
    }

    // True for the owner, false for the document's root. An absent key means the root, and so does
    // any other word once it has been reported.
    bool targetIsOwner(const VariantMap& dict, const char* key, Document& doc) {
        auto target = stringOf(dict, key, doc);
        if (!target || *target == "Root") return false;
        if (*target == "Owner") return true;
        REPORT(Kind::BadValue, &doc, "\"%s\" '%s' is neither Root nor Owner", key, target->c_str());
        return false;
    }

    // ---- timelines ----

    void readTimelines(const VariantMap& document, Document& doc) {
        // makeRoot has put a manager on the root, and it may already hold the timelines of a
        // sub-file whose root is this same node.
        LayoutAnimationManager* manager = LayoutAnimationManager::getFor(doc.root);
        if (!manager) return;
        if (const Variant* timelines = find(document, "Timelines")) {
            if (!timelines->isList()) {
                REPORT(Kind::BadValue, &doc, "\"Timelines\" is not a list");
            } else {
                for (const Variant& value : timelines->asValueList()) {
                    if (!value.isMap()) {
                        REPORT(Kind::BadValue, &doc, "a timeline that is not a dictionary");
                        continue;
                    }
                    if (auto timeline = readTimeline(value.asValueMap(), doc))
                        manager->addTimeline(std::move(*timeline));
                }
            }
        }
        // Checked when the whole list is in, so that a timeline may continue with one listed after
        // it. An unknown "Next" is reported but left as it is.
        for (const auto& timeline : manager->getTimelines()) {
            if (!timeline.next.empty() && !manager->hasTimeline(timeline.next))
                REPORT(Kind::UnknownTimeline, &doc, "timeline '%s' continues with unknown '%s'",
                       timeline.name.c_str(), timeline.next.c_str());
        }
        if (auto autoplay = stringOf(document, "Autoplay", doc)) {
            // An autoplay name may also refer to a timeline that the manager held before this
            // document's own were added.
            if (manager->hasTimeline(*autoplay)) {
                manager->setAutoplayTimeline(*autoplay);
            } else {
                REPORT(Kind::UnknownTimeline, &doc, "\"Autoplay\" names unknown timeline '%s'",
                       autoplay->c_str());
            }
        }
    }

    // Gives nothing for a timeline without a name, since "Next", "Autoplay" and the issues refer
    // to timelines by name. Bad tracks and keys are dropped one by one and the rest of the
    // timeline is kept.
    std::optional<LayoutTimeline> readTimeline(const VariantMap& dict, Document& doc) {
        checkKeys(dict, kTimelineKeys, doc, "timeline");
        LayoutTimeline timeline;
        auto name = stringOf(dict, "Name", doc);
        if (!name) {
            REPORT(Kind::BadValue, &doc, "a timeline without \"Name\"");
            return std::nullopt;
        }
        timeline.name = *name;
        // A negative duration counts as 0, the same as an absent one.
        timeline.duration = std::max(0.f, numberOf(dict, "Duration", doc).value_or(0));
        timeline.next = stringOf(dict, "Next", doc).value_or("");
        for (const VariantMap* track : listOfMaps(dict, "Tracks", doc)) readTrack(*track, timeline, doc);
        for (const VariantMap* key : listOfMaps(dict, "Callbacks", doc)) {
            LayoutCallbackKey callback;
            callback.time = numberOf(*key, "Time", doc).value_or(0);
            callback.selector = stringOf(*key, "Selector", doc).value_or("");
            // Just the selector and its target are stored here. The callback itself is filled in
            // by resolveTimelineCallbacks once the tree is complete.
            callback.ownerTarget = targetIsOwner(*key, "Target", doc);
            if (callback.selector.empty()) {
                REPORT(Kind::BadValue, &doc, "a callback key of '%s' without \"Selector\"", name->c_str());
                continue;
            }
            timeline.callbacks.push_back(std::move(callback));
        }
        for (const VariantMap* key : listOfMaps(dict, "Sounds", doc)) {
            LayoutSoundKey sound;
            sound.time = numberOf(*key, "Time", doc).value_or(0);
            sound.file = stringOf(*key, "File", doc).value_or("");
            sound.gain = numberOf(*key, "Gain", doc).value_or(1);
            sound.pitch = numberOf(*key, "Pitch", doc).value_or(1);
            sound.pan = numberOf(*key, "Pan", doc).value_or(0);
            if (sound.file.empty()) {
                REPORT(Kind::BadValue, &doc, "a sound key of '%s' without \"File\"", name->c_str());
                continue;
            }
            timeline.sounds.push_back(std::move(sound));
        }
        return timeline;
    }

    // Adds one track, the keys of one property of one node. An unknown node or property drops the
    // whole track, while a key without a usable value drops just that key, so a track can end up
    // with fewer keys than its list or with none.
    void readTrack(const VariantMap& dict, LayoutTimeline& timeline, Document& doc) {
        static const std::map<std::string, LayoutTrackProperty> kProperties = {
            {"Position", LayoutTrackProperty::Position}, {"Scale", LayoutTrackProperty::Scale},
            {"Rotation", LayoutTrackProperty::Rotation}, {"Opacity", LayoutTrackProperty::Opacity},
            {"Color", LayoutTrackProperty::Color},       {"Visible", LayoutTrackProperty::Visible},
            {"Frame", LayoutTrackProperty::Frame}};
        auto id = stringOf(dict, "Node", doc).value_or("");
        auto it = doc.ids.find(id);
        if (it == doc.ids.end()) {
            REPORT(Kind::UnknownTimelineNode, &doc, "timeline '%s' animates unknown node '%s'",
                   timeline.name.c_str(), id.c_str());
            return;
        }
        auto propertyName = stringOf(dict, "Property", doc).value_or("");
        auto property = kProperties.find(propertyName);
        if (property == kProperties.end()) {
            REPORT(Kind::BadValue, &doc, "timeline '%s' animates unknown property '%s'",
                   timeline.name.c_str(), propertyName.c_str());
            return;
        }
        Node* target = it->second;
        // A document's root has no parent at this point, the root of a sub-file included, as it is
        // attached after its own timelines are read. The size the document was built for is used
        // instead.
        const Size parentSize = target->getParent() ? target->getParent()->getContentSize() : doc.parentSize;
        std::vector<LayoutKey> keys;
        for (const VariantMap* keyDict : listOfMaps(dict, "Keys", doc)) {
            LayoutKey key;
            key.time = numberOf(*keyDict, "Time", doc).value_or(0);
            if (auto easing = stringOf(*keyDict, "Easing", doc)) {
                if (auto curve = LayoutEasing::curveNamed(*easing)) {
                    key.easing.curve = *curve;
                    // The elastic curves start from a parameter of 0.3, which an explicit "Rate"
                    // or "Period" replaces below.
                    if (*curve == LayoutEasing::Curve::ElasticIn || *curve == LayoutEasing::Curve::ElasticOut)
                        key.easing.parameter = 0.3f;
                } else {
                    REPORT(Kind::BadValue, &doc, "unknown easing '%s'", easing->c_str());
                }
            }
            // Both keys write the same parameter, so "Period" wins when a key carries both.
            if (auto rate = numberOf(*keyDict, "Rate", doc)) key.easing.parameter = *rate;
            if (auto period = numberOf(*keyDict, "Period", doc)) key.easing.parameter = *period;
            const Variant* value = find(*keyDict, "Value");
            if (!value || !readKeyValue(property->second, *value, parentSize, key.value, doc)) {
                REPORT(Kind::BadValue, &doc, "timeline '%s': a %s key of '%s' without a usable \"Value\"",
                       timeline.name.c_str(), propertyName.c_str(), id.c_str());
                continue;
            }
            keys.push_back(std::move(key));
        }
        timeline.tracks.emplace_back(target, target != doc.root, property->second, std::move(keys));
    }

    // Stores the value in the one field of `out` that belongs to the property and returns whether
    // it could be read. For positions, percentages are turned into points at once, against
    // `parentSize`.
    bool readKeyValue(LayoutTrackProperty property, const Variant& value, const Size& parentSize,
                      LayoutTrackValue& out, Document& doc) {
        switch (property) {
            case LayoutTrackProperty::Position:
                // The comma operator stores the value and then yields true as the result; the
                // cases below use the same form.
                if (auto pair = layoutvalue::pair(value)) return out.vector = pair->toPoint(parentSize), true;
                return false;
            case LayoutTrackProperty::Scale:
                if (auto scale = layoutvalue::scale(value)) return out.vector = *scale, true;
                return false;
            case LayoutTrackProperty::Rotation:
            case LayoutTrackProperty::Opacity:
                if (auto number = layoutvalue::number(value)) return out.number = *number, true;
                return false;
            case LayoutTrackProperty::Color:
                if (auto color = layoutvalue::color(value)) return out.color = *color, true;
                return false;
            case LayoutTrackProperty::Visible:
                if (auto flag = layoutvalue::boolean(value)) return out.flag = *flag, true;
                return false;
            case LayoutTrackProperty::Frame:
                if (!value.isString()) return false;
                out.frame = layoutvalue::spriteFrame(value.asString());
                // A name that leads to no frame is reported here and the key is kept with a null
                // frame. Returning false would make readTrack report the same key a second time
                // and drop it.
                if (!out.frame)
                    REPORT(Kind::MissingFrame, &doc, "no sprite frame or image '%s'",
                           value.asString().c_str());
                return true;
        }
        return false;
    }

    // ---- finishing ----

    void finishAll() {
        // For one node the order is timeline callbacks, button selector, loaded call, member. So
        // when a node hears that it is loaded, its callbacks are resolved and the members declared
        // below it have been handed out, but the node itself has not yet been handed to an
        // assigner above it.
        for (std::size_t i = 0; i < steps_.size(); ++i) {
            FinishStep& step = steps_[i];
            Node* node = step.node.get();
            if (step.rootOf) resolveTimelineCallbacks(*step.rootOf);
            if (!step.selector.empty()) resolveButtonSelector(step);
            // Implementing the listener interface is not enough: the node must be a document root
            // or come from a registered class. A sub-file's root has a single step, so it is told
            // once although two documents mention it.
            if (step.rootOf || assigners_.count(node)) {
                if (auto* listener = dynamic_cast<LayoutNodeLoadedListener*>(node))
                    listener->onLayoutNodeLoaded(node);
            }
            if (!step.member.empty()) assignMember(step.member, node, documentOf(node));
        }
    }

    // Null when the owner has no resolver or the root does not implement one. Callers treat that
    // like a selector nobody knows.
    LayoutSelectorResolver* resolverFor(bool onOwner, Node* root) {
        return onOwner ? owner_.selectors : dynamic_cast<LayoutSelectorResolver*>(root);
    }

    // Fills in the callbacks that readTimeline left empty. The resolver is given the document's
    // root as the node, since a timeline key has no node of its own. An unresolved key stays in
    // its timeline without a callback.
    void resolveTimelineCallbacks(Document& doc) {
        LayoutAnimationManager* manager = LayoutAnimationManager::getFor(doc.root);
        if (!manager) return;
        for (auto& timeline : manager->getTimelines()) {
            for (auto& key : timeline.callbacks) {
                if (auto* resolver = resolverFor(key.ownerTarget, doc.root))
                    key.callback = resolver->onResolveLayoutSelector(key.selector, doc.root);
                if (!key.callback)
                    REPORT(Kind::UnresolvedSelector, &doc,
                           "timeline '%s' calls unresolved selector '%s' of the %s", timeline.name.c_str(),
                           key.selector.c_str(), key.ownerTarget ? "owner" : "root");
            }
        }
    }

    void resolveButtonSelector(FinishStep& step) {
        Node* node = step.node.get();
        // The document that wrote the selector, so that for a selector placed on a sub-file the
        // issue names the including file.
        const Document* doc = documentWithRoot(step.selectorRoot);
        LayoutSelectorResolver::Callback callback;
        if (auto* resolver = resolverFor(step.selectorOnOwner, step.selectorRoot))
            callback = resolver->onResolveLayoutSelector(step.selector, node);
        if (!callback) {
            REPORT(Kind::UnresolvedSelector, doc, "unresolved selector '%s' of the %s", step.selector.c_str(),
                   step.selectorOnOwner ? "owner" : "root");
            return;
        }
        // The selector is resolved before the type of the node is looked at, so a node that is no
        // button still has its resolver asked and is then reported.
        if (auto* button = dynamic_cast<LayoutButton*>(node)) {
            button->setCallback(std::move(callback));
        } else {
            REPORT(Kind::BadValue, doc, "selector '%s' on a node that is not a button",
                   step.selector.c_str());
        }
    }

    // Offers the node to its ancestors from the nearest outward, and to the owner last; the first
    // that accepts it ends the search. The walk does not stop at a sub-file's root, so a member
    // the sub-file does not take can be taken by the including document. The node itself is not
    // asked.
    void assignMember(const std::string& name, Node* node, const Document* doc) {
        for (Node* candidate = parentOf(node); candidate; candidate = parentOf(candidate)) {
            if (!assigners_.count(candidate)) continue;
            auto* assigner = dynamic_cast<LayoutMemberAssigner*>(candidate);
            if (assigner && assigner->onAssignLayoutMember(name, node)) return;
        }
        if (owner_.members && owner_.members->onAssignLayoutMember(name, node)) return;
        REPORT(Kind::UnassignedMember, doc, "nobody takes the member '%s'", name.c_str());
    }

    // The parent in the tree or, for a stencil without one, the clipping node it was built for.
    // Null at the top of the tree.
    Node* parentOf(Node* node) const {
        if (Node* parent = node->getParent()) return parent;
        auto it = stencilParents_.find(node);
        return it == stencilParents_.end() ? nullptr : it->second;
    }

    // The innermost document whose tree holds `node`.
    const Document* documentOf(Node* node) const {
        // Starts above `node`, so a sub-file's root counts as part of the including document. The
        // top root has nothing above it and gets the first document, which is the one the read
        // began with.
        for (Node* n = node->getParent() ? node->getParent() : parentOf(node); n; n = parentOf(n))
            if (const Document* doc = documentWithRoot(n)) return doc;
        return documents_.empty() ? nullptr : documents_.front().get();
    }

    // Documents are stored outermost first, so when two of them share a root node the including
    // one is returned.
    const Document* documentWithRoot(const Node* root) const {
        for (const auto& doc : documents_)
            if (doc->root == root) return doc.get();
        return nullptr;
    }

    // ---- typed access with reports ----

    void checkKeys(const VariantMap& dict, const std::set<std::string>& known, Document& doc,
                   const char* where) {
        // Unknown keys are reported but do no other harm. The `where` prefix keeps a key seen in a
        // timeline apart from the same key at document level, so each place gets its own issue.
        for (const auto& entry : dict) {
            if (known.count(entry.first)) continue;
            if (doc.reportedKeys.insert(std::string(where) + "/" + entry.first).second)
                REPORT(Kind::UnknownKey, &doc, "unknown key '%s' in a %s", entry.first.c_str(), where);
        }
    }

    void checkNodeKeys(const VariantMap& dict, const std::string& kind, Document& doc) {
        const NodeKeyTable& table = nodeKeyTable();
        const unsigned kindBit = table.kindBit(kind);
        for (const auto& entry : dict) {
            if (table.takes(kindBit, entry.first)) continue;
            if (kind == "SubFile"sv && entry.first == "Children") {
                REPORT(Kind::BadValue, &doc, "a \"SubFile\" node cannot have \"Children\"");
                continue;
            }
            // Reported once for each pair of kind and key in a document: a misspelt key on ten
            // sprites gives one issue, and the same key on a label gives another.
            if (doc.reportedKeys.insert(kind + "/" + entry.first).second)
                REPORT(Kind::UnknownKey, &doc, "unknown key '%s' in a %s node", entry.first.c_str(),
                       kind.c_str());
        }
    }

    // The base of the readers below. An absent key gives nothing, silently; a value that `parse`
    // refuses gives nothing and a report. Callers need just one test, as both cases mean leaving
    // the property alone or using its default.
    template <class T, class Parse>
    std::optional<T> typed(const VariantMap& dict, const char* key, Document& doc, const char* expected,
                           Parse parse) {
        const Variant* value = find(dict, key);
        if (!value) return std::nullopt;
        std::optional<T> result = parse(*value);
        if (!result) REPORT(Kind::BadValue, &doc, "\"%s\" is not %s", key, expected);
        return result;
    }
    std::optional<std::string> stringOf(const VariantMap& d, const char* key, Document& doc) {
        return typed<std::string>(d, key, doc, "a string", layoutvalue::string);
    }
    std::optional<float> numberOf(const VariantMap& d, const char* key, Document& doc) {
        return typed<float>(d, key, doc, "a number", layoutvalue::number);
    }
    std::optional<bool> boolOf(const VariantMap& d, const char* key, Document& doc) {
        return typed<bool>(d, key, doc, "a bool", layoutvalue::boolean);
    }
    std::optional<Vec2> vectorOf(const VariantMap& d, const char* key, Document& doc) {
        return typed<Vec2>(d, key, doc, "a pair of numbers", layoutvalue::vector);
    }
    std::optional<LayoutPair> pairOf(const VariantMap& d, const char* key, Document& doc) {
        return typed<LayoutPair>(d, key, doc, "a pair of points or percentages", layoutvalue::pair);
    }
    std::optional<Color3B> colorOf(const VariantMap& d, const char* key, Document& doc) {
        return typed<Color3B>(d, key, doc, "a colour", layoutvalue::color);
    }
    // Returns pointers into `dict`, so the document must outlive the result. An absent key or a
    // value that is not a list gives an empty result, and entries that are not dictionaries are
    // reported and left out.
    std::vector<const VariantMap*> listOfMaps(const VariantMap& dict, const char* key, Document& doc) {
        std::vector<const VariantMap*> maps;
        const Variant* value = find(dict, key);
        if (!value) return maps;
        if (!value->isList()) {
            REPORT(Kind::BadValue, &doc, "\"%s\" is not a list", key);
            return maps;
        }
        for (const Variant& item : value->asValueList()) {
            if (item.isMap()) {
                maps.push_back(&item.asValueMap());
            } else {
                REPORT(Kind::BadValue, &doc, "an entry of \"%s\" is not a dictionary", key);
            }
        }
        return maps;
    }

#undef REPORT

    const NodeClassLibrary& library_;
    const LayoutIssueSink& sink_;
    LayoutOwner owner_;
    // The outermost document comes first, followed by sub-files in the order they are opened.
    std::deque<std::unique_ptr<Document>> documents_;
    // The documents now being built, outermost first; its length is the nesting depth.
    std::vector<std::string> activeFiles_;
    // Filled children first while building and walked in that same order by finishAll.
    std::vector<FinishStep> steps_;
    std::unordered_set<Node*> assigners_;  // custom-class nodes and document roots
    // From a stencil to its clipping node; parentOf uses it where the tree has no parent to offer.
    std::unordered_map<Node*, Node*> stencilParents_;
};

}  // namespace

// The switch has no default, so compilers that check enum switches can point out a new kind
// without a name. The text after it serves values outside the enum.
const char* LayoutIssue::kindName(Kind kind) {
    switch (kind) {
        case Kind::Unreadable:
            return "unreadable";
        case Kind::UnknownKind:
            return "unknown kind";
        case Kind::UnknownClass:
            return "unknown class";
        case Kind::MissingFrame:
            return "missing sprite frame";
        case Kind::MissingFile:
            return "missing file";
        case Kind::MissingSubFile:
            return "missing sub-file";
        case Kind::BadValue:
            return "bad value";
        case Kind::DuplicateId:
            return "duplicate id";
        case Kind::UnknownTimelineNode:
            return "timeline names unknown node";
        case Kind::UnknownTimeline:
            return "unknown timeline";
        case Kind::UnresolvedSelector:
            return "unresolved selector";
        case Kind::UnknownKey:
            return "unknown key";
        case Kind::UnknownProperty:
            return "unknown custom property";
        case Kind::UnassignedMember:
            return "unassigned member";
    }
    return "?";
}

LayoutReader::LayoutReader(NodeClassLibrary& library) : library_(library) {}

// Adds the extension unless the last part of the path has a dot. "ui.v2/menu" gets one, because
// its dot comes before the slash; "menu.v2" is taken to have an extension already and stays as it
// is.
std::string LayoutReader::fileNameFor(const std::string& name) {
    const std::size_t slash = name.find_last_of('/');
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) return name;
    return name + FILE_EXTENSION;
}

// Reads a layout file by name, with or without extension, and returns null when it cannot be
// loaded or has no root. Without `parentSize`, percentages on the root refer to the visible size
// of the screen.
Node* LayoutReader::read(const std::string& name, LayoutOwner owner, std::optional<Size> parentSize) {
    ReadSession session(library_, sink_, owner);
    Variant document;
    std::string fullPath;
    // Lends its file name to the issues of loadFile, as no real document exists until the file has
    // been parsed.
    Document none;
    none.file = name;
    if (!session.loadFile(name, Kind::Unreadable, &none, document, fullPath)) return nullptr;
    // `document` stays alive in this frame for the whole read, which works on references into it.
    // Its containers may be shared with the cache, so just the const accessor is used.
    return session.readTop(std::as_const(document).asValueMap(), fullPath,
                           parentSize.value_or(Director::getInstance().getVisibleSize()));
}

// Goes through the same cache as files, so a text read again is not parsed again. `sourceName`
// stands where a path would: it is named in the issues and takes part in the cycle check.
Node* LayoutReader::readFromString(std::string_view xml, const std::string& sourceName, LayoutOwner owner,
                                   std::optional<Size> parentSize) {
    PlistResult parsed = ParsedLayoutCache::shared().parse(xml);
    if (!parsed.ok || !parsed.value.isMap()) {
        // This session builds nothing and serves to report the failure; a successful parse gets
        // its own session in readFromDictionary.
        ReadSession session(library_, sink_, owner);
        Document doc;
        doc.file = sourceName;
        session.report(Kind::Unreadable, &doc, __func__, __LINE__,
                       parsed.ok ? "the root is not a dictionary" : "damaged property list: " + parsed.error);
        return nullptr;
    }
    return readFromDictionary(std::as_const(parsed.value).asValueMap(), sourceName, owner, parentSize);
}

// Builds straight from a dictionary that the caller owns and that must stay unchanged during the
// call. Sub-files it names are still loaded from files, through the cache.
Node* LayoutReader::readFromDictionary(const VariantMap& document, const std::string& sourceName,
                                       LayoutOwner owner, std::optional<Size> parentSize) {
    ReadSession session(library_, sink_, owner);
    return session.readTop(document, sourceName,
                           parentSize.value_or(Director::getInstance().getVisibleSize()));
}

}  // namespace engine
