#include <algorithm>
#include <cstring>

#include "engine/formats/xls/XLSEncryptionDataCopier.h"
#include "engine/formats/xls/XLSReaderWriter_Crypt.h"
#include "engine/formats/xls/XLSRecordNumbers.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/LittleEndian.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Crypto.h"
#include "engine/spreadsheet/WorkbookUIInfo.h"

namespace tsr::XLSReaderWriter {

namespace {

constexpr uint16_t kEncryptionTypeXOR = 0;
constexpr uint16_t kEncryptionTypeRC4 = 1;
constexpr uint16_t kRC4MinorVersionStandard = 1;
constexpr uint16_t kRC4MinorVersionCryptoAPI = 2;
constexpr uint32_t kSaltOffset = 6;
constexpr uint32_t kVerifierOffset = 22;
constexpr uint32_t kVerifierHashOffset = 38;
constexpr uint32_t kFieldLength = 16;

// What the workbook format prescribes for files that are protected only against writing; it is
// public knowledge, not a secret of ours.
constexpr char16_t kFormatDefaultReadOnlyPassword[] = u"VelvetSweatshop";

Ref<String>& DefaultReadOnlyPasswordSetting() {
    static Ref<String> setting = String::literal(kFormatDefaultReadOnlyPassword);
    return setting;
}

void SetCode(ErrorOb* error, int32_t code) {
    if (error) error->SetErrorCode(code);
}

// A FILEPASS whose fields end before the RC4 check can read them: no password can open it.
bool FilePassTruncated(const uint8_t* body, uint32_t length) {
    const LittleEndianReader record(body, length);
    if (!record.Has(2)) return true;
    if (record.WordAt(0) != kEncryptionTypeRC4) return false;
    if (!record.Has(kSaltOffset)) return true;
    return record.WordAt(4) == kRC4MinorVersionStandard && !record.Has(kXLSFilePassRC4Length);
}

}  // namespace

const String* GetDefaultReadOnlyPassword() { return DefaultReadOnlyPasswordSetting().get(); }

void SetDefaultReadOnlyPassword(const String* password) {
    DefaultReadOnlyPasswordSetting() =
        password ? make<String>(password->u16()) : String::literal(kFormatDefaultReadOnlyPassword);
}

bool HandleFilePass(XLSInfo* info, Workbook* workbook, const uint8_t* body, uint32_t length, ErrorOb* error) {
    WorkbookUIInfo* uiInfo = info ? info->m_pUIInfo : nullptr;
    if (!uiInfo || !uiInfo->m_bSupportPasswordProtection) {
        SetCode(error, kXLSErrorProtectionUnsupported);
        return false;
    }
    if (uiInfo->m_psPassword) return DoHandleFilePass(info, uiInfo->m_psPassword.get(), workbook, body, length, error);

    // Asking the user for a password cannot help with a record that is cut short.
    if (FilePassTruncated(body, length)) {
        SetCode(error, kXLSErrorUnknownEncryption);
        return false;
    }
    Ref<String> fallback = DefaultReadOnlyPasswordSetting();
    if (DoHandleFilePass(info, fallback.get(), workbook, body, length, error)) {
        uiInfo->m_psPassword = fallback;
        return true;
    }
    SetCode(error, kXLSErrorPasswordNeeded);
    return false;
}

bool DoHandleFilePass(XLSInfo* info, const String* password, Workbook*, const uint8_t* body, uint32_t length,
                      ErrorOb* error) {
    if (!info || info->GetBiffVersion() < kXLSBiff8Version) {
        SetCode(error, kXLSErrorWrongPassword);
        return false;
    }
    const LittleEndianReader record(body, length);
    if (!record.Has(2)) {
        SetCode(error, kXLSErrorUnknownEncryption);
        return false;
    }
    const uint16_t type = record.WordAt(0);
    if (type == kEncryptionTypeXOR) {
        SetCode(error, kXLSErrorWrongPassword);
        return false;
    }
    if (type != kEncryptionTypeRC4 || FilePassTruncated(body, length)) {
        SetCode(error, kXLSErrorUnknownEncryption);
        return false;
    }
    const uint16_t minorVersion = record.WordAt(4);
    if (minorVersion == kRC4MinorVersionStandard) {
        if (!RirizoReruzu::CheckPasswordWithStandardEncryption(password, body + kSaltOffset, body + kVerifierOffset,
                                                               body + kVerifierHashOffset)) {
            SetCode(error, kXLSErrorWrongPassword);
            return false;
        }
        info->m_encryption.m_pEncryptionSalt.assign(body + kSaltOffset, body + kSaltOffset + kFieldLength);
        return true;
    }
    SetCode(error,
            minorVersion == kRC4MinorVersionCryptoAPI ? kXLSErrorProtectionUnsupported : kXLSErrorUnknownEncryption);
    return false;
}

bool DecryptXLS(MemoryInputStream* stream, XLSInfo* info) {
    if (!info) return false;
    // Taken out of the context first, so that a failure cannot leave the read thinking a
    // decryption is still pending.
    std::vector<uint8_t> salt;
    salt.swap(info->m_encryption.m_pEncryptionSalt);
    if (!stream || salt.size() != kFieldLength || !info->m_pUIInfo) return false;
    Ref<XLSEncryptionDataCopier> copier = XLSEncryptionDataCopier::init(salt.data());
    return RirizoReruzu::DecryptInputStream(stream, info->m_pUIInfo->m_psPassword.get(), kXLSEncryptionBlockSize,
                                            copier.get(), 0);
}

bool EncryptXLS(MemoryOutputStream* stream, XLSInfo* info) {
    if (!info) return false;
    // Cleared whatever happens: the next save draws a salt of its own.
    std::vector<uint8_t> salt;
    salt.swap(info->m_encryption.m_pEncryptionSalt);
    if (!stream || salt.size() != kFieldLength || !info->m_pUIInfo) return false;
    Ref<XLSEncryptionDataCopier> copier = XLSEncryptionDataCopier::init(salt.data());
    return RirizoReruzu::EncryptOutputStream(stream, info->m_pUIInfo->m_psPassword.get(), kXLSEncryptionBlockSize,
                                             copier.get(), 0);
}

bool RecordToBeEncrypted(uint16_t recordNumber) {
    return recordNumber != kXLSRecordFilePass && recordNumber != kXLSRecordInterfaceHdr &&
           recordNumber != kXLSRecordBOF;
}

void CopyXLSDataToBuffer(const uint8_t* recordBytes, uint32_t length, const uint8_t* source, uint8_t* destination) {
    const LittleEndianReader records(recordBytes, length);
    if (!records.Has(4) || !source || !destination) return;
    bool afterFilePass = false;
    for (uint32_t position = 0; position <= length - 4;) {
        const uint16_t number = records.WordAt(position);
        if (number == 0) break;
        const uint32_t bodyLength = records.WordAt(position + 2);
        const uint32_t bodyStart = position + 4;
        if (afterFilePass) {
            uint32_t from = bodyStart;
            uint32_t count = 0;
            if (number == kXLSRecordBoundSheet) {
                // The sheet's stream position stays readable, so sheets can be found before decrypting.
                if (bodyLength > 4) {
                    from = bodyStart + 4;
                    count = bodyLength - 4;
                }
            } else if (RecordToBeEncrypted(number)) {
                count = bodyLength;
            }
            // A last record that claims more than the stream holds is copied as far as it goes.
            count = from < length ? std::min(count, length - from) : 0;
            if (count) std::memmove(destination + from, source + from, count);
        }
        if (number == kXLSRecordFilePass) afterFilePass = true;
        position = bodyStart + bodyLength;
    }
}

}  // namespace tsr::XLSReaderWriter
