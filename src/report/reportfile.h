#pragma once

#include "core/datefilter.h"

#include <ctime>
#include <filesystem>
#include <string>

namespace quill {

enum class ReportOutcome { Written, LogbookNotRead, NotWritten };

// Reads the logbook and makes the page of the report of the flights range
// keeps; false when the logbook cannot be read, error saying why with its path.
bool MakeFlightReport(const std::filesystem::path& logbook, const DateRange& range,
                      const std::string& madeAt, std::string& html, std::string* error = nullptr);

// Reads the logbook and writes the report of the flights range keeps to
// target, as the exports write their files: a temporary file renamed over the
// target once complete, an older file kept whole on any failure. error says
// what failed, with the path it concerns.
ReportOutcome WriteFlightReport(const std::filesystem::path& logbook, const DateRange& range,
                                const std::filesystem::path& target, const std::string& madeAt,
                                std::string* error = nullptr);

// "YYYY-MM-DD HH:MM" of a moment in local time.
std::string ReportTimeText(std::time_t moment);

} // namespace quill
