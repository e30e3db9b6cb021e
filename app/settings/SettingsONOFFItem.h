#pragma once

#include "app/settings/SettingsItem.h"

// A switch row of the settings popup: its icon is the built-in tick, shown exactly while the row
// is on. Off when created.
class SettingsONOFFItem : public SettingsItem {
  public:
    // Autoreleased; null when the row cannot be initialised.
    static SettingsONOFFItem* create();
    // The row, then its tick icon (hidden).
    bool init() override;

    void setOn(bool on);

    bool on = false;
};
