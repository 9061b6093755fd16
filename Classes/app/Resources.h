#pragma once

#include <string>
#include <vector>

#include "media/Texture2D.h"

namespace ww {

// Named image and atlas paths, the images of each battlefield and the pixel format each image is
// loaded in.
class Resources {
public:
    struct Atlases {
        static constexpr const char* MAP_THUMBNAILS_ATLAS = "LayoutImages/MapParts.plist";
        static constexpr const char* SPELLS_ICONS_ATLAS = "Images/Spells.plist";
        static constexpr const char* BULLETS_ATLAS = "Images/Bullets.plist";
        static constexpr const char* GROUND_EFFECTS_ATLAS = "Images/Common.plist";
    };

    struct Images {
        static constexpr const char* BULLETS_ATLAS = "Images/Bullets.png";
        static constexpr const char* GROUND_EFFECTS_ATLAS = "Images/Common.png";
        static constexpr const char* PREPARE_DIALOG_BORDER = "LayoutImages/Battle Prepare/border.png";
        static constexpr const char* SPELLS_TREE_BACKGROUND = "LayoutImages/Spells Scene/spells_tree_pad.png";
        static constexpr const char* HERO_SELECTION_BACKGROUND = "LayoutImages/Hero Selection/background.png";
        static constexpr const char* DESCRIPTION_PAD_BACKGROUND =
            "LayoutImages/Pads Background/background.png";
        static constexpr const char* SCENE_BACKGROUND = "LayoutImages/Scenes Background/background.jpg";
        static constexpr const char* GLOBAL_MAP = "LayoutImages/Map Parts/global.jpg";
        static constexpr const char* CASTLE_FLOOR = "LayoutImages/Battle Field/Castle/floor.jpg";
        static constexpr const char* CASTLE_WALL = "LayoutImages/Battle Field/Castle/wall.jpg";
        static constexpr const char* CASTLE_1_WALL = "LayoutImages/Battle Field/Castle/wall_1.jpg";
        static constexpr const char* CASTLE_STENCIL = "LayoutImages/Battle Field/Castle/stencil.png";
        static constexpr const char* CASTLE_1_STENCIL = "LayoutImages/Battle Field/Castle/stencil.png";
        static constexpr const char* CEMETERY_BACKGROUND =
            "LayoutImages/Battle Field/Cemetery/background.jpg";
        static constexpr const char* CEMETERY_STENCIL = "LayoutImages/Battle Field/Cemetery/stencil.png";
        static constexpr const char* CAVE_BACKGROUND = "LayoutImages/Battle Field/Cave/background.jpg";
        static constexpr const char* CAVE_STENCIL = "LayoutImages/Battle Field/Cave/stencil.png";
        static constexpr const char* FOREST_BACKGROUND = "LayoutImages/Battle Field/Forest/background.jpg";
        static constexpr const char* FOREST_STENCIL = "LayoutImages/Battle Field/Forest/stencil.png";
        static constexpr const char* FOREST_2_BACKGROUND =
            "LayoutImages/Battle Field/Forest/background_2.jpg";
        static constexpr const char* FOREST_2_STENCIL = "LayoutImages/Battle Field/Forest/stencil_2.png";
        static constexpr const char* SWAMP_BACKGROUND = "LayoutImages/Battle Field/Swamp/background.jpg";
        static constexpr const char* SWAMP_STENCIL = "LayoutImages/Battle Field/Swamp/stencil.png";
        static constexpr const char* VILLAGE_BACKGROUND = "LayoutImages/Battle Field/Village/background.jpg";
        static constexpr const char* VILLAGE_STENCIL = "LayoutImages/Battle Field/Village/stencil.png";
    };

    // The pixel format an image is loaded in, by its path relative to the resource roots.
    class Formats {
    public:
        // `fullPath` is normalised against the file utility's search paths and resolution folders.
        static engine::PixelFormat getFormatForImage(const std::string& fullPath,
                                                     engine::PixelFormat defaultFormat);
        // The table first, then by rule: "stencil" or "shadow" in the path gives A8, "jpg" RGB888,
        // anything else the default.
        static engine::PixelFormat getFormatForRelativePath(const std::string& relativePath,
                                                            engine::PixelFormat defaultFormat);
        // Drops every resolution folder component, then everything up to and including each search
        // path that occurs as whole path components.
        static std::string relativeImagePath(const std::string& fullPath,
                                             const std::vector<std::string>& searchPaths,
                                             const std::vector<std::string>& resolutionFolders);
    };

    // The images of a battlefield ("Castle", "Forest_1", ...) in load order; an unknown name is a
    // data error and gives an empty list.
    static std::vector<std::string> getBattleFieldResources(const std::string& battleFieldName);
};

}  // namespace ww
