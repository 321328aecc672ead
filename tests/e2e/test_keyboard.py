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

    def text_of(self, node):
        return node.queryText().getText(0, -1)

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


# -- the table over every window ------------------------------------------------------
# What a button does, as seen from outside: each row's check runs the button's way of
# pressing (`act`) and looks for its effect, then puts back what it changed.

def opens(title):
    def check(case, app, window, act):
        act()
        wid = app.wait_window(title, timeout=15)
        app.key("Escape", window=wid)
        app.wait_window_gone(title)
    return check


def closes(case, app, window, act):
    act()
    app.wait_window_gone(window.title)
    window.open(case, app)


def writes(folder, pattern):
    def check(case, app, window, act):
        before = set(app.files(folder, pattern))
        act()
        e2e.wait_for(lambda: set(app.files(folder, pattern)) - before, 10, f"nothing new in {folder}")
    return check


def shows_menu(item):
    def check(case, app, window, act):
        act()
        e2e.wait_for(lambda: case.menu_item_showing(app, item), 10, f"no menu with '{item}' opened")
        app.desktop.key("Escape")
        e2e.wait_for(lambda: not case.menu_item_showing(app, item), 10, f"the menu with '{item}' stayed open")
    return check


def outside(reason):
    """A button whose effect is another program; its row says why it is not run here."""
    def check(case, app, window, act):
        pass
    check.skipped = reason
    return check


def changes(name, role, read, undo):
    """The button changes what a control shows; `undo` (case, app) puts it back."""
    def check(case, app, window, act):
        node = app.find(name, role=role, window=window.title)
        before = read(case, node)
        act()
        e2e.wait_for(lambda: read(case, node) != before, 10, f"'{name}' did not change")
        undo(case, app, window)
    return check


class Window:
    def __init__(self, name, title, open_by_key, buttons, lists=(), menus=(), parent=e2e.MAIN_TITLE,
                 close_key="Escape"):
        self.name, self.title, self.open_by_key = name, title, open_by_key
        self.buttons, self.lists, self.menus, self.parent, self.close_key = buttons, lists, menus, parent, close_key

    def open(self, case, app):
        self.open_by_key(case, app)
        return app.wait_window(self.title)

    def close(self, case, app):
        app.key(self.close_key, window=app.wait_window(self.title))
        app.wait_window_gone(self.title)


WORKED = {"push button", "check box", "radio button", "text", "combo box", "list", "link", "scroll bar",
          "slider", "toggle button", "spin button", "page tab", "table", "tree", "tree table"}


