"""The Windows game (reversi.exe, under wine when built on Linux) with piped input: the same
dialogue bytes as on POSIX, but for CR LF line ends, and the same Score.txt rules, with CR LF in
the file."""
import os
import re
import socket
import subprocess
import threading
import time
import unittest

from support import gametext
from support.gametext import (END_OF_INPUT_CASES, FIRST_MENU, GOODBYE, HANG_SECONDS, LATER_MENU, NAME_PROMPT,
                              PLAY_AGAIN, RULE, RUNNER, SCREEN_WRITES_SESSION, TITLE, WIPE_OUT_LINE,
                              WIPE_OUT_WIN, YOUR_PROMPT, Game, WindowsWorkdir, command, environment,
                              games_up_to_the_name, gbk, lf, run, run_told)

# A Windows program that holds a file open as others do (tests/support/hold_file_windows.cpp).
HOLD_FILE = os.environ.get("REVERSI_HOLD_FILE", "")
# A stand-in for an MSYS2 terminal's pipes (tests/support/msys_pty_standin_windows.cpp).
MSYS_PTY_STANDIN = os.environ.get("REVERSI_MSYS_PTY_STANDIN", "")

TWO_PLAYERS_FIRST_WINS = gbk("　　　　Your方胜利")
AI_PROMPT = gbk("　　　　AI set (行与列): ")


def computer_answers(dialogue):
    """The computer's moves in a game against it, as the lines a second player would type."""
    return [m.group(1) + b"\n" for m in re.finditer(re.escape(AI_PROMPT) + rb"(\d \d)\n", dialogue)]


class Dialogue(WindowsWorkdir):
    def test_menu_paths(self):
        self.assertEqual(self.play(b"4\r\n\r\n"), TITLE + FIRST_MENU + GOODBYE)
        self.assertEqual(self.play(b"x\r\n3\r\n4\r\n\r\n"),
                         TITLE + FIRST_MENU + LATER_MENU + RULE + gbk("当前排行: \n") + RULE
                         + gbk("当前没有排行\n") + RULE + LATER_MENU + GOODBYE)

    def test_a_won_game_is_recorded_with_crlf_and_no_cr_in_the_name(self):
        out = self.play(b"1\r\n\r\n" + WIPE_OUT_LINE.replace(b"\n", b"\r\n") + b"n\r\nTester\r\n4\r\n\r\n")
        self.assertIn(WIPE_OUT_WIN + b"\n" + PLAY_AGAIN, out)
        self.assertTrue(out.endswith(NAME_PROMPT + LATER_MENU + GOODBYE))
        self.assertEqual(self.read_scores(), b"Tester 5\r\n" + b"NoName 0\r\n" * 4)

    def test_bad_moves_are_refused_and_asked_again(self):
        out = self.play(b"1\n\n3,4\n0 0\n3 4\n")
        self.assertIn(YOUR_PROMPT + gbk("　　　　Your set is not number...\n\n") + YOUR_PROMPT
                      + gbk("　　　　Your set is error...\n\n") + YOUR_PROMPT, out)
        self.assertIn(AI_PROMPT + b"3 3\n", out)  # and 3 4 was played

    def test_two_players_play_a_game_to_its_end(self):
        answers = computer_answers(self.play(b"1\n\n" + WIPE_OUT_LINE + b"n\nx\n4\n\n"))
        os.remove(self.score_file)
        black = WIPE_OUT_LINE.splitlines(keepends=True)
        moves = b"".join(b + w for b, w in zip(black, answers + [b""]))
        out = self.play(b"2\n\n" + moves + b"n\n4\n\n")
        self.assertEqual(out.count(AI_PROMPT), len(answers))
        self.assertIn(TWO_PLAYERS_FIRST_WINS + b"\n" + PLAY_AGAIN, out)
        self.assertFalse(os.path.exists(self.score_file))

    def test_end_of_input_at_each_kind_of_read(self):
        for name, stdin, before in END_OF_INPUT_CASES:
            with self.subTest(name):
                self.assertTrue(self.play(stdin).endswith(before + b"\n"))
                self.assertFalse(os.path.exists(self.score_file))


class ScreenWrites(WindowsWorkdir):
    """Each screen is one WriteFile: with the input a line per packet and the output a
    SOCK_SEQPACKET socket, every WriteFile arrives as one packet."""

    def test_one_write_per_read_and_the_same_bytes(self):
        lines = SCREEN_WRITES_SESSION
        game_in, our_in = socket.socketpair(socket.AF_UNIX, socket.SOCK_SEQPACKET)
        game_out, our_out = socket.socketpair(socket.AF_UNIX, socket.SOCK_SEQPACKET)
        with our_in, our_out:
            for line in lines:
                our_in.send(line)
            our_in.shutdown(socket.SHUT_WR)
            with game_in, game_out:
                proc = subprocess.Popen(command(), stdin=game_in, stdout=game_out, cwd=self.dir,
                                        env=environment())
            writes = []
            our_out.settimeout(HANG_SECONDS)
            try:
                while packet := our_out.recv(1 << 20):
                    writes.append(packet)
            except socket.timeout:
                gametext.hung("output after %d writes" % len(writes), b"".join(writes))
            self.assertEqual(gametext.exit_status(proc), 0)
        self.assertLessEqual(len(writes), len(lines), [len(w) for w in writes])
        os.remove(self.score_file)
        self.assertEqual(b"".join(writes), run(b"".join(lines), self.dir)[1])


