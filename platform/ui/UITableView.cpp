/*
 * Lays out sections of rows inside a scroll view and keeps cells just for the rows in view. Counts
 * and heights from the data source and delegate become m_sections, the geometry that is rebuilt
 * when m_loaded is false or rows change. Layout and scrolling both run layoutVisible, which
 * compares the rows in view with m_shown, pools the cells that left and asks the data source for
 * the ones coming in. Taps, edits and drags become index paths again through that geometry. The
 * data source must change its own rows before it reports an insert or a delete.
 */
#include "platform/ui/UITableView.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/DrawingContext.h"

namespace tsr {

namespace {

// The gap around a cell's image, labels and accessory. layoutSubviews and drawRect both place the
// accessory with it, so the two must go on using the same value.
constexpr double kCellMargin = 10;
constexpr double kCellEditingControlWidth = 32;
constexpr double kCellReorderControlWidth = 32;
// The room kept for a drawn mark. layoutSubviews takes it off the content view and drawRect
// centres the mark in it, so in a 320 wide cell the room runs from 290 to 310 and the mark's
// centre is 300.
constexpr double kCellAccessoryWidth = 20;
constexpr double kCellConfirmWidth = 72;
constexpr double kCellCornerRadius = 8;
// The two heights a grouped section falls back on when the delegate names none: this one for a
// header or footer with a title, kGroupedGap for one without.
constexpr double kGroupedHeaderWithTitle = 36;
constexpr double kGroupedGap = 10;

// Shared by the detail label and the checkmark, so the two match in an unselected cell.
graphics::Color cellDetailBlue() { return graphics::Color::rgb(0.22, 0.33, 0.53); }
graphics::Color groupBorderColor() { return graphics::Color::rgb(0.67, 0.68, 0.70); }

// The round control at a cell's left while editing: a red bar to delete, a green cross to insert.
class UITableViewEditingControl : public UIButton {
public:
    UITableViewEditingControl() : UIButton(ButtonTypeCustom) {}
    // Setting this does not redraw the control; layoutSubviews sets it and then calls
    // setNeedsDisplay, because a row's editing style can change while its cell is kept.
    UITableViewCell::EditingStyle kind = UITableViewCell::EditingStyleDelete;
    void drawRect(const Rect&, graphics::Context* context) override {
        const Rect b = bounds();
        const double cx = RectGetMidX(b), cy = RectGetMidY(b);
        const bool insert = kind == UITableViewCell::EditingStyleInsert;
        context->saveGState();
        context->setFillColor(insert ? graphics::Color::rgb(0.20, 0.65, 0.25) : graphics::Color::rgb(0.85, 0.15, 0.15));
        context->beginPath();
        context->addEllipseInRect(RectMake(cx - 10, cy - 10, 20, 20));
        context->fillPath();
        context->setFillColor(graphics::Color::whiteColor());
        // The bar is 12 by 3 about the centre. An insert control adds the same bar upright, 3 by
        // 12, which makes the cross.
        context->fillRect(RectMake(cx - 6, cy - 1.5, 12, 3));
        if (insert) context->fillRect(RectMake(cx - 1.5, cy - 6, 3, 12));
        context->restoreGState();
    }
};

// The handle at a cell's right while rows may be moved: three grey lines; dragging it moves the
// row.
class UITableViewReorderControl : public UIView {
public:
    explicit UITableViewReorderControl(UITableViewCell* cell) : m_cell(cell) { setOpaque(false); }
    void drawRect(const Rect&, graphics::Context* context) override {
        const Rect b = bounds();
        context->saveGState();
        context->setFillColor(graphics::Color::grey(0.6));
        // The lines are centred 5 above the middle, on it and 5 below: each is 2 high, so the
        // extra 1 taken off puts its middle on the wanted height.
        for (int i = -1; i <= 1; ++i)
            context->fillRect(RectMake(RectGetMidX(b) - 8, RectGetMidY(b) + i * 5 - 1, 16, 2));
        context->restoreGState();
    }
    // A press alone starts nothing. The table notes where the row came from at the first report,
    // which comes with a move or the end of the touch.
    void touchesBegan(const UITouchSet&, UIEvent*) override {}
    void touchesMoved(const UITouchSet& touches, UIEvent*) override { report(touches, false); }
    void touchesEnded(const UITouchSet& touches, UIEvent*) override { report(touches, true); }
    void touchesCancelled(const UITouchSet& touches, UIEvent*) override { report(touches, true); }

private:
    // Hands the table the finger's height in the table's own coordinates, the ones its section
    // geometry uses, so scrolling needs no correction. A cell that is in no table at the moment
    // has nowhere to move and is skipped.
    void report(const UITouchSet& touches, bool ended) {
        UITableView* table = m_cell->tableView();
        if (!table || touches.empty()) return;
        table->cellReorderMoved(m_cell, touches.front()->locationInView(table).y, ended);
    }
    // A plain pointer, since the cell holds this control in a Ref and a Ref back would keep both
    // alive for good.
    UITableViewCell* m_cell;  // the owner
};

}  // namespace

// --- UITableViewCell ---------------------------------------------------------------------------

UITableViewCell::UITableViewCell(CellStyle style, Ref<String> reuseIdentifier)
    : m_style(style), m_reuseIdentifier(std::move(reuseIdentifier)) {
    // A starting size for a cell used before it is in a table; configureCell gives it the row's
    // real frame.
    setFrame(RectMake(0, 0, 320, UITableView::kDefaultRowHeight));
    setOpaque(false);
    // Image and labels live in the content view and not in the cell, so that indentation, editing
    // controls and accessories can move or narrow them together by changing one frame.
    m_contentView = make<UIView>();
    m_contentView->setOpaque(false);
    addSubview(m_contentView);
    m_imageView = make<UIImageView>();
    m_textLabel = make<UILabel>();
    m_textLabel->setFont(UIBoldSystemFont(style == CellStyleValue2 ? 12 : 17));
    m_contentView->addSubview(m_imageView);
    m_contentView->addSubview(m_textLabel);
    // The default style has no detail label, so m_detailTextLabel stays null there. Code that runs
    // for all styles has to test it first.
    if (style != CellStyleDefault) {
        m_detailTextLabel = make<UILabel>();
        m_detailTextLabel->setFont(style == CellStyleSubtitle ? UISystemFont(14)
                                   : style == CellStyleValue2 ? UIBoldSystemFont(15)
                                                              : UISystemFont(17));
        m_contentView->addSubview(m_detailTextLabel);
    }
    if (style == CellStyleValue2) m_textLabel->setTextAlignment(UILabel::TextAlignment::Right);
    if (style == CellStyleValue1) m_detailTextLabel->setTextAlignment(UILabel::TextAlignment::Right);
    m_separatorColor = UIColor::colorWithWhite(0.88, 1);
    // Comes last because it reaches through the labels, the image view and the content view, which
    // must all exist by now.
    refreshLabelColours();
}

// Runs when a cell is taken from the pool, not when it is put there. It clears selection,
// highlight and the delete button; text, image and accessory stay as the last row left them, so
// the data source has to set each of these again.
void UITableViewCell::prepareForReuse() {
    setSelected(false, false);
    setHighlighted(false, false);
    tableShowDeleteConfirmation(false);
}

// The table is found through the superview and is not stored, so a cell waiting in the pool, or
// one placed inside some other view, gives null. Callers test for that.
UITableView* UITableViewCell::tableView() const { return dynamic_cast<UITableView*>(superview()); }

void UITableViewCell::setText(Ref<String> text) {
    m_textLabel->setText(std::move(text));
    setNeedsLayout();
}

// Ignored in the default style, which has no such label. Layout follows because the text decides
// the label's width in the Value1 style and whether there is a second line in the Subtitle style.
void UITableViewCell::setDetailText(Ref<String> text) {
    if (!m_detailTextLabel) return;
    m_detailTextLabel->setText(std::move(text));
    setNeedsLayout();
}

// Needs both passes: layout because an accessory takes width from the content view, drawing
// because the arrow and the checkmark are painted by drawRect and are no subviews.
void UITableViewCell::setAccessoryType(AccessoryType type) {
    m_accessoryType = type;
    setNeedsLayout();
    setNeedsDisplay();
}

void UITableViewCell::setAccessoryView(Ref<UIView> view) {
    // Taken off just when it is still in this cell, as the program may have moved the view
    // elsewhere meanwhile. The new view is added by the next layoutSubviews, and then only outside
    // editing.
    if (m_accessoryView && m_accessoryView->superview() == this) m_accessoryView->removeFromSuperview();
    m_accessoryView = std::move(view);
    setNeedsLayout();
}

void UITableViewCell::setSelectionStyle(SelectionStyle style) {
    m_selectionStyle = style;
    refreshLabelColours();
    setNeedsDisplay();
}

void UITableViewCell::setSelected(bool selected, bool) {
    // configureCell calls this for the shown cells on each layout pass, scrolling included, so an
    // unchanged value must cost no redraw.
    if (m_selected == selected) return;
    m_selected = selected;
    refreshLabelColours();
    setNeedsDisplay();
}

void UITableViewCell::setHighlighted(bool highlighted, bool) {
    if (m_highlighted == highlighted) return;
    m_highlighted = highlighted;
    refreshLabelColours();
    setNeedsDisplay();
}

// The one place where selection, highlight and selection style turn into label and image states.
// The setters that change any of the three call it; a style of None keeps the normal look even
// while the cell is selected.
void UITableViewCell::refreshLabelColours() {
    const bool lit = (m_selected || m_highlighted) && m_selectionStyle != SelectionStyleNone;
    m_textLabel->setHighlighted(lit);
    m_textLabel->setHighlightedTextColor(UIColor::whiteColor());
    // Value2 puts the small tinted caption in the text label, so its colour is set here, and
    // further down the detail label of that style is left with its own colour.
    if (m_style == CellStyleValue2) m_textLabel->setTextColor(UIColor::darkTintColor());
    if (m_detailTextLabel) {
        m_detailTextLabel->setHighlighted(lit);
        m_detailTextLabel->setHighlightedTextColor(UIColor::whiteColor());
        const graphics::Color detail = m_style == CellStyleSubtitle ? graphics::Color::grey(0.5) : cellDetailBlue();
        if (m_style != CellStyleValue2)
            m_detailTextLabel->setTextColor(
                UIColor::colorWithRedGreenBlueAlpha(detail.red, detail.green, detail.blue, 1));
    }
    m_imageView->setHighlighted(lit);
    // The screens' own labels in the content view turn light on the dark selection too, as the
    // cell's labels do: dark text on it could not be read. One given a highlighted colour of its
    // own keeps it.
    std::vector<UIView*> pending;
    // Walks the whole tree under the content view with a list in place of recursion. Views outside
    // it, such as an accessory view, are not reached, and a label added later takes part from the
    // next change of state.
    for (const Ref<UIView>& child : m_contentView->subviews()) pending.push_back(child.get());
    while (!pending.empty()) {
        UIView* view = pending.back();
        pending.pop_back();
        if (auto* label = dynamic_cast<UILabel*>(view);
            label && label != m_textLabel.get() && label != m_detailTextLabel.get()) {
            if (!label->highlightedTextColor()) label->setHighlightedTextColor(UIColor::whiteColor());
            label->setHighlighted(lit);
        }
        for (const Ref<UIView>& child : view->subviews()) pending.push_back(child.get());
    }
}

void UITableViewCell::setEditing(bool editing, bool) {
    if (m_editing == editing) return;
    m_editing = editing;
    // A delete button belongs to an editing session, so ending the session takes it away.
    if (!editing) tableShowDeleteConfirmation(false);
    setNeedsLayout();
    setNeedsDisplay();
}

void UITableViewCell::setShowsReorderControl(bool shows) {
    m_showsReorderControl = shows;
    setNeedsLayout();
}

void UITableViewCell::setIndentationLevel(int32_t level) {
    // Negative levels count as 0, so the content never starts left of the cell's edge.
    m_indentationLevel = std::max(0, level);
    setNeedsLayout();
}

// Changes just the drawn shape, corners and border, so a redraw is enough and no layout is asked
// for.
void UITableViewCell::tableSetGroupPosition(GroupPosition position, bool) {
    if (m_groupPosition == position) return;
    m_groupPosition = position;
    setNeedsDisplay();
}

void UITableViewCell::tableShowDeleteConfirmation(bool shown) {
    // The button's existence is the state itself; there is no separate flag. The early return
    // keeps repeated calls from configureCell from stacking a second button or removing one that
    // is not there.
    if (shown == (m_confirmButton != nullptr)) return;
    if (!shown) {
        m_confirmButton->removeFromSuperview();
        m_confirmButton = nullptr;
    } else {
        m_confirmButton = UIButton::buttonWithType(UIButton::ButtonTypeCustom);
        m_confirmButton->setTitle(String::literal(u"Delete"), UIControlStateNormal);
        m_confirmButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        m_confirmButton->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(0.80, 0.12, 0.12, 1));
        m_confirmButton->layer()->cornerRadius = 6;
        // The table is looked up at the tap and not captured, because the cell may since have been
        // pooled or moved. The cell holds the button, so the plain pointer to the cell is good for
        // as long as it does.
        m_confirmButton->setTouchUpInsideAction([this] {
            if (UITableView* table = tableView()) table->cellDeleteConfirmed(this);
        });
        addSubview(m_confirmButton);
    }
    // The button takes width on the right and hides the accessory, so the content view has to be
    // fitted again either way.
    setNeedsLayout();
}

