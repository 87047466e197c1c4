// The walks that write a rich-text body as a new DOC main text: the text and its marks, the
// character runs, the paragraph runs with table-row ends and shading, and the field plex. Every
// case also checks the invariants all walks must share: the runs cover the text without gaps, each
// paragraph run ends on a mark, special characters (and only they) lie under sprmCFSpec, and every
// plex CP lands on the field mark it names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocFieldRecords.h"
#include "engine/formats/doc/DocHelper1.h"
#include "engine/formats/doc/DocHelper1_WriterPasses.h"
#include "engine/formats/doc/DocHelper_Properties.h"
#include "engine/formats/doc/DocOperands.h"
#include "engine/formats/doc/PAP.h"
#include "engine/formats/doc/PropertyRuns.h"
#include "engine/formats/doc/SPRM.h"
#include "engine/formats/doc/Spa.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentObject1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/InlineItem.h"
#include "engine/richtext/model/LineSpacing.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/Note1.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphObject.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/model/Tsr_Field.h"
#include "tests/support/richtext/TreeBuilders.h"

namespace tsr {
namespace {

namespace rt = tsr::testing::richtext;

// The top three bits of an opcode give its operand's size and so decide which getter fits it.
// 0x0855 has 0 there and 0x2A3E has 1, both one byte for GetPropertyByte; 0x4A43 has 2, two bytes
// for GetPropertyWORD; 0x6870 has 3, four bytes for GetPropertyDWORD; 0xCA71 has 6, an operand
// that carries its own length and goes through readPassOperand.
constexpr uint16_t kPassCFSpec = 0x0855;
constexpr uint16_t kPassCFBold = 0x0835;
constexpr uint16_t kPassCFItalic = 0x0836;
constexpr uint16_t kPassCKul = 0x2A3E;
constexpr uint16_t kPassCIco = 0x2A42;
constexpr uint16_t kPassCCv = 0x6870;
constexpr uint16_t kPassCHighlight = 0x2A0C;
constexpr uint16_t kPassCShd = 0xCA71;
constexpr uint16_t kPassCHps = 0x4A43;
constexpr uint16_t kPassCHpsBi = 0x4A61;
constexpr uint16_t kPassCFtc0 = 0x4A4F;
constexpr uint16_t kPassCFtc2 = 0x4A51;
constexpr uint16_t kPassCPicLocation = 0x6A03;
constexpr uint16_t kPassTSetShdTable = 0xD660;

// Everything the passes make for one model document, run in the conversion's order.
struct WriterPassOutput {
    // Receives the font table, the field plex and the drawing anchors. The runs stay outside it,
    // in chpxs and papxs, because the iterators are handed those arrays directly.
    Ref<DOCDocument> doc = make<DOCDocument>();
    std::u16string text;
    bool unicode = false;
    Ref<MutableArray> chpxs = MutableArray::create();
    Ref<MutableArray> papxs = MutableArray::create();
    uint32_t fieldCount = 0;

