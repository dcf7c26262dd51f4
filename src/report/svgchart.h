#pragma once

#include <string>
#include <vector>

namespace quill {

// One bar: its name and value text as escaped HTML, and the value that sets
// its length (a value that is not a positive finite number draws no bar).
struct ChartBar {
    std::string label;
    std::string valueText;
    double value = 0;
    // A column chart's name for the bar under its axis, when any; names that
    // would crowd the one before are left out.
    std::string axisLabel;
};

// How a bar is filled; each also differs in pattern, so the charts read in
// black and white.
enum class BarFill { Solid, Light, Hatched };

// Inline SVG charts of a fixed size whatever the number of bars they are
// given: a caller hands over aggregates, never one bar per flight.
//
// Bars standing on a time axis, oldest left.
void AppendColumnChart(std::string& out, const std::string& title,
                       const std::vector<ChartBar>& bars);
// Bars lying one under the other, each named on its left, its value on its right.
void AppendBarChart(std::string& out, const std::string& title, const std::vector<ChartBar>& bars,
                    const std::vector<BarFill>& fills = {});

} // namespace quill
