"""The game in a real terminal: tmux runs build/reversi under a UTF-8 locale, and the captured
screen must show the board lined up and the Chinese texts readable, from the menu to "4"."""
import os
import select
import shutil
import subprocess
import tempfile
import time
import unicodedata
import unittest

from support import gametext
from support.gametext import BOARD_UTF8, CLEAR, GAME, PRESS_KEY, YOUR_PROMPT, environment, gbk, run
from support.tmux import Tmux

JUNCTIONS = set("┌┬┐├┼┤└┴┘│")


def columns(line):
    """Each character of a captured line with the terminal column it starts in."""
    placed, col = [], 0
    for ch in line:
        placed.append((col, ch))
        col += 2 if unicodedata.east_asian_width(ch) in ("W", "F") else 1
    return placed


class RealTerminal(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="reversi-tmux-")
        self.tmux = Tmux(self.dir)
        # LC_ALL unset, LANG=C.UTF-8: the mode comes from LANG. The shell around the game writes
        # its exit status to a file, since tmux does not always record it for a dead pane.
        self.status_file = os.path.join(self.dir, "exit-status")
        self.tmux.start("env -u LC_ALL -u LC_CTYPE LANG=C.UTF-8 sh -c '\"$0\"; echo $? > \"$1\"' %s %s"
                        % (os.path.abspath(GAME), self.status_file))

    def tearDown(self):
        self.tmux.stop()
        shutil.rmtree(self.dir, ignore_errors=True)

    def exit_status(self):
        try:
            with open(self.status_file) as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def board_lines(self, screen):
        lines = screen.split("\n")
        top = next(i for i, line in enumerate(lines) if line.lstrip("　").startswith("┌"))
        return lines[top:top + 21], lines[top + 21:]

    def assert_lined_up(self, board):
        self.assertTrue(board[0].lstrip("　").startswith("┌"))
        self.assertTrue(board[20].lstrip("　").startswith("└"))
        bars = [col for col, ch in columns(board[1]) if ch == "│"]
        self.assertEqual(len(bars), 11)
        for number, line in enumerate(board, start=1):
            placed = columns(line)
            if number % 2 == 0:  # the label lines and the eight row lines
                self.assertEqual([col for col, ch in placed if ch == "│"], bars, "line %d: %s" % (number, line))
            else:  # borders and rules: junctions under the bars, strokes in between, no gap
                self.assertEqual([col for col, ch in placed if ch in JUNCTIONS], bars, "line %d: %s" % (number, line))
                frame = line.lstrip("　")
                self.assertEqual(set(frame) - JUNCTIONS, {"─"}, "line %d is broken: %s" % (number, line))
                self.assertEqual(placed[-1][0], bars[-1], "line %d ends at the last bar" % number)
        self.assertIn("Your (●): ", board[9])
        self.assertIn("AI (○): ", board[11])

    def test_a_whole_session_from_the_menu_to_four(self):
        menu = self.tmux.wait_for("您的选择：")
        self.assertIn("黑白棋", menu)
        self.assertIn("人机对战", menu)

        self.tmux.type("1", "Enter")
        self.tmux.wait_for("开始游戏(按任意键继续)...")
        self.tmux.type("Enter")
        screen = self.tmux.wait_for("Your set (行与列)")
        board, below = self.board_lines(screen)
        self.assert_lined_up(board)
        # Every one-column character of the frame carries its padding, up to its last bar; the
        # count beside it none.
        self.assertEqual(board[9], "　　　　│ ⒋ │ 　│ 　│ 　│ ○ │ ● │ 　│ 　│ 　│ ⒋ │      Your (●): 2")
        self.assertEqual(board[0], "　　　　┌───┬───┬───┬───┬───┬───┬───┬───┬───┬───┐")  # the pane drops trailing blanks
        self.assertTrue(below[0].startswith("　　　　Your set (行与列)"))

        # The line that wipes the computer out, then a record with a Chinese name.
        for move in ("3 4", "3 2", "3 6", "5 6", "7 4"):
            self.tmux.type(move, "Enter")
            time.sleep(0.05)
        self.tmux.wait_for("恭喜你！您赢了！")
        self.tmux.type("n", "Enter")
        self.tmux.wait_for("新记录！大侠的名字：")
        self.tmux.type("大侠", "Enter")
        self.tmux.wait_for("1.开始游戏")
        self.tmux.type("3", "Enter")
        self.tmux.wait_for("1.大侠 5")
        self.tmux.type("4", "Enter")
        self.tmux.wait_for("游戏结束...")
        self.tmux.type("Enter")
        status = gametext.wait_until(lambda: (lambda s: s if s.endswith("\n") else None)(self.exit_status()),
                                     "end of the game", lambda: self.tmux.screen().encode(), pause=0.05)
        self.assertEqual(status, "0\n")
        with open(os.path.join(self.dir, "Score.txt"), "rb") as f:
            self.assertEqual(f.read(), gbk("大侠 5\n") + b"NoName 0\n" * 4)


class GbkBytes(unittest.TestCase):
    def test_the_same_board_under_lc_all_c_is_the_unchanged_gbk_bytes(self):
        workdir = tempfile.mkdtemp(prefix="reversi-gbk-")
        try:
            rc, out, _ = run(b"1\n\n", workdir, env=environment(LC_ALL="C", LANG="C.UTF-8"))
        finally:
            shutil.rmtree(workdir, ignore_errors=True)
        self.assertEqual(rc, 0)
        board = b"".join(gbk(line) + b"\n" for line in BOARD_UTF8)
        self.assertIn(PRESS_KEY + CLEAR + board + YOUR_PROMPT, out)


class OutputToATerminal(unittest.TestCase):
    def test_input_from_a_pipe_output_to_a_terminal_clears_without_erasing_the_scroll_back(self):
        # Nothing is asked (the input is no terminal), but the screen is one: the game's clear
        # erases it and leaves the player's scroll-back alone.
        workdir = tempfile.mkdtemp(prefix="reversi-tty-")
        master, slave = os.openpty()
        try:
            game = subprocess.Popen([os.path.abspath(GAME)], stdin=subprocess.PIPE, stdout=slave, stderr=slave, cwd=workdir,
                                    env=environment(LC_ALL="C", TERM="xterm"))
            os.close(slave)
            game.communicate(b"1\n\n4\n\n", timeout=gametext.HANG_SECONDS)
            out = b""
            while True:
                ready, _, _ = select.select([master], [], [], 0.5)
                if not ready:
                    break
                try:
                    chunk = os.read(master, 65536)
                except OSError:
                    break
                if not chunk:
                    break
                out += chunk
        finally:
            os.close(master)
            shutil.rmtree(workdir, ignore_errors=True)
        self.assertEqual(game.returncode, 0)
        self.assertIn(b"\x1b[H\x1b[2J", out)
        self.assertNotIn(b"\x1b[3J", out)


if __name__ == "__main__":
    gametext.main()
