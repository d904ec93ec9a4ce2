"""The program on a real X desktop: a virtual display (Xvfb) with the openbox window manager,
real key presses and clicks (XTest, through xdotool), and checks of what a person sees (pixels,
window properties) and of what is stored (the database).

Usage: run_desktop.py PROGRAM NEWDB [CASE[@DAY] ...]. The cases share out among several displays
(STUNDIX_DESKTOP_DISPLAYS, 4) and run at the same time, one after another on each display.
Every program runs at a fixed moment of its case's choosing, never on the machine's date; the
cases that touch dates run again on the days that break date-bound code (TURNING_DAYS).
Every process it starts is ended when it ends, however it ends; the whole run is bounded in time. A display or
window manager that cannot start fails the run with the reason. STUNDIX_DESKTOP_DISPLAY (":150")
numbers the displays from there on; without it the first free ones are taken.
"""
import ctypes
import datetime
import glob
import os
import platform
import queue
import re
import select
import shlex
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
import zoneinfo

RUN_SECONDS = 240
STEP_SECONDS = 10
START_SECONDS = 30
DISPLAYS = int(os.environ.get("STUNDIX_DESKTOP_DISPLAYS") or 4)
MAIN_TITLE = "Stundix Light"

# The program's time zone, and the moment its cases run at unless they choose another: a
# Wednesday in the middle of a year. The program gets it through libfaketime, in its own process
# only (the runner's sleeps and timeouts keep the real clock).
ZONE = zoneinfo.ZoneInfo("Europe/Berlin")
NOW = datetime.datetime(2026, 6, 17, 10, 0, tzinfo=ZONE)
FAKETIME_LIBRARY = next(iter(glob.glob("/usr/lib/*/faketime/libfaketime.so.1")), None)
# The days on which date-bound code breaks, with the speed of the program's clock there; the
# cases that touch dates run on each of them too. Ten times as fast, a case of a second or two
# crosses the turn 5 s after its start.
TURNING_DAYS = {
    # a Friday in week 53 of the year before
    "Neujahr": (datetime.datetime(2027, 1, 1, 10, 0, tzinfo=ZONE), 1),
    # the run crosses midnight into a new year
    "Silvester": (datetime.datetime(2026, 12, 31, 23, 59, 55, tzinfo=ZONE), 10),
    "Schalttag": (datetime.datetime(2028, 2, 29, 10, 0, tzinfo=ZONE), 1),
    # the run crosses 2:00, which becomes 3:00
    "Sommerzeit": (datetime.datetime(2027, 3, 28, 1, 59, 55, tzinfo=ZONE), 10),
}


class Failure(Exception):
    pass


# Every process group started; all of them are ended on the way out, and none is started after.
started = []
starting = threading.Lock()
ending = threading.Event()


def start(args, env, log, **options):
    with starting:
        if ending.is_set():
            raise Failure("Lauf wird beendet")
        # In the runner's own process group: whatever ends the runner's group (a signal to it,
        # timeout's kill after its bound) ends them too, even when the runner cannot clean up.
        # And each ends when the runner's thread that started it ends, even when the runner is
        # killed alone.
        process = subprocess.Popen(["setpriv", "--pdeathsig", "KILL", "--"] + list(args), env=env,
                                   stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                                   **options)
        started.append(process)
    return process


def stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=3)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def stop_all():
    with starting:
        ending.set()
    for process in reversed(started):
        stop(process)


# System calls in which a thread waits for input (x86_64, aarch64): poll, select, epoll_wait,
# pselect6, ppoll, epoll_pwait; and futex, where a helper thread waits for work.
WAITS = {"x86_64": ({7, 23, 232, 270, 271, 281}, 202),
         "aarch64": ({22, 72, 73}, 98)}.get(platform.machine())


def waiting(pid):
    """Whether the process waits for input: its main thread in a poll, every other thread in a
    poll or on a futex."""
    polls, futex = WAITS
    try:
        threads = os.listdir("/proc/%d/task" % pid)
    except FileNotFoundError:
        return True
    for thread in threads:
        try:
            with open("/proc/%d/task/%s/syscall" % (pid, thread)) as f:
                call = f.read().split()[0]
        except (OSError, IndexError):
            continue  # ended meanwhile
        if not call.isdigit():
            return False  # running
        if int(call) not in polls and (thread == str(pid) or int(call) != futex):
            return False
    return True


def wait_until(what, check, seconds=STEP_SECONDS):
    deadline = time.monotonic() + seconds
    while True:
        result = check()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure("nach %d s nicht erreicht: %s" % (seconds, what))
        time.sleep(0.05)


def day_value(day):
    return float((day - datetime.date(1899, 12, 30)).days)


def value_day(value):
    return datetime.date(1899, 12, 30) + datetime.timedelta(days=int(value))


xlib_loaded = []
xlib_loading = threading.Lock()


def xlib():
    """libX11, made safe for the threads of the displays before its first use."""
    with xlib_loading:
        if not xlib_loaded:
            x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
            x11.XInitThreads()
            xlib_loaded.append(x11)
    return xlib_loaded[0]


class Desktop:
    """Xvfb with openbox on a display of its own."""

    def __init__(self, work, number=None):
        # The program running on this display; settle() waits for it too.
        self.program = None
        self.env = dict(os.environ, HOME=work, XDG_CONFIG_HOME=os.path.join(work, "config"),
                        XDG_DATA_HOME=os.path.join(work, "data"), LC_ALL="C.UTF-8")
        for var in ("DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY", "XAUTHORITY"):
            self.env.pop(var, None)
        log = open(os.path.join(work, "xvfb.log"), "w")
        # Xvfb writes the display number to the pipe once it accepts clients; without a number
        # given it takes the first free one.
        read, write = os.pipe()
        args = ["Xvfb", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset",
                "-displayfd", str(write)]
        if number is not None:
            args.insert(1, ":%d" % number)
        try:
            self.xvfb = start(args, self.env, log, pass_fds=(write,))
        finally:
            os.close(write)
        number = b""
        deadline = time.monotonic() + STEP_SECONDS
        while not number.endswith(b"\n"):
            remaining = deadline - time.monotonic()
            if remaining <= 0 or not select.select([read], [], [], remaining)[0]:
                break
            chunk = os.read(read, 16)
            if not chunk:
                break
            number += chunk
        os.close(read)
        if not number.strip():
            raise Failure("Xvfb hat keine Anzeige geöffnet: " + self.log(work, "xvfb.log"))
        self.display = ":" + number.decode().strip()
        self.env["DISPLAY"] = self.display
        try:
            wait_until("Anzeige %s" % self.display, lambda: subprocess.run(
                ["xdpyinfo"], env=self.env, stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL).returncode == 0)
        except Failure as failure:
            raise Failure("Xvfb startet nicht (%s): %s" % (failure, self.log(work, "xvfb.log")))
        self.openbox = start(["openbox", "--sm-disable"], self.env,
                             open(os.path.join(work, "openbox.log"), "w"))
        try:
            wait_until("openbox", lambda: "window id" in self.run(
                "xprop", "-root", "_NET_SUPPORTING_WM_CHECK"))
        except Failure as failure:
            raise Failure("openbox startet nicht (%s): %s" %
                          (failure, self.log(work, "openbox.log")))
        # Ready once it has shown a window: before that, a program's first window may stay
        # unmapped.
        probe = start(["xmessage", "-title", "bereit", "bereit"], self.env,
                      open(os.path.join(work, "probe.log"), "w"))
        try:
            wait_until("openbox zeigt Fenster", lambda: self.windows("bereit"), STEP_SECONDS)
        except Failure:
            stop(self.openbox)
            stop(self.xvfb)
            raise
        finally:
            stop(probe)

    @staticmethod
    def log(work, name):
        with open(os.path.join(work, name), errors="replace") as f:
            return f.read().strip()[-500:] or "(keine Ausgabe)"

    def run(self, *args):
        result = subprocess.run(args, env=self.env, capture_output=True, text=True,
                                timeout=STEP_SECONDS)
        return result.stdout

    def xdotool(self, *args):
        subprocess.run(("xdotool",) + args, env=self.env, check=True, timeout=STEP_SECONDS,
                       stdout=subprocess.DEVNULL)
        self.settle()

    def settle(self, seconds=2):
        """Until the X server, the window manager and the program all wait for input, twice in
        a row: what the last input started is handled, painted and mapped. A program still busy
        after the bound is left to the checks that follow."""
        if WAITS is None:
            time.sleep(0.15)
            return
        processes = [p for p in (self.xvfb, self.openbox, self.program) if p]
        deadline = time.monotonic() + seconds
        calm = 0
        while calm < 2 and time.monotonic() < deadline:
            time.sleep(0.01)
            calm = calm + 1 if all(p.poll() is not None or waiting(p.pid)
                                   for p in processes) else 0

    def windows(self, title):
        """The visible windows with exactly this title."""
        out = self.run("xdotool", "search", "--onlyvisible", "--name", "^%s$" % title)
        return [int(w) for w in out.split()]

    def geometry(self, window):
        """Absolute x, y, width, height of a window's client area."""
        info = self.run("xwininfo", "-id", str(window))
        values = {}
        for line in info.splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                int(values["Width"]), int(values["Height"]))

    def prop(self, window, name):
        return self.run("xprop", "-id", str(window), name).strip()

    def pixels(self, x, y, width, height):
        """The screen rectangle as raw RGB bytes."""
        out = subprocess.run(["import", "-window", "root", "-crop",
                              "%dx%d+%d+%d" % (width, height, x, y), "+repage", "-depth", "8",
                              "rgb:-"],
                             env=self.env, capture_output=True, timeout=STEP_SECONDS,
                             check=True).stdout
        if len(out) != width * height * 3:
            raise Failure("Bildschirmfoto unvollständig")
        return out

    def screenshot(self, path):
        subprocess.run(["import", "-window", "root", path], env=self.env, timeout=STEP_SECONDS)

    def request_close(self, window):
        """What the window manager's close button does: _NET_CLOSE_WINDOW to the root window."""
        x11 = xlib()
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XInternAtom.restype = ctypes.c_ulong
        x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                   ctypes.c_void_p]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

        class ClientMessage(ctypes.Structure):
            _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                        ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                        ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                        ("format", ctypes.c_int), ("data", ctypes.c_long * 5),
                        ("pad", ctypes.c_long * 12)]

        dpy = x11.XOpenDisplay(self.display.encode())
        if not dpy:
            raise Failure("Anzeige für die Schließanfrage nicht erreichbar")
        event = ClientMessage()
        event.type = 33  # ClientMessage
        event.window = window
        event.message_type = x11.XInternAtom(dpy, b"_NET_CLOSE_WINDOW", 0)
        event.format = 32
        event.data[0] = 0
        event.data[1] = 2  # from a pager or taskbar, as a user's request
        # SubstructureRedirectMask | SubstructureNotifyMask
        x11.XSendEvent(dpy, x11.XDefaultRootWindow(dpy), 0, (1 << 20) | (1 << 19),
                       ctypes.byref(event))
        x11.XFlush(dpy)
        x11.XCloseDisplay(dpy)
        self.settle()


DESKTOP_ENTRY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "dist",
                             "de.morvana_net.StundixLight.desktop")


def desktop_entry_command(program):
    """The command of the Exec line of the installed .desktop file, without its field codes.
    The program is looked up on PATH, as the menu does; it must be the one under test."""
    with open(DESKTOP_ENTRY) as f:
        line = next(l for l in f if l.startswith("Exec="))
    command = [arg for arg in shlex.split(line[len("Exec="):].strip())
               if not (len(arg) == 2 and arg.startswith("%"))]
    if os.path.basename(command[0]) != os.path.basename(program):
        raise Failure("Exec-Zeile %r startet nicht %s" % (line.strip(), program))
    return command


