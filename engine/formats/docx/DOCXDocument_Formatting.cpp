// Character and paragraph formatting of an open package, sections and breaks: the model's
// low-level edits written into the main document's tree.
#include <climits>
#include <cstdint>
#include <vector>

#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXHelper.h"
#include "engine/formats/docx/DOCXHelper_Shapes.h"
#include "engine/formats/docx/DOCXMainDocument.h"
#include "engine/formats/docx/DOCXModifier.h"
#include "engine/formats/docx/DOCXParagraphIterators.h"
#include "engine/formats/docx/DOCXParagraphProperties.h"
#include "engine/formats/docx/DOCXRun.h"
#include "engine/formats/docx/DOCXRunProperties.h"
#include "engine/formats/docx/DOCXSectionProperties.h"
#include "engine/formats/docx/DOCXStructuredDocumentTag.h"
#include "engine/formats/docx/DOCXTable.h"
#include "engine/ooxml/OpenXMLHelper.h"

namespace tsr {

namespace {

// Formats the range through the walker: the first paragraph from the offset to its mark, each
// following object of its story for as much of the range as it holds, and, when the story runs
// out first (a range leaving a table cell), the last paragraph up to its offset. A content
// control counts its content like a table counts its rows and its paragraphs are formatted, so
// the range ends where the model's does.
void formatDOCXTextRange(DOCXParagraph* first, uint32_t firstOffset, DOCXParagraph* last, uint32_t lastOffset,
                         uint32_t length, SetTextPropertyParagraphIterator* iterator) {
    if (!first) return;
    if (first == last) {
        iterator->DoCallback(first, firstOffset, lastOffset);
        return;
    }
    const uint32_t firstLength = first->GetGlyphLength();
    const uint32_t inFirst = firstOffset < firstLength ? firstLength - firstOffset : 0;
    iterator->DoCallback(first, firstOffset, firstLength);
    if (length <= inFirst) return;
    uint32_t remaining = length - inFirst;
    DOCXDocumentObjectContainer* container = first->GetDocumentObjectContainer();
    const int32_t index = container ? container->FindDocumentObject(first) : -1;
    if (index >= 0) {
        for (uint32_t i = static_cast<uint32_t>(index) + 1; remaining != 0; ++i) {
            DOCXDocumentObject* object = container->GetDocumentObject(i);
            if (!object) break;
            const uint32_t objectLength = object->GetGlyphLength();
            const uint32_t n = objectLength < remaining ? objectLength : remaining;
            if (auto* paragraph = cast<DOCXParagraph>(object)) {
                iterator->DoCallback(paragraph, 0, n);
            } else if (auto* table = cast<DOCXTable>(object)) {
                table->ApplyTextProperty(iterator, 0, n);
            } else if (auto* control = cast<DOCXStructuredDocumentTag>(object)) {
                iterator->init(0, n);
                control->m_pSDTContent->IterateParagraphs(iterator);
            }
            remaining -= n;
        }
    }
    if (remaining != 0 && last && lastOffset != 0) iterator->DoCallback(last, 0, lastOffset);
}

// The body objects [first, end) that a paragraph-range edit reaches: end is the last object's
// index, one further when it is included, or the body's end without a last object. An object
// that is not in the body gives none.
template <typename Visit>
void forEachDOCXBodyObjectInRange(DOCXMainDocument* body, DOCXDocumentObject* first, DOCXDocumentObject* last,
                                  bool includeLast, Visit visit) {
    if (!body || !first) return;
    const int32_t firstIndex = body->FindDocumentObject(first);
    if (firstIndex < 0) return;
    int64_t end = body->GetDocumentObjectCount();
    if (last) {
        const int32_t lastIndex = body->FindDocumentObject(last);
        if (lastIndex < 0) return;
        end = static_cast<int64_t>(lastIndex) + (includeLast ? 1 : 0);
    }
    for (int64_t i = firstIndex; i < end; ++i) {
        DOCXDocumentObject* object = body->GetDocumentObject(static_cast<uint32_t>(i));
        if (!object) break;
        visit(object);
    }
}

template <typename Apply>
void forEachDOCXBodyParagraphInRange(DOCXMainDocument* body, DOCXDocumentObject* first, DOCXDocumentObject* last,
                                     bool includeLast, Apply apply) {
    forEachDOCXBodyObjectInRange(body, first, last, includeLast, [&](DOCXDocumentObject* object) {
        if (auto* paragraph = cast<DOCXParagraph>(object)) apply(paragraph);
    });
}

// An indent reaches paragraphs and tables, and the paragraphs and tables of a content control,
// which has no indent of its own.
template <typename Indent>
void indentDOCXObject(DOCXDocumentObject* object, Indent indent) {
    if (auto* paragraph = cast<DOCXParagraph>(object)) {
        indent(paragraph);
    } else if (auto* table = cast<DOCXTable>(object)) {
        indent(table);
    } else if (auto* control = cast<DOCXStructuredDocumentTag>(object)) {
        DOCXSDTContent* content = control->m_pSDTContent.get();
        for (uint32_t i = 0; i < content->GetDocumentObjectCount(); ++i)
            indentDOCXObject(content->GetDocumentObject(i), indent);
    }
}

// The section properties the paragraph carries as a section's last paragraph, or none.
DOCXSectionProperties* sectionEndedByDOCXParagraph(DOCXDocumentObject* object) {
    auto* paragraph = cast<DOCXParagraph>(object);
    DOCXParagraphProperties* properties = paragraph ? paragraph->GetParagraphProperties() : nullptr;
    if (!properties || !properties->m_pXMLPropertiesTag) return nullptr;
    DOCXSectionProperties* section = properties->GetSectionProperties();
    return section && section->m_pXMLPropertiesTag ? section : nullptr;
}

// The objects that stand where a section may end, in reading order: the body's and, inside its
// block content controls (which the model does not know), their content's at any depth; never
// those of table cells. A section may end in a control's paragraph, and the model reads it so.
void collectDOCXSectionLevelObjects(DOCXDocumentObjectContainer* container, std::vector<DOCXDocumentObject*>& out) {
    for (uint32_t i = 0; i < container->GetDocumentObjectCount(); ++i) {
        DOCXDocumentObject* object = container->GetDocumentObject(i);
        if (auto* control = cast<DOCXStructuredDocumentTag>(object))
            collectDOCXSectionLevelObjects(control->m_pSDTContent, out);
        else out.push_back(object);
    }
}

// Nesting is bounded by the parser's element depth.
std::vector<DOCXDocumentObject*> docxSectionLevelObjects(DOCXMainDocument* body) {
    std::vector<DOCXDocumentObject*> objects;
    if (body) collectDOCXSectionLevelObjects(body, objects);
    return objects;
}

// The object's place in that list, -1 when it is not there (inside a cell, elsewhere).
int64_t docxSectionLevelIndex(const std::vector<DOCXDocumentObject*>& objects, const DOCXDocumentObject* object) {
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i] == object) return static_cast<int64_t>(i);
    return -1;
}

