// The slide shows LibreOffice wrote (tests/fixtures/ppt, see the NOTE there) read into records and
// written back, against what ppt_walk.py found in them.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "engine/containers/CompoundFileHelper.h"
#include "engine/containers/FixedPoint_.h"
#include "engine/drawing/emf/FILE_TIME_.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryLineStyle.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/officeart/OfficeArtDrawingGroup.h"
#include "engine/formats/ppt/PPTHelper.h"
#include "engine/formats/ppt/PPTOfficeArtClientRecords.h"
#include "engine/formats/ppt/PPTOfficeArtDgContainer.h"
#include "engine/formats/ppt/PPTReadWriteHelper.h"
#include "engine/formats/ppt/PPTTraverser.h"
#include "engine/formats/ppt/records/PPTAnimationRecords.h"
#include "engine/formats/ppt/records/PPTAnimationValues.h"
#include "engine/formats/ppt/records/PPTBinaryTags.h"
#include "engine/formats/ppt/records/PPTBuildRecords.h"
#include "engine/formats/ppt/records/PPTColorSchemeRecords.h"
#include "engine/formats/ppt/records/PPTDiffRecords.h"
#include "engine/formats/ppt/records/PPTDocInfoRecords.h"
#include "engine/formats/ppt/records/PPTDocTagExtensions.h"
#include "engine/formats/ppt/records/PPTDocumentExt10Records.h"
#include "engine/formats/ppt/records/PPTDocumentExt9Records.h"
#include "engine/formats/ppt/records/PPTDocumentRecords.h"
#include "engine/formats/ppt/records/PPTExObjRecords.h"
#include "engine/formats/ppt/records/PPTHeadersFootersRecords.h"
#include "engine/formats/ppt/records/PPTInteractiveRecords.h"
#include "engine/formats/ppt/records/PPTListRecords.h"
#include "engine/formats/ppt/records/PPTMailRecords.h"
#include "engine/formats/ppt/records/PPTPersistEntries.h"
#include "engine/formats/ppt/records/PPTPersistRecords.h"
#include "engine/formats/ppt/records/PPTRecolorEntry.h"
#include "engine/formats/ppt/records/PPTRoundTripRecords.h"
#include "engine/formats/ppt/records/PPTShapeRecords.h"
#include "engine/formats/ppt/records/PPTShapeTextRecords.h"
#include "engine/formats/ppt/records/PPTSlideContainers.h"
#include "engine/formats/ppt/records/PPTSlidePartRecords.h"
#include "engine/formats/ppt/records/PPTSlideShowRecords.h"
#include "engine/formats/ppt/records/PPTSoundRecords.h"
#include "engine/formats/ppt/records/PPTStorageRecords.h"
#include "engine/formats/ppt/records/PPTStringAtoms.h"
#include "engine/formats/ppt/records/PPTStructures.h"
#include "engine/formats/ppt/records/PPTSummaryRecords.h"
#include "engine/formats/ppt/records/PPTTagRecords.h"
#include "engine/formats/ppt/records/PPTTextExceptions.h"
#include "engine/formats/ppt/records/PPTTextRecords.h"
#include "engine/formats/ppt/records/PPTTextRuns.h"
#include "engine/formats/ppt/records/PPTTextStyleRecords.h"
#include "engine/formats/ppt/records/PPTTimeNodeRecords.h"
#include "engine/formats/ppt/records/PPTViewRecords.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/presentation/SlideBase.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/LineSpacing.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"
#include "tests/support/Files.h"
#include "tests/support/ppt/PPTFixtureFormatters.h"
#include "tests/support/ppt/PPTRecordTesting.h"
#include "tests/support/ppt/PPTRecordWalk.h"

using namespace tsr;
using tsr::testing::PPTWrittenBytes;
using tsr::testing::ReadPPTRecordFrom;

using namespace tsr::testing::pptfixtures;

// Both streams of each deck are read whole, compared with the walker's listing by count, offset
// and type, and written back in one go. The write is compared with the file's own bytes after
// those bytes have been edited in three steps: the parts the walker names as written 0, the user
// edits' unused word, and the child order of two kinds of container. A record class that drops,
// reorders or resizes anything shows up in that last comparison, which the checks before it narrow
// down.
TEST(PPTFixtures, StreamsReadIntoRecordsAndWriteBackByteForByte) {
    for (const char* deck : kPPTFixtureDecks) {
        SCOPED_TRACE(deck);
        const std::map<std::string, WalkedStream> walk = readPPTWalk(deck);
        // One context serves both streams of a deck and is made anew for the next deck, so nothing
        // gathered in one deck reaches another. The map is sorted by name, so "Current_User" is
        // read before "PowerPoint_Document".
        auto context = make<PPTReadWriteHelper>();
        for (const auto& [name, walked] : walk) {
            if (name == "Pictures") continue;  // pictures, not slide-show records
            SCOPED_TRACE(name);
            // The walker's names use underscores, while the compound file's streams have a leading
            // backslash and a space. With the pictures skipped above, whatever is not
            // "Current_User" is taken as the document stream.
            const std::u16string streamName = name == "Current_User" ? u"\\Current User" : u"\\PowerPoint Document";
            const std::vector<uint8_t> stream = pptFixtureStream(deck, streamName.c_str());
            ASSERT_FALSE(stream.empty());
            bool complete = false;
            // Storage records of different classes share a header type: 0x1011 with instance 1
            // serves both ExOleObjStg and ExControlStg in the seeds below. The header alone
            // therefore cannot pick the class, and the reader is handed the class to use for each
            // offset.
            const auto storages = pptStorageClassesAt(stream, walked, context.get());
            const std::vector<tsr::testing::PPTStreamRecord> records =
                tsr::testing::ReadPPTStreamRecords(stream, context.get(), &complete, &storages);
            // Everything below compares whole lists and whole streams, so a reading that stopped
            // early ends the test here instead of producing a long trail of differences.
            ASSERT_TRUE(complete);
            for (const auto& [offset, storage] : storages) {
                SCOPED_TRACE(offset);
                // A null class must be ruled out before the comparison below: if the lookup for
                // the read record gave null too, the two would be equal and the check would pass
                // with no class at all.
                ASSERT_NE(storage, nullptr);
                const auto found = std::find_if(records.begin(), records.end(),
                                                [at = offset](const auto& entry) { return entry.offset == at; });
                ASSERT_NE(found, records.end());
                // The class is looked up from the record that was read, so the check shows that
                // the reader used the class it was given for the offset, and did not fall back on
                // another for the same type.
                EXPECT_EQ(tsr::testing::FindPPTReflectedClass(found->record.get()), storage);
            }
            if (std::string(deck) == "features" && name == "PowerPoint_Document") {
                // With no storages the loop above would check nothing and still pass. The count
                // pins the one storage this deck is known to hold.
                EXPECT_EQ(storages.size(), 1u);
            }
            // Fatal on purpose, since the loop below indexes the walker's list by the records'
            // positions.
            ASSERT_EQ(records.size(), walked.topLevel.size());
            for (size_t i = 0; i < records.size(); ++i) {
                EXPECT_EQ(records[i].offset, walked.topLevel[i].offset);
                EXPECT_EQ(records[i].record->GetHeader()->recType, walked.topLevel[i].type);
            }
            // Counts by type cover the nested records too, which the loop above does not look at.
            // The differences come back as text, empty when there are none, so a failure prints
            // which types are off.
            EXPECT_EQ(pptRecordTypeCountDifferences(pptRecordTypeCounts(records), walked.counts), "");
            // Every record of the tree measures what it writes.
            for (const auto& entry : records) {
                // The length is checked on each record of the tree and not just on the top-level
                // ones, so a wrong length is reported with the type of the child that has it as
                // well as for the containers around it.
                tsr::testing::ForEachPPTRecord(entry.record.get(), [&](MSOfficeRecordBase* record) {
                    EXPECT_EQ(record->GetLength(), PPTWrittenBytes(record, context.get()).size())
                        << "a record of type " << record->GetHeader()->recType;
                });
            }
            // The user edits' unused word is written as 0, whatever the file held there, and so are
            // the bits and bytes the walker names (the view atoms' bytes that hold no field).
            std::vector<uint8_t> expected = walkedWrittenBytes(walked, stream, 0);
            // The position is the record's offset, plus 8 bytes of header, plus 26 bytes into the
            // body: for a user edit at 1000, bytes 1034 and 1035 are cleared. Records whose
            // decoding has no "unused" entry are left alone.
            for (const auto& [offset, fields] : walked.decoded)
                if (fields.count("unused")) expected[offset + 8 + 26] = expected[offset + 8 + 27] = 0;
            // Containers are reordered last. The walk's offsets name positions in the file's
            // order, and once children have moved inside a container those offsets no longer point
            // at the same fields, so clearing bytes has to come first.
            for (const WalkedHeader& header : walked.topLevel) {
                if (header.type == 0x03F0)
                    putPPTContainerInWrittenOrder(expected, header.offset, kPPTNotesWrittenOrder);
                if (header.type == 0x03F8)
                    putPPTContainerInWrittenOrder(expected, header.offset, kPPTMainMasterWrittenOrder);
            }
            // The expected bytes keep the stream's full length, since clearing and reordering
            // change no sizes. An extra or lost byte therefore fails here too, and the message
            // gives the first differing position because the vectors are too long to compare by
            // eye.
            const std::vector<uint8_t> written = tsr::testing::WritePPTStreamRecords(records, context.get());
            EXPECT_EQ(written, expected) << "first difference at " << pptFirstDifference(written, expected);
        }
    }
}

