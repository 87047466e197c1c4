// The browser's levels, its table's sections, rows and cells, and the grouped sections.
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "Classes/AutoSaveFileHandler.h"
#include "Classes/BuildConfiguration.h"
#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/RozadeDirudAzaRazuzedi_Layers.h"
#include "Classes/UI/ActivityScreen.h"
#include "Classes/UI/FileBrowser/MultiSelectTableViewCell.h"
#include "Classes/UI/FileBrowser/OperationObject.h"
#include "Classes/UI/FileBrowser/RootViewController.h"
#include "Classes/UI/Settings/ImportExportViewController.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/Viewers/MoviePlayerViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "CloudSDK/CloudServiceSDK.h"
#include "CloudSDK/Services/CloudBaseItem.h"
#include "CloudSDK/Services/CloudServiceAccountManager.h"
#include "CloudSDK/Services/StorageService.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/TextServices.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"

namespace tsr {

namespace {

Ref<String> browserText(const char16_t* key) { return LocalizedText(String::literal(key).get()); }

RozadeDirudAzaRazuzedi* browserDelegate() { return RozadeDirudAzaRazuzedi::shared(); }

Ref<String> joinedRelative(const String* parent, const String* name) {
    if (RirizoReruzu::IsEmptySafe(parent)) return name ? Ref<String>(const_cast<String*>(name)) : String::literal(u"");
    if (RirizoReruzu::IsEmptySafe(name)) return Ref<String>(const_cast<String*>(parent));
    return String::create(parent->u16() + u"/" + name->u16());
}

constexpr int32_t kNameLabelTag = 100;
constexpr int32_t kTypeLabelTag = 101;
constexpr int32_t kSizeLabelTag = 102;
constexpr int32_t kNoFilesImageTag = 103;
constexpr int32_t kNoFilesLabelTag = 104;
constexpr int32_t kGettingStartedLabelTag = 105;

// The grouping step: the run of items from index on that pass, as a new section, or nothing when
// the first does not pass.
template <class Passes>
void groupPassingRun(const Array* list, uint32_t* index, MutableArray* sections, const String* label, Passes passes) {
    if (!list || !index || *index >= list->count() || !passes(list->objectAtIndex(*index))) return;
    Ref<GroupedContainer> section = make<GroupedContainer>(Ref<String>(const_cast<String*>(label)));
    while (*index < list->count() && passes(list->objectAtIndex(*index)))
        section->items()->addObject(Ref<Object>(list->objectAtIndex((*index)++)));
    sections->addObject(section);
}

}  // namespace

UIImage* FileBrowserImageNamed(const String* name) {
    static std::map<std::u16string, Ref<UIImage>> loaded;
    if (!name) return nullptr;
    auto found = loaded.find(name->u16());
    if (found != loaded.end()) return found->second.get();
    const std::u16string_view whole = name->view();
    const size_t dot = whole.rfind(u'.');
    const Ref<String> stem = String::create(whole.substr(0, dot));
    const Ref<String> type = String::create(dot == std::u16string_view::npos ? u"" : whole.substr(dot + 1));
    Ref<UIImage> image;
    if (const Ref<Data> data = ApplicationResourceImageData(stem.get(), type.get()))
        image = UIImage::imageWithData(data.get());
    return (loaded[name->u16()] = std::move(image)).get();
}

void GroupItemsModifiedAfter(const Array* list, uint32_t* index, const Date* date, MutableArray* sections,
                             const String* label, bool includeUndated) {
    groupPassingRun(list, index, sections, label, [&](const Object* object) {
        auto* item = cast<ZozuraVerazEzazed>(const_cast<Object*>(object));
        if (!item) return false;
        if (!item->modifiedTime()) return includeUndated;
        // The last step takes in every date: an item from before its bound goes under it too,
        // so that no item ends the grouping and hides the rest of the folder.
        if (includeUndated) return true;
        return date && item->modifiedTime()->timeIntervalSinceReferenceDate() > date->timeIntervalSinceReferenceDate();
    });
}

void GroupItemsSmallerThan(const Array* list, uint32_t* index, uint64_t bytes, MutableArray* sections,
                           const String* label) {
    groupPassingRun(list, index, sections, label, [&](const Object* object) {
        auto* item = cast<ZozuraVerazEzazed>(const_cast<Object*>(object));
        return item && item->fileSize() < bytes;
    });
}

namespace {

// The browser's levels alive (main thread only): an account reports to one level, the one attached
// last, and its listings' answers are handed on from there to the levels that list their folders.
std::vector<RootViewController*>& liveLevels() {
    static std::vector<RootViewController*> levels;
    return levels;
}

}  // namespace

RootViewController::RootViewController() : DarkTintedTableViewController(UITableView::StylePlain) {
    liveLevels().push_back(this);
}

RootViewController::~RootViewController() {
    std::erase(liveLevels(), this);
    unregisterNotifications();
    if (m_service && m_service.get()->viewController() == this) m_service.get()->setViewController(nullptr);
    // The settings page does not hold its browser: it must not reload one that is gone.
    if (ImportExportViewController* settings = ImportExportViewController::sharedPage())
        if (settings->rootViewController() == this) settings->setRootViewController(nullptr);
}

void RootViewController::setServiceCookie(Ref<CloudBaseItem> cookie) { m_serviceCookie = std::move(cookie); }

void RootViewController::awakeFromNib() {
    m_parentFolder = nullptr;
    m_subFolder = String::literal(u"");
    m_bFirstTimeIn = true;
    setTitle(browserText(u"APP_NAME"));
    m_showActivityScreenOnLoad = false;
    m_hideBackButtonOnLoad = true;
    m_bPoppingViewController = false;
}

void RootViewController::loadView() {
    m_topLevel = m_bFirstTimeIn;
    UITableViewController::loadView();
    if (!m_topLevel)
        setTitle(RirizoReruzu::IsEmptySafe(m_subFolder.get()) ? TopLevelFilesTitle() : Ref<String>(m_subFolder));
    tableView()->setAllowsSelectionDuringEditing(true);
    // The empty-folder picture and texts, placed and shown by showOrHideViews.
    Ref<UIImageView> noFiles =
        make<UIImageView>(Ref<UIImage>(FileBrowserImageNamed(String::literal(u"nofiles.png").get())));
    noFiles->setTag(kNoFilesImageTag);
    noFiles->setBackgroundColor(UIColor::clearColor());
    Ref<UILabel> noFilesText = make<UILabel>();
    noFilesText->setTag(kNoFilesLabelTag);
    noFilesText->setText(LocalizedText(String::literal(u"NO_FILES").get()));
    noFilesText->setTextColor(UIColor::colorWithRedGreenBlueAlpha(0.392, 0.416, 0.462, 1));
    noFilesText->setFont(text::TextFont::fontWithName(u"Arial-BoldMT", 16));
    noFilesText->setTextAlignment(UILabel::TextAlignment::Center);
    noFilesText->setBackgroundColor(UIColor::clearColor());
    tableView()->addSubview(noFiles);
    tableView()->addSubview(noFilesText);
    if (OnlineHelpEnabled()) {
        Ref<UILabel> guide = make<UILabel>();
        guide->setTag(kGettingStartedLabelTag);
        guide->setText(browserText(u"Touch the screen to view the getting started guide"));
        guide->setTextColor(UIColor::colorWithRedGreenBlueAlpha(0.392, 0.416, 0.462, 1));
        guide->setFont(text::TextFont::fontWithName(u"ArialMT", 12));
        guide->setTextAlignment(UILabel::TextAlignment::Center);
        guide->setBackgroundColor(UIColor::clearColor());
        guide->setNumberOfLines(2);
        tableView()->addSubview(guide);
    }
    setupToolbar();
    // The level's command: Cancel while picking, Add in a folder (when documents may be made),
    // Edit on the services list. What they do comes with the browser's commands.
    if (m_folderPickerMode)
        navigationItem()->setRightBarButtonItem(
            make<UIBarButtonItem>(UIBarButtonItem::SystemItemCancel, [this] { cancelPicking(); }));
    else if (m_parentFolder && EditingEnabled())
        navigationItem()->setRightBarButtonItem(
            make<UIBarButtonItem>(UIBarButtonItem::SystemItemAdd, [this] { addSheet(); }));
    else if (!m_parentFolder)
        navigationItem()->setRightBarButtonItem(
            make<UIBarButtonItem>(UIBarButtonItem::SystemItemEdit, [this] { editServices(); }));
    if (!m_parentFolder && CopyCommandHidden())
        navigationItem()->setBackBarButtonItem(
            make<UIBarButtonItem>(browserText(u"Back"), UIBarButtonItem::StylePlain, std::function<void()>()));
    // The busy overlay over the whole view, hidden until a command runs.
    Ref<ActivityScreen> busy = make<ActivityScreen>(view()->bounds());
    busy->setTag(kActivityScreenTag);
    busy->setHidden(true);
    view()->addSubview(busy);
    m_selections.clear();
    showOrHideViews();
    turnOnFileSharingIfNecessary();
    registerNotifications();
}

void RootViewController::viewWillAppear(bool animated) {
    DarkTintedTableViewController::viewWillAppear(animated);
    onViewWillAppear();
    if (UINavigationController* navigation = navigationController())
        navigation->setToolbarHidden(toolbarItems().empty(), false);
    // Back from a folder of the account: the account's answers come here again.
    if (m_service && m_parentFolder) attachToService(navigationController());
    if (m_loadFilesNeeded && m_service) {
        m_loadFilesNeeded = false;
        m_service.get()->loadFilesInBackground(!m_folderPickerMode);
    }
}


void RootViewController::onViewWillAppear() {
    const bool pushesFiles = m_topLevel && m_bFirstTimeIn && (!m_folderPickerMode || m_localFoldersOnly);
    // The first appearance pushes the document folder's level at once, which lists the folder
    // itself: the services list does not list it before, for nothing.
    if (pushesFiles) reloadData();
    else if (m_topLevel) reloadDelegateData();
    else reloadLocalOrServiceDelegate();
    if (pushesFiles) {
        m_bFirstTimeIn = false;
        pushTopLevelFilesAnimated(false);
        // Copies an interrupted session left behind become visible documents, once per launch.
        if (!m_folderPickerMode) AutoSaveFileHandler::handleAutoSaveFilesExisting();
    }
    // The browser on show is the one the sharing server's changes reload.
    if (ImportExportViewController* settings = ImportExportViewController::sharedPage())
        settings->setRootViewController(this);
    const bool levelRoot = m_parentFolder && m_subFolder && m_parentFolder->length() == 0 && m_subFolder->length() == 0;
    if (m_hideBackButtonOnLoad || hideBackButtonPermanently() || (levelRoot && hideRootBackButton())) {
        hideBackButton(true);
        m_hideBackButtonOnLoad = false;
    }
    m_bPoppingViewController = true;
}

Ref<String> RootViewController::folderPath() const { return joinedRelative(m_parentFolder.get(), m_subFolder.get()); }

void RootViewController::pushController(Ref<UIViewController> controller, bool animated) {
    m_bPoppingViewController = false;
    // A level sets its title and buttons as its view loads: loaded before the push, the bar shows
    // them from the start.
    if (controller) controller->view();
    if (UINavigationController* navigation = navigationController())
        navigation->loadAndPushViewController(std::move(controller), animated);
}

void RootViewController::pushService(StorageService* service, bool animated) {
    if (!service) return;
    if (RozadeDirudAzaRazuzedi* delegate = browserDelegate()) delegate->setCurrentService(Ref<StorageService>(service));
    Ref<RootViewController> level = newBrowserOfSameClass();
    level->setFolderPickerMode(m_folderPickerMode);
    level->setLocalFoldersOnly(m_localFoldersOnly);
    level->setFolderPickerTarget(m_folderPickerTarget);
    level->setFolderPickerAction(m_folderPickerAction);
    level->setFolderPickerCancelAction(m_folderPickerCancelAction);
    level->setSubEditMode(m_subEditMode);
    level->setService(service);
    level->setTitle(service->name());
    level->setSubFolder(String::literal(u""));
    level->setParentFolder(String::literal(u""));
    level->m_hideBackButtonOnLoad = true;
    level->attachToService(navigationController());
    level->setLoadFilesNeeded(true);
    level->setCanCreateFiles(service->canCreateFilesInFolder(level->parentFolder()));
    level->setCanCreateFolders(service->canCreateFoldersInFolder(level->parentFolder()));
    pushController(level, animated);
}

void RootViewController::pushTopLevelFilesAnimated(bool animated) {
    Ref<RootViewController> files = newBrowserOfSameClass();
    files->setParentFolder(String::literal(u""));
    files->setSubFolder(String::literal(u""));
    files->setFolderPickerMode(m_folderPickerMode);
    files->setLocalFoldersOnly(m_localFoldersOnly);
    files->setFolderPickerTarget(m_folderPickerTarget);
    files->setFolderPickerAction(m_folderPickerAction);
    files->setFolderPickerCancelAction(m_folderPickerCancelAction);
    files->setSubEditMode(m_subEditMode);
    if (RozadeDirudAzaRazuzedi* delegate = browserDelegate()) {
        delegate->setCurrentService(nullptr);
        delegate->setCurrentFolder(nullptr);
        delegate->setSubDir123(String::literal(u""));
    }
    pushController(files, animated);
}

void RootViewController::pushSubFolder(ZozuraVerazEzazed* folder, bool animated) {
    if (!folder || !folder->name() || !IsAcceptableDocumentName(folder->name())) return;
    Ref<RootViewController> level = newBrowserOfSameClass();
    level->setParentFolder(folderPath());
    level->setSubFolder(Ref<String>(folder->name()));
    level->setFolderPickerMode(m_folderPickerMode);
    level->setLocalFoldersOnly(m_localFoldersOnly);
    level->setFolderPickerTarget(m_folderPickerTarget);
    level->setFolderPickerAction(m_folderPickerAction);
    level->setFolderPickerCancelAction(m_folderPickerCancelAction);
    level->setSubEditMode(m_subEditMode);
    // An account's folder is listed by its account, which answers the level that asked.
    StorageService* service = m_service.get();
    CloudBaseItem* serviceFolder = service ? folder->cookie() : nullptr;
    if (serviceFolder) {
        level->setService(service);
        level->setServiceCookie(Ref<CloudBaseItem>(serviceFolder));
        level->setCanCreateFiles(service->canCreateFilesInFolder(level->parentFolder()));
        level->setCanCreateFolders(service->canCreateFoldersInFolder(level->parentFolder()));
        level->attachToService(navigationController());
    }
    pushController(level, animated);
    bool loading = false;
    if (serviceFolder && !serviceFolder->EnsureSubItemsAreLoaded(&loading))
        level->serviceError(browserText(u"UNKNOWN_ERROR").get());
    else if (loading) level->showActivityScreen(true);
}

void RootViewController::attachToService(UINavigationController* navigation) {
    StorageService* service = m_service.get();
    if (!service) return;
    service->setViewController(this);
    service->setNavigationController(navigation);
    service->setPair(StorageService::Pair::GetDocuments, this, [](Object* target, Object* argument) {
        static_cast<RootViewController*>(target)->getServiceDocumentsLoaded(argument);
    });
}

// A folder is this level's when the level was opened on it or took it from an earlier answer; the
// account's own level (opened for the account, with no folder name) takes the account's top folder.
bool RootViewController::listsServiceFolder(const StorageService* service, const CloudBaseItem* folder,
                                            bool byTopFolder) const {
    if (!folder || !service || m_service.get() != service || !m_parentFolder) return false;
    if (byTopFolder) return RirizoReruzu::IsEmptySafe(m_subFolder.get()) && service->isTopFolder(folder);
    return m_serviceCookie.get() == folder;
}

void RootViewController::getServiceDocumentsLoaded(Object* folder) {
    auto* item = cast<CloudBaseItem>(folder);
    StorageService* service = m_service.get();
    // A listing that failed says why, once, on the level that waited for it.
    const Ref<String> failure =
        service && service->listingFailure() ? String::create(service->listingFailure()->view()) : nullptr;
    // A listing that ended without a folder (a sign-in that failed, a top folder never listed)
    // ends this level's wait.
    if (!item || !service) {
        takeServiceListing(nullptr);
        if (failure) serviceError(failure.get());
        return;
    }
    // Each answer reaches the levels that list its folder, in view or not: a folder touched while
    // the account's level was still listing its top folder has two listings out, and each level
    // waits for its own. An answer no level lists (its level gone back, a folder a later listing
    // replaced) is dropped, never shown for another folder.
    std::vector<Ref<RootViewController>> owners;
    for (const bool byTopFolder : {false, true}) {
        for (RootViewController* level : liveLevels())
            if (level->listsServiceFolder(service, item, byTopFolder)) owners.push_back(Ref<RootViewController>(level));
        if (!owners.empty()) break;
    }
    for (const Ref<RootViewController>& owner : owners) owner->takeServiceListing(item);
    if (failure && !owners.empty()) owners.front()->serviceError(failure.get());
}

void RootViewController::takeServiceListing(CloudBaseItem* folder) {
    if (folder) m_serviceCookie = Ref<CloudBaseItem>(folder);
    // The browser's list is the one of the level in view: a level behind it builds the list again
    // from its own folder when it comes back into view.
    UINavigationController* navigation = navigationController();
    if (!navigation || navigation->topViewController() == this) reloadLocalOrServiceDelegate();
    showActivityScreen(false);
    enableButtons();
}

void RootViewController::reloadData() {
    m_groupedContainers.clear();
    m_groupsBuilt = false;
    if (isViewLoaded()) tableView()->reloadData();
    showOrHideViews();
}

void RootViewController::reloadDelegateData() {
    if (RozadeDirudAzaRazuzedi* delegate = browserDelegate()) delegate->reloadData();
    reloadData();
}

void RootViewController::reloadLocalOrServiceDelegate() {
    if (RozadeDirudAzaRazuzedi* delegate = browserDelegate()) {
        delegate->setCurrentService(m_service.lock());
        delegate->setCurrentFolder(Ref<Object>(m_serviceCookie.get()));
        delegate->setSubDir123(folderPath());
        delegate->reloadData();
    }
    reloadData();
}

// ---- the empty-list guide

bool RootViewController::noSheetsAvailable() {
    RozadeDirudAzaRazuzedi* delegate = browserDelegate();
    if (!delegate) return true;
    // An application the management glue has not authorised lists nothing, whatever is on disk.
    if (!delegate->isAuthorised()) return true;
    return delegate->getCountOfSpreadSheets() == 0 && RirizoReruzu::IsEmptySafe(m_subFolder.get()) &&
           !delegate->currentService();
}

void RootViewController::showOrHideViews() {
    if (!isViewLoaded()) return;
    const bool guide = m_parentFolder && noSheetsAvailable();
    UIView* image = view()->viewWithTag(kNoFilesImageTag);
    UIView* noFiles = view()->viewWithTag(kNoFilesLabelTag);
    UIView* gettingStarted = view()->viewWithTag(kGettingStartedLabelTag);
    for (UIView* part : {image, noFiles, gettingStarted})
        if (part) part->setHidden(!guide);
    if (UIBarButtonItem* left = navigationItem()->leftBarButtonItem()) left->setEnabled(!guide);
    if (!guide) return;
    // Placed against the screen, as on the device, where the list fills it below the bars: in
    // portrait its long side is the height, in landscape its short side.
    const Rect screen = UIScreen::mainScreen()->bounds();
    const bool landscape = UIInterfaceOrientationIsLandscape(interfaceOrientation());
    const double longSide = std::max(screen.size.width, screen.size.height);
    const double shortSide = std::min(screen.size.width, screen.size.height);
    UINavigationController* navigation = navigationController();
    const Rect bar = navigation ? navigation->navigationBar()->frame() : Rect{{0, 0}, {view()->bounds().size.width, 0}};
    const double available = (landscape ? shortSide : longSide) - bar.size.height - 20;
    const double offset = landscape ? -20 : 0;
    const double width = bar.size.width > 0 ? bar.size.width : view()->bounds().size.width;
    const Size picture = image ? image->sizeThatFits({}) : Size{};
    const double pictureY = (available - picture.height) / 2 - 40;
    if (image) image->setFrame({{(width - picture.width) / 2, pictureY}, {picture.width, picture.height}});
    // The texts stand centred on their lines, one and two lines high.
    const double noFilesY = offset + pictureY + picture.height + 30;
    const double gettingStartedY = offset + pictureY + picture.height + 60;
    if (noFiles) noFiles->setFrame({{0, noFilesY - 12}, {width, 24}});
    if (gettingStarted) gettingStarted->setFrame({{0, gettingStartedY - 16}, {width, 32}});
}

void RootViewController::hideBackButton(bool hide) {
    if (hide) navigationItem()->setLeftBarButtonItem(make<UIBarButtonItem>(make<UIView>()));
    else navigationItem()->setLeftBarButtonItem(nullptr);
}

bool RootViewController::hideRootBackButton() const { return !StorageServicesEnabled() || m_localFoldersOnly; }

bool RootViewController::shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) {
    return IsIPad() || orientation == UIInterfaceOrientation::Portrait;
}

