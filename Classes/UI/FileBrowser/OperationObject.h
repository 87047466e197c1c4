#pragma once
// One file operation over document items where at least one side is a storage service: deleting
// service items, moving or copying between the document folder and a service or between two
// services, making a service folder and renaming a service item. Every service call answers
// later, so the object is a state machine that the service's reports move on; it works its items
// from the end of the list, one at a time, and ends with the finished action or, at the first
// failure, the error action with the service's message.
//
// A move takes its source away only after the destination has confirmed the whole copy: the
// service's report of a finished upload, or a local file written, synced and renamed into place.
#include <cstdint>

#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"
#include "platform/ui/UIAlertView.h"

namespace tsr {

class ZozuraVerazEzazed;
class StorageService;

// A target's action: the argument is the error message for the error action, none otherwise.
using OperationAction = void (*)(Object* target, Object* argument);

class OperationObject : public Object, public UIAlertViewDelegate {
public:
    enum Kind : int32_t { KindMove = 0, KindCopy = 1, KindDelete = 2, KindCreateFolder = 3, KindRename = 4 };
    enum Step : int32_t {
        StepNextItem = 0,
        StepCopyDownload = 1,
        StepMoveDownload = 2,
        StepCopyPut = 3,
        StepMovePut = 4,
        StepMoveRemoveSource = 5,
        StepDelete = 6,
        StepCreateFolder = 7,
        StepCreateFolderDone = 8,
        StepRename = 9,
        StepRenameDone = 10,
    };

    // Which report of a service the operation waits for.
    enum Awaited : int32_t { AwaitNothing, AwaitLoaded, AwaitDeleted, AwaitCreated, AwaitRenamed };

    OperationObject();
    ~OperationObject() override;

    // Registers with the services involved and takes the first step; always true.
    bool start();
    // Ready for the next use by its screen: no destination, no sources, no targets.
    void clearForReuse();
    void doNextMoveAction(Object* ignored = nullptr);
    void doNextCopyAction(Object* ignored = nullptr);
    void doNextDeleteAction(Object* ignored = nullptr);
    void doNextRenameSheetAction(Object* ignored = nullptr);
    void doNextCreateFolderAction(Object* ignored = nullptr);
    // The error action with the message when a target is set; no further step is taken.
    void errorEncountered(Object* message);
    // A service's report of that kind: taken as the answer to the call in flight only when that
    // call awaits it; an account shared with another screen also reports that screen's calls.
    void reportArrived(int32_t kind, Object* argument);
    void operationFinished();
    void promptForPassword(bool passwordGiven);
    void alertViewDidDismissWithButtonIndex(UIAlertView* alert, int32_t buttonIndex) override;

    int32_t operation() const { return m_operation; }
    void setOperation(int32_t operation) { m_operation = operation; }
    int32_t nextAction() const { return m_eNextAction; }
    ZozuraVerazEzazed* destinationFolder() const { return m_destinationFolder.get(); }
    void setDestinationFolder(Ref<ZozuraVerazEzazed> folder);
    Object* finishedTarget() const { return m_finishedTarget; }
    void setFinishedTarget(Object* target) { m_finishedTarget = target; }
    OperationAction finishedAction() const { return m_finishedAction; }
    void setFinishedAction(OperationAction action) { m_finishedAction = action; }
    Object* errorTarget() const { return m_errorTarget; }
    void setErrorTarget(Object* target) { m_errorTarget = target; }
    OperationAction errorAction() const { return m_errorAction; }
    void setErrorAction(OperationAction action) { m_errorAction = action; }
    ZozuraVerazEzazed* currentObject() const { return m_currentObject; }
    String* novaFolderName() const { return m_novaFolderName.get(); }
    void setNovaFolderName(Ref<String> name) { m_novaFolderName = std::move(name); }
    String* novaSheetName() const { return m_novaSheetName.get(); }
    void setNovaSheetName(Ref<String> name) { m_novaSheetName = std::move(name); }
    MutableArray* sourceObjects() const { return m_sourceObjects.get(); }
    ZozuraVerazEzazed* lastNewSheet() const { return m_lastNewSheet.get(); }
    // The prompt standing for the current item's password, if any (tests answer it).
    UIAlertView* passwordPrompt() const { return m_passwordPrompt.get(); }

private:
    ZozuraVerazEzazed* lastSource() const;
    void registerWith(StorageService* service, bool loaded, bool deleted);
    void download(int32_t nextStep);
    // Builds the item that goes to the destination service; none when no free name was found.
    Ref<ZozuraVerazEzazed> newItemAtDestination();
    bool destinationHolds(const ZozuraVerazEzazed* item) const;
    // Loads the new item to learn whether it needs a password, then saves (and uploads) it.
    // False when the prompt was shown instead.
    bool probeAndUpload(ZozuraVerazEzazed* item, int32_t retryStep);
    void putAtDestination(bool moving);
    void takeNext(bool moving);

    int32_t m_operation = KindMove;
    int32_t m_eNextAction = StepNextItem;
    int32_t m_awaiting = AwaitNothing;
    Object* m_finishedTarget = nullptr;
    OperationAction m_finishedAction = nullptr;
    Object* m_errorTarget = nullptr;
    OperationAction m_errorAction = nullptr;
    Ref<ZozuraVerazEzazed> m_destinationFolder;
    ZozuraVerazEzazed* m_currentObject = nullptr;
    Ref<String> m_novaFolderName;
    Ref<String> m_novaSheetName;
    Ref<MutableArray> m_sourceObjects;
    Ref<ZozuraVerazEzazed> m_lastNewSheet;
    Ref<UIAlertView> m_passwordPrompt;
};

}  // namespace tsr
