// The remote ad-frequency configuration: the publisher bridge's seven keys over the launch
// defaults of the interstitial pacing.
#include "app/home/MainScreenScene.h"

#include "core/settings/SettingsManager.h"
#include "services/conditions/ContentManagerCondition.h"
#include "services/conditions/ContentManagerConditionList.h"
#include "services/publisher/VaroManager.h"

#include <cctype>
#include <climits>
#include <cstdint>

namespace {

constexpr int32_t kListExpiry = 3600;

// The decimal number of the text's leading digits, after blanks and one sign; 0 without digits. The
// text comes from outside: a run of digits beyond the int range is clamped to it.
int32_t leadingNumber(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX) return negative ? INT_MIN : INT_MAX;
    }
    return static_cast<int32_t>(negative ? -value : value);
}

// A start position: k levels free of the interstitial store k − 1; 0 or less keeps the default.
void applyStart(const std::string& text, int32_t& start) {
    if (text.empty()) return;
    const int64_t position = static_cast<int64_t>(leadingNumber(text)) - 1;
    if (position >= 0) start = static_cast<int32_t>(position);
}

// An override list from a seconds and a count key (-1 where empty); both unset changes nothing.
void applyFrequency(const std::string& secondsText, const std::string& countText, const char* name,
                    std::shared_ptr<AdConditionList>& slot) {
    const int32_t seconds = secondsText.empty() ? -1 : leadingNumber(secondsText);
    const int32_t count = countText.empty() ? -1 : leadingNumber(countText);
    if (seconds >= 0 || count >= 0) {
        auto list = std::make_shared<ContentManagerConditionList>();
        if (seconds == 0 && count == 0) {
            list->setConditions({}, kListExpiry, true);
        } else if (seconds >= 1 && count >= 1) {
            list->setConditions({ContentManagerCondition::createWithCounterOrDelay(count, seconds)}, kListExpiry);
        } else if (seconds >= 1) {
            list->setConditions({ContentManagerCondition::createWithDelay(seconds)}, kListExpiry);
        } else if (count >= 1) {
            list->setConditions({ContentManagerCondition::createWithCounter(count)}, kListExpiry);
        }
        // Otherwise (one 0, the other unset) the list stays without conditions: it answers no.
        slot = list;
    }
    if (auto list = std::dynamic_pointer_cast<ContentManagerConditionList>(slot)) list->placementName = name;
}

}  // namespace

void MainScreenScene::checkVaroConfiguration() {
    VaroManager* bridge = VaroManager::sharedInstance();
    SettingsManager* settings = SettingsManager::sharedInstance();
    const std::string experiment = bridge->configurationVariableForKey("ab_experiment_name");
    if (!experiment.empty()) bridge->trackEvent("ab_cohort", eng::ValueMap{{"value", eng::Value(experiment)}});
    const std::string resetStart = bridge->configurationVariableForKey("ad_reset_start");
    const std::string resetSeconds = bridge->configurationVariableForKey("ad_reset_frequency_seconds");
    const std::string resetCount = bridge->configurationVariableForKey("ad_reset_frequency_count");
    const std::string completeStart = bridge->configurationVariableForKey("ad_complete_start");
    const std::string completeSeconds = bridge->configurationVariableForKey("ad_complete_frequency_seconds");
    const std::string completeCount = bridge->configurationVariableForKey("ad_complete_frequency_count");
    applyStart(resetStart, settings->lastLevelWithoutResetAd);
    applyStart(completeStart, settings->lastLevelWithoutCompleteAd);
    applyFrequency(resetSeconds, resetCount, "testResetCondition", settings->resetTestConditionList);
    applyFrequency(completeSeconds, completeCount, "testCompleteCondition", settings->completeTestConditionList);
}
