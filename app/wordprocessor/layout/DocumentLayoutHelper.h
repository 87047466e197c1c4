#pragma once
// The word processor's layout operations, class-level only: all layout state lives in the document
// info, the page records and the layout records. Here: the line and frame measures the records
// answer with, and the footnote area of a page.
#include <cstdint>

#include "platform/graphics/Geometry.h"
#include "platform/text/CTFramesetter.h"

namespace tsr {

class CoreTextPageInfo;
class DocumentInfo;
class FootnoteInfo;
class ParagraphFrame;
class SectionInfo;

class DocumentLayoutHelper {
public:
    DocumentLayoutHelper() = delete;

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

}  // namespace tsr
