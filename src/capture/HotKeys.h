#pragma once

// The fixed hot keys of the main window. They do not follow the shortcut-key
// settings of the settings file.
enum class HotKey {
    None,
    Help,          // F1
    Start,         // F2
    Snapshot,      // F3 and Ctrl+Alt+C
    Stop,          // F10 (Shift+F10 is the context-menu key of every window)
    EndRecording,  // ESC while the recording shows
    LeaveView,     // ESC otherwise: back from the tiny view or full screen
};

// Shift state of Ctrl+Alt and nothing else (Shift 1, Ctrl 2, Alt 4).
inline constexpr int kShiftCtrlAlt = 6;
inline constexpr int kShiftShift = 1;

// What a key does; keyCode is its virtual-key code (buttons/VirtualKeys.h), shift
// the Shift/Ctrl/Alt state, recordingShown whether the capture picture of a
// recording is on show.
HotKey hotKeyFor(int keyCode, int shift, bool recordingShown);

// Whether the commands the hot keys stand for can be used now: the buttons F1, F2,
// F3 (and Ctrl+Alt+C) and F10 stand for are enabled.
struct HotKeyTargets {
    bool help = false;      // cmdHelp
    bool start = false;     // cmdStart
    bool snapshot = false;  // cmdSnapShot
    bool stop = false;      // cmdStop
};

// A hot key acts only while the button it stands for is enabled, so a key never does
// what the disabled button forbids (F2 or F3 during a recording). ESC stands for no
// button and always acts.
bool hotKeyEnabled(HotKey key, const HotKeyTargets& enabled);
