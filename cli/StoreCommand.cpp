/*
 * Runs the store actions of the command line on the application's own document folder. Run picks
 * the action by the first operand, and each action settles the folder before it touches a file,
 * because that step may set TESSARY_HOME and create the folder. Actions on one document then check
 * that its name stays inside the folder, build the item the file list would make for it, and load,
 * save or show it through the application's own classes. Versions and reverting go through the
 * versions screen itself, driven without a user. Results are printed on standard output and every
 * path answers an exit status.
 */
#include "cli/StoreCommand.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Classes/AutoSaveFileHandler.h"
#include "Classes/BuildConfiguration.h"
#include "Classes/EditFileVersionsViewController.h"
#include "Classes/OfficeFileManager.h"
#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "app/wordprocessor/light/Document.h"
#include "cli/PasswordSource.h"
#include "cli/TessaryCommands.h"
#include "engine/formats/docx/DOCXPlainText.h"
#include "engine/foundation/FileOutputStream.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/spreadsheet/Workbook.h"
#include "platform/foundation/Number.h"
#include "platform/store/PlatformFileManager.h"
#include "platform/ui/UIKit.h"

namespace tsr::StoreCommand {

namespace {

using TessaryCommands::Fail;
using TessaryCommands::kExitFailure;
using TessaryCommands::kExitSuccess;
using TessaryCommands::kExitUsage;

// Limits only the prompts in loadStoreItem. A password given beforehand is tried once and never
// leads to a prompt.
constexpr int kStorePromptAttempts = 3;

// The version files ("._N_name") and auto-save files (".autosaved.name") the list never shows
// begin with a dot, as every other hidden name does.
bool isHiddenStoreName(const std::string& name) { return !name.empty() && name.front() == '.'; }

// The word is the second field of a store list line and is also printed by store info, so scripts
// may depend on it. A value outside the cases becomes "unknown", so the result is never null.
const char* documentTypeWord(int32_t documentType) {
    switch (documentType) {
        case DocumentTypeWordProcessing: return "word-processing";
        case DocumentTypeSpreadsheet: return "spreadsheet";
        case DocumentTypePresentation: return "presentation";
        case DocumentTypeNotebook: return "notebook";
        default: return "unknown";
    }
}

// Names the format in store info and in the load failure messages. It covers formats the store can
// name but not open, such as ONE and XML, which storeLoadFailure sorts out.
const char* fileTypeWord(int32_t fileType) {
    switch (fileType) {
        case FileTypeXLS: return "XLS";
        case FileTypeXML: return "XML";
        case FileTypeCSV: return "CSV";
        case FileTypeDOC: return "DOC";
        case FileTypeTXT: return "TXT";
        case FileTypePPT: return "PPT";
        case FileTypePDF: return "PDF";
        case FileTypeONE: return "ONE";
        case FileTypeDOCX: return "DOCX";
        case FileTypePPTX: return "PPTX";
        case FileTypeXLSX: return "XLSX";
        default: return "unknown";
    }
}

// The text after the last dot of a file name; empty without one.
std::string storeNameExtension(const std::string& name) {
    // Only the last dot counts: "a.tar.gz" gives "gz". A name that ends in a dot gives an empty
    // text, since substr accepts a start equal to the length.
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

// A name as one field of a line: the characters that would end the field or the line, and the
// backslash that marks them, are written as escapes.
std::string storeFieldText(const std::string& text) {
    // Working byte by byte does not split UTF-8 characters, whose multi-byte sequences hold no
    // ASCII values. Because the backslash is escaped too, the original can be recovered: a tab
    // becomes backslash and t, while a real backslash followed by t becomes two backslashes and t.
    std::string field;
    field.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '\\': field += "\\\\"; break;
            case '\t': field += "\\t"; break;
            case '\n': field += "\\n"; break;
            case '\r': field += "\\r"; break;
            default: field += c;
        }
    }
    return field;
}

std::string storeTimeText(const Date* date) {
    // A missing time still fills its field, so a list line keeps its six fields.
    if (!date) return "-";
    // Fractions of a second are dropped by the cast.
    const std::time_t seconds = static_cast<std::time_t>(date->timeIntervalSince1970());
    std::tm fields{};
    // UTC, so that the Z in the text is true and the output does not change with the machine's
    // time zone.
    gmtime_r(&seconds, &fields);
    // A four-digit year needs 20 characters and the terminator, well within the 32.
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &fields);
    return buffer;
}