bool RootViewController::listsByName() const {
    RozadeDirudAzaRazuzedi* delegate = browserDelegate();
    const int32_t sortType = delegate ? delegate->getSortType() : 2;
    return sortType != 2 && sortType != 3 && !m_folderPickerMode;
}

void RootViewController::setupGroupContainers() {
    if (m_groupsBuilt) return;
    m_groupsBuilt = true;
    m_groupedContainers.clear();
    RozadeDirudAzaRazuzedi* delegate = browserDelegate();
    const Array* list = delegate ? delegate->spreadSheetList() : nullptr;
    if (!list || list->count() == 0) return;
    Ref<MutableArray> sections = MutableArray::create();
    uint32_t index = 0;
    auto* first = cast<ZozuraVerazEzazed>(list->objectAtIndex(0));
    if (first && first->isFolder()) {
        Ref<GroupedContainer> folders = make<GroupedContainer>(browserText(u"Folders"));
        while (index < list->count()) {
            auto* item = cast<ZozuraVerazEzazed>(list->objectAtIndex(index));
            if (!item || !item->isFolder()) break;
            folders->items()->addObject(Ref<Object>(item));
            ++index;
        }
        sections->addObject(folders);
    }
    if (!m_folderPickerMode) {
        const int32_t sortType = delegate->getSortType();
        if (sortType == 3) {
            // clang-format off
            static constexpr struct { uint64_t bound; const char16_t* label; } kSizeGroups[] = {
                {1, u"Unknown size"}, {10240, u"< 10 KB"}, {102400, u"< 100 KB"}, {1048576, u"< 1 MB"},
                {10485760, u"< 10 MB"}, {104857600, u"< 100 MB"}, {1073741824, u"< 1 GB"},
                {18446744073709551615ull, u"> 1 GB"}};
            // clang-format on
            for (const auto& group : kSizeGroups)
                GroupItemsSmallerThan(list, &index, group.bound, sections.get(), browserText(group.label).get());
        } else if (sortType == 2) {
            const double now = calendar::Now();
            calendar::DateFields today = calendar::FieldsFromDate(now, false);
            const int32_t weekday = today.weekday;
            today.hour = today.minute = today.second = 0;
            today.fraction = 0;
            const double startOfToday = calendar::DateFromFields(today, false);
            auto dayOf = [&](int32_t year, int32_t month, int32_t day) {
                calendar::DateFields fields;
                fields.year = year;
                fields.month = month;
                fields.day = day;
                return calendar::DateFromFields(fields, false);
            };
            const double firstOfWeek = dayOf(today.year, today.month, today.day + 1 - weekday);
            const struct {
                double date;
                const char16_t* label;
                bool undated;
            } kTimeGroups[] = {
                {startOfToday, u"Today", false},
                {startOfToday - 86400, u"Yesterday", false},
                {firstOfWeek, u"Earlier This Week", false},
                {dayOf(today.year, today.month, today.day + 1 - weekday - 7), u"Last Week", false},
                {dayOf(today.year, today.month, 1), u"Earlier This Month", false},
                {dayOf(today.year, today.month - 1, 1), u"Last Month", false},
                {dayOf(today.year, 1, 1), u"Earlier This Year", false},
                {dayOf(1900, 1, 1), u"Older", true},
            };
            for (const auto& group : kTimeGroups) {
                const Ref<Date> date = Date::withTimeIntervalSinceReferenceDate(group.date);
                GroupItemsModifiedAfter(list, &index, date.get(), sections.get(), browserText(group.label).get(),
                                        group.undated);
            }
        }
    }
    for (const Ref<Object>& object : sections->objects())
        if (auto* section = cast<GroupedContainer>(object.get())) m_groupedContainers.emplace_back(section);
}

