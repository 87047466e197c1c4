#pragma once
// Sections of the document's main text, with the page setup of their pages, and the headers and
// footers, which have a glyph space of their own.
#include <cstdint>

#include "engine/richtext/model/DocumentHelper.h"
#include "engine/richtext/model/DocumentObject1.h"

namespace tsr {

class DOCXParagraph;
class HeaderFooter1;
class MarginInfo;
class ObjectRef;
class PaperInfo;

class Section1 : public DocumentObjectContainer1 {
public:
    // Header/footer kinds, in the order of a section's six header stories in DOC files.
    static constexpr uint32_t kEvenHeaderKind = 0;
    static constexpr uint32_t kDefaultHeaderKind = 1;
    static constexpr uint32_t kEvenFooterKind = 2;
    static constexpr uint32_t kDefaultFooterKind = 3;
    static constexpr uint32_t kFirstHeaderKind = 4;
    static constexpr uint32_t kFirstFooterKind = 5;
    static constexpr uint32_t kHeaderFooterKindCount = 6;

    Section1();
    ~Section1() override;

    // The paragraph made for an empty section ends in a paragraph mark only in the last section:
    // in the others the section mark takes its place.
    uint32_t GetObjectCount() override;
    BaseChildObject1* GetObject(uint32_t index) override;

    // Every section but the last ends in its section mark, one glyph and one DOC character.
    uint32_t DoGetGlyphLength() override;
    uint32_t GetDOCLength() override;
    // The section mark answers U+000D.
    char16_t GetCharacterAtOffset(uint32_t t) override;

    DOCXParagraph* GetDOCXParagraph() const;
    // Held with one reference; registered with the paragraph's package, which re-points the
    // holder when it replaces its objects.
    void SetDOCXParagraph(DOCXParagraph* paragraph);
    Ref<Object> GetLowLevelCookie() override;

    // The slots as they are: no inheritance followed.
    HeaderFooter1* GetFirstHeader() const { return m_pFirstHeader.get(); }
    HeaderFooter1* GetFirstFooter() const { return m_pFirstFooter.get(); }
    HeaderFooter1* GetDefaultHeader() const { return m_pDefaultHeader.get(); }
    HeaderFooter1* GetDefaultFooter() const { return m_pDefaultFooter.get(); }
    HeaderFooter1* GetEvenHeader() const { return m_pEvenHeader.get(); }
    HeaderFooter1* GetEvenFooter() const { return m_pEvenFooter.get(); }
    // None for a kind above 5.
    HeaderFooter1* GetHeaderFooter(uint32_t kind) const;
    // The kind of the slot that holds the header or footer; kHeaderFooterKindCount for none.
    uint32_t GetHeaderFooterKind(const HeaderFooter1* headerFooter) const;

    int32_t GetBreakType() const { return m_breakType_; }
    uint32_t GetColumnCount() const { return m_uiColumns; }
    double GetColumnSpacing() const { return m_columnSpacing; }
    void SetColumnCount_(uint32_t count) { m_uiColumns = count; }
    void SetBreakType_(int32_t type) { m_breakType_ = type; }

    // page: the page's index in the document from 0 (an odd index is an even-numbered page);
    // pageInSection: its index within the section from 0. The chosen slot's header or footer
    // after inheritance, or none when that slot is empty: there is no fall-back to another slot.
    HeaderFooter1* GetPageHeader(uint32_t page, uint32_t pageInSection);
    HeaderFooter1* GetPageFooter(uint32_t page, uint32_t pageInSection);

    // The own paper or margins, made first when there are none (0 by 0 portrait paper; the page
    // default margins), owned by the section; the document's defaults are not looked at.
    PaperInfo* GetOrCreatePaperInfo();
    MarginInfo* GetOrCreateMarginInfo();
    // What applies: the own paper, or else a fresh copy of the document's default owned by the
    // section but not kept by it. None for a section outside a document content, which has no
    // default to copy.
    Ref<PaperInfo> GetPaperInfo();
    Ref<MarginInfo> GetMarginInfo();
    // The application's name for GetMarginInfo (Classes/TsrAdaptors.cpp).
    Ref<MarginInfo> marginInfo();
    // The section takes the object over as its own; none removes the own one.
    void SetPaperInfo_(PaperInfo* paper);
    void SetMarginInfo_(MarginInfo* margins);

    HeaderFooter1* GetOrCreateFirstHeader();
    HeaderFooter1* GetOrCreateFirstFooter();
    HeaderFooter1* GetOrCreateDefaultHeader();
    HeaderFooter1* GetOrCreateDefaultFooter();
    HeaderFooter1* GetOrCreateEvenHeader();
    HeaderFooter1* GetOrCreateEvenFooter();
    // None for a kind above 5, and nothing made.
    HeaderFooter1* GetOrCreateHeaderFooter(uint32_t kind);

    // None for the last section.
    Section1* GetNextSection();

