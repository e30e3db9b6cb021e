#pragma once

#include "app/result/SuccessAlertViewActionType.h"
#include "app/result/SuccessAlertViewDelegate.h"
#include "core/base/ForwardRef.h"
#include "core/input/InputBlockHold.h"
#include "core/views/FrameCompatible.h"
#include "core/views/IconSprite.h"
#include "engine/base/Types.h"
#include "engine/ui/Widget.h"
#include "ui/popup/PopupViewDelegate.h"

#include <array>
#include <string>

namespace eng {
class Action;
class EventListenerCustom;
class Label;
class Node;
class RenderTarget;
class Sprite;
}  // namespace eng
class BackgroundColorView;
class ElementCountView;
class IconSpriteMaskedButtonWithBackground;
class MaskedButtonWithBackground;
class MaskedView;
class OpenGL2TextureImage;
class Theme;
class UserDescriptor;

// The full-screen result panel of a finished level (or game): a title, up to three stars revealed
// one by one, the experience progress towards the next skin or sword, the coins won with an x3
// button (a rewarded video triples them) and up to three action buttons. It reports the level's
// end to the porting bridge, shows the "load_msg" native ad under itself and hands the chosen
// action to its delegate, holding it while the delegate says an ad or prompt must finish first.
//
// The owner creates one panel, gives it the full-screen frame once (`setFrame`), keeps it as a
// child and calls `show` per result after setting the fields below; each `show` lays the panel out
// anew. Touches are blocked from `show` until the buttons have arrived (or the experience bar has
// filled): one block per showing, released on every path out (the reveal's end, the panel leaving
// the stage, its destruction). Main thread only.
class SuccessAlertView : public eng::Widget, public FrameCompatible, public PopupViewDelegate {
  public:
    // Autoreleased and invisible; null when the widget cannot initialise.
    static SuccessAlertView* create();
    // Withdraws its rewarded-video request and stops listening.
    ~SuccessAlertView() override;
    bool init() override;

    // Builds the backdrop, the star row with its six stars (two textures drawn once), the content
    // node and the four action buttons.
    void setFrame(const eng::Rect& frame) override;
    // Panel dim, button colours.
    void setTheme(Theme* theme);
    // Stores the count (below 0 hides the star row) and titles the panel with "complete.<n>".
    void setStars(int count);
    void setTitle(const std::string& text);
    void setCoins(int amount) { coins = amount; }
    void addCoins(int amount) { coins += amount; }

    // Starts a showing: the report, the block, the layout, and after `delay` the backdrop fade and
    // the reveal.
    void show(float delay);
    // The record label's blinking.
    void update(float dt) override;

    void buttonAction(eng::Ref* sender);
    void applyAction(SuccessAlertViewActionType action);
    void multiplierAction();

    // Nothing of the game calls these.
    void hide();
    void applyDelayedIndex();
    void cancelDelayedIndex();
    void stopMultiplierButtonAnimation();
    void updateButton(IconSpriteMaskedButtonWithBackground* button, SuccessAlertViewActionType action);
    int multiplierForStars() const { return stars == 0 ? 0 : 2; }
    void updateVideoButtonVisibility() {}

    void popupViewWillHide(PopupView* popup) override;
    void popupViewDidShow(PopupView* popup) override;
    void onEnter() override;
    void onExit() override;

    // --- Set by the owner before `show` ---
    SuccessAlertViewDelegate* delegate = nullptr;
    Theme* theme = nullptr;
    int stars = 0;
    // Whose experience progress shows; null shows none. Not owned.
    UserDescriptor* user = nullptr;
    // The main button, the single second button, the left and the right button of the pair.
    std::array<SuccessAlertViewActionType, 4> actions{};
    bool largeTitle = false;
    bool smallTitle = false;
    bool newRecord = false;
    // Shown as won; 0 shows no coin box.
    int coins = 0;
    std::string title;

    // --- State and views (owned by the node tree) ---
    // From `show` until the buttons have arrived (and the experience bar has filled).
    bool revealing = false;
    bool delaying = false;
    SuccessAlertViewActionType delayedAction = SuccessAlertViewActionTypeNone;
    int blinkCounter = 0;
    BackgroundColorView* backdrop = nullptr;
    eng::Node* starsRow = nullptr;
    eng::Node* content = nullptr;
    eng::Label* titleLabel = nullptr;
    eng::Label* recordLabel = nullptr;
    MaskedView* experienceBox = nullptr;
    eng::Node* experienceInfo = nullptr;
    eng::Label* experienceName = nullptr;
    BackgroundColorView* barBackground = nullptr;
    MaskedView* barMask = nullptr;
    BackgroundColorView* barFill = nullptr;
    eng::Label* barLabel = nullptr;
    float barFillX = 0.0f;
    int experiencePercent = 0;
    MaskedView* coinBox = nullptr;
    ElementCountView* coinCount = nullptr;
    IconSpriteMaskedButtonWithBackground* mainButton = nullptr;
    IconSpriteMaskedButtonWithBackground* singleButton = nullptr;
    IconSpriteMaskedButtonWithBackground* leftButton = nullptr;
    IconSpriteMaskedButtonWithBackground* rightButton = nullptr;
    MaskedButtonWithBackground* multiplierButton = nullptr;
    eng::Action* multiplierPulse = nullptr;
    std::array<eng::Sprite*, 3> fullStars{};
    std::array<eng::Sprite*, 3> emptyStars{};
    // Where `content` rests once the buttons have arrived.
    eng::Vec2 contentPlace;

  private:
    void layout();
    void layoutExperienceBox(float boxWidth, float pad, float radius);
    void layoutCoinBox(float boxWidth, float pad, float radius);
    eng::Node* drawnPortrait(float side);
    void revealStars(int shown);
    void showButtons(float wait);
    void buttonsArrived();
    void animateExperienceBar();
    void revealEnded();
    void creditMultiplier();
    void stopReveal();

    std::array<eng::EventListenerCustom*, 3> listeners_{};
    ForwardRefPtr<OpenGL2TextureImage> emptyStarImage_;
    ForwardRefPtr<OpenGL2TextureImage> fullStarImage_;
    // The showing's one input block.
    InputBlockHold inputBlock_;
};
