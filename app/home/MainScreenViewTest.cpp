/*
 * Builds a home layout around one play button, over a preview of the level theme the player has
 * reached. updateTheme picks the theme from the world's last unlocked level and, when it differs
 * from the current one, has updateMainContainer recolour the buttons and rebuild the preview with
 * its victim; that ends in updateKiller, which places the hero. Returning from a level runs the
 * same path again, while a character change replaces the hero alone. Popups and the level scene
 * cover and uncover the layout through setAsInvisible and setAsVisible.
 */
#include "app/home/MainScreenViewTest.h"

#include "app/levels/LevelBasedModePopup.h"
#include "app/levels/LevelLauncher.h"
#include "app/preview/ThemeView.h"
#include "app/registry/ScreenRegistry.h"
#include "app/settings/SettingsView.h"
#include "core/colors/ColorManager.h"
#include "core/drawing/UCGContext.h"
#include "core/localization/LocalizationManager.h"
#include "core/metrics/DeviceInfo.h"
#include "core/metrics/ScreenManager.h"
#include "core/settings/SettingsManager.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/action/Sequence.h"
#include "engine/draw2d/Sprite.h"
#include "engine/event/EventDispatcher.h"
#include "engine/text/Label.h"
#include "model/events/ModelEvents.h"
#include "model/levels/LevelDescriptor.h"
#include "model/levels/WorldDescriptor.h"
#include "model/world/WorldManager.h"
#include "services/consent/GDPRManager.h"
#include "services/porting/GameLogic.h"
#include "themes/character/CharacterTheme.h"
#include "themes/level/Theme.h"
#include "themes/manager/ThemeManager.h"
#include "ui/bars/TitleBarView.h"
#include "ui/buttons/IconSpriteButtonWithHighlightedAlpha.h"
#include "ui/buttons/IconSpriteMaskedButtonWithBackground.h"
#include "ui/buttons/MaskedButtonWithBackground.h"
#include "ui/buttons/TextMaskedButtonWithBackground.h"
#include "ui/views/NodeWithTopPadding.h"
#include "ui/views/SpriteWithRatio.h"
#include "ui/views/ViewUtils.h"

namespace {

constexpr const char* kLevelSceneShown = "game_scene_will_be_shown_notification";
constexpr const char* kLevelSceneHidden = "game_scene_will_be_hidden_notification";
// One above the settings button and title bar at 100, and well above the full-screen theme view,
// which is added with no z-order.
constexpr int kButtonZOrder = 101;
const eng::Color4F kBlack(0, 0, 0, 1);
const eng::Color4F kWhite(1, 1, 1, 1);

}  // namespace

MainScreenViewTest* MainScreenViewTest::create() {
    return eng::createAutoreleased<MainScreenViewTest>();
}

