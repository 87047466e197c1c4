// Where shape text finds its paragraph and character values: the run's own exception, the main
// master's style for the text type and level (with its fallbacks), the document's defaults, the
// text type's built-in value; the conversions and tables between records and model; plain text
// split into paragraphs; the text type of a shape; text kept in the slide list.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/formats/ppt/PPTHelper.h"
#include "engine/formats/ppt/PPTOfficeArtDgContainer.h"
#include "engine/formats/ppt/PPTTraverser.h"
#include "engine/formats/ppt/records/PPTColorSchemeRecords.h"
#include "engine/formats/ppt/records/PPTDocumentRecords.h"
#include "engine/formats/ppt/records/PPTListRecords.h"
#include "engine/formats/ppt/records/PPTShapeRecords.h"
#include "engine/formats/ppt/records/PPTShapeTextRecords.h"
#include "engine/formats/ppt/records/PPTSlideContainers.h"
#include "engine/formats/ppt/records/PPTStructures.h"
#include "engine/formats/ppt/records/PPTTextExceptions.h"
#include "engine/formats/ppt/records/PPTTextRecords.h"
#include "engine/formats/ppt/records/PPTTextRuns.h"
#include "engine/formats/ppt/records/PPTTextStyleRecords.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/presentation/SlideBase.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/undo/DocUndoAction.h"

using namespace tsr;

namespace {

// A reader on a slide (or its main master) with a current shape, a document whose text
// information is set up by each test, and a main master whose styles each test fills.
struct TextStyleScene {
    Ref<DocumentContainer> document = make<DocumentContainer>();
    Ref<MainMasterContainer> masterRecord = make<MainMasterContainer>();
    Ref<SlideContainer> slideRecord = make<SlideContainer>();
    Ref<MasterSlide> master = make<MasterSlide>(nullptr);
    Ref<Slide> slide = make<Slide>(nullptr);
    Ref<PPTTraverserImpl> reader = make<PPTTraverserImpl>(nullptr);
    Ref<QuilletRectangle> shape = make<QuilletRectangle>(nullptr);
    Ref<PPTOfficeArtSpContainer> shapeRecord = make<PPTOfficeArtSpContainer>();
    Ref<PPTOfficeArtSpContainer> masterShapeRecord = make<PPTOfficeArtSpContainer>();

    // Clears the document's three atoms, so that at first a look-up finds nothing in the document;
    // the Document helpers below make each one on first use. The font collection stays empty until
    // AddFont, and the shape has no master shape until GiveShapeAMasterShape.
    TextStyleScene() {
        document->documentTextInfo = make<DocumentTextInfoContainer>();
        document->documentTextInfo->textPFDefaultsAtom = nullptr;
        document->documentTextInfo->textCFDefaultsAtom = nullptr;
        document->documentTextInfo->textMasterStyleAtom = nullptr;
        document->documentTextInfo->fontCollection = make<FontCollectionContainer>();
        master->m_pContainer = masterRecord.get();
        slide->m_pContainer = slideRecord.get();
        slide->m_pMasterSlide = master.get();
        reader->m_pDocumentContainer = document.get();
        reader->SetCurrentSlide_(slide.get());
        shape->m_pShapeContainer = shapeRecord.get();
        reader->m_pCurrentShape = shape.get();
    }
    void GiveShapeAMasterShape() { shapeRecord->m_pMasterShape = masterShapeRecord.get(); }
    void ReadTheMaster() { reader->SetCurrentSlide_(master.get()); }

