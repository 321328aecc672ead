"""Runs one e2e case file as ctest does: exit 0 when its cases passed, 1 when one
failed, and 77 (ctest's skip) when every case was skipped, so a file that could not
run here (a missing server, no root) is reported as skipped, not as passed."""

import os
import sys
import unittest

SKIPPED = 77


def main(name):
    sys.path.insert(0, os.getcwd())
    suite = unittest.defaultTestLoader.loadTestsFromName(name)
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    if not result.wasSuccessful():
        return 1
    if result.testsRun and len(result.skipped) == result.testsRun:
        print(f"e2e: every case of {name} was skipped", file=sys.stderr)
        return SKIPPED
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
