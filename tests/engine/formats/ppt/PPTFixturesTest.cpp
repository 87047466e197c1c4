// The slide shows LibreOffice wrote (tests/fixtures/ppt, see the NOTE there) read into records and
// written back, against what ppt_walk.py found in them.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/containers/CompoundFileHelper.h"
#include "engine/formats/ppt/PPTReadWriteHelper.h"
#include "engine/formats/ppt/records/PPTBinaryTags.h"
#include "engine/formats/ppt/records/PPTHeadersFootersRecords.h"
#include "engine/formats/ppt/records/PPTInteractiveRecords.h"
#include "engine/formats/ppt/records/PPTPersistEntries.h"
#include "engine/formats/ppt/records/PPTPersistRecords.h"
#include "engine/formats/ppt/records/PPTRoundTripRecords.h"
#include "engine/formats/ppt/records/PPTStringAtoms.h"
#include "engine/formats/ppt/records/PPTTagRecords.h"
#include "engine/foundation/ErrorOb.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"
#include "tests/support/Files.h"
#include "tests/support/ppt/PPTRecordTesting.h"
#include "tests/support/ppt/PPTRecordWalk.h"

using namespace tsr;
using tsr::testing::PPTWrittenBytes;
using tsr::testing::ReadPPTRecordFrom;

namespace {

const char* const kPPTFixtureDecks[] = {"features", "plain"};

struct WalkedHeader {
    uint32_t offset;
    uint16_t type;
    uint16_t instance;
    uint32_t length;
};

// What ppt_walk.py listed of one stream.
struct WalkedStream {
    std::vector<WalkedHeader> headers;  // in file order, nested ones too
    std::vector<WalkedHeader> topLevel;
    std::map<uint16_t, int> counts;
    std::map<uint32_t, std::map<std::string, std::string>> decoded;  // by offset: field, value
    std::map<uint32_t, std::string> decodedNames;  // by offset
};

std::map<std::string, WalkedStream> readPPTWalk(const std::string& deck) {
    std::map<std::string, WalkedStream> streams;
    std::istringstream lines(tsr::testing::ReadFileText(tsr::testing::FixturePath("ppt/" + deck + ".walk")));
    WalkedStream* current = nullptr;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "stream") {
            std::string name;
            words >> name;
            current = &streams[name];
        } else if (kind == "header" && current) {
            uint32_t offset = 0, depth = 0, version = 0, instance = 0, length = 0;
            std::string type;
            words >> offset >> depth >> version >> instance >> type >> length;
            const WalkedHeader header = {offset, uint16_t(std::stoul(type, nullptr, 16)), uint16_t(instance), length};
            ++current->counts[header.type];
            current->headers.push_back(header);
            if (depth == 0) current->topLevel.push_back(header);
        } else if (kind == "decode" && current) {
            std::string name;
            uint32_t offset = 0;
            words >> name >> offset;
            current->decodedNames[offset] = name;
            for (std::string pair; words >> pair;) {
                const size_t equals = pair.find('=');
                current->decoded[offset][pair.substr(0, equals)] = pair.substr(equals + 1);
            }
        } else {
            ADD_FAILURE() << "unexpected line in " << deck << ".walk: " << line;
        }
    }
    return streams;
}

std::vector<uint8_t> pptFixtureStream(const std::string& deck, const char16_t* name) {
    ErrorOb error;
    uint32_t length = 0;
    Ref<MutableData> data = CompoundFileHelper::ReadStreamFromCompoundFile(
        String::fromUTF8(tsr::testing::FixturePath("ppt/" + deck + ".ppt")).get(), String::literal(name).get(), &length,
        &error);
    return data ? std::vector<uint8_t>(data->bytes(), data->bytes() + data->length()) : std::vector<uint8_t>();
}

// As the walker prints texts: every byte but letters, digits and "_.-~/" as %XX.
std::string percentEncoded(const std::string& text) {
    std::string encoded;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || std::string("_.-~/").find(char(c)) != std::string::npos) {
            encoded += char(c);
        } else {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", c);
            encoded += escape;
        }
    }
    return encoded;
}

