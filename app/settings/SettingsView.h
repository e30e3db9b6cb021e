#pragma once

#include "app/common/PopupTitle.h"
#include "ui/popup/PopupView.h"

#include <cstdint>
#include <functional>
#include <string>

class SettingsItem;
class SettingsONOFFItem;

// The settings card popup: a title, one switch row per player setting (music, sounds, haptics
// when the device offers them, blood), a consent row when consent rules apply, and under the rows
// two picture links to the porting publisher's user agreement and privacy policy. A tap on a
// switch flips its stored setting at once (the settings manager stores and applies it and plays
// the switch sound), reticks the rows and reports an "options" event. While it is built it opens
// the "load_msg" native ad, which the popup base closes when it hides.
//
// Shown on top (z-order 1000). Opener: create, delegate, `setTheme`, then `show(nullptr)`. The
// rows are children of the content container; the pointers here are not owned, and a row that
// does not exist is null (only the consent row of the optional ones has a creator).
class SettingsView : public PopupView {
  public:
    // Autoreleased; null when the popup base cannot initialise.
    static SettingsView* create();
    bool init() override;

    // A switch row titled `text` in ASCII capitals, in the content container, its tap bound to
    // `buttonAction`.
    SettingsItem* addONOFFItem(const std::string& text);
    // A tap on a row; `sender` is the row's button. Senders that are no row's button do nothing.
    void buttonAction(eng::Ref* sender);
    // Every present switch row shows its stored setting: on (ticked) while its "disabled" flag is
    // clear.
    void updateButtons();
    // One more tap on the counter; every fifth opens the mediation debugger.
    void showSDKs();
    // Reports "options" with the world manager's event parameters, "optionName" and "changeValue".
    void trackOption(const std::string& name, bool value);

    void setTheme(Theme* theme) override;
    float layoutContent(float width) override;

    // Whether consent rules apply, asked once by `init`: the publisher bridge's answer unless this
    // is set (tests set it; the bridge answers false on this platform).
    static std::function<bool()> consentRulesApply;

    PopupTitle title;
    SettingsONOFFItem* soundsItem = nullptr;
    SettingsONOFFItem* musicItem = nullptr;
    SettingsONOFFItem* hapticItem = nullptr;
    SettingsONOFFItem* bloodItem = nullptr;
    SettingsItem* mediationDebuggerItem = nullptr;
    SettingsItem* noActionItem = nullptr;
    SettingsItem* gdprItem = nullptr;
    SettingsItem* connectItem = nullptr;
    int32_t tapCount = 0;

  private:
    bool askConsentRulesApply() const;
    // The rows the layout stacks, bottom first: blood, haptics, sounds, music, consent.
    void placeRow(SettingsItem* row, float width, float& y) const;
};
