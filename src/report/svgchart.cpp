/*
 * Writes two kinds of inline SVG bar chart into a caller's string: columns over a grid of values,
 * and horizontal bars named on their left. Both start with OpenSvg, which fixes the width at 720
 * units and takes the height from the caller. They then emit elements through small helpers that
 * print every coordinate to one decimal. Each bar's length is Share of a reference maximum, so a
 * value that is not a positive finite number draws an empty rect.
 */
#include "svgchart.h"

#include "core/numbertext.h"

#include <algorithm>
#include <cmath>

namespace quill {

namespace {

constexpr int kWidth = 720;
constexpr int kFont = 11;
// The room an axis name of up to seven characters needs.
constexpr double kAxisLabelSpace = 56;
constexpr double kWidestSlot = 60;
constexpr double kValueOnBarSlot = 40;

// A length in the drawing's units, to one decimal.
void AppendUnits(std::string& out, double value) {
    AppendFixed(out, value, 1);
}

// Starts at 0 and skips non-finite values, so an empty list or one with no positive values gives
// 0; the column chart then draws no grid.
double LargestValue(const std::vector<ChartBar>& bars) {
    double largest = 0;
    for (const ChartBar& bar : bars)
        if (std::isfinite(bar.value) && bar.value > largest)
            largest = bar.value;
    return largest;
}

// The part of the full length that a bar takes, 0 to 1.
double Share(double value, double largest) {
    // Also guards a zero reference, so an all-zero chart divides by nothing.
    if (!std::isfinite(value) || value <= 0 || largest <= 0)
        return 0;
    return std::min(1.0, value / largest);
}

// A round step for about four grid lines up to largest: 1, 2 or 5 times a
// power of ten.
double GridStep(double largest) {
    // Needs largest > 0, since log10 of zero or less is not finite; the caller checks this.
    // Example: largest 180 gives rough 45 and power 10, and 5 × 10 = 50 is the first to cover it,
    // so 50. Largest 37 gives rough 9.25 and power 1; 1, 2 and 5 all fall short, so 10.
    const double rough = largest / 4;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0})
        if (rough <= factor * power)
            return factor * power;
    return 10 * power;
}

// The title is appended unchanged inside the title element.
void OpenSvg(std::string& out, const std::string& title, int height, bool hatched = false) {
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 ";
    AppendInt(out, kWidth);
    out += ' ';
    AppendInt(out, height);
    out += "\" role=\"img\" font-size=\"";
    AppendInt(out, kFont);
    out += "\"><title>";
    out += title;
    out += "</title>";
    // The id "hatch" must match url(#hatch) in AppendRect, so a Hatched fill needs this block in
    // the same drawing.
    if (hatched)
        out += "<defs><pattern id=\"hatch\" width=\"6\" height=\"6\" "
               "patternUnits=\"userSpaceOnUse\" patternTransform=\"rotate(45)\">"
               "<rect width=\"6\" height=\"6\" fill=\"#fff\"/>"
               "<rect width=\"2.5\" height=\"6\" fill=\"#000\"/></pattern></defs>";
}

void AppendRect(std::string& out, double x, double y, double width, double height, BarFill fill) {
    out += "<rect x=\"";
    AppendUnits(out, x);
    out += "\" y=\"";
    AppendUnits(out, y);
    out += "\" width=\"";
    AppendUnits(out, width);
    out += "\" height=\"";
    AppendUnits(out, height);
    switch (fill) {
    case BarFill::Solid:
        out += "\" fill=\"#444\"/>";
        break;
    case BarFill::Light:
        out += "\" fill=\"#ddd\" stroke=\"#000\" stroke-width=\"0.8\"/>";
        break;
    case BarFill::Hatched:
        out += "\" fill=\"url(#hatch)\" stroke=\"#000\" stroke-width=\"0.8\"/>";
        break;
    }
}

void AppendText(std::string& out, double x, double y, const char* anchor, const std::string& text) {
    out += "<text x=\"";
    AppendUnits(out, x);
    out += "\" y=\"";
    AppendUnits(out, y);
    out += "\" text-anchor=\"";
    out += anchor;
    out += "\">";
    out += text;
    out += "</text>";
}

void AppendLine(std::string& out, double x1, double y1, double x2, double y2, const char* style) {
    out += "<line x1=\"";
    AppendUnits(out, x1);
    out += "\" y1=\"";
    AppendUnits(out, y1);
    out += "\" x2=\"";
    AppendUnits(out, x2);
    out += "\" y2=\"";
    AppendUnits(out, y2);
    out += "\" ";
    out += style;
    out += "/>";
}

} // namespace

