"""Soak run: thousands of random whole sessions against the real build/reversi process.

Each session starts from a random Score.txt (none, good, short, malformed, binary, CR LF, a
directory), answers whatever prompt the game shows (random menu choices, mostly legal moves read
off the board on the screen, junk and over-long lines, random replies and names) and sometimes
closes the input at a random point. Every session must end with exit status 0 within its time
bound, and Score.txt must afterwards be either exactly as it was or five well-formed records.
"""
import concurrent.futures
import os
import random
import re
import select
import shutil
import subprocess
import tempfile
import time
import unittest

from support import gametext
from support.gametext import GAME, HANG_SECONDS, environment, gbk

SESSIONS = int(os.environ.get("SOAK_SESSIONS", "3000"))
SESSION_SECONDS = 2 * HANG_SECONDS
PROMPT_SECONDS = HANG_SECONDS

CHOICE = gbk("您的选择：")
PRESS_KEY = gbk("　　　　　　　开始游戏(按任意键继续)...")
START_SCORE = gbk("　　　　　　　您的当前分数为: ")
YOUR_PROMPT = gbk("　　　　Your set (行与列): ")
AI_PROMPT = gbk("　　　　AI set (行与列): ")
PLAY_AGAIN = gbk("　　　　是否继续下一次游戏（Y/N）: ")
NAME_PROMPT = gbk("新记录！大侠的名字：")
GOODBYE = gbk("　　　　游戏结束...") + b"\n"
BOARD_TOP = gbk("　　　　┌")
BLACK, WHITE, EMPTY = gbk("●"), gbk("○"), gbk("　")
RECORD = re.compile(rb"[^\s]+ (0|-?[1-9][0-9]*)\n")


def parse_board(output):
    """The cells of the last board drawn: 8 rows of 'X', 'O' or '.'."""
    lines = output[output.rfind(BOARD_TOP):].split(b"\n")
    rows = []
    for line in lines[3:18:2]:
        cells = [line[14 + 4 * col:16 + 4 * col] for col in range(8)]
        rows.append("".join("X" if c == BLACK else "O" if c == WHITE else "." for c in cells))
    return rows


def legal_moves(rows, own):
    other = "O" if own == "X" else "X"
    moves = []
    for r in range(8):
        for c in range(8):
            if rows[r][c] != ".":
                continue
            for dr in (-1, 0, 1):
                for dc in (-1, 0, 1):
                    if dr == dc == 0:
                        continue
                    rr, cc, seen = r + dr, c + dc, 0
                    while 0 <= rr < 8 and 0 <= cc < 8 and rows[rr][cc] == other:
                        rr, cc, seen = rr + dr, cc + dc, seen + 1
                    if seen and 0 <= rr < 8 and 0 <= cc < 8 and rows[rr][cc] == own:
                        moves.append((r + 1, c + 1))
                        break
                else:
                    continue
                break
    return moves


def junk_line(rng):
    """A line the game cannot read as a number: it starts with a byte that is no digit, sign or
    white space, followed by anything but a line end; now and then very long."""
    first = rng.choice([b"x", b",", b"\x85", b"\xa1", b"\x00", b"?", b"\xff"])
    length = rng.choice([0, 3, 20, 200, 70000]) if rng.random() < 0.1 else rng.randint(0, 12)
    rest = bytes(rng.choice(b"ab 19-+,\xa1\xf1\x80\x00\t\r") for _ in range(length))
    return first + rest + b"\n"


def starting_score_file(rng, path):
    kind = rng.choice(["none", "good", "good", "short", "malformed", "binary", "crlf", "directory", "noname"])
    if kind == "none":
        return kind
    if kind == "directory":
        os.mkdir(path)
        return kind
    contents = {
        "good": b"".join(b"p%d %d\n" % (i, rng.randint(-20, 30)) for i in range(5)),
        "short": b"a 12\nb 3\n",
        "malformed": b"a x\nb\n\n 7 c 9\n",
        "binary": bytes(rng.randrange(256) for _ in range(rng.randint(0, 300))),
        "crlf": b"a 40\r\nb 30\r\nc 20\r\nd 10\r\ne 0\r\n",
        "noname": b"NoName 0\n" * 5,
    }[kind]
    with open(path, "wb") as f:
        f.write(contents)
    return kind


