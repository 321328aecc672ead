/*
 * Turns a Qt key event into the Windows virtual-key code the key handlers take, and a modifier set
 * into their Shift/Ctrl/Alt bit mask. virtualKeyCode first tries the keypad codes when the event
 * carries the keypad modifier. It then tries the ranges of digits, letters and function keys, then
 * the shifted parentheses, and last the table of named and punctuation keys. A key that none of
 * these match gives 0.
 */
#include "buttons/VirtualKeys.h"

#include <QKeyEvent>

#include <array>
#include <utility>

namespace buttons {

namespace {

// Qt keys whose virtual-key code is not their own character code. Shifted
// punctuation gives the code of the key it is typed on.
constexpr std::array<std::pair<int, int>, 60> kKeyTable{{
    {Qt::Key_Backspace, kKeyBackspace},
    {Qt::Key_Tab, kKeyTab},
    {Qt::Key_Backtab, kKeyTab},
    {Qt::Key_Clear, kKeyClear},
    {Qt::Key_Return, kKeyReturn},
    {Qt::Key_Enter, kKeyReturn},
    {Qt::Key_Shift, kKeyShift},
    {Qt::Key_Control, kKeyControl},
    {Qt::Key_Alt, kKeyAlt},
    {Qt::Key_Pause, kKeyPause},
    {Qt::Key_CapsLock, kKeyCapsLock},
    {Qt::Key_Escape, kKeyEscape},
    {Qt::Key_Space, kKeySpace},
    {Qt::Key_PageUp, kKeyPageUp},
    {Qt::Key_PageDown, kKeyPageDown},
    {Qt::Key_End, kKeyEnd},
    {Qt::Key_Home, kKeyHome},
    {Qt::Key_Left, kKeyLeft},
    {Qt::Key_Up, kKeyUp},
    {Qt::Key_Right, kKeyRight},
    {Qt::Key_Down, kKeyDown},
    {Qt::Key_Select, kKeySelect},
    {Qt::Key_Print, kKeyPrint},
    {Qt::Key_Insert, kKeyInsert},
    {Qt::Key_Delete, kKeyDelete},
    {Qt::Key_Help, kKeyHelp},
    {Qt::Key_Meta, kKeyWindows},
    {Qt::Key_Menu, kKeyApplications},
    {Qt::Key_NumLock, kKeyNumLock},
    {Qt::Key_ScrollLock, kKeyScrollLock},
    {Qt::Key_Semicolon, kKeySemicolon},
    {Qt::Key_Colon, kKeySemicolon},
    {Qt::Key_Equal, kKeyEquals},
    {Qt::Key_Plus, kKeyEquals},
    {Qt::Key_Comma, kKeyComma},
    {Qt::Key_Less, kKeyComma},
    {Qt::Key_Minus, kKeyMinus},
    {Qt::Key_Underscore, kKeyMinus},
    {Qt::Key_Period, kKeyPeriod},
    {Qt::Key_Greater, kKeyPeriod},
    {Qt::Key_Slash, kKeySlash},
    {Qt::Key_Question, kKeySlash},
    {Qt::Key_QuoteLeft, kKeyBackquote},
    {Qt::Key_AsciiTilde, kKeyBackquote},
    {Qt::Key_BracketLeft, kKeyOpenBracket},
    {Qt::Key_BraceLeft, kKeyOpenBracket},
    {Qt::Key_Backslash, kKeyBackslash},
    {Qt::Key_Bar, kKeyBackslash},
    {Qt::Key_BracketRight, kKeyCloseBracket},
    {Qt::Key_BraceRight, kKeyCloseBracket},
    {Qt::Key_Apostrophe, kKeyQuote},
    {Qt::Key_QuoteDbl, kKeyQuote},
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},
}};

// The keypad's own codes.
int keypadCode(int key)
{
    // Keypad digits map by offset: Qt::Key_7 with the keypad modifier gives kKeyNumpad0 + 7 = 103.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return kKeyNumpad0 + (key - Qt::Key_0);
    switch (key) {
    case Qt::Key_Asterisk: return kKeyMultiply;
    case Qt::Key_Plus: return kKeyAdd;
    case Qt::Key_Minus: return kKeySubtract;
    case Qt::Key_Period: return kKeyDecimal;
    case Qt::Key_Comma: return kKeyDecimal;
    case Qt::Key_Slash: return kKeyDivide;
    // 0 makes virtualKeyCode fall back to the main-keyboard mapping, so a keypad key without a
    // code of its own, such as Enter, goes on to the table.
    default: return 0;
    }
}

}  // namespace

int virtualKeyCode(const QKeyEvent& event)
{
    const int key = event.key();
    if (event.modifiers() & Qt::KeypadModifier) {
        if (const int code = keypadCode(key))
            return code;
    }
    // Qt's codes for digits and upper-case letters equal their character codes, which are also
    // their virtual-key codes, so the key is returned as it is.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return key;
    // The function keys run in sequence in both sets: Key_F5 gives kKeyF1 + 4 = 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return kKeyF1 + (key - Qt::Key_F1);
    // On the US layout Shift+9 and Shift+0 type the parentheses, so they give the digit key's
    // code; Qt reports them as Key_ParenLeft and Key_ParenRight, outside the digit range tested
    // above.
    if (key == Qt::Key_ParenLeft)
        return '9';
    if (key == Qt::Key_ParenRight)
        return '0';
    // Linear search of the 60 pairs, taking the first match; Key_Asterisk without the keypad
    // modifier reaches its pair here and gives '8'.
    for (const auto& [qtKey, code] : kKeyTable) {
        if (qtKey == key)
            return code;
    }
    return 0;
}

int shiftState(Qt::KeyboardModifiers modifiers)
{
    // Ctrl+Alt gives 2 | 4 = 6; Meta and the keypad modifier add nothing.
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

}  // namespace buttons
