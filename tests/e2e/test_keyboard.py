"""Every window is opened and closed without the mouse, by keyboard and by a screen
reader's actions; Setup's OK and Cancel and the viewer's Save As work by keyboard;
every button, check box, option button and text box of every window has a name; a
screen reader's press of a button that opens a modal window returns at once."""

import os
import re
import struct
import time
import unittest
import zlib

import tolvex_e2e as e2e

# Roles whose objects a user works and a screen reader must be able to name.
NAMED_ROLES = {"push button", "toggle button", "check box", "radio button", "text", "entry",
               "password text", "combo box", "list", "link", "slider"}


def write_bmp(path, width=32, height=24):
    """A 24-bit bottom-up BMP in two colours (left half red, right half blue)."""
    row = b"".join(b"\x00\x00\xff" if x < width // 2 else b"\xff\x00\x00" for x in range(width))
    row += b"\x00" * ((4 - len(row) % 4) % 4)
    pixels = row * height
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(header + info + pixels)


class KeyboardHelpers:
    """What the keyboard cases share (no cases of its own)."""

    def focused(self, app, window):
        """The control that has the keyboard focus in a window (the innermost focused
        object), or None."""
        import pyatspi

        # A list reports its current entry focused even while another control has
        # the focus; the control itself is what counts.
        found, entry = None, None
        for node in e2e.walk(app.a11y_window(window)):
            try:
                if node.getState().contains(pyatspi.STATE_FOCUSED):
                    if node.getRoleName() in ("list item", "table cell", "tree item"):
                        entry = entry or node
                    else:
                        found = node
            except Exception:
                continue
        return found or entry

    def tab_to(self, app, window_title, name, role, limit=80):
        """Presses Tab in the window until the control named `name` has the focus."""
        wid = app.wait_window(window_title)
        for _ in range(limit):
            node = self.focused(app, window_title)
            # A list with the focus reports its current item focused as well.
            for candidate in (node, getattr(node, "parent", None)) if node is not None else ():
                if candidate is not None and re.fullmatch(name, candidate.name or "") \
                        and candidate.getRoleName() == role:
                    return candidate
            self.desktop.key("Tab", window=wid)
        self.fail(f"Tab never reached the {role} '{name}' in '{window_title}'")

    def unnamed(self, app, window_title):
        """The worked controls of a window that a screen reader cannot name: (role,
        the name of the object holding it). The drop-down list of a combo box is
        named by the combo box."""
        missing = []
        for node in e2e.walk(app.a11y_window(window_title)):
            try:
                role, name = node.getRoleName(), node.name or ""
                parent = node.parent
                parent_role = parent.getRoleName() if parent is not None else ""
            except Exception:
                continue
            if role in NAMED_ROLES and not name.strip() and not (
                    role == "list" and parent_role == "combo box"):
                missing.append((role, parent.name if parent is not None else ""))
        return missing

    def assert_all_named(self, app, window_title):
        missing = self.unnamed(app, window_title)
        self.assertEqual(missing, [], f"controls without a name in '{window_title}': {missing}")

    def select_first_file(self, app, viewer, name=r"shot\.bmp"):
        self.tab_to(app, viewer, "Files", "list")
        self.desktop.key("Home", window=app.wait_window(viewer))
        e2e.wait_for(lambda: re.search(name, self.viewer_caption(app, viewer)), 10,
                     "the picture chosen by keyboard is not shown")

    def viewer_caption(self, app, viewer):
        return " ".join(name for role, name, _ in app.dump(app.a11y_window(viewer)))


class OpeningCases(KeyboardHelpers):
    """Every window opened and closed without the mouse; OK, Cancel and Save As by keyboard."""
    # -- helpers -------------------------------------------------------------

    def open_and_close(self, app, title, open_by_key, close_by_key, open_by_tool, close_by_tool,
                       parent=e2e.MAIN_TITLE):
        """Opens a window by keyboard and closes it by keyboard, then the same through
        the accessibility bus; each time checks every control of it has a name."""
        open_by_key()
        app.wait_window(title)
        self.assert_all_named(app, title)
        close_by_key()
        app.wait_window_gone(title)
        app.wait_window(parent)

        took = open_by_tool()
        self.assertLess(took, 1.0, f"the screen reader's press to open '{title}' took {took:.2f} s")
        app.wait_window(title)
        took = close_by_tool()
        self.assertLess(took, 1.0, f"the screen reader's press to close '{title}' took {took:.2f} s")
        app.wait_window_gone(title)
        app.wait_window(parent)

    # -- cases ---------------------------------------------------------------

    def test_setup_about_and_ftp_setup_open_and_close_without_the_mouse(self):
        app = self.start()
        self.assert_all_named(app, e2e.MAIN_TITLE)
        main = app.main_window()
        self.open_and_close(
            app, "^Setup$",
            lambda: app.key("alt+u"),
            lambda: app.key("Escape", window=app.wait_window("^Setup$")),
            lambda: app.press("Setup", role="push button", window=e2e.MAIN_TITLE),
            lambda: app.press("Cancel", role="push button", window="^Setup$"))

        def open_about_by_tab():
            self.tab_to(app, e2e.MAIN_TITLE, "About", "push button")
            self.desktop.key("space", window=main)

        self.open_and_close(
            app, r"^About Tolvex Pro\.\.\.$",
            open_about_by_tab,
            lambda: app.key("Escape", window=app.wait_window("^About Tolvex")),
            lambda: app.press("About", role="push button", window=e2e.MAIN_TITLE),
            lambda: app.press("OK", role="push button", window="^About Tolvex"))

        # The FTP window opens from the setup dialog.
        app.key("alt+u")
        setup = app.wait_window("^Setup$")

        def open_ftp_by_tab():
            self.tab_to(app, "^Setup$", "Setup", "push button")
            self.desktop.key("space", window=setup)

        self.open_and_close(
            app, "^Tolvex FTP Setup$",
            open_ftp_by_tab,
            lambda: app.key("Escape", window=app.wait_window("^Tolvex FTP Setup$")),
            lambda: app.press("Setup", role="push button", window="^Setup$"),
            lambda: app.press("Cancel", role="push button", window="^Tolvex FTP Setup$"),
            parent="^Setup$")
        app.key("Escape", window=setup)
        app.wait_window_gone("^Setup$")
        self.assertEqual(app.stop(), 0)

    def test_video_windows_open_and_close_without_the_mouse(self):
        app = self.start("/start")
        e2e.wait_for(lambda: not self.desktop.pixels_uniform(app.main_window()), 15,
                     "the preview did not start")
        size_title = "^(Video Size|Video Format)$"
        self.open_and_close(
            app, size_title,
            lambda: app.key("alt+v"),
            lambda: app.key("Escape", window=app.wait_window(size_title)),
            lambda: app.press(r"Video Size.*", role="push button", window=e2e.MAIN_TITLE),
            lambda: app.press("Cancel", role="push button", window=size_title))
        before = {wid for wid, _ in app.windows()}

        def source_window():
            for wid, name in app.windows():
                if wid not in before and not re.search(e2e.MAIN_TITLE, name):
                    return name
            return None

        app.key("alt+o")
        source_title = "^" + re.escape(e2e.wait_for(source_window, 20, "Cam Options opened no window")) + "$"
        self.assert_all_named(app, source_title)
        app.key("Escape", window=app.wait_window(source_title))
        app.wait_window_gone(source_title)
        took = app.press("Cam Options", role="push button", window=e2e.MAIN_TITLE)
        self.assertLess(took, 1.0)
        app.wait_window(source_title)
        app.press("Cancel", role="push button", window=source_title)
        app.wait_window_gone(source_title)
        self.assertEqual(app.stop(), 0)

    def test_viewer_and_print_window_open_and_close_without_the_mouse(self):
        app = self.program()
        write_bmp(app.path("CamSnapshots", "shot.bmp"))
        app.launch()
        viewer = "^Viewer/Editor$"

        def close_viewer_by_tool():
            return app.press("Close", role="push button", window=viewer)

        self.open_and_close(
            app, viewer,
            lambda: app.key("alt+e"),
            lambda: app.key("Escape", window=app.wait_window(viewer)),
            lambda: app.press("Open/View", role="push button", window=e2e.MAIN_TITLE),
            close_viewer_by_tool)

        # The print window, from the viewer with the picture chosen by keyboard.
        app.key("alt+e")
        wid = app.wait_window(viewer)
        self.select_first_file(app, viewer)

        def open_print_by_tab():
            self.tab_to(app, viewer, r"Print\.\.\.", "push button")
            self.desktop.key("space", window=wid)

        self.open_and_close(
            app, "^Print Preview$",
            open_print_by_tab,
            lambda: app.key("Escape", window=app.wait_window("^Print Preview$")),
            lambda: app.press(r"Print\.\.\.", role="push button", window=viewer),
            lambda: self.close_print_by_tool(app),
            parent=viewer)
        app.key("Escape", window=wid)
        app.wait_window_gone(viewer)
        self.assertEqual(app.stop(), 0)

    def close_print_by_tool(self, app):
        """File, then Close, of the print window's menu bar, as a screen reader picks them."""
        took = app.press("File", window="^Print Preview$")
        return took + app.press("Close", role="menu item", window="^Print Preview$")

    def test_setup_ok_and_cancel_by_keyboard(self):
        app = self.start()
        ini_before = app.read_ini()
        self.assertIn(b"[ScanRefresh]", ini_before)

        def type_scan_refresh(value):
            app.key("alt+u")
            app.wait_window("^Setup$")
            self.tab_to(app, "^Setup$", "Scan refresh in ms", "text")
            self.desktop.key("ctrl+a", "BackSpace", window=app.wait_window("^Setup$"))
            self.desktop.type(value)

        # Cancel (Esc) leaves the settings file as it was, byte for byte.
        type_scan_refresh("77")
        app.key("Escape", window=app.wait_window("^Setup$"))
        app.wait_window_gone("^Setup$")
        self.assertEqual(app.read_ini(), ini_before)

        # OK (Enter, the default button) writes the changed value.
        type_scan_refresh("45")
        app.key("Return", window=app.wait_window("^Setup$"))
        app.wait_window_gone("^Setup$")
        e2e.wait_for(lambda: re.search(rb"\[ScanRefresh\]\r?\n *45 *\r?\n", app.read_ini()), 10,
                     "OK by Enter did not write the scan refresh 45 to Tolvex.ini")
        self.assertEqual(app.stop(), 0)

    def test_viewer_save_as_by_keyboard(self):
        app = self.program()
        write_bmp(app.path("CamSnapshots", "shot.bmp"))
        app.launch()
        viewer = "^Viewer/Editor$"
        app.key("alt+e")
        wid = app.wait_window(viewer)
        self.select_first_file(app, viewer)
        self.tab_to(app, viewer, r"Save As\.\.\.", "push button")
        self.desktop.key("space", window=wid)
        file_dialog = app.wait_window("^Save Picture$")
        target = os.path.join(app.case_root, "saved-by-keyboard.bmp")
        # The dialog starts in its file name box.
        self.desktop.key("ctrl+a", window=file_dialog)
        self.desktop.type(target)
        self.desktop.key("Return")
        e2e.wait_for(lambda: os.path.isfile(target) and os.path.getsize(target) > 0, 20,
                     f"Save As through the file dialog wrote no {target}")
        size = self.desktop.run(["identify", "-format", "%m %wx%h", target])
        self.assertRegex(size.strip(), r"^BMP\d? 32x24$")
        app.key("Escape", window=app.wait_window(viewer))
        app.wait_window_gone(viewer)
        self.assertEqual(app.stop(), 0)

    def test_a_screen_readers_press_of_setup_returns_at_once(self):
        app = self.start()
        took = app.press("Setup", role="push button", window=e2e.MAIN_TITLE)
        self.assertLess(took, 1.0, f"the press of Setup held the screen reader {took:.2f} s")
        app.wait_window("^Setup$")
        # The program still answers the screen reader while the dialog is open.
        self.assertIsNotNone(app.find("OK", role="push button", window="^Setup$", timeout=5))
        app.press("Cancel", role="push button", window="^Setup$")
        app.wait_window_gone("^Setup$")
        self.assertEqual(app.stop(), 0)



class KeyboardOnlyCases(KeyboardHelpers):
    """What only the mouse could do before: walking the folder chooser, a blend, the
    movie bar; and presses through the accessibility bus on a window that a modal
    window blocks."""

    def stays(self, condition, seconds, message):
        """Fails with `message` if `condition` becomes true within `seconds`."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.assertFalse(condition(), message)
            time.sleep(0.1)

    def text_of(self, node):
        return node.queryText().getText(0, -1)

    def pixel(self, node):
        """The colour (r, g, b) in the middle of an accessible object on the screen."""
        x, y, w, h = e2e.extents(node)
        shot = os.path.join(self.desktop.root, f"pixel-{time.monotonic_ns()}.png")
        self.desktop.screenshot(shot)
        out = self.desktop.run(["convert", shot, "-format", f"%[fx:int(255*p{{{x + w // 2},{y + h // 2}}}.r)] "
                                f"%[fx:int(255*p{{{x + w // 2},{y + h // 2}}}.g)] "
                                f"%[fx:int(255*p{{{x + w // 2},{y + h // 2}}}.b)]", "info:"])
        return tuple(int(v) for v in out.split())

    def test_presses_through_the_bus_on_a_window_a_modal_window_blocks_do_nothing(self):
        app = self.start("/start")
        e2e.wait_for(lambda: not self.desktop.pixels_uniform(app.main_window()), 15,
                     "the preview did not start")
        blockers = [
            ("Save As", lambda: app.press(r"Save As\.\.\.", role="push button", window=e2e.MAIN_TITLE),
             "^Save Single Frame as Picture$"),
            ("Setup", lambda: app.key("alt+u"), "^Setup$"),
            ("the viewer", lambda: app.key("alt+e"), "^Viewer/Editor$"),
        ]
        for what, open_it, title in blockers:
            with self.subTest(blocked_by=what):
                open_it()
                dialog = app.wait_window(title)
                for name in ("Record", "Set&up", "SnapShot"):
                    app.press(name.replace("&", ""), role="push button", window=e2e.MAIN_TITLE)
                self.stays(lambda: app.files("CamVideos", r".+\.avi") or app.files("CamSnapshots", r".+")
                           or (title != "^Setup$" and self.desktop.find_window("^Setup$")),
                           2.0, f"a press on the main window behind {what} was carried out")
                app.key("Escape", window=dialog)
                app.wait_window_gone(title)
        # Unblocked, the same press works.
        app.press("Setup", role="push button", window=e2e.MAIN_TITLE)
        app.key("Escape", window=app.wait_window("^Setup$"))
        app.wait_window_gone("^Setup$")
        self.assertEqual(app.stop(), 0)

    def test_setup_browse_by_return_and_the_folder_chooser_walked_by_keyboard(self):
        app = self.program()
        os.makedirs(app.path("CamSnapshots", "deeper"), exist_ok=True)
        app.launch()
        ini_before = app.read_ini()
        app.key("alt+u")
        setup = app.wait_window("^Setup$")
        self.tab_to(app, "^Setup$", "Browse for the snapshots folder", "push button")
        self.desktop.key("Return", window=setup)
        chooser_title = "^Select your picture folder$"
        chooser = app.wait_window(chooser_title)
        self.assertIsNotNone(self.desktop.find_window("^Setup$"), "Return on the browse button closed Setup")
        self.assertEqual(app.read_ini(), ini_before, "Return on the browse button saved the settings")
        # Into the subfolder: the folder list's last entry, opened by Return.
        self.tab_to(app, chooser_title, "Folders", "list")
        self.desktop.key("End", "Return", window=chooser)
        e2e.wait_for(lambda: any(name.endswith("/CamSnapshots/deeper")
                                 for _, name, _ in app.dump(app.a11y_window(chooser_title))), 10,
                     "Return in the folder list did not open the subfolder")
        self.assertIsNotNone(self.desktop.find_window(chooser_title),
                             "Return in the folder list confirmed the chooser")
        # OK by Tab and Return writes the folder into the setup box.
        self.tab_to(app, chooser_title, "OK", "push button")
        self.desktop.key("Return", window=chooser)
        app.wait_window_gone(chooser_title)
        box = app.find("Snapshots", role="text", window="^Setup$")
        e2e.wait_for(lambda: self.text_of(box).endswith("/CamSnapshots/deeper"), 10,
                     "OK did not put the chosen folder into the snapshots box")
        app.key("Escape", window=setup)
        app.wait_window_gone("^Setup$")
        self.assertEqual(app.read_ini(), ini_before)
        self.assertEqual(app.stop(), 0)

    def test_a_blend_made_by_keyboard_alone(self):
        app = self.program()
        write_bmp(app.path("CamSnapshots", "a_shot.bmp"))  # red | blue
        partner = app.path("CamSnapshots", "b_partner.bmp")
        write_bmp(partner)
        # The partner is green all over.
        self.desktop.run(["convert", partner, "-fill", "rgb(0,255,0)", "-colorize", "100", "BMP3:" + partner])
        app.launch()
        viewer = "^Viewer/Editor$"
        app.key("alt+e")
        wid = app.wait_window(viewer)
        self.select_first_file(app, viewer, r"a_shot\.bmp")
        self.tab_to(app, viewer, "Blend", "push button")
        self.desktop.key("space", window=wid)
        self.tab_to(app, viewer, "Select file to blend", "list")
        self.desktop.key("Down", window=wid)
        blend = app.find("Gamma Blend Now", role="push button", window=viewer)
        import pyatspi
        e2e.wait_for(lambda: blend.getState().contains(pyatspi.STATE_ENABLED), 10,
                     "choosing the partner by keyboard did not enable Gamma Blend Now")
        self.tab_to(app, viewer, "Gamma Blend Now", "push button")
        self.desktop.key("Return", window=wid)
        # Save the blend by keyboard and read it back: red and green mixed, blue and green mixed.
        self.tab_to(app, viewer, r"Save As\.\.\.", "push button")
        self.desktop.key("Return", window=wid)
        file_dialog = app.wait_window("^Save Picture$")
        target = os.path.join(app.case_root, "blended.bmp")
        self.desktop.key("ctrl+a", window=file_dialog)
        self.desktop.type(target)
        self.desktop.key("Return")
        e2e.wait_for(lambda: os.path.isfile(target) and os.path.getsize(target) > 0, 20, "the blend was not saved")
        colours = self.desktop.run(["convert", target, "-format",
                                    "%[pixel:p{2,2}] %[pixel:p{29,2}]", "info:"]).split()
        self.assertEqual(len(colours), 2)
        for colour, expected in zip(colours, ((128, 128, 0), (0, 128, 128))):
            got = tuple(int(v) for v in re.findall(r"\d+", colour)[:3])
            for g, e in zip(got, expected):
                self.assertLessEqual(abs(g - e), 2, f"blended pixel {colour}, expected about {expected}")
        app.key("Escape", window=app.wait_window(viewer))
        app.wait_window_gone(viewer)
        self.assertEqual(app.stop(), 0)

    def test_the_movie_bar_seeks_by_keyboard(self):
        app = self.program()
        clip = app.path("CamVideos", "clip.avi")
        os.makedirs(os.path.dirname(clip), exist_ok=True)
        # Eight seconds: red for the first four, blue for the last four.
        self.desktop.run(["ffmpeg", "-v", "error", "-nostdin", "-f", "lavfi", "-i",
                          "color=c=red:s=160x120:r=10:d=4", "-f", "lavfi", "-i",
                          "color=c=blue:s=160x120:r=10:d=4", "-filter_complex", "[0][1]concat=n=2:v=1",
                          "-c:v", "mjpeg", "-q:v", "3", clip], timeout=60)
        app.launch()
        viewer = "^Viewer/Editor$"
        app.key("alt+e")
        wid = app.wait_window(viewer)
        app.press("Videos", role="radio button", window=viewer)
        self.select_first_file(app, viewer, r"clip\.avi")
        # Looped play is the play button's right click: the Menu key gives it.
        self.tab_to(app, viewer, "Play", "push button")
        self.desktop.key("Menu", window=wid)
        movie = app.find("Movie", window=viewer)
        e2e.wait_for(lambda: self.pixel(movie)[0] > 200, 10, "the clip does not play (no red picture)")
        self.tab_to(app, viewer, "Movie position", "scroll bar")
        # End seeks to the end and pauses there; Home seeks to the start and plays on.
        self.desktop.key("End", window=wid)
        e2e.wait_for(lambda: self.pixel(movie)[2] > 200, 5, "End on the movie bar did not seek to the end")
        self.desktop.key("Home", window=wid)
        e2e.wait_for(lambda: self.pixel(movie)[0] > 200, 5, "Home on the movie bar did not seek to the start")
        app.key("Escape", window=wid)
        app.wait_window_gone(viewer)
        self.assertEqual(app.stop(), 0)


class Keyboard(OpeningCases, KeyboardOnlyCases, e2e.TestCase):
    """One desktop for every case of this file: the accessibility bus is joined once
    per process."""


if __name__ == "__main__":
    unittest.main()
