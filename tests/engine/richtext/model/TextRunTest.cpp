// Text runs: splitting, merging a style into a run's own, and the undo snapshots of character
// formatting with what their restoring writes into the kept DOC file or DOCX package.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "tests/support/richtext/RecordingDOCDocument.h"
#include "tests/support/richtext/RecordingDOCXDocument.h"
#include "tests/support/richtext/TreeDump.h"

namespace tsr {
namespace {

// A document of one section whose first paragraph holds runs with the given texts.
struct RunsFixture {
    // Holds the whole tree. The paragraph and run pointers below are plain pointers into it and
    // keep nothing alive themselves.
    Ref<Document1> document = make<Document1>();
    Paragraph1* paragraph = nullptr;
    std::vector<TextRun*> runs;

    explicit RunsFixture(std::vector<std::u16string> texts) {
        Section1* section = document->GetDocumentContent()->NewSection(0);
        paragraph = section->NewParagraph(0);
        for (const std::u16string& text : texts) {
            // An index past the end appends, so runs[i] holds texts[i] and the glyph offsets
            // follow the order of the texts.
            TextRun* run = paragraph->NewTextRun(0xFFFFFFFFu);
            run->SetText(String::create(text).get());
            runs.push_back(run);
        }
    }
    // The snapshot of the whole paragraph's runs, as the undo of a text-style change takes it.
    Ref<MutableArray> snapshot() {
        // The list receives one placeholder for each run between the two positions, here from
        // glyph 0 to the paragraph's full length. A run without a style of its own gets an entry
        // with a null style.
        auto list = MutableArray::create();
        Ref<DocumentPosition> start = paragraph->newStartPosition();
        Ref<DocumentPosition> end = paragraph->newOffsetPosition(paragraph->GetGlyphLength());
        document->GetDocumentContent()->CopyCharacterStyles(start.get(), end.get(), list.get());
        return list;
    }
    // The index and offset are a cursor into the list, read and advanced by the call: which entry
    // is next, and how far into it the restoring has come. Callers start both at 0 to apply a
    // snapshot from its beginning.
    void restore(Array* list, uint32_t* index, uint32_t* offset) {
        Ref<DocumentPosition> start = paragraph->newStartPosition();
        Ref<DocumentPosition> end = paragraph->newOffsetPosition(paragraph->GetGlyphLength());
        document->GetDocumentContent()->SetCharacterStyles(start.get(), end.get(), list, index, offset);
    }
};

TEST(TextRun, ARunWithoutTextIsEmptyAndAnswersNoCharacter) {
    RunsFixture f({u""});
    auto bare = make<TextRun>();
    // An empty text and no text at all must answer alike; asking for character 0 gives 0 in both
    // cases.
    for (TextRun* run : {f.runs[0], bare.get()}) {
        EXPECT_EQ(run->GetGlyphLength(), 0u);
        EXPECT_EQ(run->GetDOCLength(), 0u);
        EXPECT_TRUE(run->IsEmpty());
        EXPECT_EQ(run->GetCharacterAtOffset(0), 0);
    }
    // The first insertion has to create the text, as the run has none. Then "b" at 1 turns "ac"
    // into "abc", and a null text inserts nothing.
    bare->InsertText(0, String::literal(u"ac").get());
    bare->InsertText(1, String::literal(u"b").get());
    bare->InsertText(0, nullptr);
    EXPECT_EQ(bare->GetText()->u16(), u"abc");
}

// The split point counts from the start of the run, not of the paragraph. The kept text stays in
// the run that is split, and the moved text goes to the returned tail.
struct SplitCase {
    const char* name;
    uint32_t at;
    std::u16string kept, moved;
};

TEST(TextRun, SplitKeepsStyleAndInsertStampButNotDeleteStampOrPackageLink) {
    const std::vector<SplitCase> cases = {
        {"at the start", 0, u"", u"hello"},
        {"inside", 2, u"he", u"llo"},
        {"at the end", 5, u"hello", u""},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The run in front gives the split run a glyph offset of 3, so a tail that counted from
        // the run alone would be noticed.
        RunsFixture f({u"abc", u"hello"});
        TextRun* run = f.runs[1];
        run->GetOrCreateCharacterStyle()->SetBold_(true);
        run->m_pTrackInsertInfo = make<Tsr_TrackChangeInfo>();
        run->m_pTrackDeleteInfo_ = make<Tsr_TrackChangeInfo>();
        run->SetDOCXParagraphObject(make<DOCXParagraphObject>().get());
        // The answers are dropped; asking makes the run work out its lengths before the split,
        // when it still has all five characters.
        run->GetGlyphLength();
        run->GetDOCLength();
        const uint32_t offset = run->GetGlyphOffset();
        const uint32_t docOffset = run->GetDOCOffset();

        Ref<TextRun> tail = run->Split(c.at);
        EXPECT_EQ(run->GetText()->u16(), c.kept);
        EXPECT_EQ(tail->GetText()->u16(), c.moved);
        ASSERT_NE(tail->GetStyle(), nullptr);
        // Each piece needs its own style object, since a style has one owner and later formatting
        // of one piece must not reach the other.
        EXPECT_NE(tail->GetStyle(), run->GetStyle());
        EXPECT_EQ(tail->GetStyle()->GetOwner_(), tail.get());
        EXPECT_TRUE(tail->GetStyle()->GetBold_());
        // The insert stamp is the same object in both pieces, not a copy, whereas the delete stamp
        // stays behind with the first piece.
        EXPECT_EQ(tail->m_pTrackInsertInfo, run->m_pTrackInsertInfo);
        EXPECT_EQ(tail->m_pTrackDeleteInfo_, nullptr);
        EXPECT_EQ(tail->GetDOCXParagraphObject(), nullptr);
        EXPECT_EQ(tail->GetParent(), nullptr);
        // The caches the caller inserts the tail with.
        EXPECT_EQ(tail->m_ulGlyphOffset, offset + c.at);
        // Splitting "hello" at 2 behind "abc" gives a tail that starts at glyph 3 + 2 = 5 and has
        // 5 - 2 = 3 glyphs.
        EXPECT_EQ(tail->m_ulGlyphLength, 5 - c.at);
        EXPECT_EQ(tail->m_cpDOCOffset, docOffset + c.at);
        EXPECT_EQ(tail->GetDOCLength(), 5 - c.at);
        // Split hands back a tail without a parent, and putting it in the tree is the caller's
        // job. Index 2 is right behind the split run at index 1; the tree must then be consistent
        // even when one of the pieces is empty.
        f.paragraph->AddObject_(tail.get(), 2);
        for (const std::string& problem : tsr::testing::richtext::checkTreeInvariants(f.document->GetDocumentContent()))
            ADD_FAILURE() << problem;
    }
}

// Sets four properties and leaves the others unset, which lets a merge show what survives it. Each
// call makes a new style, so no two cases share one.
Ref<CharacterStyle> boldRedTwentyPointArial() {
    auto style = make<CharacterStyle>();
    style->SetBold_(true);
    style->SetTextColor_(0xFF0000FF);
    style->SetFontSize_(20.0, 1.0);
    style->SetFontName_(String::literal(u"Arial").get());
    return style;
}

struct ModifyCase {
    const char* name;
    bool ownStyle;  // the run starts bold, red, 20 points, Arial
    bool italicOnly;  // else no style given
    // Passed on to ModifyStyle. When true, the run also takes the values the given style never
    // set; when false, only those it did set.
    bool all;
    bool bold, italic;
    uint32_t textColor;
    // A value of -1 means that the size is compared with the one the given style stores, not with
    // a number from the table.
    double fontSize;
    const char16_t* fontName;  // nullptr: none
};

TEST(TextRun, ModifyStyleMergesOnlyWhatTheStyleSetsUnlessAllPropertiesAreAsked) {
    const std::vector<ModifyCase> cases = {
        {"no style, all: reset to plain", true, false, true, false, false, 0x000000FF, 11.0, nullptr},
        {"no style, not all: unchanged", true, false, false, true, false, 0xFF0000FF, 20.0, u"Arial"},
        {"italic only", true, true, false, true, true, 0xFF0000FF, 20.0, u"Arial"},
        // The given style's stored values: a new style stores the engine's defaults.
        {"italic only, all", true, true, true, false, true, 0x000000FF, -1, nullptr},
        {"run without own style takes a copy, whatever the flag", false, true, false, false, true, 0x000000FF, -1,
         nullptr},
    };
    for (const ModifyCase& c : cases) {
        SCOPED_TRACE(c.name);
        RunsFixture f({u"text"});
        TextRun* run = f.runs[0];
        // SetStyle_ stores a copy, so the temporary style may go away after this line.
        if (c.ownStyle) run->SetStyle_(boldRedTwentyPointArial().get());
        auto italic = make<CharacterStyle>();
        italic->SetItalic_(true);
        run->ModifyStyle(c.italicOnly ? italic.get() : nullptr, c.all);
        CharacterStyle* own = run->GetStyle();
        ASSERT_NE(own, nullptr);
        // The run must never end up holding the caller's style object, not even when it had no
        // style to merge into.
        EXPECT_NE(own, italic.get());
        EXPECT_EQ(own->GetBold_(), c.bold);
        EXPECT_EQ(own->GetItalic_(), c.italic);
        EXPECT_EQ(own->GetTextColor_(), c.textColor);
        // The font name is compared only in the cases that give a size; for a size of -1 it is not
        // checked.
        if (c.fontSize > 0) {
            EXPECT_EQ(own->GetFontSize_(), c.fontSize);
            if (c.fontName) {
                ASSERT_NE(own->GetFontName_(), nullptr);
                EXPECT_EQ(own->GetFontName_()->u16(), c.fontName);
            } else {
                EXPECT_EQ(own->GetFontName_(), nullptr);
            }
        } else {
            EXPECT_EQ(own->GetFontSize_(), italic->GetFontSize_());
        }
    }
}

TEST(TextRun, AnOwnStyleInheritsWhatItDoesNotSet) {
    // Storing another style keeps the parent the old one had (or the run inherited, without
    // one), whether a copy is stored or the style itself.
    for (const bool adopted : {false, true})
        for (const bool hadOwn : {true, false}) {
            SCOPED_TRACE(std::string(adopted ? "adopted" : "copied") + (hadOwn ? ", over an own style" : ", first"));
            RunsFixture f({u"text"});
            TextRun* run = f.runs[0];
            // The document default is the only place that sets a size in this test, so any 14 read
            // below was found by inheritance.
            f.document->GetDocumentContent()->GetOrCreateDefaultCharacterStyle()->SetFontSize_(14.0, 1.0);
            // Without a style of its own, the run answers with the document's default style object
            // itself.
            EXPECT_EQ(run->GetCharacterStyle(), f.document->GetDocumentContent()->GetOrCreateDefaultCharacterStyle());
            double size = 0;
            if (hadOwn) {
                run->GetOrCreateCharacterStyle()->SetBold_(true);
                // The own style sets only bold, so the size must come from its parent.
                ASSERT_TRUE(run->GetCharacterStyle()->GetFontSize(&size));
                EXPECT_EQ(size, 14.0);
            }
            // This style is made without a parent. It can find the 14 points only if storing it in
            // the run links it to one.
            Ref<CharacterStyle> stored = make<CharacterStyle>();
            stored->SetItalic_(true);
            if (adopted) run->AdoptStyle_(stored);
            else run->SetStyle_(stored.get());
            CharacterStyle* own = run->GetStyle();
            ASSERT_NE(own, nullptr);
            // AdoptStyle_ keeps the very object it is given, while SetStyle_ keeps a copy; either
            // way the run becomes the owner of what it holds.
            EXPECT_EQ(own == stored.get(), adopted);
            EXPECT_EQ(own->GetOwner_(), run);
            // Cleared first, so that the 14 read earlier cannot pass for a new answer.
            size = 0;
            EXPECT_TRUE(run->GetCharacterStyle()->GetFontSize(&size));
            EXPECT_EQ(size, 14.0);
            bool bold = true, italic = false;
            // Storing replaces the old style and does not merge with it: the bold set before is
            // gone, and neither the new style nor the default sets any.
            EXPECT_FALSE(run->GetCharacterStyle()->GetBold(&bold));
            EXPECT_TRUE(bold);  // not found: the caller's value stays
            EXPECT_TRUE(run->GetCharacterStyle()->GetItalic(&italic));
            EXPECT_TRUE(italic);
        }
}

TEST(TextRun, OnePlaceholderCoversTheRunsASnapshottedRunWasSplitInto) {
    RunsFixture f({u"0123456789", u"xy"});
    f.runs[0]->GetOrCreateCharacterStyle()->SetItalic_(true);
    Ref<MutableArray> list = f.snapshot();
    ASSERT_EQ(list->count(), 2u);
    auto* first = cast<TextRunPlaceholder>(list->objectAtIndex(0));
    ASSERT_NE(first, nullptr);
    // The placeholder keeps the run's length as a number, which allows restoring to go by glyphs
    // and not by run count.
    EXPECT_EQ(first->m_uiLength, 10u);
    EXPECT_EQ(first->GetGlyphLength(), 10u);
    EXPECT_EQ(first->m_ulOriginalObjectNumber, f.runs[0]->m_ulObjectNumber);
    EXPECT_EQ(cast<TextRunPlaceholder>(list->objectAtIndex(1))->m_pStyle, nullptr);
    // A copied placeholder keeps the flag and the length, but gets its own clone of the style with
    // itself as owner.
    Ref<BaseChildObject1> copied = first->copy(nullptr);
    auto* copy = cast<TextRunPlaceholder>(copied.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->m_bPlaceholder);
    EXPECT_EQ(copy->m_uiLength, 10u);
    ASSERT_NE(copy->m_pStyle, nullptr);
    EXPECT_NE(copy->m_pStyle, first->m_pStyle);
    EXPECT_EQ(copy->m_pStyle->GetOwner_(), copy);

    // Split 4 + 6 and made bold after the snapshot; both pieces go back to italic only.
    Ref<TextRun> tail = f.runs[0]->Split(4);
    f.paragraph->AddObject_(tail.get(), 1);
    f.runs[0]->GetStyle()->SetBold_(true);
    tail->GetStyle()->SetBold_(true);
    f.runs[1]->GetOrCreateCharacterStyle()->SetBold_(true);

    // Two entries now face three runs. The first covers 4 + 6 = 10 glyphs and the second the two
    // of "xy", so the cursor ends at index 2 with offset 0, meaning that the whole list was used
    // up.
    uint32_t index = 0, offset = 0;
    f.restore(list.get(), &index, &offset);
    EXPECT_EQ(index, 2u);
    EXPECT_EQ(offset, 0u);
    for (TextRun* run : {f.runs[0], tail.get()}) {
        ASSERT_NE(run->GetStyle(), nullptr);
        // The mask must hold the italic bit alone: bold has to be unset again, not merely stored
        // as false.
        EXPECT_EQ(run->GetStyle()->GetMask_(), CharacterStyle::kItalicBit);
        EXPECT_EQ(run->GetStyle()->GetOwner_(), run);
    }
    // An entry with a null style takes the run's own style away entirely, so the run inherits
    // again.
    EXPECT_EQ(f.runs[1]->GetStyle(), nullptr);
}

// What restoring a snapshot taken of a run without own style writes, after the run was given
// bold and 20 points: the values it inherits again (the document default of 14 points here).
TEST(TextRun, RestoringNoStyleWritesWhatTheRunInheritsIntoDOCAndDOCX) {
    for (bool docx : {false, true}) {
        SCOPED_TRACE(docx ? "DOCX" : "DOC");
        RunsFixture f({u"ab", u"cde"});
        f.document->GetDocumentContent()->GetOrCreateDefaultCharacterStyle()->SetFontSize_(14.0, 1.0);
        auto doc = make<tsr::testing::RecordingDOCDocument>(u"abcde\r");
        auto package = make<tsr::testing::RecordingDOCXDocument>();
        auto paragraph = make<DOCXParagraph>();
        package->log().nameObject(paragraph.get(), "p1");
        // Only one of the two recorders is attached to the document; the other one's log must stay
        // empty to the end.
        if (docx) {
            f.document->GetDocumentModifier()->m_pDOCXDocument = package;
            f.paragraph->SetDOCXDocumentObject(paragraph.get());
        } else {
            f.document->m_pDOCDocument = doc;
        }
        // Taken before the run gets its style, so the entry for the second run has a null style.
        Ref<MutableArray> list = f.snapshot();
        CharacterStyle* later = f.runs[1]->GetOrCreateCharacterStyle();
        later->SetBold_(true);
        later->SetFontSize_(20.0, 1.0);

        uint32_t index = 0, offset = 0;
        f.restore(list.get(), &index, &offset);
        EXPECT_EQ(f.runs[1]->GetStyle(), nullptr);
        EXPECT_EQ(index, 2u);
        // Only bold and size are written, the two properties that the later style had set. Bold
        // goes back to false because nothing inherited sets it, and the size to the default 14.
        // The run starts at 2 with length 3, so the DOCX calls also name the end, 2 + 3 = 5.
        const std::vector<std::string> expected =
            docx ? std::vector<std::string>{"SetTextBold(p1, 2, p1, 5, 3, false)",
                                            "SetTextFontSize(p1, 2, p1, 5, 3, 14)"}
                 : std::vector<std::string>{"SetTextBold(2, 3, false)", "SetTextFontSize(2, 3, 14)"};
        EXPECT_EQ((docx ? package->log() : doc->log()).lines(), expected);
        EXPECT_TRUE((docx ? doc->log() : package->log()).lines().empty());
    }
}

TEST(TextRun, InsertingIntoTheKeptFileWritesTextAndFormattingButARejectedDeletionOnlyUnmarks) {
    RunsFixture f({u"ab", u"cde"});
    // The kept file has only the first run's text while the tree already holds both, so the call
    // below has "cde" to bring over.
    auto doc = make<tsr::testing::RecordingDOCDocument>(u"ab\r");
    f.document->m_pDOCDocument = doc;
    TextRun* run = f.runs[1];
    run->GetOrCreateCharacterStyle()->SetItalic_(true);
    // Offset 2 is the end of "ab", the place in the file where the second run belongs.
    Ref<DocumentPosition> at = f.paragraph->newOffsetPosition(2);
    run->LowLevelInsertObjectContent(at.get(), nullptr);
    // Every property goes over the inserted text: it must not take on its neighbour's formatting.
    EXPECT_EQ(doc->log().lines(), (std::vector<std::string>{
                                      "InsertText(\"cde\", 2)",
                                      "SetTextBold(2, 3, false)",
                                      "SetTextItalic(2, 3, true)",
                                      "SetTextUnderline(2, 3, false)",
                                      "SetTextStrikethrough(2, 3, false)",
                                      "SetTextColor(2, 3, 255)",
                                      "SetTextHighlightColor(2, 3, 4294967040)",
                                      "SetTextFontSize(2, 3, 11)",
                                      "SetTextFontName(2, 3, none)",
                                  }));
    // The text lands before the paragraph's closing return, so the file's main text now matches
    // the tree.
    EXPECT_EQ(doc->shadowMainText(), u"abcde\r");

    // Emptied so that the second call is judged by its own writes alone.
    doc->log().clear();
    // With a delete stamp on the run, its text counts as still present in the file and only marked
    // as deleted. The same call then rejects that deletion over the 3 characters at 2; inserting
    // again would put "cde" in twice.
    run->m_pTrackDeleteInfo_ = make<Tsr_TrackChangeInfo>();
    doc->log().nameObject(run->m_pTrackDeleteInfo_.get(), "stamp");
    run->LowLevelInsertObjectContent(at.get(), nullptr);
    EXPECT_EQ(doc->log().lines(), (std::vector<std::string>{"RejectTrackDeleteContentChange(stamp, 2, 3)"}));
}

}  // namespace
}  // namespace tsr
