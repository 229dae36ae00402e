#!/usr/bin/env python3
"""Operating-system services observed for real.

Linux: sounds played into ALSA's file output (a test-only ALSA
configuration in a home directory of the test's own) and compared with the
WAV's samples, skipped when the 32-bit libasound is not installed; documents
opened through xdg-open with a recording browser, and programs started
directly with their parameters; message boxes answered on a terminal in a
tmux pane.

Windows: the packed program runs under Wine in a prefix of its own whose
relay trace holds MessageBoxA, ShellExecuteA and PlaySoundA, and the calls
are checked with their arguments; a program started through the shell runs.

    services_test.py --platform linux|windows --pack PACK --engine ENGINE
                     --work DIR CASE
"""

import math
import os
import struct
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "terminal"))
import terminal_test  # noqa: E402
from terminal_test import Failure, Pane, check, find_pack, shquote  # noqa: E402

SKIPPED = 77
LIBASOUND = "/usr/lib/i386-linux-gnu/libasound.so.2"


def samples(count, rate=8000, frequency=440):
    return b"".join(struct.pack("<h", int(8000 * math.sin(i * 2 * math.pi * frequency / rate)))
                    for i in range(count))


def wave(data, rate=8000):
    fmt = struct.pack("<HHIIHH", 1, 1, rate, rate * 2, 2, 16)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def pack(args, name, source, resources=()):
    """Packs [source] as WORK/name (.exe on Windows) with [resources] (NAME,TYPE=FILE)."""
    source_path = os.path.join(args.work, name + ".bas")
    with open(source_path, "w") as f:
        f.write(source)
    program = os.path.join(args.work, name + (".exe" if args.platform == "windows" else ""))
    tok = os.path.join(args.work, name + ".tok")
    packer = find_pack(args.pack)
    command = [packer, "embed", tok, "-o", program, "--target", args.platform, "--engine", args.engine]
    for r in resources:
        command += ["--resource", r]
    for step in ([packer, "tokenize", source_path, "-o", tok], command):
        result = subprocess.run(step, capture_output=True, text=True, cwd=args.work)
        check(result.returncode == 0, "packing failed: %s%s" % (result.stdout, result.stderr))
    return program


def run(program, work, env=None, timeout=60):
    result = subprocess.run([program], cwd=work, env=env, capture_output=True, timeout=timeout,
                            stdin=subprocess.DEVNULL)
    check(result.returncode == 0, "exit code %d: %r" % (result.returncode, result.stderr))
    return result.stdout.decode("latin-1").replace("\r\n", "\n"), result.stderr.decode("latin-1")


# --------------------------------------------------------------------------
# Linux: sounds into ALSA's file output

def sound_env(args):
    """A home whose .asoundrc makes the default device write raw samples to WORK/out.raw."""
    home = os.path.join(args.work, "home")
    os.makedirs(home, exist_ok=True)
    with open(os.path.join(home, ".asoundrc"), "w") as f:
        f.write('pcm.!default {\n  type file\n  slave.pcm "null"\n  file "%s"\n  format "raw"\n}\n'
                % os.path.join(args.work, "out.raw"))
    env = dict(os.environ)
    env["HOME"] = home
    env.pop("XDG_CONFIG_HOME", None)
    return env


def played(args):
    path = os.path.join(args.work, "out.raw")
    if not os.path.exists(path):
        return b""
    with open(path, "rb") as f:
        return f.read()


