#!/usr/bin/env python3
"""The clipboard words on the real desktop clipboard, driven by xclip."""

import os
import subprocess

import harness

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app", "data")
with open(os.path.join(DATA, "first-close.ini"), "rb") as example:
    FIRST_CLOSE = example.read()

MAIN_WORD = "Kavro-é"  # UTF-8 on the clipboard
SETTINGS = (FIRST_CLOSE.replace(b"[Form\\Clipboad1]\r\nChecked=0", b"[Form\\Clipboad1]\r\nChecked=1")
            .replace(b"[Form\\ClipHint1]\r\nChecked=0", b"[Form\\ClipHint1]\r\nChecked=1")
            .replace(b"AsString=Kavro", b"AsString=" + MAIN_WORD.encode()))

MATCH_BAR = (201, 5)  # above the word square
WORD_SQUARE = (201, 14)
BLACK = (0, 0, 0)
MAIN_WORD_COLOUR = (101, 106, 116)
OTHER_TEXT = (190, 160, 150)
NO_TEXT = (125, 170, 166)


def put_on_clipboard(desktop, data, target=None):
    command = ["xclip", "-i", "-selection", "clipboard"] + (["-t", target] if target else [])
    subprocess.run(command, env=desktop.env, input=data, check=True, timeout=harness.TIMEOUT)


def pixel(desktop, program, place):
    x, y, _, _ = desktop.geometry(program.window)
    return desktop.screenshot().pixel(x + place[0], y + place[1])


def becomes(desktop, program, place, colour):
    return harness.poll(lambda: pixel(desktop, program, place), lambda seen: seen == colour)


def test(desktop, binary, checks):
    manager = desktop.spawn([os.environ["KAVRO_CLIPBOARD_MANAGER"]], "manager")
    harness.wait_for(lambda: "ready" in desktop.log_of(manager), "clipboard manager")

    program = desktop.start(binary, SETTINGS)
    text = harness.poll(desktop.clipboard_text, lambda t: t == MAIN_WORD)
    checks.check("Clipboard mode places the main word at start", text == MAIN_WORD, repr(text))
    seen = becomes(desktop, program, WORD_SQUARE, MAIN_WORD_COLOUR)
    checks.check("the word square shows the main word", seen == MAIN_WORD_COLOUR, str(seen))

    cases = [
        ("other text", b"someone else's <b>text</b>", None, OTHER_TEXT),
        ("the main word again", MAIN_WORD.encode(), None, BLACK),
        ("an image alone", b"\x89PNG\r\n\x1a\n", "image/png", NO_TEXT),
        ("text again", b"plain", None, OTHER_TEXT),
    ]
    # Owners that offer one text target only, as older programs do: each is
    # text, the main word in it matches and any other text lights the bar.
    latin1_word = MAIN_WORD.encode("latin-1")
    cyrillic = b"\x1b-L\xbf\xe0\xd8\xd2\xd5\xe2"  # compound text of a Russian word
    for target, word, other in [("text/plain", MAIN_WORD.encode(), b"plain only"),
                                ("TEXT", MAIN_WORD.encode(), b"text only"),
                                ("COMPOUND_TEXT", latin1_word, cyrillic),
                                ("STRING", latin1_word, b"string only")]:
        cases += [(f"the main word as {target}", word, target, BLACK),
                  (f"other text as {target}", other, target, OTHER_TEXT)]
    for name, data, target, colour in cases:
        put_on_clipboard(desktop, data, target)
        seen = becomes(desktop, program, MATCH_BAR, colour)
        checks.check(f"{name} turns the match bar {colour}", seen == colour, str(seen))

    desktop.close_window(program.window)
    status = program.exit_status(5.0)
    checks.check("the program ends after the clipboard manager saved its text", status == 0,
                 f"status {status}")
    saved = [line.split()[1] for line in desktop.log_of(manager).splitlines()
             if line.startswith("saved ")]
    checks.check("the last text it placed is a single space", saved == ["20"], str(saved))


if __name__ == "__main__":
    harness.main(test)
