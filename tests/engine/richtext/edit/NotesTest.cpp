#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CommentX.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Note1.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "tests/support/richtext/RecordingDOCDocument.h"
#include "tests/support/richtext/TreeBuilders.h"
#include "tests/support/richtext/TreeDump.h"

namespace tsr {
namespace {

namespace rt = tsr::testing::richtext;

struct NotesFixture {
    Ref<Document1> document = make<Document1>();
    Ref<tsr::testing::RecordingDOCDocument> doc = make<tsr::testing::RecordingDOCDocument>(u"abcdef\r");

    NotesFixture() {
        Paragraph1* paragraph = content()->NewSection(0)->NewParagraph(0);
        rt::appendTextRun(paragraph, u"abcdef");
        document->m_pDOCDocument = doc;
        content()->ClearCache();
    }
    DocumentContent* content() const { return document->GetDocumentContent(); }
    OfficeUndoManager* undo() const { return document->GetUndoManager(); }
    FootEndNote* add(bool endnote, uint32_t at, const char16_t* text) {
        Ref<DocumentPosition> position = content()->newOffsetPosition(at);
        FootEndNote* note =
            endnote ? document->AddEndnote(position.get(), String::create(std::u16string_view(text)).get())
                    : document->AddFootnote(position.get(), String::create(std::u16string_view(text)).get());
        if (note) {
            EXPECT_EQ(position->GetGlyphOffset(), at + 1);
        }
        return note;
    }
    // (index, note index) of every registered note, in registry order, with its kind.
    std::string numbering() const {
        std::string out;
        for (const Ref<Object>& entry : content()->m_pFootEndNotes->objects()) {
            auto* note = static_cast<FootEndNote*>(entry.get());
            out += std::string(out.empty() ? "" : " ") + (note->m_bEndnote ? "E" : "F") +
                   std::to_string(note->m_uiIndex) + "/" + std::to_string(note->m_uiNoteIndex);
        }
        return out;
    }
    void expectFileFollowsModel() {
        for (const std::string& problem : rt::checkTreeInvariants(content())) ADD_FAILURE() << problem;
        EXPECT_EQ(rt::escapeForDump(doc->shadowMainText()), rt::docProjection(content()));
        EXPECT_EQ(doc->outOfRangeCalls(), 0u);
    }
};

TEST(Notes, NumberedByKindInGlyphOrderAndRenumberedWhenOneGoes) {
    struct Case {
        const char* name;
        // Kind and glyph offset of each note added, in the order added.
        std::vector<std::pair<bool, uint32_t>> added;
        const char* numbering;
        const char* docText;
    };
    // Offsets are those of the document as it stands when the note goes in.
    const Case cases[] = {
        {"footnote, endnote, footnote in text order",
         {{false, 1}, {true, 4}, {false, 7}},
         "F0/0 E1/0 F2/1",
         "a\\u0002bc\\u0002de\\u0002f\\r"},
        {"added back to front",
         {{false, 5}, {true, 3}, {false, 1}},
         "F0/0 E1/0 F2/1",
         "a\\u0002bc\\u0002de\\u0002f\\r"},
        // A note added where another stands goes before it, and so does its number.
        {"a second note at the same place", {{false, 2}, {true, 2}}, "E0/0 F1/0", "ab\\u0002\\u0002cdef\\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NotesFixture f;
        for (auto [endnote, at] : c.added) ASSERT_NE(f.add(endnote, at, u"note"), nullptr);
        EXPECT_EQ(f.numbering(), c.numbering);
        EXPECT_EQ(rt::docProjection(f.content()), c.docText);
        f.expectFileFollowsModel();
    }
}

TEST(Notes, UndoTakesOneMarkAwayAndTheOthersCloseUp) {
    NotesFixture f;
    ASSERT_NE(f.add(false, 1, u"one"), nullptr);
    ASSERT_NE(f.add(true, 3, u"two"), nullptr);
    ASSERT_NE(f.add(false, 5, u"three"), nullptr);
    const std::string withAll = rt::dumpTree(f.content());
    ASSERT_EQ(f.numbering(), "F0/0 E1/0 F2/1");
    const uint32_t length = f.content()->GetGlyphLength();

    // The last note added goes first: the others keep their numbers.
    ASSERT_TRUE(f.undo()->Undo(nullptr));
    EXPECT_EQ(f.content()->GetGlyphLength(), length - 1);
    EXPECT_EQ(f.numbering(), "F0/0 E1/0");
    f.expectFileFollowsModel();
    ASSERT_TRUE(f.undo()->Redo(nullptr));
    EXPECT_EQ(rt::dumpTree(f.content()), withAll);
    EXPECT_EQ(f.numbering(), "F0/0 E1/0 F2/1");

    // A note before others goes: they move down, with no gap left.
    Paragraph1* paragraph = f.content()->GetParagraphAtOffset(0);
    paragraph->DeleteContent(1, 1, nullptr);
    EXPECT_EQ(f.numbering(), "E0/0 F1/0");
    // And a note put back in front numbers them up again.
    auto back = make<FootEndNote>(false);
    back->SetText_(String::create(std::u16string_view(u"one")).get());
    paragraph->AddObject_(back.get(), 1);
    EXPECT_EQ(f.numbering(), "F0/0 E1/0 F2/1");
}

// The content's registries: each note as its kind, index / number among its kind @ glyph offset;
// then the glyph offset of each comment mark.
std::pair<std::string, std::string> notesRegistries(DocumentContent* content) {
    std::string numbering;
    for (const Ref<Object>& entry : content->m_pFootEndNotes->objects()) {
        auto* note = static_cast<FootEndNote*>(entry.get());
        numbering += std::string(numbering.empty() ? "" : " ") + (note->m_bEndnote ? "E" : "F") +
                     std::to_string(note->m_uiIndex) + "/" + std::to_string(note->m_uiNoteIndex) + "@" +
                     std::to_string(note->GetGlyphOffset());
    }
    std::string comments;
    for (const Ref<Object>& entry : content->m_pCommentReferences->objects())
        comments += std::to_string(static_cast<CommentReference*>(entry.get())->GetGlyphOffset()) + " ";
    return std::make_pair(numbering, comments);
}

// A reader that places its notes and comment marks with registration deferred gets the same
// registries, in document order and numbered by kind, as placing them one by one gives, whatever
// order they were placed in.
TEST(Notes, DeferredRegistrationNumbersAsOneByOne) {
    struct Placed {
        uint32_t paragraph;
        char kind;  // 'F' footnote, 'E' endnote, 'C' comment mark
    };
    // Placed out of document order on purpose: the third paragraph's marks come first.
    const Placed placements[] = {{2, 'E'}, {2, 'C'}, {0, 'F'}, {0, 'C'}, {0, 'E'}, {1, 'F'}, {2, 'F'}};
    auto build = [&](bool deferred, std::vector<CommentReference*>* references) {
        Ref<Document1> document = make<Document1>();
        DocumentContent* content = document->GetDocumentContent();
        Section1* first = content->NewSection(0);
        Paragraph1* paragraphs[3] = {first->NewParagraph(0), first->NewParagraph(1),
                                     content->NewSection(1)->NewParagraph(0)};
        for (Paragraph1* paragraph : paragraphs) rt::appendTextRun(paragraph, u"ab");
        content->m_bRegistrationDeferred_ = deferred;
        for (const Placed& placed : placements) {
            Paragraph1* paragraph = paragraphs[placed.paragraph];
            if (placed.kind == 'C') {
                auto reference = make<CommentReference>();
                paragraph->AddObject_(reference.get(), 0xFFFFFFFFu);
                references->push_back(reference.get());
            } else {
                auto note = make<FootEndNote>(placed.kind == 'E');
                paragraph->AddObject_(note.get(), 0xFFFFFFFFu);
            }
        }
        if (deferred) content->RegisterNotesAndCommentsInOrder_();
        EXPECT_FALSE(content->m_bRegistrationDeferred_);
        return notesRegistries(content);
    };
    std::vector<CommentReference*> oneByOneReferences, deferredReferences;
    const auto oneByOne = build(false, &oneByOneReferences);
    const auto deferred = build(true, &deferredReferences);
    EXPECT_EQ(oneByOne.first, "F0/0@2 E1/0@4 F2/1@8 E3/1@13 F4/2@15");
    EXPECT_EQ(deferred.first, oneByOne.first);
    EXPECT_EQ(oneByOne.second, "3 14 ");
    EXPECT_EQ(deferred.second, oneByOne.second);
}

// What a deferred registration enters, against a walk of the finished tree: the same nodes in
// the same order and numbers. Placing every note and mark at the end of the content as it grows
// (as a reader does) lets the registration take the list it kept; each case here places or
// moves something elsewhere after that, which the kept list alone would get wrong.
TEST(Notes, DeferredRegistrationMatchesTheTree) {
    struct Case {
        const char* name;
        bool listKept;  // whether the registration may take its list
        const char* numbering;
    };
    const Case cases[] = {
        {"in order", true, "F0/0@2 E1/0@6 F2/1@10"},
        {"a note put before a run", false, "F0/0@2 F1/1@4 E2/0@7 F3/2@11"},
        {"a paragraph holding a note put in front", false, "F0/0@0 F1/1@4 E2/0@8 F3/2@12"},
        {"a note taken out", false, "E0/0@5 F1/0@9"},
        {"a note taken out and put back at the end", false, "E0/0@5 F1/0@9 F2/1@11"},
        {"a paragraph moved to the front", false, "F0/0@2 F1/1@7 E2/0@11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        Ref<Document1> document = make<Document1>();
        DocumentContent* content = document->GetDocumentContent();
        content->m_bRegistrationDeferred_ = true;
        Section1* section = content->NewSection(0);
        std::vector<Paragraph1*> paragraphs;
        std::vector<Ref<FootEndNote>> notes;
        for (char kind : {'F', 'E', 'F'}) {
            Paragraph1* paragraph = section->NewParagraph(0xFFFFFFFFu);
            rt::appendTextRun(paragraph, u"ab");
            notes.push_back(make<FootEndNote>(kind == 'E'));
            paragraph->AddObject_(notes.back().get(), 0xFFFFFFFFu);
            paragraphs.push_back(paragraph);
        }
        auto reference = make<CommentReference>();
        paragraphs[2]->AddObject_(reference.get(), 0xFFFFFFFFu);
        if (name == "a note put before a run") {
            paragraphs[1]->AddObject_(make<FootEndNote>(false).get(), 0);
        } else if (name == "a paragraph holding a note put in front") {
            auto held = make<Paragraph1>(true);
            held->AddObject_(make<FootEndNote>(false).get(), 0xFFFFFFFFu);
            section->AddObject_(held.get(), 0);
        } else if (name == "a note taken out") {
            paragraphs[0]->DeleteObject(1);
        } else if (name == "a note taken out and put back at the end") {
            paragraphs[0]->DeleteObject(1);
            paragraphs[2]->AddObject_(notes[0].get(), 0xFFFFFFFFu);
        } else if (name == "a paragraph moved to the front") {
            section->MoveObject(paragraphs[2], 2, section, 0);
        }
        EXPECT_EQ(content->m_bDeferredPlacedInOrder_, c.listKept);
        content->RegisterNotesAndCommentsInOrder_();
        EXPECT_FALSE(content->m_bRegistrationDeferred_);
        content->DoClearCache();
        const auto entered = notesRegistries(content);
        EXPECT_EQ(entered.first, c.numbering);
        EXPECT_EQ(content->m_pCommentReferences->count(), 1u);
        // The same registration by a walk of the tree.
        content->m_bRegistrationDeferred_ = true;
        content->DeferredPlacingOutOfOrder_();
        content->RegisterNotesAndCommentsInOrder_();
        EXPECT_EQ(notesRegistries(content), entered);
    }
}

TEST(Notes, AnEmptyTextAddsNothing) {
    const Ref<String> texts[] = {nullptr, String::create(std::u16string_view(u""))};
    for (const Ref<String>& held : texts) {
        const String* text = held.get();
        NotesFixture f;
        const std::string before = rt::dumpTree(f.content());
        Ref<DocumentPosition> position = f.content()->newOffsetPosition(2);
        EXPECT_EQ(f.document->AddFootnote(position.get(), text), nullptr);
        EXPECT_EQ(f.document->AddEndnote(position.get(), text), nullptr);
        EXPECT_EQ(position->GetGlyphOffset(), 2u);
        EXPECT_EQ(rt::dumpTree(f.content()), before);
        EXPECT_EQ(f.undo()->GetUndoActionCount(), 0u);
        EXPECT_TRUE(f.doc->log().lines().empty());
    }
}

TEST(Notes, TextParagraphIsMadeOnDemandAndGrowsByCharacters) {
    auto note = make<FootEndNote>(true);
    EXPECT_EQ(note->GetNoteText(false), nullptr);
    note->AppendChar(u'x');
    note->AppendChar(u'y');
    Paragraph1* text = note->GetNoteText(false);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetParent(), note.get());
    EXPECT_EQ(text->GetObjectCount(), 1u);
    EXPECT_EQ(text->GetText(false)->view(), u"xy\r\n");
    // A copy has its own text.
    Ref<BaseChildObject1> copied = note->copy(nullptr);
    auto* copy = cast<FootEndNote>(copied.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->m_bEndnote);
    ASSERT_NE(copy->GetNoteText(false), nullptr);
    EXPECT_NE(copy->GetNoteText(false), text);
    EXPECT_EQ(copy->GetNoteText(false)->GetText(false)->view(), u"xy\r\n");
}

}  // namespace
}  // namespace tsr
