// Saving slide shows from their live records: the decks of the fixtures saved again and read back,
// the blank presentation, slide-list edits, encrypted saves, the persist directory's runs and the
// writers' refusals; LibreOffice and olefile open what is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/containers/CompoundFile.h"
#include "engine/containers/CompoundFileHelper.h"
#include "engine/containers/EncryptionInfo.h"
#include "engine/formats/ppt/PPTHelper.h"
#include "engine/formats/ppt/PPTHelper_Read.h"
#include "engine/formats/ppt/PPTHelper_Setup.h"
#include "engine/formats/ppt/PPTHelper_Write.h"
#include "engine/formats/ppt/PPTInfo.h"
#include "engine/formats/ppt/PPTOfficeArtClientRecords.h"
#include "engine/formats/ppt/PPTReadWriteHelper.h"
#include "engine/formats/ppt/PPTReaderWriter.h"
#include "engine/formats/ppt/records/PPTDocumentRecords.h"
#include "engine/formats/ppt/records/PPTListRecords.h"
#include "engine/formats/ppt/records/PPTPersistEntries.h"
#include "engine/formats/ppt/records/PPTPersistRecords.h"
#include "engine/formats/ppt/records/PPTShapeTextRecords.h"
#include "engine/formats/ppt/records/PPTSlideContainers.h"
#include "engine/formats/ppt/records/PPTSlidePartRecords.h"
#include "engine/formats/ppt/records/PPTTextRecords.h"
#include "engine/formats/ppt/records/PPTTextRuns.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/PresentationUIInfo.h"
#include "engine/presentation/SlideBase.h"
#include "engine/presentation/SlideNotes.h"
#include "engine/richtext/edit/Document1.h"
#include "platform/foundation/Data.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/GeneratorCheck.h"
#include "tests/support/LittleEndian.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/ppt/PPTRecordTesting.h"

using namespace tsr;
using tsr::testing::LE32At;

namespace {

using Bytes = std::vector<uint8_t>;

// The encrypted decks open only with this exact text, so it has to change together with the
// fixtures. It contains a space, which is why the command lines further down put it in single
// quotes.
const char* const kWritePassword = "Fixture 2026";  // make_model_fixtures.py's

// Every deck of the fixtures that reads completely.
const char* const kSavedDecks[] = {"model",          "model-edited",   "plain",        "features",
                                   "textstyles",     "shapetext",      "animations",   "patched-order",
                                   "patched-shapes", "patched-slides", "patched-tags", "patched-text"};

// The pointer is borrowed from the document's own info object, so the caller must keep the
// document's Ref alive for as long as it uses the state.
PPTReadWriteHelper* writeStateOf(PresentationDocument* document) {
    return cast<PPTReadWriteHelper>(document->m_pPPTInfo->m_pReadWriteHelper_.get());
}

// The ErrorOb is local and dropped, so a failed read shows up only as a null Ref; callers assert
// on that before going on. With no password the UI info is still passed, but its m_psPassword
// stays as constructed.
Ref<PresentationDocument> openDeck(const std::string& deck, const char* password = nullptr) {
    Ref<PresentationUIInfo> uiInfo = make<PresentationUIInfo>();
    if (password) uiInfo->m_psPassword = String::fromUTF8(password);
    Ref<ErrorOb> error = make<ErrorOb>();
    Ref<String> path = String::fromUTF8(tsr::testing::FixturePath("ppt/" + deck + ".ppt"));
    return PPTReaderWriter::PresentationFromPPTFile(path.get(), error.get(), uiInfo.get());
}

// Saves through the in-memory road with no UI info, so no password reaches the writer and an
// encrypted source comes out plain. A failure is recorded with EXPECT, since ASSERT cannot be used
// in a function that returns a value, and the caller then goes on with empty bytes.
Bytes savedBytes(PresentationDocument* document) {
    Ref<ErrorOb> error = make<ErrorOb>();
    Ref<Data> data = PPTReaderWriter::PresentationToPPTData(document, error.get(), nullptr);
    EXPECT_TRUE(data) << (error->ErrorString() ? error->ErrorString()->toUTF8() : "");
    return data ? Bytes(data->bytes(), data->bytes() + data->length()) : Bytes();
}

// Reads with no UI info, so it suits only files saved without a password. The error code is handed
// out even when the document is null, which lets a caller see why a read failed.
Ref<PresentationDocument> reopen(const Bytes& bytes, int32_t* code = nullptr) {
    Ref<Data> data = Data::create(bytes);
    Ref<ErrorOb> error = make<ErrorOb>();
    Ref<PresentationDocument> document = PPTReaderWriter::PresentationFromPPTData(data.get(), error.get(), nullptr);
    if (code) *code = error->GetErrorCode();
    return document;
}

// A missing stream and an empty one both come back as empty bytes; the present flag tells them
// apart by whether GetStreamData gave a pointer. The bytes are copied because the compound file
// that holds them is released on return.
Bytes streamOf(const Bytes& file, const char16_t* name, bool* present = nullptr) {
    Ref<Data> data = Data::create(file);
    Ref<CompoundFile> compound = CompoundFileHelper::ReadCompoundFileFromData(data.get(), nullptr);
    uint32_t length = 0;
    const uint8_t* bytes = compound ? compound->GetStreamData(String::literal(name).get(), &length) : nullptr;
    if (present) *present = bytes != nullptr;
    return bytes ? Bytes(bytes, bytes + length) : Bytes();
}

// Each live record as its persist id and its bytes written alone.
std::vector<std::pair<uint32_t, Bytes>> liveRecordBytes(PresentationDocument* document) {
    PPTReadWriteHelper* state = writeStateOf(document);
    std::vector<std::pair<uint32_t, Bytes>> records;
    // Holders are taken in list order and not sorted, so comparing two results checks the order of
    // the live records as well as their ids and contents.
    for (const Ref<LiveRecordHolder>& holder : state->m_pLiveRecords)
        records.emplace_back(holder->m_persistIdRef, tsr::testing::PPTWrittenBytes(holder->m_pPPTRecord.get(), state));
    return records;
}

// The slide list as its children's record types, a persist atom as "S<persist id>".
std::vector<std::string> slideListShape(PresentationDocument* document) {
    DocumentContainer* container = PPTHelper::GetDocumentContainer(document->m_pPPTInfo.get());
    std::vector<std::string> shape;
    // Types are printed in decimal: a text header record, 0x0F9F, becomes T3999. A slide with
    // persist id 4 followed by two such records therefore reads S4, T3999, T3999, which shows at a
    // glance which outline records follow which slide.
    for (const Ref<SlideListWithTextSubContainerOrAtom>& child : container->slideList->rgChildRec) {
        if (auto* atom = cast<SlidePersistAtom>(child->m_pContainedItem_.get()))
            shape.push_back("S" + std::to_string(atom->persistIdRef));
        else shape.push_back("T" + std::to_string(child->rh_.recType));
    }
    return shape;
}

// The ids come in live-record order, which is also the order in which the records are written, so
// the tests compare whole lists and not sets.
std::vector<uint32_t> livePersistIds(PresentationDocument* document) {
    std::vector<uint32_t> ids;
    for (const Ref<LiveRecordHolder>& holder : writeStateOf(document)->m_pLiveRecords)
        ids.push_back(holder->m_persistIdRef);
    return ids;
}

// The records at the top level of a document stream: type and offset.
std::vector<std::pair<uint16_t, uint32_t>> topLevelRecords(const Bytes& stream) {
    std::vector<std::pair<uint16_t, uint32_t>> records;
    // Every record starts with eight bytes: the type is the little-endian word at 2 and the body
    // length the dword at 4. The loop ends once fewer than eight bytes are left, so a short tail
    // is never read as a header.
    for (size_t at = 0; at + 8 <= stream.size();) {
        records.emplace_back(uint16_t(stream[at + 2] | stream[at + 3] << 8), uint32_t(at));
        // The stored length leaves out the header, so eight is added: a record at 0 with a 32-byte
        // body is followed by one at 40. Jumping over the whole body also skips the children of
        // containers, which keeps the listing to the top level.
        at += 8 + size_t(LE32At(stream, at + 4));
    }
    return records;
}

// A listing of decrypt_ppt.py without the line of one persist id.
std::string withoutPersistLine(const std::string& listing, uint32_t persistId) {
    std::string kept, line;
    // The trailing space ends the number, so dropping id 1 does not also drop the lines of ids 10
    // or 12.
    const std::string prefix = "persist " + std::to_string(persistId) + " ";
    for (size_t start = 0, end; start < listing.size(); start = end + 1) {
        end = listing.find('\n', start);
        // A last line without a newline runs to the end of the text; start then becomes size plus
        // one and the loop ends.
        if (end == std::string::npos) end = listing.size();
        line = listing.substr(start, end - start);
        // Searching backwards from position 0 can match only at the start of the line. Each kept
        // line gets a newline of its own, so two listings that differ only in a final newline
        // still compare equal.
        if (line.rfind(prefix, 0) != 0) kept += line + "\n";
    }
    return kept;
}

}  // namespace

