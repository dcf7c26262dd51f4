#pragma once

#include "core/listcolumns.h"
#include "core/texttable.h"
#include "window/dialogunits.h"

#include "settings/win32/windowsheaders.h"

#include <commctrl.h>

#include <optional>
#include <vector>

namespace quill {

// The list views of the window show its tables in owner-data mode: the
// columns come from the list's definition, the cells are asked for
// (LVN_GETDISPINFOW) and read from the table.

// Inserts the list's columns, as wide as the font of these base units
// needs, and adds full-row selection to the list's own styles.
void SetUpListColumns(HWND list, ListKind kind, DialogBaseUnits font);

// Once the rows are in: each number column as wide as its longest cell
// needs, never narrower than the list's own width for the font (a new
// logbook) or than it is now (the same one read again); in the planes list
// the Plane column gives up what Hours gains.
void FitNumberColumns(HWND list, const TextTable& table, ListKind kind, DialogBaseUnits font,
                      bool newLogbook);

// The pixels a cell needs to show `text` whole in the list's font.
int CellWidth(HWND list, const std::wstring& text);

// Tells the view how many rows the table has and redraws it.
void ShowTableRows(HWND list, const TextTable& table);

// After the table's rows were reordered (the row now at position i stood at
// order[i]): the rows that were selected stay selected, and the focus stays
// with its row.
void KeepSelectionAfterReorder(HWND list, const std::vector<std::size_t>& order);

// The rows selected in the list, in ascending order.
std::vector<std::size_t> SelectedRows(HWND list);
// Selects these rows and no other; the focus goes to the first of them.
void SelectRows(HWND list, const std::vector<std::size_t>& rows);

// Fills a cell the view asks for: the table's Windows-1252 text in UTF-16.
void FillDisplayInfo(const TextTable& table, NMLVDISPINFOW& info);

// While the list has no row, it draws `notice` (when not empty) centred
// below its header, in the grey of disabled text: a notice, never a row.
// The text must outlive the list; after it changes, invalidate the list.
void DrawNoticeWhenEmpty(HWND list, const std::wstring* notice);

// The list's header control, the number of its columns, and a column's width.
HWND ListHeader(HWND list);
int ColumnCount(HWND list);
int ColumnWidth(HWND list, int column);

// The height a list needs to show `rows` rows whole, measured from the list
// itself: its header, its rows' height, and its frame. Nothing when the list
// has no row to measure.
std::optional<int> ListHeightForRows(HWND list, int rows);

// Where the list's menu opens from the keyboard, in screen coordinates: on
// the focused row, or at the top of the rows (the shared anchor rule).
POINT KeyboardMenuPoint(HWND list);

// Windows-1252 text as UTF-16, as the lists show it.
std::wstring Windows1252ToWide(std::string_view text);
// A cell's text in the list's encoding.
std::wstring CellTextToWide(std::string_view text, TextEncoding encoding);

} // namespace quill
