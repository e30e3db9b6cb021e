#pragma once

#include <cstdint>

using ThemeType = int32_t;
