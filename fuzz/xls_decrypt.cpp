// Password-protected workbook streams as the globals reader meets them: the FILEPASS record is
// checked (no password given, so the default read-only one is tried) and, when accepted, the
// stream is decrypted in place. Streams whose FILEPASS is refused are still run through the
// decryption with the salt they carry, so the record walk sees every input; and every input must
// come back unchanged from encryption followed by decryption.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/formats/xls/XLSInfo.h"
#include "engine/formats/xls/XLSReaderWriter_Crypt.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/spreadsheet/WorkbookUIInfo.h"

namespace {

// The body of the first FILEPASS record; false when there is none.
bool FindFilePass(const std::vector<uint8_t>& stream, uint32_t* body, uint32_t* length) {
    for (size_t pos = 0; pos + 4 <= stream.size();) {
        const uint16_t number = uint16_t(stream[pos] | stream[pos + 1] << 8);
        const uint16_t size = uint16_t(stream[pos + 2] | stream[pos + 3] << 8);
        if (number == tsr::kXLSRecordFilePass) {
            *body = uint32_t(pos + 4);
            *length = uint32_t(std::min<size_t>(size, stream.size() - pos - 4));
            return true;
        }
        pos += 4 + size;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    namespace RW = tsr::XLSReaderWriter;
    std::vector<uint8_t> stream(data, data + size);
    uint32_t body = 0, length = 0;
    if (FindFilePass(stream, &body, &length)) {
        auto ui = tsr::make<tsr::WorkbookUIInfo>();
        auto info = tsr::make<tsr::XLSInfo>(nullptr, ui.get());
        tsr::ErrorOb error;
        // Exactly the record's bytes, so a read past the body is reported.
        std::vector<uint8_t> record(stream.begin() + body, stream.begin() + body + length);
        const bool accepted =
            RW::HandleFilePass(info.get(), nullptr, record.empty() ? nullptr : record.data(), length, &error);
        if (!accepted) {
            if (info->EncryptedFile() || error.GetErrorCode() < 0x8000 || error.GetErrorCode() > 0x8003)
                __builtin_trap();
            if (length >= 22) info->m_encryption.m_pEncryptionSalt.assign(record.begin() + 6, record.begin() + 22);
            else info->m_encryption.m_pEncryptionSalt.assign(16, 0x5A);
            ui->m_psPassword = tsr::String::literal(u"fuzz");
        }
        tsr::MemoryInputStream in(stream.data(), uint32_t(stream.size()));
        if (!RW::DecryptXLS(&in, info.get()) || info->EncryptedFile()) __builtin_trap();
    }

    auto ui = tsr::make<tsr::WorkbookUIInfo>();
    ui->m_psPassword = tsr::String::literal(u"round trip");
    auto info = tsr::make<tsr::XLSInfo>(nullptr, ui.get());
    info->m_encryption.m_pEncryptionSalt.assign(16, 0xA5);
    tsr::MemoryOutputStream out;
    if (size) out.WriteData(data, 0, uint32_t(size));
    if (size && !RW::EncryptXLS(&out, info.get())) __builtin_trap();
    uint32_t written = 0;
    uint8_t* bytes = out.GetBytes(&written);
    if (written != size) __builtin_trap();
    if (size) {
        info->m_encryption.m_pEncryptionSalt.assign(16, 0xA5);
        tsr::MemoryInputStream in(bytes, written);
        if (!RW::DecryptXLS(&in, info.get()) || std::memcmp(bytes, data, size) != 0) __builtin_trap();
    }
    return 0;
}
