"""The start-up question, against stand-in terminals on a pseudo-terminal. Each stand-in is a
small terminal model: it decodes what the game writes as a UTF-8, GBK or single-byte terminal
would, draws ambiguous characters one or two columns wide, keeps its cursor and the line the
game starts on, and answers each cursor-position request from where its cursor is (or never).
The player's keys go through the real pseudo-terminal, in the mode the game leaves it in."""
import codecs
import fcntl
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import termios
import threading
import time
import unicodedata
import unittest

from support import gametext
from support.gametext import CLEAR, GAME, HANG_SECONDS, environment, gbk

ASK = b"\x1b[6n"
STARTS_A_GAME = "按任意键继续"
RANKING = "当前排行"
CHOICE = "您的选择："
JUNCTIONS = set("┌┬┐├┼┤└┴┘│")


def width(ch, ambiguous):
    kind = unicodedata.east_asian_width(ch)
    if kind in ("W", "F"):
        return 2
    return ambiguous if kind == "A" else 1


class Model:
    """The terminal's idea of its cursor and of the line the game starts on (until the first
    line end or clear): enough to answer the questions and to see what they leave behind."""

    def __init__(self, encoding, ambiguous, before):
        self.decoder = codecs.getincrementaldecoder(encoding)("replace")
        self.ambiguous = ambiguous
        self.cells = list(before)  # one entry per column: a character, or "" behind a wide one
        self.col = len(self.cells)
        self.row = 5
        self.saved = self.col
        self.first_line = None  # the start line as it was left, once the game moved on
        self.pending = b""

    def feed(self, data):
        """Takes what the game wrote; returns the answers to its position requests."""
        answers = []
        data = self.pending + data
        self.pending = b""
        i = 0
        while i < len(data):
            if data[i:i + 1] == b"\x1b":
                if i + 1 >= len(data):
                    self.pending = data[i:]
                    break
                if data[i + 1:i + 2] in (b"7", b"8"):
                    if data[i + 1:i + 2] == b"7":
                        self.saved = self.col
                    else:
                        self.col = self.saved
                    i += 2
                    continue
                end = i + 2
                while end < len(data) and not (0x40 <= data[end] <= 0x7E):
                    end += 1
                if end >= len(data):
                    self.pending = data[i:]
                    break
                final = data[end:end + 1]
                if final == b"n":
                    answers.append(b"\x1b[%d;%dR" % (self.row, self.col + 1))
                elif final == b"K":
                    del self.cells[self.col:]
                elif final in (b"H", b"J"):
                    self.leave_the_line()
                i = end + 1
                continue
            byte = data[i:i + 1]
            i += 1
            if byte == b"\r":
                self.col = 0
            elif byte == b"\n":
                self.leave_the_line()
                self.row += 1
            else:
                for ch in self.decoder.decode(byte):
                    self.put(ch)
        return answers

    def put(self, ch):
        w = width(ch, self.ambiguous)
        while len(self.cells) < self.col + w:
            self.cells.append(" ")
        self.cells[self.col:self.col + w] = [ch] + [""] * (w - 1)
        self.col += w

    def leave_the_line(self):
        if self.first_line is None:
            self.first_line = "".join(self.cells)


