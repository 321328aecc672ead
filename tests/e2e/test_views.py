"""The main window's views under a window manager: full screen left by ESC or a
click, the tiny view, stay on top, and a recording started in full screen give the
window back with the frame and size it had, on the screen; a hidden "Full Screen"
box cannot be pressed through the accessibility bus. And the print window with a
size stored on a bigger monitor fits the screen, "Print" and its options on it."""

import os
import re
import time
import unittest

import tolvex_e2e as e2e

SYNTH = {"TOLVEX_SYNTH_FORMAT": "320x240"}


def frame_of(desktop, wid):
    """(x, y, width, height) of the window with the window manager's frame."""
    x, y, width, height = desktop.geometry(wid)
    extents = re.findall(r"\d+", desktop.xprop(wid, "_NET_FRAME_EXTENTS").split("=")[-1])
    left, right, top, bottom = (int(v) for v in extents) if len(extents) == 4 else (0, 0, 0, 0)
    return x - left, y - top, width + left + right, height + top + bottom


def screen_of(desktop):
    out = desktop.run(["xdpyinfo"])
    width, height = re.search(r"dimensions:\s+(\d+)x(\d+)", out).groups()
    return int(width), int(height)


class Geometry(e2e.TestCase):
    """Frames read from the window manager."""

    def frame(self, wid):
        return frame_of(self.desktop, wid)

    def screen(self):
        return screen_of(self.desktop)

    def steady_frame(self, wid, timeout=15):
        """The frame once it has stayed the same for half a second."""
        seen = [None, 0.0]

        def steady():
            now = self.frame(wid)
            if now != seen[0]:
                seen[0], seen[1] = now, time.monotonic()
                return None
            return now if time.monotonic() - seen[1] >= 0.5 else None
        return e2e.wait_for(steady, timeout, f"the window's frame kept changing: {seen[0]}")

    def assert_on_screen(self, frame):
        x, y, width, height = frame
        sw, sh = self.screen()
        self.assertTrue(x >= 0 and y >= 0 and x + width <= sw and y + height <= sh,
                        f"the frame {frame} is not on the {sw}x{sh} screen")

    def wait_frame(self, wid, wanted, what):
        return e2e.wait_for(lambda: self.frame(wid) == wanted, 10,
                            f"{what}: the frame is {self.frame(wid)}, was {wanted} before")


