#pragma once

#include "core/datefilter.h"
#include "core/result.h"
#include "reportdata.h"

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

namespace quill {

// Reads the logbook and makes the page of the report of the flights range
// keeps, its flight list the last flightRows of them; fails when the logbook
// cannot be read.
Result MakeFlightReport(const std::filesystem::path& logbook, const DateRange& range,
                        const std::string& madeAt, std::string& html,
                        std::size_t flightRows = kReportFlightRows);

// Writes a report's page to target as the exports write their files: a
// temporary file renamed over the target once complete, an older file kept
// whole on any failure.
Result WriteReportFile(const std::filesystem::path& target, std::string_view html);

// Both: the failure is the logbook's when it could not be read, the
// target's when the page could not be written.
Result WriteFlightReport(const std::filesystem::path& logbook, const DateRange& range,
                         const std::filesystem::path& target, const std::string& madeAt);

// "YYYY-MM-DD HH:MM" of a moment in local time.
std::string ReportTimeText(std::time_t moment);

} // namespace quill
