#pragma once

#include "core/MouseButtonCodes.h"

#include <Qt>

class QKeyEvent;

namespace buttons {

// The Windows virtual-key codes the key handlers take (KeyDown, KeyUp) and
// virtualKeyCode gives. Digits and letters are their own upper-case character
// codes ('0'..'9', 'A'..'Z'); the numeric keypad's digits run from kKeyNumpad0 and
// the function keys from kKeyF1. The values are the handlers' and must not change.
enum VirtualKeyCode : int {
    kKeyBackspace = 8,
    kKeyTab = 9,
    kKeyClear = 12,
    kKeyReturn = 13,
    kKeyShift = 16,
    kKeyControl = 17,
    kKeyAlt = 18,
    kKeyPause = 19,
    kKeyCapsLock = 20,
    kKeyEscape = 27,
    kKeySpace = 32,
    kKeyPageUp = 33,
    kKeyPageDown = 34,
    kKeyEnd = 35,
    kKeyHome = 36,
    kKeyLeft = 37,
    kKeyUp = 38,
    kKeyRight = 39,
    kKeyDown = 40,
    kKeySelect = 41,
    kKeyPrint = 44,
    kKeyInsert = 45,
    kKeyDelete = 46,
    kKeyHelp = 47,
    kKeyC = 'C',
    kKeyWindows = 91,
    kKeyApplications = 93,  // the Menu key
    kKeyNumpad0 = 96,
    kKeyMultiply = 106,
    kKeyAdd = 107,
    kKeySubtract = 109,
    kKeyDecimal = 110,
    kKeyDivide = 111,
    kKeyF1 = 112,
    kKeyF2 = 113,
    kKeyF3 = 114,
    kKeyF10 = 121,
    kKeyNumLock = 144,
    kKeyScrollLock = 145,
    // The punctuation keys of the US layout, by what they type unshifted.
    kKeySemicolon = 186,
    kKeyEquals = 187,
    kKeyComma = 188,
    kKeyMinus = 189,
    kKeyPeriod = 190,
    kKeySlash = 191,
    kKeyBackquote = 192,
    kKeyOpenBracket = 219,
    kKeyBackslash = 220,
    kKeyCloseBracket = 221,
    kKeyQuote = 222,
};

// The arrow keys, kKeyLeft to kKeyDown.
constexpr bool isArrowKey(int keyCode)
{
    return keyCode >= kKeyLeft && keyCode <= kKeyDown;
}

// The Windows virtual-key code of a key (US layout for the punctuation keys); 0
// for keys that have none.
int virtualKeyCode(const QKeyEvent& event);
// Shift 1, Ctrl 2, Alt 4.
int shiftState(Qt::KeyboardModifiers modifiers);
// The mouse-button codes and their conversion: core/MouseButtonCodes.h.

}  // namespace buttons
