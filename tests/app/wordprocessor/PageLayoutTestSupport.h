#pragma once
// Rich-text documents built by hand for the page layout's records: sections with their own paper,
// margins and header distances, paragraphs of text, and floating items, notes and breaks placed in
// them; and a page record over such a document.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/layout/LayoutGeometry.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/Note1.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/model/PaperInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"

namespace tsr::testing::layout {

// Inches.
struct PageSetup {
    double width = 8.5, height = 11;
    double left = 1, right = 1, top = 1, bottom = 1;
    double headerDistance = 0.5, footerDistance = 0.5;
};

inline void applyPageSetup(Section1* section, const PageSetup& setup) {
    PaperInfo* paper = section->GetOrCreatePaperInfo();
    paper->SetWidth_(setup.width);
    paper->SetHeight_(setup.height);
    MarginInfo* margins = section->GetOrCreateMarginInfo();
    margins->SetLeftMargin_(setup.left);
    margins->SetRightMargin_(setup.right);
    margins->SetTopMargin_(setup.top);
    margins->SetBottomMargin_(setup.bottom);
    section->m_headerDistance = setup.headerDistance;
    section->m_footerDistance = setup.footerDistance;
}

// A new document holds one empty section; the sections made here go before it, in order.
struct LayoutDocument {
    Ref<Document1> document = make<Document1>();
    uint32_t sectionsMade = 0;

    DocumentContent* content() const { return document->GetDocumentContent(); }
    Section1* addSection(const PageSetup& setup = {}) {
        Section1* section = content()->NewSection(sectionsMade++);
        applyPageSetup(section, setup);
        return section;
    }
    Paragraph1* addParagraph(Section1* section, const char16_t* text) {
        Paragraph1* paragraph = section->NewParagraph(0xFFFFFFFFu);
        paragraph->NewTextRun(0)->SetText(String::literal(text).get());
        content()->ClearCache();
        return paragraph;
    }
    // An anchor holding a rectangle, appended to the paragraph; edges in inches.
    FloatingItem* addFloatingItem(Paragraph1* paragraph, double left, double top, double right, double bottom,
                                  int32_t wrapType = 1, int32_t mode = 1) {
        auto anchor = make<ObjectAnchor>();
        anchor->SetFloatingItem(make<FloatingItem>(anchor.get()));
        FloatingItem* item = anchor->GetFloatingItem();
        item->SetGraphic(make<QuilletRectangle>(nullptr).get());
        item->m_leftTwips = int16_t(std::lround(left * 1440));
        item->m_topTwips = int16_t(std::lround(top * 1440));
        item->m_rightTwips = int16_t(std::lround(right * 1440));
        item->m_bottomTwips = int16_t(std::lround(bottom * 1440));
        item->m_eWrapType = wrapType;
        item->m_iHorizontalPosition = mode;
        item->m_iVerticalPosition = mode;
        paragraph->AddObject_(anchor.get(), 0xFFFFFFFFu);
        content()->ClearCache();
        return item;
    }
    FootEndNote* addNote(Paragraph1* paragraph, bool endnote, const char16_t* text) {
        auto note = make<FootEndNote>(endnote);
        paragraph->AddObject_(note.get(), 0xFFFFFFFFu);
        note->GetNoteText(true)->NewTextRun(0)->SetText(String::literal(text).get());
        content()->ClearCache();
        return note.get();
    }
    Ref<DocumentPosition> at(uint32_t glyph) const { return document->newOffsetPosition(glyph); }
};

// A page of the document whose main section is the given one.
struct LayoutPage {
    Ref<DocumentInfo> info;
    CoreTextPageInfo* page = nullptr;

    explicit LayoutPage(Document1* document) : info(DocumentInfo::initWithDocument(document, 1)) {
        page = info->newEmptyPageInfo();
    }
    SectionInfo* addSection(Section1* section) {
        SectionInfo* sectionInfo = info->GetOrCreateSectionInfoFromSection(section);
        page->AddSectionInfo(sectionInfo);
        return sectionInfo;
    }
};

// The pages of a document laid out to its end, at most a bound, so that a layout without end
// shows as a failure rather than a hang.
inline std::vector<CoreTextPageInfo*> layOutAllPages(DocumentInfo* info, int most = 200) {
    std::vector<CoreTextPageInfo*> pages;
    for (int n = 0; n < most; ++n) {
        CoreTextPageInfo* page = DocumentLayoutHelper::EnsurePageSetup(n, info);
        if (!page) break;
        pages.push_back(page);
    }
    return pages;
}

// A paragraph frame over glyphs [start, end) without text frame, occupying rect.
inline Ref<ParagraphFrame> frameOver(const LayoutDocument& d, uint32_t start, uint32_t end, Rect rect = {}) {
    Ref<ParagraphFrame> frame = ParagraphFrame::initWithCTFrame(nullptr, d.at(start).get());
    frame->SetLength(end - start);
    frame->SetRect(rect);
    return frame;
}

inline std::string rectText(const Rect& r) {
    char text[128];
    std::snprintf(text, sizeof text, "(%g, %g, %g, %g)", r.origin.x, r.origin.y, r.size.width, r.size.height);
    return text;
}

inline void expectRectNear(const Rect& actual, const Rect& expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, tolerance) << what << ": " << rectText(actual);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, tolerance) << what << ": " << rectText(actual);
    EXPECT_NEAR(actual.size.width, expected.size.width, tolerance) << what << ": " << rectText(actual);
    EXPECT_NEAR(actual.size.height, expected.size.height, tolerance) << what << ": " << rectText(actual);
}

}  // namespace tsr::testing::layout
