"""The daily time window under a fake clock (libfaketime, its time read from a file the
case rewrites): motion save and motion record, armed by the setup dialog with the
preview running, save nothing and keep the timer-start title while they wait for a
window that crosses midnight, save inside it before and after midnight, and stop at
its stop minute."""

import datetime
import os
import re
import time
import unittest

import tolvex_e2e as e2e

FAKETIME = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"
SETUP_TITLE = r"^Setup$"
START, STOP = "23:59", "00:01"
# A clear change of the whole picture every 1.5 s (blue + 128).
SCENE = "steps:at=1,every=1.5,by=000080"
# Pictures and recordings are named by the (fake) time they were taken:
# ..._hh.mm.ss.ext, or ..._hh.mm.ss-01.ext for a second one in the same second.
STAMP = re.compile(r"_(\d\d)\.(\d\d)\.(\d\d)(-\d+)?\.(jpg|bmp|avi)$")


@unittest.skipUnless(os.path.exists(FAKETIME), "needs libfaketime (Debian package faketime)")
class TimeWindow(e2e.TestCase):
    MODES = {2: ("CamMotionPics", "TimeMotionSave"), 3: ("CamMotionRecordings", "TimeMotionRecord")}

    def set_clock(self, when):
        """Moves the programs' wall clock to `when` ("hh:mm:ss" on 2026-12-12, or
        "00:..:.." on the next day); from there it runs at the real pace."""
        day = "2026-12-13" if when.startswith("00:") else "2026-12-12"
        with open(self.clock_file, "w") as f:
            f.write(f"@{day} {when}\n")
        self.clock_set = (time.monotonic(), datetime.datetime.fromisoformat(f"{day} {when}"))

    def clock_now(self):
        """The programs' wall clock now, "hh:mm:ss"."""
        at, when = self.clock_set
        return (when + datetime.timedelta(seconds=time.monotonic() - at)).strftime("%H:%M:%S")

    def environment(self):
        return {
            "LD_PRELOAD": FAKETIME,
            "FAKETIME_TIMESTAMP_FILE": self.clock_file,
            # Timers and the test pattern run on the monotonic clock, untouched.
            "FAKETIME_DONT_FAKE_MONOTONIC": "1",
            "FAKETIME_CACHE_DURATION": "1",
            "TOLVEX_SYNTH_SCENE": SCENE,
            "TOLVEX_SYNTH_FORMAT": "320x240",
        }

    def armed_run(self, mode):
        """A program in `mode` (2 motion save, 3 motion record) whose time window the
        setup dialog has armed, with its preview started by the user."""
        env = self.environment()
        run = self.program()
        run.launch(env=env)
        self.assertEqual(run.stop(), 0)
        e2e.set_ini(run, AutoRunMode=mode, StreamSource=1, NoiseReduction=0, MotionSensing=3,
                MotionRecordingDuration=1, StartTime=START, Stoptime=STOP)
        run = self.restart(run, env=env)
        run.key("alt+u")
        run.wait_window(SETUP_TITLE)
        run.press("Enable AutoSave Timer", role="check box", window=SETUP_TITLE)
        run.press("OK", role="push button", window=SETUP_TITLE)
        run.wait_window_gone(SETUP_TITLE)
        run.press("Start", role="push button")
        return run

    def files(self, run, mode):
        return run.files(self.MODES[mode][0], r".+\.(jpg|bmp|avi)")

    @staticmethod
    def stamps(names):
        unnamed = [n for n in names if not STAMP.search(n)]
        if unnamed:
            raise e2e.E2EError(f"files not named by their time: {unnamed}")
        return sorted(":".join(STAMP.search(n).group(1, 2, 3)) for n in names)

    def wait_title(self, run, ending, timeout=15):
        return e2e.wait_for(lambda: run.title().endswith(ending), timeout,
                            f"the title {run.title()!r} does not end in {ending!r}")

    def test_motion_save_and_record_keep_to_a_window_across_midnight(self):
        self.clock_file = os.path.join(self.desktop.root, f"clock-{time.monotonic_ns()}")
        self.set_clock("23:50:00")
        runs = {mode: self.armed_run(mode) for mode in self.MODES}

        # Waiting before the start minute, with the preview running and the picture
        # changing: one title all along, and nothing saved.
        self.set_clock("23:58:53")
        waiting = f" *Timer start {START}*"
        for run in runs.values():
            self.wait_title(run, waiting)
        titles = set()
        e2e.wait_for(lambda: titles.update(run.title() for run in runs.values())
                     or self.clock_now() >= "23:58:58", 15, "the clock did not reach 23:58:58")
        for mode, run in runs.items():
            self.assertEqual({t for t in titles if not t.endswith(waiting)}, set(),
                             "the title changed while waiting")
            self.assertEqual(self.files(run, mode), [], f"mode {mode} saved before the window")

        # Inside, before midnight, then after it.
        for mode, run in runs.items():
            e2e.wait_for(lambda: any(s.startswith("23:59") for s in self.stamps(self.files(run, mode))), 20,
                         f"mode {mode} saved nothing in the window before midnight")
        self.set_clock("23:59:57")
        for mode, run in runs.items():
            e2e.wait_for(lambda: any(s.startswith("00:00") for s in self.stamps(self.files(run, mode))), 20,
                         f"mode {mode} saved nothing in the window after midnight")

        # The stop minute: manual mode, and nothing more while the picture changes on.
        self.set_clock("00:00:57")
        for run in runs.values():
            e2e.wait_for(lambda: run.title() == run.title().split(" *")[0] and self.clock_now() >= "00:01",
                         15, f"the window was not left: {run.title()!r}")
        e2e.wait_for(lambda: self.clock_now() >= "00:01:05", 15, "the clock did not reach 00:01:05")
        for mode, run in runs.items():
            names = self.files(run, mode)
            outside = [s for s in self.stamps(names) if not ("23:59" <= s[:5] or s[:5] < STOP)]
            self.assertEqual(outside, [], f"mode {mode} saved outside the window: {names}")
            self.assertEqual(run.stop(), 0)
