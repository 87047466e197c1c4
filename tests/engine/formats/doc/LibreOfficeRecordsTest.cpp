// The kept records of the LibreOffice-made .doc fixtures against records_dump.py's decode
// (records.txt): the document properties, the field characters, the bookmarks, the comment
// references and the shape anchors. lo_fields.doc was made from a document with two bookmarks,
// a comment by "JQ", a page-number field, a hyperlink and a picture at (1in, 0.5in) of 2in by 1in.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/formats/doc/DOP.h"
#include "engine/formats/doc/DocFieldRecords.h"
#include "engine/formats/doc/FIB.h"
#include "engine/formats/doc/ProofingPlexes.h"
#include "engine/formats/doc/Spa.h"
#include "engine/formats/doc/StringTables.h"
#include "engine/foundation/MemoryInputStream.h"
#include "tests/engine/formats/doc/LibreOfficeDocFiles.h"
#include "tests/support/Files.h"
#include "tests/support/Hex.h"
#include "tests/support/StreamBytes.h"

namespace tsr {
namespace {

// Each fixture's lines of records.txt, without the file line.
std::map<std::string, std::vector<std::string>> recordsDumpByFile() {
    std::map<std::string, std::vector<std::string>> files;
    std::istringstream lines(tsr::testing::ReadFileText(tsr::testing::FixturePath("doc/records.txt")));
    std::string current;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("file ", 0) == 0) current = line.substr(5, line.size() - 9);  // drop ".doc"
        else files[current].push_back(line);
    }
    return files;
}

std::vector<std::string> linesStartingWith(const std::vector<std::string>& lines, const std::string& head) {
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        if (line.rfind(head, 0) == 0) found.push_back(line);
    }
    return found;
}

template <class Plex>
Ref<Plex> readRecordsPlex(const std::vector<uint8_t>& table, uint32_t fc, uint32_t lcb) {
    Ref<Plex> plex = make<Plex>();
    if (lcb == 0) return plex;
    MemoryInputStream stream(table.data(), uint32_t(table.size()));
    stream.SetOffset(fc);
    EXPECT_TRUE(plex->Read(&stream, lcb));
    // What is written reads again to the same bytes.
    const std::vector<uint8_t> written =
        tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* s) { return plex->Write(s); });
    MemoryInputStream again(written.data(), uint32_t(written.size()));
    Ref<Plex> second = make<Plex>();
    EXPECT_TRUE(second->Read(&again, uint32_t(written.size())));
    EXPECT_EQ(second->m_uiElements, plex->m_uiElements);
    EXPECT_EQ(tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* s) { return second->Write(s); }), written);
    return plex;
}

using DopFieldReader = std::function<uint32_t(const DOP2007&)>;

const std::map<std::string, DopFieldReader>& dopFieldReaders() {
    static const std::map<std::string, DopFieldReader> readers = {
        {"fFacingPages", [](const DOP2007& d) { return uint32_t(d.fFacingPages); }},
        {"fpc", [](const DOP2007& d) { return uint32_t(d.fpc); }},
        {"rncFtn", [](const DOP2007& d) { return uint32_t(d.rncFtn); }},
        {"nFtn", [](const DOP2007& d) { return uint32_t(d.nFtn); }},
        {"fRevMarking", [](const DOP2007& d) { return uint32_t(d.fRevMarking); }},
        {"fWord97Compat", [](const DOP2007& d) { return uint32_t(d.fWord97Compat); }},
        {"fNoTabForInd", [](const DOP2007& d) { return uint32_t(d.pCopts60->fNoTabForInd); }},
        {"dxaTab", [](const DOP2007& d) { return uint32_t(d.dxaTab); }},
        {"dxaHotZ", [](const DOP2007& d) { return uint32_t(d.dxaHotZ); }},
        {"nRevision", [](const DOP2007& d) { return uint32_t(d.nRevision); }},
        {"cWords", [](const DOP2007& d) { return d.cWords; }},
        {"cCh", [](const DOP2007& d) { return d.cCh; }},
        {"cPg", [](const DOP2007& d) { return uint32_t(d.cPg); }},
        {"cParas", [](const DOP2007& d) { return d.cParas; }},
        {"nEdn", [](const DOP2007& d) { return uint32_t(d.nEdn); }},
        {"epc", [](const DOP2007& d) { return uint32_t(d.epc); }},
        {"cLines", [](const DOP2007& d) { return d.cLines; }},
        {"zkSaved", [](const DOP2007& d) { return uint32_t(d.zkSaved); }},
        {"fExpShRtn", [](const DOP2007& d) { return uint32_t(d.pCopts80->fExpShRtn); }},
        {"fDontMakeSpaceForUL", [](const DOP2007& d) { return uint32_t(d.pCopts80->fDontMakeSpaceForUL); }},
        {"adt", [](const DOP2007& d) { return uint32_t(d.adt); }},
        {"dxaGrid", [](const DOP2007& d) { return uint32_t(d.pDogrid->dxaGrid); }},
        {"dyaGrid", [](const DOP2007& d) { return uint32_t(d.pDogrid->dyaGrid); }},
        {"lvlDop", [](const DOP2007& d) { return uint32_t(d.lvlDop); }},
        {"fHtmlDoc", [](const DOP2007& d) { return uint32_t(d.fHtmlDoc); }},
        {"nfcFtnRef", [](const DOP2007& d) { return uint32_t(d.nfcFtnRef); }},
        {"nfcEdnRef", [](const DOP2007& d) { return uint32_t(d.nfcEdnRef); }},
        {"hpsZoomFontPag", [](const DOP2007& d) { return uint32_t(d.hpsZoomFontPag); }},
        {"fDontUseHTMLParagraphAutoSpacing",
         [](const DOP2007& d) { return uint32_t(d.pCopts->fDontUseHTMLParagraphAutoSpacing); }},
        {"fUseWord97LineBreakingRules",
         [](const DOP2007& d) { return uint32_t(d.pCopts->fUseWord97LineBreakingRules); }},
        {"verCompatPre10", [](const DOP2007& d) { return uint32_t(d.verCompatPre10); }},
        {"verCompat", [](const DOP2007& d) { return uint32_t(d.verCompat); }},
        {"rsidRoot", [](const DOP2007& d) { return d.rsidRoot; }},
    };
    return readers;
}

