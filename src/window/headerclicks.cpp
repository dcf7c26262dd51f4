/*
 * Keeps the last header column clicked and its direction for each sortable list, turns each click
 * into the sort to make, and replays the last sort after a refill. HeaderClick alone writes the
 * state; LastSort and LastListOrders only read it.
 */
#include "headerclicks.h"

namespace quill {

SortState& ProgramSortState() {
    static SortState state;
    return state;
}

bool IsSortableList(ListKind kind) {
    return kind == ListKind::Planes || kind == ListKind::Airports;
}

std::optional<HeaderSort> HeaderClick(SortState& state, ListKind kind, int column) {
    if (!IsSortableList(kind))
        return std::nullopt;
    ListSortState& list = kind == ListKind::Planes ? state.planes : state.airports;
    // Example: clicks on columns 2, 2 and 3 give 2 ascending, 2 descending, then 3 descending. A
    // lastColumn of -1 means no click yet.
    if (list.lastColumn != -1 && list.lastColumn == column)
        list.ascending = !list.ascending;
    list.lastColumn = column;
    return HeaderSort{column, list.ascending};
}

std::optional<HeaderSort> LastSort(const SortState& state, ListKind kind) {
    if (!IsSortableList(kind))
        return std::nullopt;
    const ListSortState& list = kind == ListKind::Planes ? state.planes : state.airports;
    if (list.lastColumn == -1)
        return std::nullopt;
    return HeaderSort{list.lastColumn, list.ascending};
}

std::vector<ListOrder> LastListOrders(const SortState& state) {
    std::vector<ListOrder> orders;
    // Planes come before airports, and a list never clicked adds nothing, so the result holds zero
    // to two orders.
    for (const ListKind kind : {ListKind::Planes, ListKind::Airports}) {
        if (const std::optional<HeaderSort> sort = LastSort(state, kind))
            orders.push_back({kind, sort->column, sort->ascending});
    }
    return orders;
}

} // namespace quill