class ClosedOutput(WindowsWorkdir):
    def test_a_reader_that_goes_away_does_not_stop_the_game(self):
        proc = subprocess.Popen(command(), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                cwd=self.dir, env=environment())
        self.assertEqual(len(gametext.read_at_least(proc.stdout, 10)), 10)
        proc.stdout.close()
        proc.stdin.write(b"3\n" * 2000 + b"1\n\n" + WIPE_OUT_LINE + b"n\nGone\n4\n\n")
        proc.stdin.close()
        self.assertEqual(gametext.exit_status(proc), 0)
        self.assertTrue(self.read_scores().startswith(b"Gone 5\r\n"))


class ScoreFile(WindowsWorkdir):
    def test_crlf_and_lf_files_read_alike(self):
        for line_end in (b"\r\n", b"\n"):
            with self.subTest(line_end=line_end):
                self.write_scores(line_end.join([b"a 50", b"b 40", b"c 30", b"d 20", b"e 10", b""]))
                out = self.play(b"3\n4\n\n")
                self.assertIn(b"1.a 50\n2.b 40\n3.c 30\n4.d 20\n5.e 10\n" + RULE, out)

    def test_control_characters_in_names_are_shown_as_question_marks(self):
        stored = b"a\x1b]0;PWNED\x07b 50\r\n" + b"NoName 0\r\n" * 4
        self.write_scores(stored)
        out = self.play(b"3\n4\n\n")
        self.assertIn(b"1.a?]0;PWNED?b 50\n", out)
        self.assertEqual(self.read_scores(), stored)

    def test_a_record_not_kept_is_told_on_standard_error_and_the_folder_left_alone(self):
        os.mkdir(self.score_file)
        rc, out, err = run_told(b"1\n\n" + WIPE_OUT_LINE + b"n\nTester\n4\n\n", self.dir)
        self.assertEqual(rc, 0)
        self.assertIn(RULE + gbk("当前没有排行") + b"\n" + RULE + NAME_PROMPT, lf(out))
        # wine may say things of its own there too
        self.assertIn(gbk("新记录未能存入 Score.txt：不是普通文件") + b"\r\n", err)
        self.assertNotIn(b"\n", out.replace(b"\r\n", b""), "every line end is CR LF")
        self.assertTrue(os.path.isdir(self.score_file))
        self.assertEqual(os.listdir(self.dir), ["Score.txt"])

    def test_a_link_is_followed_to_its_file_and_stays(self):
        # A POSIX link, which wine follows; it makes no Windows links of its own.
        os.mkdir(os.path.join(self.dir, "keep"))
        real = os.path.join(self.dir, "keep", "real.txt")
        with open(real, "wb") as f:
            f.write(b"a 50\r\nb 40\r\nc 30\r\nd 20\r\ne 0\r\n")
        os.symlink(os.path.join("keep", "real.txt"), self.score_file)
        rc, out, err = run_told(b"1\n\n" + WIPE_OUT_LINE + b"n\nTester\n4\n\n", self.dir)
        self.assertEqual(rc, 0)
        self.assertIn(b"1.a 50\r\n2.b 40\r\n", out)
        self.assertNotIn(b"Score.txt", err)
        self.assertTrue(os.path.islink(self.score_file))
        with open(real, "rb") as f:
            self.assertEqual(f.read(), b"a 50\r\nb 40\r\nc 30\r\nd 20\r\nTester 5\r\n")
        self.assertEqual(sorted(os.listdir(self.dir)), ["Score.txt", "keep"])
        self.assertEqual(os.listdir(os.path.join(self.dir, "keep")), ["real.txt"])

    def test_a_record_kept_is_nothing_to_tell(self):
        rc, _, err = run_told(b"1\n\n" + WIPE_OUT_LINE + b"n\nTester\n4\n\n", self.dir)
        self.assertEqual(rc, 0)
        self.assertNotIn(b"Score.txt", err)
        self.assertTrue(self.read_scores().startswith(b"Tester 5\r\n"))

    def test_the_players_files_beside_stay_and_the_lock_file_goes(self):
        self.write_scores(b"Old 40\r\nKeep 30\r\nThese 20\r\nFive 10\r\nLines 0\r\n")
        players = {"Score.txt.a1B2c3": b"half", "Score.txt.lock": b"mine", "Score.txt.bak": b"mine too"}
        for name, contents in players.items():
            with open(os.path.join(self.dir, name), "wb") as f:
                f.write(contents)
        self.play(b"1\n\n" + WIPE_OUT_LINE + b"n\nNew\n4\n\n")
        self.assertEqual(self.read_scores(), b"Old 40\r\nKeep 30\r\nThese 20\r\nFive 10\r\nNew 5\r\n")
        self.assertEqual(sorted(os.listdir(self.dir)), sorted(["Score.txt"] + list(players)))
        for name, contents in players.items():
            with open(os.path.join(self.dir, name), "rb") as f:
                self.assertEqual(f.read(), contents, name)


