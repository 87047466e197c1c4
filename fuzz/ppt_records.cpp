// Slide-show records read from arbitrary bytes. The first byte (modulo 3) chooses what the rest
// is: 0 a document stream, read record after record as the classes of the reflection table that
// their types name (others kept as bytes); 1 a Current User stream; 2 one record of a class of the
// reflection table, chosen by the next two bytes (little-endian, modulo the number of classes) in
// the table's order, where new classes come last so that a seed keeps its class. What reads is
// written, read again and compared with Match both ways; the second writing must equal the first,
// and every record of the trees must measure (GetLength) exactly what it writes. A read that fails
// must fail with the engine's read error or its out-of-memory error.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/formats/ppt/records/PPTPersistRecords.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "platform/foundation/Exception.h"
#include "tests/support/ppt/PPTRecordWalk.h"

namespace {

using tsr::testing::PPTStreamRecord;

// Read: the records of the bytes, or none when they do not read.
using PPTFuzzRead = std::vector<PPTStreamRecord> (*)(const std::vector<uint8_t>& bytes, const void* chosen);

bool pptFuzzWrite(const std::vector<PPTStreamRecord>& records, std::vector<uint8_t>& out) {
    tsr::MemoryOutputStream stream;
    for (const PPTStreamRecord& entry : records)
        if (!entry.record->WriteToStream(&stream, nullptr)) return false;
    uint32_t length = 0;
    const uint8_t* bytes = stream.GetBytes(&length);
    out.assign(bytes, bytes + length);
    return true;
}

void pptFuzzCheckLengths(const std::vector<PPTStreamRecord>& records) {
    for (const PPTStreamRecord& entry : records) {
        tsr::testing::ForEachPPTRecord(entry.record.get(), [](tsr::MSOfficeRecordBase* record) {
            tsr::MemoryOutputStream stream;
            if (!record->WriteToStream(&stream, nullptr) || record->GetLength() != stream.GetPosition())
                __builtin_trap();
        });
    }
}

bool pptFuzzMatch(const std::vector<PPTStreamRecord>& mine, const std::vector<PPTStreamRecord>& theirs) {
    if (mine.size() != theirs.size()) return false;
    for (size_t i = 0; i < mine.size(); ++i) {
        auto* a = dynamic_cast<tsr::PPTRecordBase*>(mine[i].record.get());
        auto* b = dynamic_cast<tsr::PPTRecordBase*>(theirs[i].record.get());
        if (!a || !b || !a->Match(b) || !b->Match(a)) return false;
    }
    return true;
}

std::vector<PPTStreamRecord> readPPTFuzzDocument(const std::vector<uint8_t>& bytes, const void*) {
    bool complete = false;
    std::vector<PPTStreamRecord> records = tsr::testing::ReadPPTStreamRecords(bytes, nullptr, &complete);
    return complete ? records : std::vector<PPTStreamRecord>();
}

std::vector<PPTStreamRecord> readPPTFuzzRecord(const std::vector<uint8_t>& bytes, const void* chosen) {
    const auto* reflected = static_cast<const tsr::testing::PPTReflectedClass*>(chosen);
    tsr::Ref<tsr::MSOfficeRecordBase> record = reflected->make();
    tsr::MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    if (!record->ReadFromStream(&stream, nullptr)) return {};
    return {{0, record}};
}

std::vector<PPTStreamRecord> readPPTFuzzCurrentUser(const std::vector<uint8_t>& bytes, const void*) {
    return readPPTFuzzRecord(bytes, tsr::testing::FindPPTReflectedClassNamed("CurrentUserAtom"));
}

void roundTripPPTRecords(const std::vector<uint8_t>& bytes, PPTFuzzRead read, const void* chosen) {
    std::vector<PPTStreamRecord> first;
    try {
        first = read(bytes, chosen);
    } catch (const tsr::Exception& e) {
        if (e.name() != "Read Error" && e.name() != "Error") __builtin_trap();
        return;
    }
    if (first.empty()) return;
    std::vector<uint8_t> written, rewritten;
    if (!pptFuzzWrite(first, written)) return;  // a record that cannot be written says so
    pptFuzzCheckLengths(first);
    const std::vector<PPTStreamRecord> second = read(written, chosen);
    if (second.empty() || !pptFuzzMatch(first, second)) __builtin_trap();
    if (!pptFuzzWrite(second, rewritten) || rewritten != written) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    switch (data[0] % 3) {
        case 0: roundTripPPTRecords(std::vector<uint8_t>(data + 1, data + size), readPPTFuzzDocument, nullptr); break;
        case 1:
            roundTripPPTRecords(std::vector<uint8_t>(data + 1, data + size), readPPTFuzzCurrentUser, nullptr);
            break;
        default: {
            if (size < 3) return 0;
            const auto& classes = tsr::testing::PPTReflectedClasses();
            const tsr::testing::PPTReflectedClass& chosen = classes[(data[1] | data[2] << 8) % classes.size()];
            if (chosen.make)
                roundTripPPTRecords(std::vector<uint8_t>(data + 3, data + size), readPPTFuzzRecord, &chosen);
        }
    }
    return 0;
}
