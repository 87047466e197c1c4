#pragma once
// A kept word-processing package for tests: it logs every call the model's low-level edits make,
// including those DOCXModifier forwards, with the part objects under the names the test gave
// them (log().nameObject), and writes nothing.
#include <string>

#include "engine/containers/XMLTag.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/formats/docx/DOCXRun.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CommentX.h"
#include "tests/support/richtext/RecordingLog.h"

namespace tsr::testing {

class RecordingDOCXDocument : public DOCXDocument {
public:
    RecordingDOCXDocument() = default;

    RecordingLog& log() { return m_log; }

    void DeleteContent(DOCXDocumentObject* first, uint32_t firstOffset, DOCXDocumentObject* second,
                       uint32_t secondOffset, uint32_t count) override {
        m_log.add("DeleteContent", {m_log.name(first), RecordingLog::text(firstOffset), m_log.name(second),
                                    RecordingLog::text(secondOffset), RecordingLog::text(count)});
    }
    void MoveContent(DOCXParagraph* source, uint32_t sourceOffset, DOCXParagraph* target, uint32_t targetOffset,
                     uint32_t length) override {
        m_log.add("MoveContent", {m_log.name(source), RecordingLog::text(sourceOffset), m_log.name(target),
                                  RecordingLog::text(targetOffset), RecordingLog::text(length)});
    }
    void AddPageBreak(DOCXParagraph* paragraph, uint32_t offset) override {
        m_log.add("AddPageBreak", {m_log.name(paragraph), RecordingLog::text(offset)});
    }
    void AddColumnBreak(DOCXParagraph* paragraph, uint32_t offset) override {
        m_log.add("AddColumnBreak", {m_log.name(paragraph), RecordingLog::text(offset)});
    }
    void AddFootnote(DOCXParagraph* paragraph, uint32_t offset, const String* text, DOCXParagraphObject*) override {
        m_log.add("AddFootnote", {m_log.name(paragraph), RecordingLog::text(offset), RecordingLog::text(text)});
    }
    void AddEndnote(DOCXParagraph* paragraph, uint32_t offset, const String* text, DOCXParagraphObject*) override {
        m_log.add("AddEndnote", {m_log.name(paragraph), RecordingLog::text(offset), RecordingLog::text(text)});
    }
    DOCXParagraph* AddSectionBreak(DOCXDocumentObject* object, uint32_t offset, const String* breakType,
                                   DOCXParagraphObject*) override {
        m_log.add("AddSectionBreak", {m_log.name(object), RecordingLog::text(offset), RecordingLog::text(breakType)});
        return nullptr;
    }
    void DeleteSectionBreak(DOCXParagraph* paragraph) override {
        m_log.add("DeleteSectionBreak", {m_log.name(paragraph)});
    }
    void SetSectionColumns(DOCXParagraph* start, DOCXParagraph* end, bool includeEnd, uint32_t count) override {
        m_log.add("SetSectionColumns",
                  {m_log.name(start), m_log.name(end), RecordingLog::text(includeEnd), RecordingLog::text(count)});
    }
    void SetSectionRTL(DOCXDocumentObject* paragraph, int32_t rtl) override {
        m_log.add("SetSectionRTL", {m_log.name(paragraph), RecordingLog::text(rtl)});
    }
    DOCXTable* InsertTable(DOCXDocumentObject* object, uint32_t offset, uint32_t cellCount, uint32_t rowCount,
                           DOCXParagraphObject*) override {
        m_log.add("InsertTable", {m_log.name(object), RecordingLog::text(offset), RecordingLog::text(cellCount),
                                  RecordingLog::text(rowCount)});
        return nullptr;
    }
    void DeleteTable(DOCXTable* table) override { m_log.add("DeleteTable", {m_log.name(table)}); }
    DOCXTableRow* InsertTableRow(DOCXTable* table, uint32_t rowIndex, uint32_t cellCount) override {
        m_log.add("InsertTableRow", {m_log.name(table), RecordingLog::text(rowIndex), RecordingLog::text(cellCount)});
        return nullptr;
    }
    DOCXTableCell* InsertTableCell(DOCXTable* table, uint32_t rowIndex, uint32_t cellIndex) override {
        m_log.add("InsertTableCell", {m_log.name(table), RecordingLog::text(rowIndex), RecordingLog::text(cellIndex)});
        return nullptr;
    }
    void SetCellWidth(DOCXTable* table, uint32_t rowIndex, uint32_t cellIndex, bool specified, bool percentage,
                      double value) override {
        m_log.add("SetCellWidth",
                  {m_log.name(table), RecordingLog::text(rowIndex), RecordingLog::text(cellIndex),
                   RecordingLog::text(specified), RecordingLog::text(percentage), RecordingLog::text(value)});
    }
    void SetColSpan(DOCXTable* table, uint32_t rowIndex, uint32_t cellIndex, uint32_t span) override {
        m_log.add("SetColSpan", {m_log.name(table), RecordingLog::text(rowIndex), RecordingLog::text(cellIndex),
                                 RecordingLog::text(span)});
    }
    void SetCellBackgroundColor(DOCXTable* table, uint32_t rowIndex, uint32_t cellIndex, uint32_t rgba) override {
        m_log.add("SetCellBackgroundColor", {m_log.name(table), RecordingLog::text(rowIndex),
                                             RecordingLog::text(cellIndex), RecordingLog::text(rgba)});
    }
    void SetGridCol(DOCXTable* table, uint32_t index, int32_t twips) override {
        m_log.add("SetGridCol", {m_log.name(table), RecordingLog::text(index), RecordingLog::text(twips)});
    }
    void InsertGridCol(DOCXTable* table, uint32_t index, int32_t twips) override {
        m_log.add("InsertGridCol", {m_log.name(table), RecordingLog::text(index), RecordingLog::text(twips)});
    }
    void DeleteGridCol(DOCXTable* table, uint32_t index) override {
        m_log.add("DeleteGridCol", {m_log.name(table), RecordingLog::text(index)});
    }
    void SetRowHeight(DOCXTable* table, uint32_t rowIndex, bool specified, double height, bool exact) override {
        m_log.add("SetRowHeight", {m_log.name(table), RecordingLog::text(rowIndex), RecordingLog::text(specified),
                                   RecordingLog::text(height), RecordingLog::text(exact)});
    }
    void SetTableRTL(DOCXTable* table, int32_t rtl) override {
        m_log.add("SetTableRTL", {m_log.name(table), RecordingLog::text(rtl)});
    }
    void SetParagraphLeftMargin(DOCXDocumentObject* first, DOCXDocumentObject* last, bool includeLast,
                                int16_t twips) override {
        m_log.add("SetParagraphLeftMargin",
                  {m_log.name(first), m_log.name(last), RecordingLog::text(includeLast), RecordingLog::text(twips)});
    }
    void SetParagraphRightMargin(DOCXDocumentObject* first, DOCXDocumentObject* last, bool includeLast,
                                 int16_t twips) override {
        m_log.add("SetParagraphRightMargin",
                  {m_log.name(first), m_log.name(last), RecordingLog::text(includeLast), RecordingLog::text(twips)});
    }
    void SetParagraphSpaceAbove(DOCXDocumentObject* first, DOCXDocumentObject* last, bool includeLast,
                                int16_t twips) override {
        m_log.add("SetParagraphSpaceAbove",
                  {m_log.name(first), m_log.name(last), RecordingLog::text(includeLast), RecordingLog::text(twips)});
    }
    void SetParagraphSpaceBelow(DOCXDocumentObject* first, DOCXDocumentObject* last, bool includeLast,
                                int16_t twips) override {
        m_log.add("SetParagraphSpaceBelow",
                  {m_log.name(first), m_log.name(last), RecordingLog::text(includeLast), RecordingLog::text(twips)});
    }
    void SetParagraphFirstLeftIndent(DOCXDocumentObject* first, DOCXDocumentObject* last, bool includeLast,
                                     int16_t twips) override {
        m_log.add("SetParagraphFirstLeftIndent",
                  {m_log.name(first), m_log.name(last), RecordingLog::text(includeLast), RecordingLog::text(twips)});
    }
    void SetParagraphNoSpaceWhenAdjacentSameStyle(DOCXDocumentObject* first, DOCXDocumentObject* last, bool includeLast,
                                                  bool noSpace) override {
        m_log.add("SetParagraphNoSpaceWhenAdjacentSameStyle",
                  {m_log.name(first), m_log.name(last), RecordingLog::text(includeLast), RecordingLog::text(noSpace)});
    }
    void SetParagraphLineSpacing(DOCXDocumentObject* first, DOCXDocumentObject* last, bool includeLast, double value,
                                 bool multiple) override {
        m_log.add("SetParagraphLineSpacing", {m_log.name(first), m_log.name(last), RecordingLog::text(includeLast),
                                              RecordingLog::text(value), RecordingLog::text(multiple)});
    }
    void SetParagraphNoList(DOCXDocumentObject* first, DOCXDocumentObject* last, bool includeLast) override {
        m_log.add("SetParagraphNoList", {m_log.name(first), m_log.name(last), RecordingLog::text(includeLast)});
    }
    void SetParagraphNumbered(DOCXDocumentObject* first, DOCXDocumentObject* last, bool includeLast,
                              uint32_t level) override {
        m_log.add("SetParagraphNumbered",
                  {m_log.name(first), m_log.name(last), RecordingLog::text(includeLast), RecordingLog::text(level)});
    }
    void SetParagraphBulleted(DOCXDocumentObject* first, DOCXDocumentObject* last, bool includeLast,
                              uint32_t level) override {
        m_log.add("SetParagraphBulleted",
                  {m_log.name(first), m_log.name(last), RecordingLog::text(includeLast), RecordingLog::text(level)});
    }
    void SetParagraphRTL(DOCXDocumentObject* paragraph, int32_t rtl) override {
        m_log.add("SetParagraphRTL", {m_log.name(paragraph), RecordingLog::text(rtl)});
    }
    void SetParagraphTextRTL(DOCXDocumentObject* paragraph, uint32_t start, uint32_t end, bool rtl) override {
        m_log.add("SetParagraphTextRTL",
                  {m_log.name(paragraph), RecordingLog::text(start), RecordingLog::text(end), RecordingLog::text(rtl)});
    }
    void SetTextBold(DOCXParagraph* first, uint32_t firstOffset, DOCXParagraph* last, uint32_t lastOffset,
                     uint32_t length, bool bold) override {
        m_log.add("SetTextBold",
                  {m_log.name(first), RecordingLog::text(firstOffset), m_log.name(last), RecordingLog::text(lastOffset),
                   RecordingLog::text(length), RecordingLog::text(bold)});
    }
    void SetTextItalic(DOCXParagraph* first, uint32_t firstOffset, DOCXParagraph* last, uint32_t lastOffset,
                       uint32_t length, bool italic) override {
        m_log.add("SetTextItalic",
                  {m_log.name(first), RecordingLog::text(firstOffset), m_log.name(last), RecordingLog::text(lastOffset),
                   RecordingLog::text(length), RecordingLog::text(italic)});
    }
    void SetTextUnderline(DOCXParagraph* first, uint32_t firstOffset, DOCXParagraph* last, uint32_t lastOffset,
                          uint32_t length, bool underline) override {
        m_log.add("SetTextUnderline",
                  {m_log.name(first), RecordingLog::text(firstOffset), m_log.name(last), RecordingLog::text(lastOffset),
                   RecordingLog::text(length), RecordingLog::text(underline)});
    }
    void SetTextStrikethrough(DOCXParagraph* first, uint32_t firstOffset, DOCXParagraph* last, uint32_t lastOffset,
                              uint32_t length, bool strikethrough) override {
        m_log.add("SetTextStrikethrough",
                  {m_log.name(first), RecordingLog::text(firstOffset), m_log.name(last), RecordingLog::text(lastOffset),
                   RecordingLog::text(length), RecordingLog::text(strikethrough)});
    }
    void SetTextColor(DOCXParagraph* first, uint32_t firstOffset, DOCXParagraph* last, uint32_t lastOffset,
                      uint32_t length, uint32_t rgba) override {
        m_log.add("SetTextColor",
                  {m_log.name(first), RecordingLog::text(firstOffset), m_log.name(last), RecordingLog::text(lastOffset),
                   RecordingLog::text(length), RecordingLog::text(rgba)});
    }
    void SetTextHighlightColor(DOCXParagraph* first, uint32_t firstOffset, DOCXParagraph* last, uint32_t lastOffset,
                               uint32_t length, uint32_t rgba) override {
        m_log.add("SetTextHighlightColor",
                  {m_log.name(first), RecordingLog::text(firstOffset), m_log.name(last), RecordingLog::text(lastOffset),
                   RecordingLog::text(length), RecordingLog::text(rgba)});
    }
    void SetTextFontSize(DOCXParagraph* first, uint32_t firstOffset, DOCXParagraph* last, uint32_t lastOffset,
                         uint32_t length, double points) override {
        m_log.add("SetTextFontSize",
                  {m_log.name(first), RecordingLog::text(firstOffset), m_log.name(last), RecordingLog::text(lastOffset),
                   RecordingLog::text(length), RecordingLog::text(points)});
    }
    void SetTextFontName(DOCXParagraph* first, uint32_t firstOffset, DOCXParagraph* last, uint32_t lastOffset,
                         uint32_t length, const String* name) override {
        m_log.add("SetTextFontName",
                  {m_log.name(first), RecordingLog::text(firstOffset), m_log.name(last), RecordingLog::text(lastOffset),
                   RecordingLog::text(length), RecordingLog::text(name)});
    }
    void EnableTrackChanges(bool track) override { m_log.add("EnableTrackChanges", {RecordingLog::text(track)}); }
    void AcceptTrackDeleteContentChange(DOCXDocumentObject* paragraph, DOCXParagraphObject* element,
                                        uint32_t length) override {
        m_log.add("AcceptTrackDeleteContentChange",
                  {m_log.name(paragraph), m_log.name(element), RecordingLog::text(length)});
    }
    void RejectTrackDeleteContentChange(DOCXDocumentObject* paragraph, DOCXParagraphObject* element, uint32_t offset,
                                        uint32_t length) override {
        m_log.add("RejectTrackDeleteContentChange",
                  {m_log.name(paragraph), m_log.name(element), RecordingLog::text(offset), RecordingLog::text(length)});
    }
    void InsertImage(DOCXParagraph* paragraph, uint32_t offset, ImageAttributes1* image) override {
        m_log.add("InsertImage", {m_log.name(paragraph), RecordingLog::text(offset), m_log.name(image)});
    }
    void AddFloatingImage(DOCXParagraph* paragraph, uint32_t offset, double x, double y, ImageAttributes1* image,
                          const WrapDistances& /*distances*/) override {
        m_log.add("AddFloatingImage", {m_log.name(paragraph), RecordingLog::text(offset), RecordingLog::text(x),
                                       RecordingLog::text(y), m_log.name(image)});
    }
    void DoAddLine(DOCXParagraph* paragraph, uint32_t offset, bool isInline, double x, double y, double width,
                   double height) override {
        m_log.add("DoAddLine", {m_log.name(paragraph), RecordingLog::text(offset), RecordingLog::text(isInline),
                                RecordingLog::text(x), RecordingLog::text(y), RecordingLog::text(width),
                                RecordingLog::text(height)});
    }
    void DoAddElbowConnector(DOCXParagraph* paragraph, uint32_t offset, bool isInline, double x, double y, double width,
                             double height) override {
        m_log.add("DoAddElbowConnector", {m_log.name(paragraph), RecordingLog::text(offset),
                                          RecordingLog::text(isInline), RecordingLog::text(x), RecordingLog::text(y),
                                          RecordingLog::text(width), RecordingLog::text(height)});
    }
    void DoAddCurvedConnector(DOCXParagraph* paragraph, uint32_t offset, bool isInline, double x, double y,
                              double width, double height) override {
        m_log.add("DoAddCurvedConnector", {m_log.name(paragraph), RecordingLog::text(offset),
                                           RecordingLog::text(isInline), RecordingLog::text(x), RecordingLog::text(y),
                                           RecordingLog::text(width), RecordingLog::text(height)});
    }
    void DoAddEllipse(DOCXParagraph* paragraph, uint32_t offset, bool isInline, double x, double y, double width,
                      double height) override {
        m_log.add("DoAddEllipse", {m_log.name(paragraph), RecordingLog::text(offset), RecordingLog::text(isInline),
                                   RecordingLog::text(x), RecordingLog::text(y), RecordingLog::text(width),
                                   RecordingLog::text(height)});
    }
    void DoAddTriangle(DOCXParagraph* paragraph, uint32_t offset, bool isInline, double x, double y, double width,
                       double height) override {
        m_log.add("DoAddTriangle", {m_log.name(paragraph), RecordingLog::text(offset), RecordingLog::text(isInline),
                                    RecordingLog::text(x), RecordingLog::text(y), RecordingLog::text(width),
                                    RecordingLog::text(height)});
    }
    void DoAddRectangle(DOCXParagraph* paragraph, uint32_t offset, bool isInline, double x, double y, double width,
                        double height) override {
        m_log.add("DoAddRectangle", {m_log.name(paragraph), RecordingLog::text(offset), RecordingLog::text(isInline),
                                     RecordingLog::text(x), RecordingLog::text(y), RecordingLog::text(width),
                                     RecordingLog::text(height)});
    }
    void DoAddDiamond(DOCXParagraph* paragraph, uint32_t offset, bool isInline, double x, double y, double width,
                      double height) override {
        m_log.add("DoAddDiamond", {m_log.name(paragraph), RecordingLog::text(offset), RecordingLog::text(isInline),
                                   RecordingLog::text(x), RecordingLog::text(y), RecordingLog::text(width),
                                   RecordingLog::text(height)});
    }
    void DoAddPentagon(DOCXParagraph* paragraph, uint32_t offset, bool isInline, double x, double y, double width,
                       double height) override {
        m_log.add("DoAddPentagon", {m_log.name(paragraph), RecordingLog::text(offset), RecordingLog::text(isInline),
                                    RecordingLog::text(x), RecordingLog::text(y), RecordingLog::text(width),
                                    RecordingLog::text(height)});
    }
    void DoAddHexagon(DOCXParagraph* paragraph, uint32_t offset, bool isInline, double x, double y, double width,
                      double height) override {
        m_log.add("DoAddHexagon", {m_log.name(paragraph), RecordingLog::text(offset), RecordingLog::text(isInline),
                                   RecordingLog::text(x), RecordingLog::text(y), RecordingLog::text(width),
                                   RecordingLog::text(height)});
    }
    void DoAddOctagon(DOCXParagraph* paragraph, uint32_t offset, bool isInline, double x, double y, double width,
                      double height) override {
        m_log.add("DoAddOctagon", {m_log.name(paragraph), RecordingLog::text(offset), RecordingLog::text(isInline),
                                   RecordingLog::text(x), RecordingLog::text(y), RecordingLog::text(width),
                                   RecordingLog::text(height)});
    }
    void SetImagePosition(DOCXDocumentObject* paragraph, uint32_t offset, double x, double y) override {
        m_log.add("SetImagePosition",
                  {m_log.name(paragraph), RecordingLog::text(offset), RecordingLog::text(x), RecordingLog::text(y)});
    }
    void SetImageWidth(DOCXDocumentObject* paragraph, uint32_t offset, double width) override {
        m_log.add("SetImageWidth", {m_log.name(paragraph), RecordingLog::text(offset), RecordingLog::text(width)});
    }
    void SetImageHeight(DOCXDocumentObject* paragraph, uint32_t offset, double height) override {
        m_log.add("SetImageHeight", {m_log.name(paragraph), RecordingLog::text(offset), RecordingLog::text(height)});
    }
    void SetFloatingItemBelowText(DOCXDocumentObject* paragraph, uint32_t offset, bool belowText) override {
        m_log.add("SetFloatingItemBelowText",
                  {m_log.name(paragraph), RecordingLog::text(offset), RecordingLog::text(belowText)});
    }
    void DeleteFloatingItem(DOCXDocumentObject* paragraph, uint32_t offset) override {
        m_log.add("DeleteFloatingItem", {m_log.name(paragraph), RecordingLog::text(offset)});
    }
    void SetFloatingItemRotation(DOCXDocumentObject* paragraph, uint32_t offset, double radians) override {
        m_log.add("SetFloatingItemRotation",
                  {m_log.name(paragraph), RecordingLog::text(offset), RecordingLog::text(radians)});
    }
    void SetFloatingItemFlipX(DOCXDocumentObject* paragraph, uint32_t offset, bool flip) override {
        m_log.add("SetFloatingItemFlipX",
                  {m_log.name(paragraph), RecordingLog::text(offset), RecordingLog::text(flip)});
    }
    void SetFloatingItemFlipY(DOCXDocumentObject* paragraph, uint32_t offset, bool flip) override {
        m_log.add("SetFloatingItemFlipY",
                  {m_log.name(paragraph), RecordingLog::text(offset), RecordingLog::text(flip)});
    }
    void SetFloatingItemBorder(DOCXDocumentObject* paragraph, uint32_t offset, uint32_t rgba, double width,
                               int32_t dashStyle, double opacity) override {
        m_log.add("SetFloatingItemBorder",
                  {m_log.name(paragraph), RecordingLog::text(offset), RecordingLog::text(rgba),
                   RecordingLog::text(width), RecordingLog::text(dashStyle), RecordingLog::text(opacity)});
    }
    void RemoveFloatingItemBorder(DOCXDocumentObject* paragraph, uint32_t offset) override {
        m_log.add("RemoveFloatingItemBorder", {m_log.name(paragraph), RecordingLog::text(offset)});
    }
    void SetFloatingItemOpacity(DOCXDocumentObject* paragraph, uint32_t offset, double opacity) override {
        m_log.add("SetFloatingItemOpacity",
                  {m_log.name(paragraph), RecordingLog::text(offset), RecordingLog::text(opacity)});
    }
    void SetFloatingItemFillColor(DOCXDocumentObject* paragraph, uint32_t offset, uint32_t rgba) override {
        m_log.add("SetFloatingItemFillColor",
                  {m_log.name(paragraph), RecordingLog::text(offset), RecordingLog::text(rgba)});
    }
    void SetFloatingItemArrows(DOCXDocumentObject* paragraph, uint32_t offset, int32_t startStyle, double startLength,
                               double startWidth, int32_t endStyle, double endLength, double endWidth) override {
        m_log.add("SetFloatingItemArrows",
                  {m_log.name(paragraph), RecordingLog::text(offset), RecordingLog::text(startStyle),
                   RecordingLog::text(startLength), RecordingLog::text(startWidth), RecordingLog::text(endStyle),
                   RecordingLog::text(endLength), RecordingLog::text(endWidth)});
    }
    void SetFloatingLineConnectionPoint(DOCXDocumentObject* paragraph, uint32_t offset, double fraction) override {
        m_log.add("SetFloatingLineConnectionPoint",
                  {m_log.name(paragraph), RecordingLog::text(offset), RecordingLog::text(fraction)});
    }
    void SetFloatingTriangleApexRatio(DOCXDocumentObject* paragraph, uint32_t offset, double fraction) override {
        m_log.add("SetFloatingTriangleApexRatio",
                  {m_log.name(paragraph), RecordingLog::text(offset), RecordingLog::text(fraction)});
    }
    void SetFloatingRectangleRoundedCorners(DOCXDocumentObject* paragraph, uint32_t offset, bool rounded,
                                            double ratio) override {
        m_log.add("SetFloatingRectangleRoundedCorners", {m_log.name(paragraph), RecordingLog::text(offset),
                                                         RecordingLog::text(rounded), RecordingLog::text(ratio)});
    }
    void SetFloatingShapeTextAlignment(DOCXDocumentObject* paragraph, uint32_t offset, int32_t alignment) override {
        m_log.add("SetFloatingShapeTextAlignment",
                  {m_log.name(paragraph), RecordingLog::text(offset), RecordingLog::text(alignment)});
    }
    void RegisterObject(ObjectRef* holder) override { m_log.add("RegisterObject", {m_log.name(holder)}); }
    // Like a package, it links the comment to the objects that stand for it, all of one id; it
    // keeps them itself, and the comment names them without holding them.
    void AddComment(CommentX* comment) override {
        m_log.add("AddComment", {m_log.name(comment)});
        if (!comment) return;
        const uint32_t id = m_uiNextCommentID++;
        auto element = make<XMLTag>(String::literal(u"w:comment").get(), false, false);
        auto start = make<DOCXCommentMarker>(nullptr, true);
        auto end = make<DOCXCommentMarker>(nullptr, false);
        start->m_uiID = end->m_uiID = id;
        // The reference run's element lies under the comment element, so the one element the
        // double keeps holds both.
        auto run = make<DOCXRun>();
        run->m_pXMLContainerTag = element->CreateSubTag(String::literal(u"w:r").get(), false);
        run->m_pXMLContainerTag->CreateSubTagWithAttribute(String::literal(u"w:commentReference").get(),
                                                           String::literal(u"w:id").get(),
                                                           String::fromUTF8(std::to_string(id)).get());
        run->GetChildren().m_psCommentReferenceID = String::fromUTF8(std::to_string(id));
        comment->m_pXMLCommentContentTag = element.get();
        comment->m_pDOCXCommentStartMarker = start.get();
        comment->m_pDOCXCommentEndMarker = end.get();
        comment->m_pDOCXCommentReferenceRun = run.get();
        for (Ref<Object> made : {Ref<Object>(element), Ref<Object>(start), Ref<Object>(end), Ref<Object>(run)})
            m_pCommentObjects->addObject(made);
    }
    // What AddComment made, in order: element, start, end, reference run for each comment.
    MutableArray* commentObjects() const { return m_pCommentObjects.get(); }
    void DeleteComment(CommentX* comment) override { m_log.add("DeleteComment", {m_log.name(comment)}); }
    void SetCommentText(CommentX* comment, const String* text) override {
        m_log.add("SetCommentText", {m_log.name(comment), RecordingLog::text(text)});
    }
    void DoAddComplexShape(DOCXParagraph* paragraph, uint32_t shapeType, uint32_t offset, bool isInline, double x,
                           double y, double width, double height) override {
        m_log.add("DoAddComplexShape", {m_log.name(paragraph), RecordingLog::text(shapeType),
                                        RecordingLog::text(offset), RecordingLog::text(isInline), RecordingLog::text(x),
                                        RecordingLog::text(y), RecordingLog::text(width), RecordingLog::text(height)});
    }
    void InsertShape(DOCXParagraph* paragraph, uint32_t offset, uint32_t shapeType, double width,
                     double height) override {
        m_log.add("InsertShape", {m_log.name(paragraph), RecordingLog::text(offset), RecordingLog::text(shapeType),
                                  RecordingLog::text(width), RecordingLog::text(height)});
    }
    void SetFloatingItemWrapType(DOCXDocumentObject* paragraph, uint32_t offset, int32_t wrapType) override {
        m_log.add("SetFloatingItemWrapType",
                  {m_log.name(paragraph), RecordingLog::text(offset), RecordingLog::text(wrapType)});
    }
    void SetFloatingLineConnectorType(DOCXDocumentObject* paragraph, uint32_t offset, int32_t connectorType) override {
        m_log.add("SetFloatingLineConnectorType",
                  {m_log.name(paragraph), RecordingLog::text(offset), RecordingLog::text(connectorType)});
    }
    void SetFloatingShapeText(DOCXDocumentObject* paragraph, uint32_t offset, Document1* text) override {
        m_log.add("SetFloatingShapeText", {m_log.name(paragraph), RecordingLog::text(offset), m_log.name(text)});
    }
    void SetParagraphAlignment(DOCXDocumentObject* first, DOCXDocumentObject* last, bool includeLast,
                               int32_t alignment) override {
        m_log.add("SetParagraphAlignment", {m_log.name(first), m_log.name(last), RecordingLog::text(includeLast),
                                            RecordingLog::text(alignment)});
    }
    void SetParagraphTabStops(DOCXParagraph* paragraph, const Array* tabStops) override {
        m_log.add("SetParagraphTabStops", {m_log.name(paragraph), m_log.name(tabStops)});
    }
    void TrackInsertTextChange(const Tsr_TrackChangeInfo* stamp, DOCXParagraph* paragraph, uint32_t offset,
                               uint32_t length, const String* author) override {
        m_log.add("TrackInsertTextChange", {m_log.name(stamp), m_log.name(paragraph), RecordingLog::text(offset),
                                            RecordingLog::text(length), RecordingLog::text(author)});
    }
    void TrackDeleteContentChange(const Tsr_TrackChangeInfo* stamp, DOCXParagraph* paragraph, uint32_t offset,
                                  uint32_t length, const String* author, MutableArray* results) override {
        m_log.add("TrackDeleteContentChange",
                  {m_log.name(stamp), m_log.name(paragraph), RecordingLog::text(offset), RecordingLog::text(length),
                   RecordingLog::text(author), m_log.name(results)});
    }
    void AcceptTrackInsertTextChange(const Tsr_TrackChangeInfo* stamp, DOCXDocumentObject* paragraph, uint32_t offset,
                                     uint32_t length) override {
        m_log.add("AcceptTrackInsertTextChange",
                  {m_log.name(stamp), m_log.name(paragraph), RecordingLog::text(offset), RecordingLog::text(length)});
    }
    void RejectTrackInsertTextChange(const Tsr_TrackChangeInfo* stamp, DOCXDocumentObject* paragraph, uint32_t offset,
                                     uint32_t length) override {
        m_log.add("RejectTrackInsertTextChange",
                  {m_log.name(stamp), m_log.name(paragraph), RecordingLog::text(offset), RecordingLog::text(length)});
    }

private:
    RecordingLog m_log;
    uint32_t m_uiNextCommentID = 0;
    Ref<MutableArray> m_pCommentObjects = MutableArray::create();
};

}  // namespace tsr::testing
