#pragma once
// A shape's metro blob as the traversers read it: a zip package holding drs/shapexml.xml.
#include <string>
#include <vector>

#include "engine/containers/ZipHelper_Write.h"
#include "platform/foundation/Array.h"
#include "tests/support/StreamBytes.h"

namespace tsr::testing {

inline std::vector<uint8_t> MetroBlobWith(const std::string& xml) {
    auto entry = ZipHelper::CreateZippedFile(String::literal(u"drs/shapexml.xml").get(),
                                             reinterpret_cast<const uint8_t*>(xml.data()), uint32_t(xml.size()), true);
    auto list = MutableArray::create({entry});
    return BytesWrittenBy(
        [&](BaseBinaryOutputStream* stream) { return ZipHelper::DoWriteZipFile(stream, list.get()); });
}

}  // namespace tsr::testing
