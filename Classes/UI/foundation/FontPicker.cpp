#include "Classes/UI/foundation/FontPicker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Classes/UI/foundation/FontManager.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/text/TextDrawing.h"
#include "platform/text/TextFont.h"

namespace tsr {

namespace {

constexpr float kFontPickerRowHeight = 40;
constexpr float kFontPickerWidths[2] = {240, 40};
constexpr float kFontPickerTitleSize = 18;

Ref<Array> fontPickerSizeTexts() {
    static const char16_t* const kSizes[] = {u"6",  u"7",  u"8",  u"9",  u"10", u"11", u"12",
                                             u"13", u"14", u"15", u"16", u"18", u"20", u"22",
                                             u"24", u"26", u"28", u"32", u"36", u"48", u"72"};
    std::vector<Ref<Object>> sizes;
    for (const char16_t* size : kSizes) sizes.push_back(String::literal(size));
    return Array::create(std::move(sizes));
}

}  // namespace

FontPicker::FontPicker(const Rect& frame)
    : UIView(frame), m_fontNames(FontManager::GetAllFontFamilyNames()), m_fontSizes(fontPickerSizeTexts()) {
    setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    setBackgroundColor(UIColor::whiteColor());
    for (int32_t component = 0; component < 2; ++component) {
        m_wheels[component] = make<UITableView>(UITableView::StylePlain);
        m_wheels[component]->setDataSource(this);
        // The picker takes the touches and turns the wheel itself.
        m_wheels[component]->setUserInteractionEnabled(false);
        m_wheels[component]->setHidden(true);
        addSubview(m_wheels[component]);
        m_wheels[component]->selectRowAtIndexPath({0, 0}, false, UITableView::ScrollPositionNone);
    }
    layoutSubviews();
}

int32_t FontPicker::numberOfComponentsInPickerView(const FontPicker*) const { return 2; }

int32_t FontPicker::pickerViewNumberOfRowsInComponent(const FontPicker*, int32_t component) const {
    const Array* rows = rowsOf(component);
    return rows ? int32_t(rows->count()) : 0;
}

float FontPicker::pickerViewWidthForComponent(const FontPicker*, int32_t component) const {
    return component == 0 || component == 1 ? kFontPickerWidths[component] : 0;
}

float FontPicker::pickerViewRowHeightForComponent(const FontPicker*, int32_t) const { return kFontPickerRowHeight; }

Ref<String> FontPicker::pickerViewTitleForRow(const FontPicker* picker, int32_t row, int32_t component) const {
    const Array* rows = picker == this ? rowsOf(component) : nullptr;
    if (!rows || row < 0 || uint32_t(row) >= rows->count()) return String::literal(u"");
    return Ref<String>(cast<String>(rows->objectAtIndex(uint32_t(row))));
}

void FontPicker::selectRowInComponent(int32_t row, int32_t component, bool animated) {
    if (UITableView* table = wheel(component)) {
        table->selectRowAtIndexPath({0, row}, animated, UITableView::ScrollPositionNone);
        setNeedsDisplay();
    }
}

int32_t FontPicker::selectedRowInComponent(int32_t component) const {
    const UITableView* table = wheel(component);
    if (!table) return -1;
    const auto selected = table->indexPathForSelectedRow();
    return selected ? selected->row : -1;
}

UITableView* FontPicker::wheel(int32_t component) const {
    return component == 0 || component == 1 ? m_wheels[component].get() : nullptr;
}

Ref<String> FontPicker::GetSelectedFontName() { return pickerViewTitleForRow(this, selectedRowInComponent(0), 0); }

void FontPicker::SetSelectedFontName(const String* name) {
    if (!name) return;
    for (uint32_t i = 0; i < m_fontNames->count(); ++i)
        if (cast<String>(m_fontNames->objectAtIndex(i))->isEqualToString(name)) {
            selectRowInComponent(int32_t(i), 0, false);
            return;
        }
}

int32_t FontPicker::GetSelectedFontSize() {
    const Ref<String> text = pickerViewTitleForRow(this, selectedRowInComponent(1), 1);
    return int32_t(std::strtol(text->toUTF8().c_str(), nullptr, 10));
}

void FontPicker::SetSelectedFontSize(float size) {
    // Truncated as an integer conversion would; a size no integer holds matches no row.
    if (!(size > -2147483648.0f && size < 2147483648.0f)) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", int32_t(size));
    const Ref<String> wanted = String::fromUTF8(text);
    for (uint32_t i = 0; i < m_fontSizes->count(); ++i)
        if (cast<String>(m_fontSizes->objectAtIndex(i))->isEqualToString(wanted.get())) {
            selectRowInComponent(int32_t(i), 1, false);
            return;
        }
}

void FontPicker::layoutSubviews() {
    for (int32_t component = 0; component < 2; ++component)
        m_wheels[component]->setFrame(
            {{componentLeft(component), 0}, {kFontPickerWidths[component], bounds().size.height}});
}

float FontPicker::componentLeft(int32_t component) const {
    // The wheels side by side, centred in the picker.
    const float total = kFontPickerWidths[0] + kFontPickerWidths[1];
    const float left = bounds().origin.x + std::max(0.0f, (bounds().size.width - total) / 2);
    return component == 0 ? left : left + kFontPickerWidths[0];
}

int32_t FontPicker::componentAtX(float x) const {
    for (int32_t component = 0; component < 2; ++component) {
        const float left = componentLeft(component);
        if (x >= left && x < left + kFontPickerWidths[component]) return component;
    }
    return -1;
}

const Array* FontPicker::rowsOf(int32_t component) const {
    return component == 0 ? m_fontNames.get() : component == 1 ? m_fontSizes.get() : nullptr;
}

int32_t FontPicker::componentOfTable(const UITableView* tableView) const {
    for (int32_t component = 0; component < 2; ++component)
        if (m_wheels[component].get() == tableView) return component;
    return -1;
}

int32_t FontPicker::draggedRow(float y) const {
    const int32_t rows = pickerViewNumberOfRowsInComponent(this, m_dragComponent);
    if (rows == 0) return 0;
    const double moved = std::round((m_dragStartY - double(y)) / kFontPickerRowHeight);
    return int32_t(std::clamp(double(m_dragStartRow) + (std::isfinite(moved) ? moved : 0), 0.0, double(rows - 1)));
}

void FontPicker::touchesBegan(const UITouchSet& touches, UIEvent*) {
    if (touches.empty()) return;
    const Point at = touches.front()->locationInView(this);
    m_dragComponent = componentAtX(at.x);
    m_dragStartRow = std::max(0, selectedRowInComponent(m_dragComponent));
    m_dragStartY = at.y;
}

void FontPicker::touchesMoved(const UITouchSet& touches, UIEvent*) {
    if (touches.empty() || m_dragComponent < 0) return;
    selectRowInComponent(draggedRow(touches.front()->locationInView(this).y), m_dragComponent, false);
}

void FontPicker::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    touchesMoved(touches, event);
    m_dragComponent = -1;
}