// Follows the path a reader takes to find the slide show: the current user record gives the offset
// of the newest user edit, each edit gives its persist directory and the offset of the edit before
// it, and the directories together map persist ids to offsets. Each step is compared with the
// walker, and the map must finally lead from the document's persist id to the document container.
TEST(PPTFixtures, TheUserEditChainLeadsToTheTopLevelRecords) {
    for (const char* deck : kPPTFixtureDecks) {
        SCOPED_TRACE(deck);
        const std::map<std::string, WalkedStream> walk = readPPTWalk(deck);
        const WalkedStream& walkedUser = walk.at("Current_User");
        const WalkedStream& walkedDocument = walk.at("PowerPoint_Document");
        const std::vector<uint8_t> document = pptFixtureStream(deck, u"\\PowerPoint Document");
        auto context = make<PPTReadWriteHelper>();

        // The current user record is the first one of its own stream, hence offset 0 here and in
        // the walker's decoding below.
        auto user = readPPTRecordAt<CurrentUserAtom>(pptFixtureStream(deck, u"\\Current User"), 0, context.get());
        const std::map<std::string, std::string>& userFields = walkedUser.decoded.at(0);
        // The walker's fields are text, so numbers are turned into decimal strings before they are
        // compared.
        EXPECT_EQ(std::to_string(user->offsetToCurrentEdit), userFields.at("offsetToCurrentEdit"));
        EXPECT_EQ(std::to_string(user->docFileVersion), userFields.at("docFileVersion"));
        EXPECT_EQ(std::to_string(user->relVersion), userFields.at("relVersion"));
        // The name is built from pointer and length, so it does not depend on a terminating zero.
        // Percent encoding puts it in the form the walker's text file uses.
        EXPECT_EQ(percentEncoded(std::string(reinterpret_cast<const char*>(user->ansiUserName.m_pBytes),
                                             user->ansiUserName.m_ulChars)),
                  userFields.at("ansiUserName"));
        // The walker writes "-" when the record has no Unicode name. Only its presence is compared
        // here, not its characters.
        EXPECT_EQ(user->unicodeUserName != nullptr, userFields.at("unicodeUserName") != "-");

        std::map<uint32_t, uint16_t> topLevelTypes;
        // Offsets are the keys because the edits and directories refer to records by offset. A
        // reference that lands inside a record, and not at the start of a top-level one, finds no
        // entry.
        for (const WalkedHeader& header : walkedDocument.topLevel) topLevelTypes[header.offset] = header.type;
        std::map<uint32_t, uint32_t> offsets;  // by persist id, the newest edit's first
        uint32_t documentPersistId = 0;
        std::set<uint32_t> visited;
        // The loop ends at an edit with no predecessor, or at an offset seen before, so a chain
        // that leads back to itself cannot run forever. The step to the next edit is taken at the
        // bottom of the body, which is why the loop header has none.
        for (uint32_t at = user->offsetToCurrentEdit; visited.insert(at).second;) {
            // An offset that is no top-level record gives type 0 through operator[], which fails
            // the assertion. That operator also adds an entry for the offset, but the assertion
            // then leaves the test, so the added entry cannot satisfy the count check further
            // down.
            ASSERT_EQ(topLevelTypes[at], 0x0FF5);
            auto edit = readPPTRecordAt<UserEditAtom>(document, at, context.get());
            const std::map<std::string, std::string>& fields = walkedDocument.decoded.at(at);
            EXPECT_EQ(std::to_string(edit->persistIdSeed), fields.at("persistIdSeed"));
            EXPECT_EQ(std::to_string(edit->offsetPersistDirectory), fields.at("offsetPersistDirectory"));
            // The first edit visited is the newest, so its reference is the one kept. Older edits
            // are used only while the id is still 0.
            if (!documentPersistId) documentPersistId = edit->docPersistIdRef;
            ASSERT_EQ(topLevelTypes[edit->offsetPersistDirectory], 0x1772);
            auto directory =
                readPPTRecordAt<PersistDirectoryAtom>(document, edit->offsetPersistDirectory, context.get());
            // The directory is rendered in the walker's form, with a space between entries and a
            // comma between offsets. An entry for id 1 with offsets 100 and 200, followed by one
            // for id 4 with offset 300, gives "1:100,200 4:300".
            std::string entries;
            for (const Ref<PersistDirectoryEntry>& entry : directory->rgPersistDirEntry) {
                entries += (entries.empty() ? "" : " ") + std::to_string(entry->persistId) + ":";
                for (size_t i = 0; i < entry->rgPersistOffset.size(); ++i) {
                    entries += (i ? "," : "") + std::to_string(entry->rgPersistOffset[i]->offset);
                    // An entry covers consecutive ids: one that starts at 3 and holds two offsets
                    // gives ids 3 and 4. emplace leaves an existing key as it is, and since the
                    // chain runs from newest to oldest, an older directory cannot replace the
                    // offset a newer one gave. Assigning with operator[] would let the oldest win.
                    offsets.emplace(entry->persistId + uint32_t(i), entry->rgPersistOffset[i]->offset);
                }
            }
            EXPECT_EQ(entries, walkedDocument.decoded.at(edit->offsetPersistDirectory).at("entries"));
            // An offset of 0 marks the oldest edit. It must end the loop before the step below, or
            // the record at the start of the stream would be taken for an edit.
            if (!edit->offsetLastEdit) break;
            at = edit->offsetLastEdit;
        }
        // An empty map would let the loop below pass without checking a single id.
        ASSERT_FALSE(offsets.empty());
        for (const auto& [persistId, offset] : offsets)
            EXPECT_TRUE(topLevelTypes.count(offset)) << "persist id " << persistId << " at " << offset;
        // Closes the chain: the id named by the newest edit, looked up in the merged directories,
        // must be the offset of the document container. An id that no directory lists makes at()
        // throw, which fails the test.
        EXPECT_EQ(topLevelTypes[offsets.at(documentPersistId)], 0x03E8);
    }
}

