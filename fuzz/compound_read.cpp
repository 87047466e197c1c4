// Compound-file reading of arbitrary bytes: the model, then every stream by path, then the
// enumeration, as the format readers use them.
#include <cstdint>

#include "engine/containers/CompoundFileHelper.h"
#include "engine/foundation/MemoryInputStream.h"
#include "platform/foundation/Exception.h"

// Builds the compound-file model, then runs the path reader and the enumerator over the same
// bytes, even when no model came back. No results are compared, so a finding is a crash or an
// exception that escapes; the model is built outside any try block, so whatever it throws counts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (4u << 20)) return 0;
    auto bytes = tsr::Data::create(data, size);
    tsr::Ref<tsr::CompoundFile> file = tsr::CompoundFileHelper::ReadCompoundFileFromData(bytes.get(), nullptr);
    // The hex escape ends at the S because that is no hex digit; a name starting with A to F would
    // be swallowed into it.
    const char16_t* paths[] = {u"\\WordDocument", u"\\Workbook", u"\\EncryptionInfo", u"\\\x05SummaryInformation"};
    for (const char16_t* path : paths) {
        // A fresh stream for each path starts at the beginning, wherever the previous read stopped
        // or threw.
        tsr::MemoryInputStream in(data, uint32_t(size));
        uint32_t length = 0;
        try {
            tsr::CompoundFileHelper::ReadStreamFromCompoundStream(&in, tsr::String::literal(path).get(), &length,
                                                                  nullptr);
        } catch (const tsr::Exception&) {
        }
    }
    if (file) {
        for (const auto& object : *file->m_pCFObjects) {
            auto* cfo = static_cast<tsr::CompoundFileObject*>(object.get());
            file->FindCompoundFileObject(tsr::String::create(cfo->BuildPath()).get());
        }
    }
    tsr::MemoryInputStream in(data, uint32_t(size));
    auto names = tsr::MutableArray::create();
    try {
        tsr::CompoundFileHelper::EnumerateCompoundFileStructureFromStream(&in, names.get(), nullptr);
    } catch (const tsr::Exception&) {
    }
    return 0;
}
