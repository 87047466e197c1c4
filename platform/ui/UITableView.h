#pragma once
// Table views: a scroll view of rows in sections that asks its data source for the counts and
// for a cell only when a row comes into view, and keeps the cells that scroll out in a pool by
// reuse identifier for the data source to dequeue, so that a table of any length holds only the
// cells on the screen. Plain tables run rows edge to edge under section header bars; grouped
// ones inset each section's rows in a rounded box on a grey ground. A tap selects a row (the
// delegate asked first and told after); editing shows delete and insert controls, a delete
// confirmation and reorder handles, and commits what the person chose through the data source.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/UIControls.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIViewController.h"

namespace tsr {

struct UIIndexPath {
    int32_t section = 0;
    int32_t row = 0;
    bool operator==(const UIIndexPath&) const = default;
    bool operator<(const UIIndexPath& o) const { return section != o.section ? section < o.section : row < o.row; }
    static UIIndexPath indexPathForRowInSection(int32_t row, int32_t section) { return {section, row}; }
};

class UITableView;

class UITableViewCell : public UIView {
public:
    enum CellStyle { CellStyleDefault = 0, CellStyleValue1 = 1, CellStyleValue2 = 2, CellStyleSubtitle = 3 };
    enum AccessoryType {
        AccessoryNone,
        AccessoryDisclosureIndicator,
        AccessoryDetailDisclosureButton,
        AccessoryCheckmark
    };
    enum SelectionStyle { SelectionStyleNone, SelectionStyleBlue, SelectionStyleGray };
    enum EditingStyle { EditingStyleNone, EditingStyleDelete, EditingStyleInsert };
    // Where a grouped table's cell sits in its section's box (which corners are round).
    enum class GroupPosition : uint8_t { None, Single, Top, Middle, Bottom };

    UITableViewCell(CellStyle style, Ref<String> reuseIdentifier);
    CellStyle style() const { return m_style; }
    String* reuseIdentifier() const { return m_reuseIdentifier.get(); }
    // Told before the table hands the cell out again from its pool.
    virtual void prepareForReuse();

    UIView* contentView() const { return m_contentView.get(); }
    UILabel* textLabel() const { return m_textLabel.get(); }
    // None for the default style.
    UILabel* detailTextLabel() const { return m_detailTextLabel.get(); }
    UIImageView* imageView() const { return m_imageView.get(); }
    // The main line and the detail line, through the labels.
    String* text() const { return m_textLabel->text(); }
    void setText(Ref<String> text);
    String* detailText() const { return m_detailTextLabel ? m_detailTextLabel->text() : nullptr; }
    void setDetailText(Ref<String> text);

    AccessoryType accessoryType() const { return m_accessoryType; }
    void setAccessoryType(AccessoryType type);
    UIView* accessoryView() const { return m_accessoryView.get(); }
    void setAccessoryView(Ref<UIView> view);
    SelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(SelectionStyle style);
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected, bool animated);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted, bool animated);
    bool isEditing() const { return m_editing; }
    virtual void setEditing(bool editing, bool animated);
    EditingStyle editingStyle() const { return m_editingStyle; }
    bool showsReorderControl() const { return m_showsReorderControl; }
    void setShowsReorderControl(bool shows);
    // The delete button shown after the delete control is tapped.
    bool showingDeleteConfirmation() const { return m_confirmButton != nullptr; }
    UIButton* deleteConfirmationButton() const { return m_confirmButton.get(); }
    UIButton* editingControl() const { return m_editingControl.get(); }
    UIView* reorderControl() const { return m_reorderControl.get(); }
    double indentationWidth() const { return m_indentationWidth; }
    void setIndentationWidth(double width) { m_indentationWidth = width; }
    int32_t indentationLevel() const { return m_indentationLevel; }
    void setIndentationLevel(int32_t level);

    void layoutSubviews() override;
    void drawRect(const Rect& rect, graphics::Context* context) override;

    // For the table.
    void tableSetEditingStyle(EditingStyle style) { m_editingStyle = style; }
    void tableSetGroupPosition(GroupPosition position, bool grouped);
    void tableShowDeleteConfirmation(bool shown);
    void tableSetSeparatorColor(Ref<UIColor> color) { m_separatorColor = std::move(color); }
    UITableView* tableView() const;

