"""The Debian package passes lintian, Debian's package checker: no error and no warning. Where
lintian is not installed (it is not among the test packages the README's test command
installs; CI installs it) the check is skipped, and shows as skipped."""
import shutil
import subprocess
import tempfile
import unittest

from support import gametext
from support.gametext import BUILD_SECONDS
from support.build import debian_package


class Lintian(unittest.TestCase):
    @unittest.skipUnless(shutil.which("lintian"), "lintian is not installed (Debian: lintian)")
    def test_no_error_and_no_warning(self):
        with tempfile.TemporaryDirectory(prefix="reversi-lintian-") as directory:
            deb = debian_package(directory)
            checked = subprocess.run(["lintian", "--fail-on", "error,warning", deb], stdout=subprocess.PIPE,
                                     stderr=subprocess.STDOUT, timeout=BUILD_SECONDS)
        self.assertEqual(checked.returncode, 0, checked.stdout.decode())
        tags = [line for line in checked.stdout.decode().splitlines() if line[:2] in ("E:", "W:")]
        self.assertEqual(tags, [])


if __name__ == "__main__":
    gametext.main()