class Session:
    def __init__(self, seed, workdir):
        self.rng = random.Random(seed)
        self.seed = seed
        self.workdir = workdir
        self.output = b""

    def answer(self, rng):
        """The next input for the prompt the screen ends with, or None to close the input."""
        out = self.output
        if rng.random() < 0.01:
            return None
        if out.endswith(CHOICE):
            return rng.choice([b"1", b"1", b"1", b"2", b"2", b"3", b"4", b"x", b"0"]) + b"\n"
        if out.endswith(PRESS_KEY):
            return b"\n"
        if out.endswith(GOODBYE):
            return b"\n"
        if out.endswith(PLAY_AGAIN):
            return rng.choice([b"n\n", b"n\n", b"N\n", b"y\n", b"yes\n", b"x\n"])
        if out.endswith(NAME_PROMPT):
            return rng.choice([b"Tester\n", gbk("大侠") + b"\n", b"Two words\n", b"\xff\xfe\n", b"a" * 3000 + b"\n"])
        for prompt, own in ((YOUR_PROMPT, "X"), (AI_PROMPT, "O")):
            if out.endswith(prompt) and (prompt == YOUR_PROMPT or self.two_players()):
                roll = rng.random()
                if roll < 0.06:
                    return junk_line(rng)
                if roll < 0.1:
                    return rng.choice([b"0 0\n", b"9 9\n", b"-1 100\n", b"4294967296 1\n", b"1 1\n"])
                moves = legal_moves(parse_board(out), own)
                if not moves:
                    return b"1 1\n"
                row, col = rng.choice(moves)
                return b"%d %d\n" % (row, col) if rng.random() < 0.8 else b"%d\n%d 5\n" % (row, col)
        raise AssertionError("seed %d: no known prompt at the end of:\n%r" % (self.seed, out[-300:]))

    def run(self):
        score_path = os.path.join(self.workdir, "Score.txt")
        kind = starting_score_file(self.rng, score_path)
        before = None
        if kind not in ("none", "directory"):
            with open(score_path, "rb") as f:
                before = f.read()
        start = time.monotonic()
        proc = subprocess.Popen([os.path.abspath(GAME)], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                cwd=self.workdir, env=environment(LC_ALL="C"))
        try:
            self.converse(proc, start)
            rc = proc.wait(timeout=max(0.1, start + SESSION_SECONDS - time.monotonic()))
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
            proc.stdout.close()
            if not proc.stdin.closed:
                try:
                    proc.stdin.close()
                except BrokenPipeError:
                    pass
        assert rc == 0, "seed %d: exit status %d" % (self.seed, rc)
        self.check_score_file(score_path, kind, before)

    def converse(self, proc, start):
        stdout = proc.stdout.fileno()
        stdin_open = True
        while True:
            ready, _, _ = select.select([stdout], [], [], PROMPT_SECONDS)
            if not ready:
                gametext.hung("output of seed %d's session" % self.seed, self.output)
            assert time.monotonic() - start < SESSION_SECONDS, "seed %d: session too long" % self.seed
            chunk = os.read(stdout, 65536)
            if not chunk:
                return
            self.output += chunk
            if not stdin_open or self.waiting() is False:
                continue
            reply = self.answer(self.rng)
            if reply is None:
                proc.stdin.close()
                stdin_open = False
                continue
            try:
                proc.stdin.write(reply)
                proc.stdin.flush()
            except BrokenPipeError:
                stdin_open = False

    def two_players(self):
        """Whether the game on screen is a two-player one: its start screen has no score line.
        (Input left over from an earlier line can pick the menu choice, so what was sent last
        does not tell.)"""
        start = self.output.rfind(PRESS_KEY)
        return start >= 0 and START_SCORE not in self.output[max(0, start - 80):start]

    def waiting(self):
        out = self.output
        if out.endswith(AI_PROMPT) and not self.two_players():
            return False  # the computer's move: its numbers follow
        return any(out.endswith(p) for p in (CHOICE, PRESS_KEY, GOODBYE, PLAY_AGAIN, NAME_PROMPT, YOUR_PROMPT, AI_PROMPT))

    def check_score_file(self, path, kind, before):
        leftovers = [name for name in os.listdir(self.workdir) if name != "Score.txt"]
        assert not leftovers, "seed %d: left behind %r" % (self.seed, leftovers)
        if kind == "directory":
            assert os.path.isdir(path), "seed %d: the directory was replaced" % self.seed
            return
        if not os.path.exists(path):
            assert kind == "none", "seed %d: Score.txt disappeared" % self.seed
            return
        with open(path, "rb") as f:
            after = f.read()
        if after == before:
            return
        lines = after.split(b"\n")
        assert len(lines) == 6 and lines[5] == b"", "seed %d: not five lines: %r" % (self.seed, after[:400])
        for line in lines[:5]:
            assert RECORD.fullmatch(line + b"\n"), "seed %d: bad record %r" % (self.seed, line[:100])


GAME_ENDS = [gbk(t) for t in ("恭喜你！您赢了！", "很遗憾，您输了！", "唉！真失败！您赢了！", "你个大笨蛋！输了吧！哈哈！",
                              "讨厌啊！平局！", "Your方胜利", "AI方胜利", "　　　　平局")]


def one_session(seed):
    """Plays one session; returns what it went through, for the summary."""
    workdir = tempfile.mkdtemp(prefix="reversi-soak-")
    try:
        session = Session(seed, workdir)
        session.run()
        out = session.output
        return {"games finished": sum(out.count(t) for t in GAME_ENDS),
                "quit with 4": int(out.endswith(GOODBYE)),
                "records asked": out.count(NAME_PROMPT)}
    finally:
        shutil.rmtree(workdir, ignore_errors=True)


class Soak(unittest.TestCase):
    def test_random_sessions(self):
        started = time.monotonic()
        totals = {}
        with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
            for future in concurrent.futures.as_completed([pool.submit(one_session, s) for s in range(SESSIONS)]):
                for key, value in future.result().items():
                    totals[key] = totals.get(key, 0) + value
        print("%d sessions in %.1f s: %s" % (SESSIONS, time.monotonic() - started, totals))
        self.assertGreater(totals["games finished"], SESSIONS // 2, "the sessions reach the ends of games")


if __name__ == "__main__":
    gametext.main()