// The headers and footers, actions, programmable tags and round-trip records the walker decoded,
// cut out of the decks and the built records: each read by our classes equals the walker's
// decoding and writes back its bytes. Binary tags are kept whole at every level until the levels
// have their extension classes.
TEST(PPTFixtures, RecordsReadAsTheWalkerDecodesThemAndWriteBackTheirBytes) {
    // These three classes are left out because the user edit test reads them in place, at their
    // offsets in the streams, and compares their fields there.
    const std::set<std::string> located = {"CurrentUserAtom", "UserEditAtom", "PersistDirectoryAtom"};
    // Counts the records met under each name and feeds the list at the end of the test. Without
    // it, a class that vanished from the fixtures would go untested and nothing would fail.
    std::map<std::string, int> read;  // by the walker's name
    for (const PPTDecodedSource& source : pptDecodedSources()) {
        SCOPED_TRACE(source.fixture);
        const std::map<std::string, WalkedStream> walk = readPPTWalk(source.fixture);
        const WalkedStream& walked = walk.at(source.stream);
        // Nested records are visited on their own as well as through the containers around them,
        // because the walker lists each decoded record by its offset. A fault in a child is thus
        // reported under the child's own name.
        for (const auto& [offset, name] : walked.decodedNames) {
            if (located.count(name)) continue;
            SCOPED_TRACE(name + " at " + std::to_string(offset));
            PPTDecodedFields fields = walked.decoded.at(offset);
            // Removed from this copy only. The walk keeps the entry, and walkedWrittenBytes is
            // given the walk to work out which bits and bytes are written as 0. The fields worked
            // out from our records have no such entry to compare.
            fields.erase("zeroed");
            const auto start = source.bytes.begin() + offset;
            // A record is 8 bytes of header plus the length stored 4 bytes into it: a stored
            // length of 20 cuts out 28 bytes. The cut ends where the record ends, so a read that
            // needs more cannot take it from the next record.
            const std::vector<uint8_t> bytes(start, start + 8 + tsr::testing::LE32At(source.bytes, offset + 4));
            // The walk's offsets count from the start of the stream while these bytes start at the
            // record, so its offset is passed along to line the two up. For a whole stream, as in
            // the first test, it is 0.
            const std::vector<uint8_t> expected = walkedWrittenBytes(walked, bytes, offset);
            ++read[name];
            // The walker marks records too short for their fields. They must fail with a read
            // error: the check asks for a reason, so a plain false would not pass. They have
            // already been counted above, so they contribute to the coverage list like the records
            // that read well.
            if (fields.count("short")) {
                const tsr::testing::PPTReflectedClass* reflected = tsr::testing::FindPPTReflectedClassNamed(name);
                ASSERT_NE(reflected, nullptr);
                EXPECT_FALSE(tsr::testing::PPTReadErrorReason([&] {
                                 ReadPPTRecordFrom(reflected->make().get(), bytes);
                             }).empty());
                continue;
            }
            // The branches below either compare the fields themselves and go on to the next
            // record, or fill this in for the one comparison at the end of the loop.
            Ref<MSOfficeRecordBase> record;
            if (name == "OfficeArtDrawing") {
                expectDrawingAsWalked(bytes, expected, fields);
                continue;
            }
            if (name == "OfficeArtClientAnchor") {
                EXPECT_EQ(clientAnchorFields(bytes), fields);
                continue;
            }
            if (name == "OfficeArtClientTextbox") {
                // The box is read from the original bytes and compared in writing with the
                // expected ones. Its paragraphs are then checked separately, because the box's
                // field list and its paragraph decoding come from different helpers.
                auto box = readPPTOfficeArtRecord<PPTOfficeArtClientTextbox>(bytes, expected);
                EXPECT_EQ(clientTextboxFields(box.get()), fields);
                expectTextboxParagraphsAsWalked(box.get(), fields);
                continue;
            }
            if (name == "ExOleObjStg") {
                // The walker inflated the stored bytes; the records keep them as they are, read as
                // each kind of storage reads them.
                PPTDecodedFields ours = fields;
                // If the walker could inflate the storage, the result must have been a compound
                // file. A record without the entry counts as passing. The entry is then dropped,
                // since our records hold the bytes as stored and have nothing to match it with.
                EXPECT_EQ(ours.count("inflatedCompoundFile") ? ours["inflatedCompoundFile"] : "1", "1");
                ours.erase("inflatedCompoundFile");
                // The three classes are all run over the same bytes, whichever kind the file
                // meant, and must agree on the fields. The vector holds references, so each record
                // lives until the loop over it ends.
                for (const Ref<VariableTypePPTRecord>& storage : std::vector<Ref<VariableTypePPTRecord>>{
                         make<ExOleObjStg>(), make<ExControlStg>(), make<VbaProjectStg>()}) {
                    ASSERT_TRUE(ReadPPTRecordFrom(storage.get(), bytes));
                    // Compared with the original bytes and not with the expected ones: a storage
                    // keeps its data whole, so no bit of it is written as 0.
                    EXPECT_EQ(PPTWrittenBytes(storage.get()), bytes);
                    EXPECT_EQ(storage->GetLength(), bytes.size());
                    EXPECT_EQ(storageFields(storage.get()), ours);
                }
                continue;
            }
            if (name == "BinaryTag") {
                // The container's body, read as each level reads its binary tags.
                const std::vector<uint8_t> body(bytes.begin() + 8, bytes.end());
                // The types of the records in the tag's data are taken from the whole stream at
                // the container's offset, not from the body cut out above. The two exceptions
                // below depend on them.
                const std::vector<uint16_t> dataTypes = pptTagDataTypes(source.bytes, offset);
                // An empty list counts as styles only, since all_of is true for no elements. A tag
                // with no data is therefore not expected to fail at the slide level.
                const bool stylesOnly =
                    std::all_of(dataTypes.begin(), dataTypes.end(), [](uint16_t type) { return type == 0x0FAD; });
                // Each level has its own set of tag names, so one tag may be read by an extension
                // class at one level and kept whole at another. Reading at all three shows that a
                // tag in an unexpected place still gets through, save for the cases singled out
                // below.
                for (PPTBinaryTagLevel level :
                     {PPTBinaryTagLevel::Document, PPTBinaryTagLevel::Slide, PPTBinaryTagLevel::Shape}) {
                    // A new stream for each level, so that each reading starts at the first byte
                    // of the body wherever the last one stopped.
                    MemoryInputStream stream(body.data(), uint32_t(body.size()));
                    // A slide's ninth version reads every record of its data as a master style:
                    // the document's, which holds other records too, fails it.
                    if (level == PPTBinaryTagLevel::Slide &&
                        pptBinaryTagLevelAt(walked, offset) == PPTBinaryTagLevel::Document &&
                        fields.at("tagName") == "___PPT9" && !stylesOnly) {
                        // Starts as false, so a reading that throws leaves it false and one that
                        // returns false does the same. Either counts as the failure expected here,
                        // and the reason is there only for the message.
                        bool read = false;
                        const std::string reason = tsr::testing::PPTReadErrorReason([&] {
                            read = PPTReadBinaryTag(PPTBinaryTagNames(level), &stream, nullptr, body.size(), &record);
                        });
                        EXPECT_FALSE(read) << reason;
                        continue;
                    }
                    // A shape's ninth and tenth versions read the first record of the data as
                    // their style entries whatever its type: another level's record there may be
                    // no such entries, and a read that runs past it is a read error.
                    const std::string& tagName = fields.at("tagName");
                    // True only at the shape level, for a tag that belongs elsewhere, when the
                    // data does not start with the type the version expects. For example, a
                    // slide's "___PPT10" whose first data record is not 0x0FB1 qualifies, and so
                    // does one with no data. A shape's own tag never does, so its reading may not
                    // fail.
                    const bool foreignStyle =
                        level == PPTBinaryTagLevel::Shape && pptBinaryTagLevelAt(walked, offset) != level &&
                        ((tagName == "___PPT9" && (dataTypes.empty() || dataTypes[0] != 0x0FAC)) ||
                         (tagName == "___PPT10" && (dataTypes.empty() || dataTypes[0] != 0x0FB1)));
                    bool read = false;
                    const std::string reason = tsr::testing::PPTReadErrorReason([&] {
                        read = PPTReadBinaryTag(PPTBinaryTagNames(level), &stream, nullptr, body.size(), &record);
                    });
                    // Only a thrown read error is forgiven, and only for a foreign style. A plain
                    // false with no reason goes on to the assertion below and fails, and a foreign
                    // tag that happens to read is checked like the others.
                    if (foreignStyle && !reason.empty()) continue;
                    ASSERT_TRUE(read) << reason;
                    // The tag must use up its whole body. Bytes left over would mean that part of
                    // the data was neither understood nor kept.
                    EXPECT_EQ(stream.GetOffset(), body.size());
                    EXPECT_EQ(record->GetLength(), body.size());
                    // Another level's extension reads what it does not know as bytes and may write
                    // other bits as 0: it writes what it reads again.
                    if (level != pptBinaryTagLevelAt(walked, offset)) {
                        // The first writing may differ from the source, so the check is for a
                        // fixed point: the written bytes, read again at the same level, must give
                        // the same bytes once more. Data lost or shifted between the two would
                        // break the equality.
                        const std::vector<uint8_t> written = PPTWrittenBytes(record.get());
                        Ref<MSOfficeRecordBase> again;
                        MemoryInputStream rereading(written.data(), uint32_t(written.size()));
                        ASSERT_TRUE(
                            PPTReadBinaryTag(PPTBinaryTagNames(level), &rereading, nullptr, written.size(), &again));
                        EXPECT_EQ(PPTWrittenBytes(again.get()), written);
                        continue;
                    }
                    // An extension writes the bits and bytes the walker names as 0; a tag kept whole
                    // writes its bytes as they are.
                    std::vector<uint8_t> expectedBody = body;
                    // The cast tells an extension from a tag kept whole. The expected bytes cover
                    // the whole container, so the first 8, its header, are dropped to match the
                    // body, which has none.
                    if (dynamic_cast<BinaryTagExtensionBase*>(record.get()))
                        expectedBody.assign(expected.begin() + 8, expected.end());
                    // The document reads the first record of a "___PPT12" tag's data as its flags,
                    // whatever it is: the bits of its first byte but the one named are written as 0.
                    const auto* flags = dynamic_cast<PP12DocBinaryTagExtension*>(record.get());
                    // The index steps over the first record's header and its recLen bytes, then
                    // over two more headers, and so reaches the first data byte of the first
                    // record in the data. With a recLen of 16 it is 8 + 16 + 8 + 8 = 40. A first
                    // record of type 0x0425 needs no change, as the walker's own zeroing covers
                    // it.
                    if (flags && flags->rtDocFlagsAtom && flags->rtDocFlagsAtom->rh_.recType != 0x0425)
                        expectedBody.at(8 + flags->rh_.recLen + 8 + 8) &= 0x01;
                    EXPECT_EQ(PPTWrittenBytes(record.get()), expectedBody);
                }
                // The walker's fields are those of the tag kept whole, as a level without classes
                // for its name reads it.
                MemoryInputStream whole(body.data(), uint32_t(body.size()));
                // An empty list of names matches no extension, so the tag is kept whole whatever
                // it is called. The loop above left the record as the last level read it, and this
                // call replaces it before the fields are compared.
                ASSERT_TRUE(PPTReadBinaryTag({}, &whole, nullptr, body.size(), &record));
            } else if (name == "MouseClickInteractiveInfoContainer" || name == "MouseOverInteractiveInfoContainer") {
                // Chosen by instance, as shapes and text choose them.
                auto choice = make<InteractiveInfoInstance>();
                ASSERT_TRUE(ReadPPTRecordFrom(choice.get(), bytes));
                EXPECT_EQ(PPTWrittenBytes(choice.get()), bytes);
                EXPECT_EQ(choice->GetLength(), bytes.size());
                record = choice->m_pContainedItem_;
            } else {
                // The walker's names are used as class names, so a record it decodes under a name
                // that the reflection table does not list fails here and is not passed over.
                const tsr::testing::PPTReflectedClass* reflected = tsr::testing::FindPPTReflectedClassNamed(name);
                ASSERT_NE(reflected, nullptr);
                record = reflected->make();
                ASSERT_TRUE(ReadPPTRecordFrom(record.get(), bytes));
                std::vector<uint8_t> inOrder = expected;
                // The cut starts at the container itself, hence position 0, unlike in the first
                // test, where the container's offset in the stream is used. Other classes write
                // their children in the order they were read.
                if (name == "NotesContainer") putPPTContainerInWrittenOrder(inOrder, 0, kPPTNotesWrittenOrder);
                if (name == "MainMasterContainer")
                    putPPTContainerInWrittenOrder(inOrder, 0, kPPTMainMasterWrittenOrder);
                EXPECT_EQ(PPTWrittenBytes(record.get()), inOrder);
                // Measured against the original size. Clearing bits and moving children leave the
                // size unchanged, so one number holds for the bytes read and the bytes written.
                EXPECT_EQ(record->GetLength(), bytes.size());
            }
            // Common end of the branches that filled in a record. The whole maps are compared, so
            // a field that only one side has fails as well as one whose value differs.
            EXPECT_EQ(decodedFieldsOf(name, record.get()), fields);
        }
    }
    // Each name must have been met at least once. operator[] gives 0 for a name never counted, so
    // a class that has dropped out of the fixtures fails here by name. A class added to the test
    // needs a fixture record as well as an entry in this list.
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
                             "RoundTripSlideSyncInfo12Container",
                             "SlideListWithTextContainer",
                             "MasterListWithTextContainer",
                             "NotesListWithTextContainer",
                             "SlideShowSlideInfoAtom",
                             "SlideShowDocInfoAtom",
                             "NamedShowsContainer",
                             "ExObjListContainer",
                             "ExHyperlinkContainer",
                             "ExOleEmbedContainer",
                             "ExOleLinkContainer",
                             "ExControlContainer",
                             "ExHyperlink9Container",
                             "ExAviMovieContainer",
                             "ExMCIMovieContainer",
                             "ExMIDIAudioContainer",
                             "ExCDAudioContainer",
                             "ExWAVAudioEmbeddedContainer",
                             "ExWAVAudioLinkContainer",
                             "ExOleObjStg",
                             "MetafileBlob",
                             "SoundCollectionContainer",
                             "SummaryContainer",
                             "DocumentAtom",
                             "DrawingGroupContainer",
                             "DocInfoListContainer",
                             "VBAInfoAtom",
                             "PrintOptionsAtom",
                             "ZoomViewInfoAtom",
                             "SlideViewInfoAtom",
                             "SlideViewInfoContainer",
                             "NotesViewInfoContainer",
                             "OutlineViewInfoContainer",
                             "GuideAtom",
                             "GridSpacing10Atom",
                             "PresAdvisorFlags9Atom",
                             "CommentIndex10Container",
                             "DocumentTextInfoContainer",
                             "TextMasterStyleAtom",
                             "TextMasterStyle9Atom",
                             "TextMasterStyle10Atom",
                             "TextCFExceptionAtom",
                             "TextPFExceptionAtom",
                             "TextSIExceptionAtom",
                             "DefaultRulerAtom",
                             "TextRulerAtom",
                             "FontEntityAtom",
                             "SlideContainer",
                             "MainMasterContainer",
                             "NotesContainer",
                             "SlideAtom",
                             "NotesAtom",
                             "SlideSchemeColorSchemeAtom",
                             "SchemeListElementColorSchemeAtom",
                             "PerSlideHeadersFootersContainer",
                             "Comment10Container",
                             "SlideTime10Atom",
                             "HashCode10Atom",
                             "BuildListContainer",
                             "HandoutContainer",
                             "AnimationInfoContainer",
                             "AnimationInfoAtom",
                             "BuildAtom",
                             "ParaBuildContainer",
                             "LinkedSlide10Atom",
                             "LinkedShape10Atom",
                             "PlaceholderAtom",
                             "ExObjRefAtom",
                             "ShapeFlagsAtom",
                             "ShapeFlags10Atom",
                             "RecolorInfoAtom",
                             "OfficeArtClientAnchor",
                             "OfficeArtClientTextbox",
                             "OfficeArtDrawing",
                             "ExtTimeNodeContainer"})
        EXPECT_GT(read[name], 0) << name << " is in no fixture";
}

