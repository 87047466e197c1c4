// The file side of the Huddle storage service: listing by links, download, save as a new document
// or a new version, rename, delete and create folder, and how resources become items.
#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <utility>

#include "CloudSDK/Services/CloudDigits.h"
#include "CloudSDK/Services/CloudFolderEntries.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Files.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "CloudSDK/Services/Huddle/HuddleService.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Number.h"

namespace tsr {

namespace CR = CloudRirizoReruzu;

namespace {

Object* huddleMember(const Dictionary* resource, const char* key) {
    if (!resource) return nullptr;
    // The names asked for are literals: each becomes a string once a thread, not once a lookup
    // (a listing asks several of every record and link).
    thread_local std::unordered_map<const char*, Ref<String>> names;
    Ref<String>& name = names[key];
    if (!name) name = String::fromUTF8(key);
    return resource->objectForKey(name.get());
}

Ref<String> huddleMemberText(const Dictionary* resource, const char* key) {
    auto* text = cast<String>(huddleMember(resource, key));
    return text ? String::create(text->view()) : nullptr;
}

std::string huddleUTF8(const String* text) { return text ? text->toUTF8() : std::string(); }

// Name and extension of a title: the extension is what follows the last ".", none (empty) without.
void huddleSplitTitle(const String* title, CloudBaseItem* item) {
    const std::string text = huddleUTF8(title);
    const size_t dot = text.rfind('.');
    item->setItemName(String::fromUTF8(dot == std::string::npos ? text : text.substr(0, dot)));
    item->setItemExtension(String::fromUTF8(dot == std::string::npos ? std::string() : text.substr(dot + 1)));
}


// "EEE, dd MMM yyyy HH:mm:ss Z": "Tue, 02 Jul 2013 14:05:09 +0100" (or "GMT", "UTC", "Z" for the
// zone); null for anything else.
Ref<Date> huddleUpdatedDate(const std::string& text) {
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (text.size() < 26 || text[3] != ',' || text[4] != ' ' || text[7] != ' ' || text[11] != ' ' || text[16] != ' ' ||
        text[19] != ':' || text[22] != ':' || text[25] != ' ')
        return nullptr;
    calendar::DateFields f;
    f.month = 0;
    for (int i = 0; i < 12; ++i)
        if (text.compare(8, 3, months[i]) == 0) f.month = i + 1;
    if (f.month == 0 || !CloudReadDigits(text, 5, 2, f.day) || !CloudReadDigits(text, 12, 4, f.year) ||
        !CloudReadDigits(text, 17, 2, f.hour) || !CloudReadDigits(text, 20, 2, f.minute) ||
        !CloudReadDigits(text, 23, 2, f.second))
        return nullptr;
    if (f.day < 1 || f.day > 31 || f.hour > 23 || f.minute > 59 || f.second > 60) return nullptr;
    const std::string zone = text.substr(26);
    int32_t offset = 0;
    if (zone.size() == 5 && (zone[0] == '+' || zone[0] == '-')) {
        int32_t hours = 0, minutes = 0;
        if (!CloudReadDigits(zone, 1, 2, hours) || !CloudReadDigits(zone, 3, 2, minutes) || minutes > 59)
            return nullptr;
        offset = (hours * 3600 + minutes * 60) * (zone[0] == '-' ? -1 : 1);
    } else if (zone != "GMT" && zone != "UTC" && zone != "Z") {
        return nullptr;
    }
    return Date::withTimeIntervalSinceReferenceDate(calendar::DateFromFields(f, true) - offset);
}

// The link's address when it may be followed, else none.
Ref<String> huddleFollowable(const Dictionary* link) {
    auto* href = cast<String>(huddleMember(link, "href"));
    return href && HuddleService::isFollowableLink(href->toUTF8()) ? String::create(href->view()) : nullptr;
}

Ref<MutableDictionary> huddleBody(std::initializer_list<std::pair<const char*, Ref<String>>> members) {
    Ref<MutableDictionary> body = MutableDictionary::create();
    for (const auto& [key, value] : members)
        body->setObjectForKey(value ? value : String::fromUTF8(""), String::fromUTF8(key));
    return body;
}

Ref<String> huddleCreatedBy(const String* appName, const char* pattern) {
    std::string text = pattern;
    const size_t at = text.find("%@");
    if (at != std::string::npos) text.replace(at, 2, huddleUTF8(appName));
    return String::fromUTF8(text);
}

}  // namespace

void HuddleService::setFolderProperties(HuddleFolder* folder, Dictionary* resource, bool setName) {
    if (!folder || !resource) return;
    if (setName) folder->setItemName(huddleMemberText(resource, "title").get());
    auto* links = cast<Array>(huddleMember(resource, "links"));
    for (uint32_t i = 0; links && i < links->count(); ++i) {
        auto* link = cast<Dictionary>(links->objectAtIndex(i));
        const std::string rel = huddleUTF8(huddleMemberText(link, "rel").get());
        Ref<String>* field = rel == "self"              ? &folder->m_psId
                             : rel == "create-document" ? &folder->m_psCreateDocument
                             : rel == "create-folder"   ? &folder->m_psCreateFolder
                             : rel == "delete"          ? &folder->m_psDelete
                                                        : nullptr;
        if (field) *field = huddleFollowable(link);
    }
}

void HuddleService::setDocumentProperties(HuddleDocument* document, Dictionary* resource) {
    if (!document || !resource) return;
    if (Ref<String> title = huddleMemberText(resource, "title")) huddleSplitTitle(title.get(), document);
    Object* size = huddleMember(resource, "size");
    if (auto* number = cast<Number>(size))
        document->setFileSize(uint64_t(std::max<int64_t>(0, number->longLongValue())));
    else if (auto* text = cast<String>(size)) document->setFileSize(std::strtoull(text->toUTF8().c_str(), nullptr, 10));
    if (Ref<String> updated = huddleMemberText(resource, "updated"))
        document->setModifiedTime(huddleUpdatedDate(updated->toUTF8()));
    auto* links = cast<Array>(huddleMember(resource, "links"));
    for (uint32_t i = 0; links && i < links->count(); ++i) {
        auto* link = cast<Dictionary>(links->objectAtIndex(i));
        const std::string rel = huddleUTF8(huddleMemberText(link, "rel").get());
        Ref<String>* field = rel == "self"              ? &document->m_psId
                             : rel == "create-document" ? &document->m_psCreateDocument
                             : rel == "delete"          ? &document->m_psDelete
                             : rel == "create-version"  ? &document->m_psCreateVersion
                             : rel == "edit"            ? &document->m_psEdit
                             : rel == "upload"          ? &document->m_psUpload
                             : rel == "content"         ? &document->m_psContent
                                                        : nullptr;
        if (!field) continue;
        *field = huddleFollowable(link);
        if (rel == "content") {
            if (Ref<String> type = huddleMemberText(link, "type")) document->setItemMimeType(type.get());
            if (Ref<String> title = huddleMemberText(link, "title")) huddleSplitTitle(title.get(), document);
        }
    }
}

void HuddleService::loadFolderContents(HuddleFolder* folder) {
    if (!folder) return;
    listingSent();
    requestFolderContents(folder);
}

void HuddleService::requestFolderContents(HuddleFolder* folder) {
    const Ref<String> path = folder->GetFilesPath();
    if (!m_pHuddleClient || !path) {
        // A folder without its address comes from an answer that named none.
        listingFailed(folder, kCloudHTTPBadAnswer,
                      m_pHuddleClient ? nullptr : CR::LocalizeString(u"the account is not signed in"_s, nullptr).get());
        return;
    }
    m_pHuddleClient->getWithPath(path->toUTF8(), this, folder);
}

void HuddleService::processFolderContentsResult(HuddleFolder* folder, Dictionary* resource) {
    auto* folders = cast<Array>(huddleMember(resource, "folders"));
    auto* membership = cast<Dictionary>(huddleMember(resource, "membership"));
    if (folders) {
        for (uint32_t i = 0; i < folders->count(); ++i) {
            Ref<HuddleFolder> sub = HuddleFolder::initWithService(this, folder);
            setFolderProperties(sub.get(), cast<Dictionary>(folders->objectAtIndex(i)), true);
            folder->m_pSubEntries->addObject(sub);
        }
        auto* documents = cast<Array>(huddleMember(resource, "documents"));
        for (uint32_t i = 0; documents && i < documents->count(); ++i) {
            Ref<HuddleDocument> document = HuddleDocument::initWithService(this, folder);
            setDocumentProperties(document.get(), cast<Dictionary>(documents->objectAtIndex(i)));
            folder->m_pSubEntries->addObject(document);
        }
        auto* links = cast<Array>(huddleMember(resource, "links"));
        if (links && links->count() > 0) setFolderProperties(folder, resource, false);
    } else if (membership) {
        auto* workspaces = cast<Array>(huddleMember(membership, "workspaces"));
        for (uint32_t i = 0; workspaces && i < workspaces->count(); ++i) {
            Ref<HuddleFolder> workspace = HuddleFolder::initWithService(this, folder);
            workspace->m_bIsWorkspace = true;
            setFolderProperties(workspace.get(), cast<Dictionary>(workspaces->objectAtIndex(i)), true);
            folder->m_pSubEntries->addObject(workspace);
        }
    } else if (folder->m_bIsWorkspace) {
        auto* links = cast<Array>(huddleMember(resource, "links"));
        for (uint32_t i = 0; links && i < links->count(); ++i) {
            auto* link = cast<Dictionary>(links->objectAtIndex(i));
            if (huddleUTF8(huddleMemberText(link, "rel").get()) != "documentLibrary") continue;
            Ref<String> library = huddleFollowable(link);
            // A library naming the workspace itself would be listed without end.
            if (library && !(folder->m_psId && folder->m_psId->isEqual(library.get()))) {
                folder->m_psId = library;
                // The folder's answer is the library's: its listing has not ended.
                requestFolderContents(folder);
                return;
            }
            break;
        }
    }
    listingEnded(folder);
}

Ref<MutableArray> HuddleService::enumerateFiles(CloudBaseItem* folder) {
    auto* huddleFolder = folder ? dynamic_cast<HuddleFolder*>(folder) : m_pRootFolder.get();
    if (!huddleFolder) return nullptr;
    Ref<SortHuddleHelper> sorter = make<SortHuddleHelper>();
    publishListedChildren(huddleFolder, huddleFolder->m_pSubEntries.get(), sorter.get());
    return huddleFolder->m_pSubEntries;
}

bool HuddleService::itemExists(const String* name, bool isFolder, CloudBaseItem* folder) {
    auto* huddleFolder = dynamic_cast<HuddleFolder*>(folder);
    return huddleFolder &&
           CloudEntriesHoldName<HuddleFolder, HuddleDocument>(huddleFolder->m_pSubEntries.get(), name, isFolder);
}

bool HuddleService::loadFile(CloudBaseItem* item, Ref<String>* localPath) {
    auto* document = dynamic_cast<HuddleDocument*>(item);
    if (!document) return true;
    Ref<String> local = FilenameForDocument(document);
    if (localPath) *localPath = local;
    document->setItemFullFileName(local.get());
    Ref<HuddleDownloadFileHelper> state = make<HuddleDownloadFileHelper>(document);
    const Ref<String> content = document->GetContentPath();
    if (!m_pHuddleClient || !content || !local) {
        Ref<HuddleError> none = make<HuddleError>(kCloudHTTPBadAnswer, "the document offers no content");
        operationFailed(none.get(), state.get());
        return true;
    }
    m_pHuddleClient->downloadFromPath(content->toUTF8(), this, state.get());
    return true;
}

bool HuddleService::saveFile(const String* localPath, const String* name, CloudBaseItem* item, Object* folder) {
    auto* destination = dynamic_cast<HuddleFolder*>(cast<CloudBaseItem>(folder));
    auto* existing = dynamic_cast<HuddleDocument*>(item);
    if (!destination && existing) destination = dynamic_cast<HuddleFolder*>(existing->parentFolder());
    Ref<HuddleUploadFileHelper> state = make<HuddleUploadFileHelper>(existing, destination);
    state->m_psFilename = CR::FileNameFromFilePath(localPath);
    state->m_pData = CR::ReadDataFromFile(localPath);
    state->m_bIsNewFile = item == nullptr;
    // The title names the document on the server with its extension: a name given without the
    // local file's extension takes it, so that the document keeps its type.
    const std::string extension = huddleUTF8(CR::GetFileExtension(localPath).get());
    std::string title = huddleUTF8(name);
    if (!extension.empty() && CR::CompareStringsNoCase(CR::GetFileExtension(String::fromUTF8(title)).get(),
                                                       String::fromUTF8(extension).get()) != 0)
        title += "." + extension;
    state->m_psTitle = String::fromUTF8(title);

    Ref<String> link;
    Ref<MutableDictionary> body;
    if (state->m_bIsNewFile) {
        if (destination) link = destination->m_psCreateDocument;
        body = huddleBody(
            {{"title", state->m_psTitle}, {"description", huddleCreatedBy(appName().get(), "Created by %@")}});
    } else {
        if (!existing && destination)
            existing = dynamic_cast<HuddleDocument*>(destination->GetItemWithFilename(localPath, true));
        state->m_pFileItem = Ref<HuddleDocument>(existing);
        if (existing) link = existing->m_psCreateVersion;
        body = huddleBody(
            {{"title", state->m_psTitle}, {"versionNote", huddleCreatedBy(appName().get(), "Version created by %@")}});
    }
    if (!link || !m_pHuddleClient || !state->m_pData) {
        Ref<CloudBaseItem> reported(item);
        const bool isNew = state->m_bIsNewFile;
        reportLater([reported, isNew](HuddleService* self) {
            if (isNew) self->putFileFinished(reported.get());
            else self->updateFileFinished(reported.get());
        });
        return false;
    }
    m_pHuddleClient->postWithPath(link->toUTF8(), body.get(), this, state.get());
    return true;
}

void HuddleService::uploadFileContent(HuddleDocument* fileItem, HuddleUploadFileHelper* state) {
    if (!m_pHuddleClient || !fileItem || !fileItem->m_psUpload) {
        Ref<HuddleError> none = make<HuddleError>(kCloudHTTPBadAnswer, "the document offers no upload");
        operationFailed(none.get(), state);
        return;
    }
    m_pHuddleClient->uploadToPath(fileItem->m_psUpload->toUTF8(), huddleUTF8(state->m_psFilename.get()),
                                  state->m_pData.get(),
                                  huddleUTF8(CR::GetFileMimeType(state->m_psFilename.get()).get()), this, state);
}

void HuddleService::processUploadFileResult(HuddleUploadFileHelper* state, Dictionary* resource) {
    if (state->m_uploadStage == 0) {
        state->m_uploadStage = 1;
        if (state->m_bIsNewFile) {
            Ref<HuddleDocument> document = HuddleDocument::initWithService(this, state->m_pFolder.get());
            huddleSplitTitle(state->m_psTitle.get(), document.get());
            if (state->m_pFolder) state->m_pFolder->m_pSubEntries->addObject(document);
            state->m_pFileItem = document;
        }
        setDocumentProperties(state->m_pFileItem.get(), resource);
        uploadFileContent(state->m_pFileItem.get(), state);
        return;
    }
    if (state->m_uploadStage == 1) {
        state->m_uploadStage = 2;
        if (m_pHuddleClient && state->m_pFileItem && state->m_pFileItem->m_psId) {
            m_pHuddleClient->getWithPath(state->m_pFileItem->m_psId->toUTF8(), this, state);
            return;
        }
    }
    setDocumentProperties(state->m_pFileItem.get(), resource);
    if (state->m_bIsNewFile) putFileFinished(state->m_pFileItem.get());
    else updateFileFinished(state->m_pFileItem.get());
}

bool HuddleService::renameFile(CloudBaseItem* item, const String* newName) {
    auto* document = dynamic_cast<HuddleDocument*>(item);
    Ref<HuddleRenameFileHelper> state = make<HuddleRenameFileHelper>(document, newName);
    if (!document || !newName || !document->m_psEdit || !m_pHuddleClient) {
        Ref<HuddleError> none = make<HuddleError>(kCloudHTTPBadAnswer, "the document cannot be renamed");
        operationFailed(none.get(), state.get());
        return true;
    }
    state->m_bFetchingResource = true;
    m_pHuddleClient->getWithPath(document->m_psEdit->toUTF8(), this, state.get());
    return true;
}

void HuddleService::processFileRenamedResult(HuddleRenameFileHelper* state, Dictionary* resource) {
    HuddleDocument* document = state->m_pFileItem.get();
    if (state->m_bFetchingResource) {
        state->m_bFetchingResource = false;
        auto* editable = cast<MutableDictionary>(resource);
        if (!editable || !document || !document->m_psEdit || !m_pHuddleClient) {
            Ref<HuddleError> none = make<HuddleError>(kCloudHTTPBadAnswer, "the document's resource is missing");
            operationFailed(none.get(), state);
            return;
        }
        // The server's title carries the extension; a rename keeps it, as the name shown lacks it.
        std::string title = huddleUTF8(state->m_psNewName.get());
        if (document->itemExtension() && document->itemExtension()->length() > 0)
            title += "." + document->itemExtension()->toUTF8();
        editable->setObjectForKey(String::fromUTF8(title), String::fromUTF8("title"));
        m_pHuddleClient->putWithPath(document->m_psEdit->toUTF8(), editable, this, state);
        return;
    }
    if (document) document->setItemName(state->m_psNewName.get());
    renameFileFinished(nullptr);
}

bool HuddleService::createFolder(const String* name, CloudBaseItem* folder) {
    auto* parent = dynamic_cast<HuddleFolder*>(folder);
    if (!parent || !name || !parent->m_psCreateFolder || !m_pHuddleClient) {
        reportLater([](HuddleService* self) { self->createFolderFinished(nullptr); });
        return false;
    }
    Ref<HuddleCreateFolderHelper> state = HuddleCreateFolderHelper::initWithFolderName(name, parent);
    Ref<MutableDictionary> body = huddleBody(
        {{"title", String::create(name->view())}, {"description", huddleCreatedBy(appName().get(), "Created by %@")}});
    m_pHuddleClient->postWithPath(parent->m_psCreateFolder->toUTF8(), body.get(), this, state.get());
    return true;
}

void HuddleService::processFolderCreatedResult(HuddleCreateFolderHelper* state, Dictionary* resource) {
    Ref<HuddleFolder> made = HuddleFolder::initWithService(this, state->m_pFolder.get());
    setFolderProperties(made.get(), resource, true);
    if (!made->itemName()) made->setItemName(state->m_psFolderName.get());
    if (state->m_pFolder) state->m_pFolder->m_pSubEntries->addObject(made);
    createFolderFinished(made.get());
}

bool HuddleService::deleteFolder(CloudBaseItem* folder) {
    auto* target = dynamic_cast<HuddleFolder*>(folder);
    if (!target || !target->m_psDelete || !m_pHuddleClient) {
        reportLater([](HuddleService* self) { self->deleteFolderFinished(nullptr); });
        return false;
    }
    Ref<HuddleDeleteFolderHelper> state = make<HuddleDeleteFolderHelper>(target);
    m_pHuddleClient->deleteWithPath(target->m_psDelete->toUTF8(), this, state.get());
    return true;
}

void HuddleService::processFolderDeletedResult(HuddleDeleteFolderHelper* state) {
    Ref<HuddleFolder> gone = state->m_pFolder;
    if (!gone) return;
    if (auto* parent = dynamic_cast<HuddleFolder*>(gone->parentFolder())) parent->RemoveItem(gone.get());
    deleteFolderFinished(gone.get());
}

bool HuddleService::deleteFile(CloudBaseItem* item) {
    auto* document = dynamic_cast<HuddleDocument*>(item);
    if (!document || !document->m_psDelete || !m_pHuddleClient) {
        Ref<CloudBaseItem> reported(item);
        reportLater([reported](HuddleService* self) { self->deleteFileFinished(reported.get()); });
        return false;
    }
    Ref<HuddleDeleteFileHelper> state = make<HuddleDeleteFileHelper>(document);
    m_pHuddleClient->deleteWithPath(document->m_psDelete->toUTF8(), this, state.get());
    return true;
}

}  // namespace tsr
