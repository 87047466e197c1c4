#include "Classes/UI/UIFoundationFunctions.h"

#include <cstring>

#include "Classes/OfficeFileManager.h"
#include "platform/foundation/Log.h"
#include "platform/store/PlatformFileManager.h"

namespace tsr {

Ref<String> AppHomeFolder() { return String::fromUTF8(platformstore::documentsFolderParent()); }

Ref<String> TemporaryFolderPath() { return OfficeFileManager::defaultManager()->GetTemporaryFolder(); }

void ReportAssertFailure(const char* condition, const char* path, int32_t line, const char* operation) {
    const char* safePath = path ? path : "";
    const char* slash = std::strrchr(safePath, '/');
    Log("Assert failed in %s:%d, '%s', %s, %s", slash ? slash + 1 : safePath, line, condition ? condition : "",
        operation ? operation : "", safePath);
}

}  // namespace tsr
