#pragma once

#include "app/common/PopupTitle.h"
#include "ui/popup/PopupView.h"

#include <string>

class ConnectItem;

// The connect page: a card popup listing the publisher's pages on four social networks and its
// website (`ConnectPages`, read at each build), one row each; a tap on a row hands its address to the
// engine application's open-URL and the page stays open. It opens no native ad. The settings
// popup's connect row is its only opener, and nothing creates that row.
//
// Shown on top (z-order 1000). The five rows are always present: children of the content
// container, with non-owning pointers here.
class ConnectView : public PopupView {
  public:
    // Autoreleased; null when the popup base cannot initialise.
    static ConnectView* create();
    bool init() override;

    // A row titled `text` in ASCII capitals with the picture `icon`, opening `address`; in the
    // content container, its tap bound to `buttonAction`.
    ConnectItem* addItem(const std::string& text, const std::string& icon, const std::string& address);
    // A tap on a row; `sender` is the row's button. A sender of no other row counts as the website.
    void buttonAction(eng::Ref* sender);

    void setTheme(Theme* theme) override;
    float layoutContent(float width) override;

    PopupTitle title;
    ConnectItem* facebookItem = nullptr;
    ConnectItem* instagramItem = nullptr;
    ConnectItem* websiteItem = nullptr;
    ConnectItem* twitterItem = nullptr;
    ConnectItem* youtubeItem = nullptr;
};