int32_t RootViewController::numberOfSectionsInTableView(UITableView*) {
    if (!m_parentFolder) return 2;
    if (listsByName()) return 1;
    setupGroupContainers();
    return static_cast<int32_t>(m_groupedContainers.size());
}

int32_t RootViewController::tableViewNumberOfRowsInSection(UITableView*, int32_t section) {
    if (!m_parentFolder)
        return section == 0 ? 1 : static_cast<int32_t>(CloudServiceAccountManager::sharedManager()->accountsCount());
    if (listsByName()) {
        RozadeDirudAzaRazuzedi* delegate = browserDelegate();
        return delegate ? delegate->getCountOfSpreadSheets() : 0;
    }
    setupGroupContainers();
    if (section < 0 || static_cast<size_t>(section) >= m_groupedContainers.size()) return 0;
    return static_cast<int32_t>(m_groupedContainers[static_cast<size_t>(section)]->count());
}

Ref<String> RootViewController::tableViewTitleForHeaderInSection(UITableView*, int32_t section) {
    if (!m_parentFolder)
        return section == 1 && CloudServiceAccountManager::sharedManager()->accountsCount() > 0
                   ? browserText(u"Cloud Folders")
                   : nullptr;
    if (listsByName()) return nullptr;
    setupGroupContainers();
    if (section < 0 || static_cast<size_t>(section) >= m_groupedContainers.size()) return nullptr;
    return Ref<String>(m_groupedContainers[static_cast<size_t>(section)]->label());
}