class LibreOfficeRecords : public ::testing::TestWithParam<const char*> {};

TEST_P(LibreOfficeRecords, PropertiesReadToTheDecodeAndSaveAsADop2002) {
    const std::vector<std::string> dump = recordsDumpByFile()[GetParam()];
    ASSERT_FALSE(dump.empty()) << "records.txt has no lines for " << GetParam();
    tsr::testing::LibreOfficeDocFile doc;
    ASSERT_NO_FATAL_FAILURE(tsr::testing::ReadLibreOfficeDocFib(GetParam(), doc));
    const FIB& fib = *doc.document->m_pFIB;
    ASSERT_EQ(dump.front(), "dop " + std::to_string(fib.lcbDop));
    MemoryInputStream stream(doc.table.data(), uint32_t(doc.table.size()));
    stream.SetOffset(fib.fcDop);
    DOP dop;
    ASSERT_TRUE(dop.Read(&stream, fib.lcbDop));
    uint32_t compared = 0;
    for (const std::string& line : linesStartingWith(dump, "dop.")) {
        std::istringstream words(line.substr(4));
        std::string name;
        uint32_t value = 0;
        words >> name >> value;
        const auto reader = dopFieldReaders().find(name);
        ASSERT_NE(reader, dopFieldReaders().end()) << name;
        EXPECT_EQ(reader->second(*dop.m_pDOP), value) << name;
        ++compared;
    }
    EXPECT_EQ(compared, dopFieldReaders().size());
    // 610 bytes are saved as the version that length selects: a Dop2002 without reserved bits.
    const std::vector<std::string> cleared = linesStartingWith(dump, "dop594 ");
    ASSERT_EQ(cleared.size(), 1u);
    EXPECT_EQ(tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* s) { return dop.Write(s); }),
              tsr::testing::HexBytes(cleared[0].substr(7)));
}