// The records of the document's extensions, built with struct from the published layouts
// (built-extensions.bin): each read on its own by our classes equals the walker's decoding of it,
// and writes back its bytes but for the bits and bytes the walker names as written 0.
TEST(PPTFixtures, ExtensionRecordsReadAsTheWalkerDecodesThem) {
    const std::vector<uint8_t> source =
        tsr::testing::ReadFileBytes(tsr::testing::FixturePath("ppt/built-extensions.bin"));
    // Fixtures made of loose records have one stream, which the walker calls "records". Offsets in
    // its listing are positions in the file read above.
    const WalkedStream walked = readPPTWalk("built-extensions").at("records");
    std::set<std::string> read;
    for (const auto& [offset, name] : walked.decodedNames) {
        SCOPED_TRACE(name + " at " + std::to_string(offset));
        PPTDecodedFields fields = walked.decoded.at(offset);
        const auto start = source.begin() + offset;
        const std::vector<uint8_t> bytes(start, start + 8 + tsr::testing::LE32At(source, offset + 4));
        // Worked out from the walk, which still has the "zeroed" entry, so removing that entry
        // from the local copy of the fields does not affect the expected bytes.
        const std::vector<uint8_t> expected = walkedWrittenBytes(walked, bytes, offset);
        fields.erase("zeroed");
        const tsr::testing::PPTReflectedClass* reflected = tsr::testing::FindPPTReflectedClassNamed(name);
        ASSERT_NE(reflected, nullptr);
        // Each class is made by the table and used only through the record base. A class without a
        // factory in the table cannot be tested here.
        Ref<MSOfficeRecordBase> record = reflected->make();
        ASSERT_TRUE(ReadPPTRecordFrom(record.get(), bytes));
        EXPECT_EQ(extensionFieldsOf(name, record.get()), fields);
        EXPECT_EQ(PPTWrittenBytes(record.get()), expected);
        EXPECT_EQ(record->GetLength(), bytes.size());
        read.insert(name);
    }
    // Counts distinct classes, since the set ignores repeats. Adding a class to the fixture, or
    // losing one from it, requires this number to change with it.
    EXPECT_EQ(read.size(), 17u);
}

// The document container of the copy with the document's tags, its body cut short anywhere and its
// recLen set to the cut: the cut runs through a child or leaves the end atom out, and the reading
// fails, by "Read Error" or false, without reading past the cut.
TEST(PPTFixtures, ADocumentContainerCutShortFailsToRead) {
    const std::vector<uint8_t> stream = pptFixtureStream("patched-tags", u"\\PowerPoint Document");
    const WalkedStream walked = readPPTWalk("patched-tags").at("PowerPoint_Document");
    const auto document = std::find_if(walked.topLevel.begin(), walked.topLevel.end(),
                                       [](const WalkedHeader& header) { return header.type == 0x03E8; });
    ASSERT_NE(document, walked.topLevel.end());
    // The container with its 8 header bytes. The walker's length counts the body alone, so each
    // cut below is a body length, from 0 up to one byte less than the full one.
    const std::vector<uint8_t> whole(stream.begin() + document->offset,
                                     stream.begin() + document->offset + 8 + document->length);
    for (uint32_t cut = 0; cut < document->length; ++cut) {
        std::vector<uint8_t> bytes(whole.begin(), whole.begin() + 8 + cut);
        // The stored length is set to the cut so that the header agrees with the shortened body.
        // Otherwise the container would claim its old size and the test would only show that a too
        // large length is noticed.
        tsr::testing::PutLE32At(bytes, 4, cut);
        // With filler after the cut, a read that goes too far finds bytes to take and does not
        // stop at the end of the data. Such an overrun then shows in the end position checked
        // below and is not masked by an end-of-stream error.
        bytes.resize(bytes.size() + 16, 0xFF);  // what follows the container is none of its children
        // Starts as true so that an exception cannot pass for a returned false: when the reading
        // throws, the value stays true and only the reason can satisfy the check.
        bool read = true;
        uint32_t end = 0;
        const std::string reason = tsr::testing::PPTReadErrorReason(
            [&] { read = ReadPPTRecordFrom(make<DocumentContainer>().get(), bytes, &end); });
        EXPECT_TRUE(!read || !reason.empty()) << "cut at " << cut;
        // The end position is looked at only when the call returned. After a thrown error it may
        // still hold its starting 0, which would pass and prove nothing.
        if (reason.empty()) {
            EXPECT_LE(end, 8 + cut) << "cut at " << cut;
        }
    }
    // The counterpart of the cuts: the same container uncut must read and write back. Without it,
    // a reader that failed on any input at all would pass the loop above.
    auto complete = make<DocumentContainer>();
    ASSERT_TRUE(ReadPPTRecordFrom(complete.get(), whole));
    EXPECT_EQ(PPTWrittenBytes(complete.get()), walkedWrittenBytes(walked, whole, document->offset));
}

// The built records whose reading fails (built-faults.bin): the walker found a metafile blob too
// short for its fields and an object list whose entry overruns it; each fails to read, by the
// class its type names, with "Read Error" or false.
TEST(PPTFixtures, BuiltFaultsFailToRead) {
    const std::vector<uint8_t> faults = tsr::testing::ReadFileBytes(tsr::testing::FixturePath("ppt/built-faults.bin"));
    const WalkedStream walked = readPPTWalk("built-faults").at("records");
    // Two records are expected, and the loop below goes over just what the walker listed. If the
    // fixture lost one, only this count would tell.
    ASSERT_EQ(walked.topLevel.size(), 2u);
    // Confirms that the walker itself saw an entry running past its container, so the fixture
    // still holds the fault that the reading is meant to trip over.
    EXPECT_FALSE(walked.overruns.empty());
    for (const WalkedHeader& header : walked.topLevel) {
        SCOPED_TRACE(header.type);
        // The class is found from the header's type, as there is no decoded name to go by: the
        // loop runs over the top-level headers, not over the decoded records.
        const tsr::testing::PPTReflectedClass* reflected = tsr::testing::PPTTopLevelClassOfType(header.type);
        ASSERT_NE(reflected, nullptr);
        const std::vector<uint8_t> bytes(faults.begin() + header.offset,
                                         faults.begin() + header.offset + 8 + header.length);
        // True until the reading says otherwise, so that a thrown error has to prove itself by its
        // reason and an ordinary success fails the check.
        bool read = true;
        const std::string reason =
            tsr::testing::PPTReadErrorReason([&] { read = ReadPPTRecordFrom(reflected->make().get(), bytes); });
        EXPECT_TRUE(!reason.empty() || !read);
    }
}