    // The level (made when absent) of the master's style atom for the text type.
    TextMasterStyleLevel* MasterLevel(uint16_t textType, int level) {
        // Looks first, so that repeated calls for a type fill one atom: a test below calls this
        // twice for type 1, once for the alignment and once for the size.
        TextMasterStyleAtom* atom = masterRecord->GetTextMasterStyleAtom(textType);
        if (!atom) {
            auto made = make<TextMasterStyleAtom>();
            made->rh_.recInstance = textType;
            masterRecord->rgTextMasterStyle.push_back(made);
            atom = made.get();
        }
        return StyleLevel(atom, level);
    }
    // The level is an index from 0 to 4, one for each of the five slots.
    static TextMasterStyleLevel* StyleLevel(TextMasterStyleAtom* atom, int level) {
        Ref<TextMasterStyleLevel>* slots[] = {&atom->lstLvl1, &atom->lstLvl2, &atom->lstLvl3, &atom->lstLvl4,
                                              &atom->lstLvl5};
        // Fills the slots below as well: level 3 of a new atom makes levels 0 to 3, of which the
        // lower ones exist without values. The tests rely on this to show look-ups passing over
        // empty levels.
        for (int i = 0; i <= level; ++i)
            if (!*slots[i]) *slots[i] = make<TextMasterStyleLevel>();
        // The count only grows: asking for level 1 and then for level 0 leaves it at 2.
        atom->cLevels = std::max<uint16_t>(atom->cLevels, uint16_t(level + 1));
        return slots[level]->get();
    }
    TextMasterStyleLevel* DocumentMasterLevel(int level) {
        auto& atom = document->documentTextInfo->textMasterStyleAtom;
        if (!atom) atom = make<TextMasterStyleAtom>();
        return StyleLevel(atom.get(), level);
    }
    TextPFException* DocumentParagraphDefaults() {
        auto& atom = document->documentTextInfo->textPFDefaultsAtom;
        if (!atom) atom = make<TextPFExceptionAtom>();
        return atom->pf.get();
    }
    TextCFException* DocumentCharacterDefaults() {
        auto& atom = document->documentTextInfo->textCFDefaultsAtom;
        if (!atom) atom = make<TextCFExceptionAtom>();
        return atom->cf.get();
    }
    // Pads with zeros to the 32 units of a face name, 27 of them for "Arial". The name must have
    // at most 32 units, or the unsigned subtraction wraps. The order of the calls gives the
    // indexes that SetFontRef takes: the first font added is 0.
    void AddFont(const std::u16string& name) {
        auto entry = make<FontCollectionEntry>();
        entry->fontEntityAtom->lfFaceName = name + std::u16string(32 - name.size(), u'\0');
        document->documentTextInfo->fontCollection->rgFontCollectionEntry.push_back(entry);
    }
};

// Turns the reader's answer into one value, empty when it reports none. Since the value starts at
// -1, a true answer without a value written shows up as -1.
std::optional<int32_t> alignmentOf(PPTTraverser* reader, TextPFRun* run, int32_t textType) {
    int32_t value = -1;
    if (!reader->HasAlignment(run, textType, &value)) return std::nullopt;
    return value;
}

std::optional<int16_t> fontSizeOf(PPTTraverser* reader, uint32_t level, TextCFRun* run, int32_t textType) {
    int16_t value = -1;
    if (!reader->HasFontSize(level, run, textType, &value)) return std::nullopt;
    return value;
}

// Asks at level 0 for text type 4 and expects an answer. "(none)" stands for an answer that holds
// no string, which is not the same as no answer.
std::string fontNameOf(PPTTraverser* reader, TextCFRun* run) {
    ObjectRef name;
    EXPECT_TRUE(reader->HasFontName(0, run, 4, &name));
    auto* text = cast<String>(name.Object());
    return text ? text->toUTF8() : "(none)";
}

// Reads the first section only. An object that is not a paragraph still adds an empty string, so
// that a stray object shows in the count instead of vanishing.
std::vector<std::string> paragraphTextsOf(Document1* document) {
    std::vector<std::string> texts;
    Section1* section = document->GetSection(0);
    for (uint32_t i = 0; i < section->GetObjectCount(); ++i) {
        auto* paragraph = dynamic_cast<Paragraph1*>(section->GetObject(i));
        std::string text;
        for (uint32_t j = 0; paragraph && j < paragraph->GetObjectCount(); ++j)
            if (auto* run = dynamic_cast<TextRun*>(paragraph->GetObject(j)); run && run->GetText())
                text += run->GetText()->toUTF8();
        texts.push_back(text);
    }
    return texts;
}

}  // namespace