template <class Record>
Ref<Record> readPPTRecordAt(const std::vector<uint8_t>& stream, uint32_t offset, Object* context) {
    auto record = make<Record>();
    MemoryInputStream input(stream.data(), uint32_t(stream.size()));
    input.SetOffset(offset);
    EXPECT_TRUE(record->ReadFromStream(&input, context)) << "at " << offset;
    return record;
}

// The records the fixture script built with struct (built-records.bin), as one stream.
std::vector<uint8_t> pptBuiltRecords() {
    return tsr::testing::ReadFileBytes(tsr::testing::FixturePath("ppt/built-records.bin"));
}

using PPTDecodedFields = std::map<std::string, std::string>;

// Texts, bytes and flags as the walker prints them.
std::string walkedText(const char16_t* characters, size_t count) {
    return percentEncoded(String::create(std::u16string(characters, count))->toUTF8());
}

std::string walkedText(const PrintableUnicodeString& text) {
    std::u16string characters;
    for (uint32_t i = 0; i < text.m_ulChars; ++i)
        characters += char16_t(text.m_pBytes[2 * i] | text.m_pBytes[2 * i + 1] << 8);
    return walkedText(characters.data(), characters.size());
}

std::string walkedText(const PrintableUnicodeStringRecordBase* atom) { return atom ? walkedText(atom->m_str) : "-"; }

std::string walkedBytes(const uint8_t* bytes, size_t count) {
    std::string hex;
    for (size_t i = 0; i < count; ++i) {
        char two[3];
        std::snprintf(two, sizeof two, "%02x", bytes[i]);
        hex += two;
    }
    return hex.empty() ? "-" : hex;
}

std::string walkedKept(const PPTRecordBase* record) {
    return std::to_string(record->m_pUnknownPPTRecords ? record->m_pUnknownPPTRecords->size() : 0);
}

std::string walkedDateTime(const DateTimeStruct& value) {
    const SYSTEMTIME_& t = value.datetime;
    std::string text;
    for (uint16_t field : {t.wYear, t.wMonth, t.wDayOfWeek, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds})
        text += (text.empty() ? "" : "-") + std::to_string(field);
    return text;
}

PPTDecodedFields hfAtomFields(const HeadersFootersAtom* atom) {
    return {{"formatId", std::to_string(atom->formatId)},
            {"fHasDate", std::to_string(atom->fHasDate)},
            {"fHasTodayDate", std::to_string(atom->fHasTodayDate)},
            {"fHasUserDate", std::to_string(atom->fHasUserDate)},
            {"fHasSlideNumber", std::to_string(atom->fHasSlideNumber)},
            {"fHasHeader", std::to_string(atom->fHasHeader)},
            {"fHasFooter", std::to_string(atom->fHasFooter)}};
}

template <class Container>
PPTDecodedFields interactiveFields(const Container* container) {
    const InteractiveInfoAtom* atom = container->interactiveInfoAtom.get();
    return {{"soundIdRef", std::to_string(atom->soundIdRef)},
            {"exHyperlinkIdRef", std::to_string(atom->exHyperlinkIdRef)},
            {"action", std::to_string(atom->action)},
            {"oleVerb", std::to_string(atom->oleVerb)},
            {"jump", std::to_string(atom->jump)},
            {"fAnimated", std::to_string(atom->fAnimated)},
            {"fStopSound", std::to_string(atom->fStopSound)},
            {"fCustomShowReturn", std::to_string(atom->fCustomShowReturn)},
            {"fVisited", std::to_string(atom->fVisited)},
            {"hyperlinkType", std::to_string(atom->hyperlinkType)},
            {"macroName", walkedText(container->macroNameAtom.get())},
            {"kept", walkedKept(container)}};
}

template <class Record>
const Record* asDecoded(const MSOfficeRecordBase* record) {
    const auto* typed = dynamic_cast<const Record*>(record);
    if (!typed) throw std::runtime_error("not the class the walker's decode names");
    return typed;
}

