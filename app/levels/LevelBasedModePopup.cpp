/*
 * Shows the levels of one mode: a header with progress above either a single list (normal,
 * shuriken, season) or tabs that switch between mission lists. initWithType picks the world and
 * themes and builds the header and the single list. The tabs and the first mission list come with
 * the first layout, which knows the size; the other mission lists are made when their tab is first
 * chosen. A tab's tag is the index of its mode in `modes`. When a level scene closes, an event
 * refreshes the existing lists and the header.
 */
#include "app/levels/LevelBasedModePopup.h"

#include "app/levels/WorldLevelListViewV2.h"
#include "core/localization/LocalizationManager.h"
#include "core/metrics/ScreenManager.h"
#include "core/settings/SettingsManager.h"
#include "core/sound/SoundManager.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/action/Sequence.h"
#include "engine/event/EventDispatcher.h"
#include "model/levels/WorldDescriptor.h"
#include "model/seasons/SeasonDescriptor.h"
#include "model/world/WorldManager.h"
#include "themes/level/Theme.h"
#include "themes/manager/ThemeManager.h"
#include "ui/bars/HeaderBarView.h"
#include "ui/bars/TitleBarView.h"
#include "ui/buttons/TextMaskedButtonWithBackground.h"
#include "ui/views/NodeWithTopPadding.h"
#include "ui/views/ViewUtils.h"

namespace {

constexpr float kSlideSeconds = 0.25f;

float converted(float points) {
    return ScreenManager::sharedInstance()->convertFloat(points, 1.0f);
}

// Copies exactly kPageThemeCount entries, so the array passed in must hold at least that many.
std::vector<ThemeType> table(const ThemeType* entries) {
    return std::vector<ThemeType>(entries, entries + ThemeManager::kPageThemeCount);
}

}  // namespace

LevelBasedModePopup* LevelBasedModePopup::create() {
    return eng::createAutoreleased<LevelBasedModePopup>();
}

// The listener's lambda captures `this`, so it has to be removed with the popup; otherwise a
// closing level scene would call into freed memory.
LevelBasedModePopup::~LevelBasedModePopup() {
    if (hiddenSceneListener) eng::EventDispatcher::instance()->removeEventListener(hiddenSceneListener);
}

bool LevelBasedModePopup::init() {
    if (!PopupView::init()) return false;
    fullScreen = true;
    createGDPRBannerEvent();
    hiddenSceneListener = eng::EventDispatcher::instance()->addCustomEventListener(
        kLevelSceneHiddenEvent, [this](eng::EventCustom*) { levelSceneHidden(); });
    return true;
}

// `season` is read here, so it must be set beforehand for the season type. When it is null the
// world is null too, the title and themes stay empty and the header counts are zero.
void LevelBasedModePopup::initWithType(LevelBasedModeType newType) {
    type = newType;
    header = HeaderBarView::createForListPopup(this, contentNode);

    WorldManager* manager = WorldManager::sharedInstance();
    std::vector<ThemeType> themes;
    std::string heading;
    switch (type) {
        case LevelBasedModeTypeNormal:
            world = manager->worldAtIndex(0);
            heading = LocalizationManager::sharedInstance()->getLocalizedString("normal.title");
            themes = table(ThemeManager::levelThemes);
            break;
        case LevelBasedModeTypeShuriken:
            world = manager->worldAtIndex(1);
            heading = LocalizationManager::sharedInstance()->getLocalizedString("shuriken.title");
            themes = table(ThemeManager::shurikenThemes);
            break;
        case LevelBasedModeTypeSeason:
            world = season;
            if (season) {
                themes = season->getThemes();
                heading = season->name;
            }
            break;
        default:
            world = nullptr;
            break;
    }
    if (header) header->title = heading;

    if (type == LevelBasedModeTypeMissions) {
        // The order matches the tabs added in layoutFullScreen: worlds 2, 6, 7 and 8 become modes
        // 0 to 3, so the grenade tab, with tag 1, opens world 6.
        for (int worldIndex : {2, 6, 7, 8}) addMissionMode(worldIndex, {});
        currentMode = modes.front().get();
    } else {
        list = WorldLevelListViewV2::create();
        if (list) {
            list->initialize(world, themes, true);
            list->addComingSoon();
            contentNode->addChild(list);
        }
    }
    updateProgression();
}

