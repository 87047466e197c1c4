#pragma once
// The plain-text editor's tools list: one row with the spell-check switch. Flipping the switch
// reports the new state to the target and closes the list.
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/foundation/Object.h"
#include "platform/ui/UIKit.h"

namespace tsr {

class DocumentToolsViewController : public UITableViewController {
public:
    // clang-format off
    static constexpr int32_t kSwitchTag = 10001;
    static constexpr Size kPopoverSize{320, 120};
    // clang-format on
    using SpellCheckChangedAction = std::function<void(Object* target, bool enabled)>;

    explicit DocumentToolsViewController(UITableView::Style style);
    ~DocumentToolsViewController() override;

    bool spellCheckEnabled() const { return m_spellCheckEnabled; }
    void setSpellCheckEnabled(bool enabled) { m_spellCheckEnabled = enabled; }
    // Not held.
    Object* spellCheckChangedTarget() const { return m_target.get(); }
    void setSpellCheckChangedTarget(Object* target) { m_target = target; }
    void setSpellCheckChangedAction(SpellCheckChangedAction action) { m_action = std::move(action); }

    void viewDidLoad() override;
    int32_t tableViewNumberOfRowsInSection(UITableView* tableView, int32_t section) override;
    Ref<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView, UIIndexPath indexPath) override;
    std::optional<UIIndexPath> tableViewWillSelectRowAtIndexPath(UITableView*, UIIndexPath) override {
        return std::nullopt;
    }
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) override { return true; }
    void spellCheckEnabledChanged(UISwitch* control);
    void closeTools();

private:
    bool m_spellCheckEnabled = false;
    WeakRef<Object> m_target;
    SpellCheckChangedAction m_action;
};

}  // namespace tsr
