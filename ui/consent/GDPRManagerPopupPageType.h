#pragma once

#include <cstdint>

// The four pages of the consent popup; a page's type selects its layout and its buttons' actions.
enum GDPRManagerPopupPageType : int32_t {
    // First-run page: title and description.
    GDPRManagerPopupPageTypeMain = 0,
    // The data use, in three ticked points.
    GDPRManagerPopupPageTypeExplanation = 1,
    // Shown when the settings page is confirmed with a consent off.
    GDPRManagerPopupPageTypeWarning = 2,
    // The two switches, the partner lists and the privacy-policy lines.
    GDPRManagerPopupPageTypeSettings = 3,
};
