#pragma once
// The Format Cells dialog: four tabs (Style, Type, Size, Align), each a page in a navigation
// controller with Save and Cancel. Given the grid controller, it reads the selection's format into
// the pages once; Save writes back every value the pages hold as decided (the sizes only after
// their sliders moved) through the grid controller, which cuts the region to the sheet.
#include <cstdint>
#include <functional>

#include "Classes/UI/spreadsheet/FormatCells/FormatCellAlign.h"
#include "Classes/UI/spreadsheet/FormatCells/FormatCellSize.h"
#include "Classes/UI/spreadsheet/FormatCells/FormatCellStyle.h"
#include "Classes/UI/spreadsheet/FormatCells/FormatCellType.h"
#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridRegion.h"
#include "platform/ui/UITabBarController.h"

namespace tsr {

class FormatCellTabController : public UITabBarController {
public:
    using ExitAction = std::function<void()>;

    FormatCellTabController();  // init

    static int32_t segmentIndexFromBool(bool value) { return value ? 0 : 1; }
    static bool boolFromSegmentIndex(int32_t index) { return index == 0; }

    const GridRegion& selectedRegion() const { return m_selectedRegion; }
    void setSelectedRegion(const GridRegion& region) { m_selectedRegion = region; }
    // Stores the controller and fills the pages from the selected region.
    void setController(GridController* controller);
    void updateModelData();  // Save
    void cancel();
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) override { return false; }

    GridController* gridController() const { return m_gridController; }
    void setGridController(GridController* controller) { m_gridController = controller; }
    FormatCellStyle* formatCellStylePage() const { return m_formatCellStylePage.get(); }
    FormatCellType* formatCellTypePage() const { return m_formatCellTypePage.get(); }
    FormatCellSize* formatCellSizePage() const { return m_formatCellSizePage.get(); }
    FormatCellAlign* formatCellAlignPage() const { return m_formatCellAlignPage.get(); }
    // The exit target is whatever the action captures.
    void setExitPageAction(ExitAction action) { m_exitPageAction = std::move(action); }
    // Whether the dialog ended by Save, for the opener's exit action.
    bool didSave() const { return m_didSave; }
    UIBarButtonItem* saveButton() const { return m_saveButton.get(); }
    UIBarButtonItem* cancelButton() const { return m_cancelButton.get(); }

private:
    void endDialog();

    GridController* m_gridController = nullptr;  // the editor's; not held
    GridRegion m_selectedRegion{};
    Ref<FormatCellStyle> m_formatCellStylePage;
    Ref<FormatCellType> m_formatCellTypePage;
    Ref<FormatCellSize> m_formatCellSizePage;
    Ref<FormatCellAlign> m_formatCellAlignPage;
    Ref<UIBarButtonItem> m_saveButton, m_cancelButton;
    ExitAction m_exitPageAction;
    bool m_didSave = false;
};

}  // namespace tsr
