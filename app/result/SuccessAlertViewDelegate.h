#pragma once

class SuccessAlertView;

// The owner of a level-complete panel (the level, mini-game and operation scenes). The panel asks
// on the first tap of each showing whether to hold the action until an interstitial or rate prompt
// has finished, and hands over the action it applies.
class SuccessAlertViewDelegate {
  public:
    virtual ~SuccessAlertViewDelegate() = default;

    // Never sent by the panel.
    virtual void successAlertViewDidGet3Stars(SuccessAlertView* view) { (void)view; }
    // True: the panel holds the action until the ad or prompt reports its end.
    virtual bool successAlertViewShouldDelayIndex(SuccessAlertView* view) = 0;
    // The panel stays visible; the owner leaves.
    virtual void successAlertViewQuit(SuccessAlertView* view) = 0;
    // The panel hides right after these two.
    virtual void successAlertViewNext(SuccessAlertView* view) = 0;
    virtual void successAlertViewRestart(SuccessAlertView* view) = 0;
    // A popup whose delegate is the panel has shown / will hide (none is given the panel).
    virtual void successAlertViewStopGameView(SuccessAlertView* view) { (void)view; }
    virtual void successAlertViewStartGameView(SuccessAlertView* view) { (void)view; }
    // Once per showing, when the buttons have arrived.
    virtual void successAlertViewDidShow(SuccessAlertView* view) { (void)view; }
    // When the experience bar has filled (only a user with a next unlockable has one).
    virtual void successAlertViewCheckXP(SuccessAlertView* view) { (void)view; }
};
