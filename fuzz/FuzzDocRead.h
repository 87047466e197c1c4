#pragma once
// What the DOC reading targets share: the input read as a DOC file, or as three bare streams, and
// the seeds' password. An input that does not start like a compound file is three bare streams:
// two 32-bit little-endian lengths (WordDocument, then the table stream, offered as both "0Table"
// and "1Table"), those streams, and the rest as the Data stream.
#include <cstdint>
#include <cstring>
#include <exception>
#include <vector>

#include "engine/containers/CompoundFileHelper.h"
#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOCReaderWriter.h"
#include "engine/formats/doc/DocHelper_Read.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentUIInfo.h"
#include "fuzz/FuzzRunOptions.h"
#include "platform/foundation/Data.h"

namespace tsr::fuzzing {

inline constexpr size_t kDocFuzzMostBytes = 1u << 20;

inline bool docFuzzIsCompoundFile(const uint8_t* data, size_t size) {
    return size >= 8 && std::memcmp(data, CompoundFileHelper::kSignature, 8) == 0;
}

inline Ref<DocumentUIInfo> docFuzzPasswordInfo() {
    Ref<DocumentUIInfo> info = make<DocumentUIInfo>();
    info->m_psPassword = String::fromUTF8("Secret 7");
    return info;
}

inline uint32_t docFuzzLength(const uint8_t* p) {
    return uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24);
}

// The DOC file the input holds, or null when it does not read.
inline Ref<DOCDocument> docFuzzReadDocument(const uint8_t* data, size_t size, DocumentUIInfo* info) {
    ErrorOb error;
    if (docFuzzIsCompoundFile(data, size)) {
        Ref<Data> bytes = Data::create(data, size);
        return DocHelper::ReadDOCDocumentFromDOCData(bytes.get(), &error, nullptr, info);
    }
    if (size < 8) return nullptr;
    const uint64_t wordLength = docFuzzLength(data), tableLength = docFuzzLength(data + 4);
    if (8 + wordLength + tableLength > size) return nullptr;
    // Each stream is its own copy: decryption works in place.
    std::vector<uint8_t> word(data + 8, data + 8 + wordLength);
    std::vector<uint8_t> table0(data + 8 + wordLength, data + 8 + wordLength + tableLength);
    std::vector<uint8_t> table1 = table0;
    Ref<MutableData> dataStream = MutableData::create();
    dataStream->appendBytes(data + 8 + wordLength + tableLength, size - 8 - wordLength - tableLength);
    MemoryInputStream wordStream(word.data(), uint32_t(word.size()));
    MemoryInputStream table0Stream(table0.data(), uint32_t(table0.size()));
    MemoryInputStream table1Stream(table1.data(), uint32_t(table1.size()));
    return DocHelper::DoReadDOCDocumentFromDOC(&wordStream, &table0Stream, &table1Stream, dataStream.get(), &error,
                                               nullptr, info);
}

// The rich-text model of the input: a compound file through the entry for data in memory, bare
// streams through the DOC file they read into. Null when nothing reads.
inline Ref<Document1> docFuzzReadModel(const uint8_t* data, size_t size, DocumentUIInfo* info) {
    if (docFuzzIsCompoundFile(data, size)) {
        ErrorOb error;
        Ref<Data> bytes = Data::create(data, size);
        return DOCReaderWriter::DocumentFromDOCData(bytes.get(), &error, info);
    }
    Ref<DOCDocument> document = docFuzzReadDocument(data, size, info);
    if (!document) return nullptr;
    try {
        return DOCReaderWriter::DocumentFromDOCDocument(document.get(), nullptr);
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace tsr::fuzzing
