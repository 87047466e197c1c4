// The slide shows LibreOffice wrote (tests/fixtures/ppt, see the NOTE there) read into records and
// written back, against what ppt_walk.py found in them.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/containers/CompoundFileHelper.h"
#include "engine/formats/ppt/PPTReadWriteHelper.h"
#include "engine/formats/ppt/records/PPTPersistEntries.h"
#include "engine/formats/ppt/records/PPTPersistRecords.h"
#include "engine/foundation/ErrorOb.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"
#include "tests/support/Files.h"
#include "tests/support/ppt/PPTRecordTesting.h"
#include "tests/support/ppt/PPTRecordWalk.h"

using namespace tsr;
using tsr::testing::PPTWrittenBytes;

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
    // The first record the walker found of a type (and instance) in features.ppt's document stream.
    const std::vector<uint8_t> document = pptFixtureStream("features", u"\\PowerPoint Document");
    std::map<std::string, std::vector<uint8_t>> firstOfKind;  // "TYPE/INSTANCE"
    const std::map<std::string, WalkedStream> walk = readPPTWalk("features");
    for (const WalkedHeader& header : walk.at("PowerPoint_Document").headers) {
        char kind[16];
        std::snprintf(kind, sizeof kind, "0x%04X/%u", unsigned(header.type), unsigned(header.instance));
        firstOfKind.emplace(kind, std::vector<uint8_t>(document.begin() + header.offset,
                                                       document.begin() + header.offset + 8 + header.length));
    }
    classSeed("CurrentUserAtom", std::vector<uint8_t>(pptFixtureStream("features", u"\\Current User")));
    classSeed("UserEditAtom", firstOfKind.at("0x0FF5/0"));
    classSeed("PersistDirectoryAtom", firstOfKind.at("0x1772/0"));
    classSeed("PPTRecordBase", firstOfKind.at("0x03EE/0"));
    classSeed("PPTBlobRecordBase", firstOfKind.at("0x03EE/0"));
    classSeed("TagNameAtom", firstOfKind.at("0x0FBA/0"));
    classSeed("TagValueAtom", firstOfKind.at("0x0FBA/1"));
    classSeed("TimeRecordBase", firstOfKind.at("0xF142/20"));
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