    // Bytes per character. Run bounds are byte positions and plex entries are character positions,
    // so this factor is needed whenever the two are compared.
    uint32_t width() const { return unicode ? 2 : 1; }
    // Takes the run's place in the array; chpxAt takes a character position instead. Both hand out
    // borrowed pointers that stay good while this output holds the arrays.
    CHPX* chpx(uint32_t i) const { return static_cast<CHPX*>(chpxs->objectAtIndex(i)); }
    PAPX* papx(uint32_t i) const { return static_cast<PAPX*>(papxs->objectAtIndex(i)); }
    // The run covering the character at cp.
    PX* runAt(const Array* runs, uint32_t cp) const {
        // The text is laid out from byte 2048, so character 6 lies at 2054 in 8-bit text and at
        // 2060 in 16-bit text.
        const uint32_t fc = 2048 + cp * width();
        for (const Ref<Object>& run : runs->objects()) {
            auto* px = static_cast<PX*>(run.get());
            // The upper bound is exclusive: with runs 2048-2051 and 2051-2054, character 3 of
            // 8-bit text is at 2051 and belongs to the second.
            if (px->m_fcMin <= fc && fc < px->m_fcMax) return px;
        }
        return nullptr;
    }
    CHPX* chpxAt(uint32_t cp) const { return static_cast<CHPX*>(runAt(chpxs.get(), cp)); }
    PAPX* papxAt(uint32_t cp) const { return static_cast<PAPX*>(runAt(papxs.get(), cp)); }
};

// Runs the passes in an order they depend on: data stream, length, copy, character runs, paragraph
// runs, field count, field plex. Failures are EXPECTs, so the output is returned even when a pass
// fails and the caller's own checks still run.
WriterPassOutput runWriterPasses(Document1* document, bool withFonts = false) {
    WriterPassOutput out;
    DocumentContent* content = document->GetDocumentContent();
    // The caller has just built or edited the tree, so cached values are dropped before the first
    // walk reads it.
    content->ClearCache();
    // The order fixes the indices the tests compare with: Times New Roman 0, Symbol 1, Arial 2. A
    // font added by the character walk then gets 3.
    if (withFonts) {
        out.doc->AddFontTableEntry_TimesNewRoman();
        out.doc->AddFontTableEntry_Symbol();
        out.doc->AddFontTableEntry_Arial();
    }
    MemoryOutputStream data;
    // Has to come before the character walk: a picture's run carries the position of its record in
    // this stream, and the walk is not given the stream itself. The stream is dropped on return,
    // so tests can check positions but not the records.
    EXPECT_TRUE(DocHelper1::SetupDataStream(document, &data));

    Ref<TextLengthDocumentIterator1> length = TextLengthDocumentIterator1::init();
    EXPECT_TRUE(content->Iterate(length.get()));
    // The length walk settles the width for the whole text. The later walks must be given the same
    // answer, or their byte positions would not match the copied text.
    out.unicode = length->m_bUnicode;
    const uint32_t w = out.width();
    // One character more than the text needs, filled with 0xEE as a guard. For seven 8-bit
    // characters the buffer has 8 bytes and the copy is told of 7, so a changed last byte shows an
    // overrun.
    std::vector<uint8_t> buffer((length->m_ulTextLength + 1) * w, 0xEE);
    Ref<TextCopyDocumentIterator1> copy =
        TextCopyDocumentIterator1::init(out.unicode, buffer.data(), uint32_t(buffer.size() - w));
    EXPECT_TRUE(content->Iterate(copy.get()));
    // The copy's offset counts bytes while the length counts characters, hence the factor.
    EXPECT_EQ(copy->m_ulOffset, length->m_ulTextLength * w) << "the copy wrote what the length pass counted";
    for (uint32_t i = 0; i < length->m_ulTextLength; ++i) {
        // 16-bit characters are stored low byte first: the bytes 2D 4E give U+4E2D.
        out.text += char16_t(w == 2 ? buffer[2 * i] | (buffer[2 * i + 1] << 8) : buffer[i]);
    }
    EXPECT_EQ(buffer[length->m_ulTextLength * w], 0xEE) << "nothing written past the buffer it was given";
    // The text stays in the local buffer, so the document is told its length and width by hand,
    // before the passes that take the document as an argument.
    out.doc->m_cpFullTextLength = length->m_ulTextLength;
    out.doc->m_bUnicodeText = out.unicode;

    // The walk gets the font table to turn names into indices, and it may add an entry for a name
    // the table lacks, so the table can be longer afterwards.
    Ref<CHPXDocumentIterator1> characters =
        CHPXDocumentIterator1::init(out.doc.get(), out.chpxs.get(), 2048, out.unicode, out.doc->m_pFontTable.get());
    EXPECT_TRUE(content->Iterate(characters.get()));
    EXPECT_EQ(characters->m_cp, length->m_ulTextLength);
    Ref<PAPXDocumentIterator1> paragraphs = PAPXDocumentIterator1::init(out.papxs.get(), 2048, out.unicode);
    EXPECT_TRUE(content->Iterate(paragraphs.get()));
    // Counts fields inside other fields too. The count is kept apart from the plex so that
    // expectWriterPassesAgree can hold one against the other.
    Ref<FieldCountDocumentIterator1> fields = FieldCountDocumentIterator1::init();
    EXPECT_TRUE(content->Iterate(fields.get()));
    out.fieldCount = fields->m_uiFieldCount;
    DocHelper1::SetupFieldInfo(out.doc.get(), document);
    return out;
}

// The run's operand of opCode decoded by the reader's own operand class; none when the run has
// no such property or the operand does not read.
template <class Operand>
Ref<Operand> readPassOperand(const PX* run, uint16_t opCode) {
    uint8_t* bytes = nullptr;
    uint16_t size = 0;
    // On success the bytes are a heap block that belongs to the caller, so each successful call is
    // paired with a free.
    if (!DocHelper::GetPropertyData(run, opCode, &bytes, &size)) return nullptr;
    auto operand = make<Operand>();
    // The outcome is kept in a variable so that the block is freed whether or not the operand
    // could be read.
    const bool read = operand->Read(bytes, size);
    std::free(bytes);
    return read ? operand : nullptr;
}

// 1 stands for an inline picture, 2 for a note reference, 5 for an annotation reference, 8 for a
// drawn object and 0x13 to 0x15 for a field's begin, separator and end. Paragraph marks (0x0D),
// cell marks (0x07) and breaks (0x0C, 0x0E) are ordinary characters here.
bool isPassSpecialCharacter(char16_t c) { return c == 1 || c == 2 || c == 5 || c == 8 || (c >= 0x13 && c <= 0x15); }

// What every conversion must hold, whatever the document.
void expectWriterPassesAgree(const WriterPassOutput& out) {
    // For "ab\rcd\r" in 8-bit text this is 2048 + 6 = 2054.
    const uint32_t end = 2048 + uint32_t(out.text.size()) * out.width();
    for (const Array* runs : {static_cast<const Array*>(out.chpxs.get()), static_cast<const Array*>(out.papxs.get())}) {
        // Each run must begin where the one before it ended. An empty array fails as well: fc
        // would stay at 2048, short of the end.
        uint32_t fc = 2048;
        for (const Ref<Object>& run : runs->objects()) {
            auto* px = static_cast<PX*>(run.get());
            EXPECT_EQ(px->m_fcMin, fc) << "runs follow one another without gaps";
            EXPECT_GT(px->m_fcMax, px->m_fcMin) << "no empty run";
            fc = px->m_fcMax;
        }
        EXPECT_EQ(fc, end) << "the runs end where the text ends";
    }
    for (const Ref<Object>& run : out.papxs->objects()) {
        // The upper bound is exclusive, so the last character is one before it: a run 2048-2051 of
        // 8-bit text ends on character 2. The bound check that follows guards the index into the
        // text.
        const uint32_t last = (static_cast<PX*>(run.get())->m_fcMax - 2048) / out.width() - 1;
        ASSERT_LT(last, out.text.size());
        const char16_t mark = out.text[last];
        EXPECT_TRUE(mark == 0x0D || mark == 0x07) << "paragraph run ends on character " << int(mark);
    }
    for (uint32_t cp = 0; cp < out.text.size(); ++cp) {
        CHPX* run = out.chpxAt(cp);
        ASSERT_NE(run, nullptr);
        uint8_t special = 0;
        // A run without the property and a run with it set to 0 both count as unmarked. The
        // comparison works both ways: a special character without the property fails, and so does
        // a plain one with it.
        const bool marked = DocHelper::GetPropertyByte(run, kPassCFSpec, &special) && special == 1;
        EXPECT_EQ(marked, isPassSpecialCharacter(out.text[cp])) << "character " << int(out.text[cp]) << " at " << cp;
        if (marked) {
            // The separator and end of a field without a result stand side by side, and even they
            // need two runs.
            EXPECT_EQ(run->m_fcMax - run->m_fcMin, out.width()) << "a special character has a run of its own";
        }
    }
    PLC_FLD* plex = out.doc->m_pPlcffldMom.get();
    // Begin, separator and end for each field. A field without a result still writes its
    // separator, so the factor holds for it as well.
    ASSERT_EQ(plex->GetElementCount(), 3 * out.fieldCount);
    for (uint32_t i = 0; i < plex->GetElementCount(); ++i) {
        auto* entry = static_cast<FLD*>(plex->m_pElements->objectAtIndex(i));
        ASSERT_LT(plex->m_pCPs[i], out.text.size());
        // The entry names the mark it stands for, so a plex shifted by one character is caught
        // even when its count is right.
        EXPECT_EQ(out.text[plex->m_pCPs[i]], entry->fldch_) << "plex entry " << i;
    }
    // A plex of n entries has n + 1 positions, so this index is valid even with no entries. The
    // closing position is the text's length.
    EXPECT_EQ(plex->m_pCPs[plex->GetElementCount()], out.text.size());
}

// Control characters come out in decimal, not hex: a field's begin 0x13 reads <19>, a page break
// 0x0C reads <12>. Expected strings in the tests have to be written the same way.
std::string passEscaped(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) {
        if (c == 0x0D) out += "\\r";
        else if (c == 0x07) out += "\\a";
        else if (c < 0x20 || c > 0x7E) out += "<" + std::to_string(int(c)) + ">";
        else out += char(c);
    }
    return out;
}

// One section; each entry a paragraph holding one run of that text (none for an empty string).
struct WriterPassDoc {
    // Must stay declared ahead of section, whose initializer uses it. The document owns the tree;
    // the pointers the helpers return are borrowed and end with it.
    Ref<Document1> document = make<Document1>();
    Section1* section = document->GetDocumentContent()->NewSection(0);

