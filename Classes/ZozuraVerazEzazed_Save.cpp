// The document item's saving: to the platform wrapper, to in-memory data, to a local file through
// the temporary file, and the numbered versions kept beside a file.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "Classes/BuildConfiguration.h"
#include "Classes/OfficeFileManager.h"
#include "Classes/UI/Analytics.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "app/wordprocessor/light/DOCXCreatorDocumentIterator.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/EngineDocumentConversion.h"
#include "app/wordprocessor/light/PlainTextFiles.h"
#include "engine/formats/doc/DOCReaderWriter.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/formats/ppt/PPTReaderWriter.h"
#include "engine/formats/pptx/PPTXReaderWriter_Presentation.h"
#include "engine/formats/xls/XLSReaderWriter_Write.h"
#include "engine/formats/xlsx/XLSXReaderWriter_EntryPoints.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/FileOutputStream.h"
#include "engine/foundation/OfficeDocument.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/PresentationUIInfo.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentUIInfo.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookUIInfo.h"
#include "exchange/VtDocument.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/TextServices.h"
#include "platform/store/PlatformFileManager.h"

namespace tsr {

namespace {

constexpr uint32_t kItemNewestVersion = 1;
constexpr uint32_t kItemListedVersions = 9;
constexpr uint32_t kItemKeptVersions = 10;

// The stem and extension of a file name, split at its last full stop (none: an empty extension).
std::pair<std::u16string_view, std::u16string_view> itemSplitName(std::u16string_view name) {
    const size_t dot = name.rfind(u'.');
    if (dot == std::u16string_view::npos || dot == 0) return {name, std::u16string_view()};
    return {name.substr(0, dot), name.substr(dot + 1)};
}

bool itemPathExists(const String* path, bool* isFolder = nullptr) {
    bool folder = false;
    const bool exists = OfficeFileManager::defaultManager()->fileExistsAtPathIsDirectory(path, &folder);
    if (isFolder) *isFolder = exists && folder;
    return exists;
}

// The temporary folder, made when missing.
Ref<String> itemTemporaryFolder() {
    const Ref<String> folder = TemporaryFolderPath();
    if (!itemPathExists(folder.get()))
        OfficeFileManager::defaultManager()->createDirectoryAtPathAttributes(folder.get(), nullptr);
    return folder;
}

// Saves and version changes of every thread and process of the user take turns on this lock; it
// lies beside the temporary file that they all share.
std::string itemSaveLockPath() {
    return PathByAppendingComponent(itemTemporaryFolder().get(), u"last_saved.lock")->toUTF8();
}

}  // namespace

Ref<String> ZozuraVerazEzazed::temporarySavePath() {
    return PathByAppendingComponent(TemporaryFolderPath().get(), u"last_saved.tmp");
}

bool ZozuraVerazEzazed::save() {
    m_iLastSaveFailure = 0;
    m_bLastSaveLostVersion = false;
    if (saveThroughSandboxDocument()) return true;

    if (m_dataRef) {
        // The buffer may hold a protected document's only copy: its old bytes are wiped first.
        std::vector<uint8_t>& bytes = m_dataRef->mutableVector();
        std::fill(bytes.begin(), bytes.end(), uint8_t{0});
        const Ref<Data> written = saveWorkbookToDataWithType(m_dataType.get(), false);
        if (written) bytes.assign(written->bytes(), written->bytes() + written->length());
        else bytes.clear();
        if (m_dataType) SendAnalyticsEvent(u"Save"_s.get(), u"Data saved"_s.get(), m_dataType.get(), 0);
        // No data written is a failed save, though the buffer is left empty all the same.
        return written != nullptr;
    }

    const bool saved = saveWorkbookToFilename(m_filename.get(), false);
    if (m_service) m_service->saveFile(m_filename.get(), m_name.get(), m_cookie.get(), m_serviceFolder.get());
    const Ref<String> serviceName = ServiceDisplayName(m_service ? m_service->serviceId() : -1);
    const Ref<String> action = String::create(u"File saved to (" + serviceName->u16() + u")");
    SendAnalyticsEvent(u"Save"_s.get(), action.get(), fileExtensionFromFileType(fileType()).get(), 0);
    return saved;
}

bool ZozuraVerazEzazed::saveWorkbookToFilename(const String* target, bool autosave) {
    m_bLastSaveKeptVersion = false;
    m_iLastSaveFailure = 0;
    m_bLastSaveLostVersion = false;
    m_iLastVersionFailure = 0;
    m_psLastSaveTarget = target ? Ref<String>(const_cast<String*>(target)) : nullptr;
    if (!target || target->view().empty()) return false;
    // The writers say what stopped them through the replacement's failure, which is per thread
    // and kept until the next: one from an earlier write must not be taken for this save's.
    FileReplacement::ClearLastFailure();
    // The writers mark the document clean as they write the temporary file; a save that then
    // fails to put it in place has saved nothing, so the document is marked changed again.
    struct DirtyUnlessSaved {
        OfficeDocument* document;
        bool wasDirty;
        bool saved = false;
        ~DirtyUnlessSaved() {
            if (!saved && wasDirty && !document->IsDirty()) document->SetDirty();
        }
    };
    OfficeDocument* dirtyDocument = cast<OfficeDocument>(m_workbook.get());
    std::optional<DirtyUnlessSaved> keepDirty;
    if (dirtyDocument) keepDirty.emplace(DirtyUnlessSaved{dirtyDocument, dirtyDocument->IsDirty()});
    const Ref<MutableString> errorText = MutableString::create();
    const Ref<ErrorOb> error = make<ErrorOb>();
    OfficeFileManager* manager = OfficeFileManager::defaultManager();
    const Ref<String> temporaryFolder = TemporaryFolderPath();
    if (!itemPathExists(temporaryFolder.get()))
        manager->createDirectoryAtPathAttributes(temporaryFolder.get(), nullptr);
    const Ref<String> temporaryPath = temporarySavePath();

    // Held from the temporary file's write to the replacement: the file name is one for all saves.
    platformstore::ScopedFileLock lock(itemSaveLockPath());
    // The temporary file holds the document in the clear (a protected one's password is in the
    // writer's hands): it is made the owner's only before anything is written to it.
    if (!platformstore::createPrivateFile(temporaryPath->toUTF8())) {
        m_iLastSaveFailure = errno;
        return false;
    }

    String* password = m_password.get();
    Object* loaded = m_workbook.get();
    bool written = false;
    switch (fileType()) {
        case FileTypeXLS:
            if (auto* workbook = cast<Workbook>(loaded))
                written = OfficeFileManager::saveDocumentToXLSFile(
                    workbook, temporaryPath.get(), error.get(),
                    WorkbookUIInfo::infoWithPasswordCleanOnSave(password, !autosave).get());
            break;
        case FileTypeCSV:
            // Comma-separated text holds one sheet: the first.
            if (auto* workbook = cast<Workbook>(loaded))
                written = Workbook::saveDocumentToCSVFile(workbook->FindWorksheetByIndex(0), temporaryPath.get(),
                                                          errorText.get());
            break;
        case FileTypeDOC: {
            const Ref<DocumentUIInfo> info = DocumentUIInfo::infoWithPassword(password, !autosave);
            if (auto* document = cast<Document1>(loaded))
                written =
                    OfficeFileManager::saveDocumentToDocFile(document, temporaryPath.get(), error.get(), info.get());
            else if (auto* light = cast<Document>(loaded))
                written = DOCReaderWriter::saveDocumentToFile(EngineDocumentFromDocument(light).get(),
                                                              temporaryPath.get(), error.get(), info.get());
            break;
        }
        case FileTypeTXT:
            if (auto* light = cast<Document>(loaded))
                written = OfficeFileManager::saveDocumentToTextFile(light, temporaryPath.get(), error.get(), nullptr);
            break;
        case FileTypePPT:
            if (auto* presentation = cast<PresentationDocument>(loaded))
                written = OfficeFileManager::saveDocumentToPPTFile(
                    presentation, temporaryPath.get(), error.get(),
                    PresentationUIInfo::infoWithPassword(password, !autosave).get());
            break;
        case FileTypeDOCX: {
            const Ref<DocumentUIInfo> info = DocumentUIInfo::infoWithPassword(password, !autosave);
            if (auto* document = cast<Document1>(loaded))
                written =
                    OfficeFileManager::saveDocumentToDocXFile(document, temporaryPath.get(), error.get(), info.get());
            else if (auto* light = cast<Document>(loaded)) written = SaveDocumentToDOCXFile(light, temporaryPath.get());
            break;
        }
        case FileTypePPTX:
            if (auto* presentation = cast<PresentationDocument>(loaded))
                written = OfficeFileManager::saveDocumentToPPTXFile(
                    presentation, temporaryPath.get(), error.get(),
                    PresentationUIInfo::infoWithPassword(password, !autosave).get());
            break;
        case FileTypeXLSX:
            if (auto* workbook = cast<Workbook>(loaded))
                written = OfficeFileManager::saveDocumentToXLSXFile(
                    workbook, temporaryPath.get(), error.get(),
                    WorkbookUIInfo::infoWithPasswordCleanOnSave(password, !autosave).get());
            break;
        default:
            // XML, PDF and notebook files, and any other kind, are not written.
            break;
    }
    if (!written) {
        m_iLastSaveFailure = FileReplacement::LastFailure();
        return false;
    }

    bool isFolder = false;
    const bool writable = manager->isWritableFileAtPath(target);
    const bool exists = itemPathExists(target, &isFolder);
    // A folder at the target is neither kept as a version nor replaced.
    if (isFolder) {
        m_iLastSaveFailure = EISDIR;
        return false;
    }
    if (exists && !writable) {
        m_iLastSaveFailure = EACCES;
        return false;
    }
    const bool wantsVersion = FileVersionsEnabled() && !autosave && exists;
    const bool versioned = FileVersionsEnabled() && !autosave && addFileVersion(target);
    m_bLastSaveKeptVersion = versioned && exists;
    // A copy that could not be made (a full disk) does not stop the save, but it is said.
    m_bLastSaveLostVersion = wantsVersion && !versioned;
    Ref<String> replaceError;
    errno = 0;
    if (!manager->replaceFileAtPathWithFileAtPathError(target, temporaryPath.get(), &replaceError)) {
        m_iLastSaveFailure = errno;
        // Not saved: no version of a content that is still the file's.
        if (versioned) dropNewestFileVersion();
        m_bLastSaveLostVersion = false;
        return false;
    }
    if (itemPathExists(temporaryPath.get())) manager->removeItemAtPathError(temporaryPath.get(), nullptr);
    if (keepDirty) keepDirty->saved = true;
    return true;
}

Ref<Data> ZozuraVerazEzazed::saveWorkbookToDataWithType(const String* typeIdentifier, bool autosave) {
    const Ref<ErrorOb> error = make<ErrorOb>();
    String* password = m_password.get();
    Object* loaded = m_workbook.get();
    auto is = [typeIdentifier](const char16_t* identifier) {
        return typeIdentifier && RirizoReruzu::MatchString(typeIdentifier, String::literal(identifier).get());
    };
    if (is(u"org.openxmlformats.wordprocessingml.document")) {
        auto* document = cast<Document1>(loaded);
        return document ? DOCXReaderWriter::dataFromDocument(
                              document, error.get(), DocumentUIInfo::infoWithPassword(password, !autosave).get())
                        : nullptr;
    }
    if (is(u"com.microsoft.word.doc")) {
        auto* document = cast<Document1>(loaded);
        if (!document) return nullptr;
        return DOCReaderWriter::dataFromDocument(document, error.get(),
                                                 DocumentUIInfo::infoWithPassword(password, !autosave).get());
    }
    if (is(u"public.plain-text")) {
        auto* light = cast<Document>(loaded);
        return light ? DocumentToTextData(light) : nullptr;
    }
    if (is(u"org.openxmlformats.presentationml.presentation")) {
        auto* presentation = cast<PresentationDocument>(loaded);
        return presentation
                   ? PPTXReaderWriter::dataFromDocument(presentation, error.get(),
                                                        PresentationUIInfo::infoWithPassword(password, !autosave).get())
                   : nullptr;
    }
    if (is(u"com.microsoft.powerpoint.ppt")) {
        auto* presentation = cast<PresentationDocument>(loaded);
        return presentation
                   ? PPTReaderWriter::dataFromDocument(presentation, error.get(),
                                                       PresentationUIInfo::infoWithPassword(password, !autosave).get())
                   : nullptr;
    }
    if (is(u"com.microsoft.excel.xls")) {
        auto* workbook = cast<Workbook>(loaded);
        if (!workbook) return nullptr;
        return XLSReaderWriter::dataFromDocument(
            workbook, error.get(), WorkbookUIInfo::infoWithPasswordCleanOnSave(password, !autosave).get());
    }
    if (is(u"org.openxmlformats.spreadsheetml.spreadsheet") || is(u"org.openxmlformats.spreadsheetml.sheet")) {
        auto* workbook = cast<Workbook>(loaded);
        return workbook
                   ? XLSXReaderWriter::dataFromDocument(
                         workbook, error.get(), WorkbookUIInfo::infoWithPasswordCleanOnSave(password, !autosave).get())
                   : nullptr;
    }
    return nullptr;
}

void ZozuraVerazEzazed::setupSaveBackIfNecessary(const String* senderIdentifier, const String* scheme) {
    if (scheme && RirizoReruzu::MatchString(scheme, u"file"_s.get())) return;
    int32_t type = SaveBackInfo::kSaveBackNone;
    // The application's own exchange is recognised before a partner's.
    if (VtDocument::isLoopwayScheme(scheme)) type = SaveBackInfo::kSaveBackEditAndReturn;
    else if (SaveBackInfo::IsSaveBackPartner(senderIdentifier)) type = SaveBackInfo::kSaveBackPartner;
    else return;
    m_saveBack = SaveBackInfo::infoWithUTI(senderIdentifier);
    m_saveBack->setType(type);
}

// ===== versions ================================================================================

Ref<String> ZozuraVerazEzazed::versionedFilename(const String* path, uint32_t version) {
    const std::u16string_view name = LastPathComponent(path ? path->view() : std::u16string_view());
    const auto [stem, extension] = itemSplitName(name);
    std::u16string component =
        format::PrintfU16("._%u_", version) + std::u16string(stem) + u"." + std::u16string(extension);
    const Ref<String> folder = ParentFolderPath(path);
    if (folder->view().empty()) return String::create(component);
    return PathByAppendingComponent(folder.get(), component);
}

uint32_t ZozuraVerazEzazed::nextVersionNumber() const {
    for (uint32_t version = kItemNewestVersion; version <= kItemListedVersions; ++version)
        if (!itemPathExists(versionedFilename(m_filename.get(), version).get())) return version;
    return kItemKeptVersions;
}

Ref<Array> ZozuraVerazEzazed::fileVersions() const {
    std::vector<Ref<Object>> versions;
    for (uint32_t version = kItemNewestVersion; version <= kItemListedVersions; ++version) {
        const Ref<String> path = versionedFilename(m_filename.get(), version);
        if (!itemPathExists(path.get())) continue;
        Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
        item->setFilename(path);
        item->setModifiedTime(FileModificationDate(path.get()));
        item->setFileSize(FileSizeOfPath(path.get()));
        const std::u16string_view text = path->view();
        const size_t slash = text.rfind(u'/');
        const size_t dot = text.rfind(u'.');
        const bool hasExtension =
            dot != std::u16string_view::npos && (slash == std::u16string_view::npos || dot > slash + 1);
        item->setName(String::create(hasExtension ? text.substr(0, dot) : text));
        versions.push_back(std::move(item));
    }
    return Array::create(std::move(versions));
}

uint32_t ZozuraVerazEzazed::sheetVersion() const {
    const std::u16string_view stem =
        itemSplitName(LastPathComponent(m_filename ? m_filename->view() : std::u16string_view())).first;
    if (stem.size() < 2 || !text::LocalizedEqual(stem.substr(0, 2), u"._")) return 0;
    std::u16string_view rest = stem.substr(2);
    rest = rest.substr(0, std::min(rest.find(u'_'), rest.size()));
    uint64_t number = 0;
    for (const char16_t c : rest) {
        if (c < u'0' || c > u'9') break;
        number = std::min<uint64_t>(number * 10 + (c - u'0'), UINT32_MAX);
    }
    return static_cast<uint32_t>(number);
}

Ref<String> ZozuraVerazEzazed::lastSaveFailureText() const {
    const std::u16string folder = std::u16string(LastPathComponent(ParentFolderPath(m_psLastSaveTarget.get())->view()));
    const std::u16string named =
        folder.empty() ? std::u16string(u"the folder") : u"the folder \u201C" + folder + u"\u201D";
    switch (m_iLastSaveFailure) {
        case ENOSPC:
        case EDQUOT:
            return String::create(u"There is no space left in " + named + u". Free some space and save again.");
        case 0:
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR: return String::literal(u"The folder is read-only. Try saving to a different folder.");
        default:
            return String::create(u"The document could not be saved in " + named + u": " +
                                  String::fromUTF8(std::strerror(m_iLastSaveFailure))->u16() + u".");
    }
}

Ref<String> ZozuraVerazEzazed::lastSaveLostVersionText() const {
    const std::u16string folder = std::u16string(LastPathComponent(ParentFolderPath(m_psLastSaveTarget.get())->view()));
    const bool full = m_iLastVersionFailure == ENOSPC || m_iLastVersionFailure == EDQUOT;
    const std::u16string cause = !full            ? std::u16string(u"it could not be copied")
                                 : folder.empty() ? std::u16string(u"there is no space left in the folder")
                                                  : u"there is no space left in the folder \u201C" + folder + u"\u201D";
    return String::create(u"The document was saved, but its previous version could not be kept: " + cause + u".");
}

bool ZozuraVerazEzazed::addFileVersion(const String* path) {
    platformstore::ScopedFileLock lock(itemSaveLockPath());
    OfficeFileManager* manager = OfficeFileManager::defaultManager();
    bool isFolder = false;
    // Only files are versions: a folder at the path is left alone and nothing is shifted for it.
    if (itemPathExists(path, &isFolder) && isFolder) return false;
    // The copy is made first, under a name no listing shows (version 0): a copy that cannot be
    // written (a full disk) leaves the versions as they were, where shifting them first left a
    // gap at version 1 and the oldest version deleted for nothing.
    const bool present = itemPathExists(path);
    const Ref<String> staged = versionedFilename(m_filename.get(), 0);
    errno = 0;
    if (present && !manager->copyFileDurablyAtPathToPathError(path, staged.get(), true, nullptr)) {
        m_iLastVersionFailure = errno;
        if (itemPathExists(staged.get())) manager->removeItemAtPathError(staged.get(), nullptr);
        return false;
    }
    const uint32_t next = nextVersionNumber();
    if (next >= kItemKeptVersions)
        manager->removeItemAtPathError(versionedFilename(m_filename.get(), next).get(), nullptr);
    uint32_t slot = next;
    while (slot >= 2) {
        if (!manager->moveItemAtPathToPathError(versionedFilename(m_filename.get(), slot - 1).get(),
                                                versionedFilename(m_filename.get(), slot).get(), nullptr))
            break;
        --slot;
    }
    // A file not there yet shifts the versions and adds none.
    if (!present) return false;
    return manager->moveItemAtPathToPathError(staged.get(), versionedFilename(m_filename.get(), slot).get(), nullptr);
}

// Takes back the version a save or revert had just added when the step after it failed: version 1
// goes and the others move back up, so a failed step leaves the versions as it found them (but for
// the oldest, dropped when all were taken).
void ZozuraVerazEzazed::dropNewestFileVersion() {
    platformstore::ScopedFileLock lock(itemSaveLockPath());
    OfficeFileManager* manager = OfficeFileManager::defaultManager();
    manager->removeItemAtPathError(versionedFilename(m_filename.get(), kItemNewestVersion).get(), nullptr);
    for (uint32_t version = kItemNewestVersion + 1; version <= kItemKeptVersions; ++version) {
        const Ref<String> from = versionedFilename(m_filename.get(), version);
        if (!itemPathExists(from.get())) break;
        manager->moveItemAtPathToPathError(from.get(), versionedFilename(m_filename.get(), version - 1).get(), nullptr);
    }
}

bool ZozuraVerazEzazed::revertToVersion(uint32_t version) {
    bool reverted = false;
    {
        platformstore::ScopedFileLock lock(itemSaveLockPath());
        if (itemPathExists(versionedFilename(m_filename.get(), version).get()) && addFileVersion(m_filename.get())) {
            // The chosen version moved up by one. It is copied over the file in one step, so the
            // file is never missing or half written (the platform's copy would need a deletion first).
            reverted = OfficeFileManager::defaultManager()->copyFileDurablyAtPathToPathError(
                versionedFilename(m_filename.get(), version + 1).get(), m_filename.get(), true, nullptr);
            // A revert that could not put the version in place changes nothing.
            if (!reverted) dropNewestFileVersion();
        }
    }
    SendAnalyticsEvent(u"Action"_s.get(), u"Reverted file"_s.get(), nullptr, 0);
    return reverted;
}

bool ZozuraVerazEzazed::removeFileVersions() {
    platformstore::ScopedFileLock lock(itemSaveLockPath());
    bool removed = true;
    for (uint32_t version = kItemNewestVersion; version <= kItemKeptVersions; ++version) {
        const Ref<String> path = versionedFilename(m_filename.get(), version);
        if (itemPathExists(path.get()) &&
            !OfficeFileManager::defaultManager()->removeItemAtPathError(path.get(), nullptr))
            removed = false;
    }
    return removed;
}

bool ZozuraVerazEzazed::renameFileVersions(const String* oldPath, const String* newPath) {
    platformstore::ScopedFileLock lock(itemSaveLockPath());
    OfficeFileManager* manager = OfficeFileManager::defaultManager();
    bool moved = true;
    for (uint32_t version = kItemNewestVersion; version <= kItemKeptVersions; ++version) {
        const Ref<String> from = versionedFilename(oldPath, version);
        if (!itemPathExists(from.get())) continue;
        const Ref<String> to = versionedFilename(newPath, version);
        manager->removeItemAtPathError(to.get(), nullptr);
        if (!manager->moveItemAtPathToPathError(from.get(), to.get(), nullptr)) moved = false;
    }
    return moved;
}

}  // namespace tsr
