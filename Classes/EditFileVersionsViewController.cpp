/*
 * Lists a file's earlier versions in a table whose header holds a Preview and a Revert button,
 * both acting on the selected row. setSheet has to be called before the view loads, because
 * viewDidLoad takes the version list from the sheet. Preview and revert both find their version
 * through selectedVersion, which maps the table's selection to an entry of m_versions. The Revert
 * button only asks; alertView does the work once the user confirms, then renews the list, the rows
 * and the buttons.
 */
#include "Classes/EditFileVersionsViewController.h"

#include "Classes/UI/UIFoundationFunctions.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "platform/foundation/Calendar.h"

namespace tsr {

namespace {

Ref<String> versionsLocalized(const char16_t* key) {
    return RirizoReruzu::LocalizeString(String::literal(key).get(), 0);
}

// The buttons are found by tag in the table's header instead of being kept as members. The result
// is null while there is no header or when the tagged view is not a button.
UIButton* versionsButton(UITableView* table, int32_t tag) {
    UIView* header = table ? table->tableHeaderView() : nullptr;
    return header ? dynamic_cast<UIButton*>(header->viewWithTag(tag)) : nullptr;
}

}  // namespace

EditFileVersionsViewController::EditFileVersionsViewController(UITableView::Style)
    : DarkTintedTableViewController(UITableView::StyleGrouped) {
    setTitle(versionsLocalized(u"Previous versions"));
}

EditFileVersionsViewController::~EditFileVersionsViewController() {
    m_sheet = nullptr;
    m_versions = nullptr;
}

void EditFileVersionsViewController::viewDidLoad() {
    // The base tints the view.
    DarkTintedTableViewController::viewDidLoad();
    UIViewController* parent = parentViewController();
    const double width = parent ? parent->view()->frame().size.width : 0;
    Ref<UIView> header = make<UIView>(RectMake(0, 0, width, 80));

    // The buttons hold no reference to the screen, which owns them through its table.
    Ref<UIButton> preview = UIButton::buttonWithType(UIButton::ButtonTypeRoundedRect);
    // At a width of 320 each button is 140 wide: Preview spans 10 to 150 and Revert 170 to 310,
    // leaving 10 at the edges and 20 between them.
    preview->setFrame(RectMake(10, 20, width / 2 - 20, 40));
    preview->setTitle(versionsLocalized(u"Preview"));
    preview->setTouchUpInsideAction([this] { previewVersion(); });
    preview->setTag(kPreviewButtonTag);
    header->addSubview(preview);

    Ref<UIButton> revert = UIButton::buttonWithType(UIButton::ButtonTypeRoundedRect);
    revert->setFrame(RectMake(width / 2 + 10, 20, width / 2 - 20, 40));
    revert->setTitle(versionsLocalized(u"Revert"));
    revert->setTouchUpInsideAction([this] { revertVersion(); });
    revert->setTag(kRevertButtonTag);
    header->addSubview(revert);

    tableView()->setTableHeaderView(std::move(header));
    // Without a sheet the list is empty instead of null, and the table has no rows.
    setVersions(m_sheet ? m_sheet->fileVersions() : Array::create());
}

void EditFileVersionsViewController::viewDidAppear(bool) {
    // An empty table has no row to select. _selectedRow outlives a visit to the preview, so the
    // same row is selected again on return.
    if (m_versions && m_versions->count() > 0)
        tableView()->selectRowAtIndexPath(UIIndexPath{0, _selectedRow}, false, UITableView::ScrollPositionTop);
    EnableButtons();
}

void EditFileVersionsViewController::EnableButtons() {
    // Whether a row is selected does not matter here, since selectedVersion falls back to the
    // first row.
    const bool any = m_versions && m_versions->count() > 0;
    for (const int32_t tag : {kPreviewButtonTag, kRevertButtonTag})
        if (UIButton* button = versionsButton(tableView(), tag)) button->setEnabled(any);
}

int32_t EditFileVersionsViewController::numberOfSectionsInTableView(UITableView*) { return 1; }

int32_t EditFileVersionsViewController::tableViewNumberOfRowsInSection(UITableView*, int32_t) {
    return m_versions ? static_cast<int32_t>(m_versions->count()) : 0;
}

Ref<UITableViewCell> EditFileVersionsViewController::tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                                    UIIndexPath indexPath) {
    const Ref<String> identifier = u"Cell"_s;
    Ref<UITableViewCell> cell = tableView->dequeueReusableCellWithIdentifier(identifier.get());
    // All rows share one identifier, so they must share the subtitle style too; the file size goes
    // into its second line.
    if (!cell) cell = make<UITableViewCell>(UITableViewCell::CellStyleSubtitle, identifier);
    auto* version = m_versions && indexPath.row >= 0 && static_cast<uint32_t>(indexPath.row) < m_versions->count()
                        ? cast<ZozuraVerazEzazed>(m_versions->objectAtIndex(static_cast<uint32_t>(indexPath.row)))
                        : nullptr;
    if (!version) return cell;
    if (const Date* modified = version->modifiedTime())
        cell->setText(String::create(calendar::FormatDate(modified->timeIntervalSinceReferenceDate(),
                                                          calendar::Style::Long, calendar::Style::Short, false)));
    cell->setDetailText(LocalizedFileSizeText(static_cast<double>(FileSizeOfPath(version->filename()))));
    return cell;
}