class StandIn:
    """A terminal on the master side of a pty, running the game on the slave side."""

    def __init__(self, workdir, encoding="utf-8", ambiguous=1, answers=True, env=None, before="",
                 type_before_answer=b"", answer_after=0.0, job_control=False, type_before_start=b""):
        self.master, self.slave = os.openpty()
        self.type(type_before_start)  # the pty, in its own canonical mode, echoes it at once
        self.mode_before = termios.tcgetattr(self.slave)
        self.model = Model(encoding, ambiguous, before)
        self.encoding = encoding
        self.answers, self.type_before_answer, self.answer_after = answers, type_before_answer, answer_after
        self.out = b""
        self.asked_at = None
        self.lock = threading.Lock()
        # In a session of its own with the pty as its controlling terminal, as in a real one:
        # the interrupt key then sends SIGINT.
        # With job control the game runs under a shell's, in a process group of its own that can
        # be stopped and continued.
        command = [os.path.abspath(GAME)]
        if job_control:
            command = [sys.executable, "-B", os.path.join(os.path.dirname(__file__), "support", "job_shell.py")] + command
        self.proc = subprocess.Popen(command, stdin=self.slave, stdout=self.slave,
                                     stderr=self.slave, cwd=workdir, start_new_session=True,
                                     preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0),
                                     env=env or environment(LANG="C.UTF-8", TERM="xterm"))
        self.closing = False
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        owed = []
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
                    answers = self.model.feed(chunk)
                if answers and self.asked_at is None:
                    self.asked_at = time.monotonic()
                    self.type(self.type_before_answer)
                owed += answers
            if owed and self.answers and time.monotonic() >= self.asked_at + self.answer_after:
                self.type(b"".join(owed))
                owed = []

    def type(self, data):
        if data:
            os.write(self.master, data)

    def text(self):
        with self.lock:
            return self.out.decode(self.encoding, "replace")

    def wait_for(self, text, timeout=HANG_SECONDS):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if text in self.text():
                return self.text()
            time.sleep(0.01)
        raise AssertionError(f"no {text!r}; the terminal got {self.out[-300:]!r}")

    def settle(self):
        """Waits until the game has nothing more to write for a moment."""
        seen = None
        while seen != self.out:
            seen = self.out
            time.sleep(0.2)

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


