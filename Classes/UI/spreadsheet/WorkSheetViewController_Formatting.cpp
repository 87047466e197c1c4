// The formatting commands over the grid's selection: the border sets stepped none, thin, medium
// and none again; alignment; the bold and italic toggles, decided by the first cell; and on
// tablets the text and fill colours through the fill-colour popover. Each reads the state the
// worksheet holds at the moment of the call, so two quick calls make two steps.
#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/WorkSheetViewController.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIPopoverController.h"
#include "platform/ui/UIValueControls.h"
#include "platform/ui/UIViewController.h"

namespace tsr {

namespace {

// clang-format off
constexpr uint32_t kWorksheetBorderNone = 0;
// Together with none and medium these are the styles cycleBorder steps through. They are compared
// with what the grid controller reads back, so the numbers must match its own.
constexpr uint32_t kWorksheetBorderThin = 1;
constexpr uint32_t kWorksheetBorderMedium = 11;
// The codes handed to SetCellHAlignAtRegionValue. They do not follow the left, centre, right order
// of the buttons.
constexpr int32_t kWorksheetAlignCentre = 1;
constexpr int32_t kWorksheetAlignRight = 2;
constexpr int32_t kWorksheetAlignLeft = 3;
// clang-format on

bool formattingOnTablet() { return UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiom::Pad; }

}  // namespace

// A delayed form can fire after the editor has let go of its workbook: then there is nothing to
// format.
bool WorkSheetViewController::hasFormattingTarget() const {
    // The commands here test this first and then use the controller and the grid without null
    // checks of their own. The order matters too: the controller is tested before it is asked for
    // its workbook and sheet.
    return m_gridController && m_gridController->workbook() && m_gridController->currentWorksheet() && worksheetView();
}

// The one step behind the side, all and outline commands. Each passes its matching getter and
// setter, so the style read and the style written belong to the same edges.
void WorkSheetViewController::cycleBorder(void (GridController::*get)(GridRegion, int32_t*),
                                          void (GridController::*set)(GridRegion, uint32_t)) {
    if (!hasFormattingTarget()) return;
    GridView* grid = worksheetView();
    const GridRegion selection = grid->selectedRegion();
    // Set to 1 ahead of the step, and put back to -1 only in the branch that removes the border.
    grid->setM_b3AnyBorders(1);
    // Starts as none, so if the getter writes nothing the step gives a thin border.
    int32_t style = 0;
    (m_gridController->*get)(selection, &style);
    // Starting from no border, three calls write 1, then 11, then 0, and a fourth begins again at
    // 1. The style is read anew each time and no step is remembered here.
    switch (style) {
        case static_cast<int32_t>(kWorksheetBorderNone):
            (m_gridController->*set)(selection, kWorksheetBorderThin);
            break;
        case static_cast<int32_t>(kWorksheetBorderThin):
            (m_gridController->*set)(selection, kWorksheetBorderMedium);
            break;
        case static_cast<int32_t>(kWorksheetBorderMedium):
            (m_gridController->*set)(selection, kWorksheetBorderNone);
            // Tells the grid -1 after this step, as borderNone does. It concerns only the edges
            // just cleared; other borders in the selection are not looked at.
            grid->setM_b3AnyBorders(-1);
            break;
        default: break;  // dotted, dashed, double … from a file stay as they are
    }
}

void WorkSheetViewController::borderLeft() {
    cycleBorder(&GridController::GetLeftBorderStyleAtRegion, &GridController::SetLeftBorderStyleAtRegion);
}
void WorkSheetViewController::borderRight() {
    cycleBorder(&GridController::GetRightBorderStyleAtRegion, &GridController::SetRightBorderStyleAtRegion);
}
void WorkSheetViewController::borderTop() {
    cycleBorder(&GridController::GetTopBorderStyleAtRegion, &GridController::SetTopBorderStyleAtRegion);
}
void WorkSheetViewController::borderBottom() {
    cycleBorder(&GridController::GetBottomBorderStyleAtRegion, &GridController::SetBottomBorderStyleAtRegion);
}
// One style is read for the whole selection and one written to it, so the edges move on together
// and not each from its own style.
void WorkSheetViewController::borderAll() {
    cycleBorder(&GridController::GetAllBorderStyleAtRegion, &GridController::SetAllBorderStyleAtRegion);
}
void WorkSheetViewController::borderFrame() {
    cycleBorder(&GridController::GetOutlineBorderStyleAtRegion, &GridController::SetOutlineBorderStyleAtRegion);
}

// Clears in one call whatever style is there, so it also removes the dotted or double borders that
// cycleBorder leaves alone.
void WorkSheetViewController::borderNone() {
    if (!hasFormattingTarget()) return;
    GridView* grid = worksheetView();
    m_gridController->SetNoneBorderStyleAtRegion(grid->selectedRegion());
    grid->setM_b3AnyBorders(-1);
}

namespace {
// Uses the controller and the grid without testing them, so callers must check hasFormattingTarget
// first, as the three alignment commands do.
void alignWorksheetSelection(WorkSheetViewController* editor, int32_t alignment) {
    GridView* grid = editor->worksheetView();
    editor->gridController()->SetCellHAlignAtRegionValue(grid->selectedRegion(), alignment);
}
}  // namespace

// Sets the alignment outright and does not toggle: a second tap writes the same value again.
void WorkSheetViewController::leftAlign() {
    if (hasFormattingTarget()) alignWorksheetSelection(this, kWorksheetAlignLeft);
}
void WorkSheetViewController::centerAlign() {
    if (hasFormattingTarget()) alignWorksheetSelection(this, kWorksheetAlignCentre);
}
void WorkSheetViewController::rightAlign() {
    if (hasFormattingTarget()) alignWorksheetSelection(this, kWorksheetAlignRight);
}

// The whole selection gets the opposite of the flag that was read. If the first cell is bold and
// the second is not, both end up not bold, and another call makes both bold.
void WorkSheetViewController::toggleFontFlag(bool (GridController::*get)(GridRegion, bool*),
                                             void (GridController::*set)(GridRegion, bool)) {
    if (!hasFormattingTarget()) return;
    GridView* grid = worksheetView();
    // The first cell decides; whether the others agree is not asked.
    bool flag = false;
    (m_gridController->*get)(grid->selectedRegion(), &flag);
    (m_gridController->*set)(grid->selectedRegion(), !flag);
    // Bold or italic text can take a different width, so the columns are fitted after the flag has
    // been written.
    ensureColumnWidthAfterCellChange();
}

void WorkSheetViewController::setBoldStyle() {
    toggleFontFlag(&GridController::GetCellBoldAtRegionBold, &GridController::SetCellBoldAtRegionBold);
}

void WorkSheetViewController::setItalicStyle() {
    toggleFontFlag(&GridController::GetCellItalicAtRegionItalic, &GridController::SetCellItalicAtRegionItalic);
}

void WorkSheetViewController::formatCells() {
    if (!hasFormattingTarget()) return;
    setFullScreenEstate();
    // False both when there is no host and when the host does not present the dialog; the host is
    // not called when it is null.
    const bool shown = m_barHost && m_barHost->presentFormatCellsDialog(
                                        m_gridController, worksheetView()->selectedRegion(), 0, [this](bool saved) {
                                            // The document is reported as changed only when the
                                            // dialog was saved, but the sheet is refreshed after a
                                            // cancel too.
                                            if (saved && m_base) m_base->notifyDocumentChanged(0);
                                            refreshWorksheet();
                                        });
    // Without a host that has the dialog the request is kept.
    if (!shown) requestDeferredCommand("formatCells");
}

// The text and background commands differ only in the kind they pass on. The segment index goes
// with it, as it later decides which of the two colours is written.
void WorkSheetViewController::iPadTextColor(uint32_t itemIndex, uint32_t segmentIndex) {
    iPadSetColor(itemIndex, kTextColorKind, segmentIndex);
}

void WorkSheetViewController::iPadBackgroundColor(uint32_t itemIndex, uint32_t segmentIndex) {
    iPadSetColor(itemIndex, kBackgroundColorKind, segmentIndex);
}

// Opens the colour chooser over the tapped segment, starting from the selection's present colour.
// Nothing is written to the cells here; that waits for propertiesChangedInPageableFillChooserView.
void WorkSheetViewController::iPadSetColor(uint32_t itemIndex, int32_t colorKind, uint32_t segmentIndex) {
    if (!formattingOnTablet() || !m_barHost || !hasFormattingTarget()) return;
    const GridRegion selection = worksheetView()->selectedRegion();
    // Stays 0 if the getter writes nothing, and the chooser is then opened with 0.
    uint32_t color = 0;
    if (colorKind == kTextColorKind) m_gridController->GetCellTextColorAtRegionColor(selection, &color);
    else m_gridController->GetCellBackgroundColorAtRegionColor(selection, &color);
    Ref<UIViewController> chooser = m_barHost->makeFillColorChooser(color);
    if (!chooser) return;
    Ref<UIPopoverController> popover = make<UIPopoverController>(chooser);
    // The host keeps the segment index along with the popover. It is the only link between this
    // call and the later answer, which carries a colour but not its kind.
    m_barHost->setPopover(popover, static_cast<int32_t>(itemIndex), static_cast<int32_t>(segmentIndex));
    auto* control = cast<UISegmentedControl>(formatBarItemView(itemIndex));
    // Without a segmented control at this place there is no rectangle to point the popover at, so
    // it is not presented.
    if (!control) return;
    popover->presentPopoverFromRect(rectOfButtonInSegmentedView(control, static_cast<int32_t>(segmentIndex)), control,
                                    UIPopoverArrowDirectionUp, true);
}

// Receives the colour picked in the chooser and writes it to the region selected at that moment,
// not to the one that was selected when the popover opened.
void WorkSheetViewController::propertiesChangedInPageableFillChooserView(uint32_t color) {
    if (!formattingOnTablet() || !m_barHost) return;
    if (hasFormattingTarget()) {
        const GridRegion selection = worksheetView()->selectedRegion();
        // Segment 2 stands for the text colour and any other for the background, so the text
        // button must be opened with index 2. This is read before the popovers are dismissed
        // below.
        if (m_barHost->popoverSegmentIndex() == 2) m_gridController->SetCellTextColorAtRegionColor(selection, color);
        else m_gridController->SetCellBackgroundColorAtRegionColor(selection, color);
    }
    // Done even when there is no longer a workbook to format, so the popover does not stay open
    // over the grid.
    m_barHost->dismissExistingPopovers();
    if (GridView* grid = worksheetView()) grid->redraw();
}

// The delayed forms pass on the plain command as a member pointer. The command tests
// hasFormattingTarget when it runs, so it acts on the selection of that moment and does nothing if
// the workbook has gone.
void WorkSheetViewController::borderLeftWithDelay() { performCommandWithDelay(&WorkSheetViewController::borderLeft); }
void WorkSheetViewController::borderRightWithDelay() { performCommandWithDelay(&WorkSheetViewController::borderRight); }
void WorkSheetViewController::borderTopWithDelay() { performCommandWithDelay(&WorkSheetViewController::borderTop); }
void WorkSheetViewController::borderBottomWithDelay() {
    performCommandWithDelay(&WorkSheetViewController::borderBottom);
}
void WorkSheetViewController::borderAllWithDelay() { performCommandWithDelay(&WorkSheetViewController::borderAll); }
void WorkSheetViewController::borderFrameWithDelay() { performCommandWithDelay(&WorkSheetViewController::borderFrame); }
void WorkSheetViewController::borderNoneWithDelay() { performCommandWithDelay(&WorkSheetViewController::borderNone); }
// The deferral inside formatCells is a separate matter: it happens when this delayed call has run
// and no dialog was shown.
void WorkSheetViewController::formatCellsWithDelay() { performCommandWithDelay(&WorkSheetViewController::formatCells); }
void WorkSheetViewController::setBoldStyleWithDelay() {
    performCommandWithDelay(&WorkSheetViewController::setBoldStyle);
}
void WorkSheetViewController::setItalicStyleWithDelay() {
    performCommandWithDelay(&WorkSheetViewController::setItalicStyle);
}

}  // namespace tsr