// The fields the walker decodes of a record of each class, taken from our reading of it.
PPTDecodedFields decodedFieldsOf(const std::string& name, const MSOfficeRecordBase* record) {
    if (name == "HeadersFootersAtom") return hfAtomFields(asDecoded<HeadersFootersAtom>(record));
    if (name == "SlideHeadersFootersContainer") {
        const auto* slides = asDecoded<SlideHeadersFootersContainer>(record);
        PPTDecodedFields fields = hfAtomFields(slides->hfAtom.get());
        fields.insert({{"userDate", walkedText(slides->userDateAtom.get())},
                       {"footer", walkedText(slides->footerAtom.get())},
                       {"kept", walkedKept(slides)}});
        return fields;
    }
    if (name == "NotesHeadersFootersContainer") {
        const auto* notes = asDecoded<NotesHeadersFootersContainer>(record);
        PPTDecodedFields fields = hfAtomFields(notes->hfAtom.get());
        fields.insert({{"userDate", walkedText(notes->userDateAtom.get())},
                       {"header", walkedText(notes->headerAtom.get())},
                       {"footer", walkedText(notes->footerAtom.get())},
                       {"kept", walkedKept(notes)}});
        return fields;
    }
    if (name == "MouseClickInteractiveInfoContainer")
        return interactiveFields(asDecoded<MouseClickInteractiveInfoContainer>(record));
    if (name == "MouseOverInteractiveInfoContainer")
        return interactiveFields(asDecoded<MouseOverInteractiveInfoContainer>(record));
    if (name == "BinaryTag") {
        const auto* tag = asDecoded<UnknownBinaryTag>(record);
        char type[8];
        std::snprintf(type, sizeof type, "0x%04X", unsigned(tag->tagData->rh_.recType));
        return {{"tagName", walkedText(tag->tagNameAtom.get())},
                {"dataType", type},
                {"dataLength", std::to_string(tag->tagData->m_ulDataLength)}};
    }
    if (name == "ProgStringTagContainer") {
        const auto* tag = asDecoded<ProgStringTagContainer>(record);
        const TagValueAtom* value = tag->tagValueAtom.get();
        return {{"tagName", walkedText(tag->tagNameAtom.get())},
                {"tagValue", value ? walkedText(value->m_str, value->m_ulChars) : "-"}};
    }
    if (name == "RoundTripColorMappingAtom") {
        const auto* atom = asDecoded<RoundTripColorMappingAtom>(record);
        return {{"data", walkedBytes(atom->colorMapping.data(), atom->colorMapping.size())}};
    }
    if (const auto* blob = dynamic_cast<const PPTBlobRecordBase*>(record))
        return {{"data", walkedBytes(blob->data, blob->m_ulDataLength)}};
    if (name == "RoundTripOriginalMainMasterId12Atom")
        return {{"mainMasterId", std::to_string(asDecoded<RoundTripOriginalMainMasterId12Atom>(record)->mainMasterId)}};
    if (name == "RoundTripCompositeMasterId12Atom")
        return {{"compositeMasterId",
                 std::to_string(asDecoded<RoundTripCompositeMasterId12Atom>(record)->compositeMasterId)}};
    if (name == "RoundTripShapeId12Atom")
        return {{"shapeId", std::to_string(asDecoded<RoundTripShapeId12Atom>(record)->shapeId)}};
    if (name == "RoundTripHFPlaceholder12Atom")
        return {{"placeholderId", std::to_string(asDecoded<RoundTripHFPlaceholder12Atom>(record)->placeholderId)}};
    if (name == "RoundTripNewPlaceholderId12Atom")
        return {
            {"newPlaceholderId", std::to_string(asDecoded<RoundTripNewPlaceholderId12Atom>(record)->newPlaceholderId)}};
    if (name == "RoundTripAnimationHashAtom")
        return {
            {"animationChecksum", std::to_string(asDecoded<RoundTripAnimationHashAtom>(record)->animationChecksum)}};
    if (name == "RoundTripContentMasterId12Atom") {
        const auto* atom = asDecoded<RoundTripContentMasterId12Atom>(record);
        return {{"mainMasterId", std::to_string(atom->mainMasterId)},
                {"contentMasterInstanceId", std::to_string(atom->contentMasterInstanceId)}};
    }
    if (name == "RoundTripHeaderFooterDefaults12Atom") {
        const auto* atom = asDecoded<RoundTripHeaderFooterDefaults12Atom>(record);
        return {{"fIncludeDate", std::to_string(atom->fIncludeDate)},
                {"fIncludeFooter", std::to_string(atom->fIncludeFooter)},
                {"fIncludeHeader", std::to_string(atom->fIncludeHeader)},
                {"fIncludeSlideNumber", std::to_string(atom->fIncludeSlideNumber)}};
    }
    if (name == "RoundTripDocFlags12Atom")
        return {{"fCompressPicturesOnSave",
                 std::to_string(asDecoded<RoundTripDocFlags12Atom>(record)->fCompressPicturesOnSave)}};
    if (name == "RoundTripShapeCheckSumForCustomLayouts12Atom") {
        const auto* atom = asDecoded<RoundTripShapeCheckSumForCustomLayouts12Atom>(record);
        return {{"shapeCheckSum", std::to_string(atom->shapeCheckSum)},
                {"textCheckSum", std::to_string(atom->textCheckSum)},
                {"extra", walkedBytes(atom->m_pExtraBytes.data(), atom->m_pExtraBytes.size())}};
    }
    if (name == "RoundTripSlideSyncInfo12Container") {
        const auto* sync = asDecoded<RoundTripSlideSyncInfo12Container>(record);
        return {
            {"serverId", walkedText(sync->serverId.get())},
            {"slideLibUrl", walkedText(sync->slideLibUrl->slideLibUrl.data(), sync->slideLibUrl->slideLibUrl.size())},
            {"dateTimeModified", walkedDateTime(sync->slideSyncInfoAtom12->dateTimeModified)},
            {"dateTimeInserted", walkedDateTime(sync->slideSyncInfoAtom12->dateTimeInserted)}};
    }
    throw std::runtime_error("no fields for " + name);
}

