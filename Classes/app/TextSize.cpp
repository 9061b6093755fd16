/*
 * Turns the player's text-size choice into a stored name and a scale factor, and back. nameOf() is
 * the single spelling shared by writing and reading, so renaming a size there makes a choice saved
 * under the old name read as Normal.
 */
#include "app/TextSize.h"

#include "progression/Profile.h"

namespace ww {

namespace {

// The sizes get() can recognise: one missing here would be saved by set() and still read back as
// Normal.
constexpr TextSize::Size ALL_SIZES[] = {TextSize::Size::Normal, TextSize::Size::Large,
                                        TextSize::Size::Largest};

}  // namespace

TextSize::Size TextSize::get() {
    const engine::Variant stored = Profile::getInstance()->getUserSetting(SETTING_KEY, std::string());
    // Only text is compared; a setting of another type counts as no choice.
    if (!stored.isString()) return Size::Normal;
    for (Size size : ALL_SIZES)
        if (stored.asString() == nameOf(size)) return size;
    return Size::Normal;
}

void TextSize::set(Size size) {
    Profile::getInstance()->setUserSetting(SETTING_KEY, std::string(nameOf(size)));
}

TextSize::Size TextSize::next(Size size) {
    switch (size) {
        case Size::Normal:
            return Size::Large;
        case Size::Large:
            return Size::Largest;
        case Size::Largest:
            break;
    }
    return Size::Normal;
}

float TextSize::factorOf(Size size) {
    switch (size) {
        case Size::Large:
            return LARGE_FACTOR;
        case Size::Largest:
            return LARGEST_FACTOR;
        case Size::Normal:
            break;
    }
    return NORMAL_FACTOR;
}

const char* TextSize::nameOf(Size size) {
    switch (size) {
        case Size::Large:
            return "Large";
        case Size::Largest:
            return "Largest";
        case Size::Normal:
            break;
    }
    return "Normal";
}

}  // namespace ww
