#pragma once

#include "engine/core/Node.h"

#include <string>

class BackgroundColorView;
class Theme;
class MultiplayerAnimatedInfoMessage;

// Told once a message has closed.
class MultiplayerAnimatedInfoMessageListener {
  public:
    virtual ~MultiplayerAnimatedInfoMessageListener() = default;
    virtual void infoMessageDidHide(MultiplayerAnimatedInfoMessage* message) = 0;
};

// A short announcement over the running scene: a full-width band in a theme's colours opens, the
// text slides in from the left onto a stripe across it, stays one second, and the band closes.
// It takes no touches.
class MultiplayerAnimatedInfoMessage : public eng::Node {
  public:
    static MultiplayerAnimatedInfoMessage* create();
    bool init() override;

    void show(const std::string& text, const Theme& theme);
    void hide();

    // Not owned.
    MultiplayerAnimatedInfoMessageListener* hideListener = nullptr;
    BackgroundColorView* banner = nullptr;
};
