"""The Windows game on a console: tmux runs reversi.exe under wine, whose console is the pane.
The texts, the board and the prompts must be readable, typed moves played, and Ctrl-Z then Enter
must end the game as the end of input does. (Wine's console gives every character one cell, so
how the board lines up on a real Windows console cannot be judged here.)"""
import os
import shutil
import tempfile
import termios
import time
import unittest

from gametext import HANG_SECONDS, RUNNER, command
from terminal_test import Tmux


class WindowsConsole(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="reversi-console-")
        self.tmux = Tmux(self.dir)
        for key in ("WINEPREFIX", "WINEDEBUG", "WINESERVER"):
            if key in os.environ:
                self.tmux.env[key] = os.environ[key]
        self.status_file = os.path.join(self.dir, "exit-status")
        # The pane's terminal would take Ctrl-Z as its suspend key before wine saw it; on a
        # Windows console it is a key like any other.
        game = " ".join("'%s'" % word for word in command())
        self.tmux.start("sh -c 'stty susp undef; %s; echo $? > \"$0\"' %s" % (game, self.status_file))

    def tearDown(self):
        self.tmux.stop()
        shutil.rmtree(self.dir, ignore_errors=True)

    def exit_status(self, seconds=HANG_SECONDS):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if os.path.exists(self.status_file):
                with open(self.status_file) as f:
                    status = f.read()
                if status.endswith("\n"):
                    return status
            time.sleep(0.05)
        return "still running"

    def wait_until_wine_reads(self, seconds=HANG_SECONDS):
        """Wine puts the pane's terminal into non-canonical mode when the game first reads, and
        drops what was typed before; keys are only sent once it has."""
        tty = os.open(self.tmux("display-message", "-p", "#{pane_tty}").strip(), os.O_RDONLY | os.O_NOCTTY)
        try:
            deadline = time.monotonic() + seconds
            while termios.tcgetattr(tty)[3] & termios.ICANON:
                self.assertLess(time.monotonic(), deadline, "wine never read the console")
                time.sleep(0.02)
        finally:
            os.close(tty)

    def test_a_game_on_the_console_and_ctrl_z_to_end_it(self):
        menu = self.tmux.wait_for("您的选择：")
        self.wait_until_wine_reads()
        self.assertIn("黑白棋  v1.1", menu)
        self.assertIn("1.人机对战", menu)
        self.tmux.type("1", "Enter")
        self.tmux.wait_for("开始游戏(按任意键继续)...")
        self.tmux.type("Enter")
        board = self.tmux.wait_for("Your set (行与列)")
        self.assertIn("┌", board)
        self.assertIn("│ ⒋ │ 　│ 　│ 　│ ○ │ ● │", board)
        self.assertIn("Your (● ): 2", board)
        # Black's 3 4, then the computer's 3 3: both on the board black is shown next.
        self.tmux.type("3 4", "Enter")
        after = self.tmux.wait_for("│ ⒊ │ 　│ 　│ ○ │ ● │")
        self.assertIn("Your (● ): 3", after)
        self.assertIn("Your set (行与列)", after)
        self.tmux.type("C-z", "Enter")
        self.assertEqual(self.exit_status(), "0\n")
        self.assertFalse(os.path.exists(os.path.join(self.dir, "Score.txt")))


if __name__ == "__main__":
    unittest.main(verbosity=2)