// Works inwards from both edges: each control that shows takes its width from left or right, and
// the content view gets what remains. With an editing control and a reorder control in a 320 wide
// cell, left becomes 32, right becomes 288 and the content view is 256 wide before indentation.
// The order of the blocks on the right decides which control stands outermost.
void UITableViewCell::layoutSubviews() {
    const Rect b = bounds();
    double left = 0, right = b.size.width;
    // The editing control, when the row may be edited.
    const bool editingControl = m_editing && m_editingStyle != EditingStyleNone;
    if (editingControl) {
        // Made at the first need and then kept, so cells that are never edited carry no control.
        // Once made, it is only put in and taken out of the cell.
        if (!m_editingControl) {
            Ref<UITableViewEditingControl> control = make<UITableViewEditingControl>();
            control->addTarget(
                [this](UIControl*, UIEvent*) {
                    if (UITableView* table = tableView()) table->cellEditingControlTapped(this);
                },
                UIControlEventTouchUpInside);
            m_editingControl = control;
        }
        // The cast holds because the member is filled just above with this one class.
        static_cast<UITableViewEditingControl*>(m_editingControl.get())->kind = m_editingStyle;
        m_editingControl->setFrame(RectMake(0, 0, kCellEditingControlWidth, b.size.height));
        if (m_editingControl->superview() != this) addSubview(m_editingControl);
        m_editingControl->setNeedsDisplay();
        left = kCellEditingControlWidth;
    } else if (m_editingControl && m_editingControl->superview() == this) {
        m_editingControl->removeFromSuperview();
    }
    if (m_editing && m_showsReorderControl) {
        // The control is kept between editing sessions like the editing control, and it takes its
        // room before the delete button, which therefore lands to its left.
        if (!m_reorderControl) m_reorderControl = make<UITableViewReorderControl>(this);
        m_reorderControl->setFrame(
            RectMake(b.size.width - kCellReorderControlWidth, 0, kCellReorderControlWidth, b.size.height));
        if (m_reorderControl->superview() != this) addSubview(m_reorderControl);
        right -= kCellReorderControlWidth;
    } else if (m_reorderControl && m_reorderControl->superview() == this) {
        m_reorderControl->removeFromSuperview();
    }
    // The button is 72 by 30 with a gap of 8 on its right. With right at 320 it runs from 240 to
    // 312, and right becomes 240 for what follows.
    if (m_confirmButton) {
        m_confirmButton->setFrame(
            RectMake(right - kCellConfirmWidth - 8, (b.size.height - 30) / 2, kCellConfirmWidth, 30));
        // The editing controls may have been added after the button, so it is raised to stay on
        // top.
        bringSubviewToFront(m_confirmButton.get());
        right -= kCellConfirmWidth + 8;
    }
    // The accessory, outside editing.
    const Ref<UIView> shownBefore = std::move(m_accessoryShown);
    m_accessoryShown = nullptr;
    // Neither editing nor a delete confirmation leaves room for an accessory. A view set by the
    // program wins over the accessory type.
    if (!m_editing && !m_confirmButton) {
        if (m_accessoryView) {
            m_accessoryShown = m_accessoryView;
        } else if (m_accessoryType == AccessoryDetailDisclosureButton) {
            if (!m_disclosureButton) {
                m_disclosureButton = UIButton::buttonWithType(UIButton::ButtonTypeDetailDisclosure);
                m_disclosureButton->setAccessibilityLabel(String::literal(u"More Info"));
                // A tap on this button goes to the delegate and does not select the row. The path
                // is looked up at the tap, since the same cell serves different rows over time.
                m_disclosureButton->setTouchUpInsideAction([this] {
                    UITableView* table = tableView();
                    if (!table || !table->tableDelegate()) return;
                    if (const std::optional<UIIndexPath> path = table->indexPathForCell(this))
                        table->tableDelegate()->tableViewAccessoryButtonTappedForRowWithIndexPath(table, *path);
                });
            }
            m_accessoryShown = m_disclosureButton;
        }
        // A view keeps its own size and is centred by height. With right at 320, a view 29 wide
        // starts at 281 and the content view ends there.
        if (m_accessoryShown) {
            const Size size = m_accessoryShown->bounds().size;
            m_accessoryShown->setFrame(
                RectMake(right - kCellMargin - size.width, (b.size.height - size.height) / 2, size.width, size.height));
            if (m_accessoryShown->superview() != this) addSubview(m_accessoryShown);
            // Here and in the branch below, the content view ends where the accessory begins, so
            // long text is not drawn under it.
            right -= kCellMargin + size.width;
        } else if (m_accessoryType != AccessoryNone) {
            right -= kCellMargin + kCellAccessoryWidth;
        }
    }
    // Removed only when it differs from the one now shown and is still in this cell. An unchanged
    // accessory is thus not taken off and put back at each layout.
    if (shownBefore && shownBefore != m_accessoryShown && shownBefore->superview() == this)
        shownBefore->removeFromSuperview();
    // The indentation comes after the editing control: a level of 2 with a width of 10 starts the
    // content at 20 normally and at 52 while the control shows.
    left += m_indentationLevel * m_indentationWidth;
    // The width stops at 0, as a narrow cell with deep indentation could otherwise ask for a
    // negative one.
    m_contentView->setFrame(RectMake(left, 0, std::max(0.0, right - left), b.size.height));

    // The labels by style, within the content view.
    const Size content = m_contentView->bounds().size;
    // The x where the text starts. An image 30 wide takes 10 to 40, and the text then begins at 50
    // in place of 10.
    double x = kCellMargin;
    if (UIImage* image = m_imageView->image()) {
        const Size s = image->size();
        m_imageView->setFrame(RectMake(kCellMargin, (content.height - s.height) / 2, s.width, s.height));
        x += s.width + kCellMargin;
    } else {
        m_imageView->setFrame({});
    }
    // One margin is kept at the right too: a content view 290 wide without an image leaves 290 -
    // 10 - 10 = 270 for text.
    const double width = std::max(0.0, content.width - x - kCellMargin);
    const float textHeight = m_textLabel->font()->lineHeight();
    switch (m_style) {
        case CellStyleDefault: m_textLabel->setFrame(RectMake(x, 0, width, content.height)); break;
        // The detail text takes the width it asks for first, up to all of it, and the text label
        // gets the rest less a margin. Of 270, a detail 60 wide leaves 200 for the text, so a long
        // title is cut before the value is.
        case CellStyleValue1: {
            const double detail = std::min<double>(width, m_detailTextLabel->sizeThatFits({0, 0}).width);
            m_detailTextLabel->setFrame(RectMake(x + width - detail, 0, detail, content.height));
            m_textLabel->setFrame(RectMake(x, 0, std::max(0.0, width - detail - kCellMargin), content.height));
            break;
        }
        // The caption gets three tenths of the width, rounded down, then a gap of 6 and the
        // detail. A width of 270 gives 81 for the caption and 183 for the detail.
        case CellStyleValue2: {
            const double split = std::floor(width * 0.3);
            m_textLabel->setFrame(RectMake(x, 0, split, content.height));
            m_detailTextLabel->setFrame(RectMake(x + split + 6, 0, std::max(0.0, width - split - 6), content.height));
            break;
        }
        // Both lines are centred as one block. With line heights of 21 and 18 in a content height
        // of 44 the block is 39 high and starts at 2.5. Without detail text its height is 0 and
        // the title is centred alone.
        case CellStyleSubtitle: {
            const float detailHeight = m_detailTextLabel->font()->lineHeight();
            const bool hasDetail = m_detailTextLabel->text() && m_detailTextLabel->text()->length() > 0;
            const double both = textHeight + (hasDetail ? detailHeight : 0);
            const double top = (content.height - both) / 2;
            m_textLabel->setFrame(RectMake(x, top, width, textHeight));
            m_detailTextLabel->setFrame(RectMake(x, top + textHeight, width, hasDetail ? detailHeight : 0));
            break;
        }
    }
}

