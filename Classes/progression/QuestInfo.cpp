/*
 * Fills a quest object from its dictionary; a missing background becomes an empty name and a
 * missing battle-field flag false.
 */
#include "progression/QuestInfo.h"

#include "app/Collections.h"

namespace ww {

QuestInfo* QuestInfo::create(const engine::VariantMap& dictionary) {
    return engine::makeAutoreleased<QuestInfo>(dictionary);
}

bool QuestInfo::init(const engine::VariantMap& dictionary) {
    // The setters change only their own field, not this copy.
    dictionary_ = dictionary;
    backgroundName_ = dictionaryGetString(dictionary, BACKGROUND_KEY, "");
    battleFieldBackground_ = dictionaryGetBool(dictionary, BATTLE_FIELD_KEY, false);
    setup_ = dictionaryGetVector(dictionary, SETUP_KEY);
    return true;
}

}  // namespace ww
