// The local document list and the operations that change files in the document folder.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "Classes/BuildConfiguration.h"
#include "Classes/OfficeFileManager.h"
#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/UI/FileBrowser/RootViewController.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "CloudSDK/Services/CloudBaseItem.h"
#include "CloudSDK/Services/StorageService.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/foundation/RirizoReruzu_Files.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "platform/foundation/TextServices.h"

namespace tsr {

namespace {

// Looks for the last dot within the last path component, so a dot in a folder's name does not
// count. The result has no dot and is a view into the caller's text: "Budget.final.xls" gives
// "xls", and "notes." gives an empty view.
std::u16string_view fileExtensionOf(std::u16string_view name) {
    const std::u16string_view last = LastPathComponent(name);
    const size_t dot = last.rfind(u'.');
    // A leading dot marks a hidden name, not an extension (".hidden" has none).
    return dot == std::u16string_view::npos || dot == 0 ? std::u16string_view() : last.substr(dot + 1);
}

// "." + the extension of the item's file, or "" when it has none.
Ref<String> dottedExtensionOfItem(const ZozuraVerazEzazed* item) {
    // An item without a filename takes the same way out as a file without an extension. The dot is
    // put back here because DocumentFilePath appends the extension exactly as it gets it.
    const std::u16string_view extension = fileExtensionOf(item->filename() ? item->filename()->view() : u"");
    return extension.empty() ? String::literal(u"") : String::create(u"." + std::u16string(extension));
}

// The one joint of a folder and a name built from a user's or a list's name.
Ref<String> joinDocumentPath(const String* folder, const String* name) {
    // A null name counts as an empty component, which is how a null m_subDir123 comes to mean the
    // top of the document folder.
    return PathByAppendingComponent(folder, name ? name->view() : std::u16string_view());
}

// Plain range test, so digits of other scripts do not count as version numbers.
bool isASCIIDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

// A name has to be one path component. A slash would move the file into another folder, "." and
// ".." name folders, and a NUL would cut the path short once it reaches the C file calls.
bool IsAcceptableDocumentName(const String* name) {
    if (!name || name->length() == 0) return false;
    const std::u16string_view text = name->view();
    if (text == u"." || text == u"..") return false;
    return text.find(u'/') == std::u16string_view::npos && text.find(u'\0') == std::u16string_view::npos;
}

// Here null or empty is accepted and means the document folder itself, so a caller that needs a
// real folder name, such as createFolder, has to test for emptiness as well.
bool IsAcceptableDocumentSubFolder(const String* subFolder) {
    if (!subFolder || subFolder->length() == 0) return true;
    std::u16string_view rest = subFolder->view();
    // A leading slash is refused because the text has to be relative to the document folder.
    // front() may be called since the empty case has already returned.
    if (rest.find(u'\0') != std::u16string_view::npos || rest.front() == u'/') return false;
    // Walks the components from the left. "a/b" checks "a", then "b", and passes; "a//b" fails on
    // the empty middle part and "a/../b" on "..". For "a/" nothing is left after the slash, so one
    // trailing slash passes.
    while (!rest.empty()) {
        const size_t slash = rest.find(u'/');
        const std::u16string_view part = rest.substr(0, slash);
        if (part.empty() || part == u"." || part == u"..") return false;
        if (slash == std::u16string_view::npos) break;
        rest = rest.substr(slash + 1);
    }
    return true;
}

// Recognises "._", one or two digits, "_" and at least one more character: "._1_Budget.xls" and
// "._12_Budget.xls" match, while "._1_" and "._123_Budget.xls" do not.
bool IsDocumentVersionFileName(std::u16string_view name) {
    // The length test comes first so that name[2] and name[3] exist, and the two-digit form asks
    // for more than five characters before name[4] is read.
    if (name.size() <= 4 || !name.starts_with(u"._")) return false;
    if (isASCIIDigit(name[2]) && name[3] == u'_') return true;
    return name.size() > 5 && isASCIIDigit(name[2]) && isASCIIDigit(name[3]) && name[4] == u'_';
}

// Sort type 2 orders by modification time and 3 by size; with another value the items stay in the
// order they came in.
void SortDocumentItems(std::vector<Ref<ZozuraVerazEzazed>>& items, int32_t sortType) {
    if (sortType != 2 && sortType != 3) return;
    const bool bySize = sortType == 3;
    // Items that compare equal keep their incoming order because the sort is stable, so files of
    // the same size do not change places between two reloads of the same listing.
    std::stable_sort(items.begin(), items.end(), [bySize](const auto& a, const auto& b) {
        return (bySize ? a->compareBySize(b.get()) : a->compareByModifiedTime(b.get())) < 0;
    });
}

// Joins current document folder, subfolder, and name plus extension. The extension brings its own
// dot: "Budget" and ".xls" give "Budget.xls". Nothing is validated here, so callers check a user's
// name or subfolder beforehand.
Ref<String> DocumentFilePath(const String* subFolder, const String* name, const String* extension) {
    const Ref<String> folder = joinDocumentPath(CurrentDocumentsFolder().get(), subFolder);
    std::u16string file = name ? name->u16() : std::u16string();
    if (extension) file += extension->view();
    return PathByAppendingComponent(folder.get(), file);
}

// Empties the folder but leaves the folder itself in place. It works on DocumentsFolderPath,
// whereas the listing and path code here uses CurrentDocumentsFolder.
void ClearDocumentsFolder() {
    const Ref<String> folder = DocumentsFolderPath();
    OfficeFileManager* files = OfficeFileManager::defaultManager();
    const Ref<Array> names = files->contentsOfDirectoryAtPathError(folder.get(), nullptr);
    // A folder that cannot be listed is left as it is.
    if (!names) return;
    for (const Ref<Object>& object : names->objects()) {
        auto* name = cast<String>(object.get());
        if (!name) continue;
        const Ref<String> path = joinDocumentPath(folder.get(), name);
        // Reset for each entry, so that a directory seen earlier cannot decide how the next entry
        // is deleted.
        bool isDirectory = false;
        files->fileExistsAtPathIsDirectory(path.get(), &isDirectory);
        if (isDirectory) RirizoReruzu::DeleteFolder(path.get());
        else RirizoReruzu::DeleteFile(path.get());
    }
}

// Empties the existing array instead of replacing it, then fills it again. Until m_authorised is
// set the list stays empty, and the result is true either way, so it says nothing about whether a
// folder could be read.
bool RozadeDirudAzaRazuzedi::reloadData() {
    if (m_spreadSheetList) m_spreadSheetList->removeAllObjects();
    else m_spreadSheetList = MutableArray::create();
    if (m_authorised) loadData();
    return true;
}

// Fills the list that reloadData has just emptied. An early return therefore leaves an empty list,
// not the previous folder's items.
void RozadeDirudAzaRazuzedi::loadData() {
    const Ref<String> documents = CurrentDocumentsFolder();
    if (!EnsureDirectoryExists(documents.get()) || !folderExists(documents.get())) return;
    // The subfolder is checked before it is joined, so the listing cannot climb out of the
    // document folder through "..".
    if (!IsAcceptableDocumentSubFolder(m_subDir123.get())) return;
    const Ref<String> folder = joinDocumentPath(documents.get(), m_subDir123.get());
    // An account's folder is the account's, not one among the documents on this device.
    if (!m_currentService && !folderExists(folder.get())) return;
    // With a service the names are an empty array, not null: addFiles asks the service for its
    // entries itself, and null would end the load at the next test.
    const Ref<Array> names =
        m_currentService ? Array::create()
                         : OfficeFileManager::defaultManager()->contentsOfDirectoryAtPathError(folder.get(), nullptr);
    if (!names) return;
    // Folders first is done with two passes over the same names, one taking folders and one taking
    // the rest. Otherwise a single pass keeps the order of the listing.
    if (getShowFoldersFirst()) {
        addFiles(names.get(), true, true, folder.get());
        addFiles(names.get(), true, false, folder.get());
    } else {
        addFiles(names.get(), false, false, folder.get());
    }
    // Sorting needs typed items, so the list is copied into a vector, sorted there and written
    // back. Other sort types skip the round trip.
    const int32_t sortType = getSortType();
    if (sortType == 2 || sortType == 3) {
        std::vector<Ref<ZozuraVerazEzazed>> items;
        items.reserve(m_spreadSheetList->count());
        for (const Ref<Object>& object : m_spreadSheetList->objects())
            if (auto* item = cast<ZozuraVerazEzazed>(object.get())) items.emplace_back(item);
        SortDocumentItems(items, sortType);
        // The vector's references keep the items alive while the list is empty.
        m_spreadSheetList->removeAllObjects();
        for (Ref<ZozuraVerazEzazed>& item : items) m_spreadSheetList->addObject(std::move(item));
    }
}

// Appends to the list, from the current service if there is one and otherwise from names. The
// folders flag counts for local names only when separate is true.
void RozadeDirudAzaRazuzedi::addFiles(const Array* names, bool separate, bool folders, const String* folderPath) {
    if (!m_spreadSheetList) m_spreadSheetList = MutableArray::create();
    if (m_currentService) {
        // A folders-first load calls this twice. Leaving the folders pass here means the service
        // is asked once and its entries are not listed double; folders and files come together in
        // the other pass.
        if (folders) return;
        const Ref<MutableArray> entries = m_currentService->enumerateFiles(cast<CloudBaseItem>(m_currentFolder.get()));
        if (!entries) return;
        for (const Ref<Object>& object : entries->objects()) {
            auto* entry = cast<CloudBaseItem>(object.get());
            if (!entry) continue;
            Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
            // A missing name becomes an empty string, so the item has a name object in any case.
            item->setName(entry->GetName() ? Ref<String>(entry->GetName()) : String::literal(u""));
            item->setIsFolder(entry->isFolder());
            item->setFilename(Ref<String>(entry->filename()));
            item->setServiceFolder(Ref<Object>(entry->parentFolder()));
            item->setModifiedTime(Ref<Date>(entry->modifiedTime()));
            item->setFileSize(entry->fileSize());
            // The item carries its service entry and the service along, which ties it to the
            // account it was listed from even after m_currentService changes.
            item->setCookie(Ref<CloudBaseItem>(entry));
            item->setService(m_currentService);
            m_spreadSheetList->addObject(item);
        }
        return;
    }
    if (!names) return;
    const bool showHidden = getShowHiddenFiles();
    const Ref<String> documents = CurrentDocumentsFolder();
    // The inbox is where other programs hand files over, which are moved among the documents as
    // they arrive: it is the platform's, not a folder of the person's.
    const Ref<String> inbox = HandedOverInboxFolder();
    std::error_code error;
    // The document folder may itself be reached through a link. Its resolved form is what resolved
    // link targets can be compared with further down.
    const std::filesystem::path root = std::filesystem::weakly_canonical(documents->toUTF8(), error);
    for (const Ref<Object>& object : names->objects()) {
        auto* name = cast<String>(object.get());
        // Names from disk go through the same test as typed ones before they are joined to a path.
        if (!name || !IsAcceptableDocumentName(name)) continue;
        if (!showHidden && isHiddenFile(name)) continue;
        // Kept apart from the hidden-file test, so version files stay out of the list even when
        // hidden files are shown.
        if (IsDocumentVersionFileName(name->view())) continue;
        const Ref<String> path = joinDocumentPath(folderPath, name);
        // Compares whole paths, so a folder called "Inbox" inside a subfolder is still listed.
        if (path->view() == inbox->view()) continue;
        // A link is listed as a file, and only when what it leads to lies inside the document
        // folder: a planted link must not open or list anything outside it.
        struct stat linkInfo {};
        const std::string utf8 = path->toUTF8();
        // lstat describes the link itself, where stat would follow it. An entry that has
        // disappeared since the names were read fails here and is skipped.
        if (::lstat(utf8.c_str(), &linkInfo) != 0) continue;
        bool isDirectory = S_ISDIR(linkInfo.st_mode);
        if (S_ISLNK(linkInfo.st_mode)) {
            const std::filesystem::path target = std::filesystem::weakly_canonical(utf8, error);
            if (error || root.empty()) continue;
            // Compares component by component, not as text. With root /d/docs, the target
            // /d/docs/a.xls uses up the whole root and passes; /d/docs2/a.xls differs at the
            // second name and is skipped, although its text begins with the root's.
            const auto [rootEnd, targetAt] = std::mismatch(root.begin(), root.end(), target.begin(), target.end());
            if (rootEnd != root.end()) continue;
            isDirectory = false;
        }
        const std::u16string_view extension = fileExtensionOf(name->view());
        // A directory with a document extension is grouped with the files in a folders-first list,
        // though setIsFolder below still receives true for it.
        const bool folderProper = isDirectory && !RootViewController::IsDocumentExtension(extension);
        // The two passes ask opposite questions of the same value, so a name is added by exactly
        // one of them as long as the entry does not change in between.
        if (separate && folders != folderProper) continue;
        Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
        // The entry's own attributes (a link's, not its target's), from the one lstat above: as
        // FileModificationDate and FileSizeOfPath answer them, without two more reads an entry.
        item->setModifiedTime(Date::withTimeIntervalSince1970(static_cast<double>(linkInfo.st_mtim.tv_sec) +
                                                              linkInfo.st_mtim.tv_nsec / 1e9));
        item->setFileSize(static_cast<uint64_t>(linkInfo.st_size));
        item->setIsFolder(isDirectory);
        const std::u16string_view whole = name->view();
        // Files are shown without extension: "Budget.xls" has 10 characters, minus 3 and the dot
        // leaves "Budget". Directories keep their full name, and so does "notes.", whose extension
        // is empty.
        item->setName(isDirectory || extension.empty()
                          ? Ref<String>(name)
                          : String::create(whole.substr(0, whole.size() - extension.size() - 1)));
        // The full path keeps the extension that the shown name has lost; dottedExtensionOfItem
        // later gets it back from the item's filename.
        item->setSandboxFilename(path.get());
        m_spreadSheetList->addObject(item);
    }
}

// Dot files and desktop.ini, the latter compared with LocalizedEqual. A null name is not hidden.
bool RozadeDirudAzaRazuzedi::isHiddenFile(const String* name) {
    if (!name) return false;
    return name->hasPrefix(u".") || text::LocalizedEqual(name->view(), u"desktop.ini");
}

int32_t RozadeDirudAzaRazuzedi::getCountOfSpreadSheets() const {
    return m_spreadSheetList ? static_cast<int32_t>(m_spreadSheetList->count()) : 0;
}

// The negative test has to come before the cast to unsigned, which would turn -1 into a very large
// index. The pointer is borrowed from the list, and the next reloadData drops the list's
// reference.
ZozuraVerazEzazed* RozadeDirudAzaRazuzedi::objectInListAtIndex(int32_t index) const {
    if (!m_spreadSheetList || index < 0 || static_cast<uint32_t>(index) >= m_spreadSheetList->count()) return nullptr;
    return cast<ZozuraVerazEzazed>(m_spreadSheetList->objectAtIndex(static_cast<uint32_t>(index)));
}

// The loop does not stop at a match, so if several items have the same path the last one is
// returned. An item without a match gives null.
ZozuraVerazEzazed* RozadeDirudAzaRazuzedi::sheetFromFilename(const String* path) const {
    ZozuraVerazEzazed* found = nullptr;
    if (!m_spreadSheetList) return nullptr;
    for (const Ref<Object>& object : m_spreadSheetList->objects()) {
        auto* item = cast<ZozuraVerazEzazed>(object.get());
        if (item && RirizoReruzu::MatchString(item->filename(), path)) found = item;
    }
    return found;
}

void RozadeDirudAzaRazuzedi::addSpreadSheet(Ref<ZozuraVerazEzazed> item) {
    if (!m_spreadSheetList) m_spreadSheetList = MutableArray::create();
    m_spreadSheetList->addObject(std::move(item));
}

// The file goes first: if that fails, the list and the saved versions are untouched and the item
// stays usable.
bool RozadeDirudAzaRazuzedi::deleteSpreadSheet(ZozuraVerazEzazed* item) {
    if (!item || !item->filename()) return false;
    // The list may hold the last reference. This one keeps the item alive after it is taken off
    // the list, since removeFileVersions is still called on it.
    Ref<ZozuraVerazEzazed> held(item);
    if (!OfficeFileManager::defaultManager()->removeItemAtPathError(item->filename(), nullptr)) return false;
    if (m_spreadSheetList) m_spreadSheetList->removeObjectIdenticalTo(item);
    if (FileVersionsEnabled()) item->removeFileVersions();
    return true;
}

// The new name comes without extension and the file keeps its old one: renaming "Budget.xls" to
// "Plan" gives "Plan.xls". The target lies in the folder now being listed, m_subDir123.
bool RozadeDirudAzaRazuzedi::renameSpreadSheet(ZozuraVerazEzazed* item, const String* newName) {
    if (!item || !item->filename() || !IsAcceptableDocumentName(newName)) return false;
    const Ref<String> extension = dottedExtensionOfItem(item);
    const Ref<String> target = DocumentFilePath(m_subDir123.get(), newName, extension.get());
    OfficeFileManager* files = OfficeFileManager::defaultManager();
    // The platform's move fails onto an existing name; a rename never replaces another file.
    if (files->fileExistsAtPath(target.get())) return false;
    // Held across the move, because the version files are looked up by the old path afterwards.
    const Ref<String> oldPath(item->filename());
    if (!files->moveItemAtPathToPathError(oldPath.get(), target.get(), nullptr)) return false;
    if (FileVersionsEnabled()) item->renameFileVersions(oldPath.get(), target.get());
    // Has to come last: it drops the list's reference to the item, which is not used after this
    // point.
    reloadData();
    return true;
}

// Answers the full path to use in the destination folder, or null when the item has no name or the
// folder is not acceptable. If "Budget.xls" is taken there, the answer ends in "Budget-Copy1.xls",
// or the next free number.
Ref<String> RozadeDirudAzaRazuzedi::filenameForCopyingSpreadsheet(ZozuraVerazEzazed* item, const String* destination) {
    if (!item || !item->name() || !IsAcceptableDocumentSubFolder(destination)) return nullptr;
    const Ref<String> extension = dottedExtensionOfItem(item);
    Ref<String> target = DocumentFilePath(destination, item->name(), extension.get());
    if (OfficeFileManager::defaultManager()->fileExistsAtPath(target.get())) {
        const Ref<String> freeName = getNextCopyFilenameFromName(item->name(), extension.get(), destination);
        target = DocumentFilePath(destination, freeName.get(), extension.get());
    }
    return target;
}

// A name clash in the destination is settled by a copy number, not by failing. The version files
// follow only after the move succeeded. The list is not reloaded here, unlike in
// renameSpreadSheet.
bool RozadeDirudAzaRazuzedi::moveZozuraVerazEzazed(ZozuraVerazEzazed* item, const String* destination) {
    const Ref<String> target = filenameForCopyingSpreadsheet(item, destination);
    if (!target || !item->filename()) return false;
    const Ref<String> oldPath(item->filename());
    if (!OfficeFileManager::defaultManager()->moveItemAtPathToPathError(oldPath.get(), target.get(), nullptr))
        return false;
    if (FileVersionsEnabled()) item->renameFileVersions(oldPath.get(), target.get());
    return true;
}

// Copies the document file alone: its version files stay with the original, and the list is not
// reloaded.
bool RozadeDirudAzaRazuzedi::copySpreadSheetToFolder(ZozuraVerazEzazed* item, const String* destination) {
    const Ref<String> target = filenameForCopyingSpreadsheet(item, destination);
    if (!target || !item->filename()) return false;
    return OfficeFileManager::defaultManager()->copyItemAtPathToPathError(item->filename(), target.get(), nullptr);
}

// Copies into the folder being listed under a name the user gave, with the original's extension.
// The reload makes the copy appear in the list; a failed copy leaves the list as it was.
bool RozadeDirudAzaRazuzedi::copySpreadSheetToFile(ZozuraVerazEzazed* item, const String* newName) {
    if (!item || !item->filename() || !IsAcceptableDocumentName(newName)) return false;
    const Ref<String> extension = dottedExtensionOfItem(item);
    const Ref<String> target = DocumentFilePath(m_subDir123.get(), newName, extension.get());
    if (!OfficeFileManager::defaultManager()->copyItemAtPathToPathError(item->filename(), target.get(), nullptr))
        return false;
    reloadData();
    return true;
}

// Returns a name without folder or extension. With "Budget.xls" and "Budget-Copy1.xls" present,
// number 1 is taken and number 2 gives "Budget-Copy2". The name is tested, not reserved, so a
// caller that must not overwrite has to create the file exclusively, as copyHandedOverFile does.
Ref<String> RozadeDirudAzaRazuzedi::getNextCopyFilenameFromName(const String* name, const String* extension,
                                                                const String* subFolder) {
    OfficeFileManager* files = OfficeFileManager::defaultManager();
    if (!files->fileExistsAtPath(DocumentFilePath(subFolder, name, extension).get()))
        return name ? Ref<String>(const_cast<String*>(name)) : String::literal(u"");
    const std::u16string base = name ? name->u16() : std::u16string();
    // The number is appended to the original base each time, so suffixes do not pile up as
    // "-Copy1-Copy2".
    for (int32_t number = 1;; ++number) {
        std::u16string candidate = base + u"-Copy";
        for (char c : std::to_string(number)) candidate += static_cast<char16_t>(c);
        Ref<String> text = String::create(std::move(candidate));
        if (!files->fileExistsAtPath(DocumentFilePath(subFolder, text.get(), extension).get())) return text;
    }
}

Ref<String> RozadeDirudAzaRazuzedi::fullPathOfFolder(const String* folderName) {
    return joinDocumentPath(CurrentDocumentsFolder().get(), folderName);
}

bool RozadeDirudAzaRazuzedi::createFolder(const String* folderName) {
    // The subfolder test lets an empty name through as the document folder itself, hence the
    // second condition. A nested name such as "a/b" is allowed.
    if (!IsAcceptableDocumentSubFolder(folderName) || RirizoReruzu::IsEmptySafe(folderName)) return false;
    return EnsureDirectoryExists(fullPathOfFolder(folderName).get());
}

// A plain file at the path answers false, and so does a null path.
bool RozadeDirudAzaRazuzedi::folderExists(const String* path) {
    bool isDirectory = false;
    return path && OfficeFileManager::defaultManager()->fileExistsAtPathIsDirectory(path, &isDirectory) && isDirectory;
}

}  // namespace tsr
