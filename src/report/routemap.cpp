#include "routemap.h"

#include "core/numbertext.h"
#include "places/airports.h"
#include "places/landoutline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quill {

namespace {

constexpr double kRadians = std::numbers::pi / 180;
// The drawing's units are tenths of a pixel of a map 960 pixels wide, so that
// every coordinate is a whole number: a 2,000-route map writes tens of
// thousands of them.
constexpr int kUnitsPerPixel = 10;
constexpr int kWidth = 960 * kUnitsPerPixel;
constexpr int kFont = 12 * kUnitsPerPixel;
// The frame's line, half of it inside the map.
constexpr int kFrameWidth = 2 * kUnitsPerPixel;
// Points of a great-circle line: one a degree of arc.
constexpr double kDegreesPerStep = 1;

// An angle in [-180, 180).
double Wrapped(double degrees) {
    return degrees - 360 * std::floor((degrees + 180) / 360);
}

void GrowAround(double& low, double& high, double size, double lowest, double highest) {
    const double middle = (low + high) / 2;
    low = middle - size / 2;
    high = middle + size / 2;
    if (low < lowest) {
        high = std::min(highest, high + lowest - low);
        low = lowest;
    }
    if (high > highest) {
        low = std::max(lowest, low - (high - highest));
        high = highest;
    }
}

struct Vector3 {
    double x, y, z;
};

Vector3 ToVector(GeoPoint point) {
    const double phi = point.latitude * kRadians;
    const double lambda = point.longitude * kRadians;
    return {std::cos(phi) * std::cos(lambda), std::cos(phi) * std::sin(lambda), std::sin(phi)};
}

// Map units to the drawing's pixels.
class Projection {
public:
    explicit Projection(const MapView& view)
        : m_view(view), m_cosine(std::cos(view.middleLatitude * kRadians)),
          m_scale(kWidth / ((view.east - view.west) * m_cosine)) {}

