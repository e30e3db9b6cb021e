#pragma once

#include "core/views/FrameCompatible.h"
#include "engine/base/Ref.h"
#include "engine/ui/Widget.h"
#include "model/records/PowerUpDescriptor.h"
#include "play/powerup/PowerUpStoreViewDelegate.h"
#include "ui/popup/PopupViewDelegate.h"

namespace eng {
class Action;
}
class BackgroundColorView;
class LevelDescriptor;
class PowerUpStoreView;
class PowerUpViewDelegate;
class SpriteMaskedButtonWithBackground;
class Theme;

// The level's power-up button: a round picture of the power-up with a badge of the player's stock
// (a plus sign when there is none). A tap opens the power-up store, whose use arms the power-up
// through the delegate; the stock falls only when the armed power-up is spent (`apply`).
class PowerUpView : public eng::Widget,
                    public FrameCompatible,
                    public PopupViewDelegate,
                    public PowerUpStoreViewDelegate {
  public:
    // Autoreleased; null when the widget cannot be initialised.
    static PowerUpView* create();
    ~PowerUpView() override;
    bool init() override;

    // The button's picture follows the type (5 the golden katana, 6 the golden throwing star).
    void setSingleType(PowerUpType newType);
    // The view takes the frame; the button keeps its fixed place inside it.
    void setFrame(const eng::Rect& frame) override;
    void updateBadge();
    // Spends one of that type and shows the new stock.
    void apply(PowerUpType spent);
    // The button's endless pulse, and its end (the button keeps the scale it has then).
    void startAnimation();
    void stopAnimation();
    void buttonAction();

    void popupViewDidHide(PopupView* popup) override;
    void powerUpStoreViewUse(PowerUpStoreView* store, PowerUpType used) override;

    // The stock of `type`: 0 without a world manager or a record.
    static int stockOf(PowerUpType type);

    LevelDescriptor* level = nullptr;  // not owned
    PowerUpType type = 0;
    PowerUpViewDelegate* delegate = nullptr;  // not owned
    SpriteMaskedButtonWithBackground* button = nullptr;
    Theme* theme = nullptr;  // not owned
    BackgroundColorView* badge = nullptr;  // a child of the button, or null
    eng::Action* pulse = nullptr;          // run by the button, or null

  private:
    // The store shown now, held until it has hidden, so that a view that goes first leaves it no
    // way back and a store taken off the stage with its scene is never a dangling pointer here.
    eng::RefPtr<PowerUpStoreView> store_;
};
