#pragma once

// The porting publisher's "load_msg" native ad that the shell's card popups open while they are
// built; the popup base closes it when the popup hides (unless a level result shows).
namespace LoadMessageAd {

// Asks the porting bridge for "load_msg" in a box as wide as the visible screen (W × H) and half
// as high, centred at (0.5 W, 0.3 W): the centre's height is taken from the width. No answer is
// read.
void open();
// The same ad under the level-complete panel: (W, 0.5 H, 0.5 W, 0.3 W) on screens whose H ÷ W is at
// least 1.78, else (W, 0.44 H, 0.5 W, 0.25 W).
void openUnderResultPanel();

}  // namespace LoadMessageAd
