#include <gtest/gtest.h>

#include <functional>

#include "Classes/UI/foundation/FontManager.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/StyleObject.h"
#include "platform/foundation/TextServices.h"

namespace tsr {
namespace {

int32_t familyIndex(const char16_t* name) { return FontManager::IndexOfFontFamilyName(String::literal(name).get()); }

TEST(LightStyles, NewStylesAndTheDocumentDefault) {
    Ref<StyleObject> style = make<StyleObject>();
    EXPECT_FALSE(style->bold());
    EXPECT_FALSE(style->italic());
    EXPECT_FALSE(style->underline());
    EXPECT_EQ(style->fontSize(), 12.0f);
    EXPECT_EQ(style->fontNameIndex(), FontManager::GetDefaultFontIndex());
    EXPECT_EQ(style->color(), 0x000000FFu);
    EXPECT_EQ(style->backColor(), 0xFFFFFF00u);
    EXPECT_EQ(style->fontName()->u16(), u"Helvetica");
    EXPECT_EQ(make<StyleChange>()->mask(), 0);

    Ref<Document> document = make<Document>();
    StyleChange* fallback = document->defaultParagraphStyle();
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->fontSize(), 10.0f);
    EXPECT_EQ(fallback->mask(), 0);
    EXPECT_EQ(fallback->fontNameIndex(), FontManager::GetDefaultFontIndex());
    EXPECT_EQ(fallback->color(), 0x000000FFu);
    EXPECT_EQ(fallback->backColor(), 0xFFFFFF00u);
    EXPECT_FALSE(fallback->bold() || fallback->italic() || fallback->underline());
}

// A style whose every attribute differs from a new one's.
Ref<StyleChange> everyAttributeChanged(int32_t mask) {
    Ref<StyleChange> change =
        make<StyleChange>(true, true, true, familyIndex(u"DejaVu Serif"), 31.5f, 0x11223344u, 0x55667788u);
    change->setMask(mask);
    return change;
}

struct AttributeProbe {
    int32_t bit;
    const char* name;
    std::function<bool(const StyleObject*, const StyleObject*)> same;
};

const AttributeProbe kAttributes[] = {
    {0x01, "bold", [](const StyleObject* a, const StyleObject* b) { return a->bold() == b->bold(); }},
    {0x02, "italic", [](const StyleObject* a, const StyleObject* b) { return a->italic() == b->italic(); }},
    {0x04, "underline", [](const StyleObject* a, const StyleObject* b) { return a->underline() == b->underline(); }},
    {0x08, "size", [](const StyleObject* a, const StyleObject* b) { return a->fontSize() == b->fontSize(); }},
    {0x10, "font", [](const StyleObject* a, const StyleObject* b) { return a->fontNameIndex() == b->fontNameIndex(); }},
    {0x20, "colour", [](const StyleObject* a, const StyleObject* b) { return a->color() == b->color(); }},
    {0x40, "background", [](const StyleObject* a, const StyleObject* b) { return a->backColor() == b->backColor(); }},
};

TEST(LightStyles, EachMaskBitCarriesItsOwnAttribute) {
    for (const AttributeProbe& probe : kAttributes) {
        SCOPED_TRACE(probe.name);
        Ref<StyleChange> change = everyAttributeChanged(probe.bit);
        Ref<StyleChange> style = make<StyleChange>();
        style->setMask(0x7F);
        style->updateFromStyleChange(change.get());
        for (const AttributeProbe& other : kAttributes)
            EXPECT_EQ(other.same(style.get(), change.get()), other.bit == probe.bit) << other.name;
        EXPECT_EQ(style->mask(), probe.bit);
    }
}

TEST(LightStyles, AChangeReplacesTheMaskAndBitsOutsideTheSevenAreCarried) {
    Ref<StyleChange> style = make<StyleChange>();
    style->setMask(0x0E);
    Ref<StyleChange> change = everyAttributeChanged(0x21 | 0x100);
    style->updateFromStyleChange(change.get());
    EXPECT_TRUE(style->bold());
    EXPECT_EQ(style->color(), 0x11223344u);
    EXPECT_FALSE(style->italic());
    EXPECT_EQ(style->fontSize(), 12.0f);
    EXPECT_EQ(style->mask(), 0x121);
    style->updateFromStyleChange(nullptr);
    EXPECT_EQ(style->mask(), 0x121);
}

TEST(LightStyles, AnXorChangeTurnsTheFlagsItCarriesAgainstItsValues) {
    for (bool receiverBold : {false, true}) {
        Ref<StyleChange> style = make<StyleChange>();
        style->setBold(receiverBold);
        style->setItalic(true);
        Ref<StyleChange> change = everyAttributeChanged(0x01 | 0x02 | 0x08);
        style->XORStyleChange(change.get());
        // The change says bold and italic are set: the receiver ends up without them.
        EXPECT_FALSE(style->bold());
        EXPECT_FALSE(style->italic());
        EXPECT_FALSE(style->underline());
        EXPECT_EQ(style->fontSize(), 31.5f);
        EXPECT_EQ(style->color(), 0x000000FFu);
        EXPECT_EQ(style->mask(), 0x0B);
    }
    Ref<StyleChange> style = make<StyleChange>();
    Ref<StyleChange> notBold = make<StyleChange>();
    notBold->setMask(0x05);
    style->XORStyleChange(notBold.get());
    EXPECT_TRUE(style->bold());
    EXPECT_TRUE(style->underline());
}

TEST(LightStyles, EqualityComparesTheSevenAttributesNotTheMask) {
    Ref<StyleChange> a = make<StyleChange>(), b = make<StyleChange>();
    a->setMask(0x7F);
    EXPECT_TRUE(a->isEqualTo(b.get()));
    EXPECT_FALSE(a->isEqualTo(nullptr));
    for (const AttributeProbe& probe : kAttributes) {
        SCOPED_TRACE(probe.name);
        Ref<StyleChange> different = make<StyleChange>();
        different->updateFromStyleChange(everyAttributeChanged(probe.bit).get());
        EXPECT_FALSE(different->isEqualTo(b.get()));
    }
}

TEST(LightStyles, CopiesOfChangesAndStyles) {
    Ref<StyleChange> change = everyAttributeChanged(0x7F);
    Ref<StyleChange> copy = cast<StyleChange>(change->Copy());
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), change.get());
    EXPECT_TRUE(copy->isEqualTo(change.get()));
    EXPECT_EQ(copy->mask(), 0x7F);
    copy->setBold(false);
    EXPECT_TRUE(change->bold());
    // Made from another style, a change takes the attributes and starts with no mask.
    Ref<StyleChange> fromStyle = make<StyleChange>(change.get());
    EXPECT_TRUE(fromStyle->isEqualTo(change.get()));
    EXPECT_EQ(fromStyle->mask(), 0);
    // A plain style has no copy of its own.
    EXPECT_FALSE(make<StyleObject>(change.get())->Copy());
}

