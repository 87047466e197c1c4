// Shape text written back into a client text box: the characters and the style runs rebuilt from
// rich text, the character and paragraph values each run carries, the fonts the runs bring into
// the document's collection, an outline text reference given up for a text header, and the order
// the box's children are put in.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/drawing/officeart/OfficeArtProperties.h"
#include "engine/drawing/officeart/OfficeArtShapes.h"
#include "engine/formats/ppt/PPTHelper.h"
#include "engine/formats/ppt/PPTInfo.h"
#include "engine/formats/ppt/PPTOfficeArtClientRecords.h"
#include "engine/formats/ppt/PPTOfficeArtDgContainer.h"
#include "engine/formats/ppt/PPTReadWriteHelper.h"
#include "engine/formats/ppt/records/PPTDocumentRecords.h"
#include "engine/formats/ppt/records/PPTInteractiveRecords.h"
#include "engine/formats/ppt/records/PPTListRecords.h"
#include "engine/formats/ppt/records/PPTPersistRecords.h"
#include "engine/formats/ppt/records/PPTShapeTextRecords.h"
#include "engine/formats/ppt/records/PPTStructures.h"
#include "engine/formats/ppt/records/PPTTextExceptions.h"
#include "engine/formats/ppt/records/PPTTextRecordChoice.h"
#include "engine/formats/ppt/records/PPTTextRecords.h"
#include "engine/formats/ppt/records/PPTTextRuns.h"
#include "engine/formats/ppt/records/PPTTextStyleRecords.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/LineSpacing.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "tests/support/richtext/TreeBuilders.h"

using namespace tsr;
using tsr::testing::richtext::appendTextRun;

namespace {

// A document container holding two fonts and a slide list, registered in a protocol info, and a
// shape whose client text box each test fills.
struct ShapeTextScene {
    Ref<PPTInfo> info = make<PPTInfo>();
    Ref<DocumentContainer> document = make<DocumentContainer>();
    Ref<PPTOfficeArtSpContainer> shape = make<PPTOfficeArtSpContainer>();
    Ref<PPTOfficeArtClientTextbox> box = make<PPTOfficeArtClientTextbox>();

    ShapeTextScene() {
        info->init(nullptr);
        document->documentTextInfo->fontCollection = make<FontCollectionContainer>();
        AddFont(u"Times New Roman");
        AddFont(u"Arial");
        document->slideList = make<SlideListWithTextContainer>();
        cast<PPTReadWriteHelper>(info->m_pReadWriteHelper_.get())->AddLiveRecord(document, 1);
        shape->clientTextbox = box;
    }
    void AddFont(std::u16string_view name) {
        auto entry = make<FontCollectionEntry>();
        entry->fontEntityAtom->lfFaceName.replace(0, name.size(), name);
        document->documentTextInfo->fontCollection->rgFontCollectionEntry.push_back(entry);
    }
    std::vector<Ref<FontCollectionEntry>>& Fonts() {
        return document->documentTextInfo->fontCollection->rgFontCollectionEntry;
    }
    template <class Record>
    Record* AddChild(Ref<Record> record) {
        Record* added = record.get();
        box->rgChildRec_.push_back(ShapeTextScene::Wrap(std::move(record)));
        return added;
    }
    template <class Record>
    static Ref<TextClientDataSubContainerOrAtom> Wrap(Ref<Record> record) {
        auto child = make<TextClientDataSubContainerOrAtom>();
        child->SetupRecordHeader(record->rh_.recVer, record->rh_.recInstance, record->rh_.recType);
        child->m_pContainedItem_ = std::move(record);
        return child;
    }
    void SetText(Document1* text, uint32_t slidePersistId = 5) {
        PPTHelper::SetShapeText(shape.get(), text, slidePersistId, info.get());
    }

