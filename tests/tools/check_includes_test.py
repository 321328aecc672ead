"""The include check on small trees: a tree whose folders include only what their
row of the architecture page links passes; each kind of forbidden include fails at
its line: a folder including one it does not link (print including net, the viewer
including the main window's folder), the main window's header outside its own files,
and a Qt module a folder does not link (Gui or Widgets in core)."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECKER = pathlib.Path(__file__).resolve().parents[2] / "tools" / "check_includes.py"

ARCHITECTURE = """# Architecture

| folder | target | what it holds | links |
|---|---|---|---|
| `src/platform/base` | `base` | results | Qt Core, the loader |
| `src/platform/files` | `files` | files | base, Qt Gui |
| `src/platform/net` | `net` | FTP | base, files (private), libcurl (opened when needed) |
| `src/platform/print` | `print` | printer | base, Qt PrintSupport (private) |
| `src/core` | `core` | pure logic | Qt Core only |
| `src/settings` | `settings` | settings | core, files, Qt Widgets |
| `src/automation` | `automation` | uploads | core, net |
| `src/capture` | `capture` | main window | core, settings |
| `src/viewer` | `viewer` | viewer | core, settings, print |
| `src/dialogs` | `dialogs` | setup | core, settings, capture, net |
| `src/main.cpp` | `tolvex` | wiring | everything above |
"""

# Qt's header folders as far as the trees need them.
QT_HEADERS = {
    "QtCore/QString": "", "QtCore/QList": "", "QtGui/QImage": "", "QtWidgets/QMessageBox": "",
    "QtWidgets/QWidget": "", "QtPrintSupport/QPrinter": "",
}


class IncludeCheck(unittest.TestCase):
    def tree(self, files):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        root = pathlib.Path(folder.name)
        (root / "docs").mkdir()
        (root / "docs" / "ARCHITECTURE.md").write_text(ARCHITECTURE)
        for name, text in {**files, **{"qt/" + h: t for h, t in QT_HEADERS.items()}}.items():
            path = root / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        return root

    def run_check(self, root):
        return subprocess.run([sys.executable, str(CHECKER), "--root", str(root), "--qt-headers", str(root / "qt")],
                              capture_output=True, text=True)

    def assert_faults(self, files, expected):
        result = self.run_check(self.tree(files))
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        lines = result.stdout.splitlines()
        for start in expected:
            self.assertTrue(any(line.startswith(start) for line in lines), f"no fault {start!r} in:\n{result.stdout}")
        self.assertEqual(len(lines), len(expected), result.stdout)

    def test_includes_of_what_a_folder_links_pass(self):
        root = self.tree({
            "src/platform/base/Result.h": "#pragma once\n#include <QString>\n",
            "src/platform/files/Bmp.h": '#pragma once\n#include "platform/base/Result.h"\n#include <QImage>\n',
            "src/platform/net/Ftp.cpp": '#include "platform/files/Bmp.h"\n#include "platform/base/Result.h"\n',
            "src/platform/print/Printer.cpp": '#include <QtPrintSupport/QPrinter>\n#include <QImage>\n',
            "src/core/Logic.h": '#pragma once\n#include <QtCore/QList>\n#include <QString>\n#include <vector>\n',
            # settings links files, which links base: base is reached through it.
            "src/settings/Model.cpp": '#include "core/Logic.h"\n#include "platform/base/Result.h"\n'
                                      '#include <QMessageBox>\n',
            "src/capture/frmMain.h": '#pragma once\n#include "settings/Model.h"\n',
            "src/capture/frmMain_Startup.cpp": '#include "capture/frmMain.h"\n#include <QWidget>\n',
            "src/viewer/frmPrint.cpp": '#include "platform/print/Printer.h"\n#include "settings/Model.h"\n',
            "src/dialogs/frmSetup.cpp": '#include "capture/Devices.h"\n#include "platform/net/Ftp.h"\n',
            "src/main.cpp": '#include "capture/frmMain.h"\n#include "dialogs/frmSetup.h"\n',
        })
        result = self.run_check(root)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_a_folder_including_one_it_does_not_link_fails_at_its_line(self):
        self.assert_faults({
            # print links base alone: not net.
            "src/platform/print/Printer.cpp": '#include "platform/base/Result.h"\n\n#include "platform/net/Ftp.h"\n',
            # a private link serves net itself, not the folders that link net.
            "src/automation/Upload.cpp": '#include "platform/net/Ftp.h"\n#include "platform/files/Bmp.h"\n',
            # the viewer does not link the main window's folder.
            "src/viewer/frmViewer.cpp": '#include "capture/CaptureSizes.h"\n',
            # a lower folder including a higher one.
            "src/core/Logic.cpp": '#include "settings/Model.h"\n',
        }, [
            "src/platform/print/Printer.cpp:3: includes platform/net/Ftp.h of src/platform/net",
            "src/automation/Upload.cpp:2: includes platform/files/Bmp.h of src/platform/files",
            "src/viewer/frmViewer.cpp:1: includes capture/CaptureSizes.h of src/capture",
            "src/core/Logic.cpp:1: includes settings/Model.h of src/settings",
        ])

    def test_the_main_windows_header_is_only_for_its_own_files_and_main(self):
        self.assert_faults({
            "src/capture/frmMain_Layout.cpp": '#include "capture/frmMain.h"\n',
            "src/capture/CaptureSizes.cpp": '#include "capture/frmMain.h"\n',
            "src/dialogs/frmSetup.cpp": '#include "settings/Model.h"\n#include "capture/frmMain.h"\n',
            "src/viewer/frmViewer.cpp": '#include "capture/frmMain.h"\n',
            "src/main.cpp": '#include "capture/frmMain.h"\n',
        }, [
            "src/capture/CaptureSizes.cpp:1: includes capture/frmMain.h, the main window's header",
            "src/dialogs/frmSetup.cpp:2: includes capture/frmMain.h, the main window's header",
            "src/viewer/frmViewer.cpp:1: includes capture/frmMain.h, the main window's header",
        ])

    def test_a_qt_module_a_folder_does_not_link_fails_at_its_line(self):
        self.assert_faults({
            "src/core/Logic.cpp": '#include <QString>\n#include <QtWidgets/QMessageBox>\n#include <QImage>\n',
            "src/platform/files/Bmp.cpp": '#include <QImage>\n#include <QWidget>\n',
            # print links Qt PrintSupport privately: the viewer links it by itself or not at all.
            "src/viewer/frmPrint.cpp": '#include <QPrinter>\n',
        }, [
            "src/core/Logic.cpp:2: includes <QtWidgets/QMessageBox> of QtWidgets",
            "src/core/Logic.cpp:3: includes <QImage> of QtGui",
            "src/platform/files/Bmp.cpp:2: includes <QWidget> of QtWidgets",
            "src/viewer/frmPrint.cpp:1: includes <QPrinter> of QtPrintSupport",
        ])

    def test_a_page_without_the_table_is_an_error(self):
        root = self.tree({"src/core/Logic.h": "#pragma once\n"})
        (root / "docs" / "ARCHITECTURE.md").write_text("# Architecture\n")
        self.assertEqual(self.run_check(root).returncode, 2)


if __name__ == "__main__":
    unittest.main()
