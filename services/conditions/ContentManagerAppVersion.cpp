/*
 * Splits a version text into numbers and orders two versions by the first position where they
 * differ. Both public tests rest on the same private comparison, so they cannot contradict each
 * other.
 */
#include "services/conditions/ContentManagerAppVersion.h"

#include <algorithm>
#include <cstdlib>

std::shared_ptr<ContentManagerAppVersion> ContentManagerAppVersion::create(const std::string& text) {
    auto version = std::make_shared<ContentManagerAppVersion>();
    version->text = text;
    size_t start = 0;
    while (true) {
        size_t dot = text.find('.', start);
        std::string part = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // An empty part gives 0, so "1." becomes 1 and 0, and an empty text still yields one
        // number. Conversion stops at the first non-digit: "10b" gives 10.
        version->numbers.push_back(static_cast<int32_t>(std::atoi(part.c_str())));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return version;
}

int32_t ContentManagerAppVersion::numberWithIndex(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= numbers.size()) return 0;
    return numbers[static_cast<size_t>(index)];
}

int ContentManagerAppVersion::compare(const ContentManagerAppVersion& other) const {
    const size_t length = std::max(numbers.size(), other.numbers.size());
    for (size_t i = 0; i < length; ++i) {
        int32_t mine = numberWithIndex(static_cast<int32_t>(i));
        int32_t theirs = other.numberWithIndex(static_cast<int32_t>(i));
        // For 1.9 against 1.10 the first position ties and 9 against 10 gives -1.
        if (mine != theirs) return mine > theirs ? 1 : -1;
    }
    return 0;
}

bool ContentManagerAppVersion::isHigherThanVersion(const ContentManagerAppVersion& other) const {
    return compare(other) > 0;
}

bool ContentManagerAppVersion::isEqualToVersion(const ContentManagerAppVersion& other) const {
    return compare(other) == 0;
}
