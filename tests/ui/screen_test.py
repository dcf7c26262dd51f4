#!/usr/bin/env python3
"""The quillmere window as a pilot meets it, seen on a real screen.

Runs the program under Xvfb with openbox, drives it with real input
(xdotool) and compares what the screen shows (ImageMagick's import) list by
list with a screenshot of a window freshly laid out by the program:

- grown by its frame and maximised, each list shows what a window that
  started at that size shows (openbox gives the fresh one its size or its
  maximised state as it maps it, before it first paints);
- minimised and restored, each list shows what it showed before, the rows
  scrolled to and the selected row included;
- a number column of a long logbook shows each cell as the same column made
  100 pixels wider by dragging its divider does, and nothing of it lies in
  the added width: no number is cut or ended with an ellipsis;
- a logbook given on the command line shows as the one remembered shows at
  the next start without one; a file dropped from another program (a real
  drag through the display, released over the window) shows as a window
  started on it, and is remembered; a file that cannot be read leaves the
  remembered logbook as it was.

Usage: screen_test.py QUILLMERE LOGBOOK_GEN DRAG_SOURCE
Exit status 77 (skipped) without Xvfb, openbox, xdotool or ImageMagick.
A failure keeps the screenshots and says where; with QUILL_SCREEN_SHOTS set
to a folder, every pair compared is saved there.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

SCREEN = (1920, 1080)
# A screen where the window starts smaller than on SCREEN, cut to fit it.
SMALL_SCREEN = (1200, 720)
WIDEN = 100  # pixels a number column is dragged wider


def skip(why):
    print("skipped: " + why)
    sys.exit(77)


class Failure(Exception):
    pass


class Shot:
    """A screenshot cut to a window's client area: rows of RGB bytes."""

    def __init__(self, width, height, pixels):
        self.width, self.height, self.pixels = width, height, pixels

    def row(self, y, x0=0, x1=None):
        x1 = self.width if x1 is None else x1
        start = (y * self.width + x0) * 3
        return self.pixels[start:start + (x1 - x0) * 3]

    def at(self, x, y):
        return self.row(y, x, x + 1)

    def area(self, rect):
        x, y, w, h = rect
        return b"".join(self.row(y + i, x, x + w) for i in range(h))

    def save(self, path):
        ppm = b"P6\n%d %d\n255\n" % (self.width, self.height) + self.pixels
        subprocess.run(["convert", "ppm:-", path], input=ppm, check=True)


