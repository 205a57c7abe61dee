"""The Windows game in wine's own console window (wineconsole, on a virtual X display), whose
console takes the escape-sequence mode and then draws the sequences as text, as an older
Windows console may: the game must find that out and clear the screen through the console's
own calls, so that each screen replaces the last instead of stacking under it. A helper runs
the game there with its input from a file and then reads back what the console shows."""
import os
import shutil
import subprocess
import tempfile
import unittest

from support import gametext
from support.gametext import GAME, HANG_SECONDS, RUNNER, environment

# A Windows program that runs the game on its console and writes what the console then shows
# (tests/support/console_screen_windows.cpp).
CONSOLE_SCREEN = os.environ.get("REVERSI_CONSOLE_SCREEN", "")


@unittest.skipUnless(RUNNER and CONSOLE_SCREEN, "wine's console window is wine's: not on Windows itself")
class WindowConsole(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="reversi-window-")
        read_end, write_end = os.pipe()
        # A display of its own, the first free one; Xvfb says which.
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp"],
                                     pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as says:
            self.display = ":" + gametext.wait_until(says.readline, "a display from Xvfb", lambda: b"").strip()

    def tearDown(self):
        self.xvfb.kill()
        self.xvfb.wait(timeout=HANG_SECONDS)
        shutil.rmtree(self.dir, ignore_errors=True)

    def screen_after(self, keys):
        """What the console shows once the game has read `keys` and ended."""
        with open(os.path.join(self.dir, "input"), "wb") as f:
            f.write(keys)
        try:
            # On a wine desktop of its own, whose window goes to this display: the run's wine
            # server may have made its first desktop where there was none.
            subprocess.run([*RUNNER, "explorer", "/desktop=reversi-console,800x600", "wineconsole", CONSOLE_SCREEN,
                            "screen", "input", os.path.abspath(GAME)],
                           cwd=self.dir, env=environment(DISPLAY=self.display), timeout=HANG_SECONDS,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        except subprocess.TimeoutExpired:
            gametext.hung("end of the game in wine's console window")
        with open(os.path.join(self.dir, "screen"), encoding="utf-8") as f:
            return f.read()

    def test_a_clear_leaves_only_the_new_screen(self):
        screen = self.screen_after(b"1\n\n")  # the start screen, then the first board; then the end
        self.assertNotIn("[2J", screen, "the clear was drawn as text")
        self.assertNotIn("黑白棋", screen, "the title and menu were not cleared away")
        self.assertEqual(screen.count("Your set"), 1)
        self.assertTrue(screen.lstrip("\n").startswith("　　　　┌"), screen[:200])


if __name__ == "__main__":
    gametext.main()
