/*
 * Maps a key and its Shift/Ctrl/Alt state to one of the main window's fixed hot keys. It also
 * tells whether that hot key may act, given which of the buttons it stands for are enabled.
 */
#include "capture/HotKeys.h"

#include "buttons/VirtualKeys.h"

HotKey hotKeyFor(int keyCode, int shift, bool recordingShown)
{
    switch (keyCode) {
    case buttons::kKeyF1: return HotKey::Help;
    case buttons::kKeyF2: return HotKey::Start;
    case buttons::kKeyF3: return HotKey::Snapshot;
    // Any state with Shift set leaves F10 alone; F10 with Ctrl or Alt alone still stops.
    case buttons::kKeyF10: return (shift & kShiftShift) ? HotKey::None : HotKey::Stop;
    // Only the exact Ctrl+Alt state (6) counts; Ctrl+Alt+Shift+C (7) does nothing.
    case buttons::kKeyC: return shift == kShiftCtrlAlt ? HotKey::Snapshot : HotKey::None;
    case buttons::kKeyEscape: return recordingShown ? HotKey::EndRecording : HotKey::LeaveView;
    default: return HotKey::None;
    }
}

bool hotKeyEnabled(HotKey key, const HotKeyTargets& enabled)
{
    switch (key) {
    case HotKey::Help: return enabled.help;
    case HotKey::Start: return enabled.start;
    case HotKey::Snapshot: return enabled.snapshot;
    case HotKey::Stop: return enabled.stop;
    case HotKey::EndRecording:
    case HotKey::LeaveView: return true;
    case HotKey::None: return false;
    }
    return false;
}
