#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper_Directory.h"
#include "engine/formats/doc/DocHelper_Fonts.h"
#include "engine/formats/doc/DocHelper_Lists.h"
#include "engine/formats/doc/DocHelper_Read.h"
#include "engine/formats/doc/DocHelper_Save.h"
#include "engine/formats/doc/DocHelper_Sections.h"
#include "engine/formats/doc/DocHelper_Styles.h"
#include "engine/formats/doc/DocHelper_TableReaders.h"
#include "engine/formats/doc/DocHelper_Tables.h"
#include "engine/formats/doc/DocPlainText.h"
#include "engine/formats/doc/FIBPairSlots.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "platform/foundation/Data.h"
#include "tests/engine/formats/doc/LibreOfficeDocFiles.h"
#include "tests/support/Files.h"
#include "tests/support/LittleEndian.h"

namespace {

const char* const kDocReadFixtures[] = {"lo_paragraphs", "lo_table3",      "lo_table13", "lo_fonts_bookmarks",
                                        "lo_properties", "lo_fields",      "lo_lists",   "lo_styles_sections",
                                        "lo_8bit",       "lo_out_of_order"};

std::string docReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The words of a text, so that layout differences between plain-text writers do not count.
std::vector<std::string> docReadWords(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The text without the labels a reader sees before list paragraphs ("    5. ", "    • "), which the
// expected texts leave out (their NOTE) as the list formatting's, not the document's text.
std::string docReadWithoutLabels(const std::string& text) {
    static const std::regex label("^ {4,}(?:\\S+[.)]|\xE2\x80\xA2) ");
    std::istringstream in(text);
    std::string out;
    for (std::string line; std::getline(in, line);) out += std::regex_replace(line, label, "") + "\n";
    return out;
}

tsr::Ref<tsr::DOCDocument> docReadFixture(const std::string& name) {
    tsr::ErrorOb error;
    return tsr::DocHelper::ReadDOCDocumentFromDOCFileNew(
        tsr::String::fromUTF8(tsr::testing::FixturePath("doc/" + name + ".doc")).get(), &error, nullptr, nullptr);
}

}  // namespace

// Every LibreOffice fixture reads end to end through all three entries, and the main story has
// the words LibreOffice itself writes as plain text (tests/fixtures/doc/<name>.expected.txt).
TEST(DocReadTest, LibreOfficeFixturesReadWithLibreOfficeText) {
    for (const char* name : kDocReadFixtures) {
        SCOPED_TRACE(name);
        tsr::Ref<tsr::DOCDocument> byPath = docReadFixture(name);
        ASSERT_TRUE(byPath);
        EXPECT_TRUE(byPath->m_pCompoundFile_);
        const std::string text = tsr::DocPlainText::MainStoryUTF8(byPath.get());
        const std::string expected =
            docReadFileText(tsr::testing::FixturePath(std::string("doc/") + name + ".expected.txt"));
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(docReadWords(docReadWithoutLabels(text)), docReadWords(expected)) << text;

        const std::string path = tsr::testing::FixturePath(std::string("doc/") + name + ".doc");
        tsr::Ref<tsr::Data> bytes = tsr::Data::createWithContentsOfFile(path.c_str());
        ASSERT_TRUE(bytes);
        tsr::ErrorOb error;
        tsr::Ref<tsr::DOCDocument> byData =
            tsr::DocHelper::ReadDOCDocumentFromDOCData(bytes.get(), &error, nullptr, nullptr);
        ASSERT_TRUE(byData);
        EXPECT_FALSE(byData->m_pCompoundFile_);
        EXPECT_EQ(tsr::DocPlainText::MainStoryUTF8(byData.get()), text);
        tsr::Ref<tsr::DOCDocument> byFile =
            tsr::DocHelper::ReadDOCDocumentFromDOCFile(tsr::String::fromUTF8(path).get(), &error, nullptr, nullptr);
        ASSERT_TRUE(byFile);
        EXPECT_EQ(tsr::DocPlainText::MainStoryUTF8(byFile.get()), text);
    }
}

namespace {

struct DocRoundTripPair {
    uint32_t* fc;
    uint32_t* lcb;
};

// Every FC/LCB pair of the information block, in file order.
std::vector<DocRoundTripPair> docRoundTripPairs(tsr::FIB* fib) {
    std::vector<DocRoundTripPair> pairs;
    auto add = [&](tsr::FC_LCB* pair) { pairs.push_back({&pair->m_fc, &pair->m_lcb}); };
    tsr::ForEachFIBPairSlot([&](const tsr::FIBPairSlot& slot) {
        if (slot.fc) {
            pairs.push_back({&(fib->*slot.fc), &(fib->*slot.lcb)});
        } else if (slot.pair) {
            add((fib->*slot.pair).get());
        } else if (slot.pgdOld) {
            add((fib->*slot.pgdOld)->m_pPgd.get());
            add((fib->*slot.pgdOld)->m_pBkd.get());
        } else {
            add((fib->*slot.pgd)->m_pPgd.get());
            add((fib->*slot.pgd)->m_pBkd.get());
            add((fib->*slot.pgd)->m_pData.get());
        }
    });
    return pairs;
}

}  // namespace

// A LibreOffice table stream read whole and written again in the writing order (the style sheet,
// the directory, then the tables with writers of their own): every table the directory carries,
// and the others that are written back as read, come back byte for byte at their new place. The
// bin tables have no writer here and keep their pairs; the drawing content is written anew (the
// client data values are the engine's own) in its read length.
TEST(DocReadTest, TableStreamRoundTripKeepsEveryTable) {
    for (const char* name : kDocReadFixtures) {
        SCOPED_TRACE(name);
        const std::string path = tsr::testing::FixturePath(std::string("doc/") + name + ".doc");
        tsr::Ref<tsr::Data> bytes = tsr::Data::createWithContentsOfFile(path.c_str());
        ASSERT_TRUE(bytes);
        tsr::ErrorOb error;
        tsr::Ref<tsr::DOCDocument> document =
            tsr::DocHelper::ReadDOCDocumentFromDOCData(bytes.get(), &error, nullptr, nullptr);
        ASSERT_TRUE(document);
        tsr::FIB* fib = document->m_pFIB.get();
        const std::vector<uint8_t> table =
            tsr::testing::LibreOfficeDocStream(name, fib->fWhichTblStm ? u"\\1Table" : u"\\0Table");
        const std::vector<DocRoundTripPair> pairs = docRoundTripPairs(fib);
        std::vector<std::pair<uint32_t, uint32_t>> before;
        for (const DocRoundTripPair& pair : pairs) before.emplace_back(*pair.fc, *pair.lcb);

        tsr::MemoryOutputStream out;
        tsr::DOCDocument* doc = document.get();
        namespace H = tsr::DocHelper;
        // The writing order of the table stream, but for the bin tables.
        const std::function<bool()> steps[] = {
            [&] { return H::WriteStyleSheet(doc, &out); },
            [&] { return H::WriteDocumentEx(doc, &out); },
            [&] { return H::WriteSectionTable(doc, &out); },
            [&] { return H::WritePlcfspl(doc, &out); },
            [&] { return H::WritePLC(&out, doc->m_pPlcfgram.get(), fib->m_plcfgram.get()); },
            [&] { return H::WritePLC(&out, doc->m_pPlcflad.get(), fib->m_plcflad.get()); },
            [&] { return H::WriteListFormatInfo(doc, &out); },
            [&] { return H::WritePlrsid(doc, &out); },
            [&] { return H::WriteCmds(doc, &out); },
            [&] { return H::WriteWss(doc, &out); },
            [&] { return H::WriteClx(doc, &out); },
            [&] { return H::WriteSttbfRMark(doc, &out); },
            [&] { return H::WriteRmdThreading(doc, &out); },
            [&] { return H::WriteFontTable(doc, &out); },
            [&] { return H::WriteDop(doc, &out); },
            [&] { return H::WriteSttbfAssoc(doc, &out); },
            [&] { return H::WriteFieldInfo(doc, &out); }};
        for (const std::function<bool()>& step : steps) ASSERT_TRUE(step());
        uint32_t written = 0;
        const uint8_t* output = out.GetBytes(&written);
        const std::vector<uint8_t> rewritten(output, output + written);

        // Written anew by their own writers rather than copied: the style sheet in the layout
        // the engine writes, the section table with the places of the section properties still
        // to be written, the document properties in the length the engine keeps, and the pieces,
        // pointed at the text as laid out once read. They need only lie in the stream.
        const uint32_t* const recomputed[] = {&fib->fcStshfOrig, &fib->fcStshf, &fib->fcPlcfsed, &fib->fcDop,
                                              &fib->fcClx};
        size_t compared = 0;
        for (size_t i = 0; i < pairs.size(); ++i) {
            SCOPED_TRACE("pair " + std::to_string(i));
            const uint32_t fc = *pairs[i].fc, lcb = *pairs[i].lcb;
            if (pairs[i].fc == &fib->fcPlcfbteChpx || pairs[i].fc == &fib->fcPlcfbtePapx) {
                EXPECT_EQ(std::make_pair(fc, lcb), before[i]);
                continue;
            }
            if (std::find(std::begin(recomputed), std::end(recomputed), pairs[i].fc) != std::end(recomputed)) {
                EXPECT_GT(lcb, 0u);
                EXPECT_LE(uint64_t(fc) + lcb, rewritten.size());
                continue;
            }
            if (pairs[i].fc == &fib->fcDggInfo) {
                EXPECT_EQ(lcb, before[i].second);
                EXPECT_LE(uint64_t(fc) + lcb, rewritten.size());
                continue;
            }
            if (before[i].second == 0) {
                EXPECT_EQ(lcb, 0u);
                continue;
            }
            ASSERT_EQ(lcb, before[i].second);
            EXPECT_EQ(tsr::testing::TableSlice(rewritten, fc, lcb),
                      tsr::testing::TableSlice(table, before[i].first, before[i].second));
            ++compared;
        }
        EXPECT_GE(compared, 2u);
    }
}

namespace {

// The run of the ordered list whose bytes hold the CP's character; null when none does.
tsr::PX* docReadRunAt(tsr::DOCDocument* document, tsr::MutableArray* runs, uint32_t cp) {
    const uint32_t fc = document->GetTextPosition(cp);
    for (const tsr::Ref<tsr::Object>& object : runs->objects()) {
        auto* run = static_cast<tsr::PX*>(object.get());
        if (run->m_fcMin <= fc && fc < run->m_fcMax) return run;
    }
    return nullptr;
}

// Character by character: the same text (but where the copy stands a byte of its own for the
// source's character) under the same character and paragraph properties.
void expectDocReadSameTextAndRuns(tsr::DOCDocument* copy, tsr::DOCDocument* source, uint32_t changedCp,
                                  uint16_t sourceChar, uint16_t copyChar) {
    ASSERT_EQ(copy->m_cpFullTextLength, source->m_cpFullTextLength);
    tsr::Ref<tsr::MutableArray> copyChars = copy->GetOrderedCHPXs(), sourceChars = source->GetOrderedCHPXs();
    tsr::Ref<tsr::MutableArray> copyParas = copy->GetOrderedPAPXs(), sourceParas = source->GetOrderedPAPXs();
    for (uint32_t cp = 0; cp < source->m_cpFullTextLength; ++cp) {
        SCOPED_TRACE("cp " + std::to_string(cp));
        EXPECT_EQ(source->GetTextChar(cp), cp == changedCp ? sourceChar : copy->GetTextChar(cp));
        if (cp == changedCp) {
            EXPECT_EQ(copy->GetTextChar(cp), copyChar);
        }
        tsr::PX* copyRun = docReadRunAt(copy, copyChars.get(), cp);
        tsr::PX* sourceRun = docReadRunAt(source, sourceChars.get(), cp);
        ASSERT_TRUE(copyRun && sourceRun);
        EXPECT_TRUE(copyRun->MatchProperties(sourceRun));
        tsr::PX* copyPara = docReadRunAt(copy, copyParas.get(), cp);
        tsr::PX* sourcePara = docReadRunAt(source, sourceParas.get(), cp);
        ASSERT_TRUE(copyPara && sourcePara);
        EXPECT_TRUE(copyPara->MatchProperties(sourcePara));
    }
}

}  // namespace

// Copies of LibreOffice saves patched by make_8bit.py and make_out_of_order.py (see the NOTE):
// each reads as its source with the same properties on every character. The 8-bit copy keeps its
// text 8-bit, maps € “ ” – ™ and the rest of 0x80-0x9F as the code page does, keeps the
// unassigned 0x81 (U+00A4 in the source), and answers the same characters once widened.
TEST(DocReadTest, PatchedCopiesReadAsTheirSource) {
    struct Case {
        const char* copy;
        const char* source;
        uint32_t descriptorCount;
        bool compressed;
    };
    const Case cases[] = {{"lo_8bit", "lo_8bit_source", 1, true}, {"lo_out_of_order", "lo_paragraphs", 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copy);
        tsr::Ref<tsr::DOCDocument> copy = docReadFixture(c.copy);
        tsr::Ref<tsr::DOCDocument> source = docReadFixture(c.source);
        ASSERT_TRUE(copy && source);
        tsr::PLC_PCD* descriptors = copy->m_pCLX->m_pPCDT->m_pPlcPcd.get();
        ASSERT_EQ(descriptors->m_uiElements, c.descriptorCount);
        for (const tsr::Ref<tsr::Object>& descriptor : descriptors->m_pElements->objects()) {
            EXPECT_EQ(static_cast<tsr::PCD*>(descriptor.get())->m_pFCCompressed->m_bCompressed, c.compressed);
        }
        EXPECT_EQ(copy->m_bUnicodeText, !c.compressed);
        uint32_t changedCp = UINT32_MAX;
        for (uint32_t cp = 0; cp < source->m_cpFullTextLength; ++cp) {
            if (source->GetTextChar(cp) == 0x00A4) changedCp = cp;
        }
        EXPECT_EQ(changedCp != UINT32_MAX, c.compressed);
        expectDocReadSameTextAndRuns(copy.get(), source.get(), changedCp, 0x00A4, 0x0081);
        if (c.compressed) {
            const std::string text = tsr::DocPlainText::MainStoryUTF8(copy.get());
            EXPECT_EQ(text.find("Price: 20 \u20ac \u2013 \u201cquoted\u201d and Tessary\u2122.\n"), 0u) << text;
            // The unassigned byte is a control character, which plain text leaves out.
            EXPECT_NE(text.find("Kept byte: [] end."), std::string::npos) << text;
            copy->ConvertToUnicode();
            EXPECT_TRUE(copy->m_bUnicodeText);
            expectDocReadSameTextAndRuns(copy.get(), source.get(), changedCp, 0x00A4, 0x0081);
        }
    }
}

// lo_paragraphs' streams with one pair of its information block (the 1997 block starts at 154)
// or its main story's length set, read from memory: a table kept only to be written back that
// lies past the table stream is absent, as other readers take it (make_fib_variants.py checked
// LibreOffice and antiword on three such pairs), and the save writes it absent; a table the
// document needs, there, refuses the file, and so does a piece table short of the stories, each
// with its reason.
TEST(DocReadTest, TablesPastTheTableStream) {
    const std::vector<uint8_t> word = tsr::testing::LibreOfficeDocStream("lo_paragraphs", u"\\WordDocument");
    const std::vector<uint8_t> table = tsr::testing::LibreOfficeDocStream("lo_paragraphs", u"\\1Table");
    ASSERT_FALSE(word.empty() || table.empty());
    struct Case {
        const char* name;
        uint32_t at;  // the word's offset in the information block
        uint32_t value;
        const char* refusal;  // null when the file reads
    };
    const uint32_t past = uint32_t(table.size()) + 100;
    const Case cases[] = {
        {"printer driver data", 154 + 8 * 27, past, nullptr},
        {"saved selection", 154 + 8 * 30, past, nullptr},
        {"associated strings", 154 + 8 * 32, past, nullptr},
        {"grammar states", 154 + 8 * 90, past, nullptr},
        {"footnote references", 154 + 8 * 2, past, "The document could not be read."},
        {"piece table", 154 + 8 * 33, past, "The piece table could not be read."},
        {"main story longer than the pieces", 76, 1000,
         "The piece table holds fewer characters than the stories count."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> patched = word;
        // Past the stream by 100 bytes, 40 bytes long; or the story's length alone.
        tsr::testing::PutLE32At(patched, c.at, c.value);
        if (c.value == past) tsr::testing::PutLE32At(patched, c.at + 4, 40);
        tsr::MemoryInputStream wordStream(patched.data(), uint32_t(patched.size()));
        tsr::MemoryInputStream tableStream(table.data(), uint32_t(table.size()));
        tsr::ErrorOb error;
        tsr::Ref<tsr::DOCDocument> document = tsr::DocHelper::DoReadDOCDocumentFromDOC(
            &wordStream, nullptr, &tableStream, nullptr, &error, nullptr, nullptr);
        if (c.refusal) {
            EXPECT_FALSE(document);
            ASSERT_TRUE(error.ErrorString());
            EXPECT_EQ(error.ErrorString()->toUTF8(), c.refusal);
            continue;
        }
        ASSERT_TRUE(document) << (error.ErrorString() ? error.ErrorString()->toUTF8() : "");
        if (c.value == past) {
            EXPECT_EQ(*docRoundTripPairs(document->m_pFIB.get())[(c.at - 154) / 8].lcb, 0u);
        }
        EXPECT_NE(tsr::DocPlainText::MainStoryUTF8(document.get()).find("Centred text."), std::string::npos);
        tsr::Ref<tsr::MutableData> saved = tsr::DocHelper::WriteDOCDocumentToDOCData(document.get(), &error, nullptr);
        ASSERT_TRUE(saved);
        tsr::Ref<tsr::DOCDocument> again =
            tsr::DocHelper::ReadDOCDocumentFromDOCData(saved.get(), &error, nullptr, nullptr);
        ASSERT_TRUE(again);
        EXPECT_EQ(tsr::DocPlainText::MainStoryUTF8(again.get()), tsr::DocPlainText::MainStoryUTF8(document.get()));
    }
}

namespace {

tsr::Ref<tsr::DOCDocument> docReadFromStreams(std::vector<uint8_t>& word, std::vector<uint8_t>& table) {
    tsr::MemoryInputStream wordStream(word.data(), uint32_t(word.size()));
    tsr::MemoryInputStream tableStream(table.data(), uint32_t(table.size()));
    tsr::ErrorOb error;
    return tsr::DocHelper::DoReadDOCDocumentFromDOC(&wordStream, nullptr, &tableStream, nullptr, &error, nullptr,
                                                    nullptr);
}

}  // namespace

// A piece table whose CPs start past 0 (a damaged file: writers start at 0) reads as the file it
// was made from, the text being read piece after piece from CP 0: each CP at its own place in the
// text, so a table's row end is found as one, as read, after a table is typed at the story's
// start, and once saved and read again. The CPs were taken as they stood, which put every CP at
// the first piece's start: the marks all found the first paragraph's run. lo_table3 has a table
// of its own; lo_edits none, so the typed one shows it (the shift of the fuzz finding is 0xFFFFFE00).
TEST(DocReadTest, PieceTableStartingPastCpZeroPlacesEachCp) {
    for (const char* name : {"lo_table3", "lo_edits"}) {
        for (const uint32_t shift : {1u, 0xFFFFFE00u}) {
            SCOPED_TRACE(std::string(name) + " shifted by " + std::to_string(shift));
            std::vector<uint8_t> word = tsr::testing::LibreOfficeDocStream(name, u"\\WordDocument");
            std::vector<uint8_t> table = tsr::testing::LibreOfficeDocStream(name, u"\\1Table");
            ASSERT_FALSE(word.empty() || table.empty());
            tsr::Ref<tsr::DOCDocument> source = docReadFromStreams(word, table);
            ASSERT_TRUE(source);

            // The piece table (fcClx, the 1997 block's 34th pair): the descriptor table's byte,
            // its length, then the pieces' CPs.
            std::vector<uint8_t> shifted = table;
            const uint32_t clx = tsr::testing::LE32At(word, 154 + 8 * 33);
            ASSERT_LT(size_t(clx) + 5, shifted.size());
            ASSERT_EQ(shifted[clx], 0x02);
            const uint32_t pieces = (tsr::testing::LE32At(shifted, clx + 1) - 4) / 12;
            for (uint32_t i = 0; i <= pieces; ++i) {
                const size_t at = clx + 5 + 4 * size_t(i);
                tsr::testing::PutLE32At(shifted, at, tsr::testing::LE32At(shifted, at) + shift);
            }
            tsr::Ref<tsr::DOCDocument> document = docReadFromStreams(word, shifted);
            ASSERT_TRUE(document);

            ASSERT_EQ(document->m_cpFullTextLength, source->m_cpFullTextLength);
            for (uint32_t cp = 0; cp < source->m_cpFullTextLength; ++cp)
                ASSERT_EQ(document->GetTextPosition(cp), source->GetTextPosition(cp)) << "cp " << cp;
            EXPECT_EQ(tsr::DocPlainText::MainStoryUTF8(document.get()), tsr::DocPlainText::MainStoryUTF8(source.get()));

            document->InsertTable(0, 1, 1, 1);
            source->InsertTable(0, 1, 1, 1);
            const std::string story = tsr::DocPlainText::MainStoryUTF8(document.get());
            EXPECT_EQ(story.substr(0, 1), "\n");
            EXPECT_EQ(story, tsr::DocPlainText::MainStoryUTF8(source.get()));
            tsr::ErrorOb error;
            tsr::Ref<tsr::MutableData> saved =
                tsr::DocHelper::WriteDOCDocumentToDOCData(document.get(), &error, nullptr);
            ASSERT_TRUE(saved);
            tsr::Ref<tsr::DOCDocument> again =
                tsr::DocHelper::ReadDOCDocumentFromDOCData(saved.get(), &error, nullptr, nullptr);
            ASSERT_TRUE(again);
            EXPECT_EQ(tsr::DocPlainText::MainStoryUTF8(again.get()), story);
        }
    }
}
