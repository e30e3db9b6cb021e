/*
 * Turns the game's tracking calls into events and passes them to the attached sink. The
 * `trackEvent` overloads and the economy report end in `report`, the level calls in `reportLevel`,
 * and these two alone test the sink and the consent. The test is made afresh on each call, so an
 * event raised before consent is given is dropped, not sent later.
 */
#include "services/analytics/AnalyticsSink.h"
#include "services/analytics/PlayerBalanceProvider.h"
#include "services/consent/GDPRManager.h"
#include "services/publisher/VaroManager.h"

// The bridge's analytics reports. No analytics service exists on this platform: each report goes
// to the attached sink (none by default) and nowhere else; nothing is stored or drawn.

namespace {

// Takes the map by value so that its values can be moved out; the keys are copied. The list keeps
// the order in which the map is walked.
AnalyticsEvent::Parameters inKeyOrder(eng::ValueMap map) {
    AnalyticsEvent::Parameters parameters;
    parameters.reserve(map.size());
    for (auto& [key, value] : map) parameters.emplace_back(key, std::move(value));
    return parameters;
}

}  // namespace

void VaroManager::report(const AnalyticsEvent& event) {
    if (sink_ && consent().analyticsEnabled) sink_->analyticsEvent(event);
}

void VaroManager::reportLevel(AnalyticsLevelEvent kind, LevelDescriptor* level) {
    if (sink_ && consent().analyticsEnabled) sink_->analyticsLevelEvent(kind, level);
}

void VaroManager::trackEvent(const std::string& name) {
    report({name, {}, std::nullopt, std::nullopt});
}

void VaroManager::trackEvent(const std::string& name, uint32_t value) {
    report({name, {}, value, std::nullopt});
}

void VaroManager::trackEvent(const std::string& name, eng::ValueMap parameters) {
    report({name, inKeyOrder(std::move(parameters)), std::nullopt, std::nullopt});
}

void VaroManager::trackEvent(const std::string& name, eng::ValueMap parameters, uint32_t flags) {
    // The fields are name, parameters, value and flags, so the number goes fourth here; placed
    // third it would be reported as the event's value.
    report({name, inKeyOrder(std::move(parameters)), std::nullopt, flags});
}

void VaroManager::trackGameEconomyEvent(const std::string& context, const std::string& transactionType,
                                        const std::string& itemName, int32_t itemQuantity,
                                        const std::string& gameMode, const std::string& gameSubmode,
                                        int32_t playerLevel, int32_t operationId, int32_t lifetimeStars) {
    AnalyticsEvent event{GAME_ECONOMY_EVENT, {}, std::nullopt, std::nullopt};
    auto& p = event.parameters;
    p.emplace_back("context", context);
    p.emplace_back("transaction_type", transactionType);
    p.emplace_back("item_name", itemName);
    p.emplace_back("item_quantity", static_cast<int>(itemQuantity));
    // The balances are read at this moment, so they include the transaction only if the caller has
    // already booked it. Without a provider both are reported as 0.
    p.emplace_back("cash_balance", balance_ ? balance_->coinBalance() : 0);
    p.emplace_back("ticket_balance", balance_ ? balance_->ticketBalance() : 0);
    // An empty text or a negative number means "not known" and leaves the parameter out, while 0
    // is a real value: a `playerLevel` of -1 is omitted, 0 is sent.
    if (!gameMode.empty()) p.emplace_back("game_mode", gameMode);
    if (!gameSubmode.empty()) p.emplace_back("game_submode", gameSubmode);
    if (playerLevel >= 0) p.emplace_back("player_level", static_cast<int>(playerLevel));
    if (operationId >= 0) p.emplace_back("operation_id", static_cast<int>(operationId));
    if (lifetimeStars >= 0) p.emplace_back("lifetime_stars", static_cast<int>(lifetimeStars));
    report(event);
}

void VaroManager::trackOpenLevel(LevelDescriptor* level) {
    reportLevel(AnalyticsLevelEvent::Opened, level);
}

void VaroManager::trackCompleteLevel(LevelDescriptor* level) {
    reportLevel(AnalyticsLevelEvent::Completed, level);
}

void VaroManager::trackFailLevel(LevelDescriptor* level) {
    reportLevel(AnalyticsLevelEvent::Failed, level);
}
