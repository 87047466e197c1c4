#pragma once
// The key file the storage library keeps its secrets in: account passwords and tokens, and the
// OAuth data of the services that sign in on their own page. StorageService::setKeyStoreFolder
// chooses its folder (tests and tools); otherwise it is the application's (none without a home).
#include <optional>

#include "platform/store/PlatformKeyStore.h"

namespace tsr {

std::optional<platformstore::KeyStore> CloudAccountKeyStore();

}  // namespace tsr
