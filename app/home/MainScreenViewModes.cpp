/*
 * Builds the home screen once in init and then keeps it current from events. init lays down a
 * drawn background, a top-padded container with the fixed controls and a scrolling list of two
 * world tiles, then registers the listeners and the back key. Popups opened here or by a tile take
 * the view as delegate, so their showing and hiding reach setAsInvisible and setAsVisible; the
 * level scene and the consent settings reach them through events. These two methods share one
 * cover counter and close or open the native ad, so a covering source needs a matching uncovering
 * one.
 */
#include "app/home/MainScreenViewModes.h"

#include "app/common/BulletPattern.h"
#include "app/exit/ExitView.h"
#include "app/home/GameModeView.h"
#include "app/home/SkinMenuModeView.h"
#include "app/registry/ScreenRegistry.h"
#include "app/settings/SettingsView.h"
#include "core/colors/ColorManager.h"
#include "core/input/InteractionsManager.h"
#include "core/localization/LocalizationManager.h"
#include "core/metrics/DeviceInfo.h"
#include "core/metrics/ScreenManager.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/draw2d/Sprite.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "model/levels/LevelDescriptor.h"
#include "model/levels/WorldDescriptor.h"
#include "model/world/WorldManager.h"
#include "services/consent/GDPRManager.h"
#include "services/porting/GameLogic.h"
#include "services/porting/QuarixSdk.h"
#include "themes/manager/ThemeManager.h"
#include "ui/bars/TitleBarView.h"
#include "ui/buttons/IconSpriteButtonWithHighlightedAlpha.h"
#include "ui/consent/GDPRManagerPopup.h"
#include "ui/views/BackgroundColorView.h"
#include "ui/views/NodeWithTopPadding.h"
#include "ui/views/ScrollViewContainerWithBottomPadding.h"
#include "ui/views/ViewUtils.h"


namespace {

// Used for closing only; opening goes through GameLogic::openMiniVideo.
constexpr const char* kNativeAd = "mini_video";
// openExit gives the popup this name and onKeyReleased searches for it, so both have to use the
// same constant.
constexpr const char* kExitName = "exitview";
// The dispatcher matches custom events by string, so this name and the next must equal the posted
// ones exactly.
constexpr const char* kLevelSceneShown = "game_scene_will_be_shown_notification";
constexpr const char* kLevelSceneHidden = "game_scene_will_be_hidden_notification";

}  // namespace

MainScreenViewModes* MainScreenViewModes::create() {
    return eng::createAutoreleased<MainScreenViewModes>();
}

