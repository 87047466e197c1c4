// Character formatting resolves through the style, its parent info and its named style; the
// font size keeps its scale; border flags survive copies.
#include "engine/richtext/model/CharacterStyle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/foundation/EngineDefaults.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/BorderInfo.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/NamedStyle.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "tests/support/EngineText.h"

namespace tsr {
namespace {

// A run's style whose parent is its container's style, linked to a named style.
struct StyleChain {
    Ref<NamedStyle> named = make<NamedStyle>();
    Ref<CharacterStyle> parent = make<CharacterStyle>();
    Ref<CharacterStyle> style = make<CharacterStyle>();
    // The three objects start with nothing marked, so a test decides where a property comes from
    // by setting it on one link.
    StyleChain() {
        style->SetParentInfo(parent);
        style->SetNamedStyle_(named);
    }
};

// The plain getters report whether a value was set and leave the caller's variable alone when none
// was, while the underscore getters read the held value directly, set or not.
TEST(CharacterStyle, ANewStyleFindsNothingButHoldsTheDefaults) {
    auto style = make<CharacterStyle>();
    // These starting values differ from what a lookup could plausibly write (false, 11.0), so an
    // accidental write would show.
    bool bold = true;
    double size = -1;
    auto name = make<ObjectRef>();
    EXPECT_FALSE(style->GetBold(&bold));
    EXPECT_FALSE(style->GetFontSize(&size));
    EXPECT_FALSE(style->GetFontName(name));
    EXPECT_TRUE(bold);
    EXPECT_EQ(size, -1);
    EXPECT_EQ(name->Object(), nullptr);
    EXPECT_EQ(style->GetFontSize_(), 11.0);
    EXPECT_EQ(tsr::testing::Utf8(style->GetFontName_()), "Helvetica");
    EXPECT_EQ(style->GetTextColor_(), 0x000000FFu);
    EXPECT_EQ(style->GetHighlightColor_(), 0xFFFFFF00u);
    // Holding defaults does not mark them: the mask stays 0, which is why the lookups above find
    // nothing.
    EXPECT_EQ(style->GetMask_(), 0);
}

TEST(CharacterStyle, ResolutionChain) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas cannot capture; whatever a case needs must come
        // through the chain or be created inside the lambda.
        void (*setUp)(StyleChain&);
        bool found;
        // The caller's variable after the call, which is the untouched fallback when nothing is
        // found.
        bool bold;
    };
    const std::vector<Case> cases = {
        {"set nowhere", [](StyleChain&) {}, false, true},
        {"on the named style only", [](StyleChain& c) { c.named->m_pCharacterStyle->SetBold_(false); }, true, false},
        {"on the parent only", [](StyleChain& c) { c.parent->SetBold(false); }, true, false},
        {"parent wins over named style",
         [](StyleChain& c) {
             c.parent->SetBold(false);
             c.named->m_pCharacterStyle->SetBold(true);
         },
         true, false},
        {"own false wins over parent's true",
         [](StyleChain& c) {
             c.parent->SetBold(true);
             c.style->SetBold(false);
         },
         true, false},
        {"through the parent's own named style",
         [](StyleChain& c) {
             // Static, so the named style outlives the lambda and still exists when the loop
             // queries the chain.
             static Ref<NamedStyle> grand = make<NamedStyle>();
             grand->m_pCharacterStyle->SetBold(false);
             c.parent->SetNamedStyle_(grand);
         },
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StyleChain chain;
        c.setUp(chain);
        // The cases that find a value all resolve to false, so a fallback of true tells a written
        // result from an untouched one. A new case that resolves to true would lose that
        // distinction.
        bool bold = true;  // the caller's fallback
        EXPECT_EQ(chain.style->GetBold(&bold), c.found);
        EXPECT_EQ(bold, c.bold);
        // Without a place the answer is the same.
        EXPECT_EQ(chain.style->GetBold(nullptr), c.found);
    }
}

TEST(CharacterStyle, EachPropertyResolvesThroughTheParent) {
    StyleChain chain;
    chain.parent->SetItalic(true);
    chain.parent->SetUnderlineStyle(3);
    chain.parent->SetStrikethrough(true);
    chain.parent->SetSuperSubscriptStyle(2);
    chain.parent->SetCapsStyle(1);
    chain.parent->SetTextColor_(0x11223344);
    chain.parent->SetHighlightColor_(0x55667788);
    chain.parent->SetUnderlineColor_(0x99AABBCC);
    // The font name alone is set on the named style; the parent's name is left unmarked, so the
    // lookup has to go past the parent to reach it.
    chain.named->m_pCharacterStyle->SetFontName(String::literal(u"Arial"));
    bool flag = false;
    int32_t value = 0;
    uint32_t color = 0;
    EXPECT_TRUE(chain.style->GetItalic(&flag) && flag);
    EXPECT_TRUE(chain.style->GetUnderlineStyle(&value) && value == 3);
    // Reset because the previous getter left true here, and a getter that returned true without
    // writing would otherwise pass.
    flag = false;
    // No underline flag was set on the parent; the answer follows from its underline style being
    // 3.
    EXPECT_TRUE(chain.style->GetUnderline(&flag) && flag);
    flag = false;
    EXPECT_TRUE(chain.style->GetStrikethrough(&flag) && flag);
    EXPECT_TRUE(chain.style->GetSuperSubscriptStyle(&value) && value == 2);
    EXPECT_TRUE(chain.style->GetCapsStyle(&value) && value == 1);
    EXPECT_TRUE(chain.style->GetTextColorInternal(&color) && color == 0x11223344u);
    EXPECT_TRUE(chain.style->GetHighlightColorInternal(&color) && color == 0x55667788u);
    EXPECT_TRUE(chain.style->GetUnderlineColorInternal(&color) && color == 0x99AABBCCu);
    auto name = make<ObjectRef>();
    EXPECT_TRUE(chain.style->GetFontName(name));
    EXPECT_EQ(tsr::testing::Utf8(name->Str()), "Arial");
}

TEST(CharacterStyle, PlainColoursUseTheClientLayout) {
    EngineDefaults* defaults = EngineDefaults::GetEngineDefaults();
    // The colour layout lives on the shared defaults object, so it is saved here and put back at
    // the end. The checks in between are EXPECT rather than ASSERT: an early return would skip the
    // restore and leave the ARGB layout to later tests.
    const int32_t saved = defaults->GetDefaultClientColorType();
    defaults->SetClientColorTypeARGB();
    auto style = make<CharacterStyle>();
    style->SetTextColor(0xFF112233);  // ARGB
    uint32_t client = 0, rgba = 0;
    EXPECT_TRUE(style->GetTextColor(&client));
    EXPECT_TRUE(style->GetTextColorInternal(&rgba));
    EXPECT_EQ(client, 0xFF112233u);
    // The alpha byte moves from the top to the bottom: ARGB FF 11 22 33 is held as RGBA 11 22 33
    // FF. The plain getter converts back, while the internal one returns the held form.
    EXPECT_EQ(rgba, 0x112233FFu);
    EXPECT_EQ(style->GetTextColor_(), 0x112233FFu);
    defaults->SetDefaultClientColorType(saved);
}

TEST(CharacterStyle, FontSizeKeepsItsScale) {
    struct Case {
        const char* name;
        double scale;
        double set;
        double stored;
        double storedScale;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Case> cases = {
        {"scale 1.5", 1.5, 12, 8, 1.5},
        {"scale 2", 2.0, 20, 10, 2.0},
        {"no scale", 1.0, 9, 9, 1.0},
        // A scale that cannot divide counts as none: the size is stored as given.
        {"scale 0", 0.0, 12, 12, 1.0},
        {"negative scale", -2.0, 12, 12, 1.0},
        {"undefined scale", nan, 12, 12, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto style = make<CharacterStyle>();
        style->SetFontSize_(10, c.scale);
        style->SetFontSize(c.set);
        EXPECT_EQ(style->GetFontSize_(), c.stored);
        // For 0, negative and NaN scales the scale reads back as 1.0, so a later read multiplies
        // by 1 and returns the size as given.
        EXPECT_EQ(style->GetFontScale_(), c.storedScale);
        double size = 0;
        EXPECT_TRUE(style->GetFontSize(&size));
        EXPECT_DOUBLE_EQ(size, c.set);
    }
    auto style = make<CharacterStyle>();
    // Here the size and scale are stored directly, with no division: 10 stays 10, and the resolved
    // size is 10 * 2 = 20.
    style->SetFontSize_(10, 2.0);
    double size = 0;
    EXPECT_TRUE(style->GetFontSize(&size));
    EXPECT_EQ(size, 20);
    EXPECT_EQ(style->GetFontSize_(), 10);
}

TEST(CharacterStyle, FontNameMarksOnlyANewStringObject) {
    auto style = make<CharacterStyle>();
    // The very object already held: nothing changes.
    style->SetFontName_(style->GetFontName_());
    EXPECT_EQ(style->GetMask_(), 0);
    // The text equals the default name, yet the bit is set: the setter goes by object identity,
    // not by comparing characters.
    style->SetFontName_(String::literal(u"Helvetica"));
    EXPECT_EQ(style->GetMask_(), CharacterStyle::kFontNameBit);
}

TEST(CharacterStyle, CopyStylesKeepsTheTargetsHighBitsAndTakesTheNameOnlyWhenSet) {
    auto source = make<CharacterStyle>();
    source->SetBold(true);
    source->SetFontSize_(8, 1.5);
    // A bit outside the property bits on the source, to show that CopyStyles does not carry it
    // over.
    source->SetMask_(source->GetMask_() | 0x1000);
    auto target = make<CharacterStyle>();
    target->SetFontName(String::literal(u"Courier"));
    target->SetMask_(target->GetMask_() | 0x8000);

    target->CopyStyles(source);
    // The target keeps its own 0x8000, takes the source's bold and size bits, and loses both its
    // font name bit and the source's 0x1000.
    EXPECT_EQ(target->GetMask_(), CharacterStyle::kBoldBit | CharacterStyle::kFontSizeBit | 0x8000);
    EXPECT_TRUE(target->GetBold_());
    EXPECT_EQ(target->GetFontScale_(), 1.5);
    // The source's name was not set, so the target keeps its own (its bit is gone with the mask).
    EXPECT_EQ(tsr::testing::Utf8(target->GetFontName_()), "Courier");

    // Setting the name marks its bit on the source, so the second copy replaces Courier.
    source->SetFontName(String::literal(u"Arial"));
    target->CopyStyles(source);
    EXPECT_EQ(tsr::testing::Utf8(target->GetFontName_()), "Arial");
}

TEST(CharacterStyle, CopyCarriesParentNamedStyleAndOwner) {
    auto owner = make<CharacterStyle>();
    auto parent = make<CharacterStyle>();
    auto named = make<NamedStyle>();
    auto source = make<CharacterStyle>(owner.get());
    source->SetParentInfo(parent);
    source->SetNamedStyle_(named);
    source->SetItalic(true);
    Ref<CharacterStyle> copy = cast<CharacterStyle>(source->copy());
    // ASSERT, because the lines below dereference the copy.
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), source.get());
    EXPECT_EQ(copy->GetParentInfo(), parent.get());
    EXPECT_EQ(copy->GetNamedStyle(), named.get());
    EXPECT_EQ(copy->GetOwner_(), owner.get());
    EXPECT_EQ(copy->GetMask_(), CharacterStyle::kItalicBit);
    // setContent copies from the receiver into its argument.
    auto target = make<CharacterStyle>();
    target->setContent(source);
    // The fresh target had nothing marked, so the source's italic bit is overwritten with 0.
    EXPECT_EQ(source->GetMask_(), 0);
}

TEST(InfoBase, OwnersAndDocuments) {
    auto named = make<NamedStyle>();
    auto style = make<CharacterStyle>(named.get());
    auto inner = make<BorderInfo>(style.get());
    // The walk passes over infos: inner is owned by a style, itself an info, so the answer is the
    // style's owner.
    EXPECT_EQ(inner->GetOwningObject(), named.get());
    EXPECT_EQ(make<BorderInfo>()->GetOwningObject(), nullptr);
    EXPECT_EQ(inner->GetDocument(), nullptr);
    // The owner is not kept alive by its info.
    Ref<CharacterStyle> orphan;
    {
        auto shortLived = make<NamedStyle>();
        orphan = make<CharacterStyle>(shortLived.get());
    }
    // The owner died with the inner scope, and the info reports null rather than a dangling
    // pointer.
    EXPECT_EQ(orphan->GetOwner_(), nullptr);
    // The base class has no copy of its own to give and returns null; the derived infos return
    // real objects.
    EXPECT_EQ(make<InfoBase>()->copy(), nullptr);
}

// An info finds its document through whatever owns it, and reaches the document's internal-calls
// flag that way; without a document it answers true and changes nothing.
TEST(InfoBase, DocumentAndInternalCallsThroughTheOwner) {
    auto document = make<Document1>();
    TextRun* run = document->GetDocumentContent()->NewSection(0)->NewParagraph(0)->NewTextRun(0);
    auto detachedRun = make<TextRun>();
    auto named = make<NamedStyle>(document.get());
    // Kept in a local because an info does not keep its owner alive. With a temporary, the border
    // info below would lose its owner and with it the path to the document. The same holds for the
    // named style and the detached run.
    auto runStyle = make<CharacterStyle>(run);
    struct Case {
        const char* owner;
        Ref<InfoBase> info;
        Document1* document;
    };
    const Case cases[] = {
        {"a run in the document", make<CharacterStyle>(run), document.get()},
        {"an info owned by a run's style", make<BorderInfo>(runStyle.get()), document.get()},
        {"the document's named style", make<CharacterStyle>(named.get()), document.get()},
        {"a run outside any document", make<CharacterStyle>(detachedRun.get()), nullptr},
        {"nothing", make<BorderInfo>(), nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.info->GetDocument(), c.document) << c.owner;
        // Cleared for each case, since a case that reaches the document leaves the flag true.
        document->SetInternalCallsAllowed(false);
        const bool owned = c.document != nullptr;
        EXPECT_EQ(c.info->InternalCallsAllowed(), !owned) << c.owner;
        // The document's previous value, or true without a document.
        EXPECT_EQ(c.info->SetInternalCallsAllowed(true), !owned) << c.owner;
        // Read from the document itself: true when the info reached it, still false when the info
        // had no document to change.
        EXPECT_EQ(document->InternalCallsAllowed(), owned) << c.owner;
        EXPECT_TRUE(c.info->InternalCallsAllowed()) << c.owner;
    }
}

TEST(BorderInfo, SettersMarkTheBordersSoTheyWinAndSurviveACopy) {
    auto parent = make<BorderInfo>();
    parent->SetTopBorder_(true);
    parent->SetLeftBorder_(true);
    auto info = make<BorderInfo>();
    info->SetParentInfo(parent);
    // Nothing set here: the parent answers.
    EXPECT_TRUE(info->GetTopBorder());
    EXPECT_TRUE(info->GetLeftBorder());
    EXPECT_FALSE(info->GetBottomBorder());

    info->SetBottomBorder_(true);
    // One bit covers the four borders together. Setting the bottom border therefore also stops the
    // parent from answering for the top one, which turns from true to false below.
    EXPECT_EQ(info->GetMask_(), BorderInfo::kBordersBit);
    EXPECT_FALSE(info->GetTopBorder());
    EXPECT_TRUE(info->GetBottomBorder());

    Ref<BorderInfo> copy = cast<BorderInfo>(info->copy());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->GetBottomBorder());
    EXPECT_FALSE(copy->GetTopBorder());
    EXPECT_EQ(copy->GetParentInfo(), parent.get());

    // Without a parent an info answers its own flags, whatever its mask.
    auto lone = make<BorderInfo>();
    lone->SetRightBorder_(true);
    // Clears the mark but not the flag, so the info still holds a right border that its mask does
    // not claim.
    lone->SetMask_(0);
    EXPECT_TRUE(lone->GetRightBorder());
    // A copy of an info without the bit keeps nothing of its flags.
    EXPECT_FALSE(cast<BorderInfo>(lone->copy())->GetRightBorder());
}

}  // namespace
}  // namespace tsr
