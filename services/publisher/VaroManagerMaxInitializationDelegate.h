#pragma once

// Told by the publisher bridge when the ad mediation has initialised and when a consent popup has
// hidden (the splash scene, during the launch). Main thread only.
class VaroManagerMaxInitializationDelegate {
  public:
    virtual ~VaroManagerMaxInitializationDelegate() = default;
    virtual void varoManagerMaxDidInitialize(bool flag) = 0;
    virtual void varoManagerMaxDidFinishGDPR() = 0;
};