bool MainScreenViewModes::init() {
    if (!eng::Layer::init()) return false;
    QuarixSdk::sharedInstance()->openAd("banner");

    const eng::Size screen = DeviceInfo::getInstance()->visibleSize;
    const float W = screen.width, H = screen.height;
    setContentSize(screen);

    // The first native ad: not counted as an uncovering.
    runAction(eng::Sequence::create({eng::DelayTime::create(1.0f), eng::CallFunc::create([] {
                                         eng::log("test-----minivideo1");
                                         GameLogic::openMiniVideo();
                                     })}));

    const eng::Color4F base = Utils::ColorManager::colorForHex("ec1a0d");
    // Both tints are derived from base, white at 0.3 for the fill and black at 0.35 for the
    // stroke, so changing base recolours the whole pattern.
    const eng::Color4F fill = Utils::ColorManager::addUIColorToUIColorWithAlpha({1, 1, 1, 1}, base, 0.3f);
    const eng::Color4F stroke = Utils::ColorManager::addUIColorToUIColorWithAlpha({0, 0, 0, 1}, base, 0.35f);
    eng::RenderTarget* pattern = createBulletPatternBackground(this, base, fill, stroke);

    // A picture that cannot be loaded is skipped and the bare pattern stays; its absence does not
    // fail init.
    if (eng::Sprite* picture = eng::Sprite::create("image/bg.png")) {
        picture->setContentSize(screen);
        picture->setPosition(eng::Vec2(W / 2, H / 2));
        // The rays lie still over the opaque pattern: drawn into its texture once, they cost no
        // full-screen layer in each frame.
        if (!BulletPattern::drawOver(pattern, picture)) addChild(picture);
    }

    // The controls hang in this node and not on the layer itself, so a padding change from
    // updateForBanners reaches them and leaves the full-screen background alone.
    contentNode = NodeWithTopPadding::create();
    if (!contentNode) return false;
    addChild(contentNode);
    contentNode->setContentSize(screen);
    contentNode->setInitialPosition(eng::Vec2(0, H));

    settingsButton = IconSpriteButtonWithHighlightedAlpha::create();
    if (!settingsButton) return false;
    settingsButton->setType(IconSprite::IconViewTypeSettings, 0.6f);
    settingsButton->clickCallback = [this](eng::Ref*) { openSettings(); };
    settingsButton->setColor(eng::Color4F(0, 0, 0, 1));
    contentNode->addChild(settingsButton, 100);
    // The background's fields are filled in first and update() comes last, so that it sees both
    // the shape and the colour.
    BackgroundColorView* round = settingsButton->getBackground();
    round->round = true;
    round->fillColor = Utils::ColorManager::colorForHex("57B0FD");
    round->update();

    skinTile = SkinMenuModeView::create();
    if (!skinTile) return false;
    skinTile->centredTitle = true;
    skinTile->pictureName = "skin_mode_v2.png";
    skinTile->clickAction = [this](eng::Ref*) { openSkins(); };
    skinTile->title = LocalizationManager::sharedInstance()->getLocalizedString("skins.title");
    contentNode->addChild(skinTile, 100);

    titleBar = TitleBarView::create();
    if (!titleBar) return false;
    contentNode->addChild(titleBar, 100);
    titleBar->addShopButton();
    titleBar->addCoins();

    tileScroll = ScrollViewContainerWithBottomPadding::create();
    if (!tileScroll) return false;
    // Added without a z-order, the list stays below the settings button, skin tile and title bar,
    // which sit at 100.
    contentNode->addChild(tileScroll);

    WorldManager* worlds = WorldManager::sharedInstance();
    GameModeView* starTile = GameModeView::create();
    if (!starTile) return false;
    // World 1 is pushed first and world 0 second. The layout loop gives the higher index the
    // larger y, so this order decides which tile is on top.
    starTile->world = worlds->worldAtIndex(1);
    modeTiles.push_back(starTile);
    starTile->pictureName = "shuriken_mode_main.png";
    starTile->eventName = "Open Shurikens";
    starTile->badgeKey = "SHURIKEN_MODE_BADGE";
    starTile->addCount(ElementViewTypeGoldStar);
    starTile->setContentLocked(worlds->shurikenContentLocked);
    starTile->title = LocalizationManager::sharedInstance()->getLocalizedString("shuriken.title");

    // Kept in classicTile as well as in modeTiles, because the first-run start needs this tile and
    // not whichever comes first in the list.
    classicTile = GameModeView::create();
    if (!classicTile) return false;
    classicTile->themed = true;
    classicTile->world = worlds->worldAtIndex(0);
    modeTiles.push_back(classicTile);
    classicTile->pictureName = "classic_mode_main.png";
    classicTile->eventName = "Open Classic";
    classicTile->addCount(ElementViewTypeGoldStar);
    classicTile->title = LocalizationManager::sharedInstance()->getLocalizedString("normal.title");

    ScreenManager* metrics = ScreenManager::sharedInstance();
    const float b = metrics->convertFloatWithSmallScreenFactor(45);
    const float t = ApplicationUtils::getTopPadding();
    const float border = metrics->convertFloat(3, 1);
    const float m = metrics->convertFloatWithSmallScreenRatio(28, 10);
    const float g = metrics->convertFloatWithSmallScreenRatio(8, 10);
    const float tileWidth = W - 2 * m;
    // The height follows the width, so tiles keep a 5:3 shape: with W 320 and m 10 a tile is 300
    // wide and 180 high.
    const float h = 0.6f * tileWidth;
    const float k = metrics->convertFloatWithSmallScreenRatio(60, 80);
    // The y of the skin tile's row, below the top padding and the title bar: H 600, t 20 and b 45
    // give 600 - 20 - 54 = 526.
    const float y0 = H - t - 1.2f * b;
    const eng::Color4F white(1, 1, 1, 1);

    titleBar->setFrame(eng::Rect(0, H - t - 0.1f * b, W, b));
    for (size_t i = 0; i < modeTiles.size(); ++i) {
        GameModeView* tile = modeTiles[i];
        // The tile opens popups on behalf of this view; with the view as delegate they move the
        // cover counter just as the view's own popups do.
        tile->popupOwner = this;
        tile->popupDelegate = this;
        // The factor i + 1 puts tile 0 at h + g and tile 1 at 2(h + g). With h 180 and g 10 that
        // is 190 and 380, and 380 is also the content height set below.
        tile->setFrame(eng::Rect(m, static_cast<float>(i + 1) * (h + g), tileWidth, h));
        tile->addBorder(border, white);
        tileScroll->contentWidget->addChild(tile);
    }
    settingsButton->setFrame(eng::Rect(settingsButton->contentSize().width + 10, H - 10, b, b));
    // Puts 30 percent of the free width on the left: W 320 and k 60 make the tile 126 wide, leave
    // 194 free and give x = 58.2.
    skinTile->setFrame(eng::Rect((W - 2.1f * k) * 0.3f, y0, 2.1f * k, k));
    skinTile->addBorder(border, white);
    // The list gets what remains under the skin tile's row and one gap: y0 526, g 10 and k 80
    // leave 436, used both as its height and as its y.
    tileScroll->setContentSize(eng::Size(W, y0 - g - k));
    tileScroll->setPosition(eng::Vec2(0, y0 - g - k));
    tileScroll->updateContentHeight(static_cast<float>(modeTiles.size()) * (h + g));

    // Covers the view until the settings update below uncovers it again after the delay.
    listen(GDPRManagerPopup::DID_OPEN_SETTINGS_NOTIFICATION, [this] { setAsInvisible(); });
    listen(GDPRManager::DID_UPDATE_SETTINGS_NOTIFICATION, [this] {
        updateForBanners();
        uncoverLater();
    });
    listen(GDPRManager::DID_UPDATE_SETTINGS_NOTIFICATION, [this] { updateForBanners(); });
    listen(kLevelSceneHidden, [this] {
        // Stars may have been won in the level just left, so the counters are refreshed at once
        // while the uncovering waits.
        updateStarCounts();
        uncoverLater();
    });
    listen(kLevelSceneShown, [this] { setAsInvisible(); });
    listen(WorldManager::kCurrentCharacterEvent, [this] { skinTile->updateKiller(); });

    // A first run (the classic world still at its first level) starts that level by itself.
    LevelDescriptor* last = classicTile->world ? classicTile->world->lastUnlockedLevel() : nullptr;
    // Position 0 means that nothing beyond the first level is unlocked. With no world or no
    // unlocked level, last is null and nothing starts by itself.
    if (last && last->position == 0) {
        // Input is ignored during the 0.1 s wait so that a tap cannot open something else first.
        // The end call in the action must stay paired with this one, or input remains blocked.
        InteractionsManager::sharedInstance()->beginIgnoringInteractionEvents();
        runAction(
            eng::Sequence::create({eng::DelayTime::create(0.1f), eng::CallFunc::create([this] {
                                       classicTile->playLastLevel();
                                       InteractionsManager::sharedInstance()->endIgnoringInteractionEvents();
                                   })}));
    }

    // These three calls use the skin tile, both containers and the tile list without creating
    // them, so they come after the layout.
    skinTile->updateKiller();
    updateForBanners();
    updateStarCounts();

    // This listener is bound to the node through its scene graph priority and is not recorded in
    // listeners_, so the destructor does not handle it.
    auto* keyboard = eng::EventListenerKeyboard::create();
    keyboard->onKeyReleased = [this](eng::KeyCode key) { onKeyReleased(key); };
    eng::EventDispatcher::instance()->addEventListenerWithSceneGraphPriority(keyboard, this);

    eng::log("log test-------2");
    return true;
}