class Screen:
    """An X display of its own with openbox, and the program's home in `work`."""

    def __init__(self, work, size, name):
        self.work = work
        self.env = dict(os.environ)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env.update(
            HOME=os.path.join(work, "home"),
            XDG_CONFIG_HOME=os.path.join(work, "home", ".config"),
            XDG_DATA_HOME=os.path.join(work, "home", ".local", "share"),
            XDG_RUNTIME_DIR=os.path.join(work, "runtime-" + name),
            QT_QPA_PLATFORM="xcb",
        )
        for variable in ("QT_SCALE_FACTOR", "QT_FONT_DPI", "QT_STYLE_OVERRIDE"):
            self.env.pop(variable, None)
        os.makedirs(self.env["HOME"], exist_ok=True)
        os.makedirs(self.env["XDG_RUNTIME_DIR"], mode=0o700)
        self.processes = []
        self.rules = os.path.join(work, "rc-%s.xml" % name)
        self.write_rules("")
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "%dx%dx24" % size,
             "-nolisten", "tcp"], pass_fds=(write,), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as number:
            self.env["DISPLAY"] = ":" + number.readline().strip()
        self.wm = subprocess.Popen(
            ["openbox", "--sm-disable", "--config-file", self.rules], env=self.env,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not self.poll(lambda: "window id" in self.tool(
                "xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False), 20):
            raise Failure("openbox did not start")

    def write_rules(self, rule):
        """openbox's own settings with one rule for the program's window."""
        with open("/etc/xdg/openbox/rc.xml") as default:
            text = default.read()
        start, end = text.index("<applications>"), text.index("</applications>")
        text = (text[:start] + '<applications><application class="quillmere" type="normal">'
                + rule + "</application>" + text[end:])
        with open(self.rules, "w") as rules:
            rules.write(text)

    def set_rule(self, rule):
        self.write_rules(rule)
        if hasattr(self, "wm"):
            self.tool("openbox", "--reconfigure")

    def maximised(self, window):
        state = self.tool("xprop", "-id", window, "_NET_WM_STATE", check=False)
        return "_NET_WM_STATE_MAXIMIZED_VERT" in state

    def close(self):
        for process in self.processes + [self.wm, self.xvfb]:
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()

    def tool(self, *arguments, check=True):
        result = subprocess.run(arguments, env=self.env, capture_output=True, text=True,
                                timeout=60)
        if check and result.returncode != 0:
            raise Failure("%s failed: %s" % (" ".join(arguments), result.stderr.strip()))
        return result.stdout

    @staticmethod
    def poll(condition, seconds, every=0.1):
        deadline = time.monotonic() + seconds
        while True:
            value = condition()
            if value or time.monotonic() > deadline:
                return value
            time.sleep(every)

    def start(self, program, *arguments):
        """Starts a program on this display; what it writes goes to a log."""
        log = open(os.path.join(self.work, "%s-%d.log" % (
            os.path.basename(program), len(self.processes))), "wb")
        with log:
            process = subprocess.Popen([program, *arguments], env=self.env,
                                       stdout=log, stderr=subprocess.STDOUT)
        self.processes.append(process)
        return process

    def window_of(self, process, title):
        def find():
            if process.poll() is not None:
                raise Failure("the program ended before it showed its window")
            found = self.tool("xdotool", "search", "--onlyvisible", "--pid", str(process.pid),
                              "--name", title, check=False).split()
            return found[-1] if found else None
        window = self.poll(find, 30)
        if not window:
            raise Failure("no window titled %s appeared" % title)
        return window

    def client(self, window):
        """The window's client area on the screen: x, y, width, height."""
        fields = {}
        for line in self.tool("xwininfo", "-id", window).splitlines():
            key, _, value = line.strip().partition(":")
            fields[key] = value.strip()
        return (int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]),
                int(fields["Width"]), int(fields["Height"]))

    def grab(self, window):
        x, y, width, height = self.client(window)
        ppm = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"],
                             env=self.env, capture_output=True, check=True, timeout=60).stdout
        header, offset = [], 0
        while len(header) < 4:  # P6, width, height, maximum
            end = offset
            while ppm[end:end + 1].isspace():
                end += 1
            offset = end
            while not ppm[end:end + 1].isspace():
                end += 1
            header.append(ppm[offset:end])
            offset = end
        screen_width = int(header[1])
        pixels = ppm[offset + 1:]
        rows = [pixels[((y + i) * screen_width + x) * 3:((y + i) * screen_width + x + width) * 3]
                for i in range(height)]
        return Shot(width, height, b"".join(rows))

    def settled(self, window, seconds=60, calm=1.0):
        """The client area once it has not changed for `calm` seconds, a
        loaded machine may take that long between one paint and the next,
        and shows the four lists (not a window mapped but not yet painted)."""
        last = self.grab(window)
        since = time.monotonic()
        deadline = since + seconds
        while time.monotonic() < deadline:
            time.sleep(0.25)
            shot = self.grab(window)
            if (shot.width, shot.height, shot.pixels) != (last.width, last.height, last.pixels):
                last, since = shot, time.monotonic()
            elif time.monotonic() - since >= calm:
                try:
                    list_areas(shot)
                    return shot
                except Failure:
                    since = time.monotonic()
        raise Failure("the window did not settle on one picture in %d s" % seconds)

    def key(self, window, *keys, check=True):
        self.tool("xdotool", "windowactivate", "--sync", window, check=check)
        self.tool("xdotool", "key", "--clearmodifiers", *keys, check=check)

    def end(self, process, window):
        """Closes the window with Alt+F4, as a pilot would, and waits for the
        program. A loaded machine can lose the keys (openbox still taking
        its key bindings, or the press reaching the window before openbox
        made it active): as a pilot would, they are pressed again."""
        for press in range(3):
            # Pressed again, the window may be going meanwhile: a press it
            # misses is no fault.
            if process.poll() is None:
                self.key(window, "alt+F4", check=press == 0)
            try:
                process.wait(10)
                return
            except subprocess.TimeoutExpired:
                pass
        raise Failure("the program did not end after Alt+F4, pressed three times")


def spans(flags):
    """The runs of True in a list: (start, end) pairs."""
    runs, start = [], None
    for i, flag in enumerate(flags + [False]):
        if flag and start is None:
            start = i
        elif not flag and start is not None:
            runs.append((start, i))
            start = None
    return runs


