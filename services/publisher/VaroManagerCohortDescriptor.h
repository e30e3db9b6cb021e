#pragma once

#include <cstdint>
#include <memory>
#include <string>

// A remote cohort of the publisher's services: its number and name. Nothing on this platform
// receives cohorts.
struct VaroManagerCohortDescriptor {
    int32_t number = 0;
    std::string name;

    static std::unique_ptr<VaroManagerCohortDescriptor> create(const std::string& name, int32_t number);
};