void AppendColumnChart(std::string& out, const std::string& title,
                       const std::vector<ChartBar>& bars) {
    constexpr double kLeft = 48, kRight = 8, kTop = 10, kPlot = 180, kHeight = 220;
    OpenSvg(out, title, static_cast<int>(kHeight));
    const double largest = LargestValue(bars);
    const double bottom = kTop + kPlot;
    double top = 0; // the value at the top of the plot
    if (largest > 0) {
        const double step = GridStep(largest);
        // The top is rounded up to a whole step: largest 37 with step 10 gives top 40, and
        // gridlines at 0, 10, 20, 30 and 40.
        top = std::ceil(largest / step) * step;
        // The small tolerance keeps the top line, which repeated adding of step can overshoot
        // slightly.
        for (double tick = 0; tick <= top * 1.0001; tick += step) {
            const double y = bottom - kPlot * tick / top;
            AppendLine(out, kLeft, y, kWidth - kRight, y, "stroke=\"#bbb\" stroke-width=\"0.5\"");
            std::string label;
            // Steps below 1 need one decimal, or their labels would repeat.
            AppendFixed(label, tick, step < 1 ? 1 : 0);
            AppendText(out, kLeft - 4, y + 4, "end", label);
        }
    }
    if (bars.empty())
        AppendText(out, kWidth / 2.0, kTop + kPlot / 2, "middle", "No flights");
    // A few bars stay slim rather than fill the width.
    const double slot =
        std::min(kWidestSlot, (kWidth - kLeft - kRight) /
                                  static_cast<double>(std::max<std::size_t>(1, bars.size())));
    // The plot is 664 units wide. With 100 bars the slot is 6.64 and the gap about 1.3; slots of 4
    // or less get no gap, so they still show a bar.
    const double gap = slot > 4 ? std::min(slot * 0.2, 6.0) : 0;
    // Starts far to the left so the first axis name always fits.
    double lastName = -1e9;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const ChartBar& bar = bars[i];
        const double x = kLeft + slot * static_cast<double>(i);
        // Scaled against the rounded top, not the largest value, so bars line up with the
        // gridlines.
        const double height = kPlot * Share(bar.value, top);
        out += "<g><title>";
        out += bar.label;
        out += ": ";
        out += bar.valueText;
        out += "</title>";
        AppendRect(out, x + gap / 2, bottom - height, slot - gap, height, BarFill::Solid);
        out += "</g>";
        const double middle = x + slot / 2;
        // Wide bars carry their value, so the chart reads on paper too.
        if (slot >= kValueOnBarSlot)
            AppendText(out, middle, bottom - height - 4, "middle", bar.valueText);
        // A name closer than kAxisLabelSpace to the last name drawn is skipped. It is measured
        // from that drawn name, so gaps never build up.
        if (!bar.axisLabel.empty() && middle - lastName >= kAxisLabelSpace) {
            AppendText(out, middle, bottom + 15, "middle", bar.axisLabel);
            lastName = middle;
        }
    }
    AppendLine(out, kLeft, bottom, kWidth - kRight, bottom, "stroke=\"#000\"");
    out += "</svg>";
}

void AppendBarChart(std::string& out, const std::string& title, const std::vector<ChartBar>& bars,
                    const std::vector<BarFill>& fills) {
    constexpr double kLabel = 250, kValue = 110, kRow = 22, kBar = 14, kTop = 6;
    // Always at least one row tall, so the empty-chart message has room: 12 + 22 = 34 units.
    const double height =
        kTop * 2 + kRow * static_cast<double>(std::max<std::size_t>(1, bars.size()));
    // The pattern is declared only when some bar is hatched.
    const bool hatched = std::find(fills.begin(), fills.end(), BarFill::Hatched) != fills.end();
    OpenSvg(out, title, static_cast<int>(std::ceil(height)), hatched);
    if (bars.empty())
        AppendText(out, kWidth / 2.0, kTop + 15, "middle", "Nothing to show");
    const double largest = LargestValue(bars);
    // The longest bar: 720 − 250 − 110 − 16 = 344 units. This leaves room for the value text on
    // its right.
    const double full = kWidth - kLabel - kValue - 16;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const ChartBar& bar = bars[i];
        const double y = kTop + kRow * static_cast<double>(i);
        const double length = full * Share(bar.value, largest);
        // Long names are cut by the drawing's own clip, never spill on the bars.
        out += "<svg x=\"0\" y=\"";
        AppendUnits(out, y);
        out += "\" width=\"";
        AppendUnits(out, kLabel - 8);
        out += "\" height=\"";
        AppendUnits(out, kRow);
        out += "\">";
        AppendText(out, 0, kRow / 2 + 4, "start", bar.label);
        out += "</svg>";
        AppendRect(out, kLabel, y + (kRow - kBar) / 2, length, kBar,
                   i < fills.size() ? fills[i] : BarFill::Solid);
        AppendText(out, kLabel + length + 6, y + kRow / 2 + 4, "start", bar.valueText);
    }
    // The baseline all bars start from, running half a margin into the top and bottom margins.
    AppendLine(out, kLabel, kTop / 2, kLabel, height - kTop / 2, "stroke=\"#000\"");
    out += "</svg>";
}

} // namespace quill
