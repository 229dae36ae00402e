#!/usr/bin/env python3
"""Console behaviour observed for real.

Linux: the packed program runs in a tmux pane; keys are pressed with
send-keys and the screen is read back with capture-pane (with escape
sequences, parsed here into cells with their colours).

Windows: the packed program runs under Wine, in a Wine prefix of its own
whose relay trace is limited to the console and keyboard calls, so that the
calls and their arguments can be read from standard error; it also runs in
a tmux pane, where Wine's console turns the terminal's keys into console
input events.

    terminal_test.py --platform linux|windows --pack PACK --engine ENGINE
                     --work DIR CASE

CASE names a program CASE.bas beside this script and a check below.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
WIDTH, HEIGHT = 40, 12


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def find_pack(pack):
    if os.path.isdir(pack):
        for candidate in ("pack", "tools/pack/pack", "bin/pack"):
            path = os.path.join(pack, candidate)
            if os.access(path, os.X_OK) and not os.path.isdir(path):
                return path
    if os.access(pack, os.X_OK) and not os.path.isdir(pack):
        return pack
    raise Failure("no packer at %s" % pack)


def build_program(args, case):
    source = os.path.join(HERE, case + ".bas")
    program = os.path.join(args.work, case + (".exe" if args.platform == "windows" else ""))
    result = subprocess.run(
        [find_pack(args.pack), "build", source, "-o", program, "--target", args.platform,
         "--engine", args.engine], capture_output=True, text=True)
    check(result.returncode == 0, "packing %s failed:\n%s%s" % (source, result.stdout, result.stderr))
    return program


# --------------------------------------------------------------------------
# The screen as cells: each row a list of (character, foreground, background),
# colours as SGR numbers (None for the terminal's default).

SGR = re.compile(r"\x1b\[([0-9;]*)m")


def parse_cells(captured):
    rows = []
    fg = bg = None
    for line in captured.split("\n"):
        row = []
        at = 0
        while at < len(line):
            m = SGR.match(line, at)
            if m:
                codes = [int(c) if c else 0 for c in m.group(1).split(";")]
                i = 0
                while i < len(codes):
                    c = codes[i]
                    if c == 0:
                        fg = bg = None
                    elif 30 <= c <= 37 or 90 <= c <= 97:
                        fg = c
                    elif c == 39:
                        fg = None
                    elif 40 <= c <= 47 or 100 <= c <= 107:
                        bg = c
                    elif c == 49:
                        bg = None
                    elif c in (38, 48) and i + 2 < len(codes) and codes[i + 1] == 5:
                        if c == 38:
                            fg = "256:%d" % codes[i + 2]
                        else:
                            bg = "256:%d" % codes[i + 2]
                        i += 2
                    i += 1
                at = m.end()
                continue
            if line[at] == "\x1b":  # another sequence: not a cell
                m = re.match(r"\x1b\[[0-9;?]*[A-Za-z]", line[at:])
                at += m.end() if m else 1
                continue
            row.append((line[at], fg, bg))
            at += 1
        rows.append(row)
    return rows


def row_text(cells, row):
    return "".join(c[0] for c in cells[row]) if row < len(cells) else ""


def find_cells(cells, text):
    """The cells of the first occurrence of [text]: (row, column, cells)."""
    for r, row in enumerate(cells):
        s = "".join(c[0] for c in row)
        at = s.find(text)
        if at >= 0:
            return r, at, row[at:at + len(text)]
    raise Failure("%r not on the screen:\n%s" % (text, "\n".join(row_text(cells, r) for r in range(len(cells)))))


def expect_colours(cells, text, fg, bg):
    _, _, found = find_cells(cells, text)
    for ch, f, b in found:
        check((f, b) == (fg, bg), "%r drawn in %s on %s, wanted %s on %s" % (text, f, b, fg, bg))


# --------------------------------------------------------------------------
# A tmux server of our own with one pane that runs the program.

class Pane:
    def __init__(self, work, command, env=None):
        self.work = work
        self.socket = "console-test-%d" % os.getpid()
        self.done = os.path.join(work, "done.flag")
        self.stty = os.path.join(work, "stty.txt")
        for f in (self.done, self.stty):
            if os.path.exists(f):
                os.remove(f)
        exports = "".join("export %s=%s; " % (k, shquote(v)) for k, v in (env or {}).items())
        # After the program: the terminal's modes, then a flag; the pane stays.
        # The shell itself outlives an interrupt of the program.
        wrapper = "trap : INT; %scd %s; %s; stty -a > %s; touch %s; exec sleep 120" % (
            exports, shquote(work), command, shquote(self.stty), shquote(self.done))
        self.tmux("-f", "/dev/null", "new-session", "-d", "-s", "main", "-x", str(WIDTH), "-y",
                  str(HEIGHT), "sh", "-c", wrapper)

    def tmux(self, *args):
        return subprocess.run(["tmux", "-L", self.socket] + list(args), capture_output=True,
                              text=True, check=False).stdout

    def screen(self):
        return self.tmux("capture-pane", "-p", "-t", "main")

    def cells(self):
        return parse_cells(self.tmux("capture-pane", "-p", "-e", "-t", "main"))

    def cursor(self):
        x, y = self.tmux("display-message", "-p", "-t", "main", "#{cursor_x} #{cursor_y}").split()
        return int(x), int(y)

    def keys(self, *keys):
        self.tmux("send-keys", "-t", "main", *keys)

    def wait_for(self, text, timeout=20):
        end = time.time() + timeout
        while time.time() < end:
            if text in self.screen():
                return
            time.sleep(0.05)
        raise Failure("waited in vain for %r; the screen:\n%s" % (text, self.screen()))

    def wait_done(self, timeout=20):
        end = time.time() + timeout
        while time.time() < end:
            if os.path.exists(self.done):
                return
            time.sleep(0.05)
        raise Failure("the program did not end; the screen:\n%s" % self.screen())

    def terminal_modes(self):
        with open(self.stty) as f:
            words = f.read().split()
        return {w.lstrip("-"): not w.startswith("-") for w in words if w.lstrip("-") in ("icanon", "echo", "isig")}

    def close(self):
        self.tmux("kill-server")


def shquote(s):
    return "'" + str(s).replace("'", "'\"'\"'") + "'"


def expect_line_mode(pane):
    modes = pane.terminal_modes()
    check(modes == {"icanon": True, "echo": True, "isig": True},
          "terminal not restored after the run: %s" % modes)


# --------------------------------------------------------------------------
# Linux cases

# SGR colour of a Windows attribute's foreground and background.
def sgr_fg(attribute):
    bits = attribute & 7
    ansi = ((bits & 1) << 2) | (bits & 2) | ((bits & 4) >> 2)
    return ansi + (90 if attribute & 8 else 30)


def sgr_bg(attribute):
    return sgr_fg(attribute >> 4) + 10


def case_colours(pane):
    pane.wait_done()
    cells = pane.cells()
    expect_colours(cells, "YEL", 93, 40)   # 14: bright yellow on black
    expect_colours(cells, "WOB", 97, 44)   # 15, 1: bright white on blue
    expect_colours(cells, "BOB", 30, 44)   # empty foreground: black on blue
    expect_colours(cells, "RG", 31, 42)    # Windows red 4 is the terminal's 1, green stays
    expect_colours(cells, "BLU", 94, 40)   # 9: bright blue, the background cleared
    expect_colours(cells, "END", 37, 40)
    check(sgr_fg(14) == 93 and sgr_bg(1 << 4) == 44, "colour table of the test itself")
    expect_line_mode(pane)


def case_cursor(pane):
    pane.wait_done()
    cells = pane.cells()
    r, c, _ = find_cells(cells, "X")
    check((r, c) == (4, 9), "LOCATE 5, 10 put the text at row %d column %d (from 0)" % (r, c))
    r, c, _ = find_cells(cells, "TL")
    check((r, c) == (0, 0), "LOCATE 1, 1 put the text at row %d column %d" % (r, c))
    # LOCATE 3, 7 and then two refused positions.
    check(pane.cursor() == (6, 2), "cursor at %s, wanted column 6 row 2" % (pane.cursor(),))


def case_clear(pane):
    pane.wait_done()
    cells = pane.cells()
    check(row_text(cells, 0).startswith("AFTER"), "first row after clearing: %r" % row_text(cells, 0))
    screen = pane.screen()
    for gone in ("LINE1", "LINE2", "FAR"):
        check(gone not in screen, "%s survived the clearing:\n%s" % (gone, screen))
    check(pane.cursor() == (5, 0), "cursor at %s after clearing and AFTER" % (pane.cursor(),))
    # The cleared cells carry the colours current at the clearing: white on blue.
    expect_colours(cells, "AFTER", 97, 44)
    r, c, _ = find_cells(cells, "Z")
    check((r, c) == (3, 9), "Z at row %d column %d" % (r, c))
    expect_colours(cells, "Z", 30, 42)
    check([b for _, _, b in cells[3][:9]] == [44] * 9,
          "cleared cells of row 3: %s" % cells[3][:9])
    history = pane.tmux("capture-pane", "-p", "-S", "-100", "-t", "main")
    check("LINE1" not in history, "the scrollback kept text from before the clearing")


def typed_after_ready(pane):
    screen = pane.screen()
    return screen.split("READY", 1)[1].strip() if "READY" in screen else None


def wait_typed(pane, expected, timeout=20):
    end = time.time() + timeout
    while time.time() < end:
        if typed_after_ready(pane) == expected:
            return
        time.sleep(0.05)
    raise Failure("wanted %r after READY, the screen:\n%s" % (expected, pane.screen()))


def interrupt_and_expect_line_mode(pane):
    pane.keys("C-c")
    pane.wait_done()
    expect_line_mode(pane)


def case_keys_code_mode(pane):
    pane.wait_for("READY")
    typed = ""
    for key, shown in [("Left", "%"), ("Home", "$"), ("F1", "p"), ("b", "B"), ("Up", "&"), ("Delete", ".")]:
        pane.keys(key)
        typed += shown
        wait_typed(pane, typed)
    interrupt_and_expect_line_mode(pane)


def case_keys_char_mode(pane):
    pane.wait_for("READY")
    check("E[]" in pane.screen(), "INKEY$ with nothing pending: %r" % pane.screen())
    # A key that gives no character shows nothing, so the next key waits a
    # while: had both arrived together, the second would rightly be
    # discarded as pending input.
    pane.keys("Left")
    time.sleep(0.5)
    pane.keys("a")
    wait_typed(pane, "a")
    pane.keys("Z")
    wait_typed(pane, "aZ")
    pane.keys("Right")
    time.sleep(0.5)
    pane.keys("7")
    wait_typed(pane, "aZ7")
    interrupt_and_expect_line_mode(pane)


def case_keys_discard(pane):
    pane.wait_for("READY")
    pane.keys("xyz")
    pane.wait_done()
    screen = pane.screen()
    check("FIRST[x]" in screen, "first key: " + screen)
    check("NEXT[]" in screen, "keys after the first were not discarded: " + screen)
    check("xyz" not in screen and "yz" not in screen, "polled keys were echoed: " + screen)
    expect_line_mode(pane)


def case_key_state(pane):
    pane.wait_for("READY")
    pane.keys("Left")
    pane.wait_done()
    screen = pane.screen()
    lines = [line.rstrip() for line in screen.split("\n")]
    check("AGAIN=-32768" in lines, "second query (down, no longer newly pressed): " + screen)
    check("OTHER=0" in lines, "a key never pressed: " + screen)


def case_input_after_keys(pane):
    pane.wait_for("Name?")
    pane.keys("Bob", "Enter")
    pane.wait_done()
    screen = pane.screen()
    check("POLL[]" in screen, screen)
    check("Name? Bob" in screen, "the typed line was not echoed: " + screen)
    check("HI Bob" in screen, screen)
    expect_line_mode(pane)


def case_restore_after_error(pane):
    pane.wait_done()
    screen = pane.screen()
    check("POLL[]" in screen, screen)
    check("An error has occured" in screen, "no error box: " + screen)
    expect_line_mode(pane)


def case_restore_after_signal(pane):
    pane.wait_for("READY")
    time.sleep(0.2)
    interrupt_and_expect_line_mode(pane)


LINUX_CASES = {
    "colours": case_colours,
    "cursor": case_cursor,
    "clear": case_clear,
    "keys_code_mode": case_keys_code_mode,
    "keys_char_mode": case_keys_char_mode,
    "keys_discard": case_keys_discard,
    "key_state": case_key_state,
    "input_after_keys": case_input_after_keys,
    "restore_after_error": case_restore_after_error,
    "restore_after_signal": case_restore_after_signal,
}


# --------------------------------------------------------------------------
# Windows cases, under Wine

RELAYED = [
    "kernel32.GetStdHandle", "kernel32.GetConsoleScreenBufferInfo",
    "kernel32.FillConsoleOutputCharacterA", "kernel32.FillConsoleOutputAttribute",
    "kernel32.SetConsoleCursorPosition", "kernel32.SetConsoleTextAttribute",
    "kernel32.PeekConsoleInputA", "kernel32.ReadConsoleInputA",
    "kernel32.FlushConsoleInputBuffer", "user32.GetAsyncKeyState",
]


def wine_env(prefix):
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    env["WINEPREFIX"] = prefix
    env["WINEDLLOVERRIDES"] = "mscoree,mshtml="
    env["WINEDEBUG"] = "-all"
    return env


def prepare_prefix(prefix, relayed=RELAYED, stamp_name="console-relay.stamp"):
    """A Wine prefix whose relay trace holds the [relayed] calls only (the console calls)."""
    stamp = os.path.join(prefix, stamp_name)
    if os.path.exists(stamp):
        return
    os.makedirs(prefix, exist_ok=True)
    env = wine_env(prefix)
    subprocess.run(["wineboot", "-i"], env=env, capture_output=True, timeout=300)
    subprocess.run(["wine", "reg", "add", r"HKCU\Software\Wine\Debug", "/v", "RelayInclude",
                    "/t", "REG_SZ", "/d", ";".join(relayed), "/f"], env=env, capture_output=True,
                   timeout=120)
    subprocess.run(["wineserver", "-w"], env=env, capture_output=True, timeout=120)
    open(stamp, "w").close()


CALL = re.compile(r"Call (?:KERNEL32|kernel32|user32|USER32)\.(\w+)\(([^)]*)\)")


def relay_calls(trace):
    calls = []
    for line in trace.splitlines():
        m = CALL.search(line)
        if m:
            calls.append((m.group(1), [a for a in m.group(2).split(",") if a]))
    return calls


def case_wine_console_calls(args, program):
    prefix = os.path.join(os.path.dirname(args.work.rstrip("/")), "wine-prefix")
    prepare_prefix(prefix)
    env = wine_env(prefix)
    env["WINEDEBUG"] = "-all,+relay"
    result = subprocess.run(["wine", program], env=env,
                            capture_output=True, timeout=120, input=b"typed line\n")
    out = result.stdout.decode("latin-1").replace("\r\n", "\n")
    check(out == "before\nafter\nK0 \nGOT typed line\n", "standard output through the pipe: %r" % out)
    calls = relay_calls(result.stderr.decode("latin-1"))
    names = [c[0] for c in calls]
    for name in ("SetConsoleTextAttribute", "SetConsoleCursorPosition", "GetConsoleScreenBufferInfo",
                 "FillConsoleOutputCharacterA", "FillConsoleOutputAttribute", "PeekConsoleInputA",
                 "GetAsyncKeyState"):
        check(name in names, "%s was not called; calls seen: %s" % (name, names))

    def args_of(name):
        return [a for n, a in calls if n == name]

    # COLOR 14, then COLOR 15, 1, then COLOR , 1.
    attributes = [int(a[1], 16) for a in args_of("SetConsoleTextAttribute")]
    check(attributes == [0x0E, 0x0F, 0x1F, 0x10], "text attributes set: %s" % [hex(a) for a in attributes])
    # LOCATE 5, 10 then the cursor home of the clearing: COORD is Y in the high word.
    positions = [int(a[1], 16) for a in args_of("SetConsoleCursorPosition")]
    check(positions[:1] == [0x00040009], "cursor positions: %s" % [hex(p) for p in positions])
    check(positions[-1:] == [0], "clearing ends with the cursor home: %s" % [hex(p) for p in positions])
    # The clearing: information, spaces from (0, 0), information again, attribute.
    order = [n for n in names if n in ("GetConsoleScreenBufferInfo", "FillConsoleOutputCharacterA",
                                      "FillConsoleOutputAttribute")]
    check(order == ["GetConsoleScreenBufferInfo", "FillConsoleOutputCharacterA",
                    "GetConsoleScreenBufferInfo", "FillConsoleOutputAttribute"], "clearing calls: %s" % order)
    fill = args_of("FillConsoleOutputCharacterA")[0]
    check(int(fill[1], 16) == 0x20 and int(fill[3], 16) == 0, "spaces from the top-left cell: %s" % fill)
    # INKEY$ looks at one event; KEYSTATE(37) asks for the left arrow.
    peeks = args_of("PeekConsoleInputA")
    check(len(peeks) == 2 and all(int(p[2], 16) == 1 for p in peeks), "peeks: %s" % peeks)
    check([int(a[0], 16) for a in args_of("GetAsyncKeyState")] == [37], "key states asked")
    handles = [a[0].lower() for a in args_of("GetStdHandle")]
    check("fffffff5" in handles and "fffffff6" in handles, "standard handles asked: %s" % handles)


def case_wine_keys(args, program):
    prefix = os.path.join(os.path.dirname(args.work.rstrip("/")), "wine-prefix")
    prepare_prefix(prefix)
    pane = Pane(args.work, "wine %s" % shquote(program), env={
        "WINEPREFIX": prefix, "WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree,mshtml="})
    try:
        pane.wait_for("READY", timeout=60)
        typed = ""
        # The keys whose terminal sequences Wine's console turns into key events.
        for key, shown in [("Left", "%"), ("Up", "&"), ("Right", "'"), ("Down", "("), ("b", "B")]:
            pane.keys(key)
            typed += shown
            wait_typed(pane, typed)
    finally:
        pane.close()


WINDOWS_CASES = {
    "wine_console_calls": case_wine_console_calls,
    "keys_code_mode": case_wine_keys,
}


def case_arguments():
    """The command line of a case driver, with a fresh work directory."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--platform", required=True, choices=["linux", "windows"])
    parser.add_argument("--pack", required=True)
    parser.add_argument("--engine", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("case")
    args = parser.parse_args()
    args.work = os.path.abspath(args.work)
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    return args


def run_reported(args, body):
    """Runs body(), says ok or FAIL for the case, and gives the exit code."""
    try:
        body()
    except Failure as failure:
        print("FAIL: %s (%s): %s" % (args.case, args.platform, failure))
        print("files kept in %s" % args.work)
        return 1
    print("ok: %s (%s)" % (args.case, args.platform))
    return 0


def main():
    args = case_arguments()

    def body():
        if args.platform == "windows":
            check(args.case in WINDOWS_CASES, "no Windows case %s" % args.case)
            program = build_program(args, args.case)
            WINDOWS_CASES[args.case](args, program)
        else:
            check(args.case in LINUX_CASES, "no Linux case %s" % args.case)
            program = build_program(args, args.case)
            pane = Pane(args.work, shquote(program))
            try:
                LINUX_CASES[args.case](pane)
            finally:
                pane.close()

    return run_reported(args, body)


if __name__ == "__main__":
    sys.exit(main())
