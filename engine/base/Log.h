#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

// printf-style log line to standard error (a line end is added). Thread-safe.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Collects every line logged while it lives (lines still go to standard error unless `quiet`).
// Tests use it to assert on exact log lines. Captures nest: every live capture sees each line.
class LogCapture {
public:
    explicit LogCapture(bool quiet = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    // Lines that contain `fragment`.
    size_t count(const std::string& fragment) const;
    bool contains(const std::string& fragment) const { return count(fragment) > 0; }
    void clear();

private:
    friend void logLine(const std::string& line);
    bool quiet_;
    std::vector<std::string> lines_;
};

// Writes one finished line (no formatting); used by `log`.
void logLine(const std::string& line);

}  // namespace eng
