"""The start-up question, against stand-in terminals on a pseudo-terminal (support/pty_terminal.py):
each decodes what the game writes as a UTF-8, GBK or single-byte terminal would, draws ambiguous
characters one or two columns wide, and answers the game's position requests from where its
cursor is, at once or after a round trip as over a slow link, or never."""
import os
import signal
import termios
import time

from support import gametext
from support.gametext import environment, gbk
from support.pty_terminal import PtyTest, assert_lined_up, assert_no_answer_shown

ASK = b"\x1b[6n"
STARTS_A_GAME = "按任意键继续"
RANKING = "当前排行"
CHOICE = "您的选择："
TITLE = " " * 18 + "黑白棋  v1.1"

UTF8, GBK_LOCALE, NO_LOCALE = (environment(LANG="C.UTF-8", TERM="xterm"),
                               environment(LANG="zh_CN.GBK", TERM="xterm"), environment(TERM="xterm"))
# locale, what the terminal decodes, its ambiguous width
TERMINALS = {
    "UTF-8 narrow": (UTF8, "utf-8", 1),
    "UTF-8 wide": (UTF8, "utf-8", 2),
    "GBK narrow": (GBK_LOCALE, "gbk", 1),
    "GBK wide": (GBK_LOCALE, "gbk", 2),
    "no locale, UTF-8 narrow": (NO_LOCALE, "utf-8", 1),
    "no locale, UTF-8 wide": (NO_LOCALE, "utf-8", 2),
    "no locale, GBK narrow": (NO_LOCALE, "gbk", 1),
    "no locale, GBK wide": (NO_LOCALE, "gbk", 2),
}


def left_for_the_next_reader(terminal):
    """What waits in the terminal for whoever reads it next (a shell), taken as it stands."""
    mode = termios.tcgetattr(terminal.slave)
    mode[3] &= ~(termios.ICANON | termios.ECHO)
    mode[6][termios.VMIN], mode[6][termios.VTIME] = 0, 0
    termios.tcsetattr(terminal.slave, termios.TCSANOW, mode)
    return os.read(terminal.slave, 1024)