void LevelBasedModePopup::addMissionMode(int worldIndex, const std::vector<ThemeType>& themes) {
    auto mode = std::make_unique<MissionMode>();
    // Taken before the push, so it is the mode's own position in `modes`, where tabAction looks it
    // up by the tab's tag.
    mode->index = static_cast<int>(modes.size());
    mode->world = WorldManager::sharedInstance()->worldAtIndex(worldIndex);
    mode->themes = themes;
    modes.push_back(std::move(mode));
}

void LevelBasedModePopup::setTheme(Theme* newTheme) {
    PopupView::setTheme(newTheme);
    if (header && newTheme) header->setTextColor(newTheme->menuTextColor);
}

void LevelBasedModePopup::updateProgression() {
    if (!header) return;
    if (world) {
        header->setProgression(world->numberOfComplete(), world->numberOfLevels());
        header->setStarCount(world->numberOfSpecialComplete());
    } else {
        // Missions have no world to count.
        header->setProgression(0, 0);
        header->setStarCount(0);
    }
}

void LevelBasedModePopup::layoutFullScreen(const eng::Size& size) {
    const float W = size.width, H = size.height;
    float hH = 0;
    if (header) {
        header->layout(W);
        header->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
        header->setPosition(eng::Vec2(W / 2, H));
        hH = header->contentSize().height;
    }
    if (type != LevelBasedModeTypeMissions) {
        // A frame's y is its top edge, so one value serves as y and as height: with H 800 and a
        // header of 100 the list starts at 700 and reaches down to 0.
        if (list) list->setFrame(eng::Rect(0, H - hH, W, H - hH));
        return;
    }

    const float m = converted(10), t = converted(35);
    if (tabs.empty()) {
        LocalizationManager* strings = LocalizationManager::sharedInstance();
        addTab(strings->getLocalizedString("normal.title"), 0.45f * t);
        addTab(strings->getLocalizedString("grenade.title"), 0.45f * t);
        addTab(strings->getLocalizedString("hostages.title"), 0.45f * t);
        addTab(strings->getLocalizedString("backfire.title"), 0.45f * t);
    }
    // Two columns and three margins fill the width: W 380 and m 10 give tabs of 175, at x 10 and
    // 195.
    const float tabWidth = (W - 3 * m) / 2;
    const eng::Color4F border = theme ? theme->menuTextColor : eng::Color4F(0, 0, 0, 1);
    for (size_t i = 0; i < tabs.size(); ++i) {
        TextMaskedButtonWithBackground* tab = tabs[i];
        tab->cornerRadius = 0.49f * t;
        const float x = m + static_cast<float>(i % 2) * (tabWidth + m);
        const float top = H - hH - static_cast<float>(i / 2) * (t + m);
        tab->setFrame(eng::Rect(x, top, tabWidth, t));
        tab->addBorder(0.08f * t, border);
    }
    // Leaves room for two rows of tabs and their margins: H 800, a header of 100, m 10 and t 35
    // give 610, the list's top and also its height.
    float y = H - hH - 2 * (m + t);
    if (tabs.size() % 2 == 1) y -= t;
    missionListRect = eng::Rect(0, y, W, y);
    updateForCurrentMode();
}

void LevelBasedModePopup::addTab(const std::string& title, float fontSize) {
    TextMaskedButtonWithBackground* tab = TextMaskedButtonWithBackground::create();
    if (!tab) return;
    tab->clickCallback = [this](eng::Ref* sender) { tabAction(sender); };
    tab->FrameCompatible::tag = static_cast<int>(tabs.size());
    tab->setText(ApplicationUtils::toUppercase(title), SettingsManager::sharedInstance()->boldFontName,
                 fontSize, 0);
    contentNode->addChild(tab);
    tabs.push_back(tab);
}

