/*
 * Builds the numbering definitions behind bulleted and numbered lists as XML elements under the
 * root of a numbering document. A list becomes a w:abstractNum with nine levels and a w:num that
 * points to it by the same abstractNumId. Both list kinds run through one shared template and
 * differ in the callback that adds the levels, which is called after the header children are
 * written. Elements are created in the order WordprocessingML's schema asks for, so the append
 * calls can't be swapped freely.
 */
#include <string>

#include "engine/formats/docx/DOCXHelper.h"
#include "engine/foundation/ObjectRef.h"

namespace tsr::DOCXHelper {

namespace {

XMLTag* appendListDefinitionValue(XMLTag* parent, const char16_t* name, const String* value) {
    return parent->CreateSubTagWithAttribute(String::literal(name).get(), String::literal(u"w:val").get(), value);
}

// The temporary String lives until the whole return expression is done, so the raw pointer stays
// valid during the call.
XMLTag* appendListDefinitionValue(XMLTag* parent, const char16_t* name, const char16_t* value) {
    return appendListDefinitionValue(parent, name, String::literal(value).get());
}

// Opens a level with the parts both kinds share. w:start goes in first because the schema puts it
// before w:numFmt, w:lvlText, w:lvlJc, w:pPr and w:rPr, which the callers append in that order.
XMLTag* startListLevel(XMLTag* abstractNum, uint32_t level, const String* templateCode, bool tentative) {
    XMLTag* lvl = abstractNum->CreateSubTag(String::literal(u"w:lvl").get(), false);
    lvl->AddAttribute(String::literal(u"w:ilvl").get(), decimalText(level).get());
    lvl->AddAttribute(String::literal(u"w:tplc").get(), templateCode);
    // A level that is not tentative gets no attribute at all. The two list builders mark levels 1
    // to 8 as tentative and leave level 0 plain.
    if (tentative) lvl->AddAttribute(String::literal(u"w:tentative").get(), String::literal(u"1").get());
    appendListDefinitionValue(lvl, u"w:start", u"1");
    return lvl;
}

// Both measures are twentieths of a point: left 720 with hanging 360 starts the text half an inch
// in and pulls the label back by a quarter inch.
void appendListLevelIndent(XMLTag* lvl, int64_t left, const char16_t* hanging) {
    XMLTag* ind =
        lvl->CreateSubTag(String::literal(u"w:pPr").get(), false)->CreateSubTag(String::literal(u"w:ind").get(), false);
    ind->AddAttribute(String::literal(u"w:left").get(), decimalText(left).get());
    ind->AddAttribute(String::literal(u"w:hanging").get(), String::literal(hanging).get());
}

// Both kinds: the definition goes in front of the first instance (first of all without one), the
// instance last; the levels are the caller's.
template <typename AddLevels>
void addNumberingList(XMLDocument* numbering, const String* abstractNumId, const String* numId, const String* nsid,
                      const String* tmpl, ObjectRef* abstractNumHolder, ObjectRef* numHolder, AddLevels addLevels) {
    XMLTag* root = numbering ? numbering->GetRootTag() : nullptr;
    // Without a document or a root nothing is added, and the holders keep what they had.
    if (!root) return;
    uint32_t position = 0;
    // With children abstractNum, abstractNum, num the search stops at 2, and the new definition
    // lands between the old ones and the instance. The schema wants all definitions before the
    // first w:num.
    for (uint32_t i = 0; i < root->GetSubTagCount(); ++i) {
        if (root->GetSubTag(i)->MatchName(std::u16string_view(u"w:num"))) {
            position = i;
            break;
        }
    }
    XMLTag* abstractNum = root->CreateSubTagEx(String::literal(u"w:abstractNum").get(), false, position);
    abstractNum->AddAttribute(String::literal(u"w:abstractNumId").get(), abstractNumId);
    appendListDefinitionValue(abstractNum, u"w:nsid", nsid);
    appendListDefinitionValue(abstractNum, u"w:multiLevelType", u"hybridMultilevel");
    appendListDefinitionValue(abstractNum, u"w:tmpl", tmpl);
    // Levels come after w:tmpl in the schema, so the callback can't run earlier.
    addLevels(abstractNum);

    XMLTag* num = root->CreateSubTag(String::literal(u"w:num").get(), false);
    num->AddAttribute(String::literal(u"w:numId").get(), numId);
    appendListDefinitionValue(num, u"w:abstractNumId", abstractNumId);
    if (abstractNumHolder) abstractNumHolder->SetRef(Ref<Object>(abstractNum));
    if (numHolder) numHolder->SetRef(Ref<Object>(num));
}

}  // namespace

void AddBulletLevel(XMLTag* abstractNum, uint32_t level, const String* templateCode, bool tentative, char16_t bullet,
                    uint32_t indent, const String* font, const String* complexScriptFont) {
    if (!abstractNum) return;
    XMLTag* lvl = startListLevel(abstractNum, level, templateCode, tentative);
    appendListDefinitionValue(lvl, u"w:numFmt", u"bullet");
    // The bullet is a single UTF-16 unit, so a character that needs a surrogate pair can't be
    // passed.
    appendListDefinitionValue(lvl, u"w:lvlText", String::create(std::u16string(1, bullet)).get());
    appendListDefinitionValue(lvl, u"w:lvlJc", u"left");
    appendListLevelIndent(lvl, indent, u"360");
    XMLTag* fonts = lvl->CreateSubTag(String::literal(u"w:rPr").get(), false)
                        ->CreateSubTag(String::literal(u"w:rFonts").get(), false);
    // Kept in a local because its raw pointer is used in two statements.
    const Ref<String> escapedFont = escapedAttributeValue(font);
    fonts->AddAttribute(String::literal(u"w:ascii").get(), escapedFont.get());
    fonts->AddAttribute(String::literal(u"w:hAnsi").get(), escapedFont.get());
    if (complexScriptFont)
        fonts->AddAttribute(String::literal(u"w:cs").get(), escapedAttributeValue(complexScriptFont).get());
    fonts->AddAttribute(String::literal(u"w:hint").get(), String::literal(u"default").get());
}

// Formats repeat every three levels. Level 0 is decimal, "%1.", left aligned at 720; level 3 is
// decimal again, "%4.", at 2880.
void AddNumberLevel(XMLTag* abstractNum, uint32_t level) {
    if (!abstractNum) return;
    const uint32_t r = level % 3;
    XMLTag* lvl =
        startListLevel(abstractNum, level, String::literal(r == 0 ? u"0809000F" : u"08090019").get(), level != 0);
    appendListDefinitionValue(lvl, u"w:numFmt", r == 0 ? u"decimal" : u"lowerLetter");
    // The placeholder counts levels from one, so level 8 gives "%9.". The text is plain ASCII,
    // which makes widening it character by character correct.
    const std::string text = "%" + std::to_string(int64_t(level) + 1) + ".";
    appendListDefinitionValue(lvl, u"w:lvlText", String::create(std::u16string(text.begin(), text.end())).get());
    appendListDefinitionValue(lvl, u"w:lvlJc", r == 2 ? u"right" : u"left");
    appendListLevelIndent(lvl, (int64_t(level) + 1) * 720, r == 2 ? u"180" : u"360");
}

void AddNumberingBulletedList(XMLDocument* numbering, const String* abstractNumId, const String* numId,
                              const String* nsid, const String* tmpl, ObjectRef* abstractNumHolder,
                              ObjectRef* numHolder) {
    addNumberingList(
        numbering, abstractNumId, numId, nsid, tmpl, abstractNumHolder, numHolder, [](XMLTag* abstractNum) {
            // Symbol, Courier New's "o", Wingdings, three times over; every font shows the same
            // private-use bullet but Courier New.
            // clang-format off
        static constexpr struct { const char16_t* templateCode; char16_t bullet; const char16_t* font; bool complex; }
            kBulletLevels[3] = {
                {u"08090001", 0xF0B7, u"Symbol", false},
                {u"08090003", u'o', u"Courier New", true},
                {u"08090005", 0xF0B7, u"Wingdings", false},
            };
            // clang-format on
            for (uint32_t level = 0; level < 9; ++level) {
                // Levels 0, 3 and 6 take the first row, 1, 4 and 7 the second, 2, 5 and 8 the
                // third. Level 4 is thus Courier New's "o" at an indent of 5 * 720 = 3600.
                const auto& kind = kBulletLevels[level % 3];
                const Ref<String> font = String::literal(kind.font);
                AddBulletLevel(abstractNum, level, String::literal(kind.templateCode).get(), level != 0, kind.bullet,
                               (level + 1) * 720, font.get(), kind.complex ? font.get() : nullptr);
            }
        });
}

void AddNumberingNumberedList(XMLDocument* numbering, const String* abstractNumId, const String* numId,
                              const String* nsid, const String* tmpl, ObjectRef* abstractNumHolder,
                              ObjectRef* numHolder) {
    addNumberingList(numbering, abstractNumId, numId, nsid, tmpl, abstractNumHolder, numHolder,
                     [](XMLTag* abstractNum) {
                         // WordprocessingML allows nine levels, 0 to 8; here their left indents
                         // run from 720 to 6480.
                         for (uint32_t level = 0; level < 9; ++level) AddNumberLevel(abstractNum, level);
                     });
}

}  // namespace tsr::DOCXHelper
