#!/usr/bin/env python3
"""How the close writes the settings file: in one replacement, whole after a
kill at any point of it, and never over a read-only file or into a read-only
folder, as root and as an ordinary user, nor over a file too large to read."""

import hashlib
import os
import re
import shutil
import signal
import stat
import subprocess
import tempfile

import harness

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app", "data")
with open(os.path.join(DATA, "first-close.ini"), "rb") as example:
    FIRST_CLOSE = example.read()

# Two values that the close rewrites ("True" and "yes" read as false and are
# written back as 0): written one after the other, they took two replacements.
OLD = (FIRST_CLOSE.replace(b"[Form\\sec1]\r\nChecked=0", b"[Form\\sec1]\r\nChecked=True")
       .replace(b"[Form\\ClipHint1]\r\nChecked=0", b"[Form\\ClipHint1]\r\nChecked=yes"))
NEW = FIRST_CLOSE
TEMP_NAME = re.compile(r"^\.kavro\.ini\.\d+-\d+\.tmp$")


def temp_files(folder):
    return sorted(name for name in os.listdir(folder) if TEMP_NAME.match(name))


def traced(desktop, program, options):
    """strace attached to the running program with the options; None when it cannot attach."""
    log = os.path.join(desktop.folder, f"strace-{program.process.pid}.txt")
    tracer = subprocess.Popen(["strace", "-f", "-qq", "-o", log, *options,
                               "-p", str(program.process.pid)],
                              stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE)
    # strace has attached once the program shows as traced.
    def attached():
        with open(f"/proc/{program.process.pid}/status") as status:
            return any(line.startswith("TracerPid:") and line.split()[1] != "0" for line in status)
    if not harness.poll(attached, bool, timeout=5.0) or tracer.poll() is not None:
        tracer.kill()
        return None, log
    return tracer, log


def skip_untraced(program, what):
    """Says that a check cannot run where strace cannot attach, and ends the program."""
    print(f"SKIP {what}: strace cannot attach here")
    program.process.send_signal(signal.SIGTERM)
    program.exit_status(5.0)


def traced_close(desktop, program, options, what):
    """Closes the program with strace attached with the options: its exit status and strace's
    log, or None where strace cannot attach (the checks named what are skipped)."""
    tracer, log = traced(desktop, program, options)
    if tracer is None:
        skip_untraced(program, what)
        return None
    desktop.close_window(program.window)
    status = program.exit_status(5.0)
    tracer.wait(harness.TIMEOUT)
    return status, log


def check_one_replacement(desktop, binary, checks):
    program = desktop.start(binary, OLD)
    closed = traced_close(desktop, program, ["-e", "trace=rename,renameat,renameat2"],
                          "the rename count")
    if closed is None:
        return
    status, log = closed
    with open(log) as trace:
        renames = [line for line in trace if "kavro.ini" in line and "rename" in line]
    checks.check("the close ends with status 0", status == 0, f"status {status}")
    checks.check("a close with two changes replaces the file once", len(renames) == 1,
                 "".join(renames))
    checks.check("the file holds every change", program.settings() == NEW,
                 repr(program.settings()[-200:]))


# Where the close is killed, and what the file is then: before the rename the
# old file, after it the new one; never a mix.
KILL_POINTS = [
    ("after the temporary file was written and flushed", "fsync", "1", OLD, True),
    ("at the rename", "rename,renameat,renameat2", "1", OLD, True),
    ("after the rename, at the folder's flush", "fsync", "2", NEW, False),
]


def check_kills(desktop, binary, checks):
    for where, calls, when, expected, leaves_temp in KILL_POINTS:
        program = desktop.start(binary, OLD)
        # The injected error keeps the call from running; the kill follows at once.
        closed = traced_close(desktop, program,
                              ["-e", f"trace={calls}",
                               "-e", f"inject={calls}:error=EIO:signal=SIGKILL:when={when}"],
                              "the kill checks")
        if closed is None:
            return
        status, _ = closed
        checks.check(f"killed {where}: the program was killed", status == -signal.SIGKILL,
                     f"status {status}")
        checks.check(f"killed {where}: the file is whole", program.settings() == expected,
                     repr(program.settings()[-120:]))
        left = temp_files(program.folder)
        checks.check(f"killed {where}: a temporary file is left only before the rename",
                     len(left) == (1 if leaves_temp else 0), str(left))

        # The next start of the same copy removes what the killed one left.
        restarted = harness.CommandProgram(desktop, [program.path], program.settings_file)
        checks.check(f"killed {where}: the next start removes the temporary file",
                     harness.poll(lambda: temp_files(program.folder), lambda t: not t) == [],
                     str(temp_files(program.folder)))
        desktop.close_window(restarted.window)
        restarted.exit_status(5.0)
        checks.check(f"killed {where}: the next close writes the file whole",
                     program.settings() == NEW)


