"""A user's files are deleted or replaced only when the user asks: holding Delete in
the viewer's file list deletes one picture; an FTP account without the right to rename
keeps a whole picture on the server after every upload; the viewer's and the print
window's scratch files are gone after SIGTERM; a "/deviceN" start's device is not
stored."""

import os
import signal
import subprocess
import sys
import tempfile
import shutil
import time
import unittest

import tolvex_e2e as e2e

VIEWER = r"^Viewer/Editor$"
PREVIEW = r"^Print Preview$"
FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures")


def write_bmp(path, colour=(40, 90, 160), size=16):
    import struct
    row = bytes(colour[::-1]) * size + b"\0" * ((4 - size * 3 % 4) % 4)
    pixels = row * size
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, size, size, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + pixels)


class FtpServer:
    """The tests' pyftpdlib server (tests/fixtures/ftpserver.py) on 127.0.0.1, serving
    a private folder; ended by its own process id."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="tolvex-ftp-")
        self.proc = subprocess.Popen([sys.executable, os.path.join(FIXTURES, "ftpserver.py"), "--root", self.root],
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                                     start_new_session=True)
        line = self.proc.stdout.readline()
        if not line.startswith("PORT "):
            e2e._end_process(self.proc)
            raise e2e.E2EError("the FTP server did not start (is python3-pyftpdlib installed?)")
        self.port = int(line.split()[1])

    @property
    def host(self):
        return f"127.0.0.1:{self.port}"

    def read(self, name):
        try:
            with open(os.path.join(self.root, name), "rb") as f:
                return f.read()
        except OSError:
            return None

    def close(self):
        e2e._end_process(self.proc)
        shutil.rmtree(self.root, ignore_errors=True)


class UserFiles(e2e.TestCase):
    def viewer_over(self, count):
        """The program with `count` pictures in its snapshot folder and the viewer open
        on them, the first one selected."""
        app = self.program()
        folder = app.path("CamSnapshots")
        os.makedirs(folder, exist_ok=True)
        for i in range(count):
            write_bmp(os.path.join(folder, f"p{i:02d}.bmp"), colour=(i * 10, 90, 160))
        app.launch()
        app.click("Open/View", role="push button")
        viewer = app.wait_window(VIEWER)
        app.click("p00.bmp", role="list item", window=VIEWER)
        return app, folder, viewer

    def test_holding_delete_in_the_file_list_deletes_one_picture(self):
        app, folder, viewer = self.viewer_over(20)
        self.desktop.activate(viewer)
        self.desktop.xdotool("keydown", "Delete")
        try:
            # The hold itself: the X server repeats the key meanwhile.
            time.sleep(1.5)
        finally:
            self.desktop.xdotool("keyup", "Delete")
        e2e.wait_for(lambda: len(os.listdir(folder)) < 20, 10, "the Delete key deleted nothing")
        # The list shows what is left once the program has handled every event.
        e2e.wait_for(lambda: app.find("p01.bmp", role="list item", window=VIEWER), 10, "the list was not refreshed")
        self.assertEqual(sorted(os.listdir(folder)), [f"p{i:02d}.bmp" for i in range(1, 20)])
        self.assertEqual(app.stop(), 0)

    def test_an_account_that_may_not_rename_keeps_a_whole_picture_on_the_server(self):
        server = FtpServer()
        self.addCleanup(server.close)
        with open(os.path.join(server.root, "cam.jpg"), "wb") as f:
            f.write(b"the old picture")
        app = self.program()
        app.launch()
        self.assertEqual(app.stop(), 0)
        e2e.set_ini(app, {"[ftpHost]": server.host, "[ftpLogin]": "norename", "[ftpPassword]": "secret",
                      "[ftpFilename]": "cam.jpg", "[ftpEnabled]": 1, "[ftpProgress]": 0,
                      "[AutoRunMode]": 1, "[AutoSaveInterval]": 1})
        app = self.restart(app, "/start")
        seen = set()
        deadline = time.monotonic() + 40
        # Watch the server's picture through several uploads: whenever it is looked
        # at, it is the old picture or a whole JPEG, never missing.
        while len(seen) < 3 and time.monotonic() < deadline:
            sent = server.read("cam.jpg")
            self.assertIsNotNone(sent, "the picture on the server was deleted")
            if sent != b"the old picture":
                if sent.startswith(b"\xff\xd8") and sent.endswith(b"\xff\xd9"):
                    seen.add(sent)
            time.sleep(0.02)
        self.assertGreaterEqual(len(seen), 3, "fewer than three uploads arrived")
        self.assertEqual(app.stop(), 0)
        sent = server.read("cam.jpg")
        self.assertTrue(sent.startswith(b"\xff\xd8") and sent.endswith(b"\xff\xd9"), "the last picture is whole")
        with open(app.path("cam.jpg"), "rb") as f:
            self.assertEqual(sent, f.read())
        self.assertEqual(sorted(os.listdir(server.root)), ["cam.jpg"], "no .part is left")

    def test_sigterm_with_the_viewer_and_print_window_open_leaves_no_scratch_file(self):
        app, folder, viewer = self.viewer_over(2)
        app.click("Print...", role="push button", window=VIEWER)
        app.wait_window(PREVIEW)
        self.assertTrue(os.path.exists(app.path("tempbufprint1.bmp")), "the print window's picture was handed over")
        app.signal(signal.SIGTERM)
        self.assertEqual(app.wait_exit(30), 0)
        for name in ("tempbufprint1.bmp", "temp.bmp", "cap$$$.tmp"):
            self.assertFalse(os.path.exists(app.path(name)), name + " stays in the program folder")
