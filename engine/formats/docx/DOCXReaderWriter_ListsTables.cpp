// The numbering part's lists and the tables of a package into the rich-text model. A list is one
// grouping per numbering instance, its levels read from the abstract definition it names; a
// table keeps its grid's widths unless the grid does not fit its rows.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/formats/docx/DOCXHelper.h"
#include "engine/formats/docx/DOCXNumbering.h"
#include "engine/formats/docx/DOCXReaderWriter_Model.h"
#include "engine/formats/docx/DOCXStyles.h"
#include "engine/formats/docx/DOCXTable.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/ListGrouping.h"
#include "engine/richtext/model/ListInfo.h"
#include "engine/richtext/model/ListStyle.h"
#include "engine/richtext/model/NamedStyle.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Table1.h"

namespace tsr::DOCXReaderWriter {

namespace {

// Levels past the ninth are no level of a list: such an "ilvl" is left out.
constexpr int64_t kDOCXMostListLevels = 9;
// The widest span the formats' tables know.
constexpr int64_t kDOCXMostColumnSpan = 63;

// The attribute is looked up under the prefix the caller found on the definition, since a part may
// bind its elements to a prefix other than "w".
Ref<String> listLevelValue(const XMLTag* tag, const String* prefix) {
    return tag->GetUnquotedAttributeValueEx(prefix, String::literal(u"val").get());
}

}  // namespace

// Groupings are appended in the order of the instances, and lists already on the content stay, so
// a second call for the same document would add them all again.
void SetupListsFromDOCXDocument(Document1* model, DOCXDocument* document, DocFromDOCXHelper*) {
    DOCXNumbering* numbering = document->m_pNumbering.get();
    if (!numbering || !numbering->m_pNums) return;
    DocumentContent* content = model->GetDocumentContent();
    if (!content->m_pLists) content->m_pLists = MutableArray::create();
    for (const Ref<Object>& object : numbering->m_pNums->objects()) {
        auto* num = cast<DOCXListNum>(object.get());
        if (!num) continue;
        Ref<ListGrouping> grouping = make<ListGrouping>();
        // The grouping is added whatever this finds: an instance whose definition is missing still
        // gets its place in the list, only without level styles.
        SetupListGrouping(grouping.get(), num);
        content->m_pLists->addObject(grouping);
    }
}

// Ties the grouping to its instance and abstract definition through a low-level list, then turns
// each level element of the definition into a style. The instance's own level overrides are not
// read here; the bullet and the counting code further down take them in.
void SetupListGrouping(ListGrouping* grouping, DOCXListNum* num) {
    Ref<LowLevelDOCXDocumentList> low = make<LowLevelDOCXDocumentList>(num);
    Ref<DOCXNumbering> numbering = num->m_pNumbering.lock();
    DOCXListAbstractNum* abstractNum =
        numbering ? numbering->FindListAbstractNum(num->m_psAbstractNumId.get()) : nullptr;
    low->m_pDOCXListAbstractNum = abstractNum;
    grouping->SetLowLevelDocumentList(low.get());
    XMLTag* element = abstractNum ? abstractNum->m_pAbstractNum.get() : nullptr;
    // By now the low-level list is attached, so a grouping without a definition still knows its
    // instance.
    if (!element) return;
    Ref<String> prefix = element->GetNamespace();
    if (!prefix) prefix = String::literal(u"w");
    for (uint32_t i = 0; i < element->GetSubTagCount(); ++i) {
        XMLTag* level = element->GetSubTag(i);
        if (!DOCXHelper::elementNameIs(level, prefix->view(), u"lvl")) continue;
        const int64_t index = IntegerValueOfDOCXText(
            level->GetUnquotedAttributeValueEx(prefix.get(), String::literal(u"ilvl").get()).get());
        // Levels go to the index their "ilvl" names, while the bullet and counting code place the
        // definition's levels by order of appearance. With levels 0 and 2 only, this fills 0 and
        // 2, the others fill places 0 and 1.
        if (index < 0 || index >= kDOCXMostListLevels) continue;
        Ref<ListStyle> style = make<ListStyle>();
        SetupListLevelStyle(style.get(), level);
        grouping->SetStyle(style.get(), uint32_t(index));
    }
}

// Walks the level's children once and sets only what it meets, so an absent element leaves the new
// style's default. Groupings and paragraph bullets both build their styles here, and a change
// shows in both.
void SetupListLevelStyle(ListStyle* style, XMLTag* level) {
    Ref<String> prefix = level->GetNamespace();
    if (!prefix) prefix = String::literal(u"w");
    const std::u16string_view p = prefix->view();
    for (uint32_t i = 0; i < level->GetSubTagCount(); ++i) {
        XMLTag* child = level->GetSubTag(i);
        if (DOCXHelper::elementNameIs(child, p, u"start")) {
            const int64_t start = IntegerValueOfDOCXText(listLevelValue(child, prefix.get()).get());
            // A negative start becomes 0 and a huge one the largest 32-bit value, so the cast
            // cannot wrap.
            style->SetStartAt_(uint32_t(std::clamp<int64_t>(start, 0, UINT32_MAX)));
        } else if (DOCXHelper::elementNameIs(child, p, u"numFmt")) {
            style->SetStyle_(NumFmtToListStyle(listLevelValue(child, prefix.get()).get()));
        } else if (DOCXHelper::elementNameIs(child, p, u"lvlText")) {
            Ref<String> text = listLevelValue(child, prefix.get());
            style->SetFormat_(text.get());
        } else if (DOCXHelper::elementNameIs(child, p, u"lvlJc")) {
            style->SetNumberAlignment_(JcToNumberAlignment(listLevelValue(child, prefix.get()).get()));
        } else if (DOCXHelper::elementNameIs(child, p, u"pPr")) {
            XMLTag* indent = child->FindSubTagEx(prefix.get(), String::literal(u"ind").get(), 0);
            // Paragraph properties may carry no indentation at all; the positions then stay as
            // they were.
            if (!indent) continue;
            Ref<String> left = indent->GetUnquotedAttributeValueEx(prefix.get(), String::literal(u"left").get());
            Ref<String> hanging = indent->GetUnquotedAttributeValueEx(prefix.get(), String::literal(u"hanging").get());
            // Twips become inches, 1440 to the inch: a "left" of 720 is stored as 0.5 and a
            // "hanging" of 360 as 0.25. Each is set only when its attribute is there.
            if (left) style->SetAlignedAt_(TwipsValueOfDOCXText(left.get()) / 1440.0);
            if (hanging) style->SetIndentAt_(TwipsValueOfDOCXText(hanging.get()) / 1440.0);
        } else if (DOCXHelper::elementNameIs(child, p, u"rPr")) {
            // The font the level's text is written in: a bullet's code often means a character
            // only in it (a symbol font's private-use codes).
            XMLTag* fonts = child->FindSubTagEx(prefix.get(), String::literal(u"rFonts").get(), 0);
            if (!fonts) continue;
            Ref<String> name = fonts->GetUnquotedAttributeValueEx(prefix.get(), String::literal(u"ascii").get());
            if (!name || name->empty())
                name = fonts->GetUnquotedAttributeValueEx(prefix.get(), String::literal(u"hAnsi").get());
            // Without a usable name no character style is made, which lets readers of the style
            // take a missing character style as "no face named".
            if (!name || name->empty()) continue;
            Ref<CharacterStyle> character = make<CharacterStyle>();
            character->SetFontName_(name.get());
            style->SetCharacterStyle_(character.get());
        } else if (DOCXHelper::elementNameIs(child, p, u"isLgl")) {
            style->SetIsLegal_(true);
        } else if (DOCXHelper::elementNameIs(child, p, u"lvlRestart")) {
            const int64_t restart = IntegerValueOfDOCXText(listLevelValue(child, prefix.get()).get());
            style->SetLevelRestart_(uint32_t(std::clamp<int64_t>(restart, 0, UINT32_MAX)));
        }
    }
}

namespace {

// The level's text as the paragraph's list info keeps it: each "%N" becomes the level N - 1 and
// that level's format; a legal level writes every count in digits.
Ref<String> numberTextOfLevel(const std::array<Ref<ListStyle>, kDOCXMostListLevels>& levels, const ListStyle& own) {
    // The result is not readable text: each reference takes two characters, the level and then its
    // format code. "%1.%2" over two decimal levels becomes the characters with codes 0 and 14, a
    // ".", then 1 and 14. The counts themselves are filled in later, paragraph by paragraph.
    std::u16string text;
    DOCXReaderWriter::ForEachLevelTextPiece(
        own.GetFormat(), false, [&](char16_t ch) { text += ch; },
        [&](uint32_t named) {
            // The piece reader's number indexes the array directly, so it must stay below nine.
            const ListStyle* theirs = levels[named].get();
            // A level the definition lacks counts as one without a number format.
            int32_t format = theirs ? theirs->GetStyle() : ListStyle::kNone;
            // In a legal level, a reference to a Roman-numbered level is written in digits, so
            // "II.1" comes out as "2.1". Levels with no number or a bullet keep their code, as
            // they have no count to write.
            if (own.GetIsLegal() && format != ListStyle::kNone && format != ListStyle::kBullet)
                format = ListStyle::kDecimal;
            text += char16_t(named);
            text += char16_t(format);
        });
    return String::create(text);
}

// Works out what one level of one instance shows in front of a paragraph. It builds the
// definition's levels, lays the instance's overrides over them, and then branches on the level's
// format: none, a number or a bullet. An empty answer means the level has nothing to say.
DocFromDOCXHelper::ListLevelBullet listLevelBulletOf(const DOCXListNum* num, DOCXDocument* document, uint32_t level) {
    DocFromDOCXHelper::ListLevelBullet bullet;
    DOCXNumbering* numbering = document ? document->m_pNumbering.get() : nullptr;
    DOCXListAbstractNum* abstractNum =
        numbering ? numbering->FindListAbstractNum(num->m_psAbstractNumId.get()) : nullptr;
    XMLTag* definition = abstractNum ? abstractNum->m_pAbstractNum.get() : nullptr;
    if (!definition) return bullet;
    Ref<String> prefix = definition->GetNamespace();
    if (!prefix) prefix = String::literal(u"w");
    // The levels by their places among the definition's levels, as the paragraph's number takes it.
    std::array<Ref<ListStyle>, kDOCXMostListLevels> levels;
    // Elements and styles are kept side by side at the same places, because the suffix, size and
    // picture bullet are read from the element and not from the style.
    std::array<XMLTag*, kDOCXMostListLevels> elements{};
    // Counting stops at nine levels, so a definition with more cannot run past the arrays.
    for (uint32_t i = 0, seen = 0; i < definition->GetSubTagCount() && seen < levels.size(); ++i) {
        XMLTag* lvl = definition->GetSubTag(i);
        if (!DOCXHelper::elementNameIs(lvl, prefix->view(), u"lvl")) continue;
        elements[seen] = lvl;
        levels[seen] = make<ListStyle>();
        SetupListLevelStyle(levels[seen++].get(), lvl);
    }
    // An instance's level overrides that carry a whole level stand in for the definition's.
    if (const XMLTag* instance = num->m_pNum.get()) {
        for (uint32_t i = 0; i < instance->GetSubTagCount(); ++i) {
            XMLTag* override_ = instance->GetSubTag(i);
            if (!DOCXHelper::elementNameIs(override_, prefix->view(), u"lvlOverride")) continue;
            XMLTag* lvl = override_->FindSubTagEx(prefix.get(), String::literal(u"lvl").get(), 0);
            const int64_t at = IntegerValueOfDOCXText(
                override_->GetUnquotedAttributeValueEx(prefix.get(), String::literal(u"ilvl").get()).get());
            // An override that only changes the start carries no level and is skipped; the counter
            // reads those. One with a whole level replaces element and style together, so nothing
            // of the definition's level shines through.
            if (!lvl || at < 0 || at >= kDOCXMostListLevels) continue;
            elements[size_t(at)] = lvl;
            levels[size_t(at)] = make<ListStyle>();
            SetupListLevelStyle(levels[size_t(at)].get(), lvl);
        }
    }
    // A definition with fewer levels than the paragraph asks for gives the empty bullet.
    if (level >= levels.size() || !levels[level]) return bullet;
    const ListStyle* shown = levels[level].get();
    if (XMLTag* suffix = elements[level]->FindSubTagEx(prefix.get(), String::literal(u"suff").get(), 0)) {
        Ref<String> value = listLevelValue(suffix, prefix.get());
        // Other values, and a missing element, leave the bullet's default follow in place.
        if (value && value->view() == u"space") bullet.labelFollow = ListInfo::kFollowSpace;
        else if (value && value->view() == u"nothing") bullet.labelFollow = ListInfo::kFollowNothing;
    }
    // The label is set at its level's size where the level names one, whatever its text's.
    if (XMLTag* properties = elements[level]->FindSubTagEx(prefix.get(), String::literal(u"rPr").get(), 0)) {
        if (XMLTag* size = properties->FindSubTagEx(prefix.get(), String::literal(u"sz").get(), 0)) {
            const int64_t halfPoints = IntegerValueOfDOCXText(listLevelValue(size, prefix.get()).get());
            // Sizes come in half-points: 24 gives 12 points, and the largest value taken, 3276,
            // gives 1638. Anything outside is ignored, and the size stays unset.
            if (halfPoints > 0 && halfPoints <= 3276) bullet.size = double(halfPoints) / 2;
        }
    }
    if (shown->GetStyle() == ListStyle::kNone) {
        // "%1" and the like name numbers this level does not draw.
        std::u16string text = shown->GetFormat() ? shown->GetFormat()->u16() : std::u16string();
        // Each "%" goes together with a following digit from 1 to 9, otherwise alone: "%1.%2)"
        // turns into ".)". Every pass removes at least one character, so the loop ends.
        for (size_t at; (at = text.find(u'%')) != std::u16string::npos;)
            text.erase(at, at + 1 < text.size() && text[at + 1] >= u'1' && text[at + 1] <= u'9' ? 2 : 1);
        bullet.shown = true;
        bullet.text = String::create(text);
        // The page still shows the other levels' numbers the text names, as LibreOffice does.
        bullet.numberText = numberTextOfLevel(levels, *shown);
        return bullet;
    }
    if (shown->GetStyle() != ListStyle::kBullet) {
        // The shown flag stays off for a number, which tells the paragraph code to take the number
        // text and not a fixed bullet text.
        bullet.numberText = numberTextOfLevel(levels, *shown);
        // A number is set in its level's face where the level names one, as LibreOffice sets it.
        if (CharacterStyle* character = shown->GetCharacterStyle()) bullet.fontName = character->GetFontName_();
        return bullet;
    }
    // A picture bullet's text is only what a reader without pictures shows: the paragraph keeps
    // no text for it.
    if (elements[level]->FindSubTagEx(prefix.get(), String::literal(u"lvlPicBulletId").get(), 0)) return bullet;
    // A real bullet: the level text is the mark itself, and its font goes with it because the same
    // code may be another sign in another face.
    bullet.shown = true;
    bullet.text = shown->GetFormat();
    if (CharacterStyle* character = shown->GetCharacterStyle()) bullet.fontName = character->GetFontName_();
    return bullet;
}

}  // namespace

void SetupParagraphBulletFromDOCXList(ParagraphStyle1* style, DOCXParagraph* docxParagraph, DocFromDOCXHelper* context,
                                      uint32_t level) {
    Ref<DOCXListNum> num = docxParagraph->m_pDOCXListNum.lock();
    // A paragraph whose list instance is gone, or that never had one, keeps its list info
    // untouched.
    if (!num) return;
    // The level is worked out once per instance and level, and empty answers are kept as well. The
    // key is the instance's address, so instances must outlive the context's map.
    auto [found, made] = context->m_listLevelBullets.try_emplace({num.get(), level});
    if (made) found->second = listLevelBulletOf(num.get(), context->GetDOCXDocument(), level);
    const DocFromDOCXHelper::ListLevelBullet& bullet = found->second;
    ListInfo* info = style->GetListInfo();
    // The size is stored negated: a 12-point label goes in as -12. Zero means the level named
    // none.
    if (bullet.size > 0) info->SetBulletSize_(-bullet.size);
    if (bullet.numberText) {
        info->SetNumberText_(bullet.numberText.get());
        info->SetLabelFollow_(bullet.labelFollow);
        // A number's face is set here because the return below leaves before the bullet's face is
        // reached.
        if (!bullet.shown && bullet.fontName) info->SetBulletFontName_(bullet.fontName.get());
    }
    if (!bullet.shown) return;
    if (bullet.text) info->SetBulletText_(bullet.text.get());
    if (bullet.fontName) info->SetBulletFontName_(bullet.fontName.get());
}

}  // namespace tsr::DOCXReaderWriter

