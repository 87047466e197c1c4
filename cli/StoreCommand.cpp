#include "cli/StoreCommand.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Classes/OfficeFileManager.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "app/wordprocessor/Document.h"
#include "cli/PasswordSource.h"
#include "cli/TessaryCommands.h"
#include "engine/formats/docx/DOCXPlainText.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/spreadsheet/Workbook.h"
#include "platform/foundation/Number.h"
#include "platform/store/PlatformFileManager.h"

namespace tsr::StoreCommand {

namespace {

using TessaryCommands::kExitFailure;
using TessaryCommands::kExitSuccess;
using TessaryCommands::kExitUsage;

constexpr int kStorePromptAttempts = 3;

int storeFail(const std::string& subject, const std::string& cause) {
    std::fprintf(stderr, "tessary: %s: %s\n", subject.c_str(), cause.c_str());
    return kExitFailure;
}

// The version files ("._N_name") and auto-save files (".autosaved.name") the list never shows
// begin with a dot, as every other hidden name does.
bool isHiddenStoreName(const std::string& name) { return !name.empty() && name.front() == '.'; }

const char* documentTypeWord(int32_t documentType) {
    switch (documentType) {
        case DocumentTypeWordProcessing: return "word-processing";
        case DocumentTypeSpreadsheet: return "spreadsheet";
        case DocumentTypePresentation: return "presentation";
        case DocumentTypeNotebook: return "notebook";
        default: return "unknown";
    }
}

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
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

// A name as one field of a line: the characters that would end the field or the line, and the
// backslash that marks them, are written as escapes.
std::string storeFieldText(const std::string& text) {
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
    if (!date) return "-";
    const std::time_t seconds = static_cast<std::time_t>(date->timeIntervalSince1970());
    std::tm fields{};
    gmtime_r(&seconds, &fields);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &fields);
    return buffer;
}

// The item the file list makes for an entry of the document folder.
Ref<ZozuraVerazEzazed> makeStoreItem(const std::string& folder, const std::string& entry) {
    const std::string path = folder + "/" + entry;
    Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
    bool isDirectory = false;
    OfficeFileManager* manager = OfficeFileManager::defaultManager();
    const Ref<String> enginePath = String::fromUTF8(path);
    manager->fileExistsAtPathIsDirectory(enginePath.get(), &isDirectory);
    item->setIsFolder(isDirectory);
    const std::string extension = storeNameExtension(entry);
    item->setName(String::fromUTF8(
        isDirectory || extension.empty() ? entry : entry.substr(0, entry.size() - extension.size() - 1)));
    item->setSandboxFilename(enginePath.get());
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
    if (commandLine.home) {
        std::error_code error;
        if (!std::filesystem::is_directory(*commandLine.home, error)) {
            storeFail(*commandLine.home, "not a folder");
            return std::nullopt;
        }
        ::setenv("TESSARY_HOME", commandLine.home->c_str(), 1);
    }
    std::string folder = OfficeFileManager::defaultManager()->GetDocumentsFolder()->toUTF8();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        storeFail(folder, "no document folder (give the application's home with --home DIR)");
        return std::nullopt;
    }
    return folder;
}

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
    if (!names) return storeFail(*folder, "cannot be read" + (reason ? " (" + reason->toUTF8() + ")" : std::string()));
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
    const bool bySize = order == "size";
    std::stable_sort(items.begin(), items.end(), [bySize](const auto& a, const auto& b) {
        return (bySize ? a->compareBySize(b.get()) : a->compareByModifiedTime(b.get())) < 0;
    });
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        const ZozuraVerazEzazed* item = items[i].get();
        const int32_t fileType = item->isFolder() ? FileTypeUnknown : item->fileType();
        const std::string mime = ZozuraVerazEzazed::mimeTypeFromFileType(fileType)->toUTF8();
        const std::string extension =
            item->isFolder()
                ? std::string()
                : storeNameExtension(std::filesystem::path(item->filename()->toUTF8()).filename().string());
        out += storeFieldText(item->name()->toUTF8());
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
        if (out.size() > 65536 || i + 1 == items.size()) {
            if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size())
                return storeFail("standard output", "write failed");
            out.clear();
        }
    }
    return std::fflush(stdout) == 0 ? kExitSuccess : storeFail("standard output", "write failed");
}

