#pragma once

class WorldIntroductionCinematicView;

// Told once when a world introduction has ended; the view then removes itself.
class WorldIntroductionCinematicViewDelegate {
  public:
    virtual ~WorldIntroductionCinematicViewDelegate() = default;
    virtual void worldIntroductionCinematicViewDidHide(WorldIntroductionCinematicView* view) = 0;
};
