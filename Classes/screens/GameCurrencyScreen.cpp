/*
 * Opens the currency screen on top of the running scene, unless no scene runs or the currency
 * screen is already showing.
 */
#include "screens/GameCurrencyScreen.h"

#include "scene/Director.h"
#include "screens/CurrencyScene.h"

namespace ww {

void GameCurrencyScreen::show() {
    engine::Director& director = engine::Director::getInstance();
    if (!director.getRunningScene() || CurrencyScene::isRunningScreen()) return;
    if (engine::Scene* scene = CurrencyScene::createScene()) director.pushScene(scene);
}

}  // namespace ww
