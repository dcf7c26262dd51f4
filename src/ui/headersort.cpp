/*
 * Sorts the planes and airports lists on a header click while the model keeps its rows and
 * selection in step. The program-wide SortState holds the last column and direction of each list.
 * The new order is computed from that state before the click; then the table is sorted between
 * BeginReorder and EndReorder, so the model can map old rows to new ones.
 */
#include "headersort.h"

#include "texttablemodel.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace quill {

SortState& ProgramSortState() {
    // A function-local static, built on the first call and kept for the rest of the run.
    static SortState state;
    return state;
}

namespace {

const ListSortState* StateOf(const SortState& state, ListKind kind) {
    switch (kind) {
    case ListKind::Planes:
        return &state.planes;
    case ListKind::Airports:
        return &state.airports;
    // The other list kinds have no sort state, so a click on them sorts nothing.
    default:
        return nullptr;
    }
}

// A stable sort's result depends on nothing but the comparison, so the order
// worked out here on row numbers is the one the table's own sort produces.
std::vector<std::size_t> OrderAfterClick(const TextTable& table, ListKind kind,
                                         const ListSortState& list, int column) {
    // A repeat click on the last column flips the direction, and a click on any other column keeps
    // it. With lastColumn 2 ascending, clicking 2 sorts descending and clicking 3 sorts ascending;
    // -1 means no column has been clicked yet.
    const bool ascending =
        list.lastColumn != -1 && list.lastColumn == column ? !list.ascending : list.ascending;
    const auto compare = kind == ListKind::Planes ? ComparePlaneRows : CompareAirportRows;
    std::vector<std::size_t> order(table.RowCount());
    // Rows start as 0..n-1, so the sorted vector lists old row numbers in their new order.
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return compare(table, a, b, column, ascending) < 0;
    });
    return order;
}

} // namespace

bool SortListByHeaderClick(SortState& state, ListKind kind, TextTableModel& model, int column) {
    const ListSortState* list = StateOf(state, kind);
    if (!list)
        return false;
    TextTable& table = model.Table();
    // This must come before SortByHeaderClick, which changes both the table and the state read
    // here.
    const std::vector<std::size_t> order = OrderAfterClick(table, kind, *list, column);
    model.BeginReorder();
    SortByHeaderClick(state, kind, table, column);
    model.EndReorder(order);
    return true;
}

} // namespace quill
