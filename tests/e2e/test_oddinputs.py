"""Odd but real inputs a long-running station meets: a program folder whose name is
not text, and a settings file far larger than any the program writes."""

import os
import unittest

import tolvex_e2e as e2e


class OddInputs(e2e.TestCase):
    def test_a_program_folder_whose_name_is_not_utf8_is_refused_and_nothing_is_written(self):
        root_ini_before = os.path.exists("/Tolvex.ini")
        parent = os.path.join(self.desktop.root, "odd-folder")
        os.makedirs(parent, exist_ok=True)
        # Latin-1 "Café": a name this system's UTF-8 cannot read back as the same bytes.
        folder = os.fsdecode(os.fsencode(parent) + b"/Caf\xe9")
        run = self.program(folder)
        shipped = sorted(os.listdir(folder))
        run.launch(wait_title=None)
        box = run.wait_window(r"^Tolvex$")
        text = run.log()
        e2e.wait_for(lambda: "cannot start" in run.log(), 10, f"the refusal was not logged: {text}")
        self.desktop.key("Return", window=box)
        self.assertEqual(run.wait_exit(), 0)
        self.assertEqual(sorted(os.listdir(folder)), shipped, "the program wrote into the refused folder")
        self.assertEqual(sorted(os.listdir(parent)), [os.path.basename(folder)],
                         "the program wrote beside the refused folder")
        self.assertEqual(os.path.exists("/Tolvex.ini"), root_ini_before, "the program wrote into /")

    def test_a_settings_file_over_a_mebibyte_is_kept_beside_the_new_one(self):
        run = self.program()
        huge = b";Vyk-Ondrel Tolvex v100\r\n;comment\r\n[Device]\r\n0\r\n" + b"x" * (1100 * 1024)
        with open(run.ini, "wb") as f:
            f.write(huge)
        run.launch()
        e2e.wait_for(lambda: os.path.exists(run.ini + ".bad"), 10, "the user's file was not kept as Tolvex.ini.bad")
        with open(run.ini + ".bad", "rb") as f:
            self.assertEqual(f.read(), huge, "Tolvex.ini.bad is not the user's file")
        self.assertTrue(run.read_ini().startswith(b";Vyk-Ondrel Tolvex v"))
        self.assertEqual(run.stop(), 0)


if __name__ == "__main__":
    unittest.main()
