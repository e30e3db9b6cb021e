#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class LevelDescriptor;
class RandomGiftDescriptor;

// The home scene's class operations, which serve every screen without a home scene: the ad and
// rewarded-video gateway (the one road to a rewarded video and the three interstitial gates), the
// special offers shown after a level and the experience unlock. The home scene itself (its view,
// its listeners and its daily gift) is built on this class by the home screen.
//
// Main thread only. The popups these operations show come from the screen registry
// (`ScreenRegistry`); without the screen's factory nothing is shown and the operation answers false.
class MainScreenScene {
  public:
    using VideoCallback = std::function<void(bool rewarded)>;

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