class Program:
    """One run of the program on a database of its own, with settings of its own."""

    def __init__(self, desktop, program, newdb, work, entries=(), view=None, user=None,
                 categories=(), database=True, menu=False, now=(NOW, 1), log_rules=None,
                 account=None):
        """database=False: no database anywhere and no DBPath; the program starts on its first
        start question, and self.database is where it makes one in the user's data folder.
        menu=True: started as the desktop's menu does, from the Exec line of the installed
        .desktop file, in the home folder. now: the program's time at its first start and the
        speed of its clock, which runs on from there, also across restarts. log_rules: the
        program's QT_LOGGING_RULES, for a case that waits for a line of its log.
        account: the first day of a working-time account kept in the database, None for none."""
        self.desktop = desktop
        moment, self.speed = now
        self.began_at = moment.astimezone(datetime.timezone.utc)
        self.began = time.monotonic()
        self.work = work
        system = os.path.join(work, "etc", "Morvana-Net")
        os.makedirs(system)
        self.program = program
        self.command = desktop_entry_command(program) if menu else [os.path.abspath(program)]
        if database:
            self.prepare(newdb, os.path.join(work, "db"), entries, view, categories, account)
            with open(os.path.join(system, "Stundix Light.conf"), "w") as f:
                f.write("[General]\nDBPath=%s/\n" % os.path.dirname(self.database))
        else:
            self.database = os.path.join(work, "data", "Stundix Light", "sdx.mdb")
        config = os.path.join(work, "config")
        os.makedirs(os.path.join(config, "Morvana-Net"))
        if user:
            with open(os.path.join(config, "Morvana-Net", "Stundix Light.conf"), "w") as f:
                f.write("[General]\n" + "".join("%s=%s\n" % kv for kv in user.items()))
        runtime = os.path.join(work, "runtime")
        os.makedirs(runtime, mode=0o700)
        self.env = dict(desktop.env, HOME=work, XDG_CONFIG_HOME=config,
                        XDG_CONFIG_DIRS=os.path.join(work, "etc"),
                        XDG_DATA_HOME=os.path.join(work, "data"), XDG_RUNTIME_DIR=runtime,
                        QT_QPA_PLATFORM="xcb",
                        PATH=os.path.dirname(os.path.abspath(program)) + os.pathsep +
                        desktop.env.get("PATH", ""))
        if log_rules:
            self.env["QT_LOGGING_RULES"] = log_rules
        if database:
            self.launch()
        else:
            self.start()

    def prepare(self, newdb, folder, entries, view, categories, account):
        os.makedirs(folder)
        # Made at the program's time too: a new database opens on the current year.
        subprocess.run([newdb, folder], check=True, stdout=subprocess.DEVNULL,
                       timeout=STEP_SECONDS, env=self.at_own_time(os.environ))
        self.database = os.path.join(folder, "sdx.mdb")
        db = sqlite3.connect(self.database)
        for entry in entries:  # day, start and end hour, optionally the remarks
            day, von, bis = entry[:3]
            weekday = day.isoweekday() % 7 + 1  # 1 = Sunday
            db.execute("INSERT INTO Daten (Datum, Von, Bis, Gesamt, KW, Tag, Monat, Jahr, "
                       "Wochentag, Aufschlag, Bemerkungen) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '0,00', ?)",
                       (day_value(day), von / 24, bis / 24, (bis - von) / 24,
                        day.isocalendar()[1], day.day, day.month, day.year, weekday,
                        entry[3] if len(entry) > 3 else None))
        for category in categories:
            db.execute("INSERT INTO Kategorien (ID, Bezeichnung, Aufschlag, Visible) "
                       "VALUES (?, ?, ?, 1)", category)
        for column, value in (view or {}).items():
            db.execute("UPDATE Ansicht SET %s = ?" % column, (value,))
        if account:
            db.execute("UPDATE Arbeitszeitkonto SET Beginn = ?", (day_value(account),))
        db.commit()
        db.close()

    def now(self):
        """The program's time now, in its zone."""
        passed = datetime.timedelta(seconds=(time.monotonic() - self.began) * self.speed)
        return (self.began_at + passed).astimezone(ZONE)

    def days(self, since):
        """The program's days from the moment `since` until now: one, or two when the run
        crossed a midnight meanwhile."""
        first, last = since.date(), self.now().date()
        return {first + datetime.timedelta(days=i) for i in range((last - first).days + 1)}

    def at_own_time(self, env):
        """The environment for a process of the program's: its clock set to now(), in its
        zone. Only the wall clock is set: the program's timers keep the real pace."""
        if FAKETIME_LIBRARY is None:
            raise Failure("libfaketime fehlt (scripts/setup.sh installiert faketime)")
        return dict(env, TZ=str(ZONE), LD_PRELOAD=FAKETIME_LIBRARY,
                    FAKETIME_DONT_FAKE_MONOTONIC="1",
                    FAKETIME=self.now().strftime("@%Y-%m-%d %H:%M:%S") + " x%d" % self.speed)

    def start(self):
        """Starts the program (again), in the home folder as a menu does, at its own time."""
        # env -C: the working folder of the start, with the runner's own helper.
        self.process = start(["env", "-C", self.work] + self.command, self.at_own_time(self.env),
                             open(os.path.join(self.work, "program.log"), "a"))
        # env replaces itself with the program: the same process, watched for being idle.
        self.desktop.program = self.process

    def launch(self):
        """Starts the program (again) on this database and waits for its active main window."""
        self.start()
        self.await_main()

    def await_main(self):
        # A start is slower than a step when the machine is busy (the sanitizer build beside).
        self.main = wait_until("Hauptfenster", lambda: self.window(MAIN_TITLE), START_SECONDS)
        wait_until("Hauptfenster aktiv", lambda: self.active() == self.main, START_SECONDS)
        self.settle()
        self.origin = self.desktop.geometry(self.main)[:2]

    def rows(self, sql):
        db = sqlite3.connect(self.database)
        try:
            return db.execute(sql).fetchall()
        finally:
            db.close()

    def window(self, title):
        found = self.desktop.windows(title)
        return found[0] if found else None

    def active(self):
        out = self.desktop.run("xdotool", "getactivewindow").strip()
        return int(out) if out else None

    def click(self, x, y, button=1):
        """A click at x, y of the main window's client area; the pointer then leaves it."""
        ox, oy = self.origin
        self.desktop.xdotool("mousemove", str(ox + x), str(oy + y), "click", str(button))
        self.desktop.xdotool("mousemove", "1270", "1010")

    def key(self, *keys):
        for key in keys:
            self.desktop.xdotool("key", "--clearmodifiers", key)

    def type(self, text):
        self.desktop.xdotool("type", "--delay", "60", "--", text)  # also a leading "-"

    def main_pixels(self, x, y, width, height):
        ox, oy = self.origin
        return self.desktop.pixels(ox + x, oy + y, width, height)

    def running(self):
        return self.process.poll() is None

    def settle(self):
        self.desktop.settle()

    def close(self):
        """Closes the main window as the user does and waits for the program to end."""
        self.desktop.request_close(self.main)
        try:
            self.process.wait(timeout=STEP_SECONDS)
        except subprocess.TimeoutExpired:
            raise Failure("Programm endet nach der Schließanfrage nicht")


def expect(condition, message):
    if not condition:
        raise Failure(message)


# Client-area positions of the main window (default size 848 × 461).
LINK_1, LINK_2, LINK_3 = (50, 38), (50, 54), (50, 70)  # first, second, third menu link
LINK_4 = (50, 86)  # "Arbeitszeit" among the options
LINK_CLOCK = (50, 94)  # "Kommen" / "Gehen", apart from the entry links
CLOCK_LINK_AREA = (36, 87, 80, 16)
HEADING_OPTIONS, HEADING_HELP = (60, 227), (60, 251)
PERIOD_YEAR = (590, 53)
SETTLEMENT_TAB = (416, 23)
SETTLEMENT_YEAR = (540, 53)
ACCOUNT_TAB = (563, 23)
CLOCK_STATUS = (8, 300, 120, 20)  # "Läuft seit …" under the navigation menu's groups
# Of the help window: its tab "Suche", and where the contents or the hits are listed.
HELP_SEARCH_TAB = (140, 62)
HELP_HITS = (30, 140, 220, 120)
GRID_ROW_1 = (251, 127)
ROW_HEIGHT = 17

YEAR_VIEW = {"DeckAnzeige": 2, "DeckJahr": "2026", "AbrechAnzeige": 1, "AbrechJahr": "2026"}


def keys_in_year_field(p, field, column):
    """Home, Delete, a letter, backspace and a digit in a year field, then Tab out of it."""
    p.click(*field)
    p.key("End", "BackSpace", "Home", "Delete")
    p.type("x3")
    p.key("Tab")
    p.type("9")  # must not reach the year field any more
    p.close()
    stored = p.rows("SELECT %s FROM Ansicht" % column)[0][0]
    expect(stored == "3026", "Jahresfeld: gespeichert %r statt '3026'" % stored)


def case_period_year_keys(p):
    keys_in_year_field(p, PERIOD_YEAR, "DeckJahr")


def case_settlement_year_keys(p):
    p.click(*SETTLEMENT_TAB)
    keys_in_year_field(p, SETTLEMENT_YEAR, "AbrechJahr")


def error_boxes(p):
    return len(p.desktop.windows(MAIN_TITLE)) - 1


def case_year_context_menu(p):
    """An empty year: a context menu on the field is no leaving; Tab is, with one box."""
    p.click(*PERIOD_YEAR)
    p.key("ctrl+a", "Delete")
    p.click(PERIOD_YEAR[0], PERIOD_YEAR[1], 3)
    expect(error_boxes(p) == 0, "Kontextmenü des Jahresfelds hat die Ansicht erneuert")
    p.key("Escape")
    expect(error_boxes(p) == 0, "Schließen des Kontextmenüs hat die Ansicht erneuert")
    p.key("Tab")
    wait_until("Fehlermeldung nach Tab", lambda: error_boxes(p) == 1)
    p.settle()
    expect(error_boxes(p) == 1, "%d Fehlermeldungen statt einer" % error_boxes(p))
    p.key("Return")
    wait_until("Fehlermeldung geschlossen", lambda: error_boxes(p) == 0)
    p.settle()
    expect(error_boxes(p) == 0, "Nach dem Schließen erschien eine weitere Fehlermeldung")


def case_wheel_keeps_entry(p):
    p.click(*GRID_ROW_1)
    for _ in range(5):
        p.desktop.xdotool("mousemove", str(p.origin[0] + GRID_ROW_1[0]),
                          str(p.origin[1] + GRID_ROW_1[1] + 3 * ROW_HEIGHT), "click", "5")
    p.desktop.xdotool("mousemove", "1270", "1010")
    first = p.rows("SELECT ID FROM Daten ORDER BY Datum, Von, ID LIMIT 1")[0][0]
    p.click(*LINK_3)  # "Eintrag löschen"
    wait_until("Rückfrage", lambda: p.window("Bestätigen"))
    p.key("Return")
    wait_until("Rückfrage geschlossen", lambda: not p.window("Bestätigen"))
    left = [row[0] for row in p.rows("SELECT ID FROM Daten")]
    expect(first not in left and len(left) == 19,
           "Das Mausrad hat den aktuellen Eintrag verschoben: gelöscht %s statt %s" %
           (sorted(set(range(1, 21)) - set(left)), [first]))


def open_editor(p):
    p.click(*LINK_1)  # "Eintrag hinzufügen"
    editor = wait_until("Eintragseditor", lambda: p.window("Neuer Eintrag"))
    wait_until("Eintragseditor aktiv", lambda: p.active() == editor)
    return editor


def stored_entries(p):
    return [(value_day(d).isoformat(), round(v * 24 * 60), round(b * 24 * 60))
            for d, v, b in p.rows("SELECT Datum, Von, Bis FROM Daten ORDER BY ID")]


def case_read_only_database(p):
    """The database's folder mounted read-only: the start says the database can only be read;
    an entry typed and saved is refused with one message, the editor keeps it, and Escape
    leaves; closing stores nothing, the file is as it was."""
    folder = os.path.dirname(p.database)
    p.close()
    with open(p.database, "rb") as f:
        before = f.read()
    if os.geteuid() == 0:
        # Root writes past the permissions: a read-only bind mount.
        mounted = subprocess.run(["mount", "--bind", "-o", "ro", folder, folder],
                                 capture_output=True, text=True)
        if mounted.returncode != 0:
            raise Failure("Kein schreibgeschützter Ordner möglich (mount): " +
                          mounted.stderr.strip())
        undo = lambda: subprocess.run(["umount", folder], capture_output=True)
    else:
        os.chmod(p.database, 0o444)
        os.chmod(folder, 0o555)
        undo = lambda: (os.chmod(folder, 0o755), os.chmod(p.database, 0o644))
    try:
        p.start()
        note = wait_until("Hinweis: nur lesen", lambda: p.window("Information"))
        wait_until("Hinweis aktiv", lambda: p.active() == note)
        p.key("Return")
        p.await_main()
        editor = open_editor(p)
        p.type("04.01.2026")
        p.key("Tab")
        p.type("08:30")
        p.key("Tab")
        p.type("16:00")
        p.key("Return")  # "Speichern"
        refusal = wait_until("Meldung: nicht gespeichert",
                             lambda: p.active() not in (None, editor) and p.active())
        p.key("Return")
        wait_until("Eintragseditor wieder aktiv", lambda: p.active() == editor)
        p.key("Escape")
        wait_until("Eintragseditor geschlossen", lambda: not p.window("Neuer Eintrag"))
        p.close()
        expect(refusal != editor, "keine Meldung beim Speichern")
    finally:
        undo()
    with open(p.database, "rb") as f:
        expect(f.read() == before, "die Datei wurde verändert")
    expect(not os.path.exists(os.path.join(folder, "Sicherung")), "eine Sicherung wurde angelegt")


def case_editor_typed_dates(p):
    """Dates and times typed the German way, in the first and in a later opening; the first
    save makes the day's copy, named for the program's day."""
    began = p.now()
    for date, start in (("04.01.2026", "08:30"), ("15.02.2026", "07:45")):
        open_editor(p)
        p.type(date)
        p.key("Tab")
        p.type(start)
        p.key("Tab")
        p.type("16:00")
        p.key("Return")
        wait_until("Editor geschlossen", lambda: not p.window("Neuer Eintrag"))
    got = stored_entries(p)
    expect(got == [("2026-01-04", 510, 960), ("2026-02-15", 465, 960)],
           "gespeichert: %s" % got)
    backups = os.path.join(os.path.dirname(p.database), "Sicherung")
    copies = sorted(name for name in os.listdir(backups) if name.endswith(".mdb"))
    days = {day.isoformat() for day in p.days(began)}
    expect(copies and all(name[4:14] in days for name in copies),
           "Tageskopien %s, Tage des Laufs %s" % (copies, sorted(days)))


def case_moved_file_saved_again(p):
    """The database file deleted while an entry is typed: saving asks; Return saves the open
    database to its place again and the entry into it."""
    open_editor(p)
    p.type("04.01.2026")
    p.key("Tab")
    p.type("08:30")
    p.key("Tab")
    p.type("16:00")
    os.remove(p.database)
    p.key("Return")
    box = wait_until("Datenbankdatei verschoben", lambda: p.window("Datenbankdatei verschoben"))
    wait_until("Datenbankdatei verschoben aktiv", lambda: p.active() == box)
    expect(p.window("Neuer Eintrag"), "Editor während der Frage geschlossen")
    p.key("Return")  # "Wieder dort speichern"
    wait_until("Editor geschlossen", lambda: not p.window("Neuer Eintrag"))
    expect(os.path.exists(p.database), "sdx.mdb nicht wieder angelegt")
    got = stored_entries(p)
    expect(got == [("2026-01-04", 510, 960)], "gespeichert: %s" % got)


