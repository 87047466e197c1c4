#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/formats/doc/DOC_STD.h"
#include "engine/formats/doc/DocHelper_Lists.h"
#include "engine/formats/doc/DocHelper_Sections.h"
#include "engine/formats/doc/DocHelper_Styles.h"
#include "engine/formats/doc/ListTables.h"
#include "engine/formats/doc/SPRM.h"
#include "engine/formats/doc/Sections.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "tests/engine/formats/doc/LibreOfficeDocFiles.h"
#include "tests/support/LittleEndian.h"
#include "tests/support/StreamBytes.h"

namespace tsr {
namespace {

constexpr uint16_t kSprmSBOrientation = 0x301D;
constexpr uint16_t kSprmSCcolumns = 0x500B;
constexpr uint16_t kSprmSXaPage = 0xB01F;
constexpr uint16_t kSprmSYaPage = 0xB020;

// lo_styles_sections.txt: the styles of LibreOffice's own .fodt export of the .doc (family and
// display name) and the main text's section boundaries in the source.
struct StylesSectionsExpectations {
    std::vector<std::pair<std::string, std::string>> styles;
    std::vector<uint32_t> sectionCps;
};

StylesSectionsExpectations readStylesSectionsExpectations() {
    StylesSectionsExpectations expected;
    std::ifstream file(tsr::testing::FixturePath("doc/lo_styles_sections.txt"));
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "style") {
            std::string family, name;
            words >> family;
            std::getline(words >> std::ws, name);
            expected.styles.emplace_back(family, name);
        } else if (kind == "section_cps") {
            for (uint32_t cp; words >> cp;) expected.sectionCps.push_back(cp);
        }
    }
    return expected;
}

std::string lowerStyleName(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return name;
}

// The operand of the section's modifier with the opcode, or -1.
int32_t sectionOperand(const SEPX* section, uint16_t opCode) {
    for (const Ref<Object>& entry : section->m_pPRLs->objects()) {
        const SPRM* sprm = static_cast<const SPRM*>(entry.get());
        if (sprm->m_usOpCode != opCode) continue;
        return SPRM::GetFixedParamSize(opCode) == 1 ? sprm->m_cbParam : sprm->m_wParam;
    }
    return -1;
}

struct StylesSectionsFile {
    tsr::testing::LibreOfficeDocFile doc;
    std::vector<uint8_t> word;
};

void readStylesSections(StylesSectionsFile& file) {
    MemoryInputStream table(file.doc.table.data(), uint32_t(file.doc.table.size()));
    MemoryInputStream word(file.word.data(), uint32_t(file.word.size()));
    ASSERT_TRUE(DocHelper::ReadStyleSheet(&table, file.doc.document.get()));
    ASSERT_TRUE(DocHelper::ReadSectionTable(&table, file.doc.document.get()));
    ASSERT_TRUE(DocHelper::ReadSectionInfo(&word, file.doc.document.get()));
}

class LibreOfficeStylesSections : public ::testing::Test {
protected:
    void SetUp() override {
        tsr::testing::ReadLibreOfficeDocFib("lo_styles_sections", m_file.doc);
        m_file.word = tsr::testing::LibreOfficeDocStream("lo_styles_sections", u"\\WordDocument");
        readStylesSections(m_file);
        m_expected = readStylesSectionsExpectations();
        ASSERT_FALSE(m_expected.styles.empty());
    }
    DOCDocument* document() { return m_file.doc.document.get(); }
    StylesSectionsFile m_file;
    StylesSectionsExpectations m_expected;
};