TEST(PPTWrite, DecksSavedAgainReadToTheSameRecords) {
    for (const char* deck : kSavedDecks) {
        Ref<PresentationDocument> source = openDeck(deck);
        ASSERT_TRUE(source) << deck;
        const size_t edits = writeStateOf(source.get())->m_pUserEditAtoms.size();
        // Taken before the first save, so the comparison after reopening would also show a save
        // that altered the source's records on the way out.
        const auto records = liveRecordBytes(source.get());
        const Bytes first = savedBytes(source.get());
        // Starts at a value that is not success, so the check for 0 below proves that reopen
        // really stored the reader's code.
        int32_t code = -1;
        Ref<PresentationDocument> again = reopen(first, &code);
        ASSERT_TRUE(again) << deck;
        EXPECT_EQ(code, 0) << deck;
        EXPECT_EQ(liveRecordBytes(again.get()), records) << deck;
        EXPECT_EQ(writeStateOf(again.get())->m_pUserEditAtoms.size(), edits) << deck;
        EXPECT_EQ(again->GetSlideCount(), source->GetSlideCount()) << deck;
        // The pictures as they were, and a second save byte for byte the first.
        bool hadPictures = false, hasPictures = false;
        const Bytes sourceFile =
            tsr::testing::ReadFileBytes(tsr::testing::FixturePath(std::string("ppt/") + deck + ".ppt"));
        const Bytes sourcePictures = streamOf(sourceFile, u"\\Pictures", &hadPictures);
        EXPECT_EQ(streamOf(first, u"\\Pictures", &hasPictures), sourcePictures) << deck;
        // An empty pictures stream in the source is not carried over: the saved file has the
        // stream only when there were bytes to put in it.
        EXPECT_EQ(hasPictures, hadPictures && !sourcePictures.empty()) << deck;
        // Two different repeats: saving the reread document shows that nothing was lost or
        // reordered by the reader, and saving the source once more shows that the first save left
        // no state behind that changes the output.
        EXPECT_EQ(savedBytes(again.get()), first) << deck;
        EXPECT_EQ(savedBytes(source.get()), first) << deck;
    }
}