def case_moved_file_saved_elsewhere(p):
    """The database file deleted while an entry is typed: "Speichern unter …" and another name
    typed is refused and asked again; as sdx.mdb in another folder the entry is saved there, and
    the next start opens that file without a question."""
    rescue = os.path.join(p.work, "gerettet")
    os.makedirs(rescue)
    editor = open_editor(p)
    p.type("04.01.2026")
    p.key("Tab")
    p.type("08:30")
    p.key("Tab")
    p.type("16:00")
    os.remove(p.database)
    p.key("Return")
    box = wait_until("Datenbankdatei verschoben", lambda: p.window("Datenbankdatei verschoben"))
    wait_until("Datenbankdatei verschoben aktiv", lambda: p.active() == box)
    p.key("Tab", "space")  # "Speichern unter …"
    for name, refused in (("gerettet.mdb", True), ("sdx.mdb", False)):
        chooser = wait_until("Speichern unter", lambda: p.window("Datenbank speichern unter"))
        wait_until("Speichern unter aktiv", lambda: p.active() == chooser)
        p.key("ctrl+a")
        p.type(os.path.join(rescue, name))
        p.key("Return")
        wait_until("Speichern unter geschlossen",
                   lambda: not p.window("Datenbank speichern unter") or
                   p.active() != chooser)
        if refused:
            message = wait_until("Meldung zum Namen",
                                 lambda: p.active() not in (None, chooser, box, editor) and
                                 not p.window("Datenbank speichern unter") and p.active())
            p.key("Return")
            wait_until("Meldung geschlossen", lambda: p.active() != message)
            expect(not os.path.exists(os.path.join(rescue, name)),
                   "unter %s gespeichert" % name)
    wait_until("Editor geschlossen", lambda: not p.window("Neuer Eintrag"))
    saved = os.path.join(rescue, "sdx.mdb")
    p.database = saved
    expect(stored_entries(p) == [("2026-01-04", 510, 960)], "gespeichert: %s" % stored_entries(p))
    p.close()
    system = os.path.join(p.work, "etc", "Morvana-Net", "Stundix Light.conf")
    with open(system) as f:
        setting = f.read()
    expect("DBPath" in setting and rescue + "/" in setting, "DBPath: %r" % setting)
    p.launch()  # no question: the main window is the active one
    p.close()


def stacked_above(p, upper, lower):
    """Whether the window upper stands above lower in the window manager's stacking order."""
    ids = [int(w, 16) for w in re.findall(r"0x[0-9a-f]+",
                                          p.desktop.run("xprop", "-root",
                                                        "_NET_CLIENT_LIST_STACKING"))]
    return upper in ids and lower in ids and ids.index(upper) > ids.index(lower)


def logged_count(p, text):
    """How often the program's log holds text."""
    with open(os.path.join(p.work, "program.log"), errors="replace") as f:
        return f.read().count(text)


def case_moved_file_question_once(p):
    """The editor open, another program's window active, sdx.mdb renamed, the editor activated
    again: the question stands in front of the editor; "Abbrechen" holds on coming back again,
    the save asks once more and Return saves the open database to its place with the entry."""
    editor = open_editor(p)
    p.type("04.01.2026")
    p.key("Tab")
    p.type("08:30")
    p.key("Tab")
    p.type("16:00")
    other = start(["xmessage", "-title", "Anderes Programm", "Anderes Programm"], p.desktop.env,
                  open(os.path.join(p.work, "xmessage.log"), "w"))
    try:
        window = wait_until("anderes Fenster", lambda: p.window("Anderes Programm"))
        for _ in range(2):
            before = logged_count(p, "ApplicationInactive")
            p.desktop.xdotool("windowactivate", str(window))
            wait_until("anderes Fenster aktiv", lambda: p.active() == window)
            # Qt takes a moment before it counts the program as left, as a person's absence is.
            wait_until("Programm inaktiv",
                       lambda: logged_count(p, "ApplicationInactive") > before)
            if os.path.exists(p.database):
                os.rename(p.database, os.path.join(os.path.dirname(p.database), "umbenannt.mdb"))
                p.desktop.xdotool("windowactivate", str(editor))
                box = wait_until("Datenbankdatei verschoben",
                                 lambda: p.window("Datenbankdatei verschoben"))
                wait_until("Frage aktiv", lambda: p.active() == box)
                transient = p.desktop.prop(box, "WM_TRANSIENT_FOR")
                expect(transient.endswith("0x%x" % editor),
                       "Die Frage gehört nicht zum Editor: %s" % transient)
                expect(stacked_above(p, box, editor), "Die Frage steht hinter dem Editor")
                p.key("Escape")  # "Abbrechen"
                wait_until("Frage geschlossen", lambda: not p.window("Datenbankdatei verschoben"))
                wait_until("Editor wieder aktiv", lambda: p.active() == editor)
            else:
                # Away and back once more: the path is as it was, nothing is asked.
                p.desktop.xdotool("windowactivate", str(editor))
                wait_until("Editor aktiv", lambda: p.active() == editor)
            p.settle()
            expect(not p.window("Datenbankdatei verschoben"),
                   "Die Frage kommt nach „Abbrechen“ wieder")
    finally:
        stop(other)
    p.key("Return")  # "Speichern": a write asks again
    box = wait_until("Datenbankdatei verschoben beim Speichern",
                     lambda: p.window("Datenbankdatei verschoben"))
    wait_until("Frage aktiv", lambda: p.active() == box)
    p.key("Return")  # "Wieder dort speichern"
    wait_until("Editor geschlossen", lambda: not p.window("Neuer Eintrag"))
    got = stored_entries(p)
    expect(got == [("2026-01-04", 510, 960)], "gespeichert: %s" % got)


def case_moved_file_at_close(p):
    """An entry saved, sdx.mdb deleted, the window manager's close: asked before the program
    ends; Escape keeps it running, the next close and Return save the open database to its
    place, and the program ends."""
    open_editor(p)
    p.type("04.01.2026")
    p.key("Tab")
    p.type("08:30")
    p.key("Tab")
    p.type("16:00")
    p.key("Return")
    wait_until("Editor geschlossen", lambda: not p.window("Neuer Eintrag"))
    os.remove(p.database)
    for answer in ("Escape", "Return"):
        p.desktop.request_close(p.main)
        box = wait_until("Datenbankdatei verschoben", lambda: p.window("Datenbankdatei verschoben"))
        wait_until("Frage aktiv", lambda: p.active() == box)
        p.key(answer)
        if answer == "Escape":  # "Abbrechen"
            wait_until("Frage geschlossen", lambda: not p.window("Datenbankdatei verschoben"))
            p.settle()
            expect(p.running(), "„Abbrechen“ hat das Programm beendet")
            expect(not os.path.exists(p.database), "sdx.mdb ohne Speichern angelegt")
    try:
        p.process.wait(timeout=STEP_SECONDS)
    except subprocess.TimeoutExpired:
        raise Failure("Programm endet nach „Wieder dort speichern“ nicht")
    got = stored_entries(p)
    expect(got == [("2026-01-04", 510, 960)], "gespeichert: %s" % got)


# In the entry editor: the day digits of "Datum", the hour of "Von", right of the text of "Bis".
EDITOR_DAY, EDITOR_HOUR, EDITOR_END_RIGHT = (95, 42), (94, 66), (165, 90)


def case_editor_whole_values(p):
    """Whole values typed after a click on any section, Ctrl+A, Shift+Tab or a selection; an
    impossible value is refused with a message, an entry of no length only saved when
    confirmed."""
    for steps, stored in (
            (["Right", EDITOR_DAY, "04.01.2027", EDITOR_HOUR, "9:15", EDITOR_END_RIGHT, "1700"],
             ("2027-01-04", 555, 1020)),
            # Another day: on the same one the times would overlap the first entry.
            (["Tab", "ctrl+a", "0800", "Tab", "12:30", "shift+Tab", "shift+Tab", "5.1.2027"],
             ("2027-01-05", 480, 750)),
            # After a selection: the day is not cut to June's 30 before the month arrives, and
            # "24:00" ends the day.
            (["30.06.2026", "Home", "shift+Right", "shift+Right", "31.05.2026", "Tab", "18:00",
              "Tab", "Home", "shift+Right", "24:00"], ("2026-05-31", 1080, 0))):
        editor = open_editor(p)
        for step in steps:
            if isinstance(step, tuple):
                in_dialog(p, editor, *step)()
            elif step[0].isdigit():
                p.type(step)
            else:
                p.key(step)
        p.key("Return")
        wait_until("Editor geschlossen", lambda: not p.window("Neuer Eintrag"))
        got = stored_entries(p)[-1:]
        expect(got == [stored], "gespeichert %s statt %s" % (got, stored))
    # The refusal is an error box with the program's name, the zero length a question.
    for typed, box in (("31.02.2027", MAIN_TITLE), ("04.01.2027", "Bestätigen")):
        editor = open_editor(p)
        p.type(typed)
        p.key("Return")  # "Speichern"
        wait_until("Meldung %s" % box, lambda: p.active() not in (editor, p.main)
                   and p.active() in p.desktop.windows(box))
        p.key("Return")  # "OK", or "Nein" by default
        wait_until("Editor wieder aktiv", lambda: p.active() == editor)
        p.key("Escape")
        wait_until("Editor geschlossen", lambda: not p.window("Neuer Eintrag"))
    expect(len(stored_entries(p)) == 3, "gespeichert: %s" % stored_entries(p))


def case_question_mnemonics(p):
    """Alt+N answers a question "Nein", Alt+J "Ja": deleting an entry, an entry of no length."""
    p.click(*GRID_ROW_1)
    for key, left in (("alt+n", 1), ("alt+j", 0)):
        p.click(*LINK_3)  # "Eintrag löschen"
        question = wait_until("Rückfrage", lambda: p.window("Bestätigen"))
        wait_until("Rückfrage aktiv", lambda: p.active() == question)
        p.key(key)
        wait_until("Rückfrage geschlossen nach %s" % key, lambda: not p.window("Bestätigen"))
        p.settle()
        got = len(p.rows("SELECT ID FROM Daten"))
        expect(got == left, "nach %s: %d Einträge statt %d" % (key, got, left))
    editor = open_editor(p)
    p.type("05.03.2026")
    p.key("Return")  # "Speichern": "Die Dauer ist 0:00. Trotzdem speichern?", "Nein" by default
    question = wait_until("Rückfrage 0:00", lambda: p.window("Bestätigen"))
    wait_until("Rückfrage 0:00 aktiv", lambda: p.active() == question)
    p.key("alt+j")
    wait_until("Editor geschlossen", lambda: not p.window("Neuer Eintrag"))
    got = stored_entries(p)
    expect(got == [("2026-03-05", 0, 0)], "nach Alt+J gespeichert: %s" % got)
    expect(editor not in p.desktop.windows("Neuer Eintrag"), "Editor noch offen")


def case_editor_calendar_keys(p):
    """Alt+Down and F4 open the calendar; its arrow keys move the day."""
    for key, move in (("alt+Down", "Right"), ("F4", "Down")):
        open_editor(p)
        p.type("04.01.2026")
        p.key(key)
        p.key(move, "Return")
        p.key("Tab", "Tab")
        p.type("16:00")  # an end, so the entry has a length
        p.key("Return")
        wait_until("Editor geschlossen nach %s" % key, lambda: not p.window("Neuer Eintrag"))
    got = [entry[0] for entry in stored_entries(p)]
    expect(got == ["2026-01-05", "2026-01-11"], "Kalender: gespeichert %s" % got)


def case_editor_category_keys(p):
    """The category chosen from the keyboard: Tab to the list, Alt+Down, Down, Return."""
    open_editor(p)
    p.type("04.01.2026")
    p.key("Tab", "Tab")  # start, end
    p.type("16:00")
    p.key("Tab", "Tab", "Tab")  # surcharge, remarks, category
    p.key("alt+Down")
    p.key("Down", "Return")
    p.key("Return")
    wait_until("Editor geschlossen", lambda: not p.window("Neuer Eintrag"))
    got = p.rows("SELECT Kategorie, Aufschlag FROM Daten")
    expect(got == [(5, "10,00")], "gespeichert: %s" % got)


def case_editor_overlap_question(p):
    """An entry over a stored one: the question, No keeps it unsaved in the editor, Yes saves."""
    open_editor(p)
    p.type("02.03.2026")
    p.key("Tab")
    p.type("11:00")
    p.key("Tab")
    p.type("13:00")
    for answer, count in (("Return", 1), ("shift+Tab space", 2)):
        p.key("Return")
        question = wait_until("Rückfrage zur Überschneidung", lambda: p.window("Bestätigen"))
        wait_until("Rückfrage aktiv", lambda: p.active() == question)
        p.key(*answer.split())
        wait_until("Rückfrage geschlossen", lambda: not p.window("Bestätigen"))
        p.settle()
        got = stored_entries(p)
        expect(len(got) == count, "nach %s gespeichert: %s" % (answer, got))
    expect(got[1] == ("2026-03-02", 660, 780), "gespeichert: %s" % got)
    wait_until("Editor geschlossen", lambda: not p.window("Neuer Eintrag"))


def case_close_keeps_entry(p):
    """A close request on the main window while the editor holds an entry."""
    editor = open_editor(p)
    p.type("04.01.2026")
    p.key("Tab")
    p.type("08:30")
    p.desktop.request_close(p.main)
    expect(p.running(), "Das Programm hat sich mit offenem Editor schließen lassen")
    expect(p.window("Neuer Eintrag") == editor, "Der Editor ist nicht mehr offen")
    p.desktop.xdotool("key", "--clearmodifiers", "alt+F4")  # at the editor: its cancel
    expect(p.running(), "Alt+F4 am Editor hat das Programm beendet")
    open_editor(p)
    p.type("04.01.2026")
    p.key("Tab")
    p.type("08:30")
    p.key("Return")
    wait_until("Editor geschlossen", lambda: not p.window("Neuer Eintrag"))
    p.close()
    got = stored_entries(p)
    expect(got == [("2026-01-04", 510, 0)], "gespeichert: %s" % got)


def case_close_brings_editor_forward(p):
    """A close request on the main window while the editor holds an entry and another program
    is in front brings the editor to the front; the next asks whether to discard the entry:
    "Nein" keeps it, "Ja" ends the program with nothing saved."""
    editor = open_editor(p)
    p.type("04.01.2026")
    p.key("Tab")
    p.type("08:30")
    other = start(["xmessage", "-title", "Anderes Programm", "Ein anderes Programm"],
                  p.desktop.env, subprocess.DEVNULL)
    try:
        front = wait_until("anderes Programm", lambda: p.window("Anderes Programm"))
        p.desktop.xdotool("windowactivate", str(front))
        wait_until("anderes Programm aktiv", lambda: p.active() == front)
        p.desktop.request_close(p.main)
        wait_until("Editor vorn", lambda: p.active() == editor)
        p.settle()
        expect(not p.window("Bestätigen"), "Rückfrage schon beim ersten Schließen")
        for answer in ("Escape", "alt+n", "alt+j"):
            p.desktop.request_close(p.main)
            question = wait_until("Rückfrage Verwerfen", lambda: p.window("Bestätigen"))
            wait_until("Rückfrage aktiv", lambda: p.active() == question)
            p.key(answer)
            if answer != "alt+j":
                wait_until("Rückfrage geschlossen", lambda: not p.window("Bestätigen"))
                p.settle()
                expect(p.running() and p.window("Neuer Eintrag") == editor,
                       "Nach %s: Programm oder Editor geschlossen" % answer)
        try:
            p.process.wait(timeout=STEP_SECONDS)
        except subprocess.TimeoutExpired:
            raise Failure("Programm endet nach Ja nicht")
    finally:
        stop(other)
    expect(stored_entries(p) == [], "gespeichert: %s" % stored_entries(p))


