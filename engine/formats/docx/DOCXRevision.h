#pragma once
// A tracked insertion ("w:ins") or deletion ("w:del") in a paragraph: the runs and nested
// revisions it holds, read from its element once by Setup. Positions inside a revision count its
// children's glyphs, so a nested deletion takes none; the revision's own glyph length is its
// children's for an insertion and 0 for a deletion, whose content only its length counts.
#include <cstdint>

#include "engine/formats/docx/DOCXDocumentObject.h"

namespace tsr {

class DOCXRun;
class ObjectRef;

class DOCXRevision : public DOCXParagraphObject {
public:
    explicit DOCXRevision(DOCXBaseChildObject* parent = nullptr, bool isDelete = false);

    // Makes a run of each "w:r" child and a revision of each "w:ins" and "w:del" (set up in turn),
    // once; other children stay in the element and count nothing.
    void Setup();
    // The element's "w:author", decoded; none when missing.
    Ref<String> GetAuthor() const;
    // Lists the object at the end and makes this revision its parent.
    void AddParagraphObject(DOCXParagraphObject* object);
    // Removes a direct child with its element, after letting it delete its media; a revision left
    // empty then leaves its own parent the same way. False when the object is not a child.
    bool DeleteParagraphObject(DOCXParagraphObject* object);
    // Removes the children between two glyph offsets, splitting runs at both ends first; the
    // removed children go to removed when it is given. Media are not deleted and an emptied
    // revision stays: the caller decides.
    void DeleteContent(uint32_t offset, uint32_t length, MutableArray* removed);

    uint32_t GetGlyphLength() override;
    uint32_t GetLength() override;
    // The glyph start of a child, or of an object inside a nested revision or field; all bits set
    // when it is not inside.
    uint32_t GetParagraphObjectOffset(const DOCXParagraphObject* object);
    // The index in the list that directly holds the run (this one's, a nested revision's or
    // field's), with that list's owner in the holder; -1 when it is not inside.
    int32_t GetRunIndex(const DOCXRun* run, ObjectRef* holder);
    // The same for a revision.
    int32_t GetRevisionIndex(const DOCXRevision* revision, ObjectRef* holder);
    // Runs counted through fields and insertions; the runs of deletions are not counted.
    uint32_t GetRunCount();
    DOCXRun* GetRunAtIndex(uint32_t index);
    // The first child that starts at the offset or ends after it, with its start; with after, the
    // next such child after that one. Zero-length children at an offset come first.
    DOCXParagraphObject* GetParagraphObjectAtOffset(uint32_t offset, uint32_t* start);
    DOCXParagraphObject* GetParagraphObjectAtOffsetEx(uint32_t offset, uint32_t* start, DOCXParagraphObject* after);
    // The run at the offset, through fields and insertions; deletions and zero-length children
    // are stepped over.
    DOCXRun* GetRunAtOffset(uint32_t offset, uint32_t* start);
    DOCXRun* GetRunAtOffsetEx(uint32_t offset, uint32_t* start, DOCXParagraphObject* after);
    // A new run after the run with its text from the index on (clamped to the text), in the list
    // that holds the run; its text element is named like the run's.
    Ref<DOCXRun> SplitRun(DOCXRun* run, uint32_t index);
    // The run that starts at the offset, splitting the run the offset falls inside.
    Ref<DOCXRun> SplitRunAtOffset(uint32_t offset);

    bool m_bDelete;
    // The children in document order: runs and nested revisions.
    Ref<MutableArray> m_pParagraphObjects;
    bool m_bSetupFromXML = false;
};

}  // namespace tsr
