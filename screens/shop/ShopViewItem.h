#pragma once

#include "core/views/FrameCompatible.h"
#include "engine/base/Types.h"
#include "engine/ui/Widget.h"

#include <string>

class BackgroundColorView;
class BundleDescriptor;
class ElementCountView;
class IconSpriteMaskedButtonWithBackground;
class MaskedView;
class TextMaskedButtonWithBackground;

// One card of the shop: a coin pack, a skin bundle or the free ticket for a rewarded video. The
// owner sets the corner radius, colour, picture, bundle, video flag and amounts, then the frame
// (origin = top-left corner in the parent, y up), which builds the card: its picture or the
// bundle's stripes, title and standing character, the counts, and a button along its bottom.
//
// No store exists here: a price button's tap buys nothing (one log line) and leaves input free.
// Only the video card pays out. A video answer reaches the card only while it is on the stage:
// leaving it withdraws the request.
class ShopViewItem : public eng::Widget, public FrameCompatible {
  public:
    // Autoreleased; null when the widget cannot be initialised.
    static ShopViewItem* create();
    ~ShopViewItem() override;
    bool init() override;
    void onExit() override;

    // Builds the card; once per card.
    void setFrame(const eng::Rect& frame) override;
    // A bundle card that is no video card shows the bought overlay when the bundle is bought, its
    // price button otherwise.
    void updatePrice();
    // The price button: the start of a store purchase. With no store the purchase ends in the same
    // call: nothing is credited or reported and the input block it raised is released.
    void purchase();
    // The video button: after a watched "skin_mfzs" video, `applyReward("")`.
    void videoPurchase();
    // Adds the card's coins and tickets to the user, reporting each ("incentive_video"/"earned" for
    // an empty source, else the source/"purchase"), and stores the user, even when nothing was added.
    void applyReward(const std::string& source);

    eng::Color4F cardColor{1, 1, 1, 1};
    std::string pictureName;
    // Not owned; its amounts replace the card's own.
    BundleDescriptor* bundle = nullptr;
    bool video = false;
    int coins = 0;
    int tickets = 0;
    float cornerRadius = 0.0f;

    // Made by `setFrame` (children of the card or of its mask), or null.
    MaskedView* mask = nullptr;
    TextMaskedButtonWithBackground* priceButton = nullptr;
    IconSpriteMaskedButtonWithBackground* videoButton = nullptr;
    BackgroundColorView* boughtOverlay = nullptr;
    ElementCountView* coinCount = nullptr;
    ElementCountView* ticketCount = nullptr;
    eng::Node* picture = nullptr;

  private:
    void layoutPackCounts(float W, float H);
    // The stripes, title, character and plus sign; the counts beside them.
    void layoutBundle(float W, float H, float stripTop);
};