// The seeds of the ppt_records fuzz target: the decks' streams, and records of the classes the
// reflection table numbers, cut out of them by what the walker listed. With TSR_WRITE_FUZZ_SEEDS
// set the test writes them; otherwise it checks that the stored ones are still these.
TEST(PPTFixtures, FuzzSeedsAreCurrent) {
    const std::string folder = tsr::testing::FixturePath("../../fuzz/seeds/ppt_records");
    std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
    // Adds a seed for one class: the byte 2, the class's position in the reflection table as two
    // bytes, low byte first, and the record. Position 300 (0x012C) gives 2, 0x2C, 0x01. Seeds
    // therefore depend on the table's order: inserting or moving a class changes the bytes of the
    // seeds after it, and the stored ones must be written again. The file is named after the class
    // unless another name is given, which is needed when a class has several seeds.
    auto classSeed = [&](const std::string& className, const std::vector<uint8_t>& record,
                         const std::string& seedName = "") {
        const auto& classes = tsr::testing::PPTReflectedClasses();
        for (size_t i = 0; i < classes.size(); ++i) {
            if (classes[i].name != className) continue;
            std::vector<uint8_t> seed = {2, uint8_t(i), uint8_t(i >> 8)};
            seed.insert(seed.end(), record.begin(), record.end());
            seeds.emplace_back((seedName.empty() ? className : seedName) + ".bin", seed);
            return;
        }
        // Does not stop the test, so several unknown names are reported in one run.
        ADD_FAILURE() << className << " is not in the reflection table";
    };
    for (const char* deck : kPPTFixtureDecks) {
        const std::vector<uint8_t> document = pptFixtureStream(deck, u"\\PowerPoint Document");
        const std::vector<uint8_t> user = pptFixtureStream(deck, u"\\Current User");
        // The first byte selects what the target does with the rest: 0 for a document stream, 1
        // for a current user stream. The byte 2 leads the class seeds made above, and 3, 4 and 5
        // are used further down.
        seeds.emplace_back(std::string(deck) + "-document.bin", tsr::testing::ConcatBytes({{0}, document}));
        seeds.emplace_back(std::string(deck) + "-current-user.bin", tsr::testing::ConcatBytes({{1}, user}));
    }
    // The first record the walker found of a type (and instance) in a stream.
    auto firstRecordsOf = [](const std::vector<uint8_t>& stream, const WalkedStream& walked) {
        std::map<std::string, std::vector<uint8_t>> first;  // "TYPE/INSTANCE"
        // Goes through the headers in the walker's order and keeps the first of each kind, since
        // emplace ignores a key that is already there. The key has the type in four hex digits and
        // the instance in decimal: type 0x0FBA with instance 1 is "0x0FBA/1". The lookups below
        // have to spell it the same way.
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
    // The stream stops where the last top-level record begins, so the target reads all the earlier
    // ones without meeting the failure at the end.
    seeds.emplace_back(
        "built-records.bin",
        tsr::testing::ConcatBytes(
            {{0}, std::vector<uint8_t>(built.begin(), built.begin() + builtWalk.topLevel.back().offset)}));
    classSeed("CurrentUserAtom", std::vector<uint8_t>(pptFixtureStream("features", u"\\Current User")));
    classSeed("UserEditAtom", firstOfKind.at("0x0FF5/0"));
    classSeed("PersistDirectoryAtom", firstOfKind.at("0x1772/0"));
    // The base classes get an ordinary slide record, because they stand for no type of their own
    // and a real body gives them something to carry.
    classSeed("PPTRecordBase", firstOfKind.at("0x03EE/0"));
    classSeed("PPTBlobRecordBase", firstOfKind.at("0x03EE/0"));
    // Both tag strings have the type 0x0FBA and differ only by instance, 0 for the name and 1 for
    // the value. That is why the keys carry the instance.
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
    // The wrapper gets the same bytes as the hover container above. Only the class position at the
    // front of the two seeds differs, so the same record is reached both directly and through the
    // choice by instance.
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
    // The records LibreOffice does not write, as the fixture script built them; the faults read as
    // a stream, and the metafile blob too short for its fields.
    for (const auto& [className, kind] : std::vector<std::pair<const char*, const char*>>{
             {"SoundCollectionContainer", "0x07E4/1"},
             {"SummaryContainer", "0x0402/0"},
             {"ExHyperlink9Container", "0x0FE4/0"},
             {"ExControlStg", "0x1011/1"},
             {"VbaProjectStg", "0x1011/0"},
         })
        classSeed(className, firstBuilt.at(kind));
    const std::vector<uint8_t> faults = tsr::testing::ReadFileBytes(tsr::testing::FixturePath("ppt/built-faults.bin"));
    seeds.emplace_back("built-faults.bin", tsr::testing::ConcatBytes({{0}, faults}));
    // Cut by the header's length, short as the body is, so the seed keeps the very fault that the
    // fixture was built for.
    classSeed("MetafileBlob", firstRecordsOf(faults, readPPTWalk("built-faults").at("records")).at("0x0FC1/0"));
    // The records of the document's extensions, as a stream and each of its class.
    const std::vector<uint8_t> extensions =
        tsr::testing::ReadFileBytes(tsr::testing::FixturePath("ppt/built-extensions.bin"));
    const WalkedStream extensionWalk = readPPTWalk("built-extensions").at("records");
    seeds.emplace_back("built-extensions.bin", tsr::testing::ConcatBytes({{0}, extensions}));
    std::set<std::string> seeded;
    for (const auto& [offset, className] : extensionWalk.decodedNames) {
        // The same class may occur many times in the fixture, and a second seed would have the
        // same file name as the first. Only the first is taken.
        if (!seeded.insert(className).second) continue;  // the first of each class
        const auto start = extensions.begin() + offset;
        classSeed(className, std::vector<uint8_t>(start, start + 8 + tsr::testing::LE32At(extensions, offset + 4)));
    }
    const std::vector<uint8_t> tree = firstRecordsOf(extensions, extensionWalk).at("0x2EEC/0");
    // Steps over the container's header, then over the header and body of its first child.
    // Position 12 holds that child's length: with 10 bytes of name the wanted container starts at
    // 8 + 8 + 10 = 26. Its own length, read 4 bytes further in, gives the end of the cut.
    const size_t docDiff = 8 + 8 + tsr::testing::LE32At(tree, 8 + 4);  // after the reviewer's name
    classSeed("DocDiff10Container",
              std::vector<uint8_t>(tree.begin() + docDiff,
                                   tree.begin() + docDiff + 8 + tsr::testing::LE32At(tree, docDiff + 4)));
    // The document container and what it holds, cut out of the copies with records spliced in.
    const std::vector<uint8_t> tagged = pptFixtureStream("patched-tags", u"\\PowerPoint Document");
    const WalkedStream taggedWalk = readPPTWalk("patched-tags").at("PowerPoint_Document");
    const std::map<std::string, std::vector<uint8_t>> firstTagged = firstRecordsOf(tagged, taggedWalk);
    // Several classes share one record here. The "SubContainerOrAtom" and "Instance" classes get
    // the bytes of a record they may hold, next to the seed for the class of that record, so both
    // ways into the same data are covered.
    for (const auto& [className, kind] : std::vector<std::pair<const char*, const char*>>{
             {"DocumentContainer", "0x03E8/0"},
             {"DocumentAtom", "0x03E9/0"},
             {"DocumentTextInfoContainer", "0x03F2/0"},
             {"Kinsoku9Container", "0x0FC8/2"},
             {"DrawingGroupContainer", "0x040B/0"},
             {"EndDocumentAtom", "0x03EA/0"},
             {"DocInfoListContainer", "0x07D0/0"},
             {"DocInfoListSubContainerOrAtom", "0x03FF/1"},
             {"VBAInfoContainer", "0x03FF/1"},
             {"VBAInfoAtom", "0x0400/0"},
             {"SlideViewInfoInstance", "0x03FA/1"},
             {"SlideViewInfoContainer", "0x03FA/0"},
             {"NotesViewInfoContainer", "0x03FA/1"},
             {"SlideViewInfoAtom", "0x03FE/0"},
             {"ZoomViewInfoAtom", "0x03FD/0"},
             {"NoZoomViewInfoAtom", "0x03FD/0"},
             {"GuideAtom", "0x03FB/7"},
             {"OutlineViewInfoContainer", "0x0407/0"},
             {"DocProgTagsContainer", "0x1388/0"},
             {"DocProgTagsSubContainerOrAtom", "0x138A/0"},
             {"DocProgBinaryTagContainer", "0x138A/0"},
             {"TextMasterStyle9Atom", "0x0FAD/1"},
             {"GridSpacing10Atom", "0x040D/0"},
             {"OutlineTextProps11Container", "0x0FB5/0"},
         })
        classSeed(className, firstTagged.at(kind));
    // Each extension reads the body of its tag's container.
    std::vector<std::vector<uint8_t>> tagBodies;
    // Bodies are collected in the walker's order, and the seeds below take them by position.
    // Splicing another binary tag in before these would shift the positions and pair a body with
    // the wrong extension.
    for (const WalkedHeader& header : taggedWalk.headers)
        if (header.type == 0x138A)
            tagBodies.emplace_back(tagged.begin() + header.offset + 8,
                                   tagged.begin() + header.offset + 8 + header.length);
    // Fatal, because the lines after it index the list without checking.
    ASSERT_GE(tagBodies.size(), 4u);
    classSeed("PP9DocBinaryTagExtension", tagBodies[0]);
    classSeed("PP10DocBinaryTagExtension", tagBodies[1]);
    classSeed("PP11DocBinaryTagExtension", tagBodies[2]);
    classSeed("PP12DocBinaryTagExtension", tagBodies[3]);
    classSeed("DocProgBinaryTagSubContainerOrAtom", tagBodies[1]);
    const std::vector<uint8_t> reordered = pptFixtureStream("patched-order", u"\\PowerPoint Document");
    classSeed("PrintOptionsAtom",
              firstRecordsOf(reordered, readPPTWalk("patched-order").at("PowerPoint_Document")).at("0x1770/0"));
    // The stored file holds only the body, so a record header is put around it here. No deck
    // supplies the record.
    classSeed(
        "CryptSession10Container",
        tsr::testing::PPTRecordBytes(
            0xF, 0, 0x2F14,
            tsr::testing::ReadFileBytes(tsr::testing::FixturePath("containers/encryption/rc4-cryptoapi-128.header"))));
    // The slide-level records, cut out of the copy with slide records spliced in and out of the
    // records built on their own.
    const std::vector<uint8_t> slides = pptFixtureStream("patched-slides", u"\\PowerPoint Document");
    const WalkedStream slidesWalk = readPPTWalk("patched-slides").at("PowerPoint_Document");
    const std::map<std::string, std::vector<uint8_t>> firstSlides = firstRecordsOf(slides, slidesWalk);
    // As with the document's records, a wrapper and the class it may hold share the same bytes:
    // MasterOrSlideContainer repeats the main master, and BuildListSubContainer repeats the
    // paragraph build.
    for (const auto& [className, kind] : std::vector<std::pair<const char*, const char*>>{
             {"SlideContainer", "0x03EE/0"},
             {"MainMasterContainer", "0x03F8/0"},
             {"MasterOrSlideContainer", "0x03F8/0"},
             {"NotesContainer", "0x03F0/0"},
             {"SlideAtom", "0x03EF/0"},
             {"NotesAtom", "0x03F1/0"},
             {"DrawingContainer", "0x040C/0"},
             {"SlideSchemeColorSchemeAtom", "0x07F0/1"},
             {"SchemeListElementColorSchemeAtom", "0x07F0/6"},
             {"PerSlideHeadersFootersContainer", "0x0FD9/0"},
             {"SlideProgTagsContainer", "0x1388/0"},
             {"SlideProgTagsSubContainerOrAtom", "0x138A/0"},
             {"SlideProgBinaryTagContainer", "0x138A/0"},
             {"Comment10Container", "0x2EE0/0"},
             {"Comment10Atom", "0x2EE1/0"},
             {"SlideTime10Atom", "0x2EEB/0"},
             {"HashCode10Atom", "0x2B00/0"},
             {"LinkedSlide10Atom", "0x2EE7/0"},
             {"LinkedShape10Atom", "0x2EE6/0"},
             {"BuildListContainer", "0x2B02/0"},
             {"BuildListSubContainer", "0x2B08/0"},
             {"ParaBuildContainer", "0x2B08/0"},
             {"ChartBuildContainer", "0x2B04/0"},
             {"BuildAtom", "0x2B03/0"},
             {"ParaBuildAtom", "0x2B09/0"},
             {"LevelInfoAtom", "0x2B0A/0"},
             {"ExtTimeNodeContainer", "0xF144/1"},
         })
        classSeed(className, firstSlides.at(kind));
    // The animation records: every slide's timing tree of the deck of animations and of the trees
    // built on their own, each slide's "___PPT10" extension, and the first record of each kind.
    for (const auto& [deck, stream] : std::vector<std::pair<std::string, std::string>>{
             {"animations", "PowerPoint_Document"}, {"built-animations", "records"}}) {
        // The deck is a compound file whose stream has to be taken out, while the built trees are
        // a plain file of records. Past this point both are handled alike, by the offsets of their
        // own walk.
        const std::vector<uint8_t> bytes =
            deck == "animations" ? pptFixtureStream(deck, u"\\PowerPoint Document")
                                 : tsr::testing::ReadFileBytes(tsr::testing::FixturePath("ppt/" + deck + ".bin"));
        const WalkedStream walked = readPPTWalk(deck).at(stream);
        // Takes every timing tree and not just the first, since the trees differ in shape. The
        // deck and the offset in the name keep the files apart: two seeds of one name would
        // overwrite each other.
        for (const auto& [offset, name] : walked.decodedNames)
            if (name == "ExtTimeNodeContainer")
                classSeed(name,
                          std::vector<uint8_t>(bytes.begin() + offset,
                                               bytes.begin() + offset + 8 + tsr::testing::LE32At(bytes, offset + 4)),
                          name + "-" + deck + "-" + std::to_string(offset));
        for (const WalkedHeader& header : walked.headers)
            if (header.type == 0x138A)
                classSeed("PP10SlideBinaryTagExtension",
                          std::vector<uint8_t>(bytes.begin() + header.offset + 8,
                                               bytes.begin() + header.offset + 8 + header.length),
                          "PP10SlideBinaryTagExtension-" + deck + "-" + std::to_string(header.offset));
        // The list below is looked up in both sources, and neither has to hold every kind. The
        // count check skips what one lacks, in contrast to the at() lookups elsewhere, and the
        // deck in the name separates the seeds when both have a kind.
        const std::map<std::string, std::vector<uint8_t>> firstAnimated = firstRecordsOf(bytes, walked);
        for (const auto& [className, kind] : std::vector<std::pair<const char*, const char*>>{
                 {"TimeAnimateBehaviorContainer", "0xF12B/0"},
                 {"TimeColorBehaviorContainer", "0xF12C/0"},
                 {"TimeEffectBehaviorContainer", "0xF12D/0"},
                 {"TimeMotionBehaviorContainer", "0xF12E/0"},
                 {"TimeRotationBehaviorContainer", "0xF12F/0"},
                 {"TimeScaleBehaviorContainer", "0xF130/0"},
                 {"TimeSetBehaviorContainer", "0xF131/0"},
                 {"TimeCommandBehaviorContainer", "0xF132/0"},
                 {"TimeBehaviorContainer", "0xF12A/0"},
                 {"TimeConditionContainer", "0xF125/3"},
                 {"TimeAnimationValueListContainer", "0xF13F/0"},
                 {"ClientVisualElementContainer", "0xF13C/0"},
             }) {
            if (firstAnimated.count(kind))
                classSeed(className, firstAnimated.at(kind), std::string(className) + "-" + deck);
        }
    }
    std::vector<std::vector<uint8_t>> slideTagBodies;
    for (const WalkedHeader& header : slidesWalk.headers)
        if (header.type == 0x138A)
            slideTagBodies.emplace_back(slides.begin() + header.offset + 8,
                                        slides.begin() + header.offset + 8 + header.length);
    // The three positions used below rely on the order in which the first slide's tags stand in
    // the stream.
    ASSERT_GE(slideTagBodies.size(), 3u);  // the first slide's "___PPT10", "___PPT9" and "___PPT12"
    classSeed("PP10SlideBinaryTagExtension", slideTagBodies[0]);
    classSeed("PP9SlideBinaryTagExtension", slideTagBodies[1]);
    classSeed("PP12SlideBinaryTagExtension", slideTagBodies[2]);
    classSeed("SlideProgBinaryTagSubContainerOrAtom", slideTagBodies[0]);
    // The shape records, cut out of the copy with shape records spliced in: the drawing that holds
    // them, and each record; a shape tag's body for the shape extensions.
    const std::vector<uint8_t> shapes = pptFixtureStream("patched-shapes", u"\\PowerPoint Document");
    const WalkedStream shapesWalk = readPPTWalk("patched-shapes").at("PowerPoint_Document");
    const std::map<std::string, std::vector<uint8_t>> firstShapes = firstRecordsOf(shapes, shapesWalk);
    // Also stored behind the byte 0, so that the shape records are reached through the drawing
    // that holds them, and not only one at a time by class.
    seeds.emplace_back("DrawingContainer-shapes.bin", tsr::testing::ConcatBytes({{0}, firstShapes.at("0x040C/0")}));
    for (const auto& [className, kind] : std::vector<std::pair<const char*, const char*>>{
             {"PlaceholderAtom", "0x0BC3/0"},
             {"ShapeFlagsAtom", "0x0BDB/0"},
             {"ShapeFlags10Atom", "0x0BDC/0"},
             {"ExObjRefAtom", "0x0BC1/0"},
             {"RecolorInfoAtom", "0x0FE7/0"},
             {"ShapeProgTagsContainer", "0x1388/0"},
             {"ShapeClientRoundtripDataSubContainerOrAtom", "0x1388/0"},
             {"ShapeProgTagsSubContainerOrAtom", "0x1389/0"},
             {"ShapeProgBinaryTagContainer", "0x138A/0"},
         })
        classSeed(className, firstShapes.at(kind));
    std::vector<std::vector<uint8_t>> shapeTagBodies;
    // The level is checked as well as the type, because slides and the document use the same
    // container type for their tags. Without the check their bodies could take the first three
    // positions.
    for (const WalkedHeader& header : shapesWalk.headers)
        if (header.type == 0x138A && pptBinaryTagLevelAt(shapesWalk, header.offset) == PPTBinaryTagLevel::Shape)
            shapeTagBodies.emplace_back(shapes.begin() + header.offset + 8,
                                        shapes.begin() + header.offset + 8 + header.length);
    ASSERT_GE(shapeTagBodies.size(), 3u);  // "___PPT9", "___PPT10" and "___PPT11"
    classSeed("PP9ShapeBinaryTagExtension", shapeTagBodies[0]);
    classSeed("PP10ShapeBinaryTagExtension", shapeTagBodies[1]);
    classSeed("PP11ShapeBinaryTagExtension", shapeTagBodies[2]);
    classSeed("ShapeProgBinaryTagSubContainerOrAtom", shapeTagBodies[2]);
    // The slices are counted from the record's start: 8 + 12 + 10 = 30 up to 64, and 74 up to 108.
    // Both are 34 bytes long and they lie 44 apart, so they are the same part of two neighbouring
    // entries. The first serves both the variant and the colour class, the second the brush class.
    const auto recolour = firstShapes.at("0x0FE7/0");
    classSeed("RecolorEntryVariant",
              std::vector<uint8_t>(recolour.begin() + 8 + 12 + 10, recolour.begin() + 8 + 12 + 44));
    classSeed("RecolorEntryColor",
              std::vector<uint8_t>(recolour.begin() + 8 + 12 + 10, recolour.begin() + 8 + 12 + 44));
    classSeed("RecolorEntryBrush",
              std::vector<uint8_t>(recolour.begin() + 8 + 12 + 54, recolour.begin() + 8 + 12 + 88));
    const std::vector<uint8_t> builtSlides =
        tsr::testing::ReadFileBytes(tsr::testing::FixturePath("ppt/built-slides.bin"));
    seeds.emplace_back("built-slides.bin", tsr::testing::ConcatBytes({{0}, builtSlides}));
    const std::map<std::string, std::vector<uint8_t>> firstBuiltSlides =
        firstRecordsOf(builtSlides, readPPTWalk("built-slides").at("records"));
    for (const auto& [className, kind] : std::vector<std::pair<const char*, const char*>>{
             {"HandoutContainer", "0x0FC9/0"},
             {"HandoutRoundTripAtom", "0x040E/0"},
             {"AnimationInfoContainer", "0x1014/0"},
             {"AnimationInfoAtom", "0x0FF1/0"},
         })
        classSeed(className, firstBuiltSlides.at(kind));
    // The text style records, the first of each class the walker decoded in the built ones and in
    // the deck of text styles, and the built ones as a stream.
    const std::vector<uint8_t> styles =
        tsr::testing::ReadFileBytes(tsr::testing::FixturePath("ppt/built-textstyles.bin"));
    seeds.emplace_back("built-textstyles.bin", tsr::testing::ConcatBytes({{0}, styles}));
    // Only classes no seed above was cut for: the deck's other records are the other decks' too.
    std::set<std::string> styleSeeded;
    // Strips the 4 characters of ".bin" to get back the class names. Names such as
    // "features-document" enter the set too, but they match no class and do no harm.
    for (const auto& [seedName, seed] : seeds) styleSeeded.insert(seedName.substr(0, seedName.size() - 4));
    const std::vector<uint8_t> styledDeck = pptFixtureStream("textstyles", u"\\PowerPoint Document");
    // The pairs point to the two byte vectors and do not copy them; both vectors outlive the loop.
    // The built records come first, so where both sources hold a class the seed is cut from the
    // built one.
    for (const auto& [stream, walked] : std::vector<std::pair<const std::vector<uint8_t>*, WalkedStream>>{
             {&styles, readPPTWalk("built-textstyles").at("records")},
             {&styledDeck, readPPTWalk("textstyles").at("PowerPoint_Document")}}) {
        for (const auto& [offset, className] : walked.decodedNames) {
            // The table is asked first, so a name it does not list is skipped without being marked
            // as seeded. The insertion then does two jobs, telling whether the class is new and
            // marking it as done.
            if (!tsr::testing::FindPPTReflectedClassNamed(className) || !styleSeeded.insert(className).second) continue;
            const auto start = stream->begin() + offset;
            classSeed(className, std::vector<uint8_t>(start, start + 8 + tsr::testing::LE32At(*stream, offset + 4)));
        }
    }
    const std::map<std::string, std::vector<uint8_t>> firstStyled =
        firstRecordsOf(styles, readPPTWalk("built-textstyles").at("records"));
    for (const auto& [className, kind] : std::vector<std::pair<const char*, const char*>>{
             {"KinsokuContainer", "0x0FC8/2"},
             {"KinsokuAtom", "0x0FD2/3"},
             {"KinsokuLeadingAtom", "0x0FBA/0"},
             {"KinsokuFollowingAtom", "0x0FBA/1"},
             {"FontCollectionContainer", "0x07D5/0"},
             {"FontCollection10Container", "0x07D6/0"},
             {"FontEmbedFlags10Atom", "0x32C8/0"},
             {"Kinsoku9Atom", "0x0FD2/3"},
         })
        classSeed(className, firstStyled.at(kind));
    // The text style values and records with the header left to the target: the byte 3, the kind,
    // the text type and the bytes (fuzz/ppt_records.cpp).
    auto styleBody = [&](const char* kind, size_t skip) {
        // The result is the record without its 8 header bytes and without the given number of
        // bytes after them. Skipping 2 + 12 drops 22 bytes in all, which lets one 0x0FAD record
        // supply text-pf9 at 2 and text-cf9 at 14 bytes into its body.
        const std::vector<uint8_t>& record = firstStyled.at(kind);
        return std::vector<uint8_t>(record.begin() + 8 + skip, record.end());
    };
    // Each row gives the file name, the kind, the text type and the body. Kind and type go in
    // front of the body as one byte each, because the header that would have told them has been
    // cut off.
    for (const auto& [name, kind, textType, body] :
         std::vector<std::tuple<std::string, uint8_t, uint8_t, std::vector<uint8_t>>>{
             {"text-cf", 0, 0, styleBody("0x0FA4/0", 0)},
             {"text-cf9", 1, 0, styleBody("0x0FAD/1", 2 + 12)},
             {"text-cf10", 2, 0, styleBody("0x0FB2/0", 2)},
             {"text-si", 3, 0, styleBody("0x0FA9/0", 0)},
             {"text-pf", 4, 0, styleBody("0x0FA5/0", 2)},
             {"text-pf9", 5, 0, styleBody("0x0FAD/1", 2)},
             {"text-ruler", 6, 0, styleBody("0x0FAB/0", 0)},
             {"text-level", 7, 5, styleBody("0x0FA3/5", 2)},
             {"text-master-style", 8, 1, styleBody("0x0FA3/1", 0)},
             {"text-master-style-centred", 8, 5, styleBody("0x0FA3/5", 0)},
             {"text-master-style9", 9, 1, styleBody("0x0FAD/1", 0)},
             {"text-master-style10", 10, 0, styleBody("0x0FB2/0", 0)},
             {"text-document-info", 11, 0, styleBody("0x03F2/0", 0)},
         })
        seeds.emplace_back(name + ".bin", tsr::testing::ConcatBytes({{3, kind, textType}, body}));
    // The shape text: the body of the first text box of each list of children the decks hold,
    // after the byte 4; the first record of each class a box holds; and each first style atom
    // after a text of a new length, after the byte 5 and that length (fuzz/ppt_records.cpp).
    const std::map<uint16_t, const char*> textClasses = {
        {0x0F9F, "TextHeaderAtom"},    {0x0FA0, "TextCharsAtom"},      {0x0FA8, "TextBytesAtom"},
        {0x0FA1, "StyleTextPropAtom"}, {0x0FA2, "MasterTextPropAtom"}, {0x0FAA, "TextSpecialInfoAtom"},
        {0x0FA7, "TextBookmarkAtom"},  {0x0FD8, "SlideNumberMCAtom"},  {0x0FF7, "DateTimeMCAtom"},
        {0x0FF8, "GenericDateMCAtom"}, {0x0FF9, "HeaderMCAtom"},       {0x0FFA, "FooterMCAtom"},
        {0x1015, "RTFDateTimeMCAtom"}, {0x0F9E, "OutlineTextRefAtom"}, {0x0FDF, "TextInteractiveInfoInstance"}};
    // Kept outside the loop over the decks, so the first find in any deck counts for all. The sets
    // hold, in turn, the classes seeded, the lists of children met in boxes, and the text lengths
    // used.
    std::set<std::string> textSeeded, boxKinds, styleLengths;
    for (const char* deck : kPPTFixtureDecks) {
        const std::vector<uint8_t> stream = pptFixtureStream(deck, u"\\PowerPoint Document");
        const WalkedStream walked = readPPTWalk(deck).at("PowerPoint_Document");
        for (const auto& [offset, name] : walked.decodedNames) {
            if (name != "OfficeArtClientTextbox") continue;
            const uint32_t end = offset + 8 + tsr::testing::LE32At(stream, offset + 4);
            // The walker's list of children serves as the key, so two boxes with the same sequence
            // of children give one seed, however different their text is.
            if (boxKinds.insert(walked.decoded.at(offset).at("children")).second)
                seeds.emplace_back(
                    "textbox-" + std::string(deck) + "-" + std::to_string(offset) + ".bin",
                    tsr::testing::ConcatBytes({{4}, {stream.begin() + offset + 8, stream.begin() + end}}));
            // Starts at 0 for each box, so a style atom that no text precedes counts as following
            // an empty text, and no length carries over from the box before.
            uint32_t textLength = 0;
            // Steps through the box's children one after another. A child's header is read only if
            // all 8 bytes of it lie before the box's end.
            for (uint32_t at = offset + 8; at + 8 <= end;) {
                const uint16_t type = tsr::testing::LE16At(stream, at + 2);
                const uint32_t length = tsr::testing::LE32At(stream, at + 4);
                const std::vector<uint8_t> record(stream.begin() + at, stream.begin() + at + 8 + length);
                // The length is wanted in characters: 0x0FA0 stores two bytes for each, 0x0FA8
                // one. A 0x0FA0 body of 24 bytes gives 12. Other records leave the last length in
                // place until the style atom uses it.
                if (type == 0x0FA0 || type == 0x0FA8) textLength = type == 0x0FA0 ? length / 2 : length;
                // The length goes into the seed as two bytes, low byte first, so longer texts are
                // left out. A length of 300 gives 5, 0x2C, 0x01 and then the atom's body. Each
                // length is used once over all the decks.
                if (type == 0x0FA1 && textLength <= 0xFFFF && styleLengths.insert(std::to_string(textLength)).second)
                    seeds.emplace_back("style-after-" + std::to_string(textLength) + ".bin",
                                       tsr::testing::ConcatBytes({{5, uint8_t(textLength), uint8_t(textLength >> 8)},
                                                                  {record.begin() + 8, record.end()}}));
                if (textClasses.count(type) && textSeeded.insert(textClasses.at(type)).second)
                    classSeed(textClasses.at(type), record);
                // The wrapper was seeded by the line above under the same type. The atom class it
                // may hold gets the same bytes under its own name.
                if (type == 0x0FDF && textSeeded.insert("MouseClickTextInteractiveInfoAtom").second)
                    classSeed("MouseClickTextInteractiveInfoAtom", record);
                // True only for the very first child of the first box found, whatever its type, as
                // the wrapper accepts the different children of a box.
                if (textSeeded.insert("TextClientDataSubContainerOrAtom").second)
                    classSeed("TextClientDataSubContainerOrAtom", record);
                at += 8 + length;
            }
        }
    }
    // Only the variable's presence counts, so even an empty value or "0" switches writing on.
    const bool write = std::getenv("TSR_WRITE_FUZZ_SEEDS") != nullptr;
    for (const auto& [name, seed] : seeds) {
        if (write) tsr::testing::WriteFileBytes(folder + "/" + name, seed);
        // Runs in both modes. After writing it reads the file back, which shows that the seed
        // reached the folder; otherwise it compares the stored file, and the name in the message
        // tells which one is out of date.
        EXPECT_EQ(tsr::testing::ReadFileBytes(folder + "/" + name), seed) << name;
    }
}

// The decks read whole leave the context's next shape id one above the largest the walker finds;
// with model pages linked by hand to the read containers (the main master, the slides following
// it), every shape that names a master shape finds one of that id, the chain that comes back to
// its own shape included, and its outline is then set up from the shape and its master, each
// page's drawing as the walker decodes it with the same links.
TEST(PPTFixtures, ShapesFindTheirMastersThroughThePagesLinkedToTheirContainers) {
    for (const char* deck : kPPTFixtureDecks) {
        SCOPED_TRACE(deck);
        const std::vector<uint8_t> stream = pptFixtureStream(deck, u"\\PowerPoint Document");
        const WalkedStream walked = readPPTWalk(deck).at("PowerPoint_Document");
        auto context = make<PPTReadWriteHelper>();
        bool complete = false;
        // The reading here must match the one in the first test, storages included, so that the
        // context has seen every drawing of the deck before its next shape id is asked for.
        const auto storages = pptStorageClassesAt(stream, walked, context.get());
        const std::vector<tsr::testing::PPTStreamRecord> records =
            tsr::testing::ReadPPTStreamRecords(stream, context.get(), &complete, &storages);
        ASSERT_TRUE(complete);
        // The lower bound for a deck whose drawings ask for no higher id. Each drawing's own next
        // id then raises it, so with 0x805 and 0xC03 the context must answer 0xC03.
        uint32_t next = 0x800;
        for (const auto& [offset, name] : walked.decodedNames)
            if (name == "OfficeArtDrawing")
                next = std::max<uint32_t>(next, std::stoul(walked.decoded.at(offset).at("nextShapeId")));
        EXPECT_EQ(context->GetNextContainerID(), next);

        Ref<MasterSlide> master;
        std::vector<Ref<SlideBase>> pages;
        std::vector<uint32_t> pageOffsets;
        for (const auto& entry : records) {
            // Only the first main master gets a page. Once there is one, a further main master
            // fails the condition and is no slide either, so it is passed over.
            if (auto* container = dynamic_cast<MainMasterContainer*>(entry.record.get()); container && !master) {
                master = make<MasterSlide>(nullptr);
                master->m_pContainer = container;
                pages.push_back(master);
                pageOffsets.push_back(entry.offset);
            } else if (auto* slide = dynamic_cast<SlideContainer*>(entry.record.get())) {
                auto page = make<Slide>(nullptr);
                page->m_pContainer = slide;
                // The link is what the later lookups go through. A slide read before the master
                // would get null here, so the slides are expected to follow it in the stream.
                page->m_pMasterSlide = master.get();
                pages.push_back(page);
                // Kept in step with the pages, the same position in both, so that a page can be
                // matched to its header in the walk.
                pageOffsets.push_back(entry.offset);
            }
        }
        ASSERT_TRUE(master);
        // Each page's drawing, its outlines now set up with the masters, as the walker decodes the
        // drawing of the page's first drawing container.
        for (size_t p = 0; p < pages.size(); ++p) {
            SCOPED_TRACE("page at " + std::to_string(pageOffsets[p]));
            // The first header of a type after the one at start, inside it.
            const auto firstInside = [&](std::vector<WalkedHeader>::const_iterator start, uint16_t type) {
                // The end is the container's offset plus its header and body. The search starts
                // one header after the container, so a record is never found inside itself, and it
                // returns the end of the list when nothing matches, which the callers assert
                // against.
                const uint32_t end = start->offset + 8 + start->length;
                return std::find_if(start + 1, walked.headers.cend(), [&](const WalkedHeader& header) {
                    return header.offset < end && header.type == type;
                });
            };
            const auto pageHeader =
                std::find_if(walked.headers.cbegin(), walked.headers.cend(),
                             [&](const WalkedHeader& header) { return header.offset == pageOffsets[p]; });
            ASSERT_NE(pageHeader, walked.headers.cend());
            // The search is done in two steps, first the page's drawing container and then the
            // drawing inside it, so that a drawing placed elsewhere in the page is not taken for
            // the page's own.
            const auto drawingContainer = firstInside(pageHeader, 0x040C);
            ASSERT_NE(drawingContainer, walked.headers.cend());
            const auto drawingHeader = firstInside(drawingContainer, 0xF002);
            ASSERT_NE(drawingHeader, walked.headers.cend());
            PPTDecodedFields expected = walked.decoded.at(drawingHeader->offset);
            expected.erase("zeroed");
            // The page is passed in so that shapes can reach their masters through it. That is the
            // difference from decoding a drawing on its own, and the walker's fields were worked
            // out with the same links.
            EXPECT_EQ(drawingFieldsOf(pages[p]->m_pContainer->drawing->OfficeArtDg.get(), pages[p].get(), nullptr),
                      expected);
        }
        int named = 0;
        for (const Ref<SlideBase>& page : pages) {
            // Each page has its own reader with that page as the current slide, since the search
            // for a master shape starts from the slide the reader stands on.
            PPTTraverser reader(nullptr);
            reader.m_pCurrentSlide = page.get();
            // Held in a std::function because the lambda calls itself for nested groups. It
            // returns nothing, which the fatal assertion inside needs, and that assertion leaves
            // only the current call and not the test.
            std::function<void(OfficeArtSpgrContainer*)> walk = [&](OfficeArtSpgrContainer* group) {
                for (const Ref<OfficeArtSpgrContainerFileBlock>& block : group->rgfb) {
                    OfficeArtBase* member = block->m_pContainedObject_.get();
                    // A nested group is walked in place. It then fails the cast to a shape and is
                    // skipped, while a shape fails this cast and goes on to the checks below.
                    // Shapes without shape properties have no flags to test and are left out.
                    if (auto* inner = OfficeArtRecordCast<OfficeArtSpgrContainer>(member)) walk(inner);
                    auto* shape = dynamic_cast<PPTOfficeArtSpContainer*>(member);
                    if (!shape || !shape->shapeProp) continue;
                    // Every child of a client data is read as its record: none is kept as bytes.
                    if (auto* data = dynamic_cast<PPTOfficeArtClientData*>(shape->clientData.get())) {
                        EXPECT_TRUE(data->m_pUnknownOARecords.empty());
                        // The dynamic type is compared, because the fallback class could also be a
                        // base of the record read. A cast would then accept records that were
                        // properly recognised.
                        for (const auto& entry : data->rgShapeClientRoundtripData)
                            EXPECT_NE(typeid(*entry->m_pContainedItem_.get()), typeid(PPTBlobRecordBase));
                    }
                    // Has to come before the outline is set up below, which draws on the master
                    // shape found here.
                    shape->SetupShapeMaster(&reader);
                    // Property 0x0301 carries the id of the master shape in its value. A shape
                    // without primary options cannot have it, so the pointer stays null and the
                    // shape is only checked for its outline.
                    const OfficeArtFOPTE* id =
                        shape->shapePrimaryOptions ? shape->shapePrimaryOptions->GetProperty(0x0301) : nullptr;
                    if (shape->shapeProp->fHaveMaster && id) {
                        ++named;
                        // Fatal for this group, as the next line goes through the pointer. The id
                        // must match exactly: finding some shape on the master is not enough.
                        ASSERT_TRUE(shape->m_pMasterShape);
                        EXPECT_EQ(shape->m_pMasterShape->shapeProp->spid, id->op);
                    }
                    auto object = make<QuilletRectangle>(nullptr);
                    // Each shape gets a new rectangle to receive its outline, so a thickness left
                    // by the shape before cannot satisfy the check below. The reader only borrows
                    // it, and is pointed at a new one before its next use.
                    reader.m_pCurrentShape = object.get();
                    shape->SetupShapeLine(&reader);
                    EXPECT_GT(object->GetLineStyle()->GetThickness(), 0);
                }
            };
            auto* drawing = page->m_pContainer->drawing->OfficeArtDg.get();
            // A drawing without a group has no shapes to walk.
            if (drawing->groupShape) walk(drawing->groupShape.get());
        }
        if (std::string(deck) == "patched-shapes") {
            // The deck with shape records spliced in must contain shapes that name a master. If
            // none did, the checks on masters would never run and the test would still pass. The
            // other decks are not held to this.
            EXPECT_GT(named, 0);
        }
    }
}
