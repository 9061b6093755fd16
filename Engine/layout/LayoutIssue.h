#pragma once

#include <functional>
#include <string>

namespace engine {

// One problem found while reading a layout. Errors also give the assertion log line, warnings a
// warning line; a validator can collect them through LayoutReader::setIssueSink.
struct LayoutIssue {
    enum class Kind {
        Unreadable,           // missing file, damaged property list, no "Root" dictionary (error)
        UnknownKind,          // a "Kind" the reader does not know (error)
        UnknownClass,         // a "Class" not registered in the library (error)
        MissingFrame,         // a sprite frame or image that does not exist (error)
        MissingFile,          // a font or other file that does not exist (error)
        MissingSubFile,       // a "SubFile" whose file cannot be read (error)
        BadValue,             // a value of the wrong form (error)
        DuplicateId,          // two nodes of one file with the same "Id" (error)
        UnknownTimelineNode,  // a track naming an "Id" that no node has (error)
        UnknownTimeline,      // "Autoplay", "Next" or a run naming no timeline (error)
        UnresolvedSelector,   // a selector nobody resolves (error)
        UnknownKey,           // a key the reader does not know; once per key and file (warning)
        UnknownProperty,      // a custom property nobody takes; once per name and file (warning)
        UnassignedMember,     // a member name nobody takes (warning)
    };
    Kind kind;
    std::string file;    // the layout file (full path when known)
    std::string detail;  // what and where

    bool isError() const { return kind < Kind::UnknownKey; }
    static const char* kindName(Kind kind);
};

using LayoutIssueSink = std::function<void(const LayoutIssue&)>;

}  // namespace engine
