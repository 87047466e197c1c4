#pragma once
// The worksheet editor's controller: the zoomable scroll view the grid is a window over, the
// selection the grid hands it, the formula bar it fills, the on-screen keyboard it follows, and
// the hardware keys the grid's cursor-key trap turns into notifications, which move or extend
// the selection.
#include <cstdint>
#include <vector>

#include "Classes/UI/spreadsheet/GridRegion.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"
#include "platform/ui/UIScrollView.h"

namespace tsr {

class Dictionary;
class FormulaBar;
class GridController;
class GridView;

class WorkSheetViewController : public Object, public UIScrollViewDelegate {
public:
    WorkSheetViewController();
    ~WorkSheetViewController() override;

    Ref<String> columnTitleAtIndex(int32_t index) const;
    Ref<String> rowTitleAtIndex(int32_t index) const;
    // The grid view, which prints through OfficeDocumentPrintingProtocol; not retained.
    GridView* printableObject() const;
    void setGridView(GridView* grid);

    // Builds the scroll view of the frame's size in the parent (none: left to the caller) with
    // the grid as its window, over the controller's current sheet, zoom limits 0.4 and 3.0.
    void loadWorksheetView(UIView* parent, const Rect& frame, GridController* controller);
    UIScrollView* worksheetScrollView() const { return m_scrollView.get(); }
    GridView* worksheetView() const;
    GridController* gridController() const { return m_gridController; }
    FormulaBar* formulaBarView() const { return m_formulaBarView.get(); }

    // --- selection ------------------------------------------------------------------------------
    // The grid's selection after a touch or a key: into the formula being typed, or the new
    // selection with the formula bar loaded from it.
    void doSelectRegion(const GridRegion& region);
    void setSelectedRegion(const GridRegion& region);
    void didChangeCellSelection();
    void updateFormulaFromCellTap();
    bool updatingFormula() const;
    // A tap in the grid: the cursor cell becomes the whole selection.
    void tapped();
    GridRegion pivotCell;
    // The least commit of the formula bar's text into the cell it was loaded from: the value
    // stored, its column widened to fit, the selection moved down one row when asked.
    void cellFormulaChanged(bool moveDown);
    // The full-screen formula editor is asked for (a triple tap); counted until it exists.
    void editFormula() { ++m_formulaScreenRequests; }
    int32_t formulaScreenRequests() const { return m_formulaScreenRequests; }
    void viewDidEndZooming(GridView* grid);

    // --- keyboard, cursor keys and paging -------------------------------------------------------
    void registerForKeyboardNotifications();
    void unRegisterForKeyboardNotifications();
    void showKeyboard();
    void hideKeyboard();
    // The keyboard button.
    void showKeyboard(Object* sender);
    void keyboardWasShown(const Dictionary* userInfo);
    void keyboardWasHidden(const Dictionary* userInfo);
    bool hardwareKeyboardInUse() const { return m_bHardwareKeyboard; }
    bool keyboardVisible() const { return bKeyboardVisible; }
    // "keyboard_pressed.png" while the keyboard is shown, else "keyboard.png".
    const char* keyboardButtonImageName() const { return m_keyboardButtonImage; }
    void returnPressed();
    void cursorUp(bool extend);
    void cursorDown(bool extend);
    void cursorLeft(bool extend);
    void cursorRight(bool extend);
    void cursorUp() { cursorUp(false); }
    void cursorDown() { cursorDown(false); }
    void cursorLeft() { cursorLeft(false); }
    void cursorRight() { cursorRight(false); }
    void cursorShiftUp() { cursorUp(true); }
    void cursorShiftDown() { cursorDown(true); }
    void cursorShiftLeft() { cursorLeft(true); }
    void cursorShiftRight() { cursorRight(true); }
    void pageDown();
    void pageUp();
    bool bKeyboardVisible = false;
    bool m_bHardwareKeyboard = true;

    // --- the scroll view's events, handed to the grid --------------------------------------------
    void scrollViewDidScroll(UIScrollView* scrollView) override;
    void scrollViewDidEndDragging(UIScrollView* scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(UIScrollView* scrollView) override;
    UIView* viewForZoomingInScrollView(UIScrollView*) override;
    void scrollViewWillBeginZooming(UIScrollView* scrollView, UIView* view) override;
    void scrollViewDidZoom(UIScrollView* scrollView) override;
    void scrollViewDidEndZoomingWithViewAtScale(UIScrollView* scrollView, UIView* view, double scale) override;

private:
    // After a move: redraw, the cursor cell in view, no menu, no handles.
    void afterCursorMove();
    void cursorMove(bool vertical, bool forward, bool extend);
    void placeGridWindow();
    void updateContentSize();

    WeakRef<GridView> m_gridView;  // owned only when the controller built it (m_ownedGrid)
    Ref<GridView> m_ownedGrid;
    Ref<UIScrollView> m_scrollView;
    GridController* m_gridController = nullptr;  // not owned
    Ref<FormulaBar> m_formulaBarView;
    std::vector<uint64_t> m_observers;
    const char* m_keyboardButtonImage = "keyboard.png";
    int32_t m_formulaScreenRequests = 0;
    bool m_resettingZoom = false;
};

}  // namespace tsr