ZozuraVerazEzazed* RootViewController::sheetFromIndexPath(UIIndexPath indexPath) {
    if (listsByName()) {
        RozadeDirudAzaRazuzedi* delegate = browserDelegate();
        return delegate ? delegate->objectInListAtIndex(indexPath.row) : nullptr;
    }
    setupGroupContainers();
    if (indexPath.section < 0 || static_cast<size_t>(indexPath.section) >= m_groupedContainers.size()) return nullptr;
    const GroupedContainer* section = m_groupedContainers[static_cast<size_t>(indexPath.section)].get();
    if (indexPath.row < 0 || static_cast<uint32_t>(indexPath.row) >= section->count()) return nullptr;
    return cast<ZozuraVerazEzazed>(section->items()->objectAtIndex(static_cast<uint32_t>(indexPath.row)));
}

Ref<String> RootViewController::sizeInBytesFromULongLong(uint64_t bytes) {
    return sizeInBytesFromDecimal(static_cast<double>(bytes));
}

Ref<String> RootViewController::sizeInBytesFromDecimal(double number) { return LocalizedFileSizeText(number); }

Ref<String> RootViewController::sizeOfFile(const String* path) {
    return sizeInBytesFromDecimal(static_cast<double>(FileSizeOfPath(path)));
}

