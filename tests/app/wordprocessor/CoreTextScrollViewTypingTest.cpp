// The document view as a text input on the headless host: typing and its owner messages in
// order, composition committed and cancelled, backspace, replacement, positions the input system
// asks for, the arrow keys, the selection commands and the first-responder rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/view/CoreTextPosition.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "app/wordprocessor/view/CursorController.h"
#include "app/wordprocessor/view/SelectionRangeController.h"
#include "engine/richtext/edit/Document1.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/app/wordprocessor/DocViewTestSupport.h"
#include "tests/app/wordprocessor/LayoutEditingTestSupport.h"
#include "tests/app/wordprocessor/PageLayoutTestSupport.h"

namespace tsr {
namespace {

using testing::layout::LayoutDocument;

using testing::RecordingDocViewOwner;

struct TypingView {
    LayoutDocument d;
    HeadlessHost host;
    Ref<CoreTextScrollView> view;
    RecordingDocViewOwner owner;
    explicit TypingView(std::vector<const char16_t*> paragraphs, Size window = HeadlessHost::kTabletSize)
        : host(window) {
        Section1* section = d.addSection();
        for (const char16_t* text : paragraphs) d.addParagraph(section, text);
        d.content()->ClearCache();
        view = make<CoreTextScrollView>(Rect{{0, 0}, window});
        owner.view = view.get();
        owner.appRect = {{0, 0}, window};
        view->setDelegate(&owner);
        view->setViewDelegate(&owner);
        host.window()->addSubview(view);
        view->SetDocument(d.document.get());
        view->setPixelsPerLogicalUnit(window.width / 8.5f);
        view->setOuterframe(owner.appRect);
        view->loadPage(0);
        view->CalculatePageCount();
        caretAt(0);
    }
    DocumentInfo* info() const { return view->documentInfo(); }
    void caretAt(uint32_t offset) {
        Ref<DocumentRange> r = d.document->newRange(offset, offset);
        view->SelectRange(r.get());
        owner.heard.clear();
    }
    void select(uint32_t from, uint32_t to) {
        Ref<DocumentRange> r = d.document->newRange(from, to);
        view->SelectRange(r.get());
        owner.heard.clear();
    }
    // The whole text, paragraph marks as '|'.
    std::u16string text() const {
        std::u16string out;
        for (uint32_t i = 0; i < d.document->GetGlyphLength(); ++i) {
            const char16_t c = d.document->GetCharacterAtOffset(i);
            out.push_back(c == u'\r' ? u'|' : c);
        }
        return out;
    }
    uint32_t caret() const { return info()->insertionPoint()->GetGlyphOffset(); }
    Ref<CoreTextPosition> at(uint32_t offset) const {
        return CoreTextPosition::initWithDocumentPosition(d.document->newOffsetPosition(offset).get());
    }
};

TEST(CoreTextScrollViewTyping, EachPrimitiveTellsTheOwnerInItsOrder) {
    struct Case {
        const char* what;
        std::function<void(TypingView&)> act;
        std::vector<std::string> heard;
    } cases[] = {
        {"a space", [](TypingView& t) { t.view->insertText(u" "); }, {"spaceInserted", "contentAdded"}},
        {"a letter and a space", [](TypingView& t) { t.view->insertText(u"a "); }, {"contentAdded"}},
        {"return", [](TypingView& t) { t.view->insertText(u"\n"); }, {"returnInserted", "contentAdded"}},
        {"backspace",
         [](TypingView& t) {
             t.caretAt(3);
             t.view->deleteBackward();
         },
         {"contentWillDelete", "contentDeleted"}},
        {"a refused backspace",
         [](TypingView& t) { t.view->deleteBackward(); },
         {"contentWillDelete", "contentDeleted"}},
        {"a range deleted",
         [](TypingView& t) {
             Ref<DocumentRange> r = t.d.document->newRange(1, 3);
             t.view->deleteContentInRange(r.get());
         },
         {"contentWillDelete", "contentDeleted"}},
        {"a range replaced",
         [](TypingView& t) {
             Ref<CoreTextRange> r = make<CoreTextRange>(t.d.document->newRange(0, 3).get());
             t.view->replaceRange(r.get(), u"Two");
         },
         {}},
    };
    for (const Case& c : cases) {
        TypingView t({u"One two", u"three"});
        c.act(t);
        EXPECT_EQ(t.owner.content(), c.heard) << c.what;
        // Every primitive places the caret, which the owner hears as a selection change.
        EXPECT_NE(std::find(t.owner.heard.begin(), t.owner.heard.end(), "selectionChanged"), t.owner.heard.end())
            << c.what;
    }
}

TEST(CoreTextScrollViewTyping, TypingWritesTextAndReturnWritesAParagraphMark) {
    TypingView t({u""});
    EXPECT_FALSE(t.view->hasText()) << "an empty document holds only its last mark";
    for (const char16_t* s : {u"Hi", u" ", u"there", u"\n", u"x"}) t.view->insertText(s);
    EXPECT_TRUE(t.view->hasText());
    EXPECT_EQ(t.text(), u"Hi there|x|");
    EXPECT_EQ(t.caret(), 10u);
    Ref<CoreTextRange> all = make<CoreTextRange>(t.d.document->newRange(0, 11).get());
    EXPECT_EQ(t.view->textInRange(all.get()), u"Hi therex") << "paragraph marks are left out";
}

TEST(CoreTextScrollViewTyping, TextFromTheInputSystemIsCleanedBeforeItIsWritten) {
    struct Case {
        std::u16string typed, written;
    } cases[] = {
        {u"a\xD800"
         u"b",
         u"a\xFFFD"
         u"b"},
        {u"\xDC00", u"\xFFFD"},
        {u"\xD83D\xDE00", u"\xD83D\xDE00"},  // a pair stays
        {u"a\x01\x1B"
         u"b\t",
         u"ab\t"},
        {u"\x7F\x85", u""},
    };
    for (const Case& c : cases) {
        TypingView t({u""});
        t.view->insertText(c.typed);
        EXPECT_EQ(t.text(), c.written + u"|");
        if (c.written.empty()) EXPECT_TRUE(t.owner.content().empty()) << "nothing written, nothing announced";
    }
}

TEST(CoreTextScrollViewTyping, CompositionCommitsOrCancelsWhereItBegan) {
    struct Case {
        const char* what;
        std::vector<std::u16string> steps;  // marked text, one update each
        int end;  // 0 commit with insertText, 1 unmark, 2 cancel
        std::u16string commit;
        std::u16string text;
    } cases[] = {
        {"an accent committed", {u"e", u"\u00e9"}, 0, u"\u00e9", u"ab\u00e9cd|"},
        {"syllables unmarked",
         {u"\u314e", u"\ud55c", u"\ud55c\uad6d", u"\ud55c\uad6d\uc5b4"},
         1,
         u"",
         u"ab\ud55c\uad6d\uc5b4cd|"},
        {"kana committed as kanji",
         {u"\u306b", u"\u306b\u307b", u"\u306b\u307b\u3093\u3054"},
         0,
         u"\u65e5\u672c\u8a9e",
         u"ab\u65e5\u672c\u8a9ecd|"},
        {"cancelled", {u"\u306b", u"\u306b\u307b"}, 2, u"", u"abcd|"},
    };
    for (const Case& c : cases) {
        TypingView t({u"abcd"});
        t.caretAt(2);
        for (const std::u16string& s : c.steps) {
            t.view->setMarkedText(s, uint32_t(s.size()), 0);
            ASSERT_TRUE(t.view->markedTextRange()) << c.what;
            Ref<DocumentRange> marked = t.view->rangeOfMarkedText()->GetDocumentRange();
            EXPECT_EQ(marked->GetStart()->GetGlyphOffset(), 2u) << c.what;
            EXPECT_EQ(marked->GetEnd()->GetGlyphOffset(), 2u + s.size()) << c.what;
            EXPECT_EQ(t.caret(), 2u + s.size()) << c.what;
            EXPECT_EQ(t.view->markedTextString(), s);
        }
        if (c.end == 0) t.view->insertText(c.commit);
        else if (c.end == 1) t.view->unmarkText();
        else t.view->setMarkedText(u"", CoreTextScrollView::kNotFound, 0);
        EXPECT_FALSE(t.view->markedTextRange()) << c.what;
        EXPECT_EQ(t.text(), c.text) << c.what;
    }
}

TEST(CoreTextScrollViewTyping, ACaretInsideTheCompositionKeepsTheComposedTextWhole) {
    TypingView t({u"abcd"});
    t.caretAt(2);
    t.view->setMarkedText(u"xy", 1, 0);
    t.view->setMarkedText(u"xyz", 1, 0);  // the caret was left between x and y
    EXPECT_EQ(t.text(), u"abxyzcd|");
    EXPECT_EQ(t.caret(), 3u);
    Ref<DocumentRange> marked = t.view->rangeOfMarkedText()->GetDocumentRange();
    EXPECT_EQ(marked->GetEnd()->GetGlyphOffset(), 5u);
}

TEST(CoreTextScrollViewTyping, ARefusedCompositionLeavesNoMarkedRange) {
    TypingView t({u"abcdef"});
    t.caretAt(6);
    // The text shrinks under the caret behind the view's back; the layout then refuses the edit.
    Ref<DocumentRange> cut = t.d.document->newRange(0, 4);
    t.d.document->DeleteContent(cut.get());
    t.view->setMarkedText(u"k", 1, 0);
    EXPECT_EQ(t.text(), u"ef|");
    EXPECT_FALSE(t.view->markedTextRange()) << "a marked range over text that was not written";
}

TEST(CoreTextScrollViewTyping, PositionsFromTheInputSystemStayInsideTheDocument) {
    TypingView t({u"One two", u"three"});  // 14 glyphs
    Ref<CoreTextPosition> start = t.at(3);
    struct Case {
        int32_t offset;
        uint32_t expected;
    } cases[] = {{2, 5}, {0, 3}, {2000000000, 13}, {-2000000000, 0}, {11, 13}, {10, 13}};
    for (const Case& c : cases) {
        Ref<UITextPosition> p = t.view->positionFromPosition(start.get(), c.offset);
        auto* q = dynamic_cast<CoreTextPosition*>(p.get());
        ASSERT_TRUE(q);
        EXPECT_EQ(q->glyphOffset(), c.expected) << c.offset;
    }
    EXPECT_EQ(t.view->comparePosition(t.at(1).get(), t.at(4).get()), -1);
    EXPECT_EQ(t.view->comparePosition(t.at(4).get(), t.at(1).get()), 1);
    EXPECT_EQ(t.view->comparePosition(t.at(4).get(), t.at(4).get()), 0);
    EXPECT_EQ(t.view->offsetFromPosition(t.at(4).get(), t.at(1).get()), -3);
    // A range the input system kept from before an edit is brought back inside the text.
    Ref<CoreTextRange> stale = make<CoreTextRange>(t.d.document->newRange(2, 13).get());
    Ref<DocumentRange> cut = t.d.document->newRange(0, 10);
    t.d.document->DeleteContent(cut.get());
    t.caretAt(0);
    t.view->setSelectedTextRange(stale.get());
    EXPECT_LE(t.info()->GetSelectionRange()->GetEnd()->GetGlyphOffset(), t.d.document->GetGlyphLength());
}

TEST(CoreTextScrollViewTyping, TokenizerAnswersWordsAndParagraphsOnly) {
    TypingView t({u"One two", u"three"});
    const auto offsetOf = [](const Ref<UITextPosition>& p) {
        auto* q = dynamic_cast<CoreTextPosition*>(p.get());
        return q ? int(q->glyphOffset()) : -1;
    };
    using V = CoreTextScrollView;
    struct Case {
        uint32_t from;
        int32_t granularity, direction;
        int expected;
    } cases[] = {
        {5, V::kGranularityWord, V::kDirectionForward, 7},
        {5, V::kGranularityWord, V::kDirectionBackward, 4},
        {5, V::kGranularityCharacter, V::kDirectionForward, 5},
        {5, V::kGranularitySentence, V::kDirectionForward, -1},
        {2, V::kGranularityParagraph, V::kDirectionForward, 7},
        {10, V::kGranularityParagraph, V::kDirectionBackward, 8},
        {5, V::kGranularityWord, V::kDirectionRight, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            offsetOf(t.view->positionFromPositionToBoundaryInDirection(t.at(c.from).get(), c.granularity, c.direction)),
            c.expected)
            << c.from << " " << c.granularity << " " << c.direction;
    EXPECT_FALSE(t.view->rangeEnclosingPosition(t.at(7).get(), V::kGranularityWord, V::kDirectionForward))
        << "forward at a word's end";
    Ref<UITextRange> word = t.view->rangeEnclosingPosition(t.at(5).get(), V::kGranularityWord, V::kDirectionBackward);
    ASSERT_TRUE(word);
    EXPECT_EQ(t.view->textInRange(word.get()), u"two");
    EXPECT_TRUE(t.view->isPositionWithinTextUnitInDirection(t.at(5).get(), V::kGranularityWord, V::kDirectionForward));
    EXPECT_FALSE(t.view->isPositionWithinTextUnitInDirection(t.at(7).get(), V::kGranularityWord, V::kDirectionForward));
    t.view->setSecureTextEntry(true);
    EXPECT_FALSE(t.view->isSecureTextEntry());
    // A run that sets nothing: the default family, 11 points at the view's zoom, opaque black.
    const CoreTextScrollView::TextStyling styling = t.view->textStylingAtPosition(t.at(2).get(), 0);
    ASSERT_TRUE(styling.fontName);
    EXPECT_FALSE(styling.fontName->view().empty());
    EXPECT_FLOAT_EQ(styling.fontSize, t.view->naturalScaleFactorForPoint(11));
    EXPECT_EQ(styling.textColor, 0x000000FFu);
    EXPECT_EQ(styling.backgroundColor, 0u);
}

TEST(CoreTextScrollViewTyping, BackspaceJoinsParagraphsAndRefusesAtTheStart) {
    TypingView t({u"One", u"two"});
    t.caretAt(4);
    t.view->deleteBackward();
    EXPECT_EQ(t.text(), u"Onetwo|");
    EXPECT_EQ(t.caret(), 3u);
    t.caretAt(0);
    t.view->deleteBackward();
    EXPECT_EQ(t.text(), u"Onetwo|");
    EXPECT_EQ(t.owner.content(), (std::vector<std::string>{"contentWillDelete", "contentDeleted"}));
}

TEST(CoreTextScrollViewTyping, ReplacingARangeLeavesTheCaretAfterTheNewText) {
    TypingView t({u"teh cat"});
    t.select(5, 7);  // a selection elsewhere is not what the replacement deletes
    Ref<CoreTextRange> r = make<CoreTextRange>(t.d.document->newRange(0, 3).get());
    t.view->replaceRange(r.get(), u"the");
    EXPECT_EQ(t.text(), u"the cat|");
    EXPECT_EQ(t.caret(), 3u);
}

TEST(CoreTextScrollViewTyping, ArrowKeysMoveAndShiftExtends) {
    TypingView t({u"One two", u"three"});
    t.caretAt(2);
    const auto press = [&](const char* key) {
        Ref<UIEvent> e = make<UIEvent>(UIEvent::Type::Key, UIEvent::Subtype::None, 0.0);
        e->setKey(UIKey::named(key));
        EXPECT_TRUE(t.view->keyPressed(e.get())) << key;
    };
    const auto selection = [&] {
        DocumentRange* r = t.info()->GetSelectionRange();
        return std::pair<uint32_t, uint32_t>{r->GetStart()->GetGlyphOffset(), r->GetEnd()->GetGlyphOffset()};
    };
    press("Right");
    EXPECT_EQ(selection(), (std::pair<uint32_t, uint32_t>{3, 3}));
    press("Shift+Right");
    press("Shift+Right");
    EXPECT_EQ(selection(), (std::pair<uint32_t, uint32_t>{3, 5}));
    press("Shift+Left");
    EXPECT_EQ(selection(), (std::pair<uint32_t, uint32_t>{3, 4}));
    press("Shift+Left");
    press("Shift+Left");
    EXPECT_EQ(selection(), (std::pair<uint32_t, uint32_t>{2, 3})) << "the anchor stays as the ends cross";
    press("Right");
    EXPECT_EQ(selection(), (std::pair<uint32_t, uint32_t>{3, 3})) << "collapsed onto its end";
    press("Down");
    EXPECT_GE(t.caret(), 8u) << "onto the next paragraph's line";
    press("Left");
    t.caretAt(0);
    press("Left");
    EXPECT_EQ(t.caret(), 0u);
}

TEST(CoreTextScrollViewTyping, BackspaceOverASelectionLeavesTheStyleAfterItsFirstGlyph) {
    TypingView t({u"abcdef"});
    t.select(1, 4);
    t.view->deleteBackward();
    EXPECT_EQ(t.text(), u"aef|");
    EXPECT_TRUE(t.info()->GetNextCharacterStyle()) << "the style found one glyph after the former start";
}

TEST(CoreTextScrollViewTyping, KeystrokesRedrawTheirLinesAsAWholeRedrawWould) {
    // A keystroke redraws only the lines it changed; the window must look as if everything had
    // been drawn again: words pushed to the next lines and pulled back, a space splitting a word
    // at a line's start, backspace, in a paragraph of many lines between two others.
    std::u16string longText;
    for (int i = 0; i < 40; ++i) longText += u"lorem ipsum dolor sit amet consectetur ";
    TypingView t({u"Before it.", longText.c_str(), u"After it."});
    t.host.runUntilIdle();
    const uint32_t paragraph = 11;
    t.caretAt(paragraph + 300);
    t.host.runUntilIdle();
    const auto sameAsAWholeRedraw = [&](const char* what) {
        const graphics::Image* image = t.host.image();
        ASSERT_TRUE(image);
        const std::vector<uint8_t> kept(image->bytes(), image->bytes() + image->bytesPerRow() * image->height());
        t.host.composeAll();
        image = t.host.image();
        ASSERT_TRUE(image);
        EXPECT_TRUE(kept.size() == size_t(image->bytesPerRow()) * image->height() &&
                    std::equal(kept.begin(), kept.end(), image->bytes()))
            << what;
    };
    // One key in the middle of a line that keeps its words draws a band of a few lines only.
    t.view->insertText(u"x");
    double drawnHeight = 0;
    for (const Rect& r : t.host.runOnce()) drawnHeight += r.size.height;
    EXPECT_GT(drawnHeight, 0);
    EXPECT_LT(drawnHeight, 200) << "a keystroke drew more than its lines";
    sameAsAWholeRedraw("one key");
    for (char16_t c : std::u16string(u"typed words go on ")) {
        t.view->insertText(std::u16string(1, c));
        t.host.runOnce();
        sameAsAWholeRedraw("typing words");
    }
    for (int i = 0; i < 4; ++i) {
        t.view->deleteBackward();
        t.host.runOnce();
        sameAsAWholeRedraw("backspace");
    }
    // A space typed into a word: its first part may go up to the line before.
    uint32_t wordStart = paragraph + 600;
    while (t.d.document->GetCharacterAtOffset(wordStart) != u' ') ++wordStart;
    t.caretAt(wordStart + 4);
    t.host.runOnce();
    t.view->insertText(u" ");
    t.host.runOnce();
    sameAsAWholeRedraw("a space splitting a word");
}

// The pages' lines after the edits are a fresh layout's, and the window shows the pixels of a fresh
// view of the edited text.
void expectSameAsAFreshView(TypingView& t, const std::string& what) {
    t.host.runUntilIdle();
    EXPECT_TRUE(testing::layout::sameAsFreshLayout(t.info())) << what;
    std::vector<std::u16string> paragraphs(1);
    for (char16_t c : t.text()) {
        if (c == u'|') paragraphs.emplace_back();
        else paragraphs.back().push_back(c);
    }
    paragraphs.pop_back();
    std::vector<const char16_t*> texts;
    for (const std::u16string& each : paragraphs) texts.push_back(each.c_str());
    TypingView fresh(texts);
    fresh.caretAt(t.caret());
    // Where typing scrolled the caret into view, the fresh view is shown at the same place.
    fresh.view->setContentOffset(t.view->contentOffset(), false);
    // The caret blinks on its own clock in each view: the text is compared without it.
    for (TypingView* each : {&t, &fresh}) {
        each->view->cursorController()->SetVisible(false);
        each->host.runUntilIdle();
    }
    const graphics::Image* a = t.host.image();
    const graphics::Image* b = fresh.host.image();
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->bytesPerRow() == b->bytesPerRow() && a->height() == b->height() &&
                std::equal(a->bytes(), a->bytes() + size_t(a->bytesPerRow()) * a->height(), b->bytes()))
        << what << ": the window differs from a fresh view's";
    t.view->cursorController()->SetVisible(true);
}

TEST(CoreTextScrollViewTyping, KeystrokesLayTheirParagraphOutAsAFreshLayoutWould) {
    // A keystroke lays out again only the lines about it and keeps the rest of its paragraph's
    // lines; after each key the pages must hold the lines of the edited text laid out afresh, and
    // the window the pixels of a fresh view of it: words, spaces and backspaces mid-paragraph, a
    // word wrapping onto the next line and back, a space splitting a word at a line's start,
    // return splitting the paragraph and backspace joining it again.
    std::u16string longText;
    for (int i = 0; i < 30; ++i) longText += u"lorem ipsum dolor sit amet consectetur ";
    TypingView t({u"Before it.", longText.c_str(), u"After it."});
    t.host.runUntilIdle();
    const uint32_t paragraph = 11;
    const auto paragraphFrame = [&]() -> ParagraphFrame* {
        ParagraphFrame* found = nullptr;
        testing::layout::forEachParagraphFrame(t.info()->GetPageInfo(0), [&](ParagraphFrame* frame) {
            if (frame->startPosition() && frame->startPosition()->glyphOffset() == paragraph) found = frame;
        });
        return found;
    };
    const auto sameAsAFreshView = [&](const std::string& what) { expectSameAsAFreshView(t, what); };
    const auto type = [&](std::u16string typed, const char* what) {
        for (char16_t c : typed) {
            t.view->insertText(std::u16string(1, c));
            sameAsAFreshView(std::string(what) + " '" + char(c) + "'");
        }
    };
    const auto backspace = [&](int count, const char* what) {
        for (int i = 0; i < count; ++i) {
            t.view->deleteBackward();
            sameAsAFreshView(what);
        }
    };
    // Mid-paragraph, well past its first lines: those are the very lines laid out before the key.
    t.caretAt(paragraph + 500);
    ParagraphFrame* frame = paragraphFrame();
    ASSERT_TRUE(frame && frame->GetTextFrame() && CTFrameGetLines(frame->GetTextFrame()).size() > 8);
    const CTLine* firstLine = CTFrameGetLines(frame->GetTextFrame()).front().get();
    t.view->insertText(u"x");
    frame = paragraphFrame();
    ASSERT_TRUE(frame && frame->GetTextFrame());
    EXPECT_EQ(CTFrameGetLines(frame->GetTextFrame()).front().get(), firstLine) << "the first line laid out again";
    sameAsAFreshView("one key");
    type(u"typed words go on ", "typing words");
    backspace(6, "backspace");
    // At the end of a line: a long word goes on to the next line, and comes back as it is deleted.
    const CTFrame* text = paragraphFrame()->GetTextFrame();
    const CFRange third = CTLineGetStringRange(CTFrameGetLines(text)[3].get());
    t.caretAt(paragraph + uint32_t(third.location + third.length) - 1);
    type(u"extraordinarily", "a word wrapping");
    backspace(15, "the word deleted");
    // A space typed into a word at a line's start: its first part may go up to the line before.
    const CFRange fifth = CTLineGetStringRange(CTFrameGetLines(paragraphFrame()->GetTextFrame())[5].get());
    t.caretAt(paragraph + uint32_t(fifth.location) + 2);
    type(u" ", "a space splitting a word");
    // Enough at once for the paragraph to take another line: its page is laid out again, the
    // paragraph after it moved down.
    const size_t linesBefore = CTFrameGetLines(paragraphFrame()->GetTextFrame()).size();
    t.view->insertText(u"a good many more words typed in one go, enough for the paragraph to take a line more ");
    EXPECT_GT(CTFrameGetLines(paragraphFrame()->GetTextFrame()).size(), linesBefore);
    sameAsAFreshView("a line more");
    backspace(3, "backspace after a line more");
    // Return splits the paragraph; backspace joins it again.
    type(u"\n", "return");
    backspace(1, "paragraphs joined");
}

TEST(CoreTextScrollViewTyping, ALineGainedAtThePagesFootGoesOnToTheNextPageAsAFreshViewShowsIt) {
    // Words typed into the paragraph at the first page's foot until its last line goes on to the
    // next page, then backspaces over two words. After each the pages and the window (scrolled
    // where typing took it) are a fresh view's.
    std::u16string text;
    for (int i = 0; i < 4; ++i) text += u"lorem ipsum dolor sit amet consectetur ";
    TypingView t(std::vector<const char16_t*>(40, text.c_str()));
    t.host.runUntilIdle();
    CoreTextPageInfo* first = t.info()->GetPageInfo(0);
    ASSERT_TRUE(first && t.info()->GetPageInfo(1));
    ParagraphFrame* foot = nullptr;
    testing::layout::forEachParagraphFrame(first, [&](ParagraphFrame* frame) { foot = frame; });
    ASSERT_TRUE(foot && foot->GetCountOfLines() >= 1);
    const auto pageEnd = [&]() {
        return t.info()->GetPageInfo(0)->pageContinuationInfo()->GetFirstDocumentPosition()->glyphOffset();
    };
    const uint32_t endBefore = pageEnd();
    t.caretAt(foot->startPosition()->glyphOffset() + 6);
    const std::u16string word = u"word ";
    int typed = 0;
    while (pageEnd() == endBefore + word.size() * typed && typed < 40) {
        t.view->insertText(word);
        ++typed;
        expectSameAsAFreshView(t, "word " + std::to_string(typed));
    }
    ASSERT_LT(typed, 40) << "no word moved a line on to the next page";
    for (int i = 0; i < int(word.size()) * 2; ++i) {
        t.view->deleteBackward();
        expectSameAsAFreshView(t, "backspace " + std::to_string(i + 1));
    }
}

TEST(CoreTextScrollViewSelection, WordParagraphAndDocument) {
    TypingView t({u"One  two", u"three"});
    const auto selection = [&] {
        DocumentRange* r = t.info()->GetSelectionRange();
        return std::pair<uint32_t, uint32_t>{r->GetStart()->GetGlyphOffset(), r->GetEnd()->GetGlyphOffset()};
    };
    struct Case {
        uint32_t caret;
        std::pair<uint32_t, uint32_t> word;
    } words[] = {{5, {5, 8}}, {4, {4, 4}}, {1, {0, 3}}};
    for (const Case& c : words) {
        t.caretAt(c.caret);
        t.view->SelectWordAtInsertionPoint();
        EXPECT_EQ(selection(), c.word) << c.caret;
    }
    t.caretAt(11);
    t.view->SelectParagraphAtInsertionPoint();
    EXPECT_EQ(selection(), (std::pair<uint32_t, uint32_t>{9, 14}));
    EXPECT_FALSE(t.view->paragraphBasedSelection());
    for (int twice = 0; twice < 2; ++twice) {
        t.view->SelectDocument();
        EXPECT_EQ(selection(), (std::pair<uint32_t, uint32_t>{0, 14})) << twice;
        EXPECT_TRUE(t.view->paragraphBasedSelection());
        EXPECT_TRUE(t.view->selectionRangeController()->GetVisible());
        EXPECT_FALSE(t.view->cursorController()->GetVisible());
    }
    CoreTextPageInfo* page = t.info()->GetPageInfo(0);
    t.view->SetInsertionPointFromPoint({100, 80}, page);
    EXPECT_FALSE(t.view->paragraphBasedSelection()) << "a tap ends paragraph-based selection";
    EXPECT_TRUE(t.info()->GetSelectionRange()->IsEmpty());
}

TEST(CoreTextScrollViewSelection, TypingScrollsOnAPhoneAlwaysAndOnATabletOnlyForNewPages) {
    struct Case {
        UIUserInterfaceIdiom idiom;
        Size window;
        bool scrolls;
    } cases[] = {{UIUserInterfaceIdiom::Pad, HeadlessHost::kTabletSize, false},
                 {UIUserInterfaceIdiom::Phone, HeadlessHost::kPhoneSize, true}};
    for (const Case& c : cases) {
        TypingView t({u"One two three", u"four five"}, c.window);
        const UIUserInterfaceIdiom was = UIDevice::currentDevice()->userInterfaceIdiom();
        UIDevice::currentDevice()->setUserInterfaceIdiom(c.idiom);
        t.caretAt(3);
        t.view->setContentOffset({0, 2000}, false);
        t.view->insertText(u"x");
        EXPECT_EQ(t.view->contentOffset().y != 2000, c.scrolls);
        UIDevice::currentDevice()->setUserInterfaceIdiom(was);
    }
}

TEST(CoreTextScrollViewSelection, FirstResponderRules) {
    TypingView t({u"One two"});
    t.view->setReadOnly(true);
    EXPECT_FALSE(t.view->becomeFirstResponder());
    EXPECT_EQ(t.owner.heard, std::vector<std::string>{"didBecome"}) << "told even when refused";
    t.view->setReadOnly(false);
    EXPECT_TRUE(t.view->becomeFirstResponder());
    t.select(1, 5);
    t.view->SetHideSelectionOnNextResignation(false);
    EXPECT_TRUE(t.view->resignFirstResponder());
    EXPECT_FALSE(t.info()->GetSelectionRange()->IsEmpty()) << "a panel took the focus for a while";
    EXPECT_TRUE(t.view->becomeFirstResponder());
    EXPECT_TRUE(t.view->GetHideSelectionOnNextResignation()) << "armed again";
    EXPECT_TRUE(t.view->resignFirstResponder());
    EXPECT_TRUE(t.info()->GetSelectionRange()->IsEmpty());
    EXPECT_FALSE(t.view->selectionRangeController()->GetVisible());
    EXPECT_FALSE(t.view->cursorController()->GetVisible());
}

// The keys taken again after a resignation bring the caret back with them: resigning hid it,
// and a tap that places the caret while the view does not hold the keys relies on it.
TEST(CoreTextScrollViewSelection, TakingTheKeysAgainShowsTheCaret) {
    TypingView t({u"One two three"});
    t.caretAt(2);
    EXPECT_TRUE(t.view->becomeFirstResponder());
    EXPECT_TRUE(t.view->resignFirstResponder());
    EXPECT_FALSE(t.view->cursorController()->GetVisible());
    EXPECT_TRUE(t.view->becomeFirstResponder());
    EXPECT_TRUE(t.info()->GetSelectionRange()->IsEmpty());
    EXPECT_TRUE(t.view->cursorController()->GetVisible());
    EXPECT_TRUE(t.view->resignFirstResponder());
}

TEST(CoreTextScrollViewSelection, ExtendingACaretMovesTheInsertionPointToTheFarEnd) {
    TypingView t({u"One two three"});
    t.caretAt(2);
    Ref<CoreTextRange> r = make<CoreTextRange>(t.d.document->newRange(2, 7).get());
    t.view->setSelectedTextRange(r.get());
    EXPECT_EQ(t.caret(), 7u);
    t.view->setReadOnly(true);
    Ref<CoreTextRange> other = make<CoreTextRange>(t.d.document->newRange(0, 1).get());
    t.view->setSelectedTextRange(other.get());
    EXPECT_EQ(t.info()->GetSelectionRange()->GetStart()->GetGlyphOffset(), 2u) << "read-only keeps the selection";
}

}  // namespace
}  // namespace tsr
