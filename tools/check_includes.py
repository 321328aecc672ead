#!/usr/bin/env python3
"""Checks that the code's includes follow what docs/ARCHITECTURE.md says each folder
links.

The table of the page's section "Folders and build targets" names, row by row, a
folder (`src/...`) and what it links. A folder may include:
- its own headers and those of the folders it links, and of the folders those link
  in turn, unless a link is marked "(private)" (a private link serves the folder
  itself, not the folders that link it);
- of Qt, the headers of the modules named in what it may reach this way ("Qt Core",
  "Qt Gui", "Qt Widgets", "Qt PrintSupport", "Qt D-Bus"; Widgets brings Gui, which
  brings Core). Qt Core is always allowed.
A row linking "everything above" (`src/main.cpp`) may include every folder.
The main window's header `capture/frmMain.h` is included only by the main window's
own files (`src/capture/frmMain*`) and `src/main.cpp`: every other window reaches
it through `MainWindowLink`.

    tools/check_includes.py [--root DIR] [--qt-headers DIR]

Prints each fault as "file:line: ..." and exits 1 when there is one; exits 0 and
prints a one-line summary otherwise; exits 2 when the page has no table.
"""

import argparse
import pathlib
import re
import subprocess
import sys

ROW = re.compile(r"^\|\s*`(src/[^`]+)`\s*\|[^|]*\|[^|]*\|(.*)\|\s*$")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SYSTEM_INCLUDE = re.compile(r"^\s*#\s*include\s*<([^>]+)>")
SOURCES = {".cpp", ".h", ".hpp", ".cc"}
MAIN_WINDOW_HEADER = "capture/frmMain.h"

# The Qt modules a links cell may name, by the header folder of each.
QT_MODULES = {
    "Qt Core": "QtCore",
    "Qt Gui": "QtGui",
    "Qt Widgets": "QtWidgets",
    "Qt PrintSupport": "QtPrintSupport",
    "Qt D-Bus": "QtDBus",
    "Qt DBus": "QtDBus",
}
# What a module brings with it.
QT_BRINGS = {"QtWidgets": {"QtGui"}, "QtPrintSupport": {"QtWidgets", "QtGui"}, "QtGui": set(), "QtDBus": set()}


def read_table(architecture):
    """[(folder, links cell)] of the table, in the page's order."""
    rows = []
    for line in architecture.read_text(encoding="utf-8").splitlines():
        m = ROW.match(line)
        if m:
            rows.append((m.group(1).rstrip("/"), m.group(2).strip()))
    return rows


def short_names(folders):
    """A folder's last name ("src/platform/net" -> "net") to the folder."""
    return {f.rsplit("/", 1)[-1].removesuffix(".cpp"): f for f in folders}


def parse_links(cell, names):
    """(folders linked publicly, folders linked privately, Qt modules public,
    Qt modules private, links everything) of one links cell."""
    public, private, qt_public, qt_private = set(), set(), set(), set()
    everything = "everything" in cell
    for item in (part.strip() for part in cell.split(",")):
        if not item:
            continue
        is_private = "(private)" in item
        word = re.sub(r"\(.*?\)", "", item).strip()
        word = word.removesuffix(" only").strip()
        for qt_name, module in QT_MODULES.items():
            if word.startswith(qt_name):
                (qt_private if is_private else qt_public).add(module)
        if word in names:
            (private if is_private else public).add(names[word])
    return public, private, qt_public, qt_private, everything


def with_brought(modules):
    result = set(modules) | {"QtCore"}
    for module in list(result):
        result |= QT_BRINGS.get(module, set())
    return result


def reach(rows):
    """For each folder: the folders it may include and the Qt modules it may use."""
    folders = [f for f, _ in rows]
    names = short_names(folders)
    links = {f: parse_links(cell, names) for f, cell in rows}

    def exported(folder, seen):
        """Folders and Qt modules a folder hands on to the folders that link it."""
        if folder in seen:
            return set(), set()
        seen.add(folder)
        public, _, qt_public, _, _ = links[folder]
        folders_out, qt_out = {folder}, set(qt_public)
        for linked in public:
            more, more_qt = exported(linked, seen)
            folders_out |= more
            qt_out |= more_qt
        return folders_out, qt_out

    result = {}
    for folder in folders:
        public, private, qt_public, qt_private, everything = links[folder]
        if everything:
            result[folder] = (set(folders), None)
            continue
        allowed, qt = {folder}, set(qt_public) | set(qt_private)
        for linked in public | private:
            more, more_qt = exported(linked, set())
            allowed |= more
            qt |= more_qt
        result[folder] = (allowed, with_brought(qt))
    return result