    // The box's children as record types in hexadecimal.
    std::string ChildTypes() const { return ShapeTextScene::TypesOf(box->rgChildRec_); }
    static std::string TypesOf(const std::vector<Ref<TextClientDataSubContainerOrAtom>>& children) {
        std::string out;
        char type[8];
        for (const auto& child : children) {
            std::snprintf(type, sizeof type, "%04x", child->rh_.recType);
            out += (out.empty() ? "" : ",") + std::string(type);
        }
        return out;
    }
    template <class Record>
    Record* Find() const {
        for (const auto& child : box->rgChildRec_)
            if (auto* record = cast<Record>(child->m_pContainedItem_.get())) return record;
        return nullptr;
    }
    std::u16string Text() const {
        auto* chars = Find<TextCharsAtom>();
        std::u16string text;
        for (uint32_t i = 0; chars && i + 1 < chars->m_ulDataLength; i += 2)
            text.push_back(char16_t(chars->data[i] | chars->data[i + 1] << 8));
        return text;
    }
    std::vector<uint32_t> ParagraphCounts() const {
        std::vector<uint32_t> counts;
        if (auto* style = Find<StyleTextPropAtom>())
            for (const auto& run : style->rgTextPFRun) counts.push_back(run->count);
        return counts;
    }
    std::vector<uint32_t> CharacterCounts() const {
        std::vector<uint32_t> counts;
        if (auto* style = Find<StyleTextPropAtom>())
            for (const auto& run : style->rgTextCFRun) counts.push_back(run->count);
        return counts;
    }
    TextCFException* CharacterException(size_t index) const {
        auto* style = Find<StyleTextPropAtom>();
        return style && index < style->rgTextCFRun.size() ? style->rgTextCFRun[index]->cf.get() : nullptr;
    }
    TextPFRun* ParagraphRun(size_t index) const {
        auto* style = Find<StyleTextPropAtom>();
        return style && index < style->rgTextPFRun.size() ? style->rgTextPFRun[index].get() : nullptr;
    }
};

// A rich-text document of paragraphs, each a list of run texts.
Ref<Document1> richText(const std::vector<std::vector<std::u16string>>& paragraphs) {
    auto text = make<Document1>();
    Section1* section = text->GetSection(0);
    for (const auto& runs : paragraphs) {
        Paragraph1* paragraph = section->NewParagraph(0xFFFFFFFFu);
        for (const auto& run : runs) appendTextRun(paragraph, run);
    }
    return text;
}

TextRun* firstRun(Document1* text, uint32_t paragraph = 0) {
    return cast<TextRun>(text->GetSection(0)->GetObject(paragraph)->GetObject(0));
}

Paragraph1* paragraphOf(Document1* text, uint32_t index) {
    return cast<Paragraph1>(text->GetSection(0)->GetObject(index));
}

}  // namespace

// The text is the runs' text with a CR between paragraphs; every paragraph's run covers its mark
// and the last one a character past the text, and so does the character run that ends it.
TEST(PPTShapeText, TextAndRunCountsCoverTheTextPlusOne) {
    struct Case {
        const char* name;
        Ref<Document1> text;
        std::u16string expectedText;
        std::vector<uint32_t> paragraphs, characters;
    };
    Case cases[] = {
        {"two paragraphs of ab and c", richText({{u"ab"}, {u"c"}}), u"ab\rc", {3, 2}, {3, 2}},
        {"an empty document", richText({}), u"", {1}, {1}},
        {"no document", nullptr, u"", {1}, {1}},
        {"a paragraph with an empty run", richText({{u""}}), u"", {1}, {1}},
        {"an empty run inside a paragraph", richText({{u"a", u"", u"b"}}), u"ab", {3}, {1, 2}},
        {"an empty run ending a paragraph", richText({{u"ab", u""}, {u"c"}}), u"ab\rc", {3, 2}, {2, 1, 2}},
        {"an empty paragraph between two", richText({{u"a"}, {}, {u"b"}}), u"a\r\rb", {2, 1, 2}, {2, 1, 2}},
    };
    for (Case& c : cases) {
        ShapeTextScene scene;
        scene.SetText(c.text.get());
        EXPECT_EQ(scene.ChildTypes(), "0fa0,0fa1,0faa") << c.name;
        EXPECT_EQ(scene.Text(), c.expectedText) << c.name;
        EXPECT_EQ(scene.ParagraphCounts(), c.paragraphs) << c.name;
        EXPECT_EQ(scene.CharacterCounts(), c.characters) << c.name;
        // Where each run starts in the text, one after the other.
        uint32_t start = 0;
        for (const auto& run : scene.Find<StyleTextPropAtom>()->rgTextPFRun) {
            EXPECT_EQ(run->m_ulStart, start) << c.name;
            start += run->count;
        }
        auto* special = scene.Find<TextSpecialInfoAtom>();
        ASSERT_EQ(special->rgSIRun.size(), 1u) << c.name;
        EXPECT_EQ(special->rgSIRun[0]->count, c.expectedText.size() + 1) << c.name;
        EXPECT_EQ(special->rgSIRun[0]->si->lid, std::optional<uint16_t>(0x0809)) << c.name;
    }
}

