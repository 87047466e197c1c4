// The record-level workbook over workbook streams built record by record: record lookups by
// number, range and occurrence; substreams with nested charts, cut short or led by another record;
// bodies a class refuses kept as bytes; sheets displayed and selected; extra windows dropped; the
// shared string table joined from Continue records of either width and split again with its
// EXTSST; the Font and XF runs; the sheet directory edited with its tab order; and the reads that
// must fail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/containers/CompoundFileHelper.h"
#include "engine/formats/xls/XFRecordClasses.h"
#include "engine/formats/xls/XLSDocument.h"
#include "engine/formats/xls/XLSFormatStructures.h"
#include "engine/formats/xls/XLSGlobalSubstream.h"
#include "engine/formats/xls/XLSRecordNumbers.h"
#include "engine/formats/xls/XLSSheet.h"
#include "engine/formats/xls/XLSSheetRecords.h"
#include "engine/formats/xls/XLSWorkbookRecords.h"
#include "engine/formats/xls/XLSWorksheet.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "platform/foundation/Array.h"
#include "tests/engine/formats/xls/BiffStreamBuilder.h"
#include "tests/engine/formats/xls/XLSStreamCheck.h"
#include "tests/support/Hex.h"
#include "tests/support/StreamBytes.h"

namespace tsr {
namespace {

using biff::BiffStream;
using biff::Bytes;
using testing::AppendLE16;
using testing::AppendLE32;
using testing::operator+;

// The same value serves two purposes in these tests: as the last index of a range it leaves the
// range open up to the final record, and as a result it says that no record was found.
constexpr uint32_t kNone = XLSSubstream::kNoRecord;
// Flag bits of a Window2 record's first word. A sheet can carry either without the other: one
// window shows a single sheet, while several tabs may be selected at once.
constexpr uint16_t kWindowShown = 0x0400;
constexpr uint16_t kTabSelected = 0x0200;
constexpr uint16_t kRecordA = 0x0203;  // two record numbers without a class, kept as bytes
constexpr uint16_t kRecordB = 0x0201;

// A worksheet's Window2 body is 18 bytes long with the flags first, low byte first. A chart
// sheet's is shorter, so tests with charts build theirs by hand.
Bytes window2Body(uint16_t flags) {
    Bytes b;
    AppendLE16(b, flags);
    b.resize(18, 0);
    return b;
}

// The word at offset 10, the current tab, stays 0, and the word at 14 counts the selected tabs.
// Both are written anew from the sheets on output, so a test that compares bytes must pass the
// count its sheets really have.
Bytes window1Body(uint8_t selectedTabs = 1) {
    Bytes b(18, 0);
    b[14] = selectedTabs;
    b[16] = 0x58;  // tab ratio 600
    b[17] = 0x02;
    return b;
}

// Ten bytes of words, with the height first, then four zero bytes and the name: a character count
// of 1, a width byte of 0 for 8-bit text, and the letter itself. That makes 17 bytes, and the
// height is what the tests use to tell fonts apart.
Bytes fontBody(uint16_t height) {
    Bytes b;
    for (uint16_t word : {height, uint16_t(0), uint16_t(0x7FFF), uint16_t(400), uint16_t(0)}) AppendLE16(b, word);
    b.insert(b.end(), {0, 0, 0, 0, 1, 0, 'A'});
    return b;
}

// The font index comes first and the remaining 18 of the 20 bytes are zero. A body of 10 bytes, as
// RunsOfFontsAndXFs uses, is too short to be read as a format.
Bytes xfBody(uint16_t font) {
    Bytes b;
    AppendLE16(b, font);
    b.resize(20, 0);
    return b;
}

// One word for each tab, in tab order, so the body's length alone tells how many there are.
Bytes tabIdBody(std::initializer_list<uint16_t> ids) {
    Bytes b;
    for (uint16_t id : ids) AppendLE16(b, id);
    return b;
}

// An SST body: the two counts, then entries already laid out.
Bytes sstBody(uint32_t total, uint32_t unique, const Bytes& entries = {}) {
    // The counts are not checked against the entries, which lets a test claim more strings than it
    // lays out.
    Bytes b;
    AppendLE32(b, total);
    AppendLE32(b, unique);
    b.insert(b.end(), entries.begin(), entries.end());
    return b;
}


// Serves both as a whole two-byte record body and as a piece of a string entry: a character count,
// a run count or one 16-bit character.
Bytes word(uint16_t value) {
    Bytes b;
    AppendLE16(b, value);
    return b;
}

// Adds no BOF or EOF, so the result can be placed inside a substream or read as a stream that
// lacks them.
Bytes records(const std::vector<std::pair<uint16_t, Bytes>>& list) {
    BiffStream s;
    for (const auto& [number, body] : list) s.Rec(number, body);
    return s.bytes;
}

struct SheetSpec {
    std::string name;
    // The type byte of the directory entry. Here 1 is a macro sheet, 2 a chart sheet and 0 a
    // worksheet; a dialog sheet is 0 as well and is told apart by its records.
    uint8_t type = 0;
    Bytes body;  // the records between the sheet's BOF and EOF
};

// A workbook stream: the globals (their records before and after the sheet directory), then
// each sheet, its directory entry pointing at its BOF.
Bytes workbookStream(const Bytes& before, const std::vector<SheetSpec>& sheets, const Bytes& after = {}) {
    // The directory comes before the sheets, yet must hold their offsets, which aren't known until
    // the globals are complete. So each entry is written first with its place remembered, and its
    // offset is filled in when the sheet is appended.
    BiffStream s;
    s.Bof(kXLSSubstreamGlobals);
    s.bytes = s.bytes + before;
    std::vector<size_t> positions;
    for (const SheetSpec& sheet : sheets) {
        // Taken before the entry is appended: the present size is where its header starts, and
        // four bytes further, past the number and the length, is the offset field that opens the
        // body.
        positions.push_back(s.bytes.size() + 4);
        s.BoundSheet(sheet.name, sheet.type);
    }
    s.bytes = s.bytes + after;
    s.Eof();
    for (size_t i = 0; i < sheets.size(); ++i) {
        // This must be read before the sheet's BOF is appended, since the directory points at the
        // first byte of that record.
        const uint32_t at = uint32_t(s.bytes.size());
        // Stored low byte first whatever the host's byte order: an offset of 0x0134 becomes 34 01
        // 00 00.
        for (int k = 0; k < 4; ++k) s.bytes[positions[i] + k] = uint8_t(at >> (8 * k));
        const uint8_t type = sheets[i].type;
        // A type other than 1 or 2 gets a worksheet's BOF, including the module type 6 in
        // WorkbooksThatDoNotRead, so there the directory's type is what sets the sheet apart.
        s.Bof(type == 2 ? 0x0020 : type == 1 ? 0x0040 : kXLSSubstreamWorksheet);
        s.bytes = s.bytes + sheets[i].body;
        s.Eof();
    }
    return s.bytes;
}

// The smallest sheet that can be displayed and selected, as both states live in its Window2
// record.
SheetSpec worksheet(const std::string& name, uint16_t windowFlags) {
    return {name, 0, records({{kXLSRecordWindow2, window2Body(windowFlags)}})};
}

// Reads the bare workbook stream with no compound file around it. A failed read is reported but
// doesn't end the test, and the document is returned regardless. Many callers pass a temporary, so
// the bytes are gone by the time the document is used.
Ref<XLSDocument> readStream(const Bytes& stream) {
    Ref<XLSDocument> document = make<XLSDocument>();
    MemoryInputStream in(stream.data(), uint32_t(stream.size()));
    EXPECT_TRUE(document->DoReadFromStream(&in));
    return document;
}

// Gives the workbook stream alone, which can be compared with the output of workbookStream byte
// for byte.
Bytes writtenStream(XLSDocument* document) {
    return testing::BytesWrittenBy([&](BaseBinaryOutputStream* out) { return document->DoWriteToStream(out); });
}

// The stream's name is a parameter because a reader looks for the workbook by name: "Workbook" and
// "Book" are found, and "Other" is not.
Bytes compoundFileOf(const Bytes& stream, const char16_t* name = u"Workbook") {
    MemoryOutputStream out;
    ErrorOb error;
    EXPECT_TRUE(CompoundFileHelper::WriteDataToCompoundFileStream(&out, 4, stream.data(), uint32_t(stream.size()),
                                                                  String::literal(name).get(), &error));
    return testing::WrittenBytes(out);
}

// Hands the result back instead of checking it, as the tests expect failure as often as success.
bool readsFromCompoundFile(XLSDocument* document, const Bytes& file) {
    MemoryInputStream in(file.data(), uint32_t(file.size()));
    ErrorOb error;
    return document->ReadFromStream(&in, &error);
}

// The record numbers in stream order, which makes an insertion, a removal or a wrong place visible
// in one comparison.
std::vector<uint16_t> numbersOf(const XLSSubstream* substream) {
    std::vector<uint16_t> numbers;
    for (uint32_t i = 0; i < substream->GetNumRecords(); ++i)
        numbers.push_back(substream->GetRecordAt(i)->GetRecordNumber());
    return numbers;
}

// The pointer leads into the caller's list, so the list has to be kept in a variable for as long
// as the record is used; null means no record has that number.
const xlstest::Record* firstRecord(const std::vector<xlstest::Record>& list, uint16_t type) {
    for (const xlstest::Record& r : list)
        if (r.type == type) return &r;
    return nullptr;
}

// A missing name becomes text, so a comparison fails with a readable message instead of going
// through a null pointer.
std::string nameOf(XLSDocument* document, uint32_t index) {
    String* name = document->GetSheetName(index);
    return name ? name->toUTF8() : "(none)";
}

// --- lookups ------------------------------------------------------------------------------------

class XLSSubstreamLookups : public ::testing::Test {
protected:
    void SetUp() override {
        // 0 BOF, 1 A, 2 B, 3 A, 4 A, 5 B, 6 EOF
        BiffStream s;
        s.Bof(kXLSSubstreamWorksheet);
        for (uint16_t number : {kRecordA, kRecordB, kRecordA, kRecordA, kRecordB}) s.Rec(number, {1, 2});
        s.Eof();
        m_bytes = s.bytes;
        MemoryInputStream in(m_bytes.data(), uint32_t(m_bytes.size()));
        ASSERT_TRUE(m_substream->ReadFromStream(&in));
        ASSERT_EQ(m_substream->GetNumRecords(), 7u);
    }
    // The order of these members matters: they are initialised as declared, and the substream is
    // built from the document's pointer, so the document has to come first.
    Bytes m_bytes;
    Ref<XLSDocument> m_document = make<XLSDocument>();
    Ref<XLSSubstream> m_substream = make<XLSSubstream>(m_document.get());
};

// Occurrences are counted from zero, starting at the first index of the range and not at the start
// of the substream. Both ends are included: from 4 to 4 finds the A at 4, while from 2 to 3 holds
// just the A at 3, so asking for occurrence 1 there finds nothing.
TEST_F(XLSSubstreamLookups, NthRecordInARange) {
    struct Case {
        uint16_t number;
        uint32_t n, first, last, expected;
    };
    // clang-format off
    const Case cases[] = {
        {kRecordA, 0, 0, kNone, 1},   {kRecordA, 1, 0, kNone, 3},  {kRecordA, 2, 0, kNone, 4},
        {kRecordA, 3, 0, kNone, kNone},                             // more occurrences than there are
        {kRecordA, 0, 2, kNone, 3},   {kRecordA, 1, 2, 3, kNone},  {kRecordA, 0, 4, 4, 4},
        {kRecordB, 1, 0, 100, 5},                                   // last clamped to the last record
        {kRecordA, 0, 7, kNone, kNone}, {kRecordB, 0, 3, 1, kNone}, // first past the end; an empty range
    };
    // clang-format on
    for (const Case& c : cases) {
        // The cases share one loop, so the trace names the one that failed.
        SCOPED_TRACE(std::to_string(c.number) + " n=" + std::to_string(c.n) + " [" + std::to_string(c.first) + ", " +
                     std::to_string(c.last) + "]");
        EXPECT_EQ(m_substream->GetNthRecordIndexEx(c.number, c.n, c.first, c.last), c.expected);
        XLSDocumentRecord* record = m_substream->GetNthRecordEx(c.number, c.n, c.first, c.last);
        // The lookup by record has to agree with the lookup by index: the very same object, or
        // null where the index is kNone.
        EXPECT_EQ(record, c.expected == kNone ? nullptr : m_substream->GetRecordAt(c.expected));
    }
    EXPECT_EQ(m_substream->GetNthRecordIndex(kRecordA, 1), 3u);
    // The first B within 3 to 6 is the one at 5; the B at 2 lies before the range and must not be
    // returned.
    EXPECT_EQ(m_substream->GetRecordIndexEx(kRecordB, 3, 6), 5u);
}

TEST_F(XLSSubstreamLookups, CountsAndCollections) {
    EXPECT_EQ(m_substream->GetNumRecords(kRecordA), 3u);
    // Of the A records at 1, 3 and 4, the last two lie in the range. An end of 1000 is cut back to
    // the final record and isn't an error.
    EXPECT_EQ(m_substream->GetNumRecords(kRecordA, 2, 1000), 2u);
    EXPECT_EQ(m_substream->GetNumRecords(kRecordB, 6, kNone), 0u);
    Ref<MutableArray> found = make<MutableArray>();
    // A start just past the final record is accepted and leaves the array as it was, empty.
    m_substream->GetRecords(kRecordA, 7, kNone, found.get());
    EXPECT_EQ(found->count(), 0u);
    m_substream->GetRecords(kRecordA, 1, 3, found.get());
    EXPECT_EQ(found->count(), 2u);
    // Skips the run of A records at 3 and 4 and stops at the B. When the run reaches the end, as
    // in the next check, the result is the record count, 7, and not kNone, so a caller can use it
    // directly as the end of the run.
    EXPECT_EQ(m_substream->FindFirstOtherRecord(3, kRecordA), 5u);
    EXPECT_EQ(m_substream->FindFirstOtherRecord(6, kXLSRecordEOF), 7u);
    EXPECT_EQ(m_substream->GetRecordAt(7), nullptr);
}

// Each call sees the indexes left by the one before. After the first insertion the B moves from 2
// to 3, and the one at the front pushes it to 4, which is why 4 is the index removed. The
// insertion at 100 lands after the EOF, and the writer still puts it out.
TEST_F(XLSSubstreamLookups, InsertedRecordsAreWrittenInPlace) {
    m_substream->InsertWordRecord(0x1111, 0xBEEF, 1);
    m_substream->InsertDoubleRecord(0x2222, 1.5, 100);  // past the end: appended
    m_substream->InsertEmptyRecord(0x3333, 0);
    m_substream->RemoveRecordAt(4);  // the first B
    const Bytes written =
        testing::BytesWrittenBy([&](BaseBinaryOutputStream* out) { return m_substream->WriteToStream(out); });
    std::vector<uint16_t> numbers;
    for (const xlstest::Record& r : xlstest::Records(written)) numbers.push_back(r.type);
    EXPECT_EQ(numbers, (std::vector<uint16_t>{0x3333, kXLSRecordBOF, 0x1111, kRecordA, kRecordA, kRecordA, kRecordB,
                                              kXLSRecordEOF, 0x2222}));
    const auto list = xlstest::Records(written);
    // The word 0xBEEF goes out low byte first. The double below follows the same rule: 1.5 is
    // 0x3FF8000000000000, so its two non-zero bytes come last.
    EXPECT_EQ(list[2].data, (Bytes{0xEF, 0xBE}));
    EXPECT_EQ(list[8].data, (Bytes{0, 0, 0, 0, 0, 0, 0xF8, 0x3F}));
    EXPECT_TRUE(list[0].data.empty());
}

// --- reading a substream -------------------------------------------------------------------------

TEST(XLSSubstreamRead, NestedRunsStayInsideAndTheReadStopsAtTheClosingEOF) {
    BiffStream s;
    // The inner EOF closes the inner BOF, and just the second one ends the read. A reader that
    // stopped at the first EOF would give 5 records instead of 7.
    s.Bof(kXLSSubstreamWorksheet).Rec(kRecordA, {1}).Bof(0x0020).Rec(kRecordA, {2}).Eof().Rec(kRecordB, {3}).Eof();
    const size_t end = s.bytes.size();
    s.Bof(kXLSSubstreamWorksheet).Eof();  // the next substream is not read
    Ref<XLSDocument> document = make<XLSDocument>();
    Ref<XLSSubstream> substream = make<XLSSubstream>(document.get());
    MemoryInputStream in(s.bytes.data(), uint32_t(s.bytes.size()));
    ASSERT_TRUE(substream->ReadFromStream(&in));
    EXPECT_EQ(substream->GetNumRecords(), 7u);
    // The stream is left exactly behind the closing EOF, where the next substream begins.
    EXPECT_EQ(in.GetOffset(), end);
}

TEST(XLSSubstreamRead, StartAndEnd) {
    Ref<XLSDocument> document = make<XLSDocument>();
    {
        SCOPED_TRACE("led by another record");
        // The record itself is well formed; what makes the read fail is that it stands where the
        // BOF must be.
        const Bytes bytes = records({{kRecordA, {1}}, {kXLSRecordEOF, {}}});
        MemoryInputStream in(bytes.data(), uint32_t(bytes.size()));
        EXPECT_FALSE(make<XLSSubstream>(document.get())->ReadFromStream(&in));
    }
    {
        SCOPED_TRACE("cut before its EOF: the records so far");
        BiffStream s;
        // The stream ends on a record boundary, so the missing EOF is tolerated. A cut inside a
        // record is a different matter, and WorkbooksThatDoNotRead covers it.
        s.Bof(kXLSSubstreamWorksheet).Rec(kRecordA, {1});
        MemoryInputStream in(s.bytes.data(), uint32_t(s.bytes.size()));
        Ref<XLSSubstream> substream = make<XLSSubstream>(document.get());
        EXPECT_TRUE(substream->ReadFromStream(&in));
        EXPECT_EQ(substream->GetNumRecords(), 2u);
    }
    {
        SCOPED_TRACE("nothing left: empty");
        // An empty stream counts as a success with no records, unlike a stream that starts with
        // the wrong one.
        MemoryInputStream in(nullptr, 0);
        Ref<XLSSubstream> substream = make<XLSSubstream>(document.get());
        EXPECT_TRUE(substream->ReadFromStream(&in));
        EXPECT_EQ(substream->GetNumRecords(), 0u);
        EXPECT_EQ(substream->GetFileOffset(), 0u);
    }
}

TEST(XLSSubstreamRead, BodiesTheirClassRefusesAreKeptAsBytes) {
    // A Window2 too short for a worksheet's, a Font cut inside its fields, an empty Window1 and a
    // BOF of an older layout: every one comes back as it was, and the window lookups find none.
    BiffStream s;
    // The short BOF still opens a nested run although it is kept as bytes, so two EOF records are
    // needed. If it weren't counted, the read would end at the first EOF and the last four bytes
    // would be missing from the output.
    s.Bof(kXLSSubstreamWorksheet)
        .Rec(kXLSRecordWindow2, {0x00, 0x06, 0x01})
        .Rec(kXLSRecordFont, {0xC8, 0x00})
        .Rec(kXLSRecordWindow1, {})
        .Rec(kXLSRecordBOF, {0x00, 0x05})
        .Eof()
        .Eof();
    Ref<XLSDocument> document = make<XLSDocument>();
    Ref<XLSWorksheet> sheet = make<XLSWorksheet>(document.get());
    MemoryInputStream in(s.bytes.data(), uint32_t(s.bytes.size()));
    ASSERT_TRUE(sheet->ReadFromStream(&in));
    // This pair of checks tells how a refused body is held: its raw bytes are there and the object
    // of its class is not. Index 1 is the Window2, whose two flag bytes say shown and selected,
    // yet the sheet reports neither window nor display.
    EXPECT_NE(sheet->GetRecordAt(1)->GetRecordData(), nullptr);
    EXPECT_EQ(sheet->GetRecordAt(1)->GetXLSRecord(), nullptr);
    EXPECT_EQ(sheet->GetWindow2(), nullptr);
    EXPECT_FALSE(sheet->IsDisplayed());
    sheet->Display(true);  // changes nothing without a window
    const Bytes written =
        testing::BytesWrittenBy([&](BaseBinaryOutputStream* out) { return sheet->WriteToStream(out); });
    EXPECT_EQ(written, s.bytes);
}

// --- sheets, windows and the directory ---------------------------------------------------------

class XLSDocumentSheets : public ::testing::Test {
protected:
    void SetUp() override {
        // A is shown and selected, B is selected without being shown, and C is neither. The
        // Window1 record says two selected tabs to match, and the tab ids 1, 2 and 3 belong to A,
        // B and C, so later checks can tell which id moved with which sheet.
        m_stream = workbookStream(
            records({{kXLSRecordWindow1, window1Body(2)}, {kXLSRecordTabID, tabIdBody({1, 2, 3})}}),
            {worksheet("A", kWindowShown | kTabSelected), worksheet("B", kTabSelected), worksheet("C", 0)});
        m_document = readStream(m_stream);
        ASSERT_EQ(m_document->GetNumSheets(), 3u);
    }
    // Relies on the globals holding a TabID record, which SetUp puts there; the record's position
    // isn't assumed.
    std::vector<uint32_t> tabs() const {
        XLSGlobalSubstream* globals = m_document->GetGlobalSubstream();
        auto* ids = dynamic_cast<RRTabId*>(globals->GetRecord(kXLSRecordTabID)->GetXLSRecord());
        return ids ? std::vector<uint32_t>(ids->m_pTabIds) : std::vector<uint32_t>{};
    }
    // One word for each sheet in order: its name, then d if displayed and s if selected. The
    // starting state reads "Ads Bs C ", with a blank after the last sheet too.
    std::string flags() const {
        std::string text;
        for (uint32_t i = 0; i < m_document->GetNumSheets(); ++i) {
            XLSSheet* sheet = m_document->GetSheet(i);
            text += nameOf(m_document.get(), i) + (sheet->IsDisplayed() ? "d" : "") + (sheet->IsSelected() ? "s" : "") +
                    " ";
        }
        return text;
    }
    // Written and read again: the directory must still name each sheet's substream.
    void expectWrittenBackAsIs() {
        const Bytes written = writtenStream(m_document.get());
        // The checker returns a list of problems, so an empty list is the pass, and a failure
        // prints what was found.
        EXPECT_EQ(xlstest::CheckStream(written), std::vector<std::string>());
        Ref<XLSDocument> again = readStream(written);
        // This leaves the helper and not the calling test, but it keeps the loop below from asking
        // for sheets that one of the two documents lacks.
        ASSERT_EQ(again->GetNumSheets(), m_document->GetNumSheets());
        for (uint32_t i = 0; i < again->GetNumSheets(); ++i) {
            EXPECT_EQ(nameOf(again.get(), i), nameOf(m_document.get(), i));
            EXPECT_EQ(again->GetSheet(i)->IsDisplayed(), m_document->GetSheet(i)->IsDisplayed());
            EXPECT_EQ(again->GetSheet(i)->IsSelected(), m_document->GetSheet(i)->IsSelected());
        }
    }
    Bytes m_stream;
    Ref<XLSDocument> m_document;
};

// Writing refreshes Window1, so equal bytes also depend on SetUp giving it values that already
// agree with the sheets: current tab 0 and two tabs selected. Comparing as hex text makes a
// difference readable.
TEST_F(XLSDocumentSheets, ReadAsIsWritesTheSameBytes) {
    EXPECT_EQ(testing::HexText(writtenStream(m_document.get())), testing::HexText(m_stream));
    EXPECT_EQ(m_document->GetDisplayedSheetIndex(), 0u);
    EXPECT_EQ(m_document->GetSheet(1)->GetSheetIndex(), 1u);
}

// The argument of Display and Select decides whether the other sheets lose their selection. At
// most one sheet is displayed at any step, so showing C takes the d from A even when A stays
// selected. The steps build on each other.
TEST_F(XLSDocumentSheets, DisplayAndSelect) {
    m_document->GetSheet(2)->Display(false);  // the others keep their tabs selected
    EXPECT_EQ(flags(), "As Bs Cds ");
    m_document->DisplaySheet(1);  // the others lose their selection too
    EXPECT_EQ(flags(), "A Bds C ");
    m_document->GetSheet(0)->Select(false);
    EXPECT_EQ(flags(), "As Bds C ");
    // Selecting C alone clears the s of A and B but leaves B displayed, so a displayed sheet can
    // be unselected.
    m_document->GetSheet(2)->Select(true);
    EXPECT_EQ(flags(), "A Bd Cs ");
    m_document->GetSheet(1)->Undisplay();
    // With no sheet displayed the index equals the number of sheets, here 3, which is not a valid
    // index. Callers have to compare it with the count before using it.
    EXPECT_EQ(m_document->GetDisplayedSheetIndex(), 3u);
    EXPECT_FALSE(m_document->DisplaySheet(3));
}

// The stream says current tab 0 and two selected tabs. Showing C while A and B keep their
// selection makes the right values 2 and 3, and those must appear in the output without a separate
// call.
TEST_F(XLSDocumentSheets, Window1IsBroughtUpToDateOnWriting) {
    m_document->GetSheet(2)->Display(false);
    const auto list = xlstest::Records(writtenStream(m_document.get()));
    const xlstest::Record* window = firstRecord(list, kXLSRecordWindow1);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(xlstest::Word(window->data, 10), 2u);  // the current tab
    EXPECT_EQ(xlstest::Word(window->data, 14), 3u);  // the selected tabs
}

TEST_F(XLSDocumentSheets, DeleteSheets) {
    // With three sheets the valid indexes are 0 to 2, so the index equal to the count is refused
    // and nothing is deleted.
    EXPECT_FALSE(m_document->DeleteSheet(3));
    ASSERT_TRUE(m_document->DeleteSheet(1));  // not displayed: nothing else changes
    EXPECT_EQ(flags(), "Ads C ");
    // The id of B, 2, leaves with it, and the others keep their ids; the list isn't numbered anew.
    EXPECT_EQ(tabs(), (std::vector<uint32_t>{1, 3}));
    // Shows C, now at index 1, so that the next deletion hits a sheet that is both displayed and
    // last, with no sheet to move into its place.
    m_document->DisplaySheet(1);
    ASSERT_TRUE(m_document->DeleteSheet(1));  // the displayed last sheet: the one before is shown
    EXPECT_EQ(flags(), "Ads ");
    // Done while a sheet remains, because a workbook whose globals have no sheet directory does
    // not read.
    expectWrittenBackAsIs();
    ASSERT_TRUE(m_document->DeleteSheet(0));  // the only sheet: none is left to show
    EXPECT_EQ(m_document->GetNumSheets(), 0u);
    // The same rule as in DisplayAndSelect: nothing is displayed, so the index equals the count,
    // which is now 0.
    EXPECT_EQ(m_document->GetDisplayedSheetIndex(), 0u);
    EXPECT_TRUE(tabs().empty());
}

// B moves from index 1 to 0 and takes over the display, while C, further on, is untouched. B was
// already selected, so it gains just the d.
TEST_F(XLSDocumentSheets, DeletingTheDisplayedSheetShowsTheOneInItsPlace) {
    ASSERT_TRUE(m_document->DeleteSheet(0));
    EXPECT_EQ(flags(), "Bds C ");
    EXPECT_EQ(tabs(), (std::vector<uint32_t>{2, 3}));
}

TEST_F(XLSDocumentSheets, MoveSheets) {
    // A move to the same place succeeds and changes nothing, while a source index past the end is
    // refused. The destination is treated more leniently than the source, as the move to 99 shows.
    EXPECT_TRUE(m_document->MoveSheet(1, 1));
    EXPECT_FALSE(m_document->MoveSheet(3, 0));
    EXPECT_EQ(flags(), "Ads Bs C ");
    ASSERT_TRUE(m_document->MoveSheet(0, 99));  // past the end: to the last place
    EXPECT_EQ(flags(), "Bs C Ads ");
    // The tab ids travel with their sheets: id 1 goes to the end together with A. The displayed
    // index follows as well, from 0 to 2, since the display belongs to the sheet and not to the
    // position.
    EXPECT_EQ(tabs(), (std::vector<uint32_t>{2, 3, 1}));
    EXPECT_EQ(m_document->GetDisplayedSheetIndex(), 2u);
    ASSERT_TRUE(m_document->MoveSheet(2, 0));
    ASSERT_TRUE(m_document->RenameSheet(1, String::fromUTF8("Bee").get()));
    EXPECT_FALSE(m_document->RenameSheet(3, String::fromUTF8("None").get()));
    // "Bees" is the new name Bee followed by the s of its selected tab.
    EXPECT_EQ(flags(), "Ads Bees C ");
    EXPECT_EQ(tabs(), (std::vector<uint32_t>{1, 2, 3}));
    expectWrittenBackAsIs();
}

// These calls edit the directory through the globals, and the test adds no substreams for the new
// entries, so it doesn't write the document. Ids 1 to 3 are taken, so the new entries get 4 and 5,
// placed in the tab list where the entries are placed in the directory. A position of 99 means the
// end.
TEST_F(XLSDocumentSheets, DirectoryEntriesAddedWithTheirTabs) {
    XLSGlobalSubstream* globals = m_document->GetGlobalSubstream();
    ASSERT_TRUE(globals->AddBoundSheet(0, String::fromUTF8("First").get(), 0));
    ASSERT_TRUE(globals->AddBoundSheet(2, String::fromUTF8("Last").get(), 99));
    EXPECT_EQ(tabs(), (std::vector<uint32_t>{4, 1, 2, 3, 5}));
    ASSERT_EQ(globals->GetNumBoundSheets(), 5u);
    EXPECT_EQ(globals->GetBoundSheet(0)->GetstName()->toUTF8(), "First");
    EXPECT_EQ(globals->GetBoundSheet(1)->GetstName()->toUTF8(), "A");
    EXPECT_EQ(globals->GetBoundSheet(4)->Getdt(), 2);
    EXPECT_EQ(globals->GetBoundSheet(5), nullptr);
    ASSERT_TRUE(globals->DeleteBoundSheet(0));
    EXPECT_EQ(tabs(), (std::vector<uint32_t>{1, 2, 3, 5}));
    // Four entries are left after the deletion, so index 4 is out of range. MoveBoundSheet refuses
    // it as a destination too, where the document's MoveSheet would have put the sheet last.
    EXPECT_FALSE(globals->DeleteBoundSheet(4));
    EXPECT_FALSE(globals->MoveBoundSheet(0, 4));
}

TEST(XLSDocumentWindows, ExtraWindowsAreDroppedAfterReading) {
    // Dropping the second Window2 takes the Selection and Pane records right behind it along, up
    // to the first record of another kind. The Selection after that record belongs to no dropped
    // window and has to stay.
    const Bytes sheetWindows = records({{kXLSRecordWindow2, window2Body(kWindowShown)},
                                        {kXLSRecordSelection, Bytes(15, 0)},
                                        {kXLSRecordWindow2, window2Body(0)},
                                        {kXLSRecordSelection, Bytes(15, 0)},
                                        {kXLSRecordPane, Bytes(10, 0)},
                                        {kRecordA, {1}},
                                        {kXLSRecordSelection, Bytes(15, 0)}});
    // Here the record after the second Window2 is already of another kind, so that Window2 is the
    // one record dropped.
    const Bytes stopped = records({{kXLSRecordWindow2, window2Body(kWindowShown)},
                                   {kXLSRecordWindow2, window2Body(0)},
                                   {kRecordA, {1}},
                                   {kXLSRecordSelection, Bytes(15, 0)}});
    // The globals' extra Window1 records go too, and the fonts after them are still found.
    Ref<XLSDocument> document = readStream(workbookStream(records({{kXLSRecordWindow1, window1Body()},
                                                                   {kXLSRecordWindow1, window1Body()},
                                                                   {kXLSRecordWindow1, window1Body()},
                                                                   {kXLSRecordFont, fontBody(200)}}),
                                                          {{"S", 0, sheetWindows}, {"T", 0, stopped}}));
    EXPECT_EQ(numbersOf(document->GetSheet(0)),
              (std::vector<uint16_t>{kXLSRecordBOF, kXLSRecordWindow2, kXLSRecordSelection, kRecordA,
                                     kXLSRecordSelection, kXLSRecordEOF}));
    EXPECT_EQ(numbersOf(document->GetSheet(1)),
              (std::vector<uint16_t>{kXLSRecordBOF, kXLSRecordWindow2, kRecordA, kXLSRecordSelection, kXLSRecordEOF}));
    // Three Window1 records become one, which moves the Font from index 4 to index 2. The font
    // lookup has to work with the new positions, not with those seen while reading.
    EXPECT_EQ(document->GetGlobalSubstream()->GetNumRecords(kXLSRecordWindow1), 1u);
    ASSERT_NE(document->GetFontRecord(0), nullptr);
    EXPECT_EQ(document->GetFontRecord(0)->dyHeight, 200);
}

// --- formats and fonts -------------------------------------------------------------------------

TEST(XLSGlobalFormats, RunsOfFontsAndXFs) {
    Bytes globals;
    // Heights 100 to 600 mark the six fonts by their place in the run.
    for (uint16_t height : {100, 200, 300, 400, 500, 600})
        globals = globals + records({{kXLSRecordFont, fontBody(height)}});
    // The second XF is cut short: kept as bytes, it stands in the run as no format.
    globals = globals + records({{kXLSRecordXF, xfBody(0)}, {kXLSRecordXF, Bytes(10, 0)}, {kXLSRecordXF, xfBody(2)}});
    Ref<XLSDocument> document = readStream(workbookStream(globals, {worksheet("S", kWindowShown)}));

    struct FontCase {
        uint32_t index;
        int height;  // 0: none
    };
    // Font numbering leaves out 4: the fifth font in the run is number 5 and the sixth is number
    // 6, so a number above 4 means the place one lower. Asking for 4 still gives the fifth font,
    // 500, and 7 lies past the sixth.
    for (const FontCase& c : {FontCase{0, 100}, {3, 400}, {4, 500}, {5, 500}, {6, 600}, {7, 0}}) {
        SCOPED_TRACE("font " + std::to_string(c.index));
        Font* font = document->GetFontRecord(c.index);
        EXPECT_EQ(font ? font->dyHeight : 0, c.height);
    }
    // The search answers with the number that a cell format would store, so the fifth font is 5
    // and not 4. Below the gap, number and place are the same.
    EXPECT_EQ(document->FindMatchingFontRecord(document->GetFontRecord(5)), 5u);
    EXPECT_EQ(document->FindMatchingFontRecord(document->GetFontRecord(3)), 3u);
    Ref<Font> other = make<Font>();
    other->Copy(document->GetFontRecord(0));
    other->dyHeight = 700;
    // A copy that differs in height alone matches none of the fonts, and 0xFFFF is the answer for
    // that.
    EXPECT_EQ(document->FindMatchingFontRecord(other.get()), 0xFFFFu);

    BIFF::XF* firstXF = document->GetXFRecord(0);
    ASSERT_NE(firstXF, nullptr);
    // The cut record has no format object but still takes up a number. If it were skipped, the
    // third format would become 1 and cell records that name it by number would point at the wrong
    // one.
    EXPECT_EQ(document->GetXFRecord(1), nullptr);
    BIFF::XF* thirdXF = document->GetXFRecord(2);
    ASSERT_NE(thirdXF, nullptr);
    EXPECT_EQ(document->GetXFRecord(3), nullptr);
    EXPECT_EQ(document->FindMatchingXFRecord(thirdXF), 2u);

    // No record lies between the runs: the new font pushes the XF run down one place.
    EXPECT_EQ(document->InsertFontRecord(other), 7u);
    // The document holds the very object that was passed in, not a copy, so later changes to it
    // would show in the document.
    EXPECT_EQ(document->GetFontRecord(7), other.get());
    // The font run grew by one record, so a start of the XF run remembered from before the
    // insertion would now be one too low.
    EXPECT_EQ(document->GetXFRecord(0), firstXF);
    Ref<BIFF::XF> added = make<BIFF::XF>();
    added->Copy(thirdXF);
    EXPECT_EQ(document->InsertXFRecord(added), 3u);
    EXPECT_EQ(document->GetXFRecord(3), added.get());

    const auto list = xlstest::Records(writtenStream(document.get()));
    std::vector<uint16_t> numbers;
    for (const xlstest::Record& r : list) numbers.push_back(r.type);
    // Seven fonts and then four formats, the cut one included, follow the BOF at index 0. They
    // fill indexes 1 to 11, hence the range from begin + 1 up to begin + 12.
    std::vector<uint16_t> expected(7, kXLSRecordFont);
    expected.resize(11, kXLSRecordXF);
    EXPECT_EQ(std::vector<uint16_t>(numbers.begin() + 1, numbers.begin() + 12), expected);
}

// --- shared strings -----------------------------------------------------------------------------

// A workbook whose globals hold the given SST body and Continue bodies, then an EXTSST.
Ref<XLSDocument> documentWithStrings(const Bytes& sst, const std::vector<Bytes>& continues = {}) {
    // The order in the list matters, as Continue records extend the record directly before them.
    // The EXTSST holds just its bucket size of 8 and no entries, and a worksheet is added because
    // a workbook needs a sheet directory to be read.
    std::vector<std::pair<uint16_t, Bytes>> list{{kXLSRecordSST, sst}};
    for (const Bytes& piece : continues) list.emplace_back(kXLSRecordContinue, piece);
    list.emplace_back(kXLSRecordExtSST, word(8));
    return readStream(workbookStream(records(list), {worksheet("S", kWindowShown)}));
}

// Copies the text, so the result outlives the string and the document it came from; a null string
// gives a visible marker.
std::u16string textOf(const Ref<String>& string) { return string ? std::u16string(string->view()) : u"(none)"; }

TEST(XLSSharedStrings, ContinueRecordsAreJoinedInEitherWidth) {
    struct Case {
        const char* name;
        Bytes sst;
        std::vector<Bytes> continues;
        std::vector<std::u16string> expected;
    };
    // A short entry that follows the split string in each case. It comes out as "xy" just when the
    // reader has consumed the right number of bytes before it.
    const Bytes second = word(2) + Bytes{0, 'x', 'y'};
    // A Continue that resumes inside a string's characters starts with a fresh width byte, 0 for
    // 8-bit and 1 for 16-bit; a cut anywhere else has none. In the first case 10 characters are
    // announced, 4 stand in the SST and 6 follow as 16-bit, one of them too large for 8 bits. In
    // the case cut inside the count, the bytes 3 and 0 on either side of the cut form the count 3.
    const Case cases[] = {
        {"8-bit, going on in 16-bit",
         sstBody(2, 2, word(10) + Bytes{0, 'a', 'b', 'c', 'd'}),
         {Bytes{1} + word('e') + word('f') + word(0x0100) + word('g') + word('h') + word('i') + second},
         {u"abcdef\u0100ghi", u"xy"}},
        {"16-bit, going on in 8-bit",
         sstBody(2, 2, word(4) + Bytes{1} + word(0x0101) + word('B')),
         {Bytes{0, 'c', 'd'} + second},
         {u"\u0101Bcd", u"xy"}},
        {"the same width",
         sstBody(2, 2, word(4) + Bytes{0, 'a', 'b'}),
         {Bytes{0, 'c', 'd'} + second},
         {u"abcd", u"xy"}},
        {"over three records, 8-bit then 16-bit twice",
         sstBody(2, 2, word(5) + Bytes{0, 'a'}),
         {Bytes{1} + word(0x0100) + word('c'), Bytes{1} + word('d') + word('e') + second},
         {u"a\u0100cde", u"xy"}},
        {"cut inside the formatting runs: no width byte",
         sstBody(2, 2, word(2) + Bytes{0x08} + word(1) + Bytes{'a', 'b', 0, 0}),
         {Bytes{1, 0} + second},
         {u"ab", u"xy"}},
        {"cut inside the character count",
         sstBody(2, 2, word(2) + Bytes{0, 'a', 'b', 3}),
         {Bytes{0, 0, 'x', 'y', 'z'}},
         {u"ab", u"xyz"}},
        {"cut between entries", sstBody(2, 2, word(2) + Bytes{0, 'a', 'b'}), {second}, {u"ab", u"xy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<XLSDocument> document = documentWithStrings(c.sst, c.continues);
        ASSERT_EQ(document->GetNumSSTStrings(), c.expected.size());
        for (uint32_t i = 0; i < c.expected.size(); ++i) EXPECT_EQ(textOf(document->GetSSTString(i)), c.expected[i]);
        EXPECT_EQ(document->GetSSTString(uint32_t(c.expected.size())), nullptr);
        // Written back and read again, the same strings.
        Ref<XLSDocument> again = readStream(writtenStream(document.get()));
        // The writer may choose other widths and other cuts than the input had, so the strings are
        // compared and not the bytes.
        for (uint32_t i = 0; i < c.expected.size(); ++i) EXPECT_EQ(textOf(again->GetSSTString(i)), c.expected[i]);
    }
}

TEST(XLSSharedStrings, ALongStringIsSplitInsideItsCharacters) {
    Ref<XLSDocument> document = documentWithStrings(sstBody(0, 0));
    const std::u16string text(10000, u'a');
    // The table starts out empty, so the first string added gets index 0.
    EXPECT_EQ(document->AddSSTString(String::literal(text.c_str()).get()), 0u);
    const Bytes written = writtenStream(document.get());
    const auto list = xlstest::Records(written);
    size_t at = 0;
    while (at < list.size() && list[at].type != kXLSRecordSST) ++at;
    // The three records from the SST on are read by index below, so all of them must exist before
    // the checks go on.
    ASSERT_LT(at + 2, list.size());
    // The counts take 8 bytes and the head 3, so 8 + 3 + 8,212 gives 8,223. That leaves 10,000 -
    // 8,212 = 1,788 characters, and with the width byte in front the Continue holds 1,789 bytes.
    EXPECT_EQ(list[at].data.size(), 8223u);  // the counts, the string's head and 8,212 characters
    EXPECT_EQ(list[at + 1].type, kXLSRecordContinue);
    EXPECT_EQ(list[at + 1].data.size(), 1789u);
    EXPECT_EQ(list[at + 1].data[0], 0);  // the width of the rest
    EXPECT_EQ(list[at + 2].type, kXLSRecordExtSST);
    EXPECT_EQ(xlstest::CheckStream(written), std::vector<std::string>());
    // The document read here is a temporary that lasts until the end of this statement; textOf has
    // copied the characters by then.
    EXPECT_EQ(textOf(readStream(written)->GetSSTString(0)), text);
}

TEST(XLSSharedStrings, TheIndexNamesEveryBucketsFirstString) {
    struct Case {
        uint32_t strings;
        uint16_t bucket;
        size_t entries;
    };
    // The number of strings in a bucket grows with the table: 1000 strings at 8 give 125 entries,
    // and 2000 at 16 give 125 again. A partly filled bucket counts as one, so 3 strings need one
    // entry, and an empty table has none.
    for (const Case& c : {Case{1000, 8, 125}, {2000, 16, 125}, {3, 8, 1}, {0, 8, 0}}) {
        SCOPED_TRACE(std::to_string(c.strings) + " strings");
        Ref<XLSDocument> document = documentWithStrings(sstBody(0, 0));
        std::vector<std::u16string> added;
        for (uint32_t i = 0; i < c.strings; ++i) {
            // Wide strings now and then, so that records hold both widths.
            std::u16string text = i % 7 ? u"string " : u"\u0100 wide string ";
            // Lengths that change from string to string make the record ends fall at different
            // places inside the entries, and the number at the end keeps the texts distinct, so
            // string i is expected at index i.
            text += std::u16string(i % 50, u'x');
            for (char digit : std::to_string(i)) text += char16_t(digit);
            added.push_back(text);
            ASSERT_EQ(document->AddSSTString(String::literal(added.back().c_str()).get()), i);
        }
        const Bytes written = writtenStream(document.get());
        const auto list = xlstest::Records(written);
        const xlstest::Record* index = firstRecord(list, kXLSRecordExtSST);
        ASSERT_NE(index, nullptr);
        EXPECT_EQ(xlstest::Word(index->data, 0), c.bucket);
        // The body is the two-byte bucket size followed by eight bytes for each entry.
        EXPECT_EQ((index->data.size() - 2) / 8, c.entries);
        EXPECT_EQ(xlstest::CheckStream(written), std::vector<std::string>());  // each entry where its string is
        std::vector<std::string> problems;
        // The strings are decoded a second time by the test's own reader, so a mistake shared by
        // the document's writer and reader would still show.
        const xlstest::SharedStrings strings = xlstest::ReadSharedStrings(list, &problems);
        EXPECT_EQ(strings.strings, added);
        EXPECT_EQ(strings.total, c.strings);
    }
}

TEST(XLSSharedStrings, EntriesLongerThan65535BytesKeepTheOffsetsAfterThem) {
    Ref<XLSDocument> document = documentWithStrings(sstBody(1, 1, word(1) + Bytes{0, 'z'}));
    // 32,767 characters of two bytes are 65,534, and the head adds 3. Kept in 16 bits, that length
    // would wrap round to 1.
    const std::u16string wide(32767, u'\u0101');  // 65,537 bytes with its head
    EXPECT_EQ(document->AddSSTString(String::literal(wide.c_str()).get()), 1u);
    EXPECT_EQ(document->AddSSTString(String::literal(u"after").get()), 2u);
    // The argument is a byte offset into the joined table: 8 bytes of counts and 4 for the entry
    // "z" put the wide string at 12.
    EXPECT_EQ(document->GetGlobalSubstream()->GetSSTEntryLength(12), 65537u);
    Ref<XLSDocument> again = readStream(writtenStream(document.get()));
    ASSERT_EQ(again->GetNumSSTStrings(), 3u);
    EXPECT_EQ(textOf(again->GetSSTString(0)), u"z");
    EXPECT_EQ(textOf(again->GetSSTString(1)), wide);
    // This entry starts at 12 + 65,537 = 65,549, so it is found just when neither the length nor
    // the offset has been cut to 16 bits.
    EXPECT_EQ(textOf(again->GetSSTString(2)), u"after");
}

TEST(XLSSharedStrings, CountsBeyondTheEntriesPresent) {
    // A count of four thousand million and one entry: the table holds the one, and a new string
    // comes right after it with counts that say so.
    Ref<XLSDocument> document = documentWithStrings(sstBody(0xFFFFFFFF, 0xFFFFFFFF, word(1) + Bytes{0, 'q'}));
    // The number of strings has to follow from the entries that can be parsed. Trusting the count
    // would mean reading far past the end of the body or reserving room for billions of strings.
    EXPECT_EQ(textOf(document->GetSSTString(0)), u"q");
    EXPECT_EQ(document->GetSSTString(1), nullptr);
    EXPECT_EQ(document->AddSSTString(String::literal(u"new").get()), 1u);
    // One entry that was present and one added: the claimed count plays no further part.
    EXPECT_EQ(document->GetNumSSTStrings(), 2u);
    Ref<XLSDocument> again = readStream(writtenStream(document.get()));
    EXPECT_EQ(textOf(again->GetSSTString(1)), u"new");
}

TEST(XLSSharedStrings, ATableWithoutAnIndexIsWrittenBackWithoutOne) {
    // The record behind the SST is of an unrelated kind, where a workbook with an index would have
    // its EXTSST.
    const Bytes globals = records({{kXLSRecordSST, sstBody(1, 1, word(2) + Bytes{0, 'h', 'i'})}, {kRecordA, {7}}});
    const Bytes stream = workbookStream(globals, {worksheet("S", kWindowShown)});
    Ref<XLSDocument> document = readStream(stream);
    EXPECT_EQ(textOf(document->GetSSTString(0)), u"hi");
    // Equal bytes show both that no index was added and that an unchanged table is written as it
    // was read.
    EXPECT_EQ(writtenStream(document.get()), stream);
}

// --- whole files --------------------------------------------------------------------------------

TEST(XLSDocumentFile, SheetKinds) {
    // The entry type and the BOF are those of a worksheet, so the WsBool record is what makes this
    // a dialog sheet. The kind can therefore not be settled before the sheet's records are read.
    const Bytes dialog = records({{kXLSRecordWsBool, word(0x0011)}, {kXLSRecordWindow2, window2Body(0)}});
    // A chart sheet's Window2 has 10 bytes, where a worksheet's has 18.
    const Bytes chart = records({{kXLSRecordWindow2, Bytes(10, 0)}});
    Ref<XLSDocument> document = make<XLSDocument>();
    ASSERT_TRUE(readsFromCompoundFile(
        document.get(), compoundFileOf(workbookStream(
                            {}, {worksheet("W", kWindowShown), {"D", 0, dialog}, {"C", 2, chart}, {"M", 1, {}}}))));
    ASSERT_EQ(document->GetNumSheets(), 4u);
    EXPECT_EQ(document->GetSheet(0)->GetSheetType(), XLSSheet::kWorksheet);
    EXPECT_NE(dynamic_cast<XLSWorksheet*>(document->GetSheet(0)), nullptr);
    EXPECT_EQ(document->GetSheet(1)->GetSheetType(), XLSSheet::kDialogSheet);
    EXPECT_NE(dynamic_cast<XLSDialogSheet*>(document->GetSheet(1)), nullptr);
    // BOF, WsBool, Window2 and EOF: nothing read before the sheet was recognised as a dialog may
    // be lost.
    EXPECT_EQ(document->GetSheet(1)->GetNumRecords(), 4u);  // the worksheet's records
    EXPECT_EQ(document->GetSheet(2)->GetSheetType(), XLSSheet::kChartSheet);
    EXPECT_EQ(document->GetSheet(3)->GetSheetType(), XLSSheet::kMacroSheet);

    Ref<XLSDocument> onlyChart = make<XLSDocument>();
    // Covers two things at once: the other stream name that is accepted, and a workbook with no
    // worksheet in it.
    ASSERT_TRUE(readsFromCompoundFile(onlyChart.get(), compoundFileOf(workbookStream({}, {{"C", 2, chart}}), u"Book")));
    ASSERT_EQ(onlyChart->GetNumSheets(), 1u);
    EXPECT_NE(dynamic_cast<XLSChartSheet*>(onlyChart->GetSheet(0)), nullptr);
}

TEST(XLSDocumentFile, WorkbooksThatDoNotRead) {
    // One valid workbook is the base for most cases, so each differs from it in a single respect.
    // It is read successfully at the end, which shows that the changes cause the failures.
    const Bytes good = workbookStream({}, {worksheet("S", kWindowShown)});
    auto withPosition = [&](uint32_t position) {
        Bytes b = good;
        // This holds because nothing stands between the BOF, 4 bytes of header and 16 of body, and
        // the first directory entry. With records in front of the directory the place would be
        // different.
        const size_t at = 20 + 4;  // the globals' BOF, then the directory entry's header
        for (int k = 0; k < 4; ++k) b[at + k] = uint8_t(position >> (8 * k));
        return b;
    };
    BiffStream notBOF;
    notBOF.Rec(kRecordA, {1}).Eof();
    struct Case {
        const char* name;
        Bytes stream;
    };
    // The stream's last four bytes are the sheet's EOF, so size - 4 points at a real record of the
    // wrong kind. Position 0 is a real BOF, but that of the globals. 0xFFFFFFF0 is near the top of
    // the 32-bit range, where adding a length could wrap round. Cutting 10 bytes removes that EOF
    // and 6 bytes of the Window2 body.
    const Case cases[] = {
        {"a module sheet", workbookStream({}, {{"Module", 6, {}}})},
        {"no sheet directory", BiffStream().Bof(kXLSSubstreamGlobals).Eof().bytes},
        {"a sheet past the stream", withPosition(uint32_t(good.size()))},
        {"a sheet far past the stream", withPosition(0xFFFFFFF0)},
        {"a sheet on no BOF", withPosition(uint32_t(good.size()) - 4)},
        {"a sheet inside the globals", withPosition(0)},
        {"a protected workbook", workbookStream(records({{kXLSRecordFilePass, Bytes(54, 0)}}), {worksheet("S", 0)})},
        {"globals led by another record", notBOF.bytes},
        {"cut inside a record", Bytes(good.begin(), good.end() - 10)},
        {"an empty stream", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<XLSDocument> document = make<XLSDocument>();
        EXPECT_FALSE(readsFromCompoundFile(document.get(), compoundFileOf(c.stream)));
        // A failed read must not leave a half-built workbook, even where the globals were read
        // before the fault was met.
        EXPECT_EQ(document->GetNumSheets(), 0u);
    }
    Ref<XLSDocument> document = make<XLSDocument>();
    EXPECT_TRUE(readsFromCompoundFile(document.get(), compoundFileOf(good)));
    EXPECT_FALSE(readsFromCompoundFile(make<XLSDocument>().get(), compoundFileOf(good, u"Other")));
    EXPECT_FALSE(readsFromCompoundFile(make<XLSDocument>().get(), good));  // no compound file around it
}

// The document written as a compound file reads back with that workbook stream.
void expectFileHoldsStream(XLSDocument* document, const Bytes& stream) {
    // Compares the workbook stream after a full round trip and not the file's own bytes, since the
    // container around it may be laid out differently.
    MemoryOutputStream out;
    ErrorOb error;
    ASSERT_TRUE(document->WriteToStream(&out, &error));
    Ref<XLSDocument> again = make<XLSDocument>();
    ASSERT_TRUE(readsFromCompoundFile(again.get(), testing::WrittenBytes(out)));
    EXPECT_EQ(writtenStream(again.get()), stream);
}

TEST(XLSDocumentFile, WritingTheFile) {
    const Bytes stream = workbookStream({}, {worksheet("S", kWindowShown)});
    {
        SCOPED_TRACE("read from a compound file: written back into it");
        Ref<XLSDocument> document = make<XLSDocument>();
        ASSERT_TRUE(readsFromCompoundFile(document.get(), compoundFileOf(stream)));
        // The successful write comes first, so the refusal below is down to the output and not to
        // the document.
        expectFileHoldsStream(document.get(), stream);
        // An output that refuses the kept file gets no second file after the part it took.
        testing::FailingOutputStream failing;
        ErrorOb error;
        EXPECT_FALSE(document->WriteToStream(&failing, &error));
    }
    {
        SCOPED_TRACE("read from the stream alone: a new file with one stream");
        // The compound file layer is bypassed here, so the document has no file to write back into
        // and has to make one.
        Ref<XLSDocument> document = readStream(stream);
        expectFileHoldsStream(document.get(), stream);
    }
    {
        SCOPED_TRACE("never read: nothing to write");
        Ref<XLSDocument> document = make<XLSDocument>();
        MemoryOutputStream out;
        ErrorOb error;
        // Without a successful read there is no workbook, and the write reports that instead of
        // producing an empty file.
        EXPECT_FALSE(document->WriteToStream(&out, &error));
        EXPECT_TRUE(XLSDocument::Test());
    }
}

}  // namespace
}  // namespace tsr