// The stream each decoded record of a fixture is cut from: the decks' document streams and the
// built records.
struct PPTDecodedSource {
    std::string fixture;
    std::string stream;  // as the walk names it
    std::vector<uint8_t> bytes;
};

std::vector<PPTDecodedSource> pptDecodedSources() {
    std::vector<PPTDecodedSource> sources;
    for (const char* deck : kPPTFixtureDecks)
        sources.push_back({deck, "PowerPoint_Document", pptFixtureStream(deck, u"\\PowerPoint Document")});
    sources.push_back({"built-records", "records", pptBuiltRecords()});
    return sources;
}

std::map<uint16_t, int> pptRecordTypeCounts(const std::vector<tsr::testing::PPTStreamRecord>& records) {
    std::map<uint16_t, int> counts;
    for (const auto& entry : records) tsr::testing::CountPPTRecordTypes(entry.record.get(), counts);
    return counts;
}

}  // namespace

TEST(PPTFixtures, StreamsReadIntoRecordsAndWriteBackByteForByte) {
    for (const char* deck : kPPTFixtureDecks) {
        SCOPED_TRACE(deck);
        const std::map<std::string, WalkedStream> walk = readPPTWalk(deck);
        auto context = make<PPTReadWriteHelper>();
        for (const auto& [name, walked] : walk) {
            if (name == "Pictures") continue;  // pictures, not slide-show records
            SCOPED_TRACE(name);
            const std::u16string streamName = name == "Current_User" ? u"\\Current User" : u"\\PowerPoint Document";
            const std::vector<uint8_t> stream = pptFixtureStream(deck, streamName.c_str());
            ASSERT_FALSE(stream.empty());
            bool complete = false;
            const std::vector<tsr::testing::PPTStreamRecord> records =
                tsr::testing::ReadPPTStreamRecords(stream, context.get(), &complete);
            ASSERT_TRUE(complete);
            ASSERT_EQ(records.size(), walked.topLevel.size());
            for (size_t i = 0; i < records.size(); ++i) {
                EXPECT_EQ(records[i].offset, walked.topLevel[i].offset);
                EXPECT_EQ(records[i].record->GetHeader()->recType, walked.topLevel[i].type);
            }
            EXPECT_EQ(pptRecordTypeCounts(records), walked.counts);
            // Every record of the tree measures what it writes.
            for (const auto& entry : records) {
                tsr::testing::ForEachPPTRecord(entry.record.get(), [&](MSOfficeRecordBase* record) {
                    EXPECT_EQ(record->GetLength(), PPTWrittenBytes(record, context.get()).size())
                        << "a record of type " << record->GetHeader()->recType;
                });
            }
            // The user edits' unused word is written as 0, whatever the file held there.
            std::vector<uint8_t> expected = stream;
            for (const auto& [offset, fields] : walked.decoded)
                if (fields.count("unused")) expected[offset + 8 + 26] = expected[offset + 8 + 27] = 0;
            EXPECT_EQ(tsr::testing::WritePPTStreamRecords(records, context.get()), expected);
        }
    }
}

