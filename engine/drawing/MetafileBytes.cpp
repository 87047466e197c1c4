#include "engine/drawing/MetafileBytes.h"

#include <algorithm>
#include <memory>
#include <new>

#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/RirizoReruzu_Files.h"
#include "engine/foundation/SafeMalloc.h"
#include "platform/foundation/Exception.h"

namespace tsr::MetafileBytes {

bool ReadRemaining(BaseBinaryInputStream* stream, const std::function<void(const uint8_t*, uint32_t)>& read) {
    if (!stream) return false;
    std::unique_ptr<uint8_t, FreeDeleter> bytes;
    uint32_t got = 0;
    try {
        const uint32_t start = stream->GetOffset();
        const uint32_t length = stream->GetBytesRemaining();
        bytes.reset(static_cast<uint8_t*>(SafeMalloc(length ? length : 1)));
        for (int32_t n = 1; got < length && n > 0; got += uint32_t(std::max(n, 0)))
            n = stream->ReadData(bytes.get(), got, length - got);
        stream->SetOffset(uint64_t(start) + got);
    } catch (const Exception&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    read(bytes.get(), got);
    return true;
}

Ref<Data> ReadFile(const String* path) {
    try {
        Ref<Data> data = RirizoReruzu::ReadDataFromFile(path);
        if (!data || data->length() == 0 || data->length() > UINT32_MAX) return nullptr;
        return data;
    } catch (const Exception&) {
        return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace tsr::MetafileBytes
