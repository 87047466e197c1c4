// Bytes as the Drive answers through the completions: the first byte picks what the rest is (a
// batch answer, a file record of a listing, an upload, a new folder, or the children list, each
// read within the client's bounds); the items made go into a folder tree that is then sorted and
// published. Every item must carry a file id, and no folder may sit below itself.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "CloudSDK/Services/GDrive/GDataNotifiers.h"
#include "CloudSDK/Services/GDrive/GoogleService.h"
#include "CloudSDK/Services/ServiceDefinitions.h"

namespace {

using namespace tsr;

// Goes depth first through the entries of a folder. The depth limit is what catches a longer
// cycle: with A holding B and B holding A, the test against the direct parent never fires, but the
// depth climbs to 65 and aborts before the stack runs out.
void gdriveFuzzWalk(GDataFolder* folder, int depth) {
    if (depth > 64) std::abort();
    for (uint32_t i = 0; i < folder->entries()->count(); ++i) {
        auto* item = cast<GDataDocBase>(folder->entries()->objectAtIndex(i));
        if (!item) std::abort();
        (void)item->itemFullName();
        if (auto* sub = cast<GDataFolder>(item)) {
            if (sub == folder) std::abort();
            gdriveFuzzWalk(sub, depth + 1);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An empty input has no choosing byte, and size - 1 would wrap round to a huge length.
    if (size < 1) return 0;
    // Built on the first input and kept for all later ones; detach gives up the reference, so the
    // service is not released. If the account is of another type the pointer stays null, and every
    // input returns early.
    static GoogleService* const service = [] {
        Ref<StorageService> account = StorageService::initForNewAccount(GoogleServiceDefinition::sharedManager());
        return cast<GoogleService>(account.get()) ? static_cast<GoogleService*>(account.detach()) : nullptr;
    }();
    if (!service) return 0;
    Ref<GDriveSession> session = make<GDriveSession>(nullptr);
    Ref<GDataFolder> root = GDataFolder::init(service);
    Ref<GDataFolder> folder = GDataFolder::init(service);
    folder->SetResourceID(String::fromUTF8("f1"));
    folder->SetURI(String::fromUTF8("f1"));
    // The link is made in both directions: the parent here, the entry in the next line. The final
    // walk starts at the root and reaches this folder only through that entry.
    folder->setParentFolder(root.get());
    root->AddItem(folder.get());
    const uint8_t* body = data + 1;
    const size_t length = size - 1;
    // A remainder of 3 takes the default branch, so a first byte of 7 runs the rename.
    switch (data[0] % 4) {
        case 0: {
            std::vector<std::string> ids;
            for (size_t i = 0; i < 8; ++i) ids.push_back("f" + std::to_string(i));
            std::vector<Ref<MutableDictionary>> successes;
            size_t failures = 0;
            GDriveClient::readBatchAnswer("multipart/mixed; boundary=batch", body, length, ids, successes, failures);
            // Each of the eight ids must be accounted for once: three records read leave exactly
            // five failures.
            if (successes.size() + failures != ids.size()) std::abort();
            Ref<GServiceGetFilesNotifier> notifier =
                make<GServiceGetFilesNotifier>(session.get(), nullptr, folder.get());
            notifier->m_dwMask = kGDataAllKinds;
            session->feedTicketFinishedWithFeed(successes, notifier.get(), service);
            break;
        }
        case 1: {
            Ref<MutableDictionary> record = GDriveParseRecord(body, length);
            if (record) {
                Ref<GServiceGetFilesNotifier> notifier =
                    make<GServiceGetFilesNotifier>(session.get(), nullptr, folder.get());
                notifier->m_dwMask = kGDataAllKinds;
                // One record passed twice gives a listing with a repeated id.
                session->feedTicketFinishedWithFeed({record, record}, notifier.get(), service);
            }
            break;
        }
        case 2: {
            Ref<MutableDictionary> record = GDriveParseRecord(body, length);
            Ref<GDataPutFileNotifier> put = make<GDataPutFileNotifier>(session.get(), folder.get());
            // A body that does not parse still reaches the completion, as a null record with a
            // nonzero code.
            session->uploadTicketFinishedWithEntry(record.get(), put.get(), service, record ? 0 : 400);
            Ref<GDataCreateFolderNotifier> made = make<GDataCreateFolderNotifier>(session.get(), folder.get());
            session->uploadTicketFinishedWithEntry(record.get(), made.get(), service, record ? 0 : 400);
            break;
        }
        default: {
            Ref<MutableDictionary> record = GDriveParseRecord(body, length);
            Ref<GDataRenameFileNotifier> rename = make<GDataRenameFileNotifier>(session.get(), folder.get());
            rename->m_psName = String::fromUTF8("renamed");
            session->fetchEntryTicketFinishedWithEntry(record.get(), rename.get(), record ? 0 : 304);
            break;
        }
    }
    root->SortTree();
    (void)service->enumerateFiles(folder.get());
    // Comes last, so it sees the tree as sorting and publishing leave it.
    gdriveFuzzWalk(root.get(), 0);
    return 0;
}
