#pragma once
// The word processor's layout operations, class-level only: all layout state lives in the document
// info, the page records and the layout records. Here: paragraph frames (the text of one range of
// one paragraph laid out in what is left of a column), the line and frame measures the records
// answer with, and the footnote area of a page.
#include <cstdint>

#include "platform/graphics/Geometry.h"
#include "platform/text/CTFramesetter.h"

namespace tsr {

class ColumnContinuationObject;
class ColumnInfo;
class CoreTextPageInfo;
class DocumentInfo;
class DocumentRange;
class FootnoteInfo;
class ParagraphFrame;
class SectionInfo;

class DocumentLayoutHelper {
public:
    DocumentLayoutHelper() = delete;

    // Lays out as much of the range (inside one paragraph) as fits in the working rectangle, less
    // the page's floating objects, as a frame of the column: the working rectangle then starts
    // under the frame and its gap, and the range, the column's end and the continuation start at
    // the first glyph not laid out. False when no frame was made or the column can take no more.
    static bool CreateParagraphFrameForColumnInfo(ColumnInfo* column, Rect& working, DocumentRange* range,
                                                  DocumentInfo* info, CoreTextPageInfo* page,
                                                  ColumnContinuationObject* continuation, bool* pageBreak,
                                                  bool* columnBreak, bool lastInSection);
    // Takes off the page the objects from the last visible glyph on, which the next page lists
    // again; the range's end moves back to where a floating object or picture forces a retry.
    static void RemovePageObjectsThatDidntFit(uint32_t visibleLength, DocumentRange* range, CoreTextPageInfo* page,
                                              bool* retry, bool* tall);
    // A frame that ends its paragraph grows by the paragraph's space after; the gap grows by the
    // next paragraph's space before.
    static void HandleParagraphSpaceBeforeAndAfter(ParagraphFrame* frame, DocumentInfo* info, float* height,
                                                   float* gap);
    // From the top of the frame's path to the bottom of its last line; 0 without lines.
    static float GetTextHeightOfFrame(const ParagraphFrame* frame);
    // The height line i of the frame takes: for a line on the first baseline from the top of the
    // frame's path to the line's bottom, else the distance from the baseline above.
    static float GetHeightOfLineInFrame(const ParagraphFrame* frame, uint32_t lineIndex);
    // The width of the section's text between its margins, inches, never under one point.
    static double TextWidthInInches(const SectionInfo* section);
    // Points: one column of the page's last section.
    static float GetLastSectionColumnWidthForPage(CoreTextPageInfo* page);
    // Points: the area above the footer under the page's last column.
    static Rect GetFootnoteRectForPage(CoreTextPageInfo* page);
    // The note's text laid out in the rectangle (the caller owns the frame); none without text.
    static Ref<CTFrame> CreateFrameForFootnoteInfo(FootnoteInfo* note, DocumentInfo* info, const Rect& rect,
                                                   CoreTextPageInfo* page);
    // The height the note's text takes within the rectangle's width and height.
    static float GetFrameHeightForFootnoteInfo(FootnoteInfo* note, DocumentInfo* info, const Rect& rect,
                                               CoreTextPageInfo* page);
};

inline float GetHeightOfLineInFrame(const ParagraphFrame* frame, uint32_t lineIndex) {
    return DocumentLayoutHelper::GetHeightOfLineInFrame(frame, lineIndex);
}
inline float GetTextHeightOfFrame(const ParagraphFrame* frame) {
    return DocumentLayoutHelper::GetTextHeightOfFrame(frame);
}

}  // namespace tsr