// LibreOffice's export names each style as we read it: our own styles exactly, built-in ones in
// its own spelling ("Text body" for "Text Body") and Normal as its default style "Standard". It
// adds character styles of its own (WW8Num…) for the list numbers, which the style sheet lacks.
TEST_F(LibreOfficeStylesSections, StyleNamesAreThoseOfLibreOfficesOwnExport) {
    std::vector<std::pair<std::string, std::string>> unmatched;
    for (const auto& style : m_expected.styles) {
        if (style.second.rfind("WW8Num", 0) != 0) unmatched.push_back(style);
    }
    uint32_t styles = 0;
    for (const Ref<Object>& slot : document()->m_pSTDs->objects()) {
        const DOC_STD* style = dynamic_cast<const DOC_STD*>(slot.get());
        if (!style) continue;
        ++styles;
        const StdfBase* base = style->stdf->stdfBase.get();
        const std::string name = style->m_psName->toUTF8();
        SCOPED_TRACE(name);
        const std::string family = base->stk == 2 ? "text" : "paragraph";
        const auto found = std::find_if(unmatched.begin(), unmatched.end(), [&](const auto& expected) {
            if (expected.first != family) return false;
            if (base->sti == 0) return expected.second == "Standard";
            if (base->sti == 0x0FFE) return expected.second == name;
            return lowerStyleName(expected.second) == lowerStyleName(name);
        });
        ASSERT_NE(found, unmatched.end());
        unmatched.erase(found);
    }
    EXPECT_TRUE(unmatched.empty()) << unmatched.size() << " of LibreOffice's styles are not ours";
    EXPECT_EQ(styles, 9u);
    EXPECT_EQ(document()->m_pSTSHI->cstd, document()->m_pSTDs->count());
}

TEST_F(LibreOfficeStylesSections, TheSecondSectionIsLandscapeInTwoColumnsAtItsCps) {
    ASSERT_EQ(m_expected.sectionCps.size(), 3u);
    ASSERT_EQ(document()->m_pSections->count(), 2u);
    for (uint32_t i = 0; i < 2; ++i) {
        const SEPX* section = static_cast<const SEPX*>(document()->m_pSections->objectAtIndex(i));
        EXPECT_EQ(section->m_cpMin_, m_expected.sectionCps[i]) << i;
        EXPECT_EQ(section->m_cpMax_, m_expected.sectionCps[i + 1]) << i;
    }
    const SEPX* portrait = static_cast<const SEPX*>(document()->m_pSections->objectAtIndex(0));
    const SEPX* landscape = static_cast<const SEPX*>(document()->m_pSections->objectAtIndex(1));
    EXPECT_NE(sectionOperand(portrait, kSprmSBOrientation), 2);
    EXPECT_LE(sectionOperand(portrait, kSprmSCcolumns), 0);
    EXPECT_EQ(sectionOperand(portrait, kSprmSXaPage), 12240);  // 8.5in
    EXPECT_EQ(sectionOperand(landscape, kSprmSBOrientation), 2);
    EXPECT_EQ(sectionOperand(landscape, kSprmSCcolumns), 1);  // columns − 1
    EXPECT_EQ(sectionOperand(landscape, kSprmSXaPage), 15840);  // 11in
    EXPECT_EQ(sectionOperand(landscape, kSprmSYaPage), 12240);
}

