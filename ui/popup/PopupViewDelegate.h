#pragma once

class PopupView;

// Told when a popup starts and ends its show and hide; every operation does nothing by default.
class PopupViewDelegate {
  public:
    virtual ~PopupViewDelegate() = default;
    virtual void popupViewWillHide(PopupView* popup) { (void)popup; }
    virtual void popupViewWillShow(PopupView* popup) { (void)popup; }
    virtual void popupViewDidShow(PopupView* popup) { (void)popup; }
    virtual void popupViewDidHide(PopupView* popup) { (void)popup; }
};