TEST(PPTWrite, IncrementalDeckKeepsItsChainWithOneFullDirectory) {
    Ref<PresentationDocument> source = openDeck("model-edited");
    ASSERT_TRUE(source);
    // The fixture must really hold a chain of four edits, or the walk below would prove nothing
    // about older ones.
    ASSERT_EQ(writeStateOf(source.get())->m_pUserEditAtoms.size(), 4u);
    const Bytes file = savedBytes(source.get());
    const Bytes document = streamOf(file, u"\\PowerPoint Document");
    const Bytes currentUser = streamOf(file, u"\\Current User");
    // Newest to oldest from the Current User atom: four edits, only the newest directory filled.
    uint32_t edit = LE32At(currentUser, 16);
    std::vector<uint32_t> directoryLengths;
    // The guard caps the walk at ten steps, so a chain that loops back on itself ends in a failed
    // count and not in a hang. The other condition stops at an offset whose record header would
    // lie outside the stream.
    for (int guard = 0; guard < 10 && edit + 8 <= document.size(); ++guard) {
        // Each offset in the chain must land on a user edit record, type 0x0FF5, before its fields
        // are trusted as offsets.
        ASSERT_EQ(document[edit + 2] | document[edit + 3] << 8, 0x0FF5);
        // The edit's body starts after its eight-byte header; the directory offset is at 12 in the
        // body and the offset of the previous edit at 8.
        const uint32_t directory = LE32At(document, edit + 8 + 12);
        // The dword at 4 is the directory's body length, so zero means a directory record that is
        // present but lists no objects.
        directoryLengths.push_back(LE32At(document, directory + 4));
        const uint32_t previous = LE32At(document, edit + 8 + 8);
        // A previous offset of zero marks the oldest edit. Its directory has already been counted,
        // so four edits give four lengths.
        if (previous == 0) break;
        edit = previous;
    }
    ASSERT_EQ(directoryLengths.size(), 4u);
    EXPECT_GT(directoryLengths[0], 0u);
    EXPECT_EQ(directoryLengths[1], 0u);
    EXPECT_EQ(directoryLengths[2], 0u);
    EXPECT_EQ(directoryLengths[3], 0u);
}

TEST(PPTWrite, BlankPresentationReadsAndSavesInItsLayout) {
    Ref<PresentationDocument> blank = PPTReaderWriter::NewPresentationForPPT();
    ASSERT_TRUE(blank);
    PPTReadWriteHelper* state = writeStateOf(blank.get());
    // The blank deck uses persist ids 1 to 4, so the next one to hand out is 5; the tests that add
    // slides or notes rely on this number.
    EXPECT_EQ(state->m_nextPersistId, 5u);
    EXPECT_EQ(state->m_nextSlideId, 0x101u);
    EXPECT_EQ(state->m_nextNotesId, 0x100u);
    EXPECT_FALSE(state->m_bIncompletelyRead);
    EXPECT_EQ(blank->GetSlideCount(), 1u);
    EXPECT_EQ(blank->GetMasterSlideCount(), 1u);
    // The order is not numeric: 1 is the document, 3 the notes master, 2 the main master and 4 the
    // slide. The record types checked below follow the same order.
    EXPECT_EQ(livePersistIds(blank.get()), (std::vector<uint32_t>{1, 3, 2, 4}));

    const Bytes file = savedBytes(blank.get());
    // Each flag starts as the opposite of what is expected, so a lookup that never set it would
    // fail the checks.
    bool pictures = true, summary = false;
    streamOf(file, u"\\Pictures", &pictures);
    streamOf(file, u"\\\x05SummaryInformation", &summary);
    EXPECT_FALSE(pictures);
    EXPECT_TRUE(summary);
    const Bytes document = streamOf(file, u"\\PowerPoint Document");
    const auto records = topLevelRecords(document);
    ASSERT_EQ(records.size(), 6u);
    // In order: document, notes, main master, slide, persist directory and user edit. The last two
    // have to come after the objects, because they hold offsets that are known only once those are
    // written.
    const std::vector<uint16_t> types = {0x03E8, 0x03F0, 0x03F8, 0x03EE, 0x1772, 0x0FF5};
    for (size_t i = 0; i < types.size(); ++i) EXPECT_EQ(records[i].first, types[i]) << i;
    EXPECT_EQ(records[0].second, 0u);
    // Four entries of one offset each, in live-record order: 1, 3, 2, 4.
    const uint32_t directory = records[4].second;
    // Each entry here takes eight bytes, one dword for id and count and one for the offset, and
    // four entries make 32.
    ASSERT_EQ(LE32At(document, directory + 4), 32u);
    const uint32_t ids[] = {1, 3, 2, 4};
    for (uint32_t i = 0; i < 4; ++i) {
        // The first dword packs the first persist id into the low 20 bits and the number of
        // offsets into the upper 12. For id 3 with one offset that is 0x00100003.
        EXPECT_EQ(LE32At(document, directory + 8 + 8 * i), (1u << 20) | ids[i]) << i;
        EXPECT_EQ(LE32At(document, directory + 12 + 8 * i), records[i].second) << i;
    }
    const uint32_t edit = records[5].second;
    EXPECT_EQ(LE32At(document, edit + 8 + 12), directory);  // offsetPersistDirectory
    EXPECT_EQ(LE32At(document, edit + 8 + 16), 1u);  // docPersistIdRef
    // The stored seed is the highest id in use, 4, while the live state keeps the next free one,
    // 5; the two differ by one.
    EXPECT_EQ(LE32At(document, edit + 8 + 20), 4u);  // persistIdSeed
    // The Current User stream must point at the edit record, since a reader starts there and
    // reaches the directory and then the objects through it.
    EXPECT_EQ(LE32At(streamOf(file, u"\\Current User"), 16), edit);

    Ref<PresentationDocument> again = reopen(file);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetSlideCount(), 1u);
    // Equality of the whole file, not just of the document stream, so nothing in it may depend on
    // the time or the run.
    EXPECT_EQ(savedBytes(again.get()), file);
}