TEST_P(LibreOfficeRecords, PlexesSitWhereTheDecodeFindsThem) {
    const std::vector<std::string> dump = recordsDumpByFile()[GetParam()];
    tsr::testing::LibreOfficeDocFile doc;
    ASSERT_NO_FATAL_FAILURE(tsr::testing::ReadLibreOfficeDocFib(GetParam(), doc));
    const FIB& fib = *doc.document->m_pFIB;

    Ref<PLC_FLD> fields = readRecordsPlex<PLC_FLD>(doc.table, fib.fcPlcffldMom, fib.lcbPlcffldMom);
    std::vector<std::string> fieldChars;
    std::vector<std::string> fieldElements;
    for (uint32_t i = 0; i < fields->m_uiElements; ++i) {
        const FLD* fld = cast<FLD>(fields->m_pElements->objectAtIndex(i));
        const std::string cp = std::to_string(fields->m_pCPs[i]);
        fieldChars.push_back("fieldchar " + cp + " " + std::to_string(fld->fldch_ & 0x1F));
        fieldElements.push_back("fld " + cp + " " + std::to_string(fld->fldch_) + " " + std::to_string(fld->grffld));
    }
    EXPECT_EQ(fieldChars, linesStartingWith(dump, "fieldchar "));
    EXPECT_EQ(fieldElements, linesStartingWith(dump, "fld "));

    std::vector<std::string> bookmarks;
    if (fib.m_sttbfbkmk->m_lcb) {
        MemoryInputStream stream(doc.table.data(), uint32_t(doc.table.size()));
        stream.SetOffset(fib.m_sttbfbkmk->m_fc);
        SttbfBkmk names;
        ASSERT_TRUE(names.Read(&stream));
        Ref<Plcfbkf> starts = readRecordsPlex<Plcfbkf>(doc.table, fib.m_plcfbkf->m_fc, fib.m_plcfbkf->m_lcb);
        Ref<Plcfbkl> ends = readRecordsPlex<Plcfbkl>(doc.table, fib.m_plcfbkl->m_fc, fib.m_plcfbkl->m_lcb);
        for (uint32_t i = 0; i < starts->m_uiElements; ++i) {
            const FBKF* start = cast<FBKF>(starts->m_pElements->objectAtIndex(i));
            ASSERT_LE(start->ibkl, ends->m_uiElements);
            bookmarks.push_back("bookmark " + names.EntryAt(i)->m_psString->toUTF8() + " " +
                                std::to_string(starts->m_pCPs[i]) + " " + std::to_string(ends->m_pCPs[start->ibkl]));
        }
    }
    EXPECT_EQ(bookmarks, linesStartingWith(dump, "bookmark "));

    Ref<PlcfandRef> refs = readRecordsPlex<PlcfandRef>(doc.table, fib.m_plcfandRef->m_fc, fib.m_plcfandRef->m_lcb);
    std::vector<std::string> comments;
    for (uint32_t i = 0; i < refs->m_uiElements; ++i) {
        const LPXCharBuffer9& initials = *cast<ATRDPre10>(refs->m_pElements->objectAtIndex(i))->xstUsrInitl;
        std::string text;
        for (uint16_t c = 0; c < initials.cch; ++c) text += char(initials.xcharArray[c]);
        comments.push_back("comment " + std::to_string(refs->m_pCPs[i]) + " " + text);
    }
    EXPECT_EQ(comments, linesStartingWith(dump, "comment "));

    Ref<PlcfSpa> anchors = readRecordsPlex<PlcfSpa>(doc.table, fib.m_plcspaMom->m_fc, fib.m_plcspaMom->m_lcb);
    std::vector<std::string> anchorLines;
    for (uint32_t i = 0; i < anchors->m_uiElements; ++i) {
        const Spa* spa = cast<Spa>(anchors->m_pElements->objectAtIndex(i));
        std::ostringstream line;
        line << "anchor " << anchors->m_pCPs[i] << ' ' << spa->lid << ' ' << spa->rca->left << ' ' << spa->rca->top
             << ' ' << spa->rca->right << ' ' << spa->rca->bottom;
        anchorLines.push_back(line.str());
    }
    EXPECT_EQ(anchorLines, linesStartingWith(dump, "anchor "));

    readRecordsPlex<PLC_SPL>(doc.table, fib.fcPlcfspl, fib.lcbPlcfspl);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, LibreOfficeRecords,
                         ::testing::Values("lo_paragraphs", "lo_table3", "lo_table13", "lo_fonts_bookmarks",
                                           "lo_properties", "lo_fields"));

// What the source document of lo_fields set, in its own units: the decode above must find it.
TEST(LibreOfficeRecords, TheFieldsFixtureHoldsWhatItsSourceSet) {
    const std::vector<std::string> dump = recordsDumpByFile()["lo_fields"];
    EXPECT_EQ(
        linesStartingWith(dump, "bookmark "),
        (std::vector<std::string>{"bookmark First 6 11", "bookmark Second 16 26"}));  // "Start alpha and beta gamma"
    EXPECT_EQ(linesStartingWith(dump, "comment ").size(), 1u);
    EXPECT_NE(linesStartingWith(dump, "comment ").at(0).find(" JQ"), std::string::npos);
    // 1in, 0.5in, 2in by 1in in twips.
    const std::vector<std::string> anchors = linesStartingWith(dump, "anchor ");
    ASSERT_EQ(anchors.size(), 1u);
    EXPECT_NE(anchors[0].find(" 1440 720 4320 2160"), std::string::npos);
    // A page-number field and a hyperlink: two begin, separator and end characters.
    EXPECT_EQ(linesStartingWith(dump, "fieldchar ").size(), 6u);
}

}  // namespace
}  // namespace tsr