TEST_F(LibreOfficeStylesSections, WrittenBackTheyReadTheSame) {
    ASSERT_FALSE(document()->m_pSTSHI->m_pGrflsdOrLocked.has_value()) << "LibreOffice's cbStshi is 18";
    MemoryOutputStream tableOut;
    MemoryOutputStream wordOut;
    wordOut.Pad(0x600);  // where a writer's text and pages would be
    ASSERT_TRUE(DocHelper::WriteStyleSheet(document(), &tableOut));
    ASSERT_TRUE(DocHelper::WriteSectionTable(document(), &tableOut));
    ASSERT_TRUE(DocHelper::WriteSectionInfo(document(), &wordOut, &tableOut));

    StylesSectionsFile again;
    again.doc.table = tsr::testing::WrittenBytes(tableOut);
    again.word = tsr::testing::WrittenBytes(wordOut);
    again.doc.document->m_pFIB = document()->m_pFIB;
    EXPECT_EQ(tsr::testing::LE16At(again.doc.table, document()->m_pFIB->fcStshf),
              22u + 4 * document()->m_pSTSHI->stiMaxWhenSaved);
    readStylesSections(again);
    const DOCDocument* reread = again.doc.document.get();
    EXPECT_TRUE(reread->m_pSTSHI->Match(document()->m_pSTSHI.get()));
    ASSERT_EQ(reread->m_pSTDs->count(), document()->m_pSTDs->count());
    for (uint32_t istd = 0; istd < reread->m_pSTDs->count(); ++istd) {
        const DOC_STD* first = dynamic_cast<const DOC_STD*>(document()->m_pSTDs->objectAtIndex(istd));
        const DOC_STD* second = dynamic_cast<const DOC_STD*>(reread->m_pSTDs->objectAtIndex(istd));
        ASSERT_EQ(first == nullptr, second == nullptr) << istd;
        if (first) {
            EXPECT_TRUE(first->Match(second)) << istd;
        }
    }
    ASSERT_EQ(reread->m_pSections->count(), 2u);
    for (uint32_t i = 0; i < 2; ++i) {
        const SEPX* first = static_cast<const SEPX*>(document()->m_pSections->objectAtIndex(i));
        const SEPX* second = static_cast<const SEPX*>(reread->m_pSections->objectAtIndex(i));
        EXPECT_EQ(second->m_cpMin_, first->m_cpMin_) << i;
        EXPECT_TRUE(MatchSPRMLists(first->m_pPRLs.get(), second->m_pPRLs.get())) << i;
    }
}

// A number text's unit outside ASCII as the export script writes it ("U+F0B7").
std::string unicodeNameOfListUnit(char16_t unit) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "U+%04X", unsigned(unit));
    return hex;
}

// LibreOffice names the list styles of its import WW8Num<n> after the n-th override; each line of
// the export gives a level's kind, number format, start value and number text ("%1%." for the
// first level's number and a full stop).
TEST_F(LibreOfficeStylesSections, ListLevelsAreThoseOfLibreOfficesOwnExport) {
    MemoryInputStream table(m_file.doc.table.data(), uint32_t(m_file.doc.table.size()));
    ASSERT_TRUE(DocHelper::ReadListFormatInfo(&table, document()));
    std::ifstream file(tsr::testing::FixturePath("doc/lo_styles_sections.txt"));
    uint32_t levels = 0;
    for (std::string line; std::getline(file, line);) {
        std::istringstream words(line);
        std::string kind, style, levelKind, format;
        uint32_t level = 0;
        words >> kind >> style >> level >> levelKind >> format;
        if (kind != "list") continue;
        SCOPED_TRACE(line);
        ++levels;
        const uint32_t override = uint32_t(std::stoul(style.substr(std::string("WW8Num").size())));
        const PlfLfo* overrides = document()->m_pListInfo.get();
        ASSERT_LE(override, overrides->rgLfo->count());
        const LSTF* list = document()->m_pPlfLst->FindLSTF(uint32_t(overrides->LFOAt(override - 1)->lsid));
        ASSERT_NE(list, nullptr);
        ASSERT_LE(level, list->m_pLVLs->count());
        const LVL* lvl = static_cast<const LVL*>(list->m_pLVLs->objectAtIndex(level - 1));
        std::string text;
        for (char16_t unit : lvl->pXst->rgtchar) {
            if (unit < 9) text += "%" + std::to_string(unit + 1) + "%";
            else if (unit < 0x80) text += char(unit);
            else text += unicodeNameOfListUnit(unit);
        }
        if (levelKind == "bullet") {
            EXPECT_EQ(lvl->pLvlf->nfc, 23u);
            EXPECT_EQ(text, format);
            continue;
        }
        const std::map<std::string, uint8_t> nfcs = {{"1", 0}, {"I", 1}, {"i", 2}, {"A", 3}, {"a", 4}};
        ASSERT_EQ(nfcs.count(format), 1u);
        EXPECT_EQ(lvl->pLvlf->nfc, nfcs.at(format));
        uint32_t start = 0;
        std::string numberText;
        words >> start >> numberText;
        EXPECT_EQ(lvl->pLvlf->iStartAt, start);
        EXPECT_EQ(text, numberText);
    }
    EXPECT_EQ(levels, 6u);
}

}  // namespace
}  // namespace tsr