TEST(PPTFixtures, TheUserEditChainLeadsToTheTopLevelRecords) {
    for (const char* deck : kPPTFixtureDecks) {
        SCOPED_TRACE(deck);
        const std::map<std::string, WalkedStream> walk = readPPTWalk(deck);
        const WalkedStream& walkedUser = walk.at("Current_User");
        const WalkedStream& walkedDocument = walk.at("PowerPoint_Document");
        const std::vector<uint8_t> document = pptFixtureStream(deck, u"\\PowerPoint Document");
        auto context = make<PPTReadWriteHelper>();

        auto user = readPPTRecordAt<CurrentUserAtom>(pptFixtureStream(deck, u"\\Current User"), 0, context.get());
        const std::map<std::string, std::string>& userFields = walkedUser.decoded.at(0);
        EXPECT_EQ(std::to_string(user->offsetToCurrentEdit), userFields.at("offsetToCurrentEdit"));
        EXPECT_EQ(std::to_string(user->docFileVersion), userFields.at("docFileVersion"));
        EXPECT_EQ(std::to_string(user->relVersion), userFields.at("relVersion"));
        EXPECT_EQ(percentEncoded(std::string(reinterpret_cast<const char*>(user->ansiUserName.m_pBytes),
                                             user->ansiUserName.m_ulChars)),
                  userFields.at("ansiUserName"));
        EXPECT_EQ(user->unicodeUserName != nullptr, userFields.at("unicodeUserName") != "-");

        std::map<uint32_t, uint16_t> topLevelTypes;
        for (const WalkedHeader& header : walkedDocument.topLevel) topLevelTypes[header.offset] = header.type;
        std::map<uint32_t, uint32_t> offsets;  // by persist id, the newest edit's first
        uint32_t documentPersistId = 0;
        std::set<uint32_t> visited;
        for (uint32_t at = user->offsetToCurrentEdit; visited.insert(at).second;) {
            ASSERT_EQ(topLevelTypes[at], 0x0FF5);
            auto edit = readPPTRecordAt<UserEditAtom>(document, at, context.get());
            const std::map<std::string, std::string>& fields = walkedDocument.decoded.at(at);
            EXPECT_EQ(std::to_string(edit->persistIdSeed), fields.at("persistIdSeed"));
            EXPECT_EQ(std::to_string(edit->offsetPersistDirectory), fields.at("offsetPersistDirectory"));
            if (!documentPersistId) documentPersistId = edit->docPersistIdRef;
            ASSERT_EQ(topLevelTypes[edit->offsetPersistDirectory], 0x1772);
            auto directory =
                readPPTRecordAt<PersistDirectoryAtom>(document, edit->offsetPersistDirectory, context.get());
            std::string entries;
            for (const Ref<PersistDirectoryEntry>& entry : directory->rgPersistDirEntry) {
                entries += (entries.empty() ? "" : " ") + std::to_string(entry->persistId) + ":";
                for (size_t i = 0; i < entry->rgPersistOffset.size(); ++i) {
                    entries += (i ? "," : "") + std::to_string(entry->rgPersistOffset[i]->offset);
                    offsets.emplace(entry->persistId + uint32_t(i), entry->rgPersistOffset[i]->offset);
                }
            }
            EXPECT_EQ(entries, walkedDocument.decoded.at(edit->offsetPersistDirectory).at("entries"));
            if (!edit->offsetLastEdit) break;
            at = edit->offsetLastEdit;
        }
        ASSERT_FALSE(offsets.empty());
        for (const auto& [persistId, offset] : offsets)
            EXPECT_TRUE(topLevelTypes.count(offset)) << "persist id " << persistId << " at " << offset;
        EXPECT_EQ(topLevelTypes[offsets.at(documentPersistId)], 0x03E8);
    }
}

