/*
 * Keeps bold, italic and two colours as plain members, which the owner sets beforehand and reads
 * back later. The segmented controls copy their index into the members on a tap. A tap on a colour
 * row pushes a colour chooser set to the current colour; its exit action copies the chosen colour
 * back and reloads the table, which rebuilds the swatches. Both choosers are created on first use
 * and kept, so the destructor has to cut their way back to the page.
 */
#include "Classes/UI/spreadsheet/FormatCells/FormatCellStyle.h"

#include "Classes/UI/spreadsheet/FormatCells/FormatCellsShared.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/ViewFactories.h"
#include "Classes/UI/foundation/ColorUtilities.h"

namespace tsr {

using formatcells::Text;

FormatCellStyle::FormatCellStyle() { setTitle(Text(u"Style")); }

FormatCellStyle::~FormatCellStyle() {
    // A chooser that outlives the page must send nothing to it.
    if (m_backgroundColorViewController) {
        m_backgroundColorViewController->setExitPageTarget(nullptr);
        m_backgroundColorViewController->setExitPageAction(nullptr);
    }
    if (m_textColorViewController) {
        m_textColorViewController->setExitPageTarget(nullptr);
        m_textColorViewController->setExitPageAction(nullptr);
    }
    // The table is detached for the same reason as the choosers.
    if (m_myTableView) {
        m_myTableView->setDataSource(nullptr);
        m_myTableView->setDelegate(nullptr);
    }
}

void FormatCellStyle::loadView() {
    setView(formatcells::MakePageView());
    m_myTableView = formatcells::BuildPageTable(view(), this, this);
}

Ref<String> FormatCellStyle::tableViewTitleForHeaderInSection(UITableView*, int32_t section) {
    if (section == 0) return Text(u"Style");
    if (section == 1) return Text(u"Color");
    return String::literal(u"");
}

Ref<UITableViewCell> FormatCellStyle::tableViewCellForRowAtIndexPath(UITableView* table, UIIndexPath path) {
    // A new cell every time: a reused one would keep the swatch or control of the row it came from.
    Ref<UITableViewCell> cell = formatcells::NewRowCell(table, path);
    const double viewWidth = view()->bounds().size.width, cellHeight = cell->frame().size.height;
    if (path.section == 0 && (path.row == 0 || path.row == 1)) {
        const bool bold = path.row == 0;
        SetCellText(cell.get(), Text(bold ? u"Bold" : u"Italic").get());
        // The two controls, unlike the cells, are made once and moved into each new cell. The
        // stored index is read when the control is made: 0 is Yes, 1 is No and -1 selects neither.
        Ref<UISegmentedControl>& control = bold ? m_boldControl : m_italicControl;
        if (!control)
            control = formatcells::MakeSegments({u"Yes", u"No"}, RectMake(viewWidth - 150, 5, 120, cellHeight - 10),
                                                bold ? m_boldSelectedIndex : m_italicSelectedIndex, [this, bold] {
                                                    if (bold) boldChanged();
                                                    else italicChanged();
                                                });
        cell->contentView()->addSubview(control);
        cell->setSelectionStyle(UITableViewCell::SelectionStyleNone);
    } else if (path.section == 1 && (path.row == 0 || path.row == 1)) {
        const bool background = path.row == 0;
        SetCellText(cell.get(), Text(background ? u"Background color" : u"Text color").get());
        cell->setAccessoryType(UITableViewCell::AccessoryDisclosureIndicator);
        // The swatch is 30 high and centred: in a cell 44 high it starts at 7. It is new each
        // time, so it takes the colour held at this moment.
        Ref<ColorPreviewRect> swatch = make<ColorPreviewRect>(RectMake(viewWidth - 100, (cellHeight - 30) / 2, 50, 30));
        swatch->setSelectedColor(background ? m_backgroundColor : m_textColor);
        cell->contentView()->addSubview(swatch);
    }
    return cell;
}

// Opens the chooser for one of the two colours. A kept chooser is set up again on each opening, so
// it starts from the page's present colour rather than from its last state.
void FormatCellStyle::openColorChooser(bool background) {
    Ref<ColorChooserViewController>& chooser = background ? m_backgroundColorViewController : m_textColorViewController;
    if (!chooser) chooser = make<ColorChooserViewController>();
    chooser->setColor(background ? m_backgroundColor : m_textColor);
    chooser->setExitPageTarget(this);
    // The action captures the page as a plain pointer, which stays valid because the destructor
    // clears the action before the page goes away.
    chooser->setExitPageAction([this, background](ColorChooserViewController*) {
        if (background) updateFromBackgroundColorPage();
        else updateFromTextColorPage();
    });
    chooser->setTitle(Text(background ? u"Background color" : u"Text color"));
    // Without a navigation controller the chooser is prepared but not shown.
    if (UINavigationController* navigation = navigationController())
        ext::UINavigationController::loadAndPushViewController(navigation, chooser, true);
}

void FormatCellStyle::tableViewDidSelectRowAtIndexPath(UITableView* table, UIIndexPath path) {
    // Clears the highlight first, so the row is not still marked when the user comes back from the
    // chooser.
    table->deselectRowAtIndexPath(path, true);
    if (path.section != 1) return;
    if (path.row == 0) openColorChooser(true);
    else if (path.row == 1) openColorChooser(false);
}

// Runs as the background chooser's exit action. The colour must be copied before the reload,
// because the rebuilt cell takes its swatch from m_backgroundColor.
void FormatCellStyle::updateFromBackgroundColorPage() {
    if (m_backgroundColorViewController) m_backgroundColor = m_backgroundColorViewController->color();
    if (m_myTableView) m_myTableView->reloadData();
}

void FormatCellStyle::updateFromTextColorPage() {
    if (m_textColorViewController) m_textColor = m_textColorViewController->color();
    if (m_myTableView) m_myTableView->reloadData();
}

// Copies the selected segment into the member the owner reads, so the result is available without
// the control. italicChanged does the same for its own pair.
void FormatCellStyle::boldChanged() {
    if (m_boldControl) m_boldSelectedIndex = m_boldControl->selectedSegmentIndex();
}

void FormatCellStyle::italicChanged() {
    if (m_italicControl) m_italicSelectedIndex = m_italicControl->selectedSegmentIndex();
}

}  // namespace tsr
