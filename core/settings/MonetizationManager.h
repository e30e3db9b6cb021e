#pragma once

// The publisher bridge's ad switches, as the settings see them. The settings hold a non-owning
// pointer set by the launch sequence.
class MonetizationManager {
  public:
    virtual void setDisableBanner(bool disabled) = 0;
    virtual void setDisableInterstitials(bool disabled) = 0;
    virtual void setDisableRewarded(bool disabled) = 0;
    virtual void setDisableCrossPromo(bool disabled) = 0;

  protected:
    virtual ~MonetizationManager() = default;
};
