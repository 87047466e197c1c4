#pragma once
// The paragraph style: indents and spacing (a MarginInfo), the first-line offset, line spacing,
// the switch that drops spacing between neighbours of the same style, alignment, list
// membership, tab stops, borders and a background colour.
//
// One class, two roles. A complete style is a paragraph's own, a named style's, or the
// document's default; a partial style, without owner, carries only the properties an edit
// changes, stored with the setters ending in an underscore, and is applied to a range through the
// document. A property not set here is looked up in the parent info (for a paragraph's own style,
// the style of its container) and then in the paragraph style of the named style this one is
// based on. Lengths in inches.
#include <cstdint>
#include <optional>

#include "engine/richtext/model/InfoBase.h"
#include "engine/richtext/model/ParagraphPosition.h"

namespace tsr {

class BorderInfo;
class LineSpacing;
class ListInfo;
class MarginInfo;
class TabInfo;

class ParagraphStyle1 : public FormatStyleBase {
public:
    static constexpr uint16_t kAlignmentBit = 0x0001;
    static constexpr uint16_t kFirstLineOffsetBit = 0x0008;
    static constexpr uint16_t kPageBreakBeforeBit = 0x0010;
    // Either keep flag is on: the style's record then carries both.
    static constexpr uint16_t kKeepBit = 0x0020;
    static constexpr uint16_t kLineSpacingBit = 0x0100;
    static constexpr uint16_t kTabInfoBit = 0x0800;
    static constexpr uint16_t kMarginInfoBit = 0x1000;
    static constexpr uint16_t kBackgroundColorBit = 0x2000;
    static constexpr uint16_t kBorderInfoBit = 0x4000;
    static constexpr uint16_t kNoSpaceWhenAdjacentSameStyleBit = 0x8000;

    // Alignments.
    static constexpr int32_t kAlignLeft = 0;
    static constexpr int32_t kAlignCenter = 1;
    static constexpr int32_t kAlignRight = 2;
    static constexpr int32_t kAlignJustified = 3;
    static constexpr int32_t kAlignDistributed = 4;

    // owner: a paragraph, a named style, the document content, or none for a partial style.
    explicit ParagraphStyle1(Object* owner = nullptr);
    ~ParagraphStyle1() override;

    // Each answers whether the property was found here, in the parent or in the named style, and
    // writes the place only then: callers load their default first.
    bool GetAlignment(int32_t* place) const;
    bool GetFirstLineOffset(double* place) const;
    bool GetNoSpaceWhenAdjacentSameStyle(bool* place) const;
    // The paragraph starts a new page.
    bool GetPageBreakBefore(bool* place) const;
    // RGBA.
    bool GetBackgroundColor_(uint32_t* place) const;
    // The client colour layout.
    bool GetBackgroundColor(uint32_t* place) const;
    // The object that applies, found as the values are; an object held without its bit is not
    // seen.
    MarginInfo* GetMarginInfo() const;
    LineSpacing* GetLineSpacing() const;
    TabInfo* GetTabInfo() const;
    BorderInfo* GetBorderInfo() const;

    // Asked of the own list info (made on demand), which asks its parent, then of the named
    // style's paragraph style.
    bool GetList(bool* place);
    bool GetNumbered(bool* place);
    bool GetIndentLevel(uint32_t* place);
    bool GetNumber(uint32_t* place);
    // From the resolved flags, an unresolved one counting as false.
    bool GetBulletedList();
    bool GetNumberedList();
    // The own list info, made on the first call; a new one takes the parent style's list info
    // as its parent, and keeps it even when this style's parent changes later.
    ListInfo* GetListInfo();
    // The own list info as it is, none before one is made.
    ListInfo* GetListInfo_() const { return m_pListInfo.get(); }

