"""Test helper: a tmux server of the test's own, whose pane is a real terminal for the game."""
import os
import subprocess
import time

from support.gametext import HANG_SECONDS, environment


class Tmux:
    def __init__(self, workdir):
        self.socket = "reversi-test-%d" % os.getpid()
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

    def wait_for(self, text, seconds=HANG_SECONDS):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            screen = self.screen()
            if text in screen:
                return screen
            time.sleep(0.05)
        raise AssertionError("%r never appeared; the screen was:\n%s" % (text, self.screen()))

    def type(self, *keys):
        self("send-keys", "-t", "0", *keys)

    def stop(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], env=self.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
