"""Whole-program tests: the real build/reversi as a process, with piped input."""
import os
import resource
import shutil
import stat
import subprocess
import tempfile
import threading

from support import gametext
from support.gametext import (BOARD_UTF8, CLEAR, END_OF_INPUT_CASES, FIRST_MENU, GAME, GOODBYE, HANG_SECONDS,
                              LATER_MENU, NAME_PROMPT, PLAY_AGAIN, PRESS_KEY, RULE, TITLE, WIPE_OUT_LINE,
                              WIPE_OUT_WIN, YOUR_PROMPT, Workdir, command, environment, gbk, run, run_told)


class Session(Workdir):
    def test_quit_at_the_first_menu(self):
        rc, out, _ = run(b"4\n\n", self.dir)
        self.assertEqual(rc, 0)
        self.assertEqual(out, TITLE + FIRST_MENU + GOODBYE)
        self.assertFalse(os.path.exists(self.score_file))

    def test_arguments_change_nothing(self):
        plain = run(b"x\n3\n4\n\n", self.dir)
        with_args = run(b"x\n3\n4\n\n", self.dir, args=("--help", "-v", "Score.txt"))
        self.assertEqual(plain[:2], with_args[:2])
        self.assertEqual(plain[0], 0)

    def test_first_board_is_the_gbk_bytes_under_a_non_utf8_locale(self):
        for env in (environment(LC_ALL="C"), environment(), environment(LANG="zh_CN.GBK")):
            rc, out, _ = run(b"1\n\n", self.dir, env=env)
            self.assertEqual(rc, 0)
            board = b"".join(gbk(line) + b"\n" for line in BOARD_UTF8)
            self.assertIn(PRESS_KEY + CLEAR + board + YOUR_PROMPT + b"\n", out)

    def test_a_utf8_locale_gets_utf8_text_and_a_bare_codeset_counts_too(self):
        for env in (environment(LANG="C.UTF-8"), environment(LC_CTYPE="UTF-8"), environment(LANG="utf8")):
            with self.subTest(env=env):
                rc, out, _ = run(b"4\n\n", self.dir, env=env)
                self.assertEqual(rc, 0)
                self.assertEqual(out.decode("utf-8"),
                                 " " * 18 + "黑白棋  v1.1\n\n1.人机对战\n2.玩家对战\n3.排行榜\n4.退出\n\n您的选择："
                                 "\n　　　　游戏结束...\n")

    def test_other_locales_get_the_gbk_bytes_through_pipes(self):
        for env in (environment(), environment(LANG="zh_CN.GBK"), environment(LC_CTYPE="GB18030"),
                    environment(LANG="de_DE.ISO-8859-1")):
            with self.subTest(env=env):
                rc, out, _ = run(b"4\n\n", self.dir, env=env)
                self.assertEqual(rc, 0)
                self.assertEqual(out, TITLE + FIRST_MENU + GOODBYE)

    def test_a_won_game_writes_the_score_file_in_the_working_directory(self):
        rc, out, _ = run(b"1\n\n" + WIPE_OUT_LINE + b"n\nTester x\n4\n\n", self.dir)
        self.assertEqual(rc, 0)
        self.assertIn(WIPE_OUT_WIN + b"\n" + PLAY_AGAIN, out)
        self.assertIn(gbk("当前没有排行"), out)
        self.assertEqual(self.read_scores(), b"Tester 5\n" + b"NoName 0\n" * 4)
        # "x" was left for the menu: an unknown choice, so one more later menu before "4".
        self.assertTrue(out.endswith(NAME_PROMPT + LATER_MENU + LATER_MENU + GOODBYE))


class ClosedOutput(Workdir):
    def test_a_reader_that_goes_away_does_not_stop_the_game(self):
        for env in (environment(LC_ALL="C"), environment(LANG="C.UTF-8")):
            with self.subTest(env=env):
                proc = subprocess.Popen([os.path.abspath(GAME)], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, cwd=self.dir, env=env)
                self.assertEqual(len(gametext.read_at_least(proc.stdout, 10)), 10)
                proc.stdout.close()
                proc.stdin.write(b"3\n" * 2000 + b"1\n\n" + WIPE_OUT_LINE + b"n\nGone\n4\n\n")
                proc.stdin.close()
                self.assertEqual(gametext.exit_status(proc), 0)
                self.assertTrue(self.read_scores().startswith(b"Gone 5\n"))
                os.remove(self.score_file)


