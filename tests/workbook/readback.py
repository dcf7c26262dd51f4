"""Reads a workbook of quillmere-cli back with openpyxl and compares every
cell of every sheet with the RFC 4180 CSV export of the same tables.

usage: readback.py WORKBOOK CSVDIR SEPARATOR

CSVDIR holds <table>.csv (RFC 4180) and <table>.plain.csv (the ordinary
export) for logbook, stats, planes, airports, months and years; a table that
is empty has neither. The RFC 4180 file holds the ordinary export's cells,
but for the logbook's dates, YYYY-MM-DD where the ordinary one has DD/MM/YYYY;
each real day among them must read back with datetime.date.fromisoformat as
that day. The typing rules are restated here from the user's side,
independently of the writer: a date between 1900-03-01 and 9999-12-31 that
is a real day is a date in the built-in short date format (14), HH:MM with
hour <= 23 and minute <= 59 a time, a decimal number text in a number column
a number holding that value shown with as many decimals, everything else the
text of the ordinary export."""

import csv
import datetime
import io
import re
import sys

import openpyxl

SHEETS = [
    ("Logbook", "logbook"),
    ("Statistics", "stats"),
    ("Planes", "planes"),
    ("Airports", "airports"),
    ("Months", "months"),
    ("Years", "years"),
]

LOGBOOK_KINDS = ["date", "time"] + ["text"] * 4 + ["number"] * 4 + ["text"] * 3 + ["number", "text"]
NUMBER = re.compile(r"-?[0-9]+(\.([0-9]+))?\Z")
ESCAPE = re.compile(r"_x([0-9A-Fa-f]{4})_")
FORMATS = {0: "0", 1: "0.0", 2: "0.00"}


def windows_1252(data):
    """Decodes as Windows does: the five bytes cp1252 leaves open are C1 controls."""
    return "".join(
        chr(b) if b in (0x81, 0x8D, 0x8F, 0x90, 0x9D) else bytes([b]).decode("cp1252") for b in data
    )


def kinds_of(sheet, columns):
    if sheet == "Logbook":
        return LOGBOOK_KINDS
    return ["text"] + ["number"] * (columns - 1)


def plain_day(text):
    """The datetime.date of an ordinary export's DD/MM/YYYY, or None."""
    m = re.fullmatch(r"([0-9]+)/([0-9]+)/([0-9]+)", text)
    if not m:
        return None
    day, month, year = (int(g) for g in m.groups())
    try:
        return datetime.date(year, month, day)
    except ValueError:
        return None


def expected(kind, text):
    """(type, value, number format) a cell of this kind and text must have."""
    if text == "":
        return (None, None, None)
    if kind == "date":
        when = plain_day(text)
        if when and datetime.date(1900, 3, 1) <= when:
            # openpyxl names the built-in format 14 by its US pattern.
            return ("date", datetime.datetime(when.year, when.month, when.day), "mm-dd-yy")
    elif kind == "time":
        m = re.fullmatch(r"([0-9]+):([0-9]+)", text)
        if m and int(m.group(1)) <= 23 and int(m.group(2)) <= 59:
            return ("time", (int(m.group(1)), int(m.group(2))), "hh:mm")
    elif kind == "number":
        m = NUMBER.match(text)
        if m:
            value = float(text)
            if value not in (float("inf"), float("-inf")):
                decimals = len(m.group(2) or "")
                return ("number", value, FORMATS.get(decimals, "General"))
    return ("text", text, None)


