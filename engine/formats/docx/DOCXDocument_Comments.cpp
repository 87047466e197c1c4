// Comments, tab stops and text box text written into an open package: a comment is its element in
// the comments part, two range markers and a reference run in the text; tab stops are the
// paragraph's "w:tabs"; a shape's text is the body of a package made from the text.
#include <array>
#include <cmath>
#include <string_view>

#include "engine/containers/XMLTag.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXHelper.h"
#include "engine/formats/docx/DOCXHelper_Conversions.h"
#include "engine/formats/docx/DOCXHelper_ParagraphObjects.h"
#include "engine/formats/docx/DOCXHelper_Shapes.h"
#include "engine/formats/docx/DOCXMainDocument.h"
#include "engine/formats/docx/DOCXModifier.h"
#include "engine/formats/docx/DOCXParagraphProperties.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/formats/docx/DOCXRevision.h"
#include "engine/formats/docx/DOCXRun.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/edit/ItemPlacement.h"
#include "engine/richtext/model/CommentX.h"
#include "engine/richtext/model/RichTextTwips.h"
#include "engine/richtext/model/TabInfo.h"
#include "engine/richtext/model/TabStop1.h"

namespace tsr {

namespace {

// The object that starts at the offset once runs and revisions are cut there, with the index of
// its element; none (both indexes at the end) past the last object.
struct CommentAnchor {
    uint32_t index;
    // The paragraph's element, or the content of the inline content control holding the object.
    XMLTag* parentElement;
    uint32_t elementIndex;
};

CommentAnchor commentAnchorAt(DOCXParagraph* paragraph, DOCXParagraphObject* object) {
    MutableArray* list = paragraph->m_pParagraphObjects.get();
    XMLTag* element = paragraph->m_pXMLContainerTag.get();
    const int64_t index = object ? list->indexOfObjectIdenticalTo(object) : -1;
    int32_t elementIndex = -1;
    XMLTag* parent =
        index >= 0 ? DOCXHelper::parentElementIn(element, object->m_pXMLContainerTag, &elementIndex) : nullptr;
    if (!parent) return {list->count(), element, element->GetSubTagCount()};
    return {static_cast<uint32_t>(index), parent, static_cast<uint32_t>(elementIndex)};
}

DOCXCommentMarker* insertCommentMarker(DOCXParagraph* paragraph, const CommentAnchor& at, bool start, uint32_t id) {
    auto marker = make<DOCXCommentMarker>(paragraph, start);
    marker->m_uiID = id;
    marker->m_pXMLContainerTag = at.parentElement->CreateSubTagEx(
        String::literal(start ? u"w:commentRangeStart" : u"w:commentRangeEnd").get(), false, at.elementIndex);
    marker->m_pXMLContainerTag->SetAttribute(String::literal(u"w:id").get(), DOCXHelper::decimalText(id).get());
    paragraph->m_pParagraphObjects->insertObject(marker, at.index);
    return marker.get();
}

// Removes a paragraph object from whatever holds it, a revision or the paragraph.
void removeCommentObject(DOCXParagraphObject* object) {
    if (!object) return;
    DOCXBaseChildObject* parent = object->GetDOCXParent();
    if (auto* revision = cast<DOCXRevision>(parent)) revision->DeleteParagraphObject(object);
    else if (auto* paragraph = cast<DOCXParagraph>(parent)) paragraph->DeleteParagraphObject(object);
}

// The paragraph properties children that the schema puts before "w:tabs".
constexpr std::array<std::u16string_view, 10> kPropertiesBeforeTabs = {
    u"pStyle",  u"keepNext",     u"keepLines", u"pageBreakBefore",
    u"framePr", u"widowControl", u"numPr",     u"suppressLineNumbers",
    u"pBdr",    u"shd",
};

uint32_t tabsElementIndex(const XMLTag* properties) {
    uint32_t index = 0;
    for (uint32_t i = 0; i < properties->GetSubTagCount(); ++i) {
        std::u16string_view name = properties->GetSubTag(i)->NameView();
        if (const size_t colon = name.find(u':'); colon != std::u16string_view::npos) name.remove_prefix(colon + 1);
        for (std::u16string_view before : kPropertiesBeforeTabs)
            if (name == before) index = i + 1;
    }
    return index;
}

const char16_t* tabTypeName(int32_t type) {
    switch (type) {
        case TabStop1::kLeft: return u"left";
        case TabStop1::kCenter: return u"center";
        case TabStop1::kRight: return u"right";
        case TabStop1::kDecimal: return u"decimal";
        case TabStop1::kBar: return u"bar";
        default: return nullptr;
    }
}

const char16_t* tabLeaderName(int32_t leader) {
    switch (leader) {
        case TabStop1::kDotLeader: return u"dot";
        case TabStop1::kHyphenLeader: return u"hyphen";
        case TabStop1::kUnderscoreLeader: return u"underscore";
        default: return nullptr;
    }
}

}  // namespace

// --- comments ---------------------------------------------------------------------------------------

void DOCXDocument::AddComment(CommentX* comment) {
    if (!comment || !comment->m_pLocation_ || !comment->m_pAfter) return;
    uint32_t startOffset = 0;
    uint32_t endOffset = 0;
    DOCXParagraph* first = DOCXParagraphAtPosition(comment->m_pLocation_.get(), &startOffset);
    DOCXParagraph* last = DOCXParagraphAtPosition(comment->m_pAfter.get(), &endOffset);
    if (!first) {
        // A range that starts on a table row's end, which no paragraph holds, starts in the
        // package at the next glyph a paragraph holds: the model has put its reference in the
        // range's last paragraph all the same.
        BaseChildObject1* root = comment->m_pLocation_->GetTopLevelParent();
        const uint32_t to = comment->m_pAfter->GetGlyphOffset();
        for (uint32_t g = comment->m_pLocation_->GetGlyphOffset() + 1; root && !first && g <= to; ++g)
            first = DOCXParagraphAtPosition(root->newOffsetPosition(g).get(), &startOffset);
    }
    // A comment whose range has no place in the package is not written: an element without its
    // markers and reference would be a comment no reader shows.
    if (!first || !last || !first->m_pXMLContainerTag || !last->m_pXMLContainerTag) return;
    XMLDocument* part = GetCommentsXMLDocument();
    XMLTag* root = part ? part->GetRootTag() : nullptr;
    if (!root) return;

    const uint32_t id = m_uiNextCommentID++;
    XMLTag* element = OpenXMLHelper::AppendTemplateTag(root, u"w:comment");
    element->SetAttribute(String::literal(u"w:id").get(), DOCXHelper::decimalText(id).get());
    DOCXHelper::setEscapedAttribute(element, String::literal(u"w:author").get(), comment->GetAuthor());
    if (const Ref<String> date = OpenXMLHelper::StringFromDate(comment->m_pdtTimestamp_.get()))
        element->SetAttribute(String::literal(u"w:date").get(), date.get());
    comment->m_pXMLCommentContentTag = element;
    DOCXModifier::SetupCommentText(element, comment->GetDescription(UINT32_MAX).get());

    // A start or end inside a hyperlink or simple field, which the package never cuts, stands
    // before the whole child: the model puts its reference there, and the reader takes no more
    // than a link's text.
    DOCXParagraphObject* startObject = DOCXHelper::ChildAtOffsetForNewObject(first, startOffset);
    DOCXParagraphObject* endObject = DOCXHelper::ChildAtOffsetForNewObject(last, endOffset);
    Ref<DOCXParagraphObject> keepEnd(endObject);
    comment->m_pDOCXCommentStartMarker = insertCommentMarker(first, commentAnchorAt(first, startObject), true, id);
    const CommentAnchor end = commentAnchorAt(last, endObject);
    comment->m_pDOCXCommentEndMarker = insertCommentMarker(last, end, false, id);

    DOCXRun* reference = last->NewRun(end.index + 1);
    if (!reference || !reference->m_pXMLContainerTag) return;
    XMLTag* properties = OpenXMLHelper::AppendTemplateTag(reference->m_pXMLContainerTag.get(), u"w:rPr");
    OpenXMLHelper::AppendTemplateTag(properties, u"w:rStyle", {{u"w:val", u"CommentReference"}});
    DOCXRun::Children& children = reference->GetChildren();
    children.m_pXMLCommentReferenceTag =
        OpenXMLHelper::AppendTemplateTag(reference->m_pXMLContainerTag.get(), u"w:commentReference");
    children.m_psCommentReferenceID = DOCXHelper::decimalText(id);
    children.m_pXMLCommentReferenceTag->SetAttribute(String::literal(u"w:id").get(),
                                                     children.m_psCommentReferenceID.get());
    comment->m_pDOCXCommentReferenceRun = reference;
}

void DOCXDocument::DeleteComment(CommentX* comment) {
    if (!comment) return;
    if (XMLTag* element = comment->m_pXMLCommentContentTag.get()) {
        XMLTag* root = m_pCommentsXMLDocument ? m_pCommentsXMLDocument->GetRootTag() : nullptr;
        if (root) root->DeleteSubTag(element);
    }
    removeCommentObject(comment->m_pDOCXCommentStartMarker.get());
    removeCommentObject(comment->m_pDOCXCommentEndMarker.get());
    // The reference run stays for the model, which deletes the reference mark as content right
    // after this: the run is the glyph that deletion removes. Taken out here as well, the
    // deletion would remove the character after it.
}

void DOCXDocument::SetCommentText(CommentX* comment, const String* text) {
    XMLTag* element = comment ? comment->m_pXMLCommentContentTag.get() : nullptr;
    if (!element) return;
    element->DeleteAllSubTags();
    DOCXModifier::SetupCommentText(element, text);
}

void DOCXModifier::SetupCommentText(XMLTag* commentElement, const String* text) {
    if (!commentElement) return;
    XMLTag* paragraph = OpenXMLHelper::AppendTemplateTag(commentElement, u"w:p");
    OpenXMLHelper::AppendTemplateTag(OpenXMLHelper::AppendTemplateTag(paragraph, u"w:pPr"), u"w:pStyle",
                                     {{u"w:val", u"CommentText"}});
    XMLTag* markRun = OpenXMLHelper::AppendTemplateTag(paragraph, u"w:r");
    OpenXMLHelper::AppendTemplateTag(OpenXMLHelper::AppendTemplateTag(markRun, u"w:rPr"), u"w:rStyle",
                                     {{u"w:val", u"CommentReference"}});
    OpenXMLHelper::AppendTemplateTag(markRun, u"w:annotationRef");
    XMLTag* textElement = OpenXMLHelper::AppendTemplateTag(OpenXMLHelper::AppendTemplateTag(paragraph, u"w:r"), u"w:t",
                                                           {{u"xml:space", u"preserve"}});
    // Characters no XML text may hold are dropped, as for run text.
    textElement->SetCText(DOCXHelper::ProcessTextForOutput(text ? text : String::literal(u"").get()));
}

// --- tab stops ------------------------------------------------------------------------------------

void DOCXDocument::SetParagraphTabStops(DOCXParagraph* paragraph, const Array* tabStops) {
    if (!paragraph || !paragraph->m_pXMLContainerTag) return;
    DOCXParagraphProperties* properties = paragraph->GetParagraphProperties();
    if (!properties) return;
    properties->SetupXMLPropertiesTag();
    XMLTag* propertiesElement = properties->m_pXMLPropertiesTag;
    if (!propertiesElement) return;
    const Ref<String> tabsName = String::literal(u"w:tabs");
    XMLTag* tabs = propertiesElement->FindSubTag(tabsName.get(), 0);
    if (!tabs) tabs = propertiesElement->CreateSubTagEx(tabsName.get(), false, tabsElementIndex(propertiesElement));
    properties->m_pXMLTabs = tabs;
    tabs->DeleteAllSubTags();
    if (!tabStops) return;
    // An ignore stop clears the style's stop at its place; the stops it hides are not written.
    auto hidden = [tabStops](const TabStop1* stop) {
        for (const Ref<Object>& item : *tabStops) {
            auto* ignore = cast<TabStop1>(item.get());
            if (ignore && ignore->IsIgnoreStop() &&
                std::abs(ignore->GetPosition() - stop->GetPosition()) <= TabInfo::kIgnoreWindow)
                return true;
        }
        return false;
    };
    for (const Ref<Object>& item : *tabStops) {
        auto* stop = cast<TabStop1>(item.get());
        if (!stop || (!stop->IsIgnoreStop() && hidden(stop))) continue;
        XMLTag* tab = OpenXMLHelper::AppendTemplateTag(tabs, u"w:tab");
        if (stop->IsIgnoreStop()) {
            tab->SetAttribute(String::literal(u"w:val").get(), String::literal(u"clear").get());
        } else if (const char16_t* type = tabTypeName(stop->GetType()))
            tab->SetAttribute(String::literal(u"w:val").get(), String::literal(type).get());
        if (!stop->IsIgnoreStop() && stop->GetType() != TabStop1::kBar)
            if (const char16_t* leader = tabLeaderName(stop->GetLeaderType()))
                tab->SetAttribute(String::literal(u"w:leader").get(), String::literal(leader).get());
        tab->SetAttribute(String::literal(u"w:pos").get(),
                          DOCXHelper::decimalText(twipsFromInches16(stop->GetPosition())).get());
    }
}

// --- text box text --------------------------------------------------------------------------------

void DOCXDocument::SetFloatingShapeText(DOCXDocumentObject* paragraph, uint32_t offset, Document1* text) {
    XMLTag* shape = GetXMLShape(paragraph, offset);
    if (!shape) return;
    shape->DeleteSubTagByName(String::literal(u"v:textbox").get());
    DOCXModifier::CreateTextBoxXMLTag(shape, text);
}

void DOCXModifier::CreateTextBoxXMLTag(XMLTag* shape, Document1* text) {
    if (!shape || !text) return;
    XMLTag* content =
        OpenXMLHelper::AppendTemplateTag(OpenXMLHelper::AppendTemplateTag(shape, u"v:textbox"), u"w:txbxContent");
    Ref<DOCXDocument> scratch = DOCXReaderWriter::DOCXDocumentFromDocument(text);
    DOCXMainDocument* main = scratch ? scratch->m_pDOCXMainDocument.get() : nullptr;
    XMLTag* body = main ? main->m_pXMLContainerTag.get() : nullptr;
    if (!body) return;
    // Only the paragraphs and tables: a text box holds no section properties.
    for (uint32_t i = 0; i < body->GetSubTagCount(); ++i) {
        XMLTag* child = body->GetSubTag(i);
        const bool block =
            DOCXHelper::elementNameIs(child, u"w", u"p") || DOCXHelper::elementNameIs(child, u"w", u"tbl");
        if (block) content->AddTag(Ref<XMLTag>(child), false);
    }
}

}  // namespace tsr