// The handlers capture this, so they must leave the dispatcher before the view is gone; otherwise
// a later event would call into a destroyed object.
MainScreenViewModes::~MainScreenViewModes() {
    for (eng::EventListenerCustom* listener : listeners_)
        eng::EventDispatcher::instance()->removeEventListener(listener);
}

// Wraps a handler that needs no event data and records the listener for the destructor. Custom
// listeners that capture this should be registered through here, or they outlive the view.
void MainScreenViewModes::listen(const char* name, std::function<void()> handler) {
    listeners_.push_back(eng::EventDispatcher::instance()->addCustomEventListener(
        name, [handler = std::move(handler)](eng::EventCustom*) { handler(); }));
}

eng::RenderTarget* MainScreenViewModes::createBulletPatternBackground(eng::Node* node,
                                                                      const eng::Color4F& backColour,
                                                                      const eng::Color4F& fillColour,
                                                                      const eng::Color4F& strokeColour) {
    // The answered texture node matters to init, which draws the rays picture into it.
    return BulletPattern::draw(node, backColour, fillColour, strokeColour, true);
}

void MainScreenViewModes::openSettings() {
    SettingsView* popup = SettingsView::create();
    if (!popup) return;
    // The delegate is set before show, so that the popup's will-show call already reaches the view
    // and the later did-hide call has its counterpart.
    popup->delegate = this;
    popup->setTheme(ThemeManager::sharedInstance()->themeForType(1));
    popup->show(nullptr);
}