// A run's exception: bold, italic and underline only where set; always a colour given by its
// red, green and blue, and a size in whole points held to 16 bits (a size that is no number
// keeps the default).
TEST(PPTShapeText, CharacterRunsCarryColourSizeAndStyle) {
    struct Case {
        const char* name;
        uint32_t color;
        double size;
        bool bold, italic, underline;
        uint8_t red, green, blue;
        int16_t points;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"red 12.5 points", 0xFF0000FF, 12.5, false, false, false, 0xFF, 0, 0, 12},
        {"bold and underlined", 0x336699FF, 18, true, false, true, 0x33, 0x66, 0x99, 18},
        {"italic", 0x000000FF, 9.99, false, true, false, 0, 0, 0, 9},
        {"a negative fraction", 0x000000FF, -12.9, false, false, false, 0, 0, 0, -12},
        {"past the field", 0x000000FF, 1e6, false, false, false, 0, 0, 0, 32767},
        {"below the field", 0x000000FF, -1e6, false, false, false, 0, 0, 0, -32768},
        {"no number", 0x000000FF, nan, false, false, false, 0, 0, 0, 11},
        {"infinite", 0x000000FF, infinity, false, false, false, 0, 0, 0, 11},
    };
    for (const Case& c : cases) {
        ShapeTextScene scene;
        Ref<Document1> text = richText({{u"x"}});
        CharacterStyle* style = firstRun(text.get())->GetOrCreateCharacterStyle();
        style->SetTextColor_(c.color);
        style->SetFontSize_(c.size, 1.0);
        if (c.bold) style->SetBold_(true);
        if (c.italic) style->SetItalic_(true);
        if (c.underline) style->SetUnderline_(true);
        scene.SetText(text.get());
        TextCFException* cf = scene.CharacterException(0);
        ASSERT_TRUE(cf && cf->color) << c.name;
        EXPECT_EQ(cf->color->index, 0xFE) << c.name;
        EXPECT_EQ(cf->color->red, c.red) << c.name;
        EXPECT_EQ(cf->color->green, c.green) << c.name;
        EXPECT_EQ(cf->color->blue, c.blue) << c.name;
        EXPECT_TRUE(cf->masks.color && cf->masks.size) << c.name;
        EXPECT_EQ(cf->fontSize, std::optional<int16_t>(c.points)) << c.name;
        EXPECT_EQ(cf->masks.bold, c.bold) << c.name;
        EXPECT_EQ(cf->masks.italic, c.italic) << c.name;
        EXPECT_EQ(cf->masks.underline, c.underline) << c.name;
        const bool styled = c.bold || c.italic || c.underline;
        ASSERT_EQ(cf->fontStyle != nullptr, styled) << c.name;
        if (styled) {
            EXPECT_EQ(cf->fontStyle->bold, c.bold) << c.name;
            EXPECT_EQ(cf->fontStyle->italic, c.italic) << c.name;
            EXPECT_EQ(cf->fontStyle->underline, c.underline) << c.name;
        }
        EXPECT_FALSE(cf->masks.typeface) << c.name;
    }
}

// A run that sets nothing is written opaque black at 11 points, with no style word and no font.
TEST(PPTShapeText, PlainRunGetsBlackElevenPoints) {
    ShapeTextScene scene;
    scene.SetText(richText({{u"plain"}}).get());
    TextCFException* cf = scene.CharacterException(0);
    ASSERT_TRUE(cf && cf->color);
    EXPECT_EQ(cf->color->red | cf->color->green | cf->color->blue, 0);
    EXPECT_EQ(cf->fontSize, std::optional<int16_t>(11));
    EXPECT_EQ(cf->fontStyle, nullptr);
    EXPECT_FALSE(cf->masks.typeface);
}

