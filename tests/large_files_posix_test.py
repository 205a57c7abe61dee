"""Score.txt of any size and any date, read and recorded by the real game. On a 32-bit system
the game must be built with large-file support and 64-bit times: without them the system's
calls refuse a file of 2 GiB or more, or one dated after January 2038, and such a leaderboard
reads as none. This script runs the game only through REVERSI_RUNNER, so that a build for
another architecture (cmake/linux-cross.cmake) runs it here under qemu-user."""
import os

from support import gametext
from support.gametext import FIRST_MENU, RULE, TITLE, Workdir, games_up_to_the_name, gbk, run

OLD = b"Ann 4\nBob 3\nCid 2\nDee 1\nEve 0\n"
# The ranking the game shows of OLD, from the menu's choice 3 on.
OLD_RANKING = (TITLE + FIRST_MENU + RULE + gbk("当前排行: \n") + RULE
               + b"1.Ann 4\n2.Bob 3\n3.Cid 2\n4.Dee 1\n5.Eve 0\n" + RULE)
# A won game's record of 5 (the name "Big") climbs over all of them.
RECORDED = b"Big 5\nAnn 4\nBob 3\nCid 2\nDee 1\n"
# Past 2^32 bytes: beyond both a signed and an unsigned 32-bit size.
LARGE = 5 << 30
# 2040-01-01, past the last second a signed 32-bit time holds (2038-01-19).
LATE = 2208988800


class LargeAndLateFiles(Workdir):
    def large(self):
        """OLD at the start of a sparse file of LARGE bytes (no disk space but a block)."""
        self.write_scores(OLD)
        try:
            os.truncate(self.score_file, LARGE)
        except OSError as e:
            self.skipTest("this file system holds no file of %d bytes: %s" % (LARGE, e))

    def late(self):
        """OLD in a file last changed in 2040."""
        self.write_scores(OLD)
        os.utime(self.score_file, (LATE, LATE))
        if os.stat(self.score_file).st_mtime != LATE:
            self.skipTest("this file system keeps no time past 2038")

    def test_the_ranking_is_read(self):
        for name, make in (("larger than 4 GiB", self.large), ("dated 2040", self.late)):
            with self.subTest(name):
                make()
                rc, out, _ = run(b"3\n4\n\n", self.dir)
                self.assertEqual(rc, 0)
                self.assertTrue(out.startswith(OLD_RANKING), out[:600])

    def test_a_record_replaces_the_file_and_keeps_its_records(self):
        for name, make in (("larger than 4 GiB", self.large), ("dated 2040", self.late)):
            with self.subTest(name):
                make()
                rc, out, _ = run(games_up_to_the_name(1) + b"Big\n4\n\n", self.dir)
                self.assertEqual(rc, 0)
                # The ranking shown before the name is asked.
                self.assertTrue(b"1.Ann 4\n" in out, out[-400:])
                self.assertEqual(self.read_scores(), RECORDED)
                self.assertEqual(os.listdir(self.dir), ["Score.txt"])


if __name__ == "__main__":
    gametext.main()
