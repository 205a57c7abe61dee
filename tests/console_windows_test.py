"""The Windows game on a console: tmux runs reversi.exe under wine, whose console is the pane.
The texts, the board and the prompts must be readable, typed moves played, Ctrl-Z then Enter
must end the game as the end of input does and Ctrl-C as it ends console programs, and however
the game ends the console's modes must be as it found them. (Wine's console gives every
character one cell, so how the board lines up on a real Windows console cannot be judged.)"""
import os
import shutil
import tempfile
import termios
import unittest

from support import gametext
from support.gametext import GAME, RUNNER, WIPE_OUT_LINE
from support.tmux import Tmux

# A Windows program that runs the game between two looks at the console's modes
# (tests/support/console_modes_around_windows.cpp).
MODES_AROUND = os.environ.get("REVERSI_CONSOLE_MODES_AROUND", "")


@unittest.skipUnless(MODES_AROUND, "no helper to look at the console's modes")
class WindowsConsole(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="reversi-console-")
        self.tmux = Tmux(self.dir)
        for key in ("WINEPREFIX", "WINEDEBUG", "WINESERVER"):
            if key in os.environ:
                self.tmux.env[key] = os.environ[key]
        self.modes_file = os.path.join(self.dir, "modes")
        # The game runs under a helper that sets console modes no game would choose (no line
        # input, no echo, no escape sequences), and looks at them again when the game has
        # ended: it must have set its own for its reads, and put these back, however it ended.
        # The shell outlives a Ctrl-C (a trapped signal is the default again in the programs it
        # starts). The pane's terminal would take Ctrl-Z as its suspend key before wine saw it;
        # on a Windows console it is a key like any other.
        game = " ".join("'%s'" % word for word in RUNNER + [MODES_AROUND, os.path.abspath(GAME)])
        self.tmux.start("sh -c 'trap : INT; stty susp undef; %s 2> \"$0\"' %s" % (game, self.modes_file))

    def tearDown(self):
        self.tmux.stop()
        shutil.rmtree(self.dir, ignore_errors=True)

    def exit_code(self):
        """The game's exit code, once it has ended with the console's modes as they were."""
        def ended():
            with open(self.modes_file) as f:
                lines = f.read().splitlines()
            return lines if len(lines) == 2 and lines[1].startswith("after ") else None
        lines = gametext.wait_until(ended, "end of the game", lambda: self.tmux.screen().encode(), pause=0.05)
        before, after = lines[0].split()[1:], lines[1].split()[1:]
        self.assertEqual(after[:2], before, "the console's modes were not put back")
        return int(after[2], 16)

    def wait_until_wine_reads(self):
        """Wine puts the pane's terminal into non-canonical mode when the game first reads, and
        drops what was typed before; keys are only sent once it has."""
        tty = os.open(self.tmux("display-message", "-p", "#{pane_tty}").strip(), os.O_RDONLY | os.O_NOCTTY)
        try:
            gametext.wait_until(lambda: not termios.tcgetattr(tty)[3] & termios.ICANON, "first read of the console",
                                lambda: self.tmux.screen().encode(), pause=0.02)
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
        board = self.tmux.wait_for("Your (●): 2", "Your set (行与列)")
        self.assertIn("┌", board)
        self.assertIn("│ ⒋ │ 　│ 　│ 　│ ○ │ ● │", board)
        self.assertIn("Your (●): 2", board)
        # Black's 3 4, then the computer's 3 3: both on the board black is shown next.
        self.tmux.type("3 4", "Enter")
        # The new board whole, with its counts and its prompt: wine's console may draw it in pieces.
        after = self.tmux.wait_for("Your (●): 3", "Your set (行与列)")
        self.assertIn("│ ⒊ │ 　│ 　│ ○ │ ● │", after)
        self.assertIn("┌", after)
        self.assertNotIn("Your (●): 2", after, "the screen before the move was not cleared")
        self.tmux.type("C-z", "Enter")
        self.assertEqual(self.exit_code(), 0)
        self.assertFalse(os.path.exists(os.path.join(self.dir, "Score.txt")))

    def win_up_to_the_name_prompt(self):
        self.tmux.wait_for("您的选择：")
        self.wait_until_wine_reads()
        self.tmux.type("1", "Enter")
        self.tmux.wait_for("开始游戏(按任意键继续)...")
        self.tmux.type("Enter")
        for move in WIPE_OUT_LINE.decode().splitlines():
            self.tmux.wait_for("Your set (行与列)")
            self.tmux.type(move, "Enter")
        self.tmux.wait_for("（Y/N）")
        self.tmux.type("n", "Enter")
        self.tmux.wait_for("大侠的名字")

    def test_a_character_split_between_two_console_reads_is_one_character(self):
        # A console read takes 1,024 units: the two halves of 😀 after 1,023 letters come in
        # two reads. It has no GBK form, so it is kept as one "?".
        self.win_up_to_the_name_prompt()
        self.tmux("send-keys", "-t", "0", "-l", "a" * 1023 + "😀")
        self.tmux.type("Enter")
        self.tmux.wait_for("4.退出")
        self.tmux.type("4", "Enter", "Enter")
        self.assertEqual(self.exit_code(), 0)
        with open(os.path.join(self.dir, "Score.txt"), "rb") as f:
            self.assertEqual(f.readline(), b"a" * 1023 + b"? 5\r\n")

    def test_ctrl_c_at_the_name_prompt_ends_the_game_and_writes_nothing(self):
        self.win_up_to_the_name_prompt()
        self.tmux.type("C-c")
        self.assertEqual(self.exit_code(), 0xC000013A)  # STATUS_CONTROL_C_EXIT, as Ctrl-C ends programs
        self.assertFalse(os.path.exists(os.path.join(self.dir, "Score.txt")))

    def test_the_modes_were_set_for_the_reads_and_are_put_back_on_quitting(self):
        self.tmux.wait_for("您的选择：")
        self.wait_until_wine_reads()
        self.tmux.type("3", "Enter")  # read as a line, though the console was left without line input
        self.tmux.wait_for("当前没有排行")
        self.tmux.type("4", "Enter", "Enter")
        self.assertEqual(self.exit_code(), 0)


if __name__ == "__main__":
    gametext.main()
