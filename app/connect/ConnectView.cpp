/*
 * Builds a popup with one row per page and opens the tapped row's address. Initialisation reads
 * the addresses once and stores each in its row, so a tap needs only to find the row whose button
 * sent it. Theme colours go to the rows separately from layout, which stacks the rows upwards and
 * puts the title above them. A row that could not be made is null and is skipped throughout.
 */
#include "app/connect/ConnectView.h"

#include "app/connect/ConnectItem.h"
#include "app/connect/ConnectPages.h"
#include "core/colors/ColorManager.h"
#include "core/localization/LocalizationManager.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "themes/level/Theme.h"
#include "ui/buttons/MaskedButtonWithBackground.h"
#include "ui/views/NodeWithTopPadding.h"

ConnectView* ConnectView::create() {
    return eng::createAutoreleased<ConnectView>();
}

bool ConnectView::init() {
    if (!PopupView::init()) return false;
    onTop = true;
    LocalizationManager* texts = LocalizationManager::sharedInstance();
    title = PopupTitle::create(this, texts->getLocalizedStringUpperCase("settings.connect"));

    const ConnectPages pages = ConnectPages::fromBuildAndEnvironment();
    facebookItem = addItem("Facebook", "facebook.png", pages.facebook);
    instagramItem = addItem("Instagram", "instagram.png", pages.instagram);
    twitterItem = addItem("Twitter", "twitter.png", pages.twitter);
    youtubeItem = addItem("Youtube", "youtube.png", pages.youtube);
    websiteItem = addItem(pages.publisherName, "website.png", pages.website);

    createQuit();
    return true;
}

ConnectItem* ConnectView::addItem(const std::string& text, const std::string& icon,
                                  const std::string& address) {
    ConnectItem* row = ConnectItem::create();
    if (!row) return nullptr;
    contentNode->addChild(row);
    // The callback holds a plain pointer to this popup, so a row must not be tapped after the
    // popup is gone.
    row->addTarget([this](eng::Ref* sender) { buttonAction(sender); });
    row->setTitle(ApplicationUtils::toAsciiUppercase(text));
    row->address = address;
    row->createIcon(icon);
    return row;
}

void ConnectView::buttonAction(eng::Ref* sender) {
    // The website row is the starting choice and is not compared in the loop; it stands when no
    // other button matches. It may itself be null, hence the test after the loop.
    ConnectItem* tapped = websiteItem;
    for (ConnectItem* row : {facebookItem, instagramItem, twitterItem, youtubeItem}) {
        if (row && sender == static_cast<eng::Ref*>(row->button)) {
            tapped = row;
            break;
        }
    }
    if (!tapped) return;
    eng::Application* application = eng::Application::instance();
    if (!application) {
        eng::log("ConnectView: no application object to open a page");
        return;
    }
    application->openURL(tapped->address);
}

void ConnectView::setTheme(Theme* newTheme) {
    // The base class goes first because the code below reads the theme member, not the argument.
    PopupView::setTheme(newTheme);
    if (!theme) return;
    const eng::Color4F pressed = Utils::ColorManager::colorForColorStruct(theme->backgroundColor);
    for (ConnectItem* row : {facebookItem, instagramItem, websiteItem, twitterItem, youtubeItem}) {
        if (!row) continue;
        row->button->setBackgroundColors(theme->buttonColor, pressed);
        // The button colours are set on the button at once, but this one reaches the text only
        // when the next layout makes a new label.
        row->setTitleColor(theme->menuTextColor);
    }
}

float ConnectView::layoutContent(float width) {
    float y = 0;
    // From the bottom: the website, then the networks; the page reads Twitter first from the top.
    for (ConnectItem* row : {websiteItem, youtubeItem, facebookItem, instagramItem, twitterItem}) {
        if (!row) continue;
        const float height = row->layoutWithWidth(width);
        row->setPosition(eng::Vec2(0, y));
        // Each row, the last included, adds a margin above itself. Five rows of 56 with a margin
        // of 10 bring y to 330, where the title starts.
        y += height + smallMargin;
    }
    const float t = title.layout(this, y, width);
    // Adds one more margin for the space above the title: with y = 330, a margin of 10 and a title
    // of 50, the content is 390 high.
    return y + smallMargin + t;
}
