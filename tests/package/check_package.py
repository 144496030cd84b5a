#!/usr/bin/env python3
"""The Debian package as a distribution would take it.

Usage: check_package.py PACKAGE.deb [SAME.deb]

lintian finds no error and no warning; the desktop entry and the AppStream
metainfo validate, and the desktop finds what it looks for (start-up
notification, the icon at every size, the bug tracker); the manual page has
the sections a distribution expects; the binary is hardened as Debian builds
its packages and carries no compiler comment; one version number stands
everywhere; the command line answers without a display. With SAME.deb, a
package built from the same commit in another folder: the two are the same
bytes.
"""

import filecmp
import gzip
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from png_header import png_size  # noqa: E402

failures = 0


def check(name, ok, detail=""):
    global failures
    print(("PASS " if ok else "FAIL ") + name + ("" if ok else f": {detail}"))
    failures += not ok


def run(*command, env=None):
    return subprocess.run(command, capture_output=True, text=True, env=env, timeout=120)


def check_package_tools(deb):
    lintian = run("lintian", "--tag-display-limit", "0", deb)
    complaints = [line for line in lintian.stdout.splitlines() if line[:2] in ("E:", "W:")]
    check("lintian reports no error and no warning", not complaints and lintian.returncode == 0,
          "\n".join(complaints) or lintian.stderr)


def check_contents(root, control):
    share = os.path.join(root, "usr", "share")
    desktop = os.path.join(share, "applications", "io.github.kavro.Kavro.desktop")
    validated = run("desktop-file-validate", desktop)
    check("desktop-file-validate accepts the desktop entry",
          validated.returncode == 0 and not validated.stdout.strip(), validated.stdout)
    metainfo = os.path.join(share, "metainfo", "io.github.kavro.Kavro.metainfo.xml")
    validated = run("appstreamcli", "validate", "--no-net", metainfo)
    check("appstreamcli validate accepts the metainfo", validated.returncode == 0,
          validated.stdout + validated.stderr)
    component = ElementTree.parse(metainfo).getroot()
    check("the metainfo launches the desktop entry of the same id",
          component.findtext("launchable") == component.findtext("id") + ".desktop",
          ElementTree.tostring(component, encoding="unicode")[:300])
    check("the metainfo says MIT", component.findtext("project_license") == "MIT")
    urls = {url.get("type"): url.text for url in component.findall("url")}
    check("the metainfo names the home page, the bug tracker and the source",
          {"homepage", "bugtracker", "vcs-browser"} <= set(urls) and all(urls.values()), urls)
    with open(desktop) as file:
        entry = file.read().splitlines()
    check("the desktop entry asks for start-up notification", "StartupNotify=true" in entry, entry)
    check_icons(os.path.join(share, "icons", "hicolor"))
    check_manual_page(os.path.join(share, "man", "man1", "kavro.1.gz"))
    check("the Debian-only files are in the package",
          os.path.isfile(os.path.join(share, "lintian", "overrides", "kavro"))
          and os.path.isfile(os.path.join(share, "doc", "kavro", "changelog.Debian.gz")))

    with open(os.path.join(share, "doc", "kavro", "copyright")) as file:
        copyright_text = file.read()
    check("the copyright file is machine-readable and says MIT (Expat)",
          copyright_text.startswith("Format: https://www.debian.org/doc/packaging-manuals/"
                                    "copyright-format/1.0/") and "License: Expat" in copyright_text)
    depends = control.get("Depends", "")
    check("Depends holds what the program loads and draws with",
          all(name in depends for name in ("libqt6widgets6", "qt6-qpa-plugins", "fonts-liberation")),
          depends)
    return {
        "changelog": gzip.open(os.path.join(share, "doc", "kavro", "changelog.Debian.gz"), "rt")
        .readline(),
        "manual page": gzip.open(os.path.join(share, "man", "man1", "kavro.1.gz"), "rt").readline(),
        "metainfo": component.find("releases/release").get("version"),
    }


