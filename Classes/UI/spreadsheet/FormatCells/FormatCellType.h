/*
 * Declares a table page that acts as its own data source and delegate and keeps its state in a
 * plain type code and nine shared value objects. The type code decides which of those objects get
 * a row; the rest stay stored, and can still be read, while hidden. The owner sets the type and
 * the objects before the page is shown, the page changes the objects in place, and the owner reads
 * them through the same getters. Choosers are tied to their options by pairs of member pointers,
 * so one opening routine serves them all.
 */
#pragma once
// The Format Cells dialog's Type page: the number type of the selection and the options of that
// type, each option row opening a list chooser and the two yes/no options segmented controls in
// their rows. The page only holds values; the dialog fills them and reads them back.
#include <cstdint>

#include "Classes/UI/spreadsheet/FormatCells/ValueOb.h"
#include "Classes/UI/GenericChooserViewController.h"
#include "platform/ui/UIKit.h"

namespace tsr {

// The type row's name of a type code 0..7; none for any other code.
Ref<String> CellTypeDisplayName(int32_t type);

// The table's calls depend on each other: the section count, row count and cell contents are all
// worked out from m_cellType, so a change of type while the table is visible needs a reload before
// the table asks for rows again.
class FormatCellType : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    FormatCellType();  // initWithNibNameBundle
    ~FormatCellType() override;
    void loadView() override;

    // Codes are 0 for a plain minus sign, 1 for red with a minus sign and 2 for brackets. Does
    // nothing unless all three flag objects are present.
    void SetMembersFromNegativeFormat(int32_t format);
    // Returns -1 when the flags give no single answer, a code the setter ignores, so passing the
    // result straight back is harmless.
    int32_t GetNegativeFormatFromMembers() const;
    static Ref<String> stringFromNegativeFormat(int32_t format);
    static Ref<String> stringFromDateFormat(int32_t format);
    static Ref<String> stringFromTimeFormat(int32_t format);

    int32_t numberOfSectionsInTableView(UITableView* table) override;
    int32_t tableViewNumberOfRowsInSection(UITableView* table, int32_t section) override;
    Ref<String> tableViewTitleForHeaderInSection(UITableView* table, int32_t section) override;
    Ref<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* table, UIIndexPath path) override;
    std::optional<UIIndexPath> tableViewWillSelectRowAtIndexPath(UITableView* table, UIIndexPath path) override;
    void tableViewDidSelectRowAtIndexPath(UITableView* table, UIIndexPath path) override;
    // Writes the detail text in black. The cell's title must already be set, since it is read back
    // from the cell.
    void setupCellWithLabelWithText(UITableViewCell* cell, UILabel* label, const String* text);
    void setupCellWithLabelWithTextWithTextColor(UITableViewCell* cell, UILabel* label, const String* text,
                                                 Ref<UIColor> color);

    // These six run as exit actions of their choosers. They read the chooser kept in the matching
    // slot and ignore the argument, so calling one without an opened chooser changes no value,
    // though it still pops the navigation controller and reloads the table.
    void updateFromCellTypeChooserPage(GenericChooserViewController* chooser);
    void updateFromDecimalPlacesChooserPage(GenericChooserViewController* chooser);
    void updateFromNegativeFormatChooserPage(GenericChooserViewController* chooser);
    void updateFromDateFormatChooserPage(GenericChooserViewController* chooser);
    void updateFromTimeFormatChooserPage(GenericChooserViewController* chooser);
    void updateFromCurrencySymbolChooserPage(GenericChooserViewController* chooser);
    void indicator1000Changed();
    void showCurrencySymbolChanged();
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) override {
        return orientation == UIInterfaceOrientation::Portrait;
    }

    UITableView* myTableView() const { return m_myTableView.get(); }
    int32_t cellType() const { return m_cellType; }
    // Stores the code without a range check or a reload. Codes outside 0 to 7, such as the
    // dialog's -3 for a mixed selection, are allowed and give a page with an empty type row and no
    // options.
    void setCellType(int32_t type) { m_cellType = type; }
    // The value getters return plain pointers, null until the matching setter is called. A pointer
    // stays valid as long as something holds the object, and the setter drops the page's hold on
    // the old one.
    ValueOb* decimalPlaces() const { return m_decimalPlaces.get(); }
    void setDecimalPlaces(Ref<ValueOb> v) { m_decimalPlaces = std::move(v); }
    ValueOb* showRedNegatives() const { return m_showRedNegatives.get(); }
    void setShowRedNegatives(Ref<ValueOb> v) { m_showRedNegatives = std::move(v); }
    ValueOb* showNegativeSymbol() const { return m_showNegativeSymbol.get(); }
    void setShowNegativeSymbol(Ref<ValueOb> v) { m_showNegativeSymbol = std::move(v); }
    ValueOb* showBracketNegatives() const { return m_showBracketNegatives.get(); }
    void setShowBracketNegatives(Ref<ValueOb> v) { m_showBracketNegatives = std::move(v); }
    ValueOb* show1000Separator() const { return m_show1000Separator.get(); }
    void setShow1000Separator(Ref<ValueOb> v) { m_show1000Separator = std::move(v); }
    ValueOb* currencySymbol() const { return m_currencySymbol.get(); }
    void setCurrencySymbol(Ref<ValueOb> v) { m_currencySymbol = std::move(v); }
    // Despite the name, this holds the position of the symbol: its row offers Prefix and Suffix,
    // and the dialog reads and writes it as the cells' prefix setting.
    ValueOb* showCurrencySymbol() const { return m_showCurrencySymbol.get(); }
    void setShowCurrencySymbol(Ref<ValueOb> v) { m_showCurrencySymbol = std::move(v); }
    ValueOb* dateFormat() const { return m_dateFormat.get(); }
    void setDateFormat(Ref<ValueOb> v) { m_dateFormat = std::move(v); }
    ValueOb* timeFormat() const { return m_timeFormat.get(); }
    void setTimeFormat(Ref<ValueOb> v) { m_timeFormat = std::move(v); }
    UISegmentedControl* indicator1000() const { return m_indicator1000.get(); }
    UISegmentedControl* prefixCurrencySymbol() const { return m_prefixCurrencySymbol.get(); }
    // The chooser last opened for each option, kept after it left the screen so that a pointer to it
    // never dangles.
    GenericChooserViewController* cellTypeChooserViewController() const {
        return m_cellTypeChooserViewController.get();
    }
    GenericChooserViewController* decimalPlacesViewController() const { return m_decimalPlacesViewController.get(); }
    GenericChooserViewController* negativeFormatViewController() const { return m_negativeFormatViewController.get(); }
    GenericChooserViewController* currencySymbolViewController() const { return m_currencySymbolViewController.get(); }
    GenericChooserViewController* dateFormatViewController() const { return m_dateFormatViewController.get(); }
    GenericChooserViewController* timeFormatViewController() const { return m_timeFormatViewController.get(); }