def actual(cell):
    value = cell.value
    if value is None:
        return (None, None, None)
    if isinstance(value, str):
        return ("text", ESCAPE.sub(lambda m: chr(int(m.group(1), 16)), value), None)
    if isinstance(value, datetime.datetime):
        return ("date", value, cell.number_format)
    if isinstance(value, datetime.time):
        # Rounded to the minute: the stored fraction of a day is a double.
        seconds = value.hour * 3600 + value.minute * 60 + value.second + value.microsecond / 1e6
        minutes = round(seconds / 60)
        return ("time", (minutes // 60, minutes % 60), cell.number_format)
    if isinstance(value, bool):
        return ("bool", value, cell.number_format)
    return ("number", float(value), cell.number_format)


def read_rfc4180(path, separator, plain_path, dated):
    with open(path, "rb") as f:
        data = f.read()
    if data.startswith(b"\xef\xbb\xbf"):
        raise AssertionError(f"{path}: starts with a byte-order mark")
    text = data.decode("utf-8")
    rows = list(csv.reader(io.StringIO(text, newline=""), delimiter=separator))
    width = len(rows[0])
    for number, row in enumerate(rows, 1):
        if len(row) != width:
            raise AssertionError(f"{path}: row {number} has {len(row)} cells, the header {width}")
    # The same cells as the ordinary export, only quoted and in UTF-8, the
    # logbook's dates (DD/MM/YYYY there) as YYYY-MM-DD.
    with open(plain_path, "rb") as f:
        plain = windows_1252(f.read())
    plain_rows = [line.split(separator) for line in plain.split("\r\n")[:-1]]
    if dated:
        for number, (row, plain_row) in enumerate(zip(rows[1:], plain_rows[1:]), 2):
            day, month, year = (plain_row[0].split("/") + ["", ""])[:3]
            if row[0] != f"{year}-{month}-{day}":
                raise AssertionError(f"{path}: row {number} date {row[0]!r} for {plain_row[0]!r}")
            when = plain_day(plain_row[0])
            if when and datetime.date.fromisoformat(row[0]) != when:
                raise AssertionError(f"{path}: row {number} date {row[0]!r} reads as another day")
            row[0] = plain_row[0]
    joined = "".join(separator.join(row) + "\r\n" for row in rows)
    if joined != plain:
        raise AssertionError(f"{path}: its cells differ from those of {plain_path}")
    return rows


def check(workbook, folder, separator):
    book = openpyxl.load_workbook(workbook)
    names = [sheet.title for sheet in book.worksheets]
    if names != [name for name, _ in SHEETS]:
        raise AssertionError(f"sheets {names}")
    problems = []
    cells = 0
    for name, table in SHEETS:
        sheet = book[name]
        try:
            rows = read_rfc4180(
                f"{folder}/{table}.csv", separator, f"{folder}/{table}.plain.csv", table == "logbook"
            )
        except FileNotFoundError:
            rows = None
        got = [list(row) for row in sheet.iter_rows()]
        if rows is None:
            # An empty table: its header row alone.
            if len(got) != 1:
                problems.append(f"{name}: {len(got)} rows for an empty table")
            continue
        if len(got) != len(rows):
            problems.append(f"{name}: {len(got)} rows, the CSV has {len(rows)}")
            continue
        if sheet.freeze_panes != "A2":
            problems.append(f"{name}: header not frozen ({sheet.freeze_panes})")
        if sheet.auto_filter.ref is None or not sheet.auto_filter.ref.startswith("A1:"):
            problems.append(f"{name}: no autofilter")
        kinds = kinds_of(name, len(rows[0]))
        for r, (row, csv_row) in enumerate(zip(got, rows)):
            # openpyxl leaves out trailing empty cells.
            row = row + [None] * (len(csv_row) - len(row))
            if len(row) != len(csv_row):
                problems.append(f"{name} row {r + 1}: {len(row)} cells, the CSV {len(csv_row)}")
                continue
            for c, (cell, text) in enumerate(zip(row, csv_row)):
                cells += 1
                if r == 0:
                    want = ("text", text, None) if text else (None, None, None)
                    have = actual(cell) if cell is not None and cell.value is not None else (None, None, None)
                    if have[:2] != want[:2] or (text and not cell.font.b):
                        problems.append(f"{name} header {c + 1}: {have} for {text!r}")
                    continue
                want = expected(kinds[c], text)
                have = actual(cell) if cell is not None and hasattr(cell, "value") else (None, None, None)
                if have != want:
                    problems.append(f"{name} row {r + 1} column {c + 1}: {have} for {text!r} ({want})")
        for c in range(len(rows[0])):
            longest = max(len(row[c]) for row in rows)
            letter = openpyxl.utils.get_column_letter(c + 1)
            width = sheet.column_dimensions[letter].width
            if width != min(60, longest) + 2:
                problems.append(f"{name} column {letter}: width {width}, longest text {longest}")
    if problems:
        raise AssertionError("\n".join(problems[:40]))
    return cells


if __name__ == "__main__":
    workbook, folder, separator = sys.argv[1:4]
    try:
        count = check(workbook, folder, separator)
    except AssertionError as error:
        print(f"readback: {workbook}: {error}", file=sys.stderr)
        sys.exit(1)
    print(f"readback: {count} cells compared")