class EndOfInput(Workdir):
    """A closed input at every kind of read ends the game at once: status 0, one line end."""


    def test_each_kind_of_read(self):
        for name, stdin, before in END_OF_INPUT_CASES:
            with self.subTest(name):
                rc, out, _ = run(stdin, self.dir)
                self.assertEqual(rc, 0)
                self.assertTrue(out.endswith(before + b"\n"), out[-200:])
                self.assertFalse(os.path.exists(self.score_file))

    def test_end_at_the_name_prompt_keeps_the_record_as_noname(self):
        rc, out, _ = run(b"1\n\n" + WIPE_OUT_LINE + b"n\n", self.dir)
        self.assertEqual(rc, 0)
        self.assertTrue(out.endswith(NAME_PROMPT + LATER_MENU + b"\n"))
        self.assertEqual(self.read_scores(), b"NoName 5\n" + b"NoName 0\n" * 4)


OLD_FILE = b"Old 40\nKeep 30\nThese 20\nFive 10\nLines 0\n"
RECORD_GAME = b"1\n\n" + WIPE_OUT_LINE + b"n\nTester\n4\n\n"


NOT_KEPT = "新记录未能存入 Score.txt："


def small_files():
    """The file-size limit, in the game's process: its replace of Score.txt fails halfway, as on
    a full disk. (The game itself makes the limit fail a write rather than end it.)"""
    resource.setrlimit(resource.RLIMIT_FSIZE, (20, 20))


class ScoreFileFaults(Workdir):
    """A record that cannot be kept: the old file stays byte for byte, standard output is what
    it would have been, one line on standard error says why, and the game goes on."""

    def setUp(self):
        super().setUp()
        # The game where the ordinary user who plays it can reach it.
        self.bin_dir = tempfile.mkdtemp(prefix="reversi-bin-")
        os.chmod(self.bin_dir, 0o755)
        self.game = os.path.join(self.bin_dir, "reversi")
        shutil.copy(GAME, self.game)

    def tearDown(self):
        os.chmod(self.dir, 0o777)
        shutil.rmtree(self.bin_dir, ignore_errors=True)
        super().tearDown()

    def kept(self, old_file, env):
        """The session's output where its record is kept: Score.txt holding `old_file`, or none."""
        folder = tempfile.mkdtemp(prefix="reversi-")
        try:
            if old_file is not None:
                with open(os.path.join(folder, "Score.txt"), "wb") as f:
                    f.write(old_file)
            rc, out, err = run_told(RECORD_GAME, folder, env=env, executable=self.game)
            self.assertEqual((rc, err), (0, b""), "a kept record is nothing to tell")
            return out
        finally:
            shutil.rmtree(folder, ignore_errors=True)

    def test_each_fault_is_told_on_standard_error_alone(self):
        as_nobody = dict(user=65534, group=65534, extra_groups=[])
        # (fault, how it is made, how the game runs, what the ranking shows (the file it reads
        # as), the locale, what standard error says)
        cases = [
            ("folder not writable", lambda: os.chmod(self.dir, 0o555), as_nobody, OLD_FILE, "C",
             gbk(NOT_KEPT + "Permission denied\n")),
            ("file unreadable", lambda: os.chmod(self.score_file, 0), as_nobody, None, "C",
             gbk(NOT_KEPT + "Permission denied\n")),
            ("write fails halfway", None, dict(preexec_fn=small_files), OLD_FILE, "C",
             gbk(NOT_KEPT + "File too large\n")),
            ("write fails halfway, UTF-8 locale", None, dict(preexec_fn=small_files), OLD_FILE, "C.UTF-8",
             (NOT_KEPT + "File too large\n").encode()),
        ]
        for fault, make, how, shown_as, locale, told in cases:
            with self.subTest(fault):
                self.write_scores(OLD_FILE)
                os.chmod(self.score_file, 0o644)
                if make:
                    make()
                env = environment(LC_ALL=locale)
                rc, out, err = run_told(RECORD_GAME, self.dir, env=env, executable=self.game, **how)
                os.chmod(self.dir, 0o777)
                os.chmod(self.score_file, 0o644)
                self.assertEqual(rc, 0)
                self.assertEqual(err, told)
                self.assertEqual(out, self.kept(shown_as, env), "standard output is as it would have been")
                self.assertEqual(self.read_scores(), OLD_FILE)
                self.assertEqual(os.listdir(self.dir), ["Score.txt"])

    def test_score_file_is_a_directory(self):
        os.mkdir(self.score_file)
        rc, out, err = run_told(RECORD_GAME, self.dir)
        self.assertEqual(rc, 0)
        self.assertIn(RULE + gbk("当前没有排行") + b"\n" + RULE + NAME_PROMPT, out)
        self.assertTrue(out.endswith(LATER_MENU + GOODBYE))
        self.assertEqual(err, gbk(NOT_KEPT + "Is a directory\n"))
        self.assertTrue(stat.S_ISDIR(os.stat(self.score_file).st_mode))
        self.assertEqual(os.listdir(self.dir), ["Score.txt"])