def case_sound_file(args):
    data = samples(4000)
    with open(os.path.join(args.work, "beep.wav"), "wb") as f:
        f.write(wave(data))
    program = pack(args, "sound_file", 'PLAYSOUND "beep.wav", 0\nPRINT "played"\n')
    out, err = run(program, args.work, sound_env(args))
    check(out == "played\n" and err == "", "output %r, errors %r" % (out, err))
    got = played(args)
    check(got == data, "the device received %d bytes, not the file's %d samples" % (len(got), len(data) // 2))


# Program lines that wait while a sound plays: until the clock has passed two
# whole seconds (a count of loop passes takes next to no time on a fast engine).
WAIT_TWO_SECONDS = 'DIM t : FLOAT\nFOR n = 1 TO 2\nt = TIMER()\nWHILE TIMER() = t\nWEND\nNEXT n\n'


def case_sound_block(args):
    # Played from a block that is replaced (and so freed) while the sound plays.
    data = samples(4000, frequency=660)
    with open(os.path.join(args.work, "beep.wav"), "wb") as f:
        f.write(wave(data))
    source = ('DIM m : MEMORY\nPRINT LOADRES("BEEP", "WAVE", m)\nPLAYSOUND m, 1\n'
              'PRINT LOADRES("BEEP", "WAVE", m)\n' + WAIT_TWO_SECONDS + 'PRINT "done"\n')
    program = pack(args, "sound_block", source, ["BEEP,WAVE=beep.wav"])
    out, err = run(program, args.work, sound_env(args))
    check(out == "1 \n1 \ndone\n" and err == "", "output %r, errors %r" % (out, err))
    got = played(args)
    check(got == data, "the device received %d bytes, not the block's %d samples" % (len(got), len(data) // 2))


def case_sound_loop(args):
    data = samples(800)
    with open(os.path.join(args.work, "beep.wav"), "wb") as f:
        f.write(wave(data))
    source = ('PLAYSOUND "beep.wav", 9\n' + WAIT_TWO_SECONDS + 'PLAYSOUND "", 0\n'
              'PRINT "stopped"\nFOR i = 1 TO 300000\nNEXT i\n')
    program = pack(args, "sound_loop", source)
    out, err = run(program, args.work, sound_env(args))
    check(out == "stopped\n" and err == "", "output %r, errors %r" % (out, err))
    got = played(args)
    repeated = data * (len(got) // len(data) + 1)
    check(len(got) >= 2 * len(data) and got == repeated[:len(got)],
          "%d bytes received: not the sound repeated" % len(got))
    size = len(got)
    time.sleep(0.2)
    check(len(played(args)) == size, "the loop went on after the stop")


# --------------------------------------------------------------------------
# Linux: documents and programs

def write_script(path, body):
    with open(path, "w") as f:
        f.write("#!/bin/sh\n" + body)
    os.chmod(path, 0o755)


def wait_for_file(path, timeout=20):
    end = time.time() + timeout
    while time.time() < end:
        if os.path.exists(path) and os.path.getsize(path) > 0:
            time.sleep(0.1)
            with open(path) as f:
                return f.read()
        time.sleep(0.05)
    raise Failure("%s never appeared" % path)


def case_shell_linux(args):
    # A browser that records what it was asked to open, and one that fails.
    opened = os.path.join(args.work, "opened.txt")
    arguments = os.path.join(args.work, "arguments.txt")
    write_script(os.path.join(args.work, "browser"), 'echo "$1" > %s\n' % shquote(opened))
    write_script(os.path.join(args.work, "failing-browser"), "exit 1\n")
    write_script(os.path.join(args.work, "record"), 'for a in "$@"; do echo "[$a]"; done > %s\n' % shquote(arguments))
    with open(os.path.join(args.work, "notes.txt"), "w") as f:
        f.write("a document\n")
    source = ('PRINT SHELL("notes.txt")\nSHELL "record", "one "two words"  three"\nPRINT SYSTEM_INT0\n'
              'PRINT SHELL("missing.zzq")\n')
    program = pack(args, "shell", source)
    env = dict(os.environ, BROWSER=os.path.join(args.work, "browser"))
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    out, err = run(program, args.work, env)
    check(out == "0 \n0 \n1 \n" and err == "", "output %r, errors %r" % (out, err))
    check(wait_for_file(opened).strip().endswith("notes.txt"), "the browser opened something else")
    check(wait_for_file(arguments) == "[one]\n[two words]\n[three]\n", "arguments: %r" % wait_for_file(arguments))
    # An opener that reports failure gives 1.
    env["BROWSER"] = os.path.join(args.work, "failing-browser")
    out, err = run(program, args.work, env)
    check(out.startswith("1 \n"), "a failing opener gave %r" % out)


# --------------------------------------------------------------------------
# Linux: message boxes answered on a terminal

def wait_count(pane, text, count, timeout=20):
    end = time.time() + timeout
    while time.time() < end:
        if pane.screen().count(text) >= count:
            return
        time.sleep(0.05)
    raise Failure("waited in vain for %r %d times; the screen:\n%s" % (text, count, pane.screen()))


def case_box_terminal(args):
    source = ('r = MSGBOX(0, "Save changes?", "Editor", 3)\nPRINT "first ", r\n'
              'PRINT "second ", MSGBOX(0, "Again?", "Editor", 0x104)\n'
              'PRINT "third ", MSGBOX(0, "Retry?", "Disk", 5)\nMSGBOX 0, "Done", "Editor"\nPRINT "end"\n')
    program = pack(args, "box_terminal", source)
    pane = Pane(args.work, shquote(program))
    try:
        pane.wait_for("Editor: Save changes?")
        pane.wait_for("Yes/No/Cancel [Yes]?")
        pane.keys("n", "Enter")
        pane.wait_for("first 7")
        pane.wait_for("Yes/No [No]?")
        pane.keys("Enter")
        pane.wait_for("second 7")
        wait_count(pane, "Retry/Cancel [Retry]?", 1)
        pane.keys("x", "Enter")
        wait_count(pane, "Retry/Cancel [Retry]?", 2)
        pane.keys("CAN", "Enter")
        pane.wait_for("third 2")
        pane.wait_done()
        screen = pane.screen()
        check("Editor: Done" in screen and "end" in screen, "an OK box waits for nothing:\n" + screen)
    finally:
        pane.close()


# --------------------------------------------------------------------------
# Windows, under Wine

RELAYED = ["user32.MessageBoxA", "shell32.ShellExecuteA", "winmm.PlaySoundA"]


def wine_env(prefix):
    env = terminal_test.wine_env(prefix)
    env["WINEDLLOVERRIDES"] = "mscoree,mshtml,winealsa.drv,winepulse.drv,wineoss.drv="
    return env


def prepare_prefix(prefix):
    """A Wine prefix whose relay trace holds the three calls only."""
    terminal_test.prepare_prefix(prefix, RELAYED, "services-relay.stamp")


def relay_calls(trace, name):
    """The argument texts of every call of [name] ("dll.Function")."""
    calls = []
    marker = ":Call %s(" % name
    for line in trace.splitlines():
        at = line.find(marker)
        if at >= 0:
            rest = line[at + len(marker):]
            calls.append(rest[:rest.rfind(") ret=")] if ") ret=" in rest else rest)
    return calls


def case_wine_calls(args):
    prefix = os.path.join(os.path.dirname(args.work.rstrip("/")), "wine-prefix")
    prepare_prefix(prefix)
    data = samples(400)
    with open(os.path.join(args.work, "beep.wav"), "wb") as f:
        f.write(wave(data))
    child = pack(args, "child", 'MKDIR "started"\n')
    source = ('PRINT MSGBOX(0, "Question?", "Ask", 0x24) <> 0\n'
              'PRINT SHELL("child.exe", "first second")\n'
              'PRINT SHELL("missing.zzq")\n'
              'PLAYSOUND "beep.wav", 0\n'
              'DIM m : MEMORY\nPRINT LOADRES("BEEP", "WAVE", m)\nPLAYSOUND m, 1\nPLAYSOUND "", 0\n')
    program = pack(args, "calls", source, ["BEEP,WAVE=beep.wav"])
    env = wine_env(prefix)
    env["WINEDEBUG"] = "-all,+relay"
    result = subprocess.run(["wine", program], cwd=args.work, env=env, capture_output=True, timeout=120,
                            stdin=subprocess.DEVNULL)
    out = result.stdout.decode("latin-1").replace("\r\n", "\n")
    trace = result.stderr.decode("latin-1")
    check(out == "1 \n0 \n1 \n1 \n", "standard output %r" % out)
    boxes = relay_calls(trace, "user32.MessageBoxA")
    check(len(boxes) == 1 and '"Question?"' in boxes[0] and '"Ask"' in boxes[0]
          and boxes[0].endswith(",00000024"), "MessageBoxA calls: %s" % boxes)
    shells = relay_calls(trace, "shell32.ShellExecuteA")
    check(len(shells) == 2, "ShellExecuteA calls: %s" % shells)
    check(shells[0].startswith("00000000,") and '"open"' in shells[0] and '"child.exe"' in shells[0]
          and '"first second"' in shells[0] and shells[0].endswith(",00000000,00000001"),
          "the program's ShellExecuteA: %s" % shells[0])
    check('"missing.zzq"' in shells[1] and shells[1].endswith(",00000000,00000000,00000001"),
          "the document's ShellExecuteA (no parameters): %s" % shells[1])
    # The engine stops a sound itself (no sound, no flags) before it frees
    # what the sound plays from; the program's own calls come between.
    sounds = [c for c in relay_calls(trace, "winmm.PlaySoundA") if c != "00000000,00000000,00000000"]
    check(len(sounds) == 3, "PlaySoundA calls: %s" % sounds)
    check(not sounds[0].startswith("00000000,") and sounds[0].endswith(",00000000,00020002"),
          "file sound: %s" % sounds[0])
    check(not sounds[1].startswith("00000000,") and sounds[1].endswith(",00000000,00000007"),
          "block sound: %s" % sounds[1])
    check(sounds[2] == "00000000,00000000,00020002", "the stop: %s" % sounds[2])
    wait_for_directory(os.path.join(args.work, "started"))


def wait_for_directory(path, timeout=30):
    end = time.time() + timeout
    while time.time() < end:
        if os.path.isdir(path):
            return
        time.sleep(0.1)
    raise Failure("the started program never made %s" % path)


LINUX_CASES = {
    "sound_file": case_sound_file,
    "sound_block": case_sound_block,
    "sound_loop": case_sound_loop,
    "shell": case_shell_linux,
    "box_terminal": case_box_terminal,
}
WINDOWS_CASES = {"wine_calls": case_wine_calls}


def main():
    args = terminal_test.case_arguments()
    args.pack = os.path.abspath(args.pack)
    args.engine = os.path.abspath(args.engine)
    cases = WINDOWS_CASES if args.platform == "windows" else LINUX_CASES
    if args.case not in cases:
        print("FAIL: no %s case %s" % (args.platform, args.case))
        return 1
    if args.case.startswith("sound") and not os.path.exists(LIBASOUND):
        print("skipped: %s (%s): no 32-bit libasound" % (args.case, args.platform))
        return SKIPPED
    return terminal_test.run_reported(args, lambda: cases[args.case](args))


if __name__ == "__main__":
    sys.exit(main())