void EditFileVersionsViewController::tableViewDidSelectRowAtIndexPath(UITableView*, UIIndexPath indexPath) {
    // Kept for viewDidAppear alone; selectedVersion asks the table itself.
    _selectedRow = indexPath.row;
}

// No selection means row 0, the newest version. With three versions rows 0 to 2 are valid and row
// 3 gives null. The pointer is borrowed from m_versions, so do not use it after setVersions.
ZozuraVerazEzazed* EditFileVersionsViewController::selectedVersion() {
    if (!m_versions || m_versions->count() == 0) return nullptr;
    const std::optional<UIIndexPath> selected = tableView()->indexPathForSelectedRow();
    const int32_t row = selected ? selected->row : 0;
    if (row < 0 || static_cast<uint32_t>(row) >= m_versions->count()) return nullptr;
    return cast<ZozuraVerazEzazed>(m_versions->objectAtIndex(static_cast<uint32_t>(row)));
}

void EditFileVersionsViewController::previewVersion() {
    ZozuraVerazEzazed* version = selectedVersion();
    if (!version) return;
    Ref<GenericFileViewController> viewer = make<GenericFileViewController>();
    // The viewer is titled with the current file's name, not with that of the version's file.
    viewer->setTitle(m_sheet && m_sheet->name() ? Ref<String>(m_sheet->name()) : nullptr);
    viewer->setDelegate(this);
    // The viewer gets its own reference, so the version stays alive even if this screen replaces
    // its list.
    viewer->setSheet(Ref<ZozuraVerazEzazed>(version));
    if (UINavigationController* navigation = navigationController())
        navigation->loadAndPushViewController(std::move(viewer), true);
}

void EditFileVersionsViewController::revertVersion() {
    // The further button follows Cancel, which is index 0, so Revert is index 1, the value
    // alertView tests for.
    const Ref<Array> further = Array::create({versionsLocalized(u"Revert")});
    const Ref<UIAlertView> alert = UIAlertView::alertWithTitle(
        versionsLocalized(u"About to revert"),
        versionsLocalized(u"You are about to revert to an earlier version. Are you sure you wish to revert to this "
                          u"version?"),
        this, versionsLocalized(u"Cancel"), further.get());
    alert->show();
}

void EditFileVersionsViewController::alertView(UIAlertView*, int32_t buttonIndex) {
    if (buttonIndex != 1 || !m_sheet) return;
    ZozuraVerazEzazed* version = selectedVersion();
    // Zero stands for "nothing to revert to": a missing selection ends here, before the file is
    // touched.
    const uint32_t number = version ? version->sheetVersion() : 0;
    if (number == 0) return;
    // A failed revert leaves the list and the rows as they were.
    if (!m_sheet->revertToVersion(number)) return;
    // The list must be renewed before reloadData, which takes the row count and the cells from
    // m_versions.
    setVersions(m_sheet->fileVersions());
    tableView()->reloadData();
    EnableButtons();
}

}  // namespace tsr
