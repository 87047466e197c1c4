/*
 * Undoes and redoes the setting of paragraph, text and named styles over a range, on top of a
 * shared base that holds the range and the saved styles. Undo puts the saved styles back into the
 * model first and only then brings the package paragraphs or their style names in line, because
 * that second step depends on the restored model. Redo runs the original edit again over the same
 * range with the style the record kept. Both return false when the base finds no content to work
 * on.
 */
#include "engine/richtext/undo/DocSetParagraphStyleUndoAction.h"

#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/NamedStyle.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/TextRun.h"

namespace tsr {

namespace {

// A copy the record owns: no longer tied to the node or document the style came from.
template <class Style>
Ref<Style> styleCopyForUndo(const Style* style) {
    // Null is passed through: the run named style record below hands its base no style at all.
    if (!style) return nullptr;
    Ref<Style> copy = cast<Style>(style->copy());
    if (copy) copy->SetOwner_(nullptr);
    return copy;
}

}  // namespace

// The style is copied, so later changes to the caller's object do not alter what redo applies.
DocSetParagraphStyleUndoAction::DocSetParagraphStyleUndoAction(Document1* document, DocumentPosition* start,
                                                               DocumentPosition* end, const ParagraphStyle1* style)
    : DocStyleRangeUndoAction(document, u"Set Paragraph Style", start, end), m_pStyle(styleCopyForUndo(style)) {}

DocSetParagraphStyleUndoAction::~DocSetParagraphStyleUndoAction() = default;

// The model goes first: writing its styles back also writes resolved values into the package, and
// the saved package elements then replace those. In the other order the resolved values would
// remain.
bool DocSetParagraphStyleUndoAction::DoApplyUndo(DocUndoCookie* cookie) {
    if (!contentForStyleUndo()) return false;
    restoreParagraphStyles();
    restorePackageParagraphs();
    selectStyleRange(cookie);
    return true;
}

bool DocSetParagraphStyleUndoAction::DoApplyRedo(DocUndoCookie* cookie) {
    DocumentContent* content = contentForStyleUndo();
    if (!content) return false;
    // The document may have changed structure since the positions were last resolved, so both are
    // looked up afresh.
    m_pStart->ClearCache();
    m_pEnd->ClearCache();
    content->DoSetParagraphStyle(m_pStart.get(), m_pEnd.get(), m_pStyle.get(), false);
    selectStyleRange(cookie);
    return true;
}

DocSetTextStyleUndoAction::DocSetTextStyleUndoAction(Document1* document, DocumentPosition* start,
                                                     DocumentPosition* end, const CharacterStyle* style)
    : DocStyleRangeUndoAction(document, u"Set Text Style", start, end), m_pStyle(styleCopyForUndo(style)) {}

DocSetTextStyleUndoAction::~DocSetTextStyleUndoAction() = default;

// Same order as for paragraph styles: model, package, then selection.
bool DocSetTextStyleUndoAction::DoApplyUndo(DocUndoCookie* cookie) {
    if (!contentForStyleUndo()) return false;
    restoreCharacterStyles(false);
    restorePackageParagraphs();
    selectStyleRange(cookie);
    return true;
}

bool DocSetTextStyleUndoAction::DoApplyRedo(DocUndoCookie* cookie) {
    DocumentContent* content = contentForStyleUndo();
    if (!content) return false;
    content->DoSetTextStyle(m_pStart.get(), m_pEnd.get(), m_pStyle.get(), false);
    selectStyleRange(cookie);
    return true;
}

// Unlike the copied styles above, the named style itself is kept, so redo links the range to the
// same style object.
DocSetNamedStyleUndoAction::DocSetNamedStyleUndoAction(Document1* document, DocumentPosition* start,
                                                       DocumentPosition* end, NamedStyle* namedStyle)
    : DocStyleRangeUndoAction(document, u"Set Named Style", start, end), m_pNamedStyle(namedStyle) {}

DocSetNamedStyleUndoAction::~DocSetNamedStyleUndoAction() = default;

void DocSetNamedStyleUndoAction::DoSetup() {
    // The edit links the paragraphs and every run of them: both kinds of style are kept.
    snapshotParagraphStyles();
    snapshotCharacterStyles(true);
}

bool DocSetNamedStyleUndoAction::DoApplyUndo(DocUndoCookie* cookie) {
    DocumentContent* content = contentForStyleUndo();
    if (!content) return false;
    // Takes the same flag as the snapshot in DoSetup, so what is restored corresponds to what was
    // kept. Both restores must come before the loop below, which reads each paragraph's named
    // style from the model.
    restoreCharacterStyles(true);
    restoreParagraphStyles();
    // The kept file's paragraphs name the styles they are back in, each its own.
    Paragraph1* first = nullptr;
    Paragraph1* last = nullptr;
    content->GetParagraphsOfRange(m_pStart.get(), m_pEnd.get(), &first, &last);
    for (Paragraph1* paragraph = first; paragraph; paragraph = paragraph->GetNextParagraph()) {
        ParagraphStyle1* style = paragraph->GetParagraphStyle();
        Ref<DocumentPosition> at = paragraph->newStartPosition();
        // An empty range at the paragraph's start addresses that paragraph alone, so neighbours
        // can return to different named styles. A paragraph without a style, or whose style has no
        // named style, passes null.
        content->ApplyLowLevelNamedStyle(style ? style->GetNamedStyle() : nullptr, at.get(), at.get());
        if (paragraph == last) break;
    }
    selectStyleRange(cookie);
    return true;
}

bool DocSetNamedStyleUndoAction::DoApplyRedo(DocUndoCookie* cookie) {
    DocumentContent* content = contentForStyleUndo();
    if (!content) return false;
    content->DoSetNamedStyle(m_pStart.get(), m_pEnd.get(), m_pNamedStyle.get());
    content->SetDirty(true, false);
    selectStyleRange(cookie);
    return true;
}

// The base gets a null style because its own redo is overridden here; its undo is still used to
// restore the runs.
DocSetRunNamedStyleUndoAction::DocSetRunNamedStyleUndoAction(Document1* document, DocumentPosition* start,
                                                             DocumentPosition* end, NamedStyle* characterStyle)
    : DocSetTextStyleUndoAction(document, start, end, nullptr), m_pCharacterStyle(characterStyle) {}

DocSetRunNamedStyleUndoAction::~DocSetRunNamedStyleUndoAction() = default;

// The base undo first gives the runs their former styles; the loop then reads the named style of
// each run and applies it again at the low level. Its success also means that content was found,
// which is why content is not tested again.
bool DocSetRunNamedStyleUndoAction::DoApplyUndo(DocUndoCookie* cookie) {
    if (!DocSetTextStyleUndoAction::DoApplyUndo(cookie)) return false;
    DocumentContent* content = contentForStyleUndo();
    BaseChildObject1* story = storyForStyleUndo();
    const uint32_t a = m_pStart->GetGlyphOffset(), b = m_pEnd->GetGlyphOffset();
    Paragraph1* first = nullptr;
    Paragraph1* last = nullptr;
    content->GetParagraphsOfRange(m_pStart.get(), m_pEnd.get(), &first, &last);
    for (Paragraph1* paragraph = first; paragraph; paragraph = paragraph->GetNextParagraph()) {
        for (uint32_t i = 0; i < paragraph->GetObjectCount(); ++i) {
            auto* run = cast<TextRun>(paragraph->GetObject(i));
            // Objects that are not text runs get an empty span and are skipped. The range is half
            // open: for 10 to 20, a run covering 5 to 10 or 20 to 25 is left out.
            const uint32_t from = run ? run->GetGlyphOffset() : 0, to = from + (run ? run->GetGlyphLength() : 0);
            if (!run || to <= a || from >= b) continue;
            CharacterStyle* own = run->GetStyle();
            NamedStyle* named = own ? own->GetNamedStyle() : nullptr;
            // Only a character style counts as a run's named style here; a link to another kind is
            // passed on as null.
            if (named && named->m_eKind != NamedStyle::kCharacterKind) named = nullptr;
            // Clips the run to the range: with a range of 10 to 20, a run covering 5 to 12 is
            // handled from 10 to 12, and one covering 15 to 30 from 15 to 20. Text outside the
            // edited range is not touched.
            Ref<DocumentPosition> at = story->newOffsetPosition(from > a ? from : a);
            Ref<DocumentPosition> until = story->newOffsetPosition(to < b ? to : b);
            content->ApplyLowLevelRunNamedStyle(named, at.get(), until.get());
        }
        if (paragraph == last) break;
    }
    return true;
}

// Replaces the base redo, which would apply the null text style given to it in the constructor.
bool DocSetRunNamedStyleUndoAction::DoApplyRedo(DocUndoCookie* cookie) {
    DocumentContent* content = contentForStyleUndo();
    if (!content) return false;
    content->DoSetRunNamedStyle(m_pStart.get(), m_pEnd.get(), m_pCharacterStyle.get());
    selectStyleRange(cookie);
    return true;
}

}  // namespace tsr
