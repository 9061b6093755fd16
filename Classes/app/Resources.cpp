/*
 * Chooses the pixel format for an image and lists the images of a battlefield. A full path is
 * first cut down to the form used as table key, then looked up, then tested against substring
 * rules, and only then given the caller's default. Both tables are built on first use and stay
 * unchanged afterwards.
 */
#include "app/Resources.h"

#include <map>
#include <unordered_map>

#include "app/Collections.h"
#include "base/Log.h"
#include "platform/FileUtils.h"

namespace ww {

using engine::PixelFormat;

namespace {

using FormatTable = std::unordered_map<std::string, PixelFormat>;

// Keys must equal the relative path exactly, including case and extension. A path added twice
// keeps the format of the later call.
FormatTable buildFormatTable() {
    using I = Resources::Images;
    FormatTable table;
    auto add = [&table](PixelFormat format, std::initializer_list<std::string> paths) {
        for (const std::string& path : paths) table[path] = format;
    };
    // Opaque full-screen art: no alpha to pay for.
    add(PixelFormat::RGB888,
        {I::CASTLE_FLOOR, I::CASTLE_WALL, I::CASTLE_1_WALL, I::CEMETERY_BACKGROUND, I::CAVE_BACKGROUND,
         I::FOREST_BACKGROUND, I::FOREST_2_BACKGROUND, I::SWAMP_BACKGROUND, I::VILLAGE_BACKGROUND,
         "LayoutImages/Main Menu/background.jpg"});
    // Masks and shadows only need their alpha.
    add(PixelFormat::A8,
        {I::CASTLE_STENCIL, I::CEMETERY_STENCIL, I::CAVE_STENCIL, I::FOREST_STENCIL, I::FOREST_2_STENCIL,
         I::SWAMP_STENCIL, I::VILLAGE_STENCIL, "LayoutImages/Main Menu/border_stencil.png",
         "LayoutImages/Shadows/default.png", "LayoutImages/Shadows/chest_shadow.png",
         "LayoutImages/Shadows/battle_prepare.png", "LayoutImages/Shadows/pause_shadow.png",
         "LayoutImages/Support/energy_glass.png", "LayoutImages/Support/orvanta_logo.png"});
    // 16 bits per pixel and no alpha. The jpg entries must be listed here, since the fallback rule
    // would load them as RGB888.
    add(PixelFormat::RGB565,
        {I::SCENE_BACKGROUND, I::GLOBAL_MAP, I::DESCRIPTION_PAD_BACKGROUND,
         "LayoutImages/Main Menu/border.jpg", "LayoutImages/Pads Background/light_background.jpg",
         "LayoutImages/Map Parts/part_1.jpg", "LayoutImages/Map Parts/part_2.jpg",
         "LayoutImages/Map Parts/part_3.jpg", "LayoutImages/Map Parts/part_4.jpg",
         "LayoutImages/Support/fb.jpg", "LayoutImages/Support/gplus.jpg", "LayoutImages/Support/twitter.jpg",
         "LayoutImages/Support/vk.jpg", "LayoutImages/Support/promo_1.jpg",
         "LayoutImages/Support/promo_2.jpg", "LayoutImages/Support/promo_3.jpg"});
    // One bit of alpha: a pixel is either fully opaque or fully transparent, while colour keeps
    // five bits per channel.
    add(PixelFormat::RGB5A1,
        {I::HERO_SELECTION_BACKGROUND, I::SPELLS_TREE_BACKGROUND, I::PREPARE_DIALOG_BORDER});
    // Four bits per channel leave 16 levels of alpha, enough for soft edges at the cost of coarser
    // colour.
    add(PixelFormat::RGBA4444,
        {"LayoutImages/Image Labels/victory.png", "LayoutImages/Image Labels/defeat.png",
         "LayoutImages/Main Menu/arrows.png", "LayoutImages/Support/frame_energy_simple.png",
         "LayoutImages/Support/loading_glow.png", I::BULLETS_ATLAS});
    // One intensity and one alpha byte per pixel, so these images can only be shades of grey until
    // tinted.
    add(PixelFormat::AI88, {"LayoutImages/Support/arrow.png", "LayoutImages/Support/circle_with_arrows.png",
                            "LayoutImages/Support/finger.png", "LayoutImages/Support/sliding_lines.png",
                            "LayoutImages/Support/white_circle.png",
                            "LayoutImages/Support/btn_glass_default.png", "LayoutImages/Support/blink.png"});
    add(PixelFormat::PVRTC4, {"LayoutImages/Game Scene.pvr.ccz"});
    return table;
}

const FormatTable& formatTable() {
    static const FormatTable table = buildFormatTable();
    return table;
}

// Keys are battlefield names, which differ from the constants in places: "Forest_1" uses the
// FOREST_2 images. "Castle_1" differs from "Castle" only in its wall, as both stencil constants
// name the same file.
const std::map<std::string, std::vector<std::string>>& battleFieldTable() {
    using I = Resources::Images;
    static const std::map<std::string, std::vector<std::string>> table = {
        {"Castle", {I::CASTLE_FLOOR, I::CASTLE_WALL, I::CASTLE_STENCIL}},
        {"Castle_1", {I::CASTLE_FLOOR, I::CASTLE_1_WALL, I::CASTLE_1_STENCIL}},
        {"Cemetery", {I::CEMETERY_BACKGROUND, I::CEMETERY_STENCIL}},
        {"Cave", {I::CAVE_BACKGROUND, I::CAVE_STENCIL}},
        {"Forest", {I::FOREST_BACKGROUND, I::FOREST_STENCIL}},
        {"Forest_1", {I::FOREST_2_BACKGROUND, I::FOREST_2_STENCIL}},
        {"Swamp", {I::SWAMP_BACKGROUND, I::SWAMP_STENCIL}},
        {"Village", {I::VILLAGE_BACKGROUND, I::VILLAGE_STENCIL}},
    };
    return table;
}

// Lets folders and roots be written with or without a final slash. A path of slashes alone becomes
// empty, which relativeImagePath skips.
std::string withoutTrailingSlashes(std::string path) {
    while (!path.empty() && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

// With search path "/app/res/" and folder "resources-large",
// "/app/res/resources-large/Images/Bullets.png" first becomes "/app/res/Images/Bullets.png". The
// root "/app/res" is then found at 0 and ends at 8, the slash moves the end to 9, and
// "Images/Bullets.png" remains.
std::string Resources::Formats::relativeImagePath(const std::string& fullPath,
                                                  const std::vector<std::string>& searchPaths,
                                                  const std::vector<std::string>& resolutionFolders) {
    std::string path = fullPath;
    for (const std::string& folder : resolutionFolders) {
        std::string part = withoutTrailingSlashes(folder);
        // An empty entry names no folder; with the slash added below it would turn into a bare "/"
        // to search for.
        if (part.empty()) continue;
        part += '/';
        // Each erase shortens the path, so the loop ends once no occurrence is left.
        for (std::size_t found; (found = findWholePathComponents(path, part)) != std::string::npos;)
            path.erase(found, part.size());
    }
    // Each root is searched in what the earlier ones left, so the order of the search paths can
    // affect the result.
    for (const std::string& searchPath : searchPaths) {
        std::string root = withoutTrailingSlashes(searchPath);
        std::size_t found = findWholePathComponents(path, root);
        if (root.empty() || found == std::string::npos) continue;
        std::size_t end = found + root.size();
        // The slash is missing only when the path ends with the root itself; the result is then
        // empty.
        if (end < path.size() && path[end] == '/') ++end;
        path.erase(0, end);
    }
    return path;
}

PixelFormat Resources::Formats::getFormatForRelativePath(const std::string& relativePath,
                                                         PixelFormat defaultFormat) {
    const FormatTable& table = formatTable();
    auto it = table.find(relativePath);
    if (it != table.end()) return it->second;
    // The order matters: a jpg with "stencil" in its path gets A8, not RGB888. The tests are
    // case-sensitive, so the folder name "Shadows" does not match "shadow", and
    // "LayoutImages/Shadows/default.png" gets A8 only through its table entry.
    if (relativePath.find("stencil") != std::string::npos) return PixelFormat::A8;
    if (relativePath.find("shadow") != std::string::npos) return PixelFormat::A8;
    if (relativePath.find("jpg") != std::string::npos) return PixelFormat::RGB888;
    return defaultFormat;
}

PixelFormat Resources::Formats::getFormatForImage(const std::string& fullPath, PixelFormat defaultFormat) {
    // Search paths and folders are read anew on each call, so a change to them applies to the next
    // image.
    const auto& fileUtils = engine::FileUtils::getInstance();
    return getFormatForRelativePath(
        relativeImagePath(fullPath, fileUtils.getSearchPaths(), fileUtils.getSearchResolutionsOrder()),
        defaultFormat);
}

std::vector<std::string> Resources::getBattleFieldResources(const std::string& battleFieldName) {
    const auto& table = battleFieldTable();
    auto it = table.find(battleFieldName);
    if (!WW_CHECK(it != table.end(), "unknown battlefield %s", battleFieldName.c_str())) return {};
    return it->second;
}

}  // namespace ww