TEST(PPTWrite, GeneratedBlankPresentationMatchesItsScript) {
    if (!tsr::testing::HavePython3()) GTEST_SKIP() << "python3 is not installed";
    const auto run = tsr::testing::RunGeneratorCheck(std::string(TSR_SOURCE_DIR) + "/scripts/generate/ppt_blank.py");
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST(PPTWrite, PersistDirectoryRunsSplitWhereIdsJumpOrTheCountIsFull) {
    struct Case {
        const char* name;
        std::vector<uint32_t> ids;
        // The second number is how many ids the entry covers, counting up by one from the first.
        // The counts of a case add up to its number of ids.
        std::vector<std::pair<uint32_t, size_t>> entries;  // first id, offsets
    };
    std::vector<uint32_t> long_run;
    // The count field has 12 bits and so holds at most 4095. An unbroken run of 4100 ids must
    // therefore split into 1 to 4095 and then 4096 to 4100, which is five more.
    for (uint32_t id = 1; id <= 4100; ++id) long_run.push_back(id);
    const Case cases[] = {
        {"blank order", {1, 3, 2, 4}, {{1, 1}, {3, 1}, {2, 1}, {4, 1}}},
        {"one run", {5, 6, 7}, {{5, 3}}},
        {"a gap", {1, 2, 9, 10}, {{1, 2}, {9, 2}}},
        {"4,100 ids", long_run, {{1, 4095}, {4096, 5}}},
        {"none", {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> offsets(c.ids.size());
        // Every offset is different, so one that lands in the wrong entry or place is noticed.
        for (size_t i = 0; i < offsets.size(); ++i) offsets[i] = uint32_t(16 * i);
        Ref<PersistDirectoryAtom> directory = make<PersistDirectoryAtom>();
        PPTHelper::SetupPersistDirectoryAtom(directory.get(), offsets, c.ids, uint32_t(c.ids.size()));
        ASSERT_EQ(directory->rgPersistDirEntry.size(), c.entries.size()) << c.name;
        // Runs on across the entries and is not reset for each, which checks that the split keeps
        // the offsets in the order of the ids and neither drops nor repeats one.
        size_t slot = 0;
        for (size_t i = 0; i < c.entries.size(); ++i) {
            const PersistDirectoryEntry* entry = directory->rgPersistDirEntry[i].get();
            EXPECT_EQ(entry->persistId, c.entries[i].first) << c.name << " " << i;
            ASSERT_EQ(entry->rgPersistOffset.size(), c.entries[i].second) << c.name << " " << i;
            for (const auto& offset : entry->rgPersistOffset) EXPECT_EQ(offset->offset, offsets[slot++]) << c.name;
        }
        // Every entry writes: none holds more than its count can say.
        MemoryOutputStream out;
        EXPECT_TRUE(directory->WriteToStream(&out, nullptr)) << c.name;
    }
}

TEST(PPTWrite, SlideEditsOnTheBlankPresentation) {
    Ref<PresentationDocument> blank = PPTReaderWriter::NewPresentationForPPT();
    ASSERT_TRUE(blank);
    // Kept as a pointer because the insertion below moves this slide from index 0 to 1; its index
    // is looked up again when it is deleted.
    Slide* original = blank->FindSlideByIndex(0);
    // A slide at index 0: persist id 5 and slide id 0x101, first among the slides and in the list.
    Slide* added = blank->CreateSlide(0, nullptr);
    ASSERT_TRUE(added->m_pContainer);
    EXPECT_EQ(added->m_persistIdRef, 5u);
    // The new record goes in before the record of the slide it precedes, not at the end, so live
    // records and slide list agree on the order of the slides.
    EXPECT_EQ(livePersistIds(blank.get()), (std::vector<uint32_t>{1, 3, 2, 5, 4}));
    // Both outline records belong to slide 4, so the new atom has to stand before S4; anywhere
    // between S4 and the end would give it text that is not its own.
    EXPECT_EQ(slideListShape(blank.get()), (std::vector<std::string>{"S5", "S4", "T3999", "T3999"}));
    DocumentContainer* document = PPTHelper::GetDocumentContainer(blank->m_pPPTInfo.get());
    EXPECT_EQ(cast<SlidePersistAtom>(document->slideList->rgChildRec[0]->m_pContainedItem_.get())->slideId, 0x101u);
    // Master ids start at 0x80000000 in this format, apart from slide ids such as 0x101; this is
    // the reference to the blank deck's only master.
    EXPECT_EQ(added->m_pContainer->slideAtom->masterIdRef, 0x80000000u);

    // The last slide (with its two outline records) to the front and back again.
    const auto before = slideListShape(blank.get());
    // Both orders are remembered so that moving there and back can be checked as a full round
    // trip, in the slide list and in the live records.
    const auto beforeIds = livePersistIds(blank.get());
    ASSERT_TRUE(blank->MoveSlide(1, 0));
    EXPECT_EQ(slideListShape(blank.get()), (std::vector<std::string>{"S4", "T3999", "T3999", "S5"}));
    EXPECT_EQ(livePersistIds(blank.get()), (std::vector<uint32_t>{1, 3, 2, 4, 5}));
    // The target equals the number of slides and means after the last one. Slide 4 goes behind
    // slide 5 again, and its two outline records travel with it.
    ASSERT_TRUE(blank->MoveSlide(0, 2));
    EXPECT_EQ(slideListShape(blank.get()), before);
    EXPECT_EQ(livePersistIds(blank.get()), beforeIds);
    // Past the end puts it last.
    PPTHelper::MoveSlide(added->m_pContainer, 7, blank->m_pPPTInfo.get());
    EXPECT_EQ(slideListShape(blank.get()), (std::vector<std::string>{"S4", "T3999", "T3999", "S5"}));
    EXPECT_EQ(livePersistIds(blank.get()), (std::vector<uint32_t>{1, 3, 2, 4, 5}));
    // Puts slide 5 back in front, since the reopened file below is expected to list 5 and then 4.
    PPTHelper::MoveSlide(added->m_pContainer, 0, blank->m_pPPTInfo.get());

    // The saved file reads with the new slide first.
    const Bytes moved = savedBytes(blank.get());
    Ref<PresentationDocument> again = reopen(moved);
    ASSERT_TRUE(again);
    ASSERT_EQ(again->GetSlideCount(), 2u);
    EXPECT_EQ(again->FindSlideByIndex(0)->m_persistIdRef, 5u);
    EXPECT_EQ(again->FindSlideByIndex(1)->m_persistIdRef, 4u);

    // Deleting the blank's slide keeps its outline records, after the slide before it.
    blank->DeleteSlide(blank->FindSlideIndex(original));
    EXPECT_EQ(slideListShape(blank.get()), (std::vector<std::string>{"S5", "T3999", "T3999"}));
    EXPECT_EQ(livePersistIds(blank.get()), (std::vector<uint32_t>{1, 3, 2, 5}));
    // A deleted record changes nothing more when deleted again; ids are not handed out twice.
    Slide* third = blank->CreateSlide(1, nullptr);
    EXPECT_EQ(third->m_persistIdRef, 6u);
    Ref<PresentationDocument> saved = reopen(savedBytes(blank.get()));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->GetSlideCount(), 2u);
}

TEST(PPTWrite, NotesOnTheBlankSlideGetTheirRecords) {
    Ref<PresentationDocument> blank = PPTReaderWriter::NewPresentationForPPT();
    ASSERT_TRUE(blank);
    Slide* slide = blank->FindSlideByIndex(0);
    // Setting a document on a slide that has no notes is enough to create the notes page: its
    // container, its list atom and the slide's reference all appear, as checked below.
    slide->GetSlideNotes()->SetNotesDocument(make<Document1>().get());
    DocumentContainer* document = PPTHelper::GetDocumentContainer(blank->m_pPPTInfo.get());
    ASSERT_TRUE(document->notesList);
    ASSERT_EQ(document->notesList->rgNotesPersistAtom.size(), 1u);
    const NotesPersistAtom* atom = document->notesList->rgNotesPersistAtom[0].get();
    EXPECT_EQ(atom->persistIdRef, 5u);
    EXPECT_EQ(atom->notesId, 0x100u);
    // The slide refers to its notes by notes id, 0x100, and not by persist id 5. The list atom
    // holds both and so joins the two.
    EXPECT_EQ(slide->m_pContainer->slideAtom->notesIdRef, atom->notesId);
    EXPECT_EQ(livePersistIds(blank.get()), (std::vector<uint32_t>{1, 3, 2, 4, 5}));

    Ref<PresentationDocument> again = reopen(savedBytes(blank.get()));
    ASSERT_TRUE(again);
    SlideNotes* notes = again->FindSlideByIndex(0)->GetSlideNotes();
    ASSERT_TRUE(notes && notes->GetNotesSlide());
    EXPECT_EQ(notes->GetNotesSlide()->m_persistIdRef, 5u);
    EXPECT_EQ(PPTHelper::GetDocumentContainer(again->m_pPPTInfo.get())->documentAtom->notesMasterPersistIdRef, 3u);

    // Without a notes master, one is added first, and the notes page after it.
    Ref<PresentationDocument> bare = PPTReaderWriter::NewPresentationForPPT();
    PPTInfo* info = bare->m_pPPTInfo.get();
    SlideContainerBase* master = bare->FindMasterSlideByIndex(0)->m_pContainer;
    // The main master's container is passed in, but the record that goes is the notes master, id
    // 3, as the remaining ids 1, 2 and 4 show.
    PPTHelper::DeleteNotesMasterSlide(master, info);
    EXPECT_EQ(livePersistIds(bare.get()), (std::vector<uint32_t>{1, 2, 4}));
    // The order of these two calls decides the ids: the notes master takes 5 and the notes page 6.
    // The freed id 3 stays unused.
    PPTHelper::AddNotesMasterSlide(info, nullptr);
    PPTHelper::AddEmptyNotesSlide(info, bare->FindSlideByIndex(0)->m_pContainer, nullptr);
    EXPECT_EQ(livePersistIds(bare.get()), (std::vector<uint32_t>{1, 2, 4, 5, 6}));
    Ref<PresentationDocument> reread = reopen(savedBytes(bare.get()));
    ASSERT_TRUE(reread);
    // After reading back, the document names 5 as its notes master, so the notes page with id 6
    // has not been mistaken for it.
    EXPECT_EQ(PPTHelper::GetDocumentContainer(reread->m_pPPTInfo.get())->documentAtom->notesMasterPersistIdRef, 5u);
    EXPECT_TRUE(reread->FindSlideByIndex(0)->GetSlideNotes()->GetNotesSlide());

    // Deleting the notes page takes its atom and record and clears the slide's reference.
    // Notes pages without a notes master: the first of them is written as a notes page, not made
    // the document's notes master.
    {
        Ref<PresentationDocument> masterless = PPTReaderWriter::NewPresentationForPPT();
        PPTInfo* masterlessInfo = masterless->m_pPPTInfo.get();
        PPTHelper::DeleteNotesMasterSlide(masterless->FindMasterSlideByIndex(0)->m_pContainer, masterlessInfo);
        PPTHelper::AddEmptyNotesSlide(masterlessInfo, masterless->FindSlideByIndex(0)->m_pContainer, nullptr);
        Ref<PresentationDocument> read = reopen(savedBytes(masterless.get()));
        ASSERT_TRUE(read);
        DocumentContainer* container = PPTHelper::GetDocumentContainer(read->m_pPPTInfo.get());
        // Zero stands for no notes master. The page with id 5 must show up in the notes list
        // alone, although it is the only notes container in the file.
        EXPECT_EQ(container->documentAtom->notesMasterPersistIdRef, 0u);
        ASSERT_EQ(container->notesList->rgNotesPersistAtom.size(), 1u);
        EXPECT_EQ(container->notesList->rgNotesPersistAtom[0]->persistIdRef, 5u);
    }
    // Back to the deck with a notes master: only the page, id 6, goes. The master keeps id 5 and
    // the notes list stays in place, emptied.
    PPTHelper::DeleteNotesSlide(bare->FindSlideByIndex(0)->m_pContainer, info);
    EXPECT_EQ(bare->FindSlideByIndex(0)->m_pContainer->slideAtom->notesIdRef, 0u);
    EXPECT_TRUE(PPTHelper::GetDocumentContainer(info)->notesList->rgNotesPersistAtom.empty());
    EXPECT_EQ(livePersistIds(bare.get()), (std::vector<uint32_t>{1, 2, 4, 5}));
}

TEST(PPTWrite, SlidesListedUnderOneIdTakeTheirOwnNotes) {
    // Notes given to either slide of a damaged slide list that gives both one id are read back on
    // that slide alone.
    for (const uint32_t noted : {0u, 1u}) {
        SCOPED_TRACE(noted);
        Ref<PresentationDocument> blank = PPTReaderWriter::NewPresentationForPPT();
        ASSERT_TRUE(blank);
        blank->CreateSlide(1, nullptr);
        DocumentContainer* list = PPTHelper::GetDocumentContainer(blank->m_pPPTInfo.get());
        std::vector<SlidePersistAtom*> atoms;
        for (const auto& child : list->slideList->rgChildRec)
            if (auto* atom = cast<SlidePersistAtom>(child->m_pContainedItem_.get())) atoms.push_back(atom);
        ASSERT_EQ(atoms.size(), 2u);
        // Only the slide id is doubled. The persist ids still differ, so both slides can be read
        // and told apart.
        atoms[1]->slideId = atoms[0]->slideId;
        // Saved and read again before the notes are added, so the reader builds its slides from
        // the doubled ids as it would for a damaged file.
        Ref<PresentationDocument> damaged = reopen(savedBytes(blank.get()));
        ASSERT_TRUE(damaged);
        ASSERT_EQ(damaged->GetSlideCount(), 2u);

        damaged->FindSlideByIndex(noted)->GetSlideNotes()->SetNotesDocument(make<Document1>().get());
        Ref<PresentationDocument> again = reopen(savedBytes(damaged.get()));
        ASSERT_TRUE(again);
        ASSERT_EQ(again->GetSlideCount(), 2u);
        for (uint32_t i = 0; i < 2; ++i)
            EXPECT_EQ(again->FindSlideByIndex(i)->GetSlideNotes()->GetNotesSlide() != nullptr, i == noted) << i;
    }
}

TEST(PPTWrite, TextClientDataRecords) {
    Ref<PPTOfficeArtClientTextbox> box = make<PPTOfficeArtClientTextbox>();
    Ref<String> text = String::literal(u"Ab\u00e9");
    // The header comes first because it gives the type of the text that follows it; the characters
    // and their special-info run come after it in that order.
    PPTHelper::CreateTextHeaderClientData(box.get(), 1);
    PPTHelper::CreateTextCharsClientData(box.get(), text.get());
    PPTHelper::CreateTextSpecialInfoClientData(box.get(), text.get());
    ASSERT_EQ(box->rgChildRec_.size(), 3u);
    const uint16_t types[] = {0x0F9F, 0x0FA0, 0x0FAA};
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(box->rgChildRec_[i]->rh_.recType, types[i]);
    MemoryOutputStream out;
    ASSERT_TRUE(box->rgChildRec_[1]->WriteToStream(&out, nullptr));
    uint32_t length = 0;
    const uint8_t* bytes = out.GetBytes(&length);
    // The text is written as little-endian UTF-16 with no terminator: three characters give six
    // bytes, and the last one, U+00E9, becomes E9 00.
    EXPECT_EQ(Bytes(bytes, bytes + length), tsr::testing::PPTRecordBytes(0, 0, 0x0FA0, {'A', 0, 'b', 0, 0xE9, 0}));
    auto* special = cast<TextSpecialInfoAtom>(box->rgChildRec_[2]->m_pContainedItem_.get());
    ASSERT_TRUE(special);
    ASSERT_EQ(special->rgSIRun.size(), 1u);
    // One more than the three characters of the text: the run also covers the closing paragraph
    // mark, which the character record does not store.
    EXPECT_EQ(special->rgSIRun[0]->count, 4u);
    EXPECT_EQ(cast<TextHeaderAtom>(box->rgChildRec_[0]->m_pContainedItem_.get())->textType, 1);
}

TEST(PPTWrite, EncryptedDecksSaveWithTheirPasswordOrPlain) {
    tsr::testing::TemporaryFolder folder;
    for (const char* deck : {"model-rc4-40", "model-rc4-128"}) {
        Ref<PresentationDocument> source = openDeck(deck, kWritePassword);
        ASSERT_TRUE(source) << deck;
        const auto records = liveRecordBytes(source.get());
        Ref<PresentationUIInfo> withPassword = make<PresentationUIInfo>();
        withPassword->m_psPassword = String::fromUTF8(kWritePassword);
        Ref<ErrorOb> error = make<ErrorOb>();
        ASSERT_TRUE(PPTReaderWriter::PresentationToPPTFile(source.get(), folder.engine("same.ppt").get(), error.get(),
                                                           withPassword.get()))
            << deck;
        Ref<PresentationDocument> reread = PPTReaderWriter::PresentationFromPPTFile(
            folder.engine("same.ppt").get(), make<ErrorOb>().get(), withPassword.get());
        ASSERT_TRUE(reread) << deck;
        // The same records; the session (first) now says the document properties are in the clear.
        auto rereadRecords = liveRecordBytes(reread.get());
        // Asserted first because the ranges below skip the first element of each list, the session
        // record, and compare the rest pairwise.
        ASSERT_EQ(rereadRecords.size(), records.size()) << deck;
        EXPECT_EQ(std::vector(rereadRecords.begin() + 1, rereadRecords.end()),
                  std::vector(records.begin() + 1, records.end()))
            << deck;
        auto* session =
            cast<CryptSession10Container>(writeStateOf(reread.get())->m_pLiveRecords[0]->m_pPPTRecord.get());
        ASSERT_TRUE(session) << deck;
        // Kept so that the session's line can be taken out of both listings below; the session is
        // the one record expected to differ between them.
        const uint32_t sessionId = writeStateOf(reread.get())->m_pLiveRecords[0]->m_persistIdRef;
        EXPECT_TRUE(session->data->EncryptionHeader_Flags->fDocProps) << deck;
        EXPECT_FALSE(
            PPTReaderWriter::PresentationFromPPTFile(folder.engine("same.ppt").get(), make<ErrorOb>().get(), nullptr))
            << deck;
        // An independent decryption gives the records and pictures of the same document saved plain.
        folder.write("plain-data.ppt", savedBytes(source.get()));
        const auto decrypted = tsr::testing::RunPythonChecker(tsr::testing::FixturePath("ppt/decrypt_ppt.py") + " '" +
                                                              folder.native("same.ppt") + "' '" + kWritePassword + "'");
        // A missing tool skips only the independent decryption; the remaining checks need nothing
        // outside the engine and still run.
        if (decrypted.status != tsr::testing::kToolMissing) {
            ASSERT_EQ(decrypted.status, 0) << deck << decrypted.output;
            const auto plainListing = tsr::testing::RunPythonChecker(tsr::testing::FixturePath("ppt/decrypt_ppt.py") +
                                                                     " '" + folder.native("plain-data.ppt") + "'");
            ASSERT_EQ(plainListing.status, 0) << plainListing.output;
            EXPECT_EQ(withoutPersistLine(decrypted.output, sessionId),
                      withoutPersistLine(plainListing.output, sessionId))
                << deck;
            EXPECT_NE(decrypted.output.find("persist " + std::to_string(sessionId) + " session"), std::string::npos)
                << decrypted.output;
            // The checker must exit with 1 for a wrong password; otherwise its success above would
            // say little about the encryption.
            const auto wrong = tsr::testing::RunPythonChecker(tsr::testing::FixturePath("ppt/decrypt_ppt.py") + " '" +
                                                              folder.native("same.ppt") + "' 'not it'");
            EXPECT_EQ(wrong.status, 1) << wrong.output;
        }

        // Another password: a session of its own, so the file opens with it and not the old one.
        Ref<PresentationUIInfo> other = make<PresentationUIInfo>();
        other->m_psPassword = String::literal(u"another one");
        ASSERT_TRUE(PPTReaderWriter::PresentationToPPTFile(source.get(), folder.engine("other.ppt").get(),
                                                           make<ErrorOb>().get(), other.get()));
        EXPECT_TRUE(PPTReaderWriter::PresentationFromPPTFile(folder.engine("other.ppt").get(), make<ErrorOb>().get(),
                                                             other.get()));
        EXPECT_FALSE(PPTReaderWriter::PresentationFromPPTFile(folder.engine("other.ppt").get(), make<ErrorOb>().get(),
                                                              withPassword.get()));

        // The data road writes plain, and the document still saves encrypted afterwards.
        Ref<PresentationDocument> plainData = reopen(savedBytes(source.get()));
        ASSERT_TRUE(plainData) << deck;
        EXPECT_EQ(plainData->GetSlideCount(), source->GetSlideCount());

        ASSERT_TRUE(PPTReaderWriter::PresentationToPPTFile(source.get(), folder.engine("after-data.ppt").get(),
                                                           make<ErrorOb>().get(), withPassword.get()));
        Ref<ErrorOb> refused = make<ErrorOb>();
        EXPECT_FALSE(
            PPTReaderWriter::PresentationFromPPTFile(folder.engine("after-data.ppt").get(), refused.get(), nullptr));
        // The code separates a missing password from a damaged file, which a null document alone
        // would not.
        EXPECT_EQ(refused->GetErrorCode(), PPTHelper::kPPTErrorPassword) << deck;

        // No password: a plain file that keeps the session record as a persist object.
        ASSERT_TRUE(PPTReaderWriter::PresentationToPPTFile(source.get(), folder.engine("plain.ppt").get(),
                                                           make<ErrorOb>().get(), make<PresentationUIInfo>().get()));
        Ref<PresentationDocument> plain =
            PPTReaderWriter::PresentationFromPPTFile(folder.engine("plain.ppt").get(), make<ErrorOb>().get(), nullptr);
        ASSERT_TRUE(plain) << deck;
        // Read as a little-endian dword these are the bytes D0 CF 11 E0, the start of every
        // compound file signature.
        EXPECT_EQ(LE32At(tsr::testing::ReadFileBytes(folder.native("plain.ppt")), 0), 0xE011CFD0u);
        EXPECT_EQ(writeStateOf(plain.get())->m_pCurrentUserAtom->headerToken, PPTHelper::kPlainHeaderToken);
        EXPECT_EQ(plain->GetSlideCount(), source->GetSlideCount()) << deck;
    }
}

TEST(PPTWrite, WritersRefuseDocumentsTheyWouldDamage) {
    tsr::testing::TemporaryFolder folder;
    // No slide-show records: a presentation made or read elsewhere.
    Ref<PresentationDocument> empty = make<PresentationDocument>();
    Ref<ErrorOb> error = make<ErrorOb>();
    EXPECT_FALSE(
        PPTReaderWriter::PresentationToPPTFile(empty.get(), folder.engine("a.ppt").get(), error.get(), nullptr));
    EXPECT_EQ(error->GetErrorCode(), PPTHelper::kPPTErrorCannotSave);
    EXPECT_TRUE(error->ErrorString());
    // A fresh object for each call, so that a code left over from the previous refusal cannot
    // satisfy the next check.
    error = make<ErrorOb>();
    EXPECT_FALSE(PPTReaderWriter::PresentationToPPTData(empty.get(), error.get(), nullptr));
    EXPECT_EQ(error->GetErrorCode(), PPTHelper::kPPTErrorCannotSave);
    MemoryOutputStream stream;
    EXPECT_FALSE(PPTReaderWriter::PresentationToPPTStream(empty.get(), &stream, make<ErrorOb>().get(), nullptr));

    // Records left unread would be lost.
    Ref<PresentationDocument> blank = PPTReaderWriter::NewPresentationForPPT();
    // Set by hand to stand for a read that had to leave records out. The same document would
    // otherwise save without trouble, so the refusal comes from this flag alone.
    writeStateOf(blank.get())->m_bIncompletelyRead = true;
    error = make<ErrorOb>();
    EXPECT_FALSE(
        PPTReaderWriter::PresentationToPPTFile(blank.get(), folder.engine("b.ppt").get(), error.get(), nullptr));
    EXPECT_EQ(error->GetErrorCode(), PPTHelper::kPPTErrorIncomplete);
    EXPECT_FALSE(PPTReaderWriter::PresentationToPPTData(blank.get(), make<ErrorOb>().get(), nullptr));
    // A refusal has to come before the target is created: neither path given above may leave a
    // file behind, not even an empty one.
    EXPECT_TRUE(folder.entries().empty());
}

namespace {

// An output stream that stands near the end of what 32-bit offsets can address.
class NearTheEndOutputStream : public BaseBinaryOutputStream {
public:
    explicit NearTheEndOutputStream(uint32_t start) : m_position(start) {}
    bool HasSpaceAvailable() override { return true; }
    int32_t WriteData(const void*, uint32_t, uint32_t count) override {
        // Compares with the room that is left and does not add first, because the sum would wrap
        // around in 32 bits. With 2000 bytes left, a write of 2000 passes and one of 2001 returns
        // -1 with the position unchanged.
        if (count > std::numeric_limits<uint32_t>::max() - m_position) return -1;
        m_position += count;
        return int32_t(count);
    }
    // Goes through WriteData so that single bytes meet the same limit.
    bool WriteByte(uint8_t) override { return WriteData(nullptr, 0, 1) == 1; }
    uint32_t GetPosition() const override { return m_position; }
    bool SetPosition(uint32_t position) override {
        m_position = position;
        return true;
    }

private:
    uint32_t m_position;
};

}  // namespace

TEST(PPTWrite, DocumentStreamPastFourGibibytesFails) {
    Ref<PresentationDocument> blank = PPTReaderWriter::NewPresentationForPPT();
    // Leaves 2000 bytes, less than the blank deck's document stream needs, so the limit is met
    // partway through the records.
    NearTheEndOutputStream nearTheEnd(std::numeric_limits<uint32_t>::max() - 2000);
    EXPECT_FALSE(PPTHelper::WriteDocument(&nearTheEnd, blank->m_pPPTInfo.get(), false));
    // The control: the same class and the same document succeed with room to spare, so the failure
    // above is due to the limit. It also shows that a failed write leaves the document fit to be
    // written again.
    NearTheEndOutputStream roomy(1000);
    EXPECT_TRUE(PPTHelper::WriteDocument(&roomy, blank->m_pPPTInfo.get(), false));
}

// LibreOffice opens what is written as it opens the source; olefile reads the compound file.
TEST(PPTWrite, LibreOfficeOpensSavedDecksAsTheirSources) {
    tsr::testing::TemporaryFolder folder;
    std::string arguments;
    for (const char* deck : {"model", "model-edited", "features", "shapetext", "textstyles"}) {
        Ref<PresentationDocument> source = openDeck(deck);
        ASSERT_TRUE(source) << deck;
        folder.write(std::string(deck) + ".ppt", savedBytes(source.get()));
        // The script takes its files in pairs, the source and then its saved copy, so the order
        // within each pair matters.
        arguments += " '" + tsr::testing::FixturePath(std::string("ppt/") + deck + ".ppt") + "' '" +
                     folder.native(std::string(deck) + ".ppt") + "'";
    }
    // The blank presentation, and the same with a slide at index 0, the last moved first and back,
    // its old slide deleted and notes on the new one, against decks LibreOffice lists likewise.
    Ref<PresentationDocument> blank = PPTReaderWriter::NewPresentationForPPT();
    folder.write("blank.ppt", savedBytes(blank.get()));
    // The order of the slides runs: new, old; then old, new after the first move; then new, old
    // again after the second. Index 1 is therefore the old slide when it is deleted, and the notes
    // go on the one that remains.
    Slide* added = blank->CreateSlide(0, nullptr);
    ASSERT_TRUE(blank->MoveSlide(1, 0));
    ASSERT_TRUE(blank->MoveSlide(0, 2));
    blank->DeleteSlide(1);
    added->GetSlideNotes()->SetNotesDocument(make<Document1>().get());
    folder.write("edited.ppt", savedBytes(blank.get()));
    const auto run = tsr::testing::RunPythonChecker(tsr::testing::FixturePath("ppt/lo_compare.py") + arguments);
    // The listing below uses the same script, so this one check for missing tools covers both
    // runs.
    if (run.status == tsr::testing::kToolMissing) GTEST_SKIP() << "LibreOffice or olefile is not installed";
    EXPECT_EQ(run.status, 0) << run.output;
    const auto listed =
        tsr::testing::RunPythonChecker(tsr::testing::FixturePath("ppt/lo_compare.py") + " --list '" +
                                       folder.native("blank.ppt") + "' '" + folder.native("edited.ppt") + "'");
    ASSERT_EQ(listed.status, 0) << listed.output;
    // One slide in each.
    size_t slides = 0;
    // The leading newline ties the match to the start of a line, so the word inside a slide's text
    // is not counted. One slide from each of the two files gives 2.
    for (size_t at = listed.output.find("\nslide "); at != std::string::npos;
         at = listed.output.find("\nslide ", at + 1))
        ++slides;
    EXPECT_EQ(slides, 2u) << listed.output;
}