bool MainScreenViewTest::init() {
    if (!eng::Layer::init()) return false;
    // Fetched before anything else is built, because updateTheme and the first-run check further
    // down both read it.
    world = WorldManager::sharedInstance()->worldAtIndex(0);
    const eng::Size screen = DeviceInfo::getInstance()->visibleSize;
    const float W = screen.width, H = screen.height;
    setContentSize(screen);

    ScreenManager* metrics = ScreenManager::sharedInstance();
    SettingsManager* settings = SettingsManager::sharedInstance();
    LocalizationManager* strings = LocalizationManager::sharedInstance();
    const float hb = metrics->convertFloatWithSmallScreenFactor(45);
    const float sb = metrics->convertFloatWithSmallScreenFactor(32);
    const float border = metrics->convertFloat(2, 1.0f);

    paddingContainer = NodeWithTopPadding::create();
    if (!paddingContainer) return false;
    addChild(paddingContainer);
    paddingContainer->setContentSize(screen);
    paddingContainer->setInitialPosition(eng::Vec2(0, H));

    settingsButton = IconSpriteButtonWithHighlightedAlpha::create();
    titleBar = TitleBarView::create();
    skinsButton = eng::createAutoreleased<MaskedButtonWithBackground>();
    themeView = ThemeView::create();
    playButton = TextMaskedButtonWithBackground::create();
    levelListButton = IconSpriteMaskedButtonWithBackground::create();
    // The widgets are created together and checked once, so the code below can use them without
    // tests. The label and the title picture are optional and are tested where they are used.
    if (!settingsButton || !titleBar || !skinsButton || !themeView || !playButton || !levelListButton) return false;

    settingsButton->setType(IconSprite::IconViewTypeSettings, 0.6f);
    settingsButton->clickCallback = [this](eng::Ref*) { openSettings(); };
    settingsButton->setColor(kBlack);
    paddingContainer->addChild(settingsButton, 100);
    titleBar->addShopButton();
    titleBar->addCoins();
    paddingContainer->addChild(titleBar, 100);

    const float r = 0.2f * sb;
    skinsButton->cornerRadius = r;
    skinsButton->clickCallback = [this](eng::Ref*) { openSkins(); };
    skinsButton->setBackgroundColors(kBlack, ThemeManager::sharedInstance()->yellowColor);
    paddingContainer->addChild(skinsButton, kButtonZOrder);
    skinsLabel = ApplicationUtils::createLabel(strings->getLocalizedString("skins.title"), settings->boldFontName,
                                               0.6f * sb, eng::Size(0, 0), eng::TextHAlignment::Center,
                                               eng::TextVAlignment::Center);
    // Keeps its default when there is no label; otherwise the measured text decides the button's
    // width below.
    eng::Size labelSize;
    if (skinsLabel) {
        skinsLabel->setTextColor(eng::Color4B(255, 255, 255, 255));
        skinsLabel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        skinsButton->addChild(skinsLabel);
        labelSize = skinsLabel->contentSize();
    }

    themeView->setContentSize(screen);
    themeView->setAnchorPoint(eng::Vec2(0, 0));
    themeView->setPosition(eng::Vec2(0, 0));
    // The preview measures its ground line from the top: 0.53 H down is 0.47 H up.
    themeView->bottomInset = 0.47f * H;
    paddingContainer->addChild(themeView);

    settingsButton->setFrame(eng::Rect(W - hb, H, hb, hb));
    // The side margins grow with the space above and below the text: sb 32 and a 60 by 20 label
    // give 60 + 3 * 12 = 96.
    const float bw = labelSize.width + 3 * (sb - labelSize.height);
    // Shifted right by the corner radius so that the rounded right corners fall outside the
    // screen: W 320, bw 96 and r 6.4 put the button from 230.4 to 326.4.
    skinsButton->setFrame(eng::Rect(W - bw + r, H - hb, bw, sb));
    skinsButton->addBorder(border, kBlack);
    // Centres the text in the part that stays on screen, not in the whole button: (96 - 6.4) / 2 =
    // 44.8.
    if (skinsLabel) skinsLabel->setPosition(eng::Vec2((bw - r) / 2, sb / 2));
    titleBar->setFrame(eng::Rect(0, H - 0.1f * hb, W, hb));

    titleSprite = eng::Sprite::create("Misc/title.png");
    // A missing picture is replaced by an empty sprite, so the layout goes on without a title.
    if (!titleSprite) titleSprite = eng::Sprite::create();
    if (titleSprite) {
        SpriteWithRatio::fitSpriteWidth(titleSprite, 0.65f * W);
        titleSprite->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        // Hangs the title's top edge below the settings and skins rows. The height is read after
        // fitSpriteWidth, since the fitting decides it.
        titleSprite->setPosition(eng::Vec2(W / 2, H - hb - sb - titleSprite->contentSize().height / 2));
        paddingContainer->addChild(titleSprite);
    }

    playButton->setText(strings->getLocalizedString("level.play"), settings->boldFontName,
                        metrics->convertFloatWithSmallScreenRatio(37, 45), 0);
    // Valid only after setText, as the button is sized from its text. A 100 by 40 text gives h =
    // 52.8 and w = 100 + 1.2 * (52.8 - 24) = 134.56.
    const eng::Size text = playButton->requiredTextSize();
    const float h = 1.32f * text.height;
    const float w = text.width + 1.2f * (h - 0.6f * text.height);
    playButton->cornerRadius = 0.2f * h;
    // Only the size counts here; the place comes from setPosition once the level list button's
    // height is known as well.
    playButton->setFrame(eng::Rect(0, 0, w, h));
    playButton->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    playButton->clickCallback = [this](eng::Ref*) { playLastLevel(); };
    paddingContainer->addChild(playButton, kButtonZOrder);

    // The level list button shares the play button's width and has 0.6 of its height.
    const float L = 0.6f * h;
    levelListButton->setType(IconSprite::IconViewTypeGrid, 0.6f);
    levelListButton->cornerRadius = 0.3f * L;
    levelListButton->setFrame(eng::Rect(0, 0, w, L));
    levelListButton->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    levelListButton->clickCallback = [this](eng::Ref*) { openLevelList(); };
    paddingContainer->addChild(levelListButton, kButtonZOrder);

    // The same ground line as themeView->bottomInset; change both together, or the buttons no
    // longer follow the preview.
    const float G = 0.47f * H;
    // Stacks upwards from base: list button, gap of 0.2 L, play button, then 0.7 L free below the
    // ground line. With G 282, h 60 and L 36, base is 153.6, the list button ends at 189.6 and the
    // play button spans 196.8 to 256.8.
    const float base = G - h - L - 0.2f * L - 0.7f * L;
    levelListButton->setPosition(eng::Vec2(W / 2, base + L / 2));
    playButton->setPosition(eng::Vec2(W / 2, base + 1.2f * L + h / 2));

    // Has to follow the placing of the play button, because the characters' positions are computed
    // from its left edge.
    updateTheme();

    // Two dispatchers are in use: scene and consent events come through the engine's, the
    // character change through the model's.
    eng::EventDispatcher& engine = *eng::EventDispatcher::instance();
    listeners_.add(engine, GDPRManager::DID_UPDATE_SETTINGS_NOTIFICATION, [this](void*) { updateForBanners(); });
    listeners_.add(engine, kLevelSceneHidden, [this](void*) {
        // The level just played may have unlocked one with another theme, so the preview is
        // renewed at once, while the uncovering waits 0.3 s.
        updateTheme();
        runAction(eng::Sequence::create(
            {eng::DelayTime::create(0.3f), eng::CallFunc::create([this] { setAsVisible(); })}));
    });
    listeners_.add(engine, kLevelSceneShown, [this](void*) { setAsInvisible(); });
    listeners_.add(ModelEvents::dispatcher(), WorldManager::kCurrentCharacterEvent, [this](void*) { updateKiller(); });

    // A first run starts the first level by itself, touches blocked until then.
    LevelDescriptor* last = world ? world->lastUnlockedLevel() : nullptr;
    // Position 0 means the player has not got past the first level; a null world or level leaves
    // the layout waiting for a tap.
    if (last && last->position == 0) {
        firstRunBlock_.set(true);
        runAction(eng::Sequence::create({eng::DelayTime::create(0.1f), eng::CallFunc::create([this] {
                                             playLastLevel();
                                             // Released only after the launch has been requested,
                                             // so that no touch gets in between.
                                             firstRunBlock_.set(false);
                                         })}));
    }

    updateForBanners();
    return true;
}

