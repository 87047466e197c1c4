// Clipboard content of the word processor read from arbitrary bytes: the first byte chooses
// document data (even) or text data (odd), the rest is the data. What reads is written as
// document data, read again and written again: the second reading must succeed and both writings
// must agree. (Text data is no fixed point: each CR and LF ends a paragraph, while writing puts CR
// LF after each, so only its reading is compared through document data.)
#include <cstdint>
#include <vector>

#include "engine/richtext/model/DocData.h"

namespace {

std::vector<uint8_t> docDataBytesForFuzz(tsr::DocData* content, bool asDocument) {
    tsr::Ref<tsr::Data> data = content->ConvertToNSData(asDocument);
    if (!data) __builtin_trap();  // whatever was read can be written
    return data->vector();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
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
