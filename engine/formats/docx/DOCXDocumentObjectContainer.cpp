/*
 * Keeps two views of block-level content in step: a list of paragraph, table and content control
 * objects, and the XML elements they stand for. The list is read from the container's element
 * once, on first use, and edits after that change the element's children and the list side by
 * side. Creating, splitting and merging place elements first and touch the list last, so the list
 * has to be read before any element moves. Nested content forms a tree, since a control's content
 * is itself such a container, and walks, lengths and paragraph searches go down into it and back
 * up to the parent.
 */
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/formats/docx/DOCXHelper.h"
#include "engine/formats/docx/DOCXHelper_ParagraphObjects.h"
#include "engine/formats/docx/DOCXParagraphProperties.h"
#include "engine/formats/docx/DOCXRun.h"
#include "engine/formats/docx/DOCXSectionProperties.h"
#include "engine/formats/docx/DOCXStructuredDocumentTag.h"
#include "engine/formats/docx/DOCXTable.h"

namespace tsr {

namespace {

Ref<XMLTag> newContainerChildElement(const char16_t* name) {
    return make<XMLTag>(String::literal(name).get(), false, false);
}

// Builds the qualified name from its parts, so "w" and "p" give "w:p"; a null prefix falls back to
// "w". The element belongs to no parent yet.
Ref<XMLTag> newContainerChildElement(const String* prefix, const char16_t* localName) {
    std::u16string name(prefix ? prefix->view() : std::u16string_view(u"w"));
    name += u':';
    name += localName;
    return make<XMLTag>(String::create(std::move(name)).get(), false, false);
}

XMLTag* addValuedContainerChild(XMLTag* parent, const char16_t* name, const char16_t* value) {
    return parent->CreateSubTagWithAttribute(String::literal(name).get(), String::literal(u"w:val").get(),
                                             String::literal(value).get());
}

// Takes the element out of its parent without ending it: wrappers may still hold it.
Ref<XMLTag> detachContainerChild(XMLTag* parent, XMLTag* child) {
    // The reference is taken before the removal, because the parent may hold the last one and the
    // child would then be gone before it could be returned.
    Ref<XMLTag> kept(child);
    if (parent) parent->DeleteSubTag(child);
    return kept;
}

}  // namespace

// The list exists from construction on, empty at first, which is why the methods here use it
// without a null check.
DOCXDocumentObjectContainer::DOCXDocumentObjectContainer() : m_pDocumentObjects(MutableArray::create()) {}

DOCXDocumentObjectContainer::~DOCXDocumentObjectContainer() = default;

DOCXDocumentObjectContainer* DOCXDocumentObjectContainer::GetStoryContainer() const {
    return const_cast<DOCXDocumentObjectContainer*>(this);
}

Ref<String> DOCXDocumentObjectContainer::GetNamespace() const {
    if (m_psNamespaceOverride) return m_psNamespaceOverride;
    DOCXMainDocument* main = GetMainDocument();
    // The comparison with this keeps the main document from asking itself for its namespace
    // without end; it takes the base class answer instead.
    if (main && static_cast<const DOCXBaseChildObject*>(main) != this) return main->GetNamespace();
    return DOCXBaseChildObject::GetNamespace();
}

void DOCXDocumentObjectContainer::SetupDocumentObjects() {
    if (m_bDocumentObjectsSetup) return;
    // Set before the work, so a call that comes back in while children are being listed returns at
    // once. A container that has no element yet is marked as well, so children of an element given
    // to it later are not read by this method.
    m_bDocumentObjectsSetup = true;
    if (!m_pXMLContainerTag) return;
    // Children of other kinds get no object, so positions in the list and among the elements
    // differ. With the children "w:p", "w:bookmarkStart", "w:tbl", the table is object 1 but
    // element 2. Never use one index for the other.
    for (uint32_t i = 0; i < m_pXMLContainerTag->GetSubTagCount(); ++i)
        SetupDocumentObject(m_pXMLContainerTag->GetSubTag(i));
}

// Adds one object for a paragraph, table or content control element and returns true; any other
// element leaves the list alone and returns false. Names are compared under the container's own
// prefix, not a fixed one.
bool DOCXDocumentObjectContainer::SetupDocumentObject(XMLTag* child) {
    const Ref<String> prefix = GetNamespace();
    Ref<DOCXDocumentObject> object;
    if (DOCXHelper::elementNameIs(child, prefix->view(), u"p")) {
        object = make<DOCXParagraph>(this);
    } else if (DOCXHelper::elementNameIs(child, prefix->view(), u"tbl")) {
        object = make<DOCXTable>(this);
    } else if (DOCXHelper::elementNameIs(child, prefix->view(), u"sdt")) {
        auto control = make<DOCXStructuredDocumentTag>(this);
        DOCXSDTContent* content = control->m_pSDTContent.get();
        for (uint32_t i = 0; i < child->GetSubTagCount(); ++i) {
            // The control's other children, such as its properties, are passed over, and the first
            // content element found is the one used.
            if (!DOCXHelper::elementNameIs(child->GetSubTag(i), prefix->view(), u"sdtContent")) continue;
            content->m_pXMLContainerTag = child->GetSubTag(i);
            break;
        }
        // Must follow the assignment of the content's element: called earlier, it would mark the
        // content as listed while there was nothing to read, and the control would stay empty.
        if (content->m_pXMLContainerTag) content->SetupDocumentObjects();
        object = control;
    } else {
        return false;
    }
    // For a control this is the outer element, while its content object keeps the inner
    // "sdtContent" one. Deleting the control therefore takes the whole wrapper out.
    object->m_pXMLContainerTag = child;
    m_pDocumentObjects->addObject(object);
    return true;
}

uint32_t DOCXDocumentObjectContainer::GetDocumentObjectCount() {
    SetupDocumentObjects();
    return m_pDocumentObjects->count();
}

DOCXDocumentObject* DOCXDocumentObjectContainer::GetDocumentObject(uint32_t index) {
    SetupDocumentObjects();
    // Asking one past the end is an ordinary question here: inserting and merging do so to learn
    // whether a neighbour exists, and take null as no.
    if (index >= m_pDocumentObjects->count()) return nullptr;
    return cast<DOCXDocumentObject>(m_pDocumentObjects->objectAtIndex(index));
}

// Returns the object's place in this list, or -1 for null or for an object listed elsewhere,
// nested containers included. It doesn't fill the list itself, so callers make sure that has
// happened.
int32_t DOCXDocumentObjectContainer::FindDocumentObject(const DOCXDocumentObject* object) const {
    if (!object) return -1;
    const uint32_t count = m_pDocumentObjects->count();
    if (count == 0) return -1;
    // Outward from where the last lookup found its object: a walk back or forth through a story,
    // paragraph by paragraph, then costs no search from its start.
    const uint32_t hint = m_uiLastFoundIndex_ < count ? m_uiLastFoundIndex_ : count - 1;
    // Each round tries one place above and one below the hint. With 5 objects and a hint of 3 the
    // order is 3, 4, 2, 1, 0; at distance 4 both sides have run out and the loop ends.
    for (uint32_t distance = 0; distance < count; ++distance) {
        const bool above = distance < count - hint, below = distance != 0 && distance <= hint;
        if (!above && !below) break;
        // UINT32_MAX marks a side that has run out, so the subtraction is never made where it
        // would wrap below zero.
        for (const uint32_t at : {above ? hint + distance : UINT32_MAX, below ? hint - distance : UINT32_MAX}) {
            if (at == UINT32_MAX || m_pDocumentObjects->objectAtIndex(at) != object) continue;
            // Only a starting point for the next search. Inserts and removals may leave it stale,
            // which costs time but can't give a wrong answer, as every candidate is compared with
            // the object.
            m_uiLastFoundIndex_ = at;
            return static_cast<int32_t>(at);
        }
    }
    return -1;
}

// Changes the list and the object's container, not the XML: a caller that wants an element in the
// tree places it first. An index at or past the end appends.
void DOCXDocumentObjectContainer::InsertDocumentObject(DOCXDocumentObject* object, uint32_t index) {
    if (!object) return;
    SetupDocumentObjects();
    if (index >= m_pDocumentObjects->count()) m_pDocumentObjects->addObject(object);
    else m_pDocumentObjects->insertObject(object, index);
    object->SetDocumentObjectContainer(this);
}

// Asks only the paragraphs listed directly here, in order, and returns the first match; tables and
// content controls are passed over.
XMLTag* DOCXDocumentObjectContainer::GetShapeTypeXMLTag(const String* identifier) {
    SetupDocumentObjects();
    for (const Ref<Object>& object : *m_pDocumentObjects) {
        auto* paragraph = cast<DOCXParagraph>(object.get());
        if (!paragraph) continue;
        if (XMLTag* found = paragraph->GetShapeTypeXMLTag(identifier)) return found;
    }
    return nullptr;
}

namespace {

// The element's place among the parent's children, looked for from the last one: objects are
// mostly appended, and the element before an appended one is then found at once where a search
// from the front would make building a long story quadratic.
int32_t docxContainerChildIndexFromEnd(const XMLTag* parent, const XMLTag* element) {
    // The test comes before the decrement, so the unsigned counter visits 2, 1, 0 for three
    // children and stops at once for none.
    for (uint32_t i = parent->m_pSubTags.count(); i-- > 0;)
        if (parent->m_pSubTags[i] == element) return static_cast<int32_t>(i);
    return -1;
}

}  // namespace

void DOCXDocumentObjectContainer::insertObjectWithElement(DOCXDocumentObject* object, Ref<XMLTag> element,
                                                          uint32_t index) {
    // Has to run before the element goes into the tree. Read afterwards, the list would take up
    // the new element from the XML and then get the object a second time.
    SetupDocumentObjects();
    const uint32_t count = m_pDocumentObjects->count();
    if (index > count) index = count;
    XMLTag* parent = m_pXMLContainerTag.get();
    // A container without an element only lists the object, which then gets no element from here.
    if (parent) {
        // After the element of the object before, else before that of the object after; with no
        // neighbour, in front of a body's "sectPr" (a cell's "tcPr" then stays first by itself).
        int32_t position = -1;
        // For the children "w:p", "w:bookmarkStart", "w:p", "w:sectPr" and index 1, the object
        // before has element 0, so the new one goes to 1, ahead of the bookmark. For index 2 the
        // neighbour is element 2 and the new one goes to 3, still ahead of the section properties.
        if (DOCXDocumentObject* before = index > 0 ? GetDocumentObject(index - 1) : nullptr) {
            const int32_t at = before->m_pXMLContainerTag
                                   ? docxContainerChildIndexFromEnd(parent, before->m_pXMLContainerTag.get())
                                   : -1;
            if (at >= 0) position = at + 1;
        }
        if (position < 0) {
            // This is the object that will follow the new one, as the list has not changed yet.
            // When appending there is none, and the position stays negative for the next step.
            if (DOCXDocumentObject* after = GetDocumentObject(index)) {
                if (after->m_pXMLContainerTag) position = parent->GetSubTagIndex(after->m_pXMLContainerTag);
            }
        }
        if (position < 0) {
            const Ref<String> prefix = GetNamespace();
            // The end is the fallback when no section properties are found: a cell holding only
            // its "tcPr" gets the new element at 1.
            position = static_cast<int32_t>(parent->GetSubTagCount());
            for (uint32_t i = 0; i < parent->GetSubTagCount(); ++i) {
                if (DOCXHelper::elementNameIs(parent->GetSubTag(i), prefix->view(), u"sectPr")) {
                    position = static_cast<int32_t>(i);
                    break;
                }
            }
        }
        parent->m_pSubTags.insertObject(element, static_cast<uint32_t>(position));
        object->m_pXMLContainerTag = element;
    }
    InsertDocumentObject(object, index);
}

Ref<DOCXParagraph> DOCXDocumentObjectContainer::NewParagraph(uint32_t index) {
    Ref<DOCXParagraph> paragraph = make<DOCXParagraph>(this);
    // The name uses the container's own prefix, the same one used to recognise paragraphs when the
    // list is read.
    insertObjectWithElement(paragraph, newContainerChildElement(GetNamespace().get(), u"p"), index);
    return paragraph;
}

Ref<DOCXTable> DOCXDocumentObjectContainer::NewTable(uint32_t index) {
    Ref<DOCXTable> table = make<DOCXTable>(this);
    Ref<XMLTag> element = newContainerChildElement(u"w:tbl");
    XMLTag* borders = element->CreateSubTag(String::literal(u"w:tblPr").get(), false)
                          ->CreateSubTag(String::literal(u"w:tblBorders").get(), false);
    // The sides are written in the order the schema lists them. The element starts with borders
    // only and has no rows.
    for (const char16_t* side : {u"w:top", u"w:left", u"w:bottom", u"w:right", u"w:insideH", u"w:insideV"})
        addValuedContainerChild(borders, side, u"single");
    insertObjectWithElement(table, element, index);
    return table;
}

// Returns false and changes nothing when the object isn't listed directly in this container; an
// object inside a control has to be deleted through that control's content.
bool DOCXDocumentObjectContainer::DeleteDocumentObject(DOCXDocumentObject* object) {
    SetupDocumentObjects();
    const int32_t index = FindDocumentObject(object);
    if (index < 0) return false;
    Ref<DOCXDocumentObject> kept(object);
    if (m_pXMLContainerTag && object->m_pXMLContainerTag) m_pXMLContainerTag->DeleteSubTag(object->m_pXMLContainerTag);
    // Someone may still hold the object after this. It loses its element, and a paragraph its
    // children too, so it no longer reaches into the tree it was taken from.
    object->m_pXMLContainerTag = nullptr;
    if (auto* paragraph = cast<DOCXParagraph>(object)) {
        if (paragraph->m_pParagraphObjects) paragraph->m_pParagraphObjects->removeAllObjects();
    }
    m_pDocumentObjects->removeObjectAtIndex(static_cast<uint32_t>(index));
    return true;
}

// Swaps both the listed object and its element for the given ones, each at the same place.
// Everything is checked before the first change, so a false return leaves list and tree as they
// were.
bool DOCXDocumentObjectContainer::PutBackInPlaceOf(DOCXDocumentObject* listed, DOCXDocumentObject* object,
                                                   Ref<XMLTag> element) {
    SetupDocumentObjects();
    const int32_t index = FindDocumentObject(listed);
    XMLTag* parent = m_pXMLContainerTag.get();
    const int32_t at =
        parent && listed && listed->m_pXMLContainerTag ? parent->GetSubTagIndex(listed->m_pXMLContainerTag.get()) : -1;
    if (index < 0 || at < 0 || !object || !element) return false;
    parent->m_pSubTags.removeObjectAtIndex(static_cast<uint32_t>(at));
    parent->m_pSubTags.insertObject(element, static_cast<uint32_t>(at));
    // Cleared before the list entry is replaced, since that may release the last reference to the
    // old object.
    listed->m_pXMLContainerTag = nullptr;
    m_pDocumentObjects->replaceObjectAtIndex(static_cast<uint32_t>(index), Ref<Object>(object));
    object->m_pXMLContainerTag = std::move(element);
    object->SetDocumentObjectContainer(this);
    return true;
}

// Cuts the paragraph in front of the given object, which becomes the first of the new paragraph;
// null means a cut at the end. Returns the second half, already listed after the first, or null
// when the paragraph isn't listed here.
Ref<DOCXParagraph> DOCXDocumentObjectContainer::SplitParagraph_(DOCXParagraph* paragraph, DOCXParagraphObject* first) {
    SetupDocumentObjects();
    const int32_t index = FindDocumentObject(paragraph);
    if (index < 0) return nullptr;
    Ref<DOCXParagraph> second = make<DOCXParagraph>(this);
    Ref<XMLTag> element = newContainerChildElement(u"w:p");
    XMLTag* parent = m_pXMLContainerTag.get();
    if (parent && paragraph->m_pXMLContainerTag) {
        const int32_t at = parent->GetSubTagIndex(paragraph->m_pXMLContainerTag);
        parent->m_pSubTags.insertObject(element, at < 0 ? parent->GetSubTagCount() : static_cast<uint32_t>(at) + 1);
    }
    second->m_pXMLContainerTag = element;
    second->m_pParagraphObjects = MutableArray::create();

    paragraph->SetupParagraphObjects();
    MutableArray* objects = paragraph->m_pParagraphObjects.get();
    Ref<DOCXParagraphObject> from(first);
    // If the paragraph is empty or its last object is no text run, nothing is moved and the new
    // paragraph starts without content.
    if (!from && objects && objects->count() != 0) {
        // A split at the end carries the last run's formatting into the new paragraph.
        auto* last = cast<DOCXRun>(objects->objectAtIndex(objects->count() - 1));
        if (last && last->IsText()) from = paragraph->SplitRun(last, last->GetGlyphLength());
    }
    if (from) {
        // A run of an inline content control cuts the control in two.
        DOCXHelper::moveElementsFrom(paragraph->m_pXMLContainerTag, from->m_pXMLContainerTag, element);
        const int64_t firstObject = objects ? objects->indexOfObjectIdenticalTo(from.get()) : -1;
        if (firstObject >= 0) {
            // The index stays put because each removal pulls the next object down to it. With A,
            // B, C, D and a cut at 2, C goes first, D slides to 2 and follows, and the count of 2
            // ends the loop.
            while (objects->count() > static_cast<uint64_t>(firstObject)) {
                Ref<Object> moved = objects->objectAtIndex(static_cast<uint32_t>(firstObject));
                objects->removeObjectAtIndex(static_cast<uint32_t>(firstObject));
                if (auto* child = cast<DOCXParagraphObject>(moved.get())) child->SetDOCXParent(second.get());
                second->m_pParagraphObjects->addObject(moved);
            }
        }
    }

    DOCXParagraphProperties* properties = paragraph->GetParagraphProperties();
    // Without properties the whole block is skipped, list membership included, and the second half
    // keeps its defaults.
    if (properties && properties->HasProperties()) {
        DOCXParagraphProperties* target = second->GetParagraphProperties();
        target->SetupXMLPropertiesTag();
        target->SetAlign(properties->GetAlign());
        target->SetIndentHang(properties->GetIndentHang());
        target->SetIndentFirstLine(properties->GetIndentFirstLine());
        target->SetLeftIndent(properties->GetLeftIndent());
        target->SetRightIndent(properties->GetRightIndent());
        target->SetSpacingBefore(properties->GetSpacingBefore());
        target->SetSpacingAfter(properties->GetSpacingAfter());
        target->SetSpacingLine(properties->GetSpacingLine(), properties->GetSpacingLineRule());
        target->SetContextualSpacing(properties->GetContextualSpacing());
        target->SetRTL(properties->GetRTL());
        target->CopyTabStops(properties);

        // The section break stays at the end of the second half.
        Ref<DOCXSectionProperties> section(properties->GetSectionProperties());
        if (section && section->HasProperties()) {
            // The section is moved, not copied: left on both halves it would make two section
            // breaks. The local reference keeps it alive while it changes owner, and its back
            // pointer and element follow it.
            properties->m_pSectionProperties = nullptr;
            target->m_pSectionProperties = section;
            section->m_pDOCXParagraphProperties = target;
            if (section->m_pXMLPropertiesTag) {
                Ref<XMLTag> moved = detachContainerChild(properties->m_pXMLPropertiesTag, section->m_pXMLPropertiesTag);
                if (target->m_pXMLPropertiesTag) target->m_pXMLPropertiesTag->AddTag(moved, true);
            }
        }

        DOCXNumberProperties* numbering = properties->GetNumberProperties();
        if (numbering && numbering->m_pXMLPropertiesTag) {
            DOCXNumberProperties* copied = target->GetNumberProperties();
            copied->SetupXMLPropertiesTag();
            // A level or number id that is absent stays absent in the copy instead of being
            // written out.
            if (numbering->GetLevel()) copied->SetLevel(numbering->GetLevel());
            if (numbering->GetNumId()) copied->SetNumId(numbering->GetNumId());
        }
        second->m_bInList_ = paragraph->m_bInList_;
        second->m_bBulleted_ = paragraph->m_bBulleted_;
        second->m_uiLevel = paragraph->m_uiLevel;
        second->m_pDOCXListNum = paragraph->m_pDOCXListNum;
        // Item 3 is followed by item 4, while 0 stays 0. Later items in the list are not
        // renumbered here.
        second->m_uiNumber_ = paragraph->m_uiNumber_ != 0 ? paragraph->m_uiNumber_ + 1 : 0;
    }
    InsertDocumentObject(second, static_cast<uint32_t>(index) + 1);
    return second;
}

// Joins only with the very next object of this container. If that is a table, a control or
// nothing, it returns false with nothing changed.
bool DOCXDocumentObjectContainer::MergeWithNextParagraph(DOCXDocument* document, DOCXParagraph* paragraph) {
    SetupDocumentObjects();
    const int32_t index = FindDocumentObject(paragraph);
    if (index < 0) return false;
    Ref<DOCXParagraph> next(cast<DOCXParagraph>(GetDocumentObject(static_cast<uint32_t>(index) + 1)));
    if (!next) return false;
    joinParagraphs(document, paragraph, next, this);
    return true;
}

namespace {

// The object after the one at the index, leaving the content of every control that ends there
// for the control's own container; none at a story's end. Sets where the answer is listed.
DOCXDocumentObject* docxObjectAfterLeavingControls(DOCXDocumentObjectContainer*& container, int32_t index) {
    // Climbs one control per round. After the last paragraph of a control that is object 2 of the
    // body, the content has no next object, the search moves to the body with index 2, and the
    // answer is object 3. A container that isn't a control's content, such as a cell, ends the
    // climb, so the search never leaves a cell.
    while (container && index >= 0) {
        if (DOCXDocumentObject* next = container->GetDocumentObject(static_cast<uint32_t>(index) + 1)) return next;
        auto* content = cast<DOCXSDTContent>(container);
        DOCXStructuredDocumentTag* control = content ? content->m_pDOCXSDT.get() : nullptr;
        container = control ? control->GetDocumentObjectContainer() : nullptr;
        index = container ? container->FindDocumentObject(control) : -1;
    }
    return nullptr;
}

// The paragraph that follows the one listed at the index in reading order, entering the controls
// that begin there and passing over empty ones; none when a table or nothing comes first. Sets
// the container that lists the answer.
DOCXParagraph* docxParagraphAfterAcrossControls(DOCXDocumentObjectContainer*& container, int32_t index) {
    DOCXDocumentObject* object = docxObjectAfterLeavingControls(container, index);
    // Loops because the first object of a control can be another control. An empty one is stepped
    // over from the container that lists it.
    while (auto* control = cast<DOCXStructuredDocumentTag>(object)) {
        DOCXSDTContent* content = control->m_pSDTContent.get();
        if (content && content->GetDocumentObjectCount() != 0) {
            container = content;
            object = content->GetDocumentObject(0);
        } else {
            object = docxObjectAfterLeavingControls(container, container->FindDocumentObject(control));
        }
    }
    return cast<DOCXParagraph>(object);
}

}  // namespace

// Unlike the merge within one container, this finds the next paragraph in reading order, across
// the borders of content controls.
bool DOCXDocumentObjectContainer::MergeWithParagraphAfter(DOCXDocument* document, DOCXParagraph* paragraph) {
    SetupDocumentObjects();
    const int32_t index = FindDocumentObject(paragraph);
    if (index < 0) return false;
    // Goes in as the container of the first paragraph and comes back as that of the second, which
    // the join needs to unlist it.
    DOCXDocumentObjectContainer* container = this;
    Ref<DOCXParagraph> next(docxParagraphAfterAcrossControls(container, index));
    if (!next || !container) return false;
    joinParagraphs(document, paragraph, next, container);
    // The model has nothing of a control whose content is gone: the package drops it too.
    for (auto* content = cast<DOCXSDTContent>(container); content && content->GetDocumentObjectCount() == 0;) {
        Ref<DOCXStructuredDocumentTag> control(content->m_pDOCXSDT.get());
        DOCXDocumentObjectContainer* outer = control ? control->GetDocumentObjectContainer() : nullptr;
        if (!outer || !outer->DeleteDocumentObject(control)) break;
        // Removing a control may empty the one around it. If A holds only B, and B held only the
        // joined paragraph, B is deleted first and then A.
        content = cast<DOCXSDTContent>(outer);
    }
    return true;
}

// Moves everything of the second paragraph into the first and unlists the second. The first object
// survives, so pointers to it stay good.
void DOCXDocumentObjectContainer::joinParagraphs(DOCXDocument* document, DOCXParagraph* paragraph,
                                                 DOCXParagraph* nextParagraph,
                                                 DOCXDocumentObjectContainer* nextContainer) {
    const Ref<DOCXParagraph> next(nextParagraph);
    // Both object lists are read before any element moves. Read later, the second would find its
    // element empty, and the first would list the moved elements and then receive their objects
    // again.
    paragraph->SetupParagraphObjects();
    next->SetupParagraphObjects();
    XMLTag* target = paragraph->m_pXMLContainerTag.get();
    XMLTag* source = next->m_pXMLContainerTag.get();
    const Ref<String> propertiesName = String::literal(u"w:pPr");
    if (target) {
        // A paragraph holds one "w:pPr", and the second one's takes its place; if the second has
        // none, the joined paragraph ends up without.
        if (XMLTag* own = target->FindSubTag(propertiesName.get(), 0)) target->DeleteSubTag(own);
    }
    if (target && source) {
        // Always takes child 0, since each removal shifts the rest down. Properties must stand
        // first, so they go to the front and the rest to the end: "r1" joined with "pPr", "r2"
        // becomes "pPr", "r1", "r2".
        while (source->GetSubTagCount() != 0) {
            Ref<XMLTag> moved = detachContainerChild(source, source->GetSubTag(0));
            if (moved->MatchName(propertiesName.get())) target->m_pSubTags.insertObject(moved, 0);
            else target->AddTag(moved, true);
        }
    }
    if (nextContainer->m_pXMLContainerTag && source) nextContainer->m_pXMLContainerTag->DeleteSubTag(source);

    if (!paragraph->m_pParagraphObjects) paragraph->m_pParagraphObjects = MutableArray::create();
    if (next->m_pParagraphObjects) {
        for (const Ref<Object>& moved : *next->m_pParagraphObjects) {
            if (auto* child = cast<DOCXParagraphObject>(moved.get())) child->SetDOCXParent(paragraph);
            paragraph->m_pParagraphObjects->addObject(moved);
        }
        next->m_pParagraphObjects->removeAllObjects();
    }
    // The joined paragraph is the second one's properties, so it answers with that one's style
    // and list membership from now on.
    paragraph->m_pProperties = next->m_pProperties;
    // The properties object still points back at the second paragraph and has to name its new
    // owner.
    if (paragraph->m_pProperties) paragraph->m_pProperties->m_pDOCXDocumentObject_ = paragraph;
    paragraph->m_pStyle = next->m_pStyle;
    paragraph->m_bStyleSetup = next->m_bStyleSetup;
    paragraph->m_bInList_ = next->m_bInList_;
    paragraph->m_bBulleted_ = next->m_bBulleted_;
    paragraph->m_uiNumber_ = next->m_uiNumber_;
    paragraph->m_uiLevel = next->m_uiLevel;
    paragraph->m_pDOCXListNum = next->m_pDOCXListNum;
    // Told while the second paragraph is still listed and alive; its list entry goes only after
    // this.
    if (document) document->ObjectReplaced(next.get(), paragraph);
    const int32_t nextIndex = nextContainer->FindDocumentObject(next);
    if (nextIndex >= 0) nextContainer->m_pDocumentObjects->removeObjectAtIndex(static_cast<uint32_t>(nextIndex));
}

bool DOCXDocumentObjectContainer::IterateParagraphs(ParagraphIterator* iterator) {
    return DoIterateParagraphs(iterator, 0);
}

// Passes each paragraph with the glyph offset where it begins. After a paragraph of 5 glyphs and a
// table of 12, the next paragraph is reported 17 past the start. Tables and controls get the
// running offset and report their own paragraphs.
bool DOCXDocumentObjectContainer::DoIterateParagraphs(ParagraphIterator* iterator, uint32_t start) {
    // A walk may be the first use of a story just read (a cell, a header, a control's content):
    // its objects are listed here, or the walk passes over its paragraphs.
    SetupDocumentObjects();
    for (const Ref<Object>& item : *m_pDocumentObjects) {
        auto* object = cast<DOCXDocumentObject>(item.get());
        if (!object) continue;
        bool goOn = true;
        if (auto* table = cast<DOCXTable>(object)) goOn = table->DoIterateParagraphs(iterator, start);
        else if (auto* control = cast<DOCXStructuredDocumentTag>(object))
            goOn = control->m_pSDTContent->DoIterateParagraphs(iterator, start);
        else goOn = iterator->Callback(object, start);
        // A false from the callback passes up through every nested container, so the whole walk
        // stops and not just the inner one.
        if (!goOn) return false;
        start += object->GetGlyphLength();
    }
    return true;
}

uint32_t DOCXDocumentObjectContainer::GetGlyphLength() {
    SetupDocumentObjects();
    uint32_t length = 0;
    for (const Ref<Object>& item : *m_pDocumentObjects)
        if (auto* object = cast<DOCXDocumentObject>(item.get())) length += object->GetGlyphLength();
    return length;
}

// Null asks for the first paragraph of this container; otherwise the search begins after the given
// object.
DOCXParagraph* DOCXDocumentObjectContainer::GetNextParagraph(DOCXBaseChildObject* object) {
    // As for the walk: a story not yet listed would otherwise be stepped over.
    SetupDocumentObjects();
    const uint32_t count = m_pDocumentObjects->count();
    uint32_t first = 0;
    if (object) {
        const int64_t at = m_pDocumentObjects->indexOfObjectIdenticalTo(object);
        // An object not listed here skips the loop, and the question goes straight to the parent.
        first = at < 0 ? count : static_cast<uint32_t>(at) + 1;
    }
    for (uint32_t i = first; i < count; ++i) {
        auto* candidate = cast<DOCXDocumentObject>(m_pDocumentObjects->objectAtIndex(i));
        if (auto* paragraph = cast<DOCXParagraph>(candidate)) return paragraph;
        // A table or content control that holds no paragraph continues after itself through
        // this container, so its answer already is the next paragraph wherever that lies.
        if (candidate) return candidate->GetNextParagraph(nullptr);
    }
    return GetNextParagraphFromParent();
}

// Follows the last object down through tables and controls until it is neither. An empty list
// gives null.
DOCXDocumentObject* DOCXDocumentObjectContainer::GetLastParagraph() {
    SetupDocumentObjects();
    const uint32_t count = m_pDocumentObjects->count();
    if (count == 0) return nullptr;
    auto* last = cast<DOCXDocumentObject>(m_pDocumentObjects->objectAtIndex(count - 1));
    if (auto* table = cast<DOCXTable>(last)) return table->GetLastParagraph();
    if (auto* control = cast<DOCXStructuredDocumentTag>(last)) return control->m_pSDTContent->GetLastParagraph();
    return last;
}

}  // namespace tsr
