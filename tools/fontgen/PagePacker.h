#pragma once

#include <optional>

namespace fontgen {

// Places rectangles on a page of fixed width, row by row ("shelves"); the page grows downwards.
class PagePacker {
public:
    PagePacker(int pageWidth, int spacing) : pageWidth_(pageWidth), spacing_(spacing) {}

    struct Position {
        int x = 0, y = 0;
    };
    // Where a width × height rectangle goes; none when it is wider than the page.
    std::optional<Position> place(int width, int height);
    // The used height rounded up to a power of two (textures of old GPUs want that).
    int pageHeight() const;

private:
    int pageWidth_;
    int spacing_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace fontgen