def check_a_running_copy_keeps_its_temporary_file(desktop, binary, checks):
    """A start next to a copy that is writing the file leaves that copy's file alone."""
    writer = desktop.start(binary, OLD)
    # Stopped in the middle of its close: its temporary file is written and
    # flushed, the rename comes next.
    tracer, _ = traced(desktop, writer, ["-e", "trace=fsync",
                                         "-e", "inject=fsync:signal=SIGSTOP:when=1"])
    if tracer is None:
        skip_untraced(writer, "the running-copy check")
        return
    desktop.close_window(writer.window)
    harness.wait_for(lambda: temp_files(writer.folder), "temporary file of the closing copy")
    second = harness.CommandProgram(desktop, [writer.path], writer.settings_file)
    checks.check("a second copy's start keeps the temporary file of a copy still writing",
                 len(temp_files(writer.folder)) == 1, str(temp_files(writer.folder)))
    second.process.send_signal(signal.SIGTERM)
    second.exit_status(5.0)
    tracer.kill()
    tracer.wait(harness.TIMEOUT)
    os.kill(writer.process.pid, signal.SIGCONT)
    status = writer.exit_status(5.0)
    checks.check("the stopped copy finishes its close once it goes on", status == 0,
                 f"status {status}")
    checks.check("its temporary file became the settings file", temp_files(writer.folder) == [],
                 str(temp_files(writer.folder)))


READ_ONLY = [
    # name, file mode, folder mode, reason
    ("a read-only file", 0o444, 0o755, "the file is read-only"),
    ("a read-only folder", 0o644, 0o555, "its folder is read-only"),
]


def check_read_only(desktop, binary, checks):
    runners = [("as root" if os.geteuid() == 0 else "as this user", None)]
    if os.geteuid() == 0:
        runners.append(("as the user nobody", "nobody"))
    for who, user in runners:
        for what, file_mode, folder_mode, reason in READ_ONLY:
            scratch = tempfile.mkdtemp(prefix="kavro-readonly-")
            try:
                os.chmod(scratch, 0o755)
                folder = os.path.join(scratch, "app")
                os.mkdir(folder)
                program = os.path.join(folder, "kavro")
                shutil.copy2(binary, program)
                settings = program + ".ini"
                with open(settings, "wb") as file:
                    file.write(OLD)
                command = [program]
                if user:
                    as_nobody = harness.as_nobody(scratch, program)
                    if as_nobody is None:
                        print("SKIP the checks as nobody: there is no such user")
                        return
                    nobody, command, _ = as_nobody
                    os.chown(folder, nobody.pw_uid, nobody.pw_gid)
                    os.chown(settings, nobody.pw_uid, nobody.pw_gid)
                os.chmod(settings, file_mode)
                os.chmod(folder, folder_mode)
                running = harness.CommandProgram(desktop, command, settings)
                running.process.send_signal(signal.SIGTERM)
                status = running.exit_status(5.0)
                os.chmod(folder, 0o755)
                line = f"kavro: Unable to write to {settings}: {reason}"
                log = running.log()
                checks.check(f"{what}, {who}: the close completes", status == 0, f"status {status}")
                checks.check(f"{what}, {who}: the error names the file and why, once",
                             log.count(line) == 1 and log.count("Unable to write") == 1, log)
                checks.check(f"{what}, {who}: the bytes stay", running.settings() == OLD)
                mode = stat.S_IMODE(os.stat(settings).st_mode)
                checks.check(f"{what}, {who}: the mode stays", mode == file_mode, oct(mode))
                checks.check(f"{what}, {who}: nothing is left beside it",
                             sorted(os.listdir(folder)) == ["kavro", "kavro.ini"],
                             str(os.listdir(folder)))
            finally:
                os.chmod(scratch, 0o755)
                shutil.rmtree(scratch, ignore_errors=True)


def file_state(path):
    """What a replacement or a write would change: inode, size, blocks and the first bytes."""
    info = os.stat(path)
    with open(path, "rb") as file:
        head = hashlib.sha256(file.read(1 << 16)).hexdigest()
    return info.st_ino, info.st_size, info.st_blocks, head


def check_too_large_file(desktop, binary, checks):
    """A settings file far over the size that is read (a sparse 2 GiB file, which costs no disk
    room) counts as one that cannot be read: the start reads nothing of it, and the close, which
    writes values the file lacks, reports it once and leaves it as it is."""
    folder = tempfile.mkdtemp(prefix="app-", dir=desktop.folder)
    program = os.path.join(folder, "kavro")
    shutil.copy2(binary, program)
    settings = program + ".ini"
    with open(settings, "wb") as file:
        file.write(OLD)
        file.truncate(2 << 30)
    before = file_state(settings)
    running = harness.CommandProgram(desktop, [program], settings)
    running.process.send_signal(signal.SIGTERM)
    status = running.exit_status(5.0)
    log = running.log()
    line = f"kavro: Unable to write to {settings}: File too large"
    checks.check("a too large file: the close completes", status == 0, f"status {status}")
    checks.check("a too large file: the error names the file and why, once",
                 log.count(line) == 1 and log.count("Unable to write") == 1, log)
    checks.check("a too large file: it is neither replaced nor written",
                 file_state(settings) == before, f"{file_state(settings)} was {before}")
    checks.check("a too large file: nothing is left beside it",
                 sorted(os.listdir(folder)) == ["kavro", "kavro.ini"], str(os.listdir(folder)))


def test(desktop, binary, checks):
    check_one_replacement(desktop, binary, checks)
    check_kills(desktop, binary, checks)
    check_a_running_copy_keeps_its_temporary_file(desktop, binary, checks)
    check_read_only(desktop, binary, checks)
    check_too_large_file(desktop, binary, checks)


if __name__ == "__main__":
    harness.main(test)
