// Tracked changes in an open package: the settings switch, the "w:ins" and "w:del" elements that
// typing and deleting with tracking on write, and the accept and reject decisions that unwrap or
// empty them. Revision objects and their elements change together, so the saved file carries
// each decision as the model made it.
#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "engine/containers/XMLTag.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/formats/docx/DOCXFieldBase.h"
#include "engine/formats/docx/DOCXHelper.h"
#include "engine/formats/docx/DOCXHelper_Conversions.h"
#include "engine/formats/docx/DOCXHelper_ParagraphObjects.h"
#include "engine/formats/docx/DOCXModifier.h"
#include "engine/formats/docx/DOCXRevision.h"
#include "engine/formats/docx/DOCXRun.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/richtext/model/Tsr_TrackChangeInfo.h"

namespace tsr {

namespace {

// The settings children that the schema puts before "w:trackRevisions": a switch appended after
// "w:compat" or "w:rsids" would make the part invalid for strict readers.
constexpr std::array<std::u16string_view, 31> kSettingsBeforeTrackRevisions = {
    u"writeProtection",
    u"view",
    u"zoom",
    u"removePersonalInformation",
    u"removeDateAndTime",
    u"doNotDisplayPageBoundaries",
    u"displayBackgroundShape",
    u"printPostScriptOverText",
    u"printFractionalCharacterWidth",
    u"printFormsData",
    u"embedTrueTypeFonts",
    u"embedSystemFonts",
    u"saveSubsetFonts",
    u"saveFormsData",
    u"mirrorMargins",
    u"alignBordersAndEdges",
    u"bordersDoNotSurroundHeader",
    u"bordersDoNotSurroundFooter",
    u"gutterAtTop",
    u"hideSpellingErrors",
    u"hideGrammaticalErrors",
    u"activeWritingStyle",
    u"proofState",
    u"formsDesign",
    u"attachedTemplate",
    u"linkStyles",
    u"stylePaneFormatFilter",
    u"stylePaneSortMethod",
    u"documentType",
    u"mailMerge",
    u"revisionView",
};

bool settingComesBeforeTrackRevisions(const XMLTag* child) {
    std::u16string_view name = child->NameView();
    if (const size_t colon = name.find(u':'); colon != std::u16string_view::npos) name.remove_prefix(colon + 1);
    return std::find(kSettingsBeforeTrackRevisions.begin(), kSettingsBeforeTrackRevisions.end(), name) !=
           kSettingsBeforeTrackRevisions.end();
}

void setRevisionAttributes(XMLTag* element, const Tsr_TrackChangeInfo* stamp, const String* author) {
    element->SetAttribute(String::literal(u"w:id").get(),
                          DOCXHelper::decimalText(stamp ? stamp->m_uiTrackChangeNumber : 0).get());
    DOCXHelper::setEscapedAttribute(element, String::literal(u"w:author").get(), author);
    const Ref<String> date = stamp ? OpenXMLHelper::StringFromDate(stamp->m_pdtTimestamp_.get()) : nullptr;
    if (date) element->SetAttribute(String::literal(u"w:date").get(), date.get());
}

// Takes the element out of its parent without ending it: the caller places it again.
Ref<XMLTag> detachElement(XMLTag* parent, XMLTag* element) {
    Ref<XMLTag> kept(element);
    const int32_t index = parent && element ? parent->GetSubTagIndex(element) : -1;
    if (index >= 0) parent->m_pSubTags.removeObjectAtIndex(static_cast<uint32_t>(index));
    return kept;
}

// Deleted text turns back into text in every run of the object, those of a hyperlink or field
// included, and the other way round.
void convertRunsOf(DOCXParagraphObject* object, bool toDeleted) {
    auto convert = [toDeleted](DOCXRun* run) {
        if (toDeleted) DOCXHelper::ConvertDOCXRunToDeleted(run);
        else DOCXHelper::ConvertDOCXRunToUndeleted(run);
    };
    if (auto* run = cast<DOCXRun>(object)) {
        convert(run);
    } else if (auto* field = cast<DOCXFieldBase>(object)) {
        if (MutableArray* runs = field->GetRuns())
            for (const Ref<Object>& item : *runs)
                if (auto* fieldRun = cast<DOCXRun>(item.get())) convert(fieldRun);
    }
}

// Unwraps the revision at its place in the parent's list and element. Answers false, nothing
// changed, when the parent does not hold it.
bool unwrapRevision(DOCXRevision* revision) {
    Ref<DOCXRevision> held(revision);
    DOCXBaseChildObject* parent = revision ? revision->GetDOCXParent() : nullptr;
    MutableArray* list = DOCXHelper::paragraphObjectListOf(parent);
    XMLTag* element = revision ? revision->m_pXMLContainerTag.get() : nullptr;
    int32_t elementIndex = -1;
    // Inside an inline content control, the revision's element lies in the control's content.
    XMLTag* parentElement =
        parent ? DOCXHelper::parentElementIn(parent->m_pXMLContainerTag, element, &elementIndex) : nullptr;
    if (!list || !parentElement || !element) return false;
    const int64_t index = list->indexOfObjectIdenticalTo(revision);
    if (index < 0) return false;
    revision->Setup();

    list->removeObjectAtIndex(static_cast<uint32_t>(index));
    Ref<XMLTag> kept = detachElement(parentElement, element);
    // Every child element moves, those without an object (bookmarks, proofing marks) too.
    uint32_t at = static_cast<uint32_t>(elementIndex);
    while (element->GetSubTagCount() > 0) {
        Ref<XMLTag> child(element->GetSubTag(0));
        element->m_pSubTags.removeObjectAtIndex(0);
        parentElement->m_pSubTags.insertObject(std::move(child), at++);
    }
    uint32_t listAt = static_cast<uint32_t>(index);
    Ref<MutableArray> children = revision->m_pParagraphObjects;
    revision->m_pParagraphObjects = MutableArray::create();
    for (const Ref<Object>& item : *children) {
        auto* child = cast<DOCXParagraphObject>(item.get());
        if (!child) continue;
        child->SetDOCXParent(parent);
        if (revision->m_bDelete) convertRunsOf(child, false);
        list->insertObject(Ref<Object>(child), listAt++);
    }
    return true;
}

// The deleted object with text that comes right after the deleted object in its paragraph:
// later in its own deletion, or first in a deletion after it with nothing but markers (a
// comment's start or end, an empty run) between. None when text or anything else with glyphs
// comes first.
DOCXParagraphObject* deletedObjectAfter(DOCXParagraphObject* object) {
    auto* revision = cast<DOCXRevision>(object->GetDOCXParent());
    if (!revision || !revision->m_bDelete) return nullptr;
    // In the deletion's own list a run with text is deleted text itself.
    auto firstWithTextAfter = [](MutableArray* list, int64_t index, bool* blocked,
                                 bool deleted) -> DOCXParagraphObject* {
        for (uint32_t i = static_cast<uint32_t>(index + 1); list && i < list->count(); ++i) {
            auto* child = cast<DOCXParagraphObject>(list->objectAtIndex(i));
            if (!child) continue;
            if (deleted && cast<DOCXRun>(child) && child->GetLength() != 0) return child;
            if (auto* deletion = cast<DOCXRevision>(child); deletion && deletion->m_bDelete) {
                deletion->Setup();
                for (const Ref<Object>& item : *deletion->m_pParagraphObjects)
                    if (auto* inside = cast<DOCXParagraphObject>(item.get()); inside && inside->GetLength() != 0)
                        return inside;
                continue;
            }
            if (child->GetLength() != 0 || cast<DOCXRevision>(child)) {
                *blocked = true;
                return nullptr;
            }
        }
        return nullptr;
    };
    bool blocked = false;
    MutableArray* own = revision->m_pParagraphObjects.get();
    if (DOCXParagraphObject* found = firstWithTextAfter(own, own->indexOfObjectIdenticalTo(object), &blocked, true))
        return found;
    if (blocked) return nullptr;
    MutableArray* list = DOCXHelper::paragraphObjectListOf(revision->GetDOCXParent());
    const int64_t index = list ? list->indexOfObjectIdenticalTo(revision) : -1;
    return index < 0 ? nullptr : firstWithTextAfter(list, index, &blocked, false);
}

// The deleted element and, while less than length characters of text are taken, the deleted
// objects after it, each handed to the decision (false stops): the model's run may stand for
// several deleted package runs, as a comment's start cuts the package's run but not the model's.
template <typename Decision>
void forEachDeletedObjectFrom(DOCXParagraphObject* element, uint32_t length, Decision decide) {
    uint32_t taken = 0;
    for (DOCXParagraphObject* next = element; next;) {
        taken += next->GetLength();
        DOCXParagraphObject* following = taken < length ? deletedObjectAfter(next) : nullptr;
        if (!decide(next)) return;
        next = following;
    }
}

// Moves the holder's objects between the glyph offset and length glyphs on into new deletions
// (insertions) inside the holder, each where its first object was; nested revisions are passed
// and end one, so the text keeps its order. The moved objects go to results.
template <typename Holder>
void putRangeIntoRevisionsInside(Holder* holder, MutableArray* objects, uint32_t start, uint32_t length, bool isDelete,
                                 const Tsr_TrackChangeInfo* stamp, const String* author, MutableArray* results) {
    XMLTag* holderElement = holder->m_pXMLContainerTag.get();
    if (!holderElement || !objects || length == 0) return;
    if (start != 0) holder->SplitRunAtOffset(start);
    holder->SplitRunAtOffset(start + length);
    DOCXRevision* deletion = nullptr;
    // A passed revision's glyphs count towards the range: the objects after it lie further on.
    const uint32_t end = start + length;
    uint32_t at = 0;
    for (uint32_t i = 0; at < end && i < objects->count();) {
        auto* object = cast<DOCXParagraphObject>(objects->objectAtIndex(i));
        const uint32_t glyphs = object ? object->GetGlyphLength() : 0;
        const int32_t elementIndex =
            object && object->m_pXMLContainerTag ? holderElement->GetSubTagIndex(object->m_pXMLContainerTag) : -1;
        if (!object || at < start || cast<DOCXRevision>(object) || elementIndex < 0) {
            if (deletion && cast<DOCXRevision>(object)) deletion = nullptr;
            at += glyphs;
            ++i;
            continue;
        }
        if (!deletion) {
            deletion = DOCXModifier::CreateRevisionAtIndex(holder, isDelete, objects, i, holderElement,
                                                           static_cast<uint32_t>(elementIndex), stamp, author);
            ++i;
        }
        Ref<DOCXParagraphObject> moved(object);
        objects->removeObjectAtIndex(i);
        Ref<XMLTag> movedElement = detachElement(holderElement, object->m_pXMLContainerTag);
        deletion->AddParagraphObject(moved.get());
        deletion->m_pXMLContainerTag->AddTag(movedElement, true);
        if (isDelete) convertRunsOf(moved.get(), true);
        if (results) results->addObject(moved);
        at += glyphs;
    }
}

// A tracked deletion of the field's text from the glyph offset on: the field's own runs go into
// deletions inside it; of an insertion inside it, the author's own text goes outright and another
// author's into a deletion inside the insertion, as a paragraph's insertions are treated.
void trackDeletionInsideField(DOCXFieldBase* field, uint32_t start, uint32_t length, const Tsr_TrackChangeInfo* stamp,
                              const String* author, MutableArray* results) {
    if (length == 0) return;
    field->SplitRunAtOffset(start);
    field->SplitRunAtOffset(start + length);
    struct Part {
        Ref<DOCXRevision> insertion;
        uint32_t from, count;
    };
    std::vector<Part> parts;
    uint32_t at = 0;
    for (const Ref<Object>& item : *field->GetRuns()) {
        auto* child = cast<DOCXParagraphObject>(item.get());
        const uint32_t glyphs = child ? child->GetGlyphLength() : 0;
        auto* insertion = cast<DOCXRevision>(child);
        const uint32_t from = std::max(at, start);
        const uint32_t to = std::min(at + glyphs, start + length);
        if (insertion && !insertion->m_bDelete && from < to)
            parts.push_back({Ref<DOCXRevision>(insertion), from - at, to - from});
        at += glyphs;
    }
    // The runs first: the insertions keep their glyphs meanwhile, so the offsets still hold.
    putRangeIntoRevisionsInside(field, field->GetRuns(), start, length, true, stamp, author, results);
    for (const Part& part : parts) {
        const Ref<String> insertedBy = part.insertion->GetAuthor();
        if (!RirizoReruzu::MatchStringNoCase(insertedBy.get(), author)) {
            DOCXModifier::PutContentIntoDeleteRevision(part.insertion.get(), part.from, part.count, stamp, author,
                                                       results);
            continue;
        }
        part.insertion->DeleteContent(part.from, part.count, results);
        if (part.insertion->m_pParagraphObjects->count() == 0) field->DeleteParagraphObject(part.insertion.get());
    }
}

// The next revision of the kind (isDelete: "w:del", else "w:ins") that a walk over [offset,
// offset + length) of the paragraph meets, split to lie inside the range: the given one the first
// time (then cleared), else the first at the offset after `after`; none where no more follows.
DOCXRevision* nextRevisionOverRange(DOCXDocument* document, DOCXParagraph* paragraph, DOCXRevision** given,
                                    DOCXParagraphObject* after, uint32_t offset, uint32_t length, bool isDelete) {
    DOCXRevision* current = *given;
    *given = nullptr;
    uint32_t start = offset;
    if (!current) current = paragraph->GetRevisionAtOffsetEx(offset, &start, after, isDelete ? 1 : 0);
    return current ? document->EnsureRevisionInsideRange(current, start, offset, length) : nullptr;
}

}  // namespace

// --- the switch -------------------------------------------------------------------------------------

void DOCXDocument::EnableTrackChanges(bool track) {
    // Switching off a package that has no settings part has nothing to remove: no part is made.
    XMLDocument* settings = track ? GetSettingsXMLDocument() : m_pSettingsXMLDocument.get();
    XMLTag* root = settings ? settings->GetRootTag() : nullptr;
    if (!root) return;
    const Ref<String> name = String::literal(u"w:trackRevisions");
    XMLTag* existing = root->FindSubTag(name.get(), 0);
    if (!track) {
        if (existing) root->DeleteSubTag(existing);
        return;
    }
    if (existing) return;
    uint32_t index = 0;
    for (uint32_t i = 0; i < root->GetSubTagCount(); ++i)
        if (settingComesBeforeTrackRevisions(root->GetSubTag(i))) index = i + 1;
    root->CreateSubTagEx(name.get(), true, index);
}

// --- accepting and rejecting ------------------------------------------------------------------------

void DOCXDocument::AcceptTrackDeleteContentChange(DOCXDocumentObject* /*paragraph*/, DOCXParagraphObject* element,
                                                  uint32_t length) {
    forEachDeletedObjectFrom(element, length, [](DOCXParagraphObject* object) {
        DOCXBaseChildObject* parent = object->GetDOCXParent();
        if (auto* revision = cast<DOCXRevision>(parent)) revision->DeleteParagraphObject(object);
        else if (auto* paragraph = cast<DOCXParagraph>(parent)) paragraph->DeleteParagraphObject(object);
        return true;
    });
}

void DOCXDocument::RejectTrackDeleteContentChange(DOCXDocumentObject* paragraph, DOCXParagraphObject* element,
                                                  uint32_t offset, uint32_t length) {
    if (!element) {
        DoRevertRevision(true, paragraph, nullptr, offset, length);
        return;
    }
    forEachDeletedObjectFrom(element, length, [&](DOCXParagraphObject* object) {
        auto* revision = cast<DOCXRevision>(object->GetDOCXParent());
        DOCXParagraph* owner = revision ? revision->GetParagraph() : nullptr;
        const uint32_t start = owner ? owner->GetParagraphObjectOffset(revision) : UINT32_MAX;
        if (start == UINT32_MAX) return false;
        DOCXRevision* part = EnsureRevisionInsideRange(revision, start, offset, length);
        if (auto* run = cast<DOCXRun>(object)) part = EnsureRevisionContainsSingleRun(part, run);
        DoDoRevertRevision(part);
        return true;
    });
}

void DOCXDocument::AcceptTrackInsertTextChange(const Tsr_TrackChangeInfo* /*stamp*/, DOCXDocumentObject* paragraph,
                                               uint32_t offset, uint32_t length) {
    DoRevertRevision(false, paragraph, nullptr, offset, length);
}

void DOCXDocument::RejectTrackInsertTextChange(const Tsr_TrackChangeInfo* /*stamp*/, DOCXDocumentObject* paragraph,
                                               uint32_t offset, uint32_t length) {
    DoDeleteRevision(false, paragraph, nullptr, offset, length);
}

void DOCXDocument::DoRevertRevision(bool isDelete, DOCXDocumentObject* object, DOCXRevision* revision, uint32_t offset,
                                    uint32_t length) {
    auto* paragraph = cast<DOCXParagraph>(object);
    if (!paragraph) return;
    paragraph->SetupParagraphObjects();
    DOCXParagraphObject* after = nullptr;
    while (length != 0) {
        DOCXRevision* current = nextRevisionOverRange(this, paragraph, &revision, after, offset, length, isDelete);
        // Nothing of the kind is left in the range: the rest has nothing to unwrap.
        if (!current) return;
        const uint32_t taken = isDelete ? current->GetLength() : current->GetGlyphLength();
        const bool unwrapped = current->m_bDelete == isDelete && unwrapRevision(current);
        after = unwrapped ? nullptr : current;
        offset += taken;
        length -= std::min(taken, length);
    }
}

void DOCXDocument::DoDoRevertRevision(DOCXRevision* revision) { unwrapRevision(revision); }

void DOCXDocument::DoDeleteRevision(bool isDelete, DOCXDocumentObject* object, DOCXRevision* revision, uint32_t offset,
                                    uint32_t length) {
    auto* paragraph = cast<DOCXParagraph>(object);
    if (!paragraph) return;
    paragraph->SetupParagraphObjects();
    DOCXParagraphObject* after = nullptr;
    while (length != 0) {
        Ref<DOCXRevision> held(nextRevisionOverRange(this, paragraph, &revision, after, offset, length, isDelete));
        if (!held) return;
        held->Setup();
        MutableArray* children = held->m_pParagraphObjects.get();
        XMLTag* element = held->m_pXMLContainerTag.get();
        for (uint32_t i = children->count(); i > 0; --i) {
            auto* child = cast<DOCXParagraphObject>(children->objectAtIndex(i - 1));
            if (!child || cast<DOCXRevision>(child)) continue;
            const uint32_t glyphs = child->GetGlyphLength();
            if (element && child->m_pXMLContainerTag) element->DeleteSubTag(child->m_pXMLContainerTag);
            children->removeObjectAtIndex(i - 1);
            length -= std::min(glyphs, length);
        }
        if (children->count() == 0) {
            DOCXBaseChildObject* parent = held->GetDOCXParent();
            MutableArray* list = DOCXHelper::paragraphObjectListOf(parent);
            if (parent && parent->m_pXMLContainerTag && element)
                DOCXHelper::detachElementIn(parent->m_pXMLContainerTag, element);
            const int64_t index = list ? list->indexOfObjectIdenticalTo(held.get()) : -1;
            if (index >= 0) list->removeObjectAtIndex(static_cast<uint32_t>(index));
            after = nullptr;
        } else {
            after = held.get();
        }
    }
}

DOCXRevision* DOCXDocument::EnsureRevisionInsideRange(DOCXRevision* revision, uint32_t revisionOffset, uint32_t offset,
                                                      uint32_t length) {
    DOCXParagraph* paragraph = revision ? revision->GetParagraph() : nullptr;
    if (!paragraph) return revision;
    revision->Setup();
    if (revisionOffset < offset && offset - revisionOffset < revision->GetGlyphLength()) {
        Ref<DOCXRevision> second = paragraph->SplitRevision(revision, offset - revisionOffset);
        if (second) {
            revision = second.get();
            revisionOffset = offset;
        }
    }
    const uint64_t end = uint64_t(offset) + length;
    const uint32_t glyphs = revision->GetGlyphLength();
    if (revisionOffset + uint64_t(glyphs) > end && end > revisionOffset)
        paragraph->SplitRevision(revision, static_cast<uint32_t>(end - revisionOffset));
    return revision;
}

DOCXRevision* DOCXDocument::EnsureRevisionContainsSingleRun(DOCXRevision* revision, DOCXRun* run) {
    DOCXParagraph* paragraph = revision ? revision->GetParagraph() : nullptr;
    if (!paragraph || !run) return revision;
    revision->Setup();
    if (revision->m_pParagraphObjects->count() < 2) return revision;
    if (revision->m_pParagraphObjects->objectAtIndex(0) != run) {
        Ref<DOCXRevision> second = paragraph->SplitRevisionAtRun(revision, run);
        if (!second) return revision;
        revision = second.get();
    }
    if (revision->m_pParagraphObjects->count() >= 2) {
        Object* next = revision->m_pParagraphObjects->objectAtIndex(1);
        DOCXRun* at = cast<DOCXRun>(next);
        if (auto* nested = cast<DOCXRevision>(next)) {
            nested->Setup();
            at = nested->m_pParagraphObjects->count() ? cast<DOCXRun>(nested->m_pParagraphObjects->objectAtIndex(0))
                                                      : nullptr;
        }
        if (at) paragraph->SplitRevisionAtRun(revision, at);
    }
    return revision;
}

// --- typing and deleting with tracking on ---------------------------------------------------------

void DOCXDocument::TrackInsertTextChange(const Tsr_TrackChangeInfo* stamp, DOCXParagraph* paragraph, uint32_t offset,
                                         uint32_t length, const String* author) {
    if (!paragraph || length == 0) return;
    XMLTag* paragraphElement = paragraph->m_pXMLContainerTag.get();
    if (!paragraphElement) return;
    paragraph->SetupParagraphObjects();
    // Text typed into the author's own insertion is already inside it: cutting its run there
    // would leave one run per keystroke.
    uint32_t heldAt = 0;
    DOCXRun* held = paragraph->GetRunAtOffset(offset, &heldAt);
    if (!held) return;
    if (auto* field = cast<DOCXFieldBase>(held->GetDOCXParent())) {
        // Typed into a hyperlink's or simple field's text: the insertion goes inside the link, as
        // other writers put one and read it back; one around the link would cut it in two.
        const uint32_t fieldStart = paragraph->GetParagraphObjectOffset(field);
        if (fieldStart == UINT32_MAX || fieldStart > offset) return;
        putRangeIntoRevisionsInside(field, field->GetRuns(), offset - fieldStart, length, false, stamp, author,
                                    nullptr);
        return;
    }
    if (held->GetDOCXParent() != paragraph) return;
    paragraph->SplitRunAtOffset(offset);
    paragraph->SplitRunAtOffset(offset + length);
    MutableArray* list = paragraph->m_pParagraphObjects.get();

    std::vector<Ref<DOCXRun>> runs;
    int64_t listIndex = -1;
    int32_t elementIndex = -1;
    XMLTag* parentElement = nullptr;
    DOCXParagraphObject* after = nullptr;
    while (length != 0) {
        uint32_t start = 0;
        DOCXRun* run = paragraph->GetRunAtOffsetEx(offset, &start, after);
        // A run inside a hyperlink, a field or a revision ends the wrapping.
        if (!run || run->GetDOCXParent() != paragraph || start != offset) break;
        const uint32_t glyphs = run->GetGlyphLength();
        // Text typed right after a complex field follows the field's end characters.
        if (runs.empty() && glyphs == 0 && DOCXHelper::isFldCharOfType(run, u"end")) {
            after = run;
            continue;
        }
        const int64_t at = list->indexOfObjectIdenticalTo(run);
        int32_t elementAt = -1;
        XMLTag* holder = DOCXHelper::parentElementIn(paragraphElement, run->m_pXMLContainerTag, &elementAt);
        // So does one held apart from the first, inside or outside an inline content control.
        if (glyphs == 0 || at < 0 || !holder || (parentElement && holder != parentElement)) break;
        if (runs.empty()) {
            listIndex = at;
            elementIndex = elementAt;
            parentElement = holder;
        }
        runs.emplace_back(run);
        list->removeObjectAtIndex(static_cast<uint32_t>(at));
        detachElement(holder, run->m_pXMLContainerTag);
        length -= std::min(glyphs, length);
    }
    if (runs.empty()) return;

    auto revision = make<DOCXRevision>(paragraph, false);
    list->insertObject(revision, static_cast<uint32_t>(listIndex));
    XMLTag* element =
        parentElement->CreateSubTagEx(String::literal(u"w:ins").get(), false, static_cast<uint32_t>(elementIndex));
    revision->m_pXMLContainerTag = element;
    for (const Ref<DOCXRun>& run : runs) {
        revision->AddParagraphObject(run.get());
        element->AddTag(run->m_pXMLContainerTag, true);
    }
    setRevisionAttributes(element, stamp, author);
    revision->m_bSetupFromXML = true;
}

void DOCXDocument::TrackDeleteContentChange(const Tsr_TrackChangeInfo* stamp, DOCXParagraph* paragraph, uint32_t offset,
                                            uint32_t length, const String* author, MutableArray* results) {
    if (!paragraph || !paragraph->m_pXMLContainerTag) return;
    XMLTag* paragraphElement = paragraph->m_pXMLContainerTag.get();
    paragraph->SetupParagraphObjects();
    paragraph->SplitRunAtOffset(offset);
    paragraph->SplitRunAtOffset(offset + length);
    paragraph->SplitRevisionAtOffset(offset);
    paragraph->SplitRevisionAtOffset(offset + length);
    MutableArray* list = paragraph->m_pParagraphObjects.get();

    DOCXParagraphObject* after = nullptr;
    while (length != 0) {
        uint32_t start = 0;
        DOCXParagraphObject* object = paragraph->GetParagraphObjectAtOffsetEx(offset, &start, after);
        if (!object) return;
        if (auto* revision = cast<DOCXRevision>(object)) {
            const uint32_t taken = revision->m_bDelete ? 0 : std::min(length, revision->GetGlyphLength());
            // A deletion already there, or an insertion whose text is already deleted, is passed.
            after = revision;
            if (taken == 0) continue;
            const Ref<String> insertedBy = revision->GetAuthor();
            if (RirizoReruzu::MatchStringNoCase(insertedBy.get(), author)) {
                // The author takes back text of their own: it goes without a trace.
                if (taken >= revision->GetGlyphLength()) {
                    Ref<DOCXRevision> gone(revision);
                    if (revision->m_pXMLContainerTag)
                        DOCXHelper::detachElementIn(paragraphElement, revision->m_pXMLContainerTag);
                    const int64_t index = list->indexOfObjectIdenticalTo(revision);
                    if (index >= 0) list->removeObjectAtIndex(static_cast<uint32_t>(index));
                    if (results) results->addObject(gone);
                    after = nullptr;
                } else {
                    revision->DeleteContent(offset - start, taken, results);
                }
            } else {
                DOCXModifier::PutContentIntoDeleteRevision(revision, 0, taken, stamp, author, results);
            }
            length -= taken;
            continue;
        }
        if (auto* field = cast<DOCXFieldBase>(object)) {
            // A hyperlink or simple field keeps its element and its runs are deleted inside it,
            // as other writers put them and readers look for them: a deletion around the link is
            // read as no link at all, and rejecting it would have nothing to bring back.
            const uint32_t inside = offset - start;
            const uint32_t glyphs = field->GetGlyphLength();
            const uint32_t taken = std::min(length, glyphs > inside ? glyphs - inside : 0);
            trackDeletionInsideField(field, inside, taken, stamp, author, results);
            length -= taken;
            // What is left of it ends at the offset now: the next object is after it.
            after = field;
            continue;
        }
        uint32_t glyphs = object->GetGlyphLength();
        // A field's character or instruction holds none of the deleted text and stays where it
        // is: at the range's start it is the end of a field just before, which taken into the
        // deletion would leave that field open when read, running over the rest of the document.
        // Other objects of no glyphs there (markers, an empty run) go in, so that the deletion
        // stays one stretch, which later edits at its offset pass whole.
        auto* run = cast<DOCXRun>(object);
        if (glyphs == 0 && run && (run->IsFldChar() || run->IsInstrText())) {
            after = object;
            continue;
        }
        if (glyphs > length && run) {
            paragraph->SplitRun(run, length);
            glyphs = run->GetGlyphLength();
        }
        const int64_t index = list->indexOfObjectIdenticalTo(object);
        int32_t elementIndex = -1;
        XMLTag* holder = DOCXHelper::parentElementIn(paragraphElement, object->m_pXMLContainerTag, &elementIndex);
        if (index < 0 || !holder) return;
        Ref<DOCXParagraphObject> moved(object);
        list->removeObjectAtIndex(static_cast<uint32_t>(index));
        Ref<XMLTag> movedElement = detachElement(holder, object->m_pXMLContainerTag);
        DOCXRevision* deletion =
            DOCXModifier::CreateRevisionAtIndex(paragraph, true, list, static_cast<uint32_t>(index), holder,
                                                static_cast<uint32_t>(elementIndex), stamp, author);
        deletion->AddParagraphObject(moved.get());
        deletion->m_pXMLContainerTag->AddTag(movedElement, true);
        convertRunsOf(moved.get(), true);
        if (results) results->addObject(moved);
        length -= std::min(glyphs, length);
        // The new deletion takes no positions and lies at the offset: the next object is after it.
        after = deletion;
    }
}

// --- revision markup -------------------------------------------------------------------------------

void DOCXModifier::SetupDOCXRevision(DOCXRevision* revision, XMLTag* parentElement, uint32_t index,
                                     const Tsr_TrackChangeInfo* stamp, const String* author) {
    if (!revision || !parentElement) return;
    XMLTag* element =
        parentElement->CreateSubTagEx(String::literal(revision->m_bDelete ? u"w:del" : u"w:ins").get(), false, index);
    revision->m_pXMLContainerTag = element;
    revision->m_pParagraphObjects = MutableArray::create();
    setRevisionAttributes(element, stamp, author);
    revision->m_bSetupFromXML = true;
}

DOCXRevision* DOCXModifier::CreateRevisionAtIndex(DOCXBaseChildObject* parent, bool isDelete, MutableArray* list,
                                                  uint32_t index, XMLTag* parentElement, uint32_t elementIndex,
                                                  const Tsr_TrackChangeInfo* stamp, const String* author) {
    auto revision = make<DOCXRevision>(parent, isDelete);
    if (list) list->insertObject(revision, index);
    SetupDOCXRevision(revision.get(), parentElement, elementIndex, stamp, author);
    return revision.get();
}

void DOCXModifier::PutContentIntoDeleteRevision(DOCXRevision* insertion, uint32_t start, uint32_t length,
                                                const Tsr_TrackChangeInfo* stamp, const String* author,
                                                MutableArray* results) {
    if (!insertion) return;
    insertion->Setup();
    putRangeIntoRevisionsInside(insertion, insertion->m_pParagraphObjects.get(), start, length, true, stamp, author,
                                results);
}

}  // namespace tsr
