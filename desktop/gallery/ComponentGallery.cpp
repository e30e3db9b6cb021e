/*
 * Keeps a table of named components, each with a callback that opens it, and shows one on request.
 * show() makes a plain scene the running one and schedules the entry's callback on it, so the
 * component opens after the switch. Callbacks either send a ScreenRequest through ScreenRegistry
 * or create a view themselves and put it on the scene they receive. A callback that returns false
 * ends in a log line, since show() has returned by then.
 */
#include "gallery/ComponentGallery.h"

#include "app/home/MainScreenScene.h"
#include "app/home/MainScreenView.h"
#include "app/registry/ScreenRegistry.h"
#include "app/seasons/SeasonModePopup.h"
#include "core/colors/ColorManager.h"
#include "core/localization/LocalizationManager.h"
#include "engine/base/Log.h"
#include "engine/core/ColorLayer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "minigames/operations/OperationMenuButton.h"
#include "minigames/operations/PastHitlistsView.h"
#include "model/gifts/RandomGiftDescriptor.h"
#include "model/gifts/RandomGiftManager.h"
#include "model/levels/WorldDescriptor.h"
#include "model/locks/ContentLockedDescriptor.h"
#include "model/records/CharacterDescriptor.h"
#include "model/records/SwordDescriptor.h"
#include "model/world/WorldManager.h"
#include "screens/daily/DailyRewardView.h"
#include "screens/gashapon/VendingMachineView.h"
#include "screens/modes/ModeButton.h"
#include "screens/slots/SlotMachineView.h"
#include "themes/level/Theme.h"
#include "themes/manager/ThemeManager.h"
#include "ui/buttons/ButtonLabels.h"