def list_areas(shot):
    """The four lists of a client area, found as the blocks that are not the
    window's plain background: the logbook on the left, then the statistics,
    planes and airports lists from top to bottom on the right."""
    background = shot.at(1, 1)
    plain_row = [shot.row(y) == background * shot.width for y in range(shot.height)]
    columns = [True] * shot.width
    for y in range(0, shot.height, 4):  # every list is taller than that
        if plain_row[y]:
            continue
        row = shot.row(y)
        for x in range(shot.width):
            if columns[x] and row[x * 3:x * 3 + 3] != background:
                columns[x] = False
    blocks = spans([not plain for plain in columns])
    if len(blocks) != 2:
        raise Failure("%d columns of lists found, not 2" % len(blocks))
    areas = []
    for x0, x1 in blocks:
        plain = background * (x1 - x0)
        for y0, y1 in spans([shot.row(y, x0, x1) != plain for y in range(shot.height)]):
            areas.append((x0, y0, x1 - x0, y1 - y0))
    if len(areas) != 4:
        raise Failure("%d lists found, not 4: %s" % (len(areas), areas))
    return dict(zip(("logbook", "statistics", "planes", "airports"), areas))


class Test:
    def __init__(self, screen, keep):
        self.screen, self.keep, self.failures, self.shots = screen, keep, [], 0

    def fail(self, what, *shots):
        names = []
        for shot in shots:
            self.shots += 1
            name = os.path.join(self.keep, "%02d.png" % self.shots)
            shot.save(name)
            names.append(name)
        self.failures.append(what + (" (" + ", ".join(names) + ")" if names else ""))
        print("FAIL: " + self.failures[-1], file=sys.stderr)

    def same_lists(self, what, window, expected, seconds=30):
        """Each list's area of the window as in `expected`, found in
        `expected`: looked at again until it is, or `seconds` have passed."""
        areas = list_areas(expected)
        deadline = time.monotonic() + seconds
        while True:
            seen = self.screen.grab(window)
            alike = (seen.width, seen.height) == (expected.width, expected.height) and all(
                seen.area(area) == expected.area(area) for area in areas.values())
            if alike or time.monotonic() > deadline:
                break
            time.sleep(0.3)
        shots = os.environ.get("QUILL_SCREEN_SHOTS")
        if shots:  # to look at what was compared
            os.makedirs(shots, exist_ok=True)
            name = what.replace(" ", "-")
            seen.save(os.path.join(shots, name + "-seen.png"))
            expected.save(os.path.join(shots, name + "-expected.png"))
        if alike:
            return
        if (seen.width, seen.height) != (expected.width, expected.height):
            self.fail("%s: the client area is %dx%d, not %dx%d" % (
                what, seen.width, seen.height, expected.width, expected.height), seen, expected)
            return
        for name, area in areas.items():
            a, b = seen.area(area), expected.area(area)
            if a != b:
                differing = sum(1 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3])
                self.fail("%s: the %s list differs in %d pixels" % (what, name, differing),
                          seen, expected)


def header_dividers(shot, area):
    """The x of each column's last pixel in a list's header, left to right,
    and the first row below the header: the dividers are the lines that
    cross the header whole, darker than the header's face in each of its
    rows; the last column, which has none drawn, ends with the line under
    the header."""
    x0, y0, width, _ = area
    bottom = y0 + 2
    while bottom < y0 + 60 and shot.at(x0 + 3, bottom)[0] >= 0xC0:
        bottom += 1
    rows = [shot.row(y, x0, x0 + width) for y in range(y0 + 3, bottom - 1)]
    if len(rows) < 6:
        raise Failure("no header found in the list at %s" % (area,))
    faces = []
    for row in rows:
        counts = {}
        for x in range(width):
            counts[row[x * 3]] = counts.get(row[x * 3], 0) + 1
        faces.append(max(counts, key=counts.get))
    # The line under the header runs under its columns, not past the last.
    line = shot.row(bottom, x0, x0 + width)
    end = 3
    while end < width and line[end * 3] < 0xC0:
        end += 1
    dividers = []
    for x in range(3, end - 1):
        if all(face - row[x * 3] > 24 for face, row in zip(faces, rows)):
            if not dividers or x > dividers[-1] + 2:
                dividers.append(x)
    if not dividers or dividers[-1] < end - 3:
        dividers.append(end - 1)
    return [x0 + x for x in dividers], bottom + 1