TEST(PPTTextStyleInheritance, BuiltInParagraphAndCharacterValuesDependOnTheTextType) {
    // The scene is left without master styles and document defaults, so each look-up runs through
    // to the built-in value for the type.
    TextStyleScene scene;
    struct Case {
        int32_t textType;
        std::optional<int32_t> alignment;
        bool bullet;
        std::optional<int16_t> size;
    };
    // clang-format off
    const Case cases[] = {
        {0, 0, false, 44}, {1, 0, true, 32}, {2, std::nullopt, false, std::nullopt},
        {4, std::nullopt, false, std::nullopt}, {5, 1, false, 32}, {6, 1, false, 44},
        {7, std::nullopt, false, 32}, {8, std::nullopt, false, 32},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.textType);
        auto run = make<TextPFRun>();
        EXPECT_EQ(alignmentOf(scene.reader.get(), run.get(), c.textType), c.alignment);
        // Starts at the wrong value, so the check below passes only if the reader writes the right
        // one.
        bool bullet = !c.bullet;
        EXPECT_TRUE(scene.reader->HasBullet(run.get(), c.textType, &bullet));
        EXPECT_EQ(bullet, c.bullet);
        EXPECT_EQ(fontSizeOf(scene.reader.get(), 0, nullptr, c.textType), c.size);
        // Asking without a place still tells whether there is a value.
        EXPECT_EQ(scene.reader->HasFontSize(0, nullptr, c.textType, nullptr), c.size.has_value());
    }
    bool bold = true;
    uint32_t color = 0;
    EXPECT_TRUE(scene.reader->HasBold(0, nullptr, 1, &bold));
    EXPECT_FALSE(bold);
    EXPECT_TRUE(scene.reader->HasColor(0, nullptr, 1, &color));
    EXPECT_EQ(color, 0x000000FFu);
    EXPECT_EQ(fontNameOf(scene.reader.get(), nullptr), "Calibri");
    // A look-up that finds nothing must leave the caller's variable as it was, here 7.
    int16_t spacing = 7;
    EXPECT_FALSE(scene.reader->HasLineSpacing(nullptr, 1, &spacing));
    EXPECT_EQ(spacing, 7);
}

TEST(PPTTextStyleInheritance, TheRunThenTheMasterThenTheDocumentGiveTheValue) {
    // No two sources share a number, so the value found tells which source answered. The sources
    // fall silent from the front: without the run's value the master answers, and without the
    // master's the document does.
    struct Case {
        const char* what;
        bool run, masterStyle, masterShape, documentDefaults;
        int32_t alignment;  // what the paragraph look-up finds
        int16_t size;  // what the character look-up finds
    };
    // The run says 2 and 10 points, the master 3 and 20, the document 1 and 30; the built-in
    // values for body text are 0 and 32.
    // clang-format off
    const Case cases[] = {
        {"the run's own", true, true, true, true, 2, 10},
        {"the master's for a shape with a master shape", false, true, true, true, 3, 20},
        {"the master's even without a master shape", false, true, false, true, 3, 20},
        {"the document's defaults", false, false, true, true, 1, 30},
        {"the built-in values", false, false, false, false, 0, 32},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextStyleScene scene;
        auto paragraphRun = make<TextPFRun>();
        auto characterRun = make<TextCFRun>();
        if (c.run) {
            paragraphRun->pf->SetAlign(2);
            characterRun->cf->SetSize(10);
        }
        if (c.masterStyle) {
            scene.MasterLevel(1, 0)->pf->SetAlign(3);
            scene.MasterLevel(1, 0)->cf->SetSize(20);
        }
        if (c.masterShape) scene.GiveShapeAMasterShape();
        if (c.documentDefaults) {
            scene.DocumentParagraphDefaults()->SetAlign(1);
            scene.DocumentCharacterDefaults()->SetSize(30);
        }
        EXPECT_EQ(alignmentOf(scene.reader.get(), paragraphRun.get(), 1), c.alignment);
        EXPECT_EQ(fontSizeOf(scene.reader.get(), 0, characterRun.get(), 1), c.size);
    }
    // Text of the other type on a slide takes the document's style for it (at the run's level,
    // else the nearest above) before the document's defaults; other text types do not. Every
    // paragraph value is looked up alike: the master's spacing reaches a shape without a master
    // shape too.
    TextStyleScene scene;
    scene.DocumentParagraphDefaults()->SetAlign(1);
    // The second number is the space before, which HasSpaceBefore reads back below: 10 here, 40
    // from the master.
    scene.DocumentParagraphDefaults()->SetLineSpacingInfo(100, 10, 0);
    scene.DocumentMasterLevel(0)->pf->SetAlign(2);
    scene.DocumentMasterLevel(1);
    // The run is at level 3, but the document's style has only levels 0 and 1, and level 1 is
    // empty. For type 4 the search goes up to level 0 and finds 2; for type 1 this style is passed
    // over and the defaults give 1.
    auto run = make<TextPFRun>();
    run->indentLevel = 3;
    EXPECT_EQ(alignmentOf(scene.reader.get(), run.get(), 4), 2);
    EXPECT_EQ(alignmentOf(scene.reader.get(), run.get(), 1), 1);
    int16_t before = 0;
    ASSERT_TRUE(scene.reader->HasSpaceBefore(run.get(), 1, &before));
    EXPECT_EQ(before, 10);
    // Once the master has a value it hides the document's 10: from the run's level 3 the search
    // goes up to the body style's level 0 and finds 40.
    scene.MasterLevel(1, 0)->pf->SetLineSpacingInfo(100, 40, 0);
    ASSERT_TRUE(scene.reader->HasSpaceBefore(run.get(), 1, &before));
    EXPECT_EQ(before, 40);
}

