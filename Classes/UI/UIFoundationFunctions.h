#pragma once
// Folders of the application and the assertion report that the application's classes share.
#include <cstdint>

#include "platform/foundation/String.h"

namespace tsr {

// The folder that holds the documents folder (its path without the last component), from the
// platform's documents folder or, without one, its temporary folder; "" for a one-component path.
Ref<String> AppHomeFolder();
// The application's temporary folder, from the shared file manager.
Ref<String> TemporaryFolderPath();
// Logs "Assert failed in <file name>:<line>, '<condition>', <operation>, <full path>" and returns:
// the caller carries on.
void ReportAssertFailure(const char* condition, const char* path, int32_t line, const char* operation);

}  // namespace tsr
