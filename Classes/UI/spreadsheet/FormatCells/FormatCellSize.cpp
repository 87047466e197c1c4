/*
 * Drives two sliders whose whole-number values feed a ValueOb, a text label and a preview box. The
 * table may build its rows in any order, so a slider pushes its value to the label and preview if
 * they exist, and a label or preview built later pulls it from the slider. Sliders and preview are
 * made once and moved into new cells, while labels are made anew. Moving a slider runs
 * widthChanged or heightChanged, which update the three consumers and set the dirty flag.
 */
#include "Classes/UI/spreadsheet/FormatCells/FormatCellSize.h"

#include <cmath>
#include <string>

#include "Classes/UI/spreadsheet/FormatCells/FormatCellsShared.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/text/TextFont.h"

namespace tsr {

using formatcells::Text;

namespace {

// Drops the fraction, so 99.9 counts as 99. Value, label and preview all use this function and
// therefore agree on the number.
int32_t sliderWholeValue(const UISlider* slider) { return int32_t(std::trunc(slider->value())); }

}  // namespace

CellSizePreviewView::CellSizePreviewView(const Rect& frame) : UIView(frame) {
    setBackgroundColor(UIColor::clearColor());
    setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
}

// A redraw has to be requested because drawRect reads the stored size.
void CellSizePreviewView::setWidth(int32_t width) {
    m_width = width;
    setNeedsDisplay();
}

void CellSizePreviewView::setHeight(int32_t height) {
    m_height = height;
    setNeedsDisplay();
}

void CellSizePreviewView::drawRect(const Rect& rect, graphics::Context* context) {
    if (!context) return;
    // Centres the box: 90 by 20 in a 300 by 70 area starts at 105, 25. A box larger than the area
    // gets a negative origin and extends past both edges equally; a height of 150 in 70 starts at
    // -40.
    const Rect box = RectMake((rect.size.width - m_width) / 2, (rect.size.height - m_height) / 2, m_width, m_height);
    context->setStrokeColor(graphics::Color::rgb(0, 0, 0, 1));
    context->setLineWidth(1);
    context->strokeRect(box);
    // The fill is mostly transparent and goes on after the outline, so the outline still shows
    // through it.
    context->setFillColor(graphics::Color::rgb(0.8, 0.8, 0.8, 0.3));
    context->fillRect(box);
}

FormatCellSize::FormatCellSize() { setTitle(Text(u"Size")); }

// Detaches the table, which may be held elsewhere, from the page that serves as its data source
// and delegate.
FormatCellSize::~FormatCellSize() {
    if (m_myTableView) {
        m_myTableView->setDataSource(nullptr);
        m_myTableView->setDelegate(nullptr);
    }
}

void FormatCellSize::loadView() {
    setView(formatcells::MakePageView());
    m_myTableView = formatcells::BuildPageTable(view(), this, this);
    // Loading the page counts as no change; from here a flag is raised by moving the slider.
    m_widthDirty = false;
    m_heightDirty = false;
}

int32_t FormatCellSize::tableViewNumberOfRowsInSection(UITableView*, int32_t section) {
    if (section == 0 || section == 1) return 2;
    return section == 2 ? 1 : 0;
}

Ref<String> FormatCellSize::tableViewTitleForHeaderInSection(UITableView*, int32_t section) {
    switch (section) {
        case 0: return Text(u"Column width");
        case 1: return Text(u"Row height");
        case 2: return Text(u"Preview");
        default: return String::literal(u"");
    }
}

// The slider row is 50 high and the text row under it 25. The preview row gets 70.
double FormatCellSize::tableViewHeightForRowAtIndexPath(UITableView*, UIIndexPath path) {
    if (path.section == 0 || path.section == 1) return path.row == 1 ? 25 : 50;
    if (path.section == 2 && path.row == 0) return 70;
    return 50;
}

void FormatCellSize::setupWidthLabel() {
    // Label and slider live in different rows, so one may exist without the other. Whichever is
    // built second triggers this again and fills in the text, such as "Width: 90".
    if (!m_widthLabel || !m_widthSlider) return;
    m_widthLabel->setText(
        String::fromUTF8(Text(u"Width")->toUTF8() + ": " + std::to_string(sliderWholeValue(m_widthSlider.get()))));
}

void FormatCellSize::setupHeightLabel() {
    if (!m_heightLabel || !m_heightSlider) return;
    m_heightLabel->setText(
        String::fromUTF8(Text(u"Height")->toUTF8() + ": " + std::to_string(sliderWholeValue(m_heightSlider.get()))));
}

// Builds the row holding a slider. The slider is made on the first call and kept, so rebuilding
// the row does not lose the position the user dragged it to.
Ref<UITableViewCell> FormatCellSize::sliderRow(UITableView* table, UIIndexPath path, bool width) {
    Ref<UITableViewCell> cell = formatcells::NewRowCell(table, path);
    const Rect frame = cell->frame();
    SetCellText(cell.get(), Text(width ? u"Width" : u"Height").get());
    // A reference, so that the new slider lands in the member itself.
    Ref<UISlider>& slider = width ? m_widthSlider : m_heightSlider;
    if (!slider) {
        slider =
            make<UISlider>(RectMake(frame.size.width / 2 - 10, 5, frame.size.width / 2 - 20, frame.size.height - 10));
        slider->setMinimumValue(10);
        slider->setMaximumValue(width ? 250 : 150);
        ValueOb* value = width ? m_cellWidth.get() : m_cellHeight.get();
        // Set after the limits, so the value meets the final range. Without a ValueOb the slider
        // starts at its minimum. The dirty flag stays as it is, since no user has moved anything
        // yet.
        slider->setValue(value ? value->value() : 10);
        slider->addTarget(
            [this, width](UIControl*, UIEvent*) {
                if (width) widthChanged();
                else heightChanged();
            },
            UIControlEventValueChanged);
        // Catches up a label or preview that was built before this slider.
        if (width) setupWidthLabel();
        else setupHeightLabel();
        if (m_cellSizePreviewView) {
            if (width) m_cellSizePreviewView->setWidth(sliderWholeValue(slider.get()));
            else m_cellSizePreviewView->setHeight(sliderWholeValue(slider.get()));
        }
    }
    cell->contentView()->addSubview(slider);
    cell->setSelectionStyle(UITableViewCell::SelectionStyleNone);
    return cell;
}

// Builds the row with the size in words. The label is new each time and replaces the member, so
// later slider moves write to the one on screen.
Ref<UITableViewCell> FormatCellSize::sizeTextRow(UITableView* table, UIIndexPath path, bool width) {
    Ref<UITableViewCell> cell = formatcells::NewRowCell(table, path);
    const Rect frame = cell->frame();
    Ref<UILabel> label = make<UILabel>(RectMake(10, 0, frame.size.width, frame.size.height / 2));
    label->setBackgroundColor(UIColor::clearColor());
    label->setFont(text::TextFont::fontWithName(u"Helvetica", 14));
    label->setTextAlignment(UILabel::TextAlignment::Left);
    label->setTextColor(UIColor::colorWithWhite(0.5, 1));
    if (width) {
        m_widthLabel = label;
        setupWidthLabel();
    } else {
        m_heightLabel = label;
        setupHeightLabel();
    }
    cell->contentView()->addSubview(label);
    cell->setSelectionStyle(UITableViewCell::SelectionStyleNone);
    return cell;
}

Ref<UITableViewCell> FormatCellSize::tableViewCellForRowAtIndexPath(UITableView* table, UIIndexPath path) {
    if ((path.section == 0 || path.section == 1) && (path.row == 0 || path.row == 1)) {
        const bool width = path.section == 0;
        return path.row == 0 ? sliderRow(table, path, width) : sizeTextRow(table, path, width);
    }
    Ref<UITableViewCell> cell = formatcells::NewRowCell(table, path);
    if (path.section != 2 || path.row != 0) return cell;
    if (!m_cellSizePreviewView) {
        m_cellSizePreviewView = make<CellSizePreviewView>(cell->frame());
        // A slider that does not exist yet leaves the preview at its default size; sliderRow
        // passes the real one on when it is built.
        if (m_widthSlider) m_cellSizePreviewView->setWidth(sliderWholeValue(m_widthSlider.get()));
        if (m_heightSlider) m_cellSizePreviewView->setHeight(sliderWholeValue(m_heightSlider.get()));
    } else {
        // The kept preview still has the frame of its earlier cell.
        m_cellSizePreviewView->setFrame(cell->frame());
    }
    cell->contentView()->addSubview(m_cellSizePreviewView);
    cell->setSelectionStyle(UITableViewCell::SelectionStyleNone);
    return cell;
}

// Runs on slider movement. It stores the whole number first, then refreshes label and preview, and
// marks the width as changed even when the truncated number is the same as before.
void FormatCellSize::widthChanged() {
    if (!m_widthSlider) return;
    const int32_t width = sliderWholeValue(m_widthSlider.get());
    if (m_cellWidth) m_cellWidth->setValue(width);
    setupWidthLabel();
    if (m_cellSizePreviewView) m_cellSizePreviewView->setWidth(width);
    m_widthDirty = true;
}

// The same steps as widthChanged, for the row height.
void FormatCellSize::heightChanged() {
    if (!m_heightSlider) return;
    const int32_t height = sliderWholeValue(m_heightSlider.get());
    if (m_cellHeight) m_cellHeight->setValue(height);
    setupHeightLabel();
    if (m_cellSizePreviewView) m_cellSizePreviewView->setHeight(height);
    m_heightDirty = true;
}

}  // namespace tsr
