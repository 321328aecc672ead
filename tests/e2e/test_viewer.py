"""The viewer opened from the main window: a 48-megapixel camera picture shows with its
size line, and the magnifier at the right edge of the shown picture enlarges the
picture's rightmost band. Clips: only the clip shown plays (another clip chosen, or
the playing one deleted by the Delete key, stops it), and "Save As..." after a clip
ended writes the frame left on screen."""

import os
import re
import struct
import time
import subprocess
import unittest

import tolvex_e2e as e2e


def write_bmp(path, width, height, colour_at):
    """A 24-bit bottom-up BMP; colour_at(x, y) gives (r, g, b)."""
    row_bytes = (width * 3 + 3) & ~3
    pixels = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = colour_at(x, y)
            row += bytes((b, g, r))
        row += b"\0" * (row_bytes - len(row))
        pixels += row
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + pixels)


def write_clip(desktop, path, colour, seconds):
    desktop.run(["ffmpeg", "-nostdin", "-v", "error", "-f", "lavfi", "-i", f"color=c={colour}:s=160x120:r=10",
                 "-t", str(seconds), "-c:v", "mjpeg", "-q:v", "2", path], timeout=60)


def colour_at(desktop, shot, x, y):
    """(r, g, b) of one pixel of a screenshot."""
    out = desktop.run(["convert", shot, "-crop", f"1x1+{x}+{y}", "+repage", "-format",
                       "%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]", "info:"])
    return tuple(int(v) for v in out.split())


def _text(node):
    try:
        return node.queryText().getText(0, -1)
    except Exception:
        return ""



