"""The start-up question about character widths, against stand-in terminals on a pseudo-terminal:
one that draws ambiguous characters one column wide, one that draws them two, one that never
answers, one where the player types ahead, and one whose answer comes late."""
import os
import select
import shutil
import signal
import subprocess
import tempfile
import termios
import threading
import time
import unicodedata
import unittest

from gametext import CLEAR, GAME, HANG_SECONDS, environment, gbk

QUESTION = b"\x1b[6n"
STARTS_A_GAME = "按任意键继续".encode()
RANKING = "当前".encode()
BOARD_TOP = "┌"
JUNCTIONS = set("┌┬┐├┼┤└┴┘│")


def width(ch, ambiguous):
    kind = unicodedata.east_asian_width(ch)
    if kind in ("W", "F"):
        return 2
    return ambiguous if kind == "A" else 1


class StandIn:
    """A terminal on the master side of a pty: collects what the game writes and answers the
    cursor-position question as told (`answer_col` None: never)."""

    def __init__(self, workdir, answer_col=None, env=None, before_answer=b"", answer_after=0.0):
        self.master, slave = os.openpty()
        self.mode_before = termios.tcgetattr(slave)
        self.slave = slave
        self.out = b""
        self.asked_at = None
        self.lock = threading.Lock()
        self.proc = subprocess.Popen([os.path.abspath(GAME)], stdin=slave, stdout=slave, stderr=slave,
                                     cwd=workdir, env=env or environment(LANG="C.UTF-8"),
                                     start_new_session=True)
        self.answer_col, self.before_answer, self.answer_after = answer_col, before_answer, answer_after
        self.started = time.monotonic()
        self.closing = False
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        answered = False
        while not self.closing:
            ready, _, _ = select.select([self.master], [], [], 0.02)
            if ready:
                try:
                    chunk = os.read(self.master, 65536)
                except OSError:
                    return
                if not chunk:
                    return
                with self.lock:
                    self.out += chunk
                    if self.asked_at is None and QUESTION in self.out:
                        self.asked_at = time.monotonic()
            if (not answered and self.asked_at is not None
                    and time.monotonic() >= self.asked_at + self.answer_after):
                answered = True
                self.type(self.before_answer)
                if self.answer_col is not None:
                    self.type(b"\x1b[1;%dR" % self.answer_col)

    def type(self, data):
        if data:
            os.write(self.master, data)

    def wait_for(self, text, timeout=HANG_SECONDS):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            with self.lock:
                if text in self.out:
                    return self.out
            time.sleep(0.01)
        raise AssertionError(f"no {text!r}; the terminal got {self.out[-300:]!r}")

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait(timeout=HANG_SECONDS)
        # The reader must be gone before the descriptors are closed: their numbers come back
        # with the next pty, whose output it would otherwise take.
        self.closing = True
        self.reader.join(timeout=HANG_SECONDS)
        os.close(self.slave)
        os.close(self.master)


