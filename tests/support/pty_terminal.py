"""Test helper: stand-in terminals for the game on a pseudo-terminal. A Screen is a small
terminal model: it decodes what it is sent as a UTF-8, GBK or single-byte terminal would, draws
ambiguous characters one or two columns wide on a grid of rows and columns that scrolls, wraps
as xterm and VTE do (a full row keeps the cursor in its last column until the next character
comes; a wide character that does not fit in the last column goes to the next row, leaving that
column blank; a backspace in the first column goes nowhere, and one from a full row's pending
wrap lands a column short of the last), follows
the escape sequences the game uses (cursor save and restore, moves, erasing, clearing, the
alternate screen) and answers
each cursor-position request from where its cursor is. A StandIn runs the game on the slave side
of a pty in a session of its own, feeds what the game writes to its Screen and sends the answers
back after a round trip of its choosing, as a terminal at the far end of a slow link would; the
player's keys go through the real pty, in whatever mode the game holds it."""
import codecs
import fcntl
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import termios
import threading
import time
import unicodedata
import unittest

from support import gametext
from support.gametext import GAME, HANG_SECONDS, environment

JUNCTIONS = set("┌┬┐├┼┤└┴┘│")
ANSWER = re.compile(r"\[\d+;\d+R|\^\[")


def width(ch, ambiguous):
    kind = unicodedata.east_asian_width(ch)
    if kind in ("W", "F"):
        return 2
    return ambiguous if kind == "A" else 1