void UITableViewCell::drawRect(const Rect& rect, graphics::Context* context) {
    UIView::drawRect(rect, context);
    const Rect b = bounds();
    // The same test as in refreshLabelColours; the two must agree, or the labels would turn white
    // on a white cell.
    const bool lit = (m_selected || m_highlighted) && m_selectionStyle != SelectionStyleNone;
    const graphics::Color fill = !lit                                     ? graphics::Color::whiteColor()
                                 : m_selectionStyle == SelectionStyleGray ? graphics::Color::grey(0.55)
                                                                          : UIColor::darkTintColor()->color();
    const graphics::Color separator = m_separatorColor ? m_separatorColor->color() : graphics::Color::grey(0.88);
    context->saveGState();
    if (m_groupPosition == GroupPosition::None) {
        context->setFillColor(fill);
        context->fillRect(b);
        // The separator is the last point of the cell's own height, drawn over the fill, so rows
        // need no gap between them.
        context->setFillColor(separator);
        context->fillRect(RectMake(0, RectGetMaxY(b) - 1, b.size.width, 1));
    } else {
        // A grouped cell is its part of the section's rounded box.
        const bool roundTop = m_groupPosition == GroupPosition::Single || m_groupPosition == GroupPosition::Top;
        const bool roundBottom = m_groupPosition == GroupPosition::Single || m_groupPosition == GroupPosition::Bottom;
        // Moved in by half a point so that the border, 1 wide and centred on the path, falls
        // inside the cell and is not cut in half at its edges.
        const Rect box = RectInset(b, 0.5, 0.5);
        const double r = kCellCornerRadius;
        const double x0 = RectGetMinX(box), x1 = RectGetMaxX(box), y0 = RectGetMinY(box), y1 = RectGetMaxY(box);
        // Goes round from the left side across the top, down the right and back along the bottom.
        // An arc is added just at a corner that belongs to the section's outline. A single row has
        // all four, a top or bottom row two, and a middle row is a plain box.
        auto shape = [&] {
            context->beginPath();
            context->moveToPoint(x0, roundTop ? y0 + r : y0);
            if (roundTop) context->addArc(x0 + r, y0 + r, r, M_PI, 1.5 * M_PI, false);
            context->addLineToPoint(roundTop ? x1 - r : x1, y0);
            if (roundTop) context->addArc(x1 - r, y0 + r, r, 1.5 * M_PI, 2 * M_PI, false);
            // Where the bottom is square the sides run the extra half point to the cell's real
            // edge, so they meet the sides of the next row's cell without a break.
            context->addLineToPoint(x1, roundBottom ? y1 - r : y1 + 0.5);
            if (roundBottom) context->addArc(x1 - r, y1 - r, r, 0, 0.5 * M_PI, false);
            context->addLineToPoint(roundBottom ? x0 + r : x0, y1 + (roundBottom ? 0 : 0.5));
            if (roundBottom) context->addArc(x0 + r, y1 - r, r, 0.5 * M_PI, M_PI, false);
            context->closePath();
        };
        shape();
        context->setFillColor(fill);
        context->fillPath();
        // The path is built a second time because filling uses it up, which would leave nothing to
        // stroke.
        shape();
        context->setStrokeColor(groupBorderColor());
        context->setLineWidth(1);
        context->strokePath();
    }
    // The accessory marks drawn here; a detail button is a subview.
    if (!m_editing && !m_accessoryShown && m_accessoryType != AccessoryNone) {
        const double cx = b.size.width - kCellMargin - kCellAccessoryWidth / 2, cy = RectGetMidY(b);
        const graphics::Color mark = lit                                     ? graphics::Color::whiteColor()
                                     : m_accessoryType == AccessoryCheckmark ? cellDetailBlue()
                                                                             : graphics::Color::grey(0.5);
        context->setStrokeColor(mark);
        context->setLineWidth(m_accessoryType == AccessoryCheckmark ? 2.5 : 2);
        context->beginPath();
        if (m_accessoryType == AccessoryCheckmark) {
            context->moveToPoint(cx - 6, cy);
            context->addLineToPoint(cx - 2, cy + 5);
            context->addLineToPoint(cx + 6, cy - 6);
        } else {
            context->moveToPoint(cx - 3, cy - 6);
            context->addLineToPoint(cx + 3, cy);
            context->addLineToPoint(cx - 3, cy + 6);
        }
        context->strokePath();
    }
    context->restoreGState();
}

// --- geometry ----------------------------------------------------------------------------------

double UITableView::SectionGeometry::rowsHeight() const { return rowTops.empty() ? -1 : rowTops.back(); }

// An empty rowTops means that the section's rows all have the table's own height, passed in as
// uniform. Otherwise it holds one entry more than there are rows: heights of 44, 60 and 44 give 0,
// 44, 104 and 148. The row must be within the section, as nothing is checked here.
double UITableView::SectionGeometry::rowTop(int32_t row, double uniform) const {
    return rowTops.empty() ? row * uniform : rowTops[size_t(row)];
}

double UITableView::SectionGeometry::rowHeight(int32_t row, double uniform) const {
    // The extra last entry is what lets the final row's height be found by the same subtraction:
    // 148 - 104 = 44.
    return rowTops.empty() ? uniform : rowTops[size_t(row) + 1] - rowTops[size_t(row)];
}

// Turns a height within the section's rows into a row by division or by binary search. A y above
// the first row gives the first and one below the last gives the last, which
// indexPathsForRowsInRect and the end of a drag rely on.
int32_t UITableView::SectionGeometry::rowAt(double y, double uniform) const {
    if (rows <= 0) return 0;
    int32_t row;
    if (rowTops.empty()) {
        // A height of 0 would divide by zero, so it gives row 0. With rows of 44, a y of 100 gives
        // 2.27 and so row 2.
        row = uniform > 0 ? int32_t(std::clamp(std::floor(y / uniform), 0.0, double(rows - 1))) : 0;
    } else {
        // The last top at or above y.
        const auto it = std::upper_bound(rowTops.begin(), rowTops.end() - 1, y);
        // The search leaves out the final entry, which is the end and not a row. With tops of 0,
        // 44, 104 and 148, a y of 50 stops at 104, and one step back is row 1. A y exactly on a
        // top belongs to the row that starts there.
        row = int32_t(std::clamp<ptrdiff_t>((it - rowTops.begin()) - 1, 0, rows - 1));
    }
    return row;
}

