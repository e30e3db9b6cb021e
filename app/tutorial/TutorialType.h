#pragma once

// The mechanic a tutorial card explains; 0 is none. Levels carry one (`LevelDescriptor::tutorialKind`).
enum TutorialType : int {
    TutorialTypeNone = 0,
    TutorialTypeShoot = 1,
    TutorialTypeGrenade = 2,
    TutorialTypeHostage = 3,
    TutorialTypeMission = 4,
    TutorialTypeBackfire = 5,
    TutorialTypeOperation = 6,
};
