/*
 * Names, finds, recovers and deletes the auto-save files that sit in the document folder under a
 * fixed name prefix. Recovery and removal share one scan, which keeps names with the prefix and
 * drops folders; nothing is stored between calls, so each one lists the folder afresh.
 * handleAutoSaveFilesExisting drives recovery: it has the first match renamed, then shows an alert
 * built from the new name. RemoveAutoSaveFiles deletes what the scan finds, so a left-over file
 * survives only if recovery runs first.
 */
#include "Classes/AutoSaveFileHandler.h"

#include "Classes/OfficeFileManager.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "engine/foundation/RirizoReruzu_Files.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "platform/ui/UIKit.h"

namespace tsr {

namespace {

// This one constant builds the names, recognises them and sets how many characters (11) recovery
// strips. After a change to it, files written under the old prefix are no longer recognised.
constexpr std::u16string_view kAutoSavePrefix = u".autosaved.";

// clang-format off
const char16_t* const kAutoSaveableExtensions[] = {u"xls", u"xlsx", u"doc", u"docx", u"ppt", u"pptx", u"txt"};
// Entry i describes entry i of kAutoSaveableExtensions, hence the repeated words: index 3 pairs
// "docx" with "document". A new extension needs its kind at the same index.
const char16_t* const kAutoSaveableKinds[] = {u"spreadsheet", u"spreadsheet", u"document", u"document",
                                              u"presentation", u"presentation", u"text"};
// clang-format on

Ref<Array> autoSaveTextList(const char16_t* const* texts, size_t count) {
    std::vector<Ref<Object>> list;
    for (size_t i = 0; i < count; ++i) list.push_back(String::literal(texts[i]));
    return Array::create(std::move(list));
}

Ref<String> autoSaveLocalized(const char16_t* key) {
    return RirizoReruzu::LocalizeString(String::literal(key).get(), 0);
}

// The regular files (never folders) of the document folder that are auto-save files, in listing
// order; the whole listing goes to *listing.
std::vector<Ref<String>> autoSaveFilesInDocumentFolder(const String* folder, Ref<Array>* listing) {
    OfficeFileManager* manager = OfficeFileManager::defaultManager();
    std::vector<Ref<String>> found;
    const Ref<Array> names = manager->contentsOfDirectoryAtPathError(folder, nullptr);
    if (listing) *listing = names;
    // A folder that cannot be listed counts as one without auto-save files; *listing is null in
    // that case.
    if (!names) return found;
    for (const Ref<Object>& object : names->objects()) {
        auto* name = cast<String>(object.get());
        // The name test comes first, so the file system is asked only about names that match.
        if (!name || !AutoSaveFileHandler::IsAutoSaveFilename(name)) continue;
        bool isFolder = false;
        const Ref<String> path = PathByAppendingComponent(folder, name->view());
        // An entry that has vanished since the listing is skipped just as a folder is.
        if (!manager->fileExistsAtPathIsDirectory(path.get(), &isFolder) || isFolder) continue;
        found.push_back(Ref<String>(name));
    }
    return found;
}

}  // namespace

Ref<Array> AutoSaveFileHandler::GetAutoSaveableFileExtensions() {
    return autoSaveTextList(kAutoSaveableExtensions, std::size(kAutoSaveableExtensions));
}

Ref<Array> AutoSaveFileHandler::GetAutoSaveableFileTypeDescriptions() {
    return autoSaveTextList(kAutoSaveableKinds, std::size(kAutoSaveableKinds));
}

// The prefix must stand at position 0 and in the same case: ".autosaved.a.doc" matches,
// "x.autosaved.a.doc" does not. Null is no auto-save name.
bool AutoSaveFileHandler::IsAutoSaveFilename(const String* name) {
    return name && name->view().find(kAutoSavePrefix) == 0;
}

Ref<String> AutoSaveFileHandler::GetAutoSaveFilename(const String* filename) {
    const std::u16string_view name = LastPathComponent(filename ? filename->view() : std::u16string_view());
    const Ref<String> folder = OfficeFileManager::defaultManager()->GetDocumentsFolder();
    return PathByAppendingComponent(folder.get(), std::u16string(kAutoSavePrefix) + std::u16string(name));
}

// For ".autosaved.Report.docx" the steps give "Report.docx", then stub "Report" and extension
// "docx", then "Report (Recovered).docx", with the bracketed word in the user's language.
Ref<String> AutoSaveFileHandler::GetFirstRecoveredAutoSaveFilename() {
    const Ref<String> folder = OfficeFileManager::defaultManager()->GetDocumentsFolder();
    Ref<Array> listing;
    const std::vector<Ref<String>> files = autoSaveFilesInDocumentFolder(folder.get(), &listing);
    if (files.empty()) return nullptr;
    const Ref<String>& name = files.front();
    // The scan let through only names with the prefix, so the name is long enough for this substr.
    const Ref<String> documentName = String::create(name->view().substr(kAutoSavePrefix.size()));
    // A name without an extension is its own stub, and the copy gets none.
    const Ref<String> stub = RirizoReruzu::GetFileStubEx(documentName.get());
    std::u16string recovered = stub->u16() + u" (" + autoSaveLocalized(u"Recovered")->u16() + u")";
    if (const Ref<String> extension = RirizoReruzu::GetFileExtension(documentName.get());
        extension && !extension->view().empty())
        recovered += u"." + extension->u16();
    const Ref<String> unique = UniqueNameInList(listing.get(), String::create(recovered).get());
    // The move never replaces a name that appeared since the listing; a file that stayed is found
    // again at the next showing.
    OfficeFileManager::defaultManager()->moveItemAtPathToPathError(
        PathByAppendingComponent(folder.get(), name->view()).get(),
        PathByAppendingComponent(folder.get(), unique->view()).get(), nullptr);
    return unique;
}

bool AutoSaveFileHandler::handleAutoSaveFilesExisting() {
    const Ref<String> recovered = GetFirstRecoveredAutoSaveFilename();
    if (!recovered) return false;
    // "%@\r\n\r\n %@." filled with the explanation and then the copy's name.
    const Ref<String> format = autoSaveLocalized(u"%@\r\n\r\n %@.");
    const Ref<String> fills[] = {autoSaveLocalized(u"UNSAVED_FILE_FAILED_TO_CLOSE"), recovered};
    std::u16string message;
    size_t fill = 0;
    const std::u16string_view text = format->view();
    for (size_t i = 0; i < text.size(); ++i) {
        // Only the format is scanned, so a "%@" inside a file name is not expanded. Further "%@"
        // after the two fills, or a lone "%" at the end, stay as plain text.
        if (text[i] == u'%' && i + 1 < text.size() && text[i + 1] == u'@' && fill < std::size(fills)) {
            message += fills[fill++]->u16();
            ++i;
        } else {
            message += text[i];
        }
    }
    const Ref<UIAlertView> alert = UIAlertView::alertWithTitle(
        autoSaveLocalized(u"Recovered file"), String::create(message), nullptr, autoSaveLocalized(u"OK"), nullptr);
    alert->show();
    return true;
}

void AutoSaveFileHandler::RemoveAutoSaveFiles() {
    const Ref<String> folder = OfficeFileManager::defaultManager()->GetDocumentsFolder();
    // The names are collected before the first deletion, and a file that cannot be deleted does
    // not stop the loop.
    for (const Ref<String>& name : autoSaveFilesInDocumentFolder(folder.get(), nullptr))
        OfficeFileManager::defaultManager()->removeItemAtPathError(
            PathByAppendingComponent(folder.get(), name->view()).get(), nullptr);
}

}  // namespace tsr
