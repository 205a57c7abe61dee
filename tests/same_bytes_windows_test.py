"""The Windows game's dialogue is the POSIX game's, byte for byte but for the line ends: the same
sessions through pipes, into both builds of the same sources. Cross-built on Linux, the Windows
build makes the POSIX game itself; natively on Windows there is none, and the test shows as
skipped."""
import os
import unittest

from support import gametext
from support.gametext import WIPE_OUT_LINE, WindowsWorkdir, run

# The POSIX build of the same sources, when there is one to compare with.
POSIX_GAME = os.environ.get("REVERSI_POSIX_GAME", "")


class SameBytes(WindowsWorkdir):
    @unittest.skipUnless(POSIX_GAME, "no POSIX build of the game to compare with (REVERSI_POSIX_GAME)")
    def test_the_same_bytes_as_the_posix_game(self):
        sessions = [
            b"4\n\n", b"3\n1\n\n3 4\n3 2\n", b"2\n\n3 4\n3 3\nq\n0 0\n",
            b"1\n\n" + WIPE_OUT_LINE + b"y\n\n3 4\n3 2\nzz\n", b"1\n\n" + WIPE_OUT_LINE + b"n\n\xb4\xf3 ok\n",
        ]
        for stdin in sessions:
            with self.subTest(stdin=stdin):
                windows = self.play(stdin)
                if os.path.exists(self.score_file):
                    os.remove(self.score_file)
                _, posix, _ = run(stdin, self.dir, executable=POSIX_GAME, runner=[])
                if os.path.exists(self.score_file):
                    os.remove(self.score_file)
                self.assertEqual(windows, posix)


if __name__ == "__main__":
    gametext.main()
