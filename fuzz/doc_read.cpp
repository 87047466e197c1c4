// Whole DOC files through the reading entry for data in memory, without a password and with the
// seeds' password ("Secret 7"), and the main story of what reads as text. An input that does not
// start like a compound file is three bare streams instead: two 32-bit little-endian lengths
// (WordDocument, then the table stream, offered as both "0Table" and "1Table"), those streams,
// and the rest as the Data stream. What reads is also saved, when it can be, and the save must read
// again with the same text.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/containers/CompoundFileHelper.h"
#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper_Read.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/richtext/model/DocumentUIInfo.h"
#include "fuzz/FuzzDocSaveCheck.h"
#include "platform/foundation/Data.h"

namespace {

uint32_t docFuzzLength(const uint8_t* p) { return uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24); }

void docFuzzRead(const uint8_t* data, size_t size, tsr::DocumentUIInfo* info) {
    tsr::ErrorOb error;
    tsr::Ref<tsr::DOCDocument> document;
    if (size >= 8 && std::memcmp(data, tsr::CompoundFileHelper::kSignature, 8) == 0) {
        tsr::Ref<tsr::Data> bytes = tsr::Data::create(data, size);
        document = tsr::DocHelper::ReadDOCDocumentFromDOCData(bytes.get(), &error, nullptr, info);
    } else {
        if (size < 8) return;
        const uint64_t wordLength = docFuzzLength(data), tableLength = docFuzzLength(data + 4);
        if (8 + wordLength + tableLength > size) return;
        // Each stream is its own copy: decryption works in place.
        std::vector<uint8_t> word(data + 8, data + 8 + wordLength);
        std::vector<uint8_t> table0(data + 8 + wordLength, data + 8 + wordLength + tableLength);
        std::vector<uint8_t> table1 = table0;
        tsr::Ref<tsr::MutableData> dataStream = tsr::MutableData::create();
        dataStream->appendBytes(data + 8 + wordLength + tableLength, size - 8 - wordLength - tableLength);
        tsr::MemoryInputStream wordStream(word.data(), uint32_t(word.size()));
        tsr::MemoryInputStream table0Stream(table0.data(), uint32_t(table0.size()));
        tsr::MemoryInputStream table1Stream(table1.data(), uint32_t(table1.size()));
        document = tsr::DocHelper::DoReadDOCDocumentFromDOC(&wordStream, &table0Stream, &table1Stream, dataStream.get(),
                                                            &error, nullptr, info);
    }
    if (document) tsr::fuzzing::docFuzzSaveAndReadAgain(document.get());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    docFuzzRead(data, size, nullptr);
    tsr::Ref<tsr::DocumentUIInfo> info = tsr::make<tsr::DocumentUIInfo>();
    info->m_psPassword = tsr::String::fromUTF8("Secret 7");
    docFuzzRead(data, size, info.get());
    return 0;
}
