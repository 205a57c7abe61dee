"""Test helper: the build under test (REVERSI_BUILD_DIR), its CMake cache and its Debian package."""
import os
import subprocess

from support.gametext import BUILD_SECONDS

BUILD = os.environ.get("REVERSI_BUILD_DIR", os.path.join(os.path.dirname(__file__), "..", "..", "build"))
VERSION = os.environ["REVERSI_VERSION"]


def cached(name):
    """A value from the build's CMake cache."""
    with open(os.path.join(BUILD, "CMakeCache.txt"), encoding="utf-8") as cache:
        for line in cache:
            if line.startswith(name + ":"):
                return line.rstrip("\n").split("=", 1)[1]
    raise KeyError(name)


def debian_package(directory):
    """Makes the build's Debian package in `directory`; its path."""
    subprocess.run(["cpack", "-G", "DEB", "-B", directory], cwd=BUILD, check=True,
                   stdout=subprocess.DEVNULL, timeout=BUILD_SECONDS)
    packages = [name for name in os.listdir(directory) if name.endswith(".deb")]
    assert len(packages) == 1, packages
    return os.path.join(directory, packages[0])
