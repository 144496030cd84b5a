#!/usr/bin/env python3
"""scripts/install-deps against stand-ins for dpkg-query, apt-get and sudo
that record what would be installed: each group installs what it names and
no more, a machine that has everything is left alone, and an unknown group is
refused."""

import os
import subprocess
import sys
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SCRIPT = os.path.join(ROOT, "scripts", "install-deps")

# dpkg-query answers from the list of installed packages in $INSTALLED; the
# others record their arguments in $RECORD.
DPKG_QUERY = """#!/bin/sh
package=$(for last; do :; done; echo "$last")
grep -qx "$package" "$INSTALLED" && printf 'install ok installed' && exit 0
exit 1
"""
RECORDER = """#!/bin/sh
echo "$(basename "$0") $*" >> "$RECORD"
"""
SUDO = """#!/bin/sh
echo "sudo" >> "$RECORD"
exec "$@"
"""

passes = failures = 0


def check(what, ok, detail=""):
    global passes, failures
    print(("PASS " if ok else "FAIL ") + what + ("" if ok else f": {detail}"))
    passes += 1 if ok else 0
    failures += 0 if ok else 1


def run(folder, groups, installed=()):
    with open(os.path.join(folder, "installed"), "w") as file:
        file.write("".join(name + "\n" for name in installed))
    record = os.path.join(folder, "record")
    if os.path.exists(record):
        os.remove(record)
    env = dict(os.environ, PATH=f"{folder}/bin:{os.environ['PATH']}", RECORD=record,
               INSTALLED=os.path.join(folder, "installed"))
    answer = subprocess.run([SCRIPT, *groups], env=env, capture_output=True, text=True)
    lines = open(record).read().splitlines() if os.path.exists(record) else []
    installs = [line.split()[1:] for line in lines if line.startswith("apt-get install")]
    packages = {word for words in installs for word in words if not word.startswith("-")} - {"install"}
    return answer, lines, packages


def main():
    with tempfile.TemporaryDirectory() as folder:
        os.mkdir(os.path.join(folder, "bin"))
        for name, text in (("dpkg-query", DPKG_QUERY), ("apt-get", RECORDER), ("sudo", SUDO)):
            path = os.path.join(folder, "bin", name)
            with open(path, "w") as file:
                file.write(text)
            os.chmod(path, 0o755)

        answer, lines, run_packages = run(folder, ["run"])
        check("run installs what building and running need",
              {"g++", "cmake", "qt6-base-dev", "fonts-liberation"} <= run_packages, run_packages)
        check("run installs nothing of the tests' own",
              not run_packages & {"libgtest-dev", "sway", "lintian", "clang", "parcellite",
                                  "xvfb", "kwin-wayland", "strace"}, run_packages)
        check("the package lists are read first", lines[0].startswith("apt-get update"), lines)

        _, _, shot = run(folder, ["run", "screenshot"])
        check("screenshot adds the virtual X server and what takes the picture",
              shot - run_packages == {"xvfb", "openbox", "xdotool", "wmctrl", "imagemagick"},
              shot - run_packages)

        _, lines, everything = run(folder, [])
        check("the tests' group is the default and has the others in it",
              shot <= everything and {"libgtest-dev", "sway", "lintian", "kwin-wayland"}
              <= everything, everything)
        alone = [line for line in lines if "--no-install-recommends" in line]
        check("the KDE session comes without what a desktop would recommend",
              len(alone) == 1 and "kwin-wayland" in alone[0], lines)

        answer, lines, _ = run(folder, ["test"], installed=everything)
        check("a machine that has it all is left alone",
              answer.returncode == 0 and lines == [], lines)

        answer, lines, _ = run(folder, ["tests"])
        check("an unknown group is refused in one line",
              answer.returncode == 2 and lines == [] and answer.stderr.count("\n") == 1
              and "tests" in answer.stderr, repr(answer))
    print(f"{passes} passed, {failures} failed")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
