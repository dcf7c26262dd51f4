#pragma once

#include "reportdata.h"

#include <string>

namespace quill {

// What the report says of where its figures come from.
struct ReportHeading {
    std::string logbookName; // UTF-8
    DateRange range;         // as asked; the flights' own dates are in the data
    std::string madeAt;      // UTF-8, shown as it is
};

// A table or chart shows at most this many planes or airports, and the
// months and years charts and tables the last so many periods; a line says
// how many more there are.
constexpr std::size_t kReportTableRows = 10'000;
constexpr std::size_t kReportMonthBars = 120;
constexpr std::size_t kReportYearBars = 60;
constexpr std::size_t kReportTopBars = 10;

// The report as one self-contained UTF-8 HTML document: no script, nothing
// loaded from anywhere, a style sheet for the screen and for A4 paper, the
// charts as inline SVG. Every logbook text is decoded and escaped.
std::string MakeHtmlReport(const ReportData& data, const ReportHeading& heading);

} // namespace quill
