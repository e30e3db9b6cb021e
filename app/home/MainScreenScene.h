#pragma once

#include "engine/core/Scene.h"
#include "ui/popup/PopupViewDelegate.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {
struct EventCustom;
class EventListenerCustom;
}  // namespace eng
class CharacterDescriptor;
class ContentLockedDescriptor;
class LevelDescriptor;
class MainScreenViewModes;
class PopupView;
class RandomGiftDescriptor;

// The home scene: made by the splash at the end of the launch, it stays at the bottom of the scene
// stack for the whole run. It holds the home view, adds the consent banner, reads the remote
// ad-frequency configuration, offers the daily gift at start and after every return to the
// foreground, and announces what the player has gained (a new mode, an unlocked character).
//
// Its class operations serve every screen without a home scene: the ad and rewarded-video gateway
// (the one road to a rewarded video and the three interstitial gates), the special offers shown
// after a level and the experience unlock.
//
// Main thread only. The popups of the economy screens come from the screen registry
// (`ScreenRegistry`); without the screen's factory nothing is shown and the operation answers false.
class MainScreenScene : public eng::Scene, public PopupViewDelegate {
  public:
    using VideoCallback = std::function<void(bool rewarded)>;

    static constexpr const char* DAILY_REWARD_NOTIFICATION = "did_get_daily_reward_notification";

    // --- The scene ---

    // Autoreleased; null when the scene cannot be initialised.
    static MainScreenScene* create();
    // The consent banner, the home view, the mode announcement and the daily-gift check 0.1 s
    // later, the three listeners, the remote configuration.
    bool init() override;
    // Removes the three listeners.
    ~MainScreenScene() override;

    // The daily-gift check: when a gift is due and offers exist, the claim is recorded and the
    // reward popup shows one gift drawn by weight (offer and daily flags, level theme 0). Nothing
    // while the daily-gift popup is up; without the reward popup's factory the gift stays due.
    void updateWithServerDate();
    // "did_get_daily_reward_notification" (a `DailyRewardDescriptor`): a character day shows the
    // character's popup; every known type is reported as "bonusCollected".
    void dailyRewardNotification(eng::EventCustom* event);
    // "did_unlock_content_locked_notification" (the lock that opened).
    void contentLockedNotification(eng::EventCustom* event);
    // The throwing-star world's announcement, once, when its lock is open.
    bool showModeAvailablePopupIfNecessary();
    // A mode's announcement: when `lock` is open and `onceKey` has never been used (then it is),
    // the new-mode popup with the picture and texts; true when it shows.
    bool showModeAvailablePopupIfNecessary(ContentLockedDescriptor* lock, const std::string& onceKey,
                                           const std::string& eventName, const std::string& picture,
                                           const std::string& title, const std::string& description);
    // The mini games' announcement ("MINIGAME_POPUP_<n>"), once per number available.
    void showMiniGamePopupIfNecessary();
    // The character popup of a character just unlocked, new, the scene its delegate.
    void showUnlockCharacterPopup(CharacterDescriptor* character);
    // The remote ad-frequency keys, read from the publisher bridge into the settings manager: the
    // experiment's report, the two start positions and the two override lists.
    void checkVaroConfiguration();

    void popupViewWillHide(PopupView* popup) override;
    void popupViewWillShow(PopupView* popup) override;
    void popupViewDidShow(PopupView* popup) override;
    void popupViewDidHide(PopupView* popup) override;

    // Non-owning: a child of the scene.
    MainScreenViewModes* homeView = nullptr;
    // Non-owning: the daily-gift popup while it is up; cleared when it starts to hide.
    PopupView* dailyGiftPopup = nullptr;
    eng::EventListenerCustom* foregroundListener = nullptr;
    eng::EventListenerCustom* dailyRewardListener = nullptr;
    eng::EventListenerCustom* contentUnlockListener = nullptr;

    // --- Ad and rewarded-video gateway ---

    // The rewarded video of `placement` (`RewardedVideo::show`): when the video is watched to its
    // reward, `first` and then `second` are called with true, on the main thread, after this call
    // has returned; otherwise neither is ever called. The resource name, quantity and level are
    // taken and not used. `requester` owns the request: a screen that goes away withdraws it
    // (`QuarixSdk::withdrawVideos`) and is never called back.
    static void showRewardedInterstitial(const std::string& placement, VideoCallback first,
                                         VideoCallback second, const std::string& resourceName,
                                         int resourceQuantity, LevelDescriptor* level,
                                         const void* requester = nullptr);
    // After a reset: the "RESET_PLACEMENT" list (or the settings' override) decides, unless a rewarded
    // video was just watched; then the publisher bridge's interstitial manager must show one. True
    // once an interstitial showed: the music is muted for it, the rewarded flag cleared, "ad_shown"
    // reported and the list moved to its next condition.
    static bool showResetAd(LevelDescriptor* level);
    // Before a result-panel action: true when the rate prompt shows (the caller then waits for its
    // end); otherwise, unless `skip`, counts one request on the "COMPLETE_PLACEMENT" list (or the
    // override) and answers false whatever it says.
    static bool showGameAd(bool skip, LevelDescriptor* level);
    // After a lost mini game: false.
    static bool showGameOverAd(LevelDescriptor* level);
    // The "ad_shown" report (flags 5); nothing without a level.
    static void trackAdShowEvent(bool rewarded, const std::string& placement, LevelDescriptor* level,
                                 const std::string& resourceName, int resourceQuantity, bool adViewFailed);

    // --- Special offers after a level ---

    // New gifts the caller owns, in this order: a random experience-buyable character, a random
    // experience-buyable sword (each when there is one), the golden katana (2 or 3) with no level or
    // after a classic level, the golden throwing star (2 or 3) with no level or after a throwing-star
    // level. May be empty.
    static std::vector<std::unique_ptr<RandomGiftDescriptor>> availableSpecialOffers(LevelDescriptor* level);
    // Asks the shop-offer step first (always), then, unless `force`, the offer pacing; shows the
    // experience shop when allowed and possible, else the reward popup of one gift drawn by weight.
    // No delegate is set. True when a popup was shown.
    static bool showSpecialOffer(LevelDescriptor* level, bool force);

    // --- Experience unlock ---

    // The user has a next unlockable and experience at least its price.
    static bool willUnlockNextUnlockable();
    // When due: shows the character popup of the next unlockable (a sword or a character), new and
    // with `claim` (then its claim button unlocks the item; otherwise it is unlocked here at once),
    // spends the whole experience, clears the next unlockable, stores the user and draws the next
    // one. An id that matches no item shows nothing and still spends and redraws. Without the
    // character popup's factory nothing is shown and nothing spent: false.
    static bool unlockNextUnlockable(LevelDescriptor* level, bool claim);
};
