// Clipboard content of the word processor read from arbitrary bytes: the first byte chooses the
// form (odd: text data; 2 modulo 4: a whole content's own record, which carries the sections with
// their page setup, headers and footers; otherwise document data), the rest is the data. What
// reads is written, read again and written again: the second reading must succeed and both
// writings must agree. (Text data is no fixed point: each CR and LF ends a paragraph, while
// writing puts CR LF after each, so only its reading is compared through document data.)
#include <cstdint>
#include <vector>

#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocData.h"
#include "engine/richtext/model/DocSerializeHelper.h"
#include "engine/richtext/model/DocumentContent.h"
#include "platform/foundation/Exception.h"

namespace {

std::vector<uint8_t> docDataBytesForFuzz(tsr::DocData* content, bool asDocument) {
    tsr::Ref<tsr::Data> data = content->ConvertToNSData(asDocument);
    if (!data) __builtin_trap();  // whatever was read can be written
    return data->vector();
}

// A content read from the bytes; none when they are refused.
tsr::Ref<tsr::DocumentContent> contentRecordForFuzz(const std::vector<uint8_t>& bytes) {
    auto content = tsr::make<tsr::DocumentContent>(nullptr);
    tsr::DocSerializeHelper context(true, uint32_t(bytes.size()));
    uint32_t offset = 0;
    try {
        content->Read(bytes.data(), offset, &context);
    } catch (const tsr::Exception&) {
        return nullptr;
    }
    return content;
}

std::vector<uint8_t> contentRecordBytesForFuzz(tsr::DocumentContent* content) {
    tsr::DocSerializeHelper sizing(false, 0);
    std::vector<uint8_t> bytes(content->GetLength(&sizing));
    tsr::DocSerializeHelper context(false, uint32_t(bytes.size()));
    uint32_t offset = 0;
    content->Write(bytes.data(), offset, &context);  // whatever was read can be written
    if (offset != bytes.size()) __builtin_trap();
    return bytes;
}

void fuzzContentRecord(const uint8_t* data, size_t size) {
    tsr::Ref<tsr::DocumentContent> first = contentRecordForFuzz(std::vector<uint8_t>(data, data + size));
    if (!first) return;
    const std::vector<uint8_t> written = contentRecordBytesForFuzz(first.get());
    tsr::Ref<tsr::DocumentContent> second = contentRecordForFuzz(written);
    if (!second) __builtin_trap();
    if (contentRecordBytesForFuzz(second.get()) != written) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    if (data[0] % 4 == 2) {
        fuzzContentRecord(data + 1, size - 1);
        return 0;
    }
    const bool asDocument = (data[0] & 1) == 0;
    tsr::Ref<tsr::Data> input = tsr::Data::create(data + 1, size - 1);
    tsr::Ref<tsr::DocData> first = tsr::DocData::ConvertFromNSData(nullptr, input.get(), asDocument);
    if (!first) {
        if (!asDocument) __builtin_trap();  // the text conversion never fails
        return 0;
    }
    docDataBytesForFuzz(first.get(), false);
    const std::vector<uint8_t> written = docDataBytesForFuzz(first.get(), true);
    tsr::Ref<tsr::DocData> second = tsr::DocData::ConvertFromDocumentNSData(nullptr, tsr::Data::create(written).get());
    if (!second) __builtin_trap();
    if (docDataBytesForFuzz(second.get(), true) != written) __builtin_trap();
    return 0;
}