void RootViewController::removeCellLabels() {
    if (!isViewLoaded()) return;
    for (UITableViewCell* cell : tableView()->visibleCells())
        for (int32_t tag : {kNameLabelTag, kTypeLabelTag, kSizeLabelTag})
            if (UIView* label = cell->contentView()->viewWithTag(tag)) label->removeFromSuperview();
}

void RootViewController::setStyleForCells() {
    if (!isViewLoaded()) return;
    const UITableViewCell::SelectionStyle style =
        tableView()->isEditing() ? UITableViewCell::SelectionStyleNone : UITableViewCell::SelectionStyleBlue;
    for (UITableViewCell* cell : tableView()->visibleCells()) cell->setSelectionStyle(style);
}

bool RootViewController::tableViewShouldIndentWhileEditingRowAtIndexPath(UITableView*, UIIndexPath indexPath) {
    return m_parentFolder || indexPath.section != 0;
}

Ref<String> RootViewController::sheetFileSize(const ZozuraVerazEzazed* item, const String* notAvailable) {
    if (!item) return notAvailable ? Ref<String>(const_cast<String*>(notAvailable)) : String::literal(u"");
    if (item->service() && !item->service()->alwaysProvidesFileSizes() && item->fileSize() == 0)
        return notAvailable ? Ref<String>(const_cast<String*>(notAvailable)) : String::literal(u"");
    return sizeInBytesFromULongLong(item->fileSize());
}