    Paragraph1* paragraph(std::u16string_view text, BaseChildObject1* into = nullptr) {
        // Without a container the paragraph goes into the first section. A cell or a further
        // section can be passed instead.
        auto* container = cast<DocumentObjectContainer1>(into ? into : section);
        // The largest index appends, so paragraphs appear in the text in the order a test adds
        // them.
        Paragraph1* p = container->NewParagraph(0xFFFFFFFFu);
        // An empty string leaves the paragraph without a run, and it then gives the text nothing
        // but its mark.
        if (!text.empty()) rt::appendTextRun(p, text);
        return p;
    }
    // A one-row table of cells holding one paragraph each, appended to the container.
    Table1* table(BaseChildObject1* into, std::vector<std::u16string_view> cells) {
        auto* container = cast<DocumentObjectContainer1>(into ? into : section);
        Table1* t = container->NewTable(0xFFFFFFFFu);
        TableRow1* row = t->NewRow(0);
        for (uint32_t i = 0; i < cells.size(); ++i) {
            TableCell1* cell = row->NewCell(i);
            // A new cell comes with its paragraph.
            Paragraph1* p = cast<Paragraph1>(cell->GetObject(0));
            // Taking the paragraph the cell already has keeps the cell at one paragraph. A second
            // one would add another mark to the text and another paragraph run, and the positions
            // in the tests would shift.
            if (!p) p = cell->NewParagraph(0);
            if (!cells[i].empty()) rt::appendTextRun(p, cells[i]);
        }
        return t;
    }
    // A null instruction or result is left unset, which differs from an empty string: an empty
    // result still creates the field's content, into which another field can be put.
    Tsr_Field* field(Paragraph1* p, int32_t type, const char16_t* instruction, const char16_t* result) {
        Tsr_Field* f = p->NewField();
        f->SetType_(type);
        if (instruction) f->SetInstructionsText_(String::create(std::u16string_view(instruction)).get());
        if (result) f->SetText(String::create(std::u16string_view(result)).get());
        return f;
    }
};

// Pins down the exact character sequence for each structure, because the run and plex tests
// further down state their positions in terms of it.
TEST(DocWriterPasses, TextHoldsTheLeavesAndTheMarksOfEachStructure) {
    struct Case {
        const char* name;
        void (*build)(WriterPassDoc&);
        const char* text;
    };
    const Case cases[] = {
        {"two paragraphs",
         [](WriterPassDoc& d) {
             d.paragraph(u"ab");
             d.paragraph(u"cd");
         },
         "ab\\rcd\\r"},
        {"an empty document's one paragraph", [](WriterPassDoc& d) { d.paragraph(u""); }, "\\r"},
        {"a two-cell row and an empty paragraph",
         [](WriterPassDoc& d) {
             // Each cell ends with 0x07 and the row adds one more: x\a, x\a, \a. The empty
             // paragraph after the table gives the closing \r.
             d.table(nullptr, {u"x", u"x"});
             d.paragraph(u"");
         },
         "x\\ax\\a\\a\\r"},
        {"a nested table writes paragraph marks for its cells and row",
         [](WriterPassDoc& d) {
             Table1* outer = d.table(nullptr, {u"", u"y"});
             // The first GetObject yields the row and the second the cell. The inner table lands
             // after the cell's own empty paragraph, which is why the expected text opens with \r.
             auto* cell = cast<TableCell1>(outer->GetObject(0)->GetObject(0));
             d.table(cell, {u"x", u"x"});
             d.paragraph(u"");
         },
         "\\rx\\rx\\r\\r\\ay\\a\\a\\r"},
        {"three sections",
         [](WriterPassDoc& d) {
             d.paragraph(u"a");
             // The first paragraph went into the section the builder starts with. Sections add no
             // character of their own, so three of them read like three paragraphs of one.
             DocumentContent* content = d.document->GetDocumentContent();
             d.paragraph(u"b", content->NewSection(1));
             d.paragraph(u"c", content->NewSection(2));
         },
         "a\\rb\\rc\\r"},
        {"breaks, and leaves with no record in the new file",
         [](WriterPassDoc& d) {
             Paragraph1* p = d.paragraph(u"a");
             // The two breaks become 0x0C and 0x0E, while the note and the line become a space
             // each. Each leaf so takes up exactly one character, and the positions after it hold
             // in all the walks.
             p->AddObject_(make<PageBreak>().get(), 0xFFFFFFFFu);
             p->AddObject_(make<ColumnBreak>().get(), 0xFFFFFFFFu);
             p->AddObject_(make<FootEndNote>().get(), 0xFFFFFFFFu);
             p->AddObject_(make<Line1>(false).get(), 0xFFFFFFFFu);
         },
         "a<12><14>  \\r"},
        {"a field with a result",
         [](WriterPassDoc& d) {
             Paragraph1* p = d.paragraph(u"ab");
             // The spaces around PAGE belong to the instruction and are copied as they are.
             d.field(p, Tsr_Field::kTypePage, u" PAGE ", u"3");
         },
         "ab<19> PAGE <20>3<21>\\r"},
        {"a field without a result still has its separator",
         [](WriterPassDoc& d) {
             Paragraph1* p = d.paragraph(u"hello");
             // A null result leaves nothing between separator and end, so <20> and <21> are
             // neighbours.
             d.field(p, Tsr_Field::kTypeRef, u"REF abcdef", nullptr);
         },
         "hello<19>REF abcdef<20><21>\\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriterPassDoc d;
        c.build(d);
        WriterPassOutput out = runWriterPasses(d.document.get());
        EXPECT_EQ(passEscaped(out.text), c.text);
        // Breaks, cell marks and field marks all fit in eight bits, so structure alone does not
        // widen the text.
        EXPECT_FALSE(out.unicode);
        expectWriterPassesAgree(out);
    }
}

TEST(DocWriterPasses, TextIsWideWhenACharacterDoesNotSurviveEightBits) {
    struct Case {
        const char16_t* text;
        bool unicode;
    };
    // U+0080 to U+009F would read back through the code page as other characters.
    const Case cases[] = {{u"caf\u00E9", false}, {u"\u00FF", false}, {u"a\u0100", true},
                          {u"\u0085", true},     {u"\u009F", true},  {u"\u2013", true}};
    for (const Case& c : cases) {
        WriterPassDoc d;
        d.paragraph(c.text);
        WriterPassOutput out = runWriterPasses(d.document.get());
        EXPECT_EQ(out.unicode, c.unicode) << passEscaped(c.text);
        EXPECT_EQ(out.text, std::u16string(c.text) + u"\r") << "every character kept whole";
        expectWriterPassesAgree(out);
    }
    // A wide character inside a field's result makes the whole text wide too.
    WriterPassDoc d;
    // The wide character sits in the field's result and not in a run of the paragraph, so the
    // length walk has to look into fields before it settles the width.
    d.field(d.paragraph(u"a"), Tsr_Field::kTypeUnknown, u"X", u"\u4E2D");
    WriterPassOutput out = runWriterPasses(d.document.get());
    EXPECT_TRUE(out.unicode);
    EXPECT_EQ(out.text, u"a\u0013X\u0014\u4E2D\u0015\r");
    expectWriterPassesAgree(out);
}

TEST(DocWriterPasses, AShortTextBufferIsNeverOverrun) {
    WriterPassDoc d;
    d.paragraph(u"abcdef");
    // The copy is told of three bytes; the fourth is a guard that must keep its value.
    uint8_t buffer[4] = {0, 0, 0, 0xEE};
    Ref<TextCopyDocumentIterator1> copy = TextCopyDocumentIterator1::init(false, buffer, 3);
    // This test walks the content itself instead of using runWriterPasses, so it has to clear the
    // cache itself.
    d.document->GetDocumentContent()->ClearCache();
    EXPECT_TRUE(d.document->GetDocumentContent()->Iterate(copy.get()));
    // The offset goes on counting past the limit: "abcdef" and its mark make 7, though three bytes
    // were stored. Comparing the offset with the buffer's size therefore tells that the text was
    // cut short, which the walk's return value does not.
    EXPECT_EQ(copy->m_ulOffset, 7u);
    EXPECT_EQ(std::string(buffer, buffer + 3), "abc");
    EXPECT_EQ(buffer[3], 0xEE);
}

TEST(DocWriterPasses, ParagraphRunsEndOnTheirMarksAndTableParagraphsSayWhereTheyAre) {
    WriterPassDoc d;
    d.paragraph(u"ab");
    d.paragraph(u"cd");
    WriterPassOutput two = runWriterPasses(d.document.get());
    // The text is "ab\rcd\r", so the runs are 2048-2051 and 2051-2054, each with its mark as the
    // last byte.
    ASSERT_EQ(two.papxs->count(), 2u);
    EXPECT_EQ(two.papx(0)->m_fcMin, 2048u);
    EXPECT_EQ(two.papx(0)->m_fcMax, 2051u);
    EXPECT_EQ(two.papx(1)->m_fcMin, 2051u);
    EXPECT_EQ(two.papx(1)->m_fcMax, 2054u) << "the last paragraph takes the final mark";
    // Each paragraph keeps its run for the list pass and later edits.
    auto* first = cast<Paragraph1>(d.section->GetObject(0));
    // Pointer equality: the cookie is the very run in the array and not a copy, so a change made
    // through it shows in the output.
    EXPECT_EQ(first->GetSaveLoadCookie(), two.papx(0));

    WriterPassDoc t;
    t.table(nullptr, {u"x", u"x"});
    t.paragraph(u"");
    WriterPassOutput row = runWriterPasses(t.document.get());
    // The text is x\a x\a \a \r: one run for each cell, one for the row's end and one for the
    // paragraph after the table.
    ASSERT_EQ(row.papxs->count(), 4u);
    for (uint32_t cp : {0u, 2u}) {
        SCOPED_TRACE(cp);
        uint8_t inTable = 0;
        uint32_t level = 0;
        EXPECT_TRUE(DocHelper::GetPropertyByte(row.papxAt(cp), sprmPFInTable, &inTable));
        EXPECT_EQ(inTable, 1);
        EXPECT_TRUE(DocHelper::GetPropertyDWORD(row.papxAt(cp), sprmPItap, &level));
        EXPECT_EQ(level, 1u);
        // Passing null for the value asks whether the property is there at all. A cell of the
        // outermost table needs no such flag, since its 0x07 already says that a cell ends.
        EXPECT_FALSE(DocHelper::GetPropertyByte(row.papxAt(cp), sprmPFInnerTableCell, nullptr));
    }
    PAPX* rowEnd = row.papx(2);
    EXPECT_EQ(rowEnd->m_fcMin, 2052u);
    EXPECT_EQ(rowEnd->m_fcMax, 2053u) << "the row-end run covers the third 0x07 alone";
    uint8_t ttp = 0;
    EXPECT_TRUE(DocHelper::GetPropertyByte(rowEnd, sprmPFTtp, &ttp));
    EXPECT_EQ(ttp, 1);
    EXPECT_FALSE(DocHelper::GetPropertyByte(row.papx(3), sprmPFInTable, nullptr)) << "the paragraph after the table";

    WriterPassDoc n;
    Table1* outer = n.table(nullptr, {u"", u"y"});
    auto* cell = cast<TableCell1>(outer->GetObject(0)->GetObject(0));
    n.table(cell, {u"x", u"x"});
    n.paragraph(u"");
    WriterPassOutput nested = runWriterPasses(n.document.get());
    // \r x \r x \r \r \a y \a \a \r: the outer cell's empty paragraph, two inner cells, the inner
    // row end, then the outer cell's own mark.
    for (uint32_t cp : {2u, 4u}) {
        SCOPED_TRACE(cp);
        uint32_t level = 0;
        uint8_t inner = 0;
        EXPECT_TRUE(DocHelper::GetPropertyDWORD(nested.papxAt(cp), sprmPItap, &level));
        EXPECT_EQ(level, 2u);
        EXPECT_TRUE(DocHelper::GetPropertyByte(nested.papxAt(cp), sprmPFInnerTableCell, &inner));
        EXPECT_EQ(inner, 1);
    }
    uint8_t innerTtp = 0;
    // The \r at position 5 ends the inner row. It looks the same as the cell marks before it and
    // is told apart by this property.
    EXPECT_TRUE(DocHelper::GetPropertyByte(nested.papxAt(5), sprmPFInnerTtp, &innerTtp));
    EXPECT_EQ(innerTtp, 1);
    // The outer cell ends with the nested table: its mark has a run of its own, in the outer table.
    PAPX* cellMark = nested.papxAt(6);
    EXPECT_EQ(cellMark->m_fcMin, 2048u + 6);
    EXPECT_EQ(cellMark->m_fcMax, 2048u + 7);
    uint32_t level = 0;
    EXPECT_TRUE(DocHelper::GetPropertyDWORD(cellMark, sprmPItap, &level));
    EXPECT_EQ(level, 1u);

    // A nested cell of two paragraphs: \r x \r w \r \r \a y \a \a \r. Only the cell's own mark
    // ends the cell; the first paragraph's mark ends a paragraph of it.
    WriterPassDoc m;
    Table1* around = m.table(nullptr, {u"", u"y"});
    Table1* inner = m.table(cast<TableCell1>(around->GetObject(0)->GetObject(0)), {u"x"});
    // Goes into the inner cell that already holds "x", which puts the first paragraph's mark at
    // position 2 and the cell's own mark at 4.
    m.paragraph(u"w", inner->GetObject(0)->GetObject(0));
    m.paragraph(u"");
    WriterPassOutput twoParagraphs = runWriterPasses(m.document.get());
    uint32_t paragraphLevel = 0;
    EXPECT_TRUE(DocHelper::GetPropertyDWORD(twoParagraphs.papxAt(2), sprmPItap, &paragraphLevel));
    EXPECT_EQ(paragraphLevel, 2u);
    // Position 2 is at level 2 like the rest of the cell but must not carry the cell flag, or the
    // reader would see two cells where there is one.
    EXPECT_FALSE(DocHelper::GetPropertyByte(twoParagraphs.papxAt(2), sprmPFInnerTableCell, nullptr));
    EXPECT_TRUE(DocHelper::GetPropertyByte(twoParagraphs.papxAt(4), sprmPFInnerTableCell, nullptr));
    EXPECT_TRUE(DocHelper::GetPropertyByte(twoParagraphs.papxAt(5), sprmPFInnerTtp, nullptr));
    // The invariants are checked last, for all four documents together, including the nested ones
    // with their mixture of \r and 0x07 marks.
    for (WriterPassOutput* out : {&two, &row, &nested, &twoParagraphs}) expectWriterPassesAgree(*out);
}

TEST(DocWriterPasses, CharacterRunsCarryTheFormattingTheFileCanHold) {
    WriterPassDoc d;
    Paragraph1* p = d.paragraph(u"ab");
    rt::appendTextRun(p, u"cd")->GetOrCreateCharacterStyle()->SetBold_(true);
    TextRun* red = rt::appendTextRun(p, u"e");
    // The model keeps colours as RRGGBBAA, so this is opaque red. The file keeps red in the lowest
    // byte, which is why the expected value below is 0x000000FF.
    red->GetOrCreateCharacterStyle()->SetTextColor_(0xFF0000FF);
    red->GetOrCreateCharacterStyle()->SetItalic_(true);
    // Sizes are written in half-points: 11.5 becomes 23.
    red->GetOrCreateCharacterStyle()->SetFontSize_(11.5, 1.0);
    TextRun* odd = rt::appendTextRun(p, u"f");
    odd->GetOrCreateCharacterStyle()->SetTextColor_(0x123456FF);
    odd->GetOrCreateCharacterStyle()->SetUnderline_(true);
    rt::appendTextRun(p, u"g")->GetOrCreateCharacterStyle()->SetTextColor_(0x000000FF);
    rt::appendTextRun(p, u"h")->GetOrCreateCharacterStyle()->SetFontName_(
        String::create(std::u16string_view(u"arial")).get());
    rt::appendTextRun(p, u"i")->GetOrCreateCharacterStyle()->SetFontName_(
        String::create(std::u16string_view(u"No Such Font")).get());
    rt::appendTextRun(p, u"j")->GetOrCreateCharacterStyle()->SetHighlightColor_(0xFFFF00FF);
    rt::appendTextRun(p, u"k")->GetOrCreateCharacterStyle()->SetFontSize_(1e9, 1.0);
    WriterPassOutput out = runWriterPasses(d.document.get(), true);
    expectWriterPassesAgree(out);
    // The positions below follow this string: e is 4, f is 5, k is 10 and the mark is 11.
    ASSERT_EQ(out.text, u"abcdefghijk\r");

    EXPECT_EQ(out.chpxAt(0)->m_fcMax, 2050u) << "ab and cd are runs of their own";
    EXPECT_FALSE(DocHelper::GetPropertyByte(out.chpxAt(0), kPassCFBold, nullptr));
    uint8_t value = 0;
    EXPECT_EQ(out.chpxAt(2)->m_fcMin, 2050u);
    EXPECT_TRUE(DocHelper::GetPropertyByte(out.chpxAt(2), kPassCFBold, &value));
    EXPECT_EQ(value, 1);

    CHPX* e = out.chpxAt(4);
    uint16_t word = 0;
    uint32_t dword = 0;
    EXPECT_TRUE(DocHelper::GetPropertyByte(e, kPassCFItalic, &value));
    EXPECT_TRUE(DocHelper::GetPropertyByte(e, kPassCIco, &value));
    EXPECT_EQ(value, 6) << "red";
    EXPECT_TRUE(DocHelper::GetPropertyDWORD(e, kPassCCv, &dword));
    EXPECT_EQ(dword, 0x000000FFu);
    // The size is stored twice, once for ordinary and once for complex scripts, and the two must
    // agree.
    EXPECT_TRUE(DocHelper::GetPropertyWORD(e, kPassCHps, &word));
    EXPECT_EQ(word, 23);
    EXPECT_TRUE(DocHelper::GetPropertyWORD(e, kPassCHpsBi, &word));
    EXPECT_EQ(word, 23);

    CHPX* f = out.chpxAt(5);
    uint8_t* bytes = nullptr;
    uint16_t size = 0;
    ASSERT_TRUE(DocHelper::GetPropertyData(f, kPassCCv, &bytes, &size));
    // Looks at the raw bytes to settle their order: red, green, blue, then a zero. A value such as
    // pure red could not show green and blue swapped.
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + size), (std::vector<uint8_t>{0x12, 0x34, 0x56, 0x00}));
    std::free(bytes);
    EXPECT_FALSE(DocHelper::GetPropertyByte(f, kPassCIco, nullptr)) << "no index for a colour it cannot name";
    EXPECT_TRUE(DocHelper::GetPropertyByte(f, kPassCKul, &value));
    EXPECT_EQ(value, 1);