// The item the file list makes for an entry of the document folder.
Ref<ZozuraVerazEzazed> makeStoreItem(const std::string& folder, const std::string& entry) {
    // The entry must be a bare file name: the extension is cut from it by its last dot, so a
    // folder part with a dot in it would be split in the wrong place.
    const std::string path = folder + "/" + entry;
    Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
    // Starts as false and the answer about existence is not used, so an entry that is not reported
    // as a directory is treated as a document.
    bool isDirectory = false;
    OfficeFileManager* manager = OfficeFileManager::defaultManager();
    const Ref<String> enginePath = String::fromUTF8(path);
    manager->fileExistsAtPathIsDirectory(enginePath.get(), &isDirectory);
    item->setIsFolder(isDirectory);
    const std::string extension = storeNameExtension(entry);
    // The shown name loses its extension: "report.docx" has 11 characters, less 4 and the dot
    // leaves the 6 of "report". A folder keeps its whole name, so "v1.2" stays as it is, and so
    // does a file name without an extension or with only a trailing dot.
    item->setName(String::fromUTF8(
        isDirectory || extension.empty() ? entry : entry.substr(0, entry.size() - extension.size() - 1)));
    // The full path is kept apart from the shown name, which no longer has the extension.
    item->setSandboxFilename(enginePath.get());
    // When the attributes, or one of the two values, cannot be had, that field of the item is left
    // as it was made; a null time is later printed as "-".
    if (const Ref<Dictionary> attributes = manager->fileAttributesAtPathTraverseLink(enginePath.get(), true)) {
        if (auto* size = cast<Number>(attributes->objectForKey(String::literal(platformstore::kFileSizeKey).get())))
            item->setFileSize(static_cast<uint64_t>(size->longLongValue()));
        if (auto* date =
                cast<Date>(attributes->objectForKey(String::literal(platformstore::kFileModificationDateKey).get())))
            item->setModifiedTime(Ref<Date>(date));
    }
    return item;
}

// The document folder, after --home; nothing (with a message) when there is none to read.
std::optional<std::string> storeDocumentFolder(const CommandLine& commandLine) {
    // The folder must already exist, since only the document folder below it is made on demand.
    // The variable is set before the file manager is asked for its folder, and stays set for the
    // rest of the process.
    if (commandLine.home) {
        std::error_code error;
        if (!std::filesystem::is_directory(*commandLine.home, error)) {
            Fail(*commandLine.home, "not a folder");
            return std::nullopt;
        }
        ::setenv("TESSARY_HOME", commandLine.home->c_str(), 1);
    }
    // Paths are built as folder + "/" + entry, so trailing slashes are removed: "/a/b//" becomes
    // "/a/b". The size test keeps a lone "/" from becoming empty.
    std::string folder = OfficeFileManager::defaultManager()->GetDocumentsFolder()->toUTF8();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // A home the application never ran in has no document folder yet: it is made on first use,
    // as the application makes it.
    std::error_code error;
    // The error of the creation is not looked at; the test that follows decides. A folder that
    // another process made in the meantime therefore counts as success.
    if (!std::filesystem::is_directory(folder, error)) std::filesystem::create_directories(folder, error);
    if (!std::filesystem::is_directory(folder, error)) {
        Fail(folder, "no document folder, and none can be made (give the application's home with --home DIR)");
        return std::nullopt;
    }
    return folder;
}

