#pragma once
// What the object style choosers share: their texts come from the string table, and every table
// among them reuses a cell per place under the name "s<section>r<row>", since each place holds
// controls of its own that another row must not receive.
#include <cstdint>
#include <string>

#include "Classes/UI/ViewFactories.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "platform/ui/UITableView.h"

namespace tsr::objectstyle {

inline Ref<String> LocalizedText(const char16_t* key) {
    return RirizoReruzu::LocalizeString(String::literal(key).get(), 0);
}

inline Ref<String> CellIdentifier(UIIndexPath path) {
    return String::fromUTF8("s" + std::to_string(path.section) + "r" + std::to_string(path.row));
}

// A new cell given the row's size before its controls are placed: they are laid out from its
// content view's size, which a cell gets only once the table places it.
inline void SizeNewCellForTable(UITableView* table, UITableViewCell* cell, UIIndexPath path) {
    double height = table->rowHeight();
    if (UITableViewDelegate* delegate = table->tableDelegate()) {
        const double asked = delegate->tableViewHeightForRowAtIndexPath(table, path);
        if (asked >= 0) height = asked;
    }
    const double inset = table->style() == UITableView::StyleGrouped ? 2 * UITableView::kGroupedInset : 0;
    cell->setFrame(RectMake(0, 0, table->bounds().size.width - inset, height));
    cell->layoutIfNeeded();
}

// The cell of that place, dequeued or made in the style given.
inline Ref<UITableViewCell> ReusedCell(UITableView* table, UIIndexPath path, UITableViewCell::CellStyle style) {
    const Ref<String> identifier = CellIdentifier(path);
    if (Ref<UITableViewCell> cell = table->dequeueReusableCellWithIdentifier(identifier.get())) return cell;
    Ref<UITableViewCell> cell = ext::UITableViewCell::cellWithStyle(style, identifier.get());
    SizeNewCellForTable(table, cell.get(), path);
    return cell;
}

// The title of a row as the format choosers show it: bold at 17 points, shrunk to fit.
inline void StyleRowTitle(UITableViewCell* cell) {
    UILabel* title = cell->textLabel();
    title->setBackgroundColor(UIColor::clearColor());
    title->setFont(UIBoldSystemFont(17));
    title->setAdjustsFontSizeToFitWidth(true);
}

// Whether a touch began on a slider inside the table: the slider's drag is the person's, not a
// scroll of the table.
inline bool TouchIsOnSlider(UITouch* touch, const UIView* table) {
    for (UIView* v = touch ? touch->view() : nullptr; v && v != table; v = v->superview())
        if (dynamic_cast<tsr::UISlider*>(v)) return true;
    return false;
}

}  // namespace tsr::objectstyle
