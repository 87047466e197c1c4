// Bytes as a ShareFile answer through the client's bounded JSON reading and the service's
// completions. The first byte picks the request the answer is for (the account lookup, a folder
// listing, a new folder, a deleted folder or file, a rename, each upload stage, the download
// link); the rest is the answer. The account has no client, so a follow-up request is not sent;
// every item made is then published, and each must have a name and its folder's service.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "CloudSDK/Services/ServiceDefinitions.h"
#include "CloudSDK/Services/ShareFile/ShareFileService.h"
#include "platform/foundation/Data.h"

namespace {

using namespace tsr;

// The factory hands back the base type, so the account is cast down to reach the ShareFile
// completions and listing used below.
Ref<ShareFileService> shareFileFuzzAccount() {
    Ref<StorageService> account = StorageService::initForNewAccount(ShareFileServiceDefinition::sharedManager());
    return Ref<ShareFileService>(cast<ShareFileService>(account.get()));
}

// Lists a folder through the service and descends into its subfolders. A null listing counts as
// empty, while an entry that is not a ShareFileDocBase, or has no name, aborts the run.
void shareFileFuzzPublish(ShareFileService* service, ShareFileFolder* folder, int depth) {
    Ref<MutableArray> entries = service->enumerateFiles(folder);
    for (uint32_t i = 0; entries && i < entries->count(); ++i) {
        auto* item = cast<ShareFileDocBase>(entries->objectAtIndex(i));
        if (!item || !item->itemName()) std::abort();
        (void)item->itemFullFileName();
        // The depth bound ends the recursion however deeply folders nest: calls run at depths 0 to
        // 4, so entries listed at depth 4 are still checked but not entered.
        if (auto* sub = cast<ShareFileFolder>(item); sub && depth < 4) shareFileFuzzPublish(service, sub, depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // Built on the first input and detached, so one account serves every later input in the
    // process. The folder and document below are made anew each time.
    static ShareFileService* const service = shareFileFuzzAccount().detach();
    std::string why;
    Ref<Dictionary> answer = size > 1 ? ShareFileParseAnswer(data + 1, size - 1, &why) : nullptr;
    // A refused answer must come with a reason, because that text becomes the message of the error
    // built below.
    if (size > 1 && !answer && why.empty()) std::abort();
    Ref<ShareFileFolder> folder = ShareFileFolder::initWithService(service, nullptr);
    folder->setItemName(String::fromUTF8("top"));
    folder->m_psId = String::fromUTF8("top");
    Ref<ShareFileDocument> document = ShareFileDocument::initWithService(service, folder.get());
    document->setItemName(String::fromUTF8("Budget"));
    document->setItemExtension(String::fromUTF8("xlsx"));
    document->m_psId = String::fromUTF8("i0123456789ab");
    // Listed before the answer is handled, so the rename and delete requests act on an item that
    // its parent folder already holds.
    folder->m_pSubEntries->addObject(document);
    Ref<Object> state;
    // The object put in state tells the completion which request was answered. A first byte of 23,
    // for example, leaves 3 and picks the folder deletion.
    switch (data[0] % 10) {
        case 0: state = make<ShareFetchAccountsFileHelper>(); break;
        // A listing has no helper of its own here: the folder itself is the state.
        case 1: state = folder; break;
        case 2: {
            Ref<ShareFileCreateFolderHelper> create = make<ShareFileCreateFolderHelper>();
            create->m_pDocBase = folder;
            create->m_psFolderName = String::fromUTF8("New");
            state = create;
            break;
        }
        case 3: {
            Ref<ShareFileFolder> sub = ShareFileFolder::initWithService(service, folder.get());
            sub->setItemName(String::fromUTF8("Old"));
            folder->m_pSubEntries->addObject(sub);
            Ref<ShareFileDeleteFolderHelper> remove = make<ShareFileDeleteFolderHelper>();
            remove->m_pDocBase = sub;
            state = remove;
            break;
        }
        case 4: {
            Ref<ShareFileDeleteFileHelper> remove = make<ShareFileDeleteFileHelper>();
            remove->m_pDocBase = document;
            state = remove;
            break;
        }
        case 5: {
            Ref<ShareFileRenameFileHelper> rename = make<ShareFileRenameFileHelper>();
            rename->m_pDocBase = document;
            rename->m_psNewName = String::fromUTF8("Plan");
            state = rename;
            break;
        }
        case 6:
        case 7: {
            Ref<ShareFileUploadFileHelper> upload = make<ShareFileUploadFileHelper>();
            upload->m_pDocBase = folder;
            upload->m_psFilename = String::fromUTF8("New.xlsx");
            upload->m_pData = Data::create(reinterpret_cast<const uint8_t*>("PK"), 2);
            upload->m_bIsNewFile = data[0] % 10 == 6;
            upload->m_pFileItem = upload->m_bIsNewFile ? nullptr : document.get();
            // Ten is even, so the stage follows the case: byte 16 gives a new file at stage 0,
            // byte 27 the existing document at stage 1.
            upload->m_uploadStage = data[0] % 2;
            state = upload;
            break;
        }
        case 8: {
            Ref<ShareFileDownloadFileHelper> download = make<ShareFileDownloadFileHelper>();
            download->m_pDocBase = document;
            download->m_bGettingLink = true;
            state = download;
            break;
        }
        // Remainder 9 runs the completions with no state at all.
        default: state = nullptr; break;
    }
    // A lone first byte counts as success with a null answer; only bytes that were refused take
    // the failure path.
    if (answer || size == 1) service->operationSucceeded(state.get(), answer.get());
    else {
        Ref<ShareFileError> error = make<ShareFileError>(ShareFileError::kBadAnswer, why);
        service->operationFailed(error.get(), state.get());
    }
    // Runs after success and failure alike, so a failed request must also leave the folder fit to
    // list.
    shareFileFuzzPublish(service, folder.get(), 0);
    return 0;
}
