#pragma once

namespace engine {
class NodeClassLibrary;
}

namespace ww {

// Makes the layout reader build "SpellButton" nodes as SpellButton.
class SpellButtonLoader {
public:
    static void registerIn(engine::NodeClassLibrary& library);
};

}  // namespace ww
