"""The tests' move lists (support/move_lists.h) are what their tool makes (tools/find_games.cpp):
a change to the rules or to the computer's choice that makes it find other games shows here, with
how to make them again, as well as in the tests whose games no longer go as named."""
import os
import subprocess
import unittest

from support import gametext
from support.gametext import BUILD_SECONDS

TOOL = os.path.join(os.environ.get("REVERSI_BUILD_DIR", ""), "find_games")
LISTS = os.path.join(os.path.dirname(__file__), "support", "move_lists.h")


class MoveLists(unittest.TestCase):
    def test_the_lists_are_the_tools(self):
        made = subprocess.run([TOOL], stdout=subprocess.PIPE, timeout=BUILD_SECONDS, check=True).stdout
        with open(LISTS, "rb") as lists:
            self.assertEqual(lists.read(), made, "tests/support/move_lists.h is not what tools/find_games.cpp makes: "
                             "run it (see its first comment) and look at what changed")


if __name__ == "__main__":
    gametext.main()
