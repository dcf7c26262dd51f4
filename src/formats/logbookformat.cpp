#include "logbookformat.h"

#include "xplanelogbook.h"

namespace quill {

namespace {

// Text: no zero byte and no control byte but tab, carriage return and line feed.
bool IsText(std::string_view head) {
    for (const char c : head) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\t' && byte != '\r' && byte != '\n') || byte == 0x7F)
            return false;
    }
    return true;
}

} // namespace

std::optional<LogbookFormat> DetectLogbookFormat(std::string_view head) {
    head = head.substr(0, kFormatHeadBytes);
    if (IsXPlaneLogbookStart(head))
        return LogbookFormat::XPlane;
    if (!head.empty() && IsText(head))
        return std::nullopt;
    return LogbookFormat::FlightSimulatorX;
}

} // namespace quill