// Prints one line per visible entry with six tab-separated fields: file name, document type,
// extension, MIME type, size in bytes and modification time. The order is checked first, so a
// wrong --sort is a usage error before any folder is made.
int runStoreList(const CommandLine& commandLine) {
    const std::string order = commandLine.sort.value_or("time");
    if (order != "size" && order != "time") {
        std::fprintf(stderr, "tessary: --sort needs size or time, not '%s'\n", order.c_str());
        return kExitUsage;
    }
    const std::optional<std::string> folder = storeDocumentFolder(commandLine);
    if (!folder) return kExitFailure;
    Ref<String> reason;
    const Ref<Array> names =
        OfficeFileManager::defaultManager()->contentsOfDirectoryAtPathError(String::fromUTF8(*folder).get(), &reason);
    // A null array means the folder could not be read, and is kept apart from an empty one, which
    // prints nothing and succeeds.
    if (!names) return Fail(*folder, "cannot be read" + (reason ? " (" + reason->toUTF8() + ")" : std::string()));
    std::vector<std::string> entries;
    for (const Ref<Object>& object : names->objects()) {
        const auto* name = cast<String>(object.get());
        if (name && !isHiddenStoreName(name->toUTF8())) entries.push_back(name->toUTF8());
    }
    // Equal items keep the order of their names, so the listing does not depend on the folder's.
    std::sort(entries.begin(), entries.end());
    std::vector<Ref<ZozuraVerazEzazed>> items;
    items.reserve(entries.size());
    for (const std::string& entry : entries) items.push_back(makeStoreItem(*folder, entry));
    // The application's list order: 3 by size, 2 by modification time.
    SortDocumentItems(items, order == "size" ? 3 : 2);
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        const ZozuraVerazEzazed* item = items[i].get();
        // A folder is given no file type from its name, so a folder called "old.docx" is listed as
        // a folder and not as a word-processing file.
        const int32_t fileType = item->isFolder() ? FileTypeUnknown : item->fileType();
        const std::string mime = ZozuraVerazEzazed::mimeTypeFromFileType(fileType)->toUTF8();
        // Taken again from the full file name, because the item's own name had its extension
        // removed in makeStoreItem.
        const std::string extension =
            item->isFolder()
                ? std::string()
                : storeNameExtension(std::filesystem::path(item->filename()->toUTF8()).filename().string());
        // The file name, as store info and the other commands take it.
        out += storeFieldText(std::filesystem::path(item->filename()->toUTF8()).filename().string());
        out += '\t';
        out += item->isFolder() ? "folder" : documentTypeWord(ZozuraVerazEzazed::documentTypeFromFileType(fileType));
        out += '\t';
        out += extension.empty() ? "-" : storeFieldText(extension);
        out += '\t';
        out += mime.empty() ? "-" : mime;
        out += '\t';
        out += std::to_string(item->fileSize());
        out += '\t';
        out += storeTimeText(item->modifiedTime());
        out += '\n';
        // Output is gathered and written once it passes 65,536 bytes, and after the last item, so
        // a large folder does not build one huge string. The last-item test is what writes the
        // remainder.
        if (out.size() > 65536 || i + 1 == items.size()) {
            if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size())
                return Fail("standard output", "write failed");
            out.clear();
        }
    }
    // Writes may sit in the stream's buffer, so a full disk can show only at the flush. Without
    // this check a cut-off listing could end with a success status.
    return std::fflush(stdout) == 0 ? kExitSuccess : Fail("standard output", "write failed");
}

// The document folder's own entry for a name, or nothing (with a message) when the name leads
// anywhere else: up and out, to an absolute place, or through a link that points outside.
std::optional<std::string> storeEntryPath(const std::string& folder, const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path given(name);
    // An absolute name has to be refused before it is joined: the path operator / drops its left
    // side when the right side is absolute, so the folder would vanish from the result.
    if (name.empty() || given.is_absolute()) {
        Fail(name, "not a name in the document folder (" + folder + ")");
        return std::nullopt;
    }
    // Whole parts are compared, so "a..b" is accepted, while "sub/../x" is refused even though it
    // would end up inside the folder.
    for (const fs::path& part : given) {
        if (part == "..") {
            Fail(name, "not a name in the document folder (" + folder + "): it leads out of it");
            return std::nullopt;
        }
    }
    std::error_code error;
    // The folder may itself be reached through a link, so it is resolved as well; otherwise the
    // comparison below would set a resolved path against an unresolved one.
    const fs::path root = fs::canonical(folder, error);
    if (error) {
        Fail(folder, "cannot be read");
        return std::nullopt;
    }
    // The weak form resolves as much of the path as exists, so a missing file is no error here and
    // gets its own "not found" message further down.
    const fs::path target = fs::weakly_canonical(root / given, error);
    if (error) {
        Fail(name, "cannot be read");
        return std::nullopt;
    }
    // Compared part by part and not as text: with the folder /a/docs, the target /a/docs2/x
    // differs at "docs2" and is refused, though its text begins with "/a/docs". The target is
    // inside only if every part of the root was matched. A name such as "." resolves to the folder
    // itself and is refused too.
    const auto [rootEnd, targetAt] = std::mismatch(root.begin(), root.end(), target.begin(), target.end());
    if (rootEnd != root.end() || target == root) {
        Fail(name, "not a name in the document folder (" + folder + "): a link leads out of it");
        return std::nullopt;
    }
    // An error while looking counts as not existing, since the error_code form answers false then.
    if (!fs::exists(target, error)) {
        Fail(name, "not found in the document folder (" + folder + ")");
        return std::nullopt;
    }
    // The unresolved path is answered, so an entry that is a link inside the folder keeps the name
    // and extension the user gave instead of those of its target.
    return (root / given).string();
}