class Screen:
    """The terminal's screen: `rows` lines of `cols` cells, each a character or "" behind a wide
    one; the cursor starts on row `start_row` (0 at the top) after the text `before`."""

    def __init__(self, encoding, ambiguous, rows=24, cols=100, before="", start_row=4):
        self.decoder = codecs.getincrementaldecoder(encoding)("replace")
        self.ambiguous = ambiguous
        self.rows, self.cols = rows, cols
        self.grid = [[" "] * cols for _ in range(rows)]
        self.row, self.col = start_row, 0
        self.saved = (self.row, self.col)
        self.scrolled = 0  # rows that went off the top
        self.main = None  # the main screen, while the alternate one is shown
        self.pending = b""
        for ch in before:
            self.put(ch)

    def feed(self, data):
        """Takes what the game wrote; returns the answers to its position requests."""
        answers = []
        data = self.pending + data
        self.pending = b""
        i = 0
        while i < len(data):
            byte = data[i:i + 1]
            if byte == b"\x1b":
                if i + 1 >= len(data):
                    self.pending = data[i:]
                    break
                kind = data[i + 1:i + 2]
                if kind != b"[":
                    if kind == b"7":
                        self.saved = (self.row, self.col)
                    elif kind == b"8":
                        self.row, self.col = self.saved
                    i += 2
                    continue
                end = i + 2
                while end < len(data) and not (0x40 <= data[end] <= 0x7E):
                    end += 1
                if end >= len(data):
                    self.pending = data[i:]
                    break
                answers += self.control(data[i + 2:end].decode("ascii", "replace"), chr(data[end]))
                i = end + 1
                continue
            i += 1
            if byte == b"\r":
                self.col = 0
            elif byte == b"\n":
                self.line_feed()
            elif byte == b"\b":
                self.col = max(0, min(self.col, self.cols - 1) - 1)
            elif byte == b"\t":
                self.col = min(self.cols - 1, (self.col // 8 + 1) * 8)
            elif byte[0] < 0x20 or byte == b"\x7f":
                pass
            else:
                for ch in self.decoder.decode(byte):
                    self.put(ch)
        return answers

    def control(self, params, final):
        if params == "?1049" and final in "hl":
            self.alternate(final == "h")
            return []
        numbers = [int(p) if p.isdigit() else 0 for p in params.split(";")] if params else []
        first = numbers[0] if numbers else 0
        count = max(1, first)
        if final == "n" and first == 6:
            return [b"\x1b[%d;%dR" % (self.row + 1, min(self.col, self.cols - 1) + 1)]
        if final == "A":
            self.row = max(0, self.row - count)
        elif final == "B":
            self.row = min(self.rows - 1, self.row + count)
        elif final == "C":
            self.col = min(self.cols - 1, self.col + count)
        elif final == "D":
            self.col = max(0, self.col - count)
        elif final == "G":
            self.col = min(self.cols, count) - 1
        elif final in "Hf":
            self.row = min(self.rows, max(1, first)) - 1
            self.col = min(self.cols, max(1, numbers[1] if len(numbers) > 1 else 1)) - 1
        elif final == "J":
            if first == 0:
                self.erase(self.row, self.col, self.cols)
                for row in range(self.row + 1, self.rows):
                    self.erase(row, 0, self.cols)
            elif first in (2, 3):
                for row in range(self.rows):
                    self.erase(row, 0, self.cols)
        elif final == "K" and first == 0:
            self.erase(self.row, self.col, self.cols)
        return []

    def alternate(self, on):
        """The alternate screen, as xterm has it (1049): the cursor saved and a clear screen of
        its own; and back, the main screen and the cursor as they were."""
        if on and self.main is None:
            self.main = (self.grid, self.row, self.col, self.scrolled)
            self.grid = [[" "] * self.cols for _ in range(self.rows)]
        elif not on and self.main is not None:
            self.grid, self.row, self.col, self.scrolled = self.main
            self.main = None

    def resize(self, cols):
        self.grid = [(row + [" "] * cols)[:cols] for row in self.grid]
        if self.main is not None:
            grid, row, col, scrolled = self.main
            self.main = ([(line + [" "] * cols)[:cols] for line in grid], row, min(col, cols - 1), scrolled)
        self.cols = cols
        self.col = min(self.col, cols - 1)

    def erase(self, row, start, end):
        for col in range(min(start, self.cols), end):
            self.grid[row][col] = " "

    def line_feed(self):
        self.col = 0
        if self.row == self.rows - 1:
            self.grid.pop(0)
            self.grid.append([" "] * self.cols)
            self.scrolled += 1
        else:
            self.row += 1

    def put(self, ch):
        w = width(ch, self.ambiguous)
        if self.col + w > self.cols:  # wraps only when the next character comes
            self.line_feed()
        cells = self.grid[self.row]
        if cells[self.col] == "" and self.col > 0:
            cells[self.col - 1] = " "  # half of a wide character overwritten
        cells[self.col] = ch
        for extra in range(1, w):
            cells[self.col + extra] = ""
        self.col += w

    def placed(self, row):
        """The characters of a row, each with the column it stands in."""
        return [(col, ch) for col, ch in enumerate(self.grid[row]) if ch != ""]

    def text(self, row):
        return "".join(self.grid[row]).rstrip()

    def lines(self):
        return [self.text(row) for row in range(self.rows)]

    def find(self, text):
        """The first row that holds `text`, or None."""
        return next((row for row in range(self.rows) if text in self.text(row)), None)


class StandIn:
    """A terminal on the master side of a pty, running the game on the slave side. Its answers
    to the game's position requests reach the game `round_trip` seconds after the requests left
    it (never, with `answers` False); `type_before_answer` is typed as soon as the first request
    comes, `type_before_start` before the game starts (the pty echoes it itself); `prefix` is
    a command the game runs under (strace, say)."""

    def __init__(self, workdir, encoding="utf-8", ambiguous=1, answers=True, env=None, before="",
                 type_before_answer=b"", round_trip=0.0, job_control=False, type_before_start=b"",
                 rows=24, cols=100, start_row=4, mode=None, prefix=()):
        self.master, self.slave = os.openpty()
        self.rows = rows
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, bytes([rows, 0, cols, 0, 0, 0, 0, 0]))
        if mode is not None:
            termios.tcsetattr(self.slave, termios.TCSANOW, mode(termios.tcgetattr(self.slave)))
        self.type(type_before_start)
        self.mode_before = termios.tcgetattr(self.slave)
        self.screen = Screen(encoding, ambiguous, rows=rows, cols=cols, before=before, start_row=start_row)
        self.encoding = encoding
        self.answers, self.type_before_answer, self.round_trip = answers, type_before_answer, round_trip
        self.out = b""
        self.asked_at = None
        self.requests = 0
        self.owed = []  # (when it is due, the answer)
        self.first_sent = None
        self.last_sent = 0.0
        self.lock = threading.Lock()
        # In a session of its own with the pty as its controlling terminal, as in a real one:
        # the interrupt key then sends SIGINT. With job control the game runs under a shell's,
        # in a process group of its own that can be stopped and continued.
        command = [*prefix, os.path.abspath(GAME)]
        if job_control:
            command = [sys.executable, "-B", os.path.join(os.path.dirname(__file__), "job_shell.py")] + command
        self.proc = subprocess.Popen(command, stdin=self.slave, stdout=self.slave, stderr=self.slave, cwd=workdir,
                                     start_new_session=True, preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0),
                                     env=env or environment(LANG="C.UTF-8", TERM="xterm"))
        self.closing = False
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        while not self.closing:
            ready, _, _ = select.select([self.master], [], [], 0.01)
            if ready:
                try:
                    chunk = os.read(self.master, 65536)
                except OSError:
                    return
                if not chunk:
                    return
                with self.lock:
                    self.out += chunk
                    answers = self.screen.feed(chunk)
                    self.requests += len(answers)
                    if answers and self.asked_at is None:
                        self.asked_at = time.monotonic()
                        self.type(self.type_before_answer)
                    self.owed += [(time.monotonic() + self.round_trip, answer) for answer in answers]
            with self.lock:
                due = [answer for when, answer in self.owed if when <= time.monotonic()]
                self.owed = self.owed[len(due):]
            if due and self.answers:
                self.type(b"".join(due))
                self.last_sent = time.monotonic()
                self.first_sent = self.first_sent or self.last_sent

    def type(self, data):
        if data:
            os.write(self.master, data)

    def resize(self, cols):
        """The window made `cols` wide, as xterm does it: every row keeps what it shows (cut at
        the new width), nothing is reflowed; the game hears of it as from any terminal."""
        with self.lock:
            self.screen.resize(cols)
        fcntl.ioctl(self.master, termios.TIOCSWINSZ, bytes([self.rows, 0, cols, 0, 0, 0, 0, 0]))

    def text(self):
        with self.lock:
            return self.out.decode(self.encoding, "replace")

    def output(self):
        with self.lock:
            return self.out

    def wait_for(self, text):
        """Waits until the game has written `text` (as the terminal decodes it)."""
        return gametext.wait_until(lambda: self.text() if text in self.text() else None, repr(text), self.output)

    def wait_on_screen(self, text):
        """Waits until `text` stands on the screen; returns its row."""
        def row():
            with self.lock:
                found = self.screen.find(text)
            return None if found is None else found + 1
        return gametext.wait_until(row, "%r on the screen" % text, self.output) - 1

    def settle(self):
        """Waits until every answer owed has been sent and the game has had a moment to act on
        it, and has nothing more to write meanwhile."""
        seen = [None]

        def quiet():
            with self.lock:
                answered = not self.owed and time.monotonic() > self.last_sent + 0.3
                was, seen[0] = seen[0], self.out
                return was == self.out and (answered or not self.answers)
        gametext.wait_until(quiet, "rest after its last output", self.output, pause=0.3)

    def exit_status(self):
        return gametext.exit_status(self.proc, self.output)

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

    # What the screen shows.

    def lines(self):
        with self.lock:
            return self.screen.lines()

    def player_lines(self):
        """The player's own screen: the main one, behind the game's while the game shows its own."""
        with self.lock:
            screen = self.screen
            grid = screen.grid if screen.main is None else screen.main[0]
            return ["".join(row).rstrip() for row in grid]

    def player_cursor(self):
        """Where the cursor stands on the player's own screen (row, column)."""
        with self.lock:
            screen = self.screen
            return (screen.row, screen.col) if screen.main is None else (screen.main[1], screen.main[2])

    def on_own_screen(self):
        """Whether the game shows a screen of its own (the alternate screen)."""
        with self.lock:
            return self.screen.main is not None

    def wrapped_line(self, prompt):
        """The text from the last row that begins with `prompt` down to the cursor's row, as
        one line: every cell of the rows it wrapped over, a blank one too (a wide character
        that did not fit leaves one), and the last row without its trailing blanks."""
        with self.lock:
            screen = self.screen
            first = max(row for row in range(screen.rows) if screen.text(row).startswith(prompt))
            return "".join("".join(screen.grid[row]) for row in range(first, screen.row + 1)).rstrip()

    def board(self):
        """The 21 lines of the last board on the screen, each as (column, character) pairs."""
        with self.lock:
            tops = [row for row in range(self.screen.rows) if self.screen.text(row).lstrip("　").startswith("┌")]
            if not tops or tops[-1] + 21 > self.screen.rows:
                raise AssertionError("no whole board on the screen:\n" + "\n".join(self.screen.lines()))
            return [self.screen.placed(row) for row in range(tops[-1], tops[-1] + 21)]