// The face a file named, kept beside the index of the face drawn in its place, goes where the
// index goes: copies and a change of the face carry it, a face given by index alone (the font
// chooser's) drops it, writers take it for the family's name, and two styles differing in it alone
// are not one style (their runs are not joined).
TEST(LightStyles, AFilesFaceNameGoesWithTheFontIndex) {
    const int32_t carlito = familyIndex(u"Carlito");
    Ref<StyleChange> kept = make<StyleChange>();
    kept->setFontNameIndex(carlito, String::literal(u"Calibri"));
    ASSERT_TRUE(kept->fileFontName());
    EXPECT_EQ(kept->fontName()->u16(), u"Carlito");
    EXPECT_EQ(kept->savedFontName()->u16(), u"Calibri");

    Ref<StyleChange> copy = cast<StyleChange>(kept->Copy());
    ASSERT_TRUE(copy && copy->fileFontName());
    EXPECT_EQ(copy->fileFontName()->u16(), u"Calibri");
    EXPECT_TRUE(copy->isEqualTo(kept.get()));
    Ref<StyleChange> same = make<StyleChange>();
    same->setFontNameIndex(carlito);
    EXPECT_FALSE(same->isEqualTo(kept.get()));
    EXPECT_EQ(same->savedFontName()->u16(), u"Carlito");

    // A change carrying the face brings its name, or none.
    Ref<StyleChange> target = make<StyleChange>();
    kept->setMask(kStyleChangeFontNameIndex);
    target->updateFromStyleChange(kept.get());
    ASSERT_TRUE(target->fileFontName());
    Ref<StyleChange> chosen = make<StyleChange>();
    chosen->setFontNameIndex(familyIndex(u"DejaVu Serif"));
    chosen->setMask(kStyleChangeFontNameIndex);
    for (const bool xored : {false, true}) {
        SCOPED_TRACE(xored);
        Ref<StyleChange> edited = cast<StyleChange>(kept->Copy());
        if (xored) edited->XORStyleChange(chosen.get());
        else edited->updateFromStyleChange(chosen.get());
        EXPECT_EQ(edited->fileFontName(), nullptr);
        EXPECT_EQ(edited->savedFontName()->u16(), u"DejaVu Serif");
    }
    // A change of another attribute keeps it.
    Ref<StyleChange> bold = make<StyleChange>();
    bold->setBold(true);
    bold->setMask(kStyleChangeBold);
    target->updateFromStyleChange(bold.get());
    ASSERT_TRUE(target->fileFontName());
    target->setFontNameIndex(carlito);
    EXPECT_EQ(target->fileFontName(), nullptr);
}

