/*
 * Builds a document in memory and reads its state back in character positions, so a test can state
 * its input and its result in the same terms. The constructor lays out the text and sets its
 * width, and the page fillers rely on that width to turn CPs into FCs. A test then edits through
 * doc, and the readers walk the same bin tables, pages and runs to turn FCs back into CPs. The
 * free functions do the same for plexes and give gtest what it needs to compare and print runs.
 */
#pragma once
// A kept DOC file built by hand for the editing tests: the text of every story from FC 0x800, its
// character and paragraph pages from runs given by CP, sections and plexes, and the same read
// back as CPs.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper_Properties.h"
#include "engine/formats/doc/DocHelper_TextWrite.h"
#include "engine/formats/doc/FKP.h"
#include "engine/formats/doc/PropertyRunPages.h"

namespace tsr::testing {

// The two modifiers that fillPages gives a paragraph with a table level: the in-table flag and the
// depth.
constexpr uint16_t kEditFixtureInTable = 0x2416;
constexpr uint16_t kEditFixtureItap = 0x6649;

// Both CP and FC conversions count from this byte position, and the constructor checks that the
// document agrees with it.
constexpr uint32_t kEditT = 0x800;

// A run by CPs; opCode 0 gives a run without modifiers. Paragraph runs use opCode as their
// style index and level as their table level (0: no table modifiers).
struct EditRun {
    // The range is half open: {3, 6} covers CPs 3, 4 and 5, and the next run starts at 6.
    uint32_t cpMin, cpMax;
    uint16_t opCode = 0;
    uint32_t level = 0;
};

struct EditDoc {
    Ref<tsr::DOCDocument> doc = make<tsr::DOCDocument>();

    // text holds every story; the main story is its first mainLength characters.
    EditDoc(const std::u16string& text, uint32_t mainLength, bool unicode = true) {
        // Set first, because the buffer size here and each later fc() and cp() call depend on it.
        doc->m_bUnicodeText = unicode;
        doc->m_cpFullTextLength = uint32_t(text.size());
        // Two zero bytes follow the text in either width, so three characters take 8 bytes as
        // Unicode and 5 otherwise.
        doc->m_szTextBuffer.assign(text.size() * (unicode ? 2 : 1) + 2, 0);
        for (size_t i = 0; i < text.size(); ++i) {
            if (unicode) {
                // Two-byte text is stored low byte first.
                doc->m_szTextBuffer[2 * i] = uint8_t(text[i]);
                doc->m_szTextBuffer[2 * i + 1] = uint8_t(text[i] >> 8);
            } else {
                // Only the low byte is kept, so one-byte documents need text whose characters all
                // fit in 0xFF.
                doc->m_szTextBuffer[i] = uint8_t(text[i]);
            }
        }
        doc->m_pFIB->ccpText = mainLength;
        EXPECT_TRUE(tsr::DocHelper::SetupClx(doc.get()));
        EXPECT_EQ(doc->GetTextStart(), kEditT);
    }

    // CP 3 is FC 0x806 in two-byte text and 0x803 in one-byte text.
    uint32_t fc(uint32_t cp) const { return kEditT + cp * (doc->m_bUnicodeText ? 2 : 1); }
    // The inverse of fc(). It expects an FC at or after the text start, since the subtraction is
    // unsigned.
    uint32_t cp(uint32_t fc) const { return (fc - kEditT) / (doc->m_bUnicodeText ? 2 : 1); }

    void characterPages(const std::vector<std::vector<EditRun>>& pages) {
        fillPages(doc->m_pCHPXFKPs_.get(), pages, false);
    }
    void paragraphPages(const std::vector<std::vector<EditRun>>& pages) {
        fillPages(doc->m_pPAPXFKPs_.get(), pages, true);
    }

    // Appends one page per inner list. Runs must be in CP order and no list may be empty, because
    // the page's bounds come from its first and last run.
    void fillPages(tsr::PLC* binTable, const std::vector<std::vector<EditRun>>& pages, bool paragraphs) {
        for (const auto& runs : pages) {
            Ref<tsr::FKP> page = tsr::cast<tsr::FKP>(binTable->CreateElement());
            page->m_fcMin = fc(runs.front().cpMin);
            page->m_fcMax = fc(runs.back().cpMax);
            for (const EditRun& r : runs) {
                Ref<tsr::PX> run = page->CreatePX(fc(r.cpMin), fc(r.cpMax));
                if (paragraphs) {
                    // The unchecked cast holds only because paragraphs is true just for the
                    // paragraph bin table.
                    static_cast<tsr::PAPX*>(run.get())->m_usISTD = r.opCode;
                    if (r.level != 0) {
                        tsr::DocHelper::SetPropertyByte(run.get(), kEditFixtureInTable, 1);
                        tsr::DocHelper::SetPropertyDWORD(run.get(), kEditFixtureItap, r.level);
                    }
                } else if (r.opCode != 0) {
                    tsr::DocHelper::SetPropertyByte(run.get(), r.opCode, 1);
                }
                // The current count as index appends, which keeps the runs in the order given.
                page->AddPX(run.get(), page->m_pPXs->count());
            }
            binTable->AddElement(page, binTable->m_pElements->count());
        }
    }

