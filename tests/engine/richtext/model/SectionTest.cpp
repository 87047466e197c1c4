/*
 * Builds small documents in memory and checks what sections, their headers and footers and the
 * root content answer about lengths, offsets, page setup, inheritance and copies.
 * SectionedDocument owns a document and reaches its sections by index; HeaderChain adds default
 * headers linked from section to section. The raw pointers taken from them belong to that
 * document, so a test that deletes a section and still needs it keeps a Ref of its own. The
 * recording DOC and DOCX documents are attached after the document is made and before the calls
 * they are meant to affect.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/PaperInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "tests/support/richtext/RecordingDOCDocument.h"
#include "tests/support/richtext/RecordingDOCXDocument.h"

namespace tsr {
namespace {

// A paragraph of text and its mark, appended to the container.
Paragraph1* appendSectionTestParagraph(DocumentObjectContainer1* container, std::u16string_view text) {
    // With 0xFFFFFFFF the paragraph goes to the end. It comes with its mark, and the text run put
    // in at index 0 stands before that mark: "1234" gives a length of 5.
    Paragraph1* paragraph = container->NewParagraph(0xFFFFFFFFu);
    paragraph->NewTextRun(0)->SetText(String::create(text).get());
    return paragraph;
}

// A document whose body has the given number of sections, each with one paragraph.
struct SectionedDocument {
    // Zero is a valid count: tests that want sections with their own text start from it, and the
    // first section they add gets index 0.
    explicit SectionedDocument(uint32_t sections) : document(make<Document1>()) {
        for (uint32_t i = 0; i < sections; ++i) {
            Section1* section = content()->NewSection(0xFFFFFFFFu);
            appendSectionTestParagraph(section, u"text");
        }
    }
    DocumentContent* content() const { return document->GetDocumentContent(); }
    Section1* section(uint32_t index) const { return cast<Section1>(content()->GetObject(index)); }

    Ref<Document1> document;
};

TEST(Section1, ANewSectionHasThePageSetupDefaults) {
    auto section = make<Section1>();
    EXPECT_EQ(section->GetColumnCount(), 1u);
    EXPECT_DOUBLE_EQ(section->GetColumnSpacing(), 708.0 / 1440.0);
    EXPECT_EQ(section->GetBreakType(), 2);
    EXPECT_DOUBLE_EQ(section->m_headerDistance, 0.5);
    EXPECT_DOUBLE_EQ(section->m_footerDistance, 0.5);
    EXPECT_TRUE(section->m_bShowEndNotes);
    EXPECT_FALSE(section->m_bDifferentFirstPage);
    EXPECT_EQ(section->m_pPaperInfo, nullptr);
    EXPECT_EQ(section->m_pMarginInfo, nullptr);
    for (uint32_t kind = 0; kind < Section1::kHeaderFooterKindCount; ++kind) {
        EXPECT_EQ(section->GetHeaderFooter(kind), nullptr);
    }
    ASSERT_NE(section->m_pDOCXParagraphRef_, nullptr);
    EXPECT_EQ(section->GetDOCXParagraph(), nullptr);
}

TEST(Section1, SectionMarksAddOneGlyphAndOneDOCCharacterToAllButTheLastSection) {
    SectionedDocument body(0);
    const char16_t* texts[] = {u"123456789", u"1234", u"123456"};  // with the marks: 10, 5 and 7
    for (const char16_t* text : texts) appendSectionTestParagraph(body.content()->NewSection(0xFFFFFFFFu), text);
    // First section: 9 characters, a paragraph mark and a section mark make 11. Second: 4 + 1 + 1
    // = 6. The last has no section mark, so 6 + 1 = 7. The offsets are therefore 0, 11 and 17.
    const uint32_t expected[] = {11, 6, 7};
    uint32_t offset = 0;
    for (uint32_t i = 0; i < 3; ++i) {
        Section1* section = body.section(i);
        EXPECT_EQ(section->GetGlyphLength(), expected[i]) << i;
        EXPECT_EQ(section->GetDOCLength(), expected[i]) << i;
        EXPECT_EQ(section->GetGlyphOffset(), offset) << i;
        offset += expected[i];
    }
    // Offsets 0 to 8 are the digits and 9 is the paragraph mark, so 10 is the section mark, which
    // reads as a carriage return.
    EXPECT_EQ(body.section(0)->GetCharacterAtOffset(10), u'\r');
    EXPECT_EQ(body.section(0)->GetNextSection(), body.section(1));
    EXPECT_EQ(body.section(2)->GetNextSection(), nullptr);
}

TEST(Section1, AnEmptySectionMakesAParagraphWithAMarkOnlyWhenItIsTheLast) {
    SectionedDocument body(0);
    Section1* first = body.content()->NewSection(0xFFFFFFFFu);
    Section1* last = body.content()->NewSection(0xFFFFFFFFu);
    ASSERT_EQ(first->GetObjectCount(), 1u);
    ASSERT_EQ(last->GetObjectCount(), 1u);
    EXPECT_EQ(first->GetObject(0)->GetGlyphLength(), 0u);  // the section mark stands in for it
    EXPECT_EQ(last->GetObject(0)->GetGlyphLength(), 1u);
    // The empty paragraph adds 0 and the section mark 1; counting a paragraph mark as well would
    // give 2.
    EXPECT_EQ(first->GetGlyphLength(), 1u);
}

TEST(Section1, HeaderFooterKindsAboveFiveAreNone) {
    auto section = make<Section1>();
    HeaderFooter1* defaultHeader = section->GetOrCreateHeaderFooter(Section1::kDefaultHeaderKind);
    HeaderFooter1* evenFooter = section->GetOrCreateHeaderFooter(Section1::kEvenFooterKind);
    HeaderFooter1* firstFooter = section->GetOrCreateHeaderFooter(Section1::kFirstFooterKind);
    EXPECT_EQ(section->GetDefaultHeader(), defaultHeader);
    EXPECT_EQ(section->GetEvenFooter(), evenFooter);
    EXPECT_EQ(section->GetFirstFooter(), firstFooter);
    EXPECT_EQ(section->GetOrCreateDefaultHeader(), defaultHeader);
    EXPECT_EQ(section->GetDefaultHeader()->GetParent(), section.get());
    // Kind 6 is one past the last slot, so even the creating call must answer null and make
    // nothing.
    EXPECT_EQ(section->GetOrCreateHeaderFooter(6), nullptr);
    EXPECT_EQ(section->GetHeaderFooter(6), nullptr);
    EXPECT_EQ(section->GetHeaderFooter(Section1::kFirstHeaderKind), nullptr);
}

// The rule, in order: on the first page of a section with the first-page flag the first slot
// decides, even when empty. Otherwise an odd page index takes the even slot, if the content has
// the odd/even flag and the slot is filled. What remains takes the default slot. Page indexes
// count from 0, so index 1 is the second page, an even one.
TEST(Section1, PageHeaderSlotRules) {
    struct Case {
        uint32_t page;
        uint32_t pageInSection;
        bool differentFirstPage;
        bool fillFirst;
        bool fillEven;
        bool differentOddEven;
        const char* expected;  // "first", "even", "default" or "none"
    };
    // clang-format off
    const Case cases[] = {
        {0, 0, true,  true,  true,  true,  "first"},
        {0, 0, true,  false, true,  true,  "none"},     // an empty first-page slot falls back to nothing
        {0, 0, false, true,  true,  true,  "default"},
        {1, 1, false, false, true,  true,  "even"},
        {1, 1, false, false, false, true,  "default"},
        {1, 1, false, false, true,  false, "default"},
        {1, 0, true,  true,  true,  true,  "first"},    // a section's first page, odd index
        {2, 2, true,  true,  true,  true,  "default"},
        {3, 1, true,  true,  true,  true,  "even"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SectionedDocument body(1);
        Section1* section = body.section(0);
        body.content()->m_bDifferentOddEvenHeaders = c.differentOddEven;
        section->m_bDifferentFirstPage = c.differentFirstPage;
        HeaderFooter1* defaultHeader = section->GetOrCreateDefaultHeader();
        HeaderFooter1* first = c.fillFirst ? section->GetOrCreateFirstHeader() : nullptr;
        HeaderFooter1* even = c.fillEven ? section->GetOrCreateEvenHeader() : nullptr;
        HeaderFooter1* footer = section->GetOrCreateDefaultFooter();
        const std::string expected = c.expected;
        HeaderFooter1* want = expected == "first"     ? first
                              : expected == "even"    ? even
                              : expected == "default" ? defaultHeader
                                                      : nullptr;
        EXPECT_EQ(section->GetPageHeader(c.page, c.pageInSection), want)
            << c.page << "/" << c.pageInSection << " expected " << c.expected;
        // The footer slots follow the same rule; only the default one is filled here.
        const bool footerShown = !(c.pageInSection == 0 && c.differentFirstPage);
        // On a first page with the flag set, the first footer slot decides and is empty, so the
        // answer is null. On page index 1 the even footer slot is empty too, but there the default
        // footer steps in.
        EXPECT_EQ(section->GetPageFooter(c.page, c.pageInSection), footerShown ? footer : nullptr);
    }
}

// Sections 1, 2 and 3 where only section 1 defines a default header; each later slot links to the
// one before it, as the readers link them.
struct HeaderChain : SectionedDocument {
    // The base makes the three sections before the headers are linked. Text goes into the first
    // header alone; the other two hold just an empty paragraph and show the content of the one
    // they inherit from.
    HeaderChain() : SectionedDocument(3) {
        own = section(0)->GetOrCreateDefaultHeader();
        appendSectionTestParagraph(own, u"Header");
        second = section(1)->GetOrCreateDefaultHeader();
        second->SetInheritFrom(own);
        third = section(2)->GetOrCreateDefaultHeader();
        third->SetInheritFrom(second);
    }
    HeaderFooter1* own;
    HeaderFooter1* second;
    HeaderFooter1* third;
};

TEST(HeaderFooter1, InheritanceEndsAtTheSectionThatDefinesTheHeader) {
    HeaderChain chain;
    EXPECT_EQ(chain.own->GetHeaderFooterToUse(), chain.own);
    EXPECT_EQ(chain.second->GetHeaderFooterToUse(), chain.own);
    EXPECT_EQ(chain.third->GetHeaderFooterToUse(), chain.own);
    // The page rule picks the default slot of section 2, and inheritance then leads to the header
    // with content. GetPageHeader can therefore return a header that belongs to another section,
    // here section 0.
    EXPECT_EQ(chain.section(2)->GetPageHeader(4, 0), chain.own);
}

TEST(HeaderFooter1, RemovingTheMiddleSectionKeepsTheChainToTheFirst) {
    HeaderChain chain;
    // This Ref keeps the removed section and its header alive, so the third header's link still
    // has a target that is no longer in the document.
    Ref<Section1> removed(chain.section(1));
    chain.content()->DeleteObject(1);
    // Even while something still holds the removed section, it is no longer part of the chain.
    EXPECT_EQ(chain.third->GetHeaderFooterToUse(), chain.own);
    removed.reset();
    // The link does not keep its target alive and turns null once the section is gone. The answer
    // is still the first header, so it has to be found through the remaining sections and not
    // through the link alone.
    EXPECT_EQ(chain.third->GetInheritFrom(), nullptr);
    EXPECT_EQ(chain.third->GetHeaderFooterToUse(), chain.own);
    EXPECT_EQ(chain.section(1)->GetPageHeader(2, 0), chain.own);
}

TEST(HeaderFooter1, RemovingTheDefiningSectionLeavesTheHeaderWithoutContentToInherit) {
    HeaderChain chain;
    chain.content()->DeleteObject(0);
    // With no header content left to find, the search still ends at the first remaining section
    // and returns its empty header, not null and not the third header itself.
    EXPECT_EQ(chain.third->GetHeaderFooterToUse(), chain.second);
}

TEST(HeaderFooter1, ACopyHasNoLinkAndStartsAtZero) {
    HeaderChain chain;
    chain.second->m_cpStartOffset = 9;
    auto params = CopyParams::initWithFlags(true, false, false);
    Ref<BaseChildObject1> copy = chain.second->copy(&params);
    auto* header = cast<HeaderFooter1>(copy.get());
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->GetInheritFrom(), nullptr);
    EXPECT_EQ(header->m_cpStartOffset, 0u);
    EXPECT_EQ(header->GetParent(), chain.section(1));
}

TEST(HeaderFooter1, GlyphOffsetsStartAtZeroInEverySection) {
    HeaderChain chain;
    EXPECT_GT(chain.section(2)->GetGlyphOffset(), 0u);
    EXPECT_EQ(chain.third->GetGlyphOffset(), 0u);
    ASSERT_EQ(chain.third->GetObjectCount(), 1u);  // an empty paragraph with its mark
    EXPECT_EQ(chain.third->GetGlyphLength(), 1u);
}

TEST(HeaderFooter1, DOCOffsetFollowsTheHeaderStreamAcrossBodyEdits) {
    SectionedDocument body(1);
    HeaderFooter1* header = body.section(0)->GetOrCreateDefaultHeader();
    header->m_cpStartOffset = 7;
    // "ab" and its mark take 3 characters, so the second paragraph begins 3 after the first. With
    // a stream start of 1230 that gives 1230 + 7 = 1237 and 1237 + 3 = 1240.
    Paragraph1* first = appendSectionTestParagraph(header, u"ab");
    Paragraph1* second = appendSectionTestParagraph(header, u"cd");
    EXPECT_EQ(header->GetDOCOffset(), 7u);  // no DOC file: the start offset alone

    auto doc = make<tsr::testing::RecordingDOCDocument>(std::u16string(1000, u'x'));
    doc->setHeaderStreamStart(1230);  // footnotes from 1200, 30 characters long
    body.document->m_pDOCDocument = doc;
    EXPECT_EQ(header->GetDOCOffset(), 1237u);
    EXPECT_EQ(second->GetDOCOffset(), 1240u);

    // Text typed into the main text moves the header stream behind it.
    doc->InsertText(String::create(std::u16string(u"abc")).get(), 0);
    // The stream now starts at 1233, and 1233 + 7 = 1240. The header itself was not touched, so
    // its offsets must be worked out when asked for and not kept from an earlier call.
    EXPECT_EQ(header->GetDOCOffset(), 1240u);
    EXPECT_EQ(first->GetDOCOffset(), 1240u);
    EXPECT_EQ(second->GetDOCOffset(), 1243u);
}

TEST(Section1, PaperAndMarginsThatApply) {
    SectionedDocument body(1);
    Section1* section = body.section(0);
    // Without a paper of its own the section answers a copy of the content's default. The copy is
    // owned by the section but not stored in it, so changing it does not change the page setup.
    Ref<PaperInfo> paper = section->GetPaperInfo();
    ASSERT_NE(paper, nullptr);
    EXPECT_DOUBLE_EQ(paper->GetWidth(), 8.0);
    EXPECT_DOUBLE_EQ(paper->GetHeight(), 12.0);
    EXPECT_TRUE(paper->GetPortrait());
    EXPECT_EQ(paper->GetOwner_(), section);
    EXPECT_NE(paper.get(), body.content()->GetOrCreateDefaultPaperInfo());
    EXPECT_NE(section->GetPaperInfo(), paper);  // a fresh copy each time
    EXPECT_EQ(section->m_pPaperInfo, nullptr);
    Ref<MarginInfo> margins = section->GetMarginInfo();
    ASSERT_NE(margins, nullptr);
    EXPECT_DOUBLE_EQ(margins->GetLeftMargin(), 1.25);
    EXPECT_DOUBLE_EQ(margins->GetTopMargin(), 1.0);

    // From here on the section has its own paper. It starts with width 0, not the default 8, and
    // GetPaperInfo answers it as it is: creating a paper switches the default off.
    PaperInfo* own = section->GetOrCreatePaperInfo();
    EXPECT_DOUBLE_EQ(own->GetWidth(), 0.0);
    EXPECT_TRUE(own->GetPortrait());
    EXPECT_EQ(section->GetPaperInfo().get(), own);
    // Setting the paper the section already holds is an edge case: letting go of the old one
    // before holding the new one could destroy the object being set.
    section->SetPaperInfo_(own);
    EXPECT_EQ(section->m_pPaperInfo.get(), own);
    EXPECT_DOUBLE_EQ(section->GetOrCreateMarginInfo()->GetRightMargin(), 1.25);

    // Outside a document content there is no default to apply.
    auto loose = make<Section1>();
    EXPECT_EQ(loose->GetPaperInfo(), nullptr);
    EXPECT_EQ(loose->GetMarginInfo(), nullptr);
}

TEST(Section1, ACopyOwnsItsPaperAndMarginsAndDropsTheFirstPageFlag) {
    SectionedDocument body(1);
    Ref<Section1> source(body.section(0));
    source->GetOrCreatePaperInfo()->SetWidth_(8.5);
    source->GetOrCreateMarginInfo()->SetLeftMargin_(2.0);
    source->m_bDifferentFirstPage = true;
    source->m_uiColumns = 3;
    source->m_gutterMargin = 0.25;
    appendSectionTestParagraph(source->GetOrCreateDefaultHeader(), u"Head");
    auto params = CopyParams::initWithFlags(true, false, false);
    Ref<BaseChildObject1> made = source->copy(&params);
    auto* copy = cast<Section1>(made.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->m_bDifferentFirstPage);
    EXPECT_EQ(copy->GetColumnCount(), 3u);
    EXPECT_DOUBLE_EQ(copy->m_gutterMargin, 0.25);
    ASSERT_NE(copy->m_pPaperInfo, nullptr);
    EXPECT_NE(copy->m_pPaperInfo, source->m_pPaperInfo);
    EXPECT_DOUBLE_EQ(copy->m_pPaperInfo->GetWidth(), 8.5);
    EXPECT_EQ(copy->m_pPaperInfo->GetOwner_(), copy);
    EXPECT_EQ(copy->m_pMarginInfo->GetOwner_(), copy);
    ASSERT_NE(copy->GetDefaultHeader(), nullptr);
    EXPECT_NE(copy->GetDefaultHeader(), source->GetDefaultHeader());
    EXPECT_EQ(copy->GetDefaultHeader()->GetParent(), copy);
    EXPECT_EQ(copy->GetDefaultHeader()->GetText(false)->u16(), source->GetDefaultHeader()->GetText(false)->u16());
    EXPECT_EQ(copy->GetEvenHeader(), nullptr);

    // The copy's paper outlives the section it was copied from.
    body.content()->DeleteObject(0);
    // The content has already let go of the section. Once this Ref is dropped too, an owner
    // pointer carried over from the source's paper would point at a destroyed section.
    source.reset();
    EXPECT_EQ(copy->m_pPaperInfo->GetOwner_(), copy);
}

TEST(Section1, TheDOCXParagraphHolderIsRegisteredWithThePackage) {
    SectionedDocument body(1);
    auto package = make<tsr::testing::RecordingDOCXDocument>();
    // The package has to be in place before the paragraph is set, since registering happens inside
    // that call.
    body.document->GetDocumentModifier()->m_pDOCXDocument = package;
    Section1* section = body.section(0);
    package->log().nameObject(section->m_pDOCXParagraphRef_.get(), "holder");
    auto paragraph = make<DOCXParagraph>();
    section->SetDOCXParagraph(paragraph.get());
    EXPECT_EQ(section->GetDOCXParagraph(), paragraph.get());
    EXPECT_EQ(section->GetLowLevelCookie().get(), paragraph.get());
    section->SetDOCXParagraph(nullptr);  // nothing to register
    EXPECT_EQ(section->GetDOCXParagraph(), nullptr);
    // One line for two calls: the first registers the holder, not the paragraph inside it, and
    // setting null registers nothing.
    EXPECT_EQ(package->log().lines(), std::vector<std::string>{"RegisterObject(holder)"});
}

TEST(DocumentContent, AnswersOneSectionWithoutBeingGivenOne) {
    auto document = make<Document1>();
    DocumentContent* content = document->GetDocumentContent();
    // The count is asked before the section is fetched: it must be 1 from the start, and fetching
    // must not add a second section.
    EXPECT_EQ(content->GetObjectCount(), 1u);
    EXPECT_NE(cast<Section1>(content->GetObject(0)), nullptr);
    EXPECT_EQ(content->GetObjectCount(), 1u);
    EXPECT_EQ(content->GetStyleCount(), 0u);
    // Index 0 of an empty style list answers null instead of failing.
    EXPECT_EQ(content->GetStyle(0), nullptr);
    EXPECT_FALSE(content->m_bDifferentOddEvenHeaders);
}

TEST(DocumentContent, DefaultPaperAndMarginsAreMadeOnce) {
    auto document = make<Document1>();
    DocumentContent* content = document->GetDocumentContent();
    // Unlike the paper a section creates for itself, the content's default starts with usable
    // sizes. Sections without a paper of their own answer copies of it.
    PaperInfo* paper = content->GetOrCreateDefaultPaperInfo();
    EXPECT_DOUBLE_EQ(paper->GetWidth(), 8.0);
    EXPECT_DOUBLE_EQ(paper->GetHeight(), 12.0);
    EXPECT_TRUE(paper->GetPortrait());
    // A second request must return the same object, or changes made to the default would be lost.
    EXPECT_EQ(content->GetOrCreateDefaultPaperInfo(), paper);
    MarginInfo* margins = content->GetOrCreateDefaultMarginInfo();
    EXPECT_DOUBLE_EQ(margins->GetLeftMargin(), 1.25);
    EXPECT_DOUBLE_EQ(margins->GetRightMargin(), 1.25);
    EXPECT_DOUBLE_EQ(margins->GetTopMargin(), 1.0);
    EXPECT_DOUBLE_EQ(margins->GetBottomMargin(), 1.0);
    EXPECT_EQ(content->GetOrCreateDefaultMarginInfo(), margins);
}

}  // namespace
}  // namespace tsr
