/*
 * Parses border, shading, table and tab operands of the .doc format from hex bytes, writes them
 * back and compares both results as text. Each example names a kind. runOperandKind maps it to a
 * class, a describing function and one of two runners: one for classes whose Read takes data and a
 * size and reports success, the other for classes whose Read takes an offset and returns where it
 * ended. Both runners give an OperandOutcome, so a single loop can check unrelated classes, first
 * with all their bytes and then with the last one missing. The remaining tests call the classes
 * directly for refused counts, lengths, builders, colours and stream reads.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/formats/doc/DocOperands.h"
#include "engine/formats/doc/TabOperands.h"
#include "engine/foundation/MemoryInputStream.h"
#include "tests/support/Hex.h"
#include "tests/support/ReadErrorExpectation.h"
#include "tests/support/StreamBytes.h"

namespace tsr {
namespace {

// Selects the case in runOperandKind. A new value needs a case there as well, because a kind
// without one yields an outcome that was never read.
enum class OperandKind {
    Brc,
    Brc80,
    Brc80MayBeNil,
    Shd,
    Shd80,
    Tcgrf,
    Tc80,
    TDefTable,
    Tlp,
    BrcOperand,
    ShdOperand,
    DefTableShd80,
    DefTableShd,
    ChgTabsPapx,
    Tbd,
};

// A refused read leaves this at its defaults, so read is false and both fields and written are
// empty.
struct OperandOutcome {
    bool read = false;
    std::string fields;  // the values read, in file order
    std::vector<uint8_t> written;
};

// Every argument arrives as long long, so each conversion in the format must be %lld or %llx.
// Arguments the format does not use are passed as 0 and ignored.
std::string operandFieldText(const char* format, long long a = 0, long long b = 0, long long c = 0, long long d = 0,
                             long long e = 0, long long f = 0) {
    // snprintf cuts the text at 159 characters plus the terminator, so long descriptions are built
    // by joining several calls.
    char text[160];
    std::snprintf(text, sizeof(text), format, a, b, c, d, e, f);
    return text;
}

std::string describeBrc80(const Brc80& brc) {
    return operandFieldText("w%lld t%lld ico%lld sp%lld sh%lld fr%lld", brc.dptLineWidth, brc.brcType, brc.ico,
                            brc.dptSpace, brc.fShadow, brc.fFrame);
}

std::string describeShd(const Shd& shd) { return operandFieldText("%llx/%llx/%lld", shd.cvFore, shd.cvBack, shd.ipat); }

std::string describeShd80(const Shd80& shd) {
    return operandFieldText("%lld/%lld/%lld", shd.icoFore, shd.icoBack, shd.ipat);
}

// Eight flags do not fit the six values one operandFieldText call takes, so the text is made in
// two halves. The space ending the first half separates them.
std::string describeTcgrf(const TCGRF& flags) {
    return operandFieldText("h%lld tf%lld v%lld va%lld fts%lld ", flags.horzMerge, flags.textFlow, flags.vertMerge,
                            flags.vertAlign, flags.ftsWidth) +
           operandFieldText("fit%lld nw%lld hm%lld", flags.fFitText, flags.fNoWrap, flags.fHideMark);
}

std::string describeTc80(const TC80& cell) {
    std::string text = describeTcgrf(*cell.pTcgrf) + operandFieldText(" width%lld", cell.wWidth);
    // The order top, left, bottom, right is the order of the borders in the bytes, and the
    // expected strings depend on it. A nil border prints only [nil], since its other fields carry
    // no meaning for the comparison.
    for (const Brc80MayBeNil* border :
         {cell.pBrcTop.get(), cell.pBrcLeft.get(), cell.pBrcBottom.get(), cell.pBrcRight.get()})
        text += border->m_bNoBorder ? " [nil]" : " [" + describeBrc80(*border) + "]";
    return text;
}

// Prints the stored counts next to the actual list entries, so a count that disagrees with its
// list shows up in the text.
std::string describeTabs(const PChgTabsPapxOperand& tabs) {
    std::string text = operandFieldText("del%lld", tabs.PChgTabsDel_->cTabs);
    for (int16_t position : tabs.PChgTabsDel_->rgdxaDel) text += operandFieldText(" %lld", position);
    text += operandFieldText(" add%lld", tabs.PChgTabsAdd_->cTabs);
    for (uint32_t i = 0; i < tabs.PChgTabsAdd_->rgdxaAdd.size(); ++i) {
        // Positions and descriptors are parallel lists: entry i of rgtbdAdd belongs to position i
        // of rgdxaAdd. A descriptor byte of 09 prints as jc1:tlc1, the low three bits being 1 and
        // the next three also 1.
        const TBD* stop = static_cast<const TBD*>(tabs.PChgTabsAdd_->rgtbdAdd->objectAtIndex(i));
        text += operandFieldText(" %lld:jc%lld:tlc%lld", tabs.PChgTabsAdd_->rgdxaAdd[i], stop->jc, stop->tlc);
    }
    return text;
}

// Reads the bytes as the operand form does, given their size, and writes the object back into a
// buffer of the length it reports (a sentinel byte after it must stay untouched).
template <class Operand, class Describe>
OperandOutcome runOperandForm(const std::vector<uint8_t>& bytes, Describe describe) {
    Ref<Operand> operand = make<Operand>();
    OperandOutcome outcome;
    // Returning before the write keeps a refused operand from being described or measured.
    if (!operand->Read(bytes.data(), uint32_t(bytes.size()))) return outcome;
    uint16_t length = 0;
    // Classes with a static GetOperandLength have a fixed size and are asked through the class.
    // For the others the length depends on what was read, so it must be taken from the object
    // after Read.
    if constexpr (requires { Operand::GetOperandLength(); }) length = Operand::GetOperandLength();
    else length = operand->GetLength();
    // Filling with 0xEE also exposes bytes inside the length that Write leaves out: they stay 0xEE
    // and fail the later comparison with the expected bytes.
    std::vector<uint8_t> buffer(length + 1u, 0xEE);
    operand->Write(buffer.data());
    EXPECT_EQ(buffer.back(), 0xEE) << "wrote past its length";
    // Drops the sentinel so that written holds exactly the reported length.
    buffer.pop_back();
    outcome.read = true;
    outcome.fields = describe(*operand);
    outcome.written = buffer;
    return outcome;
}

// Joins the descriptions of an array's entries with single spaces. The cast is unchecked, so Entry
// must be the class the array really holds.
template <class Entry, class Describe>
std::string describeOperandEntries(const Array* entries, Describe describe) {
    std::string fields;
    for (const Ref<Object>& entry : entries->objects())
        fields += (fields.empty() ? "" : " ") + describe(*static_cast<const Entry*>(entry.get()));
    return fields;
}

// The buffer forms are read at offset 1 behind one filler byte, so that offsets are exercised.
template <class Structure, class Describe>
OperandOutcome runBufferStructure(const std::vector<uint8_t>& bytes, Describe describe) {
    Ref<Structure> structure = make<Structure>();
    std::vector<uint8_t> shifted(1, 0xAA);
    shifted.insert(shifted.end(), bytes.begin(), bytes.end());
    // The size passed is that of the whole shifted buffer, filler included, and the result is an
    // offset into that buffer, not a count of bytes read. A 4-byte border read at offset 1
    // therefore ends at 5.
    const uint32_t end = structure->Read(shifted.data(), uint32_t(shifted.size()), 1);
    OperandOutcome outcome;
    if (end == kOperandReadRefused) return outcome;
    EXPECT_EQ(end, 1u + Structure::GetLength());
    // One spare byte on each side: the front one catches a Write that ignores its offset, the back
    // one a Write that runs too far.
    std::vector<uint8_t> buffer(Structure::GetLength() + 2u, 0xEE);
    EXPECT_EQ(structure->Write(buffer.data(), 1), 1u + Structure::GetLength());
    EXPECT_EQ(buffer.front(), 0xEE);
    EXPECT_EQ(buffer.back(), 0xEE);
    outcome.read = true;
    outcome.fields = describe(*structure);
    // Both guard bytes are left out, so written can be compared directly with the example's bytes.
    outcome.written.assign(buffer.begin() + 1, buffer.end() - 1);
    return outcome;
}

// Keeps the choice of runner in one place. The runner must match the signature of the class's
// Read, and the text each lambda builds must match the fields strings in operandExamples.
OperandOutcome runOperandKind(OperandKind kind, const std::vector<uint8_t>& bytes) {
    switch (kind) {
        case OperandKind::Brc:
            return runOperandForm<Brc>(bytes, [](const Brc& brc) {
                return operandFieldText("cv%llx w%lld t%lld sp%lld sh%lld fr%lld", brc.cv, brc.dptLineWidth,
                                        brc.brcType, brc.dptSpace, brc.fShadow, brc.fFrame);
            });
        case OperandKind::Brc80: return runBufferStructure<Brc80>(bytes, describeBrc80);
        case OperandKind::Brc80MayBeNil:
            return runBufferStructure<Brc80MayBeNil>(bytes, [](const Brc80MayBeNil& brc) {
                return brc.m_bNoBorder ? std::string("nil") : describeBrc80(brc);
            });
        case OperandKind::Shd: return runBufferStructure<Shd>(bytes, describeShd);
        case OperandKind::Shd80:
            return runBufferStructure<Shd80>(
                bytes, [](const Shd80& shd) { return describeShd80(shd) + (shd.IsShd80Nil() ? " nil" : ""); });
        case OperandKind::Tcgrf: return runBufferStructure<TCGRF>(bytes, describeTcgrf);
        case OperandKind::Tc80: return runBufferStructure<TC80>(bytes, describeTc80);
        case OperandKind::Tbd:
            return runBufferStructure<TBD>(
                bytes, [](const TBD& stop) { return operandFieldText("jc%lld tlc%lld", stop.jc, stop.tlc); });
        case OperandKind::TDefTable:
            return runOperandForm<TDefTableOperand>(bytes, [](const TDefTableOperand& table) {
                std::string fields = operandFieldText("cells%lld", table.m_usColumns);
                for (int16_t boundary : table.m_pXASs) fields += operandFieldText(" %lld", boundary);
                // Boundaries are printed before the cells, and there is one more of them than
                // there are cells: two cells print three boundaries.
                for (const Ref<Object>& cell : table.m_pTC80s->objects())
                    fields += " {" + describeTc80(*static_cast<const TC80*>(cell.get())) + "}";
                return fields;
            });
        case OperandKind::Tlp:
            return runOperandForm<TLP>(bytes, [](const TLP& look) {
                return operandFieldText("itl%lld fatl%llx", look.itl, look.m_pFatl->GetWord());
            });
        case OperandKind::BrcOperand:
            return runOperandForm<BrcOperand>(bytes, [](const BrcOperand& border) {
                return operandFieldText("cv%llx w%lld t%lld", border.brc->cv, border.brc->dptLineWidth,
                                        border.brc->brcType);
            });
        case OperandKind::ShdOperand:
            return runOperandForm<SHDOperand>(bytes,
                                              [](const SHDOperand& shading) { return describeShd(*shading.shd); });
        case OperandKind::DefTableShd80:
            return runOperandForm<DefTableShd80Operand>(bytes, [](const DefTableShd80Operand& cells) {
                return describeOperandEntries<Shd80>(cells.m_pShd80s.get(), describeShd80);
            });
        case OperandKind::DefTableShd:
            return runOperandForm<DefTableShdOperand>(bytes, [](const DefTableShdOperand& cells) {
                return describeOperandEntries<Shd>(cells.m_pShds.get(), describeShd);
            });
        case OperandKind::ChgTabsPapx: return runOperandForm<PChgTabsPapxOperand>(bytes, describeTabs);
    }
    // Reached when no case matches. The default outcome has read false, so the example loop stops
    // at its assertion instead of passing unnoticed.
    return {};
}

// One cell of 20 zero bytes: a flags word, a width word and four 4-byte borders.
const char* const kOperandEmptyCellBytes = "0000 0000 00000000 00000000 00000000 00000000";
// The description of those zero bytes, and also of a cell the reader had to fill in itself, so it
// must change together with describeTc80 and describeBrc80.
const char* const kOperandEmptyCell =
    "h0 tf0 v0 va0 fts0 fit0 nw0 hm0 width0 [w0 t0 ico0 sp0 sh0 fr0] "
    "[w0 t0 ico0 sp0 sh0 fr0] [w0 t0 ico0 sp0 sh0 fr0] [w0 t0 ico0 sp0 sh0 fr0]";

// One row of the example table. The strings are borrowed pointers, so whatever they point to must
// outlive the row.
struct OperandExample {
    const char* name;
    OperandKind kind;
    const char* bytes;
    const char* fields;
    const char* written;  // nullptr: the same bytes
    // What reading the bytes less their last one gives: nullptr when the read is refused.
    const char* shortFields;
};

std::vector<OperandExample> operandExamples() {
    // These strings are static because the returned rows keep their c_str() pointers; as plain
    // locals they would be gone before the test reads them.
    static const std::string emptyCell = kOperandEmptyCell;
    // Values are little-endian: after the leading 00 and the count 02, 94FF is 0xFF94 or -108,
    // AC0A is 2732 and C415 is 5572. In the second cell 0102 is the word 0x0201, which gives
    // horzMerge 1 from the low two bits and ftsWidth 1 from bit 9, and E803 is a width of 1000.
    // The whole is 2 + 6 + 40 = 48 bytes.
    static const std::string twoCells =
        std::string("0002 94FF AC0A C415 ") + kOperandEmptyCellBytes + " 0102 E803 08030600 FFFFFFFF 00000000 01010200";
    static const std::string twoCellsFields =
        "cells2 -108 2732 5572 {" + emptyCell +
        "} {h1 tf0 v0 va0 fts1 fit0 nw0 hm0 width1000 [w8 t3 ico6 sp0 sh0 fr0] [nil] [w0 t0 ico0 sp0 sh0 fr0] "
        "[w1 t1 ico2 sp0 sh0 fr0]}";
    static const std::string twoCellsCut = "cells2 -108 2732 5572 {" + emptyCell + "} {" + emptyCell + "}";
    // A written value is given where reading drops bits: a border's last byte 65 is space 5 with
    // shadow and frame set, while the FF after it comes back as 00. Fixed-size forms are refused
    // when one byte is missing. Lists of shadings keep the entries that are still whole, so 20
    // bytes of cell shadings hold two entries of 10 and 19 bytes hold one.
    return {
        {"border, automatic colour", OperandKind::Brc, "000000FF 04 01 65 FF", "cvff000000 w4 t1 sp5 sh1 fr1",
         "000000FF 04 01 65 00", nullptr},
        {"older border", OperandKind::Brc80, "08 03 06 25", "w8 t3 ico6 sp5 sh1 fr0", nullptr, nullptr},
        {"older border, top bit dropped", OperandKind::Brc80, "01 FF 02 FF", "w1 t255 ico2 sp31 sh1 fr1", "01 FF 02 7F",
         nullptr},
        {"cell border nil", OperandKind::Brc80MayBeNil, "FFFFFFFF", "nil", nullptr, nullptr},
        {"cell border", OperandKind::Brc80MayBeNil, "08030600", "w8 t3 ico6 sp0 sh0 fr0", nullptr, nullptr},
        {"shading", OperandKind::Shd, "0000FF00 FFFF0000 0100", "ff0000/ffff/1", nullptr, nullptr},
        {"older shading nil", OperandKind::Shd80, "FFFF", "31/31/63 nil", nullptr, nullptr},
        {"older shading", OperandKind::Shd80, "E000", "0/7/0", nullptr, nullptr},
        {"cell flags, bit 15 dropped", OperandKind::Tcgrf, "FFFF", "h3 tf7 v3 va3 fts7 fit1 nw1 hm1", "FF7F", nullptr},
        {"cell descriptor", OperandKind::Tc80, "0102 E803 08030600 FFFFFFFF 00000000 01010200",
         "h1 tf0 v0 va0 fts1 fit0 nw0 hm0 width1000 [w8 t3 ico6 sp0 sh0 fr0] [nil] [w0 t0 ico0 sp0 sh0 fr0] "
         "[w1 t1 ico2 sp0 sh0 fr0]",
         nullptr, nullptr},
        // Cut short, the second cell no longer fits whole and is read as an empty one.
        {"table definition of 2 cells", OperandKind::TDefTable, twoCells.c_str(), twoCellsFields.c_str(), nullptr,
         twoCellsCut.c_str()},
        {"table look", OperandKind::Tlp, "0500 E001", "itl5 fatl1e0", nullptr, nullptr},
        {"table look, flags past bit 10 dropped", OperandKind::Tlp, "0100 FFFF", "itl1 fatl7ff", "0100 FF07", nullptr},
        {"border operand", OperandKind::BrcOperand, "FF000000 01 05 01 00", "cvff w1 t5", nullptr, nullptr},
        {"shading operand", OperandKind::ShdOperand, "000000FF FFFF0000 0000", "ff000000/ffff/0", nullptr, nullptr},
        // A size of 7 holds three whole words; cut to 6, still three.
        {"older cell shadings, odd size", OperandKind::DefTableShd80, "E000 FFFF 2100 EE", "0/7/0 31/31/63 1/1/0",
         "E000 FFFF 2100", "0/7/0 31/31/63 1/1/0"},
        {"cell shadings", OperandKind::DefTableShd, "000000FF FFFF0000 0000 000000FF 0000FF00 0100",
         "ff000000/ffff/0 ff000000/ff0000/1", nullptr, "ff000000/ffff/0"},
        {"tab change, nothing", OperandKind::ChgTabsPapx, "00 00", "del0 add0", nullptr, nullptr},
        {"tab change, one removed and one added", OperandKind::ChgTabsPapx, "01 D002 01 A005 09",
         "del1 720 add1 1440:jc1:tlc1", nullptr, nullptr},
        {"tab change, negative position", OperandKind::ChgTabsPapx, "01 98FE 00", "del1 -360 add0", nullptr, nullptr},
        {"tab descriptor, top bits dropped", OperandKind::Tbd, "FF", "jc7 tlc7", "3F", nullptr},
    };
}

// Each example is run twice through runOperandKind, on fresh objects, so the cut read cannot see
// anything left from the full one.
TEST(DocOperands, ByteExamplesReadWriteBackAndCutOneByteShort) {
    for (const OperandExample& example : operandExamples()) {
        SCOPED_TRACE(example.name);
        const std::vector<uint8_t> bytes = tsr::testing::HexBytes(example.bytes);
        const OperandOutcome outcome = runOperandKind(example.kind, bytes);
        // An ASSERT leaves the whole test, so the examples after a refused one are not run.
        ASSERT_TRUE(outcome.read);
        EXPECT_EQ(outcome.fields, example.fields);
        // Compared as hex text so that a failure prints readable bytes. Without a separate written
        // value the operand has to reproduce its input exactly.
        EXPECT_EQ(
            tsr::testing::HexText(outcome.written.data(), outcome.written.size()),
            tsr::testing::HexText(tsr::testing::HexBytes(example.written ? example.written : example.bytes).data(),
                                  tsr::testing::HexBytes(example.written ? example.written : example.bytes).size()));

        // Relies on every example having at least one byte, since end() - 1 of an empty vector is
        // undefined.
        const std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 1);
        const OperandOutcome shortOutcome = runOperandKind(example.kind, cut);
        EXPECT_EQ(shortOutcome.read, example.shortFields != nullptr);
        if (example.shortFields) {
            EXPECT_EQ(shortOutcome.fields, example.shortFields);
        }
    }
}

// The counts of a tab change are checked against the size before anything is kept.
TEST(DocOperands, TabChangeWhoseCountsRunPastItsSizeIsRefusedAndKeepsWhatItHeld) {
    // The same object is used for all the bad inputs, because the test is about what it still
    // holds after each refusal.
    Ref<PChgTabsPapxOperand> tabs = make<PChgTabsPapxOperand>();
    const std::vector<uint8_t> good = tsr::testing::HexBytes("01 D002 01 A005 09");
    ASSERT_TRUE(tabs->Read(good.data(), uint32_t(good.size())));
    // In turn: no count at all; five removed tabs needing 10 bytes where 2 follow; two added tabs
    // needing 2 * 2 + 2 = 6 bytes where 5 follow; and one removed tab with the count of added ones
    // missing.
    for (const char* bad : {"", "05 D002", "00 02 A005 09 0000", "01 D002"}) {
        SCOPED_TRACE(bad);
        const std::vector<uint8_t> bytes = tsr::testing::HexBytes(bad);
        EXPECT_FALSE(tabs->Read(bytes.data(), uint32_t(bytes.size())));
        EXPECT_EQ(describeTabs(*tabs), "del1 720 add1 1440:jc1:tlc1");
    }
}

TEST(DocOperands, TableDefinitionNeedsItsCountAndBoundaries) {
    // A table of n cells needs n + 1 boundaries. Two cells with two boundaries and one cell with
    // one boundary are therefore refused, as are inputs that end before the count, and the column
    // count stays 0.
    for (const char* bad : {"", "00", "00 02 0000 1000", "00 01 0000"}) {
        SCOPED_TRACE(bad);
        Ref<TDefTableOperand> table = make<TDefTableOperand>();
        const std::vector<uint8_t> bytes = tsr::testing::HexBytes(bad);
        EXPECT_FALSE(table->Read(bytes.data(), uint32_t(bytes.size())));
        EXPECT_EQ(table->m_usColumns, 0);
    }
    // Boundaries alone: every cell is described as empty.
    Ref<TDefTableOperand> table = make<TDefTableOperand>();
    // Eight bytes are enough to be read, yet the object then reports 48, because its length counts
    // the two empty cells at 20 bytes each.
    const std::vector<uint8_t> bare = tsr::testing::HexBytes("00 02 0000 1000 2000");
    ASSERT_TRUE(table->Read(bare.data(), uint32_t(bare.size())));
    EXPECT_EQ(table->m_pTC80s->count(), 2u);
    EXPECT_EQ(table->GetLength(), 48);
}

// Operands of twelve cells or more are longer than one size byte: the object's first byte
// carries the high byte of the size.
TEST(DocOperands, TableDefinitionFirstByteIsTheHighByteOfItsLength) {
    // The counts lie around the point where the length outgrows one byte: 11 cells take 246 bytes,
    // 12 take 268 (0x010C, first byte 1) and 40 take 884 (0x0374, first byte 3).
    for (uint16_t cells : {2, 11, 12, 13, 40}) {
        SCOPED_TRACE(cells);
        Ref<TDefTableOperand> table = make<TDefTableOperand>();
        for (uint16_t i = 0; i < cells; ++i)
            table->AddColumn(int16_t(i * 100), int16_t(i * 100 + 100), make<TC80>().get());
        const uint16_t length = table->GetLength();
        // Each cell costs 2 bytes of boundary and 20 of descriptor. The other 4 are the first
        // byte, the count and the one extra boundary.
        EXPECT_EQ(length, cells * 22 + 4);
        std::vector<uint8_t> bytes(length);
        ASSERT_TRUE(table->Write(bytes.data()));
        EXPECT_EQ(bytes[0], length >> 8);
        EXPECT_EQ(bytes[1], cells);
        Ref<TDefTableOperand> again = make<TDefTableOperand>();
        ASSERT_TRUE(again->Read(bytes.data(), length));
        EXPECT_EQ(again->m_usColumns, cells);
        EXPECT_EQ(again->m_pXASs, table->m_pXASs);
    }
}

TEST(DocOperands, BuildersAndColours) {
    Ref<TDefTableOperand> table = make<TDefTableOperand>();
    table->AddColumn(-108, 2732, make<TC80>().get());
    // The left edge counts only for the first column. Here 0 is passed, but the column starts at
    // 2732, where the previous one ended, and no boundary of 0 is stored.
    table->AddColumn(0, 5572, make<TC80>().get());
    EXPECT_EQ(table->m_pXASs, (std::vector<int16_t>{-108, 2732, 5572}));
    EXPECT_EQ(table->m_pTC80s->count(), 2u);

    Ref<BrcCvOperand> colours = make<BrcCvOperand>();
    // Four bytes per colour, lowest byte first, so 0x0000FF is written as ff000000.
    for (uint32_t colour : {0x0000FFu, 0x00FF00u, 0xFF0000u}) colours->AddColumn(colour);
    ASSERT_EQ(colours->GetLength(), 12);
    std::vector<uint8_t> bytes(12);
    colours->Write(bytes.data());
    EXPECT_EQ(tsr::testing::HexText(bytes.data(), bytes.size()), "ff00000000ff00000000ff00");

    Ref<DefTableShd80Operand> older = make<DefTableShd80Operand>();
    // Packed into one word as 1 | 7 << 5 | 1 << 10 = 0x04E1, which is written low byte first as
    // e104.
    older->AddRow(1, 7, 1);
    Ref<DefTableShdOperand> shadings = make<DefTableShdOperand>();
    shadings->AddRow(0xFF, 0xFF0000, 1);
    std::vector<uint8_t> olderBytes(older->GetLength()), shadingBytes(shadings->GetLength());
    older->Write(olderBytes.data());
    shadings->Write(shadingBytes.data());
    EXPECT_EQ(tsr::testing::HexText(olderBytes.data(), olderBytes.size()), "e104");
    EXPECT_EQ(tsr::testing::HexText(shadingBytes.data(), shadingBytes.size()), "ff0000000000ff000100");

    // Stored colours have red in the lowest byte, while GetColor answers with red in the highest
    // and alpha FF in the lowest, so 0x000000FF becomes 0xFF0000FF. Its argument is the answer
    // when the shading gives no colour of its own; 0x12345678 is used because none of the other
    // expected results equals it.
    Shd shd;
    const struct {
        uint32_t fore, back;
        uint16_t ipat;
        uint32_t color;
    } colourCases[] = {
        {0x000000FF, 0x00FF0000, 1, 0xFF0000FF},  // solid: the pattern colour, red
        {0x000000FF, 0x00FF0000, 0, 0x0000FFFF},  // otherwise the background, blue
        {0xFF000000, 0xFF000000, 0, 0x12345678},  // automatic
        {0x000000FF, 0x00000000, 2, 0x12345678},  // the colour value 0
    };
    for (const auto& c : colourCases) {
        shd.cvFore = c.fore;
        shd.cvBack = c.back;
        shd.ipat = c.ipat;
        EXPECT_EQ(shd.GetColor(0x12345678), c.color);
    }
    Shd80 older80;
    // The word splits into five bits of foreground, five of background and six of pattern: 0x04E2
    // = 2 | 7 << 5 | 1 << 10.
    older80.SetupFromWord(0x04E2);  // fore 2 (blue), back 7 (yellow), pattern 1
    EXPECT_EQ(older80.GetColor(0x12345678), 0x0000FFFFu);

    // A pattern of dots fills with the mix of its colours, automatic ones black over white; any
    // other pattern fills as GetColor shows.
    const struct {
        // The mixes are rounded to the nearest byte: 35 % black over white leaves 255 * 0.65 =
        // 165.75, so A6, 15 % leaves 216.75, so D9, and half of 255 is 127.5, so 80. A background
        // of 0 counts as black beside an automatic foreground, but as no colour when the
        // foreground is 0 too.
        uint32_t fore, back;
        uint16_t ipat;
        uint32_t fill;
    } fillCases[] = {
        {0x00000000, 0xFFFFFFFF, 0x2B, 0xA6A6A6FF},  // 35 % black over an automatic background
        {0xFF000000, 0xFF000000, 0x26, 0xD9D9D9FF},  // 15 %, both automatic
        {0x000000FF, 0x00FF0000, 8, 0x800080FF},     // 50 % red over blue
        {0x000000FF, 0x00FF0000, 1, 0xFF0000FF},     // solid
        {0x000000FF, 0x00FF0000, 0x0E, 0x0000FFFF},  // stripes: the background, as before
        {0xFF000000, 0xFF000000, 0, 0x12345678},     // automatic
        {0xFF000000, 0x00000000, 0, 0x000000FF},     // a black background
        {0x00000000, 0x00000000, 0, 0x12345678},     // every colour 0: none
    };
    for (const auto& c : fillCases) {
        shd.cvFore = c.fore;
        shd.cvBack = c.back;
        shd.ipat = c.ipat;
        EXPECT_EQ(shd.GetFillColor(0x12345678), c.fill) << c.ipat;
    }
    Shd80 dotted;
    dotted.SetupFromWord(uint16_t(0x2B << 10 | 8 << 5));  // 35 %, automatic over white (8)
    EXPECT_TRUE(dotted.IsDotted());
    EXPECT_EQ(dotted.GetFillColor(0x12345678), 0xA6A6A6FFu);
    EXPECT_FALSE(older80.IsDotted());
    EXPECT_EQ(older80.GetFillColor(0x12345678), 0x0000FFFFu);
    // Changes only the pattern, so this has to follow the checks that need pattern 1. The caller's
    // colour is expected now, even though the background index is still 7.
    older80.ipat = 0;
    EXPECT_EQ(older80.GetColor(0x12345678), 0x12345678u);

    LSPD spacing;
    // The low word 0x0168 is the line value 360 and the high word 1 is the multiple flag. GetValue
    // must join them again into the same number.
    spacing.SetValue(0x00010168);
    EXPECT_EQ(spacing.dyaLine, 360);
    EXPECT_EQ(spacing.fMultLinespace, 1);
    EXPECT_EQ(spacing.GetValue(), 0x00010168u);
}

TEST(DocOperands, StreamFormsRaiseOnShortStreams) {
    // Four 32-bit values, 16 bytes in all. The second, FEFFFFFF, is -2 and lands in top, which
    // checks both sign and field order.
    const std::vector<uint8_t> bytes = tsr::testing::HexBytes("01000000 FEFFFFFF 03000000 04000000");
    MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    Rca rectangle;
    ASSERT_TRUE(rectangle.Read(&stream));
    EXPECT_EQ(rectangle.top, -2);
    EXPECT_EQ(tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* out) { return rectangle.Write(out); }), bytes);
    // One byte short of the rectangle. The stream form reports this by raising a read error,
    // unlike the buffer forms, whose Read returns a refusal.
    MemoryInputStream shortStream(bytes.data(), 15);
    EXPECT_TRUE(tsr::testing::RaisesReadError([&] { Rca().Read(&shortStream); }));

    // The stream holds exactly one border, so the first read uses it up and the second, on the
    // same stream, has nothing left and must raise.
    MemoryInputStream borderStream(bytes.data(), 4);
    Brc80 border;
    ASSERT_TRUE(border.Read(&borderStream));
    EXPECT_EQ(border.dptLineWidth, 1);
    EXPECT_TRUE(tsr::testing::RaisesReadError([&] { border.Read(&borderStream); }));
}

}  // namespace
}  // namespace tsr