    // Each run as CPs with its first modifier (character pages) or style index (paragraph pages).
    std::vector<EditRun> runs(tsr::PLC* binTable) const {
        // Flattens all pages into one list, so a test sees the order of runs but not where a page
        // ends. The table level is not read back.
        std::vector<EditRun> out;
        for (const Ref<tsr::Object>& entry : binTable->m_pElements->objects()) {
            auto* page = static_cast<tsr::FKP*>(entry.get());
            for (const Ref<tsr::Object>& each : page->m_pPXs->objects()) {
                auto* run = static_cast<tsr::PX*>(each.get());
                EditRun r{cp(run->m_fcMin), cp(run->m_fcMax)};
                // The run's own type decides what opCode means, so one reader serves both tables.
                // A character run without modifiers keeps 0.
                if (auto* paragraph = dynamic_cast<tsr::PAPX*>(run)) r.opCode = paragraph->m_usISTD;
                else if (run->m_pSPRMs->count() != 0)
                    r.opCode = static_cast<tsr::SPRM*>(run->m_pSPRMs->objectAtIndex(0))->m_usOpCode;
                out.push_back(r);
            }
        }
        return out;
    }
    std::vector<EditRun> characterRuns() const { return runs(doc->m_pCHPXFKPs_.get()); }
    std::vector<EditRun> paragraphRuns() const { return runs(doc->m_pPAPXFKPs_.get()); }

    // Reads through the document rather than the buffer, so the result follows any edit.
    std::u16string text() const {
        std::u16string out;
        for (uint32_t i = 0; i < doc->m_cpFullTextLength; ++i) out.push_back(char16_t(doc->GetTextChar(i)));
        return out;
    }

    // Boundaries {0, 10, 20, 25} give three sections. Each gets a distinct FC (100, 101, 102) and
    // modifier (0x3000, 0x3001, 0x3002), so they can be told apart.
    void sections(const std::vector<uint32_t>& cps) {
        for (size_t i = 0; i + 1 < cps.size(); ++i) {
            Ref<tsr::SED> sed = make<tsr::SED>();
            sed->m_lFCSepX = int32_t(100 + i);
            doc->m_pSectionTable->AddElementEx(cps[i], sed, cps.back(), false, 0);
            Ref<tsr::SEPX> section = make<tsr::SEPX>(cps[i], cps[i + 1]);
            section->m_pPRLs->addObject(tsr::SPRM::initWithByte(uint16_t(0x3000 + i), 1));
            doc->m_pSections->addObject(section);
        }
    }
};

// Level is left out because runs() never fills it.
inline bool operator==(const EditRun& a, const EditRun& b) {
    return a.cpMin == b.cpMin && a.cpMax == b.cpMax && a.opCode == b.opCode;
}

// Lets gtest print a failed comparison, as in [3,6)#1. The stream goes back to decimal afterwards.
inline std::ostream& operator<<(std::ostream& out, const EditRun& r) {
    return out << "[" << r.cpMin << "," << r.cpMax << ")#" << std::hex << r.opCode << std::dec;
}

// Fills a plex with one element per CP but the last, made by makeElement (none: null markers).
template <class Make>
void fillEditPlex(tsr::PLC* plex, const std::vector<uint32_t>& cps, Make makeElement) {
    // An empty or one-entry list adds nothing, and cps.back() is then never reached.
    for (size_t i = 0; i + 1 < cps.size(); ++i) plex->AddElementEx(cps[i], makeElement(i), cps.back(), false, 0);
}

inline void fillEditPlex(tsr::PLC* plex, const std::vector<uint32_t>& cps) {
    fillEditPlex(plex, cps, [](size_t) { return Ref<tsr::PLCElement>(); });
}

// A plex of n elements has n + 1 CPs, the last being its end.
inline std::vector<uint32_t> editPlexCPs(const tsr::PLC* plex) {
    if (!plex || !plex->m_pCPs) return {};
    return std::vector<uint32_t>(plex->m_pCPs, plex->m_pCPs + plex->m_uiElements + 1);
}

// Page and run are indexes from 0, not CPs.
inline const tsr::PX* editRunOf(tsr::PLC* binTable, uint32_t page, uint32_t run) {
    auto* fkp = static_cast<tsr::FKP*>(binTable->m_pElements->objectAtIndex(page));
    return static_cast<tsr::PX*>(fkp->m_pPXs->objectAtIndex(run));
}

inline Ref<tsr::String> editString(const char16_t* text) { return tsr::String::literal(text); }

}  // namespace tsr::testing