    EXPECT_FALSE(DocHelper::GetPropertyDWORD(out.chpxAt(6), kPassCCv, nullptr)) << "black is the default";
    EXPECT_FALSE(DocHelper::GetPropertyByte(out.chpxAt(6), kPassCIco, nullptr));

    EXPECT_TRUE(DocHelper::GetPropertyWORD(out.chpxAt(7), kPassCFtc0, &word));
    EXPECT_EQ(word, 2) << "fonts are found whatever their case";
    EXPECT_TRUE(DocHelper::GetPropertyWORD(out.chpxAt(7), kPassCFtc2, &word));
    EXPECT_EQ(word, 2);
    // A font the table lacks gets an entry of its own, after the three there were: left out, the
    // run read back in the style's font.
    EXPECT_TRUE(DocHelper::GetPropertyWORD(out.chpxAt(8), kPassCFtc0, &word));
    EXPECT_EQ(word, 3);
    EXPECT_EQ(out.doc->m_pFontTable->FindStringEntryNoCase(String::literal(u"No Such Font").get()), 3);

    CHPX* j = out.chpxAt(9);
    EXPECT_TRUE(DocHelper::GetPropertyByte(j, kPassCHighlight, &value));
    // The highlight property holds just a palette index, while the shading beside it keeps the
    // exact colour.
    EXPECT_EQ(value, DocHelper::IcoFromColor(0xFFFF00FF, 0xFFFFFF00));
    Ref<SHDOperand> shading = readPassOperand<SHDOperand>(j, kPassCShd);
    ASSERT_NE(shading, nullptr);
    // Pattern 1 is solid and shows the foreground, so the yellow has to be in cvFore. In the
    // file's byte order it reads 0x0000FFFF.
    EXPECT_EQ(shading->shd->ipat, 1);
    EXPECT_EQ(shading->shd->cvBack, 0x0000FFFFu);
    EXPECT_EQ(shading->shd->cvFore, 0x0000FFFFu);