class Question(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="reversi-pty-")
        self.terminals = []

    def tearDown(self):
        for terminal in self.terminals:
            terminal.close()
        shutil.rmtree(self.dir, ignore_errors=True)

    def terminal(self, **kwargs):
        terminal = StandIn(self.dir, **kwargs)
        self.terminals.append(terminal)
        return terminal

    def first_board(self, terminal):
        terminal.wait_for(CHOICE)
        terminal.type(b"1\n")
        terminal.wait_for(STARTS_A_GAME)
        terminal.type(b"\n")
        text = terminal.wait_for("Your set").split(CLEAR.decode())[-1]
        lines = text.replace("\r\n", "\n").split("\n")
        top = next(i for i, line in enumerate(lines) if line.lstrip("　").startswith("┌"))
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

    def quit(self, terminal):
        terminal.type(b"4\n\n")
        self.assertEqual(terminal.proc.wait(timeout=HANG_SECONDS), 0)
        self.assertEqual(termios.tcgetattr(terminal.slave), terminal.mode_before)

    def test_each_kind_of_terminal_gets_a_board_that_lines_up(self):
        utf8, gbk_locale, none = (environment(LANG="C.UTF-8", TERM="xterm"),
                                  environment(LANG="zh_CN.GBK", TERM="xterm"), environment(TERM="xterm"))
        cases = [
            # locale, what the terminal decodes, its ambiguous width, the top line it shows
            ("UTF-8 narrow", utf8, "utf-8", 1, "┌───┬───┬"),
            ("UTF-8 wide", utf8, "utf-8", 2, "┌─┬─┬"),
            ("GBK narrow", gbk_locale, "gbk", 1, "┌───┬───┬"),
            ("GBK wide", gbk_locale, "gbk", 2, "┌─┬─┬"),
            ("no locale, UTF-8 narrow", none, "utf-8", 1, "┌───┬───┬"),
            ("no locale, UTF-8 wide", none, "utf-8", 2, "┌─┬─┬"),
            ("no locale, GBK narrow", none, "gbk", 1, "┌───┬───┬"),
            ("no locale, GBK wide", none, "gbk", 2, "┌─┬─┬"),
        ]
        for name, env, encoding, ambiguous, top in cases:
            with self.subTest(name):
                terminal = self.terminal(encoding=encoding, ambiguous=ambiguous, env=env, before="$ ")
                board = self.first_board(terminal)
                self.assertTrue(board[0].startswith("　　　　" + top), board[0])
                self.assert_lined_up(board, ambiguous)
                # The question took away only what it wrote; the line goes on with the title.
                self.assertTrue(terminal.model.first_line.startswith("$ " + " " * 18 + "黑白棋"),
                                terminal.model.first_line)
                self.assertEqual(termios.tcgetattr(terminal.slave), terminal.mode_before)

    def test_a_terminal_that_is_not_utf8_gets_gbk_bytes_as_before(self):
        terminal = self.terminal(encoding="latin-1", env=environment(TERM="xterm"))
        terminal.wait_for(gbk(CHOICE).decode("latin-1"))
        self.assertTrue(terminal.model.first_line.startswith(" " * 18 + gbk("黑白棋").decode("latin-1")))
        self.quit(terminal)

    def test_a_terminal_that_never_answers(self):
        for name, env, board_expected in (("UTF-8 locale: padded UTF-8", environment(LANG="C.UTF-8", TERM="xterm"), True),
                                          ("no locale: GBK", environment(TERM="xterm"), False)):
            with self.subTest(name):
                terminal = self.terminal(answers=False, env=env, encoding="utf-8" if board_expected else "gbk")
                terminal.wait_for(CHOICE)
                waited = time.monotonic() - terminal.asked_at
                self.assertGreater(waited, 0.3)
                self.assertLess(waited, 5.0)  # half a second; well under 5 s even on a loaded machine
                if board_expected:
                    self.assert_lined_up(self.first_board(terminal), ambiguous=1)
                else:
                    self.quit(terminal)

    def test_no_question_where_the_terminal_takes_no_escape_sequences(self):
        for term in (None, "dumb"):
            with self.subTest(TERM=term):
                terminal = self.terminal(env=environment(LANG="C.UTF-8", TERM=term))
                text = terminal.wait_for(CHOICE)
                self.assertNotIn(ASK.decode(), text)
                self.assertIsNone(terminal.asked_at)
                self.quit(terminal)

    def test_whole_lines_typed_before_the_answer_are_read_in_order_edited_and_shown_where_read(self):
        # "2", the erase character (a new pty's), then "3" and Enter: the ranking, and no
        # two-player game. The line shows after the prompt, as it stands, with its line end.
        terminal = self.terminal(type_before_answer=b"2\x7f3\n")
        text = terminal.wait_for(RANKING)
        self.assertNotIn(STARTS_A_GAME, text)
        self.assertIn(CHOICE + "3\r\n" + "-" * 27, text)
        self.quit(terminal)

    def test_a_line_typed_before_the_game_started_is_not_shown_again(self):
        # The terminal showed it as it was typed, as with any program; it is read all the same.
        terminal = self.terminal(type_before_start=b"3\n")
        text = terminal.wait_for(RANKING)
        self.assertTrue(text.startswith("3\r\n"), text[:20])
        self.assertNotIn(CHOICE + "3", text)
        self.quit(terminal)

    def test_each_whole_line_typed_ahead_shows_at_the_read_that_takes_it(self):
        # "1" starts a game; its start screen takes the rest of that line and waits for a key:
        # the second line, an empty one, shows only there, after the start screen.
        terminal = self.terminal(type_before_answer=b"1\n\n")
        text = terminal.wait_for("Your set")
        self.assertIn(CHOICE + "1\r\n" + CLEAR.decode(), text)
        self.assertIn(STARTS_A_GAME + ")...\r\n" + CLEAR.decode(), text)

    def test_an_unfinished_line_is_shown_where_the_game_reads_and_waits_for_its_enter(self):
        terminal = self.terminal(type_before_answer=b"2")
        terminal.wait_for(CHOICE)
        terminal.settle()
        text = terminal.text()
        self.assertTrue(text.endswith(CHOICE + "2"), text[-40:])  # shown, and not taken yet
        self.assertNotEqual(termios.tcgetattr(terminal.slave), terminal.mode_before)  # still edited here
        terminal.type(b"\x7f3")
        terminal.settle()
        self.assertTrue(terminal.text().endswith(CHOICE + "2\b \b3"))
        self.assertNotIn(RANKING, terminal.text())
        terminal.type(b"\n")
        terminal.wait_for(RANKING)
        self.assertNotIn(STARTS_A_GAME, terminal.text())
        self.assertEqual(termios.tcgetattr(terminal.slave), terminal.mode_before)  # the terminal edits again
        self.quit(terminal)

    def test_after_a_stop_an_open_line_is_shown_again_after_its_prompt(self):
        terminal = self.terminal(type_before_answer=b"2", job_control=True)
        terminal.wait_for(CHOICE + "2")
        terminal.settle()
        terminal.type(terminal.mode_before[6][termios.VSUSP])  # Ctrl-Z; the shell says fg
        terminal.wait_for("$ fg\r\n\r" + CHOICE + "2\x1b[K")
        self.assertNotEqual(termios.tcgetattr(terminal.slave), terminal.mode_before)  # edited here again
        terminal.type(b"\x7f3\n")
        text = terminal.wait_for(RANKING)
        self.assertIn(CHOICE + "2\x1b[K\b \b3\r\n", text)
        self.quit(terminal)

    def test_a_late_answer_is_not_read_as_a_choice(self):
        # The answers come after the wait is over, with "3" typed after them. Read as typed
        # input they would be choices: a menu for each unknown one and a game for "1".
        terminal = self.terminal(answer_after=0.8)
        terminal.wait_for(CHOICE)
        time.sleep(0.9)
        terminal.type(b"3\n")
        text = terminal.wait_for(RANKING)
        self.assertEqual(text[:text.index(RANKING)].count(CHOICE), 1)
        self.assertNotIn(STARTS_A_GAME, text)
        self.quit(terminal)

    def test_a_signal_puts_the_mode_back_during_the_question_and_during_an_open_line(self):
        for name, kwargs, sig in (("question", dict(answers=False), signal.SIGTERM),
                                  ("open line", dict(type_before_answer=b"2"), signal.SIGINT)):
            with self.subTest(name):
                terminal = self.terminal(**kwargs)
                terminal.wait_for(ASK.decode())
                time.sleep(0.05 if name == "question" else 0.8)
                self.assertNotEqual(termios.tcgetattr(terminal.slave), terminal.mode_before)
                terminal.proc.send_signal(sig)
                self.assertEqual(terminal.proc.wait(timeout=HANG_SECONDS), -sig)
                self.assertEqual(termios.tcgetattr(terminal.slave), terminal.mode_before)

    def test_ctrl_c_typed_into_an_open_line_ends_the_game_and_puts_the_mode_back(self):
        terminal = self.terminal(type_before_answer=b"2")
        terminal.wait_for(CHOICE)
        terminal.settle()
        terminal.type(terminal.mode_before[6][termios.VINTR])
        self.assertEqual(terminal.proc.wait(timeout=HANG_SECONDS), -signal.SIGINT)
        self.assertEqual(termios.tcgetattr(terminal.slave), terminal.mode_before)

    def test_end_of_file_at_the_start_of_an_open_line_ends_the_input(self):
        terminal = self.terminal(type_before_answer=b"2")
        terminal.wait_for(CHOICE)
        terminal.type(b"\x7f" + terminal.mode_before[6][termios.VEOF])
        self.assertEqual(terminal.proc.wait(timeout=HANG_SECONDS), 0)
        self.assertEqual(termios.tcgetattr(terminal.slave), terminal.mode_before)


if __name__ == "__main__":
    gametext.main()
