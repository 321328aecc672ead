#pragma once

#include <QPoint>

class QWidget;

namespace buttons {

// The program's one rule for the keys every window shares, installed once for the
// application before its first window (the first button made installs it too):
// - Return: a control with a Return of its own (a command button, a link, a list
//   whose entries open on a double click) claims it; the window's default button
//   takes Return only from a text box or another control without one. A focused
//   push or tool button of the toolkit presses itself; a push button is never an
//   automatic default (only a dialog button box's buttons may be).
// - The Menu key and Shift+F10 open the context menu of the control that has the
//   focus, at that control (its current entry, else its middle); a control without
//   a menu of its own passes the request on to its window's menu.
void installKeyboardPolicy();

// Opens the context menu of a control as the Menu key does.
void openContextMenuByKey(QWidget* control);

// Where a context menu opens: at the control while one is opened from the keyboard
// or by an assistive tool, else under the mouse.
QPoint popupPoint();

// Whether a window is blocked by a modal window at the moment, so that a click on
// it does nothing: a modal window is shown that is neither the window itself nor
// one it opened.
bool blockedByModalWindow(const QWidget* widget);

}  // namespace buttons
