"""Installing the game: `cmake --install` into a fresh prefix gives a working game and a manual
page that renders cleanly; the Debian package holds both."""
import gzip
import os
import shutil
import subprocess
import tempfile
import unittest

from support import gametext
from support.build import BUILD, VERSION, cached, debian_package
from support.gametext import BUILD_SECONDS, TITLE, environment, run

class Install(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="reversi-install-")

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def test_installed_game_runs_and_its_manual_renders(self):
        prefix = os.path.join(self.dir, "prefix")
        subprocess.run(["cmake", "--install", BUILD, "--prefix", prefix], check=True,
                       stdout=subprocess.DEVNULL)
        game = os.path.join(prefix, "games", "reversi")
        rc, out, _ = run(b"4\n\n", self.dir, executable=game)
        self.assertEqual(rc, 0)
        self.assertTrue(out.startswith(TITLE))

        manual = os.path.join(prefix, "share", "man", "man6", "reversi.6.gz")
        shown = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", manual],
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               env=environment(MANWIDTH="80", LANG="C.UTF-8"), timeout=BUILD_SECONDS)
        self.assertEqual(shown.returncode, 0)
        self.assertEqual(shown.stderr.decode(), "", "the manual renders without warnings")
        self.assertIn(b"Score.txt", shown.stdout)

    def test_debian_package_holds_the_game_and_the_manual(self):
        deb = debian_package(self.dir)
        listing = subprocess.run(["dpkg-deb", "-c", deb], check=True, stdout=subprocess.PIPE).stdout.decode()
        self.assertIn("./usr/games/reversi\n", listing)
        self.assertIn("./usr/share/man/man6/reversi.6.gz\n", listing)
        self.assertIn("./usr/share/doc/reversi/copyright\n", listing)
        self.assertIn("./usr/share/doc/reversi/changelog.gz\n", listing)
        fields = subprocess.run(["dpkg-deb", "-f", deb, "Package", "Section", "Depends", "Maintainer"],
                                check=True, stdout=subprocess.PIPE).stdout.decode()
        self.assertIn("Package: reversi", fields)
        self.assertIn("Section: games", fields)
        self.assertIn("libc6", fields)
        self.assertIn("Maintainer: %s\n" % cached("REVERSI_PACKAGE_MAINTAINER"), fields)

        unpacked = os.path.join(self.dir, "unpacked")
        subprocess.run(["dpkg-deb", "-x", deb, unpacked], check=True)
        doc = os.path.join(unpacked, "usr", "share", "doc", "reversi")
        with open(os.path.join(doc, "copyright"), encoding="utf-8") as f:
            copyright = f.read()
        self.assertTrue(copyright.startswith(
            "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"))
        self.assertIn("Copyright: 2026 the Reversi developers\nLicense: Expat\n Permission is", copyright)
        with gzip.open(os.path.join(doc, "changelog.gz"), "rt", encoding="utf-8") as f:
            self.assertTrue(f.read().startswith("reversi (%s) " % VERSION))


if __name__ == "__main__":
    gametext.main()
