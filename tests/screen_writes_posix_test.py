"""Each screen reaches the terminal in one piece: the real game, traced by strace, makes at
most one write(2) to its output between two read(2)s of its input, in both encodings. The
input is a SOCK_SEQPACKET socket holding one line per packet, so that each read takes one line,
as from a terminal."""
import os
import re
import socket
import subprocess

from support import gametext
from support.gametext import (GOODBYE, HANG_SECONDS, SCREEN_WRITES_SESSION, WIPE_OUT_LINE, Workdir, command,
                              environment)
from support.pty_terminal import PtyTest

# A won game, the name, the ranking, and the exit.


def traced(lines, cwd, env):
    """Runs the game under strace on `lines`; returns its output and, in order, its reads of
    standard input ("r") and writes to standard output ("w")."""
    game_end, our_end = socket.socketpair(socket.AF_UNIX, socket.SOCK_SEQPACKET)
    with game_end, our_end:
        for line in lines:
            our_end.send(line)
        our_end.shutdown(socket.SHUT_WR)
        log = os.path.join(cwd, "strace.log")
        # A sanitized build's leak checker cannot work under strace; the other tests run it.
        env = dict(env, ASAN_OPTIONS="detect_leaks=0")
        try:
            done = subprocess.run(["strace", "-f", "-qq", "-e", "trace=read,write", "-o", log, *command()],
                                  stdin=game_end, stdout=subprocess.PIPE, cwd=cwd, env=env, timeout=HANG_SECONDS)
        except subprocess.TimeoutExpired as expired:
            gametext.hung("end of a traced session", expired.output or b"")
    calls = []
    with open(log) as trace:
        for line in trace:
            call = re.match(r"\d+\s+(read|write)\((\d+),", line)
            if call and (call.group(1), call.group(2)) in (("read", "0"), ("write", "1")):
                calls.append(call.group(1)[0])
    os.remove(log)
    return done.returncode, done.stdout, "".join(calls)


class ScreenWrites(Workdir):
    def test_at_most_one_write_between_two_reads(self):
        for env, locale in ((environment(LC_ALL="C"), "GBK"), (environment(LANG="C.UTF-8"), "UTF-8")):
            with self.subTest(locale):
                rc, out, calls = traced(SCREEN_WRITES_SESSION, self.dir, env)
                self.assertEqual(rc, 0)
                if locale == "UTF-8":
                    out = out.decode("utf-8").encode("gbk")
                self.assertTrue(out.endswith(GOODBYE), out[-100:])
                self.assertIn(b"1.Tester 5\n", out)
                writes_between_reads = [len(stretch) for stretch in calls.split("r")]
                self.assertGreaterEqual(calls.count("r"), len(SCREEN_WRITES_SESSION) - 1)
                self.assertLessEqual(max(writes_between_reads), 1, calls)
                self.assertEqual(calls.count("w"), calls.count("r"), calls)  # a screen before each read
                os.remove(self.score_file)


class PastedInATerminal(PtyTest):
    def test_a_paste_costs_one_write_for_each_line_the_game_reads(self):
        # In a terminal the game echoes what is typed itself: what one read of the terminal
        # brought goes out in one write with the screen that follows, not a write per byte. A
        # whole session pasted at once, a 4,000-letter name among its lines.
        log = os.path.join(self.dir, "strace.log")
        terminal = self.terminal(prefix=["strace", "-qq", "-e", "trace=write", "-o", log],
                                 env=environment(LANG="C.UTF-8", TERM="xterm", ASAN_OPTIONS="detect_leaks=0"))
        terminal.wait_on_screen("您的选择：")
        terminal.settle()
        with open(log) as trace:
            before = trace.read().count("write(1,")
        lines = [b"1\n", b"\n", *WIPE_OUT_LINE.splitlines(keepends=True), b"n\n", b"a" * 4000 + b"\n", b"4\n", b"\n"]
        terminal.type(b"".join(lines))
        self.assertEqual(terminal.exit_status(), 0)
        with open(log) as trace:
            writes = trace.read().count("write(1,") - before
        self.assertTrue(os.path.exists(os.path.join(self.dir, "Score.txt")), "the session ran to its end")
        self.assertLessEqual(writes, len(lines) + 1, "writes for %d lines" % len(lines))


if __name__ == "__main__":
    gametext.main()
