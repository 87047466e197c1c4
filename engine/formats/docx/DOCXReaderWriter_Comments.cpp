// The comments of a package into the rich-text model, once the body is built: every range start,
// range end and reference met in the body's paragraphs, in order and with its glyph offset,
// becomes or completes a comment; a range that no reference closes does not survive.
#include <algorithm>
#include <unordered_map>

#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXMainDocument.h"
#include "engine/formats/docx/DOCXReaderWriter_Model.h"
#include "engine/formats/docx/DOCXRevision.h"
#include "engine/formats/docx/DOCXRun.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/Relationships.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CommentText.h"
#include "engine/richtext/model/CommentX.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"

namespace tsr::DOCXReaderWriter {

namespace {

// The lookups of the comments walk under way: the container and paragraph steps keep the
// signatures they are called by, so the walk's lookups reach them here. Set only while
// SetupComments runs; the conversion runs on the main thread.
struct CommentLookups;
// While this is null, newCommentAt and commentOfStart fall back to searching the comments part and
// the marker list one by one.
CommentLookups* s_pCommentLookups = nullptr;

constexpr const char16_t* kDOCXCommentsRelationshipType =
    u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments";

// Clamps before narrowing, so that an id outside the range cannot wrap onto another comment's: -5
// becomes 0, and 4294967296 becomes UINT32_MAX.
uint32_t commentIdOfText(const String* text) {
    return uint32_t(std::clamp<int64_t>(IntegerValueOfDOCXText(text), 0, UINT32_MAX));
}

// The model comment reference made for the run, among the paragraph's objects.
CommentReference* commentReferenceOfRun(Paragraph1* paragraph, DOCXRun* run) {
    const uint32_t count = paragraph->BaseChildObject1::GetObjectCount();
    for (uint32_t i = 0; i < count; ++i) {
        auto* reference = cast<CommentReference>(paragraph->BaseChildObject1::GetObject(i));
        // Matched by the identity of the run and not by comment id, so two references with the
        // same id are kept apart.
        if (reference && reference->GetDOCXParagraphObject() == run) return reference;
    }
    return nullptr;
}

// The comments part's first "w:comment" of each id, and the first range start of each id met so
// far: looked up once per marker, so that a part of many comments is not searched through for
// each of them.
struct CommentLookups {
    std::unordered_map<uint32_t, XMLTag*> elements;
    // The value is an index into the walk's comments list, not a glyph offset.
    std::unordered_map<uint32_t, uint32_t> starts;
};

// What one paragraph's walk needs. The lists startMarkers and comments run in parallel, entry i of
// one belonging to entry i of the other, and are shared by all paragraphs, so a range may start in
// one paragraph and end in another.
struct CommentWalk {
    Document1* model;
    DOCXDocument* document;
    Paragraph1* paragraph;
    MutableArray* startMarkers;
    MutableArray* comments;
    CommentLookups* lookups;
};

bool isCommentElement(const XMLTag* tag) { return tag->MatchName(std::u16string_view(u"w:comment")); }

void setupCommentTextFromElement(DOCXDocument* document, CommentX* comment, XMLTag* element);

// Makes a comment starting at the offset, fills its text and adds it to the content. An id with no
// element in the comments part still gives a comment, just without text.
Ref<CommentX> newCommentAt(const CommentWalk& walk, uint32_t offset, uint32_t commentId) {
    DocumentContent* content = walk.model->GetDocumentContent();
    Ref<CommentX> comment = make<CommentX>(walk.model, content->newOffsetPosition(offset).get());
    if (walk.lookups) {
        const auto found = walk.lookups->elements.find(commentId);
        if (found != walk.lookups->elements.end())
            setupCommentTextFromElement(walk.document, comment.get(), found->second);
    } else {
        SetupCommentText(walk.document, comment.get(), commentId);
    }
    content->AddComment_(comment.get());
    return comment;
}

// Finds the comment opened by the first start marker with this id, or null when none has been met
// yet. Both branches must agree on duplicates: the map keeps the first index and the search stops
// at the first match.
CommentX* commentOfStart(const CommentWalk& walk, uint32_t commentId) {
    if (walk.lookups) {
        const auto found = walk.lookups->starts.find(commentId);
        return found == walk.lookups->starts.end() ? nullptr
                                                   : cast<CommentX>(walk.comments->objectAtIndex(found->second));
    }
    for (uint32_t i = 0; i < walk.startMarkers->count(); ++i) {
        auto* start = cast<DOCXCommentMarker>(walk.startMarkers->objectAtIndex(i));
        if (start && start->m_uiID == commentId) return cast<CommentX>(walk.comments->objectAtIndex(i));
    }
    return nullptr;
}

// The objects of a list from the offset on; the offset after them. Markers and references inside
// tracked insertions are looked at too, or their comments would lose their references.
uint32_t walkCommentObjects(const CommentWalk& walk, MutableArray* objects, uint32_t offset) {
    if (!objects) return offset;
    for (const Ref<Object>& each : objects->objects()) {
        auto* object = cast<DOCXParagraphObject>(each.get());
        if (!object) continue;
        if (auto* marker = cast<DOCXCommentMarker>(object)) {
            if (marker->m_bStart) {
                Ref<CommentX> comment = newCommentAt(walk, offset, marker->m_uiID);
                comment->m_pDOCXCommentStartMarker = marker;
                // The count is taken before the marker is added, so it is the index that marker
                // and comment are about to get. With two entries in the lists, the new pair is
                // stored as index 2. Adding first would point the map one place too far.
                if (walk.lookups) walk.lookups->starts.emplace(marker->m_uiID, walk.startMarkers->count());
                walk.startMarkers->addObject(Ref<Object>(marker));
                walk.comments->addObject(comment);
            } else if (CommentX* comment = commentOfStart(walk, marker->m_uiID)) {
                // Only now does the range get its end. An end marker whose id has no earlier start
                // never reaches this and is ignored.
                comment->m_pAfter = walk.model->GetDocumentContent()->newOffsetPosition(offset);
                comment->m_pDOCXCommentEndMarker = marker;
            }
        } else if (auto* run = cast<DOCXRun>(object); run && run->IsCommentReference()) {
            const uint32_t commentId = commentIdOfText(run->GetCommentReferenceID());
            Ref<CommentX> comment = commentOfStart(walk, commentId);
            // A reference without a range start gets a comment of its own, with start and end both
            // at the reference's offset. It is not entered in the two lists, which hold only
            // comments opened by a start marker.
            if (!comment) {
                comment = newCommentAt(walk, offset, commentId);
                comment->m_pAfter = walk.model->GetDocumentContent()->newOffsetPosition(offset);
            }
            // Ties comment and model reference to each other. The last pass of SetupComments asks
            // each comment for its reference and removes those that have none.
            if (CommentReference* reference = commentReferenceOfRun(walk.paragraph, run)) {
                comment->m_pCommentReference = reference;
                reference->m_pComment_ = comment.get();
            }
            comment->m_pDOCXCommentReferenceRun = run;
        } else if (auto* revision = cast<DOCXRevision>(object); revision && !revision->m_bDelete) {
            // The revision's object list is read right after this, so it has to be set up first.
            revision->Setup();
            // The inner walk's result is dropped on purpose, because the step below adds the whole
            // revision's length. A revision of 4 glyphs at offset 10 is walked from 10, and the
            // outer walk then continues at 14; using both would count it twice.
            walkCommentObjects(walk, revision->m_pParagraphObjects.get(), offset);
        }
        // Advanced only after the object is handled, so a marker gets the offset in front of it.
        // After a run of 5 glyphs at offset 20, an end marker is placed at 25.
        offset += object->GetGlyphLength();
    }
    return offset;
}

}  // namespace

// Runs in four steps: load the comments part, index its elements, walk the sections, then drop
// comments without a reference. The loaded part stays with the document, where SetupCommentText
// finds it. Without a comments relationship, part or root element the model is left as it is.
void SetupComments(Document1* model, DOCXDocument* document) {
    Relationships* relationships = document->m_pMainDocumentRelationships.get();
    const String* target =
        relationships ? relationships->GetTargetForType(String::literal(kDOCXCommentsRelationshipType).get()) : nullptr;
    if (!target) return;
    document->m_pCommentsXMLDocument =
        document->GetXMLDocumentFromZippedFileEx(String::literal(u"/word").get(), target);
    XMLTag* root = document->m_pCommentsXMLDocument ? document->m_pCommentsXMLDocument->GetRootTag() : nullptr;
    if (!root) return;
    // Moves the next free id past every id in the part: ids 0, 3 and 7 make it at least 8.
    // UINT32_MAX is left out because adding 1 would wrap to 0.
    for (uint32_t i = 0; i < root->GetSubTagCount(); ++i) {
        const uint32_t id =
            commentIdOfText(root->GetSubTag(i)->GetUnquotedAttributeValue(String::literal(u"w:id").get()).get());
        if (id != UINT32_MAX) document->m_uiNextCommentID = std::max(document->m_uiNextCommentID, id + 1);
    }
    CommentLookups lookups;
    for (uint32_t i = 0; i < root->GetSubTagCount(); ++i) {
        XMLTag* child = root->GetSubTag(i);
        // emplace keeps the first element of a repeated id, the same choice SetupCommentText makes
        // by stopping at its first match.
        if (isCommentElement(child))
            lookups.elements.emplace(
                commentIdOfText(child->GetUnquotedAttributeValue(String::literal(u"w:id").get()).get()), child);
    }
    s_pCommentLookups = &lookups;
    // One pair of lists for all sections, since a range may be closed in a later section than the
    // one that opened it.
    Ref<MutableArray> startMarkers = MutableArray::create();
    Ref<MutableArray> comments = MutableArray::create();
    DocumentContent* content = model->GetDocumentContent();
    const uint32_t sections = content->BaseChildObject1::GetObjectCount();
    for (uint32_t i = 0; i < sections; ++i) {
        if (auto* section = cast<Section1>(content->BaseChildObject1::GetObject(i)))
            SetupCommentsFromDocumentObjectContainer(model, document, section, startMarkers.get(), comments.get());
    }
    // The lookups are a local of this function, so the pointer must not outlive the walk.
    s_pCommentLookups = nullptr;
    MutableArray* reviews = model->m_pReviewObjects.get();
    // Goes from the last entry to the first, because a removal shifts only the entries behind it,
    // which have been checked already. A missing list counts as empty, and review objects other
    // than comments are kept.
    for (uint32_t i = reviews ? reviews->count() : 0; i-- > 0;) {
        auto* comment = cast<CommentX>(reviews->objectAtIndex(i));
        if (comment && !comment->GetCommentReference()) reviews->removeObjectAtIndex(i);
    }
}

// Visits the children in document order, which lets a start be recorded before its end or
// reference is looked up. Tables lead back here through their cells, so nested tables are covered
// to any depth; other kinds of children are passed over.
void SetupCommentsFromDocumentObjectContainer(Document1* model, DOCXDocument* document,
                                              DocumentObjectContainer1* container, MutableArray* startMarkers,
                                              MutableArray* comments) {
    const uint32_t count = container->BaseChildObject1::GetObjectCount();
    for (uint32_t i = 0; i < count; ++i) {
        BaseChildObject1* child = container->BaseChildObject1::GetObject(i);
        if (auto* paragraph = cast<Paragraph1>(child))
            SetupCommentsFromParagraph(model, document, paragraph, startMarkers, comments);
        else if (auto* table = cast<Table1>(child))
            SetupCommentsFromTable(model, document, table, startMarkers, comments);
    }
}

void SetupCommentsFromParagraph(Document1* model, DOCXDocument* document, Paragraph1* paragraph,
                                MutableArray* startMarkers, MutableArray* comments) {
    auto* docxParagraph = cast<DOCXParagraph>(paragraph->GetDOCXDocumentObject());
    if (!docxParagraph) return;
    // Must run before the object list is read on the walk's behalf. The walk starts at the
    // paragraph's own glyph offset, so the positions it makes belong to the whole content and not
    // to the paragraph.
    docxParagraph->SetupParagraphObjects();
    CommentWalk walk{model, document, paragraph, startMarkers, comments, s_pCommentLookups};
    walkCommentObjects(walk, docxParagraph->m_pParagraphObjects.get(), paragraph->GetGlyphOffset());
}

// Goes row by row and cell by cell, treating each cell as a container like a section. An empty row
// slot counts as having no cells.
void SetupCommentsFromTable(Document1* model, DOCXDocument* document, Table1* table, MutableArray* startMarkers,
                            MutableArray* comments) {
    const uint32_t rows = table->BaseChildObject1::GetObjectCount();
    for (uint32_t r = 0; r < rows; ++r) {
        BaseChildObject1* row = table->BaseChildObject1::GetObject(r);
        const uint32_t cells = row ? row->BaseChildObject1::GetObjectCount() : 0;
        for (uint32_t c = 0; c < cells; ++c) {
            if (auto* cell = cast<TableCell1>(row->BaseChildObject1::GetObject(c)))
                SetupCommentsFromDocumentObjectContainer(model, document, cell, startMarkers, comments);
        }
    }
}

// Searches the part from the front and takes the first "w:comment" with the id. An unknown id, or
// a document without a comments part, leaves the comment unchanged.
void SetupCommentText(DOCXDocument* document, CommentX* comment, uint32_t commentId) {
    XMLTag* root = document->m_pCommentsXMLDocument ? document->m_pCommentsXMLDocument->GetRootTag() : nullptr;
    if (!root) return;
    XMLTag* element = nullptr;
    for (uint32_t i = 0; i < root->GetSubTagCount() && !element; ++i) {
        XMLTag* child = root->GetSubTag(i);
        if (isCommentElement(child) &&
            commentIdOfText(child->GetUnquotedAttributeValue(String::literal(u"w:id").get()).get()) == commentId)
            element = child;
    }
    if (element) setupCommentTextFromElement(document, comment, element);
}

namespace {

// Fills author, time and text from the element. The author index is set only when the comment has
// a document, and a missing date leaves the timestamp untouched.
void setupCommentTextFromElement(DOCXDocument* document, CommentX* comment, XMLTag* element) {
    Document1* model = comment->GetDocument();
    Ref<String> author = element->GetUnquotedAttributeValue(String::literal(u"w:author").get());
    if (model) comment->m_uiAuthorIndex = model->GetOrAddAuthor(author ? author.get() : String::literal(u"").get());
    if (Ref<String> date = element->GetUnquotedAttributeValue(String::literal(u"w:date").get()))
        comment->m_pdtTimestamp_ = OpenXMLHelper::DateFromString(date.get());
    comment->m_pText = make<CommentText>();
    Ref<DOCXCommentDocument> text = make<DOCXCommentDocument>(document);
    // The container has to know its element before the setup call below reads the comment's
    // paragraphs from it.
    text->m_pXMLContainerTag = element;
    comment->m_pText->SetDOCXDocumentObjectContainer(text.get());
    // A context of its own: a field left open in the body does not reach into the comment.
    Ref<DocFromDOCXHelper> context = make<DocFromDOCXHelper>(document);
    ObjectRef holder;
    // The shared setup takes its target through a reference holder; here that is the comment's
    // text, so the body reader's code builds the comment's paragraphs too.
    holder.SetRef(Ref<Object>(comment->m_pText.get()));
    DoSetupDocumentObjectContainer1FromDOCXDocumentObjectContainer(&holder, text.get(), context.get(), false);
    comment->m_pXMLCommentContentTag = element;
}

}  // namespace

}  // namespace tsr::DOCXReaderWriter
