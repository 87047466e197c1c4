// Bytes as the SkyDrive answers through the completions: the first byte picks what the rest is
// (a listing, an upload's first answer, the properties of a new or of an existing stored file, a
// new folder, an error body for a listing), read within the client's bounds and handed to the
// service's dispatch as the operation's result. The account has no client, so follow-up requests
// fail at once. Every entry made must have a name and an id, and the folder is sorted and
// published.
#include <cstdint>
#include <cstdlib>

#include "CloudSDK/Services/CloudRirizoReruzu_Sort.h"
#include "CloudSDK/Services/ServiceDefinitions.h"
#include "CloudSDK/Services/SkyDrive/SkyDriveService.h"

namespace {

using namespace tsr;

SkyDriveService* skyDriveFuzzAccount() {
    Ref<StorageService> account = StorageService::initForNewAccount(SkyDriveServiceDefinition::sharedManager());
    return cast<SkyDriveService>(account.get()) ? static_cast<SkyDriveService*>(account.detach()) : nullptr;
}

void skyDriveFuzzCheck(SkyDriveService* service, SkyDriveFolder* folder) {
    Ref<SortSkyDriveHelper> sorter = make<SortSkyDriveHelper>();
    CloudRirizoReruzu::QuickSortArray(folder->m_pSubEntries.get(), sorter.get());
    Ref<MutableArray> entries = service->enumerateFiles(folder);
    for (uint32_t i = 0; entries && i < entries->count(); ++i) {
        auto* item = cast<SkyDriveDocBase>(entries->objectAtIndex(i));
        if (!item || !item->itemName() || item->itemName()->length() == 0) std::abort();
        if (cast<SkyDriveFolder>(item) && !item->m_psId) std::abort();
        (void)item->itemFullName();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static SkyDriveService* const service = skyDriveFuzzAccount();
    if (!service) return 0;
    Ref<SkyDriveFolder> folder = SkyDriveFolder::initWithService(service, nullptr);
    folder->setItemName(String::fromUTF8("SkyDrive").get());
    folder->m_psId = String::fromUTF8("me/skydrive");
    Ref<SkyDriveOperation> operation = make<SkyDriveOperation>();
    operation->result = SkyDriveClient::parseAnswer(data + 1, size - 1);
    switch (data[0] % 6) {
        case 0:
            operation->userState = folder;
            service->operationSucceeded(operation.get());
            break;
        case 1:
        case 2:
        case 3: {
            Ref<SkyDriveUploadFileHelper> record = make<SkyDriveUploadFileHelper>();
            record->m_psFilename = String::fromUTF8("Plan.docx");
            record->m_pParentFolder = folder.get();
            record->m_bIsNewFile = data[0] % 6 != 3;
            record->m_bFetchingProperties = data[0] % 6 != 1;
            if (!record->m_bIsNewFile) {
                Ref<SkyDriveDocument> existing = SkyDriveDocument::initWithService(service, folder.get());
                existing->setItemName(String::fromUTF8("Plan").get());
                existing->m_psId = String::fromUTF8("file.1");
                folder->m_pSubEntries->addObject(existing);
                record->m_pDocBase = existing;
            }
            operation->userState = record;
            service->operationSucceeded(operation.get());
            break;
        }
        case 4: {
            Ref<SkyDriveCreateFolderHelper> record = make<SkyDriveCreateFolderHelper>();
            record->m_pDocBase = folder;
            record->m_psFolderName = String::fromUTF8("New");
            operation->userState = record;
            service->operationSucceeded(operation.get());
            break;
        }
        default: {
            HTTPError failure;
            failure.kind = HTTPError::Kind::Status;
            failure.response.statusCode = 400;
            failure.response.body.assign(data + 1, data + size);
            Ref<SkyDriveError> error = SkyDriveClient::errorFor(failure);
            operation->userState = folder;
            service->operationFailed(error.get(), operation.get());
            service->operationFailed(error.get(), nullptr);
            break;
        }
    }
    skyDriveFuzzCheck(service, folder.get());
    return 0;
}
