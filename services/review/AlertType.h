#pragma once

#include <cstdint>

// The question a rate-the-app alert shows: 0 the opening question; 1 and 2 the follow-up requests,
// which the rate manager handles alike. Any other value is answered by nothing.
using AlertType = int32_t;
constexpr AlertType AlertTypeOpeningQuestion = 0;
constexpr AlertType AlertTypeFirstRequest = 1;
constexpr AlertType AlertTypeSecondRequest = 2;
