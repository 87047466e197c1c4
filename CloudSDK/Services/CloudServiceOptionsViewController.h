#pragma once
// A small list of text options with the current one checked, for a service that needs the user
// to choose between values a credential check found (a user name belonging to several accounts).
// Picking a row records it and tells the delegate; the delegate decides what follows, so the
// screen neither reloads nor closes itself.
#include <cstdint>

#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"
#include "platform/ui/UITableView.h"

namespace tsr {

// What a delegate answers when it wants to hear of the choice; one that does not implement it
// only has the choice recorded.
class CloudServiceOptionsSelection {
public:
    virtual ~CloudServiceOptionsSelection() = default;
    virtual void setOptionsSelection(uint32_t index) = 0;
};

class CloudServiceOptionsViewController : public UITableViewController {
public:
    static constexpr const char16_t* kCellIdentifier = u"CellCloudServiceOptions";

    explicit CloudServiceOptionsViewController(UITableView::Style style = UITableView::StyleGrouped)
        : UITableViewController(style) {}
    // Stores the four values and reloads the table.
    void setOptions(const Array* options, const String* currentSelection, const String* sectionMsg, Object* delegate);

    // The getters of the three held values (the fields keep their own names).
    Array* options() const { return m_pOptions.get(); }
    void setM_pOptions(const Array* options);
    String* selected() const { return m_psSelected.get(); }
    void setM_psSelected(const String* selected);
    String* sectionMsg() const { return m_psSectionMsg.get(); }
    void setM_psSectionMsg(const String* message);
    // Not held: a delegate that has gone is not told.
    Ref<Object> delegate() const { return m_delegate.lock(); }
    void setDelegate(Object* delegate) { m_delegate = WeakRef<Object>(delegate); }

    int32_t tableViewNumberOfRowsInSection(UITableView* tableView, int32_t section) override;
    Ref<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView, UIIndexPath indexPath) override;
    Ref<String> tableViewTitleForHeaderInSection(UITableView* tableView, int32_t section) override;
    void tableViewDidSelectRowAtIndexPath(UITableView* tableView, UIIndexPath indexPath) override;

private:
    String* optionAt(int32_t row) const;

    Ref<Array> m_pOptions;
    Ref<String> m_psSelected;
    Ref<String> m_psSectionMsg;
    WeakRef<Object> m_delegate;
};

}  // namespace tsr
