/*
 * Matches the screen-size word exactly; 1152 / 768 gives a content scale of 1.5, 576 gives 0.75.
 */
#include "app/ResourceSet.h"

namespace ww {

ResourceSet ResourceSet::forScreenSizeWord(const std::string& word) {
    if (word == "xlarge") return {"resources-xlarge", 1152};
    if (word == "medium") return {"resources-medium", 576};
    return {"resources-large", 768};
}

}  // namespace ww