// --- UITableView -------------------------------------------------------------------------------

UITableView::UITableView(Style style) : m_style(style) { initTable(); }

UITableView::UITableView(const Rect& frame, Style style) : UIScrollView(frame), m_style(style) { initTable(); }

UITableView::~UITableView() {
    // The program may still hold some of these cells. Once they are out of the table, their
    // tableView no longer leads to it.
    for (const ShownCell& shown : m_shown) shown.cell->removeFromSuperview();
}

void UITableView::initTable() {
    setBackgroundColor(m_style == StyleGrouped ? UIColor::colorWithRedGreenBlueAlpha(0.86, 0.88, 0.91, 1)
                                               : UIColor::whiteColor());
    setAlwaysBounceVertical(true);
    // The table is asked about each touch before panning starts, which lets
    // gestureRecognizerShouldReceiveTouch keep the reorder handles out of scrolling.
    panGestureRecognizer()->setDelegate(this);
    m_separatorColor = UIColor::colorWithWhite(0.88, 1);
}

void UITableView::setDataSource(UITableViewDataSource* dataSource) {
    m_dataSource = dataSource;
    // Counting is put off: several setters in a row cost one count, at the next layout or the next
    // question about geometry.
    m_loaded = false;
    setNeedsLayout();
}

void UITableView::setDelegate(UITableViewDelegate* delegate) {
    m_tableDelegate = delegate;
    // The scroll view is given the same object, so one delegate hears of both scrolling and rows.
    // Heights come from the delegate as well, hence the new count.
    UIScrollView::setDelegate(delegate);
    m_loaded = false;
    setNeedsLayout();
}

void UITableView::setRowHeight(double height) {
    // The test is written as a negation so that it also turns away NaN, which compares false with
    // everything. A bad height would spoil the tops of all the rows after it.
    if (!(height >= 0) || !std::isfinite(height)) return;
    m_rowHeight = height;
    m_loaded = false;
    setNeedsLayout();
}

void UITableView::setSectionHeaderHeight(double height) {
    // A bad value is ignored and the old height stays. This height counts just for plain sections
    // that have a title and whose delegate names no height.
    if (height >= 0 && std::isfinite(height)) m_sectionHeaderHeight = height;
    m_loaded = false;
    setNeedsLayout();
}

void UITableView::setSectionFooterHeight(double height) {
    if (height >= 0 && std::isfinite(height)) m_sectionFooterHeight = height;
    m_loaded = false;
    setNeedsLayout();
}

void UITableView::setSeparatorColor(Ref<UIColor> color) {
    m_separatorColor = std::move(color);
    // Shown cells are told at once; others get the colour from configureCell when they come into
    // view.
    for (const ShownCell& shown : m_shown) shown.cell->tableSetSeparatorColor(m_separatorColor);
}

void UITableView::setTableHeaderView(Ref<UIView> view) {
    // The old view is removed only while this table still holds it. The new one is added here but
    // gets its width and place from computeGeometry, and its height moves the sections down.
    if (m_headerView && m_headerView->superview() == this) m_headerView->removeFromSuperview();
    m_headerView = std::move(view);
    if (m_headerView) addSubview(m_headerView);
    m_loaded = false;
    setNeedsLayout();
}

void UITableView::setTableFooterView(Ref<UIView> view) {
    if (m_footerView && m_footerView->superview() == this) m_footerView->removeFromSuperview();
    m_footerView = std::move(view);
    if (m_footerView) addSubview(m_footerView);
    m_loaded = false;
    setNeedsLayout();
}

// Gives a pooled cell of this identifier, cleaned by prepareForReuse, or null when there is none,
// in which case the data source makes one. The cell leaves the pool here and comes back through
// recycle.
Ref<UITableViewCell> UITableView::dequeueReusableCellWithIdentifier(const String* identifier) {
    if (!identifier) return nullptr;
    auto it = m_pool.find(identifier->u16());
    if (it == m_pool.end() || it->second.empty()) return nullptr;
    Ref<UITableViewCell> cell = std::move(it->second.back());
    it->second.pop_back();
    // layoutVisible compares this count before and after it asks for a cell, to tell a reused cell
    // from a new one.
    ++m_dequeued;
    cell->prepareForReuse();
    return cell;
}

void UITableView::ensureLoaded() {
    if (m_loaded) return;
    // Set before counting, so that a data source or delegate that asks the table a question during
    // the count does not start another one. Such a question sees just the sections counted so far.
    m_loaded = true;
    computeGeometry();
}

// Stacks everything from the top down: header view, then each section's header, rows and footer,
// then footer view, and makes the total the content height. A grouped section with a title, no
// footer title and three rows of 44 takes 36 + 132 + 10 = 178.
void UITableView::computeGeometry() {
    m_sections.clear();
    double y = m_headerView ? m_headerView->bounds().size.height : 0;
    // Without a data source the count is 0, so the loop below, and makeSupplement for its
    // sections, can use m_dataSource without a test.
    const int32_t count = m_dataSource ? std::max(0, m_dataSource->numberOfSectionsInTableView(this)) : 0;
    const bool grouped = m_style == StyleGrouped;
    for (int32_t s = 0; s < count; ++s) {
        SectionGeometry g;
        g.top = y;
        g.rows = std::max(0, m_dataSource->tableViewNumberOfRowsInSection(this, s));
        const double askedHeader = m_tableDelegate ? m_tableDelegate->tableViewHeightForHeaderInSection(this, s) : -1;
        const double askedFooter = m_tableDelegate ? m_tableDelegate->tableViewHeightForFooterInSection(this, s) : -1;
        const bool headerTitle = m_dataSource->tableViewTitleForHeaderInSection(this, s) != nullptr;
        const bool footerTitle = m_dataSource->tableViewTitleForFooterInSection(this, s) != nullptr;
        // An answer of 0 from the delegate counts and hides the header even when there is a title.
        // A negative one means no answer and falls back on the title and the style.
        g.header = askedHeader >= 0 ? askedHeader
                   : headerTitle    ? (grouped ? kGroupedHeaderWithTitle : m_sectionHeaderHeight)
                                    : (grouped ? kGroupedGap : 0);
        g.footer = askedFooter >= 0 ? askedFooter
                   : footerTitle    ? (grouped ? kGroupedHeaderWithTitle : m_sectionFooterHeight)
                                    : (grouped ? kGroupedGap : 0);
        if (m_tableDelegate) {
            // Row heights from the delegate: kept only when some row differs from the table's.
            std::vector<double> tops(size_t(g.rows) + 1, 0);
            bool differs = false;
            for (int32_t r = 0; r < g.rows; ++r) {
                double h = m_tableDelegate->tableViewHeightForRowAtIndexPath(this, {s, r});
                // A height that is negative, NaN or infinite is replaced by the table's own, so
                // that one bad answer cannot move all the rows below it.
                if (!(h >= 0) || !std::isfinite(h)) h = m_rowHeight;
                differs = differs || h != m_rowHeight;
                tops[size_t(r) + 1] = tops[size_t(r)] + h;
            }
            // When the delegate's heights all equal the table's, the list is dropped and the
            // section counts as uniform, which saves memory and makes finding a row a division.
            if (differs) g.rowTops = std::move(tops);
        }
        const double rows = g.rowTops.empty() ? g.rows * m_rowHeight : g.rowTops.back();
        y += g.header + rows + g.footer;
        m_sections.push_back(std::move(g));
    }
    // The footer view can be placed only now, when the height of the sections is known. It keeps
    // its own height and takes the table's width, as the header view does below.
    if (m_footerView) {
        Rect f = m_footerView->frame();
        f.origin = {0, float(y)};
        f.size.width = bounds().size.width;
        m_footerView->setFrame(f);
        y += f.size.height;
    }
    if (m_headerView) {
        Rect h = m_headerView->frame();
        h.origin = {0, 0};
        h.size.width = bounds().size.width;
        m_headerView->setFrame(h);
    }
    setContentSize({bounds().size.width, float(y)});
}

int32_t UITableView::numberOfSections() {
    ensureLoaded();
    return int32_t(m_sections.size());
}

int32_t UITableView::numberOfRowsInSection(int32_t section) {
    ensureLoaded();
    if (section < 0 || size_t(section) >= m_sections.size()) return 0;
    return m_sections[size_t(section)].rows;
}

double UITableView::widthForRows() const {
    return std::max(0.0, bounds().size.width - (m_style == StyleGrouped ? 2 * kGroupedInset : 0));
}

// Needs a path that exists: it indexes the sections without a check, so callers go through
// validPath or use paths taken from the geometry.
Rect UITableView::cellFrame(UIIndexPath path) const {
    const SectionGeometry& g = m_sections[size_t(path.section)];
    const double x = m_style == StyleGrouped ? kGroupedInset : 0;
    return RectMake(x, g.top + g.header + g.rowTop(path.row, m_rowHeight), widthForRows(),
                    g.rowHeight(path.row, m_rowHeight));
}