// The section holding the object at the index of that list: the first section end at or after it,
// else the body's final section.
DOCXSectionProperties* sectionHoldingDOCXObjectAt(DOCXMainDocument* body,
                                                  const std::vector<DOCXDocumentObject*>& objects, size_t index) {
    for (size_t i = index; i < objects.size(); ++i) {
        if (DOCXSectionProperties* section = sectionEndedByDOCXParagraph(objects[i])) return section;
    }
    return body->GetSectionProperties();
}

void addDOCXBreakRun(DOCXParagraph* paragraph, uint32_t offset, const char16_t* type) {
    DOCXRun* run = DOCXHelper::NewDrawingRun(paragraph, offset);
    if (!run || !run->m_pXMLContainerTag) return;
    const Ref<String> prefix = paragraph->GetNamespace();
    const std::u16string p(prefix->view());
    run->m_pXMLContainerTag->CreateSubTagWithAttribute(String::create(p + u":br").get(),
                                                       String::create(p + u":type").get(), String::literal(type).get());
}

}  // namespace

// --- character formatting ----------------------------------------------------------------------

void DOCXDocument::SetTextBold(DOCXParagraph* first, uint32_t firstOffset, DOCXParagraph* last, uint32_t lastOffset,
                               uint32_t length, bool bold) {
    SetTextBoldParagraphIterator iterator(bold);
    formatDOCXTextRange(first, firstOffset, last, lastOffset, length, &iterator);
}