TEST(PPTTextStyleInheritance, TheMasterFallsBackToTheBodyOrTitleStyleAndToHigherLevels) {
    TextStyleScene scene;
    scene.GiveShapeAMasterShape();
    scene.MasterLevel(0, 0)->pf->SetAlign(2);  // title, level 0
    // The first number is the line spacing. The call also makes body level 0, which stays empty,
    // so 150 can come from level 1 alone.
    scene.MasterLevel(1, 1)->pf->SetLineSpacingInfo(150, 0, 0);  // body, level 1
    // Levels 0 to 3 of type 6 now exist, all empty: it is a value that ends the search, not the
    // presence of a style.
    scene.MasterLevel(6, 3);  // a centre title style without values
    int32_t alignment = -1;
    // A centre-title paragraph at level 2 tries centre title 2, then title 2, 1 and 0.
    EXPECT_TRUE(scene.reader->HasMasterAlignment(scene.masterRecord.get(), 6, 2, &alignment));
    EXPECT_EQ(alignment, 2);
    auto run = make<TextPFRun>();
    run->indentLevel = 2;
    EXPECT_EQ(alignmentOf(scene.reader.get(), run.get(), 6), 2);
    int16_t spacing = 0;
    for (int32_t textType : {5, 7, 8}) {
        SCOPED_TRACE(textType);
        // Cleared each round, or the 150 left by the round before would satisfy the check.
        spacing = 0;
        EXPECT_TRUE(scene.reader->HasLineSpacing(run.get(), textType, &spacing));
        EXPECT_EQ(spacing, 150);
    }
    // Notes text does not fall back to the body style.
    EXPECT_FALSE(scene.reader->HasLineSpacing(run.get(), 2, &spacing));
    // A level from the file far past the fifth still finds the levels above it.
    run->indentLevel = 0xFFFF;
    EXPECT_TRUE(scene.reader->HasLineSpacing(run.get(), 1, &spacing));
}

TEST(PPTTextStyleInheritance, WhileAMasterIsReadItsLevelsComeFromTheDocumentsMasterStyle) {
    TextStyleScene scene;
    scene.ReadTheMaster();
    // The master's style for text type 4 has no size at levels 4, 3 and 2, but one at level 1.
    for (int level = 2; level <= 4; ++level) scene.MasterLevel(4, level);
    // The loop above also made levels 0 and 1. From level 4 the search passes the empty levels 3
    // and 2 and stops at the 18 on level 1.
    scene.MasterLevel(4, 1)->cf->SetSize(18);
    EXPECT_EQ(fontSizeOf(scene.reader.get(), 4, nullptr, 4), 18);

    // Without the master's style, the document's master style at the same level; the document's
    // default exception is not asked while a master is read.
    TextStyleScene bare;
    bare.ReadTheMaster();
    // If the defaults were asked, level 3 below would give this 30 instead of nothing.
    bare.DocumentCharacterDefaults()->SetSize(30);
    bare.DocumentMasterLevel(1)->cf->SetSize(24);
    EXPECT_EQ(fontSizeOf(bare.reader.get(), 1, nullptr, 4), 24);
    // The document's style ends at level 1, and here the search does not go up to its 24, unlike
    // in the master's own style. Type 4 has no built-in size either, so no value is left.
    EXPECT_EQ(fontSizeOf(bare.reader.get(), 3, nullptr, 4), std::nullopt);
}