// Checks against the counts in m_sections and loads nothing, so it speaks for the last count of
// the data source.
bool UITableView::validPath(UIIndexPath path) const {
    return path.section >= 0 && size_t(path.section) < m_sections.size() && path.row >= 0 &&
           path.row < m_sections[size_t(path.section)].rows;
}

Rect UITableView::rectForRowAtIndexPath(UIIndexPath path) {
    ensureLoaded();
    if (!validPath(path)) return {};
    return cellFrame(path);
}

Rect UITableView::rectForSection(int32_t section) {
    ensureLoaded();
    if (section < 0 || size_t(section) >= m_sections.size()) return {};
    const SectionGeometry& g = m_sections[size_t(section)];
    const double rows = g.rowTops.empty() ? g.rows * m_rowHeight : g.rowTops.back();
    return RectMake(0, g.top, bounds().size.width, g.header + rows + g.footer);
}

Rect UITableView::rectForHeaderInSection(int32_t section) {
    ensureLoaded();
    if (section < 0 || size_t(section) >= m_sections.size()) return {};
    const SectionGeometry& g = m_sections[size_t(section)];
    return RectMake(0, g.top, bounds().size.width, g.header);
}

Rect UITableView::rectForFooterInSection(int32_t section) {
    const Rect whole = rectForSection(section);
    // Besides an empty section this catches an index out of range, for which rectForSection gives
    // an empty rectangle, so the access below stays within the list.
    if (RectIsEmpty(whole)) return {};
    const SectionGeometry& g = m_sections[size_t(section)];
    return RectMake(0, RectGetMaxY(whole) - g.footer, whole.size.width, g.footer);
}

// Finds the section whose rows contain the height and then the row. The top edge belongs to a row
// and the bottom edge to the next one. Headers, footers and gaps match nothing, and neither do the
// side margins of a grouped table.
std::optional<UIIndexPath> UITableView::rowAtPoint(Point point) const {
    for (size_t s = 0; s < m_sections.size(); ++s) {
        const SectionGeometry& g = m_sections[s];
        const double start = g.top + g.header;
        const double rows = g.rowTops.empty() ? g.rows * m_rowHeight : g.rowTops.back();
        if (g.rows == 0 || point.y < start || point.y >= start + rows) continue;
        const UIIndexPath path{int32_t(s), g.rowAt(point.y - start, m_rowHeight)};
        const Rect frame = cellFrame(path);
        // Sections do not overlap, so once the height fits one there is no need to look at others.
        if (point.x < RectGetMinX(frame) || point.x >= RectGetMaxX(frame)) return std::nullopt;
        return path;
    }
    return std::nullopt;
}

std::optional<UIIndexPath> UITableView::indexPathForRowAtPoint(Point point) {
    ensureLoaded();
    return rowAtPoint(point);
}

std::optional<UIIndexPath> UITableView::indexPathForCell(const UITableViewCell* cell) const {
    for (const ShownCell& shown : m_shown)
        if (shown.cell.get() == cell) return shown.path;
    return std::nullopt;
}

// The paths come out in rising order, section by section, and layoutVisible depends on that. Rows
// that merely touch the rectangle's edge are left out: with rows of 44 from 0, a rectangle from 50
// to 130 gives rows 1 and 2, because row 3 starts at 132.
std::vector<UIIndexPath> UITableView::indexPathsForRowsInRect(const Rect& rect) {
    ensureLoaded();
    std::vector<UIIndexPath> paths;
    const Rect r = RectStandardize(rect);
    const double top = RectGetMinY(r), bottom = RectGetMaxY(r);
    for (size_t s = 0; s < m_sections.size(); ++s) {
        const SectionGeometry& g = m_sections[s];
        const double start = g.top + g.header;
        const double rows = g.rowTops.empty() ? g.rows * m_rowHeight : g.rowTops.back();
        if (g.rows == 0 || bottom <= start || top >= start + rows) continue;
        // When the rectangle begins above the section the difference is negative, and rowAt then
        // gives the first row.
        const int32_t first = g.rowAt(top - start, m_rowHeight);
        for (int32_t row = first; row < g.rows; ++row) {
            if (start + g.rowTop(row, m_rowHeight) >= bottom) break;
            paths.push_back({int32_t(s), row});
        }
    }
    return paths;
}

// Looks among the shown cells and makes none, so a row out of view gives null even though it
// exists.
UITableViewCell* UITableView::cellForRowAtIndexPath(UIIndexPath indexPath) const {
    for (const ShownCell& shown : m_shown)
        if (shown.path == indexPath) return shown.cell.get();
    return nullptr;
}

std::vector<UITableViewCell*> UITableView::visibleCells() const {
    std::vector<UITableViewCell*> cells;
    for (const ShownCell& shown : m_shown) cells.push_back(shown.cell.get());
    return cells;
}

std::vector<UIIndexPath> UITableView::indexPathsForVisibleRows() const {
    std::vector<UIIndexPath> paths;
    for (const ShownCell& shown : m_shown) paths.push_back(shown.path);
    return paths;
}

// --- cells on the screen -----------------------------------------------------------------------

void UITableView::recycle(Ref<UITableViewCell> cell) {
    // A cell without a reuse identifier cannot be asked for again, so it is not pooled and this
    // table lets go of it. The highlight is cleared here because a touch may have been on the row
    // when it left.
    cell->removeFromSuperview();
    cell->setHighlighted(false, false);
    if (String* identifier = cell->reuseIdentifier()) m_pool[identifier->u16()].push_back(std::move(cell));
}

void UITableView::clearShownCells() {
    std::vector<ShownCell> shown;
    // The list is emptied before the cells are handed on, so code that runs while they are removed
    // does not find half-emptied entries in m_shown.
    shown.swap(m_shown);
    for (ShownCell& s : shown) recycle(std::move(s.cell));
}

void UITableView::clearShownSupplements() {
    for (const ShownSupplement& s : m_supplements) s.view->removeFromSuperview();
    m_supplements.clear();
}

// Writes all the state that belongs to the table onto a cell: frame, group position, separator,
// editing and selection. It runs for new cells and again for kept ones on each pass, so a cell
// that took over another row cannot carry old state along, and values set directly on a cell are
// overwritten.
void UITableView::configureCell(UITableViewCell* cell, UIIndexPath path) {
    cell->setFrame(cellFrame(path));
    const SectionGeometry& g = m_sections[size_t(path.section)];
    using Position = UITableViewCell::GroupPosition;
    Position position = Position::None;
    if (m_style == StyleGrouped)
        position = g.rows == 1              ? Position::Single
                   : path.row == 0          ? Position::Top
                   : path.row == g.rows - 1 ? Position::Bottom
                                            : Position::Middle;
    cell->tableSetGroupPosition(position, m_style == StyleGrouped);
    cell->tableSetSeparatorColor(m_separatorColor);
    const bool editable = m_dataSource && m_dataSource->tableViewCanEditRowAtIndexPath(this, path);
    // A row that the data source will not have edited gets no editing control, whatever the
    // delegate says. Without a delegate an editable row can be deleted.
    cell->tableSetEditingStyle(!editable         ? UITableViewCell::EditingStyleNone
                               : m_tableDelegate ? m_tableDelegate->tableViewEditingStyleForRowAtIndexPath(this, path)
                                                 : UITableViewCell::EditingStyleDelete);
    cell->setShowsReorderControl(m_editing && m_dataSource && m_dataSource->tableViewCanMoveRowAtIndexPath(this, path));
    cell->setEditing(m_editing, false);
    // The selection is kept in the table by path, so a selected row that scrolls out and back in
    // is shown selected again, maybe by another cell.
    cell->setSelected(m_selected && *m_selected == path, false);
    cell->tableShowDeleteConfirmation(m_confirming && *m_confirming == path);
    cell->setNeedsLayout();
}

// The delegate's own view comes first, then a bar made from the data source's title. With neither
// the result is null, and the section keeps its gap with nothing in it.
Ref<UIView> UITableView::makeSupplement(int32_t section, bool header) {
    Ref<UIView> view = m_tableDelegate ? (header ? m_tableDelegate->tableViewViewForHeaderInSection(this, section)
                                                 : m_tableDelegate->tableViewViewForFooterInSection(this, section))
                                       : nullptr;
    if (view) return view;
    Ref<String> title = header ? m_dataSource->tableViewTitleForHeaderInSection(this, section)
                               : m_dataSource->tableViewTitleForFooterInSection(this, section);
    if (!title) return nullptr;
    Ref<UIView> bar = make<UIView>();
    bar->setOpaque(false);
    Ref<UILabel> label = make<UILabel>();
    label->setText(title);
    if (m_style == StylePlain) {
        bar->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(0.55, 0.60, 0.67, 0.92));
        label->setFont(UIBoldSystemFont(header ? 17 : 15));
        label->setTextColor(UIColor::whiteColor());
    } else {
        label->setFont(header ? UIBoldSystemFont(17) : UISystemFont(15));
        label->setTextColor(header ? UIColor::colorWithRedGreenBlueAlpha(0.30, 0.34, 0.42, 1)
                                   : UIColor::colorWithRedGreenBlueAlpha(0.30, 0.34, 0.42, 1));
        if (!header) label->setTextAlignment(UILabel::TextAlignment::Center);
    }
    // The tag is how layoutVisible finds the label again to fit it to the bar's width.
    label->setTag(1);
    bar->addSubview(label);
    return bar;
}