// Only a count of one takes the bare noun: "1 slide", but "0 slides" and "2 slides". The noun must
// form its plural with s.
std::string storeCountText(uint32_t count, const char* noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// The kind is found from the class of the loaded object, not from the file type, so the line tells
// what was actually opened.
void printLoadedStoreDocument(Object* document) {
    std::string what;
    if (auto* workbook = cast<Workbook>(document)) {
        what = "workbook, " + storeCountText(workbook->GetWorksheetCount(), "sheet");
    } else if (auto* rich = cast<Document1>(document)) {
        const DOCXPlainText::BodyText body = DOCXPlainText::GetBodyText(rich, DOCXPlainText::BodyTextPurpose::Counting);
        what = "word-processing document, " + storeCountText(body.counts.paragraphs, "paragraph");
    } else if (auto* light = cast<Document>(document)) {
        // A text document without an object array counts as zero paragraphs.
        what = "text document, " + storeCountText(light->objects() ? light->objects()->count() : 0, "paragraph");
    } else if (auto* presentation = cast<PresentationDocument>(document)) {
        what = "presentation, " + storeCountText(presentation->GetSlideCount(), "slide");
    }
    std::printf("loaded: %s\n", what.c_str());
}

// Outcome of loadStoreItem. Callers look at the reason first: when it is set, no load was tried.
// Otherwise loaded tells success, and after a failure the remaining fields let storeLoadFailure
// choose its message.
struct StoreLoad {
    bool loaded = false;
    bool requiresPassword = false;
    // True when a password was had before any prompt. Together with prompts it separates "wrong
    // password" from "password needed".
    bool given = false;
    // Counts each prompt shown, including one that was ended without a password.
    int prompts = 0;
    // Why no password could be had; empty otherwise.
    std::string reason;
};

// Loads the item as an editor does, with the password given or asked for on a terminal.
StoreLoad loadStoreItem(const CommandLine& commandLine, ZozuraVerazEzazed* item, const std::string& name) {
    StoreLoad result;
    PasswordSource source(commandLine);
    std::optional<std::string> password;
    // A password that was named but could not be obtained stops here, with the reason filled in
    // and the item not loaded.
    if (!source.Given(password, result.reason)) return result;
    result.given = password.has_value();
    if (result.given) item->setPassword(String::fromUTF8(*password));
    // Needed as an argument of load; its value is not used.
    bool asynchronous = false;
    result.loaded = item->load(true, &asynchronous, &result.requiresPassword);
    // Asks again only while the file wants a password, none was given beforehand and a terminal is
    // there, so a script never waits at a prompt. With three wrong answers there are four loads:
    // the first without a password and one after each prompt.
    while (!result.loaded && result.requiresPassword && !result.given && PasswordSource::CanPrompt() &&
           result.prompts < kStorePromptAttempts) {
        // The second argument is false for the first prompt and true from the second on, when an
        // earlier answer has already failed.
        password = PasswordSource::Prompt(name, result.prompts > 0);
        ++result.prompts;
        if (!password) break;
        item->setPassword(String::fromUTF8(*password));
        // The text can be wiped before the load because the load takes its password from the item.
        PasswordSource::Wipe(*password);
        result.loaded = item->load(true, &asynchronous, &result.requiresPassword);
    }
    // Reaches the password given beforehand, which the loop does not wipe. For one typed at the
    // prompt this repeats the wipe.
    if (password) PasswordSource::Wipe(*password);
    return result;
}

// Says why an item did not load, on both streams as info always has.
int storeLoadFailure(ZozuraVerazEzazed* item, const std::string& name, const StoreLoad& load) {
    const int32_t fileType = item->fileType();
    // Tested before the other causes, so that a locked file is not reported as damaged or
    // unsupported.
    if (load.requiresPassword) {
        std::printf("loaded: no, password-protected\n");
        return Fail(name, load.given || load.prompts > 0 ? "wrong password"
                                                         : "password needed (give it with --password-file F, "
                                                           "TESSARY_PASSWORD or at the prompt on a terminal)");
    }
    std::printf("loaded: no\n");
    // ONE and XML have a name but are not opened, so they are refused by name: "the store opens no
    // ONE files". An unknown type reads "no unknown kind of file" instead. What passes this test
    // is a format the store does open, so the contents must be at fault.
    if (item->documentType() == DocumentTypeUnknown || fileType == FileTypeONE || fileType == FileTypeXML)
        return Fail(name, std::string("unsupported: the store opens no ") + fileTypeWord(fileType) +
                              (fileType == FileTypeUnknown ? " kind of file" : " files"));
    return Fail(name, "damaged or not a " + std::string(fileTypeWord(fileType)) + " file");
}

// The item of document NAME (the second operand) in the document folder; null, with a message,
// when there is none.
Ref<ZozuraVerazEzazed> storeDocumentItem(const CommandLine& commandLine) {
    // Shared start of info, save, versions and revert. It reads the second operand without
    // checking for it, so the command line must hold a NAME before any of these actions runs.
    const std::optional<std::string> folder = storeDocumentFolder(commandLine);
    if (!folder) return nullptr;
    const std::string& name = commandLine.operands[1];
    const std::optional<std::string> path = storeEntryPath(*folder, name);
    if (!path) return nullptr;
    // The name may lie in a subfolder, so the path is split again: "v1.2/notes" gives the folder
    // ending in "v1.2" and the entry "notes". Unsplit, the text after the last dot would be taken
    // as the extension "2/notes".
    const std::filesystem::path entry(*path);
    Ref<ZozuraVerazEzazed> item = makeStoreItem(entry.parent_path().string(), entry.filename().string());
    if (item->isFolder()) {
        Fail(name, "a folder, not a document");
        return nullptr;
    }
    return item;
}

// The types are printed before the load is tried, so they appear for a locked or damaged file as
// well.
int runStoreInfo(const CommandLine& commandLine) {
    const Ref<ZozuraVerazEzazed> item = storeDocumentItem(commandLine);
    if (!item) return kExitFailure;
    const std::string& name = commandLine.operands[1];
    const int32_t fileType = item->fileType();
    const std::string mime = ZozuraVerazEzazed::mimeTypeFromFileType(fileType)->toUTF8();
    std::printf("file type: %s\ndocument type: %s\nMIME type: %s\n", fileTypeWord(fileType),
                documentTypeWord(item->documentType()), mime.empty() ? "-" : mime.c_str());
    // Brings the lines out before a password prompt or an error message can appear.
    std::fflush(stdout);

    const StoreLoad load = loadStoreItem(commandLine, item.get(), name);
    if (!load.reason.empty()) return Fail(name, load.reason);
    // Despite its name, workbook() answers whichever kind of document was loaded;
    // printLoadedStoreDocument tells the kinds apart.
    if (load.loaded && item->workbook()) {
        printLoadedStoreDocument(item->workbook());
        // Comes after the printing, which still uses the document held by the item.
        item->unLoad();
        return kExitSuccess;
    }
    return storeLoadFailure(item.get(), name, load);
}

int runStoreSave(const CommandLine& commandLine) {
    const Ref<ZozuraVerazEzazed> item = storeDocumentItem(commandLine);
    if (!item) return kExitFailure;
    const std::string& name = commandLine.operands[1];
    const StoreLoad load = loadStoreItem(commandLine, item.get(), name);
    if (!load.reason.empty()) return Fail(name, load.reason);
    if (!load.loaded || !item->workbook()) return storeLoadFailure(item.get(), name, load);
    // Asked before the save, so that it describes the file as it was found. It does not prevent
    // the save and only chooses the message if that fails.
    const bool writable = OfficeFileManager::defaultManager()->isWritableFileAtPath(item->filename());
    const bool saved = item->save();
    // Done before the outcome is examined, so the document is released on failure as well as on
    // success.
    item->unLoad();
    if (!saved)
        return Fail(name, writable ? "not saved: the new file could not be written in its place"
                                   : "not saved: the file is read-only");
    if (!FileVersionsEnabled()) {
        std::printf("saved: %s\n", name.c_str());
        return kExitSuccess;
    }
    if (!item->lastSaveKeptVersion()) {
        // Saved, but the previous content is not among the versions: said, and a failure.
        std::printf("saved: %s (the previous file could not be kept as version 1)\n", name.c_str());
        // Zero means no system error is known, and the text in parentheses is then left out.
        const int failure = FileReplacement::LastFailure();
        return Fail(name, std::string("the previous file was not kept as a version") +
                              (failure != 0 ? std::string(" (") + std::strerror(failure) + ")" : std::string()));
    }
    std::printf("saved: %s (version 1 keeps the previous file)\n", name.c_str());
    return kExitSuccess;
}

// The versions screen of a document, shown on a navigation stack over a stand-in information page.
struct StoreVersionsScreen {
    // Held along with the screen so that the navigation stack lives for as long as a caller works
    // with the screen's table.
    Ref<UINavigationController> navigation;
    Ref<EditFileVersionsViewController> screen;
};

// The document is set before the push loads the view, and the appearing call follows by hand.
// Callers may read the table only after all three steps.
StoreVersionsScreen showStoreVersions(Ref<ZozuraVerazEzazed> item) {
    StoreVersionsScreen shown;
    shown.navigation = make<UINavigationController>(make<UIViewController>());
    shown.screen = make<EditFileVersionsViewController>();
    shown.screen->setSheet(std::move(item));
    shown.navigation->loadAndPushViewController(shown.screen, true);
    shown.screen->viewDidAppear(true);
    return shown;
}

int runStoreVersions(const CommandLine& commandLine) {
    const Ref<ZozuraVerazEzazed> item = storeDocumentItem(commandLine);
    if (!item) return kExitFailure;
    const StoreVersionsScreen shown = showStoreVersions(item);
    UITableView* table = shown.screen->tableView();
    const int32_t rows = table->numberOfRowsInSection(0);
    // Having no versions is not a failure: the notice goes to the error stream, standard output
    // stays empty and the status is success.
    if (rows == 0) std::fprintf(stderr, "tessary: %s: no earlier versions\n", commandLine.operands[1].c_str());
    const Array* versions = shown.screen->versions();
    for (int32_t row = 0; row < rows; ++row) {
        // Every row as the screen fills it, not only those a window would show.
        const Ref<UITableViewCell> cell =
            table->dataSource()->tableViewCellForRowAtIndexPath(table, UIIndexPath{0, row});
        // The size in bytes, as store list gives it, where the screen rounds to kilobytes.
        const auto* version = versions && uint32_t(row) < versions->count()
                                  ? cast<ZozuraVerazEzazed>(versions->objectAtIndex(uint32_t(row)))
                                  : nullptr;
        // Fresh for each row, so a file that could not be measured does not affect the rows after
        // it.
        std::error_code error;
        // On failure file_size answers the largest possible number, so the value may be used only
        // when no error is set.
        const uintmax_t bytes =
            version && version->filename() ? std::filesystem::file_size(version->filename()->toUTF8(), error) : 0;
        // The exact byte count comes first, then the screen's own text, then "-", so the third
        // field is never empty for lack of a version object.
        const std::string size = version && !error            ? std::to_string(bytes)
                                 : cell && cell->detailText() ? cell->detailText()->toUTF8()
                                                              : std::string("-");
        // Rows count from 0 and versions from 1, so the number printed is the one store revert
        // takes. The temporary string behind c_str() lives until printf returns.
        std::printf("%d\t%s\t%s\n", row + 1, cell && cell->text() ? cell->text()->toUTF8().c_str() : "-", size.c_str());
    }
    return std::fflush(stdout) == 0 ? kExitSuccess : Fail("standard output", "write failed");
}

// Reverts by working the versions screen as a user would: select the row, press the button,
// confirm the alert. The number is checked before the folder is touched.
int runStoreRevert(const CommandLine& commandLine) {
    const std::string& number = commandLine.operands[2];
    char* end = nullptr;
    const long chosen = std::strtol(number.c_str(), &end, 10);
    // The whole text must be a number: "2x" stops at the x and is refused. A number too large for
    // long is clamped by strtol to its limit and so fails the range test.
    if (number.empty() || *end != '\0' || chosen < 1 || chosen > 9) {
        std::fprintf(stderr, "tessary: store revert needs a version number from 1 to 9, not '%s'\n", number.c_str());
        return kExitUsage;
    }
    const Ref<ZozuraVerazEzazed> item = storeDocumentItem(commandLine);
    if (!item) return kExitFailure;
    const std::string& name = commandLine.operands[1];
    const StoreVersionsScreen shown = showStoreVersions(item);
    UITableView* table = shown.screen->tableView();
    const int32_t rows = table->numberOfRowsInSection(0);
    if (chosen > rows)
        return Fail(name, rows == 0 ? "no earlier versions"
                                    : "no version " + number + " (" + storeCountText(rows, "version") + ")");
    // Version 3 is row 2. The row has to be selected before the revert button is pressed.
    table->tapRowAtIndexPath(UIIndexPath{0, static_cast<int32_t>(chosen - 1)});
    auto* revert = dynamic_cast<UIButton*>(
        table->tableHeaderView()->viewWithTag(EditFileVersionsViewController::kRevertButtonTag));
    // Throws away alerts left from earlier steps, so that the list taken after the press holds
    // only what the press raised.
    UIAlertView::takeShownAlerts();
    if (!revert || !revert->sendTouchUpInside()) return Fail(name, "cannot be reverted");
    // The command itself is the user's confirmation.
    const std::vector<Ref<UIAlertView>> alerts = UIAlertView::takeShownAlerts();
    if (alerts.empty()) return Fail(name, "cannot be reverted");
    // The table's reload serves as the sign of success, so the count is noted before the alert is
    // answered. If it is 1 now and still 1 after the confirmation, the file was not replaced.
    const int32_t reloads = table->reloadCount();
    // Index 1 is the confirming button, and the last alert is the one raised most recently.
    alerts.back()->dismissWithClickedButtonIndex(1);
    if (table->reloadCount() == reloads) return Fail(name, "not reverted: the file could not be replaced");
    std::printf("reverted: %s to version %ld; the previous content is now version 1\n", name.c_str(), chosen);
    return kExitSuccess;
}

// Every auto-save file the folder holds (".autosaved.NAME", left by an editor that did not close)
// becomes a visible copy, one line each, as the file browser recovers them one a showing.
int runStoreRecover(const CommandLine& commandLine) {
    // Called for its effect as well: the auto-save handler below takes no folder, so --home must
    // be in force before it is used.
    if (!storeDocumentFolder(commandLine)) return kExitFailure;
    int recovered = 0;
    // Bounded: a copy that cannot be made leaves its auto-save file, which would be found again.
    for (int attempt = 0; attempt < 10000; ++attempt) {
        const Ref<String> name = AutoSaveFileHandler::GetFirstRecoveredAutoSaveFilename();
        if (!name) break;
        const std::string copy = name->toUTF8();
        const std::optional<std::string> folder = storeDocumentFolder(commandLine);
        std::error_code error;
        // The handler's name alone is not taken as proof; the copy must be found on disk. The
        // first one missing ends the run with a failure, while lines already printed for earlier
        // copies stand.
        if (!folder || !std::filesystem::exists(*folder + "/" + copy, error))
            return Fail(copy, "an auto-save file could not be recovered");
        std::printf("recovered: %s\n", copy.c_str());
        ++recovered;
    }
    // Nothing to recover is a normal outcome and still answers success.
    if (recovered == 0) std::printf("no auto-save file (.autosaved.NAME) to recover\n");
    return std::fflush(stdout) == 0 ? kExitSuccess : Fail("standard output", "write failed");
}

}  // namespace

// Needs at least one operand, since front() has no meaning on an empty list. Actions match
// exactly, including case, and an unknown one is a usage error that touches no folder.
int Run(const CommandLine& commandLine) {
    const std::string& action = commandLine.operands.front();
    if (action == "list") return runStoreList(commandLine);
    if (action == "info") return runStoreInfo(commandLine);
    if (action == "save") return runStoreSave(commandLine);
    if (action == "versions") return runStoreVersions(commandLine);
    if (action == "revert") return runStoreRevert(commandLine);
    if (action == "recover") return runStoreRecover(commandLine);
    std::fprintf(stderr, "tessary: store needs list, info, save, versions, revert or recover, not '%s'\n",
                 action.c_str());
    return kExitUsage;
}

// Gives other commands the same folder with the same effects: --home is put into the environment,
// and a missing document folder is created.
std::optional<std::string> DocumentFolder(const CommandLine& commandLine) { return storeDocumentFolder(commandLine); }

}  // namespace tsr::StoreCommand