void MainScreenViewTest::openSettings() {
    SettingsView* popup = SettingsView::create();
    if (!popup) return;
    popup->delegate = this;
    // Uses the theme of the level being previewed, whereas the skins and level list popups take
    // fixed ones.
    popup->setTheme(theme);
    popup->show(nullptr);
}

void MainScreenViewTest::openSkins() {
    ScreenRequest request;
    // As owner and delegate of the request, the layout gets the popup calls that cover and uncover
    // it.
    request.owner = this;
    request.delegate = this;
    request.theme = ThemeManager::sharedInstance()->themeForType(1);
    ScreenRegistry::open(ShellScreen::Skin, request);
}

// Serves both the play button and the first-run start. With no world or no unlocked level it falls
// back to the level list, so a tap on the button still leads somewhere.
void MainScreenViewTest::playLastLevel() {
    LevelDescriptor* level = world ? world->lastUnlockedLevel() : nullptr;
    if (!level) {
        openLevelList();
        return;
    }
    // Set before the launch, so that the value is already in place when the level starts.
    GameLogic::instance()->startKind = 1;
    LevelLauncher::startLevel(level, false);
}

void MainScreenViewTest::openLevelList() {
    LevelBasedModePopup* popup = LevelBasedModePopup::create();
    if (!popup) return;
    // The popup is given the layout both as the view it covers and as delegate; type and theme are
    // set before show.
    popup->coveredView = this;
    popup->delegate = this;
    popup->initWithType(LevelBasedModeTypeNormal);
    popup->setTheme(ThemeManager::sharedInstance()->themeForType(0));
    popup->show(nullptr);
}

