"""tools/install-test-packages, the first step of the README's Test command, against stand-ins
for dpkg-query, apt-get, id and sleep: it installs only what is missing, and where another
program holds the package manager (an unattended upgrade on a fresh machine) it waits its turn
instead of failing at once."""
import os
import shutil
import subprocess
import tempfile
import unittest

from support import gametext
from support.gametext import HANG_SECONDS

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "tools", "install-test-packages")

# The stand-ins log their calls, one line each, to $CALLS. apt-get's update fails with the lock
# message while $LOCKED_UPDATES (a count kept in $STATE) lasts, or says $OTHER_ERROR.
STUBS = {
    "dpkg-query": """#!/bin/sh
[ -n "${INSTALLED:-}" ] && printf 'install ok installed'
exit 0
""",
    "apt-get": """#!/bin/sh
echo "apt-get $*" >> "$CALLS"
case " $* " in
*" update "*)
    if [ -n "${OTHER_ERROR:-}" ]; then echo "E: $OTHER_ERROR" >&2; exit 100; fi
    done=$(cat "$STATE" 2>/dev/null || echo 0)
    if [ "$done" -lt "$LOCKED_UPDATES" ]; then
        echo $((done + 1)) > "$STATE"
        echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 99 (apt-get)" >&2
        exit 100
    fi ;;
esac
exit 0
""",
    "id": """#!/bin/sh
echo 0
""",
    "sleep": """#!/bin/sh
echo "sleep $*" >> "$CALLS"
""",
}


class InstallTestPackages(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="reversi-install-")
        self.bin = os.path.join(self.dir, "bin")
        os.mkdir(self.bin)
        for name, text in STUBS.items():
            path = os.path.join(self.bin, name)
            with open(path, "w") as f:
                f.write(text)
            os.chmod(path, 0o755)
        self.calls = os.path.join(self.dir, "calls")
        self.list = os.path.join(self.dir, "packages.txt")
        with open(self.list, "w") as f:
            f.write("alpha beta   # the tests\ngamma\n")

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def run_script(self, **env):
        environment = {"PATH": self.bin + ":/usr/bin:/bin", "CALLS": self.calls,
                       "STATE": os.path.join(self.dir, "state"), "LOCKED_UPDATES": "0"}
        environment.update(env)
        done = subprocess.run(["sh", SCRIPT, self.list], env=environment, capture_output=True, text=True,
                              timeout=HANG_SECONDS)
        calls = open(self.calls).read().splitlines() if os.path.exists(self.calls) else []
        return done.returncode, done.stderr, calls

    def test_it_waits_while_another_program_holds_the_package_lists(self):
        status, said, calls = self.run_script(LOCKED_UPDATES="2")
        self.assertEqual(status, 0, said)
        self.assertEqual([call.split()[-2:] for call in calls if call.startswith("apt-get")],
                         [["update", "-qq"]] * 3 + [["beta", "gamma"]])
        self.assertEqual(calls.count("sleep 5"), 2)
        install = calls[-1]
        self.assertIn("-o DPkg::Lock::Timeout=600", install, "apt-get waits for the dpkg lock itself")
        self.assertIn("install -y -qq --no-install-recommends alpha beta gamma", install)
        self.assertEqual(said.count("waiting"), 1, said)

    def test_it_gives_up_after_its_longest_wait(self):
        status, said, calls = self.run_script(LOCKED_UPDATES="1000", INSTALL_TEST_PACKAGES_WAIT="15")
        self.assertNotEqual(status, 0)
        self.assertEqual(calls.count("sleep 5"), 3)
        self.assertIn("Could not get lock", said)
        self.assertFalse(any(" install " in call for call in calls))

    def test_another_error_fails_at_once(self):
        status, said, calls = self.run_script(OTHER_ERROR="Failed to fetch http://deb.debian.org")
        self.assertNotEqual(status, 0)
        self.assertIn("Failed to fetch", said)
        self.assertNotIn("sleep 5", calls)

    def test_nothing_missing_asks_for_nothing(self):
        status, said, calls = self.run_script(INSTALLED="1")
        self.assertEqual((status, said, calls), (0, "", []))


if __name__ == "__main__":
    gametext.main()