class Probe(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="reversi-pty-")
        self.terminals = []

    def tearDown(self):
        for terminal in self.terminals:
            terminal.close()
        shutil.rmtree(self.dir, ignore_errors=True)

    def terminal(self, *args, **kwargs):
        terminal = StandIn(self.dir, *args, **kwargs)
        self.terminals.append(terminal)
        return terminal

    def first_board(self, terminal):
        out = terminal.wait_for("您的选择：".encode())
        self.assertNotIn(QUESTION, out[out.index(QUESTION) + 1:] if QUESTION in out else out)
        terminal.type(b"1\n")
        terminal.wait_for(STARTS_A_GAME)
        terminal.type(b"\n")
        out = terminal.wait_for("Your set".encode()).split(CLEAR)[-1].decode("utf-8")
        lines = out.replace("\r\n", "\n").split("\n")
        top = next(i for i, line in enumerate(lines) if line.lstrip("　").startswith(BOARD_TOP))
        return lines[top:top + 21]

    def assert_lined_up(self, board, ambiguous):
        def placed(line):
            cols, col = [], 0
            for ch in line:
                cols.append((col, ch))
                col += width(ch, ambiguous)
            return cols

        bars = [col for col, ch in placed(board[1]) if ch == "│"]
        self.assertEqual(len(bars), 11)
        for number, line in enumerate(board, start=1):
            marks = "│" if number % 2 == 0 else JUNCTIONS
            self.assertEqual([col for col, ch in placed(line) if ch in marks], bars,
                             "line %d: %s" % (number, line))

    def test_a_narrow_terminal_gets_the_padded_board(self):
        terminal = self.terminal(answer_col=2)
        board = self.first_board(terminal)
        self.assertEqual(board[0], "　　　　┌───┬───┬───┬───┬───┬───┬───┬───┬───┬───┐ ")
        self.assert_lined_up(board, ambiguous=1)

    def test_a_wide_terminal_gets_no_padding_and_every_square_is_two_columns(self):
        terminal = self.terminal(answer_col=3)
        board = self.first_board(terminal)
        self.assertEqual(board[0], "　　　　┌─┬─┬─┬─┬─┬─┬─┬─┬─┬─┐")
        self.assert_lined_up(board, ambiguous=2)

    def test_a_terminal_that_never_answers_gets_the_padded_board_after_half_a_second(self):
        terminal = self.terminal(answer_col=None)
        out = terminal.wait_for("您的选择：".encode())
        waited = time.monotonic() - terminal.asked_at
        self.assertGreater(waited, 0.3)
        self.assertLess(waited, 5.0)  # half a second; well under 5 s even on a loaded machine
        self.assertIn(b"\r\x1b[K", out)  # the question's character is erased
        self.assert_lined_up(self.first_board(terminal), ambiguous=1)

    def test_the_terminal_mode_is_put_back_as_it_was(self):
        terminal = self.terminal(answer_col=3)
        terminal.wait_for("您的选择：".encode())
        self.assertEqual(termios.tcgetattr(terminal.slave), terminal.mode_before)

    def test_a_signal_during_the_question_puts_the_mode_back_too(self):
        terminal = self.terminal(answer_col=None)
        terminal.wait_for(QUESTION)
        time.sleep(0.05)
        self.assertNotEqual(termios.tcgetattr(terminal.slave), terminal.mode_before)  # asking
        terminal.proc.send_signal(signal.SIGTERM)
        self.assertEqual(terminal.proc.wait(timeout=HANG_SECONDS), -signal.SIGTERM)
        self.assertEqual(termios.tcgetattr(terminal.slave), terminal.mode_before)

    def test_what_is_typed_before_the_answer_is_read_in_order(self):
        terminal = self.terminal(answer_col=2, before_answer=b"3\n")
        out = terminal.wait_for(RANKING)
        self.assertNotIn(STARTS_A_GAME, out)
        terminal.type(b"4\n\n")
        self.assertEqual(terminal.proc.wait(timeout=HANG_SECONDS), 0)

    def test_a_late_answer_is_not_read_as_a_choice(self):
        # The answer comes after the wait is over, with "3" typed after it. Read as typed input
        # it would be six choices ESC [ 1 ; 2 R: a menu for each unknown one and a game for "1".
        terminal = self.terminal(answer_col=2, answer_after=0.8)
        terminal.wait_for("您的选择：".encode())
        time.sleep(0.9)
        terminal.type(b"3\n")
        out = terminal.wait_for(RANKING)
        self.assertEqual(out[:out.index(RANKING)].count("您的选择：".encode()), 1)
        self.assertNotIn(STARTS_A_GAME, out)
        terminal.type(b"4\n\n")
        self.assertEqual(terminal.proc.wait(timeout=HANG_SECONDS), 0)

    def test_no_question_in_gbk_mode(self):
        terminal = self.terminal(answer_col=3, env=environment(LC_ALL="C"))
        out = terminal.wait_for(gbk("您的选择："))
        self.assertNotIn(QUESTION, out)
        self.assertTrue(out.startswith(b" " * 18 + gbk("黑白棋")), out[:80])


if __name__ == "__main__":
    unittest.main(verbosity=2)