class Views(Geometry):
    def previewing(self, env=None, **settings):
        if settings:
            run = self.start(env=SYNTH)
            self.assertEqual(run.stop(), 0)
            e2e.set_ini(run, **settings)
            app = self.restart(run, "/start", env=SYNTH)
        else:
            app = self.start("/start", env=SYNTH)
        main = app.main_window()
        return app, main, self.steady_frame(main)

    def full_screen(self, app, main):
        app.press("Full Screen", role="check box")
        sw, sh = self.screen()
        e2e.wait_for(lambda: self.desktop.geometry(main) == (0, 0, sw, sh), 10,
                     f"full screen does not cover the screen: {self.desktop.geometry(main)}")
        time.sleep(0.3)  # the window manager has settled the view

    def test_full_screen_left_by_escape_or_a_click_gives_the_window_back(self):
        app, main, before = self.previewing()
        self.assert_on_screen(before)
        for leave in ("Escape", "click"):
            self.full_screen(app, main)
            if leave == "Escape":
                self.desktop.key("Escape", window=main)
            else:
                sw, sh = self.screen()
                self.desktop.click(sw // 2, sh // 2)
            self.wait_frame(main, before, f"full screen left by {leave}")
            self.assertEqual(self.steady_frame(main), before, f"after {leave}")
            app.find("Full Screen", role="check box")  # the panels are back
        self.assertEqual(app.stop(), 0)

    def test_the_tiny_view_keeps_the_frame_and_its_hidden_full_screen_box_stays_hidden(self):
        app, main, before = self.previewing()
        # Hidden with its panel, the box is still on the accessibility bus.
        check3 = app.find("Full Screen", role="check box")
        for leave in ("Escape", "click"):
            app.press("Tiny Mode", role="push button")
            e2e.wait_for(lambda: not e2e.is_showing(check3), 10, "the tiny view did not hide the panels")
            self.assertEqual(self.steady_frame(main), before, "the tiny view changed the frame")
            if leave == "Escape":
                e2e.do_action(check3)  # pressed through the bus: nothing happens
                time.sleep(0.5)
                self.assertEqual(self.frame(main), before, "the hidden box entered full screen")
                self.desktop.key("Escape", window=main)
            else:
                x, y, w, h = self.desktop.geometry(main)
                self.desktop.click(x + w // 2, y + h // 2)
            e2e.wait_for(lambda: e2e.is_showing(check3), 10, f"{leave} did not leave the tiny view")
            self.assertEqual(self.steady_frame(main), before, f"the tiny view left by {leave}")
            self.assertEqual(check3.queryAction().nActions > 0, True)
        self.assertEqual(app.stop(), 0)

    def test_stay_on_top_opens_framed_on_the_screen_at_the_normal_size(self):
        app, main, normal = self.previewing()
        self.assertEqual(app.stop(), 0)
        e2e.set_ini(app, StayOnTop=1)
        again = self.restart(app, "/start", env=SYNTH)
        main = again.main_window()
        on_top = self.steady_frame(main)
        self.assertIn("_NET_WM_STATE_ABOVE", self.desktop.xprop(main, "_NET_WM_STATE"))
        self.assert_on_screen(on_top)
        self.assertEqual(on_top[2:], normal[2:], "stay on top changed the window's size")
        self.assertGreater(on_top[1] + 1, 0)
        # Full screen and back keep it so.
        self.full_screen(again, main)
        self.desktop.key("Escape", window=main)
        self.wait_frame(main, on_top, "full screen with stay on top")
        self.assertIn("_NET_WM_STATE_ABOVE", self.desktop.xprop(main, "_NET_WM_STATE"))
        self.assertEqual(again.stop(), 0)

    def test_a_recording_started_in_full_screen_ends_in_the_window_it_began_from(self):
        app, main, before = self.previewing(VidCompressDialog=0)  # no codec dialog first
        self.full_screen(app, main)
        sw, sh = self.screen()
        # The picture's menu; in full screen its last item (the tiny view) is off:
        # Up, Up reaches "Record" above "Stop".
        self.desktop.click(100, 100, 3)
        time.sleep(0.5)  # the menu is up (an unmanaged window)
        self.desktop.key("Up", "Up", "Return")

        def title():
            return self.desktop.run(["xdotool", "getwindowname", str(main)]).strip()
        e2e.wait_for(lambda: title().startswith("Recording Video"), 15, f"no recording started: {title()}")
        e2e.wait_for(lambda: app.files("CamVideos", r".+\.avi"), 10, "no recording file")
        time.sleep(1.0)
        self.desktop.key("Escape", window=main)
        e2e.wait_for(lambda: re.search(e2e.MAIN_TITLE, title()), 15, f"ESC did not end the recording: {title()}")
        # The recording is closed (its notice gone, the preview back): still in full
        # screen, a click on the picture leaves it as always.
        e2e.wait_for(lambda: len(app.windows()) == 1, 20, f"the recording's notice stayed: {app.windows()}")
        time.sleep(0.5)  # the preview has started again
        self.desktop.click(100, 100)
        self.wait_frame(main, before, "full screen left after the recording")
        app.find("Full Screen", role="check box")
        self.assertEqual(app.stop(), 0)


    # -- the print window -------------------------------------------------------

    def test_a_size_stored_on_a_bigger_monitor_fits_the_screen(self):
        app = self.program()
        os.makedirs(app.path("CamSnapshots"), exist_ok=True)
        from test_viewer import write_bmp
        write_bmp(app.path("CamSnapshots", "photo.bmp"), 96, 72, lambda x, y: (200, 40, 40))
        # Stored on a 2560 x 1600 monitor: 2400 x 1500 pixels at its right bottom.
        with open(app.path("TolvexPrint.ini"), "w", encoding="latin-1", newline="") as f:
            f.write(stored_print_settings(left=1500 * 15, top=900 * 15, width=2400 * 15, height=1500 * 15))
        app.launch()
        app.click("Open/View", role="push button")
        app.wait_window(r"^Viewer/Editor$")
        app.click("photo.bmp", role="list item", window=r"^Viewer/Editor$")
        app.find(r"96 x 72 - \d+KB", role="label", window=r"^Viewer/Editor$")
        app.click("Print...", role="push button", window=r"^Viewer/Editor$")
        window = app.wait_window(r"^Print Preview$")
        frame = self.steady_frame(window)
        sw, sh = self.screen()
        self.assertTrue(frame[2] <= sw and frame[3] <= sh, f"the window {frame} is bigger than the screen")
        # "Print" and the options are on the screen.
        for name, role in (("Print", "push button"), ("Landscape", None)):
            x, y, w, h = e2e.extents(app.find(name, role=role, window=r"^Print Preview$"))
            self.assertTrue(0 <= x and x + w <= sw and 0 <= y and y + h <= sh, f"{name} is off the screen at {x},{y}")
        self.assertEqual(app.stop(), 0)

def stored_print_settings(left, top, width, height):
    """The text of a TolvexPrint.ini with the window's place and size in twips."""
    values = [1, 1, 0, 0, 100, 100, 1, top, left, width, height]
    return ";Vyk-Ondrel Tolvex v1.0.0\r\n;Print Settings\r\n" + "".join(f" {v} \r\n" for v in values)


if __name__ == "__main__":
    unittest.main()
