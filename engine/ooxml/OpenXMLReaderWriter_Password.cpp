#include "engine/ooxml/OpenXMLReaderWriter_Password.h"

#include "engine/containers/CompoundFile.h"
#include "engine/containers/MSOffCryptoHelper.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/ooxml/OpenXMLDocument.h"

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

CompoundFile* SealPackageIntoCompoundFile(OpenXMLDocument* package, const String* password) {
    CompoundFile* file = package ? package->m_pCompoundFile.get() : nullptr;
    if (!file || RirizoReruzu::IsEmptySafe(password)) return nullptr;
    Ref<Data> plain = package->SaveToData();
    if (!plain || !MSOffCryptoHelper::SetDecryptedData(file, plain.get(), password)) return nullptr;
    // The sealing gave an Agile file a fresh integrity record already; this renews it for the
    // stream as it now stands, and answers false for a Standard file, which has none.
    MSOffCryptoHelper::SetHmac(file, password);
    return file;
}

}  // namespace tsr::OpenXMLReaderWriter
