// Bytes as the Dropbox and Box answers through the completions: the first byte picks what the
// rest is (a Dropbox listing page, a Dropbox file's metadata as the download header or the
// upload's answer, a move's answer, a Box listing, a Box entry of an upload or rename, a Box error
// body), each read within the client's bounds; the items made are sorted and published. Every
// item must have a name, and a Dropbox child's path must be the one its entry gave.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "CloudSDK/Services/Box/BoxV2Service.h"
#include "CloudSDK/Services/Dropbox/DropboxNotifiers.h"
#include "CloudSDK/Services/Dropbox/DropboxService.h"
#include "CloudSDK/Services/ServiceDefinitions.h"

namespace {

using namespace tsr;

template <class Service>
Service* fuzzAccount(CloudServiceAccountDefinition* kind) {
    Ref<StorageService> account = StorageService::initForNewAccount(kind);
    return cast<Service>(account.get()) ? static_cast<Service*>(account.detach()) : nullptr;
}

void fuzzCheckPublished(StorageService* service, CloudBaseItem* folder) {
    Ref<MutableArray> entries = service->enumerateFiles(folder);
    for (uint32_t i = 0; entries && i < entries->count(); ++i) {
        auto* item = cast<CloudBaseItem>(entries->objectAtIndex(i));
        if (!item || !item->itemName()) std::abort();
        (void)item->itemFullName();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static DropboxService* const dropbox = fuzzAccount<DropboxService>(DropboxServiceDefinition::sharedManager());
    static BoxV2Service* const box = fuzzAccount<BoxV2Service>(BoxV2ServiceDefinition::sharedManager());
    if (!dropbox || !box) return 0;
    const uint8_t* body = data + 1;
    const size_t length = size - 1;
    DropboxSession* session = dropbox->session();
    Ref<String> slash = String::fromUTF8("/");
    Ref<DropboxFolder> root = DropboxFolder::initWithService(dropbox, session, nullptr, slash.get(), slash.get());
    Ref<Dictionary> answer =
        data[0] % 6 < 3 ? DropboxClient::parseAnswer(body, length) : BoxClient::parseAnswer(body, length);
    switch (data[0] % 6) {
        case 0: {
            Ref<DropboxMetadata> listing = make<DropboxMetadata>();
            listing->isDirectory = true;
            std::string cursor;
            bool more = false;
            if (!DropboxClient::readListingPage(answer.get(), listing.get(), &cursor, &more)) return 0;
            Ref<DropboxGetFilesNotifier> request = make<DropboxGetFilesNotifier>(session, dropbox, root.get());
            DropboxDelegate::init(session, request.get())->loadedMetadata(listing.get());
            for (uint32_t i = 0; i < root->m_pSubEntries->count(); ++i) {
                auto* item = cast<DropboxDocBase>(root->m_pSubEntries->objectAtIndex(i));
                if (!item || !item->m_psPath) std::abort();
                bool found = false;
                for (uint32_t j = 0; j < listing->contents->count() && !found; ++j)
                    found = cast<DropboxMetadata>(listing->contents->objectAtIndex(j))
                                ->path->isEqualToString(item->m_psPath.get());
                if (!found) std::abort();
            }
            fuzzCheckPublished(dropbox, root.get());
            break;
        }
        case 1: {
            Ref<DropboxMetadata> metadata = DropboxMetadata::fromEntry(answer.get());
            if (!metadata) return 0;
            Ref<String> local = String::fromUTF8("/nonexistent/Plan.docx");
            Ref<DropboxPutFileNotifier> put =
                make<DropboxPutFileNotifier>(session, local.get(), String::fromUTF8("Plan").get(), dropbox, root.get());
            DropboxDelegate::init(session, put.get())->uploadedFile("/Plan.docx", local->toUTF8(), metadata.get());
            fuzzCheckPublished(dropbox, root.get());
            break;
        }
        case 2: {
            auto* entry = answer ? cast<Dictionary>(answer->objectForKey(String::fromUTF8("metadata").get())) : nullptr;
            Ref<DropboxMetadata> metadata = DropboxMetadata::fromEntry(entry);
            if (!metadata) return 0;
            Ref<DropboxDocument> file =
                DropboxDocument::initWithService(dropbox, session, root.get(), String::fromUTF8("/a.xlsx").get(),
                                                 String::fromUTF8("a").get(), String::fromUTF8("xlsx").get());
            Ref<DropboxRenameFileNotifier> rename =
                make<DropboxRenameFileNotifier>(session, dropbox, file.get(), String::fromUTF8("b").get());
            DropboxDelegate::init(session, rename.get())->movedPath("/a.xlsx", metadata.get());
            if (!file->itemName() || !file->m_psPath) std::abort();
            break;
        }
        case 3: {
            Ref<BoxV2Folder> folder = BoxV2Folder::initWithService(box, nullptr);
            folder->m_psId = String::fromUTF8("0");
            Ref<Array> entries = BoxClient::entriesOf(answer.get());
            if (!entries) return 0;
            box->folderListed(folder.get(), entries.get());
            fuzzCheckPublished(box, folder.get());
            break;
        }
        case 4: {
            Ref<BoxV2Document> document = BoxV2Document::initWithService(box, nullptr);
            box->setDocumentProperties(document.get(), answer.get());
            Ref<BoxV2Folder> folder = BoxV2Folder::initWithService(box, nullptr);
            box->setFolderProperties(folder.get(), answer.get());
            if (answer && !document->itemExtension()) std::abort();
            (void)BoxClient::encodeIdentifier(document->m_psId ? document->m_psId->toUTF8() : std::string());
            break;
        }
        default: {
            Ref<BoxError> error = make<BoxError>(409, answer);
            (void)BoxV2Service::errorText(error.get());
            break;
        }
    }
    return 0;
}
