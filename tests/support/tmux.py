"""Test helper: a tmux server of the test's own, whose pane is a real terminal for the game."""
import itertools
import os
import subprocess

from support import gametext
from support.gametext import HANG_SECONDS, environment


class Tmux:
    made = itertools.count()

    def __init__(self, workdir):
        # A server of its own for each test: one still going away after the last test's
        # kill-server would take the next test's session down with it.
        self.socket = "reversi-test-%d-%d" % (os.getpid(), next(Tmux.made))
        self.env = environment(TERM="xterm-256color", LANG="C.UTF-8", HOME=workdir)
        self.workdir = workdir

    def __call__(self, *args):
        return subprocess.run(["tmux", "-u", "-L", self.socket, "-f", "/dev/null", *args],
                              env=self.env, check=True, stdout=subprocess.PIPE, timeout=HANG_SECONDS).stdout.decode("utf-8")

    def start(self, command):
        self("new-session", "-d", "-x", "140", "-y", "60", "-c", self.workdir, command)
        self("set-option", "-g", "remain-on-exit", "on")

    def screen(self):
        return self("capture-pane", "-p")

    def wait_for(self, *texts):
        """Waits until every one of `texts` stands on the screen at once; returns that screen. A
        screen drawn in pieces is only taken whole."""
        return gametext.wait_until(
            lambda: (lambda screen: screen if all(text in screen for text in texts) else None)(self.screen()),
            " and ".join(map(repr, texts)), lambda: self.screen().encode(), pause=0.05)

    def type(self, *keys):
        self("send-keys", "-t", "0", *keys)

    def stop(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], env=self.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