// The document folder's own entry for a name, or nothing (with a message) when the name leads
// anywhere else: up and out, to an absolute place, or through a link that points outside.
std::optional<std::string> storeEntryPath(const std::string& folder, const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path given(name);
    if (name.empty() || given.is_absolute()) {
        storeFail(name, "not a name in the document folder (" + folder + ")");
        return std::nullopt;
    }
    for (const fs::path& part : given) {
        if (part == "..") {
            storeFail(name, "not a name in the document folder (" + folder + "): it leads out of it");
            return std::nullopt;
        }
    }
    std::error_code error;
    const fs::path root = fs::canonical(folder, error);
    if (error) {
        storeFail(folder, "cannot be read");
        return std::nullopt;
    }
    const fs::path target = fs::weakly_canonical(root / given, error);
    if (error) {
        storeFail(name, "cannot be read");
        return std::nullopt;
    }
    const auto [rootEnd, targetAt] = std::mismatch(root.begin(), root.end(), target.begin(), target.end());
    if (rootEnd != root.end() || target == root) {
        storeFail(name, "not a name in the document folder (" + folder + "): a link leads out of it");
        return std::nullopt;
    }
    if (!fs::exists(target, error)) {
        storeFail(name, "not found in the document folder (" + folder + ")");
        return std::nullopt;
    }
    return (root / given).string();
}

std::string storeCountText(uint32_t count, const char* noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

void printLoadedStoreDocument(Object* document) {
    std::string what;
    if (auto* workbook = cast<Workbook>(document)) {
        what = "workbook, " + storeCountText(workbook->GetWorksheetCount(), "sheet");
    } else if (auto* rich = cast<Document1>(document)) {
        const DOCXPlainText::BodyText body = DOCXPlainText::GetBodyText(rich, DOCXPlainText::BodyTextPurpose::Counting);
        what = "word-processing document, " + storeCountText(body.counts.paragraphs, "paragraph");
    } else if (auto* light = cast<Document>(document)) {
        what = "text document, " + storeCountText(light->objects() ? light->objects()->count() : 0, "paragraph");
    } else if (auto* presentation = cast<PresentationDocument>(document)) {
        what = "presentation, " + storeCountText(presentation->GetSlideCount(), "slide");
    }
    std::printf("loaded: %s\n", what.c_str());
}

int runStoreInfo(const CommandLine& commandLine) {
    const std::optional<std::string> folder = storeDocumentFolder(commandLine);
    if (!folder) return kExitFailure;
    const std::string& name = commandLine.operands[1];
    const std::optional<std::string> path = storeEntryPath(*folder, name);
    if (!path) return kExitFailure;
    const std::filesystem::path entry(*path);
    const Ref<ZozuraVerazEzazed> item = makeStoreItem(entry.parent_path().string(), entry.filename().string());
    if (item->isFolder()) return storeFail(name, "a folder, not a document");
    const int32_t fileType = item->fileType();
    const std::string mime = ZozuraVerazEzazed::mimeTypeFromFileType(fileType)->toUTF8();
    std::printf("file type: %d %s\ndocument type: %d %s\nMIME type: %s\n", fileType, fileTypeWord(fileType),
                item->documentType(), documentTypeWord(item->documentType()), mime.empty() ? "-" : mime.c_str());
    std::fflush(stdout);

    PasswordSource source(commandLine);
    std::optional<std::string> password;
    std::string reason;
    if (!source.Given(password, reason)) return storeFail(name, reason);
    const bool given = password.has_value();
    if (given) item->setPassword(String::fromUTF8(*password));
    bool asynchronous = false, requiresPassword = false;
    bool loaded = item->load(true, &asynchronous, &requiresPassword);
    int prompts = 0;
    while (!loaded && requiresPassword && !given && PasswordSource::CanPrompt() && prompts < kStorePromptAttempts) {
        password = PasswordSource::Prompt(name, prompts > 0);
        ++prompts;
        if (!password) break;
        item->setPassword(String::fromUTF8(*password));
        PasswordSource::Wipe(*password);
        loaded = item->load(true, &asynchronous, &requiresPassword);
    }
    if (password) PasswordSource::Wipe(*password);
    if (loaded && item->workbook()) {
        printLoadedStoreDocument(item->workbook());
        item->unLoad();
        return kExitSuccess;
    }
    if (requiresPassword) {
        std::printf("loaded: no, password-protected\n");
        return storeFail(name, given || prompts > 0 ? "wrong password"
                                                    : "password needed (give it with --password-file F, "
                                                      "TESSARY_PASSWORD or at the prompt on a terminal)");
    }
    std::printf("loaded: no\n");
    if (item->documentType() == DocumentTypeUnknown || fileType == FileTypeONE || fileType == FileTypeXML)
        return storeFail(name, std::string("unsupported: the store opens no ") + fileTypeWord(fileType) +
                                   (fileType == FileTypeUnknown ? " kind of file" : " files"));
    return storeFail(name, "damaged or not a " + std::string(fileTypeWord(fileType)) + " file");
}

}  // namespace

int Run(const CommandLine& commandLine) {
    const std::string& action = commandLine.operands.front();
    if (action == "list") return runStoreList(commandLine);
    if (action == "info") return runStoreInfo(commandLine);
    std::fprintf(stderr, "tessary: store needs list or info, not '%s'\n", action.c_str());
    return kExitUsage;
}

}  // namespace tsr::StoreCommand
