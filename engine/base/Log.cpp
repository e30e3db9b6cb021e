/*
 * Formats log lines, hands each to the live captures and prints it unless one of them is quiet.
 * log() formats without the lock, then logLine() delivers under it. That one mutex guards both the
 * capture list and every capture's lines, so a test can read a capture while other threads log.
 */
#include "engine/base/Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace eng {

namespace {

std::mutex& logMutex() {
    // Never freed, so logging still works while static objects are being destroyed.
    static auto* m = new std::mutex();
    return *m;
}

std::vector<LogCapture*>& captures() {
    static auto* c = new std::vector<LogCapture*>();
    return *c;
}

}  // namespace

void log(const char* format, ...) {
    char small[512];
    va_list args;
    va_start(args, format);
    va_list copy;
    // The first vsnprintf uses up args; a second pass needs its own copy.
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    std::string line;
    if (n < 0) {
        line = format;
    } else if (static_cast<size_t>(n) < sizeof small) {
        // n leaves out the terminator: 511 characters fit in the buffer, 512 take the second pass.
        line.assign(small, static_cast<size_t>(n));
    } else {
        // One extra byte for the terminator, trimmed off again below.
        line.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(line.data(), line.size(), format, copy);
        line.resize(static_cast<size_t>(n));
    }
    va_end(copy);
    logLine(line);
}

void logLine(const std::string& line) {
    std::lock_guard<std::mutex> lock(logMutex());
    bool print = true;
    for (LogCapture* c : captures()) {
        c->lines_.push_back(line);
        // No early exit: later captures must still receive the line.
        if (c->quiet_) print = false;
    }
    if (print) std::fprintf(stderr, "%s\n", line.c_str());
}

LogCapture::LogCapture(bool quiet) : quiet_(quiet) {
    std::lock_guard<std::mutex> lock(logMutex());
    captures().push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard<std::mutex> lock(logMutex());
    auto& c = captures();
    // Without this, logLine() would write through a dangling pointer.
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(logMutex());
    return lines_;
}

size_t LogCapture::count(const std::string& fragment) const {
    std::lock_guard<std::mutex> lock(logMutex());
    return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& l) {
        return l.find(fragment) != std::string::npos;
    }));
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(logMutex());
    lines_.clear();
}

}  // namespace eng