void DOCXDocument::SetTextItalic(DOCXParagraph* first, uint32_t firstOffset, DOCXParagraph* last, uint32_t lastOffset,
                                 uint32_t length, bool italic) {
    SetTextItalicParagraphIterator iterator(italic);
    formatDOCXTextRange(first, firstOffset, last, lastOffset, length, &iterator);
}

void DOCXDocument::SetTextUnderline(DOCXParagraph* first, uint32_t firstOffset, DOCXParagraph* last,
                                    uint32_t lastOffset, uint32_t length, bool underline) {
    SetTextUnderlineParagraphIterator iterator(underline);
    formatDOCXTextRange(first, firstOffset, last, lastOffset, length, &iterator);
}

void DOCXDocument::SetTextStrikethrough(DOCXParagraph* first, uint32_t firstOffset, DOCXParagraph* last,
                                        uint32_t lastOffset, uint32_t length, bool strikethrough) {
    SetTextStrikethroughParagraphIterator iterator(strikethrough);
    formatDOCXTextRange(first, firstOffset, last, lastOffset, length, &iterator);
}

void DOCXDocument::SetTextHidden(DOCXParagraph* first, uint32_t firstOffset, DOCXParagraph* last, uint32_t lastOffset,
                                 uint32_t length, bool hidden) {
    SetTextHiddenParagraphIterator iterator(hidden);
    formatDOCXTextRange(first, firstOffset, last, lastOffset, length, &iterator);
}

void DOCXDocument::SetTextColor(DOCXParagraph* first, uint32_t firstOffset, DOCXParagraph* last, uint32_t lastOffset,
                                uint32_t length, uint32_t rgba) {
    // A text colour is six hexadecimal digits; only a highlight goes by name.
    const Ref<String> color = OpenXMLHelper::ColorStringFromColor(rgba, false, true, false, false);
    SetTextColorParagraphIterator iterator(color.get());
    formatDOCXTextRange(first, firstOffset, last, lastOffset, length, &iterator);
}

void DOCXDocument::SetTextHighlightColor(DOCXParagraph* first, uint32_t firstOffset, DOCXParagraph* last,
                                         uint32_t lastOffset, uint32_t length, uint32_t rgba) {
    const Ref<String> color = OpenXMLHelper::ColorStringFromColor(rgba, true, false, false, false);
    SetTextHighlightColorParagraphIterator iterator(color.get());
    formatDOCXTextRange(first, firstOffset, last, lastOffset, length, &iterator);
}

void DOCXDocument::SetTextFontSize(DOCXParagraph* first, uint32_t firstOffset, DOCXParagraph* last, uint32_t lastOffset,
                                   uint32_t length, double points) {
    SetTextFontSizeParagraphIterator iterator(points);
    formatDOCXTextRange(first, firstOffset, last, lastOffset, length, &iterator);
}

void DOCXDocument::SetTextFontName(DOCXParagraph* first, uint32_t firstOffset, DOCXParagraph* last, uint32_t lastOffset,
                                   uint32_t length, const String* name) {
    SetTextFontNameParagraphIterator iterator(name);
    formatDOCXTextRange(first, firstOffset, last, lastOffset, length, &iterator);
}