    EXPECT_TRUE(DocHelper::GetPropertyWORD(out.chpxAt(10), kPassCHps, &word));
    EXPECT_EQ(word, 32767) << "a size past the operand's range is held to it";

    // Each mark has a run of its own without properties.
    EXPECT_EQ(out.chpxAt(11)->m_pSPRMs->count(), 0u);
}

TEST(DocWriterPasses, SpecialCharactersAndOnlyThemLieUnderTheSpecialRunProperty) {
    WriterPassDoc d;
    Paragraph1* p = d.paragraph(u"ab");
    d.document->GetDocumentContent()->ClearCache();
    InlineItem* picture =
        d.document->InsertImage(d.document->GetDocumentContent()->newOffsetPosition(1).get(), rt::smallPicture().get());
    // The picture inserted before counts as one character, so offset 3 lies after a, the picture
    // and b. With the two insertions swapped, the same offsets would mean other places.
    InlineItem* shape =
        d.document->InsertShape(d.document->GetDocumentContent()->newOffsetPosition(3).get(), 1, 0.5, 0.5);
    ASSERT_TRUE(picture && shape);
    d.field(p, Tsr_Field::kTypeHyperlink, u"HYPERLINK x", u"link");
    WriterPassOutput out = runWriterPasses(d.document.get());
    expectWriterPassesAgree(out);
    EXPECT_EQ(passEscaped(out.text), "a<1>b <19>HYPERLINK x<20>link<21>\\r")
        << "a shape that is no picture is a plain character";
    // The expected position is 0, so the variable starts at another value; otherwise a getter that
    // wrote nothing would pass.
    uint32_t location = 0xFFFFFFFF;
    EXPECT_TRUE(DocHelper::GetPropertyDWORD(out.chpxAt(1), kPassCPicLocation, &location));
    EXPECT_EQ(location, 0u) << "the first record of the Data stream";
    // Character 3 is the space that stands for the shape. It has no record in the Data stream and
    // so must not point to one.
    EXPECT_FALSE(DocHelper::GetPropertyDWORD(out.chpxAt(3), kPassCPicLocation, nullptr));
}

TEST(DocWriterPasses, AFloatingPictureIsAnchoredInTheDrawingLayer) {
    WriterPassDoc d;
    d.paragraph(u"abc");
    d.document->GetDocumentContent()->ClearCache();
    // The offsets are in inches: 0.5 is 720 twips, while 40 would be 57600, more than a signed
    // 16-bit edge can hold.
    ObjectAnchor* anchor = d.document->AddFloatingImage(d.document->GetDocumentContent()->newOffsetPosition(2).get(),
                                                        0.5, 40.0, rt::smallPicture().get());
    ASSERT_NE(anchor, nullptr);
    WriterPassOutput out = runWriterPasses(d.document.get());
    expectWriterPassesAgree(out);
    EXPECT_EQ(passEscaped(out.text), "ab<8>c\\r");
    auto* image = cast<TessaryImage>(anchor->GetFloatingItem()->GetGraphic());
    ASSERT_NE(image, nullptr);
    EXPECT_NE(image->m_pShapeContainer, nullptr);
    EXPECT_NE(image->m_pOfficeArtFBSE, nullptr);
    // The anchor is looked up by character position and must be where the text has its 0x08, after
    // "ab".
    Spa* spa = out.doc->FindMainDocumentSpa(2);
    ASSERT_NE(spa, nullptr);
    EXPECT_EQ(spa->rca->left, 720);
    EXPECT_EQ(spa->rca->top, 32767) << "40 inches down is held to the 16-bit extent";
}

