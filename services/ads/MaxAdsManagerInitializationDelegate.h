#pragma once

// Told by the ad mediation's platform binding that the mediation has finished initialising.
class MaxAdsManagerInitializationDelegate {
  public:
    virtual ~MaxAdsManagerInitializationDelegate() = default;
    virtual void maxAdsDidInitialize() = 0;
};