void DOCXDocument::SetTextStyleId(DOCXParagraph* first, uint32_t firstOffset, DOCXParagraph* last, uint32_t lastOffset,
                                  uint32_t length, const String* styleId) {
    SetTextStyleIdParagraphIterator iterator(styleId);
    formatDOCXTextRange(first, firstOffset, last, lastOffset, length, &iterator);
}

void DOCXDocument::SetParagraphTextRTL(DOCXDocumentObject* object, uint32_t start, uint32_t end, bool rtl) {
    auto* paragraph = cast<DOCXParagraph>(object);
    if (!paragraph) return;
    if (start == 0 && end == 0 && paragraph->GetObjectCount() == 0) {
        // The flag needs a run to sit on, even in an empty paragraph.
        DOCXRun* run = paragraph->NewRun(UINT32_MAX);
        if (!run) return;
        run->AppendText(nullptr);
        run->GetRunProperties()->SetRunRTL(rtl);
        return;
    }
    paragraph->SetTextRTL(start, end, rtl);
}

// --- paragraph formatting ------------------------------------------------------------------------

void DOCXDocument::SetParagraphAlignment(DOCXDocumentObject* first, DOCXDocumentObject* last, bool includeLast,
                                         int32_t alignment) {
    const Ref<String> align = DOCXModifier::TextAlignmentToString(alignment);
    forEachDOCXBodyParagraphInRange(m_pDOCXMainDocument.get(), first, last, includeLast,
                                    [&](DOCXParagraph* paragraph) { paragraph->SetAlign(align.get()); });
}

void DOCXDocument::SetParagraphLeftMargin(DOCXDocumentObject* first, DOCXDocumentObject* last, bool includeLast,
                                          int16_t twips) {
    forEachDOCXBodyObjectInRange(m_pDOCXMainDocument.get(), first, last, includeLast, [&](DOCXDocumentObject* object) {
        indentDOCXObject(object, [twips](auto* indented) { indented->SetLeftMargin(twips); });
    });
}

void DOCXDocument::SetParagraphRightMargin(DOCXDocumentObject* first, DOCXDocumentObject* last, bool includeLast,
                                           int16_t twips) {
    forEachDOCXBodyObjectInRange(m_pDOCXMainDocument.get(), first, last, includeLast, [&](DOCXDocumentObject* object) {
        indentDOCXObject(object, [twips](auto* indented) { indented->SetRightMargin(twips); });
    });
}

void DOCXDocument::SetParagraphSpaceAbove(DOCXDocumentObject* first, DOCXDocumentObject* last, bool includeLast,
                                          int16_t twips) {
    forEachDOCXBodyParagraphInRange(m_pDOCXMainDocument.get(), first, last, includeLast,
                                    [twips](DOCXParagraph* paragraph) { paragraph->SetTopMargin(twips); });
}

void DOCXDocument::SetParagraphSpaceBelow(DOCXDocumentObject* first, DOCXDocumentObject* last, bool includeLast,
                                          int16_t twips) {
    forEachDOCXBodyParagraphInRange(m_pDOCXMainDocument.get(), first, last, includeLast,
                                    [twips](DOCXParagraph* paragraph) { paragraph->SetBottomMargin(twips); });
}

void DOCXDocument::SetParagraphFirstLeftIndent(DOCXDocumentObject* first, DOCXDocumentObject* last, bool includeLast,
                                               int16_t twips) {
    forEachDOCXBodyParagraphInRange(m_pDOCXMainDocument.get(), first, last, includeLast,
                                    [twips](DOCXParagraph* paragraph) { paragraph->SetFirstLeftMargin(twips); });
}

void DOCXDocument::SetParagraphNoSpaceWhenAdjacentSameStyle(DOCXDocumentObject* first, DOCXDocumentObject* last,
                                                            bool includeLast, bool noSpace) {
    forEachDOCXBodyParagraphInRange(
        m_pDOCXMainDocument.get(), first, last, includeLast,
        [noSpace](DOCXParagraph* paragraph) { paragraph->SetNoSpaceWhenAdjacentSameStyle(noSpace); });
}