TEST(DocWriterPasses, ParagraphPropertiesFromTheParagraphsStyle) {
    struct Case {
        const char* name;
        void (*style)(ParagraphStyle1*);
        // A 0 here or in left means the case does not look at that property; it does not claim
        // that the property is absent.
        uint16_t dyaLine;
        uint16_t fMultLinespace;
        uint8_t jc;
        int16_t left;
    };
    // A multiple is counted in 240ths of a line, so 1.5 gives 360 with the flag set. A fixed
    // height is in twips, so 12 points give 240 with the flag clear. The flag has to be checked
    // with the number, since 240 alone could also mean one single line.
    const Case cases[] = {
        {"one and a half lines",
         [](ParagraphStyle1* s) { s->GetOrCreateLineSpacing()->SetLineSpacingMultiplier_(1.5, 0); }, 360, 1, 0, 0},
        {"twelve points", [](ParagraphStyle1* s) { s->GetOrCreateLineSpacing()->SetLineSpacingPointSize_(12); }, 240, 0,
         0, 0},
        {"a negative height is taken by its size",
         [](ParagraphStyle1* s) { s->GetOrCreateLineSpacing()->SetLineSpacingPointSize_(-12); }, 240, 0, 0, 0},
        {"a huge multiple stays a multiple",
         [](ParagraphStyle1* s) { s->GetOrCreateLineSpacing()->SetLineSpacingMultiplier_(1000, 0); }, 32767, 1, 0, 0},
        {"a huge height", [](ParagraphStyle1* s) { s->GetOrCreateLineSpacing()->SetLineSpacingPointSize_(1e12); },
         32767, 0, 0, 0},
        {"centred", [](ParagraphStyle1* s) { s->SetAlignment_(1); }, 0, 0, 1, 0},
        {"justified", [](ParagraphStyle1* s) { s->SetAlignment_(3); }, 0, 0, 3, 0},
        {"alignment 5 is left", [](ParagraphStyle1* s) { s->SetAlignment_(5); }, 0, 0, 0, 0},
        {"a negative indent", [](ParagraphStyle1* s) { s->GetOrCreateMarginInfo()->SetLeftMargin_(-0.25); }, 0, 0, 0,
         -360},
        {"an indent past the operand", [](ParagraphStyle1* s) { s->GetOrCreateMarginInfo()->SetLeftMargin_(30); }, 0, 0,
         0, 32767},
    };
    // Each case gets a document of its own, so a property set by one case cannot appear in the
    // next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriterPassDoc d;
        Paragraph1* p = d.paragraph(u"a");
        c.style(p->GetOrCreateParagraphStyle());
        WriterPassOutput out = runWriterPasses(d.document.get());
        PAPX* run = out.papx(0);
        EXPECT_EQ(run->m_usISTD, 0);
        uint32_t spacing = 0;
        if (c.dyaLine) {
            ASSERT_TRUE(DocHelper::GetPropertyDWORD(run, sprmPDyaLine, &spacing));
            LSPD lspd;
            lspd.SetValue(spacing);
            EXPECT_EQ(lspd.dyaLine, c.dyaLine);
            EXPECT_EQ(lspd.fMultLinespace, c.fMultLinespace);
        }
        // Starts at a value that is no alignment, so the expected 0 must really have been written.
        // The property is there even for cases that set no alignment.
        uint8_t jc = 0xFF;
        EXPECT_TRUE(DocHelper::GetPropertyByte(run, sprmPJc, &jc));
        EXPECT_EQ(jc, c.jc);
        // Alignment is written under an older opcode as well, and so is the left indent below, so
        // that readers knowing just one of the two still find it.
        EXPECT_TRUE(DocHelper::GetPropertyByte(run, sprmPJc80, &jc));
        EXPECT_EQ(jc, c.jc);
        if (c.left) {
            uint16_t left = 0;
            EXPECT_TRUE(DocHelper::GetPropertyWORD(run, sprmPDxaLeft, &left));
            // The operand is a signed number read as unsigned: -0.25 inch is -360 twips and comes
            // back as 0xFE98 until it is cast. 30 inches would be 43200 and is held to 32767.
            EXPECT_EQ(int16_t(left), c.left);
            EXPECT_TRUE(DocHelper::GetPropertyWORD(run, sprmPDxaLeft80, &left));
            EXPECT_EQ(int16_t(left), c.left);
        }
        uint8_t bidi = 0xFF;
        EXPECT_TRUE(DocHelper::GetPropertyByte(run, sprmPFBiDi, &bidi));
        EXPECT_EQ(bidi, 0);
    }
}

TEST(DocWriterPasses, SpacingAroundAParagraphInTwips) {
    WriterPassDoc d;
    Paragraph1* p = d.paragraph(u"a");
    MarginInfo* margins = p->GetOrCreateParagraphStyle()->GetOrCreateMarginInfo();
    margins->SetRightMargin_(0.5);
    margins->SetTopMargin_(0.25);
    // Comes to 100.5 twips, halfway between two whole values, to show which way the rounding goes.
    // The other margins are whole: 0.5 inch is 720 and 0.25 inch is 360.
    margins->SetBottomMargin_(1.0 / 1440 * 100.5);
    WriterPassOutput out = runWriterPasses(d.document.get());
    uint16_t value = 0;
    EXPECT_TRUE(DocHelper::GetPropertyWORD(out.papx(0), sprmPDxaRight, &value));
    EXPECT_EQ(value, 720);
    EXPECT_TRUE(DocHelper::GetPropertyWORD(out.papx(0), sprmPDxaRight80, &value));
    EXPECT_EQ(value, 720);
    EXPECT_TRUE(DocHelper::GetPropertyWORD(out.papx(0), sprmPDyaBefore, &value));
    EXPECT_EQ(value, 360);
    EXPECT_TRUE(DocHelper::GetPropertyWORD(out.papx(0), sprmPDyaAfter, &value));
    EXPECT_EQ(value, 101) << "halves round away from zero";
}

// A row of n cells, those listed coloured.
Ref<Document1> shadedRowDocument(uint32_t cells, std::vector<std::pair<uint32_t, uint32_t>> colours, TableRow1** row) {
    // The builder ends with this function, but the returned reference keeps the document alive.
    // The row handed back through the pointer is borrowed from it, so the caller must hold on to
    // the result.
    WriterPassDoc d;
    std::vector<std::u16string_view> texts(cells, u"");
    Table1* table = d.table(nullptr, texts);
    *row = cast<TableRow1>(table->GetObject(0));
    for (const auto& [index, colour] : colours) cast<TableCell1>((*row)->GetObject(index))->SetBackgroundColor_(colour);
    d.paragraph(u"");
    return d.document;
}

TEST(DocWriterPasses, CellShadingGoesIntoTheGroupsThatHoldAColouredCell) {
    TableRow1* row = nullptr;
    Ref<Document1> document = shadedRowDocument(30, {{25, 0xFF0000FF}}, &row);
    WriterPassOutput out = runWriterPasses(document.get());
    expectWriterPassesAgree(out);
    // Each empty cell takes up just its mark, so 30 cells fill positions 0 to 29 and the row's end
    // is character 30. In general the cell count is the row end's position.
    PAPX* rowEnd = out.papxAt(30);
    ASSERT_NE(rowEnd, nullptr);
    // The older operand holds two bytes a cell and covers the row from cell 0, so it lists
    // uncoloured cells too, with index 0.
    Ref<DefTableShd80Operand> older = readPassOperand<DefTableShd80Operand>(rowEnd, sprmTDefTableShd80);
    ASSERT_NE(older, nullptr);
    ASSERT_EQ(older->m_pShd80s->count(), 30u);
    for (uint32_t i = 0; i < 30; ++i) {
        auto* shd = static_cast<Shd80*>(older->m_pShd80s->objectAtIndex(i));
        EXPECT_EQ(shd->icoBack, i == 25 ? 6 : 0) << "cell " << i;
        EXPECT_EQ(shd->icoFore, 0);
    }
    // The newer operands split a row into groups of 22 cells. The first group, cells 0 to 21, has
    // no colour here, and the third is not reached by 30 cells, so neither is written.
    EXPECT_FALSE(rowEnd->FindSPRM(sprmTDefTableShd));
    EXPECT_FALSE(rowEnd->FindSPRM(sprmTDefTableShdRaw));
    EXPECT_FALSE(rowEnd->FindSPRM(sprmTDefTableShd3rd));
    for (uint16_t opCode : {sprmTDefTableShd2nd, sprmTDefTableShdRaw2nd}) {
        Ref<DefTableShdOperand> newer = readPassOperand<DefTableShdOperand>(rowEnd, opCode);
        ASSERT_NE(newer, nullptr);
        ASSERT_EQ(newer->m_pShds->count(), 8u) << "cells 22 to 29";
        // Index 3 in the second group is cell 22 + 3 = 25, the red one. Its neighbour at index 2
        // is checked to catch a group that starts one cell off.
        EXPECT_EQ(static_cast<Shd*>(newer->m_pShds->objectAtIndex(3))->cvBack, 0x000000FFu);
        EXPECT_EQ(static_cast<Shd*>(newer->m_pShds->objectAtIndex(2))->cvBack, 0u);
    }
    // Modifiers take effect in their order in the run, so the place is checked as well as the
    // presence.
    auto* last = static_cast<SPRM*>(rowEnd->m_pSPRMs->objectAtIndex(rowEnd->m_pSPRMs->count() - 1));
    EXPECT_EQ(last->m_usOpCode, kPassTSetShdTable);
    EXPECT_EQ(last->m_usParamSize, 10);
}

