#pragma once
// The word-processing editor's reviewing screen: the tracking switch, the four views of the
// document (original or final, each with or without markup), the author setting, and "Accept All"
// and "Reject All" after a confirmation. It keeps no document state: each row is read from and
// written to the editor when its cell is built or touched.
#include <cstdint>
#include <optional>

#include "Classes/UI/DarkTintedTableViewController.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UITextField.h"

namespace tsr {

class DocumentViewController;

class TrackChangesOptionsViewController : public DarkTintedTableViewController,
                                          public UITextFieldDelegate,
                                          public UIAlertViewDelegate {
public:
    // clang-format off
    static constexpr int32_t kTrackingSwitchTag = 10001;
    static constexpr int32_t kAuthorSwitchTag = 10002;
    static constexpr int32_t kAuthorFieldTag = 10003;
    static constexpr int32_t kAcceptAllTag = 10004;
    static constexpr int32_t kRejectAllTag = 10005;
    static constexpr Size kPopoverSize{320, 430};
    // clang-format on

    // initWithStyle: always grouped, whatever is asked.
    explicit TrackChangesOptionsViewController(UITableView::Style style = UITableView::StyleGrouped);
    ~TrackChangesOptionsViewController() override;

    // The editor; not held.
    DocumentViewController* viewDelegate() const { return m_viewDelegate.get(); }
    void setViewDelegate(DocumentViewController* editor);
    bool authorSwitchOn() const { return m_bAuthorSwitchOn; }
    UIView* buttonContainer() const { return m_buttonContainer.get(); }

    int32_t numberOfSectionsInTableView(UITableView*) override { return 3; }
    int32_t tableViewNumberOfRowsInSection(UITableView* tableView, int32_t section) override;
    Ref<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView, UIIndexPath indexPath) override;
    std::optional<UIIndexPath> tableViewWillSelectRowAtIndexPath(UITableView* tableView,
                                                                 UIIndexPath indexPath) override;
    void tableViewDidSelectRowAtIndexPath(UITableView* tableView, UIIndexPath indexPath) override;
    Ref<UIView> tableViewViewForFooterInSection(UITableView* tableView, int32_t section) override;
    double tableViewHeightForFooterInSection(UITableView* tableView, int32_t section) override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) override { return true; }

    void trackChangesChanged(UISwitch* control);
    void setAuthorChanged(UISwitch* control);
    void textFieldDidEndEditing(UITextField* field) override;
    void confirmAcceptAll() { confirmAcceptReject(kAcceptAllTag); }
    void confirmRejectAll() { confirmAcceptReject(kRejectAllTag); }
    void confirmAcceptReject(int32_t tag);
    void alertView(UIAlertView* alert, int32_t buttonIndex) override;

private:
    WeakRef<DocumentViewController> m_viewDelegate;
    bool m_bAuthorSwitchOn = false;
    Ref<UIView> m_buttonContainer;
};

}  // namespace tsr