private:
    void refreshLabelColours();

    CellStyle m_style;
    Ref<String> m_reuseIdentifier;
    Ref<UIView> m_contentView;
    Ref<UILabel> m_textLabel;
    Ref<UILabel> m_detailTextLabel;
    Ref<UIImageView> m_imageView;
    Ref<UIView> m_accessoryView;
    Ref<UIView> m_accessoryShown;
    // The detail disclosure's button, made once: a layout during a tap on it keeps the button the
    // finger is on.
    Ref<UIButton> m_disclosureButton;
    Ref<UIButton> m_editingControl;
    Ref<UIButton> m_confirmButton;
    Ref<UIView> m_reorderControl;
    Ref<UIColor> m_separatorColor;
    AccessoryType m_accessoryType = AccessoryNone;
    SelectionStyle m_selectionStyle = SelectionStyleBlue;
    EditingStyle m_editingStyle = EditingStyleDelete;
    GroupPosition m_groupPosition = GroupPosition::None;
    double m_indentationWidth = 10;
    int32_t m_indentationLevel = 0;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_editing = false;
    bool m_showsReorderControl = false;
};

// What a table asks of the screen that fills it.
class UITableViewDataSource {
public:
    virtual ~UITableViewDataSource() = default;
    virtual int32_t numberOfSectionsInTableView(UITableView*) { return 1; }
    virtual int32_t tableViewNumberOfRowsInSection(UITableView* tableView, int32_t section) = 0;
    virtual Ref<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView, UIIndexPath indexPath) = 0;
    // The plain titles of a section's header and footer bars; none shows no bar.
    virtual Ref<String> tableViewTitleForHeaderInSection(UITableView*, int32_t) { return nullptr; }
    virtual Ref<String> tableViewTitleForFooterInSection(UITableView*, int32_t) { return nullptr; }
    virtual bool tableViewCanEditRowAtIndexPath(UITableView*, UIIndexPath) { return true; }
    virtual void tableViewCommitEditingStyle(UITableView*, UITableViewCell::EditingStyle, UIIndexPath) {}
    // A row may be dragged to another place only when the data source moves rows.
    virtual bool tableViewCanMoveRowAtIndexPath(UITableView*, UIIndexPath) { return false; }
    virtual void tableViewMoveRowAtIndexPath(UITableView*, UIIndexPath /*from*/, UIIndexPath /*to*/) {}
};

class UITableViewDelegate : public UIScrollViewDelegate {
public:
    // A negative height (the default) leaves the table's own height.
    virtual double tableViewHeightForRowAtIndexPath(UITableView*, UIIndexPath) { return -1; }
    virtual double tableViewHeightForHeaderInSection(UITableView*, int32_t) { return -1; }
    virtual double tableViewHeightForFooterInSection(UITableView*, int32_t) { return -1; }
    // Views in place of the titled bars; none leaves the bars.
    virtual Ref<UIView> tableViewViewForHeaderInSection(UITableView*, int32_t) { return nullptr; }
    virtual Ref<UIView> tableViewViewForFooterInSection(UITableView*, int32_t) { return nullptr; }
    virtual void tableViewWillDisplayCellForRowAtIndexPath(UITableView*, UITableViewCell*, UIIndexPath) {}
    // The row to select in place of the one tapped; none selects nothing.
    virtual std::optional<UIIndexPath> tableViewWillSelectRowAtIndexPath(UITableView*, UIIndexPath indexPath) {
        return indexPath;
    }
    virtual void tableViewDidSelectRowAtIndexPath(UITableView*, UIIndexPath) {}
    virtual void tableViewDidDeselectRowAtIndexPath(UITableView*, UIIndexPath) {}
    virtual void tableViewAccessoryButtonTappedForRowWithIndexPath(UITableView*, UIIndexPath) {}
    virtual UITableViewCell::EditingStyle tableViewEditingStyleForRowAtIndexPath(UITableView*, UIIndexPath) {
        return UITableViewCell::EditingStyleDelete;
    }
};

class UITableView : public UIScrollView, private UIGestureRecognizerDelegate {
public:
    enum Style { StylePlain = 0, StyleGrouped = 1 };
    enum ScrollPosition {
        ScrollPositionNone = 0,
        ScrollPositionTop = 1,
        ScrollPositionMiddle = 2,
        ScrollPositionBottom = 3
    };
    enum RowAnimation {
        RowAnimationFade,
        RowAnimationRight,
        RowAnimationLeft,
        RowAnimationTop,
        RowAnimationBottom,
        RowAnimationNone
    };
    static constexpr double kDefaultRowHeight = 44;
    // Rows inserted, deleted or moved by them slide or fade over this long.
    static constexpr double kRowAnimationDuration = 0.3;
    static constexpr double kGroupedInset = 10;

