"""Memory running out while the real game speaks: from the lock a record takes on, every
allocation fails (support/failing_malloc_posix.cpp, preloaded). The player is told in the game's
words, the game ends with a status of its own (0 where it could go on to the end, 1 where it said
the memory ran out), never with a C++ message, and nothing of the game's is left beside
Score.txt."""
import os
import unittest

from support import gametext
from support.gametext import Workdir, environment, games_up_to_the_name, gbk, run_told
from support.pty_terminal import PtyTest

FAILING_MALLOC = os.environ.get("REVERSI_FAILING_MALLOC", "")
SANITIZED = os.environ.get("REVERSI_SANITIZED", "").upper() in ("ON", "1", "TRUE", "YES")
NOT_KEPT = "新记录未能存入 Score.txt：内存不足"
GAME_ENDS = "内存不足，游戏结束"
SESSION = games_up_to_the_name(1) + b"Tester\n4\n\n"


def needs_the_allocator(test):
    # A sanitizer keeps the allocator to itself: one preloaded over it would break it.
    if SANITIZED:
        return unittest.skip("the sanitizers' allocator cannot be replaced")(test)
    if not FAILING_MALLOC:
        return unittest.skip("REVERSI_FAILING_MALLOC names no failing allocator")(test)
    return test


class TheMemoryRunsOutAtTheRecord(Workdir):
    @needs_the_allocator
    def test_the_player_is_told_in_the_games_words_and_the_game_ends_as_its_own(self):
        for locale, encoding in (("C", "gbk"), ("C.UTF-8", "utf-8")):
            with self.subTest(locale):
                for name in os.listdir(self.dir):
                    os.remove(os.path.join(self.dir, name))
                env = environment(LC_ALL=locale, LD_PRELOAD=FAILING_MALLOC)
                status, out, err = run_told(SESSION, self.dir, env=env)
                told = err.decode(encoding)
                self.assertNotIn("terminate", told)
                self.assertNotIn("bad_alloc", told)
                self.assertIn(status, (0, 1), told)
                self.assertTrue(told.startswith(NOT_KEPT + "\n"), told)
                if status == 1:
                    self.assertIn(GAME_ENDS + "\n", told)
                else:
                    self.assertTrue(out.endswith(gbk("　　　　游戏结束...").decode("gbk").encode(encoding) + b"\n"), out[-80:])
                self.assertEqual(os.listdir(self.dir), [])  # not even the file made to lock on


class TheMemoryRunsOutInATerminal(PtyTest):
    @needs_the_allocator
    def test_the_screen_tells_it_and_the_terminal_is_given_back(self):
        terminal = self.terminal(env=environment(LANG="C.UTF-8", TERM="xterm", LD_PRELOAD=FAILING_MALLOC))
        terminal.wait_on_screen("您的选择：")
        terminal.type(SESSION)
        status = terminal.exit_status()
        terminal.settle()  # all the game wrote, read
        self.assertIn(status, (0, 1))
        self.assertNotIn("terminate", terminal.text())
        # The player's screen again, the line told there for the player to read after the game.
        self.assertFalse(terminal.on_own_screen())
        self.assertIn(NOT_KEPT, "\n".join(terminal.player_lines()))
        self.assertEqual(os.listdir(self.dir), [])


if __name__ == "__main__":
    gametext.main()