    double X(double unwrappedLongitude) const {
        return (unwrappedLongitude - m_view.west) * m_cosine * m_scale;
    }
    double Y(double latitude) const { return (m_view.north - latitude) * m_scale; }
    double Height() const { return (m_view.north - m_view.south) * m_scale; }

private:
    const MapView& m_view;
    double m_cosine;
    double m_scale;
};

void AppendUnits(std::string& out, double value) {
    AppendInt(out, static_cast<std::int32_t>(std::lround(value)));
}

// A length in pixels, in the drawing's units.
void AppendPixels(std::string& out, double pixels) {
    AppendUnits(out, pixels * kUnitsPerPixel);
}

void AppendPoint(std::string& out, char command, const Projection& map, double longitude,
                 double latitude) {
    out += command;
    AppendUnits(out, map.X(longitude));
    out += ',';
    AppendUnits(out, map.Y(latitude));
}

// A land ring moved by `shift` degrees of longitude. The ring round the pole
// jumps from one side of the world to the other; it is closed over the pole.
void AppendRing(std::string& out, const Projection& map, std::span<const OutlinePoint> ring,
                double shift) {
    for (std::size_t i = 0; i <= ring.size(); ++i) {
        const OutlinePoint& point = ring[i % ring.size()];
        const double longitude = point.longitude / 10.0;
        const double latitude = point.latitude / 10.0;
        if (i > 0) {
            const OutlinePoint& last = ring[i - 1];
            const double lastLongitude = last.longitude / 10.0;
            if (std::abs(longitude - lastLongitude) > 180) {
                const double edge = lastLongitude > 0 ? 180 : -180;
                const double pole = latitude < 0 ? -90 : 90;
                AppendPoint(out, 'L', map, edge + shift, last.latitude / 10.0);
                AppendPoint(out, 'L', map, edge + shift, pole);
                AppendPoint(out, 'L', map, -edge + shift, pole);
                AppendPoint(out, 'L', map, -edge + shift, latitude);
            }
        }
        if (i < ring.size())
            AppendPoint(out, i == 0 ? 'M' : 'L', map, longitude + shift, latitude);
    }
    out += 'Z';
}

void AppendLand(std::string& out, const MapView& view, const Projection& map) {
    out += "<path class=\"land\" fill=\"#e4e4e4\" stroke=\"#888\" stroke-width=\"6\" "
           "stroke-linejoin=\"round\" d=\"";
    for (std::size_t r = 0; r < LandRingCount(); ++r) {
        const std::span<const OutlinePoint> ring = LandRing(r);
        double west = 1e9, east = -1e9, south = 1e9, north = -1e9;
        for (const OutlinePoint& point : ring) {
            west = std::min(west, point.longitude / 10.0);
            east = std::max(east, point.longitude / 10.0);
            south = std::min(south, point.latitude / 10.0);
            north = std::max(north, point.latitude / 10.0);
        }
        if (north < view.south || south > view.north)
            continue;
        // Only the copies that reach into the view, one turn either way.
        for (const double shift : {-360.0, 0.0, 360.0}) {
            if (east + shift >= view.west && west + shift <= view.east)
                AppendRing(out, map, ring, shift);
        }
    }
    out += "\"/>";
}

double RouteWidth(std::uint64_t flights) {
    return std::min(
        6.0, 0.8 + 0.7 * std::log2(static_cast<double>(std::max<std::uint64_t>(flights, 1))));
}

void AppendRoutes(std::string& out, const MapView& view, const Projection& map,
                  const PlacesFigures& places) {
    out += "<g class=\"routes\" fill=\"none\" stroke=\"#000\" stroke-opacity=\"0.7\" "
           "stroke-linecap=\"round\" stroke-linejoin=\"round\">";
    const std::size_t drawn = std::min(places.routes.size(), kMapRoutes);
    // The most flown last, on top.
    for (std::size_t i = drawn; i-- > 0;) {
        const FlownRoute& route = places.routes[i];
        const Airport a = AirportAt(route.from);
        const Airport b = AirportAt(route.to);
        out += "<path data-route=\"";
        out += a.code;
        out += ' ';
        out += b.code;
        out += "\" stroke-width=\"";
        AppendPixels(out, RouteWidth(route.flights));
        out += "\" d=\"";
        for (const std::vector<GeoPoint>& line :
             RouteLines(view, {a.latitude, a.longitude}, {b.latitude, b.longitude})) {
            char command = 'M';
            for (const GeoPoint& point : line) {
                AppendPoint(out, command, map, point.longitude, point.latitude);
                command = 'L';
            }
        }
        out += "\"/>";
    }
    out += "</g>";
}

std::int64_t MostLandings(const PlacesFigures& places) {
    std::int64_t most = 1;
    for (const VisitedAirport& airport : places.airports)
        most = std::max(most, airport.landings);
    return most;
}

// A dot's radius, its area growing with its share of the most landings.
double DotRadius(double share) {
    return (2.5 + 5 * std::sqrt(share)) * kUnitsPerPixel;
}

void AppendAirports(std::string& out, const MapView& view, const Projection& map,
                    const PlacesFigures& places) {
    const double most = static_cast<double>(MostLandings(places));
    out += "<g class=\"airports\" fill=\"#000\" stroke=\"#fff\" stroke-width=\"8\">";
    // The busiest last, on top.
    for (std::size_t i = places.airports.size(); i-- > 0;) {
        const VisitedAirport& visited = places.airports[i];
        const Airport airport = AirportAt(visited.index);
        out += "<circle cx=\"";
        AppendUnits(out, map.X(view.Unwrapped(airport.longitude)));
        out += "\" cy=\"";
        AppendUnits(out, map.Y(airport.latitude));
        if (visited.landings > 0) {
            out += "\" r=\"";
            AppendUnits(out, DotRadius(static_cast<double>(visited.landings) / most));
            out += "\"/>";
        } else {
            // Only taken off from: a ring.
            out += "\" r=\"25\" fill=\"#fff\" stroke=\"#000\" stroke-width=\"12\"/>";
        }
    }
    out += "</g>";
}

// A rectangle in the drawing's units.
struct Box {
    double left, top, right, bottom;

