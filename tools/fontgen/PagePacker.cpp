/*
 * Fills a shelf from left to right and opens the next one below when a rectangle no longer fits.
 * Earlier shelves are never revisited, so the order of calls decides how tight the page gets.
 */
#include "PagePacker.h"

#include <algorithm>

namespace fontgen {

std::optional<PagePacker::Position> PagePacker::place(int width, int height) {
    if (width > pageWidth_) return std::nullopt;
    if (shelfX_ + width > pageWidth_) {
        shelfY_ += shelfHeight_ + spacing_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    Position position{shelfX_, shelfY_};
    shelfX_ += width + spacing_;
    shelfHeight_ = std::max(shelfHeight_, height);
    return position;
}

int PagePacker::pageHeight() const {
    int used = shelfY_ + shelfHeight_;
    int height = 1;
    while (height < used) height *= 2;
    return height;
}

}  // namespace fontgen
