/*
 * Computes intervals between dates and formats them, with dates held as whole seconds since the
 * epoch. Intervals go through one difference helper, the day-based ones after moving the older
 * date back to local midnight. Formatting breaks a date into local or GMT fields and then shares
 * one formatter.
 */
#include "core/utils/ApplicationUtils.h"

#include <ctime>

namespace {

// Room for a formatted date: 99 characters and the terminating zero.
constexpr size_t kDateTextCapacity = 100;

time_t toTimeT(const int64_t& date) {
    return static_cast<time_t>(date);
}

double difference(int64_t later, int64_t earlier) {
    return std::difftime(toTimeT(later), toTimeT(earlier));
}

// A date at 15:42:10 goes back 56530 seconds on a day without a clock change. mktime reads the
// cleared fields as local time again.
int64_t localMidnightOf(const int64_t& date) {
    time_t t = toTimeT(date);
    std::tm parts{};
    localtime_r(&t, &parts);
    parts.tm_sec = 0;
    parts.tm_min = 0;
    parts.tm_hour = 0;
    // tm_isdst stays as the conversion gave it for the date itself.
    return static_cast<int64_t>(std::mktime(&parts));
}

std::string format(const std::tm& parts, const std::string& pattern) {
    // An empty pattern selects the fixed asctime layout, which ends with a line feed.
    if (pattern.empty()) {
        char text[64];
        return asctime_r(&parts, text) ? std::string(text) : std::string();
    }
    char text[kDateTextCapacity];
    // strftime answers 0 when the text does not fit, and the buffer is then unspecified; taking
    // exactly the written length gives an empty string.
    size_t written = std::strftime(text, sizeof text, pattern.c_str(), &parts);
    return std::string(text, written);
}

}  // namespace

int64_t ApplicationUtils::getCurrentTime() {
    return static_cast<int64_t>(std::time(nullptr));
}

double ApplicationUtils::timeIntervalSinceDate(const int64_t& date) {
    return difference(getCurrentTime(), date);
}

double ApplicationUtils::timeIntervalSinceNow(const int64_t& date) {
    // The sign is opposite to timeIntervalSinceDate: with now at 1000, a date of 900 gives -100
    // here and 100 there.
    return difference(date, getCurrentTime());
}

double ApplicationUtils::timeIntervalBetweenOldAndRecentDate(const int64_t& oldDate,
                                                             const int64_t& recentDate) {
    return difference(recentDate, oldDate);
}

double ApplicationUtils::timeIntervalSinceDateAtBeginOfDay(const int64_t& date) {
    return difference(getCurrentTime(), localMidnightOf(date));
}

double ApplicationUtils::timeIntervalBetweenOldDateAtBeginOfDayAndRecentDate(const int64_t& oldDate,
                                                                             const int64_t& recentDate) {
    // From 23:00 to 01:00 the next day gives 90000 seconds, not 7200, because counting starts at
    // the older date's midnight.
    return difference(recentDate, localMidnightOf(oldDate));
}

std::string ApplicationUtils::toLocalTimeString(const int64_t& date, const std::string& pattern) {
    time_t t = toTimeT(date);
    std::tm parts{};
    if (!localtime_r(&t, &parts)) return std::string();
    return format(parts, pattern);
}

std::string ApplicationUtils::toGMTTimeString(const int64_t& date, const std::string& pattern) {
    time_t t = toTimeT(date);
    std::tm parts{};
    if (!gmtime_r(&t, &parts)) return std::string();
    return format(parts, pattern);
}

int32_t ApplicationUtils::getTimezoneOffset() {
    time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    // tm_gmtoff is local minus UTC (east of Greenwich positive).
    return static_cast<int32_t>(-parts.tm_gmtoff);
}

int64_t ApplicationUtils::convertToLocalTime(const int64_t& date) {
    // Two hours east of Greenwich the offset is -7200, so this adds 7200. The result is meant for
    // GMT formatting; local formatting would apply the shift twice.
    return date - getTimezoneOffset();
}