namespace gallery {

namespace {

// Experience locks open with the player's experience.
constexpr int kExperienceUnlock = 8;

// plainScene() allows for a null theme from here and falls back to white.
Theme* levelTheme(int type) {
    return ThemeManager::sharedInstance()->themeForType(type);
}

// The request is taken by value, so filling in the default theme leaves the caller's copy alone; a
// theme already set is kept. Success means that the registry returned something other than null.
bool openCard(ShellScreen screen, ScreenRequest request) {
    if (!request.theme) request.theme = levelTheme(0);
    return ScreenRegistry::open(screen, request) != nullptr;
}

// A popup no registry opens, with the level theme of type 0, on the running scene.
bool showPopup(PopupView* popup, eng::Scene* scene) {
    // Lets the callbacks pass the result of create() straight in.
    if (!popup) return false;
    popup->setTheme(levelTheme(0));
    popup->show(scene);
    return true;
}

// Returns the first item, in list order, whose lock exists and is still closed, or null when none
// qualifies. With `experienceOnly` the lock must also be of the experience type. An item may have
// no lock, but the item pointers themselves must not be null.
template <typename Item>
Item* firstLocked(const std::vector<Item*>& items, bool experienceOnly) {
    for (Item* item : items)
        if (item->lock && item->lock->locked() && (!experienceOnly || item->lock->unlockType == kExperienceUnlock))
            return item;
    return nullptr;
}

// The classic world's card with its star counter and play button, and the throwing-star world's
// card, a button as a whole, under its star lock; stacked on a host node.
bool showModeCards(eng::Scene* scene) {
    WorldManager* world = WorldManager::sharedInstance();
    LocalizationManager* texts = LocalizationManager::sharedInstance();
    eng::Node* host = eng::Node::create();
    if (!host) return false;
    scene->addChild(host);
    const eng::Size size = eng::Director::instance()->visibleSize();
    const float width = 0.9f * size.width, height = 0.5f * width, gap = 0.05f * size.width;
    // The two cards and the gap are centred as one block, each frame's y being the card's top
    // edge. On a visible size of 400 x 800 the cards are 360 x 180 with a gap of 20: the first top
    // is (800 + 360 + 20) / 2 = 590, the second 390, and the block ends at 210, as far from the
    // bottom as 590 is from the top.
    float top = (size.height + 2 * height + gap) / 2;

    ModeButton* classic = ModeButton::create();
    ModeButton* stars = ModeButton::create();
    // Checked together before either is added, so the host gets both cards or none.
    if (!classic || !stars) return false;
    // Both cards receive their properties before setFrame(), the step in which a view lays out its
    // children.
    classic->pictureName = "Modes/classic_mode_main.png";
    classic->title = texts->getLocalizedString("normal.title");
    classic->world = world->worldAtIndex(0);
    classic->addCount(ElementViewTypeGoldStar);
    host->addChild(classic);
    classic->setFrame(eng::Rect((size.width - width) / 2, top, width, height));
    top -= height + gap;

    stars->buttonStyle = 1;
    stars->pictureName = "Modes/shuriken_mode_main.png";
    stars->title = texts->getLocalizedString("shuriken.title");
    stars->world = world->worldAtIndex(1);
    stars->badgeKey = "SHURIKEN_MODE_BADGE";
    stars->setContentLocked(world->shurikenContentLocked);
    host->addChild(stars);
    stars->setFrame(eng::Rect((size.width - width) / 2, top, width, height));
    return true;
}

// The order here is the order of the listing, and names must be unique because find() stops at the
// first match. The callbacks capture nothing: they ask the managers for their data when they run,
// not when the table is built.
std::vector<ComponentGallery::Entry> makeEntries() {
    std::vector<ComponentGallery::Entry> list;
    list.push_back({"skins", "the skin popup, as the home view's skin tile opens it", [](eng::Scene*) {
                        ScreenRequest request;
                        // Theme type 1, where openCard() would fill in type 0.
                        request.theme = levelTheme(1);
                        return ScreenRegistry::open(ShellScreen::Skin, request) != nullptr;
                    }});
    list.push_back({"character", "the character popup of the first locked experience skin, to claim",
                    [](eng::Scene*) {
                        ScreenRequest request;
                        // `true` limits the search to experience locks; the sword entry passes
                        // false and takes a lock of any type.
                        request.character = firstLocked(WorldManager::sharedInstance()->characters, true);
                        if (!request.character) {
                            // show() adds only its general line when a callback returns false, so
                            // the reason is logged here.
                            eng::log("gallery: no locked experience skin to show");
                            return false;
                        }
                        // The character and sword entries open the same screen; `claim` is set
                        // only here, and the sword entry leaves it at its default.
                        request.markedNew = true;
                        request.claim = true;
                        return openCard(ShellScreen::Character, request);
                    }});
    list.push_back({"sword", "the character popup of the first locked sword, to select", [](eng::Scene*) {
                        ScreenRequest request;
                        request.sword = firstLocked(WorldManager::sharedInstance()->swords, false);
                        if (!request.sword) {
                            eng::log("gallery: no locked sword to show");
                            return false;
                        }
                        request.markedNew = true;
                        return openCard(ShellScreen::Character, request);
                    }});
    list.push_back({"reward", "the reward popup of a special offer drawn as after a level", [](eng::Scene*) {
                        auto offers = MainScreenScene::availableSpecialOffers(nullptr);
                        // The draw works on raw pointers, while `offers` goes on owning the gifts.
                        std::vector<RandomGiftDescriptor*> candidates;
                        for (const auto& offer : offers) candidates.push_back(offer.get());
                        RandomGiftDescriptor* drawn = RandomGiftManager::randomGift(candidates);
                        ScreenRequest request;
                        // Finds the owner of the drawn gift by its address and moves it into the
                        // request, so that the gift does not end with the local `offers`. With no
                        // offers the loop never runs, the gift stays empty and the check below
                        // returns false.
                        for (auto& offer : offers)
                            if (offer.get() == drawn) request.gift = std::shared_ptr<RandomGiftDescriptor>(std::move(offer));
                        if (!request.gift) return false;
                        request.offer = true;
                        return openCard(ShellScreen::Reward, request);
                    }});
    list.push_back({"offer", "the experience-shop offer popup, without a level", [](eng::Scene*) {
                        return openCard(ShellScreen::RewardShop, ScreenRequest());
                    }});
    list.push_back({"gashapon", "the capsule machine, idle", [](eng::Scene* scene) {
                        return showPopup(VendingMachineView::create(), scene);
                    }});
    list.push_back({"slot", "the slot machine, ready to play", [](eng::Scene* scene) {
                        return showPopup(SlotMachineView::create(), scene);
                    }});
    list.push_back({"operation", "the operation popup, waiting for the server's date as on a device",
                    [](eng::Scene*) { return openCard(ShellScreen::Operation, ScreenRequest()); }});
    list.push_back({"hitlists", "the list of past operations (none has ended)", [](eng::Scene* scene) {
                        PastHitlistsView* view = PastHitlistsView::create();
                        if (!view) return false;
                        view->setTheme(levelTheme(0));
                        view->show(scene);
                        return true;
                    }});
    list.push_back({"operationbutton", "the operation card, with no operation", [](eng::Scene* scene) {
                        OperationMenuButton* button = OperationMenuButton::create();
                        if (!button) return false;
                        const eng::Size size = eng::Director::instance()->visibleSize();
                        scene->addChild(button);
                        const float width = size.width * 0.9f, height = width / 3;
                        button->setFrame(eng::Rect((size.width - width) / 2, (size.height - height) / 2, width, height));
                        return true;
                    }});
    list.push_back({"shop", "the shop, as the title bar's coin action opens it",
                    [](eng::Scene*) { return openCard(ShellScreen::Shop, ScreenRequest()); }});
    list.push_back({"calendar", "the daily-reward calendar over the 30-day table", [](eng::Scene* scene) {
                        // The table no screen builds, for this run only.
                        WorldManager* world = WorldManager::sharedInstance();
                        // Built only when empty, so a table that is already filled stays as it is.
                        if (world->dailyRewards.empty()) world->createDailyRewards();
                        DailyRewardView* calendar = DailyRewardView::create();
                        if (!calendar) return false;
                        calendar->setTheme(levelTheme(0));
                        calendar->show(scene);
                        return true;
                    }});
    list.push_back({"modecard", "two mode cards: the classic world's and the locked throwing-star world's",
                    [](eng::Scene* scene) { return showModeCards(scene); }});
    list.push_back({"seasons", "the season popup (the game has no season: its header only)", [](eng::Scene* scene) {
                        SeasonModePopup* popup = SeasonModePopup::create();
                        if (!popup) return false;
                        popup->setTheme(levelTheme(0));
                        popup->show(scene);
                        return true;
                    }});
    list.push_back({"home2", "the mode-browser home layout", [](eng::Scene* scene) {
                        MainScreenView* layout = MainScreenView::create();
                        if (layout) scene->addChild(layout);
                        return layout != nullptr;
                    }});
    return list;
}

}  // namespace

const std::vector<ComponentGallery::Entry>& ComponentGallery::entries() {
    // Built on the first call and never changed afterwards, so pointers to its entries stay valid;
    // find() and show() depend on that.
    static const std::vector<Entry> list = makeEntries();
    return list;
}

// The name must match exactly, including case; an unknown one gives null.
const ComponentGallery::Entry* ComponentGallery::find(const std::string& name) {
    for (const Entry& entry : entries())
        if (entry.name == name) return &entry;
    return nullptr;
}

std::string ComponentGallery::listing() {
    std::string text = "Components:\n";
    // One line reads, for example, "  slot: the slot machine, ready to play".
    for (const Entry& entry : entries()) text += "  " + entry.name + ": " + entry.description + "\n";
    return text;
}

eng::Scene* ComponentGallery::plainScene() {
    eng::Scene* scene = eng::Scene::create();
    // White stays when there is no theme to take a colour from.
    eng::Color4F colour(1, 1, 1, 1);
    if (Theme* theme = levelTheme(0)) colour = Utils::ColorManager::colorForColorStruct(theme->backgroundColor);
    // The order of -100 keeps the colour behind whatever a component adds at the default order.
    scene->addChild(eng::ColorLayer::create(ButtonLabels::bytes(colour)), -100);
    return scene;
}

bool ComponentGallery::show(const Entry& entry) {
    eng::Director* director = eng::Director::instance();
    eng::Scene* scene = plainScene();
    if (!scene) return false;
    // The scene runs from the next frame on; its timers wait until then, and the popups show on
    // the running scene.
    const Entry* shown = &entry;
    scene->scheduleOnce(
        [shown](float) {
            // The running scene is looked up when the callback runs, by which time the switch
            // below has taken place.
            if (!shown->open(eng::Director::instance()->runningScene()))
                eng::log("gallery: %s could not be shown", shown->name.c_str());
        },
        0.0f, "gallery.open");
    // replaceScene() needs a scene to replace; the first scene of a run has to go through
    // runWithScene().
    if (director->runningScene()) director->replaceScene(scene);
    else director->runWithScene(scene);
    return true;
}

}  // namespace gallery
