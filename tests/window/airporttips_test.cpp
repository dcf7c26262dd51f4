// Which cells name their airport in a tooltip, and what the tooltip says.
#include "window/airporttips.h"

#include <gtest/gtest.h>

using namespace quill;

namespace {

// Walks every column of every list plus two indexes past the end, whose empty title makes them no
// airport column. Only the Airports list's Airport column and the Logbook's From and To columns
// count.
TEST(AirportTips, TheCodeColumnsAreTheAirportFromAndToColumns) {
    for (const ListKind kind :
         {ListKind::Logbook, ListKind::Statistics, ListKind::Planes, ListKind::Airports}) {
        const std::vector<ColumnSpec> columns = ListColumns(kind);
        for (std::size_t k = 0; k < columns.size() + 2; ++k) {
            const std::string title = k < columns.size() ? columns[k].title : "";
            const bool codes = (kind == ListKind::Airports && title == "Airport") ||
                               (kind == ListKind::Logbook && (title == "From" || title == "To"));
            EXPECT_EQ(IsAirportColumn(kind, k), codes) << ExportName(kind) << " column " << k;
        }
    }
}

TEST(AirportTips, KnownCodesAreNamedAndOthersSayNothing) {
    // The lookup ignores case and joins name, city and country code with commas.
    EXPECT_EQ(AirportTip("KSEA"), "Seattle Tacoma International Airport, Seattle, US");
    EXPECT_EQ(AirportTip("ksea"), "Seattle Tacoma International Airport, Seattle, US");
    EXPECT_EQ(AirportTip("BITE"), "\xC3\x9Eingeyri Airport, \xC3\x9Eingeyri, IS");
    // Codes of the wrong length, codes not found and the empty string give no tip.
    for (const char* bare : {"S43", "KSE", "", "KSEA1", "\xDE\x45\x41\x53"})
        EXPECT_EQ(AirportTip(bare), "") << bare;
}

} // namespace
