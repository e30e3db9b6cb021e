/*
 * Shows the time left until a start date, then until an end date, and finally a tick in place of
 * the text. Once started, it refreshes on every twentieth frame from the server-based date and
 * reports a change of state through a callback. Calling setFrame first is required, since it
 * creates the labels and a refresh without a time label does nothing. Font and colour are read
 * there too, so set them beforehand.
 */
#include "ui/timer/IntervalTimer.h"

#include "core/localization/LocalizationManager.h"
#include "core/utils/ApplicationUtils.h"
#include "core/views/IconSprite.h"
#include "engine/draw2d/Sprite.h"
#include "engine/text/Label.h"
#include "model/world/WorldManager.h"
#include "ui/buttons/ButtonLabels.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace {

// Truncated towards zero, held inside int (a date far off must not overflow the conversion).
int whole(double value) {
    // NaN would pass through the clamp, and converting it to int is undefined. Otherwise 3.9 gives
    // 3, -3.9 gives -3 and 1e12 gives INT_MAX.
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::clamp(std::trunc(value), double(INT_MIN), double(INT_MAX)));
}

// "%02i".
std::string twoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02i", value);
    return text;
}

eng::Label* makeLabel(const std::string& font, float size, float width, const eng::Color4F& colour) {
    // The blank text stands in until the first refresh; setFrame measures the label's height
    // before that.
    eng::Label* label = ApplicationUtils::createLabel(" ", font, size, eng::Size(width, 0),
                                                      eng::TextHAlignment::Center, eng::TextVAlignment::Top);
    if (!label) return nullptr;
    label->setTextColor(ButtonLabels::bytes(colour));
    label->setAnchorPoint(eng::Vec2(0.5f, 0));
    return label;
}

}  // namespace

IntervalTimer* IntervalTimer::create() {
    return eng::createAutoreleased<IntervalTimer>();
}

IntervalTimer::~IntervalTimer() = default;

bool IntervalTimer::init() {
    if (!eng::Node::init()) return false;
    fontName = "sans-serif-black";
    textColor = eng::Color4F(0, 0, 0, 1);
    return true;
}

void IntervalTimer::setFrame(const eng::Rect& frame) {
    FrameCompatible::setFrame(frame);
    setAnchorPoint(eng::Vec2(0, 1));
    setPosition(frame.origin);
    setContentSize(frame.size);

    // The labels are rebuilt with the new width and stay blank until the next refresh fills them.
    for (eng::Label** label : {&timeLabel, &statusLabel}) {
        if (!*label) continue;
        (*label)->removeFromParent();
        *label = nullptr;
    }
    const float w = frame.size.width, h = frame.size.height;
    timeLabel = makeLabel(fontName, fontSize, w, textColor);
    statusLabel = makeLabel(fontName, fontSize * 0.62f, w, textColor);
    if (!timeLabel || !statusLabel) return;
    addChild(timeLabel);
    addChild(statusLabel);
    const float th = timeLabel->contentSize().height, sh = statusLabel->contentSize().height;
    // Centres the two lines as one block. With h 100, th 40 and sh 25, y0 is 17.5: the time covers
    // 17.5 to 57.5 and the status, above it, 57.5 to 82.5.
    const float y0 = (h - (th + sh)) * 0.5f;
    timeLabel->setPosition(eng::Vec2(w * 0.5f, y0));
    statusLabel->setPosition(eng::Vec2(w * 0.5f, y0 + th));
}

void IntervalTimer::start() {
    // Makes the first state found a starting point, recorded without a callback. The zeroed
    // counter makes the very next frame refresh.
    firstState = true;
    frameCounter = 0;
    scheduleUpdate();
}

void IntervalTimer::stop() {
    unscheduleUpdate();
}

void IntervalTimer::update(float) {
    if (frameCounter == 0) updateTimer();
    // Counts 0 to 19 and wraps; at 60 frames a second that is a refresh every third of a second.
    frameCounter = frameCounter + 1 == 20 ? 0 : frameCounter + 1;
}

void IntervalTimer::updateTimer() {
    const int64_t now = WorldManager::sharedInstance()->currentDateBasedOnServerDate();
    // Without a positive date nothing changes, and the first state is still to be recorded.
    if (now <= 0 || !timeLabel) return;
    LocalizationManager* strings = LocalizationManager::sharedInstance();
    int newState;
    // The start belongs to the running interval and the end does not: with dates 100 and 200, 99
    // is Before, 100 and 199 are During, 200 is After.
    if (now < startDate) {
        if (statusLabel) statusLabel->setString(strings->getLocalizedStringUpperCase("timer.future"));
        timeLabel->setString(timeString(static_cast<double>(startDate - now)));
        newState = Before;
    } else if (now < endDate) {
        if (statusLabel) statusLabel->setString(strings->getLocalizedStringUpperCase("timer.progress"));
        timeLabel->setString(timeString(static_cast<double>(endDate - now)));
        newState = During;
    } else {
        timeLabel->setVisible(false);
        if (statusLabel) statusLabel->setVisible(false);
        // Made once; later refreshes in this state keep the same icon.
        if (!doneIcon) {
            doneIcon = IconSprite::iconWithType(IconSprite::IconViewTypeTick);
            if (doneIcon) {
                IconSprite::updateSpriteColor(textColor, doneIcon);
                addChild(doneIcon);
                const eng::Rect b = getBounds();
                // In a frame of 200 × 100 the tick is 65 on each side.
                const float side = std::min(b.size.width, b.size.height) * 0.65f;
                doneIcon->setContentSize(eng::Size(side, side));
                doneIcon->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
                doneIcon->setPosition(eng::Vec2(b.size.width * 0.5f, b.size.height * 0.5f));
            }
        }
        newState = After;
    }
    updateState(newState);
}

void IntervalTimer::updateState(int newState) {
    if (firstState) {
        firstState = false;
        state = newState;
        return;
    }
    if (newState == state) return;
    // Stored before the callback, so a listener reading the state sees the new one.
    state = newState;
    if (stateCallback) stateCallback(this);
}

std::string IntervalTimer::timeString(double seconds) {
    LocalizationManager* strings = LocalizationManager::sharedInstance();
    const int days = whole(seconds / 86400);
    std::string prefix;
    if (days >= 1) prefix = std::to_string(days) + strings->getLocalizedString("timer.day");
    const double rest = seconds - static_cast<double>(days) * 86400;
    if (rest < 3600) {
        const int minutes = whole(rest / 60);
        // Under an hour in all, minutes and seconds: 59 gives "0:59" and 3599 gives "59:59".
        if (days < 1) return std::to_string(minutes) + ":" + twoDigits(whole(rest) % 60);
        // A day or more with under an hour left over: 86700 seconds is one day and 300 seconds,
        // written as 1, 0 and 5 with the day and hour strings between them; these minutes are not
        // padded.
        return prefix + "0" + strings->getLocalizedString("timer.hour") + std::to_string(minutes);
    }
    const int hours = whole(rest / 3600);
    const int minutes = whole((rest - static_cast<double>(hours) * 3600) / 60);
    // Here minutes have two digits: 90061 seconds gives 1 day, 1 hour and "01", the last second
    // being dropped.
    return prefix + std::to_string(hours) + strings->getLocalizedString("timer.hour") + twoDigits(minutes);
}
