#include "CloudSDK/Services/GDrive/GDataNotifiers.h"

#include "CloudSDK/Services/GDrive/GoogleService.h"

namespace tsr {

namespace {

void gdataReportError(GoogleService* service, GDataError* error) {
    if (!service) return;
    Ref<GDataError> report = error ? Ref<GDataError>(error) : GDataError::init(0);
    // The text is made from the code here, so that the error callback reads the adapter's own.
    report->ErrorString();
    service->GenericFinishedWithError(report);
}

}  // namespace

void GDataGetFoldersAndFilesNotifier::Finished(CloudBaseItem* folder) {
    if (auto* listed = dynamic_cast<GDataFolder*>(folder)) listed->SortTree();
}

void GDataRenameFileNotifier::Finished() {
    if (m_pFileItem) m_pFileItem->setItemName(m_psName.get());
}

void GDataDeleteFileNotifier::Finished() {
    if (!m_pFileItem) return;
    if (auto* parent = dynamic_cast<GDataFolder*>(m_pFileItem->parentFolder()))
        parent->RemoveDocument(m_pFileItem.get());
}

void GDataDeleteFolderNotifier::Finished() {
    if (m_pRootFolder) m_pRootFolder->RemoveFolder(m_pFolder);
}

GServiceGetFilesNotifier::GServiceGetFilesNotifier(GDriveSession* session, GoogleService* service, GDataFolder* folder)
    : GDataGetFoldersAndFilesNotifier(session), m_pService(service) {
    holdUntilDone(service);
    m_pParentFolder = Ref<GDataFolder>(folder);
}

GServiceGetContentNotifier::GServiceGetContentNotifier(GDriveSession* session, GoogleService* service,
                                                       GDataDocBase* document)
    : GDataGetFileContentsNotifier(session, document), m_pService(service) {
    holdUntilDone(service);
}

GServicePutFileNotifier::GServicePutFileNotifier(GDriveSession* session, GoogleService* service, GDataFolder* folder)
    : GDataPutFileNotifier(session, folder), m_pService(service) {
    holdUntilDone(service);
}

GServiceUpdateFileNotifier::GServiceUpdateFileNotifier(GDriveSession* session, GoogleService* service,
                                                       GDataDocBase* document)
    : GDataUpdateFileNotifier(session, document), m_pService(service) {
    holdUntilDone(service);
}

GServiceRenameFileNotifier::GServiceRenameFileNotifier(GDriveSession* session, GoogleService* service,
                                                       GDataDocBase* item)
    : GDataRenameFileNotifier(session, item), m_pService(service) {
    holdUntilDone(service);
}

GServiceDeleteFileNotifier::GServiceDeleteFileNotifier(GDriveSession* session, GoogleService* service,
                                                       GDataDocBase* document)
    : GDataDeleteFileNotifier(session, document), m_pService(service) {
    holdUntilDone(service);
}

GServiceCreateFolderNotifier::GServiceCreateFolderNotifier(GDriveSession* session, GoogleService* service,
                                                           GDataFolder* parent)
    : GDataCreateFolderNotifier(session, parent), m_pService(service) {
    holdUntilDone(service);
}

GServiceDeleteFolderNotifier::GServiceDeleteFolderNotifier(GDriveSession* session, GoogleService* service,
                                                           GDataFolder* folder)
    : GDataDeleteFolderNotifier(session, folder), m_pService(service) {
    holdUntilDone(service);
}

void GServiceGetFilesNotifier::Finished(CloudBaseItem* folder) {
    GDataGetFoldersAndFilesNotifier::Finished(folder);
    if (m_pService) m_pService->getFilesFinished(folder);
}
void GServiceGetFilesNotifier::FinishedWithError(GDataError* error) {
    if (!m_pService) return;
    // The adapter's own text where it has one (a connection that failed, a refused sign-in); the
    // HTTP layer's codes in words.
    const int32_t code = error ? error->GetErrorCode() : 0;
    Ref<String> message(error ? error->ErrorOb::ErrorString() : nullptr);
    if ((!message || message->length() == 0) &&
        (code == GDataError::kFailedToConnect || code == GDataError::kWrongPassword))
        message = error->ErrorString();
    m_pService->listingFailed(m_pParentFolder.get(), code, message.get());
}

void GServiceGetContentNotifier::Finished() {
    if (m_pService) m_pService->getFileContentsFinished(m_pFileItem.get());
}
void GServiceGetContentNotifier::FinishedWithError(GDataError* error) { gdataReportError(m_pService, error); }

void GServicePutFileNotifier::Finished(CloudBaseItem* document) {
    if (m_pService) m_pService->putFileFinished(document);
}
void GServicePutFileNotifier::FinishedWithError(GDataError* error) { gdataReportError(m_pService, error); }

void GServiceUpdateFileNotifier::Finished() {
    if (m_pService) m_pService->updateFileFinished(m_pFileItem.get());
}
void GServiceUpdateFileNotifier::FinishedWithError(GDataError* error) { gdataReportError(m_pService, error); }

void GServiceRenameFileNotifier::Finished() {
    GDataRenameFileNotifier::Finished();
    if (m_pService) m_pService->renameFileFinished(nullptr);
}
void GServiceRenameFileNotifier::FinishedWithError(GDataError* error) { gdataReportError(m_pService, error); }

void GServiceDeleteFileNotifier::Finished() {
    GDataDeleteFileNotifier::Finished();
    if (m_pService) m_pService->deleteFileFinished(m_pFileItem.get());
}
void GServiceDeleteFileNotifier::FinishedWithError(GDataError* error) { gdataReportError(m_pService, error); }

void GServiceCreateFolderNotifier::Finished(CloudBaseItem* folder) {
    if (m_pService) m_pService->createFolderFinished(folder);
}
void GServiceCreateFolderNotifier::FinishedWithError(GDataError* error) { gdataReportError(m_pService, error); }

void GServiceDeleteFolderNotifier::Finished() {
    GDataDeleteFolderNotifier::Finished();
    if (m_pService) m_pService->deleteFolderFinished(m_pFolder);
}
void GServiceDeleteFolderNotifier::FinishedWithError(GDataError* error) { gdataReportError(m_pService, error); }

}  // namespace tsr