void UITableView::layoutVisible() {
    // Counting sets the content size and callbacks may scroll, and either can lead back here
    // through contentOffsetChanged. The inner call returns at once, because m_shown is half moved
    // while the outer one works.
    if (m_inLayout) return;
    m_inLayout = true;
    ensureLoaded();
    const Rect visible = bounds();
    const std::vector<UIIndexPath> wanted =
        m_dataSource && !RectIsEmpty(visible) ? indexPathsForRowsInRect(visible) : std::vector<UIIndexPath>{};
    // Cells gone out of view go to the pool first, so that the rows coming in can reuse them.
    std::vector<ShownCell> kept;
    for (ShownCell& shown : m_shown) {
        // The binary search needs the wanted paths in rising order, which indexPathsForRowsInRect
        // gives.
        if (std::binary_search(wanted.begin(), wanted.end(), shown.path)) kept.push_back(std::move(shown));
        else recycle(std::move(shown.cell));
    }
    m_shown.swap(kept);
    std::vector<ShownCell> next;
    next.reserve(wanted.size());
    size_t k = 0;
    // Both lists are in order, so one walk with k pairs them. If rows 2, 3 and 4 are kept and 3, 4
    // and 5 are wanted, cells 3 and 4 are taken over and just row 5 is asked for. A kept cell is
    // not asked for again; it must be recycled first to show new data.
    for (const UIIndexPath& path : wanted) {
        while (k < m_shown.size() && m_shown[k].path < path) ++k;
        if (k < m_shown.size() && m_shown[k].path == path) {
            next.push_back(std::move(m_shown[k]));
            configureCell(next.back().cell.get(), path);
            continue;
        }
        const size_t dequeuedBefore = m_dequeued;
        Ref<UITableViewCell> cell = m_dataSource->tableViewCellForRowAtIndexPath(this, path);
        // A row for which the data source gives no cell stays blank and is asked for again at the
        // next pass, as it is not entered in m_shown.
        if (!cell) continue;
        if (m_dequeued == dequeuedBefore) ++m_cellsMade;
        configureCell(cell.get(), path);
        // Put in at the bottom, so that section headers and footers stay above the rows that
        // scroll under them.
        insertSubviewAtIndex(cell, 0);
        // Told after configureCell, so the delegate has the last word on a cell that comes in. The
        // next pass configures the cell again, though, so its frame and selection do not keep such
        // changes.
        if (m_tableDelegate) m_tableDelegate->tableViewWillDisplayCellForRowAtIndexPath(this, cell.get(), path);
        next.push_back({path, std::move(cell)});
    }
    m_shown.swap(next);

    // Section headers and footers in view.
    std::vector<ShownSupplement> supplements;
    for (size_t s = 0; s < m_sections.size(); ++s) {
        for (bool header : {true, false}) {
            Rect r = header ? rectForHeaderInSection(int32_t(s)) : rectForFooterInSection(int32_t(s));
            // A plain table's header stays at the top while its section scrolls under it, until the
            // section's end pushes it up.
            if (header && m_style == StylePlain && !RectIsEmpty(r)) {
                // With a section from 0 to 200 and a header 22 high, a top of 150 puts the header
                // at 150. At 190 it stands at 178, its bottom on the section's end. At -20 it
                // rests at 0, its own place.
                const double top = double(visible.origin.y) + contentInset().top;
                const double end = RectGetMaxY(rectForSection(int32_t(s)));
                r.origin.y = float(std::max(double(r.origin.y), std::min(top, end - r.size.height)));
            }
            const bool inView = !RectIsEmpty(r) && RectIntersectsRect(r, visible);
            auto it = std::find_if(m_supplements.begin(), m_supplements.end(), [&](const ShownSupplement& x) {
                return x.section == int32_t(s) && x.header == header;
            });
            if (!inView) continue;
            Ref<UIView> view;
            // A view already shown for this section is used again, so scrolling does not ask for a
            // new one at each step. After a change of data clearShownSupplements must drop it, as
            // reloadData does.
            if (it != m_supplements.end()) view = it->view;
            else view = makeSupplement(int32_t(s), header);
            if (!view) continue;
            view->setFrame(r);
            // The search can find the view itself, which has just been given its frame, so that
            // case is left out.
            if (UIView* label = view->viewWithTag(1); label && label != view.get())
                label->setFrame(RectMake(m_style == StyleGrouped ? 20 : 12, 0,
                                         std::max<double>(0.0, r.size.width - (m_style == StyleGrouped ? 40 : 24)),
                                         r.size.height));
            if (view->superview() != this) addSubview(view);
            supplements.push_back({int32_t(s), header, std::move(view)});
        }
    }
    for (const ShownSupplement& old : m_supplements) {
        // Compared by view and not by section, because a delegate may hand the same view to
        // another section, and it must not be removed after it was added for that one.
        const bool still = std::any_of(supplements.begin(), supplements.end(),
                                       [&](const ShownSupplement& x) { return x.view == old.view; });
        if (!still) old.view->removeFromSuperview();
    }
    m_supplements.swap(supplements);
    m_inLayout = false;
}

void UITableView::layoutSubviews() {
    UIScrollView::layoutSubviews();
    layoutVisible();
}

// Cells are fitted during the scroll step itself and not at the next layout, so no blank rows come
// into view.
void UITableView::contentOffsetChanged() { layoutVisible(); }

bool UITableView::gestureRecognizerShouldReceiveTouch(UIGestureRecognizer*, UITouch* touch) {
    // Climbs from the touched view to the table. A touch on a reorder handle must drag the row, so
    // the pan recognizer does not get it.
    for (UIView* v = touch->view(); v && v != this; v = v->superview())
        if (dynamic_cast<UITableViewReorderControl*>(v)) return false;
    return true;
}

void UITableView::boundsSizeChanged(Size old) {
    UIScrollView::boundsSizeChanged(old);
    // Row heights may depend on the width, and the header and footer views are stretched to it, so
    // a new width needs a new count. A new height just shows more or fewer rows.
    if (old.width != bounds().size.width) m_loaded = false;
    setNeedsLayout();
}

void UITableView::drawRect(const Rect& rect, graphics::Context* context) { UIScrollView::drawRect(rect, context); }

// Starts afresh: shown cells go to the pool, so that the data source can fill them again, headers
// and footers are dropped and everything is counted anew. The selection stays if its path still
// exists, whatever row is now there.
void UITableView::reloadData() {
    ++m_reloadCount;
    m_confirming.reset();
    clearShownCells();
    clearShownSupplements();
    m_loaded = true;
    computeGeometry();
    // A selection past the new end is gone, as the platform's table drops it.
    if (m_selected && !validPath(*m_selected)) m_selected.reset();
    // With fewer rows the old offset may lie past the new end, so it is brought back in range
    // first and the right rows are then laid out.
    const Point resting = clampedOffsetForTable();
    if (!(resting == contentOffset())) setContentOffset(resting);
    layoutVisible();
}

// Pools the cells of the named rows, and layoutVisible asks for them again. Nothing is counted
// here, so the number of rows and their heights must be unchanged. Rows out of view need no work,
// since they are asked for when they scroll in.
void UITableView::reloadRowsAtIndexPaths(const std::vector<UIIndexPath>& paths, RowAnimation) {
    ensureLoaded();
    for (auto it = m_shown.begin(); it != m_shown.end();) {
        if (std::find(paths.begin(), paths.end(), it->path) != paths.end()) {
            recycle(std::move(it->cell));
            it = m_shown.erase(it);
        } else {
            ++it;
        }
    }
    layoutVisible();
}

// The paths are those the new rows have after the change. The old counts plus the inserted rows
// must give the new counts in each section; if they do not, the table reloads in full and without
// animation.
void UITableView::insertRowsAtIndexPaths(const std::vector<UIIndexPath>& paths, RowAnimation animation) {
    ensureLoaded();
    const std::vector<SectionGeometry> before = m_sections;
    computeGeometry();
    bool consistent = before.size() == m_sections.size();
    for (size_t s = 0; consistent && s < before.size(); ++s) {
        const int32_t added = int32_t(
            std::count_if(paths.begin(), paths.end(), [&](const UIIndexPath& p) { return p.section == int32_t(s); }));
        consistent = before[s].rows + added == m_sections[s].rows;
    }
    if (!consistent) return reloadData();
    // Where each shown row stood, under the path it has after the change.
    std::vector<std::pair<UIIndexPath, Rect>> shownBefore;
    for (const ShownCell& shown : m_shown) {
        // Finds the path the row has now. Going through the inserted rows in rising order matters:
        // row 2 with inserts at 1 and 3 becomes 3 after the first and 4 after the second.
        // Unsorted, the insert at 3 would be passed over.
        UIIndexPath moved = shown.path;
        std::vector<int32_t> added;
        for (const UIIndexPath& p : paths)
            if (p.section == moved.section) added.push_back(p.row);
        std::sort(added.begin(), added.end());
        for (int32_t row : added)
            if (row <= moved.row) ++moved.row;
        shownBefore.push_back({moved, shown.cell->frame()});
    }
    if (m_selected) {
        // Rows inserted at or above the selection move it down.
        int32_t shift = 0;
        std::vector<UIIndexPath> sorted = paths;
        std::sort(sorted.begin(), sorted.end());
        int32_t at = m_selected->row;
        // The same count for the selection: row 2 with inserts at 1 and 3 is compared as 2 and
        // then as 3, so the shift is 2 and the row becomes 4.
        for (const UIIndexPath& p : sorted)
            if (p.section == m_selected->section && p.row <= at + shift) ++shift;
        m_selected->row += shift;
    }
    // Shown cells still carry their old paths, so they all go to the pool and are asked for anew.
    // The frames saved above are what ties a row to its old place.
    clearShownCells();
    layoutVisible();
    animateRowChanges(shownBefore, paths, {}, animation);
}

