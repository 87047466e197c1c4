#pragma once
// The file browser: one instance a level of the navigation stack, each a table. The services list
// (topLevel, from the main interface) holds "Local Files" and the storage accounts; a local folder
// level has parentFolder (the enclosing folder relative to the document folder) and subFolder
// (its own name), both "" for the document folder itself. In folder-picker mode a level lists
// folders only. Kinds of files by extension (RootViewController_Kinds.cpp), the grouped list
// (RootViewController_List.cpp).
#include <cstdint>
#include <string_view>
#include <vector>

#include "Classes/UI/FileBrowser/GroupedContainer.h"
#include "platform/ui/UITableView.h"

namespace tsr {

class StorageService;
class CloudBaseItem;
class ZozuraVerazEzazed;

class UIImage;

// An image of the application's resources/images by its name ("image_xlsx.png"), loaded once;
// none when it is not there.
UIImage* FileBrowserImageNamed(const String* name);

// The "edit" column of the file kinds: spreadsheets, word-processing and text, presentations.
bool IsEditableDocumentPath(const String* path);

// Moves the run of items from index on that were modified after the date (or have no date, when
// asked) into a new section with the label; nothing when the first does not pass.
void GroupItemsModifiedAfter(const Array* list, uint32_t* index, const Date* date, MutableArray* sections,
                             const String* label, bool includeUndated);
void GroupItemsSmallerThan(const Array* list, uint32_t* index, uint64_t bytes, MutableArray* sections,
                           const String* label);

class RootViewController : public UITableViewController {
public:
    RootViewController();
    // The services list's own set-up, from the main interface.
    void awakeFromNib();
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void onViewWillAppear();

    // ---- levels
    bool topLevel() const { return m_topLevel; }
    bool GetTopLevel() const { return m_topLevel; }
    String* subFolder() const { return m_subFolder.get(); }
    void setSubFolder(Ref<String> folder) { m_subFolder = std::move(folder); }
    // None on the services list.
    String* parentFolder() const { return m_parentFolder.get(); }
    void setParentFolder(Ref<String> folder) { m_parentFolder = std::move(folder); }
    StorageService* service() const { return m_service; }
    void setService(StorageService* service) { m_service = service; }
    CloudBaseItem* serviceCookie() const { return m_serviceCookie.get(); }
    bool folderPickerMode() const { return m_folderPickerMode; }
    void setFolderPickerMode(bool mode) { m_folderPickerMode = mode; }
    bool localFoldersOnly() const { return m_localFoldersOnly; }
    void setLocalFoldersOnly(bool only) { m_localFoldersOnly = only; }
    // The relative path of the folder this level lists ("" for the document folder).
    Ref<String> folderPath() const;
    // A level for the storage account's root folder, pushed; it asks for its listing when it
    // first appears.
    void pushService(StorageService* service, bool animated);
    void pushTopLevelFilesAnimated(bool animated);
    void pushTopLevelFilesWitAnimation() { pushTopLevelFilesAnimated(true); }
    // A level for the folder item of this one, pushed.
    void pushSubFolder(ZozuraVerazEzazed* folder, bool animated);
    void pushController(Ref<UIViewController> controller, bool animated);
    // A new level is a browser of this one's class, so the tablet's levels open as it does.
    virtual Ref<RootViewController> newBrowserOfSameClass() const { return make<RootViewController>(); }

    // ---- reloading
    void reloadData();
    void reloadDelegateData();
    void reloadLocalOrServiceDelegate();
    void showOrHideViews();
    // A folder level whose list is empty.
    bool isEmptyFolderListing();

    // ---- commands this level's owners call (their full forms come with the browser's commands)
    bool loadFilesNeeded() const { return m_loadFilesNeeded; }
    void setLoadFilesNeeded(bool needed) { m_loadFilesNeeded = needed; }
    // The service's listing arrived: the list is built again from it.
    void getServiceDocumentsLoaded(Object* folder);
    void setCanCreateFiles(bool can) { m_canCreateFiles = can; }
    void setCanCreateFolders(bool can) { m_canCreateFolders = can; }
    bool canCreateFiles() const { return m_canCreateFiles; }
    bool canCreateFolders() const { return m_canCreateFolders; }
    void enableButtons() {}
    // The right buttons' actions, in their least form until the browser's commands are built:
    // picking is given up (the picker level is popped), the others do nothing yet.
    void cancelPicking();
    void addSheet() {}
    void editServices() {}
    void hideBackButton(bool hide);
    bool hideRootBackButton() const;
    bool hideBackButtonPermanently() const { return false; }
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) override;