    explicit UITableView(Style style);
    UITableView(const Rect& frame, Style style);
    ~UITableView() override;
    Style style() const { return m_style; }

    UITableViewDataSource* dataSource() const { return m_dataSource; }
    void setDataSource(UITableViewDataSource* dataSource);
    UITableViewDelegate* tableDelegate() const { return m_tableDelegate; }
    // The table's delegate is its scroll view's delegate too.
    void setDelegate(UITableViewDelegate* delegate);

    double rowHeight() const { return m_rowHeight; }
    void setRowHeight(double height);
    double sectionHeaderHeight() const { return m_sectionHeaderHeight; }
    void setSectionHeaderHeight(double height);
    double sectionFooterHeight() const { return m_sectionFooterHeight; }
    void setSectionFooterHeight(double height);
    UIColor* separatorColor() const { return m_separatorColor.get(); }
    void setSeparatorColor(Ref<UIColor> color);
    UIView* tableHeaderView() const { return m_headerView.get(); }
    void setTableHeaderView(Ref<UIView> view);
    UIView* tableFooterView() const { return m_footerView.get(); }
    void setTableFooterView(Ref<UIView> view);
    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool allows) { m_allowsSelection = allows; }
    bool allowsSelectionDuringEditing() const { return m_allowsSelectionDuringEditing; }
    void setAllowsSelectionDuringEditing(bool allows) { m_allowsSelectionDuringEditing = allows; }

    // A cell from the pool of cells that scrolled out with that identifier, made ready by
    // prepareForReuse; none when the pool holds none.
    Ref<UITableViewCell> dequeueReusableCellWithIdentifier(const String* identifier);
    // Asks the data source again for everything; the selection past the new end is dropped.
    void reloadData();
    // reloadData calls since the table was made (its first load, on first use, is not one).
    int32_t reloadCount() const { return m_reloadCount; }
    void reloadRowsAtIndexPaths(const std::vector<UIIndexPath>& paths, RowAnimation animation);
    // The data source has already changed: the counts it answers now must be the old ones with
    // the rows inserted or deleted, else the table reloads everything.
    void insertRowsAtIndexPaths(const std::vector<UIIndexPath>& paths, RowAnimation animation);
    void deleteRowsAtIndexPaths(const std::vector<UIIndexPath>& paths, RowAnimation animation);
    void beginUpdates();
    void endUpdates();

    int32_t numberOfSections();
    int32_t numberOfRowsInSection(int32_t section);
    Rect rectForSection(int32_t section);
    Rect rectForRowAtIndexPath(UIIndexPath indexPath);
    Rect rectForHeaderInSection(int32_t section);
    Rect rectForFooterInSection(int32_t section);
    std::optional<UIIndexPath> indexPathForRowAtPoint(Point point);
    std::optional<UIIndexPath> indexPathForCell(const UITableViewCell* cell) const;
    std::vector<UIIndexPath> indexPathsForRowsInRect(const Rect& rect);
    // The cell on the screen for the row; none when the row is not in view.
    UITableViewCell* cellForRowAtIndexPath(UIIndexPath indexPath) const;
    std::vector<UITableViewCell*> visibleCells() const;
    std::vector<UIIndexPath> indexPathsForVisibleRows() const;
    void scrollToRowAtIndexPath(UIIndexPath indexPath, ScrollPosition position, bool animated);

    // The selected row as the table shows it; nothing when none is.
    std::optional<UIIndexPath> indexPathForSelectedRow() const { return m_selected; }
    // Selects without telling the delegate, scrolled to the position.
    void selectRowAtIndexPath(UIIndexPath indexPath, bool animated, ScrollPosition position);
    void deselectRowAtIndexPath(UIIndexPath indexPath, bool animated);
    // The position the last selectRowAtIndexPath asked for.
    ScrollPosition lastScrollPosition() const { return m_scrollPosition; }
    // The person's tap on a row, as a touch makes it: the delegate asked, the row selected, the
    // delegate told. Out of range: nothing.
    void tapRowAtIndexPath(UIIndexPath indexPath);

    bool isEditing() const { return m_editing; }
    void setEditing(bool editing, bool animated);

    // Cells the data source made (not dequeued) since the table was made.
    size_t cellsMade() const { return m_cellsMade; }

    void layoutSubviews() override;
    void drawRect(const Rect& rect, graphics::Context* context) override;
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;

    // For cells: their editing control, delete confirmation or reorder handle was used.
    void cellEditingControlTapped(UITableViewCell* cell);
    void cellDeleteConfirmed(UITableViewCell* cell);
    void cellReorderMoved(UITableViewCell* cell, double y, bool ended);

