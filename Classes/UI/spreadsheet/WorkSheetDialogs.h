#pragma once
// The find and sort dialogs as the worksheet controller drives them. The dialogs are built above
// the editors' screens, where the one-of-many chooser lives; the shell's bar host makes them, and
// the controller reaches them only through these interfaces.
#include <cstdint>
#include <functional>

#include "Classes/UI/spreadsheet/GridRegion.h"

namespace tsr {

class GridController;
class UITextField;

// The find screen: the search text and three option codes, read after its exit action ran.
class WorkSheetSearchDialog {
public:
    // The action captures its target; an empty action means none.
    using Action = std::function<void()>;
    virtual ~WorkSheetSearchDialog() = default;
    virtual void setGridController(GridController* controller) = 0;
    virtual void setExitPageAction(Action action) = 0;
    virtual void setCancelAction(Action action) = 0;
    // The field the text is typed into; none before its row was first drawn.
    virtual UITextField* searchText() const = 0;
    virtual int32_t searchType() const = 0;
    virtual void setSearchType(int32_t type) = 0;
    virtual int32_t searchLocation() const = 0;
    virtual void setSearchLocation(int32_t location) = 0;
    virtual bool searchCaseSensitivity() const = 0;
};

// The sort dialog: it sorts the worksheet itself and then performs its exit action.
class WorkSheetSortDialog {
public:
    using Action = std::function<void()>;
    virtual ~WorkSheetSortDialog() = default;
    virtual void setGridController(GridController* controller) = 0;
    virtual void setExitPageAction(Action action) = 0;
    virtual void setCancelAction(Action action) = 0;
    // Stores the region and picks the direction from its whole-row and whole-column flags.
    virtual void setSortRegion(const GridRegion& region) = 0;
    // The stored region, which the caller may adjust in place after setSortRegion.
    virtual GridRegion& sortRegion() = 0;
};

}  // namespace tsr
