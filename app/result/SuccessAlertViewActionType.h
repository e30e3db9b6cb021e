#pragma once

// What a button of the level-complete panel does; one per button.
enum SuccessAlertViewActionType : int {
    SuccessAlertViewActionTypeNone = 0,
    SuccessAlertViewActionTypeNext = 1,
    SuccessAlertViewActionTypeQuit = 2,
    SuccessAlertViewActionTypeRestart = 3,
};
