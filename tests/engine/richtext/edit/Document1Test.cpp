#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocData.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentInfo_.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/DocumentUIInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphObject.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/TextRun.h"
#include "tests/support/richtext/RecordingDOCDocument.h"
#include "tests/support/richtext/TreeDump.h"

namespace tsr {
namespace {

// A record that does nothing but be there.
class EditProtocolRecord : public DocUndoAction {
public:
    explicit EditProtocolRecord(Document1* document) : DocUndoAction(document, u"Probe") {}
    bool DoApplyUndo(DocUndoCookie*) override { return true; }
    bool DoApplyRedo(DocUndoCookie*) override { return true; }
};

// The protocol around an edit: a failed check changes nothing and opens no group; a change that
// throws leaves the flag as it was and the group closed, with what it registered one step.
TEST(Document1, TheEditProtocolPutsBackWhatItFoundHoweverTheEditEnds) {
    struct Case {
        const char* name;
        bool checkPasses;
        bool changeThrows;
        const char16_t* groupKey;
        bool internalCallsBefore;
        bool changeRuns;
        uint32_t recordsAfter;
    };
    const Case cases[] = {
        {"a failed check", false, false, u"Insert Text", false, false, 0},
        {"a failed check inside another edit", false, false, nullptr, true, false, 0},
        {"an edit in a group", true, false, u"Insert Text", false, true, 2},
        {"an edit without a group", true, false, nullptr, false, true, 1},
        {"a change that throws", true, true, u"Insert Text", false, true, 2},
        {"a change that throws inside another edit", true, true, nullptr, true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto document = make<Document1>();
        OfficeUndoManager* undo = document->GetUndoManager();
        document->SetInternalCallsAllowed(c.internalCallsBefore);
        bool changeRan = false, internalCallsInChange = false, answered = false;
        auto run = [&] {
            answered = document->RunEditProtocol(
                [&] { return c.checkPasses; }, c.groupKey,
                [&] { return Ref<UndoAction>(make<EditProtocolRecord>(document.get())); },
                [&] {
                    changeRan = true;
                    internalCallsInChange = document->InternalCallsAllowed();
                    // An edit whose operation registers a record of its own, as deletions do.
                    if (c.groupKey) document->RegisterUndoAction_(make<EditProtocolRecord>(document.get()).get());
                    if (c.changeThrows) throw std::runtime_error("edit failed");
                });
        };
        if (c.changeThrows) {
            EXPECT_THROW(run(), std::runtime_error);
        } else {
            run();
            EXPECT_EQ(answered, c.checkPasses);
        }
        EXPECT_EQ(changeRan, c.changeRuns);
        if (c.changeRuns) {
            EXPECT_TRUE(internalCallsInChange);
        }
        EXPECT_EQ(document->InternalCallsAllowed(), c.internalCallsBefore);
        EXPECT_EQ(undo->GetTetherCount(), 0u);
        EXPECT_EQ(undo->GetUndoList()->count(), c.recordsAfter);
        EXPECT_EQ(undo->GetUndoActionCount(), c.recordsAfter ? 1u : 0u);
        if (c.recordsAfter == 2 && !c.changeThrows) {
            auto* last = static_cast<UndoAction*>(undo->GetUndoList()->lastObject());
            EXPECT_EQ(last->GetDescription()->u16(), u"Insert Text");
        }
    }
}

// With recording off the edit still runs, and creates no record at all.
TEST(Document1, TheEditProtocolMakesNoRecordWhileRecordingIsOff) {
    auto document = make<Document1>();
    document->GetUndoManager()->SetEnabled(false);
    bool made = false, changed = false;
    document->RunEditProtocol([] { return true; }, u"Insert Text",
                              [&] {
                                  made = true;
                                  return Ref<UndoAction>();
                              },
                              [&] { changed = true; });
    EXPECT_FALSE(made);
    EXPECT_TRUE(changed);
    EXPECT_EQ(document->GetUndoManager()->GetTetherCount(), 0u);
}

// A watcher that keeps what it heard.
class RecordingWatcher : public DocumentWatcher {
public:
    struct Heard {
        BaseChildObject1* story;
        uint32_t offset, inserted, removed;
        bool operator==(const Heard&) const = default;
    };
    void DocumentChanged(Document1* document, const DocumentChange& change) override {
        // Heard only once the model is whole again: no edit frame is open around the notice.
        EXPECT_EQ(document->GetUndoManager()->GetTetherCount(), tethersOutside);
        heard.push_back({change.story, change.offset, change.inserted, change.removed});
    }
    uint32_t tethersOutside = 0;
    std::vector<Heard> heard;
};

void PrintTo(const RecordingWatcher::Heard& h, std::ostream* os) {
    *os << "{offset " << h.offset << ", inserted " << h.inserted << ", removed " << h.removed << "}";
}

// Every edit is heard once, after it ran, with the stretch it changed: what an entry point knows
// (typing, deleting, replacing, formatting, pasting) exactly, the rest as the whole main text;
// an edit made of edits (a paste, an undo step) once; a refused edit and a removed watcher never.
TEST(Document1, WatchersHearEachEditOnceWithTheStretchItChanged) {
    struct Case {
        const char* name;
        std::function<void(Document1*)> edit;
        // Offsets in "One two\rthree\r" (14 glyphs).
        std::vector<RecordingWatcher::Heard> heard;
    };
    const auto at = [](Document1* d, uint32_t offset) { return d->newOffsetPosition(offset); };
    const auto text = [](const char16_t* t) { return String::create(std::u16string(t)); };
    // Each case's own main text is filled in when it runs.
    BaseChildObject1* const body = nullptr;
    const Case cases[] = {
        {"typing", [&](Document1* d) { d->InsertText(at(d, 4).get(), text(u"big ").get()); }, {{body, 4, 4, 0}}},
        {"a paragraph mark",
         [&](Document1* d) { d->InsertText(at(d, 3).get(), text(u"\r").get()); },
         {{body, 3, 1, 0}}},
        {"deleting", [&](Document1* d) { d->DeleteContent(at(d, 2).get(), at(d, 9).get()); }, {{body, 2, 0, 7}}},
        {"replacing",
         [&](Document1* d) { d->ReplaceContent(at(d, 0).get(), at(d, 3).get(), text(u"Eleven").get()); },
         {{body, 0, 6, 3}}},
        {"bold",
         [&](Document1* d) {
             auto bold = make<CharacterStyle>();
             bold->SetBold(true);
             d->SetTextStyle(at(d, 4).get(), at(d, 7).get(), bold.get());
         },
         {{body, 4, 3, 3}}},
        {"a paste of a word",
         [&](Document1* d) {
             Ref<DocData> data = d->CopyData(at(d, 0).get(), at(d, 4).get());
             ASSERT_TRUE(data);
             EXPECT_EQ(d->PasteData(at(d, 8).get(), data.get()), 4u);
         },
         {{body, 8, 4, 0}}},
        {"a page break, whose stretch the entry point does not name",
         [&](Document1* d) { d->AddPageBreak(at(d, 3).get()); },
         {{body, 0, 15, 14}}},
        {"accepting every change", [&](Document1* d) { d->AcceptAllChanges(); }, {{body, 0, 14, 14}}},
        {"an empty text, refused", [&](Document1* d) { d->InsertText(at(d, 2).get(), text(u"").get()); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto document = make<Document1>();
        Section1* section = document->GetDocumentContent()->NewSection(0);
        section->NewParagraph(0xFFFFFFFFu)->NewTextRun(0)->SetText(String::literal(u"One two").get());
        section->NewParagraph(0xFFFFFFFFu)->NewTextRun(0)->SetText(String::literal(u"three").get());
        document->GetDocumentContent()->ClearCache();
        ASSERT_EQ(document->GetGlyphLength(), 14u);
        RecordingWatcher watcher, removed;
        document->AddWatcher(&watcher);
        document->AddWatcher(&watcher);
        document->AddWatcher(&removed);
        document->RemoveWatcher(&removed);
        c.edit(document.get());
        std::vector<RecordingWatcher::Heard> expected = c.heard;
        for (RecordingWatcher::Heard& each : expected) each.story = document->GetDocumentContent();
        EXPECT_EQ(watcher.heard, expected);
        EXPECT_TRUE(removed.heard.empty());
        document->RemoveWatcher(&watcher);
    }
}

// Undo and redo replay records outside the entry points: each record replayed is heard, over the
// whole main text, and an undo of typing hears the text as it is after the undo.
TEST(Document1, WatchersHearUndoAndRedo) {
    auto document = make<Document1>();
    document->GetDocumentContent()
        ->NewSection(0)
        ->NewParagraph(0xFFFFFFFFu)
        ->NewTextRun(0)
        ->SetText(String::literal(u"abc").get());
    document->GetDocumentContent()->ClearCache();
    document->InsertText(document->newOffsetPosition(1).get(), String::literal(u"XY").get());
    ASSERT_EQ(document->GetGlyphLength(), 6u);
    RecordingWatcher watcher;
    document->AddWatcher(&watcher);
    ASSERT_TRUE(document->GetUndoManager()->Undo(nullptr));
    ASSERT_FALSE(watcher.heard.empty());
    for (const RecordingWatcher::Heard& each : watcher.heard) {
        EXPECT_EQ(each.story, document->GetDocumentContent());
        EXPECT_EQ(each.offset, 0u);
    }
    EXPECT_EQ(watcher.heard.front().removed, 6u);
    EXPECT_EQ(watcher.heard.back().inserted, 4u);
    watcher.heard.clear();
    ASSERT_TRUE(document->GetUndoManager()->Redo(nullptr));
    ASSERT_FALSE(watcher.heard.empty());
    EXPECT_EQ(watcher.heard.back().inserted, 6u);
    document->RemoveWatcher(&watcher);
}

// Names that differ only in case are one author, kept as first added; indices past the list and
// "no author" answer none; a revision stamped with tracking on and no author gets an empty name.
TEST(Document1, AuthorsAreOneWhateverTheirCase) {
    auto document = make<Document1>();
    EXPECT_EQ(document->GetOrAddAuthor(String::literal(u"Ada Lovelace").get()), 0u);
    EXPECT_EQ(document->GetOrAddAuthor(String::literal(u"Grace").get()), 1u);
    EXPECT_EQ(document->GetOrAddAuthor(String::literal(u"ADA LOVELACE").get()), 0u);
    EXPECT_EQ(document->GetOrAddAuthor(String::literal(u"ada lovelace").get()), 0u);
    EXPECT_EQ(document->GetAuthorCount(), 2u);
    EXPECT_EQ(document->GetAuthor(0)->u16(), u"Ada Lovelace");
    document->SetAuthor(String::literal(u"grace").get());
    EXPECT_EQ(document->GetCurrentAuthorIndex(), 1u);
    EXPECT_EQ(document->GetAuthorCount(), 2u);
    EXPECT_EQ(document->AddAuthor(nullptr), 2u);  // a missing name is kept as a slot

    for (uint32_t index : {2u, 3u, 1000u, Document1::kNoAuthor})
        EXPECT_EQ(document->GetAuthor(index), nullptr) << index;

    struct Case {
        const char* name;
        bool tracking;
        uint32_t author;
        const char16_t* expected;  // none: no name
    };
    const Case cases[] = {
        {"tracking, an author", true, 1, u"Grace"},
        {"tracking, no author", true, Document1::kNoAuthor, u""},
        {"not tracking, an author", false, 0, u"Ada Lovelace"},
        {"not tracking, no author", false, Document1::kNoAuthor, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        document->m_bTrackChanges = c.tracking;
        document->m_uiAuthor = c.author;
        Ref<String> author = document->GetAuthorForRevision();
        if (!c.expected) {
            EXPECT_EQ(author, nullptr);
        } else {
            ASSERT_NE(author, nullptr);
            EXPECT_EQ(author->u16(), c.expected);
        }
    }
}

// A DOCX paragraph whose length differs from the model's, so that answers show which was read.
class SectionMarkDOCXParagraph : public DOCXParagraph {
public:
    uint32_t GetGlyphLength() override { return 7; }
};

// Two sections: "a", deleted "old" and "b" in a paragraph and a table cell "c" in the first,
// whose break is a glyph of its own outside every paragraph, "z" in the second:
//   glyph  0 a, 1 b, 2 mark, 3 c, 4 cell mark, 5 row mark, 6 mark, 7 section break, 8 z, 9 mark
// The DOC text has the three deleted characters after "a".
struct TwoSectionDocument {
    Ref<Document1> document = make<Document1>();
    Section1* first = document->GetDocumentContent()->NewSection(0);
    Section1* second = document->GetDocumentContent()->NewSection(0xFFFFFFFFu);
    Paragraph1* ab = first->NewParagraph(0);
    Paragraph1* z = second->NewParagraph(0);
    Ref<DOCXParagraph> abParagraph = make<DOCXParagraph>();

    TwoSectionDocument() {
        ab->NewTextRun(0xFFFFFFFFu)->SetText(String::literal(u"a").get());
        ab->NewHiddenTextRun(0xFFFFFFFFu)->SetText(String::literal(u"old").get());
        ab->NewTextRun(0xFFFFFFFFu)->SetText(String::literal(u"b").get());
        Table1* table = first->NewTable(0xFFFFFFFFu);
        cast<Paragraph1>(table->NewRow(0)->NewCell(0)->GetObject(0))
            ->NewTextRun(0)
            ->SetText(String::literal(u"c").get());
        first->NewParagraph(0xFFFFFFFFu);
        z->NewTextRun(0)->SetText(String::literal(u"z").get());
        ab->m_pDOCXDocumentObject_ = abParagraph;
        document->GetDocumentContent()->ClearCache();
    }
};

TEST(Document1, TheSectionAtAnOffsetEndsBeforeTheTotalLength) {
    TwoSectionDocument t;
    ASSERT_EQ(t.document->GetGlyphLength(), 10u);
    const struct {
        uint32_t offset;
        Section1* expected;
    } cases[] = {{0, t.first}, {7, t.first}, {8, t.second}, {9, t.second}, {10, nullptr}, {1000, nullptr}};
    for (const auto& c : cases) EXPECT_EQ(t.document->GetSectionAtOffset(c.offset), c.expected) << c.offset;

    auto empty = make<Document1>();
    EXPECT_EQ(empty->GetSectionAtOffset(0), nullptr);
    EXPECT_EQ(empty->GetDocumentContent()->objects, nullptr);  // asking made no section
}

// A paragraph's glyph is counted in its DOCX paragraph; a section's last glyph, the break outside
// every paragraph, is the end of the DOCX paragraph that carries the section's properties; any
// other glyph outside a paragraph has no DOCX offset and leaves the holder alone.
TEST(Document1, DOCXOffsetsOfParagraphGlyphsAndOfASectionsLastGlyph) {
    TwoSectionDocument t;
    auto sectionParagraph = make<SectionMarkDOCXParagraph>();
    auto untouched = make<DOCXParagraph>();
    const struct {
        const char* name;
        uint32_t offset;
        bool sectionHasDOCXParagraph;
        int32_t expected;
        Object* holder;
    } cases[] = {
        {"inside a paragraph", 1, true, 1, t.abParagraph.get()},
        {"a paragraph's mark", 2, true, 2, t.abParagraph.get()},
        {"the section's last glyph", 7, true, 7, sectionParagraph.get()},
        {"the section's last glyph, no DOCX paragraph", 7, false, -1, untouched.get()},
        {"the end of the document", 10, true, -1, untouched.get()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t.first->SetDOCXParagraph(c.sectionHasDOCXParagraph ? sectionParagraph.get() : nullptr);
        auto holder = make<ObjectRef>(Ref<Object>(untouched.get()));
        EXPECT_EQ(t.document->ConvertGlyphOffsetToDOCXOffset(c.offset, holder.get()), c.expected);
        EXPECT_EQ(holder->Dereference().get(), c.holder);
    }
}

// DOC positions: through the run at the glyph (the first visible one when zero-length objects are
// skipped), a paragraph's or section's last glyph is its mark, the end of the text its DOC end.
TEST(Document1, DOCOffsetsOfGlyphs) {
    TwoSectionDocument t;
    ASSERT_EQ(t.document->GetDocumentContent()->GetDOCLength(), 13u);
    const struct {
        const char* name;
        uint32_t offset;
        bool skipZeroLength;
        uint32_t expected;
    } cases[] = {
        {"the first glyph", 0, true, 0},       {"after the deleted text", 1, true, 4},
        {"the paragraph mark", 2, true, 5},    {"in the cell", 3, true, 6},
        {"the section break", 7, true, 10},    {"the last paragraph mark", 9, true, 12},
        {"the end of the text", 10, true, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(t.document->ConvertGlyphOffsetToDOCOffset(c.offset, nullptr, c.skipZeroLength), c.expected);
    }
    EXPECT_EQ(t.document->ConvertDOCOffsetToGlyphOffset(4), 1u);
}

// A copy dumps as the document, with authors and review objects; the kept DOC document is shared
// only when asked, and the DOCX document, drawing object and DOC start never travel.
TEST(Document1, ACopySharesTheKeptDOCDocumentOnlyWhenAsked) {
    TwoSectionDocument t;
    t.document->GetDocumentContent()->GetOrCreateDefaultCharacterStyle()->SetBold_(true);
    t.document->AddAuthor(String::literal(u"Ada").get());
    t.document->m_pReviewObjects->addObject(make<Object>());
    t.document->m_pDOCDocument = make<tsr::testing::RecordingDOCDocument>(u"a\r");
    t.document->m_pDocumentInfo = make<DocumentInfo_>();
    t.document->m_cpDocumentDOCOffset = 0;
    const std::string dump = tsr::testing::richtext::dumpTree(t.document->GetDocumentContent());

    for (bool lowLevel : {false, true}) {
        SCOPED_TRACE(lowLevel ? "with the kept objects" : "without");
        CopyParams params = CopyParams::init();
        params.m_bCopyLowLevelObjects = lowLevel;
        Ref<Document1> copied = t.document->copy(&params);
        EXPECT_EQ(tsr::testing::richtext::dumpTree(copied->GetDocumentContent()), dump);
        EXPECT_EQ(copied->m_pDOCDocument.get(), lowLevel ? t.document->m_pDOCDocument.get() : nullptr);
        EXPECT_EQ(copied->m_pDocumentInfo, nullptr);
        EXPECT_EQ(copied->GetDOCXDocument(), nullptr);
        EXPECT_FALSE(copied->InternalCallsAllowed());
        ASSERT_EQ(copied->GetAuthorCount(), 1u);
        EXPECT_EQ(copied->GetAuthor(0)->u16(), u"Ada");
        EXPECT_EQ(copied->m_pReviewObjects->count(), 1u);
    }
    EXPECT_EQ(t.document->copy(nullptr)->m_pDOCDocument, nullptr);
}

// A record that, when it goes, notes whether the content its edit was made on still stood.
class ContentWatchingRecord : public DocUndoAction {
public:
    ContentWatchingRecord(Document1* document, bool* contentStood)
        : DocUndoAction(document, u"Probe"), m_pContent(document->GetDocumentContent()), m_contentStood(contentStood) {}
    ~ContentWatchingRecord() override { *m_contentStood = m_pContent.get() != nullptr; }
    bool DoApplyUndo(DocUndoCookie*) override { return true; }
    bool DoApplyRedo(DocUndoCookie*) override { return true; }

private:
    WeakRef<DocumentContent> m_pContent;
    bool* m_contentStood;
};

TEST(Document1, RecordsGoBeforeTheTreeTheyReferTo) {
    bool undoneStood = false, registeredStood = false;
    {
        auto document = make<Document1>();
        document->RegisterUndoAction_(make<ContentWatchingRecord>(document.get(), &undoneStood).get());
        document->GetUndoManager()->Undo(nullptr);
        document->RegisterUndoAction_(make<ContentWatchingRecord>(document.get(), &registeredStood).get());
        // Registering emptied the redo list: the first record is already gone.
        EXPECT_TRUE(undoneStood);
        undoneStood = false;
        document->GetUndoManager()->Undo(nullptr);
        document->RegisterUndoAction_(make<ContentWatchingRecord>(document.get(), &undoneStood).get());
        document->GetUndoManager()->Undo(nullptr);
    }
    EXPECT_TRUE(undoneStood);
    EXPECT_TRUE(registeredStood);
}

// Progress of a load or save: each step goes through Progress, which a subclass shows.
class ShownProgressInfo : public DocumentUIInfo {
public:
    void Progress(int32_t progress) override {
        shown.push_back(progress);
        DocumentUIInfo::Progress(progress);
    }
    std::vector<int32_t> shown;
};

TEST(DocumentUIInfo, StepsAreReportedThroughProgress) {
    auto info = make<ShownProgressInfo>();
    EXPECT_EQ(info->m_iProgressExtent, 0);
    EXPECT_EQ(info->m_psPassword, nullptr);
    info->SetExtent(3);
    info->StepProgress();
    info->StepProgress();
    info->Progress(10);
    info->StepProgress();
    EXPECT_EQ(info->shown, (std::vector<int32_t>{1, 2, 10, 11}));
    EXPECT_EQ(info->m_iProgressExtent, 3);
}

}  // namespace
}  // namespace tsr
