#pragma once

class CharacterDescriptor;
class SwordDescriptor;
class Theme;

// Shows a skin or sword a gift has just granted without equipping it: the reward screens' character
// popup, a widget of a library above the model. That library registers its presenter at launch
// (`setShared`); until one is registered a gift's item is granted and stored but not shown, with
// one log line. Main thread only.
class GiftPresenter {
  public:
    virtual ~GiftPresenter() = default;

    // Presents the item on the running scene, styled with `theme`; `markedNew` shows it as new.
    virtual void presentCharacter(CharacterDescriptor* character, bool markedNew, Theme* theme) = 0;
    virtual void presentSword(SwordDescriptor* sword, bool markedNew, Theme* theme) = 0;

    // The registered presenter (not owned), or null.
    static GiftPresenter* shared();
    // Not owned: it must outlive its registration. Null unregisters.
    static void setShared(GiftPresenter* presenter);
};