class Question(PtyTest):
    def terminal(self, name=None, **kwargs):
        """A stand-in; `name`, one of TERMINALS, says its locale, encoding and width."""
        if name is not None:
            env, encoding, ambiguous = TERMINALS[name]
            kwargs = dict(env=env, encoding=encoding, ambiguous=ambiguous, **kwargs)
        return super().terminal(**kwargs)

    def assert_menu(self, terminal):
        """The title stands at the top of the game's own screen, and the menu below it,
        readable; the player's screen, behind it, as it was."""
        lines = terminal.lines()
        self.assertEqual(lines[0], TITLE)
        self.assertEqual(lines[2:8], ["1.人机对战", "2.玩家对战", "3.排行榜", "4.退出", "", CHOICE])
        self.assertTrue(terminal.on_own_screen())
        self.assertEqual(terminal.player_lines()[4], "$")

    def test_each_kind_of_terminal_gets_a_board_that_lines_up(self):
        for name in TERMINALS:
            with self.subTest(name):
                terminal = self.terminal(name, before="$ ")
                terminal.wait_on_screen(CHOICE)
                # The question took away only what it wrote, on a screen of the game's own.
                self.assert_menu(terminal)
                terminal.type(b"1\n")
                terminal.wait_on_screen(STARTS_A_GAME)
                terminal.type(b"\n")
                terminal.wait_on_screen("Your set")
                assert_lined_up(self, terminal.board())
                self.end_at_a_move(terminal)

    def end_at_a_move(self, terminal):
        """Ends the game at a move, as a kill does: the terminal's mode as it was."""
        terminal.proc.send_signal(signal.SIGTERM)
        self.assertEqual(terminal.exit_status(), -signal.SIGTERM)
        self.assertEqual(termios.tcgetattr(terminal.slave), terminal.mode_before)

    def test_answers_count_however_late_they_come(self):
        # At every distance the menu comes within the half second, and ends up in the terminal's
        # encoding with no answer shown: where a late answer changed how it should look, the
        # screen is drawn again whole; the player's stays as it was.
        for round_trip in (0, 0.3, 0.6, 1.2):
            for name in ("UTF-8 wide", "GBK narrow", "no locale, UTF-8 narrow", "no locale, GBK narrow"):
                with self.subTest(name, round_trip=round_trip):
                    terminal = self.terminal(name, round_trip=round_trip, before="$ ", start_row=20)
                    terminal.wait_on_screen("4.")
                    if round_trip > 1:  # the first screen does not wait for answers so far away
                        self.assertIsNone(terminal.first_sent, "the menu waited for the answers")
                    terminal.type(b"3\n")
                    terminal.settle()
                    lines = terminal.lines()
                    self.assertEqual(terminal.player_lines()[20], "$")
                    self.assertIn(TITLE, lines)
                    row = lines.index(TITLE)
                    self.assertEqual(lines[row + 2:row + 9],
                                     ["1.人机对战", "2.玩家对战", "3.排行榜", "4.退出", "", CHOICE + "3", "-" * 27])
                    self.assertEqual([line for line in lines if line][-1], CHOICE)
                    assert_no_answer_shown(self, lines)
                    terminal.type(b"1\n\n")
                    terminal.wait_on_screen("Your set")
                    assert_lined_up(self, terminal.board())
                    self.end_at_a_move(terminal)

    def test_a_board_drawn_before_the_answers_came_is_drawn_again_lined_up(self):
        for round_trip in (0.6, 1.2):
            for name in ("UTF-8 wide", "no locale, GBK narrow", "no locale, UTF-8 wide"):
                with self.subTest(name, round_trip=round_trip):
                    terminal = self.terminal(name, round_trip=round_trip)
                    terminal.wait_for("4.")
                    terminal.type(b"1\n\n")
                    terminal.wait_for("Your set")
                    terminal.settle()
                    assert_lined_up(self, terminal.board())
                    assert_no_answer_shown(self, terminal.lines())
                    self.end_at_a_move(terminal)

    def test_a_terminal_that_is_not_utf8_gets_gbk_bytes_as_before(self):
        terminal = self.terminal(encoding="latin-1", env=environment(TERM="xterm"))
        terminal.wait_for(gbk(CHOICE).decode("latin-1"))
        self.assertEqual(terminal.lines()[0], (" " * 18 + gbk("黑白棋").decode("latin-1") + "  v1.1"))
        self.quit(terminal)

    def test_a_terminal_that_never_answers(self):
        for name, env, board_expected in (("UTF-8 locale: padded UTF-8", UTF8, True),
                                          ("no locale: GBK", NO_LOCALE, False)):
            with self.subTest(name):
                terminal = self.terminal(answers=False, env=env, encoding="utf-8" if board_expected else "gbk")
                terminal.wait_for(CHOICE)
                waited = time.monotonic() - terminal.asked_at
                self.assertGreater(waited, 0.3)
                self.assertLess(waited, 5.0)  # half a second; well under 5 s even on a loaded machine
                if board_expected:
                    terminal.type(b"1\n\n")
                    terminal.wait_on_screen("Your set")
                    assert_lined_up(self, terminal.board())
                    self.end_at_a_move(terminal)
                else:
                    self.quit(terminal)

    def test_no_question_where_the_terminal_takes_no_escape_sequences(self):
        for term in (None, "dumb"):
            with self.subTest(TERM=term):
                terminal = self.terminal(env=environment(LANG="C.UTF-8", TERM=term))
                text = terminal.wait_for(CHOICE)
                self.assertNotIn(ASK.decode(), text)
                self.assertIsNone(terminal.asked_at)
                self.quit(terminal)

    def test_a_signal_during_the_question_puts_the_mode_back_and_leaves_nothing_of_it(self):
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(signal=sig):
                terminal = self.terminal(answers=False, before="$ ")
                terminal.wait_for(ASK.decode())
                time.sleep(0.05)
                self.assertNotEqual(termios.tcgetattr(terminal.slave), terminal.mode_before)
                terminal.proc.send_signal(sig)
                self.assertEqual(terminal.exit_status(), -sig)
                self.assertEqual(termios.tcgetattr(terminal.slave), terminal.mode_before)
                time.sleep(0.1)
                self.assertEqual(terminal.lines()[4], "$")

    def test_answers_that_come_after_the_game_ended_are_not_left_for_the_next_reader(self):
        # A terminal 0.8 s away: the game ends before its answers come back, by a signal key or
        # by input typed ahead. Whoever reads the terminal next (the shell) must not get them.
        for how, keys, status in (("Ctrl-C", b"\x03", -signal.SIGINT), ("Ctrl-\\", b"\x1c", -signal.SIGQUIT),
                                  ("the end of input", b"\x04", 0), ("a quick quit", b"4\n\n", 0)):
            with self.subTest(how):
                terminal = self.terminal(round_trip=0.8, type_before_answer=keys)
                self.assertEqual(terminal.exit_status(), status)
                self.assertGreater(terminal.requests, 0, "the question was asked")
                terminal.settle()  # every answer sent
                self.assertEqual(termios.tcgetattr(terminal.slave), terminal.mode_before)
                self.assertEqual(left_for_the_next_reader(terminal), b"")

    def test_answers_owed_for_longer_than_two_seconds_are_not_left_for_the_next_reader(self):
        # A round trip of 2.6 s (1.3 s each way: a satellite link, a congested mobile one).
        for how, keys, status in (("Ctrl-C", b"\x03", -signal.SIGINT), ("a quick quit", b"4\n\n", 0)):
            with self.subTest(how):
                terminal = self.terminal(round_trip=2.6, type_before_answer=keys)
                self.assertEqual(terminal.exit_status(), status)
                terminal.settle()
                self.assertEqual(left_for_the_next_reader(terminal), b"")

    def test_a_stop_during_either_round_leaves_the_shell_nothing_and_the_answers_count(self):
        # No codeset in the locale, a UTF-8 terminal 0.6 s away that draws ambiguous characters
        # wide: Ctrl-Z while ä's round is owed, and while ●'s is. The shell stays a second and a
        # half at its prompt, where the answers of a stop that left them would arrive; after the
        # fg the game speaks as they told: UTF-8, the board unpadded.
        stopped = dict(NO_LOCALE, JOB_SHELL_STOPPED_SECONDS="1.5", PYTHONCOERCECLOCALE="0")
        for round_owed in (1, 2):
            with self.subTest(round_owed=round_owed):
                terminal = self.terminal(env=stopped, ambiguous=2, round_trip=0.6, job_control=True,
                                         type_before_answer=b"\x1a" if round_owed == 1 else b"")
                if round_owed == 2:
                    gametext.wait_until(lambda: terminal.requests >= 4, "the second round", terminal.output)
                    terminal.type(b"\x1a")
                terminal.wait_for("$ fg")
                self.assertNotIn("!pending", terminal.text())
                self.assertNotIn("!mode", terminal.text())
                terminal.wait_on_screen(CHOICE)
                terminal.type(b"1\n\n")
                terminal.wait_on_screen("Your set")
                terminal.settle()  # a round asked after the fg is answered too
                assert_lined_up(self, terminal.board())
                self.assertIn("●", "".join(terminal.lines()))
                assert_no_answer_shown(self, terminal.lines())

    def test_the_answers_of_a_round_asked_late_are_not_left_for_the_next_reader_either(self):
        # No codeset in the locale: ä's answers come while the game runs, and ●'s round is asked
        # then; the game is ended before its answers are back, with nothing typed meanwhile. At
        # 1.6 s the second round's answers come more than two seconds after the first round:
        # their wait runs from their own round.
        for round_trip in (0.8, 1.6):
            with self.subTest(round_trip=round_trip):
                terminal = self.terminal(env=NO_LOCALE, round_trip=round_trip)
                terminal.wait_for(CHOICE)
                gametext.wait_until(lambda: terminal.requests >= 4, "the second round", terminal.output)
                terminal.proc.send_signal(signal.SIGTERM)
                self.assertEqual(terminal.exit_status(), -signal.SIGTERM)
                terminal.settle()
                self.assertEqual(left_for_the_next_reader(terminal), b"")


if __name__ == "__main__":
    gametext.main()