protected:
    void contentOffsetChanged() override;
    // A finger on a reorder handle moves the row, not the table.
    bool gestureRecognizerShouldReceiveTouch(UIGestureRecognizer* recognizer, UITouch* touch) override;
    void boundsSizeChanged(Size old) override;

private:
    struct SectionGeometry {
        double top = 0;  // the header's top
        double header = 0, footer = 0;
        int32_t rows = 0;
        // Row tops from the first row's top (one more than the rows: the last is the end); empty
        // while every row has the table's height.
        std::vector<double> rowTops;
        double rowsHeight() const;
        double rowTop(int32_t row, double uniform) const;
        double rowHeight(int32_t row, double uniform) const;
        // The row whose span holds y (from the first row's top), clamped to the rows.
        int32_t rowAt(double y, double uniform) const;
    };
    struct ShownCell {
        UIIndexPath path;
        Ref<UITableViewCell> cell;
    };
    struct ShownSupplement {
        int32_t section;
        bool header;
        Ref<UIView> view;
    };
    void initTable();
    void ensureLoaded();
    void computeGeometry();
    void layoutVisible();
    void recycle(Ref<UITableViewCell> cell);
    // Whether an insertion or deletion is animated: asked for, on the screen, animations on.
    bool rowChangesAnimate(RowAnimation animation) const;
    void animateRowChanges(const std::vector<std::pair<UIIndexPath, Rect>>& before,
                           const std::vector<UIIndexPath>& inserted, std::vector<Ref<UITableViewCell>> leaving,
                           RowAnimation animation);
    void configureCell(UITableViewCell* cell, UIIndexPath path);
    Rect cellFrame(UIIndexPath path) const;
    Ref<UIView> makeSupplement(int32_t section, bool header);
    double widthForRows() const;
    void userSelect(UIIndexPath path);
    void clearShownCells();
    void clearShownSupplements();
    std::optional<UIIndexPath> rowAtPoint(Point point) const;
    Point clampedOffsetForTable() const;
    bool validPath(UIIndexPath path) const;

    Style m_style;
    UITableViewDataSource* m_dataSource = nullptr;
    UITableViewDelegate* m_tableDelegate = nullptr;
    Ref<UIView> m_headerView;
    Ref<UIView> m_footerView;
    Ref<UIColor> m_separatorColor;
    double m_rowHeight = kDefaultRowHeight;
    double m_sectionHeaderHeight = 22;
    double m_sectionFooterHeight = 22;
    std::vector<SectionGeometry> m_sections;
    std::vector<ShownCell> m_shown;
    std::vector<ShownSupplement> m_supplements;
    std::unordered_map<std::u16string, std::vector<Ref<UITableViewCell>>> m_pool;
    std::optional<UIIndexPath> m_selected;
    std::optional<UIIndexPath> m_touchedRow;
    // A touch that began below or between the rows: its end goes on to the next responder (the
    // table's controller), which may answer a tap on an empty list.
    bool m_touchOffRows = false;
    std::optional<UIIndexPath> m_confirming;
    ScrollPosition m_scrollPosition = ScrollPositionNone;
    int32_t m_reloadCount = 0;
    int32_t m_updateDepth = 0;
    size_t m_cellsMade = 0;
    size_t m_dequeued = 0;
    bool m_loaded = false;
    bool m_editing = false;
    bool m_allowsSelection = true;
    bool m_allowsSelectionDuringEditing = false;
    bool m_inLayout = false;
    // While a reorder handle is dragged: the row it started on and where the cell is now.
    std::optional<UIIndexPath> m_reorderFrom;
};

class UITableViewController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    explicit UITableViewController(UITableView::Style style) : m_style(style) {}
    // The controller's view is its table.
    UITableView* tableView();
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void setEditing(bool editing, bool animated) override;
    // Clears the selection when the table appears again (off unless set: the screens here
    // restore their own).
    bool clearsSelectionOnViewWillAppear() const { return m_clearsSelection; }
    void setClearsSelectionOnViewWillAppear(bool clears) { m_clearsSelection = clears; }

private:
    UITableView::Style m_style;
    bool m_clearsSelection = false;
};

}  // namespace tsr