Ref<String> RootViewController::typeTextForItem(const ZozuraVerazEzazed* item) {
    if (item->copying()) {
        const int percent = static_cast<int>(item->progress() * 100);
        return String::create(browserText(u"COPYING_DDD")->u16() +
                              String::fromUTF8(" (" + std::to_string(percent) + "%)")->u16());
    }
    RozadeDirudAzaRazuzedi* delegate = browserDelegate();
    if (delegate && delegate->getSortType() == 2 && item->modifiedTime())
        return String::create(calendar::FormatDate(item->modifiedTime()->timeIntervalSinceReferenceDate(),
                                                   calendar::Style::Short, calendar::Style::Short, false));
    Ref<String> kind = descriptionOfFileType(item->filename());
    return kind ? kind : String::literal(u"");
}

Ref<String> RootViewController::imageNameForItem(const ZozuraVerazEzazed* item) {
    if (!item->isFolder()) {
        const int32_t fileType = ZozuraVerazEzazed::fileTypeFromFilename(item->filename());
        if (fileType == 2) return String::literal(u"document_csv.png");
        if (fileType == 1) return String::literal(u"document_xml.png");
    }
    return imageFromFilename(item->filename());
}

bool RootViewController::cellIsSelected(const ZozuraVerazEzazed* item) const {
    for (const Ref<ZozuraVerazEzazed>& selected : m_selections)
        if (selected.get() == item) return true;
    return false;
}

