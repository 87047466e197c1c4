#pragma once
// Paragraph objects that group runs without tracking them: hyperlinks ("w:hyperlink") and simple
// fields ("fldSimple"). Their runs are their element's direct "w:r" children, made on first use;
// runs nested deeper (in a revision or smart tag inside the link) are not theirs. A tracked
// deletion or insertion inside one ("w:del", "w:ins", read or made there) is listed among the
// runs, where a deletion counts no glyph and an insertion its runs' glyphs.
#include <cstdint>

#include "engine/formats/docx/DOCXDocumentObject.h"

namespace tsr {

class DOCXRun;
class ObjectRef;

class DOCXFieldBase : public DOCXParagraphObject {
public:
    explicit DOCXFieldBase(DOCXBaseChildObject* parent = nullptr) : DOCXParagraphObject(parent) {}

    // Built from the element on first use.
    MutableArray* GetRuns();
    uint32_t GetRunCount();
    DOCXRun* GetRunAtIndex(uint32_t index);
    uint32_t GetGlyphLength() override;
    // Removes a run or revision of the list with its element; a field left with nothing leaves
    // its own parent the same way, as a deletion it held its text in leaves it. False when the
    // object is not in the list.
    bool DeleteParagraphObject(DOCXParagraphObject* object);
    // The glyph start of the run; all bits set when it is not one of the runs.
    uint32_t GetParagraphObjectOffset(const DOCXParagraphObject* run);
    // The first run that ends after the offset, with its start, also one inside an insertion;
    // runs of no glyphs are never the answer, and neither is anything at the field's end.
    DOCXRun* GetRunAtOffset(uint32_t offset, uint32_t* start);
    // The object's index among the runs, with the field in the holder, or in the list of a revision
    // among them, with that revision in the holder; -1 when absent.
    int32_t GetRunIndex(const DOCXParagraphObject* run, ObjectRef* holder);
    int32_t GetRevisionIndex(const DOCXParagraphObject* object, ObjectRef* holder);
    // One character per glyph of the runs, in order (DOCXRun::appendGlyphText), so the text is
    // as long as the field's glyph length.
    Ref<String> GetText();
    // A new run after the run with its text from the index on, always in a "w:t".
    Ref<DOCXRun> SplitRun(DOCXRun* run, uint32_t index);
    Ref<DOCXRun> SplitRunAtOffset(uint32_t offset);
    // Puts the text into the link at the glyph offset, into the run holding the glyph before (the
    // first run at offset 0), a new run when there is none; answers that run. Text put back into a
    // link's text goes there also at the link's ends, where typing goes beside the link.
    Ref<DOCXParagraphObject> InsertText(const String* text, uint32_t offset);
    // Removes the runs between two glyph offsets, splitting at both ends first, and the part of an
    // insertion the range reaches into; deleted text stays marked as deleted, as the model keeps
    // its hidden runs in a range it deletes.
    void DeleteContent(uint32_t offset, uint32_t length);
    // Whether a tracked deletion lies in the list.
    bool HoldsDeletion();
    // Whether a tracked deletion or insertion does.
    bool HoldsRevision();

    Ref<MutableArray> m_pRuns;
};

class DOCXHyperlink : public DOCXFieldBase {
public:
    explicit DOCXHyperlink(DOCXBaseChildObject* parent = nullptr) : DOCXFieldBase(parent) {}

    // The link's relationship is left in place when the link goes: an unused one does no harm.
    void DeleteMedia() override {}
    String* GetAnchor() const { return m_psAnchor.get(); }

    // The relationship ("r:id"), its target once the conversion resolved it, and the bookmark.
    Ref<String> m_psID;
    Ref<String> m_psURL;
    Ref<String> m_psAnchor;
};

class DOCXField : public DOCXFieldBase {
public:
    explicit DOCXField(DOCXBaseChildObject* parent = nullptr) : DOCXFieldBase(parent) {}

    String* GetInstructions() const { return m_psInstructions.get(); }

    // The "instr" attribute.
    Ref<String> m_psInstructions;
};

}  // namespace tsr
