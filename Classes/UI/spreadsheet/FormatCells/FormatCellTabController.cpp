/*
 * Moves cell formatting from a grid selection into four editing pages and, when Save is tapped,
 * back again. The selected region has to be set before setController, which reads it once, and
 * updateModelData later writes to whatever region is stored at that moment. Attributes on which
 * the cells disagree travel as markers: an indeterminate ValueOb, segment -1, or type -3. Save
 * skips whatever still carries its marker, so a mixed selection keeps its differences. Save and
 * Cancel both dismiss the dialog first and run the exit action last.
 */
#include "Classes/UI/spreadsheet/FormatCells/FormatCellTabController.h"

#include <cmath>
#include <cstdio>

#include "Classes/BuildConfiguration.h"
#include "Classes/UI/spreadsheet/FormatCells/FormatCellsShared.h"
#include "Classes/UI/Tinting.h"
#include "Classes/UI/ViewFactories.h"
#include "engine/spreadsheet/Worksheet.h"

namespace tsr {

using formatcells::Text;

namespace {

// A yes/no or integer attribute read from the selection: undecided where the cells disagree.
template <class T, class Getter>
Ref<ValueOb> readFormatValue(GridController* controller, const GridRegion& region, Getter get) {
    // The getter reports failure through its return value, so a disagreement gives value 0 with
    // the indeterminate flag set, and that 0 must not be taken for a real setting. Agreed values
    // are widened to int32_t: true becomes 1, and the euro sign read as char16_t becomes 8364.
    Ref<ValueOb> value = make<ValueOb>();
    T read{};
    const bool common = (controller->*get)(region, &read);
    value->setValue(common ? int32_t(read) : 0);
    value->setBIndeterminate(!common);
    return value;
}

}  // namespace

// Builds the pages and their navigation controllers but reads no formatting; the pages are filled
// by setController. The button actions capture this as a plain pointer, because a Ref held by a
// button that the controller itself owns would form a cycle and keep both alive.
FormatCellTabController::FormatCellTabController() {
    m_formatCellStylePage = make<FormatCellStyle>();
    m_formatCellTypePage = make<FormatCellType>();
    m_formatCellSizePage = make<FormatCellSize>();
    m_formatCellAlignPage = make<FormatCellAlign>();
    m_saveButton = ext::UIBarButtonItem::itemWithTitle(Text(u"Save").get(), UIBarButtonItem::StyleDone,
                                                       [this] { updateModelData(); });
    m_cancelButton =
        ext::UIBarButtonItem::itemWithTitle(Text(u"Cancel").get(), UIBarButtonItem::StylePlain, [this] { cancel(); });
    struct Tab {
        UIViewController* page;
        const char16_t* title;
        const char16_t* image;
    };
    // The table can use plain page pointers because the members assigned above hold the
    // references. Its order is the order of the tabs, so index 0, selected at the end, is Style.
    const Tab tabs[] = {{m_formatCellStylePage.get(), u"Style", u"cellstyle.png"},
                        {m_formatCellTypePage.get(), u"Type", u"celltype.png"},
                        {m_formatCellSizePage.get(), u"Size", u"cellsize.png"},
                        {m_formatCellAlignPage.get(), u"Align", u"cellalign.png"}};
    std::vector<Ref<UIViewController>> controllers;
    for (const Tab& tab : tabs) {
        Ref<TintedNavigationController> navigation =
            ext::UINavigationController::controllerWithRootViewController<TintedNavigationController>(
                Ref<UIViewController>(tab.page));
        navigation->setTitle(Text(tab.title));
        navigation->tabBarItem()->setImage(ApplicationBundleImageNamed(String::literal(tab.image).get()));
        // All four pages get the same two button objects, so Save acts on the whole dialog
        // whichever tab is showing.
        ext::UIViewController::setNavigationItemRightBarButtonItem(tab.page, m_saveButton);
        ext::UIViewController::setNavigationItemLeftBarButtonItem(tab.page, m_cancelButton);
        if (UseModernStyling())
            ext::UINavigationBar::setLegacyTintColor(navigation->navigationBar(), UIColor::blackColor());
        controllers.push_back(navigation);
    }
    setViewControllers(std::move(controllers));
    setSelectedIndex(0);
}

// A null controller is stored and the pages are left as they are; updateModelData then writes
// nothing but still closes the dialog. Calling this again with a controller reads the selection
// afresh and replaces the pages' value objects, dropping edits held in them. setGridController, by
// contrast, stores the pointer without touching the pages.
void FormatCellTabController::setController(GridController* controller) {
    m_gridController = controller;
    if (!controller) return;
    const GridRegion region = m_selectedRegion;
    FormatCellStyle* style = m_formatCellStylePage.get();
    uint32_t color = 0;
    // Where the getter fails, the setter is not called, so the page keeps the colour it had
    // before. Text colour below works the same way.
    if (controller->GetCellBackgroundColorAtRegionColor(region, &color)) style->setBackgroundColor(color);
    color = 0;
    if (controller->GetCellTextColorAtRegionColor(region, &color)) style->setTextColor(color);
    bool flag = false;
    // Bold and italic are held as segment indexes: true is 0, false is 1, and -1 stands for cells
    // that disagree.
    style->setBoldSelectedIndex(controller->GetCellBoldAtRegionBold(region, &flag) ? segmentIndexFromBool(flag) : -1);
    flag = false;
    style->setItalicSelectedIndex(controller->GetCellItalicAtRegionItalic(region, &flag) ? segmentIndexFromBool(flag)
                                                                                         : -1);
    FormatCellType* type = m_formatCellTypePage.get();
    int32_t cellType = 0;
    // -3 lies outside the type codes 0 to 7, so the Type page shows no type name and no options
    // section for it, and Save recognises it as undecided.
    type->setCellType(controller->GetCellTypeAtRegionType(region, &cellType) ? cellType : -3);
    type->setShow1000Separator(
        readFormatValue<bool>(controller, region, &GridController::GetCellThousandSeparatorAtRegionValue));
    type->setDecimalPlaces(
        readFormatValue<int32_t>(controller, region, &GridController::GetCellDecimalPlacesAtRegionValue));
    type->setShowRedNegatives(
        readFormatValue<bool>(controller, region, &GridController::GetCellRedNegativesAtRegionValue));
    type->setShowNegativeSymbol(
        readFormatValue<bool>(controller, region, &GridController::GetCellShowNegativeSymbolAtRegionValue));
    type->setShowBracketNegatives(
        readFormatValue<bool>(controller, region, &GridController::GetCellBracketNegativesAtRegionValue));
    type->setShowCurrencySymbol(
        readFormatValue<bool>(controller, region, &GridController::GetCellPrefixCurrencyAtRegionValue));
    type->setCurrencySymbol(
        readFormatValue<char16_t>(controller, region, &GridController::GetCellCurrencySymbolAtRegionValue));
    type->setDateFormat(readFormatValue<int32_t>(controller, region, &GridController::GetDateFormatTypeAtRegionValue));
    type->setTimeFormat(readFormatValue<int32_t>(controller, region, &GridController::GetTimeFormatTypeAtRegionValue));
    FormatCellAlign* align = m_formatCellAlignPage.get();
    align->setHorizAlign(readFormatValue<int32_t>(controller, region, &GridController::GetCellHAlignAtRegionValue));
    align->setVertAlign(readFormatValue<int32_t>(controller, region, &GridController::GetCellVAlignAtRegionValue));
    align->setMergeCells(readFormatValue<bool>(controller, region, &GridController::GetCellsMergedAtRegionValue));
    align->setWrapText(readFormatValue<bool>(controller, region, &GridController::GetCellsWrapAtRegionValue));
    Worksheet* sheet = controller->currentWorksheet();
    // The size comes from the first column and row of the region alone, even when the others
    // differ. A negative index is raised to 0 before the cast, since -1 would otherwise become
    // 4294967295. Without a current worksheet both sizes are 0.
    const double width = sheet ? sheet->GetColWidth(uint32_t(std::max(region.col, 0))) : 0;
    const double height = sheet ? sheet->GetRowHeight(uint32_t(std::max(region.row, 0))) : 0;
    // The fraction is dropped, so a width of 64.8 is held as 64. Because Save writes a size only
    // when its dirty flag is set, opening and saving the dialog does not shrink the column to 64.
    m_formatCellSizePage->setCellWidth(make<ValueOb>(int32_t(std::trunc(width))));
    m_formatCellSizePage->setCellHeight(make<ValueOb>(int32_t(std::trunc(height))));
}

void FormatCellTabController::endDialog() {
    // Keeps this object alive until the function returns, since dismissing the dialog or running
    // the exit action may release the last other reference, and m_exitPageAction is a member read
    // after the dismissal.
    Ref<FormatCellTabController> keep(this);
    if (presentingViewController()) dismissModalViewControllerAnimated(true);
    if (m_exitPageAction) m_exitPageAction();
}

void FormatCellTabController::updateModelData() {
    Ref<FormatCellTabController> keep(this);
    if (presentingViewController()) dismissModalViewControllerAnimated(true);
    // Has to be set before the exit action runs, because that is where the opener can ask didSave.
    // The cancel path leaves it false.
    m_didSave = true;
    GridController* controller = m_gridController;
    if (controller) {
        const GridRegion region = m_selectedRegion;
        const FormatCellStyle* style = m_formatCellStylePage.get();
        // A colour of 0 counts as not chosen and leaves the cells' colour alone; the text colour
        // follows the same rule.
        if (style->backgroundColor() != 0)
            controller->SetCellBackgroundColorAtRegionColor(region, style->backgroundColor());
        if (style->textColor() != 0) controller->SetCellTextColorAtRegionColor(region, style->textColor());
        if (style->boldSelectedIndex() != -1)
            controller->SetCellBoldAtRegionBold(region, boolFromSegmentIndex(style->boldSelectedIndex()));
        if (style->italicSelectedIndex() != -1)
            controller->SetCellItalicAtRegionItalic(region, boolFromSegmentIndex(style->italicSelectedIndex()));

        const FormatCellType* type = m_formatCellTypePage.get();
        // A missing value object is treated like an indeterminate one, so pages that were never
        // filled write nothing through this test.
        auto decided = [](const ValueOb* v) { return v && !v->bIndeterminate(); };
        if (type->cellType() != -3) controller->SetCellTypeAtRegionType(region, type->cellType());
        else std::puts("check this code path");
        // From here on each option is written if it is decided, whatever the chosen type. A date
        // format held by the page is therefore stored even when the type being saved is Number.
        if (decided(type->show1000Separator()))
            controller->SetCellThousandSeparatorAtRegionValue(region, type->show1000Separator()->value() != 0);
        if (decided(type->decimalPlaces()))
            controller->SetCellDecimalPlacesAtRegionValue(region, type->decimalPlaces()->value());
        if (decided(type->dateFormat()))
            controller->SetDateFormatTypeAtRegionValue(region, type->dateFormat()->value());
        if (decided(type->timeFormat()))
            controller->SetTimeFormatTypeAtRegionValue(region, type->timeFormat()->value());
        // The three negative-number flags go together or not at all.
        if (decided(type->showRedNegatives()) && decided(type->showNegativeSymbol()) &&
            decided(type->showBracketNegatives())) {
            controller->SetCellRedNegativesAtRegionValue(region, type->showRedNegatives()->value() != 0);
            controller->SetCellShowNegativeSymbolAtRegionValue(region, type->showNegativeSymbol()->value() != 0);
            controller->SetCellBracketNegativesAtRegionValue(region, type->showBracketNegatives()->value() != 0);
        }
        if (decided(type->showCurrencySymbol()))
            controller->SetCellPrefixCurrencyAtRegionValue(region, type->showCurrencySymbol()->value() != 0);
        // The symbol is held as an int32_t and narrowed back to one UTF-16 unit; 8364 returns as
        // the euro sign.
        if (decided(type->currencySymbol()))
            controller->SetCellCurrencySymbolAtRegionValue(region, char16_t(type->currencySymbol()->value()));

        const FormatCellAlign* align = m_formatCellAlignPage.get();
        if (decided(align->horizAlign())) controller->SetCellHAlignAtRegionValue(region, align->horizAlign()->value());
        if (decided(align->vertAlign())) controller->SetCellVAlignAtRegionValue(region, align->vertAlign()->value());
        if (decided(align->mergeCells()))
            controller->SetCellsMergedAtRegionValue(region, align->mergeCells()->value() != 0);
        if (decided(align->wrapText())) controller->SetCellsWrapAtRegionValue(region, align->wrapText()->value() != 0);

        const FormatCellSize* size = m_formatCellSizePage.get();
        // The chosen size goes to the entire region, although it was read from the first column or
        // row. Negative values become 0 before the unsigned cast.
        if (size->widthDirty() && size->cellWidth())
            controller->SetColWidthsAtRegion(region, uint32_t(std::max(size->cellWidth()->value(), 0)));
        if (size->heightDirty() && size->cellHeight())
            controller->SetRowHeightsAtRegion(region, uint32_t(std::max(size->cellHeight()->value(), 0)));
    }
    if (m_exitPageAction) m_exitPageAction();
}

void FormatCellTabController::cancel() { endDialog(); }

}  // namespace tsr
