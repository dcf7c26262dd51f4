#pragma once

#include "placesfigures.h"

#include <cstddef>
#include <string>
#include <vector>

namespace quill {

struct GeoPoint {
    double latitude = 0;  // degrees
    double longitude = 0; // degrees; on a map, unwrapped around its centre
};

// The part of the world the route map shows, in an equirectangular
// projection: x = (longitude - centralLongitude) * cos(middleLatitude),
// y = -latitude.
struct MapView {
    // west < east, east - west <= 360: the longitudes unwrapped around
    // centralLongitude, so a view over the 180th meridian has east > 180.
    double west = -180;
    double east = 180;
    double south = -90;
    double north = 90;
    double centralLongitude = 0; // in [-180, 180)
    double middleLatitude = 0;
    bool wholeWorld = true;

    // longitude in [centralLongitude - 180, centralLongitude + 180).
    double Unwrapped(double longitude) const;
};

// The margin around the airports, in degrees, and the widest crop: airports
// spread over more longitude than this get the whole world.
constexpr double kMapMargin = 5;
constexpr double kWidestCrop = 270;

// The smallest longitude interval holding every airport (the complement of
// the widest gap between them, so it may cross the 180th meridian) and their
// latitudes, with kMapMargin around them, widened where needed so that the
// map is neither much taller than wide nor more than twice as wide as tall;
// the whole world when that interval is wider than kWidestCrop.
MapView ChooseMapView(const std::vector<GeoPoint>& airports);

// The great-circle line from a to b, the shorter way round, as polylines of
// unwrapped points. One polyline, but in the whole-world view, where a line
// that leaves the map at its 180th meridian comes back at the other edge.
std::vector<std::vector<GeoPoint>> RouteLines(const MapView& view, GeoPoint a, GeoPoint b);

// A map draws at most this many routes, the most flown.
constexpr std::size_t kMapRoutes = 2'000;
// And names this many airports, those with most landings.
constexpr std::size_t kMapLabels = 10;

// The route map as inline SVG: the land, a line per route whose width grows
// with its flights, a dot per airport sized by its landings, the busiest
// airports named. Nothing when no airport is known.
void AppendRouteMap(std::string& out, const std::string& title, const PlacesFigures& places);

} // namespace quill