void RootViewController::selectCellAtIndexPath(UIIndexPath indexPath, bool selected) {
    if (ZozuraVerazEzazed* item = m_parentFolder ? sheetFromIndexPath(indexPath) : nullptr) {
        std::erase_if(m_selections, [item](const Ref<ZozuraVerazEzazed>& held) { return held.get() == item; });
        if (selected) m_selections.emplace_back(item);
        if (isViewLoaded()) tableView()->reloadData();
    }
    updateButtons();
}

void RootViewController::deselectAllCells() {
    m_selections.clear();
    if (isViewLoaded()) tableView()->reloadData();
    enableButtons();
}

ZozuraVerazEzazed* RootViewController::findSheetFromFilename(const String* name) {
    RozadeDirudAzaRazuzedi* delegate = browserDelegate();
    if (!delegate || !delegate->spreadSheetList() || !name) return nullptr;
    ZozuraVerazEzazed* found = nullptr;
    const std::u16string_view last = LastPathComponent(name->view());
    for (const Ref<Object>& object : delegate->spreadSheetList()->objects()) {
        auto* item = cast<ZozuraVerazEzazed>(object.get());
        if (!item || !item->filename()) continue;
        if (text::LocalizedEqual(item->filename()->view(), name->view()) ||
            text::LocalizedEqual(item->filename()->view(), last))
            found = item;
    }
    return found;
}

void RootViewController::setupCell(UITableViewCell* cell, const String* name, const String* typeText,
                                   const String* sizeText, Ref<UIColor> colour) {
    const float indent = tableView()->style() == UITableView::StyleGrouped ? 45 : 35;
    const float sizeIndent = tableView()->style() == UITableView::StyleGrouped ? 55 : 35;
    // The cell is laid out at the size the table gives its rows before the labels are placed.
    const float rowHeight = static_cast<float>(tableView()->rowHeight());
    if (cell->bounds().size.width <= 0)
        cell->setFrame({{0, 0}, {tableView()->bounds().size.width, rowHeight > 0 ? rowHeight : 44}});
    cell->layoutIfNeeded();
    UIView* content = cell->contentView();
    const float width = content->bounds().size.width;
    const float height = cell->bounds().size.height;
    if (!content->viewWithTag(kNameLabelTag)) {
        Ref<UILabel> nameLabel = make<UILabel>(Rect{{50, 3}, {width - indent - 50, height / 2}});
        nameLabel->setTag(kNameLabelTag);
        nameLabel->setBackgroundColor(UIColor::clearColor());
        content->addSubview(nameLabel);
        Ref<UILabel> typeLabel =
            make<UILabel>(Rect{{50, height / 2 + 3}, {view()->bounds().size.width - 20, height / 2 - 6}});
        typeLabel->setTag(kTypeLabelTag);
        typeLabel->setBackgroundColor(UIColor::clearColor());
        typeLabel->setTextColor(UIColor::colorWithWhite(0.5, 1));
        typeLabel->setFont(text::TextFont::fontWithName(u"ArialMT", 14));
        content->addSubview(typeLabel);
    }
    RozadeDirudAzaRazuzedi* delegate = browserDelegate();
    const bool showSizes = delegate && delegate->getShowSizes();
    if (showSizes && !content->viewWithTag(kSizeLabelTag)) {
        const float contentHeight = content->bounds().size.height;
        Ref<UILabel> sizeLabel =
            make<UILabel>(Rect{{width - sizeIndent - 70, contentHeight / 2 + 3}, {70, contentHeight / 2 - 6}});
        sizeLabel->setTag(kSizeLabelTag);
        sizeLabel->setBackgroundColor(UIColor::clearColor());
        sizeLabel->setTextColor(UIColor::colorWithWhite(0.5, 1));
        sizeLabel->setFont(text::TextFont::fontWithName(u"ArialMT", 14));
        sizeLabel->setTextAlignment(UILabel::TextAlignment::Right);
        content->addSubview(sizeLabel);
    }
    if (auto* sizeLabel = dynamic_cast<UILabel*>(content->viewWithTag(kSizeLabelTag)))
        sizeLabel->setText(showSizes && sizeText ? Ref<String>(const_cast<String*>(sizeText)) : String::literal(u""));
    if (auto* nameLabel = dynamic_cast<UILabel*>(content->viewWithTag(kNameLabelTag))) {
        nameLabel->setText(Ref<String>(const_cast<String*>(name)));
        nameLabel->setTextColor(std::move(colour));
    }
    if (auto* typeLabel = dynamic_cast<UILabel*>(content->viewWithTag(kTypeLabelTag)))
        typeLabel->setText(typeText ? Ref<String>(const_cast<String*>(typeText)) : String::literal(u""));
}

