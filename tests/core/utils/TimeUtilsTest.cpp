#include "core/utils/ApplicationUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Runs each test in a fixed time zone and puts the old one back afterwards.
class TimeUtils : public ::testing::Test {
  protected:
    void useZone(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }
    void SetUp() override {
        const char* old = std::getenv("TZ");
        hadZone_ = old != nullptr;
        if (old) oldZone_ = old;
        useZone("CST-8");  // UTC+8, no daylight saving
    }
    void TearDown() override {
        if (hadZone_) {
            setenv("TZ", oldZone_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    // A UTC wall-clock moment as seconds since the epoch.
    static int64_t utc(int year, int month, int day, int hour, int minute, int second) {
        std::tm parts{};
        parts.tm_year = year - 1900;
        parts.tm_mon = month - 1;
        parts.tm_mday = day;
        parts.tm_hour = hour;
        parts.tm_min = minute;
        parts.tm_sec = second;
        return static_cast<int64_t>(timegm(&parts));
    }

  private:
    bool hadZone_ = false;
    std::string oldZone_;
};

TEST_F(TimeUtils, IntervalsFollowTheirSignRules) {
    const int64_t now = ApplicationUtils::getCurrentTime();
    const int64_t future = now + 1000;
    const int64_t past = now - 500;
    // The clock may tick between two readings.
    EXPECT_NEAR(ApplicationUtils::timeIntervalSinceDate(future), -1000.0, 2.0);
    EXPECT_NEAR(ApplicationUtils::timeIntervalSinceNow(future), 1000.0, 2.0);
    EXPECT_NEAR(ApplicationUtils::timeIntervalSinceDate(past), 500.0, 2.0);
    EXPECT_NEAR(ApplicationUtils::timeIntervalSinceNow(past), -500.0, 2.0);
    EXPECT_EQ(ApplicationUtils::timeIntervalBetweenOldAndRecentDate(past, future), 1500.0);
    EXPECT_EQ(ApplicationUtils::timeIntervalBetweenOldAndRecentDate(future, past), -1500.0);
}

TEST_F(TimeUtils, IntervalsFromTheStartOfTheLocalDay) {
    struct Case {
        const char* zone;
        int64_t oldDate;
        int64_t recentDate;
        double fromMidnight;
        double plain;
    };
    const Case cases[] = {
        // 23:59 local, then 00:01 local the next day (UTC+8 is 8 hours ahead of UTC).
        {"CST-8", utc(2024, 3, 10, 15, 59, 0), utc(2024, 3, 10, 16, 1, 0), 86460.0, 120.0},
        // The same wall-clock moments in UTC.
        {"UTC0", utc(2024, 3, 10, 23, 59, 0), utc(2024, 3, 11, 0, 1, 0), 86460.0, 120.0},
        // Exactly at local midnight (00:00 in UTC+8 is 16:00 UTC the day before).
        {"CST-8", utc(2024, 3, 9, 16, 0, 0), utc(2024, 3, 9, 16, 0, 0), 0.0, 0.0},
        // Noon on the day clocks spring forward in New York: midnight is rebuilt with the summer-time
        // flag of noon, one hour before the true midnight, so 12 hours rather than 11.
        {"EST5EDT,M3.2.0,M11.1.0", utc(2024, 3, 10, 16, 0, 0), utc(2024, 3, 10, 16, 0, 0), 43200.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.oldDate));
        useZone(c.zone);
        EXPECT_EQ(
            ApplicationUtils::timeIntervalBetweenOldDateAtBeginOfDayAndRecentDate(c.oldDate, c.recentDate),
            c.fromMidnight);
        EXPECT_EQ(ApplicationUtils::timeIntervalBetweenOldAndRecentDate(c.oldDate, c.recentDate), c.plain);
    }
}

TEST_F(TimeUtils, SinceStartOfDayCountsFromLocalMidnight) {
    const int64_t now = ApplicationUtils::getCurrentTime();
    // Local midnight of today in UTC+8.
    const int64_t midnight = (now + 28800) / 86400 * 86400 - 28800;
    EXPECT_NEAR(ApplicationUtils::timeIntervalSinceDateAtBeginOfDay(midnight),
                ApplicationUtils::timeIntervalSinceDate(midnight), 2.0);
    // Any moment of the same day gives the same interval.
    EXPECT_NEAR(ApplicationUtils::timeIntervalSinceDateAtBeginOfDay(midnight + 3600 * 5),
                ApplicationUtils::timeIntervalSinceDate(midnight), 2.0);
}

TEST_F(TimeUtils, DateTexts) {
    const std::string ninetyNine(99, 'x');
    const std::string hundred(100, 'x');
    struct Case {
        bool local;
        int64_t date;
        std::string format;
        std::string expected;
    };
    const Case cases[] = {
        {false, 0, "%F %T", "1970-01-01 00:00:00"},
        {false, 0, "", "Thu Jan  1 00:00:00 1970\n"},
        {false, utc(2024, 2, 29, 13, 5, 9), "%F %T", "2024-02-29 13:05:09"},
        {true, 0, "%F %T", "1970-01-01 08:00:00"},
        {true, 0, "", "Thu Jan  1 08:00:00 1970\n"},
        {false, 0, ninetyNine, ninetyNine},
        {false, 0, hundred, ""},
        {true, 0, hundred, ""},
        {false, 0, std::string(95, 'x') + "%Y", std::string(95, 'x') + "1970"},
        {false, 0, std::string(96, 'x') + "%Y", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const std::string text = c.local ? ApplicationUtils::toLocalTimeString(c.date, c.format)
                                         : ApplicationUtils::toGMTTimeString(c.date, c.format);
        EXPECT_EQ(text, c.expected);
    }
}

TEST_F(TimeUtils, TimezoneOffsetIsUtcMinusLocal) {
    struct Case {
        const char* zone;
        int32_t offset;
    };
    const Case cases[] = {{"CST-8", -28800}, {"UTC0", 0}, {"EST5", 18000}, {"IST-5:30", -19800}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        useZone(c.zone);
        EXPECT_EQ(ApplicationUtils::getTimezoneOffset(), c.offset);
        EXPECT_EQ(ApplicationUtils::convertToLocalTime(1000), 1000 - c.offset);
    }
}

TEST_F(TimeUtils, LocalTimeMatchesTheLocalDateText) {
    // The shifted date read as UTC shows the local wall clock.
    const int64_t date = utc(2024, 7, 1, 20, 30, 0);
    EXPECT_EQ(ApplicationUtils::toGMTTimeString(ApplicationUtils::convertToLocalTime(date), "%F %T"),
              ApplicationUtils::toLocalTimeString(date, "%F %T"));
    EXPECT_EQ(ApplicationUtils::toLocalTimeString(date, "%F %T"), "2024-07-02 04:30:00");
}

}  // namespace