def drag_divider(screen, window, x, y, by):
    """Drags a header divider at (x, y) of the client area `by` pixels with the mouse."""
    left, top = screen.client(window)[:2]
    screen.tool("xdotool", "mousemove", "--sync", str(left + x), str(top + y))
    screen.tool("xdotool", "mousedown", "1")
    for step in range(1, 6):
        screen.tool("xdotool", "mousemove", "--sync", str(left + x + step * by // 5),
                    str(top + y))
    screen.tool("xdotool", "mouseup", "1")
    screen.tool("xdotool", "mousemove", "--sync", "0", "0")


def check_numbers_whole(test, screen, window, list_name, columns, room_from=None):
    """Each number column (by its index) shows its cells as it does when
    WIDEN pixels wider. With `room_from`, that column first gives up the
    room, for a list whose columns fill its width."""
    if room_from is not None:
        shot = screen.settled(window)
        area = list_areas(shot)[list_name]
        dividers, cells_top = header_dividers(shot, area)
        drag_divider(screen, window, dividers[room_from], (area[1] + cells_top) // 2, -WIDEN)
    for column in sorted(columns, reverse=True):
        before = screen.settled(window)
        area = list_areas(before)[list_name]
        dividers, cells_top = header_dividers(before, area)
        if len(dividers) <= column:
            test.fail("the %s list: %d column dividers, none for column %d" % (
                list_name, len(dividers), column), before)
            return
        left = dividers[column - 1] + 1 if column else area[0] + 2
        right = dividers[column]
        drag_divider(screen, window, right, (area[1] + cells_top) // 2, WIDEN)

        def moved_divider():
            dividers = header_dividers(screen.grab(window), area)[0]
            return len(dividers) > column and dividers[column] == right + WIDEN
        screen.poll(moved_divider, 20, 0.3)
        after = screen.settled(window)
        shots = os.environ.get("QUILL_SCREEN_SHOTS")
        if shots:
            os.makedirs(shots, exist_ok=True)
            for name, shot in (("before", before), ("after", after)):
                shot.save(os.path.join(shots, "%s-%d-%s.png" % (list_name, column, name)))
        moved = header_dividers(after, area)[0]
        if len(moved) <= column or moved[column] != right + WIDEN:
            test.fail("the %s list: column %d was not dragged %d pixels wider" % (
                list_name, column, WIDEN), before, after)
            continue
        # The rows above the place of a horizontal scroll bar, which the
        # wider column may bring.
        cells = (left, cells_top, right - left, area[1] + area[3] - 24 - cells_top)
        if before.area(cells) != after.area(cells):
            test.fail("the %s list: column %d shows otherwise when wider" % (list_name, column),
                      before, after)
        # Nothing of a cell lies in the added width: each row of it is one colour.
        for row in range(cells[1], cells[1] + cells[3]):
            added = after.row(row, right + 2, right + WIDEN - 2)
            if added != added[:3] * (len(added) // 3):
                test.fail("the %s list: column %d's cells reach into the added width "
                          "(row %d of the client area)" % (list_name, column, row), after)
                break


def click_row(screen, window, area):
    """A click on the fourth row of a list, away from its header."""
    x, y = screen.client(window)[:2]
    screen.tool("xdotool", "mousemove", "--sync", str(x + area[0] + 60), str(y + area[1] + 80),
                "click", "1", "mousemove", "--sync", "0", "0")


def read_text(shot, area, work):
    """The text in an area of a screenshot as tesseract reads it, enlarged
    three times; None without tesseract."""
    if not shutil.which("tesseract"):
        return None
    x, y, width, height = area
    picture = os.path.join(work, "text.png")
    Shot(width, height, shot.area(area)).save(picture)
    subprocess.run(["convert", picture, "-scale", "300%", picture], check=True)
    return subprocess.run(["tesseract", picture, "-", "--psm", "6"], capture_output=True,
                          text=True, check=True).stdout


def alike(text):
    """Text without the blanks, and with the letters that OCR mistakes for
    each other made one (the test folder's random name has any of them)."""
    return "".join(text.split()).translate(str.maketrans("1I|0", "lllO"))


def config(screen):
    try:
        with open(os.path.join(screen.env["XDG_CONFIG_HOME"], "Kelvane", "quillmere.conf")) as f:
            return f.read()
    except OSError:
        return ""


def main():
    quillmere, generate, drag_source = sys.argv[1:4]
    for tool in ("Xvfb", "openbox", "xdotool", "import", "convert", "xwininfo", "xprop"):
        if not shutil.which(tool):
            skip("no %s" % tool)
    work = tempfile.mkdtemp(prefix="quill-screen-")
    keep = os.path.join(work, "kept")
    os.makedirs(keep)
    screen = None
    passed = False
    try:
        screen = Screen(work, SCREEN, "main")
        test = Test(screen, keep)
        books = {}
        for name, arguments in (("many", ["--flights", "200", "--seed", "21"]),
                                ("long", ["--flights", "60", "--seed", "24", "--hours-scale",
                                          "1000"])):
            books[name] = os.path.join(work, name + ".bin")
            subprocess.run([generate, *arguments, books[name]], check=True,
                           stdout=subprocess.DEVNULL)

        # A logbook named on the command line; then the next start without one.
        process = screen.start(quillmere, books["many"])
        window = screen.window_of(process, "Quillmere")
        given = screen.settled(window)
        screen.end(process, window)
        if "LOGBOOK=" + books["many"] not in config(screen):
            test.fail("the logbook given was not remembered: " + config(screen))
        process = screen.start(quillmere)
        window = screen.window_of(process, "Quillmere")
        test.same_lists("the next start without a logbook", window, given)

        # Minimised and restored: a row picked with the mouse, the list moved
        # down with the keyboard.
        area = list_areas(given)["logbook"]
        click_row(screen, window, area)
        screen.key(window, "Next", "Next", "Down", "Down")
        before = screen.settled(window)
        if before.area(area) == given.area(area):
            test.fail("the logbook list did not move for the minimise test", before)
        screen.tool("xdotool", "windowminimize", "--sync", window)
        if not screen.poll(lambda: "Iconic" in screen.tool("xprop", "-id", window,
                                                           "WM_STATE"), 10):
            test.fail("openbox did not minimise the window")
        screen.tool("xdotool", "windowactivate", "--sync", window)
        test.same_lists("minimised and restored", window, before)
        screen.end(process, window)

        # Grown by a drag of its frame's corner, against a window that
        # started at that size: on a smaller screen, which it is cut to fit.
        small = Screen(work, SMALL_SCREEN, "small")
        try:
            process = small.start(quillmere)
            window = small.window_of(process, "Quillmere")
            fresh = small.settled(window)
            small.end(process, window)
        finally:
            small.close()
        process = screen.start(quillmere)
        window = screen.window_of(process, "Quillmere")
        first = screen.settled(window)
        if first.width <= fresh.width or first.height <= fresh.height:
            test.fail("the window on the small screen is not smaller", first, fresh)
        screen.tool("xdotool", "windowsize", "--sync", window, str(fresh.width - 300),
                    str(fresh.height - 200))
        screen.settled(window)
        x, y, width, height = screen.client(window)
        extents = screen.tool("xprop", "-id", window, "_NET_FRAME_EXTENTS")
        right, bottom = (int(n) for n in extents.split("=")[1].split(",")[1::2])
        corner = (x + width + right - 1, y + height + bottom - 1)
        screen.tool("xdotool", "mousemove", "--sync", *map(str, corner), "mousedown", "1")
        for step in range(1, 11):
            screen.tool("xdotool", "mousemove", "--sync", str(corner[0] + 30 * step),
                        str(corner[1] + 20 * step))
        screen.tool("xdotool", "mouseup", "1", "mousemove", "--sync", "0", "0")
        test.same_lists("grown by its frame", window, fresh)
        screen.end(process, window)

        # Maximised with a double click on its title bar (openbox's own
        # settings), against a window that openbox maximised as it mapped it.
        def start_maximised(wanted):
            # openbox takes a new rule when it next handles its events: a
            # window mapped before that is started again.
            for _ in range(5):
                process = screen.start(quillmere)
                window = screen.window_of(process, "Quillmere")
                if screen.poll(lambda: screen.maximised(window) == wanted, 3):
                    return process, window
                screen.end(process, window)
            raise Failure("openbox did not follow its rule to maximise: %s" % wanted)
        screen.set_rule("<maximized>yes</maximized>")
        process, window = start_maximised(True)
        fresh = screen.settled(window)
        screen.end(process, window)
        screen.set_rule("")
        process, window = start_maximised(False)
        first = screen.settled(window)
        if first.width >= fresh.width or first.height >= fresh.height:
            test.fail("the window maximised as it mapped is not larger", fresh, first)
        x, y = screen.client(window)[:2]
        screen.tool("xdotool", "mousemove", "--sync", str(x + 200), str(y - 8),
                    "click", "--repeat", "2", "--delay", "80", "1")
        screen.tool("xdotool", "mousemove", "--sync", "0", "0")
        test.same_lists("maximised", window, fresh)
        screen.end(process, window)

        # A file dragged from another program and dropped on the logbook list.
        process = screen.start(quillmere)
        window = screen.window_of(process, "Quillmere")
        shown = screen.settled(window)
        x, y = screen.client(window)[:2]
        changed = False
        # A drag released before the window has answered that it takes the
        # file drops nothing, as on any desktop; a busy machine may be that
        # slow, and the pilot drags again.
        for _ in range(3):
            source = screen.start(drag_source, books["long"])
            source_window = screen.window_of(source, "quill-drag-source")
            sx, sy = screen.client(source_window)[:2]
            screen.tool("xdotool", "mousemove", "--sync", str(sx + 60), str(sy + 40),
                        "mousedown", "1")
            for step in range(1, 11):
                screen.tool("xdotool", "mousemove", "--sync",
                            str(sx + 60 + (x + 400 - sx - 60) * step // 10),
                            str(sy + 40 + (y + 300 - sy - 40) * step // 10))
                time.sleep(0.05)
            time.sleep(0.5)
            screen.tool("xdotool", "mouseup", "1")
            screen.tool("xdotool", "mousemove", "--sync", "0", "0")
            changed = screen.poll(lambda: screen.grab(window).pixels != shown.pixels, 10, 0.3)
            source.terminate()
            source.wait()
            if changed:
                break
        screen.settled(window)
        # A new logbook has no current row until one is picked: the same for both.
        click_row(screen, window, list_areas(shown)["logbook"])
        dropped = screen.settled(window)
        if not changed:
            test.fail("the window did not change after the drop", dropped)
        screen.end(process, window)
        if "LOGBOOK=" + books["long"] not in config(screen):
            test.fail("the dropped logbook was not remembered: " + config(screen))
        # The next start shows it as the dropped window did.
        process = screen.start(quillmere)
        window = screen.window_of(process, "Quillmere")
        screen.settled(window)
        click_row(screen, window, list_areas(dropped)["logbook"])
        test.same_lists("the next start after a drop", window, dropped)

        # The numbers of the long logbook: Total to Multi, with the totals row
        # in view at the end, and the planes' Hours, the most at the top after
        # two clicks on its header.
        screen.key(window, "ctrl+End")
        check_numbers_whole(test, screen, window, "logbook", [6, 7, 8, 9, 10])
        shot = screen.settled(window)
        planes = list_areas(shot)["planes"]
        dividers, cells_top = header_dividers(shot, planes)
        x, y = screen.client(window)[:2]
        for _ in range(2):
            screen.tool("xdotool", "mousemove", "--sync", str(x + dividers[0] + 20),
                        str(y + (planes[1] + cells_top) // 2), "click", "1")
            time.sleep(0.5)  # two clicks, not a double click
        screen.tool("xdotool", "mousemove", "--sync", "0", "0")
        check_numbers_whole(test, screen, window, "planes", [1], room_from=0)
        screen.end(process, window)

        # A logbook that cannot be read: the remembered one stays.
        remembered = config(screen)
        # A path of plain letters, which OCR reads back whole.
        nowhere = "/nowhere/logbook.bin"
        if os.path.exists(nowhere):
            raise Failure(nowhere + " exists")
        process = screen.start(quillmere, nowhere)
        window = screen.window_of(process, "Quillmere")
        missing = screen.settled(window)
        screen.end(process, window)
        if config(screen) != remembered:
            test.fail("a logbook that cannot be read changed the settings: " + config(screen))
        notice = "Cannot read %s: No such file or directory." % nowhere
        read = read_text(missing, list_areas(missing)["logbook"], work)
        if read is None:
            print("not read: the notice (no tesseract)")
        elif alike(notice) not in alike(read):
            test.fail("the notice reads %r, not %r" % (read, notice), missing)

        # A sanitizer build reports what it found on its standard error.
        for name in sorted(os.listdir(work)):
            if name.endswith(".log"):
                with open(os.path.join(work, name), errors="replace") as log:
                    text = log.read()
                if "Sanitizer" in text or "runtime error:" in text:
                    test.fail("%s reports: %s" % (name, text[:2000]))
        passed = not test.failures
    except Failure as failure:
        print("FAIL: %s" % failure, file=sys.stderr)
    finally:
        if screen:
            screen.close()
        if passed:
            shutil.rmtree(work)
        else:
            print("the screenshots are kept in " + keep, file=sys.stderr)
    if passed:
        print("ok: the window on the screen")
    return 0 if passed else 1


if __name__ == "__main__":
    sys.exit(main())