def case_close_discards_nested_dialogs(p):
    """"Neue Kategorie" opened from the editor, both holding typed text: a close request brings
    the topmost to the front, the next asks once for both; "Ja" ends the program with neither
    the category nor the entry saved."""
    open_editor(p)
    p.type("04.01.2026")
    p.key("Tab")
    p.type("08:30")
    p.key("Tab", "Tab", "Tab", "Tab", "Tab", "space")  # to the new-category button
    new = wait_until("Neue Kategorie", lambda: p.window("Neue Kategorie"))
    wait_until("Neue Kategorie aktiv", lambda: p.active() == new)
    p.type("Messe")
    p.desktop.request_close(p.main)
    p.settle()
    expect(p.active() == new and not p.window("Bestätigen"),
           "Erstes Schließen: nicht die neue Kategorie vorn oder schon eine Rückfrage")
    p.desktop.request_close(p.main)
    question = wait_until("Rückfrage Verwerfen", lambda: p.window("Bestätigen"))
    wait_until("Rückfrage aktiv", lambda: p.active() == question)
    p.key("alt+j")
    try:
        p.process.wait(timeout=STEP_SECONDS)
    except subprocess.TimeoutExpired:
        raise Failure("Programm endet nach Ja nicht")
    names = [row[0] for row in p.rows("SELECT Bezeichnung FROM Kategorien")]
    expect(names == [] and stored_entries(p) == [],
           "gespeichert: Kategorien %s, Einträge %s" % (names, stored_entries(p)))


def case_close_keeps_master_data(p):
    """A close request on the main window while the surcharges or a new category are typed."""
    p.click(*HEADING_OPTIONS)
    p.click(*LINK_3)  # "Aufschläge"
    surcharges = wait_until("Aufschläge", lambda: p.window("Aufschläge"))
    wait_until("Aufschläge aktiv", lambda: p.active() == surcharges)
    p.key("ctrl+a")
    p.type("7,50")  # Monday
    p.desktop.request_close(p.main)
    expect(p.running() and p.window("Aufschläge") == surcharges,
           "Schließanfrage hat die offenen Aufschläge verworfen")
    p.key("Return")
    wait_until("Aufschläge gespeichert", lambda: not p.window("Aufschläge"))
    p.click(*LINK_2)  # "Kategorien"
    categories = wait_until("Kategorien", lambda: p.window("Kategorien"))
    wait_until("Kategorien aktiv", lambda: p.active() == categories)
    in_dialog(p, categories, 376, 42)()  # "Hinzufügen" at 336, 32 (81 × 20)
    new = wait_until("Neue Kategorie", lambda: p.window("Neue Kategorie"))
    wait_until("Neue Kategorie aktiv", lambda: p.active() == new)
    p.type("Messe")
    p.desktop.request_close(p.main)
    expect(p.running() and p.window("Neue Kategorie") == new,
           "Schließanfrage hat die neue Kategorie verworfen")
    p.key("Return")
    wait_until("Neue Kategorie gespeichert", lambda: not p.window("Neue Kategorie"))
    p.key("Escape")
    wait_until("Kategorien geschlossen", lambda: not p.window("Kategorien"))
    p.close()
    monday = p.rows("SELECT WT1 FROM Aufschlaege")[0][0]
    names = [row[0] for row in p.rows("SELECT Bezeichnung FROM Kategorien")]
    expect(monday == "7,50" and names == ["Messe"],
           "gespeichert: Montag %r, Kategorien %s" % (monday, names))


# Areas of the main window no secondary window covers: the navigation column, the tab strip
# with the filter bar, the left titles of the grid.
UNCOVERED = ((0, 0, 185, 300), (190, 0, 670, 68), (190, 72, 130, 16))


# Around the working-time settings, which take nearly the main window's height.
BESIDE_TALL_DIALOG = ((0, 0, 185, 300), (190, 0, 95, 455), (600, 0, 270, 455))


def main_window_looks(p, areas=UNCOVERED):
    return [p.main_pixels(*area) for area in areas]