namespace tsr {

using DOCXReaderWriter::ForEachLevelTextPiece;
using DOCXReaderWriter::IntegerValueOfDOCXText;
using DOCXReaderWriter::kDOCXMostListLevels;
using DOCXReaderWriter::listLevelValue;

// Gathers the counting rules of one instance: the definition's starts, restarts and named levels,
// then the instance's start overrides on top. Without a definition the definition pointer stays
// null, which the counter takes as "does not count".
DOCXListCounter::Counting DOCXListCounter::countingOf(const DOCXListNum* num, DOCXDocument* document) {
    Counting counting;
    // -1 stands for a level that names no restart. It has to differ from 0, which is a rule of its
    // own and stops the level from restarting.
    counting.restart.fill(-1);
    DOCXNumbering* numbering = document ? document->m_pNumbering.get() : nullptr;
    DOCXListAbstractNum* abstractNum =
        numbering ? numbering->FindListAbstractNum(num->m_psAbstractNumId.get()) : nullptr;
    XMLTag* definition = abstractNum ? abstractNum->m_pAbstractNum.get() : nullptr;
    if (!definition) return counting;
    counting.definition = definition;
    Ref<String> prefix = definition->GetNamespace();
    if (!prefix) prefix = String::literal(u"w");
    const std::u16string_view p = prefix->view();
    // A level without a start starts at 0, as the format has it.
    for (uint32_t i = 0, seen = 0; i < definition->GetSubTagCount() && seen < kLevels; ++i) {
        XMLTag* lvl = definition->GetSubTag(i);
        if (!DOCXHelper::elementNameIs(lvl, p, u"lvl")) continue;
        if (XMLTag* start = lvl->FindSubTagEx(prefix.get(), String::literal(u"start").get(), 0))
            counting.start[seen] =
                std::max<int64_t>(0, IntegerValueOfDOCXText(listLevelValue(start, prefix.get()).get()));
        if (XMLTag* restart = lvl->FindSubTagEx(prefix.get(), String::literal(u"lvlRestart").get(), 0))
            counting.restart[seen] =
                std::max<int64_t>(0, IntegerValueOfDOCXText(listLevelValue(restart, prefix.get()).get()));
        if (XMLTag* text = lvl->FindSubTagEx(prefix.get(), String::literal(u"lvlText").get(), 0)) {
            Ref<String> value = listLevelValue(text, prefix.get());
            // The levels the text names are kept as bits: "%1.%2" sets bits 0 and 1, which makes
            // 3. The counter uses them to find shallower levels that must have a value before this
            // one can be shown.
            ForEachLevelTextPiece(
                value.get(), false, [](char16_t) {},
                [&](uint32_t named) { counting.shown[seen] |= uint16_t(1u << named); });
        }
        // The place moves on for every level element, even one with no start, restart or text, or
        // the following levels would slip down by one.
        ++seen;
    }
    const XMLTag* instance = num->m_pNum.get();
    for (uint32_t i = 0; instance && i < instance->GetSubTagCount(); ++i) {
        XMLTag* override_ = instance->GetSubTag(i);
        if (!DOCXHelper::elementNameIs(override_, p, u"lvlOverride")) continue;
        const int64_t at = IntegerValueOfDOCXText(
            override_->GetUnquotedAttributeValueEx(prefix.get(), String::literal(u"ilvl").get()).get());
        XMLTag* start = override_->FindSubTagEx(prefix.get(), String::literal(u"startOverride").get(), 0);
        // Only overrides with a start and a level from 0 to 8 matter for counting; the rest are
        // passed over.
        if (!start || at < 0 || at >= kDOCXMostListLevels) continue;
        counting.start[size_t(at)] =
            std::max<int64_t>(0, IntegerValueOfDOCXText(listLevelValue(start, prefix.get()).get()));
        // The flag is needed besides the value: an override to the same start as the definition's
        // must still make the list begin anew.
        counting.startOverridden[size_t(at)] = true;
    }
    return counting;
}

// Advances the count for one paragraph and answers the state of all levels. Counts belong to the
// definition, not the instance: when one instance has reached 2, another of the same definition
// goes on with 3, unless its own start override begins again. It must be called once per list
// paragraph, in document order.
const DOCXListCounter::Counts* DOCXListCounter::Count(const DOCXListNum* num, uint32_t level, DOCXDocument* document) {
    if (!num || level >= kLevels) return nullptr;
    // The rules are read once per instance; later paragraphs only look them up.
    auto [found, made] = m_counting.try_emplace(num);
    if (made) found->second = countingOf(num, document);
    const Counting& counting = found->second;
    if (!counting.definition) return nullptr;
    auto [entry, fresh] = m_counts.try_emplace(counting.definition);
    Counts& counts = entry->second;
    // The entry is already in the map when its size is taken, so the first definition counted gets
    // key 1, the next 2.
    if (fresh) counts.key = uint32_t(m_counts.size());
    const auto startOf = [&](uint32_t at) { return uint32_t(std::min<int64_t>(counting.start[at], UINT32_MAX)); };
    // A shallower level the text shows but no paragraph has used yet is given its start value.
    // With "%1.%2" and both starts 1, a list that opens on level 1 shows "1.1"; level 0 then
    // counts as begun, and its first own paragraph gets 2.
    for (uint32_t shallower = 0; shallower < level; ++shallower) {
        if (counts.started[shallower] || !(counting.shown[level] & (1u << shallower))) continue;
        counts.value[shallower] = startOf(shallower);
        counts.started[shallower] = true;
    }
    // The insertion succeeds only the first time, so an override starts its instance's level once
    // and later paragraphs count on from there. Levels without an override are not recorded.
    const bool overrideStarts = counting.startOverridden[level] && m_startOverridesTaken.insert({num, level}).second;
    // A level already running goes up by one; a new, restarted or overridden one takes its start.
    // From a start of 5 the paragraphs get 5, 6, 7.
    counts.value[level] = counts.started[level] && !overrideStarts ? counts.value[level] + 1 : startOf(level);
    counts.started[level] = true;
    // A paragraph makes the deeper levels begin again, so after "2." the next sublevel opens at
    // its start. A level with restart 0 is left running, while one without a restart element
    // always begins anew. Only the mark is cleared; the old value is overwritten when the level is
    // next used.
    for (uint32_t deeper = level + 1; deeper < kLevels; ++deeper) {
        const int64_t restart = counting.restart[deeper];
        if (restart < 0 || (restart != 0 && int64_t(level) <= restart)) counts.started[deeper] = false;
    }
    // The answer points into the counter's own state, so it must be read before the next paragraph
    // is counted.
    return &counts;
}

}  // namespace tsr