    // ---- opening (until the editors are reached from here: the item is loaded and kept as opened)
    // The tablet's browser opens documents in the detail pane instead.
    virtual void editSheet(ZozuraVerazEzazed* item);
    virtual void viewSheet(ZozuraVerazEzazed* item);
    void editOrViewSheet(ZozuraVerazEzazed* item);
    ZozuraVerazEzazed* lastOpenedSheet() const { return m_lastOpened.get(); }
    bool lastOpenedForEditing() const { return m_lastOpenedForEditing; }

    // ---- kinds (RootViewController_Kinds.cpp)
    static Ref<String> descriptionOfFileType(const String* filename);
    // The image's name.
    static Ref<String> imageFromFilename(const String* filename);
    static bool canOpenDocumentPathForEditing(const String* path) { return IsEditableDocumentPath(path); }
    static bool canOpenDocumentTypeForEditing(const ZozuraVerazEzazed* item);
    static bool canOpenDocumentTypeForViewing(const ZozuraVerazEzazed* item);
    static bool isMovieFile(const String* path);
    // An extension (without the dot) that makes a directory count as a file.
    static bool IsDocumentExtension(std::u16string_view extension);

    // ---- the list (RootViewController_List.cpp)
    int32_t numberOfSectionsInTableView(UITableView* table) override;
    int32_t tableViewNumberOfRowsInSection(UITableView* table, int32_t section) override;
    Ref<String> tableViewTitleForHeaderInSection(UITableView* table, int32_t section) override;
    double tableViewHeightForFooterInSection(UITableView*, int32_t) override { return 1.17549435e-38; }
    Ref<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* table, UIIndexPath indexPath) override;
    void tableViewDidSelectRowAtIndexPath(UITableView* table, UIIndexPath indexPath) override;
    bool tableViewCanMoveRowAtIndexPath(UITableView*, UIIndexPath indexPath) override {
        return m_topLevel && indexPath.section == 1;
    }
    // An account dragged to another section stays in its own.
    UIIndexPath tableViewTargetIndexPathForMoveFromRowAtIndexPathToProposedIndexPath(UITableView*, UIIndexPath from,
                                                                                     UIIndexPath proposed) {
        return proposed.section == from.section ? proposed : from;
    }
    // The accounts' new order is made permanent.
    void tableViewMoveRowAtIndexPath(UITableView* table, UIIndexPath from, UIIndexPath to) override;
    ZozuraVerazEzazed* sheetFromIndexPath(UIIndexPath indexPath);
    void setupGroupContainers();
    const std::vector<Ref<GroupedContainer>>& groupedContainers() const { return m_groupedContainers; }
    bool hasGroupedContainers() const { return m_groupsBuilt; }
    void setupCell(UITableViewCell* cell, const String* name, const String* typeText, const String* sizeText,
                   Ref<UIColor> colour);
    void setupAdditionalCellProperties(UITableViewCell*) {}
    Ref<String> sheetFileSize(const ZozuraVerazEzazed* item, const String* notAvailable);
    static Ref<String> sizeInBytesFromULongLong(uint64_t bytes);
    // The type text of a row: the time with sort type 2, else the kind; the copying text while copied.
    Ref<String> typeTextForItem(const ZozuraVerazEzazed* item);
    // The icon a row shows: the comma-separated and spreadsheet-XML kinds have their own.
    static Ref<String> imageNameForItem(const ZozuraVerazEzazed* item);
    bool cellIsSelected(const ZozuraVerazEzazed* item) const;
    void selectCellAtIndexPath(UIIndexPath indexPath, bool selected);
    void deselectAllCells();
    ZozuraVerazEzazed* findSheetFromFilename(const String* name);
    const std::vector<Ref<ZozuraVerazEzazed>>& selections() const { return m_selections; }

private:
    // The name sort shows the delegate's list as one section.
    bool listsByName() const;

    StorageService* m_service = nullptr;
    bool m_bFirstTimeIn = false;
    bool m_showActivityScreenOnLoad = false;
    bool m_hideBackButtonOnLoad = false;
    std::vector<Ref<ZozuraVerazEzazed>> m_selections;
    bool m_folderPickerMode = false;
    bool m_localFoldersOnly = false;
    bool m_topLevel = false;
    bool m_bPoppingViewController = false;
    std::vector<Ref<GroupedContainer>> m_groupedContainers;
    bool m_groupsBuilt = false;
    bool m_loadFilesNeeded = false;
    bool m_canCreateFiles = true;
    bool m_canCreateFolders = true;
    Ref<String> m_subFolder = String::literal(u"");
    Ref<String> m_parentFolder;
    Ref<CloudBaseItem> m_serviceCookie;
    Ref<ZozuraVerazEzazed> m_lastOpened;
    bool m_lastOpenedForEditing = false;
};

}  // namespace tsr