// The paragraph run: alignment and bullet always, the level only for a bulleted list, line
// spacing as a percentage or minus master units, and the spacing before and after as distances.
TEST(PPTShapeText, ParagraphRunsFromTheParagraphStyle) {
    struct Case {
        const char* name;
        void (*setup)(ParagraphStyle1*);
        int32_t alignment;
        bool bullet;
        uint16_t level;
        std::optional<int16_t> lineSpacing, spaceBefore, spaceAfter;
    };
    const Case cases[] = {
        {"nothing set", [](ParagraphStyle1*) {}, 0, false, 0, {}, {}, {}},
        {"spacing 1.5",
         [](ParagraphStyle1* s) { s->GetOrCreateLineSpacing()->SetLineSpacingMultiplier_(1.5, 0); },
         0,
         false,
         0,
         150,
         {},
         {}},
        {"spacing of 18 points",
         [](ParagraphStyle1* s) { s->GetOrCreateLineSpacing()->SetLineSpacingPointSize_(18); },
         0,
         false,
         0,
         -144,
         {},
         {}},
        {"spacing of 0.3 points",
         [](ParagraphStyle1* s) { s->GetOrCreateLineSpacing()->SetLineSpacingPointSize_(0.3); },
         0,
         false,
         0,
         -2,
         {},
         {}},
        {"centred and bulleted at level 2",
         [](ParagraphStyle1* s) {
             s->SetAlignment_(1);
             s->SetList_(true);
             s->SetIndentLevel_(2);
         },
         1,
         true,
         2,
         {},
         {},
         {}},
        {"a level without a list",
         [](ParagraphStyle1* s) {
             s->SetAlignment_(2);
             s->SetIndentLevel_(3);
         },
         2,
         false,
         0,
         {},
         {},
         {}},
        {"space before and after",
         [](ParagraphStyle1* s) {
             MarginInfo* margins = s->GetOrCreateMarginInfo();
             margins->SetTopMargin_(0.25);
             margins->SetBottomMargin_(0.5);
         },
         0,
         false,
         0,
         {},
         -144,
         -288},
    };
    for (const Case& c : cases) {
        ShapeTextScene scene;
        Ref<Document1> text = richText({{u"p"}});
        c.setup(paragraphOf(text.get(), 0)->GetOrCreateParagraphStyle());
        scene.SetText(text.get());
        TextPFRun* run = scene.ParagraphRun(0);
        ASSERT_TRUE(run) << c.name;
        TextPFException* pf = run->pf.get();
        EXPECT_TRUE(pf->masks.hasBullet && pf->masks.align) << c.name;
        ASSERT_TRUE(pf->bulletFlags) << c.name;
        EXPECT_EQ(pf->bulletFlags->fHasBullet, c.bullet) << c.name;
        EXPECT_EQ(run->indentLevel, c.level) << c.name;
        EXPECT_EQ(pf->textAlignment, std::optional<int32_t>(c.alignment)) << c.name;
        EXPECT_EQ(pf->lineSpacing_, c.lineSpacing) << c.name;
        EXPECT_EQ(pf->spaceBefore_, c.spaceBefore) << c.name;
        EXPECT_EQ(pf->spaceAfter_, c.spaceAfter) << c.name;
    }
}

// Without a paragraph there is nothing to read: the run says nothing but its count.
TEST(PPTShapeText, ParagraphRunWithoutParagraph) {
    auto atom = make<StyleTextPropAtom>();
    TextPFRun* run = PPTHelper::CreateTextRun_(nullptr, atom.get(), 7);
    ASSERT_EQ(atom->rgTextPFRun.size(), 1u);
    EXPECT_EQ(atom->rgTextPFRun[0].get(), run);
    EXPECT_EQ(run->m_ulStart, 7u);
    EXPECT_EQ(run->pf->masks.GetValue(), 0u);
    EXPECT_EQ(run->pf->bulletFlags, nullptr);
}

