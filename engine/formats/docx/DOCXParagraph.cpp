#include <vector>

#include "engine/containers/XMLTag.h"
#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/formats/docx/DOCXDrawing.h"
#include "engine/formats/docx/DOCXFieldBase.h"
#include "engine/formats/docx/DOCXHelper.h"
#include "engine/formats/docx/DOCXHelper_ParagraphObjects.h"
#include "engine/formats/docx/DOCXMainDocument.h"
#include "engine/formats/docx/DOCXParagraphProperties.h"
#include "engine/formats/docx/DOCXRevision.h"
#include "engine/formats/docx/DOCXRun.h"
#include "engine/formats/docx/DOCXRunProperties.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/ooxml/OpenXMLHelper.h"

namespace tsr {

namespace {

// Whether two elements are the same markup: names, attributes in order, children, text.
bool sameDOCXMarkup(const XMLTag* a, const XMLTag* b) {
    if (!a || !b) return a == b;
    if (a->NameView() != b->NameView() || a->CTextView() != b->CTextView()) return false;
    if (a->GetAttributeCount() != b->GetAttributeCount() || a->GetSubTagCount() != b->GetSubTagCount()) return false;
    for (uint32_t i = 0; i < a->GetAttributeCount(); ++i) {
        const XMLAttribute* x = a->GetAttributes()->objectAtIndex(i);
        const XMLAttribute* y = b->GetAttributes()->objectAtIndex(i);
        if (x->NameView() != y->NameView() || x->ValueView() != y->ValueView()) return false;
    }
    for (uint32_t i = 0; i < a->GetSubTagCount(); ++i)
        if (!sameDOCXMarkup(a->GetSubTag(i), b->GetSubTag(i))) return false;
    return true;
}

// The run's properties element when the run is a plain text run (properties and one text
// element); an empty properties element counts as none.
bool plainDOCXTextRun(DOCXRun* run, const XMLTag** properties) {
    XMLTag* element = run ? run->m_pXMLContainerTag.get() : nullptr;
    if (!element || run->m_bDeletedText || !run->IsText()) return false;
    *properties = nullptr;
    uint32_t texts = 0;
    for (uint32_t i = 0; i < element->GetSubTagCount(); ++i) {
        const XMLTag* child = element->GetSubTag(i);
        if (child == run->m_pTextTag) ++texts;
        else if (i == 0 && child->NameView().ends_with(u":rPr")) *properties = child;
        else return false;
    }
    if (*properties && (*properties)->GetSubTagCount() == 0 && (*properties)->GetAttributeCount() == 0)
        *properties = nullptr;
    return texts == 1;
}

}  // namespace

namespace {

// The holder's (a paragraph's or revision's) direct child that holds the object: the object itself
// when it is one; none when the object lies elsewhere.
DOCXParagraphObject* directChildHolding(DOCXBaseChildObject* holder, DOCXParagraphObject* object) {
    while (object && object->GetDOCXParent() != holder) object = cast<DOCXParagraphObject>(object->GetDOCXParent());
    return object;
}

// The first of the paragraph's children from the one at the index that is not the end character
// of a complex field begun before it in the paragraph; none past the last. A cut there keeps a
// field that ends at the cut whole in the first half, as the model keeps the field before a
// position right after it: the field's end in the second half would run it over both paragraphs.
DOCXParagraphObject* docxChildAfterClosingFieldEnds(const Array* objects, uint32_t index) {
    int32_t open = 0;
    for (uint32_t i = 0; i < index; ++i) {
        auto* run = cast<DOCXRun>(objects->objectAtIndex(i));
        if (!run) continue;
        if (DOCXHelper::isFldCharOfType(run, u"begin")) ++open;
        else if (DOCXHelper::isFldCharOfType(run, u"end") && open > 0) --open;
    }
    for (; index < objects->count(); ++index) {
        auto* run = cast<DOCXRun>(objects->objectAtIndex(index));
        if (!run || open == 0 || !DOCXHelper::isFldCharOfType(run, u"end"))
            return cast<DOCXParagraphObject>(objects->objectAtIndex(index));
        --open;
    }
    return nullptr;
}

// Whether a run lies in the revision, also in a nested one: the model reads nothing else of it.
bool revisionHoldsRun(DOCXRevision* revision) {
    revision->Setup();
    if (!revision->m_pParagraphObjects) return false;
    for (const Ref<Object>& child : *revision->m_pParagraphObjects) {
        if (cast<DOCXRun>(child.get())) return true;
        if (auto* nested = cast<DOCXRevision>(child.get()); nested && revisionHoldsRun(nested)) return true;
    }
    return false;
}

// The revision right after the list's child at the index (or first, at -1) when the model reads it
// as hidden text at the offset where that child ends: a deletion, or another author's insertion
// whose text is all deleted. A revision holding no run (a deletion over a comment's range start
// alone) is nothing to the model, which types past it. Text typed there goes before it.
DOCXRevision* hiddenRevisionAfter(const Array* list, int64_t index) {
    auto* next = uint64_t(index + 1) < list->count()
                     ? cast<DOCXRevision>(list->objectAtIndex(static_cast<uint32_t>(index + 1)))
                     : nullptr;
    return next && revisionHoldsRun(next) && (next->m_bDelete || next->GetGlyphLength() == 0) ? next : nullptr;
}

}  // namespace

DOCXParagraph::DOCXParagraph(DOCXDocumentObjectContainer* container) : DOCXDocumentObject(container) {}

DOCXParagraph::~DOCXParagraph() = default;

// --- properties and objects ----------------------------------------------------------------------

DOCXParagraphProperties* DOCXParagraph::GetParagraphProperties() {
    SetupParagraphProperties();
    return m_pProperties.get();
}

void DOCXParagraph::SetupParagraphProperties() {
    if (m_pProperties) return;
    m_pProperties = make<DOCXParagraphProperties>(this);
    if (m_pXMLContainerTag)
        m_pProperties->m_pXMLPropertiesTag =
            OpenXMLHelper::findDrawingChild(m_pXMLContainerTag, GetNamespace()->view(), u"pPr");
    m_pProperties->Setup_(false);
    m_pDOCXDocumentObjectProperties = m_pProperties;
}

namespace {

// The first child that XMLTag::FindSubTagEx would find by the prefix and local name, its
// comparison made in place for a parsed name (a name the program set, even an empty one, takes the
// tag's own look-up, which matches a set name without regard to case and an empty one by the slice).
XMLTag* firstDOCXChildNamed(const XMLTag* tag, const String* prefix, std::u16string_view localName) {
    for (XMLTag* child : tag->m_pSubTags) {
        if (child->NameOverride()) {
            if (child->MatchFullName(prefix, String::create(localName).get())) return child;
        } else if (DOCXHelper::nameIsPrefixed(child->NameView(), prefix->view(), localName)) {
            return child;
        }
    }
    return nullptr;
}

// The container's children the paragraph reads as its own objects, in order. An inline content
// control holds runs of the paragraph: they are read where it stands, so that its text is not lost
// (the control itself stays in the file). So do the runs of a phonetic guide's base, which a run
// holds as its content (the reading above the base is no text of the line), those of custom and
// smart-tag markup, and those of a bidirectional embedding or override (w:dir, w:bdo), whose runs
// carry their own direction. Each child's name is taken apart once.
void collectDOCXParagraphChildren(XMLTag* container, const String* prefix, std::vector<XMLTag*>& children,
                                  DOCXDocument* package) {
    const std::u16string_view p = prefix->view();
    using DOCXHelper::sameName;
    using namespace std::string_view_literals;
    for (uint32_t i = 0; i < container->GetSubTagCount(); ++i) {
        XMLTag* child = container->GetSubTag(i);
        const std::u16string_view local = DOCXHelper::localNameUnder(child->NameView(), p);
        XMLTag* holder = nullptr;
        if (sameName(local, u"sdt"sv)) {
            if (!(holder = firstDOCXChildNamed(child, prefix, u"sdtContent"))) continue;
            DOCXHelper::showDataBinding(child, holder, p, package);
        } else if (XMLTag* ruby = sameName(local, u"r"sv) ? firstDOCXChildNamed(child, prefix, u"ruby") : nullptr) {
            // A run with a guide and no base shows nothing.
            if (!(holder = firstDOCXChildNamed(ruby, prefix, u"rubyBase"))) continue;
        } else if (sameName(local, u"smartTag"sv) || sameName(local, u"customXml"sv) || sameName(local, u"dir"sv) ||
                   sameName(local, u"bdo"sv)) {
            holder = child;
        } else {
            children.push_back(child);
            continue;
        }
        // Nesting is bounded by the parser's element depth (4,096), a few thousand frames at most.
        DOCXHelper::readAlternateContentsInPlace(holder, p);
        DOCXHelper::readNestedHyperlinksInPlace(holder, p);
        DOCXHelper::splitRunsOfSeveralContents(holder, p);
        collectDOCXParagraphChildren(holder, prefix, children, package);
    }
}

}  // namespace

void DOCXParagraph::SetupParagraphObjects() {
    if (m_pParagraphObjects) return;
    m_pParagraphObjects = MutableArray::create();
    if (!m_pXMLContainerTag) return;
    const Ref<String> prefix = GetNamespace();
    const std::u16string_view p = prefix->view();
    DOCXHelper::readAlternateContentsInPlace(m_pXMLContainerTag, p);
    DOCXHelper::readNestedHyperlinksInPlace(m_pXMLContainerTag, p);
    DOCXHelper::splitRunsOfSeveralContents(m_pXMLContainerTag, p);
    static const Ref<String> rId = String::literal(u"r:id"), wId = String::literal(u"w:id");
    auto attribute = [&prefix](const XMLTag* tag, const char16_t* localName) {
        return tag->GetUnquotedAttributeValueEx(prefix.get(), String::literal(localName).get());
    };
    std::vector<XMLTag*> children;
    // Room for the paragraph's own children at once (content controls and markup may add more).
    children.reserve(m_pXMLContainerTag->GetSubTagCount());
    DOCXMainDocument* main = GetMainDocument();
    collectDOCXParagraphChildren(m_pXMLContainerTag, prefix.get(), children,
                                 main ? main->m_pDOCXDocument.get() : nullptr);
    // Nearly every child is an object: the list is sized once, not grown run by run.
    m_pParagraphObjects->mutableObjects().reserve(children.size());
    using DOCXHelper::sameName;
    using namespace std::string_view_literals;
    for (XMLTag* child : children) {
        const std::u16string_view local = DOCXHelper::localNameUnder(child->NameView(), p);
        Ref<DOCXParagraphObject> object;
        if (sameName(local, u"r"sv)) {
            object = make<DOCXRun>(this);
        } else if (sameName(local, u"hyperlink"sv)) {
            Ref<DOCXHyperlink> link = make<DOCXHyperlink>(this);
            link->m_psID = child->GetUnquotedAttributeValue(rId.get());
            link->m_psAnchor = attribute(child, u"anchor");
            object = link;
        } else if (sameName(local, u"fldSimple"sv)) {
            Ref<DOCXField> field = make<DOCXField>(this);
            field->m_psInstructions = attribute(child, u"instr");
            object = field;
        } else if (sameName(local, u"ins"sv) || sameName(local, u"del"sv)) {
            object = make<DOCXRevision>(this, sameName(local, u"del"sv));
        } else if (sameName(local, u"commentRangeStart"sv) || sameName(local, u"commentRangeEnd"sv)) {
            Ref<DOCXCommentMarker> marker = make<DOCXCommentMarker>(this, sameName(local, u"commentRangeStart"sv));
            // A negative or broken id reads as 0 rather than as a huge unsigned number.
            const int32_t id = OpenXMLHelper::NumberFromString(child->GetUnquotedAttributeValue(wId.get()).get());
            marker->m_uiID = id < 0 ? 0 : static_cast<uint32_t>(id);
            object = marker;
        }
        if (!object) continue;
        object->m_pXMLContainerTag = child;
        if (auto* revision = cast<DOCXRevision>(object.get())) revision->Setup();
        m_pParagraphObjects->addObject(std::move(object));
    }
}

uint32_t DOCXParagraph::GetObjectCount() {
    SetupParagraphObjects();
    return m_pParagraphObjects->count();
}

DOCXParagraphObject* DOCXParagraph::GetParagraphObject(uint32_t index) {
    SetupParagraphObjects();
    return index < m_pParagraphObjects->count() ? cast<DOCXParagraphObject>(m_pParagraphObjects->objectAtIndex(index))
                                                : nullptr;
}

uint32_t DOCXParagraph::GetGlyphLength() {
    SetupParagraphObjects();
    uint32_t length = 1;
    for (const Ref<Object>& object : *m_pParagraphObjects)
        if (auto* child = cast<DOCXParagraphObject>(object.get())) length += child->GetGlyphLength();
    return length;
}

uint32_t DOCXParagraph::GetRunCount() {
    SetupParagraphObjects();
    return DOCXHelper::runCountIn(m_pParagraphObjects.get());
}

DOCXRun* DOCXParagraph::GetRunAtIndex(uint32_t index) {
    SetupParagraphObjects();
    return DOCXHelper::runAtIndexIn(m_pParagraphObjects.get(), index);
}

// --- offsets -------------------------------------------------------------------------------------

DOCXParagraphObject* DOCXParagraph::GetParagraphObjectAtOffset(uint32_t offset, uint32_t* start) {
    return GetParagraphObjectAtOffsetEx(offset, start, nullptr);
}

DOCXParagraphObject* DOCXParagraph::GetParagraphObjectAtOffsetEx(uint32_t offset, uint32_t* start,
                                                                 DOCXParagraphObject* after) {
    SetupParagraphObjects();
    return DOCXHelper::paragraphObjectAtOffsetIn(m_pParagraphObjects.get(), offset, start, after);
}

DOCXRun* DOCXParagraph::GetRunAtOffset(uint32_t offset, uint32_t* start) {
    return GetRunAtOffsetEx(offset, start, nullptr);
}

DOCXRun* DOCXParagraph::GetRunAtOffsetEx(uint32_t offset, uint32_t* start, DOCXParagraphObject* after) {
    SetupParagraphObjects();
    return DOCXHelper::runAtOffsetIn(m_pParagraphObjects.get(), offset, start, after);
}

DOCXRevision* DOCXParagraph::GetRevisionAtOffset(uint32_t offset, uint32_t* start, int32_t kind) {
    return GetRevisionAtOffsetEx(offset, start, nullptr, kind);
}

DOCXRevision* DOCXParagraph::GetRevisionAtOffsetEx(uint32_t offset, uint32_t* start, DOCXParagraphObject* after,
                                                   int32_t kind) {
    // After a revision inside a hyperlink, the paragraph's walk starts at the link and the link's
    // own walk behind that revision.
    DOCXParagraphObject* afterInLink = nullptr;
    if (auto* link = after ? cast<DOCXFieldBase>(after->GetDOCXParent()) : nullptr) {
        SetupParagraphObjects();
        afterInLink = after;
        const int64_t index = m_pParagraphObjects->indexOfObjectIdenticalTo(link);
        after =
            index > 0 ? cast<DOCXParagraphObject>(m_pParagraphObjects->objectAtIndex(uint32_t(index - 1))) : nullptr;
    }
    for (;;) {
        uint32_t objectStart = 0;
        DOCXParagraphObject* object = GetParagraphObjectAtOffsetEx(offset, &objectStart, after);
        if (!object) return nullptr;
        if (auto* revision = cast<DOCXRevision>(object)) {
            if (kind == -1 || revision->m_bDelete == (kind == 1)) {
                if (start) *start = objectStart;
                return revision;
            }
        }
        // A hyperlink's or simple field's text keeps its tracked changes inside the link.
        if (auto* field = cast<DOCXFieldBase>(object); field && offset < objectStart + field->GetGlyphLength()) {
            uint32_t childStart = objectStart;
            bool passed = !afterInLink || field->GetRuns()->indexOfObjectIdenticalTo(afterInLink) < 0;
            for (const Ref<Object>& item : *field->GetRuns()) {
                auto* child = cast<DOCXParagraphObject>(item.get());
                if (!child) continue;
                const uint32_t glyphs = child->GetGlyphLength();
                if (!passed) {
                    passed = child == afterInLink;
                    childStart += glyphs;
                    continue;
                }
                if (childStart + glyphs > offset || (glyphs == 0 && childStart == offset)) {
                    if (auto* inner = cast<DOCXRevision>(child);
                        inner && (kind == -1 || inner->m_bDelete == (kind == 1))) {
                        if (start) *start = childStart;
                        return inner;
                    }
                    if (glyphs != 0) return nullptr;
                }
                childStart += glyphs;
            }
            return nullptr;
        }
        if (object->GetGlyphLength() != 0) return nullptr;
        after = object;
    }
}

uint32_t DOCXParagraph::GetParagraphObjectOffset(const DOCXParagraphObject* object) {
    SetupParagraphObjects();
    return DOCXHelper::paragraphObjectOffsetIn(m_pParagraphObjects.get(), object);
}

int32_t DOCXParagraph::GetRunIndex(const DOCXRun* run, ObjectRef* container) {
    SetupParagraphObjects();
    return DOCXHelper::nestedIndexIn(m_pParagraphObjects.get(), this, run, container, true);
}

int32_t DOCXParagraph::GetRevisionIndex(const DOCXRevision* revision, ObjectRef* container) {
    SetupParagraphObjects();
    // A deletion made inside a hyperlink is listed with the link's runs.
    return DOCXHelper::nestedIndexIn(m_pParagraphObjects.get(), this, revision, container, true);
}

// --- edits ---------------------------------------------------------------------------------------

DOCXRun* DOCXParagraph::NewRun(uint32_t index) {
    // Listing first costs nothing on a new, empty paragraph, and on one that has content the
    // index then means what the caller sees.
    SetupParagraphObjects();
    return DOCXHelper::newRunInList(this, m_pParagraphObjects.get(), m_pXMLContainerTag, index);
}

bool DOCXParagraph::DeleteParagraphObject(DOCXParagraphObject* object) {
    SetupParagraphObjects();
    const int64_t index = object ? m_pParagraphObjects->indexOfObjectIdenticalTo(object) : -1;
    if (index < 0) return false;
    Ref<DOCXParagraphObject> child(object);
    child->DeleteMedia();
    if (m_pXMLContainerTag && child->m_pXMLContainerTag)
        DOCXHelper::detachElementIn(m_pXMLContainerTag, child->m_pXMLContainerTag);
    m_pParagraphObjects->removeObjectAtIndex(static_cast<uint32_t>(index));
    return true;
}

Ref<DOCXRun> DOCXParagraph::SplitRun(DOCXRun* run, uint32_t position) {
    ObjectRef holder;
    if (GetRunIndex(run, &holder) < 0) return nullptr;
    // A run of a deletion keeps its deleted-text element in both halves.
    return DOCXHelper::splitHeldRun(cast<DOCXBaseChildObject>(holder.Object()), run, position, m_pXMLContainerTag,
                                    true);
}

Ref<DOCXRun> DOCXParagraph::SplitRunAtOffset(uint32_t offset) { return DOCXHelper::splitRunAtOffsetOf(this, offset); }

Ref<DOCXRevision> DOCXParagraph::SplitRevision(DOCXRevision* revision, uint32_t position) {
    if (!revision) return nullptr;
    revision->Setup();
    // The run is cut at the position first: the revision is cut only between its objects.
    Ref<DOCXRun> run = revision->SplitRunAtOffset(position);
    return SplitRevisionAtRun(revision, run.get());
}

Ref<DOCXRevision> DOCXParagraph::SplitRevisionAtRun(DOCXRevision* revision, DOCXRun* run) {
    if (!revision) return nullptr;
    revision->Setup();
    return splitRevisionBefore(revision, directChildHolding(revision, run));
}

Ref<DOCXRevision> DOCXParagraph::splitRevisionBefore(DOCXRevision* revision, DOCXParagraphObject* first) {
    ObjectRef holder;
    const int32_t index = GetRevisionIndex(revision, &holder);
    auto* container = cast<DOCXBaseChildObject>(holder.Object());
    MutableArray* containerList = DOCXHelper::paragraphObjectListOf(container);
    if (index < 0 || !containerList || !revision->m_pXMLContainerTag || !m_pXMLContainerTag) return nullptr;
    ObjectRef parentHolder;
    const int32_t at = m_pXMLContainerTag->FindSubTagIndex(revision->m_pXMLContainerTag, &parentHolder);
    auto* xmlParent = cast<XMLTag>(parentHolder.Object());
    if (at < 0 || !xmlParent) return nullptr;

    Ref<DOCXRevision> added = make<DOCXRevision>(container, revision->m_bDelete);
    XMLTag* element =
        xmlParent->CreateSubTagEx(revision->m_pXMLContainerTag->GetName_().get(), false, static_cast<uint32_t>(at) + 1);
    // Both halves are one tracked change: same id, author and date.
    for (XMLAttribute* attribute : revision->m_pXMLContainerTag->m_pAttributes)
        element->AddAttribute(attribute->GetName_().get(), attribute->GetUnquotedValue(false).get());
    added->m_pXMLContainerTag = element;

    MutableArray* objects = revision->m_pParagraphObjects.get();
    const int64_t from = first ? objects->indexOfObjectIdenticalTo(first) : -1;
    if (from >= 0) {
        while (objects->count() > static_cast<uint32_t>(from)) {
            Ref<DOCXParagraphObject> moved(
                cast<DOCXParagraphObject>(objects->objectAtIndex(static_cast<uint32_t>(from))));
            objects->removeObjectAtIndex(static_cast<uint32_t>(from));
            if (XMLTag* movedElement = moved->m_pXMLContainerTag) {
                const int32_t inOld = revision->m_pXMLContainerTag->GetSubTagIndex(movedElement);
                if (inOld >= 0) {
                    Ref<XMLTag> keep(movedElement);
                    revision->m_pXMLContainerTag->m_pSubTags.removeObjectAtIndex(static_cast<uint32_t>(inOld));
                    element->AddTag(std::move(keep), true);
                }
            }
            added->AddParagraphObject(moved.get());
        }
    }
    added->m_bSetupFromXML = true;
    containerList->insertObject(added, static_cast<uint32_t>(index) + 1);
    return added;
}

Ref<DOCXRevision> DOCXParagraph::SplitRevisionAtOffset(uint32_t offset) {
    uint32_t start = 0;
    DOCXRevision* revision = GetRevisionAtOffset(offset, &start, -1);
    if (!revision) return nullptr;
    if (start == offset) return Ref<DOCXRevision>(revision);
    return SplitRevision(revision, offset - start);
}

DOCXParagraphObject* DOCXParagraph::SplitTopLevelParagraphObjectAtOffset(uint32_t offset) {
    Ref<DOCXRun> run = SplitRunAtOffset(offset);
    if (!run) return nullptr;
    if (run->GetDOCXParent() == this) return run.get();
    // A hyperlink or field is never cut, but one that starts at the offset is the child there.
    DOCXParagraphObject* holder = directChildHolding(this, run.get());
    if (cast<DOCXFieldBase>(holder)) return GetParagraphObjectOffset(holder) == offset ? holder : nullptr;
    // The revision that holds the run is cut, not a zero-length deletion that may lie at the
    // offset before it.
    auto* revision = cast<DOCXRevision>(holder);
    if (!revision) return nullptr;
    const uint32_t start = GetParagraphObjectOffset(revision);
    if (start == offset) return revision;
    Ref<DOCXRevision> second = SplitRevisionAtRun(revision, run.get());
    return second && second->GetDOCXParent() == this ? second.get() : nullptr;
}

Ref<DOCXParagraphObject> DOCXParagraph::InsertText(const String* text, uint32_t offset, const String* author) {
    SetupParagraphObjects();
    DOCXRun* target = nullptr;
    uint32_t position = 0;
    DOCXRun* before = nullptr;
    uint32_t beforeStart = 0;
    if (offset > 0) {
        // The run holding the glyph before the offset: an empty run lying there would take text
        // at a position past its end.
        before = DOCXHelper::runHoldingGlyphIn(m_pParagraphObjects.get(), offset - 1, &beforeStart);
        if (before && before->IsText()) {
            DOCXBaseChildObject* parent = before->GetDOCXParent();
            bool qualifies = parent == this;
            // The last run of a complex field's result: the model puts text typed at the field's
            // end after the field, so the package does too. Joined to the result, the text would
            // be the field's (an update replaces it), and a paragraph cut there later would cut
            // the field too.
            if (qualifies) {
                const int64_t index = m_pParagraphObjects->indexOfObjectIdenticalTo(before);
                const auto next = static_cast<uint32_t>(index + 1);
                if (index >= 0 && next < m_pParagraphObjects->count()) {
                    Object* following = m_pParagraphObjects->objectAtIndex(next);
                    DOCXParagraphObject* past = docxChildAfterClosingFieldEnds(m_pParagraphObjects.get(), next);
                    if (past != following) {
                        const int64_t at = past ? m_pParagraphObjects->indexOfObjectIdenticalTo(past) : -1;
                        qualifies = false;
                        target = NewRun(at < 0 ? UINT32_MAX : static_cast<uint32_t>(at));
                    }
                }
            }
            // The author's own insertion continues, also one inside a hyperlink's text.
            if (auto* insertion = cast<DOCXRevision>(parent); insertion && !insertion->m_bDelete)
                qualifies = (insertion->GetDOCXParent() == this || cast<DOCXFieldBase>(insertion->GetDOCXParent())) &&
                            RirizoReruzu::MatchStringNoCase(insertion->GetAuthor().get(), author);
            if (qualifies) {
                target = before;
                position = offset - beforeStart;
            }
        }
    }
    // Text that does not join the run before goes into a run of its own right after that run's
    // holder (or at the paragraph's start), before a deletion lying at the offset, as the model
    // puts it: the run at the offset lies past the deletion, and rejecting the deletion would
    // bring its text back after the new text in the package but before it in the model.
    if (!target && (before || offset == 0)) {
        // The index of the child the new run would follow, -1 at the paragraph's start.
        int64_t index = -1;
        bool endsAtOffset = true;
        if (before) {
            DOCXParagraphObject* holder = directChildHolding(this, before);
            index = holder ? m_pParagraphObjects->indexOfObjectIdenticalTo(holder) : -1;
            endsAtOffset = index >= 0 && GetParagraphObjectOffset(holder) + holder->GetGlyphLength() == offset;
        }
        if (endsAtOffset && hiddenRevisionAfter(m_pParagraphObjects.get(), index))
            target = NewRun(static_cast<uint32_t>(index + 1));
    }
    // The same inside a hyperlink's text: after a run of the link that ends at the offset, before
    // a deletion of the link's text that follows it. Joined to the run after the deletion, the
    // text would stand after that deleted text in the package and before it in the model, and
    // rejecting the changes there took the model's run and the package's apart.
    if (!target && before && before->IsText() && beforeStart + before->GetGlyphLength() == offset) {
        if (auto* link = cast<DOCXFieldBase>(before->GetDOCXParent())) {
            MutableArray* runs = link->GetRuns();
            const int64_t index = runs->indexOfObjectIdenticalTo(before);
            if (index >= 0 && hiddenRevisionAfter(runs, index))
                target =
                    DOCXHelper::newRunInList(link, runs, link->m_pXMLContainerTag, static_cast<uint32_t>(index + 1));
        }
    }
    if (!target) {
        uint32_t start = 0;
        DOCXRun* at = GetRunAtOffset(offset, &start);
        DOCXBaseChildObject* parent = at ? at->GetDOCXParent() : nullptr;
        if (!at) {
            target = NewRun(UINT32_MAX);
        } else if (parent == this && at->IsText()) {
            target = at;
            position = offset - start;
        } else if (parent == this) {
            const int64_t index = m_pParagraphObjects->indexOfObjectIdenticalTo(at);
            target = NewRun(static_cast<uint32_t>(index));
        } else if (auto* insertion = cast<DOCXRevision>(parent);
                   insertion && cast<DOCXFieldBase>(insertion->GetDOCXParent())) {
            // At an insertion inside a hyperlink, which is never cut: the insertion is, and the
            // text goes between its halves in the link, as the model puts its run.
            auto* link = cast<DOCXFieldBase>(insertion->GetDOCXParent());
            const uint32_t insertionStart = GetParagraphObjectOffset(insertion);
            Ref<DOCXRevision> second = insertionStart < offset ? SplitRevision(insertion, offset - insertionStart)
                                                               : Ref<DOCXRevision>(insertion);
            const int64_t index = second ? link->GetRuns()->indexOfObjectIdenticalTo(second.get()) : -1;
            target = DOCXHelper::newRunInList(link, link->GetRuns(), link->m_pXMLContainerTag,
                                              index < 0 ? UINT32_MAX : static_cast<uint32_t>(index));
        } else if (cast<DOCXRevision>(parent)) {
            DOCXParagraphObject* child = SplitTopLevelParagraphObjectAtOffset(offset);
            const int64_t index = child ? m_pParagraphObjects->indexOfObjectIdenticalTo(child) : -1;
            target = NewRun(index < 0 ? UINT32_MAX : static_cast<uint32_t>(index));
        } else if (auto* link = cast<DOCXFieldBase>(parent);
                   link && offset > 0 && GetParagraphObjectOffset(link) == offset) {
            // At a hyperlink's start, after something that takes no text (a note, a shape), the
            // text goes before the link, as the model puts its run (at the paragraph's start the
            // model types into the link).
            DOCXParagraphObject* holder = directChildHolding(this, link);
            const int64_t index = holder ? m_pParagraphObjects->indexOfObjectIdenticalTo(holder) : -1;
            target = NewRun(index < 0 ? UINT32_MAX : static_cast<uint32_t>(index));
        } else if (at->IsText()) {
            // Inside a hyperlink or simple field, which are never cut: the text joins the link's run.
            target = at;
            position = offset - start;
        } else {
            auto* field = cast<DOCXFieldBase>(parent);
            const int32_t index = field ? field->GetRunIndex(at, nullptr) : -1;
            target = index < 0 ? NewRun(UINT32_MAX)
                               : DOCXHelper::newRunInList(field, field->GetRuns(), field->m_pXMLContainerTag,
                                                          static_cast<uint32_t>(index));
        }
    }
    if (!target) return nullptr;
    target->InsertText(text, position);
    return Ref<DOCXParagraphObject>(target);
}

void DOCXParagraph::DeleteContent(uint32_t start, uint32_t end) {
    if (end <= start) return;
    SplitRunAtOffset(start);
    SplitRunAtOffset(end);
    struct Child {
        Ref<DOCXParagraphObject> object;
        uint32_t start;
        uint32_t end;
    };
    // Starts as they were before anything goes.
    std::vector<Child> children;
    uint32_t childStart = 0;
    for (const Ref<Object>& item : *m_pParagraphObjects) {
        auto* child = cast<DOCXParagraphObject>(item.get());
        if (!child) continue;
        const uint32_t glyphs = child->GetGlyphLength();
        children.push_back({Ref<DOCXParagraphObject>(child), childStart, childStart + glyphs});
        childStart += glyphs;
    }
    for (const Child& child : children) {
        // A zero-length child at the start ends there and stays.
        if (child.end <= start) continue;
        if (child.start >= end) break;
        // Deleted text stays marked as deleted, as the model keeps its hidden runs in a range it
        // deletes: rejecting the changes later brings it back in both.
        if (auto* revision = cast<DOCXRevision>(child.object.get()); revision && revision->m_bDelete) continue;
        if (child.start >= start && child.end <= end) {
            // A complex field's characters and instruction stay, as the model keeps its field
            // when the range takes the field's result: without its end the field would run on
            // over the rest of the document.
            if (auto* run = cast<DOCXRun>(child.object.get()); run && (run->IsFldChar() || run->IsInstrText()))
                continue;
            // So does deleted text inside a hyperlink: the link stays for it.
            if (auto* field = cast<DOCXFieldBase>(child.object.get()); field && field->HoldsDeletion()) {
                field->DeleteContent(0, child.end - child.start);
                continue;
            }
            DeleteParagraphObject(child.object.get());
            continue;
        }
        const uint32_t local = start > child.start ? start - child.start : 0;
        const uint32_t length = (end < child.end ? end : child.end) - child.start - local;
        if (auto* revision = cast<DOCXRevision>(child.object.get())) {
            // What goes from a revision lets go of its pictures as a whole child would.
            Ref<MutableArray> removed = MutableArray::create();
            revision->DeleteContent(local, length, removed.get());
            for (const Ref<Object>& gone : *removed)
                if (auto* object = cast<DOCXParagraphObject>(gone.get())) object->DeleteMedia();
        } else if (auto* field = cast<DOCXFieldBase>(child.object.get())) {
            field->DeleteContent(local, length);
        }
    }
}

void DOCXParagraph::RestoreElement(const XMLTag* saved) {
    XMLTag* element = m_pXMLContainerTag.get();
    if (!element || !saved || element == saved) return;
    while (element->GetAttributeCount() != 0) element->DeleteAttribute(element->m_pAttributes[0]);
    for (XMLAttribute* attribute : saved->m_pAttributes)
        element->AddAttribute(attribute->GetName_().get(), attribute->GetUnquotedValue(false).get());
    element->DeleteAllSubTags();
    for (XMLTag* child : saved->m_pSubTags) element->AddTag(child->copy(), true);
    m_pParagraphObjects = nullptr;
    m_pProperties = nullptr;
    m_pDOCXDocumentObjectProperties = nullptr;
    m_pStyle = nullptr;
    m_bStyleSetup = false;
}

void DOCXParagraph::RestoreProperties(const XMLTag* saved) {
    XMLTag* element = m_pXMLContainerTag.get();
    if (!element || !saved || element == saved) return;
    const Ref<String> name = String::literal(u"w:pPr");
    if (XMLTag* own = element->FindSubTag(name.get(), 0)) element->DeleteSubTag(own);
    if (XMLTag* kept = saved->FindSubTag(name.get(), 0)) element->m_pSubTags.insertObject(kept->copy(), 0);
    m_pProperties = nullptr;
    m_pDOCXDocumentObjectProperties = nullptr;
    m_pStyle = nullptr;
    m_bStyleSetup = false;
}

DOCXParagraph* DOCXParagraph::Split(uint32_t offset, DOCXParagraphObject* kept) {
    Ref<DOCXRun> run = SplitRunAtOffset(offset);
    DOCXDocumentObjectContainer* container = GetDocumentObjectContainer();
    if (!container) return nullptr;
    // A run inside a tracked change is no child of the paragraph: the change is cut in two there
    // and the second half moves, else the whole change would stay in the first paragraph. A
    // hyperlink or field is never cut: the whole of one holding the offset moves, as the model
    // puts its mark before a field the position is inside of.
    DOCXParagraphObject* from = run ? SplitTopLevelParagraphObjectAtOffset(offset) : nullptr;
    if (auto* field = run && !from ? cast<DOCXFieldBase>(directChildHolding(this, run.get())) : nullptr) from = field;
    if (from && m_pParagraphObjects) {
        const int64_t index = m_pParagraphObjects->indexOfObjectIdenticalTo(from);
        if (index >= 0) {
            from = docxChildAfterClosingFieldEnds(m_pParagraphObjects.get(), static_cast<uint32_t>(index));
            if (!from) return container->SplitParagraph_(this, nullptr).get();
        }
    }
    // Deleted text lying at the offset goes with the second half, as the model moves its hidden
    // runs there: left in the first, it would come back there when the deletion is rejected. That
    // is also so at the paragraph's end, where nothing follows it, and for another author's
    // insertion holding only deleted text (revisions of no glyph). The model may keep some of its
    // hidden runs before the cut (a mark put back after them, a position after them): their
    // deleted text stays too.
    if ((from || !run) && m_pParagraphObjects) {
        const int64_t end = from ? m_pParagraphObjects->indexOfObjectIdenticalTo(from)
                                 : static_cast<int64_t>(m_pParagraphObjects->count());
        DOCXParagraphObject* keptChild = kept ? directChildHolding(this, kept) : nullptr;
        const int64_t stay = keptChild ? m_pParagraphObjects->indexOfObjectIdenticalTo(keptChild) : -1;
        // A comment's range marker between them (the model keeps none) moves with what follows.
        for (int64_t i = end - 1; i > stay; --i) {
            Object* child = m_pParagraphObjects->objectAtIndex(static_cast<uint32_t>(i));
            if (cast<DOCXCommentMarker>(child)) continue;
            auto* deletion = cast<DOCXRevision>(child);
            if (!deletion || deletion->GetGlyphLength() != 0) break;
            from = deletion;
        }
    }
    return container->SplitParagraph_(this, from ? from : run.get()).get();
}

template <typename Apply>
void DOCXParagraph::formatRange(uint32_t start, uint32_t end, Apply apply) {
    if (end <= start) return;
    Ref<DOCXRun> first = SplitRunAtOffset(start);
    // No run at or after the start: the range holds only the paragraph mark.
    if (!first) return;
    Ref<DOCXRun> last = SplitRunAtOffset(end);
    bool inRange = false;
    for (DOCXRun* run : DOCXHelper::runSequenceIn(m_pParagraphObjects.get())) {
        if (run == last.get()) break;
        if (run == first.get()) inRange = true;
        if (inRange) apply(run->GetRunProperties());
    }
}

void DOCXParagraph::SetTextBold(uint32_t start, uint32_t end, bool bold) {
    formatRange(start, end, [bold](DOCXRunProperties* properties) { properties->SetBold(bold); });
}

void DOCXParagraph::SetTextItalic(uint32_t start, uint32_t end, bool italic) {
    formatRange(start, end, [italic](DOCXRunProperties* properties) { properties->SetItalic(italic); });
}

void DOCXParagraph::SetTextUnderline(uint32_t start, uint32_t end, int32_t style) {
    formatRange(start, end, [style](DOCXRunProperties* properties) { properties->SetUnderlineStyle(style); });
}

void DOCXParagraph::SetTextStrikethrough(uint32_t start, uint32_t end, bool strikethrough) {
    formatRange(start, end, [strikethrough](DOCXRunProperties* properties) { properties->SetStrike(strikethrough); });
}

void DOCXParagraph::SetTextHidden(uint32_t start, uint32_t end, bool hidden) {
    formatRange(start, end, [hidden](DOCXRunProperties* properties) { properties->SetVanish(hidden); });
}

void DOCXParagraph::SetTextColor(uint32_t start, uint32_t end, const String* color) {
    formatRange(start, end, [color](DOCXRunProperties* properties) { properties->SetColor(color); });
}

void DOCXParagraph::SetTextHighlightColor(uint32_t start, uint32_t end, const String* highlight) {
    formatRange(start, end, [highlight](DOCXRunProperties* properties) { properties->SetHighlight(highlight); });
}

void DOCXParagraph::SetTextFontSize(uint32_t start, uint32_t end, double points) {
    formatRange(start, end, [points](DOCXRunProperties* properties) { properties->SetFontSize(points); });
}

void DOCXParagraph::SetTextFontName(uint32_t start, uint32_t end, const String* name) {
    formatRange(start, end, [name](DOCXRunProperties* properties) { properties->SetFont(name); });
}

void DOCXParagraph::SetTextRTL(uint32_t start, uint32_t end, bool rtl) {
    formatRange(start, end, [rtl](DOCXRunProperties* properties) { properties->SetRunRTL(rtl); });
}

void DOCXParagraph::SetTextStyleId(uint32_t start, uint32_t end, const String* styleId) {
    formatRange(start, end, [styleId](DOCXRunProperties* properties) { properties->SetStyleId(styleId); });
}

bool DOCXParagraph::JoinRunsAt(uint32_t offset) {
    SetupParagraphObjects();
    uint32_t position = 0;
    for (uint32_t i = 0; offset != 0 && i + 1 < m_pParagraphObjects->count(); ++i) {
        auto* object = cast<DOCXParagraphObject>(m_pParagraphObjects->objectAtIndex(i));
        position += object ? object->GetGlyphLength() : 0;
        if (position > offset) break;
        if (position == offset)
            return JoinRuns(cast<DOCXRun>(object), cast<DOCXRun>(m_pParagraphObjects->objectAtIndex(i + 1)));
    }
    return false;
}

bool DOCXParagraph::JoinRuns(DOCXRun* first, DOCXRun* second) {
    if (!first || !second || first == second || first->GetDOCXParent() != second->GetDOCXParent()) return false;
    auto* holder = cast<DOCXParagraph>(first->GetDOCXParent());
    if (holder != this || !m_pParagraphObjects) return false;
    const int64_t at = m_pParagraphObjects->indexOfObjectIdenticalTo(first);
    if (at < 0 || m_pParagraphObjects->indexOfObjectIdenticalTo(second) != at + 1) return false;
    const XMLTag* firstProperties = nullptr;
    const XMLTag* secondProperties = nullptr;
    if (!plainDOCXTextRun(first, &firstProperties) || !plainDOCXTextRun(second, &secondProperties) ||
        !sameDOCXMarkup(firstProperties, secondProperties))
        return false;
    Ref<DOCXRun> kept(second);
    first->InsertText(second->GetText(), first->GetTextLength());
    // A half cut off may have been marked to keep its spaces; the whole run needs the mark only
    // when it begins or ends with one.
    const std::u16string_view text = first->GetText()->view();
    if (first->m_pTextTag && !text.empty() && text.front() != u' ' && text.back() != u' ')
        first->m_pTextTag->DeleteAttributeByName(String::literal(u"xml:space").get());
    DeleteParagraphObject(second);
    return true;
}

XMLTag* DOCXParagraph::GetShapeTypeXMLTag(const String* identifier) {
    SetupParagraphObjects();
    for (const Ref<Object>& object : *m_pParagraphObjects) {
        auto* run = cast<DOCXRun>(object.get());
        if (!run || !run->IsDrawing()) continue;
        if (XMLTag* found = run->m_pDrawing->DoGetShapeTypeXMLTag(identifier)) return found;
    }
    return nullptr;
}

}  // namespace tsr