// The paths are those the rows had before the change, unlike for inserts. A path outside the old
// rows is not counted as removed. Counts that do not fit lead to a full reload.
void UITableView::deleteRowsAtIndexPaths(const std::vector<UIIndexPath>& paths, RowAnimation animation) {
    ensureLoaded();
    const std::vector<SectionGeometry> before = m_sections;
    computeGeometry();
    bool consistent = before.size() == m_sections.size();
    for (size_t s = 0; consistent && s < before.size(); ++s) {
        const int32_t removed = int32_t(std::count_if(paths.begin(), paths.end(), [&](const UIIndexPath& p) {
            return p.section == int32_t(s) && p.row >= 0 && p.row < before[s].rows;
        }));
        consistent = before[s].rows - removed == m_sections[s].rows;
    }
    if (!consistent) return reloadData();
    // The shown rows that stay, under their paths after the change, and the cells of those going.
    std::vector<std::pair<UIIndexPath, Rect>> shownBefore;
    std::vector<Ref<UITableViewCell>> leaving;
    const bool animating = rowChangesAnimate(animation);
    for (auto it = m_shown.begin(); it != m_shown.end();) {
        if (std::find(paths.begin(), paths.end(), it->path) != paths.end()) {
            // A cell that will be animated out is taken from m_shown, so that clearShownCells does
            // not pool it and a new row cannot take it while it is still leaving. Without
            // animation it stays and is pooled with the others.
            if (animating) {
                leaving.push_back(std::move(it->cell));
                it = m_shown.erase(it);
                continue;
            }
        } else {
            UIIndexPath moved = it->path;
            // Each removed row above moves this one up by one: row 5 with rows 1 and 3 removed
            // becomes 3. The order of the paths does not matter here, since all are old numbers.
            moved.row -= int32_t(std::count_if(paths.begin(), paths.end(), [&](const UIIndexPath& p) {
                return p.section == moved.section && p.row < it->path.row;
            }));
            shownBefore.push_back({moved, it->cell->frame()});
        }
        ++it;
    }
    m_confirming.reset();
    if (m_selected) {
        // A removed selection is gone; one further down moves up with its row, so the same row
        // stays selected.
        if (std::find(paths.begin(), paths.end(), *m_selected) != paths.end()) {
            m_selected.reset();
        } else {
            const int32_t above = int32_t(std::count_if(paths.begin(), paths.end(), [&](const UIIndexPath& p) {
                return p.section == m_selected->section && p.row < m_selected->row;
            }));
            m_selected->row -= above;
        }
    }
    clearShownCells();
    const Point resting = clampedOffsetForTable();
    if (!(resting == contentOffset())) setContentOffset(resting);
    layoutVisible();
    animateRowChanges(shownBefore, {}, std::move(leaving), animation);
}

bool UITableView::rowChangesAnimate(RowAnimation animation) const {
    // Outside a window there is nothing to see, so changes take effect at once there. Deleting
    // asks this too, before it decides whether to hold the leaving cells back.
    return animation != RowAnimationNone && window() && UIView::areAnimationsEnabled();
}

// Rows that moved slide from where they stood; new rows come in and gone rows leave as the
// animation says (fading, or sliding out to a side), over the platform's third of a second.
void UITableView::animateRowChanges(const std::vector<std::pair<UIIndexPath, Rect>>& before,
                                    const std::vector<UIIndexPath>& inserted, std::vector<Ref<UITableViewCell>> leaving,
                                    RowAnimation animation) {
    const bool animating = rowChangesAnimate(animation);
    if (!animating) {
        for (Ref<UITableViewCell>& cell : leaving) recycle(std::move(cell));
        return;
    }
    const double width = bounds().size.width;
    // The place a cell comes from or goes to: a full table width aside, or its own height up or
    // down.
    auto offscreen = [&](Rect frame) {
        if (animation == RowAnimationRight) frame.origin.x += float(width);
        if (animation == RowAnimationLeft) frame.origin.x -= float(width);
        if (animation == RowAnimationTop) frame.origin.y -= frame.size.height;
        if (animation == RowAnimationBottom) frame.origin.y += frame.size.height;
        return frame;
    };
    std::vector<std::pair<Ref<UITableViewCell>, Rect>> moving;
    std::vector<Ref<UITableViewCell>> arriving;
    for (const ShownCell& shown : m_shown) {
        const Rect final = shown.cell->frame();
        // A new row is set to its starting state here and gets its final frame and full alpha in
        // the animation block below.
        if (std::find(inserted.begin(), inserted.end(), shown.path) != inserted.end()) {
            arriving.push_back(shown.cell);
            if (animation == RowAnimationFade) shown.cell->setAlpha(0);
            else shown.cell->setFrame(offscreen(final));
            moving.push_back({shown.cell, final});
            continue;
        }
        // A row that did not show before the change has no old frame and simply stands in its new
        // place, as does one that did not move.
        for (const auto& [path, frame] : before)
            if (path == shown.path && !(frame == final)) {
                shown.cell->setFrame(frame);
                moving.push_back({shown.cell, final});
            }
    }
    // The leaving cells stay under the others until they are gone.
    for (const Ref<UITableViewCell>& cell : leaving) insertSubviewAtIndex(cell, 0);
    // The animation's end may come after the program has let go of the table, and this reference
    // keeps it alive until the cells are pooled.
    Ref<UITableView> self(this);
    UIView::animateWithDuration(
        kRowAnimationDuration,
        [&] {
            for (const auto& [cell, final] : moving) cell->setFrame(final);
            for (const Ref<UITableViewCell>& cell : arriving) cell->setAlpha(1);
            for (const Ref<UITableViewCell>& cell : leaving) {
                if (animation == RowAnimationFade) cell->setAlpha(0);
                else cell->setFrame(offscreen(cell->frame()));
            }
        },
        [self, leaving](bool) mutable {
            for (Ref<UITableViewCell>& cell : leaving) {
                // A faded cell must be made visible again before it is pooled, or the next row to
                // use it would be invisible. Its frame needs no repair, as configureCell sets it.
                cell->setAlpha(1);
                self->recycle(std::move(cell));
            }
        });
}

void UITableView::beginUpdates() { ++m_updateDepth; }

void UITableView::endUpdates() {
    if (m_updateDepth > 0) --m_updateDepth;
}

// A deletion or a reload can leave the content shorter than the place scrolled to; this gives the
// nearest offset still allowed.
Point UITableView::clampedOffsetForTable() const {
    const Point low = minimumContentOffset(), high = maximumContentOffset();
    const Point at = contentOffset();
    return {std::clamp(at.x, low.x, high.x), std::clamp(at.y, low.y, high.y)};
}

void UITableView::scrollToRowAtIndexPath(UIIndexPath indexPath, ScrollPosition position, bool animated) {
    const Rect row = rectForRowAtIndexPath(indexPath);
    if (RectIsEmpty(row)) return;
    const double height = bounds().size.height;
    Point offset = contentOffset();
    // A row from 440 to 484 in a table 400 high gives an offset of 440 for top, 262 for middle and
    // 84 for bottom. None moves just as far as is needed to show the row.
    switch (position) {
        case ScrollPositionTop: offset.y = row.origin.y; break;
        case ScrollPositionMiddle: offset.y = float(RectGetMidY(row) - height / 2); break;
        case ScrollPositionBottom: offset.y = float(RectGetMaxY(row) - height); break;
        case ScrollPositionNone: scrollRectToVisible(row, animated); return;
    }
    const Point low = minimumContentOffset(), high = maximumContentOffset();
    // Rows near either end cannot reach the asked place without showing space beyond the content,
    // so the offset stops at the limit.
    offset.y = std::clamp(offset.y, low.y, high.y);
    setContentOffset(offset, animated);
}

// The program's own choice: the delegate is neither asked nor told, unlike in userSelect.
void UITableView::selectRowAtIndexPath(UIIndexPath indexPath, bool animated, ScrollPosition position) {
    ensureLoaded();
    if (!validPath(indexPath)) return;
    if (m_selected)
        if (UITableViewCell* old = cellForRowAtIndexPath(*m_selected)) old->setSelected(false, animated);
    // Set before scrolling, so that a cell brought in by the scroll is configured as selected. The
    // last line covers a row that was in view already.
    m_selected = indexPath;
    m_scrollPosition = position;
    if (!RectIsEmpty(bounds())) scrollToRowAtIndexPath(indexPath, position, animated);
    if (UITableViewCell* cell = cellForRowAtIndexPath(indexPath)) cell->setSelected(true, animated);
}