class Viewer(e2e.TestCase):
    def open_viewer(self, pictures):
        """The program with `pictures` ({name: writer(path)}) in its snapshot folder,
        the viewer opened by a click on "Open/View"."""
        app = self.program()
        folder = app.path("CamSnapshots")
        os.makedirs(folder, exist_ok=True)
        for name, write in pictures.items():
            write(os.path.join(folder, name))
        app.launch()
        app.click("Open/View", role="push button")
        viewer = app.wait_window(r"^Viewer/Editor$")
        return app, viewer

    def select(self, app, name):
        app.click(name, role="list item", window=r"^Viewer/Editor$")

    def test_a_48_megapixel_picture_shows_its_size_line(self):
        def big_jpeg(path):
            subprocess.run(["ffmpeg", "-v", "error", "-nostdin", "-f", "lavfi", "-i",
                            "testsrc2=s=8000x6000:d=1", "-frames:v", "1", "-q:v", "8", path],
                           check=True, timeout=120)
        app, _ = self.open_viewer({"camera.jpg": big_jpeg})
        size = os.path.getsize(app.path("CamSnapshots", "camera.jpg"))
        self.select(app, "camera.jpg")
        line = f"8000 x 6000 - {size // 1024 + 1}KB"
        app.find(line, role="label", window=r"^Viewer/Editor$", timeout=60)
        # The picture is painted: the picture box is not one flat colour.
        picture = app.find("Shown picture", window=r"^Viewer/Editor$")
        x, y, w, h = e2e.extents(picture)
        shot = self.desktop.screenshot(os.path.join(app.case_root, "big.png"))
        colours = self.desktop.run(["convert", shot, "-crop", f"{w}x{h}+{x}+{y}", "+repage",
                                    "-format", "%k", "info:"])
        self.assertGreater(int(colours.strip()), 100)
        app.stop()

    def test_the_magnifier_at_the_right_edge_shows_the_rightmost_band(self):
        # 640 x 480, blue with its rightmost 16 columns red.
        def banded(path):
            write_bmp(path, 640, 480, lambda x, y: (255, 0, 0) if x >= 624 else (0, 0, 255))
        app, viewer = self.open_viewer({"band.bmp": banded})
        self.select(app, "band.bmp")
        app.find(r"640 x 480 - \d+KB", role="label", window=r"^Viewer/Editor$")
        app.click("Zoom", window=r"^Viewer/Editor$")  # a toggle button
        magnifier = app.find("Magnifier", window=r"^Viewer/Editor$")
        picture = app.find("Shown picture", window=r"^Viewer/Editor$")
        px, py, pw, ph = e2e.extents(picture)
        zx, zy, zw, zh = e2e.extents(magnifier)
        # The right edge of the shown picture, below the magnifier's own box.
        self.desktop.xdotool("mousemove", "--sync", px + pw - 1, py + ph - 20)
        self.desktop.xdotool("mousemove", "--sync", px + pw - 2, py + ph - 20)

        def magnified():
            shot = self.desktop.screenshot(os.path.join(app.case_root, "zoom.png"))
            return self.desktop.run(["convert", shot, "-crop", f"1x1+{zx + zw // 2}+{zy + zh // 2}",
                                     "-format", "%[pixel:p{0,0}]", "info:"]).strip()
        colour = e2e.wait_for(lambda: (lambda c: c if c in ("srgb(255,0,0)", "red") else None)(magnified()),
                              10, f"the magnifier does not show the red band: {magnified()}")
        self.assertIn(colour, ("srgb(255,0,0)", "red"))
        app.stop()

    # -- clips -------------------------------------------------------------------

    def open_videos(self, clips):
        """The program with `clips` ({name: (colour, seconds)}) in its video folder and the
        viewer open on it."""
        app = self.program()
        folder = app.path("CamVideos")
        os.makedirs(folder, exist_ok=True)
        for name, (colour, seconds) in clips.items():
            write_clip(self.desktop, os.path.join(folder, name), colour, seconds)
        app.launch()
        app.click("Open/View", role="push button")
        app.wait_window(r"^Viewer/Editor$")
        viewer = app.a11y_window("Viewer/Editor")
        app.click("Videos", window=viewer)
        return app, viewer

    def movie_colour(self, app, viewer):
        x, y, w, h = e2e.extents(app.find("Movie", window=viewer))
        shot = self.desktop.screenshot(os.path.join(app.case_root, f"movie-{time.monotonic_ns()}.png"))
        return colour_at(self.desktop, shot, x + w // 2, y + h // 2)

    def play(self, app, viewer, name):
        import pyatspi
        app.click(re.escape(name), role="list item", window=viewer)
        play = app.find("Play", role="push button", window=viewer)
        e2e.wait_for(lambda: play.getState().contains(pyatspi.STATE_ENABLED), 10, f"{name} cannot be played")
        app.click("Play", role="push button", window=viewer)
        e2e.wait_for(lambda: not play.getState().contains(pyatspi.STATE_ENABLED), 10, f"{name} does not play")
        e2e.wait_for(lambda: self.movie_colour(app, viewer)[0] > 200, 10, f"{name} shows no red frame")
        return play

    def assert_stopped(self, app, viewer, play, what):
        import pyatspi
        e2e.wait_for(lambda: play.getState().contains(pyatspi.STATE_ENABLED), 10,
                     f"{what}: the play button stays off, as while a clip plays")
        time.sleep(1.0)  # ten frames of the old clip would be drawn by now
        r, g, b = self.movie_colour(app, viewer)
        self.assertFalse(r > 200 and g < 60 and b < 60, f"{what}: the old red clip still plays")

    def test_another_clip_or_the_delete_key_stops_the_playing_clip(self):
        app, viewer = self.open_videos({"a_red.avi": ("red", 20), "b_blue.avi": ("blue", 20),
                                        "c_blue.avi": ("blue", 20)})
        play = self.play(app, viewer, "a_red.avi")
        app.click(r"b_blue\.avi", role="list item", window=viewer)
        self.assert_stopped(app, viewer, play, "another clip chosen")

        # Played by a double click in the list, which keeps the focus: Delete deletes it.
        item = app.find(r"a_red\.avi", role="list item", window=viewer)
        x, y, w, h = e2e.extents(item)
        self.desktop.xdotool("mousemove", "--sync", x + w // 2, y + h // 2, "click", "--repeat", "2",
                             "--delay", "80", "1")
        e2e.wait_for(lambda: self.movie_colour(app, viewer)[0] > 200, 10, "the double click plays no red frame")
        self.desktop.key("Delete")
        e2e.wait_for(lambda: not os.path.exists(app.path("CamVideos", "a_red.avi")), 10,
                     "the Delete key did not delete the playing clip")
        self.assert_stopped(app, viewer, play, "the playing clip deleted")
        self.assertEqual(app.stop(), 0)

    def test_save_as_after_the_clip_ended_writes_the_frame_on_screen(self):
        import pyatspi
        app, viewer = self.open_videos({"red.avi": ("red", 1)})
        play = self.play(app, viewer, "red.avi")
        e2e.wait_for(lambda: play.getState().contains(pyatspi.STATE_ENABLED), 15, "the clip did not end")
        app.click(r"Save As\.\.\.", role="push button", window=viewer)
        dialog_wid = app.wait_window(r"^Save Picture$")
        dialog = app.a11y_window("Save Picture")
        names = [n for n in e2e.walk(dialog) if n.getRoleName() in ("text", "entry")
                 and re.match(r"VideoFrame", _text(n))]
        self.assertTrue(names, "the dialog proposes no VideoFrame name")
        self.assertRegex(_text(names[0]), r"^VideoFrame[1-9][0-9]*(\.bmp)?$")
        target = os.path.join(app.case_root, "frame.bmp")
        self.desktop.key("ctrl+a", window=dialog_wid)
        self.desktop.type(target, window=dialog_wid)
        self.desktop.key("Return", window=dialog_wid)
        e2e.wait_for(lambda: os.path.exists(target), 15, "the frame was not written; boxes: "
                     + str([n.name for w in app.a11y_windows() for n in e2e.walk(w) if n.getRoleName() == "label"][:20]))
        app.wait_window_gone(r"^Save Picture$")
        shot = os.path.join(app.case_root, "frame.png")
        self.desktop.run(["convert", target, shot])
        r, g, b = colour_at(self.desktop, shot, 10, 10)
        self.assertTrue(r > 200 and g < 60 and b < 60, f"the saved picture is no frame of the red clip: {r} {g} {b}")
        self.assertEqual(app.stop(), 0)


if __name__ == "__main__":
    unittest.main()
