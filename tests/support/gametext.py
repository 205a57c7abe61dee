"""Shared helpers for the whole-program tests: the game's texts as GBK bytes and how to run it."""
import atexit
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

GAME = os.environ.get("REVERSI", os.path.join(os.path.dirname(__file__), "..", "..", "build", "reversi"))
# What runs the game when it is not built for this system: wine for the Windows build.
RUNNER = [word for word in os.environ.get("REVERSI_RUNNER", "").split(";") if word]


def command(game=None, runner=None):
    """The command line that starts the game (`runner`: what runs it, if not RUNNER)."""
    return (RUNNER if runner is None else runner) + [os.path.abspath(game or GAME)]

CLEAR = b"\x1b[H\x1b[2J\x1b[3J"

# How long a test waits for any one thing of the game (a screen, its end, a whole short session)
# before it takes the game for hung. Each takes milliseconds; this is far above anything a loaded
# machine, a sanitizer or wine makes of that, and short enough that a hang shows within a minute.
# No test asserts how fast the game is: that is the benchmark's business.
HANG_SECONDS = 20
# How long a build, an install or a package tool that a test runs may take.
BUILD_SECONDS = 600


class Hung(AssertionError):
    """The game never got to what a test waited for. The script says so at once, with the
    test's name and what the game wrote last, and runs no further test (see main)."""


_hung = []  # what hung first, once something has: every later wait fails at once


def hung(waited_for, last_output=b""):
    """Fails the test: no `waited_for` within HANG_SECONDS; `last_output` is what the game wrote."""
    _hung.append(waited_for)
    raise Hung("the game hung: no %s within %d s; the last it wrote: %r"
               % (waited_for, HANG_SECONDS, last_output[-300:]))


def _waited_before(waited_for):
    if _hung:
        raise Hung("%s not waited for: the game hung earlier (no %s)" % (waited_for, _hung[0]))


def wait_until(condition, waited_for, last_output, seconds=HANG_SECONDS, pause=0.01):
    """Returns condition()'s first true value, asked every `pause` s; after `seconds` without one
    the game is taken for hung (hung(waited_for, last_output()))."""
    _waited_before(waited_for)
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            hung(waited_for, last_output())
        time.sleep(pause)


def exit_status(proc, last_output=lambda: b""):
    """The exit status of `proc`, which should be ending now."""
    _waited_before("the end of the game")
    try:
        return proc.wait(timeout=HANG_SECONDS)
    except subprocess.TimeoutExpired:
        hung("end of the game", last_output())


def gbk(text: str) -> bytes:
    return text.encode("gbk")


TITLE = b" " * 18 + gbk("黑白棋") + b"  v1.1\n\n"
FIRST_MENU = gbk("1.人机对战\n2.玩家对战\n3.排行榜\n4.退出\n\n您的选择：")
LATER_MENU = gbk("\n1.开始游戏\n2.玩家对战\n3.排行榜\n4.退出\n\n您的选择：")
GOODBYE = b"\n" + gbk("　　　　游戏结束...") + b"\n"
PRESS_KEY = gbk("　　　　　　　开始游戏(按任意键继续)...")
YOUR_PROMPT = gbk("　　　　Your set (行与列): ")
PLAY_AGAIN = b"\n" + gbk("　　　　是否继续下一次游戏（Y/N）: ")
NAME_PROMPT = gbk("新记录！大侠的名字：")
RULE = b"-" * 27 + b"\n"

def move_list(name):
    """A move list of support/move_lists.h, which tools/find_games.cpp made: its moves as typed,
    each with its line end."""
    with open(os.path.join(os.path.dirname(__file__), "move_lists.h"), encoding="ascii") as lists:
        body = re.search(r"Moves %s = \{(.*?)\};" % name, lists.read(), re.S).group(1)
    return b"".join(move.encode("ascii") + b"\n" for move in re.findall(r'"(\d \d)"', body))


# Black's moves of a game against the computer that wipes the computer out, as soon as it can.
WIPE_OUT_LINE = move_list("kWinByWipeOut")
WIPE_OUT_WIN = gbk("　　　　恭喜你！您赢了！")

