"""Test helper: a shell's job control, as little as the game needs to be stopped and continued
on a pseudo-terminal. Runs the program named by its arguments in a process group of its own,
in the foreground of the terminal that is its standard input. When the program stops (Ctrl-Z),
it takes the terminal back, looks at it as a shell's line editor would (it says "!mode" when the
terminal's mode is not the one it started the program in, "!pending" when input is waiting that
the program left behind), prints what a shell prints, and continues the program in the
foreground again, as `fg` does; it exits as the program does. With JOB_SHELL_STOPPED_SECONDS
set it leaves the program stopped that long before it looks, as a player would stay at the shell:
what reaches the terminal meanwhile (late answers of a far terminal) is then the shell's. With
JOB_SHELL_IN_BACKGROUND=1 it starts the program in the background (`program &`), keeping the
terminal in its own line editor's mode meanwhile (no canonical mode, no echo, as readline holds
it while it waits for the next command), and brings it to the foreground as soon as it stops.

    python3 job_shell.py PROGRAM [ARGUMENTS...]
"""
import fcntl
import os
import signal
import struct
import sys
import termios
import time

STOPPED = b"\n[1]+  Stopped\n$ fg\n"  # the terminal ends each line with CR LF


def main():
    # As an interactive shell: its own stops and background writes are none of its business.
    for sig in (signal.SIGTSTP, signal.SIGTTOU, signal.SIGTTIN):
        signal.signal(sig, signal.SIG_IGN)
    background = os.environ.get("JOB_SHELL_IN_BACKGROUND") == "1"
    mode = termios.tcgetattr(0)
    if background:
        editing = list(mode)
        editing[3] &= ~(termios.ICANON | termios.ECHO)
        termios.tcsetattr(0, termios.TCSANOW, editing)
    program = os.fork()
    if program == 0:
        os.setpgid(0, 0)
        while not background and os.tcgetpgrp(0) != os.getpgrp():  # in the foreground first
            time.sleep(0.001)
        for sig in (signal.SIGTSTP, signal.SIGTTOU, signal.SIGTTIN):
            signal.signal(sig, signal.SIG_DFL)
        os.execv(sys.argv[1], sys.argv[1:])
    os.setpgid(program, program)
    if not background:
        os.tcsetpgrp(0, program)
    while True:
        _, status = os.waitpid(program, os.WUNTRACED)
        if os.WIFSTOPPED(status):
            os.tcsetpgrp(0, os.getpgrp())
            if background:  # `fg` typed: the line editor gives the terminal its mode back first
                termios.tcsetattr(0, termios.TCSANOW, mode)
                background = False
            time.sleep(float(os.environ.get("JOB_SHELL_STOPPED_SECONDS", "0")))
            if termios.tcgetattr(0) != mode:
                os.write(1, b"!mode")
            # As readline takes the terminal: without line editing, where a line begun and not
            # finished is input like any other.
            raw = list(mode)
            raw[3] &= ~(termios.ICANON | termios.ECHO)
            termios.tcsetattr(0, termios.TCSANOW, raw)
            if struct.unpack("i", fcntl.ioctl(0, termios.FIONREAD, b"\0" * 4))[0] > 0:
                os.write(1, b"!pending")
            termios.tcsetattr(0, termios.TCSANOW, mode)
            os.write(1, STOPPED)
            os.tcsetpgrp(0, program)
            os.killpg(program, signal.SIGCONT)
            continue
        code = os.waitstatus_to_exitcode(status)
        if code < 0:  # ended by a signal: so does the shell, for the test to see
            signal.signal(-code, signal.SIG_DFL)
            os.kill(os.getpid(), -code)
        sys.exit(code)


if __name__ == "__main__":
    main()