TEST(DocWriterPasses, AWideRowsShadingStaysWithinWhatItsOperandsCanCount) {
    TableRow1* row = nullptr;
    Ref<Document1> document = shadedRowDocument(140, {{0, 0x00FF00FF}, {100, 0x0000FFFF}}, &row);
    WriterPassOutput out = runWriterPasses(document.get());
    PAPX* rowEnd = out.papxAt(140);
    ASSERT_NE(rowEnd, nullptr);
    for (const uint16_t opCode : {sprmTDefTableShd80, sprmTDefTableShd, sprmTDefTableShdRaw, sprmTDefTableShd2nd,
                                  sprmTDefTableShdRaw2nd, sprmTDefTableShd3rd, sprmTDefTableShdRaw3rd}) {
        if (const SPRM* sprm = rowEnd->FindSPRM(opCode)) {
            // The operand's length is counted in a single byte. 140 cells of two bytes would need
            // 280, so the list has to be cut at a whole cell.
            EXPECT_LE(sprm->m_usParamSize, 255) << opCode;
        }
    }
    const SPRM* older = rowEnd->FindSPRM(sprmTDefTableShd80);
    ASSERT_NE(older, nullptr);
    EXPECT_EQ(older->m_usParamSize, 254) << "127 cells of two bytes";
    Ref<DefTableShdOperand> first = readPassOperand<DefTableShdOperand>(rowEnd, sprmTDefTableShd);
    ASSERT_NE(first, nullptr);
    // A newer entry takes ten bytes, so a full group of 22 makes 220 and fits in the one-byte
    // count.
    EXPECT_EQ(first->m_pShds->count(), 22u);
    // The model's 0x00FF00FF is green; with red in the lowest byte the file has it as 0x0000FF00.
    EXPECT_EQ(static_cast<Shd*>(first->m_pShds->objectAtIndex(0))->cvBack, 0x0000FF00u);
    // Cell 100 lies past the last group's reach: its group has no coloured cell it can hold.
    EXPECT_FALSE(rowEnd->FindSPRM(sprmTDefTableShd3rd));
}

TEST(DocWriterPasses, TheFieldPlexHasThreeEntriesAFieldAtItsMarks) {
    WriterPassDoc d;
    Paragraph1* p = d.paragraph(u"hello");
    // Instruction of 10 characters without a result, at CP 5.
    d.field(p, Tsr_Field::kTypeUnknown, u"0123456789", nullptr);
    WriterPassOutput one = runWriterPasses(d.document.get());
    expectWriterPassesAgree(one);
    PLC_FLD* plex = one.doc->m_pPlcffldMom.get();
    ASSERT_EQ(plex->GetElementCount(), 3u);
    // "hello" fills 0 to 4, so the field begins at 5. Its ten instruction characters are 6 to 15,
    // the separator is 16 and the end 17. The paragraph mark at 18 makes the text 19 long, which
    // is the closing position.
    EXPECT_EQ((std::vector<uint32_t>{plex->m_pCPs[0], plex->m_pCPs[1], plex->m_pCPs[2], plex->m_pCPs[3]}),
              (std::vector<uint32_t>{5, 16, 17, 19}));
    EXPECT_EQ(static_cast<FLD*>(plex->m_pElements->objectAtIndex(0))->grffld, 1);

    // Two fields in different paragraphs, to show that one plex covers the whole text and lists
    // the fields in text order.
    WriterPassDoc two;
    Paragraph1* q = two.paragraph(u"a");
    two.field(q, Tsr_Field::kTypeHyperlink, u"HYPERLINK \"x\"", u"x");
    rt::appendTextRun(q, u"b");
    two.field(two.paragraph(u"c"), Tsr_Field::kTypePage, u"PAGE", u"1");
    WriterPassOutput both = runWriterPasses(two.document.get());
    expectWriterPassesAgree(both);
    plex = both.doc->m_pPlcffldMom.get();
    ASSERT_EQ(plex->GetElementCount(), 6u);
    std::vector<std::pair<int, int>> entries;
    for (uint32_t i = 0; i < 6; ++i) {
        auto* fld = static_cast<FLD*>(plex->m_pElements->objectAtIndex(i));
        // What the second number means depends on the mark: on a begin it is the field's type
        // code, 88 or 33 here, while separators and ends carry the same value whatever the type.
        entries.emplace_back(fld->fldch_, fld->grffld);
    }
    EXPECT_EQ(entries, (std::vector<std::pair<int, int>>{
                           {0x13, 88}, {0x14, 0xFF}, {0x15, 0x8C}, {0x13, 33}, {0x14, 0xFF}, {0x15, 0x8C}}));

    struct Code {
        int32_t type;
        uint8_t code;
    };
    // The last three pairs but one and the pair for 0 matter as the fallback: 0, 8 and -1 all give
    // code 1, the same as a field of unknown type.
    for (const Code& c : {Code{1, 88}, Code{2, 13}, Code{3, 8}, Code{4, 33}, Code{5, 37}, Code{6, 3}, Code{0, 1},
                          Code{7, 26}, Code{8, 1}, Code{-1, 1}}) {
        EXPECT_EQ(DocHelper1::FieldTypeCode(c.type), c.code) << c.type;
    }
}

TEST(DocWriterPasses, AFieldNestedInAnotherIsInThePlexBetweenItsOuterFieldsMarks) {
    WriterPassDoc d;
    Paragraph1* p = d.paragraph(u"a");
    // The result is empty rather than null, so the field has content with a paragraph in it to
    // take the inner field.
    Tsr_Field* outer = d.field(p, Tsr_Field::kTypeTOC, u"TOC", u"");
    auto* result = cast<Paragraph1>(outer->GetFieldContent()->GetObject(0));
    ASSERT_NE(result, nullptr);
    d.field(result, Tsr_Field::kTypePageRef, u"PAGEREF x", u"2");
    WriterPassOutput out = runWriterPasses(d.document.get());
    // The result's paragraph gives no mark of its own, so the two end marks are neighbours. The
    // marks are at 1, 5, 6, 16, 18 and 19: in text order the inner field's three entries come
    // between the outer separator and the outer end, not after the outer field.
    EXPECT_EQ(passEscaped(out.text), "a<19>TOC<20><19>PAGEREF x<20>2<21><21>\\r");
    EXPECT_EQ(out.fieldCount, 2u);
    expectWriterPassesAgree(out);
    PLC_FLD* plex = out.doc->m_pPlcffldMom.get();
    ASSERT_EQ(plex->GetElementCount(), 6u);
    EXPECT_EQ(static_cast<FLD*>(plex->m_pElements->objectAtIndex(2))->grffld, 37) << "the nested field's begin";
    // The last step compares entry 5 with the closing position, 19 with 21, which exists because a
    // plex has one position more than entries.
    for (uint32_t i = 0; i < 6; ++i) EXPECT_LT(plex->m_pCPs[i], plex->m_pCPs[i + 1]) << "CPs rise";
}