BOARD_UTF8 = [
    "　　　　┌─┬─┬─┬─┬─┬─┬─┬─┬─┬─┐",
    "　　　　│□│⒈│⒉│⒊│⒋│⒌│⒍│⒎│⒏│□│",
] + [
    line
    for row in range(8)
    for line in (
        "　　　　├─┼─┼─┼─┼─┼─┼─┼─┼─┼─┤",
        "　　　　│" + "⒈⒉⒊⒋⒌⒍⒎⒏"[row] + "│"
        + "│".join({(3, 3): "○", (3, 4): "●", (4, 3): "●", (4, 4): "○"}.get((row, col), "　") for col in range(8))
        + "│" + "⒈⒉⒊⒋⒌⒍⒎⒏"[row] + "│"
        + {3: "      Your (●): 2", 4: "      AI (○): 2"}.get(row, ""),
    )
] + [
    "　　　　├─┼─┼─┼─┼─┼─┼─┼─┼─┼─┤",
    "　　　　│□│⒈│⒉│⒊│⒋│⒌│⒍│⒎│⒏│□│",
    "　　　　└─┴─┴─┴─┴─┴─┴─┴─┴─┴─┘",
]
"""The 21 lines of the initial board, as the player sees them (drawn from the black copy)."""


def environment(**overrides):
    """A clean environment: no locale variable unless the test sets one (wine keeps its own)."""
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin")}
    if RUNNER:
        for key in ("HOME", "WINEPREFIX", "WINEDEBUG", "WINESERVER"):
            if key in os.environ:
                env[key] = os.environ[key]
    for key, value in overrides.items():
        if value is not None:
            env[key] = value
    return env


def read_at_least(stream, count):
    """Reads from the game's output `stream` until `count` bytes have come; what came."""
    got = b""

    def more():
        nonlocal got
        if select.select([stream], [], [], 0.05)[0]:
            chunk = stream.read1(count - len(got))
            if not chunk:
                return True  # the end: nothing more will come
            got += chunk
        return len(got) >= count
    wait_until(more, "%d bytes of output" % count, lambda: got, pause=0)
    return got


def run(stdin: bytes, cwd: str, env=None, args=(), timeout=HANG_SECONDS, **popen):
    """Runs the game to its end; returns (exit status, output, seconds taken)."""
    done, seconds = _session(stdin, cwd, env, args, timeout, popen)
    return done.returncode, done.stdout, seconds


def run_told(stdin: bytes, cwd: str, env=None, **popen):
    """Runs the game to its end; returns (exit status, standard output, standard error)."""
    done, _ = _session(stdin, cwd, env, (), HANG_SECONDS, dict(popen, stderr=subprocess.PIPE))
    return done.returncode, done.stdout, done.stderr


def _session(stdin, cwd, env, args, timeout, popen):
    _waited_before("the end of a session")
    start = time.monotonic()
    game = command(popen.pop("executable", None), popen.pop("runner", None))
    try:
        done = subprocess.run([*game, *args], input=stdin, stdout=subprocess.PIPE,
                              cwd=cwd, env=env if env is not None else environment(LC_ALL="C"),
                              timeout=timeout, **popen)
    except subprocess.TimeoutExpired as expired:
        hung("end of a session of %d bytes of input" % len(stdin), expired.output or b"")
    return done, time.monotonic() - start


class Workdir(unittest.TestCase):
    """A test in a fresh working directory of its own (open to every user, for the tests that
    run the game as another one), with Score.txt's path at hand; removed afterwards."""

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="reversi-")
        os.chmod(self.dir, 0o777)
        self.score_file = os.path.join(self.dir, "Score.txt")

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def write_scores(self, data):
        with open(self.score_file, "wb") as f:
            f.write(data)

    def read_scores(self):
        with open(self.score_file, "rb") as f:
            return f.read()


# The input closed at every kind of read: (where, the input, what stands before the one line end
# the game then writes). Both systems' process tests play them.
END_OF_INPUT_CASES = [
    ("the first menu", b"", TITLE + FIRST_MENU),
    ("a later menu", b"x\n", TITLE + FIRST_MENU + LATER_MENU),
    ("the first key wait", b"1", PRESS_KEY),
    ("the second key wait", b"1\n", PRESS_KEY),
    ("a move", b"1\n\n", YOUR_PROMPT),
    ("the column of a move", b"1\n\n3", YOUR_PROMPT),
    ("a move after not a number", b"1\n\nabc", gbk("　　　　Your set is not number...\n\n") + YOUR_PROMPT),
    ("the replay answer", b"1\n\n" + WIPE_OUT_LINE, PLAY_AGAIN),
    ("the first exit key wait", b"4", GOODBYE),
    ("the second exit key wait", b"4\n", GOODBYE),
]

# A won game, its record, the ranking and the exit, a line at a time: what the screen-writes tests
# of both systems type.
SCREEN_WRITES_SESSION = ([b"1\n", b"\n"] + WIPE_OUT_LINE.splitlines(keepends=True)
                         + [b"n\n", b"Tester\n", b"3\n", b"4\n", b"\n"])