    // Skips the section and all below it for flag 0x200.
    void DoOutput(uint32_t level, uint32_t flags) override;

    Ref<BaseChildObject1> copyObject() override;
    void Copy_(BaseChildObject1* target, const CopyParams* params) override;
    // The page setup a copy takes, alone: paper and margins (copies owned by the target), gutter,
    // header and footer distances, break type, columns and their spacing, page-number restart and
    // start, endnote placement, the line grid.
    void CopyPageSetup_(Section1* target) const;
    Ref<BaseChildObject1> newPlaceholderImpl() override;

    // The container part, then the page setup: paper and margins (each optional), gutter, header
    // and footer distances, the six headers and footers (each optional), break type, column count
    // and spacing, page-number restart and start, endnote placement. The different-first-page
    // flag and the DOCX link are not kept. A column count the record cannot hold (0, or beyond 16
    // bits) is refused both ways.
    uint32_t GetLength(DocSerializeHelper* context) override;
    void Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) override;
    void Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) override;

    // Fields, in the order the model declares them; lengths in inches. Those without accessors
    // are written by the file readers and read by the page layout directly.
    Ref<PaperInfo> m_pPaperInfo;
    Ref<MarginInfo> m_pMarginInfo;
    double m_gutterMargin = 0;
    double m_headerDistance = 0.5;
    double m_footerDistance = 0.5;
    Ref<HeaderFooter1> m_pDefaultHeader;
    Ref<HeaderFooter1> m_pDefaultFooter;
    Ref<HeaderFooter1> m_pFirstHeader;
    Ref<HeaderFooter1> m_pFirstFooter;
    Ref<HeaderFooter1> m_pEvenHeader;
    Ref<HeaderFooter1> m_pEvenFooter;
    int32_t m_breakType_ = 2;
    uint32_t m_uiColumns = 1;
    // 708 twips, not 720.
    double m_columnSpacing = 708.0 / 1440.0;
    bool m_bPageNumberRestart = false;
    uint32_t m_uiPageNumber = 0;
    // How the section's pages show their numbers: one of the list number formats
    // (DocumentHelper's kList… codes). Not kept by the record, as the first-page flag is not.
    int32_t m_pageNumberFormat = DocumentHelper::kListDecimal;
    bool m_bShowEndNotes = true;
    bool m_bDifferentFirstPage = false;
    // The pitch of the section's line grid, which sets each line of its main text on a whole
    // number of the grid's lines; 0 for none. Like the different-first-page flag, no record
    // carries it.
    double m_lineGridPitch = 0;
    Ref<ObjectRef> m_pDOCXParagraphRef_;

private:
    uint32_t sectionMarkLength() { return IsLastObjectInParent() ? 0 : 1; }
    Ref<HeaderFooter1>* headerFooterSlot(uint32_t kind);
    HeaderFooter1* getOrCreateHeaderFooterInSlot(Ref<HeaderFooter1>& slot);
    HeaderFooter1* pageHeaderFooter(uint32_t page, uint32_t pageInSection, bool footer);
};

// Stands in for a section in undo snapshots that keep only lengths.
class Section1Placeholder : public DocumentObjectContainer1Placeholder {
public:
    Ref<BaseChildObject1> copyObject() override { return make<Section1Placeholder>(); }
};

class HeaderFooter1 : public DocumentObjectContainer1 {
public:
    HeaderFooter1() = default;
    explicit HeaderFooter1(Section1* section) { SetParent(section); }

    // The header or footer whose content shows in place of this one's: the end of the chain of
    // links. A link whose target is gone, or no longer belongs to an earlier section of the same
    // content (its section was removed), goes on to the nearest earlier section that fills the
    // same slot, as a link made now would.
    HeaderFooter1* GetHeaderFooterToUse();
    // Not held: sections own their headers and footers, and a section that goes takes its own
    // along.
    HeaderFooter1* GetInheritFrom() const { return m_pInheritFrom.lock().get(); }
    void SetInheritFrom(HeaderFooter1* from);

    // A header or footer counts its glyphs from 0.
    uint32_t DoGetGlyphOffset() override { return 0; }
    // Its start within the header story, plus where that story starts in the kept DOC file,
    // asked anew each time: edits of the main text move the story.
    uint32_t GetDOCOffset() override;

    // Empty, under the same section, with no link and start offset 0.
    Ref<BaseChildObject1> copyObject() override;

    uint32_t m_cpStartOffset = 0;
    // Read from a kept DOC file's header story, where its text starts at m_cpStartOffset; a
    // header the model made has no text there.
    bool m_bDOCStory = false;

private:
    // The link's target when it still stands for an earlier section's slot; else the slot it
    // stands for now; none without a link or when no earlier section fills that slot.
    HeaderFooter1* liveInheritTarget();

    WeakRef<HeaderFooter1> m_pInheritFrom;
    bool m_bHasInheritLink = false;
};

}  // namespace tsr
