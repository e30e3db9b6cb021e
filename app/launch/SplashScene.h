#pragma once

#include "engine/core/Scene.h"
#include "services/publisher/VaroManagerMaxInitializationDelegate.h"

namespace eng {
class EventListenerCustom;
}

// The first screen: the splash picture on white. A tenth of a second after it is built it starts
// the launch sequence; when the application has become active it hands over to the home scene
// (without a transition). Main thread only.
class SplashScene : public eng::Layer, public VaroManagerMaxInitializationDelegate {
  public:
    // A plain scene holding one splash layer, autoreleased.
    static eng::Scene* createScene();
    // Autoreleased; null when the layer cannot be initialised.
    static SplashScene* create();
    bool init() override;

    // The launch: the splash becomes the publisher bridge's initialisation delegate, then the
    // launch sequence runs.
    void initManagers(float dt);
    // Goes home, as the activation listener does.
    void createMainScrene();

    void varoManagerMaxDidInitialize(bool flag) override;
    void varoManagerMaxDidFinishGDPR() override;

    // The activation listener the last splash registered. It stays registered for the whole run
    // and does not use the splash; tests remove it between runs.
    static eng::EventListenerCustom* becameActiveListener;
};
