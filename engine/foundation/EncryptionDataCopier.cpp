#include "engine/foundation/EncryptionDataCopier.h"

namespace tsr {

void EncryptionDataCopier::CopyDataToBuffer(const uint8_t*, uint32_t, const uint8_t*, uint8_t*, int32_t) {}

uint8_t* EncryptionDataCopier::GenerateEncryptionKey(const String*, uint32_t) { return nullptr; }

}  // namespace tsr