Ref<UITableViewCell> RootViewController::tableViewCellForRowAtIndexPath(UITableView*, UIIndexPath indexPath) {
    Ref<MultiSelectTableViewCell> cell =
        make<MultiSelectTableViewCell>(UITableViewCell::CellStyleValue1, String::literal(u"MainCell"));
    if (!m_folderPickerMode) {
        const float indent = tableView()->style() == UITableView::StyleGrouped ? 45 : 35;
        Ref<UIImageView> mark =
            make<UIImageView>(Ref<UIImage>(FileBrowserImageNamed(String::literal(u"NotSelected.png").get())));
        mark->setTag(MultiSelectTableViewCell::kSelectionMarkTag);
        mark->setFrame({{5 - indent, static_cast<float>(tableView()->rowHeight() / 2 - 15)}, {30, 30}});
        if (m_parentFolder) cell->contentView()->addSubview(mark);
    }
    if (!m_parentFolder) {
        if (indexPath.section == 1) {
            StorageService* account = CloudServiceAccountManager::sharedManager()->accountAtIndex(indexPath.row);
            cell->setService(account);
            if (account) {
                cell->setText(account->name());
                if (account->accountImage())
                    cell->imageView()->setImage(Ref<UIImage>(FileBrowserImageNamed(account->accountImage())));
            }
            return cell;
        }
        if (indexPath.section == 0) {
            cell->setText(browserText(isEditing() ? u"ADD_SERVICE" : u"Local Files"));
            cell->imageView()->setImage(Ref<UIImage>(
                FileBrowserImageNamed(String::literal(isEditing() ? u"new_service.png" : u"folder.png").get())));
            cell->setAccessoryType(UITableViewCell::AccessoryDisclosureIndicator);
        }
        return cell;
    }
    ZozuraVerazEzazed* item = sheetFromIndexPath(indexPath);
    if (!item) return cell;
    cell->setSheet(item);
    setupAdditionalCellProperties(cell.get());
    if (cellIsSelected(item)) {
        if (auto* mark = dynamic_cast<UIImageView*>(
                cell->contentView()->viewWithTag(MultiSelectTableViewCell::kSelectionMarkTag)))
            mark->setImage(Ref<UIImage>(FileBrowserImageNamed(String::literal(u"IsSelected.png").get())));
        cell->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(223 / 255.0, 230 / 255.0, 250 / 255.0, 1));
    }
    const bool openable = canOpenDocumentTypeForEditing(item) || canOpenDocumentTypeForViewing(item);
    const bool greyed = m_folderPickerMode || (!item->isFolder() && !openable) || item->copying();
    if (item->isFolder() && !openable) {
        cell->setText(Ref<String>(item->name()));
        cell->imageView()->setImage(Ref<UIImage>(FileBrowserImageNamed(String::literal(u"folder.png").get())));
        cell->setAccessoryType(UITableViewCell::AccessoryDisclosureIndicator);
        return cell;
    }
    std::u16string name = item->name() ? item->name()->u16() : std::u16string();
    RozadeDirudAzaRazuzedi* delegate = browserDelegate();
    if (delegate && delegate->getShowFileExtensions() && item->filename()) {
        const std::u16string_view last = LastPathComponent(item->filename()->view());
        const size_t dot = last.rfind(u'.');
        if (dot != std::u16string_view::npos) name += last.substr(dot);
    }
    const Ref<String> empty = String::literal(u"");
    setupCell(cell.get(), String::create(std::move(name)).get(), typeTextForItem(item).get(),
              sheetFileSize(item, empty.get()).get(), greyed ? UIColor::colorWithWhite(0.5, 1) : UIColor::blackColor());
    cell->setText(String::literal(u""));
    cell->setAccessoryType(UITableViewCell::AccessoryDetailDisclosureButton);
    cell->imageView()->setImage(Ref<UIImage>(FileBrowserImageNamed(imageNameForItem(item).get())));
    return cell;
}

void RootViewController::tableViewMoveRowAtIndexPath(UITableView*, UIIndexPath from, UIIndexPath to) {
    if (!m_topLevel || from.section != 1 || to.section != 1 || from.row == to.row) return;
    CloudServiceSDK::sharedManager()->moveServiceAtIndexToIndexPath(from.row, to.row);
    CloudServiceAccountManager::sharedManager()->saveAccounts();
}

}  // namespace tsr