TEST(PPTTextStyleInheritance, ColoursComeFromTheRecordOrTheSlidesScheme) {
    TextStyleScene scene;
    scene.slideRecord->slideSchemeColorSchemeAtom = make<SlideSchemeColorSchemeAtom>();
    // Entry i gets red i, green 16 times i and blue 255 minus i. Entry 3 is 0x03, 0x30, 0xFC,
    // which the reader packs from the highest byte down, with a full alpha last, as 0x0330FCFF.
    for (uint8_t i = 0; i < 8; ++i) scene.slideRecord->slideSchemeColorSchemeAtom->AddColor(i, 0x10 * i, 0xFF - i);
    struct Case {
        uint8_t index;
        uint32_t expected;
    };
    // Index 0xFE uses the record's own three bytes, while 3 picks that entry of the slide's scheme
    // and ignores them. 0xFF and 8, the first index past the scheme, give opaque black.
    const Case cases[] = {{0xFE, 0x123456FF}, {3, 0x0330FCFF}, {0xFF, 0x000000FF}, {8, 0x000000FF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.index));
        auto run = make<TextCFRun>();
        run->cf->SetColor(0x12, 0x34, 0x56, c.index);
        uint32_t color = 0;
        EXPECT_TRUE(scene.reader->HasColor(0, run.get(), 4, &color));
        EXPECT_EQ(color, c.expected);
    }
}

TEST(PPTTextStyleInheritance, FontIndexesNameTheCollectionsFaces) {
    TextStyleScene scene;
    scene.AddFont(u"Arial");
    scene.AddFont(u"DejaVu Sans");
    auto run = make<TextCFRun>();
    run->cf->SetFontRef(1);
    EXPECT_EQ(fontNameOf(scene.reader.get(), run.get()), "DejaVu Sans");
    // An index past the collection is a value all the same: a font without a name.
    run->cf->SetFontRef(2);
    EXPECT_EQ(fontNameOf(scene.reader.get(), run.get()), "(none)");
    EXPECT_EQ(PPTHelper::FontNameFromFontIndexRef(nullptr, 0), nullptr);

    // The array has no zero at its end; the one at position 2 stops the count, so the last unit is
    // not reached.
    const char16_t name[] = {u'a', u'b', 0, u'c'};
    EXPECT_EQ(PPTHelper::GetUnicodeStringLength(name), 2u);
    EXPECT_EQ(PPTHelper::GetUnicodeStringLength(nullptr), 0u);
}

TEST(PPTTextStyleInheritance, ParagraphSpacingUnits) {
    // A positive spacing is a percentage of the second argument: 150 percent of 20 is 30. A
    // negative one is a distance in 576ths of an inch, so -288 gives 0.5 and the 20 plays no part.
    EXPECT_DOUBLE_EQ(PPTHelper::ParaSpacingToLogicalUnit(150, 20), 30);
    EXPECT_DOUBLE_EQ(PPTHelper::ParaSpacingToLogicalUnit(-288, 20), 0.5);
    EXPECT_DOUBLE_EQ(PPTHelper::ParaSpacingToLogicalUnit(0, 20), 0);
    struct Case {
        double inches;
        int16_t stored;
    };
    // The way back stores inches as 576ths with the sign turned round: 0.25 times 576 is 144,
    // stored as -144. 0.001 comes to 0.576 and is stored as -1, not cut to 0.
    const Case cases[] = {{0.5, -288}, {0.001, -1}, {0.25, -144}, {0, 0}, {-0.5, 288}};
    for (const Case& c : cases) EXPECT_EQ(PPTHelper::LogicalUnitParaSpacing(c.inches), c.stored) << c.inches;
}