def check_icons(hicolor):
    sizes = {}
    for size in (16, 22, 24, 32, 48, 64, 128, 256):
        path = os.path.join(hicolor, f"{size}x{size}", "apps", "kavro.png")
        sizes[size] = png_size(path) if os.path.isfile(path) else None
    check("the icon comes at every size software centres and panels look for",
          all(found == (size, size) for size, found in sizes.items()), sizes)
    check("and as SVG, in colour and symbolic",
          os.path.isfile(os.path.join(hicolor, "scalable", "apps", "kavro.svg"))
          and os.path.isfile(os.path.join(hicolor, "symbolic", "apps", "kavro-symbolic.svg")))


def check_manual_page(page):
    with gzip.open(page, "rt") as file:
        sections = re.findall(r"^\.SH (.+)$", file.read(), re.M)
    wanted = ["NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "ENVIRONMENT", "EXIT STATUS",
              "BUGS", "COPYRIGHT", "SEE ALSO"]
    check("the manual page has the sections a distribution expects",
          all(name in sections for name in wanted), sections)


def check_hardening(binary):
    header = run("readelf", "-h", "-l", "-d", binary).stdout
    check("the program is a position-independent executable",
          "DYN (Position-Independent Executable" in header and "PIE" in header)
    check("relocations are read-only and bound at start (relro, now)",
          "GNU_RELRO" in header and "BIND_NOW" in header)
    symbols = run("nm", "-D", binary).stdout
    check("the stack is protected", "__stack_chk_fail" in symbols)
    sections = run("readelf", "-S", "-W", binary).stdout
    check("the binary carries no compiler comment (.comment)", ".comment" not in sections)
    check("buffer functions are checked (_FORTIFY_SOURCE)",
          re.search(r"__\w+_chk\b", symbols.replace("__stack_chk_fail", "")) is not None)


def check_command_line(binary, version):
    env = {key: value for key, value in os.environ.items() if key not in ("DISPLAY", "WAYLAND_DISPLAY")}
    for option in ("--help", "-h"):
        answer = run(binary, option, env=env)
        check(f"{option} prints the usage and exits 0",
              answer.returncode == 0 and answer.stdout.startswith("Usage: kavro") and
              "kavro.ini" in answer.stdout and not answer.stderr, repr(answer))
        check(f"{option} ends with where to report bugs and the home page",
              re.search(r"\nReport bugs to: <\S+>\nKavro home page: <\S+>\n$", answer.stdout)
              is not None, answer.stdout[-200:])
    for option in ("--version", "-v"):
        answer = run(binary, option, env=env)
        lines = answer.stdout.splitlines()
        check(f"{option} prints the version, the copyright and the licence and exits 0",
              answer.returncode == 0 and lines[:1] == [f"kavro {version}"]
              and any(line.startswith("Copyright (C) ") for line in lines)
              and any("MIT" in line for line in lines), repr(answer))
    answer = run(binary, "-display", ":97", env=env)
    check("-display NAME is the toolkit's: the program looks for that display",
          answer.returncode == 1 and '":97"' in answer.stderr, repr(answer))
    answer = run(binary, "--frobnicate", env=env)
    lines = answer.stderr.splitlines()
    check("an unknown option gets one line naming it and exit status 2",
          answer.returncode == 2 and not answer.stdout and len(lines) == 1 and
          "--frobnicate" in lines[0] and "--help" in lines[0], repr(answer))


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    deb = sys.argv[1]
    if len(sys.argv) == 3:
        check("a build of the same commit in another folder gives the same bytes",
              filecmp.cmp(deb, sys.argv[2], shallow=False), sys.argv[2])
    check_package_tools(deb)
    fields = run("dpkg-deb", "-f", deb).stdout
    control = dict(re.findall(r"^(\S+): (.*)$", fields, re.M))
    upstream = control["Version"].rsplit("-", 1)[0]
    with tempfile.TemporaryDirectory() as root:
        subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
        places = check_contents(root, control)
        binary = os.path.join(root, "usr", "bin", "kavro")
        check_hardening(binary)
        check_command_line(binary, upstream)
    places["package"] = control["Version"]
    check("one version number everywhere",
          all(upstream in text for text in places.values()), repr(places))
    print(f"{failures} failed")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