TEST(FontList, FamiliesAreSortedAndHelveticaIsTheDefault) {
    Ref<Array> families = FontManager::GetAllFontFamilyNames();
    ASSERT_GT(families->count(), 1u);
    for (uint32_t i = 1; i < families->count(); ++i) {
        auto* before = cast<String>(families->objectAtIndex(i - 1));
        auto* after = cast<String>(families->objectAtIndex(i));
        EXPECT_LT(text::LocalizedCaseInsensitiveCompare(before->view(), after->view()), 0);
    }
    const int32_t helvetica = FontManager::GetDefaultFontIndex();
    EXPECT_EQ(GetFontFamilyName(helvetica)->u16(), u"Helvetica");
    EXPECT_EQ(GetFontNameAtIndex(helvetica)->u16(), u"Helvetica");
    EXPECT_EQ(familyIndex(u"Courier New"), GetFontFamilyIndex(String::literal(u"Courier New").get()));
    EXPECT_NE(familyIndex(u"Courier New"), helvetica);
    // Names are matched exactly; anything else is the default family.
    for (const char16_t* name : {u"helvetica", u"No Such Family", u""}) EXPECT_EQ(familyIndex(name), helvetica);
    EXPECT_EQ(FontManager::IndexOfFontFamilyName(nullptr), helvetica);
    EXPECT_EQ(StyleObject::fontIndexOfDisplayName(String::literal(u"Comic").get()), helvetica);
    EXPECT_EQ(StyleObject::fontDisplayNameFromIndex(familyIndex(u"DejaVu Serif"))->u16(), u"DejaVu Serif");
    // An index from another list is taken as the default family's.
    EXPECT_EQ(GetFontFamilyName(-1)->u16(), u"Helvetica");
    EXPECT_EQ(GetFontFamilyName(int32_t(families->count()))->u16(), u"Helvetica");
}

struct FaceCase {
    const char16_t* family;
    bool bold;
    bool italic;
    const char16_t* face;
};

TEST(FontList, StylesPickTheFamilysFaceOrFallBack) {
    const FaceCase cases[] = {
        {u"Helvetica", false, false, u"Helvetica"},
        {u"Helvetica", true, true, u"Helvetica-BoldOblique"},
        {u"Times", false, true, u"TimesNewRomanPS-ItalicMT"},
        {u"Arial", true, false, u"Arial-BoldMT"},
        // A family without the face wanted shows its standard one.
        {u"Amiri", false, true, u"Amiri-Regular"},
        {u"Amiri", true, true, u"Amiri-Regular"},
        {u"Ezra SIL", true, false, u"EzraSIL"},
    };
    for (const FaceCase& c : cases) {
        Ref<StyleObject> style =
            make<StyleObject>(c.bold, c.italic, false, familyIndex(c.family), 12.0f, kLightOpaqueBlack, kLightNoColor);
        EXPECT_EQ(style->fontNameFromStyle()->u16(), c.face);
        EXPECT_EQ(GetStyledFontName(familyIndex(c.family), c.bold, c.italic)->u16(), c.face);
    }
    Ref<StyleObject> outside = make<StyleObject>(false, false, false, 999, 12.0f, kLightOpaqueBlack, kLightNoColor);
    EXPECT_EQ(outside->fontNameFromStyle()->u16(), u"Helvetica");
    EXPECT_EQ(outside->fontName()->u16(), u"Helvetica");
}

}  // namespace
}  // namespace tsr
