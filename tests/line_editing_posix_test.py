"""The game edits every line the player types in a terminal, against stand-in terminals on a
pseudo-terminal (support/pty_terminal.py): what the screen shows is what the game reads, at
every prompt, and the terminal's own mode comes back exactly on every way out."""
import os
import signal
import termios
import time
import unicodedata

from support import gametext
from support.gametext import WIPE_OUT_LINE, environment, gbk
from support.pty_terminal import PtyTest, assert_lined_up

STARTS_A_GAME = "按任意键继续"
RANKING = "当前排行"
CHOICE = "您的选择："
NAME = "新记录！大侠的名字："
ERASE = b"\x7f"  # a new pty's erase character
IUTF8 = 0o040000  # the kernel's flag for UTF-8 line editing (Linux), which Python does not name


def last_row(terminal, prefix):
    """The last row of the screen that begins with `prefix`, as it stands."""
    return [line for line in terminal.lines() if line.startswith(prefix)][-1]


class LineEditing(PtyTest):
    def menu_after_the_question(self, terminal):
        terminal.wait_on_screen(CHOICE)
        terminal.settle()

    def test_a_corrected_chinese_name_is_recorded_as_it_was_seen(self):
        # In a GBK terminal, and in a UTF-8 one whose pty has no IUTF8 (a new pty's default):
        # the kernel's editing would have rubbed out one byte of 三.
        for name, env, encoding in (("GBK", environment(LANG="zh_CN.GBK", TERM="xterm"), "gbk"),
                                    ("UTF-8 without IUTF8", environment(LANG="C.UTF-8", TERM="xterm"), "utf-8")):
            with self.subTest(name):
                if os.path.exists(os.path.join(self.dir, "Score.txt")):
                    os.remove(os.path.join(self.dir, "Score.txt"))
                terminal = self.terminal(env=env, encoding=encoding)
                self.assertFalse(terminal.mode_before[0] & IUTF8)
                self.menu_after_the_question(terminal)
                terminal.type(b"1\n\n" + WIPE_OUT_LINE + b"n\n")
                terminal.wait_on_screen(NAME)
                terminal.type("张三".encode(encoding) + ERASE + b"\n")
                terminal.wait_on_screen("1.开始游戏")
                self.assertEqual(last_row(terminal, NAME), NAME + "张")
                self.quit(terminal)
                with open(os.path.join(self.dir, "Score.txt"), "rb") as f:
                    self.assertEqual(f.read(), gbk("张 5\n") + b"NoName 0\n" * 4)

    def test_a_record_not_kept_is_told_between_the_name_and_the_menu(self):
        # Standard error is the same terminal: the line comes in the terminal's encoding, on a
        # row of its own, and the menu's prompt after it still edits from the right column.
        for name, env, encoding in (("GBK", environment(LANG="zh_CN.GBK", TERM="xterm"), "gbk"),
                                    ("UTF-8", environment(LANG="C.UTF-8", TERM="xterm"), "utf-8")):
            with self.subTest(name):
                os.makedirs(os.path.join(self.dir, "Score.txt"), exist_ok=True)
                terminal = self.terminal(env=env, encoding=encoding)
                self.menu_after_the_question(terminal)
                terminal.type(b"1\n\n" + WIPE_OUT_LINE + b"n\n")
                terminal.wait_on_screen(NAME)
                terminal.type(b"Bob\n")
                terminal.wait_on_screen("1.开始游戏")
                terminal.type(b"x" + ERASE + b"3")
                terminal.settle()
                lines = terminal.lines()
                told = lines.index(NAME + "Bob") + 1
                self.assertEqual(lines[told], "新记录未能存入 Score.txt：Is a directory")
                self.assertEqual(lines[told + 1:told + 7], ["", "1.开始游戏", "2.玩家对战", "3.排行榜", "4.退出", ""])
                self.assertEqual(lines[told + 7], CHOICE + "3")
                terminal.type(b"\n")
                terminal.wait_on_screen(RANKING)
                self.quit(terminal)

    def test_the_end_of_input_at_the_name_leaves_only_what_was_told_on_the_players_screen(self):
        # The name ends as NoName, the record is not kept and told, and the game writes its menu
        # once more before it ends: on its own screen; the player's gets the line told, and no
        # more, where the cursor stood.
        os.makedirs(os.path.join(self.dir, "Score.txt"), exist_ok=True)
        terminal = self.terminal(before="$ reversi")
        self.menu_after_the_question(terminal)
        terminal.type(b"1\n\n" + WIPE_OUT_LINE + b"n\n")
        terminal.wait_on_screen(NAME)
        terminal.type(b"\x04")
        self.assertEqual(terminal.exit_status(), 0)
        self.assertEqual(terminal.player_lines()[4], "$ reversi新记录未能存入 Score.txt：Is a directory")
        self.assertEqual(terminal.player_lines()[5:], [""] * (len(terminal.player_lines()) - 5))
        self.assertEqual(terminal.player_cursor(), (5, 0))

    def record(self, terminal, keys):
        """Wins a game, types `keys` at the name prompt, and returns the name as the screen then
        shows it (the rows the line took, joined) and the name Score.txt got."""
        self.menu_after_the_question(terminal)
        terminal.type(b"1\n\n" + WIPE_OUT_LINE + b"n\n")
        terminal.wait_on_screen(NAME)
        terminal.type(keys)
        terminal.settle()
        shown = terminal.wrapped_line(NAME)[len(NAME):]
        terminal.type(b"\n")
        terminal.wait_on_screen("1.开始游戏")
        self.quit(terminal)
        with open(os.path.join(self.dir, "Score.txt"), "rb") as f:
            recorded = f.readline().rsplit(b" ", 1)[0]
        os.remove(os.path.join(self.dir, "Score.txt"))
        return shown, recorded

    def test_rub_outs_across_a_wrapped_row_leave_the_line_as_the_game_reads_it(self):
        # A window 30 columns wide: the name prompt takes 20, so a name wraps after 10 columns.
        # Backspaces at the first column go nowhere here, as in xterm and VTE.
        utf8 = dict(env=environment(LANG="C.UTF-8", TERM="xterm"), encoding="utf-8")
        gbk_wide = dict(env=environment(LANG="zh_CN.GBK", TERM="xterm"), encoding="gbk", ambiguous=2)
        cases = [
            ("back over the wrap", utf8, "a" * 10 + "bc", 3, "Z", "a" * 9 + "Z"),
            ("a wide character that skipped the last column", utf8, "a" * 9 + "张", 1, "X", "a" * 9 + "X"),
            ("back from a row filled exactly", utf8, "a" * 10 + "b", 2, "Y", "a" * 9 + "Y"),
            ("in GBK, ambiguous characters drawn wide", gbk_wide, "a" * 9 + "●", 1, "X", "a" * 9 + "X"),
            ("in GBK, a wide one after a row filled exactly", gbk_wide, "a" * 10 + "张", 2, "X", "a" * 9 + "X"),
        ]
        for name, how, typed, erases, then, expected in cases:
            with self.subTest(name):
                terminal = self.terminal(cols=30, **how)
                encoding = how["encoding"]
                shown, recorded = self.record(terminal, typed.encode(encoding) + ERASE * erases + then.encode(encoding))
                self.assertEqual(shown, expected, "the screen")
                self.assertEqual(recorded, expected.encode("gbk"), "what the game read")

    def test_a_character_gbk_lacks_is_refused_as_it_is_typed(self):
        # ä and an emoji cannot be kept in Score.txt: they never reach the screen, so the name
        # shown is the name kept; é, which GBK has, is.
        terminal = self.terminal(env=environment(LANG="C.UTF-8", TERM="xterm"), encoding="utf-8")
        shown, recorded = self.record(terminal, "xäy😀é".encode())
        self.assertEqual(shown, "xyé")
        self.assertEqual(recorded, gbk("xyé"))

    def test_a_resize_under_a_wrapped_line_shows_it_again_and_edits_go_on_at_the_new_width(self):
        terminal = self.terminal(cols=30)
        self.menu_after_the_question(terminal)
        terminal.type(b"1\n\n" + WIPE_OUT_LINE + b"n\n")
        terminal.wait_on_screen(NAME)
        terminal.type(b"a" * 15)
        terminal.settle()
        terminal.resize(24)
        terminal.type(b"b" + ERASE * 4 + b"Z")
        terminal.settle()
        self.assertEqual(terminal.wrapped_line(NAME), NAME + "a" * 12 + "Z")
        terminal.type(b"\n")
        terminal.wait_on_screen("1.开始游戏")
        self.quit(terminal)
        with open(os.path.join(self.dir, "Score.txt"), "rb") as f:
            self.assertEqual(f.readline(), b"a" * 12 + b"Z 5\n")

    def test_a_window_narrower_than_the_board_is_told_and_the_board_comes_back_when_wide_enough(self):
        terminal = self.terminal(cols=40, rows=30)  # the board and four rows below it
        self.menu_after_the_question(terminal)
        terminal.type(b"1\n\n")
        terminal.wait_on_screen("Your set")
        lines = terminal.lines()
        told = [row for row, line in enumerate(lines) if line.startswith("棋盘需要")]
        self.assertEqual(len(told), 1, lines)
        message = lines[told[0]] + lines[told[0] + 1]  # it wraps, as any text does
        self.assertRegex(message, r"^棋盘需要 \d+ 列宽，窗口只有 40 列：请把窗口拉宽。$")
        needed = int(message.split()[1])
        self.assertFalse([line for line in lines if "│" in line or "┌" in line], "a board cut to pieces")
        # Typing goes on as ever: a move typed blind, refused, and the prompt again.
        terminal.type(b"9 9\n")
        terminal.wait_for("Your set is error")
        terminal.settle()
        terminal.resize(100)  # at once, no key: the board, whole
        terminal.wait_on_screen("┌")
        terminal.settle()
        assert_lined_up(self, terminal.board())
        widest = max(sum(2 if unicodedata.east_asian_width(ch) in "WF" else 1 for ch in line)
                     for line in terminal.lines() if "│" in line)
        self.assertEqual(needed, widest, "the width told is the board's")
        self.assertNotIn("棋盘需要", "\n".join(terminal.lines()))
        self.assertEqual(last_row(terminal, "　　　　Your set"), "　　　　Your set (行与列):")
        terminal.proc.send_signal(signal.SIGTERM)
        self.assertEqual(terminal.exit_status(), -signal.SIGTERM)

    def test_a_tab_rubbed_out_goes_back_to_where_it_began_after_any_prompt(self):
        terminal = self.terminal()
        self.menu_after_the_question(terminal)
        terminal.type(b"2\t" + ERASE + ERASE + b"3")
        terminal.settle()
        self.assertEqual(last_row(terminal, CHOICE), CHOICE + "3")
        terminal.type(b"\n")
        terminal.wait_on_screen(RANKING)
        self.assertNotIn(STARTS_A_GAME, terminal.text())
        # At a move, whose prompt is four wide blanks and text.
        terminal.type(b"1\n\n")
        terminal.wait_on_screen("Your set")
        terminal.type(b"3 \t" + ERASE + b"4")
        terminal.settle()
        self.assertEqual(last_row(terminal, "　　　　Your set"), "　　　　Your set (行与列): 3 4")
        terminal.type(b"\n")
        terminal.wait_for("AI set")

    def edit_the_choice_and_quit(self, terminal):
        """With `2` typed at the menu: the game still edits that line (the erase character, `3`:
        the ranking, no two-player game), and at the quit gives the player's screen back."""
        terminal.type(ERASE + b"3\n")
        terminal.wait_on_screen(RANKING)
        self.assertNotIn(STARTS_A_GAME, terminal.text())
        self.assertIn(CHOICE + "3", terminal.lines())
        self.quit(terminal)
        self.assertFalse(terminal.on_own_screen())

    def test_a_stop_gives_the_players_screen_back_and_the_continue_draws_the_games_again_whole(self):
        terminal = self.terminal(job_control=True, before="$ reversi")
        self.menu_after_the_question(terminal)
        terminal.type(b"x\n")  # the later menu: an ordinary prompt, long after the question
        terminal.wait_for("1.开始游戏")
        terminal.type(b"2")
        terminal.settle()
        terminal.type(terminal.mode_before[6][termios.VSUSP])  # Ctrl-Z; the shell says fg
        # The shell got its terminal back in the player's mode, with nothing left waiting in
        # it, and its own screen; the game, continued, takes its screen again and draws all of
        # it, the line as it stands, edited by it still.
        text = terminal.wait_for("$ fg\r\n\x1b[?1049h")
        self.assertNotIn("!mode", text)
        self.assertNotIn("!pending", text)
        self.assertEqual(terminal.player_lines()[4:7], ["$ reversi", "[1]+  Stopped", "$ fg"])
        terminal.settle()
        self.assertTrue(terminal.on_own_screen())
        self.assertEqual(terminal.lines()[0], " " * 18 + "黑白棋  v1.1")
        self.assertEqual(last_row(terminal, CHOICE), CHOICE + "2")
        self.assertNotEqual(termios.tcgetattr(terminal.slave), terminal.mode_before)
        self.edit_the_choice_and_quit(terminal)

    def test_a_stop_no_shell_can_continue_leaves_the_game_on_its_screen_and_editing(self):
        # Started as the terminal's own program (`xterm -e reversi`, a desktop launcher): its
        # process group is orphaned, and the kernel drops the stop a Ctrl-Z asks for. The game
        # must not be left running in the player's mode, on the player's screen.
        terminal = self.terminal(before="$ xterm -e reversi")
        self.menu_after_the_question(terminal)
        terminal.type(b"2")
        terminal.settle()
        terminal.type(terminal.mode_before[6][termios.VSUSP])
        terminal.settle()
        self.assertIsNone(terminal.proc.poll())
        self.assertTrue(terminal.on_own_screen())
        self.assertNotEqual(termios.tcgetattr(terminal.slave), terminal.mode_before)
        self.assertEqual(terminal.player_lines()[4], "$ xterm -e reversi")
        self.assertEqual(terminal.lines()[0], " " * 18 + "黑白棋  v1.1")
        self.assertEqual(last_row(terminal, CHOICE), CHOICE + "2")
        self.edit_the_choice_and_quit(terminal)

    def test_a_game_started_in_the_background_waits_for_fg_and_takes_the_players_own_mode(self):
        # Behind the shell's line editor, the terminal's mode is the editor's (no echo), and what
        # the terminal sends is the shell's: the game waits, stopped, for `fg` before it reads
        # the mode or asks the terminal anything.
        terminal = self.terminal(job_control=True, before="$ reversi &",
                                 env=environment(LANG="C.UTF-8", TERM="xterm", JOB_SHELL_IN_BACKGROUND="1"))
        terminal.wait_for("$ fg")
        self.menu_after_the_question(terminal)
        self.assertEqual(terminal.player_lines()[4:7], ["$ reversi &", "[1]+  Stopped", "$ fg"])
        self.assertTrue(terminal.on_own_screen())
        terminal.type(b"2")
        terminal.settle()
        self.assertEqual(last_row(terminal, CHOICE), CHOICE + "2")
        self.edit_the_choice_and_quit(terminal)

    def test_lines_typed_during_the_question_are_edited_and_shown_where_they_are_read(self):
        # "2", the erase character, "3" and Enter, typed before the answer: the ranking, and no
        # two-player game; shown after the prompt, as it was edited.
        terminal = self.terminal(type_before_answer=b"2" + ERASE + b"3\n", round_trip=0.2)
        terminal.wait_on_screen(RANKING)
        self.assertNotIn(STARTS_A_GAME, terminal.text())
        self.assertIn(CHOICE + "3", terminal.lines())
        self.quit(terminal)

    def test_a_line_typed_before_the_game_started_shows_on_its_screen_where_it_is_read(self):
        # The terminal showed it on the player's screen as it was typed, as with any program;
        # the game's own screen shows it where the game reads it.
        terminal = self.terminal(type_before_start=b"3\n")
        text = terminal.wait_for(RANKING)
        self.assertTrue(text.startswith("3\r\n"), text[:20])
        self.assertEqual(terminal.player_lines()[4], "3")
        terminal.wait_on_screen(RANKING)
        self.assertIn(CHOICE + "3", terminal.lines())
        self.quit(terminal)

    def test_each_line_typed_ahead_shows_at_the_read_that_takes_it(self):
        # "1" starts a game; its start screen takes the rest of that line and waits for a key:
        # the second line, an empty one, shows only there, after the start screen.
        terminal = self.terminal(type_before_answer=b"1\n\n")
        text = terminal.wait_for("Your set")
        self.assertIn(CHOICE + "1\r\n\x1b[H", text)
        self.assertIn(STARTS_A_GAME + ")...\r\n\x1b[H", text)

    def test_an_open_line_waits_for_its_enter_and_the_terminal_stays_the_games(self):
        terminal = self.terminal(type_before_answer=b"2")
        terminal.wait_for(CHOICE)
        terminal.settle()
        self.assertEqual(last_row(terminal, CHOICE), CHOICE + "2")
        terminal.type(ERASE + b"3")
        terminal.settle()
        self.assertNotIn(RANKING, terminal.text())
        terminal.type(b"\n")
        terminal.wait_on_screen(RANKING)
        self.assertNotEqual(termios.tcgetattr(terminal.slave), terminal.mode_before)
        self.quit(terminal)

    def test_the_keypad_keeps_typing_digits(self):
        # Moves are digits: the game never puts the keypad into its application mode (ESC =,
        # after which some terminals' keypads send escapes) nor the cursor keys (ESC [ ? 1 h),
        # from the question to the end of a game.
        terminal = self.terminal(type_before_answer=b"1\n\n")
        terminal.wait_on_screen("Your set")
        terminal.type(b"3 4\n")
        terminal.wait_for("AI set")
        terminal.type(b"\x04")  # the end of input, at the next move
        self.assertEqual(terminal.exit_status(), 0)
        self.assertNotIn(b"\x1b=", terminal.output())
        self.assertNotIn(b"\x1b[?1h", terminal.output())

    def test_bad_input_stays_harmless(self):
        # Bytes that are no UTF-8, control characters, a key the game does not take (an escape
        # sequence: refused), the window resized halfway, a line longer than a line may be: each
        # shows as what the game reads.
        terminal = self.terminal(rows=60)  # tall enough for a whole line of 4095 bytes
        self.menu_after_the_question(terminal)
        terminal.type(b"\xff\x01\x1b[A")
        terminal.resize(90)
        terminal.settle()
        self.assertEqual(last_row(terminal, CHOICE), CHOICE + "?^A")
        terminal.type(b"x" * 5000)
        terminal.settle()
        # The two bytes above and as many x as fit in a line, on the screen as the game will read
        # them; then each a choice that shows the menu again.
        self.assertEqual(terminal.wrapped_line(CHOICE), CHOICE + "?^A" + "x" * (4095 - 2))
        terminal.type(b"\n")
        terminal.wait_for("1.开始游戏")
        terminal.settle()
        self.assertEqual(terminal.text().count("1.开始游戏"), 4095)
        self.quit(terminal)

    def test_every_way_out_puts_the_terminals_mode_back(self):
        cases = [("the end-of-file key at the start of a line", b"2" + ERASE + b"\x04", None, 0),
                 ("Ctrl-C in an open line", b"2\x03", None, -signal.SIGINT),
                 ("a hang-up", b"2", signal.SIGHUP, -signal.SIGHUP),
                 ("a kill", b"", signal.SIGTERM, -signal.SIGTERM)]
        for name, keys, sig, status in cases:
            with self.subTest(name):
                # The player's screen, as the game found it, comes back exactly: not a line end
                # of the game's on it, the cursor where it was.
                terminal = self.terminal(before="$ reversi")
                screen_before = (terminal.player_lines(), terminal.player_cursor())
                self.menu_after_the_question(terminal)
                terminal.type(b"x\n")
                terminal.wait_for("1.开始游戏")
                self.assertNotEqual(termios.tcgetattr(terminal.slave), terminal.mode_before)
                terminal.type(keys)
                if sig is not None:
                    time.sleep(0.2)
                    terminal.proc.send_signal(sig)
                self.assertEqual(terminal.exit_status(), status)
                self.assertEqual(termios.tcgetattr(terminal.slave), terminal.mode_before)
                self.assertEqual((terminal.player_lines(), terminal.player_cursor()), screen_before)


if __name__ == "__main__":
    gametext.main()