namespace tsr::DOCXReaderWriter {

void SetupParagraphNumberFromDOCXList(ParagraphStyle1* style, DOCXParagraph* docxParagraph, DocFromDOCXHelper* context,
                                      uint32_t level, bool numbered) {
    // The count is taken before the numbered flag is looked at, so a paragraph that shows no
    // number still moves its list on and those after it keep their place.
    Ref<DOCXListNum> num = docxParagraph->m_pDOCXListNum.lock();
    const DOCXListCounter::Counts* counts =
        num ? context->m_listCounter.Count(num.get(), level, context->GetDOCXDocument()) : nullptr;
    if (!counts || !numbered) return;
    ListInfo* info = style->GetListInfo();
    // Needs the number text already on the list info, so the bullet setup has to run first for the
    // same paragraph. The level and format codes stored there are settled here with the current
    // counts.
    if (Ref<String> text; info->GetNumberText(&text) && text)
        info->SetNumberText_(
            String::create(context->m_listNumbers.SettleNumberText(text->view(), counts->key, level, counts->value))
                .get());
    // Stored whether or not there was a number text to settle, with the definition's key telling
    // separate lists apart.
    context->m_listNumbers.StoreOn(info, counts->key, level, counts->value[level]);
}

namespace {

// The number formats of list levels but "none" and "bullet", in the order of the model's list
// styles from 2.
// clang-format off
constexpr const char16_t* kDOCXNumberedFormats[] = {
    u"aiueo", u"aiueoFullWidth", u"arabicAbjad", u"arabicAlpha", u"bahtText", u"cardinalText", u"chicago",
    u"chineseCounting", u"chineseCountingThousand", u"chineseLegalSimplified", u"chosung", u"custom",
    u"decimal", u"decimalEnclosedCircle", u"decimalEnclosedCircleChinese", u"decimalEnclosedFullstop",
    u"decimalEnclosedParen", u"decimalFullWidth", u"decimalHalfWidth", u"decimalZero", u"dollarText",
    u"ganada", u"hebrew1", u"hebrew2", u"hex", u"hindiConsonants", u"hindiCounting", u"hindiNumbers",
    u"hindiVowels", u"ideographDigital", u"ideographEnclosedCircle", u"ideographLegalTraditional",
    u"ideographTraditional", u"ideographZodiac", u"ideographZodiacTraditional", u"iroha", u"irohaFullWidth",
    u"japaneseCounting", u"japaneseDigitalTenThousand", u"japaneseLegal", u"koreanCounting", u"koreanDigital",
    u"koreanDigital2", u"koreanLegal", u"lowerLetter", u"lowerRoman", u"numberInDash", u"ordinal",
    u"ordinalText", u"russianLower", u"russianUpper", u"taiwaneseCounting", u"taiwaneseCountingThousand",
    u"taiwaneseDigital", u"thaiCounting", u"thaiLetters", u"thaiNumbers", u"upperLetter", u"upperRoman",
    u"vietnameseCounting"};
// clang-format on

}  // namespace

// A format's code is its place in the table plus 2, as 0 and 1 are taken by "none" and "bullet":
// "aiueo" is 2, "decimal" at index 12 is 14, "vietnameseCounting" is 61. Missing and unknown names
// give decimal. A change in the table's order shifts these codes and the constant below.
int32_t NumFmtToListStyle(const String* format) {
    constexpr int32_t kDecimal = 14;
    if (!format) return kDecimal;
    if (format->view() == u"none") return 0;
    if (format->view() == u"bullet") return 1;
    for (size_t i = 0; i < std::size(kDOCXNumberedFormats); ++i)
        if (format->view() == kDOCXNumberedFormats[i]) return int32_t(i) + 2;
    return kDecimal;
}

// Undoes the mapping above: 14 gives index 12, "decimal". Negative codes and codes past the table
// also give "decimal", so an unknown format does not survive a round trip.
Ref<String> ListStyleToNumFmt(int32_t style) {
    if (style == 0) return String::literal(u"none");
    if (style == 1) return String::literal(u"bullet");
    if (style >= 2 && size_t(style - 2) < std::size(kDOCXNumberedFormats))
        return String::literal(kDOCXNumberedFormats[style - 2]);
    return String::literal(u"decimal");
}

// The answer is the name's place in the table: "left" is 0, "center" 3, "start" 10. A missing or
// unknown name counts as "left", so the order of the entries must not change.
int32_t JcToNumberAlignment(const String* text) {
    static constexpr const char16_t* kNumberAlignments[] = {
        u"left",        u"right",      u"both",          u"center", u"distribute", u"end",
        u"highKashida", u"lowKashida", u"mediumKashida", u"numTab", u"start",      u"thaiDistribute"};
    if (!text) return 0;
    for (size_t i = 0; i < std::size(kNumberAlignments); ++i)
        if (text->view() == kNumberAlignments[i]) return int32_t(i);
    return 0;
}

namespace {

// The "w:type" of the table's own property element of that name ("w:tblLayout", "w:tblW"), or
// none.
Ref<String> docxTablePropertyType(DOCXTable* docxTable, std::u16string_view element) {
    DOCXTableProperties* properties = docxTable->GetTableProperties();
    const XMLTag* tblPr = properties ? properties->m_pXMLPropertiesTag : nullptr;
    if (!tblPr) return nullptr;
    const Ref<String> prefix = properties->GetNamespace();
    for (uint32_t i = 0; i < tblPr->GetSubTagCount(); ++i) {
        const XMLTag* child = tblPr->GetSubTag(i);
        // The first element of that name decides, even when it has no type.
        if (DOCXHelper::elementNameIs(child, prefix->view(), element))
            return child->GetUnquotedAttributeValueEx(prefix.get(), String::literal(u"type").get());
    }
    return nullptr;
}

// Whether the table's own properties lay it out at fixed widths ("w:tblLayout" of type "fixed").
bool docxTableLaidOutFixed(DOCXTable* docxTable) {
    const Ref<String> type = docxTablePropertyType(docxTable, u"tblLayout");
    return type && type->view() == u"fixed";
}

// Whether the table's own width is a share of its column ("w:tblW" of type "pct").
bool docxTableWidthIsShare(DOCXTable* docxTable) {
    const Ref<String> type = docxTablePropertyType(docxTable, u"tblW");
    return type && type->view() == u"pct";
}

// The "w:w" of the table's own "w:tblW", or none.
Ref<String> docxTableWidthValue(DOCXTable* docxTable) {
    DOCXTableProperties* properties = docxTable->GetTableProperties();
    const XMLTag* tblPr = properties ? properties->m_pXMLPropertiesTag : nullptr;
    const Ref<String> prefix = properties ? properties->GetNamespace() : nullptr;
    const XMLTag* width =
        tblPr && prefix ? tblPr->FindSubTagEx(prefix.get(), String::literal(u"tblW").get(), 0) : nullptr;
    return width ? width->GetUnquotedAttributeValueEx(prefix.get(), String::literal(u"w").get()) : nullptr;
}

// The share of its column a "pct" "w:tblW" gives the table: fiftieths of a per cent, or a per
// cent where the value ends in "%" (as strict files write it); 0 for none, at most 1.
double docxTableWidthShare(DOCXTable* docxTable) {
    if (!docxTableWidthIsShare(docxTable)) return 0.0;
    const Ref<String> value = docxTableWidthValue(docxTable);
    if (!value || value->empty()) return 0.0;
    // Both spellings of a half give the same share: "2500" is divided by 5000 and "50%" by 100,
    // each making 0.5.
    const double share = value->view().back() == u'%' ? OpenXMLHelper::RealFromString(value.get()) / 100.0
                                                       : double(IntegerValueOfDOCXText(value.get())) / 5000.0;
    // Zero, negative and non-finite values mean no share, and anything above the full column is
    // cut: "6000" would be 1.2 and becomes 1.
    return std::isfinite(share) && share > 0 ? std::min(share, 1.0) : 0.0;
}

// The twips a "w:tblW" of type "dxa" gives the table; 0 for none, another type or no type (which
// LibreOffice lays out by the grid).
int32_t docxTableWidthTwips(DOCXTable* docxTable) {
    // A width without a type gives 0 too, and the grid alone then decides.
    const Ref<String> type = docxTablePropertyType(docxTable, u"tblW");
    if (!type || type->view() != u"dxa") return 0;
    const Ref<String> value = docxTableWidthValue(docxTable);
    // Held between 0 and 31680 twips, which is 22 inches.
    return value ? std::clamp<int32_t>(TwipsValueOfDOCXText(value.get()), 0, 31680) : 0;
}

// The twips of a "w:tblInd": "w:w" of type "dxa" or of no type; a fraction or "nil" is none.
int32_t docxTableIndentTwips(const XMLTag* indent, const String* prefix) {
    const Ref<String> type = indent->GetUnquotedAttributeValueEx(prefix, String::literal(u"type").get());
    if (type && !type->empty() && type->view() != u"dxa") return 0;
    return TwipsValueOfDOCXText(indent->GetUnquotedAttributeValueEx(prefix, String::literal(u"w").get()).get());
}

// The table's indent: its own (or the indentation element older saves of ours wrote), else its
// style chain's, else none.
int32_t docxTableIndent(DOCXTable* docxTable) {
    DOCXTableProperties* properties = docxTable->GetTableProperties();
    const Ref<String> prefix = properties ? properties->GetNamespace() : docxTable->GetNamespace();
    const XMLTag* tblPr = properties ? properties->m_pXMLPropertiesTag : nullptr;
    // The table's own indent wins by being there at all, so an explicit 0 is not replaced by the
    // style's.
    if (tblPr && tblPr->FindSubTagEx(prefix.get(), String::literal(u"tblInd").get(), 0))
        return docxTable->GetLeftMargin(0, 0);
    if (properties && properties->GetLeftIndent()) return docxTable->GetLeftMargin(0, 0);
    StyleChainWalk walk;
    // Goes from the table's style towards its bases, and the nearest one with an indent decides.
    // The walk's check comes before the body, which uses the style without a null test of its own.
    for (DOCXStyle* style = docxTable->GetStyle(nullptr); walk.Enter(style); style = style->basedOnStyle()) {
        const XMLTag* styleTable = style->m_pXMLStyleTag ? style->m_pXMLStyleTag->FindSubTagEx(
                                                               prefix.get(), String::literal(u"tblPr").get(), 0)
                                                         : nullptr;
        if (const XMLTag* indent =
                styleTable ? styleTable->FindSubTagEx(prefix.get(), String::literal(u"tblInd").get(), 0) : nullptr)
            return docxTableIndentTwips(indent, prefix.get());
    }
    return 0;
}

// Where the table's own "w:jc" places it across its column.
Table1::Placement docxTablePlacement(DOCXTable* docxTable) {
    // Only the table's own setting is looked at, not its style's. Everything but "center", "right"
    // and "end" places the table at the start, as does a missing value.
    DOCXTableProperties* properties = docxTable->GetTableProperties();
    const XMLTag* tblPr = properties ? properties->m_pXMLPropertiesTag : nullptr;
    const Ref<String> prefix = properties ? properties->GetNamespace() : nullptr;
    const XMLTag* jc = tblPr && prefix ? tblPr->FindSubTagEx(prefix.get(), String::literal(u"jc").get(), 0) : nullptr;
    const Ref<String> value = jc ? jc->GetUnquotedAttributeValueEx(prefix.get(), String::literal(u"val").get()) : nullptr;
    if (!value) return Table1::Placement::kStart;
    if (value->view() == u"center") return Table1::Placement::kCentre;
    if (value->view() == u"right" || value->view() == u"end") return Table1::Placement::kEnd;
    return Table1::Placement::kStart;
}

// A floating table's side from its "w:tblpPr", which places it as its own "w:jc" would: "w:tblpXSpec" "right" or "center" against the
// (read after it, so the side wins): "w:tblpXSpec" "right" or "center" against the margin or the
// text, with its distance from the text on that side; nothing otherwise (a table placed by an
// offset, against the page or at the left keeps its own placement).
void readDOCXTableFloatSide(Table1* table, DOCXTable* docxTable) {
    DOCXTableProperties* properties = docxTable->GetTableProperties();
    const XMLTag* tblPr = properties ? properties->m_pXMLPropertiesTag : nullptr;
    const Ref<String> prefix = properties ? properties->GetNamespace() : nullptr;
    const XMLTag* place = tblPr && prefix ? tblPr->FindSubTagEx(prefix.get(), String::literal(u"tblpPr").get(), 0) : nullptr;
    if (!place) return;
    const auto attribute = [&](const char16_t* name) {
        return place->GetUnquotedAttributeValueEx(prefix.get(), String::literal(name).get());
    };
    const Ref<String> anchor = attribute(u"horzAnchor");
    // Against the page the side says nothing about the text column, so the placement already read
    // stays.
    if (anchor && anchor->view() == u"page") return;
    const Ref<String> side = attribute(u"tblpXSpec");
    if (!side) return;
    if (side->view() == u"center") {
        table->m_ePlacement = Table1::Placement::kCentre;
    } else if (side->view() == u"right") {
        table->m_ePlacement = Table1::Placement::kEnd;
        // A negative distance is raised to 0. Only the right side records one; a centred table
        // keeps the distance it had.
        table->m_iFloatDistanceTwips = std::max<int32_t>(0, TwipsValueOfDOCXText(attribute(u"rightFromText").get()));
    }
}

}  // namespace

// Reads the table-wide properties first, then the grid, then the rows, and at the end checks the
// grid against what the rows turned out to need. Kept widths, table width and style follow from
// that check or come after it.
void SetupTable1FromDOCXTable(Table1* table, DOCXTable* docxTable, DocFromDOCXHelper* context) {
    docxTable->SetupTable();
    table->m_bFixedLayout = docxTableLaidOutFixed(docxTable);
    table->m_ePlacement = docxTablePlacement(docxTable);
    table->m_iIndentTwips = docxTableIndent(docxTable);
    table->m_dWidthShare = docxTableWidthShare(docxTable);
    readDOCXTableFloatSide(table, docxTable);
    // Files of the newer layout mode measure the indent to the table's edge, older ones to the
    // first cell's text; a table inside a cell stands with its edge at its indent from the cell's
    // text in either, as LibreOffice places it.
    if (context && context->GetDOCXDocument()) {
        // Read at the first table and kept in the context, so the other tables of the document do
        // not ask again. Without a context the edge flag keeps its default.
        if (!context->m_layoutMode) context->m_layoutMode = DocxLayoutMode(context->GetDOCXDocument());
        table->m_bIndentPlacesEdge =
            *context->m_layoutMode >= 15 || cast<DOCXTableCell>(docxTable->GetDocumentObjectContainer()) != nullptr;
    }
    table->m_iCellLeftMarginTwips = DOCXTableCellLeftMarginTwips(docxTable);
    DOCXTableGrid* grid = docxTable->m_pTableGrid.get();
    const uint32_t gridColumns = grid ? grid->GetColumnCount() : 0;
    for (uint32_t i = 0; i < gridColumns; ++i) table->SetColumnWidth_(i, grid->GetColumnWidth(i));
    const uint32_t rows = docxTable->GetRowCount();
    for (uint32_t r = 0; r < rows; ++r)
        SetupTableRow1FromDOCXTableRow(table->NewRow(0xFFFFFFFFu), docxTable->GetRow(r), context);
    // A grid that does not fit the rows is dropped, in the file too, so a later save does not
    // carry a grid the table contradicts.
    if (grid && gridColumns != table->GetMaxColumnCount()) {
        table->ClearColumnInfo();
        // The list of column tags and the XML element both have to be emptied, or the object and
        // its markup would disagree about the columns.
        if (grid->m_pXMLGridColTags) grid->m_pXMLGridColTags->removeAllObjects();
        if (grid->m_pXMLTableGridTag) grid->m_pXMLTableGridTag->DeleteAllSubTags();
    }
    // The grid's count from before the rows is compared again, so a dropped or empty grid is not
    // marked as kept. A table whose width is a share of its column does not keep its grid widths
    // either, even when they fit.
    table->m_bKeepsGridWidths = grid && gridColumns != 0 && gridColumns == table->GetMaxColumnCount() &&
                                !docxTableWidthIsShare(docxTable);
    // A width in twips counts only beside kept grid widths; in the other cases it is 0.
    table->m_iWidthTwips = table->m_bKeepsGridWidths ? docxTableWidthTwips(docxTable) : 0;
    table->SetDOCXDocumentObject(docxTable);
    // A table naming no style is in the part's default table style.
    DOCXStyle* style = docxTable->GetStyle(nullptr);
    DOCXDocument* document = context ? context->GetDOCXDocument() : nullptr;
    DOCXStyles* styles = document ? document->GetStyles() : nullptr;
    // A style named by the table comes first; the default needs both a context with a document and
    // a styles part, otherwise the style stays null.
    if (!style && styles) style = styles->m_pDefaultTableStyle;
    table->m_pNamedStyle = NamedStyleOfDOCXStyle(style, context);
}

void SetupTableRow1FromDOCXTableRow(TableRow1* row, DOCXTableRow* docxRow, DocFromDOCXHelper* context) {
    docxRow->SetupTableRow();
    DOCXTableRowProperties* properties = docxRow->m_pRowProperties.get();
    const int32_t rule = properties ? properties->GetHeightType() : 0;
    // Only rules 2 and 3 carry a height, and the last argument tells them apart. With any other
    // rule, or no row properties, the row is set to have no height of its own.
    if (rule == 2 || rule == 3) row->SetHeight_(true, properties->GetHeight(), rule == 2);
    else row->SetHeight_(false, 0.0, false);
    row->m_bRepeatsAsHeader = properties && properties->IsHeader();
    uint32_t column = 0;
    const uint32_t cells = docxRow->GetCellCount();
    for (uint32_t c = 0; c < cells; ++c)
        SetupTableCell1FromDOCXTableCell(row->NewCell(0xFFFFFFFFu), docxRow->GetCell(c), &column, context);
}

namespace {

// The cell's own "w:vAlign", else its table style chain's (the style's own cell properties).
TableCell1::VerticalAlignment docxCellVerticalAlignment(DOCXTableCell* docxCell, const XMLTag* tcPr,
                                                        const String* prefix) {
    // Answers "not there" apart from "top": an element with an unknown or missing value means top
    // and ends the search, while a missing element lets the style chain be asked.
    const auto of = [&](const XMLTag* properties) -> std::optional<TableCell1::VerticalAlignment> {
        const XMLTag* align =
            properties ? properties->FindSubTagEx(prefix, String::literal(u"vAlign").get(), 0) : nullptr;
        if (!align) return std::nullopt;
        const Ref<String> value = align->GetUnquotedAttributeValueEx(prefix, String::literal(u"val").get());
        if (value && value->view() == u"center") return TableCell1::VerticalAlignment::kCentre;
        if (value && value->view() == u"bottom") return TableCell1::VerticalAlignment::kBottom;
        return TableCell1::VerticalAlignment::kTop;
    };
    if (const auto own = of(tcPr)) return *own;
    DOCXTable* table = docxCell->GetTableRow() ? docxCell->GetTableRow()->GetTable() : nullptr;
    StyleChainWalk walk;
    // The nearest style with an alignment decides, and with none in the chain the cell stands at
    // the top.
    for (DOCXStyle* style = table ? table->GetStyle(nullptr) : nullptr; walk.Enter(style);
         style = style->basedOnStyle()) {
        const XMLTag* styleTag = style->m_pXMLStyleTag;
        if (const auto styled = of(styleTag ? styleTag->FindSubTagEx(prefix, String::literal(u"tcPr").get(), 0)
                                            : nullptr))
            return *styled;
    }
    return TableCell1::VerticalAlignment::kTop;
}

}  // namespace

void SetupTableCell1FromDOCXTableCell(TableCell1* cell, DOCXTableCell* docxCell, uint32_t*,
                                      DocFromDOCXHelper* context) {
    cell->SetBackgroundColor_(docxCell->GetBackgroundColor());
    DOCXTableCellProperties* properties = docxCell->GetTableCellProperties();
    XMLTag* tcPr = properties ? properties->m_pXMLPropertiesTag : nullptr;
    Ref<String> prefix = docxCell->GetNamespace();
    // A cell covers one column unless it says otherwise. The clamp turns 0 or a negative span into
    // 1 and 200 into 63, so the table's column count stays bounded.
    uint32_t span = 1;
    if (XMLTag* gridSpan = tcPr ? tcPr->FindSubTagEx(prefix.get(), String::literal(u"gridSpan").get(), 0) : nullptr) {
        const int64_t value = IntegerValueOfDOCXText(
            gridSpan->GetUnquotedAttributeValueEx(prefix.get(), String::literal(u"val").get()).get());
        span = uint32_t(std::clamp<int64_t>(value, 1, kDOCXMostColumnSpan));
    }
    cell->SetColSpan_(span);
    cell->SetVerticalAlignment_(docxCellVerticalAlignment(docxCell, tcPr, prefix.get()));
    // "w:vMerge" without "restart" continues the cell above.
    if (XMLTag* merge = tcPr ? tcPr->FindSubTagEx(prefix.get(), String::literal(u"vMerge").get(), 0) : nullptr) {
        // An element without a value continues the merge, as does any value but "restart";
        // "restart" opens a new merged cell. Without the element the cell's default stands.
        const Ref<String> value = merge->GetUnquotedAttributeValueEx(prefix.get(), String::literal(u"val").get());
        cell->SetMergedWithCellAbove_(!value || value->view() != u"restart");
    }
    // The cell's width is read only when its table has a grid object; otherwise the width is left
    // as the cell came.
    DOCXTable* table = docxCell->GetTableRow() ? docxCell->GetTableRow()->GetTable() : nullptr;
    XMLTag* width = tcPr && table && table->m_pTableGrid
                        ? tcPr->FindSubTagEx(prefix.get(), String::literal(u"tcW").get(), 0)
                        : nullptr;
    if (width) {
        Ref<String> type = width->GetUnquotedAttributeValueEx(prefix.get(), String::literal(u"type").get());
        Ref<String> value = width->GetUnquotedAttributeValueEx(prefix.get(), String::literal(u"w").get());
        // "dxa" gives twips. "pct" gives a share, counted in fiftieths of a per cent: 2500 becomes
        // 50 per cent and then 0.5. Another type, or none, is set as no width.
        if (type && type->view() == u"dxa") cell->SetWidth_(true, false, TwipsValueOfDOCXText(value.get()), 0.0);
        else if (type && type->view() == u"pct")
            cell->SetWidth_(true, true, 0, double(IntegerValueOfDOCXText(value.get())) / 50.0 / 100.0);
        else cell->SetWidth_(false, false, 0, 0.0);
    }
    // The content comes last, when span, merge and width already stand on the cell.
    SetupTableCell1FromDOCXDocumentObjectContainer(cell, docxCell, context);
}

}  // namespace tsr::DOCXReaderWriter