void DOCXDocument::SetParagraphLineSpacing(DOCXDocumentObject* first, DOCXDocumentObject* last, bool includeLast,
                                           double value, bool multiple) {
    // A multiple is 240ths of a line under "auto"; points arrive as twips, written as a minimum.
    const double line = multiple ? value * 240.0 : value;
    // Held to what the attribute takes: pasted content may bring any number.
    const uint32_t truncated = !(line > 0) ? 0 : line >= double(UINT32_MAX) ? UINT32_MAX : static_cast<uint32_t>(line);
    const int32_t rule = multiple ? 1 : 3;
    forEachDOCXBodyParagraphInRange(m_pDOCXMainDocument.get(), first, last, includeLast,
                                    [&](DOCXParagraph* paragraph) { paragraph->SetSpacingLine(truncated, rule); });
}

void DOCXDocument::SetParagraphStyleId(DOCXDocumentObject* object, const String* styleId) {
    if (auto* paragraph = cast<DOCXParagraph>(object)) paragraph->GetParagraphProperties()->SetStyle(styleId);
}

void DOCXDocument::SetParagraphNoList(DOCXDocumentObject* first, DOCXDocumentObject* last, bool includeLast) {
    forEachDOCXBodyParagraphInRange(m_pDOCXMainDocument.get(), first, last, includeLast,
                                    [](DOCXParagraph* paragraph) { paragraph->SetNoList(); });
}

void DOCXDocument::SetParagraphNumbered(DOCXDocumentObject* first, DOCXDocumentObject* last, bool includeLast,
                                        uint32_t level) {
    forEachDOCXBodyParagraphInRange(m_pDOCXMainDocument.get(), first, last, includeLast,
                                    [level](DOCXParagraph* paragraph) { paragraph->SetNumbered(0, level); });
}

void DOCXDocument::SetParagraphBulleted(DOCXDocumentObject* first, DOCXDocumentObject* last, bool includeLast,
                                        uint32_t level) {
    forEachDOCXBodyParagraphInRange(m_pDOCXMainDocument.get(), first, last, includeLast,
                                    [level](DOCXParagraph* paragraph) { paragraph->SetBulleted(level); });
}

void DOCXDocument::SetParagraphRTL(DOCXDocumentObject* object, int32_t rtl) {
    auto* paragraph = cast<DOCXParagraph>(object);
    if (!paragraph) return;
    DOCXParagraphProperties* properties = paragraph->GetParagraphProperties();
    properties->SetupXMLPropertiesTag();
    properties->SetRTL(rtl);
}

void DOCXDocument::SetTableRTL(DOCXTable* table, int32_t rtl) {
    if (!table) return;
    DOCXTableProperties* properties = table->GetTableProperties();
    properties->SetupXMLPropertiesTag();
    properties->SetRTL(rtl);
}

// --- sections and breaks -----------------------------------------------------------------------

void DOCXDocument::SetSectionColumns(DOCXParagraph* start, DOCXParagraph* end, bool includeEnd, uint32_t count) {
    DOCXMainDocument* body = m_pDOCXMainDocument.get();
    if (!body || !start) return;
    const std::vector<DOCXDocumentObject*> objects = docxSectionLevelObjects(body);
    const int64_t firstIndex = docxSectionLevelIndex(objects, start);
    if (firstIndex < 0) return;
    int64_t last = INT64_MAX;
    if (end) {
        const int64_t endIndex = docxSectionLevelIndex(objects, end);
        if (endIndex < 0) return;
        last = endIndex - (includeEnd ? 0 : 1);
    }
    const Ref<String> columns = DOCXHelper::decimalText(count);
    const Ref<String> spacing = String::literal(u"708");
    for (size_t i = static_cast<size_t>(firstIndex); i < objects.size(); ++i) {
        DOCXSectionProperties* section = sectionEndedByDOCXParagraph(objects[i]);
        if (!section) continue;
        section->SetCols(columns.get(), spacing.get());
        if (static_cast<int64_t>(i) >= last) return;
    }
    body->GetSectionProperties()->SetCols(columns.get(), spacing.get());
}