// The headers and footers, actions, programmable tags and round-trip records the walker decoded,
// cut out of the decks and the built records: each read by our classes equals the walker's
// decoding and writes back its bytes. Binary tags are kept whole at every level until the levels
// have their extension classes.
TEST(PPTFixtures, RecordsReadAsTheWalkerDecodesThemAndWriteBackTheirBytes) {
    const std::set<std::string> located = {"CurrentUserAtom", "UserEditAtom", "PersistDirectoryAtom"};
    std::map<std::string, int> read;  // by the walker's name
    for (const PPTDecodedSource& source : pptDecodedSources()) {
        SCOPED_TRACE(source.fixture);
        const std::map<std::string, WalkedStream> walk = readPPTWalk(source.fixture);
        const WalkedStream& walked = walk.at(source.stream);
        for (const auto& [offset, name] : walked.decodedNames) {
            if (located.count(name)) continue;
            SCOPED_TRACE(name + " at " + std::to_string(offset));
            const PPTDecodedFields& fields = walked.decoded.at(offset);
            const auto start = source.bytes.begin() + offset;
            const std::vector<uint8_t> bytes(start, start + 8 + tsr::testing::LE32At(source.bytes, offset + 4));
            ++read[name];
            if (fields.count("short")) {
                EXPECT_FALSE(tsr::testing::PPTReadErrorReason([&] {
                                 ReadPPTRecordFrom(make<RoundTripShapeCheckSumForCustomLayouts12Atom>().get(), bytes);
                             }).empty());
                continue;
            }
            Ref<MSOfficeRecordBase> record;
            if (name == "BinaryTag") {
                // The container's body, read as each level reads its binary tags.
                const std::vector<uint8_t> body(bytes.begin() + 8, bytes.end());
                for (PPTBinaryTagLevel level :
                     {PPTBinaryTagLevel::Document, PPTBinaryTagLevel::Slide, PPTBinaryTagLevel::Shape}) {
                    MemoryInputStream stream(body.data(), uint32_t(body.size()));
                    ASSERT_TRUE(PPTReadBinaryTag(PPTBinaryTagNames(level), &stream, nullptr, body.size(), &record));
                    EXPECT_EQ(stream.GetOffset(), body.size());
                    EXPECT_EQ(PPTWrittenBytes(record.get()), body);
                    EXPECT_EQ(record->GetLength(), body.size());
                }
            } else if (name == "MouseClickInteractiveInfoContainer" || name == "MouseOverInteractiveInfoContainer") {
                // Chosen by instance, as shapes and text choose them.
                auto choice = make<InteractiveInfoInstance>();
                ASSERT_TRUE(ReadPPTRecordFrom(choice.get(), bytes));
                EXPECT_EQ(PPTWrittenBytes(choice.get()), bytes);
                EXPECT_EQ(choice->GetLength(), bytes.size());
                record = choice->m_pContainedItem_;
            } else {
                const tsr::testing::PPTReflectedClass* reflected = tsr::testing::FindPPTReflectedClassNamed(name);
                ASSERT_NE(reflected, nullptr);
                record = reflected->make();
                ASSERT_TRUE(ReadPPTRecordFrom(record.get(), bytes));
                EXPECT_EQ(PPTWrittenBytes(record.get()), bytes);
                EXPECT_EQ(record->GetLength(), bytes.size());
            }
            EXPECT_EQ(decodedFieldsOf(name, record.get()), fields);
        }
    }
    for (const char* name : {"SlideHeadersFootersContainer",
                             "NotesHeadersFootersContainer",
                             "HeadersFootersAtom",
                             "MouseClickInteractiveInfoContainer",
                             "MouseOverInteractiveInfoContainer",
                             "BinaryTag",
                             "ProgStringTagContainer",
                             "RoundTripThemeAtom",
                             "RoundTripColorMappingAtom",
                             "RoundTripOriginalMainMasterId12Atom",
                             "RoundTripCompositeMasterId12Atom",
                             "RoundTripContentMasterInfo12Atom",
                             "RoundTripShapeId12Atom",
                             "RoundTripHFPlaceholder12Atom",
                             "RoundTripContentMasterId12Atom",
                             "RoundTripOArtTextStyles12Atom",
                             "RoundTripHeaderFooterDefaults12Atom",
                             "RoundTripDocFlags12Atom",
                             "RoundTripShapeCheckSumForCustomLayouts12Atom",
                             "RoundTripNotesMasterTextStyles12Atom",
                             "RoundTripCustomTableStyles12Atom",
                             "RoundTripNewPlaceholderId12Atom",
                             "RoundTripAnimationAtom",
                             "RoundTripAnimationHashAtom",
                             "RoundTripSlideSyncInfo12Container"})
        EXPECT_GT(read[name], 0) << name << " is in no fixture";
}

