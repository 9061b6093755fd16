#include "screens/StartQuestStep.h"

namespace ww {

void StartQuestStep::showStartQuestThen(Level*, Continue continueWith) {
    if (continueWith) continueWith();
}

}  // namespace ww
