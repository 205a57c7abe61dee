"""The Windows package: `cpack -G ZIP` makes reversi-<version>-win64.zip holding the game (with
its version resource and manifest), its guide and the license, and the game from the archive
runs."""
import os
import shutil
import subprocess
import tempfile
import unittest
import zipfile

from support import gametext
from support.gametext import BUILD_SECONDS, TITLE, run

BUILD = os.environ["REVERSI_BUILD_DIR"]
VERSION = os.environ["REVERSI_VERSION"]


class Package(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="reversi-zip-")

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def test_the_archive_holds_the_game_the_guide_and_the_license(self):
        subprocess.run(["cpack", "-G", "ZIP", "-B", self.dir], cwd=BUILD, check=True,
                       stdout=subprocess.DEVNULL, timeout=BUILD_SECONDS)
        name = "reversi-%s-win64" % VERSION
        archive = os.path.join(self.dir, name + ".zip")
        with zipfile.ZipFile(archive) as zip:
            self.assertEqual(sorted(zip.namelist()),
                             [name + "/LICENSE.txt", name + "/README.txt", name + "/reversi.exe"])
            guide = zip.read(name + "/README.txt").decode("utf-8")
            license = zip.read(name + "/LICENSE.txt").decode("utf-8")
            zip.extractall(self.dir)
        self.assertIn("reversi.exe", guide)
        self.assertIn("Score.txt", guide)
        self.assertIn("MIT License", license)
        for text in (guide, license):  # every line end CR LF, for Notepad
            self.assertEqual(text.count("\n"), text.count("\r\n"))
            self.assertGreater(text.count("\r\n"), 10)
        with open(os.path.join(self.dir, name, "reversi.exe"), "rb") as f:
            exe = f.read()
        # The application manifest (no elevation prompt) and the version resource.
        self.assertIn(b'<requestedExecutionLevel level="asInvoker" uiAccess="false"/>', exe)
        self.assertIn(b'<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>', exe)
        for key, value in (("ProductName", "Reversi"), ("ProductVersion", VERSION), ("FileVersion", VERSION),
                           ("OriginalFilename", "reversi.exe")):
            self.assertIn((key + "\0").encode("utf-16-le"), exe)
            self.assertIn((value + "\0").encode("utf-16-le"), exe)
        rc, out, _ = run(b"4\n\n", self.dir, executable=os.path.join(self.dir, name, "reversi.exe"))
        self.assertEqual(rc, 0)
        self.assertTrue(out.replace(b"\r\n", b"\n").startswith(TITLE))


if __name__ == "__main__":
    gametext.main()
