// Bytes as a Huddle answer through the client's bounded JSON reading and the service's
// completions. The first byte picks the request the answer is for (a folder listing, a
// workspace's, the entry point's, each save stage, each rename stage, a new folder, a deleted
// folder or document, a download); the rest is the answer. The account has no client, so each
// follow-up request fails at once, as a refused one would; every item made is then published.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "CloudSDK/Services/Huddle/HuddleService.h"
#include "CloudSDK/Services/ServiceDefinitions.h"

namespace {

using namespace tsr;

Ref<HuddleService> huddleFuzzAccount() {
    HuddleService::setAPIHostForTesting("api.example.test");
    Ref<StorageService> account = StorageService::initForNewAccount(HuddleServiceDefinition::sharedManager());
    return Ref<HuddleService>(cast<HuddleService>(account.get()));
}

void huddleFuzzPublish(HuddleService* service, HuddleFolder* folder, int depth) {
    Ref<MutableArray> entries = service->enumerateFiles(folder);
    for (uint32_t i = 0; entries && i < entries->count(); ++i) {
        auto* item = cast<HuddleDocBase>(entries->objectAtIndex(i));
        if (!item) std::abort();
        (void)item->itemFullName();
        (void)item->GetPath();
        if (auto* document = cast<HuddleDocument>(item)) (void)document->GetContentPath();
        // Every link kept must be one the service may follow.
        for (const String* link : {item->m_psId.get(), item->m_psDelete.get(), item->m_psCreateFolder.get()})
            if (link && !HuddleService::isFollowableLink(link->toUTF8())) std::abort();
        if (auto* sub = cast<HuddleFolder>(item); sub && depth < 4) huddleFuzzPublish(service, sub, depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static HuddleService* const service = huddleFuzzAccount().detach();
    std::string why;
    Ref<Object> answer =
        size > 1 ? CloudParseJSONAnswer(data + 1, size - 1, kHuddleMaximumAnswerBytes, kHuddleMaximumAnswerDepth, &why)
                 : nullptr;
    if (size > 1 && !answer && why.empty()) std::abort();
    Ref<HuddleFolder> folder = HuddleFolder::initWithService(service, nullptr);
    folder->m_psId = String::fromUTF8("https://api.example.test/folders/f1");
    Ref<HuddleDocument> document = HuddleDocument::initWithService(service, folder.get());
    document->setItemName(String::fromUTF8("Report"));
    document->setItemExtension(String::fromUTF8("docx"));
    document->m_psEdit = String::fromUTF8("https://api.example.test/documents/d1/edit");
    folder->m_pSubEntries->addObject(document);
    Ref<Object> state;
    switch (data[0] % 12) {
        case 0: state = folder; break;
        case 1:
            folder->m_bIsWorkspace = true;
            state = folder;
            break;
        case 2: {
            Ref<HuddleUploadFileHelper> upload = make<HuddleUploadFileHelper>(nullptr, folder.get());
            upload->m_psTitle = String::fromUTF8("New.docx");
            upload->m_psFilename = String::fromUTF8("New.docx");
            upload->m_bIsNewFile = true;
            state = upload;
            break;
        }
        case 3:
        case 4: {
            Ref<HuddleUploadFileHelper> upload = make<HuddleUploadFileHelper>(document.get(), folder.get());
            upload->m_psTitle = String::fromUTF8("Report.docx");
            upload->m_uploadStage = data[0] % 12 == 3 ? 1 : 2;
            state = upload;
            break;
        }
        case 5:
        case 6: {
            Ref<HuddleRenameFileHelper> rename =
                make<HuddleRenameFileHelper>(document.get(), String::fromUTF8("Plan").get());
            rename->m_bFetchingResource = data[0] % 12 == 5;
            state = rename;
            break;
        }
        case 7:
            state = HuddleCreateFolderHelper::initWithFolderName(String::fromUTF8("New").get(), folder.get());
            break;
        case 8: state = make<HuddleDeleteFolderHelper>(folder.get()); break;
        case 9: state = make<HuddleDeleteFileHelper>(document.get()); break;
        case 10: state = make<HuddleDownloadFileHelper>(document.get()); break;
        default: state = nullptr; break;
    }
    if (answer || size == 1) service->operationSucceeded(state.get(), answer.get());
    else {
        Ref<HuddleError> error = make<HuddleError>(kCloudHTTPBadAnswer, why);
        service->operationFailed(error.get(), state.get());
    }
    huddleFuzzPublish(service, folder.get(), 0);
    return 0;
}