class PtyTest(unittest.TestCase):
    """Tests that run the game in stand-in terminals, in a working directory of their own;
    every terminal is closed and the directory removed afterwards."""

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

    def quit(self, terminal):
        """Quits at a menu: status 0, and the terminal's mode as it was."""
        terminal.type(b"4\n\n")
        self.assertEqual(terminal.exit_status(), 0)
        self.assertEqual(termios.tcgetattr(terminal.slave), terminal.mode_before)


def assert_lined_up(test, board):
    """Every bar and junction of the board's 21 lines stands in the columns of the bars of its
    second line, and the frame has no gap."""
    bars = [col for col, ch in board[1] if ch == "│"]
    test.assertEqual(len(bars), 11)
    for number, line in enumerate(board, start=1):
        marks = "│" if number % 2 == 0 else JUNCTIONS
        text = "".join(ch for _, ch in line)
        test.assertEqual([col for col, ch in line if ch in marks], bars, "line %d: %s" % (number, text))
        if number % 2 == 1:
            frame = text.strip(" 　")
            test.assertEqual(set(frame) - JUNCTIONS, {"─"}, "line %d has a gap: %s" % (number, text))


def assert_no_answer_shown(test, lines):
    """No cursor report, nor an escape shown as ^[, stands anywhere on the screen."""
    for line in lines:
        test.assertIsNone(ANSWER.search(line), "an answer shows: %r" % line)