TEST(PPTTextStyleInheritance, PlaceholderAndTextTypeTables) {
    // Every kind the records place comes back from its placement id.
    for (int32_t kind = 0; kind <= 28; ++kind) {
        // 0 means that the kind has no placement id, as for kind 4, so there is nothing to convert
        // back.
        const int32_t placement = PPTHelper::PlaceholderEnumFromShapeType(kind);
        if (placement != 0) {
            EXPECT_EQ(PPTHelper::ShapeTypeFromPlaceholderEnum(placement), kind) << kind;
        }
    }
    EXPECT_EQ(PPTHelper::PlaceholderEnumFromShapeType(1), 13);
    EXPECT_EQ(PPTHelper::PlaceholderEnumFromShapeType(4), 0);
    EXPECT_EQ(PPTHelper::PlaceholderEnumFromShapeType(29), 0);
    EXPECT_EQ(PPTHelper::PlaceholderEnumFromShapeType(-1), 0);
    const int32_t textTypes[] = {4, 0, 1, 6, 5, 2, 4, 4};
    for (int32_t kind = 0; kind < 8; ++kind) EXPECT_EQ(PPTHelper::TextTypeEnumFromShapeType(kind), textTypes[kind]);
    // Turns the table above round as far as it can be: types 7 and 8 share kind 2 with type 1, and
    // kind 2 goes back to 1, while types 3, 4 and 9 give kind 0.
    const int32_t kinds[] = {1, 2, 5, 0, 0, 4, 3, 2, 2, 0};
    for (int32_t type = 0; type < 10; ++type) EXPECT_EQ(PPTHelper::ShapeTypeFromTextTypeEnum(type), kinds[type]);
    // The conversion to the model is not fully reversible: 5 goes there and comes back as 3.
    EXPECT_EQ(PPTHelper::TextAlignmentEnumFromTextAlignment(PPTHelper::TextAlignmentFromTextAlignmentEnum(5)), 3);
}

