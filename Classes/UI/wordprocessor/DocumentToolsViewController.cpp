/*
 * Shows a single table row holding a switch, and passes a flip of that switch to a stored callback
 * before dismissing the list. The starting state, the target and the action are set by the owner
 * beforehand; the state has to be there before the row is first built. The Done button and the
 * switch both end in closeTools, but only the switch calls the action.
 */
#include "Classes/UI/wordprocessor/DocumentToolsViewController.h"

#include "Classes/UI/DialogBarButtons.h"
#include "Classes/UI/ViewFactories.h"
#include "platform/foundation/String.h"
#include "platform/ui/UINavigationController.h"

namespace tsr {

DocumentToolsViewController::DocumentToolsViewController(UITableView::Style style) : UITableViewController(style) {
    setTitle(DialogText(u"Check Spelling"));
    // Held weakly because the button is owned through this controller's navigation item; a strong
    // capture would be a cycle.
    WeakRef<DocumentToolsViewController> weak(this);
    navigationItem()->setRightBarButtonItem(make<UIBarButtonItem>(UIBarButtonItem::SystemItemDone, [weak] {
        if (Ref<DocumentToolsViewController> list = weak.lock()) list->closeTools();
    }));
    setContentSizeForViewInPopover(kPopoverSize);
}

DocumentToolsViewController::~DocumentToolsViewController() {
    if (isViewLoaded()) {
        tableView()->setDataSource(nullptr);
        tableView()->setDelegate(nullptr);
    }
}

void DocumentToolsViewController::viewDidLoad() { UITableViewController::viewDidLoad(); }

int32_t DocumentToolsViewController::tableViewNumberOfRowsInSection(UITableView*, int32_t) { return 1; }

Ref<UITableViewCell> DocumentToolsViewController::tableViewCellForRowAtIndexPath(UITableView* table, UIIndexPath) {
    Ref<String> identifier = String::literal(u"Cell");
    Ref<UITableViewCell> cell = table->dequeueReusableCellWithIdentifier(identifier.get());
    if (!cell) cell = make<UITableViewCell>(UITableViewCell::CellStyleDefault, identifier);
    cell->textLabel()->setText(DialogText(u"Check Spelling"));
    if (cell->imageView())
        cell->imageView()->setImage(ApplicationBundleImageNamed(String::literal(u"checkspelling.png").get()));
    cell->setSelectionStyle(UITableViewCell::SelectionStyleNone);
    UIView* content = cell->contentView();
    // A reused cell still carries its switch, so the tag lookup stops a second one being stacked
    // on top. The state is therefore applied only when the switch is made.
    if (!content->viewWithTag(kSwitchTag)) {
        const float width = float(table->frame().size.width);
        const float height = float(cell->frame().size.height);
        // Placed from the right edge: in a table 320 wide the switch starts at 215 and ends at
        // 310, leaving a margin of 10.
        Ref<UISwitch> control = make<UISwitch>(RectMake(width - 105, 8, 95, (height - 16) / 2));
        control->setOn(m_spellCheckEnabled);
        WeakRef<DocumentToolsViewController> weak(this);
        control->addTarget(
            [weak](UIControl* sender, UIEvent*) {
                // A sender that is not a switch becomes null here, and spellCheckEnabledChanged
                // returns at once on null.
                if (Ref<DocumentToolsViewController> list = weak.lock())
                    list->spellCheckEnabledChanged(dynamic_cast<UISwitch*>(sender));
            },
            UIControlEventValueChanged);
        control->setTag(kSwitchTag);
        content->addSubview(control);
    }
    return cell;
}

void DocumentToolsViewController::spellCheckEnabledChanged(UISwitch* control) {
    if (!control) return;
    // The action may release the last outside reference to this list, and closeTools still has to
    // run after it.
    Ref<DocumentToolsViewController> keep(this);
    if (m_action) {
        // The target is held weakly and may be gone by now. The action is called all the same,
        // with null, so it has to check its argument.
        Ref<Object> target = m_target.lock();
        m_action(target.get(), control->isOn());
    }
    closeTools();
}

void DocumentToolsViewController::closeTools() {
    // Shown inside a navigation controller: that controller is the one presented.
    UIViewController* presented =
        navigationController() ? static_cast<UIViewController*>(navigationController()) : this;
    presented->dismissModalViewControllerAnimated(true);
}

}  // namespace tsr