    // The stored fields, set or not.
    int32_t GetAlignment_() const { return m_eAlignment; }
    double GetFirstLineOffset_() const { return m_firstLineOffset; }
    bool GetNoSpaceWhenAdjacentSameStyle_() const { return m_bNoSpaceWhenAdjacentSameStyle; }
    bool GetPageBreakBefore_() const { return m_bPageBreakBefore; }
    // Whether the page keeps the paragraph with the next one's first lines, and its own lines on
    // one page. The readers resolve them through the file's styles; they are the paragraph's own,
    // and its record (the clipboard's, undo's) carries them.
    bool GetKeepWithNext_() const { return m_bKeepWithNext; }
    bool GetKeepTogether_() const { return m_bKeepTogether; }
    void SetKeepWithNext_(bool keep) {
        m_bKeepWithNext = keep;
        markKeeps();
    }
    void SetKeepTogether_(bool keep) {
        m_bKeepTogether = keep;
        markKeeps();
    }
    // The frame the paragraph stands in out of its story's flow, none for a paragraph of the flow.
    // Like the keeps it is the paragraph's own, as the readers resolve it; unlike them no record
    // carries it, so a paragraph pasted or restored from one joins the flow.
    const std::optional<ParagraphPosition>& GetPosition_() const { return m_position; }
    void SetPosition_(const std::optional<ParagraphPosition>& position) { m_position = position; }
    // Whether the page holds lines back so that neither the paragraph's first nor its last line
    // stands alone at a column's foot or head; the file's styles may switch it off. Like the
    // position, the paragraph's own as the readers resolve it, and carried by no record.
    bool GetWidowControl_() const { return m_bWidowControl; }
    void SetWidowControl_(bool watched) { m_bWidowControl = watched; }
    // Whether the paragraph's lines keep to its section's line grid, where the section has one;
    // the paragraph's own as the readers resolve it, and carried by no record.
    bool GetSnapToGrid_() const { return m_bSnapToGrid; }
    void SetSnapToGrid_(bool snapped) { m_bSnapToGrid = snapped; }
    MarginInfo* GetMarginInfo_() const { return m_pMarginInfo.get(); }
    LineSpacing* GetLineSpacing_() const { return m_pLineSpacing.get(); }
    TabInfo* GetTabInfo_() const { return m_pTabInfo.get(); }
    BorderInfo* GetBorderInfo_() const { return m_pBorderInfo.get(); }

    void SetAlignment_(int32_t alignment);
    void SetFirstLineOffset_(double inches);
    void SetNoSpaceWhenAdjacentSameStyle_(bool noSpace);
    void SetPageBreakBefore_(bool pageBreak);
    void SetBackgroundColor_(uint32_t rgba);
    // Into the own list info.
    void SetList_(bool list);
    void SetNumbered_(bool numbered);
    void SetNumber_(uint32_t number);
    void SetIndentLevel_(uint32_t level);

    // The own object, made and marked as set when there is none. A style with an owner gets
    // paragraph margins (spacing after 0.14 inch); a partial style gets a margin info with
    // nothing set, so that applying it changes only the margins set on it afterwards.
    MarginInfo* GetOrCreateMarginInfo();
    LineSpacing* GetOrCreateLineSpacing();
    TabInfo* GetOrCreateTabInfo();
    BorderInfo* GetOrCreateBorderInfo();

    // Undoable changes of the owning paragraph, made through the document; on a style that no
    // paragraph owns they do nothing.
    void SetAlignment(int32_t alignment);
    void SetFirstLineOffset(double inches);
    void SetList(bool list);

    // Applies a partial style holding one change to the paragraph that owns info (a paragraph's
    // style or one of its parts) as an undoable edit of its document; nothing when no paragraph
    // owns info.
    static void applyPartialStyleToOwningParagraph(const InfoBase* info, ParagraphStyle1* partial);

    // Becomes what snapshot holds, as an undo gives a paragraph's own style back: the same bits,
    // values and named style, copies of its sub-objects and list info, and nothing else, so that
    // what the snapshot only inherited is inherited again. The owner and the parent stay.
    void restoreFromSnapshot(const ParagraphStyle1* snapshot);

    Ref<InfoBase> copy() const override;
    // The FormatStyleBase part; then what the mask marks, objects as copies owned by the target;
    // the list info always. What the mask does not mark stays in the target, unseen.
    void setContent(InfoBase* target) const override;
    uint32_t GetLength(DocSerializeHelper* context) override;
    void Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) override;
    void Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) override;

private:
    Ref<MarginInfo> m_pMarginInfo;
    double m_firstLineOffset = 0;
    Ref<LineSpacing> m_pLineSpacing;
    bool m_bNoSpaceWhenAdjacentSameStyle = false;
    bool m_bPageBreakBefore = false;
    bool m_bKeepWithNext = false;
    bool m_bKeepTogether = false;
    std::optional<ParagraphPosition> m_position;
    bool m_bWidowControl = true;
    bool m_bSnapToGrid = true;
    // Marked only while a flag is on, so a style without keeps writes the record it always wrote.
    void markKeeps() {
        if (m_bKeepWithNext || m_bKeepTogether) m_wMask_ |= kKeepBit;
        else m_wMask_ &= uint16_t(~kKeepBit);
    }
    int32_t m_eAlignment = kAlignLeft;
    Ref<ListInfo> m_pListInfo;
    Ref<TabInfo> m_pTabInfo;
    Ref<BorderInfo> m_pBorderInfo;
    uint32_t m_colBackground = 0xFFFFFF00;
};

}  // namespace tsr