void UITableView::deselectRowAtIndexPath(UIIndexPath indexPath, bool animated) {
    // Any other path than the selected one is ignored, so a late call cannot clear a newer
    // selection.
    if (!m_selected || !(*m_selected == indexPath)) return;
    m_selected.reset();
    if (UITableViewCell* cell = cellForRowAtIndexPath(indexPath)) cell->setSelected(false, animated);
}

// The path for a person's tap. The delegate may refuse or name another row, then hears of the old
// row's deselection and last of the new selection. A tap on the row already selected deselects
// nothing but is reported again.
void UITableView::userSelect(UIIndexPath path) {
    if (!m_allowsSelection || (m_editing && !m_allowsSelectionDuringEditing)) return;
    // A delegate may let go of the table inside one of these calls, and this keeps it alive until
    // the method ends.
    Ref<UITableView> keep(this);
    std::optional<UIIndexPath> target =
        m_tableDelegate ? m_tableDelegate->tableViewWillSelectRowAtIndexPath(this, path) : std::optional(path);
    if (!target) return;
    // The delegate may name a row that does not exist, or may have reloaded the table meanwhile,
    // so its answer is checked against the current counts.
    if (!validPath(*target)) return;
    if (m_selected && !(*m_selected == *target)) {
        // A copy, because the deselection empties m_selected and the delegate must still be told
        // which row it was.
        const UIIndexPath old = *m_selected;
        deselectRowAtIndexPath(old, false);
        if (m_tableDelegate) m_tableDelegate->tableViewDidDeselectRowAtIndexPath(this, old);
    }
    m_selected = *target;
    if (UITableViewCell* cell = cellForRowAtIndexPath(*target)) cell->setSelected(true, false);
    if (m_tableDelegate) m_tableDelegate->tableViewDidSelectRowAtIndexPath(this, *target);
}

void UITableView::tapRowAtIndexPath(UIIndexPath indexPath) {
    ensureLoaded();
    if (!validPath(indexPath)) return;
    userSelect(indexPath);
}

void UITableView::touchesBegan(const UITouchSet& touches, UIEvent*) {
    m_touchOffRows = false;
    // A touch while the table is still coasting is left alone, so that stopping the scroll does
    // not select a row.
    if (touches.empty() || isDecelerating()) return;
    m_touchedRow = rowAtPoint(touches.front()->locationInView(this));
    // Remembers a touch beside the rows, so that touchesEnded can pass its end on to the scroll
    // view.
    m_touchOffRows = !m_touchedRow && !m_confirming;
    if (m_confirming && (!m_touchedRow || !(*m_touchedRow == *m_confirming))) {
        // A touch elsewhere puts the delete confirmation away, and does nothing more.
        if (UITableViewCell* cell = cellForRowAtIndexPath(*m_confirming)) cell->tableShowDeleteConfirmation(false);
        m_confirming.reset();
        m_touchedRow.reset();
        return;
    }
    // The highlight follows the same conditions as userSelect, so a row that cannot be selected
    // does not light up.
    if (m_touchedRow && m_allowsSelection && (!m_editing || m_allowsSelectionDuringEditing))
        if (UITableViewCell* cell = cellForRowAtIndexPath(*m_touchedRow)) cell->setHighlighted(true, false);
}

// Nothing follows the finger here; touchesEnded decides by the place where it is lifted.
void UITableView::touchesMoved(const UITouchSet&, UIEvent*) {}

void UITableView::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    if (m_touchOffRows) {
        m_touchOffRows = false;
        UIScrollView::touchesEnded(touches, event);
        return;
    }
    if (!m_touchedRow || touches.empty()) return;
    const UIIndexPath touched = *m_touchedRow;
    // Emptied before the delegate is reached, since selecting may reload the table or change its
    // rows.
    m_touchedRow.reset();
    if (UITableViewCell* cell = cellForRowAtIndexPath(touched)) cell->setHighlighted(false, false);
    const std::optional<UIIndexPath> under = rowAtPoint(touches.front()->locationInView(this));
    // Only a touch that ends on the row where it began selects. Sliding off to another row selects
    // neither.
    if (under && *under == touched) userSelect(touched);
}

void UITableView::touchesCancelled(const UITouchSet&, UIEvent*) {
    if (!m_touchedRow) return;
    if (UITableViewCell* cell = cellForRowAtIndexPath(*m_touchedRow)) cell->setHighlighted(false, false);
    m_touchedRow.reset();
}

// --- editing -----------------------------------------------------------------------------------

void UITableView::setEditing(bool editing, bool animated) {
    if (m_editing == editing) return;
    m_editing = editing;
    // Comes before the loop, because configureCell reads it and so takes an open delete button
    // away from its cell.
    m_confirming.reset();
    for (const ShownCell& shown : m_shown) configureCell(shown.cell.get(), shown.path);
    (void)animated;
}

// Inserting is carried out at once, while deleting first shows the confirm button. At most one row
// is being confirmed at a time, so another row's button is put away first.
void UITableView::cellEditingControlTapped(UITableViewCell* cell) {
    const std::optional<UIIndexPath> path = indexPathForCell(cell);
    if (!path || !m_dataSource) return;
    if (cell->editingStyle() == UITableViewCell::EditingStyleInsert) {
        m_dataSource->tableViewCommitEditingStyle(this, UITableViewCell::EditingStyleInsert, *path);
        return;
    }
    if (m_confirming)
        if (UITableViewCell* shown = cellForRowAtIndexPath(*m_confirming)) shown->tableShowDeleteConfirmation(false);
    // Taken before the reset, which would lose the answer. A second tap on the same control just
    // closes the confirmation.
    const bool same = m_confirming && *m_confirming == *path;
    m_confirming.reset();
    if (same) return;
    m_confirming = *path;
    cell->tableShowDeleteConfirmation(true);
}

void UITableView::cellDeleteConfirmed(UITableViewCell* cell) {
    const std::optional<UIIndexPath> path = indexPathForCell(cell);
    if (!path || !m_dataSource) return;
    Ref<UITableView> keep(this);
    // The state is cleared before the data source is told, because it may delete the row from
    // within that call, after which the path stands for another row. The path was looked up first
    // for the same reason.
    m_confirming.reset();
    cell->tableShowDeleteConfirmation(false);
    m_dataSource->tableViewCommitEditingStyle(this, UITableViewCell::EditingStyleDelete, *path);
}

// Called for each step of a drag. The cell follows the finger by its centre, and nothing is
// changed in the data source until the drag ends.
void UITableView::cellReorderMoved(UITableViewCell* cell, double y, bool ended) {
    const std::optional<UIIndexPath> path = indexPathForCell(cell);
    if (!path || !m_dataSource) return;
    // Kept from the first step to the last, and its being set is what marks a drag under way.
    if (!m_reorderFrom) m_reorderFrom = *path;
    const SectionGeometry& g = m_sections[size_t(path->section)];
    const double start = g.top + g.header;
    Point centre = cell->center();
    // The centre is held between the start and the end of the section's rows, so a row cannot be
    // dragged into another section.
    centre.y = float(std::clamp(y, start, start + (g.rowTops.empty() ? g.rows * m_rowHeight : g.rowTops.back())));
    cell->setCenter(centre);
    bringSubviewToFront(cell);
    if (!ended) return;
    const UIIndexPath from = *m_reorderFrom;
    m_reorderFrom.reset();
    // The row whose area holds the centre is the target. With rows of 44 starting at 36, a centre
    // of 150 is 114 down and gives row 2. At the very end of the rows rowAt gives the last one.
    const UIIndexPath to{from.section, g.rowAt(centre.y - start, m_rowHeight)};
    Ref<UITableView> keep(this);
    if (!(to == from)) {
        m_dataSource->tableViewMoveRowAtIndexPath(this, from, to);
        if (m_selected && *m_selected == from) m_selected = to;
    }
    // The rows as the data source now has them.
    clearShownCells();
    // Heights may have moved along with the rows, so they are counted again. This also runs when
    // the row was dropped where it began, which puts its cell back in place.
    m_loaded = false;
    layoutVisible();
}

// --- the controller ----------------------------------------------------------------------------

UITableView* UITableViewController::tableView() { return static_cast<UITableView*>(view()); }

void UITableViewController::loadView() {
    Ref<UITableView> table = make<UITableView>(m_style);
    // The controller is both data source and delegate of its table, so a subclass gives its rows
    // by overriding those methods.
    table->setDataSource(this);
    table->setDelegate(this);
    table->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    setView(std::move(table));
}

void UITableViewController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    UITableView* table = tableView();
    // The row chosen before another screen was opened is deselected on the way back. The delegate
    // is not told, since deselectRowAtIndexPath does not report.
    if (m_clearsSelection)
        if (const std::optional<UIIndexPath> selected = table->indexPathForSelectedRow())
            table->deselectRowAtIndexPath(*selected, animated);
}

void UITableViewController::setEditing(bool editing, bool animated) {
    UIViewController::setEditing(editing, animated);
    // The base keeps the controller's own editing state; the table is told separately so that its
    // shown cells change too.
    tableView()->setEditing(editing, animated);
}

}  // namespace tsr
