"""Score.txt shared by several games at once, and games killed while they write it."""
import fcntl
import os
import random
import shutil
import tempfile
import time

from support import gametext
from support.gametext import GAME, NAME_PROMPT, Game, Workdir, games_up_to_the_name, gbk, run

OUTRANKED = gbk("新记录未能存入 Score.txt：其他游戏刚存入了更高的分数\n")
TIED_OUT = gbk("新记录未能存入 Score.txt：其他游戏刚存入了同样高的分数，先存入的排在前面\n")


def records(data):
    return [(name, int(score)) for name, score in (line.split(b" ") for line in data.splitlines())]


class GamesAtTheSameTime(Workdir):
    def test_every_record_that_belongs_in_the_top_five_is_kept_and_every_other_player_told(self):
        old = [(b"Old%d" % i, i) for i in range(5, 0, -1)]  # 5 .. 1: every new record beats them
        for count in (2, 5, 12):
            with self.subTest(games=count):
                self.write_scores(b"".join(b"%s %d\n" % r for r in old))
                # Game i scores 5 * (i + 1): all different, so the top five is one table.
                games = [Game(self.dir) for _ in range(count)]
                for i, game in enumerate(games):
                    game.send(games_up_to_the_name(i + 1))
                for game in games:
                    game.wait_for(NAME_PROMPT)
                for i, game in enumerate(games):
                    game.send(b"P%d\n4\n\n" % i)
                for game in games:
                    self.assertEqual(game.finish(), 0)
                everyone = old + [(b"P%d" % i, 5 * (i + 1)) for i in range(count)]
                best = sorted(everyone, key=lambda r: -r[1])[:5]
                self.assertEqual(records(self.read_scores()), best)
                # A record in the five best was kept, and nothing told; one that is not was
                # either kept and later pushed out by better ones, or found outranked when its
                # game came to write it (P0's 5 ties with Old5's, which stays above it), and its
                # player told so.
                for i, game in enumerate(games):
                    kept = (b"P%d" % i, 5 * (i + 1)) in best
                    self.assertIn(game.errors(), (b"",) if kept else (b"", OUTRANKED, TIED_OUT), "P%d" % i)
                self.assertEqual(os.listdir(self.dir), ["Score.txt"])


class LockTrouble(Workdir):
    def test_a_lock_held_too_long_leaves_the_file_as_it_was(self):
        old = b"Old 40\nKeep 30\nThese 20\nFive 10\nLines 0\n"
        self.write_scores(old)
        # As another game holds it: the file itself, locked.
        held = os.open(self.score_file, os.O_RDONLY)
        try:
            fcntl.flock(held, fcntl.LOCK_EX)
            rc, out, seconds = run(games_up_to_the_name(1) + b"Late\n4\n\n", self.dir)
        finally:
            os.close(held)
        self.assertEqual(rc, 0)
        self.assertGreater(seconds, 2.5)  # it waited a few seconds, then gave up
        self.assertEqual(self.read_scores(), old)
        self.assertEqual(os.listdir(self.dir), ["Score.txt"])


    def test_a_folder_that_cannot_be_read_is_written_under_the_lock_all_the_same(self):
        # Write and search rights but no read right: the folder cannot be opened, or listed; the
        # lock is the file's own.
        self.write_scores(b"Old 40\nKeep 30\nThese 20\nFive 10\nLines 0\n")
        os.chmod(self.score_file, 0o666)
        bin_dir = tempfile.mkdtemp(prefix="reversi-bin-")
        game = os.path.join(bin_dir, "reversi")
        shutil.copy(GAME, game)
        os.chmod(bin_dir, 0o755)
        os.chmod(self.dir, 0o333)
        try:
            rc, _, _ = run(games_up_to_the_name(1) + b"Unlocked\n4\n\n", self.dir, user=65534,
                           group=65534, extra_groups=[], executable=game)
        finally:
            os.chmod(self.dir, 0o755)
            shutil.rmtree(bin_dir, ignore_errors=True)
        self.assertEqual(rc, 0)
        self.assertEqual(self.read_scores(), b"Old 40\nKeep 30\nThese 20\nFive 10\nUnlocked 5\n")


class KilledWhileWriting(Workdir):
    def test_the_file_is_old_or_new_and_the_next_writer_clears_what_a_dead_one_left(self):
        old = b"Old 40\nKeep 30\nThese 20\nFive 10\nLines 0\n"
        new = b"Old 40\nKeep 30\nThese 20\nFive 10\nK 5\n"
        self.write_scores(old)
        rng = random.Random(15)
        left_behind = 0
        for _ in range(40):
            game = Game(self.dir)
            game.send(games_up_to_the_name(1))
            game.wait_for(NAME_PROMPT)
            game.send(b"K\n")
            time.sleep(rng.uniform(0, 0.003))
            game.kill()
            self.assertIn(self.read_scores(), (old, new))
            left_behind += len(os.listdir(self.dir)) - 1
            self.write_scores(old)
        rc, _, _ = run(games_up_to_the_name(1) + b"Next\n4\n\n", self.dir)
        self.assertEqual(rc, 0)
        self.assertEqual(self.read_scores(), b"Old 40\nKeep 30\nThese 20\nFive 10\nNext 5\n")
        self.assertEqual(os.listdir(self.dir), ["Score.txt"])
        print(f"\n{left_behind} of 40 killed games left a temporary file", flush=True)


if __name__ == "__main__":
    gametext.main()