private:
    using ChooserSlot = Ref<GenericChooserViewController> FormatCellType::*;
    using ChooserUpdate = void (FormatCellType::*)(GenericChooserViewController*);
    // The value is what the page stores when the item is picked; the name is display text only, so
    // two lists may word or order their items freely.
    struct ChooserItem {
        Ref<String> name;
        int32_t value;
    };
    void openChooser(ChooserSlot slot, ChooserUpdate update, const char16_t* titleKey,
                     const std::vector<ChooserItem>& items, int32_t current);
    void finishChooser();

    Ref<UITableView> m_myTableView;
    // Starts as General, which has no options section.
    int32_t m_cellType = 0;
    // Each object carries a value and an undecided flag. The three negative-number flags describe
    // one choice and should be changed through SetMembersFromNegativeFormat, not one by one.
    Ref<ValueOb> m_decimalPlaces, m_showRedNegatives, m_showNegativeSymbol, m_showBracketNegatives, m_show1000Separator,
        m_currencySymbol, m_showCurrencySymbol, m_dateFormat, m_timeFormat;
    // Null until their rows are first shown, then kept for the life of the page, so the change
    // handlers test them before use.
    Ref<UISegmentedControl> m_indicator1000, m_prefixCurrencySymbol;
    Ref<GenericChooserViewController> m_cellTypeChooserViewController;
    Ref<GenericChooserViewController> m_decimalPlacesViewController;
    Ref<GenericChooserViewController> m_negativeFormatViewController;
    Ref<GenericChooserViewController> m_currencySymbolViewController;
    Ref<GenericChooserViewController> m_dateFormatViewController;
    Ref<GenericChooserViewController> m_timeFormatViewController;
    // Declared for the rows and never set; the cell set-up takes them and leaves them alone.
    Ref<UILabel> m_typeLabel, m_decimalPlacesLabel, m_negativeFormatLabel, m_currencySymbolLabel, m_dateFormatLabel,
        m_timeFormatLabel;
    Ref<String> m_psCurrencySymbol;  // never set
};

}  // namespace tsr