// The seeds of the ppt_records fuzz target: the decks' streams, and records of the classes the
// reflection table numbers, cut out of them by what the walker listed. With TSR_WRITE_FUZZ_SEEDS
// set the test writes them; otherwise it checks that the stored ones are still these.
TEST(PPTFixtures, FuzzSeedsAreCurrent) {
    const std::string folder = tsr::testing::FixturePath("../../fuzz/seeds/ppt_records");
    std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
    auto classSeed = [&](const std::string& className, const std::vector<uint8_t>& record) {
        const auto& classes = tsr::testing::PPTReflectedClasses();
        for (size_t i = 0; i < classes.size(); ++i) {
            if (classes[i].name != className) continue;
            std::vector<uint8_t> seed = {2, uint8_t(i), uint8_t(i >> 8)};
            seed.insert(seed.end(), record.begin(), record.end());
            seeds.emplace_back(className + ".bin", seed);
            return;
        }
        ADD_FAILURE() << className << " is not in the reflection table";
    };
    for (const char* deck : kPPTFixtureDecks) {
        const std::vector<uint8_t> document = pptFixtureStream(deck, u"\\PowerPoint Document");
        const std::vector<uint8_t> user = pptFixtureStream(deck, u"\\Current User");
        seeds.emplace_back(std::string(deck) + "-document.bin", tsr::testing::ConcatBytes({{0}, document}));
        seeds.emplace_back(std::string(deck) + "-current-user.bin", tsr::testing::ConcatBytes({{1}, user}));
    }
    // The first record the walker found of a type (and instance) in a stream.
    auto firstRecordsOf = [](const std::vector<uint8_t>& stream, const WalkedStream& walked) {
        std::map<std::string, std::vector<uint8_t>> first;  // "TYPE/INSTANCE"
        for (const WalkedHeader& header : walked.headers) {
            char kind[16];
            std::snprintf(kind, sizeof kind, "0x%04X/%u", unsigned(header.type), unsigned(header.instance));
            first.emplace(kind, std::vector<uint8_t>(stream.begin() + header.offset,
                                                     stream.begin() + header.offset + 8 + header.length));
        }
        return first;
    };
    const std::vector<uint8_t> document = pptFixtureStream("features", u"\\PowerPoint Document");
    const std::map<std::string, std::vector<uint8_t>> firstOfKind =
        firstRecordsOf(document, readPPTWalk("features").at("PowerPoint_Document"));
    // The built records as a stream, but for the last, whose failure would end its reading.
    const std::vector<uint8_t> built = pptBuiltRecords();
    const WalkedStream builtWalk = readPPTWalk("built-records").at("records");
    const std::map<std::string, std::vector<uint8_t>> firstBuilt = firstRecordsOf(built, builtWalk);
    seeds.emplace_back(
        "built-records.bin",
        tsr::testing::ConcatBytes(
            {{0}, std::vector<uint8_t>(built.begin(), built.begin() + builtWalk.topLevel.back().offset)}));
    classSeed("CurrentUserAtom", std::vector<uint8_t>(pptFixtureStream("features", u"\\Current User")));
    classSeed("UserEditAtom", firstOfKind.at("0x0FF5/0"));
    classSeed("PersistDirectoryAtom", firstOfKind.at("0x1772/0"));
    classSeed("PPTRecordBase", firstOfKind.at("0x03EE/0"));
    classSeed("PPTBlobRecordBase", firstOfKind.at("0x03EE/0"));
    classSeed("TagNameAtom", firstOfKind.at("0x0FBA/0"));
    classSeed("TagValueAtom", firstOfKind.at("0x0FBA/1"));
    classSeed("TimeRecordBase", firstOfKind.at("0xF142/20"));
    // A binary tag container's body: a tag kept whole, and the base of the extensions reading it.
    const std::vector<uint8_t> binaryTag(firstOfKind.at("0x138A/0").begin() + 8, firstOfKind.at("0x138A/0").end());
    classSeed("UnknownBinaryTag", binaryTag);
    classSeed("BinaryTagExtensionBase", binaryTag);
    classSeed("BinaryTagDataBlob", firstOfKind.at("0x138B/0"));
    classSeed("HeadersFootersAtom", firstOfKind.at("0x0FDA/0"));
    classSeed("InteractiveInfoAtom", firstOfKind.at("0x0FF3/0"));
    classSeed("ProgStringTagContainer", firstBuilt.at("0x1389/0"));
    classSeed("SlideHeadersFootersContainer", firstBuilt.at("0x0FD9/3"));
    classSeed("NotesHeadersFootersContainer", firstBuilt.at("0x0FD9/4"));
    classSeed("MouseClickInteractiveInfoContainer", firstBuilt.at("0x0FF2/0"));
    classSeed("MouseOverInteractiveInfoContainer", firstBuilt.at("0x0FF2/1"));
    classSeed("InteractiveInfoInstance", firstBuilt.at("0x0FF2/1"));
    classSeed("SlideLibUrlAtom", firstBuilt.at("0x0FBA/1"));
    for (const auto& [className, kind] : std::vector<std::pair<const char*, const char*>>{
             {"RoundTripThemeAtom", "0x040E/0"},
             {"RoundTripContentMasterInfo12Atom", "0x041E/0"},
             {"RoundTripOArtTextStyles12Atom", "0x0423/0"},
             {"RoundTripNotesMasterTextStyles12Atom", "0x0427/0"},
             {"RoundTripCustomTableStyles12Atom", "0x0428/0"},
             {"RoundTripAnimationAtom", "0x2B0B/0"},
             {"RoundTripColorMappingAtom", "0x040F/0"},
             {"RoundTripOriginalMainMasterId12Atom", "0x041C/0"},
             {"RoundTripCompositeMasterId12Atom", "0x041D/0"},
             {"RoundTripShapeId12Atom", "0x041F/0"},
             {"RoundTripHFPlaceholder12Atom", "0x0420/0"},
             {"RoundTripContentMasterId12Atom", "0x0422/0"},
             {"RoundTripHeaderFooterDefaults12Atom", "0x0424/0"},
             {"RoundTripDocFlags12Atom", "0x0425/0"},
             {"RoundTripShapeCheckSumForCustomLayouts12Atom", "0x0426/0"},
             {"RoundTripNewPlaceholderId12Atom", "0x0BDD/0"},
             {"RoundTripAnimationHashAtom", "0x2B0D/0"},
             {"SlideSyncInfoAtom12", "0x3715/0"},
             {"RoundTripSlideSyncInfo12Container", "0x3714/0"},
         })
        classSeed(className, firstBuilt.at(kind));
    for (const auto& [className, kind] : std::vector<std::pair<const char*, const char*>>{
             {"SlideListWithTextContainer", "0x0FF0/0"},
             {"MasterListWithTextContainer", "0x0FF0/1"},
             {"NotesListWithTextContainer", "0x0FF0/2"},
             {"SlideShowSlideInfoAtom", "0x03F9/0"},
             {"SlideShowDocInfoAtom", "0x0401/0"},
             {"NamedShowsContainer", "0x0410/0"},
             {"ExObjListContainer", "0x0409/0"},
             {"ExOleObjStg", "0x1011/1"},
         })
        classSeed(className, firstOfKind.at(kind));
    classSeed(
        "CryptSession10Container",
        tsr::testing::PPTRecordBytes(
            0xF, 0, 0x2F14,
            tsr::testing::ReadFileBytes(tsr::testing::FixturePath("containers/encryption/rc4-cryptoapi-128.header"))));
    const bool write = std::getenv("TSR_WRITE_FUZZ_SEEDS") != nullptr;
    for (const auto& [name, seed] : seeds) {
        if (write) tsr::testing::WriteFileBytes(folder + "/" + name, seed);
        EXPECT_EQ(tsr::testing::ReadFileBytes(folder + "/" + name), seed) << name;
    }
}