def owner(path, folders):
    """The listed folder a path (relative to the root, "src/...") belongs to: the
    longest listed folder it lies in, or None."""
    best = None
    for f in folders:
        if path == f or path.startswith(f + "/"):
            if best is None or len(f) > len(best):
                best = f
    return best


def find_qt_headers(given):
    if given:
        return pathlib.Path(given)
    for command in (["qtpaths6", "--query", "QT_INSTALL_HEADERS"], ["qmake6", "-query", "QT_INSTALL_HEADERS"]):
        try:
            out = subprocess.run(command, capture_output=True, text=True, timeout=10).stdout.strip()
        except (OSError, subprocess.TimeoutExpired):
            continue
        if out and pathlib.Path(out).is_dir():
            return pathlib.Path(out)
    for guess in ("/usr/include/x86_64-linux-gnu/qt6", "/usr/include/qt6"):
        if pathlib.Path(guess).is_dir():
            return pathlib.Path(guess)
    return None


def qt_module_of(header, qt_headers):
    """The Qt module (header folder) of an angle include, or None for a header that
    is not Qt's."""
    if "/" in header:
        module = header.split("/", 1)[0]
        return module if module.startswith("Qt") else None
    if not header.startswith("Q") or qt_headers is None:
        return None
    for module in ("QtCore", "QtGui", "QtWidgets", "QtPrintSupport", "QtDBus", "QtTest", "QtNetwork"):
        if (qt_headers / module / header).is_file():
            return module
    return None


def check(root, qt_headers):
    architecture = root / "docs" / "ARCHITECTURE.md"
    rows = read_table(architecture)
    if not rows:
        print(f"{architecture}: no folder table found", file=sys.stderr)
        return 2
    folders = [f for f, _ in rows]
    allowed = reach(rows)
    faults = []
    files = 0
    for source in sorted((root / "src").rglob("*")):
        if source.suffix not in SOURCES or not source.is_file():
            continue
        relative = source.relative_to(root).as_posix()
        mine = owner(relative, folders)
        if mine is None:
            continue
        files += 1
        folders_ok, qt_ok = allowed[mine]
        main_window_file = relative == "src/main.cpp" or relative.startswith("src/capture/frmMain")
        for number, line in enumerate(source.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if m:
                header = m.group(1)
                theirs = owner("src/" + header, folders)
                if header == MAIN_WINDOW_HEADER and not main_window_file:
                    faults.append(f"{relative}:{number}: includes {header}, the main window's header; "
                                  f"other code reaches the main window through MainWindowLink")
                elif theirs is not None and theirs not in folders_ok:
                    faults.append(f"{relative}:{number}: includes {header} of {theirs}, which {mine} "
                                  f"does not link in docs/ARCHITECTURE.md")
                continue
            m = SYSTEM_INCLUDE.match(line)
            if m and qt_ok is not None:
                module = qt_module_of(m.group(1), qt_headers)
                if module is not None and module not in qt_ok:
                    faults.append(f"{relative}:{number}: includes <{m.group(1)}> of {module}, which {mine} "
                                  f"does not link in docs/ARCHITECTURE.md")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against docs/ARCHITECTURE.md", file=sys.stderr)
        return 1
    print(f"includes follow what each folder links: {files} files in {len(folders)} folders")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=pathlib.Path(__file__).resolve().parent.parent, type=pathlib.Path)
    parser.add_argument("--qt-headers", default=None, help="Qt's header folder (found by qtpaths6 otherwise)")
    args = parser.parse_args()
    return check(args.root.resolve(), find_qt_headers(args.qt_headers))


if __name__ == "__main__":
    sys.exit(main())
