#pragma once
// The WebDAV storage account. So far only the entry its folders start their loads with; the
// account's operations come with the WebDAV account work.
#include "CloudSDK/Services/StorageService.h"

namespace tsr {

class WebDAVFolder;

class WebDAVService : public StorageService {
public:
    // Runs on a thread of its own and fills the folder's entries one level deep. Lists nothing yet.
    virtual void loadFolderFilesInThread(WebDAVFolder* folder);
};

}  // namespace tsr