void FontPicker::touchesCancelled(const UITouchSet&, UIEvent*) {
    // The wheel goes back to where the drag found it.
    if (m_dragComponent >= 0) selectRowInComponent(m_dragStartRow, m_dragComponent, false);
    m_dragComponent = -1;
}

void FontPicker::drawRect(const Rect&, graphics::Context* context) {
    if (!context) return;
    const Rect area = bounds();
    const float middle = area.origin.y + area.size.height / 2;
    Ref<text::TextFont> font = text::TextFont::fontWithFamily("Liberation Sans", false, false, kFontPickerTitleSize);
    for (int32_t component = 0; component < 2; ++component) {
        const float left = componentLeft(component), width = kFontPickerWidths[component];
        const int32_t selected = selectedRowInComponent(component);
        const int32_t rows = pickerViewNumberOfRowsInComponent(this, component);
        // The rows that show: the selected one centred, its neighbours above and below.
        const int32_t reach = int32_t(std::ceil(area.size.height / 2 / kFontPickerRowHeight));
        for (int32_t row = std::max(0, selected - reach); row < std::min(rows, selected + reach + 1); ++row) {
            const float top = middle - kFontPickerRowHeight / 2 + float(row - selected) * kFontPickerRowHeight;
            const Ref<String> title = pickerViewTitleForRow(this, row, component);
            const float textTop = top + (kFontPickerRowHeight - font->lineHeight()) / 2;
            context->setFillColor(row == selected ? graphics::Color::blackColor() : graphics::Color::grey(0.5));
            text::DrawStringInRect(context, title->view(), font.get(),
                                   {{left + 4, textTop}, {width - 8, font->lineHeight()}},
                                   text::LineBreakMode::CharacterWrap,
                                   component == 0 ? text::TextAlignment::Left : text::TextAlignment::Right);
        }
    }
    if (!m_showsSelectionIndicator) return;
    // The band across the middle row, over both wheels.
    const float left = componentLeft(0), width = kFontPickerWidths[0] + kFontPickerWidths[1];
    context->setFillColor(graphics::Color::rgb(0.2, 0.4, 0.9, 0.15));
    context->fillRect({{left, middle - kFontPickerRowHeight / 2}, {width, kFontPickerRowHeight}});
}

int32_t FontPicker::numberOfSectionsInTableView(UITableView*) { return 1; }

int32_t FontPicker::tableViewNumberOfRowsInSection(UITableView* tableView, int32_t section) {
    return section == 0 ? pickerViewNumberOfRowsInComponent(this, componentOfTable(tableView)) : 0;
}

Ref<UITableViewCell> FontPicker::tableViewCellForRowAtIndexPath(UITableView* tableView, UIIndexPath indexPath) {
    auto cell = make<UITableViewCell>(UITableViewCell::CellStyleDefault, String::literal(u"FontPickerRow"));
    cell->setText(pickerViewTitleForRow(this, indexPath.row, componentOfTable(tableView)));
    return cell;
}

int32_t FontPicker::SizeFromTitle(const String* title) {
    if (!title) return 0;
    int32_t size = 0;
    for (char16_t c : title->view()) {
        if (c < u'0' || c > u'9' || size > 100000) break;
        size = size * 10 + (c - u'0');
    }
    return size;
}

}  // namespace tsr
