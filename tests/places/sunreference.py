#!/usr/bin/python3
"""The sun's altitude and a flight's night hours from PyEphem (python3-ephem),
which computes the sun from the full planetary theory (VSOP87): the reference
the solar equations of src/places are held to.

Reads one request a line on standard input, writes one figure a line:
  altitude LAT LON UTC                  the altitude of the sun's centre, degrees
  night LAT1 LON1 LAT2 LON2 DEP ARR     hours with the sun more than 6 degrees down
Degrees north and east; times in seconds since 1970 UTC. Geometric: no
refraction (pressure 0). The aircraft moves along the great circle at an even
pace, by the intermediate-point formula; the altitude is looked at every 20
seconds and each change between day and night is bisected to 0.1 second.
"""
import math
import sys

import ephem

UNIX_EPOCH = 25567.5  # 1970-01-01 00:00 UTC as an ephem date (days since 1899-12-31 12:00)
NIGHT_BELOW = -6.0
STEP = 20.0

sun = ephem.Sun()
observer = ephem.Observer()
observer.pressure = 0
observer.elevation = 0


def altitude(lat, lon, utc):
    observer.lat = math.radians(lat)
    observer.lon = math.radians(lon)
    observer.date = UNIX_EPOCH + utc / 86400.0
    sun.compute(observer)
    return math.degrees(sun.alt)


def along(lat1, lon1, lat2, lon2, fraction):
    p1, l1, p2, l2 = map(math.radians, (lat1, lon1, lat2, lon2))
    d = 2 * math.asin(math.sqrt(math.sin((p2 - p1) / 2) ** 2 +
                                math.cos(p1) * math.cos(p2) * math.sin((l2 - l1) / 2) ** 2))
    if d < 1e-12:
        return lat1, lon1
    a = math.sin((1 - fraction) * d) / math.sin(d)
    b = math.sin(fraction * d) / math.sin(d)
    x = a * math.cos(p1) * math.cos(l1) + b * math.cos(p2) * math.cos(l2)
    y = a * math.cos(p1) * math.sin(l1) + b * math.cos(p2) * math.sin(l2)
    z = a * math.sin(p1) + b * math.sin(p2)
    return math.degrees(math.atan2(z, math.hypot(x, y))), math.degrees(math.atan2(y, x))


def night_hours(lat1, lon1, lat2, lon2, departure, arrival):
    duration = arrival - departure

    def is_night(second):
        lat, lon = along(lat1, lon1, lat2, lon2, second / duration)
        return altitude(lat, lon, departure + second) < NIGHT_BELOW

    night = 0.0
    before, night_before = 0.0, is_night(0.0)
    while before < duration:
        after = min(duration, before + STEP)
        night_after = is_night(after)
        if night_before and night_after:
            night += after - before
        elif night_before != night_after:
            low, high = before, after
            while high - low > 0.1:
                middle = (low + high) / 2
                if is_night(middle) == night_before:
                    low = middle
                else:
                    high = middle
            crossing = (low + high) / 2
            night += crossing - before if night_before else after - crossing
        before, night_before = after, night_after
    return night / 3600


for line in sys.stdin:
    words = line.split()
    if not words:
        continue
    numbers = [float(word) for word in words[1:]]
    if words[0] == 'altitude':
        print(f'{altitude(*numbers):.6f}')
    elif words[0] == 'night':
        print(f'{night_hours(*numbers):.6f}')
    else:
        sys.exit(f'sunreference.py: unknown request {words[0]}')