void DOCXDocument::SetSectionRTL(DOCXDocumentObject* paragraph, int32_t rtl) {
    DOCXMainDocument* body = m_pDOCXMainDocument.get();
    const std::vector<DOCXDocumentObject*> objects = docxSectionLevelObjects(body);
    const int64_t index = docxSectionLevelIndex(objects, paragraph);
    if (index < 0) return;
    DOCXSectionProperties* section = sectionHoldingDOCXObjectAt(body, objects, static_cast<size_t>(index));
    section->SetupXMLPropertiesTag();
    section->SetRTL(rtl);
}

DOCXParagraph* DOCXDocument::AddSectionBreak(DOCXDocumentObject* object, uint32_t offset, const String* breakType,
                                             DOCXParagraphObject* kept) {
    DOCXMainDocument* body = m_pDOCXMainDocument.get();
    // Sections end only in the body, a paragraph of a block content control included.
    if (docxSectionLevelIndex(docxSectionLevelObjects(body), object) < 0) return nullptr;
    DOCXDocumentObjectContainer* container = object->GetDocumentObjectContainer();
    Ref<DOCXParagraph> breakParagraph;
    DOCXParagraph* second = nullptr;
    if (auto* paragraph = cast<DOCXParagraph>(object)) {
        breakParagraph = paragraph;
        second = paragraph->Split(offset, kept);
        if (!second) return nullptr;
    } else {
        breakParagraph = container->NewParagraph(static_cast<uint32_t>(container->FindDocumentObject(object)));
    }
    // A split hands the paragraph's own section end to its second half, so the search from the
    // break paragraph finds the section it was cut from.
    const std::vector<DOCXDocumentObject*> objects = docxSectionLevelObjects(body);
    const int64_t at = docxSectionLevelIndex(objects, breakParagraph.get());
    DOCXSectionProperties* found = sectionHoldingDOCXObjectAt(body, objects, static_cast<size_t>(at) + 1);

    DOCXParagraphProperties* properties = breakParagraph->GetParagraphProperties();
    properties->SetupXMLPropertiesTag();
    Ref<XMLTag> copied =
        found->m_pXMLPropertiesTag
            ? found->m_pXMLPropertiesTag->copy()
            : make<XMLTag>(String::create(std::u16string(body->GetNamespace()->view()) + u":sectPr").get(), false,
                           false);
    properties->m_pXMLPropertiesTag->AddTag(copied, true);
    properties->m_pSectionProperties = nullptr;
    properties->SetupSectionProperties();
    found->SetType(breakType);
    return second ? second : breakParagraph.get();
}

void DOCXDocument::DeleteSectionBreak(DOCXParagraph* paragraph) {
    DOCXSectionProperties* section = sectionEndedByDOCXParagraph(paragraph);
    if (!section) return;
    DOCXParagraphProperties* properties = paragraph->GetParagraphProperties();
    properties->m_pXMLPropertiesTag->DeleteSubTag(section->m_pXMLPropertiesTag);
    section->m_pXMLPropertiesTag = nullptr;
    properties->m_pSectionProperties = nullptr;
    if (DOCXDocumentObjectContainer* container = paragraph->GetDocumentObjectContainer())
        container->MergeWithParagraphAfter(this, paragraph);
}

void DOCXDocument::AddPageBreak(DOCXParagraph* paragraph, uint32_t offset) {
    addDOCXBreakRun(paragraph, offset, u"page");
}

void DOCXDocument::AddColumnBreak(DOCXParagraph* paragraph, uint32_t offset) {
    addDOCXBreakRun(paragraph, offset, u"column");
}

}  // namespace tsr
