// Paragraph formatting resolves through the style, its parent and its named style; list
// membership through the list infos; the sub-objects a style makes and copies; list definitions
// and named styles.
#include "engine/richtext/model/ParagraphStyle1.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/BorderInfo.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/LineSpacing.h"
#include "engine/richtext/model/ListGrouping.h"
#include "engine/richtext/model/ListInfo.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/NamedStyle.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TabInfo.h"
#include "platform/foundation/Null.h"
#include "tests/support/richtext/DocRecordBytes.h"

namespace tsr {
namespace {

// A paragraph's style whose parent is its container's style, based on a named style.
struct ParagraphStyleChain {
    // The parent and the named style are not linked to each other, so a test can put a value in
    // one of three separate places and see which one the lookup from `style` reaches first.
    Ref<NamedStyle> named = make<NamedStyle>();
    Ref<ParagraphStyle1> parent = make<ParagraphStyle1>();
    Ref<ParagraphStyle1> style = make<ParagraphStyle1>();
    ParagraphStyleChain() {
        // The parent is linked before anything touches the style's list info, because a list info
        // keeps the parent it was made with; a later link would leave list lookups without one.
        style->SetParentInfo(parent);
        style->SetNamedStyle_(named);
    }
    // The pointer is borrowed from `named`, so it is good for as long as the chain lives.
    ParagraphStyle1* namedStyle() const { return named->m_pParagraphStyle.get(); }
};

TEST(ParagraphStyle1, ANewStyleFindsNothingAndLeavesThePlacesAlone) {
    auto style = make<ParagraphStyle1>();
    // The places start with values other than 0 or false, so a getter that wrote a default on a
    // miss would show up. The two flags start true for the same reason.
    int32_t alignment = 7;
    double offset = -3;
    bool noSpace = true;
    uint32_t color = 0x12345678;
    bool list = true;
    uint32_t level = 5;
    EXPECT_FALSE(style->GetAlignment(&alignment));
    EXPECT_FALSE(style->GetFirstLineOffset(&offset));
    EXPECT_FALSE(style->GetNoSpaceWhenAdjacentSameStyle(&noSpace));
    EXPECT_FALSE(style->GetBackgroundColor(&color));
    EXPECT_FALSE(style->GetList(&list));
    EXPECT_FALSE(style->GetIndentLevel(&level));
    EXPECT_EQ(alignment, 7);
    EXPECT_EQ(offset, -3);
    EXPECT_TRUE(noSpace);
    EXPECT_EQ(color, 0x12345678u);
    EXPECT_TRUE(list);
    EXPECT_EQ(level, 5u);
    // Getters for sub-objects have no separate found answer: nullptr means that neither the style
    // nor anything it inherits from has a marked object.
    EXPECT_EQ(style->GetMarginInfo(), nullptr);
    EXPECT_EQ(style->GetLineSpacing(), nullptr);
    EXPECT_EQ(style->GetTabInfo(), nullptr);
    EXPECT_EQ(style->GetBorderInfo(), nullptr);
    // These two give the resolved answer directly, so a style with no list values reads as in no
    // list of either kind.
    EXPECT_FALSE(style->GetBulletedList());
    EXPECT_FALSE(style->GetNumberedList());
}

TEST(ParagraphStyle1, ValuesResolveOwnThenParentThenNamedStyle) {
    struct Case {
        const char* name;
        // A plain function pointer takes lambdas without captures, so a case can reach only the
        // chain it is handed and statics.
        void (*setUp)(ParagraphStyleChain&);
        bool found;
        int32_t alignment;  // 99: the place was left alone
    };
    const std::vector<Case> cases = {
        {"set nowhere", [](ParagraphStyleChain&) {}, false, 99},
        {"named style only", [](ParagraphStyleChain& c) { c.namedStyle()->SetAlignment_(1); }, true, 1},
        {"parent only", [](ParagraphStyleChain& c) { c.parent->SetAlignment_(2); }, true, 2},
        {"parent wins over named style",
         [](ParagraphStyleChain& c) {
             // Both places are filled with different numbers, so the answer 2 rather than 1 proves
             // the order and not just that something was found.
             c.parent->SetAlignment_(2);
             c.namedStyle()->SetAlignment_(1);
         },
         true, 2},
        {"own left wins over parent",
         [](ParagraphStyleChain& c) {
             // The own value is 0 on purpose. Whether a value is set is told by its mask bit, so 0
             // wins over the parent's 2; a lookup that skipped zero values would answer 2 here.
             c.parent->SetAlignment_(2);
             c.style->SetAlignment_(0);
         },
         true, 0},
        {"the named style's own base style",
         [](ParagraphStyleChain& c) {
             // The lambda returns before the getter runs, and the static keeps the base alive past
             // that point. The lookup then goes from the style to its named style, and from there
             // to the base, where it finds 3.
             static Ref<NamedStyle> base = make<NamedStyle>();
             base->m_pParagraphStyle->SetAlignment_(3);
             c.namedStyle()->SetNamedStyle_(base);
         },
         true, 3},
        {"a value stored without its bit is not seen",
         [](ParagraphStyleChain& c) {
             // SetAlignment_ stores 2 and marks its bit; SetMask_(0) takes the bit away and leaves
             // the 2 stored. The lookup passes over the parent, finds nothing in the named style
             // either, and leaves 99 in place.
             c.parent->SetAlignment_(2);
             c.parent->SetMask_(0);
         },
         false, 99},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A new chain for each case keeps values set by one case from answering in the next.
        ParagraphStyleChain chain;
        test.setUp(chain);
        int32_t alignment = 99;
        EXPECT_EQ(chain.style->GetAlignment(&alignment), test.found);
        EXPECT_EQ(alignment, test.alignment);
        // No place: the answer alone.
        EXPECT_EQ(chain.style->GetAlignment(nullptr), test.found);
    }
}

TEST(ParagraphStyle1, OtherValuesFollowTheSameRule) {
    ParagraphStyleChain chain;
    // The three values sit at three different depths: the offset in the named style, the spacing
    // flag in the parent and the colour in the style itself. Each is set in one place, so this
    // checks that lookup reaches every depth, not which place wins.
    chain.namedStyle()->SetFirstLineOffset_(-0.25);
    chain.parent->SetNoSpaceWhenAdjacentSameStyle_(true);
    chain.style->SetBackgroundColor_(0xFF000080);
    double offset = 0;
    bool noSpace = false;
    uint32_t rgba = 0;
    EXPECT_TRUE(chain.style->GetFirstLineOffset(&offset));
    EXPECT_EQ(offset, -0.25);
    EXPECT_TRUE(chain.style->GetNoSpaceWhenAdjacentSameStyle(&noSpace));
    EXPECT_TRUE(noSpace);
    // The colour is read with the getter that pairs with SetBackgroundColor_, and comes back with
    // the same 32 bits that were stored.
    EXPECT_TRUE(chain.style->GetBackgroundColor_(&rgba));
    EXPECT_EQ(rgba, 0xFF000080u);
}

TEST(ParagraphStyle1, ObjectsResolveOnlyWithTheirBit) {
    struct Case {
        const char* name;
        void (*setUp)(ParagraphStyleChain&);
        // Which style's margin info answers: 'o'wn, 'p'arent, 'n'amed or '-' none.
        char answer;
    };
    const std::vector<Case> cases = {
        {"none anywhere", [](ParagraphStyleChain&) {}, '-'},
        {"own", [](ParagraphStyleChain& c) { c.style->GetOrCreateMarginInfo(); }, 'o'},
        {"parent before named",
         [](ParagraphStyleChain& c) {
             c.parent->GetOrCreateMarginInfo();
             c.namedStyle()->GetOrCreateMarginInfo();
         },
         'p'},
        // As the document's default paragraph style holds its objects.
        {"parent's object without its bit falls to the named style",
         [](ParagraphStyleChain& c) {
             // GetOrCreateMarginInfo makes the object and marks its bit in one go, so the mask has
             // to be cleared afterwards to get an object that is held but not marked.
             c.parent->GetOrCreateMarginInfo();
             c.parent->SetMask_(0);
             c.namedStyle()->GetOrCreateMarginInfo();
         },
         'n'},
        {"own object without its bit falls to the parent",
         [](ParagraphStyleChain& c) {
             // The clearing must come after the creation here too. The style still holds its
             // object, yet the parent's is the one that answers, so holding an object does not
             // count as setting it.
             c.style->GetOrCreateMarginInfo();
             c.style->SetMask_(0);
             c.parent->GetOrCreateMarginInfo();
         },
         'p'},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ParagraphStyleChain chain;
        test.setUp(chain);
        // GetMarginInfo_ gives the object the style itself holds, without looking at the mask or
        // the chain. Comparing addresses then tells which style answered, which equal margin
        // values could not.
        const MarginInfo* expected = test.answer == 'o'   ? chain.style->GetMarginInfo_()
                                     : test.answer == 'p' ? chain.parent->GetMarginInfo_()
                                     : test.answer == 'n' ? chain.namedStyle()->GetMarginInfo_()
                                                          : nullptr;
        EXPECT_EQ(chain.style->GetMarginInfo(), expected);
    }
}

TEST(ParagraphStyle1, ListMembershipResolvesThroughTheListInfosThenTheNamedStyle) {
    ParagraphStyleChain chain;
    // The list flag is in the parent and the numbered flag in the named style, so the final answer
    // needs both. The level is in two places, 1 in the style and 2 in the named style, to show
    // that the own one wins.
    chain.parent->SetList_(true);
    chain.namedStyle()->SetNumbered_(true);
    chain.namedStyle()->SetIndentLevel_(2);
    chain.style->SetIndentLevel_(1);
    bool list = false;
    bool numbered = false;
    uint32_t level = 0;
    // No style in the chain has a number, so 77 must survive the call below.
    uint32_t number = 77;
    EXPECT_TRUE(chain.style->GetList(&list));
    EXPECT_TRUE(list);
    EXPECT_TRUE(chain.style->GetNumbered(&numbered));
    EXPECT_TRUE(numbered);
    EXPECT_TRUE(chain.style->GetIndentLevel(&level));
    EXPECT_EQ(level, 1u);
    EXPECT_FALSE(chain.style->GetNumber(&number));
    EXPECT_EQ(number, 77u);
    // A numbered list needs the list flag and the numbered flag together: true from the parent and
    // true from the named style make it numbered, and for that reason not bulleted.
    EXPECT_TRUE(chain.style->GetNumberedList());
    EXPECT_FALSE(chain.style->GetBulletedList());
    // The own list info asks the parent's, made for the purpose.
    ASSERT_NE(chain.style->GetListInfo_(), nullptr);
    EXPECT_EQ(chain.style->GetListInfo_()->GetParentInfo(), chain.parent->GetListInfo_());
}

TEST(ParagraphStyle1, AListInfoKeepsTheParentItWasMadeWith) {
    auto style = make<ParagraphStyle1>();
    // The first call makes the list info, at a time when the style has no parent. SetParentInfo
    // below does not relink it, so the parent's list flag stays out of reach. Code that builds
    // styles must set the parent before it first touches list values.
    style->GetListInfo();
    auto parent = make<ParagraphStyle1>();
    parent->SetList_(true);
    style->SetParentInfo(parent);
    EXPECT_FALSE(style->GetList(nullptr));
    EXPECT_EQ(style->GetListInfo()->GetParentInfo(), nullptr);
}

TEST(ParagraphStyle1, IndentLevelsAboveNineAreStoredAsNine) {
    struct Case {
        uint32_t given;
        uint32_t stored;
    };
    // The cases stand on both sides of the limit: 8 and 9 pass unchanged, 12 and 200 both become
    // 9. A level that is too high is cut down, not refused, so the setter still marks the value as
    // set.
    for (const Case& test : std::vector<Case>{{0, 0}, {8, 8}, {9, 9}, {12, 9}, {200, 9}}) {
        SCOPED_TRACE(test.given);
        auto style = make<ParagraphStyle1>();
        style->SetIndentLevel_(test.given);
        // 1234 is above any level that can be stored, so a getter that answered true without
        // filling the place would be noticed.
        uint32_t level = 1234;
        EXPECT_TRUE(style->GetListInfo()->GetIndentLevel(&level));
        EXPECT_EQ(level, test.stored);
        // Setting a level marks the level alone. It does not put the paragraph in a list; the list
        // flag has to be set separately.
        EXPECT_EQ(style->GetListInfo()->GetMask_(), ListInfo::kIndentLevelBit);
    }
}

TEST(ParagraphStyle1, MarginsMadeForAnOwnedStyleHaveParagraphDefaultsAndForAPartialStyleNothing) {
    struct Case {
        const char* name;
        bool owned;
        uint16_t marginMask;
        double after;
    };
    const std::vector<Case> cases = {
        {"owned", true,
         MarginInfo::kLeftMarginBit | MarginInfo::kRightMarginBit | MarginInfo::kTopMarginBit |
             MarginInfo::kBottomMarginBit,
         0.14},
        {"partial", false, 0, 0.0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Ref<Document1> document = make<Document1>();
        Paragraph1* paragraph = document->GetDocumentContent()->NewSection(0)->NewParagraph(0);
        // The style's owner decides the defaults of the margins it makes: a style made with a
        // paragraph gets paragraph margins, one made with nullptr gets blank margins.
        auto style = make<ParagraphStyle1>(test.owned ? static_cast<Object*>(paragraph) : nullptr);
        MarginInfo* margins = style->GetOrCreateMarginInfo();
        // The style's own bit is marked in both cases. The partial style therefore answers with a
        // margin info in which no side is set, which is different from having no margin info.
        EXPECT_EQ(style->GetMask_(), ParagraphStyle1::kMarginInfoBit);
        EXPECT_EQ(margins->GetMask_(), test.marginMask);
        // The value is readable even when no side is marked: the partial style gives 0.0, the
        // owned one 0.14.
        EXPECT_EQ(margins->GetBottomMargin(), test.after);
        EXPECT_EQ(margins->GetOwner_(), style.get());
        // A second call keeps the object.
        EXPECT_EQ(style->GetOrCreateMarginInfo(), margins);
    }
}

TEST(ParagraphStyle1, TheOtherSubObjectsStartFromTheirDefaults) {
    auto style = make<ParagraphStyle1>();
    // This style has no owner, yet its line spacing still starts at 1.15, unlike margins, which
    // start blank without an owner.
    EXPECT_EQ(style->GetOrCreateLineSpacing()->GetMultipler(), 1.15);
    EXPECT_EQ(style->GetOrCreateTabInfo()->GetTabStopCount(), 0u);
    EXPECT_FALSE(style->GetOrCreateBorderInfo()->GetTopBorder());
    // Each of the three calls added its own bit and no other. The mask is compared whole, so a
    // stray mark from one of the objects would fail here.
    EXPECT_EQ(style->GetMask_(),
              ParagraphStyle1::kLineSpacingBit | ParagraphStyle1::kTabInfoBit | ParagraphStyle1::kBorderInfoBit);
}

TEST(ParagraphStyle1, UndoableSettersOfAStyleNoParagraphOwnsDoNothing) {
    Ref<Document1> document = make<Document1>();
    Ref<NamedStyle> named = make<NamedStyle>(document.get());
    // The first style has no owner at all. The second is owned by a named style that belongs to a
    // document, so it shows that a document within reach is not enough: the undoable setters need
    // a paragraph.
    const std::vector<Ref<ParagraphStyle1>> styles = {make<ParagraphStyle1>(), named->m_pParagraphStyle};
    for (const Ref<ParagraphStyle1>& style : styles) {
        style->SetAlignment(2);
        style->SetFirstLineOffset(0.5);
        style->SetList(true);
        // Making the margin info works without a paragraph and marks its bit, which is why
        // GetMarginInfo below can be used without a null check. It is the undoable SetLeftMargin
        // that has no effect, so the stored margin stays 0.0.
        style->GetOrCreateMarginInfo()->SetLeftMargin(1.0);
        EXPECT_FALSE(style->GetAlignment(nullptr));
        EXPECT_FALSE(style->GetFirstLineOffset(nullptr));
        EXPECT_FALSE(style->GetList(nullptr));
        EXPECT_EQ(style->GetMarginInfo()->GetLeftMargin_(), 0.0);
    }
}

TEST(ParagraphStyle1, CopiesTakeWhatTheMaskMarksAndTheListInfoAlways) {
    Ref<Document1> document = make<Document1>();
    Paragraph1* paragraph = document->GetDocumentContent()->NewSection(0)->NewParagraph(0);
    auto style = make<ParagraphStyle1>(paragraph);
    style->SetAlignment_(3);
    style->SetBackgroundColor_(0x00FF00FF);
    style->GetOrCreateMarginInfo()->SetLeftMargin_(0.5);
    style->GetOrCreateTabInfo()->AddTabStop_(1.0, TabStop1::kRight, TabStop1::kDotLeader);
    // This makes the style's list info, which has no bit in the style's mask.
    style->SetNumbered_(true);
    // Held without its bit: not copied.
    style->SetMask_(style->GetMask_() & ~ParagraphStyle1::kTabInfoBit);
    // Even with every mark inside it cleared, the list info is still copied as an object. Its mask
    // decides what can be seen in it, not whether the copy gets one.
    style->GetListInfo()->SetMask_(0);

    Ref<ParagraphStyle1> copy(cast<ParagraphStyle1>(style->copy().get()));
    ASSERT_NE(copy, nullptr);
    // The copy belongs to the same paragraph as the source, while the sub-objects in it belong to
    // the copy.
    EXPECT_EQ(copy->GetOwner_(), paragraph);
    int32_t alignment = 0;
    uint32_t rgba = 0;
    EXPECT_TRUE(copy->GetAlignment(&alignment));
    EXPECT_EQ(alignment, 3);
    EXPECT_TRUE(copy->GetBackgroundColor_(&rgba));
    EXPECT_EQ(rgba, 0x00FF00FFu);
    ASSERT_NE(copy->GetMarginInfo(), nullptr);
    // The margin info is a separate object, so a change to the copy's margins does not reach the
    // source.
    EXPECT_NE(copy->GetMarginInfo(), style->GetMarginInfo_());
    EXPECT_EQ(copy->GetMarginInfo()->GetOwner_(), copy.get());
    EXPECT_EQ(copy->GetMarginInfo()->GetLeftMargin(), 0.5);
    // The check goes past the mask on purpose: null here means that the copy made no tab info, not
    // that it has one left unmarked.
    EXPECT_EQ(copy->GetTabInfo_(), nullptr);
    ASSERT_NE(copy->GetListInfo_(), nullptr);
    EXPECT_NE(copy->GetListInfo_(), style->GetListInfo_());
    EXPECT_EQ(copy->GetListInfo_()->GetOwner_(), copy.get());
}

// The page break before is found through the named style like any other property, and a copy and
// the style's record keep it; a style without it writes the record it always wrote.
TEST(ParagraphStyle1, PageBreakBeforeIsInheritedCopiedAndRecorded) {
    auto named = make<NamedStyle>();
    named->m_pParagraphStyle->SetPageBreakBefore_(true);
    auto inherits = make<ParagraphStyle1>();
    inherits->SetNamedStyle_(named.get());
    bool pageBreak = false;
    EXPECT_TRUE(inherits->GetPageBreakBefore(&pageBreak) && pageBreak) << "from the named style";
    auto turnedOff = make<ParagraphStyle1>();
    turnedOff->SetNamedStyle_(named.get());
    // False is stored with its bit, so it counts as a set value and hides the named style's true.
    // Without the bit this style would inherit the page break.
    turnedOff->SetPageBreakBefore_(false);
    EXPECT_TRUE(turnedOff->GetPageBreakBefore(&pageBreak) && !pageBreak) << "the own value wins";
    EXPECT_FALSE(make<ParagraphStyle1>()->GetPageBreakBefore(nullptr)) << "not set anywhere";

    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        auto style = make<ParagraphStyle1>();
        style->SetAlignment_(ParagraphStyle1::kAlignCenter);
        // The same style without the page break gives the length to compare with, so the check
        // does not depend on how long the rest of the record is.
        auto plain = make<ParagraphStyle1>();
        plain->SetAlignment_(ParagraphStyle1::kAlignCenter);
        style->SetPageBreakBefore_(on);
        Ref<ParagraphStyle1> copy(cast<ParagraphStyle1>(style->copy().get()));
        EXPECT_TRUE(copy->GetPageBreakBefore(&pageBreak));
        EXPECT_EQ(pageBreak, on);
        const std::vector<uint8_t> bytes = testing::richtext::recordBytesOf(style.get());
        // The extra byte is there for false as well as for true, because a page break turned off
        // explicitly must still win over a named style after the record is read back.
        EXPECT_EQ(bytes.size(), testing::richtext::recordBytesOf(plain.get()).size() + 1);
        auto back = make<ParagraphStyle1>();
        testing::richtext::readRecordInto(back.get(), bytes);
        EXPECT_TRUE(back->GetPageBreakBefore(&pageBreak));
        EXPECT_EQ(pageBreak, on);
        EXPECT_EQ(back->GetAlignment_(), ParagraphStyle1::kAlignCenter);
        // Writing the style that was read back must give the same bytes, which also catches a
        // value lost on reading that has no check of its own here.
        EXPECT_EQ(testing::richtext::recordBytesOf(back.get()), bytes);
    }
}

// The keep flags go into the style's record (the clipboard's and undo's) while either is on, and
// come back from it; a style with neither writes the record it always wrote, one turned on and off
// again too. Before, the record carried neither, so a copied paragraph lost both.
TEST(ParagraphStyle1, KeepFlagsAreRecordedWhileOn) {
    struct Case {
        bool withNext, together;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(::testing::Message() << c.withNext << c.together);
        auto plain = make<ParagraphStyle1>();
        plain->SetAlignment_(ParagraphStyle1::kAlignRight);
        auto style = make<ParagraphStyle1>();
        style->SetAlignment_(ParagraphStyle1::kAlignRight);
        // The flag is first turned on in every case, so the case with neither flag is also the one
        // that was turned on and off again.
        style->SetKeepWithNext_(true);
        style->SetKeepWithNext_(c.withNext);
        style->SetKeepTogether_(c.together);
        const std::vector<uint8_t> bytes = testing::richtext::recordBytesOf(style.get());
        const bool any = c.withNext || c.together;
        // The two flags share one extra byte: with both on the record grows by 1, not 2. Unlike
        // the page break, a flag that is off adds nothing, so the record does not tell a flag
        // turned off from one never set.
        EXPECT_EQ(bytes.size(), testing::richtext::recordBytesOf(plain.get()).size() + (any ? 1 : 0));
        auto back = make<ParagraphStyle1>();
        testing::richtext::readRecordInto(back.get(), bytes);
        EXPECT_EQ(back->GetKeepWithNext_(), c.withNext);
        EXPECT_EQ(back->GetKeepTogether_(), c.together);
        EXPECT_EQ(back->GetAlignment_(), ParagraphStyle1::kAlignRight);
        // The copy is taken from the style that was read back, so the last comparison covers the
        // whole way: record, style, copy and record again.
        Ref<ParagraphStyle1> copy(cast<ParagraphStyle1>(back->copy().get()));
        EXPECT_EQ(testing::richtext::recordBytesOf(copy.get()), bytes);
    }
}

// A paragraph's border colour goes into the style's record (the clipboard's and undo's) while
// it is other than black, and comes back from it and from a copy; black lines, or lines made
// black again, write the record they always wrote. Before, the record carried no colour.
TEST(ParagraphStyle1, ABorderColourIsRecordedWhileNotBlack) {
    for (const uint32_t color : {0x000000FFu, 0x70AD47FFu, 0x2E75B6FFu}) {
        SCOPED_TRACE(color);
        auto plain = make<ParagraphStyle1>();
        plain->GetOrCreateBorderInfo()->SetTopBorder_(true);
        auto style = make<ParagraphStyle1>();
        BorderInfo* borders = style->GetOrCreateBorderInfo();
        borders->SetTopBorder_(true);
        // Another colour is set first, so in the black case the lines have been changed and then
        // made black again. The record must depend on the present colour, not on whether the
        // setter was ever called.
        borders->SetColor_(0xC00000FFu);
        borders->SetColor_(color);
        const std::vector<uint8_t> bytes = testing::richtext::recordBytesOf(style.get());
        // A colour other than black adds 4 bytes. Black adds none, and the reader must then give
        // black by default, which the colour check below confirms for the first case.
        EXPECT_EQ(bytes.size(), testing::richtext::recordBytesOf(plain.get()).size() + (color == 0x000000FFu ? 0 : 4));
        auto back = make<ParagraphStyle1>();
        testing::richtext::readRecordInto(back.get(), bytes);
        ASSERT_NE(back->GetBorderInfo(), nullptr);
        EXPECT_TRUE(back->GetBorderInfo()->GetTopBorder());
        EXPECT_EQ(back->GetBorderInfo()->GetColor_(), color);
        Ref<ParagraphStyle1> copy(cast<ParagraphStyle1>(back->copy().get()));
        EXPECT_EQ(copy->GetBorderInfo()->GetColor_(), color);
        EXPECT_EQ(testing::richtext::recordBytesOf(copy.get()), bytes);
    }
}

// The room a paragraph's border lines take (the line's width, each side's distance) goes into the
// style's record while there is some, and comes back from it and from a copy; lines that take none
// (or none that is a distance: negative, not a number) write the record they always wrote.
// Before, the record and a copy carried no room, so an undone or pasted paragraph lost it.
TEST(ParagraphStyle1, ABordersRoomIsRecordedWhileThereIsSome) {
    const struct {
        float width;
        std::array<float, 4> spaces;
        std::array<float, 4> rooms;  // what each side then takes: top, left, bottom, right
    } cases[] = {
        {0, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {1.5f, {4, 0, 6, 0}, {5.5f, 0, 7.5f, 0}},  // the left and right sides have no line
        {-2, {std::nanf(""), -1, 0, 0}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        auto plain = make<ParagraphStyle1>();
        // The plain style has the same two lines and no room, so the difference in length is due
        // to the room alone.
        plain->GetOrCreateBorderInfo()->SetTopBorder_(true);
        plain->GetBorderInfo()->SetBottomBorder_(true);
        auto style = make<ParagraphStyle1>();
        BorderInfo* borders = style->GetOrCreateBorderInfo();
        borders->SetTopBorder_(true);
        borders->SetBottomBorder_(true);
        // In the second case the top side takes 1.5 + 4 = 5.5 and the bottom 1.5 + 6 = 7.5. The
        // left and right take 0 although the width is 1.5, since a side without a line takes no
        // room.
        borders->SetRoom_(c.width, c.spaces);
        // This looks at the room the sides take, not at the numbers given. The third case passes a
        // width of -2, a NaN and a -1, and still counts as no room, so its record must be as long
        // as the plain one.
        const bool any = c.rooms != std::array<float, 4>{0, 0, 0, 0};
        const std::vector<uint8_t> bytes = testing::richtext::recordBytesOf(style.get());
        EXPECT_EQ(bytes.size(), testing::richtext::recordBytesOf(plain.get()).size() + (any ? 40 : 0));
        auto back = make<ParagraphStyle1>();
        testing::richtext::readRecordInto(back.get(), bytes);
        Ref<ParagraphStyle1> copy(cast<ParagraphStyle1>(back->copy().get()));
        // Both styles are checked, since the record and the copy carry the room by separate paths
        // and either could drop it.
        for (const ParagraphStyle1* read : {back.get(), copy.get()}) {
            ASSERT_NE(read->GetBorderInfo(), nullptr);
            // The order must match that of `rooms`, which is top, left, bottom, right, because one
            // index is used for both.
            const BorderInfo::Side sides[] = {BorderInfo::Side::kTop, BorderInfo::Side::kLeft,
                                              BorderInfo::Side::kBottom, BorderInfo::Side::kRight};
            for (size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(read->GetBorderInfo()->GetRoom_(sides[i]), c.rooms[i]) << i;
            // The style still had the given numbers set on it. NaN is not equal even to itself, so
            // in the third case this holds only if numbers that are no distance do not make lines
            // differ.
            EXPECT_TRUE(read->GetBorderInfo()->SameLines(style->GetBorderInfo()));
        }
        EXPECT_EQ(testing::richtext::recordBytesOf(copy.get()), bytes);
    }
}

TEST(ParagraphStyle1, SetContentLeavesUnmarkedLeftoversUnseen) {
    auto source = make<ParagraphStyle1>();
    source->SetAlignment_(1);
    auto target = make<ParagraphStyle1>();
    target->SetFirstLineOffset_(0.75);
    target->GetOrCreateLineSpacing();
    // The direction is easy to misread: setContent writes the content of the object it is called
    // on into its argument, so `target` is the one that changes.
    source->setContent(target);
    // The target's mask is replaced by the source's, not merged with it. The offset 0.75 loses its
    // bit and is no longer found.
    EXPECT_EQ(target->GetMask_(), ParagraphStyle1::kAlignmentBit);
    EXPECT_FALSE(target->GetFirstLineOffset(nullptr));
    EXPECT_EQ(target->GetLineSpacing(), nullptr);
    // The line spacing object is still held by the target; without its bit it is just not given
    // out. Code that sets this bit again would bring the old object back into use.
    EXPECT_NE(target->GetLineSpacing_(), nullptr);
}

TEST(ListInfo, AnUnsetPropertyComesFromTheParentOrIsNotFound) {
    auto parent = make<ListInfo>();
    parent->SetNumbered_(true);
    for (bool withParent : {false, true}) {
        SCOPED_TRACE(withParent);
        auto info = make<ListInfo>();
        // The info itself says it is in a list and leaves the numbered flag unset. Alone that
        // makes a bulleted list; with the parent's numbered flag it becomes a numbered one. Every
        // answer below thus turns on `withParent`.
        info->SetList_(true);
        if (withParent) info->SetParentInfo(parent);
        bool numbered = false;
        EXPECT_EQ(info->GetNumbered(&numbered), withParent);
        EXPECT_EQ(numbered, withParent);
        EXPECT_EQ(info->GetBulletedList(), !withParent);
        EXPECT_EQ(info->GetNumberedList(), withParent);
    }
}

TEST(ListInfo, SetContentCopiesOnlyTheValuesSetInTheSource) {
    auto source = make<ListInfo>();
    source->SetNumbered_(true);
    auto target = make<ListInfo>();
    target->SetList_(true);
    target->SetNumber_(4);
    source->setContent(target);
    // As with styles, the mask is taken over from the source, so the list and number bits of the
    // target are gone and the numbered bit alone is left.
    EXPECT_EQ(target->GetMask_(), ListInfo::kNumberedBit);
    EXPECT_TRUE(target->GetNumbered(nullptr));
    // The other values stay, unseen until their bits come back.
    target->SetMask_(ListInfo::kListBit | ListInfo::kNumberBit);
    bool list = false;
    uint32_t number = 0;
    EXPECT_TRUE(target->GetList(&list));
    EXPECT_TRUE(list);
    EXPECT_TRUE(target->GetNumber(&number));
    EXPECT_EQ(number, 4u);
}

TEST(ListGrouping, StylesGoToTheirLevelAndLevelsAboveEightAreRefused) {
    auto grouping = make<ListGrouping>();
    auto third = make<ListStyle>();
    // Setting level 3 first makes the array grow to 4 entries, since an entry's index is its
    // level. Levels 0 to 2 have to be filled with something.
    EXPECT_TRUE(grouping->SetStyle(third, 3));
    ASSERT_EQ(grouping->GetStyles()->count(), 4u);
    for (uint32_t level = 0; level < 3; ++level) {
        // The gaps hold the shared Null object, as the array has an entry there. GetStyleAtLevel
        // turns it into nullptr, so callers that read the array directly must expect Null instead.
        EXPECT_EQ(grouping->GetStyles()->objectAtIndex(level), Null::null());
        EXPECT_EQ(grouping->GetStyleAtLevel(level), nullptr);
    }
    EXPECT_EQ(grouping->GetStyleAtLevel(3), third.get());

    auto replacement = make<ListStyle>();
    // Setting a level that is already filled replaces its style and does not shift the other
    // levels.
    EXPECT_TRUE(grouping->SetStyle(replacement, 3));
    EXPECT_EQ(grouping->GetStyleAtLevel(3), replacement.get());

    // 8 is the highest level, which gives 9 entries, 0 to 8.
    EXPECT_TRUE(grouping->SetStyle(make<ListStyle>(), 8));
    EXPECT_EQ(grouping->GetStyles()->count(), 9u);
    // A file's level number is not a size to grow to.
    EXPECT_FALSE(grouping->SetStyle(make<ListStyle>(), 9));
    // The largest level matters because adding 1 to it in 32 bits wraps round to 0; a limit
    // checked on the size needed, and not on the level, would let it through.
    EXPECT_FALSE(grouping->SetStyle(make<ListStyle>(), 0xFFFFFFFFu));
    EXPECT_EQ(grouping->GetStyles()->count(), 9u);
    // Reading past the last entry gives nullptr, the same answer as for a gap.
    EXPECT_EQ(grouping->GetStyleAtLevel(9), nullptr);
}

TEST(ListStyle, ANewLevelIsDecimalFromZero) {
    auto style = make<ListStyle>();
    EXPECT_EQ(style->GetStyle(), ListStyle::kDecimal);
    // The constant's number is checked as well as its name, so a renumbering of the enumeration
    // does not go unnoticed.
    EXPECT_EQ(style->GetStyle(), 14);
    EXPECT_EQ(style->GetStartAt(), 0u);
    EXPECT_EQ(style->GetFormat(), nullptr);
    EXPECT_EQ(style->GetNumberAlignment(), 0);
}

TEST(NamedStyle, TheNameIsTheStylesOwnAndCopiesAreSeparate) {
    Ref<Document1> document = make<Document1>();
    auto named = make<NamedStyle>(document.get());
    EXPECT_EQ(named->styleName(), nullptr);
    // The paragraph style's owner is the named style, not the document; the document is still
    // found from it.
    EXPECT_EQ(named->m_pParagraphStyle->GetOwner_(), named.get());
    EXPECT_EQ(named->m_pParagraphStyle->GetDocument(), document.get());
    Ref<String> body = String::literal(u"Body");
    named->setStyleName(body);
    EXPECT_EQ(named->styleName(), body.get());
    named->m_pParagraphStyle->SetAlignment_(1);
    named->m_pCharacterStyle->SetBold_(true);
    // The definition's class comes with the DOC structures; only the link is compared.
    char definition = 0;
    // The address of a local char stands in for a definition. It is compared and not read through
    // in this test, so its real type does not matter.
    named->m_pSTD = reinterpret_cast<DOC_STD*>(&definition);

    Ref<NamedStyle> copy = named->copy();
    ASSERT_NE(copy->styleName(), nullptr);
    // The setter keeps the very string it is given, while a copy gets a new string with equal
    // text.
    EXPECT_NE(copy->styleName(), body.get());
    EXPECT_TRUE(copy->styleName()->isEqualToString(body));
    EXPECT_EQ(copy->m_pDocument, document.get());
    // The definition link is shared: the copy points to the same one, unlike the two styles, which
    // are made anew and owned by the copy.
    EXPECT_EQ(copy->m_pSTD, named->m_pSTD);
    EXPECT_NE(copy->m_pParagraphStyle, named->m_pParagraphStyle);
    EXPECT_EQ(copy->m_pParagraphStyle->GetOwner_(), copy.get());
    EXPECT_EQ(copy->m_pCharacterStyle->GetOwner_(), copy.get());
    int32_t alignment = 0;
    EXPECT_TRUE(copy->m_pParagraphStyle->GetAlignment(&alignment));
    EXPECT_EQ(alignment, 1);
    EXPECT_TRUE(copy->m_pCharacterStyle->GetBold(nullptr));

    named->setStyleName(nullptr);
    // The copy had the name "Body", and the source now has none. The missing name is carried over
    // too and clears the old one, so setContent does not skip a null name.
    named->setContent(copy);
    EXPECT_EQ(copy->styleName(), nullptr);
}

}  // namespace
}  // namespace tsr