def lf(out):
    """The output with the Windows line ends read back as "\\n"."""
    return out.replace(b"\r\n", b"\n")


class WindowsWorkdir(Workdir):
    """A Workdir for the Windows game, whose output must end every line with CR LF."""

    def play(self, stdin):
        rc, out, _ = run(stdin, self.dir)
        self.assertEqual(rc, 0)
        self.assertNotIn(b"\n", out.replace(b"\r\n", b""), "every line end is CR LF")
        return lf(out)


# A game against the computer that wins `wins` wipe-outs in a row (5 points each) and then
# stops at the name prompt.
def games_up_to_the_name(wins):
    return b"1\n\n" + (WIPE_OUT_LINE + b"y\n\n") * (wins - 1) + WIPE_OUT_LINE + b"n\n"


class Game:
    """The real game as a process whose output is collected as it comes."""

    def __init__(self, cwd):
        # Standard error goes to a file of its own, read once the game has ended.
        self.err = tempfile.TemporaryFile()
        self.proc = subprocess.Popen(command(), stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.err,
                                     cwd=cwd, env=environment(LC_ALL="C"))
        self.out = b""
        self.lock = threading.Lock()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        while chunk := self.proc.stdout.read1(65536):
            with self.lock:
                self.out += chunk

    def send(self, data):
        self.proc.stdin.write(data)
        self.proc.stdin.flush()

    def output(self):
        with self.lock:
            return self.out

    def wait_for(self, text):
        wait_until(lambda: text in self.output(), repr(text), self.output, pause=0.005)

    def finish(self):
        self.proc.stdin.close()
        status = exit_status(self.proc, self.output)
        self.reader.join(timeout=HANG_SECONDS)
        self.proc.stdout.close()
        return status

    def errors(self):
        """What the game wrote to standard error, once it has ended."""
        self.err.seek(0)
        return self.err.read()

    def kill(self):
        self.proc.kill()
        self.proc.wait(timeout=HANG_SECONDS)
        try:
            self.proc.stdin.close()
        except BrokenPipeError:
            pass
        self.reader.join(timeout=HANG_SECONDS)
        self.proc.stdout.close()


# The exit status of a script whose tests all ran and passed but for some that were skipped:
# CTest shows it as skipped (SKIP_RETURN_CODE), never as passed.
SKIPPED = 77
# The script's last line when every test ran to its end and passed; CTest requires it
# (PASS_REGULAR_EXPRESSION), so a script that ends early fails whatever its exit status.
RAN_TO_THE_END = "every test ran to its end"


class _Result(unittest.TextTestResult):
    """Says a hang at once, with the test's name, and stops the run there: what comes after a
    hung game would only wait for it again."""

    def addError(self, test, err):
        super().addError(test, err)
        self._hang(test, err)

    def addFailure(self, test, err):
        super().addFailure(test, err)
        self._hang(test, err)

    def addSubTest(self, test, subtest, err):
        super().addSubTest(test, subtest, err)
        if err is not None:
            self._hang(subtest, err)

    def _hang(self, test, err):
        if issubclass(err[0], Hung) and not self.shouldStop:
            print("\nHUNG %s: %s" % (test.id(), err[1]), file=sys.stderr, flush=True)
            self.stop()


def main():
    """Runs the calling script's tests as CTest expects of a whole-program test: a failure gives
    status 1, a skip (with its reason printed) SKIPPED, and only a script whose tests all ran to
    their end prints RAN_TO_THE_END. Any way out before that, sys.exit from anywhere included,
    is said as such and fails. A hang ends the run at once (see Hung)."""
    finished = False

    def cut_short():
        if not finished:
            sys.stdout.flush()
            print("FAILED: the script ended before its tests ran to their end", file=sys.stderr, flush=True)
            os._exit(1)

    atexit.register(cut_short)
    runner = unittest.TextTestRunner(verbosity=2, resultclass=_Result)
    result = unittest.main(module="__main__", testRunner=runner, exit=False).result
    finished = True
    if _hung:
        print("FAILED: the game hung (no %s); the tests after that one were not run" % _hung[0], flush=True)
        sys.exit(1)
    if not result.wasSuccessful():
        sys.exit(1)
    if result.testsRun == 0:
        print("FAILED: no test ran", flush=True)
        sys.exit(1)
    if result.skipped:
        for test, reason in result.skipped:
            print("SKIPPED %s: %s" % (test.id(), reason), flush=True)
        sys.exit(SKIPPED)
    print("%d tests: %s" % (result.testsRun, RAN_TO_THE_END), flush=True)
    sys.exit(0)