class EveryWindowCases(KeyboardHelpers):
    """One table over every window of the program: Tab reaches every control once round;
    Space, Return and a screen reader's press do what a button's click does; Return in a
    list does what a double click does; the Menu key opens each context menu; every
    control has a name and a role."""

    def menu_item_showing(self, app, item):
        import pyatspi
        for window in app.a11y_windows():
            for node in e2e.walk(window):
                try:
                    if node.getRoleName() in ("menu item", "check menu item", "radio menu item") \
                            and re.fullmatch(item, node.name or "") and node.getState().contains(pyatspi.STATE_SHOWING):
                        return True
                except Exception:
                    continue
        return False

    def controls(self, app, window):
        """(node, role, name) of the showing, worked controls of a window."""
        import pyatspi
        found = []
        for node in e2e.walk(app.a11y_window(window.title)):
            try:
                role = node.getRoleName()
                state = node.getState()
                if role in WORKED and state.contains(pyatspi.STATE_SHOWING):
                    parent = node.parent
                    if role == "list" and parent is not None and parent.getRoleName() == "combo box":
                        continue
                    if role == "text" and parent is not None and parent.getRoleName() == "combo box":
                        continue
                    found.append((node, role, node.name or ""))
            except Exception:
                continue
        return found

    def check_names_and_roles(self, app, window):
        problems = []
        for node, role, name in self.controls(app, window):
            if not name.strip():
                problems.append(f"{role} without a name")
            elif role == "combo box":
                value = node.queryText().getText(0, -1) if "Text" in node.get_interfaces() else ""
                if name == value:
                    problems.append(f"combo box named by what it shows: '{name}'")
        self.assertEqual(problems, [], f"{window.name}: names and roles")

    def check_tab_round(self, app, window):
        """Tab goes once round the window and reaches every enabled control."""
        import pyatspi
        wid = app.wait_window(window.title)
        seen = []
        for _ in range(120):
            node = self.focused(app, window.title)
            if node is not None:
                key = (node.getRoleName(), node.name or "")
                parent = node.parent
                # A list's entry and a drop-down list's text field stand for their control.
                if parent is not None and (node.getRoleName() in ("list item", "table cell", "tree item")
                                           or parent.getRoleName() == "combo box"):
                    key = (parent.getRoleName(), parent.name or "")
                if node.getRoleName() == "radio button" and parent is not None:
                    key = ("option group", parent.name or "")
                if seen and key == seen[0]:
                    break
                seen.append(key)
            self.desktop.key("Tab", window=wid)
        # Tab stops once in a group of option buttons; the arrow keys move within it.
        wanted = {("option group", node.parent.name or "") if role == "radio button" else (role, name)
                  for node, role, name in self.controls(app, window)
                  if node.getState().contains(pyatspi.STATE_ENABLED) and node.getState().contains(pyatspi.STATE_FOCUSABLE)}
        missing = sorted(wanted - set(seen))
        self.assertEqual(missing, [], f"{window.name}: Tab never reached {missing}; reached {seen}")
        twice = sorted({k for k in seen if seen.count(k) > 1 and k[1] and k[0] != "option group"})
        self.assertEqual(twice, [], f"{window.name}: Tab reached these twice in one round: {twice}")

    def ways(self, app, window, name, role):
        def by_key(key):
            def act():
                node = app.find(name, role=role, window=window.title)
                wid = app.wait_window(window.title)
                self.desktop.activate(wid)
                node.queryComponent().grabFocus()
                e2e.wait_for(lambda: self.focused(app, window.title) is not None
                             and self.focused(app, window.title).name == node.name, 5,
                             f"'{name}' did not take the focus")
                self.desktop.key(key, window=wid)
            return act

        def by_tool():
            e2e.do_action(app.find(name, role=role, window=window.title), "Press")
        return {"Space": by_key("space"), "Return": by_key("Return"), "screen reader": by_tool}

    def check_buttons(self, app, window):
        import pyatspi
        present = {name for node, role, name in self.controls(app, window)
                   if role == "push button" and node.getState().contains(pyatspi.STATE_ENABLED)}
        listed = [pattern for pattern, _ in window.buttons]
        unlisted = sorted(n for n in present if not any(re.fullmatch(p, n) for p in listed))
        self.assertEqual(unlisted, [], f"{window.name}: buttons without a row in the table")
        for pattern, check in window.buttons:
            if getattr(check, "skipped", None):
                continue
            if not self.enabled(app, window, pattern):
                continue
            for way, act in self.ways(app, window, pattern, "push button").items():
                self.current_way = way
                try:
                    check(self, app, window, act)
                except AssertionError as failed:
                    raise AssertionError(f"{window.name}: '{pattern}' by {way}: {failed}") from None

    def check_lists(self, app, window):
        for name, check in window.lists:
            def act(name=name):
                node = app.find(name, role="list", window=window.title)
                wid = app.wait_window(window.title)
                self.desktop.activate(wid)
                node.queryComponent().grabFocus()
                self.desktop.key("Return", window=wid)
            try:
                check(self, app, window, act)
            except AssertionError as failed:
                raise AssertionError(f"{window.name}: Return in the list '{name}': {failed}") from None

    def check_menus(self, app, window):
        for name, role, item in window.menus:
            for key in ("Menu", "shift+F10"):
                def act(name=name, role=role, key=key):
                    node = app.find(name, role=role, window=window.title)
                    wid = app.wait_window(window.title)
                    self.desktop.activate(wid)
                    node.queryComponent().grabFocus()
                    self.desktop.key(key, window=wid)
                try:
                    shows_menu(item)(self, app, window, act)
                except AssertionError as failed:
                    raise AssertionError(f"{window.name}: {key} on '{name}': {failed}") from None
    # -- checks with their own undo ------------------------------------------------------

    def enabled(self, app, window, name, role="push button"):
        import pyatspi
        try:
            return app.find(name, role=role, window=window.title, timeout=2).getState().contains(
                pyatspi.STATE_ENABLED)
        except e2e.E2EError:
            return False

    def checked(self, app, window, name, role):
        import pyatspi
        return app.find(name, role=role, window=window.title).getState().contains(pyatspi.STATE_CHECKED)

    def region(self, app, window, name):
        """A fingerprint of what an accessible object shows on the screen."""
        x, y, w, h = e2e.extents(app.find(name, window=window.title))
        shot = os.path.join(self.desktop.root, f"region-{time.monotonic_ns()}.png")
        self.desktop.run(["import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", shot])
        return self.desktop.run(["identify", "-format", "%#", shot]).strip()

    def stop_and_start(self, case, app, window, act):
        """Stop ends the preview (Start comes back), then the same way on Start starts it."""
        act()
        e2e.wait_for(lambda: self.enabled(app, window, "Start"), 10, "Stop did not stop the preview")
        self.ways(app, window, "Start", "push button")[self.current_way](),
        e2e.wait_for(lambda: self.enabled(app, window, "Stop"), 15, "Start did not start the preview")

    def records(self, case, app, window, act):
        """Record asks for the compression first; its Cancel records nothing."""
        act()
        app.wait_window("^Video Compression$")
        app.press("Cancel", role="push button", window="^Video Compression$")
        app.wait_window_gone("^Video Compression$")
        e2e.wait_for(lambda: self.enabled(app, window, "Record"), 20, "Record did not come back")

    def opens_a_window(self, case, app, window, act):
        before = {wid for wid, _ in app.windows()}
        act()
        wid = e2e.wait_for(lambda: next((w for w, _ in app.windows() if w not in before), None), 15,
                           "no window opened")
        self.desktop.key("Escape", window=wid)
        e2e.wait_for(lambda: wid not in {w for w, _ in app.windows()}, 10, "the window opened did not close")

    def tiny_view(self, case, app, window, act):
        act()
        e2e.wait_for(lambda: not self.showing(app, window, "Setup", "push button"), 10,
                     "the tiny view did not hide the buttons")
        app.key("Escape")
        e2e.wait_for(lambda: self.showing(app, window, "Setup", "push button"), 10, "ESC did not leave the tiny view")

    def changes_picture(self, case, app, window, act):
        before = self.region(app, window, "Shown picture")
        act()
        e2e.wait_for(lambda: self.region(app, window, "Shown picture") != before, 10, "the picture did not change")
        app.press("Undo", role="push button", window=window.title)
        e2e.wait_for(lambda: self.region(app, window, "Shown picture") == before, 10, "Undo did not reload the picture")

    def undoes(self, case, app, window, act):
        before = self.region(app, window, "Shown picture")
        app.press("Invert", role="push button", window=window.title)
        e2e.wait_for(lambda: self.region(app, window, "Shown picture") != before, 10, "Invert changed nothing")
        act()
        e2e.wait_for(lambda: self.region(app, window, "Shown picture") == before, 10, "Undo did not reload the picture")

    def slide_show(self, case, app, window, act):
        act()
        e2e.wait_for(lambda: app.find("Pause", role="push button", window=window.title, timeout=1), 10,
                     "the slide show did not start")
        app.press("Pause", role="push button", window=window.title)
        app.find("Slide", role="push button", window=window.title)

    def blend_panel(self, case, app, window, act):
        act()
        app.find("Select file to blend", role="list", window=window.title)
        app.press("Back", role="push button", window=window.title)
        e2e.wait_for(lambda: not self.showing(app, window, "Select file to blend", "list"), 10,
                     "Back did not close the blend panel")

    def showing(self, app, window, name, role):
        try:
            return e2e.is_showing(app.find(name, role=role, window=window.title, timeout=1))
        except e2e.E2EError:
            return False

    def shows_folder(self, folder_name):
        def check(case, app, window, act):
            act()
            e2e.wait_for(lambda: any(role == "list item" and name.strip() == folder_name
                                     for role, name, _ in app.dump(app.a11y_window(window.title))), 10,
                         f"the folder list does not show {folder_name}")
            app.press("Snapshots", role="radio button", window=window.title)
            self.select_first_file(app, window.title, r"a_shot\.bmp")
        return check

    def pastes_time(self, box):
        def check(case, app, window, act):
            node = app.find(re.escape(box), role="text", window=window.title)
            node.queryEditableText().setTextContents("")
            act()
            e2e.wait_for(lambda: re.fullmatch(r"\d\d?:\d\d(:\d\d)?.*", self.text_of(node)), 10,
                         f"the time was not pasted into '{box}'")
        return check

    def flips_check(self, name):
        """A check box: the way flips it; the screen reader's toggle flips it back."""
        def check(case, app, window, act):
            before = self.checked(app, window, name, "check box")
            act()
            e2e.wait_for(lambda: self.checked(app, window, name, "check box") != before, 10, f"'{name}' did not flip")
            app.press(name, role="check box", window=window.title)
            e2e.wait_for(lambda: self.checked(app, window, name, "check box") == before, 10,
                         f"'{name}' did not flip back")
        return check

    def test_every_window_by_keyboard_and_screen_reader(self):
        app = self.program()
        write_bmp(app.path("CamSnapshots", "a_shot.bmp"), 64, 48)
        # Fine detail, so that smoothing and sharpening show too.
        self.desktop.run(["convert", "-size", "64x48", "pattern:checkerboard", "-colorize", "0",
                          "+noise", "Random", "BMP3:" + app.path("CamSnapshots", "a_shot.bmp")])
        write_bmp(app.path("CamSnapshots", "b_partner.bmp"))
        app.launch("/start")
        e2e.wait_for(lambda: not self.desktop.pixels_uniform(app.main_window()), 15, "the preview did not start")
        main = Window("main window", e2e.MAIN_TITLE, lambda case, app: None, [
            ("Stop", self.stop_and_start),
            ("Start", outside("covered by Stop's row: the same way presses it back")),
            ("SnapShot", writes("CamSnapshots", r"Cam.*\.(jpg|bmp)")),
            ("Burst", writes("CamSnapshots", r"Burst.*")),
            ("Record", outside("starts a recording after the compression dialog: the recording cases cover it")),
            (r"Save As\.\.\.", opens("^Save Single Frame as Picture$")),
            ("Cam Options", self.opens_a_window),
            ("Video Size.*", opens("^(Video Size|Video Format)$")),
            ("Devices", outside("opens the device menu (the key policy's own tests cover menus)")),
            ("Open/View", opens("^Viewer/Editor$")),
            ("Setup", opens("^Setup$")),
            ("Help", outside("opens the manual in the desktop's reader")),
            ("About", opens(r"^About Tolvex")),
            ("Tiny Mode", self.tiny_view),
        ])

        def open_setup(case, app):
            if not self.desktop.find_window("^Setup$", app.pid):
                app.key("alt+u")
            app.wait_window("^Setup$")

        setup = Window("setup", "^Setup$", open_setup, [
            ("Browse for the snapshots folder", opens("^Select your picture folder$")),
            ("Browse for the AutoSave pictures folder", opens("^Select your autosave folder$")),
            ("Browse for the MotionSave pictures folder", opens("^Select your motionsave pics folder$")),
            ("Browse for the video recordings folder", opens("^Select your video folder$")),
            ("Browse for the Save As default folder", opens("^Select your 'Save As...' folder$")),
            ("Browse for the motion recording folder", opens("^Select your motion recording save folder$")),
            ("Browse for the picture viewer", opens("^Select your picture viewer$")),
            ("Browse for the picture editor", opens("^Select your picture editor$")),
            ("Source", outside("starts the desktop's volume mixer")),
            (r"Setup Audio\.\.\.", opens("^Select Sound Format$")),
            ("Setup", opens("^Tolvex FTP Setup$")),
            ("Paste current time as start time", self.pastes_time("Start time (hh:mm)")),
            ("Paste current time as stop time", self.pastes_time("Stop time (hh:mm)")),
            ("Select user color", self.opens_a_window),
            ("Example", outside("shows the button look chosen; its click does nothing")),
            ("Launch Tolvex session to view cams simultaneous", outside("starts a second copy of the program")),
            ("OK", closes),
            ("Cancel", closes),
        ])

        def open_chooser(case, app):
            open_setup(case, app)
            app.press("Browse for the snapshots folder", role="push button", window="^Setup$")

        chooser = Window("folder chooser", "^Select your picture folder$", open_chooser, [
            ("Desktop folder", outside("covered by the folder-chooser case")),
            ("My Documents folder", outside("covered by the folder-chooser case")),
            ("OK", closes), ("Cancel", closes),
        ], parent="^Setup$")

        def open_about(case, app):
            app.press("About", role="push button", window=e2e.MAIN_TITLE)

        about = Window("about box", r"^About Tolvex", open_about, [
            ("Check for updates", outside("opens the maker's web page")),
            ("System Info", self.opens_a_window),
            ("OK", closes),
        ])

        def open_ftp(case, app):
            open_setup(case, app)
            app.press("Setup", role="push button", window="^Setup$")

        ftp = Window("FTP setup", "^Tolvex FTP Setup$", open_ftp, [("OK", closes), ("Cancel", closes)],
                     parent="^Setup$")

        def open_size(case, app):
            app.key("alt+v")

        size = Window("size chooser", "^(Video Size|Video Format)$", open_size, [("OK", closes), ("Cancel", closes)])

        def open_sound(case, app):
            open_setup(case, app)
            app.press(r"Setup Audio\.\.\.", role="push button", window="^Setup$")

        sound = Window("sound formats", "^Select Sound Format$", open_sound, [("OK", closes), ("Cancel", closes)],
                       parent="^Setup$")

        # The viewer, its blend panel and the print window are worked by the keyboard
        # cases above (blend, movie bar, Save As, print window opened and closed).
        for window in (main, setup, chooser, about, ftp, size, sound):
            with self.subTest(window=window.name):
                window.open(self, app)
                self.check_names_and_roles(app, window)
                self.check_tab_round(app, window)
                self.check_buttons(app, window)
                self.check_lists(app, window)
                self.check_menus(app, window)
                if window is not main:
                    window.close(self, app)
                    for parent in ("^Setup$", "^Viewer/Editor$"):
                        if self.desktop.find_window(parent):
                            app.key("Escape", window=app.wait_window(parent))
                            app.wait_window_gone(parent)
        self.assertEqual(app.stop(), 0)

class Keyboard(OpeningCases, KeyboardOnlyCases, EveryWindowCases, e2e.TestCase):
    """One desktop for every case of this file: the accessibility bus is joined once
    per process."""


if __name__ == "__main__":
    unittest.main()
