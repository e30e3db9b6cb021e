/*
 * Builds a cohort on the heap from a name and a number and hands sole ownership to the caller.
 */
#include "services/publisher/VaroManagerCohortDescriptor.h"

std::unique_ptr<VaroManagerCohortDescriptor> VaroManagerCohortDescriptor::create(const std::string& name,
                                                                                 int32_t number) {
    auto cohort = std::make_unique<VaroManagerCohortDescriptor>();
    cohort->number = number;
    cohort->name = name;
    return cohort;
}
