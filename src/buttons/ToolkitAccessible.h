#pragma once

namespace buttons {

// Lets assistive tools work the toolkit's own controls as the mouse does:
// - push, check and option buttons: their press and toggle actions click the button
//   (so the handlers of its click run, and a check box or option button changes as
//   by the mouse);
// - drop-down lists: named by their label (their accessible name, else the label
//   whose buddy they are), with the entry they show as their value;
// and a control on a window that a modal window blocks takes no action. Safe to
// call any number of times.
void installToolkitAccessibility();

}  // namespace buttons
