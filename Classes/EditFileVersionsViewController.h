#pragma once
// The screen of a local file's earlier versions: one row per version, newest first, with its date
// and size; a preview of the selected version in the read-only viewer; and a revert of the file to
// the selected version after a confirmation.
#include "Classes/UI/DarkTintedTableViewController.h"
#include "Classes/UI/Viewers/GenericFileViewController.h"
#include "Classes/ZozuraVerazEzazed.h"

namespace tsr {

class EditFileVersionsViewController : public DarkTintedTableViewController,
                                       public GenericFileViewControllerDelegate,
                                       public UIAlertViewDelegate {
public:
    static constexpr int32_t kRevertButtonTag = 1001;
    static constexpr int32_t kPreviewButtonTag = 1002;

    // initWithStyle: always grouped, whatever style is asked for.
    explicit EditFileVersionsViewController(UITableView::Style style = UITableView::StyleGrouped);
    ~EditFileVersionsViewController() override;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void EnableButtons();

    int32_t numberOfSectionsInTableView(UITableView* tableView) override;
    int32_t tableViewNumberOfRowsInSection(UITableView* tableView, int32_t section) override;
    Ref<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView, UIIndexPath indexPath) override;
    void tableViewDidSelectRowAtIndexPath(UITableView* tableView, UIIndexPath indexPath) override;

    void previewVersion();
    void revertVersion();
    void alertView(UIAlertView* alert, int32_t buttonIndex) override;

    void serviceError(Object*) override {}
    void documentWasClosed(Object*) override {}

    ZozuraVerazEzazed* sheet() const { return m_sheet.get(); }
    void setSheet(Ref<ZozuraVerazEzazed> sheet) { m_sheet = std::move(sheet); }
    Array* versions() const { return m_versions.get(); }
    void setVersions(Ref<Array> versions) { m_versions = std::move(versions); }

private:
    ZozuraVerazEzazed* selectedVersion();

    int32_t _selectedRow = 0;
    Ref<ZozuraVerazEzazed> m_sheet;
    Ref<Array> m_versions;
};

}  // namespace tsr
