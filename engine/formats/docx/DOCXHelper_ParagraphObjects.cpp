/*
 * Finds, counts, inserts, splits and removes the objects of a paragraph, and keeps the XML
 * elements behind them in step. Objects nest: fields and revisions hold lists of their own, so
 * lookups recurse and pass on the offset that remains inside the nested object. An object's place
 * in its list says nothing certain about its element's place, since elements may sit inside inline
 * content controls; edits therefore look the element up by identity. Separate passes reshape the
 * XML alone, dissolving alternate contents and nested hyperlinks and giving each content of a run
 * its own run.
 */
#include "engine/formats/docx/DOCXHelper_ParagraphObjects.h"

#include "engine/containers/XMLTag.h"
#include "engine/formats/docx/DOCXFieldBase.h"
#include "engine/formats/docx/DOCXHelper.h"
#include "engine/formats/docx/DOCXRevision.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/ooxml/OpenXMLDrawingNames.h"
#include "engine/ooxml/OpenXMLHelper.h"

namespace tsr::DOCXHelper {

namespace {

// The children of a run that show something of their own: each is one piece of the run's text or
// one glyph (or a field's code), and a run counts only the first it holds.
// clang-format off
constexpr std::u16string_view kRunContentNames[] = {
    u"t", u"delText", u"instrText", u"delInstrText", u"tab", u"ptab", u"br", u"cr", u"fldChar", u"noBreakHyphen",
    u"softHyphen", u"sym", u"drawing", u"pict", u"object", u"footnoteReference", u"endnoteReference",
    u"commentReference", u"footnoteRef", u"endnoteRef", u"separator", u"continuationSeparator", u"annotationRef",
    u"pgNum", u"dayShort", u"dayLong", u"monthShort", u"monthLong", u"yearShort", u"yearLong",
};
// clang-format on

constexpr auto kRunContentNameIndex =
    OpenXMLHelper::drawingNameIndexOf<std::size(kRunContentNames)>([](size_t i) { return kRunContentNames[i]; });

bool isRunContentChild(const XMLTag* child, std::u16string_view prefix) {
    const std::u16string_view name = child->NameView();
    // Against a view of known length: a bare literal was measured for its length at every call.
    using namespace std::string_view_literals;
    // Alternate content has its own namespace prefix, so it is matched by its full name. It counts
    // as one content, whatever its branches hold.
    if (sameName(name, u"mc:AlternateContent"sv)) return true;
    // Every run is looked at for a second content: its name is taken apart once and looked up by
    // length, not compared with each of the thirty names.
    return OpenXMLHelper::drawingIndexedName(kRunContentNameIndex, localNameUnder(name, prefix)) >= 0;
}

// Moves the run's children from each content child after the first into a run of its own, placed
// after the previous piece; what precedes the second content child stays in the run.
void splitRunByContents(XMLTag* parent, XMLTag* run, std::u16string_view prefix) {
    // Nearly every run holds one content: it is left as it is without looking for its properties.
    uint32_t held = 0;
    // Counting stops at the second content, which is enough to know that the run must be split.
    for (const XMLTag* child : run->m_pSubTags)
        if (isRunContentChild(child, prefix) && ++held >= 2) break;
    if (held < 2) return;
    XMLTag* properties = OpenXMLHelper::findDrawingChild(run, prefix, u"rPr");
    uint32_t contents = 0;
    XMLTag* piece = run;
    // The index moves on only past children that stay; after a removal the next child sits at the
    // same index. A run of rPr, t, tab, t keeps rPr and t, and the tab and the last t, both met at
    // index 2, each get a new run with a copy of rPr.
    for (uint32_t i = 0; i < run->GetSubTagCount();) {
        XMLTag* child = run->GetSubTag(i);
        if (child != properties && isRunContentChild(child, prefix) && ++contents >= 2) {
            // Looked up from the latest piece, not from the run, so that the pieces keep the order
            // of their contents.
            const int32_t at = parent->GetSubTagIndex(piece);
            Ref<XMLTag> next = make<XMLTag>(run->GetName_().get(), false, false);
            for (XMLAttribute* attribute : run->m_pAttributes)
                next->AddAttribute(attribute->GetName_().get(), attribute->GetUnquotedValue(false).get());
            // Copied before any content is added, since w:rPr must be the first child of a run and
            // the original stays where it is.
            if (properties) next->AddTag(properties->copy(), true);
            // The raw pointer outlives the move below because the parent's list then holds the
            // reference.
            piece = next.get();
            parent->m_pSubTags.insertObject(std::move(next), static_cast<uint32_t>(at) + 1);
        }
        if (piece == run || child == properties) {
            ++i;
            continue;
        }
        // Takes a reference before the removal, which may otherwise free the child.
        Ref<XMLTag> moved(child);
        run->m_pSubTags.removeObjectAtIndex(i);
        piece->AddTag(std::move(moved), true);
    }
}

// Calls visit with each run of the sequence in order until it answers false; false then.
template <typename Visit>
bool forEachRunIn(const Array* list, Visit&& visit) {
    // A missing list counts as fully visited, so the caller goes on with the next object.
    if (!list) return true;
    for (const Ref<Object>& object : *list) {
        if (auto* field = cast<DOCXFieldBase>(object.get())) {
            // A field's list holds runs and the deletions made inside it.
            if (!forEachRunIn(field->GetRuns(), visit)) return false;
        } else if (auto* revision = cast<DOCXRevision>(object.get())) {
            // Deletions are passed over and insertions entered. Counts and indices built on this
            // walk therefore leave deleted runs out.
            if (!revision->m_bDelete && !forEachRunIn(revision->m_pParagraphObjects.get(), visit)) return false;
        } else if (auto* run = cast<DOCXRun>(object.get())) {
            if (!visit(run)) return false;
        }
    }
    return true;
}

// The containers the in-place passes descend into; runs below other elements are not reached by
// them.
bool holdsRunsToSplit(const XMLTag* child, std::u16string_view prefix) {
    return elementNameIs(child, prefix, u"hyperlink") || elementNameIs(child, prefix, u"fldSimple") ||
           elementNameIs(child, prefix, u"ins") || elementNameIs(child, prefix, u"del");
}

}  // namespace

// For a paragraph or a revision this is the member list itself, so an insertion by splitHeldRun
// changes the holder directly. Holders of other types give null.
MutableArray* paragraphObjectListOf(DOCXBaseChildObject* holder) {
    if (auto* paragraph = cast<DOCXParagraph>(holder)) return paragraph->m_pParagraphObjects.get();
    if (auto* revision = cast<DOCXRevision>(holder)) return revision->m_pParagraphObjects.get();
    if (auto* field = cast<DOCXFieldBase>(holder)) return field->GetRuns();
    return nullptr;
}

// Returns the first object that starts at the offset or spans it. With glyph lengths 3, 0, 2,
// offset 3 gives the empty second object; passing that object as after gives the third, also
// starting at 3. Offset 5, the end of the list, gives null.
DOCXParagraphObject* paragraphObjectAtOffsetIn(const Array* list, uint32_t offset, uint32_t* start,
                                               DOCXParagraphObject* after) {
    if (!list) return nullptr;
    bool passedAfter = after == nullptr;
    uint32_t childStart = 0;
    for (const Ref<Object>& object : *list) {
        auto* child = cast<DOCXParagraphObject>(object.get());
        if (!child) continue;
        const uint32_t glyphs = child->GetGlyphLength();
        // Objects up to and including after are not candidates, but their glyphs still count, so
        // the reported start remains relative to the whole list.
        if (!passedAfter) {
            passedAfter = child == after;
        } else if (childStart == offset || childStart + glyphs > offset) {
            if (start) *start = childStart;
            return child;
        }
        childStart += glyphs;
    }
    return nullptr;
}

// Looks for a run at the offset, going into fields and insertions. An object without glyphs may
// share its start with the next one, so the search goes on behind it instead of giving up.
DOCXRun* runAtOffsetIn(const Array* list, uint32_t offset, uint32_t* start, DOCXParagraphObject* after) {
    for (;;) {
        uint32_t objectStart = 0;
        DOCXParagraphObject* object = paragraphObjectAtOffsetIn(list, offset, &objectStart, after);
        if (!object) return nullptr;
        if (auto* run = cast<DOCXRun>(object)) {
            if (start) *start = objectStart;
            return run;
        }
        DOCXRun* inner = nullptr;
        uint32_t innerStart = 0;
        if (auto* field = cast<DOCXFieldBase>(object)) {
            inner = field->GetRunAtOffset(offset - objectStart, &innerStart);
        } else if (auto* revision = cast<DOCXRevision>(object); revision && !revision->m_bDelete) {
            // The nested list counts from its own beginning, so it gets the rest of the offset.
            // The after object belongs to the outer list and isn't passed down.
            inner = runAtOffsetIn(revision->m_pParagraphObjects.get(), offset - objectStart, &innerStart, nullptr);
        }
        if (inner) {
            // An insertion starting at 4 whose run starts at 2 inside it reports 6.
            if (start) *start = objectStart + innerStart;
            return inner;
        }
        // Deleted content, markers and a field or insertion of no glyphs hold no run at the
        // offset: the next object may.
        if (object->GetGlyphLength() != 0) return nullptr;
        // The object had no glyphs, so the following one begins at the same offset. Each turn gets
        // at least one object further, which ends the loop.
        after = object;
    }
}

// Compares without regard to case; a run that is no field character or has no type answers false.
// The run itself must not be null.
bool isFldCharOfType(DOCXRun* run, const char16_t* type) {
    return run->IsFldChar() && run->GetFldCharType() &&
           RirizoReruzu::CompareStringsNoCase(run->GetFldCharType(), String::literal(type).get()) == 0;
}

// Unlike runAtOffsetIn, this asks for the run that covers the glyph. With lengths 3, 0, 2, offset
// 3 gives the third object, since an empty one covers nothing. Revisions are entered without
// looking at m_bDelete.
DOCXRun* runHoldingGlyphIn(const Array* list, uint32_t offset, uint32_t* start) {
    if (!list) return nullptr;
    uint32_t childStart = 0;
    for (const Ref<Object>& object : *list) {
        auto* child = cast<DOCXParagraphObject>(object.get());
        if (!child) continue;
        const uint32_t glyphs = child->GetGlyphLength();
        // Subtracting after the comparison avoids the sum childStart + glyphs, which could wrap.
        if (offset >= childStart && offset - childStart < glyphs) {
            DOCXRun* inner = nullptr;
            uint32_t innerStart = 0;
            if (auto* run = cast<DOCXRun>(child)) inner = run;
            else if (auto* field = cast<DOCXFieldBase>(child))
                inner = field->GetRunAtOffset(offset - childStart, &innerStart);
            else if (auto* revision = cast<DOCXRevision>(child))
                inner = runHoldingGlyphIn(revision->m_pParagraphObjects.get(), offset - childStart, &innerStart);
            if (inner && start) *start = childStart + innerStart;
            // At most one object covers the glyph, so the search ends here even when that object
            // holds no run; start is then left untouched.
            return inner;
        }
        childStart += glyphs;
    }
    return nullptr;
}

// Shares its walk with runAtIndexIn and runSequenceIn, so the three agree: an index below this
// count finds the run at the same place in the sequence.
uint32_t runCountIn(const Array* list) {
    uint32_t count = 0;
    forEachRunIn(list, [&count](DOCXRun*) {
        ++count;
        return true;
    });
    return count;
}

DOCXRun* runAtIndexIn(const Array* list, uint32_t index) {
    DOCXRun* found = nullptr;
    uint32_t counted = 0;
    forEachRunIn(list, [&](DOCXRun* run) {
        // The counter is compared before it grows, so index 0 takes the first run. Answering false
        // then stops the walk through all nested lists.
        if (counted++ != index) return true;
        found = run;
        return false;
    });
    return found;
}

std::vector<DOCXRun*> runSequenceIn(const Array* list) {
    std::vector<DOCXRun*> runs;
    forEachRunIn(list, [&runs](DOCXRun* run) {
        runs.push_back(run);
        return true;
    });
    return runs;
}

// Searches depth first and returns the index within the innermost list that holds the object, not
// a position in the outer one. The index is therefore useful only together with holder, which
// receives that list's owner. With throughFields false, objects inside fields are not found.
int32_t nestedIndexIn(const Array* list, DOCXBaseChildObject* owner, const Object* object, ObjectRef* holder,
                      bool throughFields) {
    if (!list || !object) return -1;
    for (uint32_t i = 0; i < list->count(); ++i) {
        Object* child = list->objectAtIndex(i);
        if (child == object) {
            if (holder) holder->SetRef(Ref<Object>(owner));
            return static_cast<int32_t>(i);
        }
        int32_t inner = -1;
        if (auto* revision = cast<DOCXRevision>(child))
            inner = nestedIndexIn(revision->m_pParagraphObjects.get(), revision, object, holder, throughFields);
        else if (auto* field = cast<DOCXFieldBase>(child); field && throughFields)
            inner = field->GetRunIndex(cast<DOCXParagraphObject>(const_cast<Object*>(object)), holder);
        if (inner >= 0) return inner;
    }
    return -1;
}

// UINT32_MAX means not found, because 0 is a valid offset. An object at 2 inside an insertion that
// starts at 5 gives 7.
uint32_t paragraphObjectOffsetIn(const Array* list, const DOCXParagraphObject* object) {
    if (!list || !object) return UINT32_MAX;
    uint32_t start = 0;
    for (const auto& item : *list) {
        auto* child = cast<DOCXParagraphObject>(item.get());
        if (!child) continue;
        if (child == object) return start;
        uint32_t inner = UINT32_MAX;
        if (auto* revision = cast<DOCXRevision>(child)) inner = revision->GetParagraphObjectOffset(object);
        else if (auto* field = cast<DOCXFieldBase>(child)) inner = field->GetParagraphObjectOffset(object);
        if (inner != UINT32_MAX) return start + inner;
        start += child->GetGlyphLength();
    }
    return UINT32_MAX;
}

// Splits a run and lists the new part directly after it. The list work is done here; splitOff gets
// searchRoot and the holder for the rest.
Ref<DOCXRun> splitHeldRun(DOCXBaseChildObject* holder, DOCXRun* run, uint32_t index, XMLTag* searchRoot,
                          bool keepTextElementName) {
    MutableArray* list = paragraphObjectListOf(holder);
    // Checked before the split, so a run that is not in this holder's own list is refused while
    // still whole.
    const int64_t at = list && run ? list->indexOfObjectIdenticalTo(run) : -1;
    if (at < 0) return nullptr;
    Ref<DOCXRun> added = run->splitOff(index, searchRoot, holder, keepTextElementName);
    if (added) list->insertObject(added, static_cast<uint32_t>(at) + 1);
    return added;
}

// Adds an empty run to the list and, given a holder element, an element for it. The holder must
// not be null in that case, as its namespace supplies the prefix of the name.
DOCXRun* newRunInList(DOCXBaseChildObject* holder, MutableArray* list, XMLTag* holderElement, uint32_t index) {
    if (!list) return nullptr;
    Ref<DOCXRun> run = make<DOCXRun>(holder);
    // An index past the end means append, so callers may pass a larger number than the count.
    if (index > list->count()) index = list->count();
    list->insertObject(run, index);
    if (holderElement) {
        const Ref<String> name =
            OpenXMLHelper::CreateXMLTagName(holder->GetNamespace().get(), String::literal(u"r").get());
        // The new run is already in the list at index, so the object it was put before now stands
        // at index + 1.
        auto* following =
            index + 1 < list->count() ? cast<DOCXParagraphObject>(list->objectAtIndex(index + 1)) : nullptr;
        int32_t at = -1;
        // The new element goes in front of the following object's element, in that element's real
        // parent. If the following object sits in a content control, the new run's element joins
        // it there.
        XMLTag* parent = following ? parentElementIn(holderElement, following->m_pXMLContainerTag, &at) : nullptr;
        // Reached when nothing follows or the following element isn't found; the index is still
        // -1, so no real position is passed on.
        if (!parent) parent = holderElement;
        run->m_pXMLContainerTag = parent->CreateSubTagEx(name.get(), false, at < 0 ? UINT32_MAX : uint32_t(at));
    }
    return run.get();
}

// New pieces are inserted behind the current run and met by the same loop, since the count is read
// again each turn. Each holds one content, so it passes through unchanged.
void splitRunsOfSeveralContents(XMLTag* element, std::u16string_view prefix) {
    for (uint32_t i = 0; element && i < element->GetSubTagCount(); ++i) {
        XMLTag* child = element->GetSubTag(i);
        if (nameIsPrefixed(child->NameView(), prefix, u"r")) splitRunByContents(element, child, prefix);
        else if (holdsRunsToSplit(child, prefix)) splitRunsOfSeveralContents(child, prefix);
    }
}

// Follows the path wp:anchor or wp:inline, a:graphic, a:graphicData, wpg:wgp. Each step hands its
// result to the next unchecked, relying on the lookup to accept a null parent.
bool drawingPlacesGroup(const XMLTag* drawing) {
    using OpenXMLHelper::findDrawingChildNamed;
    XMLTag* placed = findDrawingChildNamed(drawing, u"wp:anchor");
    if (!placed) placed = findDrawingChildNamed(drawing, u"wp:inline");
    XMLTag* graphic = findDrawingChildNamed(placed, u"a:graphic");
    return findDrawingChildNamed(findDrawingChildNamed(graphic, u"a:graphicData"), u"wpg:wgp");
}

// Decides for branchReadOf whether a drawing in the choice is usable: a group counts whether
// anchored or inline, a single shape only when anchored.
bool drawingReadAsDrawingML(const XMLTag* drawing) {
    if (drawingPlacesGroup(drawing)) return true;
    using OpenXMLHelper::findDrawingChildNamed;
    // A floating shape is read with its geometry, fill, outline, rotation and text box; an inline
    // one would be read as a picture, which its VML keeps better.
    XMLTag* graphic = findDrawingChildNamed(findDrawingChildNamed(drawing, u"wp:anchor"), u"a:graphic");
    return findDrawingChildNamed(findDrawingChildNamed(graphic, u"a:graphicData"), u"wps:wsp");
}

namespace {

// The branch of the alternate content that readAlternateContentsInPlace reads; none when it has
// neither a choice nor a fallback.
XMLTag* branchReadOf(const XMLTag* alternate, std::u16string_view prefix) {
    using OpenXMLHelper::findDrawingChild;
    using OpenXMLHelper::findDrawingChildNamed;
    XMLTag* choice = findDrawingChildNamed(alternate, u"mc:Choice");
    XMLTag* fallback = findDrawingChildNamed(alternate, u"mc:Fallback");
    // With a single branch there is nothing to weigh, and it is taken whatever its drawings are.
    if (!choice || !fallback) return choice ? choice : fallback;
    // One run whose drawing is not read as DrawingML sends the whole alternate content to its
    // fallback. A choice without such drawings is kept.
    for (const XMLTag* run : choice->m_pSubTags) {
        if (!nameIsPrefixed(run->NameView(), prefix, u"r")) continue;
        const XMLTag* drawing = findDrawingChild(run, prefix, u"drawing");
        if (drawing && !drawingReadAsDrawingML(drawing)) return fallback;
    }
    return choice;
}

}  // namespace

void readAlternateContentsInPlace(XMLTag* element, std::u16string_view prefix) {
    using namespace std::string_view_literals;
    for (uint32_t i = 0; element && i < element->GetSubTagCount();) {
        XMLTag* child = element->GetSubTag(i);
        if (holdsRunsToSplit(child, prefix)) readAlternateContentsInPlace(child, prefix);
        if (!sameName(child->NameView(), u"mc:AlternateContent"sv)) {
            ++i;
            continue;
        }
        // The branch's children take its place and are looked at in turn: a branch may hold
        // alternate content again (each level is one element fewer, so this ends).
        Ref<XMLTag> alternate(child);
        // The local reference keeps the removed element alive while its branch is still being
        // read.
        element->m_pSubTags.removeObjectAtIndex(i);
        // Without a branch the element simply disappears and its next sibling moves up to index i.
        if (XMLTag* branch = branchReadOf(alternate.get(), prefix)) {
            uint32_t at = i;
            // Inserted at rising positions to keep their order. The outer index stays put, so the
            // first moved child is the next one examined.
            for (XMLTag* moved : branch->m_pSubTags) element->m_pSubTags.insertObject(Ref<XMLTag>(moved), at++);
        }
    }
}

// Dissolves links inside links, since a hyperlink may not hold another in effect: the outer one is
// kept. For a link holding a run and an insertion with an inner link, the inner link's runs end up
// directly in the insertion.
void readNestedHyperlinksInPlace(XMLTag* element, std::u16string_view prefix, bool insideLink) {
    for (uint32_t i = 0; element && i < element->GetSubTagCount();) {
        XMLTag* child = element->GetSubTag(i);
        const bool link = elementNameIs(child, prefix, u"hyperlink");
        if (!link || !insideLink) {
            // Once a link has been entered the flag stays set for everything below it, also
            // through insertions and deletions in between.
            if (holdsRunsToSplit(child, prefix)) readNestedHyperlinksInPlace(child, prefix, insideLink || link);
            ++i;
            continue;
        }
        // The inner link's children take its place and are looked at in turn (each level is one
        // element fewer, so this ends).
        Ref<XMLTag> inner(child);
        element->m_pSubTags.removeObjectAtIndex(i);
        uint32_t at = i;
        // The list of the removed link still holds its children here, so each has a reference
        // while it is added to its new parent.
        for (XMLTag* moved : inner->m_pSubTags) element->m_pSubTags.insertObject(Ref<XMLTag>(moved), at++);
    }
}

namespace {

// The prefix of the element's own name ("w" of "w:p"), empty without one.
std::u16string_view elementPrefixOf(const XMLTag* element) {
    // The result is a view into the element's name and must not be used longer than that name
    // lives.
    const std::u16string_view name = element->NameView();
    const size_t colon = name.find(u':');
    return colon == std::u16string_view::npos ? std::u16string_view() : name.substr(0, colon);
}

// The content of the inline content control, none for another element.
XMLTag* inlineControlContentOf(XMLTag* child, std::u16string_view prefix) {
    if (!elementNameIs(child, prefix, u"sdt")) return nullptr;
    for (uint32_t i = 0; i < child->GetSubTagCount(); ++i)
        if (elementNameIs(child->GetSubTag(i), prefix, u"sdtContent")) return child->GetSubTag(i);
    return nullptr;
}

// Tries the direct children first, then the contents of inline content controls at any depth.
// Hyperlinks, insertions and other containers are not entered, so an element below one of them
// isn't found. The index is written only on success.
XMLTag* parentElementUnder(XMLTag* holder, const XMLTag* element, std::u16string_view prefix, int32_t* index) {
    const int32_t at = holder->GetSubTagIndex(element);
    if (at >= 0) {
        if (index) *index = at;
        return holder;
    }
    // Nesting is bounded by the parser's element depth.
    for (uint32_t i = 0; i < holder->GetSubTagCount(); ++i) {
        XMLTag* content = inlineControlContentOf(holder->GetSubTag(i), prefix);
        if (XMLTag* found = content ? parentElementUnder(content, element, prefix, index) : nullptr) return found;
    }
    return nullptr;
}

// Each removal brings the next child to the same index, so the order is kept. Source and target
// must be different elements, or the count would not fall.
void moveChildrenFromIndex(XMLTag* source, uint32_t from, XMLTag* target) {
    while (source->GetSubTagCount() > from) {
        Ref<XMLTag> moved(source->GetSubTag(from));
        source->m_pSubTags.removeObjectAtIndex(from);
        target->AddTag(std::move(moved), true);
    }
}

// Moves the element and all that follows it to target, cutting through content controls on the
// way. For source a, control(b, c, d), e and element c, the source keeps a, control(b), and target
// gets a copied control(c, d), then e.
bool moveElementsUnder(XMLTag* source, XMLTag* element, XMLTag* target, std::u16string_view prefix) {
    const int32_t at = source->GetSubTagIndex(element);
    if (at >= 0) {
        moveChildrenFromIndex(source, static_cast<uint32_t>(at), target);
        return true;
    }
    for (uint32_t i = 0; i < source->GetSubTagCount(); ++i) {
        XMLTag* control = source->GetSubTag(i);
        XMLTag* content = inlineControlContentOf(control, prefix);
        // Checked before anything is copied or moved, so controls that don't hold the element stay
        // as they are.
        if (!content || !parentElementUnder(content, element, prefix, nullptr)) continue;
        // A copy of the control without its content, and without the id two controls may not share.
        Ref<XMLTag> copy = make<XMLTag>(control->GetName_().get(), false, false);
        for (XMLAttribute* attribute : control->m_pAttributes)
            copy->AddAttribute(attribute->GetName_().get(), attribute->GetUnquotedValue(false).get());
        for (XMLTag* part : control->m_pSubTags) {
            if (part == content) continue;
            // Copied because the first part of the control keeps its own properties.
            Ref<XMLTag> kept = part->copy();
            if (elementNameIs(kept.get(), prefix, u"sdtPr")) {
                // Runs backwards so that a removal doesn't shift the children still to be checked.
                for (uint32_t j = kept->GetSubTagCount(); j-- > 0;)
                    if (elementNameIs(kept->GetSubTag(j), prefix, u"id")) kept->m_pSubTags.removeObjectAtIndex(j);
            }
            copy->AddTag(std::move(kept), true);
        }
        Ref<XMLTag> copiedContent = make<XMLTag>(content->GetName_().get(), false, false);
        // The element may lie in a control within this one, which is then cut the same way. The
        // check above has already shown that it will be found.
        moveElementsUnder(content, element, copiedContent.get(), prefix);
        uint32_t rest = i + 1;
        // Happens when the element was the first thing in the control. For control(b, c), e and
        // element b, the contents go back, the copy is dropped, and moving from i takes the whole
        // control and e.
        if (content->GetSubTagCount() == 0) {
            // Nothing stays in the first part: the control itself moves, with its id.
            moveChildrenFromIndex(copiedContent.get(), 0, content);
            rest = i;
        } else {
            copy->AddTag(copiedContent, true);
            // The second part must be added before the siblings that follow the control, or the
            // order of the text would change.
            target->AddTag(copy, true);
        }
        moveChildrenFromIndex(source, rest, target);
        return true;
    }
    return false;
}

}  // namespace

// Takes the prefix from the holder's own name, so the holder and the content controls below it
// must use the same one.
XMLTag* parentElementIn(XMLTag* holderElement, const XMLTag* element, int32_t* index) {
    if (!holderElement || !element) return nullptr;
    return parentElementUnder(holderElement, element, elementPrefixOf(holderElement), index);
}

Ref<XMLTag> detachElementIn(XMLTag* holderElement, XMLTag* element) {
    // Holds the element before it leaves the tree. If it isn't found there, the tree is unchanged
    // and the caller still gets the reference.
    Ref<XMLTag> kept(element);
    int32_t index = -1;
    if (XMLTag* parent = parentElementIn(holderElement, element, &index))
        parent->m_pSubTags.removeObjectAtIndex(static_cast<uint32_t>(index));
    return kept;
}

// Answers false when an argument is null or the element isn't found under source; nothing has been
// moved then.
bool moveElementsFrom(XMLTag* source, XMLTag* element, XMLTag* target) {
    if (!source || !element || !target) return false;
    return moveElementsUnder(source, element, target, elementPrefixOf(source));
}

bool deleteListedChild(XMLTag* holderElement, MutableArray* list, DOCXParagraphObject* object) {
    const int64_t index = list && object ? list->indexOfObjectIdenticalTo(object) : -1;
    if (index < 0) return false;
    // It may lose its last reference with the list.
    Ref<DOCXParagraphObject> child(object);
    // Runs while the child is still listed and its element still in place; the element goes next
    // and the list entry last.
    child->DeleteMedia();
    if (holderElement && child->m_pXMLContainerTag) holderElement->DeleteSubTag(child->m_pXMLContainerTag);
    list->removeObjectAtIndex(static_cast<uint32_t>(index));
    return true;
}

// The parent's type decides whose DeleteParagraphObject is called. A null object, or a parent of
// another type, changes nothing.
void leaveParentOnceEmptied(DOCXParagraphObject* emptied) {
    DOCXBaseChildObject* parent = emptied ? emptied->GetDOCXParent() : nullptr;
    if (auto* revision = cast<DOCXRevision>(parent)) revision->DeleteParagraphObject(emptied);
    else if (auto* paragraph = cast<DOCXParagraph>(parent)) paragraph->DeleteParagraphObject(emptied);
    else if (auto* field = cast<DOCXFieldBase>(parent)) field->DeleteParagraphObject(emptied);
}

// Removes whole objects from offset on until length glyphs are used up. With lengths 2, 3, 4,
// offset 2 and length 7, the second object leaves 4 and the third leaves 0.
void deleteParagraphObjectsAt(XMLTag* element, MutableArray* list, uint32_t offset, uint32_t length,
                              MutableArray* removed) {
    if (!list) return;
    uint32_t start = 0;
    for (uint32_t i = 0; i < list->count() && length > 0;) {
        Ref<DOCXParagraphObject> child(cast<DOCXParagraphObject>(list->objectAtIndex(i)));
        const uint32_t glyphs = child ? child->GetGlyphLength() : 0;
        // After a removal start stays equal to offset, so the next object qualifies at once. An
        // offset in the middle of an object is stepped over and matches no later start, so nothing
        // is removed.
        if (!child || start != offset) {
            start += glyphs;
            ++i;
            continue;
        }
        if (element && child->m_pXMLContainerTag) detachElementIn(element, child->m_pXMLContainerTag);
        // Collected in list order, which lets a caller put the objects back elsewhere in the same
        // sequence.
        if (removed) removed->addObject(child);
        list->removeObjectAtIndex(i);
        // A range whose end lies inside a nested object is more than the callers pass; it ends
        // here rather than wrap.
        length = glyphs >= length ? 0 : length - glyphs;
    }
}

}  // namespace tsr::DOCXHelper