def run_measured(chunks, cwd, env=None, seconds=HANG_SECONDS):
    """Runs the game on input written piece by piece (so a huge input never sits in memory
    here); returns (exit status, output, the game's peak resident memory in bytes). A game that
    has not ended after `seconds` is taken for hung."""
    proc = subprocess.Popen(command(), stdin=subprocess.PIPE, stdout=subprocess.PIPE, cwd=cwd,
                            env=env or environment(LC_ALL="C"))
    timed_out = threading.Event()

    def end_it():
        timed_out.set()
        proc.kill()

    hang_guard = threading.Timer(seconds, end_it)
    hang_guard.start()

    def feed():
        try:
            for chunk in chunks:
                proc.stdin.write(chunk)
            proc.stdin.close()
        except BrokenPipeError:
            pass

    writer = threading.Thread(target=feed)
    writer.start()
    out = proc.stdout.read()
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    hang_guard.cancel()
    writer.join()
    proc.stdout.close()
    if timed_out.is_set():
        gametext.hung("end of a session of %d bytes of input" % sum(map(len, chunks)), out)
    return proc.returncode, out, usage.ru_maxrss * 1024


NO_RANKING = RULE + gbk("当前没有排行") + b"\n" + RULE
MIB = 1024 * 1024


class ScoreFileOfAnyKindAndNamesOfAnySize(Workdir):
    """Whatever stands at Score.txt, and however long a typed name, the game ends normally with
    memory near a normal game's: a FIFO or a device is no ranking and is never replaced, a huge
    file counts only by its first mebibyte, a name (typed or in the file) keeps its first 64 KiB."""

    def setUp(self):
        super().setUp()
        rc, _, self.normal = run_measured([b"3\n4\n\n"], self.dir)
        self.assertEqual(rc, 0)

    def assert_near_a_normal_game(self, peak):
        # Each of these inputs took hundreds of megabytes, or all memory, when read whole.
        self.assertLess(peak, self.normal + 32 * MIB, "peak %d MiB, a normal game %d MiB"
                        % (peak // MIB, self.normal // MIB))

    def test_a_fifo_or_a_link_to_a_device_is_no_ranking_and_stays(self):
        for kind, make, is_kind in (("FIFO", os.mkfifo, stat.S_ISFIFO),
                                    ("link to /dev/zero", lambda path: os.symlink("/dev/zero", path),
                                     stat.S_ISCHR)):
            with self.subTest(kind):
                make(self.score_file)
                rc, out, peak = run_measured([RECORD_GAME], self.dir)
                self.assertEqual(rc, 0)
                self.assertIn(NO_RANKING + NAME_PROMPT, out)
                self.assertTrue(out.endswith(LATER_MENU + GOODBYE), out[-200:])
                self.assertTrue(is_kind(os.stat(self.score_file).st_mode))
                self.assertEqual(os.listdir(self.dir), ["Score.txt"])
                self.assert_near_a_normal_game(peak)
                os.remove(self.score_file)

    def test_a_huge_file_is_read_in_bounded_memory_and_a_name_as_its_first_64_kib(self):
        with open(self.score_file, "wb") as f:
            f.truncate(300 * MIB)  # sparse: one 300 MiB word of NUL bytes
        rc, out, peak = run_measured([b"3\n4\n\n"], self.dir)
        self.assertEqual(rc, 0)
        self.assertIn(RULE + b"1." + b"?" * 65536 + b" 0\n2. 0\n3. 0\n4. 0\n5. 0\n" + RULE, out)
        self.assert_near_a_normal_game(peak)

    def test_an_endless_name_keeps_its_first_64_kib_and_the_record_is_written(self):
        for env, locale in ((environment(LC_ALL="C"), "GBK"), (environment(LANG="C.UTF-8"), "UTF-8")):
            with self.subTest(locale):
                name = [b"a" * MIB] * 128
                chunks = [b"1\n\n" + WIPE_OUT_LINE + b"n\n", *name, b" 4\n\n"]
                # 128 MiB through a pipe, a byte at a time: more than one screen's worth of time.
                rc, out, peak = run_measured(chunks, self.dir, env, seconds=5 * HANG_SECONDS)
                self.assertEqual(rc, 0)
                if locale == "UTF-8":
                    out = out.decode("utf-8").encode("gbk")
                self.assertTrue(out.endswith(NAME_PROMPT + LATER_MENU + GOODBYE), out[-200:])
                self.assertEqual(self.read_scores(), b"a" * 65536 + b" 5\n" + b"NoName 0\n" * 4)
                self.assert_near_a_normal_game(peak)
                os.remove(self.score_file)


HOSTILE_FILE = (b"a\x1b]0;PWNED\x07b 50\n" b"x\x01y 40\n" b"del\x7f 30\n"
                + b"c1" + "\u009b".encode("gb18030") + b"2J 20\n" + b"Low 0\n")


class NamesOnScreen(Workdir):
    """Names from Score.txt, or typed, never reach the terminal as control characters."""

    def test_control_characters_are_shown_as_question_marks_and_kept_in_the_file(self):
        c1 = "\u009b".encode("gb18030")
        for env, shown, c1_shown in ((environment(LC_ALL="C"), gbk("张三"), c1),
                                     (environment(LANG="C.UTF-8"), "张三".encode(), b"?")):
            with self.subTest(env=env):
                self.write_scores(HOSTILE_FILE)
                # The record's name is typed in the terminal's own encoding.
                stdin = b"1\n\n" + WIPE_OUT_LINE + b"n\n" + shown + b"\n3\n4\n\n"
                rc, out, _ = run(stdin, self.dir, env=env)
                self.assertEqual(rc, 0)
                rankings = [block for block in out.split(RULE) if block.startswith(b"1.")]
                hostile = b"1.a?]0;PWNED?b 50\n2.x?y 40\n3.del? 30\n4.c1" + c1_shown + b"2J 20\n"
                self.assertEqual(rankings, [hostile + b"5.Low 0\n", hostile + b"5." + shown + b" 5\n"])
                for block in rankings:
                    self.assertFalse([b for b in block if (b < 0x20 and b != 0x0A) or b == 0x7F])
                    if c1_shown == b"?":
                        self.assertFalse([ch for ch in block.decode() if 0x80 <= ord(ch) <= 0x9F])
                self.assertEqual(self.read_scores(), HOSTILE_FILE.replace(b"Low 0", gbk("张三") + b" 5"))
                os.remove(self.score_file)

    def test_a_name_is_kept_as_gbk_alone_whatever_the_terminal_typed(self):
        # ä and an emoji have no GBK form; é has. Score.txt holds GBK that any GBK reader reads,
        # the same bytes the Windows game keeps.
        typed = "xäy😀é".encode()
        rc, _, _ = run(b"1\n\n" + WIPE_OUT_LINE + b"n\n" + typed + b"\n4\n\n", self.dir,
                       env=environment(LANG="C.UTF-8"))
        self.assertEqual(rc, 0)
        scores = self.read_scores()
        self.assertEqual(scores, b"x?y?" + gbk("é") + b" 5\n" + b"NoName 0\n" * 4)
        scores.decode("gbk")  # no four-byte GB18030 form in it


if __name__ == "__main__":
    gametext.main()