def differences(before, after, areas=UNCOVERED):
    """Where two sets of the areas differ: per area the count and the box of changed pixels."""
    found = []
    for (x, y, width, _), old, new in zip(areas, before, after):
        changed = [i // 3 for i in range(0, len(old), 3) if old[i:i + 3] != new[i:i + 3]]
        if changed:
            xs = [x + i % width for i in changed]
            ys = [y + i // width for i in changed]
            found.append("%d Pixel in %d..%d × %d..%d" %
                         (len(changed), min(xs), max(xs), min(ys), max(ys)))
    return "; ".join(found)


def check_secondary(p, title, open_steps, heading=None, areas=UNCOVERED):
    if heading:
        p.click(*heading)
    p.settle()
    before = main_window_looks(p, areas)
    for step in open_steps:
        step()
    window = wait_until(title, lambda: p.window(title))
    wait_until(title + " aktiv", lambda: p.active() == window)
    p.settle()
    after = main_window_looks(p, areas)
    if after != before:
        shots = os.environ.get("STUNDIX_DESKTOP_SHOTS")
        if shots:
            shot = os.path.join(shots, "%s.png" % title)
            p.desktop.screenshot(shot)
        else:
            shot = "STUNDIX_DESKTOP_SHOTS=Ordner behält ein Bildschirmfoto"
        raise Failure("Hauptfenster sieht unter %r anders aus: %s (%s)" %
                      (title, differences(before, after, areas), shot))
    transient = p.desktop.prop(window, "WM_TRANSIENT_FOR")
    expect(transient.endswith("0x%x" % p.main),
           "%r ist kein Unterfenster des Hauptfensters: %s" % (title, transient))
    kind = p.desktop.prop(window, "_NET_WM_WINDOW_TYPE")
    expect("_NET_WM_WINDOW_TYPE_DIALOG" in kind, "%r ist kein Dialog: %s" % (title, kind))
    state = p.desktop.prop(window, "_NET_WM_STATE")
    expect("_NET_WM_STATE_MODAL" in state, "%r sperrt das Hauptfenster nicht: %s" % (title, state))
    expect(p.desktop.windows(MAIN_TITLE) == [p.main], "%r: Hauptfenster doppelt" % title)
    # The task switcher offers the program once: switching keeps the open window in front.
    p.key("alt+Tab")
    expect(p.active() == window, "%r: der Fensterwechsel führt an ihm vorbei" % title)
    return window


def in_dialog(p, window, x, y):
    wx, wy = p.desktop.geometry(window)[:2]
    return lambda: (p.desktop.xdotool("mousemove", str(wx + x), str(wy + y), "click", "1"),
                    p.desktop.xdotool("mousemove", "1270", "1010"))


def case_main_window_under_secondary_windows(p):
    # The focus in the grid's rows, where no comparison looks: an inactive window shows no
    # focus frame, which is no fault.
    p.click(*GRID_ROW_1)
    editor = check_secondary(p, "Neuer Eintrag", [lambda: p.click(*LINK_1)])
    # The new-category dialog over the editor: its plus button at 206, 144 (23 × 22).
    check_secondary(p, "Neue Kategorie", [in_dialog(p, editor, 217, 155)])
    p.key("Escape")
    wait_until("Editor wieder aktiv", lambda: p.active() == editor)
    p.key("Escape")
    wait_until("Hauptfenster wieder aktiv", lambda: p.active() == p.main)
    check_secondary(p, "Kategorien", [lambda: p.click(*LINK_2)], HEADING_OPTIONS)
    p.key("Escape")
    wait_until("Hauptfenster wieder aktiv", lambda: p.active() == p.main)
    check_secondary(p, "Aufschläge", [lambda: p.click(*LINK_3)])
    p.key("Escape")
    wait_until("Hauptfenster wieder aktiv", lambda: p.active() == p.main)
    check_secondary(p, "Info", [lambda: p.click(*LINK_3)], HEADING_HELP)
    p.key("Escape")
    wait_until("Hauptfenster wieder aktiv", lambda: p.active() == p.main)


def case_delete_used_category(p):
    """Ctrl+Delete on a category that entries use asks; Return deactivates it, Escape keeps it;
    an unused one is deleted after the usual question."""
    db = sqlite3.connect(p.database)
    db.execute("UPDATE Daten SET Kategorie = 3")
    db.commit()
    db.close()
    p.click(*HEADING_OPTIONS)
    p.click(*LINK_2)  # "Kategorien", its grid on the last category, "Büro"
    categories = wait_until("Kategorien", lambda: p.window("Kategorien"))
    wait_until("Kategorien aktiv", lambda: p.active() == categories)

    def ask(title):
        p.key("ctrl+Delete")
        box = wait_until(title, lambda: p.window(title))
        wait_until(title + " aktiv", lambda: p.active() == box)

    def category(id):
        return p.rows("SELECT Visible FROM Kategorien WHERE ID = %d" % id)

    ask("Bestätigen")  # "Büro", which no entry uses
    p.key("Return")
    wait_until("Büro gelöscht", lambda: category(5) == [])
    wait_until("Kategorien wieder aktiv", lambda: p.active() == categories)
    ask("Kategorie wird verwendet")  # "Schulung"
    p.key("Escape")
    wait_until("Kategorien wieder aktiv", lambda: p.active() == categories)
    expect(category(3) == [(1,)], "Abbrechen hat die Kategorie geändert: %s" % category(3))
    ask("Kategorie wird verwendet")
    p.key("Return")  # "Deaktivieren"
    wait_until("Kategorie deaktiviert", lambda: category(3) == [(0,)])
    wait_until("Kategorien wieder aktiv", lambda: p.active() == categories)
    used = p.rows("SELECT COUNT(*) FROM Daten WHERE Kategorie = 3")[0][0]
    expect(category(3) == [(0,)] and used == 3,
           "Schulung: %s, Einträge mit ihr: %d" % (category(3), used))


LINK_5 = (50, 102)  # "Sicherung wiederherstellen…" among the options


def case_restore_backup(p):
    """"Sicherung wiederherstellen…": the newest copy chosen with Return and the question
    answered with Return; the file then holds the copy, the file as it was is kept beside it
    and listed; chosen, Return on its question is "Nein" (it holds fewer entries), Tab and
    Return take the restore back."""
    folder = os.path.dirname(p.database)
    backups = os.path.join(folder, "Sicherung")
    os.makedirs(backups)
    source = sqlite3.connect(p.database)
    for name in ("sdx-2026-03-01-081530.mdb", "sdx-2026-03-02-174005.mdb"):
        copy = sqlite3.connect(os.path.join(backups, name))
        source.backup(copy)
        copy.close()
        source.execute("DELETE FROM Daten WHERE ID = (SELECT MIN(ID) FROM Daten)")
        source.commit()
    source.close()
    p.click(*HEADING_OPTIONS)
    p.click(*LINK_5)
    dialog = wait_until("Sicherung wiederherstellen",
                        lambda: p.window("Sicherung wiederherstellen"))
    wait_until("Sicherung wiederherstellen aktiv", lambda: p.active() == dialog)
    shots = os.environ.get("STUNDIX_DESKTOP_SHOTS")
    if shots:
        p.desktop.screenshot(os.path.join(shots, "restore.png"))
    p.key("Return")  # the newest copy, chosen
    question = wait_until("Bestätigen", lambda: p.window("Bestätigen"))
    wait_until("Bestätigen aktiv", lambda: p.active() == question)
    p.key("Return")  # "Ja"
    wait_until("Sicherung wiederhergestellt",
               lambda: not p.window("Sicherung wiederherstellen"))
    kept = [name for name in os.listdir(folder) if name.startswith("sdx-vor-Wiederherstellung-")]
    entries = p.rows("SELECT COUNT(*) FROM Daten")[0][0]
    expect(entries == 2 and len(kept) == 1,
           "nach der Wiederherstellung %d Einträge, aufbewahrt: %s" % (entries, kept))
    before = sqlite3.connect(os.path.join(folder, kept[0]))
    left = before.execute("SELECT COUNT(*) FROM Daten").fetchone()[0]
    before.close()
    expect(left == 1, "die aufbewahrte Datei hat %d Einträge" % left)

    # The step taken back: the state before the restore stands last in the list. It holds
    # fewer entries than the file now, so Return answers "Nein" and nothing changes.
    p.click(*LINK_5)
    dialog = wait_until("Sicherung wiederherstellen, erneut",
                        lambda: p.window("Sicherung wiederherstellen"))
    wait_until("Sicherung wiederherstellen aktiv", lambda: p.active() == dialog)
    p.key("End")
    if shots:
        p.desktop.screenshot(os.path.join(shots, "restore-undo.png"))
    p.key("Return")
    question = wait_until("Bestätigen", lambda: p.window("Bestätigen"))
    wait_until("Bestätigen aktiv", lambda: p.active() == question)
    p.key("Return")  # "Nein", the default
    wait_until("Rückfrage geschlossen", lambda: not p.window("Bestätigen"))
    expect(p.rows("SELECT COUNT(*) FROM Daten")[0][0] == 2 and p.window("Sicherung wiederherstellen"),
           "Return auf der Rückfrage: %d Einträge, Fenster %r" %
           (p.rows("SELECT COUNT(*) FROM Daten")[0][0], p.window("Sicherung wiederherstellen")))
    p.key("Return")
    question = wait_until("Bestätigen, erneut", lambda: p.window("Bestätigen"))
    wait_until("Bestätigen aktiv", lambda: p.active() == question)
    p.key("Tab")  # to "Ja"
    p.key("Return")
    wait_until("Stand zurückgeholt", lambda: not p.window("Sicherung wiederherstellen"))
    kept = [name for name in os.listdir(folder) if name.startswith("sdx-vor-Wiederherstellung-")]
    entries = p.rows("SELECT COUNT(*) FROM Daten")[0][0]
    expect(entries == 1 and len(kept) == 2,
           "nach dem Zurückholen %d Einträge, aufbewahrt: %s" % (entries, kept))


def running_clock(p):
    return p.rows("SELECT Beginn FROM Stempeluhr")


def case_clock_across_restart(p):
    """"Kommen", the program closed and started again, "Gehen": one entry, nothing left running."""
    began = p.now()
    idle = p.main_pixels(*CLOCK_STATUS)
    kommen = p.main_pixels(*CLOCK_LINK_AREA)
    p.click(*LINK_CLOCK)  # "Kommen"
    (beginn,), = wait_until("laufende Zeiterfassung gespeichert", lambda: running_clock(p))
    wait_until("\"Läuft seit …\" angezeigt", lambda: p.main_pixels(*CLOCK_STATUS) != idle)
    wait_until("Verweis \"Gehen\"", lambda: p.main_pixels(*CLOCK_LINK_AREA) != kommen)
    p.close()
    expect(running_clock(p) == [(beginn,)] and not p.rows("SELECT ID FROM Daten"),
           "nach dem Beenden: Stempeluhr %s, Daten %s" %
           (running_clock(p), p.rows("SELECT ID FROM Daten")))
    p.launch()
    expect(p.main_pixels(*CLOCK_STATUS) != idle,
           "Nach dem Neustart fehlt \"Läuft seit …\"")
    p.key("ctrl+k")  # "Gehen"
    # Still in the minute of "Kommen": asked whether to save an entry of no length; "Ja".
    wait_until("Zeiterfassung beendet oder Rückfrage",
               lambda: not running_clock(p) or p.window("Bestätigen.*"))
    if p.window("Bestätigen.*"):
        p.key("shift+Tab", "space")
    wait_until("Zeiterfassung beendet", lambda: not running_clock(p))
    wait_until("\"Läuft seit …\" verschwunden", lambda: p.main_pixels(*CLOCK_STATUS) == idle)
    wait_until("Verweis \"Kommen\"", lambda: p.main_pixels(*CLOCK_LINK_AREA) == kommen)
    got = p.rows("SELECT Datum, Von, Bis FROM Daten")
    expect(len(got) == 1, "%d Einträge statt einem: %s" % (len(got), got))
    datum, von, bis = got[0]
    day = value_day(datum)
    expect(day == value_day(beginn) and day in p.days(began),
           "Eintrag am %s, begonnen am %s, Tage des Laufs %s" %
           (day, value_day(beginn), sorted(p.days(began))))
    # Ended after midnight, it ends on the next day; across the change to summer time the
    # wall clock skips an hour.
    start = round((beginn - int(beginn)) * 24 * 60)
    length = (round(bis * 24 * 60) - start) % (24 * 60)
    expect(round(von * 24 * 60) == start and length <= 75,
           "Eintrag von %d bis %d Minuten statt ab %d" %
           (round(von * 24 * 60), round(bis * 24 * 60), start))


def start_on_question(p, title):
    """Starts the program again and waits for the question it asks at the start, active."""
    p.start()
    box = wait_until(title, lambda: p.window(title))
    wait_until(title + " aktiv", lambda: p.active() == box)
    return box


def case_clock_day_old_in_editor(p):
    """A clock running for two days, "Im Eintragsfenster öffnen" at the start: the editor holds
    the entry unsaved; "Abbrechen" writes nothing and the clock runs on, "Speichern" at the next
    start books it and ends the clock."""
    p.close()
    began = p.now() - datetime.timedelta(days=2)
    beginn = day_value(began.date()) + (15 * 60 + 10) / (24 * 60)
    db = sqlite3.connect(p.database)
    db.execute("INSERT INTO Stempeluhr (ID, Beginn, Aufschlag) VALUES (1, ?, '0,00')", (beginn,))
    db.commit()
    db.close()
    for save in (False, True):
        start_on_question(p, "Zeiterfassung")
        p.key("Return")  # "Im Eintragsfenster öffnen", the default
        editor = wait_until("Eintragseditor", lambda: p.window("Neuer Eintrag"))
        wait_until("Eintragseditor aktiv", lambda: p.active() == editor)
        p.settle()
        expect(not p.rows("SELECT ID FROM Daten") and running_clock(p) == [(beginn,)],
               "Schon beim Öffnen geschrieben: Daten %s, Stempeluhr %s" %
               (p.rows("SELECT ID FROM Daten"), running_clock(p)))
        if not save:
            p.key("Escape")  # "Abbrechen"
            wait_until("Editor geschlossen", lambda: not p.window("Neuer Eintrag"))
            p.settle()
            expect(not p.rows("SELECT ID FROM Daten") and running_clock(p) == [(beginn,)],
                   "Nach \"Abbrechen\": Daten %s, Stempeluhr %s" %
                   (p.rows("SELECT ID FROM Daten"), running_clock(p)))
            p.main = wait_until("Hauptfenster", lambda: p.window(MAIN_TITLE))
            p.close()
            continue
        p.key("Return")  # "Speichern"
        wait_until("Eintrag gespeichert", lambda: p.rows("SELECT ID FROM Daten"))
        wait_until("Zeiterfassung beendet", lambda: not running_clock(p))
        got = stored_entries(p)
        expect(len(got) == 1 and got[0][:2] == (began.date().isoformat(), 15 * 60 + 10),
               "gespeichert: %s" % got)


CATEGORY_ROW_1 = (60, 48)  # the first category's name in the grid of "Kategorien"


def case_categories_rename_and_delete(p):
    """Keys typed on a category rename nothing; F2, a new name and Return write it at once, so
    a logout right after "Schließen" keeps it; Entf deletes after the question, Escape keeps."""
    p.click(*HEADING_OPTIONS)
    p.click(*LINK_2)  # "Kategorien"
    categories = wait_until("Kategorien", lambda: p.window("Kategorien"))
    wait_until("Kategorien aktiv", lambda: p.active() == categories)

    def names():
        return [name for name, in p.rows("SELECT Bezeichnung FROM Kategorien ORDER BY ID")]

    p.key("Home", "ctrl+Home")
    p.type("2026")
    p.settle()
    expect(names() == ["Büro", "Nacht"], "Getippte Tasten haben umbenannt: %s" % names())
    p.key("Escape")  # closes a cell editor, had one opened
    p.settle()
    if not p.window("Kategorien"):
        p.click(*HEADING_OPTIONS)
        p.click(*LINK_2)
        categories = wait_until("Kategorien", lambda: p.window("Kategorien"))
    wait_until("Kategorien aktiv", lambda: p.active() == categories)
    p.key("ctrl+Home", "F2", "ctrl+a")
    p.type("Werk")
    p.key("Return")
    wait_until("Umbenennung in der Datei", lambda: names() == ["Werk", "Nacht"])

    p.key("Delete")  # Entf on "Werk", which no entry uses
    box = wait_until("Bestätigen", lambda: p.window("Bestätigen"))
    wait_until("Bestätigen aktiv", lambda: p.active() == box)
    p.key("Escape")
    wait_until("Kategorien wieder aktiv", lambda: p.active() == categories)
    expect(names() == ["Werk", "Nacht"], "Escape hat gelöscht: %s" % names())
    p.key("Delete")
    box = wait_until("Bestätigen", lambda: p.window("Bestätigen"))
    wait_until("Bestätigen aktiv", lambda: p.active() == box)
    p.key("Return")
    wait_until("Werk gelöscht", lambda: names() == ["Nacht"])

    # A rename typed, then "Schließen" (Escape leaves the cell; the second one closes), then
    # the logout: in the file.
    wait_until("Kategorien wieder aktiv", lambda: p.active() == categories)
    p.key("ctrl+Home", "F2", "ctrl+a")
    p.type("Spät")
    p.key("Tab")
    wait_until("Umbenennung beim Verlassen der Zelle", lambda: names() == ["Spät"])
    p.key("Escape")
    wait_until("Kategorien geschlossen", lambda: not p.window("Kategorien"))
    p.process.send_signal(signal.SIGTERM)
    p.process.wait(timeout=STEP_SECONDS)
    expect(names() == ["Spät"], "Nach dem Abmelden: %s" % names())


def case_logout_keeps_draft(p):
    """SIGTERM with an entry typed into the editor: the program ends as "Programm beenden"
    does (the window's place stored), nothing is saved, and the next start offers the entry;
    "Öffnen" and "Speichern" store it."""
    open_editor(p)
    p.type("04.01.2026")
    p.key("Tab")
    p.type("08:30")
    p.key("Tab")
    p.type("12:00")
    p.settle()
    p.process.send_signal(signal.SIGTERM)
    try:
        code = p.process.wait(timeout=STEP_SECONDS)
    except subprocess.TimeoutExpired:
        raise Failure("Das Programm endet auf SIGTERM nicht")
    expect(code == 0, "Ende mit %s statt 0" % code)
    expect(not p.rows("SELECT ID FROM Daten"), "Der Entwurf wurde gespeichert")
    settings = user_settings(p)
    expect("WIDTH" in settings and "[Entwurf]" in settings,
           "Einstellungen nach SIGTERM: %s" % settings)
    start_on_question(p, "Nicht gespeicherter Eintrag")
    p.key("Return")  # "Öffnen"
    editor = wait_until("Eintragseditor", lambda: p.window("Neuer Eintrag"))
    wait_until("Eintragseditor aktiv", lambda: p.active() == editor)
    p.key("Return")  # "Speichern"
    wait_until("Eintrag gespeichert", lambda: p.rows("SELECT ID FROM Daten"))
    got = stored_entries(p)
    expect(got == [("2026-01-04", 510, 720)], "gespeichert: %s" % got)
    expect("[Entwurf]" not in user_settings(p), "Der Entwurf blieb nach dem Öffnen stehen")


# The account page: its first grid row, its sum bar, the remaining vacation in its filter bar.
ACCOUNT_ROW_1 = (201, 93, 640, 16)
ACCOUNT_SUM_BAR = (201, 434, 673, 18)
ACCOUNT_VACATION = (722, 44, 150, 18)
ACCOUNT_YEAR = (512, 53)
DAYS_OFF_BUTTON = (662, 53)


def type_year(p, field, year):
    p.click(*field)
    p.key("ctrl+a")
    p.type(year)
    p.key("Tab")


def case_clock_in_two_programs(p):
    """Two programs on one file: "Kommen" in the first; activating the second (through the
    window manager) shows "Gehen" and "Läuft seit …" at once; "Gehen" there, and the first
    shows "Kommen" again when it is activated."""
    first = p.main
    log = open(os.path.join(p.work, "program-2.log"), "a")
    second_process = start(["env", "-C", p.work] + p.command, p.at_own_time(p.env), log)
    second = wait_until("zweites Hauptfenster", lambda: next(
        (w for w in p.desktop.windows(MAIN_TITLE) if w != first), None))
    p.desktop.program = second_process
    wait_until("zweites Hauptfenster aktiv", lambda: p.active() == second)
    # Beside the first, so that both can be seen and clicked.
    p.desktop.xdotool("windowmove", "--sync", str(second), "420", "420")
    p.desktop.settle()

    def link(window):
        x, y = p.desktop.geometry(window)[:2]
        return p.desktop.pixels(x + CLOCK_LINK_AREA[0], y + CLOCK_LINK_AREA[1],
                                *CLOCK_LINK_AREA[2:])

    def status(window):
        x, y = p.desktop.geometry(window)[:2]
        return p.desktop.pixels(x + CLOCK_STATUS[0], y + CLOCK_STATUS[1], *CLOCK_STATUS[2:])

    kommen, idle = link(second), status(second)
    p.desktop.program = p.process
    p.desktop.xdotool("windowactivate", "--sync", str(first))
    wait_until("erstes Hauptfenster aktiv", lambda: p.active() == first)
    p.key("ctrl+k")  # "Kommen" in the first
    wait_until("laufende Zeiterfassung gespeichert", lambda: running_clock(p))
    gehen = wait_until("\"Gehen\" im ersten", lambda: link(first) != kommen and link(first))

    p.desktop.program = second_process
    p.desktop.xdotool("windowactivate", "--sync", str(second))
    wait_until("zweites Hauptfenster aktiv", lambda: p.active() == second)
    # Looked at once, not at the next full minute.
    expect(link(second) == gehen and status(second) != idle,
           "Das zweite Programm zeigt nach dem Aktivieren nicht \"Gehen\" und \"Läuft seit …\"")
    p.key("ctrl+k")  # "Gehen" there
    wait_until("Zeiterfassung beendet oder Rückfrage",
               lambda: not running_clock(p) or p.window("Bestätigen"))
    if p.window("Bestätigen"):  # still the minute of "Kommen": saved all the same
        p.key("Tab", "Return")
        wait_until("Zeiterfassung beendet", lambda: not running_clock(p))

    p.desktop.program = p.process
    p.desktop.xdotool("windowactivate", "--sync", str(first))
    wait_until("erstes Hauptfenster aktiv", lambda: p.active() == first)
    expect(link(first) == kommen and status(first) == idle,
           "Das erste Programm zeigt nach dem Aktivieren nicht wieder \"Kommen\"")
    stop(second_process)


def case_account_settings_dialog(p):
    """The settings typed into the dialog are stored, and the account page then shows them."""
    p.click(*ACCOUNT_TAB)
    type_year(p, ACCOUNT_YEAR, "2026")
    # The focus into the empty grid, under the dialog: the focus look of a menu entry goes when
    # the window is inactive, which is no fault.
    p.click(400, 150)
    empty = [p.main_pixels(*area) for area in (ACCOUNT_ROW_1, ACCOUNT_SUM_BAR)]
    check_secondary(p, "Arbeitszeit", [lambda: p.click(*LINK_4)], HEADING_OPTIONS,
                    BESIDE_TALL_DIALOG)
    p.key("space", "Tab")  # "Konto führen ab:" ticked, on to its day
    p.type("02.03.2026")
    p.key("Tab")
    p.type("-4:15")  # opening balance
    p.key("Tab", "Tab", "Tab", "Tab", "Tab")  # state, surcharge, vacation, targets, Monday
    p.type("7:30")
    p.key("Return")
    wait_until("Arbeitszeit gespeichert", lambda: not p.window("Arbeitszeit"))
    got = p.rows("SELECT Beginn, Anfangssaldo FROM Arbeitszeitkonto")
    targets = [tuple(round(h * 24 * 60) for h in row)
               for row in p.rows("SELECT GueltigAb, WT1, WT2, WT0 FROM Sollzeiten")]
    expect(len(got) == 1 and value_day(got[0][0]) == datetime.date(2026, 3, 2) and
           round(got[0][1] * 24 * 60) == -255 and targets == [(0, 450, 480, 0)],
           "gespeichert: Konto %s, Sollzeiten (Minuten) %s" % (got, targets))
    for area, old, what in zip((ACCOUNT_ROW_1, ACCOUNT_SUM_BAR), empty, ("Zeilen", "Saldo")):
        wait_until("Arbeitszeitkonto zeigt %s" % what, lambda: p.main_pixels(*area) != old)
    # An entry saved from the page (Ctrl+N) shows in its rows at once.
    row = p.main_pixels(*ACCOUNT_ROW_1)
    p.key("ctrl+n")
    editor = wait_until("Eintragseditor", lambda: p.window("Neuer Eintrag"))
    wait_until("Eintragseditor aktiv", lambda: p.active() == editor)
    p.type("02.03.2026")
    p.key("Tab")
    p.type("08:00")
    p.key("Tab")
    p.type("16:00")
    p.key("Return")
    wait_until("Editor geschlossen", lambda: not p.window("Neuer Eintrag"))
    wait_until("Arbeitszeitkonto zeigt den Eintrag", lambda: p.main_pixels(*ACCOUNT_ROW_1) != row)
    # A typed year applies when the field is left.
    vacation = p.main_pixels(*ACCOUNT_VACATION)
    type_year(p, ACCOUNT_YEAR, "2025")
    wait_until("Resturlaub des getippten Jahres",
               lambda: p.main_pixels(*ACCOUNT_VACATION) != vacation)


def open_days_off(p):
    p.click(*DAYS_OFF_BUTTON)
    window = wait_until("Abwesenheiten", lambda: p.window("Abwesenheiten"))
    wait_until("Abwesenheiten aktiv", lambda: p.active() == window)
    return window


def case_days_off_dialog(p):
    """Two ranges typed in two openings of the days-off dialog, the second one sick days."""
    year = 2026
    p.click(*ACCOUNT_TAB)
    type_year(p, ACCOUNT_YEAR, str(year))
    vacation = p.main_pixels(*ACCOUNT_VACATION)
    for first, last, kind_keys in (("09.03.", "13.03.", ()), ("23.03.", "24.03.", ("Down",))):
        window = open_days_off(p)
        if kind_keys:
            in_dialog(p, window, 80, 42)()  # on the month of "Von": the whole date all the same
        p.type(first + str(year))
        p.key("Tab")
        p.type(last + str(year))
        p.key("Tab", *kind_keys)
        p.key("Return")  # "Eintragen"
        wait_until("Abwesenheit eingetragen", lambda: len(p.rows(
            "SELECT ID FROM Abwesenheiten")) == (2 if kind_keys else 1))
        p.key("Escape")
        wait_until("Abwesenheiten geschlossen", lambda: not p.window("Abwesenheiten"))
    got = [(value_day(b).isoformat(), value_day(e).isoformat(), art)
           for b, e, art in p.rows("SELECT Beginn, Ende, Art FROM Abwesenheiten ORDER BY ID")]
    expect(got == [("%d-03-09" % year, "%d-03-13" % year, 1),
                   ("%d-03-23" % year, "%d-03-24" % year, 2)], "gespeichert: %s" % got)
    wait_until("Resturlaub verringert", lambda: p.main_pixels(*ACCOUNT_VACATION) != vacation)
    # One Tab per date field, from whatever part of it: three from the month of "Von" reach
    # "Eintragen", and Space enters today there, of the kind chosen last ("Krank"); the dialog
    # stays open.
    opened = p.now()
    window = open_days_off(p)
    in_dialog(p, window, 80, 42)()
    p.key("Tab", "Tab", "Tab", "space")
    wait_until("Abwesenheit mit Leertaste eingetragen",
               lambda: len(p.rows("SELECT ID FROM Abwesenheiten")) == 3)
    expect(p.window("Abwesenheiten"), "Leertaste schloss „Abwesenheiten“")
    last = [(value_day(b), value_day(e), art) for b, e, art in
            p.rows("SELECT Beginn, Ende, Art FROM Abwesenheiten ORDER BY ID DESC LIMIT 1")]
    expect(len(last) == 1 and last[0][0] == last[0][1] and last[0][0] in p.days(opened) and
           last[0][2] == 2, "eingetragen: %s" % last)
    p.key("Escape")
    wait_until("Abwesenheiten geschlossen", lambda: not p.window("Abwesenheiten"))


def case_days_off_over_work(p):
    """Urlaub typed over two days that hold work: the question names them; Return ("Nein", the
    default) and Escape enter nothing, Tab and Return enter it."""
    p.click(*ACCOUNT_TAB)
    type_year(p, ACCOUNT_YEAR, "2026")
    window = open_days_off(p)
    p.type("09.03.2026")
    p.key("Tab")
    p.type("13.03.2026")
    p.key("Tab")
    for answer in (["Return"], ["Escape"], ["Tab", "Return"]):
        p.key("Return")  # "Eintragen"
        question = wait_until("Rückfrage zu den Tagen mit Arbeit", lambda: p.window("Bestätigen"))
        wait_until("Rückfrage aktiv", lambda: p.active() == question)
        p.key(*answer)
        wait_until("Rückfrage beantwortet", lambda: not p.window("Bestätigen"))
        wait_until("Abwesenheiten wieder aktiv", lambda: p.active() == window)
        stored = len(p.rows("SELECT ID FROM Abwesenheiten"))
        expect(stored == (1 if answer[0] == "Tab" else 0),
               "nach %s: %d Abwesenheiten gespeichert" % ("+".join(answer), stored))
    p.key("Escape")
    wait_until("Abwesenheiten geschlossen", lambda: not p.window("Abwesenheiten"))


def help_window(p):
    found = p.desktop.windows("Hilfe.*")
    return found[0] if found else None


def case_help_window(p):
    """F1 on the account page opens the program's own help on that page; its full-text search
    finds "Aufschlag"; it closes."""
    p.click(*ACCOUNT_TAB)
    p.key("F1")
    window = wait_until("Hilfefenster", lambda: help_window(p))
    wait_until("Hilfefenster aktiv", lambda: p.active() == window)
    p.settle()
    opened = p.desktop.prop(window, "WM_NAME")
    expect("Hilfe: Arbeitszeitkonto" in opened, "F1 öffnet die falsche Seite: %s" % opened)
    wx, wy = p.desktop.geometry(window)[:2]

    def hits():
        return p.desktop.pixels(wx + HELP_HITS[0], wy + HELP_HITS[1], *HELP_HITS[2:])

    contents = hits()
    p.desktop.xdotool("mousemove", str(wx + HELP_SEARCH_TAB[0]), str(wy + HELP_SEARCH_TAB[1]),
                      "click", "1")
    wait_until("Reiter \"Suche\"", lambda: hits() != contents)
    empty = hits()
    p.type("Aufschlag")
    p.key("Return")
    wait_until("Suchergebnisse", lambda: hits() != empty)
    # The first hit opened from the keyboard: the window shows that page.
    p.key("Tab", "Tab", "Home", "Return")
    wait_until("Fundstelle geöffnet", lambda: p.desktop.prop(window, "WM_NAME") != opened)
    title = p.desktop.prop(window, "WM_NAME")
    expect("Hilfe: " in title, "Fundstelle ohne Seitentitel: %s" % title)
    p.desktop.request_close(window)
    wait_until("Hilfefenster geschlossen", lambda: not help_window(p))
    expect(p.running(), "Das Schließen der Hilfe hat das Programm beendet")
    wait_until("Hauptfenster wieder aktiv", lambda: p.active() == p.main)
    # Escape and Ctrl+W close it as well, wherever the focus is in it.
    for keys in (("Escape",), ("ctrl+w",)):
        p.key("F1")
        window = wait_until("Hilfefenster", lambda: help_window(p))
        wait_until("Hilfefenster aktiv", lambda: p.active() == window)
        p.key(*keys)
        wait_until("Hilfefenster mit %s geschlossen" % keys[0], lambda: not help_window(p))
        wait_until("Hauptfenster wieder aktiv", lambda: p.active() == p.main)


def case_list_keys(p):
    """Return, Delete, Ctrl+N and Tab in the period list, as a keyboard user meets them."""
    p.click(*GRID_ROW_1)
    p.key("Return")
    editor = wait_until("Editor nach Return", lambda: p.window("Neuer Eintrag"))
    wait_until("Editor aktiv", lambda: p.active() == editor)
    p.key("Escape")
    wait_until("Editor geschlossen", lambda: not p.window("Neuer Eintrag"))
    wait_until("Hauptfenster aktiv", lambda: p.active() == p.main)
    # Ctrl+Tab leaves the list: Return then opens nothing.
    p.key("ctrl+Tab", "Return")
    p.settle()
    expect(not p.window("Neuer Eintrag"), "Strg+Tab verlässt die Liste nicht")
    p.key("ctrl+n")
    editor = wait_until("Editor nach Strg+N", lambda: p.window("Neuer Eintrag"))
    wait_until("Editor aktiv", lambda: p.active() == editor)
    p.key("Escape")
    wait_until("Editor geschlossen", lambda: not p.window("Neuer Eintrag"))
    expect(len(p.rows("SELECT ID FROM Daten")) == 3, "Ein Eintrag kam hinzu oder ging verloren")
    # Delete on the chosen row asks, then deletes it.
    p.click(*GRID_ROW_1)
    first = p.rows("SELECT ID FROM Daten ORDER BY Datum, Von, ID LIMIT 1")[0][0]
    p.key("Delete")
    wait_until("Rückfrage", lambda: p.window("Bestätigen"))
    p.key("Return")
    wait_until("Gelöscht", lambda: first not in [r[0] for r in p.rows("SELECT ID FROM Daten")])
    # Tab past the last cell of the last row leaves the list too.
    p.click(GRID_ROW_1[0], GRID_ROW_1[1] + ROW_HEIGHT)
    p.key("End")
    p.key(*["Tab"] * 12)
    p.key("Return")
    p.settle()
    expect(not p.window("Neuer Eintrag") and p.active() == p.main,
           "Tab verlässt die Liste nicht: Return öffnete den Editor")


# The view tabs on the strip (client area): left edge and width; each is 20 pixels high from 13.
VIEW_TABS = [(205, 129), (336, 161), (499, 129), (630, 80)]
TAB_TOP = 13


def tab_pixel(p, index, dy=6):
    """The colour of a view tab left of its caption: orange while its page is shown."""
    left, _ = VIEW_TABS[index]
    return tuple(p.main_pixels(left + 6, TAB_TOP + dy, 1, 1))


def is_orange(rgb):
    return rgb[0] > 200 and 90 < rgb[1] < 235 and rgb[2] < 200


def shown_tabs(p):
    return [i for i in range(len(VIEW_TABS)) if is_orange(tab_pixel(p, i))]


def wait_for_page(p, index, how):
    wait_until("Seite %d nach %s" % (index, how), lambda: shown_tabs(p) == [index])


def focused_tabs(p):
    """The tabs that show the keyboard focus: a solid line in the caption's white along the top,
    three pixels in (a dotted line is white at most at every other pixel)."""
    focused = []
    for i, (left, width) in enumerate(VIEW_TABS):
        band = p.main_pixels(left + 8, TAB_TOP + 2, width - 16, 3)
        rows = [band[r * (width - 16) * 3:(r + 1) * (width - 16) * 3] for r in range(3)]
        if any(sum(1 for k in range(0, len(row), 3) if min(row[k:k + 3]) > 220) >
               0.9 * (width - 16) for row in rows):
            focused.append(i)
    return focused


def case_page_tab_keys(p):
    """Pages by keyboard as in a tab widget: Ctrl+Tab, Ctrl+PgDown/PgUp, and on the tab strip,
    one stop of the Tab key, the arrow keys, Home and End; the pointer over a tab lightens it,
    only the page shown is orange."""
    wait_for_page(p, 0, "dem Start")
    p.click(*PERIOD_YEAR)  # a field that leaves Ctrl+Tab to the window
    p.key("ctrl+Tab")
    wait_for_page(p, 1, "Strg+Tab")
    p.key("ctrl+Next")
    wait_for_page(p, 2, "Strg+Bild ab")
    p.key("ctrl+Prior")
    wait_for_page(p, 1, "Strg+Bild auf")
    p.key("ctrl+shift+Tab")
    wait_for_page(p, 0, "Strg+Umschalt+Tab")
    # Before the first page comes the last, and after it the first again.
    p.key("ctrl+Prior")
    wait_until("letzte Seite nach Strg+Bild auf", lambda: 0 not in shown_tabs(p))
    p.key("ctrl+Next")
    wait_for_page(p, 0, "Strg+Bild ab von der letzten")
    # Backwards from the page's first fields the Tab key reaches the tab of the page shown,
    # and only it; its focus is a solid frame.
    p.click(*PERIOD_YEAR)
    for _ in range(8):
        if focused_tabs(p):
            break
        p.key("shift+Tab")
    shots = os.environ.get("STUNDIX_DESKTOP_SHOTS")
    if shots:
        p.desktop.screenshot(os.path.join(shots, "tab-focus.png"))
    expect(focused_tabs(p) == [0], "Fokus auf den Reitern %s statt [0]" % focused_tabs(p))
    p.key("shift+Tab")
    expect(focused_tabs(p) == [], "Umschalt+Tab bleibt auf dem Reiterstreifen: %s" %
           focused_tabs(p))
    p.key("Tab")
    expect(focused_tabs(p) == [0], "Tab kommt auf %s statt auf den gezeigten Reiter" %
           focused_tabs(p))
    p.key("Right")
    wait_for_page(p, 1, "Pfeil rechts")
    expect(focused_tabs(p) == [1], "Fokus %s folgt dem Reiter nicht" % focused_tabs(p))
    p.key("End")
    wait_until("letzte Seite nach Ende", lambda: 0 not in shown_tabs(p) and
               1 not in shown_tabs(p))
    p.key("Home")
    wait_for_page(p, 0, "Pos1")
    p.key("Left")  # no wrapping at the ends
    p.settle()
    expect(shown_tabs(p) == [0], "Pfeil links vom ersten Reiter: Seiten %s" % shown_tabs(p))
    p.key("Tab")
    expect(focused_tabs(p) == [], "Tab bleibt auf dem Reiterstreifen: %s" % focused_tabs(p))
    # The pointer on another tab: lighter, not orange.
    before = tab_pixel(p, 1)
    ox, oy = p.origin
    left, width = VIEW_TABS[1]
    p.desktop.xdotool("mousemove", str(ox + left + width // 2), str(oy + TAB_TOP + 10))
    wait_until("Reiter unter dem Zeiger heller", lambda: tab_pixel(p, 1) != before)
    if shots:
        p.desktop.screenshot(os.path.join(shots, "tab-hover.png"))
    expect(shown_tabs(p) == [0], "unter dem Zeiger orange wie der gewählte: %s (%s)" %
           (shown_tabs(p), tab_pixel(p, 1)))
    p.desktop.xdotool("mousemove", "1270", "1010")


PERIOD_SEARCH = (359, 80)
GESAMT_TITLE = (766, 110)
GESAMT_TITLE_AREA = (718, 103, 98, 15)
GRID_ROW_3_AREA = (202, 126 + 2 * ROW_HEIGHT, 600, ROW_HEIGHT - 2)


def user_settings(p):
    with open(os.path.join(p.work, "config", "Morvana-Net", "Stundix Light.conf")) as f:
        return f.read()


def case_search_and_sort(p):
    """A word typed into the search: the list and its sum follow; two clicks on the duration's
    title sort it downwards, and so it is after a restart."""
    row_3 = p.main_pixels(*GRID_ROW_3_AREA)
    title = p.main_pixels(*GESAMT_TITLE_AREA)
    p.click(*PERIOD_SEARCH)
    p.type("BRUCKE")  # "Brücke" in any case, the umlaut as its plain letter
    wait_until("Liste nach der Suche gekürzt", lambda: p.main_pixels(*GRID_ROW_3_AREA) != row_3)
    wait_until("Summe im Spaltentitel geändert",
               lambda: p.main_pixels(*GESAMT_TITLE_AREA) != title)
    p.key("ctrl+a", "Delete")
    wait_until("Alle Einträge wieder da", lambda: p.main_pixels(*GRID_ROW_3_AREA) == row_3)
    wait_until("Summe wieder die aller", lambda: p.main_pixels(*GESAMT_TITLE_AREA) == title)
    p.click(*GESAMT_TITLE)
    wait_until("Sortiermarke", lambda: p.main_pixels(*GESAMT_TITLE_AREA) != title)
    upwards = p.main_pixels(*GESAMT_TITLE_AREA)
    p.click(*GESAMT_TITLE)
    wait_until("Sortierung umgekehrt", lambda: p.main_pixels(*GESAMT_TITLE_AREA) != upwards)
    downwards = p.main_pixels(*GESAMT_TITLE_AREA)
    p.close()
    stored = user_settings(p)
    group = stored.partition("[Deckblatt]")[2].replace('"', "")
    expect("Sortierung=GesBez" in group and "Absteigend=1" in group,
           "Sortierung nicht gespeichert: %r" % stored)
    p.launch()
    wait_until("Sortiermarke nach dem Neustart",
               lambda: p.main_pixels(*GESAMT_TITLE_AREA) == downwards)
    # The first row is now the longest entry: Delete removes that one.
    p.click(GRID_ROW_1[0], GRID_ROW_1[1])
    p.key("Delete")
    wait_until("Rückfrage", lambda: p.window("Bestätigen"))
    p.key("Return")
    wait_until("Gelöscht", lambda: len(p.rows("SELECT ID FROM Daten")) == 2)
    left = [row[0] for row in p.rows("SELECT ID FROM Daten ORDER BY ID")]
    expect(left == [1, 3], "Gelöscht wurde nicht der längste Eintrag: übrig %s" % left)


# The surcharge page: its tab, its wage field, its export button, its band grid's rows.
PAYROLL_TAB = (670, 23)
PAYROLL_WAGE = (364, 96)
PAYROLL_MONTH = (201 + 209, 53)
PAYROLL_YEAR = (201 + 276, 53)
PAYROLL_EXPORT = (201 + 528, 53)
PAYROLL_BANDS = (201, 150, 640, 100)
CHRISTMAS_NIGHTS = [(datetime.date(2026, 12, 1) + datetime.timedelta(days=i), 22, 6)
                    for i in range(31)]


def exported(p, button, name):
    """A page's "Exportieren …" into the file `name` of the case's folder, typed into the file
    dialog; the bytes written."""
    path = os.path.join(p.work, name)
    p.click(*button)
    dialog = wait_until("Exportieren", lambda: p.window("Exportieren"))
    wait_until("Exportieren aktiv", lambda: p.active() == dialog)
    p.key("ctrl+a")
    p.type(path)
    p.key("Return")
    wait_until("Datei geschrieben", lambda: os.path.exists(path))
    with open(path, "rb") as f:
        return f.read()


def case_payroll_christmas_nights(p):
    """Night shifts 22:00-6:00 every day of December 2026 in Bavaria: the bands on the page, the
    wage typed into its field, the CSV it exports."""
    db = sqlite3.connect(p.database)
    db.execute("UPDATE Arbeitszeitkonto SET Bundesland = 'BY'")
    db.commit()
    db.close()
    p.click(*PAYROLL_TAB)
    p.click(*PAYROLL_MONTH)
    p.key("End", "Return")  # "Dezember"
    type_year(p, PAYROLL_YEAR, "2026")
    hours_only = p.main_pixels(*PAYROLL_BANDS)
    p.click(*PAYROLL_WAGE)
    p.type("18,5")
    p.key("Tab")
    wait_until("Grundlohn gespeichert",
               lambda: p.rows("SELECT Grundlohn FROM Arbeitszeitkonto") == [(18.5,)])
    wait_until("Beträge angezeigt", lambda: p.main_pixels(*PAYROLL_BANDS) != hours_only)
    shots = os.environ.get("STUNDIX_DESKTOP_SHOTS")
    if shots:
        p.desktop.screenshot(os.path.join(shots, "zuschlaege.png"))
    data = exported(p, PAYROLL_EXPORT, "zuschlaege.csv")
    # Hand-computed: every night 4 h at 25 % and 4 h at 40 %; the nights into and out of the
    # four Sundays 6 h each, of the 26th into the 27th 2 h; 24th to 26th from 22:00 150 %,
    # New Year's Eve from 22:00 and New Year until 6:00 125 %; at 18,50 € an hour.
    expected = ("\ufeffZuschlag;Dauer;Stunden;Steuerfrei\r\n"
                "Nacht 25 %;124:00;\"124,00\";\"573,50\"\r\n"
                "Nacht 40 %;124:00;\"124,00\";\"917,60\"\r\n"
                "Sonntag 50 %;44:00;\"44,00\";\"407,00\"\r\n"
                "Feiertag 125 %;08:00;\"8,00\";\"185,00\"\r\n"
                "Feiertag 150 %;22:00;\"22,00\";\"610,50\"\r\n"
                "Gesamt;322:00;\"322,00\";\"2.693,60\"\r\n").encode("utf-8")
    expect(data == expected, "CSV: %r" % data)


# The page "Arbeitszeitgesetz": its tab, month, year, print and export buttons, its grid.
LAW_TAB = (201 + 575, 23)
LAW_MONTH = (201 + 209, 53)
LAW_YEAR = (201 + 276, 53)
LAW_PRINT = (201 + 370, 53)
LAW_EXPORT = (201 + 394, 53)
LAW_GRID = (201, 83, 640, 140)
# The note beside the editor's date, right of the time pickers (the editor's own coordinates).
LAW_NOTE = (180, 56, 250, 60)


def law_week():
    """Every week of 2027 until 12 September 48 hours: Monday to Friday 9 hours with 30 minutes
    of breaks, Sunday 3 hours, Saturday free; the week before the one that breaks the rules has
    its Saturday worked, and so has every weekday after it until 2 October (4 hours, Saturdays
    3). The week of 13 September breaks each rule once; its Friday's first entry is typed."""
    entries = []
    day = datetime.date(2027, 1, 1)
    while day <= datetime.date(2027, 10, 2):
        weekday = day.isoweekday()
        if day < datetime.date(2027, 9, 13):
            if weekday == 7:
                entries.append((day, 10, 13))
            elif weekday == 5 and day == datetime.date(2027, 9, 10):
                entries.append((day, 6, 12))
            elif weekday == 6 and day == datetime.date(2027, 9, 11):
                entries.append((day, 8, 11))
            elif weekday <= 5:
                entries += [(day, 6, 12), (day, 12.5, 15.5)]
        elif day > datetime.date(2027, 9, 19):
            if weekday <= 5:
                entries.append((day, 8, 12))
            elif weekday == 6:
                entries.append((day, 8, 11))
        day += datetime.timedelta(days=1)
    week = {
        13: [(6, 11), (11.5, 14), (14.25, 17)],   # 10:15
        14: [(8, 12), (12.5, 18)],                # 9:30 with 30 minutes of breaks
        15: [(6, 6.5), (7, 10), (10 + 1 / 6, 13.5)],  # 6:30 without a break of 15 minutes
        16: [(14, 18), (18.5, 23)],               # a late shift
        17: [(12, 15.5)],                         # and 8:30-11:30 typed: 9:30 of rest
        18: [(8, 12)],                            # no free weekday around the 19th
        19: [(10, 13)],                           # the 38th Sunday worked
    }
    for date, shifts in week.items():
        entries += [(datetime.date(2027, 9, date), von, bis) for von, bis in shifts]
    return entries


def case_law_week(p):
    """A week of shifts that breaks each rule of the Arbeitszeitgesetz once: the note in the
    editor as Friday's times are typed, the page on September 2027, its print into a PDF file
    and its CSV export."""
    db = sqlite3.connect(p.database)
    db.execute("UPDATE Arbeitszeitkonto SET Beginn = ?", (day_value(datetime.date(2027, 1, 1)),))
    db.commit()
    db.close()
    shots = os.environ.get("STUNDIX_DESKTOP_SHOTS")
    editor = open_editor(p)
    p.type("17.09.2027")
    p.key("Tab")
    ex, ey = p.desktop.geometry(editor)[:2]
    note = (ex + LAW_NOTE[0], ey + LAW_NOTE[1], LAW_NOTE[2], LAW_NOTE[3])
    empty = p.desktop.pixels(*note)
    p.type("08:30")
    p.key("Tab")
    p.type("11:30")
    wait_until("Hinweis neben dem Datum",
               lambda: p.desktop.pixels(*note) != empty)
    if shots:
        p.desktop.screenshot(os.path.join(shots, "arbzg-editor.png"))
    p.key("Return")  # saved all the same, no question
    wait_until("Editor geschlossen", lambda: not p.window("Neuer Eintrag"))
    expect(("2027-09-17", 510, 690) in stored_entries(p), "Freitag nicht gespeichert")

    p.click(*LAW_TAB)
    type_year(p, LAW_YEAR, "2026")  # no entries: the grid is empty
    before = p.main_pixels(*LAW_GRID)
    p.click(*LAW_MONTH)
    p.key("End", "Up", "Up", "Up", "Return")  # "September"
    type_year(p, LAW_YEAR, "2027")
    wait_until("Befunde gezeigt", lambda: p.main_pixels(*LAW_GRID) != before)
    if shots:
        p.desktop.screenshot(os.path.join(shots, "arbzg-seite.png"))

    p.click(*LAW_PRINT)
    wait_until("Druckdialog", lambda: p.active() != p.main and p.active())
    p.key("Return")
    wait_until("Druckdialog geschlossen", lambda: p.active() == p.main)
    pdfs = wait_until("PDF-Datei", lambda: [os.path.join(folder, name)
                                             for folder, _, names in os.walk(p.work)
                                             for name in names if name.endswith(".pdf")])
    expect(len(pdfs) == 1 and os.path.basename(pdfs[0]) == "Arbeitszeitgesetz September 2027.pdf",
           "PDF-Dateien: %s" % pdfs)
    if shots:
        shutil.copy(pdfs[0], shots)
    text = subprocess.run(["pdftotext", "-layout", pdfs[0], "-"], capture_output=True,
                          text=True, check=True, timeout=STEP_SECONDS).stdout
    for phrase in ("Arbeitszeitgesetz September 2027", "Mo 13.09.2027", "Arbeit am Tag",
                   "KW 37 (13.09.–19.09.2027)", "48:02 je Woche", "Ersatzruhetag für den Sonntag",
                   "7 Befunde"):
        expect(phrase in text, "%r fehlt im PDF:\n%s" % (phrase, text))

    data = exported(p, LAW_EXPORT, "arbzg.csv")
    # Hand-computed: 23 weeks of 48 hours and this one of 48:35 are 1152:35 hours, 48:02 a week
    # rounded up; 38 of the 52 Sundays worked leave 14.
    expected = ("\ufeffDatum;Paragraph;Regel;Wert;Grenze\r\n"
                "13.09.2027;§ 3;Arbeit am Tag;10:15;höchstens 10:00\r\n"
                "14.09.2027;§ 4;Pausen;0:30;mindestens 0:45\r\n"
                "15.09.2027;§ 4;Arbeit ohne Pause;6:30;höchstens 6:00\r\n"
                "17.09.2027;§ 5;Ruhezeit;9:30;mindestens 11:00\r\n"
                "19.09.2027;§ 3;Durchschnitt in 24 Wochen;48:02 je Woche;"
                "höchstens 48:00 je Woche\r\n"
                "19.09.2027;§ 11;Freie Sonntage im Jahr;14;mindestens 15\r\n"
                "19.09.2027;§ 11;Ersatzruhetag für den Sonntag;kein freier Werktag;"
                "innerhalb von 14 Tagen\r\n").encode("utf-8")
    expect(data == expected, "CSV: %r" % data)


def case_offscreen_position(p):
    x, y, width, height = p.desktop.geometry(p.main)
    expect(0 <= x < 1280 - 100 and 0 <= y < 1024 - 100,
           "Hauptfenster außerhalb des Bildschirms bei %d, %d" % (x, y))


def case_window_fits_screen(p):
    # Stored on a larger screen: the frame with the title bar's buttons must be on this one.
    x, y, width, height = p.desktop.geometry(p.main)
    extents = p.desktop.prop(p.main, "_NET_FRAME_EXTENTS").partition("=")[2]
    left, right, top, bottom = (int(v) for v in extents.split(",")) if extents else (0, 0, 0, 0)
    expect(x - left >= 0 and y - top >= 0 and x + width + right <= 1280
           and y + height + bottom <= 1024,
           "Fenster ragt über den Bildschirm: %d, %d, %d × %d, Rahmen %s"
           % (x, y, width, height, extents))


FIRST_START_TITLE = "Datenbank einrichten"


def case_first_start_from_menu(p):
    """Started from the menu with no database anywhere: the question, "Neue Datenbank anlegen"
    from the keyboard, one entry saved; the next start opens that database without asking."""
    question = wait_until("Frage nach der Datenbank", lambda: p.window(FIRST_START_TITLE))
    wait_until("Frage aktiv", lambda: p.active() == question)
    expect(not p.window(MAIN_TITLE) and not os.path.exists(p.database),
           "Vor der Antwort gibt es schon ein Hauptfenster oder eine Datenbank")
    p.key("Return")  # "Neue Datenbank anlegen", in the user's data folder
    p.await_main()
    expect(os.path.exists(p.database) and not p.window(FIRST_START_TITLE),
           "Keine Datenbank in %s" % p.database)
    open_editor(p)
    p.type("04.01.2026")
    p.key("Tab")
    p.type("08:30")
    p.key("Tab")
    p.type("16:00")
    p.key("Return")
    wait_until("Editor geschlossen", lambda: not p.window("Neuer Eintrag"))
    p.close()
    p.launch()
    expect(not p.window(FIRST_START_TITLE), "Beim zweiten Start kommt die Frage wieder")
    p.close()
    got = stored_entries(p)
    expect(got == [("2026-01-04", 510, 960)], "gespeichert: %s" % got)


def case_first_start_unusable_file(p):
    """First start, "Vorhandene Datenbank öffnen…" with a CSV named sdx.mdb: the error, then the
    question again; Escape there ends the program with its message, and nothing is stored, so
    the next start asks again."""
    folder = os.path.join(p.work, "falsch")
    os.makedirs(folder)
    csv = os.path.join(folder, "sdx.mdb")
    with open(csv, "w") as f:
        f.write("Datum;Von;Bis\r\n02.03.2026;08:00;10:00\r\n" + " " * 2000)
    question = wait_until("Frage nach der Datenbank", lambda: p.window(FIRST_START_TITLE))
    wait_until("Frage aktiv", lambda: p.active() == question)
    p.key("alt+v")  # "Vorhandene Datenbank öffnen…"
    chooser = wait_until("Dateiauswahl aktiv",
                         lambda: p.active() not in (None, question) and p.active())
    p.type(csv)
    p.key("Return")
    box = wait_until("Meldung zur falschen Datei",
                     lambda: p.active() not in (None, question, chooser) and p.active())
    wait_until("Meldung aktiv", lambda: p.active() == box)
    p.key("Return")
    wait_until("Frage wieder aktiv", lambda: p.active() == question)
    expect(not p.window(MAIN_TITLE), "Nach der falschen Datei steht ein Hauptfenster da")
    p.key("Escape")
    end = wait_until("Meldung zum Ende", lambda: p.active() not in (None, question) and p.active())
    p.key("Return")
    wait_until("Programm beendet", lambda: not p.running())
    system = os.path.join(p.work, "etc", "Morvana-Net", "Stundix Light.conf")
    stored = open(system).read() if os.path.exists(system) else ""
    expect("DBPath" not in stored, "gespeichert: %r" % stored)
    p.start()
    question = wait_until("Frage beim zweiten Start", lambda: p.window(FIRST_START_TITLE))
    wait_until("Frage aktiv", lambda: p.active() == question)
    p.key("Escape")
    end = wait_until("Meldung zum Ende", lambda: p.active() not in (None, question) and p.active())
    p.key("Return")
    wait_until("Programm beendet", lambda: not p.running())


MARCH = datetime.date(2026, 3, 2)
CASES = [
    ("period_year_keys", case_period_year_keys, {"view": YEAR_VIEW}),
    ("settlement_year_keys", case_settlement_year_keys, {"view": YEAR_VIEW}),
    ("year_context_menu", case_year_context_menu, {"view": YEAR_VIEW}),
    ("wheel_keeps_entry", case_wheel_keeps_entry,
     {"view": YEAR_VIEW,
      "entries": [(MARCH + datetime.timedelta(days=i), 8, 16) for i in range(20)]}),
    ("editor_typed_dates", case_editor_typed_dates, {"view": YEAR_VIEW}),
    ("read_only_database", case_read_only_database, {"view": YEAR_VIEW}),
    ("editor_whole_values", case_editor_whole_values, {"view": YEAR_VIEW}),
    ("editor_calendar_keys", case_editor_calendar_keys, {"view": YEAR_VIEW}),
    ("question_mnemonics", case_question_mnemonics,
     {"view": YEAR_VIEW, "entries": [(MARCH, 8, 16)]}),
    ("moved_file_saved_again", case_moved_file_saved_again, {"view": YEAR_VIEW}),
    ("moved_file_saved_elsewhere", case_moved_file_saved_elsewhere, {"view": YEAR_VIEW}),
    ("moved_file_question_once", case_moved_file_question_once,
     {"view": YEAR_VIEW, "log_rules": "stundix.ui.debug=true"}),
    ("moved_file_at_close", case_moved_file_at_close, {"view": YEAR_VIEW}),
    ("editor_category_keys", case_editor_category_keys,
     {"view": YEAR_VIEW, "categories": [(3, "Büro", ""), (5, "Nacht", "10,00")]}),
    ("editor_overlap_question", case_editor_overlap_question,
     {"view": YEAR_VIEW, "entries": [(MARCH, 8, 12)]}),
    ("close_keeps_entry", case_close_keeps_entry, {"view": YEAR_VIEW}),
    ("close_keeps_master_data", case_close_keeps_master_data, {"view": YEAR_VIEW}),
    ("close_brings_editor_forward", case_close_brings_editor_forward, {"view": YEAR_VIEW}),
    ("close_discards_nested_dialogs", case_close_discards_nested_dialogs, {"view": YEAR_VIEW}),
    ("main_window_under_secondary_windows", case_main_window_under_secondary_windows,
     {"view": YEAR_VIEW, "entries": [(MARCH, 8, 16)]}),
    ("delete_used_category", case_delete_used_category,
     {"view": YEAR_VIEW, "entries": [(MARCH + datetime.timedelta(days=i), 8, 16) for i in range(3)],
      "categories": [(3, "Schulung", ""), (5, "Büro", "")]}),
    ("restore_backup", case_restore_backup,
     {"view": YEAR_VIEW,
      "entries": [(MARCH + datetime.timedelta(days=i), 8, 16) for i in range(3)]}),
    ("clock_across_restart", case_clock_across_restart, {"view": YEAR_VIEW}),
    ("clock_in_two_programs", case_clock_in_two_programs, {"view": YEAR_VIEW}),
    ("clock_day_old_in_editor", case_clock_day_old_in_editor, {"view": YEAR_VIEW}),
    ("categories_rename_and_delete", case_categories_rename_and_delete,
     {"view": YEAR_VIEW, "categories": [(3, "Büro", ""), (5, "Nacht", "10,00")]}),
    ("logout_keeps_draft", case_logout_keeps_draft, {"view": YEAR_VIEW}),
    ("account_settings_dialog", case_account_settings_dialog, {"view": YEAR_VIEW}),
    # Days off belong to an account; without one the page offers none.
    ("days_off_dialog", case_days_off_dialog,
     {"view": YEAR_VIEW, "account": datetime.date(2026, 1, 1)}),
    ("days_off_over_work", case_days_off_over_work,
     {"view": YEAR_VIEW, "account": datetime.date(2026, 1, 1),
      "entries": [(MARCH + datetime.timedelta(days=7), 8, 16),
                  (MARCH + datetime.timedelta(days=8), 8, 11)]}),
    ("help_window", case_help_window, {"view": YEAR_VIEW}),
    ("payroll_christmas_nights", case_payroll_christmas_nights,
     {"view": YEAR_VIEW, "entries": CHRISTMAS_NIGHTS}),
    ("law_week", case_law_week,
     {"entries": law_week(), "now": (datetime.datetime(2027, 9, 20, 10, 0, tzinfo=ZONE), 1)}),
    ("list_keys", case_list_keys,
     {"view": YEAR_VIEW, "entries": [(MARCH + datetime.timedelta(days=i), 8, 16) for i in range(3)]}),
    ("search_and_sort", case_search_and_sort,
     {"view": YEAR_VIEW,
      "entries": [(MARCH, 8, 12, "Über die Brücke"), (MARCH + datetime.timedelta(days=1), 8, 16,
                                                       "Kunde"),
                  (MARCH + datetime.timedelta(days=2), 8, 10, "Brückenbau")]}),
    ("page_tab_keys", case_page_tab_keys, {"view": YEAR_VIEW}),
    ("offscreen_position", case_offscreen_position,
     {"user": {"LEFT": -5000, "TOP": 2147483647}}),
    ("window_fits_screen", case_window_fits_screen,
     {"user": {"LEFT": 400, "TOP": 300, "WIDTH": 1000, "HEIGHT": 800}}),
    ("first_start_from_menu", case_first_start_from_menu, {"database": False, "menu": True}),
    ("first_start_unusable_file", case_first_start_unusable_file, {"database": False}),
]
# The cases that touch today's date, the account, the payroll bands, the law checks, the clock
# or the daily copy; they run on every day of TURNING_DAYS as well.
DATE_CASES = ["editor_typed_dates", "clock_across_restart", "account_settings_dialog",
              "days_off_dialog", "payroll_christmas_nights", "law_week", "restore_backup",
              "first_start_from_menu"]


def jobs(chosen):
    """The runs of the chosen cases (all when none is chosen, the date cases also on each
    turning day) as (name, case, setup); a name CASE@DAY runs a case on one turning day. None
    for a name that is no case or day."""
    table = {name: (case, setup) for name, case, setup in CASES}
    names = chosen or [name for name, _, _ in CASES] + [
        "%s@%s" % (name, day) for day in TURNING_DAYS for name in DATE_CASES]
    runs = []
    for name in names:
        case_name, _, day = name.partition("@")
        if case_name not in table or (day and day not in TURNING_DAYS):
            return None
        case, setup = table[case_name]
        runs.append((name, case, dict(setup, now=TURNING_DAYS[day]) if day else setup))
    return runs


def run_case(desktop, program, newdb, work, name, case, setup):
    """One case on a database and folders of its own; its result as the lines to print."""
    folder = os.path.join(work, name)
    program_run = None
    begun = time.monotonic()
    try:
        program_run = Program(desktop, program, newdb, folder, **setup)
        case(program_run)
        return True, ["PASS   %s (%.1f s)" % (name, time.monotonic() - begun)]
    except Exception as failure:  # a tool that fails fails this case, not the others
        if ending.is_set():
            raise
        if not isinstance(failure, Failure):
            failure = "%s: %s" % (type(failure).__name__, failure)
        lines = ["FAIL!  %s: %s" % (name, failure)]
        log = os.path.join(folder, "program.log")
        if os.path.exists(log):
            with open(log, errors="replace") as f:
                text = f.read().strip()
            if text:
                lines.append("       Programmausgabe: " + text[-800:])
        return False, lines
    finally:
        if program_run:
            stop(program_run.process)
            desktop.program = None


def main():
    program, newdb = sys.argv[1], sys.argv[2]
    chosen = sys.argv[3:]
    for tool in ("Xvfb", "openbox", "xdotool", "xprop", "xwininfo", "xdpyinfo", "import",
                 "setpriv"):
        if shutil.which(tool) is None:
            print("FEHLER: %s fehlt (scripts/setup.sh installiert es)" % tool, file=sys.stderr)
            return 1
    cases = jobs(chosen)
    if cases is None:
        print("FEHLER: unbekannte Fälle unter %s (Tage: %s)" %
              (", ".join(chosen), ", ".join(TURNING_DAYS)), file=sys.stderr)
        return 1

    def timed_out(signum, frame):
        raise Failure("Zeitgrenze von %d s überschritten" % RUN_SECONDS)

    signal.signal(signal.SIGALRM, timed_out)
    signal.signal(signal.SIGTERM, lambda signum, frame: sys.exit(1))
    signal.alarm(RUN_SECONDS)
    work = tempfile.mkdtemp(prefix="stundix-desktop-")
    todo = queue.Queue()
    for c in cases:
        todo.put(c)
    done = queue.Queue()  # per case (name, passed, lines); per display that cannot start, a reason
    running = {}
    chosen_display = os.environ.get("STUNDIX_DESKTOP_DISPLAY")

    # A display of its own per worker; the worker takes case after case until none is left.
    def worker(index):
        # Now and then a new display's openbox maps no window at all; such a display is
        # replaced, up to twice, before any case runs on it.
        for attempt in range(3):
            folder = os.path.join(work, "display-%d-%d" % (index, attempt))
            os.makedirs(folder)
            try:
                desktop = Desktop(folder, int(chosen_display.lstrip(":")) + index
                                  if chosen_display else None)
                break
            except Failure as failure:
                if attempt == 2 or ending.is_set():
                    done.put(failure)
                    return
        while not ending.is_set():
            try:
                name, case, setup = todo.get_nowait()
            except queue.Empty:
                return
            running[name] = desktop.display
            try:
                passed, lines = run_case(desktop, program, newdb, work, name, case, setup)
            except Exception:
                return  # the run is ending
            running.pop(name, None)
            done.put((name, passed, lines))

    failed = []
    try:
        for index in range(min(DISPLAYS, len(cases))):
            threading.Thread(target=worker, args=(index,), daemon=True).start()
        for _ in cases:
            result = done.get()
            if isinstance(result, Failure):
                raise result
            name, passed, lines = result
            if not passed:
                failed.append(name)
            print("\n".join(lines), flush=True)
    except Failure as failure:
        print("FEHLER: %s" % failure, file=sys.stderr)
        if running:
            print("       nicht beendet: %s" % ", ".join(sorted(running)), file=sys.stderr)
        return 1
    finally:
        signal.alarm(0)
        stop_all()
        shutil.rmtree(work, ignore_errors=True)
    print("Desktop: %d Fälle, %d fehlgeschlagen" % (len(cases), len(failed)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