// Makes the current mode's list when it is first needed, shows that one alone and recolours the
// tabs. Lists made earlier are kept and only hidden. Without a current mode, as in the single-list
// types, it does nothing.
void LevelBasedModePopup::updateForCurrentMode() {
    if (!currentMode) return;
    for (const std::unique_ptr<MissionMode>& mode : modes) {
        const bool active = mode->index == currentMode->index;
        if (active && !mode->list) {
            mode->list = WorldLevelListViewV2::create();
            if (mode->list) {
                mode->list->initializeMissions(mode->world, mode->themes);
                mode->list->addComingSoon();
                contentNode->addChild(mode->list);
                mode->list->setFrame(missionListRect);
                // updateForBanners reaches only the lists that exist when it runs, so a new one
                // gets its padding here.
                updateListForBanners(mode->list);
            }
        }
        if (mode->list) mode->list->setVisible(active);
    }
    const eng::Color4F star = ThemeManager::sharedInstance()->yellowColor;
    const eng::Color4F menuText = theme ? theme->menuTextColor : eng::Color4F(0, 0, 0, 1);
    const eng::Color4F buttonText = theme ? theme->buttonColor : eng::Color4F(1, 1, 1, 1);
    for (TextMaskedButtonWithBackground* tab : tabs) {
        if (tab->FrameCompatible::tag == currentMode->index) {
            tab->setColors(star);
            tab->setBackgroundColors(menuText);
        } else {
            tab->setColors(menuText);
            tab->setBackgroundColors(buttonText, star);
        }
    }
}

void LevelBasedModePopup::tabAction(eng::Ref* sender) {
    auto* tab = dynamic_cast<TextMaskedButtonWithBackground*>(sender);
    if (!tab || !currentMode || tab->FrameCompatible::tag == currentMode->index) return;
    if (tab->FrameCompatible::tag < 0 || static_cast<size_t>(tab->FrameCompatible::tag) >= modes.size())
        return;
    MissionMode* old = currentMode;
    currentMode = modes[static_cast<size_t>(tab->FrameCompatible::tag)].get();
    // Has to run before the new list is read: on a mode's first visit this call makes it.
    updateForCurrentMode();
    WorldLevelListViewV2* oldList = old->list;
    WorldLevelListViewV2* newList = currentMode->list;
    if (!oldList || !newList) return;
    // updateForCurrentMode has just hidden this list, but it must be seen while it slides out.
    oldList->setVisible(true);

    // Going from tab 0 to tab 2 gives d = -1: the new list starts at p.x + w, on the right, and
    // the old one ends at p.x - w. Going back mirrors this.
    const float d = old->index > currentMode->index ? 1.0f : -1.0f;
    const float w = contentNode->contentSize().width;
    const eng::Vec2 p = oldList->position();
    // Stays set for the whole slide; the old list's last step releases it, so that step must not
    // be dropped.
    slideBlock_.set(true);
    SoundManager::sharedInstance()->playPopupOpen();
    newList->setPosition(eng::Vec2(p.x - d * w, p.y));
    newList->runAction(
        eng::Sequence::create({eng::MoveTo::create(kSlideSeconds, p),
                               eng::CallFunc::create([newList, p] { newList->setPosition(p); })}));
    oldList->runAction(eng::Sequence::create({eng::MoveTo::create(kSlideSeconds, eng::Vec2(p.x + d * w, p.y)),
                                              eng::CallFunc::create([this, oldList, p] {
                                                  // Hidden first and then put back at p, so the jump
                                                  // is not seen. Both lists thus rest at p, which the
                                                  // next slide takes as its reference point.
                                                  oldList->setVisible(false);
                                                  oldList->setPosition(p);
                                                  slideBlock_.set(false);
                                              })}));
}

// Either `list` or the modes' lists are in use, depending on the type, so both are covered;
// mission lists not made yet are skipped.
void LevelBasedModePopup::updateForBanners() {
    PopupView::updateForBanners();
    if (list) updateListForBanners(list);
    for (const std::unique_ptr<MissionMode>& mode : modes)
        if (mode->list) updateListForBanners(mode->list);
}

void LevelBasedModePopup::updateListForBanners(WorldLevelListViewV2* target) {
    if (!target) return;
    target->updateTopPadding(ViewUtils::completeTopPadding());
    target->updateBottomPadding(ViewUtils::completeBottomPadding());
}

void LevelBasedModePopup::titleBarViewRightButtonAction(TitleBarView* bar) {
    (void)bar;
    hide();
}

void LevelBasedModePopup::titleBarViewLeftButtonAction(TitleBarView* bar) {
    (void)bar;
}

// Hidden mission lists are updated too, because choosing their tab later only makes them visible
// again. The header then reads its counts afresh from the world.
void LevelBasedModePopup::levelSceneHidden() {
    if (list) list->update(false);
    for (const std::unique_ptr<MissionMode>& mode : modes)
        if (mode->list) mode->list->update(false);
    updateProgression();
}