TEST(PPTTextStyleInheritance, PlainTextBecomesOneParagraphPerLineWithTheShapesAlignment) {
    struct Case {
        const char* what;
        std::u16string text;
        std::vector<std::string> paragraphs;
    };
    // CR LF and LF LF each count as one break, so neither leaves an empty paragraph between A and
    // B. A break at the end starts an empty last paragraph, and empty text still gives one
    // paragraph.
    const Case cases[] = {
        {"CR LF", u"A\r\nB", {"A", "B"}},
        {"LF LF", u"A\n\nB", {"A", "B"}},
        {"a trailing break", u"A\r", {"A", ""}},
        {"no break", u"Title", {"Title"}},
        {"empty", u"", {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextStyleScene scene;
        auto document = make<Document1>();
        InternalCallsScope internalCalls(document.get());
        Ref<String> text = String::create(std::u16string_view(c.text));
        // The scene holds no styles, so type 6 takes its built-in values, alignment 1 and 44
        // points. The checks below also need a run in the first paragraph, even for empty text.
        scene.reader->AddTextToDocument(6, nullptr, document.get(), text.get());
        EXPECT_EQ(paragraphTextsOf(document.get()), c.paragraphs);
        auto* first = cast<Paragraph1>(document->GetSection(0)->GetObject(0));
        ASSERT_NE(first, nullptr);
        int32_t alignment = -1;
        first->GetParagraphStyle()->GetAlignment(&alignment);
        EXPECT_EQ(alignment, 1);  // centre title
        // The runs are formatted as the text type inherits: 44 points for a centre title.
        double size = 0;
        cast<TextRun>(first->GetObject(0))->GetCharacterStyle()->GetFontSize(&size);
        EXPECT_DOUBLE_EQ(size, 44);
    }
}

TEST(PPTTextStyleInheritance, ShapesTiedToAMasterPlaceholderTakeTheMastersAlignmentAndTextType) {
    TextStyleScene scene;
    // Although this style says 2, TextAlignmentForShape keeps to the built-in 0 until the shape is
    // tied to a placeholder. HasAlignment, by contrast, takes the master's style even for a shape
    // without a master shape.
    scene.MasterLevel(0, 0)->pf->SetAlign(2);  // title style: right
    // Added after the title style, so it is second in the master's list; the positions 0 and 1
    // below refer to that order.
    scene.MasterLevel(1, 0);  // body style
    auto placeholder = make<PlaceholderAtom>();
    // Without a placeholder: the built-in value, centred where the type has none.
    EXPECT_EQ(scene.reader->TextAlignmentForShape(0), 0);
    EXPECT_EQ(scene.reader->TextAlignmentForShape(4), 1);
    EXPECT_EQ(PPTHelper::GetShapeTextType(nullptr, scene.reader.get()), 4);

    // The reader finds the placeholder through the shape's m_pCookie. The same atom stays in
    // place, so each change of position below takes effect at the next call.
    scene.shape->m_pCookie = placeholder.get();
    placeholder->position = -1;
    EXPECT_EQ(scene.reader->TextAlignmentForShape(0), 0);
    EXPECT_EQ(PPTHelper::GetShapeTextType(nullptr, scene.reader.get()), 4);

    placeholder->position = 0;
    EXPECT_EQ(scene.reader->TextAlignmentForShape(0), 2);
    // The position names the master's style atoms in order.
    EXPECT_EQ(PPTHelper::GetShapeTextType(nullptr, scene.reader.get()), 0);
    placeholder->position = 1;
    EXPECT_EQ(PPTHelper::GetShapeTextType(nullptr, scene.reader.get()), 1);
    // 2 is the first position past the two styles, and a negative position names none; both give
    // type 4.
    for (int32_t position : {2, -7}) {
        placeholder->position = position;
        EXPECT_EQ(PPTHelper::GetShapeTextType(nullptr, scene.reader.get()), 4) << position;
    }
    // A header's type wins over the placeholder's.
    placeholder->position = 1;
    auto header = make<TextHeaderAtom>();
    header->textType = 5;
    EXPECT_EQ(PPTHelper::GetShapeTextType(header.get(), scene.reader.get()), 5);
}

TEST(PPTTextStyleInheritance, NewRunsCarryTheLookedUpCharacterFormatting) {
    TextStyleScene scene;
    scene.AddFont(u"Liberation Serif");
    auto document = make<Document1>();
    InternalCallsScope internalCalls(document.get());
    Paragraph1* paragraph = document->GetSection(0)->NewParagraph(static_cast<uint32_t>(-1));
    // CreateTextRun takes the level for its look-ups from this paragraph style. At level 1 it
    // meets the 28 set below; level 0 of that master style is empty.
    paragraph->GetOrCreateParagraphStyle()->SetIndentLevel_(1);
    scene.MasterLevel(1, 1)->cf->SetSize(28);  // the paragraph's level gives the master's size
    auto run = make<TextCFRun>();
    // The masks say which flags the run states, and the style holds their values. Italic is stated
    // but not set, so it must come out as an explicit false. Underline is not stated at all, and
    // still ends as false in the new run's style rather than absent.
    run->cf->masks.bold = run->cf->masks.italic = true;
    run->cf->fontStyle = make<CFStyle>();
    run->cf->fontStyle->bold = true;
    run->cf->SetColor(0, 0x80, 0, 0xFE);
    run->cf->SetFontRef(0);
    TextRun* textRun = PPTHelper::CreateTextRun(1, paragraph, run.get(), scene.reader.get());
    // The returned run is already placed in the paragraph, so a caller must not add it again.
    ASSERT_EQ(paragraph->GetObject(0), textRun);
    CharacterStyle* style = textRun->GetCharacterStyle();
    bool flag = false;
    EXPECT_TRUE(style->GetBold(&flag) && flag);
    EXPECT_TRUE(style->GetItalic(&flag) && !flag);
    EXPECT_TRUE(style->GetUnderline(&flag) && !flag);
    double size = 0;
    EXPECT_TRUE(style->GetFontSize(&size));
    EXPECT_DOUBLE_EQ(size, 28);
    uint32_t color = 0;
    EXPECT_TRUE(style->GetTextColor(&color));
    EXPECT_EQ(color, 0x008000FFu);
    ObjectRef name;
    EXPECT_TRUE(style->GetFontName(&name));
    EXPECT_EQ(cast<String>(name.Object())->toUTF8(), "Liberation Serif");
}

TEST(PPTTextStyleInheritance, AParagraphExceptionAlignsTheShapesNextParagraph) {
    TextStyleScene scene;
    Ref<TessaryDocumentObject> text = scene.shape->GetEmbeddedText(true);
    auto document = make<Document1>();
    text->SetDocument_(document.get());
    InternalCallsScope internalCalls(document.get());
    for (int i = 0; i < 2; ++i) document->GetSection(0)->NewParagraph(static_cast<uint32_t>(-1));
    auto aligned = make<TextPFException>();
    aligned->SetAlign(4);  // distributed: justified in the model
    auto plain = make<TextPFException>();
    // The calls below share this index. The exception without an alignment leaves it at 0; the
    // first aligned call writes paragraph 0, the second, now with 2, writes paragraph 1, and the
    // third finds no paragraph left.
    scene.reader->m_uiParagraphIndex = 0;
    plain->DoTraverse(scene.reader.get());  // holds no alignment: takes no paragraph
    aligned->DoTraverse(scene.reader.get());
    aligned->SetAlign(2);
    aligned->DoTraverse(scene.reader.get());
    aligned->DoTraverse(scene.reader.get());  // past the last paragraph: nothing
    int32_t alignments[2] = {-1, -1};
    for (uint32_t i = 0; i < 2; ++i)
        cast<Paragraph1>(document->GetSection(0)->GetObject(i))->GetParagraphStyle()->GetAlignment(&alignments[i]);
    EXPECT_EQ(alignments[0], 3);
    EXPECT_EQ(alignments[1], 2);
    // Without a current shape nothing is counted.
    scene.reader->m_pCurrentShape = nullptr;
    const uint32_t before = scene.reader->m_uiParagraphIndex;
    aligned->DoTraverse(scene.reader.get());
    EXPECT_EQ(scene.reader->m_uiParagraphIndex, before);
}

TEST(PPTTextStyleInheritance, OutlineReferencesNameTextHeadersInTheirSlidesBlock) {
    auto document = make<DocumentContainer>();
    document->slideList = make<SlideListWithTextContainer>();
    // Holds a reference to each record, so the plain pointers returned by add stay valid for the
    // table of cases below.
    std::vector<Ref<PPTRecordBase>> kept;
    auto add = [&](Ref<PPTRecordBase> record) {
        auto child = make<SlideListWithTextSubContainerOrAtom>();
        child->m_pContainedItem_ = record;
        document->slideList->rgChildRec.push_back(child);
        kept.push_back(record);
        return record.get();
    };
    // Starts a slide's block: the headers that follow belong to this id until the next such atom.
    auto persist = [&](uint32_t id) {
        auto atom = make<SlidePersistAtom>();
        atom->persistIdRef = id;
        return add(atom);
    };
    // Blocks 5 and 9 also hold a header with characters. A count that began at the head of the
    // list, or ran on past the end of block 7, would find those instead of the expected records.
    persist(5);
    add(make<TextHeaderAtom>());
    add(make<TextCharsAtom>());
    persist(7);
    PPTRecordBase* header0 = add(make<TextHeaderAtom>());
    PPTRecordBase* chars0 = add(make<TextCharsAtom>());
    PPTRecordBase* header1 = add(make<TextHeaderAtom>());
    PPTRecordBase* bytes1 = add(make<TextBytesAtom>());
    PPTRecordBase* style1 = add(make<StyleTextPropAtom>());
    persist(9);
    add(make<TextHeaderAtom>());
    add(make<TextCharsAtom>());

    auto reference = make<OutlineTextRefAtom>();
    struct Case {
        uint32_t persistId;
        int32_t index;
        PPTRecordBase *header, *chars, *bytes, *style;
    };
    // The index counts headers within the block. 2 is one past the two headers of block 7 and must
    // not reach the one in block 9; -1 finds nothing, nor does the id 8, which no block has.
    const Case cases[] = {
        {7, 0, header0, chars0, nullptr, nullptr},  {7, 1, header1, nullptr, bytes1, style1},
        {7, 2, nullptr, nullptr, nullptr, nullptr}, {7, -1, nullptr, nullptr, nullptr, nullptr},
        {8, 0, nullptr, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        reference->index = c.index;
        ObjectRef chars, bytes, style;
        EXPECT_EQ(PPTHelper::GetTextAtomsByRefEx(document.get(), c.persistId, reference.get(), &chars, &bytes, &style),
                  c.header);
        EXPECT_EQ(chars.Object(), c.chars);
        EXPECT_EQ(bytes.Object(), c.bytes);
        EXPECT_EQ(style.Object(), c.style);
    }
    // Through a reader: its document and its current slide's persist id.
    TextStyleScene scene;
    scene.reader->m_pDocumentContainer = document.get();
    scene.slide->m_persistIdRef = 7;
    reference->index = 1;
    EXPECT_EQ(PPTHelper::GetTextAtomsByRef(scene.reader.get(), reference.get(), nullptr, nullptr, nullptr), header1);
}