TEST(DocWriterPasses, NoFieldsLeavesAPlexWithNoEntries) {
    WriterPassDoc d;
    d.paragraph(u"abc");
    WriterPassOutput out = runWriterPasses(d.document.get());
    EXPECT_EQ(out.fieldCount, 0u);
    // The plex object is there even without fields; it just has no entries.
    EXPECT_EQ(out.doc->m_pPlcffldMom->GetElementCount(), 0u);
    MemoryOutputStream written;
    EXPECT_TRUE(out.doc->m_pPlcffldMom->Write(&written));
    EXPECT_EQ(written.GetPosition(), 0u) << "an empty plex is not written";
}

// The properties written for a run or a paragraph, read back by the mapping the DOC reader uses,
// give the model's values again.
TEST(DocWriterPasses, WrittenPropertiesReadBackThroughTheReadersMapping) {
    struct CharacterCase {
        const char* name;
        void (*set)(CharacterStyle*);
    };
    const CharacterCase characterCases[] = {
        {"bold", [](CharacterStyle* s) { s->SetBold_(true); }},
        {"italic and underlined",
         [](CharacterStyle* s) {
             s->SetItalic_(true);
             s->SetUnderline_(true);
         }},
        {"struck through", [](CharacterStyle* s) { s->SetStrikethrough_(true); }},
        {"red", [](CharacterStyle* s) { s->SetTextColor_(0xFF0000FF); }},
        {"an exact colour", [](CharacterStyle* s) { s->SetTextColor_(0x123456FF); }},
        {"highlighted", [](CharacterStyle* s) { s->SetHighlightColor_(0xFFFF00FF); }},
        {"14.5 points", [](CharacterStyle* s) { s->SetFontSize_(14.5, 1.0); }},
        {"Arial", [](CharacterStyle* s) { s->SetFontName_(String::create(std::u16string_view(u"Arial")).get()); }},
    };
    // The paragraph starts without a run, so case i is both child i of the paragraph and character
    // i of the text. The loop below relies on that, and on each case having one character.
    WriterPassDoc d;
    Paragraph1* p = d.paragraph(u"");
    for (const CharacterCase& c : characterCases) c.set(rt::appendTextRun(p, u"x")->GetOrCreateCharacterStyle());
    // Fonts are loaded because the run stores an index, which the reader has to turn back into a
    // name through the same table.
    WriterPassOutput out = runWriterPasses(d.document.get(), true);
    expectWriterPassesAgree(out);
    for (uint32_t i = 0; i < std::size(characterCases); ++i) {
        SCOPED_TRACE(characterCases[i].name);
        const CharacterStyle* written = cast<TextRun>(p->GetObject(i))->GetStyle();
        auto read = make<CharacterStyle>();
        DocHelper1::SetupStyleObjectFromCHPXSPRMs(nullptr, out.doc.get(), d.document.get(), read.get(),
                                                  out.chpxAt(i)->m_pSPRMs.get());
        bool a = false, b = false;
        // The getter's result says whether the property is set, so an unset property and one set
        // to false compare equal. Both variables are cleared between the checks so that no earlier
        // value is carried over.
        EXPECT_EQ(written->GetBold(&a) && a, read->GetBold(&b) && b);
        a = b = false;
        EXPECT_EQ(written->GetItalic(&a) && a, read->GetItalic(&b) && b);
        a = b = false;
        EXPECT_EQ(written->GetUnderline(&a) && a, read->GetUnderline(&b) && b);
        a = b = false;
        EXPECT_EQ(written->GetStrikethrough(&a) && a, read->GetStrikethrough(&b) && b);
        uint32_t colour = 0, readColour = 0;
        // Colours, size and font are compared only when the case had set them; a property the
        // reader adds on its own would not fail here.
        if (written->GetTextColorInternal(&colour)) {
            EXPECT_TRUE(read->GetTextColorInternal(&readColour));
            EXPECT_EQ(readColour, colour);
        }
        if (written->GetHighlightColorInternal(&colour)) {
            EXPECT_TRUE(read->GetHighlightColorInternal(&readColour));
            EXPECT_EQ(readColour, colour);
        }
        double size = 0, readSize = 0;
        if (written->GetFontSize(&size)) {
            EXPECT_TRUE(read->GetFontSize(&readSize));
            // Exact comparison is possible because 14.5 points are 29 half-points, with nothing
            // lost either way.
            EXPECT_EQ(readSize, size);
        }
        ObjectRef name, readName;
        if (written->GetFontName(&name)) {
            EXPECT_TRUE(read->GetFontName(&readName));
            ASSERT_NE(readName.Str(), nullptr);
            EXPECT_EQ(readName.Str()->view(), name.Str()->view());
        }
    }

    WriterPassDoc q;
    Paragraph1* paragraph = q.paragraph(u"a");
    ParagraphStyle1* style = paragraph->GetOrCreateParagraphStyle();
    style->SetAlignment_(2);
    // The margins are whole numbers of twips (720, -360, 180 and 90), and 1.5 lines are 360 of
    // 240, so rounding cannot hide a difference.
    style->GetOrCreateMarginInfo()->SetLeftMargin_(0.5);
    style->GetOrCreateMarginInfo()->SetRightMargin_(-0.25);
    style->GetOrCreateMarginInfo()->SetTopMargin_(0.125);
    style->GetOrCreateMarginInfo()->SetBottomMargin_(0.0625);
    style->GetOrCreateLineSpacing()->SetLineSpacingMultiplier_(1.5, 0);
    WriterPassOutput para = runWriterPasses(q.document.get());
    auto read = make<ParagraphStyle1>();
    DocHelper1::SetupParagraphStyleFromPAPXSPRMs(para.doc.get(), q.document.get(), read.get(),
                                                 para.papx(0)->m_pSPRMs.get());
    int32_t alignment = -1;
    EXPECT_TRUE(read->GetAlignment(&alignment));
    EXPECT_EQ(alignment, 2);
    ASSERT_NE(read->GetMarginInfo(), nullptr);
    EXPECT_DOUBLE_EQ(read->GetMarginInfo()->GetLeftMargin(), 0.5);
    EXPECT_DOUBLE_EQ(read->GetMarginInfo()->GetRightMargin(), -0.25);
    EXPECT_DOUBLE_EQ(read->GetMarginInfo()->GetTopMargin(), 0.125);
    EXPECT_DOUBLE_EQ(read->GetMarginInfo()->GetBottomMargin(), 0.0625);
    ASSERT_NE(read->GetLineSpacing(), nullptr);
    EXPECT_TRUE(read->GetLineSpacing()->IsMultiplier());
    EXPECT_DOUBLE_EQ(read->GetLineSpacing()->GetMultipler(), 1.5);
}

TEST(DocWriterPasses, EveryParagraphOfACellIsInTheTable) {
    WriterPassDoc d;
    Table1* table = d.table(nullptr, {u"p", u"r"});
    auto* cell = cast<TableCell1>(table->GetObject(0)->GetObject(0));
    // Adds a second paragraph to the first cell, after "p". Its mark becomes the cell's 0x07,
    // while the mark of "p" turns into an ordinary \r.
    d.paragraph(u"q", cell);
    d.paragraph(u"");
    WriterPassOutput out = runWriterPasses(d.document.get());
    expectWriterPassesAgree(out);
    EXPECT_EQ(passEscaped(out.text), "p\\rq\\ar\\a\\a\\r");
    // Positions 0, 2 and 4 are p, q and r. The run of p ends on \r and not on a cell mark, so the
    // table property is what keeps it inside the cell.
    for (uint32_t cp : {0u, 2u, 4u}) {
        uint8_t inTable = 0;
        EXPECT_TRUE(DocHelper::GetPropertyByte(out.papxAt(cp), sprmPFInTable, &inTable)) << cp;
        EXPECT_EQ(inTable, 1) << cp;
    }
    EXPECT_NE(out.papxAt(0), out.papxAt(2)) << "the cell's first paragraph ends with its own mark";
}

}  // namespace
}  // namespace tsr
