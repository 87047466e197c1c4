#include "engine/ooxml/OpenXMLReaderWriter_Password.h"

#include "engine/containers/MSOffCryptoHelper.h"
#include "engine/foundation/ErrorOb.h"

namespace tsr::OpenXMLReaderWriter {

bool CheckOpenXMLPasswordWithAESEncryption(const CompoundFile* file, const String* password, ErrorOb* error) {
    Ref<EncryptionInfoBase> info = file ? MSOffCryptoHelper::ReadEncryptionInfoFromCompoundFile(file) : nullptr;
    // Without information that reads, no password can be right or wrong: the file is of a kind
    // this reader does not open, and saying "wrong password" would send the user guessing.
    if (!info) {
        if (error) error->SetErrorCode(MSOffCryptoHelper::kErrorUnknownEncryption);
        return false;
    }
    // The scheme check reads each scheme's own parameters from the records (not fixed SHA-1 and
    // spin counts), so packages made with stronger settings open too.
    return MSOffCryptoHelper::CheckPassword(info.get(), password, error);
}

}  // namespace tsr::OpenXMLReaderWriter
