#include "engine/formats/xls/XLSEncryptionDataCopier.h"

#include "engine/formats/xls/XLSReaderWriter_Crypt.h"
#include "engine/foundation/RirizoReruzu_Crypto.h"

namespace tsr {

Ref<XLSEncryptionDataCopier> XLSEncryptionDataCopier::init(const uint8_t* salt) {
    return make<XLSEncryptionDataCopier>(salt);
}

void XLSEncryptionDataCopier::CopyDataToBuffer(const uint8_t* stream, uint32_t length, const uint8_t* source,
                                               uint8_t* target, int32_t) {
    XLSReaderWriter::CopyXLSDataToBuffer(stream, length, source, target);
}

uint8_t* XLSEncryptionDataCopier::GenerateEncryptionKey(const String* password, uint32_t blockNumber) {
    return RirizoReruzu::GenerateEncryptionKey(password, m_pEncryptionSalt, blockNumber);
}

}  // namespace tsr
