// The queued file operation's steps, moved on by the storage services' reports.
#include "Classes/UI/FileBrowser/OperationObject.h"

#include "Classes/BuildConfiguration.h"
#include "Classes/OfficeFileManager.h"
#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/UITextAlert.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "CloudSDK/Services/CloudBaseItem.h"
#include "CloudSDK/Services/StorageService.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/foundation/RirizoReruzu_TextEdit.h"
#include "platform/store/PlatformFileManager.h"

namespace tsr {

namespace {

Ref<String> operationText(const char16_t* key) { return LocalizedText(String::literal(key).get()); }

// The extension of the item's file, without the dot ("" for none).
std::u16string operationExtensionOf(const ZozuraVerazEzazed* item) {
    if (!item || !item->filename()) return {};
    const std::u16string_view path = item->filename()->view();
    const size_t slash = path.rfind(u'/');
    const std::u16string_view last = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = last.rfind(u'.');
    return dot == std::u16string_view::npos || dot == 0 ? std::u16string() : std::u16string(last.substr(dot + 1));
}

CloudBaseItem* operationFolderItem(Object* folder) { return cast<CloudBaseItem>(folder); }

// Puts the item's file into the local folder (relative to the document folder) under its name,
// or a free copy name beside it: written, synced and renamed into place without replacing
// anything, so that a source is only ever given up for a copy that is really there.
bool placeLocalCopyDurably(const ZozuraVerazEzazed* item, const String* folder) {
    RozadeDirudAzaRazuzedi* delegate = RozadeDirudAzaRazuzedi::shared();
    if (!delegate || !item || !item->filename() || !item->name() || !IsAcceptableDocumentName(item->name()) ||
        !IsAcceptableDocumentSubFolder(folder))
        return false;
    const std::u16string extension = operationExtensionOf(item);
    const Ref<String> dotted = String::create(extension.empty() ? std::u16string() : u"." + extension);
    const Ref<String> freeName = delegate->getNextCopyFilenameFromName(item->name(), dotted.get(), folder);
    const Ref<String> target = DocumentFilePath(folder, freeName.get(), dotted.get());
    return target && platformstore::copyFileDurably(item->filename()->toUTF8(), target->toUTF8(), false, nullptr);
}

// The services' reports, each of its kind: a report the operation is not waiting for (one that
// answers another screen's call on the same account) takes no step.
void operationLoadedReport(Object* target, Object* argument) {
    static_cast<OperationObject*>(target)->reportArrived(OperationObject::AwaitLoaded, argument);
}
void operationDeletedReport(Object* target, Object* argument) {
    static_cast<OperationObject*>(target)->reportArrived(OperationObject::AwaitDeleted, argument);
}
void operationCreatedReport(Object* target, Object* argument) {
    static_cast<OperationObject*>(target)->reportArrived(OperationObject::AwaitCreated, argument);
}
void operationRenamedReport(Object* target, Object* argument) {
    static_cast<OperationObject*>(target)->reportArrived(OperationObject::AwaitRenamed, argument);
}

void operationError(Object* target, Object* message) {
    static_cast<OperationObject*>(target)->errorEncountered(message);
}

}  // namespace

OperationObject::OperationObject() : m_sourceObjects(MutableArray::create()) {}

void OperationObject::clearForReuse() {
    setDestinationFolder(nullptr);
    m_sourceObjects->removeAllObjects();
    setFinishedTarget(nullptr);
    setFinishedAction(nullptr);
    setErrorTarget(nullptr);
    setErrorAction(nullptr);
}

OperationObject::~OperationObject() = default;

void OperationObject::setDestinationFolder(Ref<ZozuraVerazEzazed> folder) { m_destinationFolder = std::move(folder); }

ZozuraVerazEzazed* OperationObject::lastSource() const {
    const uint32_t count = m_sourceObjects->count();
    return count ? cast<ZozuraVerazEzazed>(m_sourceObjects->objectAtIndex(count - 1)) : nullptr;
}

void OperationObject::registerWith(StorageService* service, bool loaded, bool deleted) {
    if (!service) return;
    if (loaded) {
        service->setPair(StorageService::Pair::Loaded, this, operationLoadedReport);
        // A service that answers an upload as a replacement reports it as saved.
        service->setPair(StorageService::Pair::Saved, this, operationLoadedReport);
    }
    if (deleted) service->setPair(StorageService::Pair::Deleted, this, operationDeletedReport);
    service->setPair(StorageService::Pair::Error, this, operationError);
}

void OperationObject::reportArrived(int32_t kind, Object* argument) {
    if (kind != m_awaiting) return;
    m_awaiting = AwaitNothing;
    switch (m_operation) {
        case KindMove: doNextMoveAction(argument); return;
        case KindCopy: doNextCopyAction(argument); return;
        case KindDelete: doNextDeleteAction(argument); return;
        case KindCreateFolder: doNextCreateFolderAction(argument); return;
        case KindRename: doNextRenameSheetAction(argument); return;
        default: return;
    }
}

bool OperationObject::start() {
    // A report still due from an operation that stopped at an error is no answer to this one.
    m_awaiting = AwaitNothing;
    StorageService* destinationService = m_destinationFolder ? m_destinationFolder->service() : nullptr;
    switch (m_operation) {
        case KindRename: {
            m_currentObject = lastSource();
            if (!m_currentObject || !m_currentObject->service()) return true;
            m_currentObject->service()->setPair(StorageService::Pair::RenamedDocument, this, operationRenamedReport);
            m_currentObject->service()->setPair(StorageService::Pair::Error, this, operationError);
            m_eNextAction = StepRename;
            doNextRenameSheetAction();
            return true;
        }
        case KindCreateFolder:
            if (destinationService) {
                destinationService->setPair(StorageService::Pair::CreatedFolder, this, operationCreatedReport);
                destinationService->setPair(StorageService::Pair::Error, this, operationError);
            }
            m_eNextAction = StepCreateFolder;
            doNextCreateFolderAction();
            return true;
        case KindMove:
        case KindCopy:
        case KindDelete: break;
        default: return true;
    }
    m_currentObject = lastSource();
    if (!m_currentObject) return true;
    StorageService* sourceService = m_currentObject->service();
    if (m_operation == KindMove) {
        registerWith(sourceService, true, true);
        registerWith(destinationService, true, true);
        m_eNextAction = sourceService ? StepMoveDownload : StepMovePut;
        doNextMoveAction();
    } else if (m_operation == KindDelete) {
        registerWith(sourceService, false, true);
        registerWith(destinationService, false, true);
        if (sourceService) m_eNextAction = StepDelete;
        doNextDeleteAction();
    } else {
        registerWith(sourceService, true, true);
        registerWith(destinationService, true, false);
        m_eNextAction = sourceService ? StepCopyDownload : StepCopyPut;
        doNextCopyAction();
    }
    return true;
}

void OperationObject::errorEncountered(Object* message) {
    if (m_errorTarget && m_errorAction) m_errorAction(m_errorTarget, message);
}

void OperationObject::operationFinished() {
    if (m_finishedTarget && m_finishedAction) m_finishedAction(m_finishedTarget, nullptr);
    if (m_destinationFolder && m_destinationFolder->service())
        m_destinationFolder->service()->setViewController(nullptr);
}

void OperationObject::doNextRenameSheetAction(Object*) {
    if (m_eNextAction == StepRename) {
        m_currentObject = lastSource();
        if (!m_currentObject || !m_currentObject->service()) return;
        m_eNextAction = StepRenameDone;
        m_awaiting = AwaitRenamed;
        if (!m_currentObject->service()->renameFile(m_currentObject->cookie(), m_novaSheetName.get()))
            errorEncountered(operationText(u"UNKNOWN_ERROR").get());
    } else if (m_eNextAction == StepRenameDone) {
        if (m_finishedTarget && m_finishedAction) m_finishedAction(m_finishedTarget, nullptr);
    }
}

void OperationObject::doNextCreateFolderAction(Object*) {
    if (m_eNextAction == StepCreateFolder) {
        StorageService* service = m_destinationFolder ? m_destinationFolder->service() : nullptr;
        if (!service) return;
        m_eNextAction = StepCreateFolderDone;
        m_awaiting = AwaitCreated;
        if (!service->createFolder(m_novaFolderName.get(), operationFolderItem(m_destinationFolder->serviceFolder())))
            errorEncountered(operationText(u"UNKNOWN_ERROR").get());
    } else if (m_eNextAction == StepCreateFolderDone) {
        if (m_finishedTarget && m_finishedAction) m_finishedAction(m_finishedTarget, nullptr);
    }
}

void OperationObject::doNextDeleteAction(Object*) {
    if (m_eNextAction == StepDelete) {
        m_eNextAction = StepNextItem;
        ZozuraVerazEzazed* item = m_currentObject;
        StorageService* service = item ? item->service() : nullptr;
        if (!service) return;
        const bool started = m_awaiting = AwaitDeleted;
        item->isFolder() ? service->deleteFolder(item->cookie()) : service->deleteFile(item->cookie());
        // A call that never started would leave the operation waiting for a report forever.
        if (!started) errorEncountered(operationText(u"UNKNOWN_ERROR").get());
        return;
    }
    if (m_eNextAction != StepNextItem) return;
    if (m_sourceObjects->count()) m_sourceObjects->removeObjectAtIndex(m_sourceObjects->count() - 1);
    m_currentObject = lastSource();
    if (!m_currentObject) {
        if (m_finishedTarget && m_finishedAction) m_finishedAction(m_finishedTarget, nullptr);
        return;
    }
    if (m_currentObject->service()) m_eNextAction = StepDelete;
    doNextDeleteAction();
}

void OperationObject::download(int32_t nextStep) {
    m_eNextAction = nextStep;
    ZozuraVerazEzazed* item = m_currentObject;
    Ref<String> local;
    m_awaiting = AwaitLoaded;
    if (!item->service()->loadFile(item->cookie(), &local)) {
        errorEncountered(operationText(u"UNKNOWN_ERROR").get());
        return;
    }
    if (local) item->setFilename(local);
}

Ref<ZozuraVerazEzazed> OperationObject::newItemAtDestination() {
    Ref<ZozuraVerazEzazed> made = make<ZozuraVerazEzazed>();
    made->setName(m_currentObject->name() ? Ref<String>(m_currentObject->name()) : String::literal(u""));
    if (m_currentObject->password()) made->setPassword(Ref<String>(m_currentObject->password()));
    made->setService(Ref<StorageService>(m_destinationFolder->service()));
    made->setServiceFolder(Ref<Object>(m_destinationFolder->serviceFolder()));
    const std::u16string extension = operationExtensionOf(m_currentObject);
    const Ref<String> full = String::create(made->name()->u16() + (extension.empty() ? u"" : u"." + extension));
    const Ref<String> unique = m_destinationFolder->service()->modifyFileName(
        full.get(), operationFolderItem(m_destinationFolder->serviceFolder()));
    if (!unique) return nullptr;
    made->setName(unique);
    return made;
}

bool OperationObject::destinationHolds(const ZozuraVerazEzazed* item) const {
    const std::u16string extension = operationExtensionOf(m_currentObject);
    const Ref<String> full = String::create(item->name()->u16() + (extension.empty() ? u"" : u"." + extension));
    return m_destinationFolder->service()->itemExists(full.get(), item->isFolder(),
                                                      operationFolderItem(m_destinationFolder->serviceFolder()));
}

bool OperationObject::probeAndUpload(ZozuraVerazEzazed* item, int32_t retryStep) {
    const Ref<StorageService> service(item->service());
    const Ref<Object> folder(item->serviceFolder());
    const bool hadPassword = !RirizoReruzu::IsEmptySafe(item->password());
    item->setService(nullptr);
    item->setServiceFolder(nullptr);
    bool requiresPassword = false;
    // A type whose read never asks for a password is not read: the answer is known, and reading
    // each text file whole was most of an upload's cost.
    if (ZozuraVerazEzazed::fileTypeMayAskPassword(item->fileType())) item->load(false, nullptr, &requiresPassword);
    // Only the password answer is wanted: the document is not kept, and what goes up is the
    // file's own bytes, so nothing the writers do not carry is lost on the way.
    item->setWorkbook(nullptr);
    item->setService(service);
    item->setServiceFolder(folder);
    if (requiresPassword) {
        // Dropped and made again after the answer from the same file: it must not take that
        // file away as it goes.
        item->setService(nullptr);
        m_eNextAction = retryStep;
        promptForPassword(hadPassword);
        return false;
    }
    m_lastNewSheet = Ref<ZozuraVerazEzazed>(item);
    m_awaiting = AwaitLoaded;
    if (!service->saveFile(item->filename(), item->name(), nullptr, folder.get())) {
        errorEncountered(operationText(u"UNKNOWN_ERROR").get());
        return false;
    }
    return true;
}

void OperationObject::putAtDestination(bool moving) {
    ZozuraVerazEzazed* item = m_currentObject;
    StorageService* destinationService = m_destinationFolder ? m_destinationFolder->service() : nullptr;
    auto next = [&] {
        if (moving) doNextMoveAction();
        else doNextCopyAction();
    };
    if (item->service() && !destinationService) {
        // Into a local folder: the downloaded copy is placed; only then does a move remove the
        // service's file (its report comes back to take the next item).
        m_eNextAction = StepNextItem;
        const Ref<String> folder = m_destinationFolder && m_destinationFolder->filename()
                                       ? Ref<String>(m_destinationFolder->filename())
                                       : String::literal(u"");
        if (!placeLocalCopyDurably(item, folder.get())) {
            errorEncountered(operationText(moving ? u"PROBLEM_MOVING_FILES" : u"PROBLEM_COPYING_FILES").get());
            return;
        }
        if (!moving) {
            next();
            return;
        }
        m_awaiting = AwaitDeleted;
        if (!item->service()->deleteFile(item->cookie())) errorEncountered(operationText(u"UNKNOWN_ERROR").get());
        return;
    }
    if (!destinationService) {
        // Both sides local: the callers do that themselves; nothing to do here.
        m_eNextAction = StepNextItem;
        next();
        return;
    }
    Ref<ZozuraVerazEzazed> made = newItemAtDestination();
    m_eNextAction = StepNextItem;
    if (!made || destinationHolds(made.get())) {
        // No free name at the destination: the item is passed over and its source stays.
        next();
        return;
    }
    if (!moving) m_novaSheetName = Ref<String>(made->name());
    const std::u16string extension = operationExtensionOf(item);
    if (item->service()) {
        made->setFilename(Ref<String>(item->filename()));
    } else {
        // A local name of its own for each upload: an item of the same name that is let go
        // removes its file, which must never be the one an upload is still reading.
        static uint32_t uploadNumber = 0;
        const Ref<String> localName = String::fromUTF8(made->name()->toUTF8() + "." + std::to_string(++uploadNumber));
        const Ref<String> temporary =
            StorageService::FilenameForDocumentNameExtension(localName.get(), String::create(extension).get());
        if (!temporary || !item->filename() ||
            !platformstore::copyFileDurably(item->filename()->toUTF8(), temporary->toUTF8(), true, nullptr)) {
            next();
            return;
        }
        made->setFilename(temporary);
    }
    // A move hears of the finished upload in the step that removes the source; a copy in the
    // step that takes the next item.
    m_eNextAction = moving ? StepMoveRemoveSource : StepNextItem;
    probeAndUpload(made.get(), moving ? StepMovePut : StepCopyPut);
}

void OperationObject::takeNext(bool moving) {
    m_lastNewSheet = nullptr;
    if (m_sourceObjects->count()) m_sourceObjects->removeObjectAtIndex(m_sourceObjects->count() - 1);
    m_currentObject = lastSource();
    if (!m_currentObject) {
        operationFinished();
        return;
    }
    if (moving) {
        m_eNextAction = m_currentObject->service() ? StepMoveDownload : StepMovePut;
        doNextMoveAction();
    } else {
        m_eNextAction = m_currentObject->service() ? StepCopyDownload : StepCopyPut;
        doNextCopyAction();
    }
}

void OperationObject::doNextMoveAction(Object*) {
    if (!m_currentObject && m_eNextAction != StepNextItem) return;
    switch (m_eNextAction) {
        case StepNextItem: takeNext(true); return;
        case StepMoveDownload: download(StepMovePut); return;
        case StepMovePut: putAtDestination(true); return;
        case StepMoveRemoveSource: {
            m_eNextAction = StepNextItem;
            ZozuraVerazEzazed* item = m_currentObject;
            if (item->service()) {
                m_awaiting = AwaitDeleted;
                if (!item->service()->deleteFile(item->cookie()))
                    errorEncountered(operationText(u"UNKNOWN_ERROR").get());
                return;
            }
            RozadeDirudAzaRazuzedi* delegate = RozadeDirudAzaRazuzedi::shared();
            const Ref<ZozuraVerazEzazed> held(item);
            const bool removed =
                delegate ? delegate->deleteSpreadSheet(item)
                         : OfficeFileManager::defaultManager()->removeItemAtPathError(item->filename(), nullptr);
            if (!removed) {
                errorEncountered(operationText(u"PROBLEM_MOVING_FILES").get());
                return;
            }
            doNextMoveAction();
            return;
        }
        default: return;
    }
}

void OperationObject::doNextCopyAction(Object*) {
    if (!m_currentObject && m_eNextAction != StepNextItem) return;
    switch (m_eNextAction) {
        case StepNextItem: takeNext(false); return;
        case StepCopyDownload: download(StepCopyPut); return;
        case StepCopyPut: putAtDestination(false); return;
        default: return;
    }
}

void OperationObject::promptForPassword(bool passwordGiven) {
    if (!EncryptedFilesSupported()) {
        m_passwordPrompt = ext::UIAlertView::alertWithTitle(
            String::literal(u"Passworded File").get(),
            String::literal(u"App Authors are in the process of applying for an encryption license from the US "
                            u"government. Once processed, the next version of Calcora will support password "
                            u"encrypted files.")
                .get(),
            this, String::literal(u"OK").get(), {});
        m_passwordPrompt->show();
        return;
    }
    Ref<String> title;
    Ref<String> message;
    if (passwordGiven) {
        title = operationText(u"INCORRECT_PASSWORD_TITLE");
        message = operationText(u"ENTERED_INCORRECT_PASSWORD");
    } else {
        title = operationText(u"PASSWORD_REQUIRED_TITLE");
        const Ref<String> name =
            m_currentObject && m_currentObject->name() ? Ref<String>(m_currentObject->name()) : String::literal(u"");
        message = RirizoReruzu::Replace(operationText(u"ENTER_PASSWORD_FOR_X_TEXT").get(),
                                        String::literal(u"{0}").get(), name.get(), false);
    }
    const Ref<String> ok = operationText(u"OK");
    Ref<UITextAlert> prompt = make<UITextAlert>(title.get(), message.get(), this, operationText(u"Cancel").get(),
                                                ext::ButtonTitles{ok.get()});
    if (UITextField* field = prompt->textField()) {
        field->setTextAlignment(UILabel::TextAlignment::Center);
        field->setPlaceholder(operationText(u"<Enter password>"));
        field->setSecureTextEntry(true);
    }
    m_passwordPrompt = prompt;
    prompt->show();
    if (UITextField* field = prompt->textField()) field->becomeFirstResponder();
}

void OperationObject::alertViewDidDismissWithButtonIndex(UIAlertView* alert, int32_t buttonIndex) {
    const Ref<OperationObject> self(this);
    Ref<UIAlertView> answered = std::move(m_passwordPrompt);
    if (!m_currentObject) return;
    const bool moving = m_eNextAction == StepMovePut;
    const bool copying = m_eNextAction == StepCopyPut;
    if (buttonIndex == 1 && alert && alert->textFieldAtIndex(0)) {
        m_currentObject->setPassword(String::create(alert->textFieldAtIndex(0)->text()->view()));
        if (moving) {
            doNextMoveAction();
        } else if (copying) {
            if (m_currentObject->service()) m_eNextAction = StepCopyDownload;
            doNextCopyAction();
        }
        return;
    }
    if (moving || copying) {
        m_eNextAction = StepNextItem;
        if (moving) doNextMoveAction();
        else doNextCopyAction();
    }
}

}  // namespace tsr
