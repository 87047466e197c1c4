// Slide-show records read from arbitrary bytes. The first byte (modulo 6) chooses what the rest
// is: 0 a document stream, read record after record as the classes of the reflection table that
// their types name (others kept as bytes); 1 a Current User stream; 2 one record of a class of the
// reflection table, chosen by the next two bytes (little-endian, modulo the number of classes) in
// the table's order, where new classes come last so that a seed keeps its class; 3 a text style
// exception, ruler, master style level or record, chosen by the next byte (roundTripPPTTextStyle),
// of the text type the byte after it gives, then its bytes; 4 the body of a shape's client text box,
// read with a state of its own; 5 a style atom's body read after a characters atom of as many
// characters as the next two bytes give. What reads is
// written, read again and compared with Match both ways; the second writing must equal the first,
// and every record of the trees must measure (GetLength) exactly what it writes, the slide-show
// records of the shapes' client data in a slide drawing too: their measure fixes the client data's
// length before they write. A read that fails
// must fail with the engine's read error or its out-of-memory error.
#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/formats/ppt/PPTOfficeArtClientRecords.h"
#include "engine/formats/ppt/PPTReadWriteHelper.h"
#include "engine/formats/ppt/records/PPTPersistRecords.h"
#include "engine/formats/ppt/records/PPTTextExceptions.h"
#include "engine/formats/ppt/records/PPTTextRecords.h"
#include "engine/formats/ppt/records/PPTTextStyleRecords.h"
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
        // A binary tag kept whole has no Match: the second writing's bytes compare it.
        if (!a && !b && typeid(*mine[i].record) == typeid(*theirs[i].record)) continue;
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

// The text style values have no header: each is read from the bytes, written, read again from what
// was written and written again, which must give the same bytes; both readings must match where the
// class compares, and the length and numbered (a master style level's number, which its atom
// counts) must be what is written.
template <class Value>
void roundTripPPTTextValue(const std::vector<uint8_t>& bytes, tsr::Object* context, uint32_t numbered = 0) {
    auto read = [&](const std::vector<uint8_t>& from) {
        tsr::MemoryInputStream stream(from.data(), uint32_t(from.size()));
        auto value = tsr::make<Value>();
        return value->ReadFromStream(&stream, context) ? value : tsr::Ref<Value>();
    };
    auto write = [&](Value* value, std::vector<uint8_t>& out) {
        tsr::MemoryOutputStream stream;
        if (!value->WriteToStream(&stream, context)) return false;
        uint32_t length = 0;
        const uint8_t* written = stream.GetBytes(&length);
        out.assign(written, written + length);
        return true;
    };
    tsr::Ref<Value> first;
    try {
        first = read(bytes);
    } catch (const tsr::Exception& e) {
        if (e.name() != "Read Error") __builtin_trap();
        return;
    }
    std::vector<uint8_t> written, rewritten;
    if (!first || !write(first.get(), written)) return;
    if (first->GetLength() + numbered != written.size()) __builtin_trap();
    tsr::Ref<Value> second = read(written);
    if (!second || !first->Match(second.get()) || !second->Match(first.get())) __builtin_trap();
    if (!write(second.get(), rewritten) || rewritten != written) __builtin_trap();
}

// A record of the text styles whose header the fuzzer does not spell: the text type and the body's
// length around the bytes given.
void roundTripPPTTextRecord(const std::vector<uint8_t>& body, uint16_t recType, uint8_t textType, uint8_t recVer) {
    std::vector<uint8_t> bytes = {uint8_t(recVer | (textType & 0xF) << 4), uint8_t(textType >> 4), uint8_t(recType),
                                  uint8_t(recType >> 8)};
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(uint8_t(body.size() >> shift));
    bytes.insert(bytes.end(), body.begin(), body.end());
    const auto* reflected = tsr::testing::PPTTopLevelClassOfType(recType);
    if (reflected) roundTripPPTRecords(bytes, readPPTFuzzRecord, reflected);
}

void roundTripPPTTextStyle(uint8_t kind, uint8_t textType, const std::vector<uint8_t>& bytes) {
    auto helper = tsr::make<tsr::PPTReadWriteHelper>();
    auto atom = tsr::make<tsr::TextMasterStyleAtom>();
    atom->rh_.recInstance = textType;
    helper->m_pCurrentTextMasterStyleAtom = atom.get();
    switch (kind % 12) {
        case 0: roundTripPPTTextValue<tsr::TextCFException>(bytes, nullptr); break;
        case 1: roundTripPPTTextValue<tsr::TextCFException9>(bytes, nullptr); break;
        case 2: roundTripPPTTextValue<tsr::TextCFException10>(bytes, nullptr); break;
        case 3: roundTripPPTTextValue<tsr::TextSIException>(bytes, nullptr); break;
        case 4: roundTripPPTTextValue<tsr::TextPFException>(bytes, nullptr); break;
        case 5: roundTripPPTTextValue<tsr::TextPFException9>(bytes, nullptr); break;
        case 6: roundTripPPTTextValue<tsr::TextRuler>(bytes, nullptr); break;
        case 7: roundTripPPTTextValue<tsr::TextMasterStyleLevel>(bytes, helper.get(), textType > 4 ? 2 : 0); break;
        case 8: roundTripPPTTextRecord(bytes, 0x0FA3, textType, 0); break;
        case 9: roundTripPPTTextRecord(bytes, 0x0FAD, textType, 0); break;
        case 10: roundTripPPTTextRecord(bytes, 0x0FB2, textType, 0); break;
        default: roundTripPPTTextRecord(bytes, 0x03F2, 0, 0xF); break;
    }
}

