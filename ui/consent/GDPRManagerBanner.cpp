/*
 * Builds a full-width strip with a localized consent text, hangs it below the top padding and
 * toggles its visibility as consent changes. The label is made first, since its wrapped height
 * decides the strip's height and so the placement of the rest. The initial visibility is set when
 * the banner is added to a scene; afterwards the listener for the settings notification keeps it
 * current. A tap is passed on to the publisher bridge.
 */
#include "ui/consent/GDPRManagerBanner.h"

#include "core/colors/ColorManager.h"
#include "core/localization/LocalizationManager.h"
#include "core/metrics/DeviceInfo.h"
#include "core/metrics/ScreenManager.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "engine/event/EventDispatcher.h"
#include "engine/text/Label.h"
#include "services/consent/GDPRManager.h"
#include "services/publisher/VaroManager.h"
#include "ui/views/BackgroundColorView.h"

GDPRManagerBanner* GDPRManagerBanner::create() {
    return eng::createAutoreleased<GDPRManagerBanner>();
}

GDPRManagerBanner::~GDPRManagerBanner() {
    // The listener's callback captures this banner, so it must not outlive it. The pointer is
    // still null if building stopped before registration.
    if (settingsListener) eng::EventDispatcher::instance()->removeEventListener(settingsListener);
}

bool GDPRManagerBanner::init() {
    if (!eng::Widget::init()) return false;
    setTouchEnabled(true);
    setSwallowTouches(true);

    ScreenManager* screen = ScreenManager::sharedInstance();
    const eng::Size s = DeviceInfo::getInstance()->visibleSize;
    const float inset = screen->convertFloat(4, 1);

    auto* background = BackgroundColorView::create();
    if (!background) return false;
    background->fillColor = Utils::ColorManager::colorForHex("dddddd");
    addChild(background);

    const std::string text =
        LocalizationManager::sharedInstance()->getLocalizedString("banner.description", "gdpr");
    // The width is fixed at the screen's less both insets, while the height of 0 leaves it to the
    // wrapped text.
    auto* label = eng::Label::createWithSystemFont(text, "sans-serif-light", screen->convertFloat(10, 1),
                                                   eng::Size(s.width - 2 * inset, 0),
                                                   eng::TextHAlignment::Center, eng::TextVAlignment::Top);
    if (!label) return false;
    label->setTextColor(eng::Color4B(0, 0, 0, 255));
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    addChild(label);

    // A label 24 high with an inset of 4 makes a strip of 24 + 2 × 4 = 32.
    const float height = label->contentSize().height + 2 * inset;
    setContentSize(eng::Size(s.width, height));
    // Anchored at the middle of its top edge, so longer text makes the strip grow downwards from
    // the padding.
    setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    setPosition(eng::Vec2(s.width / 2, s.height - ApplicationUtils::getTopPadding()));
    background->setFrame(eng::Rect(0, height, s.width, height));
    label->setPosition(eng::Vec2(s.width / 2, height / 2));

    addClickEventListener([this](eng::Ref* sender) { OnButtonClicked(sender); });
    settingsListener = eng::EventDispatcher::instance()->addCustomEventListener(
        GDPRManager::DID_UPDATE_SETTINGS_NOTIFICATION, [this](eng::EventCustom*) {
            // The banner is hidden rather than removed, so a later change of consent can bring it
            // back.
            setVisible(GDPRManager::sharedInstance()->shouldDisplayContentNotGrantedBanner());
        });
    return true;
}

void GDPRManagerBanner::OnButtonClicked(eng::Ref*) {
    VaroManager::sharedInstance()->showGDPRSettings();
}

void GDPRManagerBanner::addNotGrantedBannerToScene(GDPRManager& manager, eng::Scene* scene) {
    if (!scene) return;
    GDPRManagerBanner* banner = GDPRManagerBanner::create();
    if (!banner) {
        eng::log("GDPRManager: the consent banner could not be built");
        return;
    }
    scene->addChild(banner, 500);
    // The height is recorded even when the banner starts out hidden.
    manager.bannerHeight = banner->contentSize().height;
    banner->setVisible(manager.shouldDisplayContentNotGrantedBanner());
}