// Chooses the last unlocked level, or the world's last level when there is none. A world without
// levels, or a level whose theme is not found, leaves the present look untouched.
void MainScreenViewTest::updateTheme() {
    if (!world) return;
    LevelDescriptor* level = world->lastUnlockedLevel();
    if (!level && !world->levels.empty()) level = world->levels.back();
    if (!level) return;
    Theme* current = ThemeManager::sharedInstance()->themeForType(level->findThemeType());
    // An unchanged theme ends here, which spares rebuilding the preview and its characters after
    // each level.
    if (!current || current == theme) return;
    theme = current;
    updateMainContainer();
}

// Applies the theme chosen by updateTheme to the buttons and the preview. It expects the play
// button to have its final size and position.
void MainScreenViewTest::updateMainContainer() {
    if (!theme) return;
    CharacterTheme* victim = theme->character;
    // The play button takes the victim's saved blood colour, or black when the theme has no
    // character.
    const eng::Color4F blood =
        victim ? Utils::ColorManager::colorForColorStruct(victim->savedBloodColor) : kBlack;
    playButton->setColors(theme->buttonColor);
    playButton->setBackgroundColors(blood, ThemeManager::sharedInstance()->yellowColor);
    // The border is the same colour with 0.2 taken off its components, so it stays a darker shade
    // of whatever the theme gives.
    playButton->addBorder(ScreenManager::sharedInstance()->convertFloat(3, 1.0f),
                          Utils::ColorManager::addOffsetToComponentsOfColor(-0.2f, blood));
    levelListButton->setColors(theme->buttonColor);
    levelListButton->setBackgroundColors(kBlack, theme->highlightColor);

    themeView->updateForTheme(theme);
    const float W = contentSize().width;
    // The left edge of the play button, whose position is its centre: centre 160 and width 120
    // give 100.
    const float xl = playButton->position().x - playButton->contentSize().width / 2;
    // The previous figure is taken out first, or two victims would stand in the preview after a
    // theme change.
    if (victimNode) victimNode->removeFromParent();
    // Halfway between the button and the right screen edge, mirroring the hero: W 320 and xl 100
    // give 270 here and 50 for the hero.
    victimNode = themeView->addCharacter(victim, nullptr, W - xl / 2, true);
    updateKiller();
}

// Replaces the hero with the killer and sword currently chosen in ThemeManager. It runs after a
// theme change and also by itself when the current character changes.
void MainScreenViewTest::updateKiller() {
    if (heroNode) heroNode->removeFromParent();
    // Cleared before the early return, so the field does not keep pointing at a node that has been
    // removed.
    heroNode = nullptr;
    if (!themeView || !playButton) return;
    ThemeManager* themes = ThemeManager::sharedInstance();
    const float xl = playButton->position().x - playButton->contentSize().width / 2;
    heroNode = themeView->addCharacter(themes->killerTheme, themes->swordTheme, xl / 2, false);
}

// Only the padded container needs the new top padding, since the controls, title and preview are
// all its children.
void MainScreenViewTest::updateForBanners() {
    if (paddingContainer) paddingContainer->updateTopPadding(ViewUtils::completeTopPadding());
}

// Paired with popupViewDidHide: each popup shown with the layout as delegate covers it once and
// uncovers it once.
void MainScreenViewTest::popupViewWillShow(PopupView*) {
    setAsInvisible();
}

void MainScreenViewTest::popupViewDidHide(PopupView*) {
    setAsVisible();
}
