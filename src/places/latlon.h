#pragma once

namespace quill {

// A place on the earth in degrees: latitude north positive, longitude east
// positive.
struct LatLon {
    double latitude = 0;
    double longitude = 0;
};

} // namespace quill
