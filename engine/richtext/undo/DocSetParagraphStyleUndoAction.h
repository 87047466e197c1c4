#pragma once
// Undo of the formatting edits over a range. Each is set up before its edit: the paragraph-style
// record keeps the paragraphs' own styles, the text-style record the runs' (taken after the runs
// were cut at both ends, one placeholder a run), the named-style record both, over the whole
// paragraphs; undo gives them back, redo applies the kept style again.
#include "engine/richtext/undo/DocStyleRangeUndoAction.h"

namespace tsr {

class CharacterStyle;
class NamedStyle;
class ParagraphStyle1;

class DocSetParagraphStyleUndoAction : public DocStyleRangeUndoAction {
public:
    // Keeps a copy of the style.
    DocSetParagraphStyleUndoAction(Document1* document, DocumentPosition* start, DocumentPosition* end,
                                   const ParagraphStyle1* style);
    ~DocSetParagraphStyleUndoAction() override;

    void DoSetup() override {
        snapshotParagraphStyles();
        snapshotPackageParagraphs();
    }
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;

private:
    Ref<ParagraphStyle1> m_pStyle;
};

class DocSetTextStyleUndoAction : public DocStyleRangeUndoAction {
public:
    // Keeps a copy of the style, none when none is applied.
    DocSetTextStyleUndoAction(Document1* document, DocumentPosition* start, DocumentPosition* end,
                              const CharacterStyle* style);
    ~DocSetTextStyleUndoAction() override;

    void DoSetup() override {
        snapshotCharacterStyles(false);
        snapshotPackageParagraphs();
    }
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;

private:
    Ref<CharacterStyle> m_pStyle;
};

class DocSetNamedStyleUndoAction : public DocStyleRangeUndoAction {
public:
    // Keeps the named style itself: the document's style sheet holds it, and redo has to link the
    // paragraphs to that one, not to a copy that no later change of the sheet reaches.
    DocSetNamedStyleUndoAction(Document1* document, DocumentPosition* start, DocumentPosition* end,
                               NamedStyle* namedStyle);
    ~DocSetNamedStyleUndoAction() override;

    void DoSetup() override;
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;

private:
    Ref<NamedStyle> m_pNamedStyle;
};

// The runs of a range put in a character style, or in none: undo gives the runs and the package
// paragraphs back as the text-style record does, then names in the kept file each run's own
// character style again, which a package paragraph that could not be given back still lacks.
class DocSetRunNamedStyleUndoAction : public DocSetTextStyleUndoAction {
public:
    // Keeps the named style itself, as DocSetNamedStyleUndoAction does.
    DocSetRunNamedStyleUndoAction(Document1* document, DocumentPosition* start, DocumentPosition* end,
                                  NamedStyle* characterStyle);
    ~DocSetRunNamedStyleUndoAction() override;

    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;

private:
    Ref<NamedStyle> m_pCharacterStyle;
};

}  // namespace tsr
