#pragma once
// Finding the paragraph run that holds a text position, for the plain-text walks over the main
// story and the scans over a table's marks: a table's every cell mark asks, so the walk must not
// start from the first run each time.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tsr {

class CHPX;
class DOCDocument;
class PAPX;

// Answers what DOCDocument::FindPAPX answers (the first page whose FCs end past fc, then its first
// run that does), by halving over pages and runs when both climb, as they do once a read has
// mapped the runs onto the text; a walk from the first run each time grew with the square of the
// document. Otherwise it asks FindPAPX.
class DocParagraphRunFinder {
public:
    explicit DocParagraphRunFinder(DOCDocument* document);

    PAPX* Find(uint32_t fc) const;
    // Answers what DOCDocument::GetTextPosition answers, by halving over the piece starts when
    // they climb: a walk over every piece for every mark grew with pieces x paragraphs.
    uint32_t TextPosition(uint32_t cp) const;
    // A 0x07 at cp ends a row when its paragraph is a row end (outer or inner); otherwise it ends
    // a cell.
    bool MarkEndsRow(uint32_t cp) const;

private:
    DOCDocument* m_document;
    bool m_ordered = true;
    std::vector<uint32_t> m_pageEnds;
    std::vector<size_t> m_pageFirstRuns;  // one past the last page: the run count
    std::vector<uint32_t> m_runEnds;
    std::vector<PAPX*> m_runs;
    bool m_piecesOrdered = true;
};

// Answers what DOCDocument::GetPAPXAtOffset answers, walking on from the page and run where it
// stopped last while the CPs asked climb, as the scans over a table's marks ask them; a CP below
// the pages it has walked past starts the walk from the first page again, so any order of pages
// and any order of asking answer the same. The scans asked from the first page at every mark,
// which grew with marks x pages. The document must not change while one is in use.
class DocParagraphRunCursor {
public:
    explicit DocParagraphRunCursor(DOCDocument* document) : m_document(document) {}

    PAPX* Find(uint32_t cp);

private:
    DOCDocument* m_document;
    uint32_t m_page = 0;
    uint32_t m_run = 0;
    // The largest end of the pages walked past, and of the runs of the page at hand: an FC at or
    // past it lies in none of them, so the first that holds it is at the cursor or after it.
    uint32_t m_pagesPassedEnd = 0;
    uint32_t m_runsPassedEnd = 0;
};

// DOCDocument's table scans for a walk over a table's rows, which shares one cursor over the
// paragraph runs for each kind of scan: FindColStartOffset, and GetTableRowColumnCount, which
// also answers the row-end mark's CP (DOCDocument::kNoTableOffset when the story ends first), one
// before the next row's start.
uint32_t DocFindColStartOffset(DOCDocument* document, uint32_t rowStart, uint32_t column, DocParagraphRunCursor* runs);
uint32_t DocScanTableRow(DOCDocument* document, uint32_t rowStart, uint32_t depth, DocParagraphRunCursor* runs,
                         uint32_t* rowEndMark);

// Answers what DOCDocument::GetCHPXAtOffset answers (the first page holding the CP's FC, then its
// run that does), by halving over pages and runs when they climb without overlapping; otherwise
// it asks GetCHPXAtOffset. Asked for every picture character, a walk from the first page each time
// grew with pictures x pages.
class DocCharacterRunFinder {
public:
    explicit DocCharacterRunFinder(DOCDocument* document);

    CHPX* Find(uint32_t cp) const;

private:
    DOCDocument* m_document;
    bool m_ordered = true;
    std::vector<uint32_t> m_pageStarts, m_pageEnds;
    std::vector<size_t> m_pageFirstRuns;  // one past the last page: the run count
    std::vector<uint32_t> m_runStarts, m_runEnds;
    std::vector<CHPX*> m_runs;
};

}  // namespace tsr