void MainScreenViewModes::openSkins() {
    ScreenRequest request;
    request.owner = this;
    request.delegate = this;
    request.theme = ThemeManager::sharedInstance()->themeForType(1);
    ScreenRegistry::open(ShellScreen::Skin, request);
}

void MainScreenViewModes::openExit() {
    ExitView* popup = ExitView::create();
    if (!popup) return;
    // Without this name the back key would not find the open popup and would stack a second one.
    popup->setName(kExitName);
    popup->delegate = this;
    popup->setTheme(ThemeManager::sharedInstance()->themeForType(0));
    popup->show(nullptr);
}

// Acts on the release of the back key and drops other keys. The search covers the running scene,
// not this view, and with no running scene the popup is still requested.
void MainScreenViewModes::onKeyReleased(eng::KeyCode key) {
    if (key != eng::KeyCode::Back) return;
    eng::Scene* running = eng::Director::instance()->runningScene();
    if (running && running->childByName(kExitName)) return;
    openExit();
}

void MainScreenViewModes::updateStarCounts() {
    for (GameModeView* tile : modeTiles) tile->updateCount();
}

void MainScreenViewModes::updateKiller() {
    if (skinTile) skinTile->updateKiller();
}

// Reads the paddings afresh on each call, so it can be repeated whenever the consent settings
// change. The list gets the top padding too, and it alone gets the bottom one.
void MainScreenViewModes::updateForBanners() {
    const float top = ViewUtils::completeTopPadding();
    contentNode->updateTopPadding(top);
    tileScroll->updateTopPadding(top);
    tileScroll->updateBottomPadding(ViewUtils::completeBottomPadding());
}

// Covers add up: a popup over an already covered view takes the counter from -1 to -2, and each
// needs its own setAsVisible. From 0, one popup shown and hidden gives -1 and then 0 again.
void MainScreenViewModes::setAsInvisible() {
    QuarixSdk::sharedInstance()->closeAd(kNativeAd);
    --visibilityCount;
}

void MainScreenViewModes::setAsVisible() {
    ++visibilityCount;
    GameLogic::openMiniVideo();
}

// Used for the event-driven uncoverings, which wait 0.3 s; a hidden popup uncovers at once through
// popupViewDidHide.
void MainScreenViewModes::uncoverLater() {
    runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.3f), eng::CallFunc::create([this] { setAsVisible(); })}));
}

// Counterpart of popupViewDidHide; the two must stay balanced for each popup that has this view as
// delegate.
void MainScreenViewModes::popupViewWillShow(PopupView*) {
    setAsInvisible();
}

void MainScreenViewModes::popupViewDidHide(PopupView*) {
    setAsVisible();
}