// A record read from a header made for the bytes given: the body's length is theirs.
std::vector<uint8_t> pptFuzzWithHeader(uint8_t recVer, uint16_t recType, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> bytes = {recVer, 0, uint8_t(recType), uint8_t(recType >> 8)};
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(uint8_t(body.size() >> shift));
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

// The text box is an OfficeArt record: it must read all it claims, and what it writes must read
// back to a box that matches and writes the same bytes.
void roundTripPPTTextbox(const std::vector<uint8_t>& body) {
    const std::vector<uint8_t> bytes = pptFuzzWithHeader(0xF, 0xF00D, body);
    auto read = [](const std::vector<uint8_t>& from) {
        auto box = tsr::make<tsr::PPTOfficeArtClientTextbox>();
        tsr::MemoryInputStream stream(from.data(), uint32_t(from.size()));
        return box->Read(&stream) ? box : tsr::Ref<tsr::PPTOfficeArtClientTextbox>();
    };
    auto write = [](tsr::PPTOfficeArtClientTextbox* box, std::vector<uint8_t>& out) {
        tsr::MemoryOutputStream stream;
        if (!box->Write(&stream)) return false;
        uint32_t length = 0;
        const uint8_t* written = stream.GetBytes(&length);
        out.assign(written, written + length);
        return true;
    };
    tsr::Ref<tsr::PPTOfficeArtClientTextbox> first;
    try {
        first = read(bytes);
    } catch (const tsr::Exception& e) {
        if (e.name() != "Read Error" && e.name() != "Error") __builtin_trap();
        return;
    }
    std::vector<uint8_t> written, rewritten;
    if (!first || !write(first.get(), written)) return;
    if (first->GetFullLength() != written.size()) __builtin_trap();
    for (const auto& child : first->rgChildRec_) {
        tsr::testing::ForEachPPTRecord(child.get(), [](tsr::MSOfficeRecordBase* record) {
            tsr::MemoryOutputStream stream;
            if (!record->WriteToStream(&stream, nullptr) || record->GetLength() != stream.GetPosition())
                __builtin_trap();
        });
    }
    tsr::Ref<tsr::PPTOfficeArtClientTextbox> second = read(written);
    if (!second || !first->Match(second.get()) || !second->Match(first.get())) __builtin_trap();
    if (!write(second.get(), rewritten) || rewritten != written) __builtin_trap();
}

// The runs a style atom reads depend on the text before it: the same text must read what the atom
// wrote back the same.
void roundTripPPTStyleAfterCharacters(uint16_t characters, const std::vector<uint8_t>& body) {
    auto chars = tsr::make<tsr::TextCharsAtom>();
    chars->m_ulDataLength = 2u * characters;
    auto helper = tsr::make<tsr::PPTReadWriteHelper>();
    helper->m_pCurrentTextCharsAtom = chars.get();
    auto read = [&](const std::vector<uint8_t>& from) {
        auto atom = tsr::make<tsr::StyleTextPropAtom>();
        tsr::MemoryInputStream stream(from.data(), uint32_t(from.size()));
        return atom->ReadFromStream(&stream, helper.get()) ? atom : tsr::Ref<tsr::StyleTextPropAtom>();
    };
    tsr::Ref<tsr::StyleTextPropAtom> first;
    try {
        first = read(pptFuzzWithHeader(0, 0x0FA1, body));
    } catch (const tsr::Exception& e) {
        if (e.name() != "Read Error") __builtin_trap();
        return;
    }
    if (!first) return;
    tsr::MemoryOutputStream stream;
    if (!first->WriteToStream(&stream, helper.get()) || first->GetLength() != stream.GetPosition()) return;
    uint32_t length = 0;
    const uint8_t* bytes = stream.GetBytes(&length);
    const std::vector<uint8_t> written(bytes, bytes + length);
    tsr::Ref<tsr::StyleTextPropAtom> second = read(written);
    if (!second || !first->Match(second.get()) || !second->Match(first.get())) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    switch (data[0] % 6) {
        case 0: roundTripPPTRecords(std::vector<uint8_t>(data + 1, data + size), readPPTFuzzDocument, nullptr); break;
        case 1:
            roundTripPPTRecords(std::vector<uint8_t>(data + 1, data + size), readPPTFuzzCurrentUser, nullptr);
            break;
        case 3:
            if (size < 3) return 0;
            roundTripPPTTextStyle(data[1], data[2], std::vector<uint8_t>(data + 3, data + size));
            break;
        case 4: roundTripPPTTextbox(std::vector<uint8_t>(data + 1, data + size)); break;
        case 5:
            if (size < 3) return 0;
            roundTripPPTStyleAfterCharacters(uint16_t(data[1] | data[2] << 8),
                                             std::vector<uint8_t>(data + 3, data + size));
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