@unittest.skipUnless(MSYS_PTY_STANDIN, "no stand-in for an MSYS2 terminal")
class MsysTerminal(WindowsWorkdir):
    """In an MSYS2 or Cygwin terminal (mintty), whose pipes are named after it, the game speaks
    UTF-8 when the locale says so, after the start-up question as on a POSIX terminal; through
    ordinary pipes, or in another locale, the bytes are the GBK ones, unchanged."""

    def first_board(self, columns, env):
        rc, out, _ = run(b"1\n\n", self.dir, env=env, runner=RUNNER + [MSYS_PTY_STANDIN, str(columns)])
        self.assertEqual(rc, 0)
        return out

    def test_a_utf8_locale_gets_utf8_with_the_board_padded_as_the_terminal_answers(self):
        question = b"\x1b7\x1b[6n\xe2\x97\x8f\x1b[6n\x1b8\x1b[K"
        for columns, top in ((1, "┌───┬───┬"), (2, "┌─┬─┬"), (0, "┌───┬───┬")):  # 0: no answer
            with self.subTest(columns=columns):
                out = self.first_board(columns, environment(LANG="C.UTF-8"))
                self.assertTrue(out.startswith(question), out[:40])
                text = out[len(question):].decode("utf-8")
                self.assertTrue(text.startswith(" " * 18 + "黑白棋  v1.1\r\n"), text[:40])
                self.assertIn("　　　　" + top, text)
                self.assertNotIn("\n", text.replace("\r\n", ""), "every line end is CR LF")

    def test_another_locale_gets_the_gbk_bytes_and_no_question(self):
        out = self.first_board(1, environment(LC_ALL="C"))
        self.assertTrue(lf(out).startswith(TITLE + FIRST_MENU), out[:40])

    def test_ordinary_pipes_get_the_gbk_bytes_whatever_the_locale(self):
        rc, out, _ = run(b"4\n\n", self.dir, env=environment(LANG="C.UTF-8"))
        self.assertEqual(rc, 0)
        self.assertEqual(lf(out), TITLE + FIRST_MENU + GOODBYE)


@unittest.skipUnless(HOLD_FILE, "no helper to hold a file open")
class OtherProgramsOnScoreFile(WindowsWorkdir):
    """Other programs reading Score.txt never cost a record: the game's own reads share
    deletion, and a replace that meets another program's handle waits it out a while."""

    def test_games_recording_while_another_shows_the_ranking_lose_nothing(self):
        old = [(b"Old%d" % i, i) for i in range(5, 0, -1)]
        self.write_scores(b"".join(b"%s %d\r\n" % r for r in old))
        games = [Game(self.dir) for _ in range(4)]
        for i, game in enumerate(games):
            game.send(games_up_to_the_name(i + 1))
        for game in games:
            game.wait_for(NAME_PROMPT)
        # A fifth game shows the ranking again and again until the four are done.
        reader = Game(self.dir)
        done = threading.Event()

        def show_rankings():
            while not done.is_set():
                reader.send(b"3\n" * 50)
                time.sleep(0.02)

        shower = threading.Thread(target=show_rankings)
        shower.start()
        reader.wait_for(b"-" * 27)
        for i, game in enumerate(games):
            game.send(b"P%d\n4\n\n" % i)
        for game in games:
            self.assertEqual(game.finish(), 0)
        done.set()
        shower.join()
        reader.send(b"4\n\n")
        self.assertEqual(reader.finish(), 0)
        everyone = old + [(b"P%d" % i, 5 * (i + 1)) for i in range(4)]
        best = sorted(everyone, key=lambda r: -r[1])[:5]
        self.assertEqual(self.read_scores(), b"".join(b"%s %d\r\n" % r for r in best))
        self.assertEqual(os.listdir(self.dir), ["Score.txt"])

    def test_a_program_holding_the_file_for_a_while_costs_no_record(self):
        self.write_scores(b"Old 40\r\nKeep 30\r\nThese 20\r\nFive 10\r\nLines 0\r\n")
        game = Game(self.dir)
        game.send(games_up_to_the_name(1))
        game.wait_for(NAME_PROMPT)
        holder = subprocess.Popen(RUNNER + [HOLD_FILE, "Score.txt", "800"], cwd=self.dir, env=environment(),
                                  stdout=subprocess.PIPE)
        self.assertEqual(holder.stdout.readline().strip(), b"held")
        game.send(b"Late\n4\n\n")
        self.assertEqual(game.finish(), 0)
        self.assertEqual(holder.wait(timeout=HANG_SECONDS), 0)
        holder.stdout.close()
        self.assertEqual(self.read_scores(), b"Old 40\r\nKeep 30\r\nThese 20\r\nFive 10\r\nLate 5\r\n")
        self.assertEqual(os.listdir(self.dir), ["Score.txt"])


if __name__ == "__main__":
    gametext.main()
