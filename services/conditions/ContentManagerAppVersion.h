#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// An application version text ("1.10.2") and its numbers.
class ContentManagerAppVersion {
  public:
    // Splits the text at "."; each part goes through the C library's decimal conversion (a part that
    // is not a number gives 0).
    static std::shared_ptr<ContentManagerAppVersion> create(const std::string& text);

    // The number at the index; 0 outside the numbers (negative indices included).
    int32_t numberWithIndex(int32_t index) const;
    // Compared position by position, a missing position counting as 0: 1.10 is higher than 1.9,
    // 2 equals 2.0.0.
    bool isHigherThanVersion(const ContentManagerAppVersion& other) const;
    bool isEqualToVersion(const ContentManagerAppVersion& other) const;

    std::string text;
    std::vector<int32_t> numbers;

  private:
    // The first differing position: <0, 0 or >0 like a comparison.
    int compare(const ContentManagerAppVersion& other) const;
};