// A font is looked up without regard to case and added once, with its index as the entity atom's
// instance; a name past the face name's 32 units finds the entry made for it.
TEST(PPTShapeText, FontsAreFoundOrAddedToTheCollection) {
    ShapeTextScene scene;
    uint16_t index = 99;
    EXPECT_TRUE(PPTHelper::FontIndexRefFromFontName(scene.document.get(), String::literal(u"aRIAL").get(), &index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(PPTHelper::FontIndexRefFromFontName(scene.document.get(), nullptr, &index));
    EXPECT_FALSE(
        PPTHelper::FontIndexRefFromFontName(scene.document.get(), String::literal(u"Arial Black").get(), &index));

    const std::u16string longName = u"A Font Whose Name Runs Past Thirty-Two Units";
    Ref<Document1> text = richText({{u"a", u"b", u"c", u"d"}});
    const char16_t* names[] = {u"arial", u"Fixture Sans", u"FIXTURE SANS", longName.c_str()};
    for (uint32_t i = 0; i < 4; ++i)
        cast<TextRun>(paragraphOf(text.get(), 0)->GetObject(i))
            ->GetOrCreateCharacterStyle()
            ->SetFontName_(String::literal(names[i]).get());
    scene.SetText(text.get());
    const uint16_t expected[] = {1, 2, 2, 3};
    for (uint32_t i = 0; i < 4; ++i) {
        TextCFException* cf = scene.CharacterException(i);
        ASSERT_TRUE(cf) << i;
        EXPECT_TRUE(cf->masks.typeface) << i;
        EXPECT_EQ(cf->fontRef, std::optional<uint16_t>(expected[i])) << i;
    }
    ASSERT_EQ(scene.Fonts().size(), 4u);
    const FontEntityAtom* added = scene.Fonts()[2]->fontEntityAtom.get();
    EXPECT_EQ(added->GetFaceName(), u"Fixture Sans");
    EXPECT_EQ(added->lfPitchAndFamily, 0xAC);
    EXPECT_EQ(added->lfFaceName.size(), 32u);
    EXPECT_EQ(added->rh_.recInstance, 2);
    EXPECT_EQ(scene.Fonts()[3]->fontEntityAtom->GetFaceName(), longName.substr(0, 32));

    // The same text again adds nothing.
    scene.SetText(text.get());
    EXPECT_EQ(scene.Fonts().size(), 4u);
    EXPECT_EQ(PPTHelper::GetOrCreateFontIndexRefFromFontName(scene.document.get(), String::literal(u"New").get()), 4);
    EXPECT_EQ(scene.Fonts().size(), 5u);
}

// A document without text information has nowhere to keep a font: the run names none, and the
// text is written all the same. Without a document container at all the same holds.
TEST(PPTShapeText, FontsWithoutACollectionToHoldThem) {
    for (bool documentContainer : {true, false}) {
        ShapeTextScene scene;
        if (documentContainer) scene.document->documentTextInfo = nullptr;
        else cast<PPTReadWriteHelper>(scene.info->m_pReadWriteHelper_.get())->m_pLiveRecords.clear();
        Ref<Document1> text = richText({{u"named"}});
        firstRun(text.get())->GetOrCreateCharacterStyle()->SetFontName_(String::literal(u"Arial").get());
        scene.SetText(text.get());
        EXPECT_EQ(scene.Text(), u"named") << documentContainer;
        ASSERT_TRUE(scene.CharacterException(0)) << documentContainer;
        EXPECT_FALSE(scene.CharacterException(0)->masks.typeface) << documentContainer;
    }
    ShapeTextScene scene;
    scene.document->documentTextInfo->fontCollection = nullptr;
    EXPECT_EQ(PPTHelper::GetOrCreateFontIndexRefFromFontName(scene.document.get(), String::literal(u"Arial").get()), 0);
    ASSERT_TRUE(scene.document->documentTextInfo->fontCollection);
    EXPECT_EQ(scene.Fonts().size(), 1u);
}

// The old text records go, every other child stays, and the shape's text stops wrapping.
TEST(PPTShapeText, OldTextRecordsGiveWayAndTheRestStays) {
    ShapeTextScene scene;
    auto ruler = make<TextRulerAtom>();
    scene.AddChild(ruler);
    scene.AddChild(make<TextSpecialInfoAtom>());
    auto header = make<TextHeaderAtom>();
    header->textType = 1;
    scene.AddChild(header);
    scene.AddChild(make<MasterTextPropAtom>());
    scene.AddChild(make<StyleTextPropAtom>());
    scene.AddChild(make<TextBytesAtom>());
    scene.AddChild(make<SlideNumberMCAtom>());
    scene.AddChild(make<TextBookmarkAtom>());
    // The slide-number marker follows the new text's field ("Page " then the field, 5 in).
    Ref<Document1> numbered = richText({{u"new"}, {u"Page ", u"7"}});
    cast<TextRun>(numbered->GetSection(0)->GetObject(1)->GetObject(1))->m_bSlideNumberField_ = true;
    scene.SetText(numbered.get());
    EXPECT_EQ(scene.ChildTypes(), "0f9f,0fa0,0fa1,0fd8,0fa7,0faa,0fa6");
    ASSERT_TRUE(scene.Find<SlideNumberMCAtom>());
    EXPECT_EQ(scene.Find<SlideNumberMCAtom>()->position, 9);
    // A text without the field leaves no marker behind, which would make a number of the character
    // now at its place.
    scene.SetText(richText({{u"new"}}).get());
    EXPECT_EQ(scene.ChildTypes(), "0f9f,0fa0,0fa1,0fa7,0faa,0fa6");
    EXPECT_EQ(scene.Find<TextHeaderAtom>(), header.get());
    EXPECT_EQ(scene.Find<TextRulerAtom>(), ruler.get());
    EXPECT_EQ(scene.Text(), u"new");
    OfficeArtFOPT* options = scene.shape->shapePrimaryOptions.get();
    ASSERT_TRUE(options);
    const OfficeArtFOPTE* wrap = options->GetProperty(0x0085);
    ASSERT_TRUE(wrap);
    EXPECT_EQ(wrap->op, 0u);
}

// A slide-show shape read without a text box gets one, headed as "other" text; a shape container
// that makes no slide-show text box keeps its records, only the wrap set.
TEST(PPTShapeText, ShapeWithoutATextBox) {
    ShapeTextScene scene;
    scene.shape->clientTextbox = nullptr;
    scene.SetText(richText({{u"kept"}}).get());
    auto* made = cast<PPTOfficeArtClientTextbox>(scene.shape->clientTextbox.get());
    ASSERT_TRUE(made);
    scene.box = made;
    EXPECT_EQ(scene.ChildTypes(), "0f9f,0fa0,0fa1,0faa");
    EXPECT_EQ(scene.Find<TextHeaderAtom>()->textType, 4);
    EXPECT_EQ(scene.Text(), u"kept");

    Ref<OfficeArtSpContainer> foreign = make<OfficeArtSpContainer>();
    PPTHelper::SetShapeText(foreign.get(), richText({{u"lost"}}).get(), 5, scene.info.get());
    EXPECT_EQ(foreign->clientTextbox, nullptr);
    ASSERT_TRUE(foreign->shapePrimaryOptions && foreign->shapePrimaryOptions->GetProperty(0x0085));
}

// Text that stood in the slide list through an outline reference: the reference gives way to a
// header of the text type its header named, and the slide list keeps that text. A reference whose
// header is not found adds none.
TEST(PPTShapeText, OutlineReferenceGivesWayToAHeaderOfItsType) {
    struct Case {
        const char* name;
        int32_t index;
        uint32_t slidePersistId;
        std::string children;
    };
    const Case cases[] = {
        {"found", 1, 5, "0f9f,0fa0,0fa1,0faa,0fa6"},
        {"another slide's block", 1, 6, "0fa0,0fa1,0faa,0fa6"},
        {"past the block's headers", 2, 5, "0fa0,0fa1,0faa,0fa6"},
    };
    for (const Case& c : cases) {
        ShapeTextScene scene;
        // Slide 5's block: headers of types 0 and 6, the second with its characters.
        auto& list = scene.document->slideList->rgChildRec;
        auto persist = make<SlidePersistAtom>();
        persist->persistIdRef = 5;
        auto first = make<TextHeaderAtom>();
        auto second = make<TextHeaderAtom>();
        second->textType = 6;
        auto chars = make<TextCharsAtom>();
        auto next = make<SlidePersistAtom>();
        next->persistIdRef = 6;
        for (Ref<PPTRecordBase> record : std::vector<Ref<PPTRecordBase>>{persist, first, second, chars, next}) {
            auto child = make<SlideListWithTextSubContainerOrAtom>();
            child->SetupRecordHeader(record->rh_.recVer, record->rh_.recInstance, record->rh_.recType);
            child->m_pContainedItem_ = record;
            list.push_back(child);
        }
        auto reference = make<OutlineTextRefAtom>();
        reference->index = c.index;
        scene.AddChild(make<TextRulerAtom>());
        scene.AddChild(reference);
        scene.SetText(richText({{u"moved"}}).get(), c.slidePersistId);
        EXPECT_EQ(scene.ChildTypes(), c.children) << c.name;
        EXPECT_EQ(scene.Find<OutlineTextRefAtom>(), nullptr) << c.name;
        if (auto* header = scene.Find<TextHeaderAtom>()) {
            EXPECT_EQ(header->textType, 6) << c.name;
            EXPECT_NE(header, second.get()) << c.name;
        }
        EXPECT_EQ(list.size(), 5u) << c.name;
        EXPECT_EQ(list[3]->m_pContainedItem_.get(), chars.get()) << c.name;
    }
}

// The children in the format's order, each group's child swapped into the next free place; the
// answer says whether the box is complete.
TEST(PPTShapeText, TextBoxChildrenAreOrdered) {
    struct Case {
        const char* name;
        std::vector<uint16_t> types;
        std::string ordered;
        bool complete;
    };
    const Case cases[] = {
        {"style, characters, header", {0x0FA1, 0x0FA0, 0x0F9F}, "0f9f,0fa0,0fa1", true},
        {"already in order", {0x0F9F, 0x0FA8, 0x0FA1, 0x0FAA}, "0f9f,0fa8,0fa1,0faa", true},
        {"every group",
         {0x0FA6, 0x0FAA, 0x0FA7, 0x0FF2, 0x0FDF, 0x0FD8, 0x0FA1, 0x0FA2, 0x0FF7, 0x0FA0, 0x0F9F},
         "0f9f,0fa0,0fa1,0fd8,0ff7,0fa7,0faa,0ff2,0fdf,0fa2,0fa6",
         true},
        {"no header", {0x0FA1, 0x0FA0}, "0fa0,0fa1", false},
        {"no style atom", {0x0FA0, 0x0F9F}, "0f9f,0fa0", false},
        {"two texts", {0x0FA1, 0x0FA8, 0x0F9F, 0x0FA0}, "0f9f,0fa8,0fa1,0fa0", false},
        {"an action without its range", {0x0FF2, 0x0FA1, 0x0FA0, 0x0F9F}, "0f9f,0fa0,0fa1,0ff2", false},
        {"two actions, each with its range",
         {0x0FDF, 0x0FF2, 0x0FDF, 0x0FF2, 0x0FA1, 0x0FA0, 0x0F9F},
         "0f9f,0fa0,0fa1,0ff2,0fdf,0ff2,0fdf",
         true},
    };
    for (const Case& c : cases) {
        std::vector<Ref<TextClientDataSubContainerOrAtom>> children;
        for (uint16_t type : c.types) {
            Ref<MSOfficeRecordBase> record;
            switch (type) {
                case 0x0FA2: record = make<MasterTextPropAtom>(); break;
                case 0x0FA6: record = make<TextRulerAtom>(); break;
                default: record = PPTMakeSharedTextRecord(type, nullptr);
            }
            auto child = make<TextClientDataSubContainerOrAtom>();
            child->SetupRecordHeader(0, 0, type);
            child->m_pContainedItem_ = record;
            children.push_back(child);
        }
        EXPECT_EQ(PPTHelper::ValidateShapeTextBox(children), c.complete) << c.name;
        EXPECT_EQ(ShapeTextScene::TypesOf(children), c.ordered) << c.name;
    }
}
