// The finders the plain-text walks and the counts use halve over pieces, pages and runs, and the
// table scans' cursor walks on from where it stopped, where the document's own look-ups walk them
// all; on every DOC file we have, read whole and edited, they must answer what those look-ups
// answer at every CP, in whatever order they are asked.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/containers/CompoundFileHelper.h"
#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper_Read.h"
#include "engine/formats/doc/DocParagraphRunFinder.h"
#include "engine/formats/doc/PieceTable.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/richtext/model/DocumentUIInfo.h"
#include "tests/support/Files.h"

namespace tsr {
namespace {

std::vector<std::string> docFinderFiles() {
    std::vector<std::string> paths;
    for (const char* folder : {"doc", "../../fuzz/regressions/doc_read", "../../fuzz/seeds/doc_read"}) {
        for (const auto& entry : std::filesystem::directory_iterator(testing::FixturePath(folder))) {
            if (entry.is_regular_file()) paths.push_back(entry.path().string());
        }
    }
    return paths;
}

Ref<DOCDocument> docFinderRead(const std::string& path, const char* password) {
    Ref<DocumentUIInfo> info = make<DocumentUIInfo>();
    if (password) info->m_psPassword = String::fromUTF8(password);
    ErrorOb error;
    Ref<CompoundFile> file = CompoundFileHelper::ReadCompoundFile(String::fromUTF8(path).get(), &error);
    return file ? DocHelper::ReadDOCDocumentFromCompoundFile(file.get(), &error, nullptr, info.get()) : nullptr;
}

// The CPs of the text and one past it (in a long text every few, the pieces' starts and the CPs
// before them always), the answers of both ways compared.
void expectFindersAnswerAsTheDocument(DOCDocument* document) {
    const DocParagraphRunFinder paragraphs(document);
    const DocCharacterRunFinder characters(document);
    const uint32_t end = document->m_cpFullTextLength + 1;
    std::vector<uint32_t> cps;
    const uint32_t step = end > 20000 ? 7 : 1;
    for (uint32_t cp = 0; cp <= end; cp += step) cps.push_back(cp);
    const PLC_PCD* pieces = document->m_pCLX->m_pPCDT->m_pPlcPcd.get();
    for (uint32_t i = 0; pieces->m_pCPs && i <= pieces->m_uiElements; ++i) {
        cps.push_back(pieces->m_pCPs[i]);
        if (pieces->m_pCPs[i] > 0) cps.push_back(pieces->m_pCPs[i] - 1);
    }
    // The first CP each answer differs at, if any.
    int64_t positionDiffers = -1, runDiffers = -1, paragraphDiffers = -1;
    uint32_t runsFound = 0, paragraphsFound = 0;
    // The CPs climb, then go back to each piece's start: the cursor must start again where it has
    // walked past the answer.
    DocParagraphRunCursor cursor(document);
    for (uint32_t cp : cps) {
        if (paragraphs.TextPosition(cp) != document->GetTextPosition(cp) && positionDiffers < 0) positionDiffers = cp;
        CHPX* run = document->GetCHPXAtOffset(cp, nullptr, nullptr);
        if (characters.Find(cp) != run && runDiffers < 0) runDiffers = cp;
        if (run) ++runsFound;
        PAPX* paragraph = document->GetPAPXAtOffset(cp, nullptr, nullptr);
        if (cursor.Find(cp) != paragraph && paragraphDiffers < 0) paragraphDiffers = cp;
        if (paragraph) ++paragraphsFound;
    }
    // Backwards, every step a new start.
    DocParagraphRunCursor backwards(document);
    for (int64_t cp = end; cp >= 0 && paragraphDiffers < 0; cp -= 13) {
        const uint32_t at = uint32_t(cp);
        if (backwards.Find(at) != document->GetPAPXAtOffset(at, nullptr, nullptr)) paragraphDiffers = cp;
    }
    EXPECT_EQ(positionDiffers, -1);
    EXPECT_EQ(runDiffers, -1);
    EXPECT_EQ(paragraphDiffers, -1);
    // A document with text has runs to find: the comparison is not between two misses.
    if (document->m_cpFullTextLength > 0 && document->m_pCHPXFKPs_->m_pElements->count() > 0) {
        EXPECT_GT(runsFound, 0u);
    }
    if (document->m_cpFullTextLength > 0 && document->m_pPAPXFKPs_->m_pElements->count() > 0) {
        EXPECT_GT(paragraphsFound, 0u);
    }
}

TEST(DocRunFinderTest, PiecesAndRunsFoundByHalvingAreTheDocumentsOwn) {
    const std::vector<std::string> paths = docFinderFiles();
    ASSERT_GT(paths.size(), 40u);
    uint32_t read = 0, edited = 0;
    for (const std::string& path : paths) {
        for (const char* password : {static_cast<const char*>(nullptr), "Secret 7"}) {
            SCOPED_TRACE(path + (password ? " with the password" : ""));
            Ref<DOCDocument> document = docFinderRead(path, password);
            if (!document) continue;
            ++read;
            expectFindersAnswerAsTheDocument(document.get());
            // Text typed into the middle of the main story comes in pieces of its own.
            const uint32_t story = document->GetMainDocumentSize();
            if (story < 4 || document->m_pCLX->m_pPCDT->m_pPlcPcd->m_uiElements == 0) continue;
            document->InsertMainDocumentText(String::literal(u"typed"), story / 2, false);
            document->InsertMainDocumentText(String::literal(u"more"), story / 3, false);
            ++edited;
            SCOPED_TRACE("edited");
            expectFindersAnswerAsTheDocument(document.get());
        }
    }
    EXPECT_GT(read, 30u);
    EXPECT_GT(edited, 20u);
}

}  // namespace
}  // namespace tsr