    bool Overlaps(const Box& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
    bool Inside(const Box& area) const {
        return left >= area.left && right <= area.right && top >= area.top && bottom <= area.bottom;
    }
};

// A label's text is squeezed or stretched to this width a character
// (textLength), so that its box is known whatever font the reader has; the
// box reaches from the baseline up to the capitals' height, and the white
// halo around the letters a little beyond.
constexpr double kLabelCharWidth = 0.7 * kFont;
constexpr double kLabelCapHeight = 0.75 * kFont;
constexpr double kLabelHalo = 2 * kUnitsPerPixel;
// Between a dot and its label.
constexpr double kLabelGap = 2 * kUnitsPerPixel;

struct PlacedLabel {
    std::string_view code;
    double x = 0;        // where the text starts
    double baseline = 0; // its baseline
    double width = 0;    // its textLength
};

// The ten busiest airports named, each at the first place around its dot,
// tried in turn (right, left, above, below, then the corners), where its box
// stays inside the frame and clear of the labels placed before and of the
// named airports' dots. A label that finds no place is left out; its dot
// stays.
std::vector<PlacedLabel> PlaceLabels(const MapView& view, const Projection& map,
                                     const PlacesFigures& places, const Box& inside) {
    struct Dot {
        std::string_view code;
        double x, y, radius;
    };
    std::vector<Dot> dots;
    const double most = static_cast<double>(MostLandings(places));
    for (std::size_t i = 0; i < std::min(places.airports.size(), kMapLabels); ++i) {
        const VisitedAirport& visited = places.airports[i];
        if (visited.landings <= 0)
            break;
        const Airport airport = AirportAt(visited.index);
        dots.push_back({airport.code, map.X(view.Unwrapped(airport.longitude)),
                        map.Y(airport.latitude),
                        DotRadius(static_cast<double>(visited.landings) / most)});
    }
    std::vector<Box> taken;
    for (const Dot& dot : dots)
        taken.push_back(
            {dot.x - dot.radius, dot.y - dot.radius, dot.x + dot.radius, dot.y + dot.radius});
    std::vector<PlacedLabel> labels;
    for (const Dot& dot : dots) {
        const double width = kLabelCharWidth * static_cast<double>(dot.code.size());
        const double near = dot.radius + kLabelGap + kLabelHalo;
        const double slant = dot.radius * 0.7 + kLabelGap + kLabelHalo;
        const double middle = dot.y + kLabelCapHeight / 2;
        // Where the text starts and its baseline, in the order tried.
        const std::pair<double, double> tries[] = {
            {dot.x + near, middle},
            {dot.x - near - width, middle},
            {dot.x - width / 2, dot.y - near},
            {dot.x - width / 2, dot.y + near + kLabelCapHeight},
            {dot.x + slant, dot.y - slant},
            {dot.x - slant - width, dot.y - slant},
            {dot.x + slant, dot.y + slant + kLabelCapHeight},
            {dot.x - slant - width, dot.y + slant + kLabelCapHeight},
        };
        for (const auto& [x, baseline] : tries) {
            const Box box{x - kLabelHalo, baseline - kLabelCapHeight - kLabelHalo,
                          x + width + kLabelHalo, baseline + kLabelHalo};
            const auto clear = [&](const Box& other) { return !box.Overlaps(other); };
            if (box.Inside(inside) && std::all_of(taken.begin(), taken.end(), clear)) {
                labels.push_back({dot.code, x, baseline, width});
                taken.push_back(box);
                break;
            }
        }
    }
    return labels;
}

void AppendLabels(std::string& out, const std::vector<PlacedLabel>& labels) {
    out += "<g class=\"labels\" font-weight=\"bold\" fill=\"#000\" stroke=\"#fff\" "
           "stroke-width=\"30\" paint-order=\"stroke\">";
    for (const PlacedLabel& label : labels) {
        out += "<text data-airport=\"";
        out += label.code;
        out += "\" x=\"";
        AppendUnits(out, label.x);
        out += "\" y=\"";
        AppendUnits(out, label.baseline);
        out += "\" textLength=\"";
        AppendUnits(out, label.width);
        out += "\" lengthAdjust=\"spacingAndGlyphs\">";
        out += label.code;
        out += "</text>";
    }
    out += "</g>";
}

} // namespace

double MapView::Unwrapped(double longitude) const {
    return centralLongitude + Wrapped(longitude - centralLongitude);
}

MapView ChooseMapView(const std::vector<GeoPoint>& airports) {
    MapView view;
    if (airports.empty())
        return view;
    std::vector<double> longitudes;
    double south = 90;
    double north = -90;
    for (const GeoPoint& airport : airports) {
        longitudes.push_back(Wrapped(airport.longitude));
        south = std::min(south, airport.latitude);
        north = std::max(north, airport.latitude);
    }
    std::sort(longitudes.begin(), longitudes.end());
    // The widest gap, the one from the last longitude round to the first
    // included; the view starts after it.
    double widestGap = longitudes.front() + 360 - longitudes.back();
    double start = longitudes.front();
    for (std::size_t i = 1; i < longitudes.size(); ++i) {
        if (longitudes[i] - longitudes[i - 1] > widestGap) {
            widestGap = longitudes[i] - longitudes[i - 1];
            start = longitudes[i];
        }
    }
    const double width = 360 - widestGap;
    if (width > kWidestCrop)
        return view;

    view.wholeWorld = false;
    view.centralLongitude = Wrapped(start + width / 2);
    double west = view.centralLongitude - width / 2 - kMapMargin;
    double east = view.centralLongitude + width / 2 + kMapMargin;
    view.south = std::max(-90.0, south - kMapMargin);
    view.north = std::min(90.0, north + kMapMargin);
    // Neither a thin strip nor a tall column.
    const auto mapWidth = [&] {
        return (east - west) * std::cos((view.south + view.north) / 2 * kRadians);
    };
    if (view.north - view.south < mapWidth() / 2)
        GrowAround(view.south, view.north, mapWidth() / 2, -90, 90);
    view.middleLatitude = (view.south + view.north) / 2;
    if (mapWidth() < view.north - view.south) {
        const double degrees =
            std::min(360.0, (view.north - view.south) / std::cos(view.middleLatitude * kRadians));
        GrowAround(west, east, degrees, -1e9, 1e9);
    }
    view.west = west;
    view.east = east;
    return view;
}

std::vector<std::vector<GeoPoint>> RouteLines(const MapView& view, GeoPoint a, GeoPoint b) {
    const Vector3 u = ToVector(a);
    const Vector3 v = ToVector(b);
    const double dot = std::clamp(u.x * v.x + u.y * v.y + u.z * v.z, -1.0, 1.0);
    const double omega = std::acos(dot);
    const int steps = std::max(1, static_cast<int>(std::ceil(omega / kRadians / kDegreesPerStep)));
    std::vector<GeoPoint> points;
    double longitude = view.Unwrapped(a.longitude);
    points.push_back({a.latitude, longitude});
    for (int i = 1; i <= steps; ++i) {
        GeoPoint point = b;
        // Antipodes have no one shorter way; they are joined straight.
        if (i < steps && std::sin(omega) > 1e-9) {
            const double t = static_cast<double>(i) / steps;
            const double p = std::sin((1 - t) * omega) / std::sin(omega);
            const double q = std::sin(t * omega) / std::sin(omega);
            const Vector3 w{p * u.x + q * v.x, p * u.y + q * v.y, p * u.z + q * v.z};
            point.latitude = std::atan2(w.z, std::hypot(w.x, w.y)) / kRadians;
            point.longitude = std::atan2(w.y, w.x) / kRadians;
        }
        // Each point as near the one before as the turns allow.
        longitude += Wrapped(point.longitude - longitude);
        points.push_back({point.latitude, longitude});
    }
    if (!view.wholeWorld)
        return {points};

    // Split where the line leaves over an edge: from there it goes on at the
    // other edge, a turn further.
    std::vector<std::vector<GeoPoint>> lines(1);
    double shift = 0;
    lines.back().push_back(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
        const GeoPoint before{points[i - 1].latitude, points[i - 1].longitude - shift};
        const GeoPoint here{points[i].latitude, points[i].longitude - shift};
        if (here.longitude > view.east || here.longitude < view.west) {
            const double edge = here.longitude > view.east ? view.east : view.west;
            const double t = (edge - before.longitude) / (here.longitude - before.longitude);
            const double latitude = before.latitude + t * (here.latitude - before.latitude);
            lines.back().push_back({latitude, edge});
            const double turn = edge == view.east ? 360 : -360;
            shift += turn;
            lines.push_back({{latitude, edge - turn}});
            lines.back().push_back({here.latitude, here.longitude - turn});
            continue;
        }
        lines.back().push_back(here);
    }
    return lines;
}

void AppendRouteMap(std::string& out, const std::string& title, const PlacesFigures& places) {
    if (places.airports.empty())
        return;
    std::vector<GeoPoint> airports;
    for (const VisitedAirport& visited : places.airports) {
        const Airport airport = AirportAt(visited.index);
        airports.push_back({airport.latitude, airport.longitude});
    }
    const MapView view = ChooseMapView(airports);
    const Projection map(view);
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"map\" viewBox=\"0 0 ";
    AppendInt(out, kWidth);
    out += ' ';
    AppendUnits(out, map.Height());
    out += "\" role=\"img\" font-size=\"";
    AppendInt(out, kFont);
    out += "\" data-view=\"";
    out += view.wholeWorld ? "world" : "crop";
    out += "\"><title>";
    out += title;
    // Routes and dots are clipped to the map, the frame drawn over them and
    // the land, and the labels placed inside the frame.
    out += "</title><defs><clipPath id=\"map-frame\"><rect width=\"100%\" height=\"100%\"/>"
           "</clipPath></defs><rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>"
           "<g clip-path=\"url(#map-frame)\">";
    AppendLand(out, view, map);
    AppendRoutes(out, view, map, places);
    AppendAirports(out, view, map, places);
    out += "</g><rect class=\"frame\" width=\"100%\" height=\"100%\" fill=\"none\" "
           "stroke=\"#000\" stroke-width=\"";
    AppendInt(out, kFrameWidth);
    out += "\"/>";
    const double border = kFrameWidth / 2.0;
    const Box inside{border, border, kWidth - border, map.Height() - border};
    AppendLabels(out, PlaceLabels(view, map, places, inside));
    out += "</svg>";
}

} // namespace quill
