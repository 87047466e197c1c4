#include "app/wordprocessor/layout/ListLabels.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Classes/UI/foundation/FontManager.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/ListInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/TabInfo.h"
#include "engine/richtext/model/TabStop1.h"
#include "platform/text/AttributedString.h"
#include "platform/text/CTLine.h"

namespace tsr {

namespace {

// The stops a paragraph's style sets, in points (its positions are inches): a stop a later one
// clears is left out. Read only where a label ends before its hanging indent's end.
std::vector<float> setTabStopsOf(ParagraphStyle1* style) {
    std::vector<float> stops;
    TabInfo* info = style ? style->GetTabInfo() : nullptr;
    if (!info) return stops;
    std::vector<double> cleared;
    for (uint32_t i = 0; i < info->GetTabStopCount(); ++i)
        if (const TabStop1* stop = info->GetTabStop(i); stop && stop->IsIgnoreStop())
            cleared.push_back(stop->GetPosition());
    for (uint32_t i = 0; i < info->GetTabStopCount(); ++i) {
        const TabStop1* stop = info->GetTabStop(i);
        if (!stop || stop->IsIgnoreStop() ||
            std::find(cleared.begin(), cleared.end(), stop->GetPosition()) != cleared.end())
            continue;
        stops.push_back(float(stop->GetPosition() * 72.0));
    }
    return stops;
}

}  // namespace

ListLabelLook ListLabelLookOfParagraph(Paragraph1* paragraph) {
    ListLabelLook look;
    const uint32_t count = paragraph->GetObjectCount();
    BaseChildObject1* lastChild = count ? paragraph->GetObject(count - 1) : nullptr;
    if (CharacterStyle* last = lastChild ? lastChild->GetCharacterStyle() : nullptr) {
        last->GetFontName(&look.fontName);
        last->GetFontSize(&look.size);
        last->GetBold(&look.bold);
        last->GetItalic(&look.italic);
        last->GetTextColor(&look.colour);
    }
    ParagraphStyle1* style = paragraph->GetParagraphStyle();
    ListInfo* list = style ? style->GetListInfo() : nullptr;
    if (!list) return look;
    // A size the list gives its label: in points where negative, else a share of the text's.
    if (double size = 0; list->GetBulletSize(&size)) {
        if (size < 0) look.size = -size;
        else if (size > 0) look.size *= size;
    }
    // A number's own face, where its file's list names one (a bullet's is asked apart).
    if (Ref<String> face; !list->GetBulletedList() && list->GetBulletFontName(&face) && face && !face->empty())
        look.fontName.SetRef(face);
    return look;
}

Ref<text::TextFont> ListLabelFont(const ListLabelLook& look) {
    // The face the paragraph's text is drawn in for the same name (a stand-in where the list has
    // none of its own), so that a number is set as its text is, not in the list's default.
    Ref<String> face = GetStyledFontName(GetFontFamilyIndexOrStandIn(look.fontName.Str()), look.bold, look.italic);
    return text::TextFont::fontWithName(face ? face->u16() : std::u16string(), float(look.size));
}

Ref<String> FileListLabelOfParagraph(Paragraph1* paragraph) {
    ParagraphStyle1* style = paragraph ? paragraph->GetParagraphStyle() : nullptr;
    bool list = false;
    if (!style || !style->GetList(&list) || !list || style->GetBulletedList()) return nullptr;
    Ref<String> text;
    if (!style->GetListInfo()->GetNumberText(&text) || !text) return nullptr;
    uint32_t level = 0, number = 0;
    style->GetIndentLevel(&level);
    paragraph->GetParagraphNumber(&number);
    std::u16string label = ListInfo::FillNumberText(text->view(), level, [&](uint32_t shown) {
        uint32_t count = 1;
        if (shown == level) count = number;
        else paragraph->GetNumberOfEnclosingLevel(shown, &count);
        return count;
    });
    if (label.empty()) return nullptr;
    return String::create(label);
}

Ref<String> FileListBulletOfParagraph(Paragraph1* paragraph, Ref<text::TextFont>* font) {
    ParagraphStyle1* style = paragraph ? paragraph->GetParagraphStyle() : nullptr;
    bool list = false;
    if (!style || !style->GetList(&list) || !list || !style->GetBulletedList()) return nullptr;
    Ref<String> text;
    if (!style->GetListInfo()->GetBulletText(&text) || !text || text->empty()) return nullptr;
    const ListLabelLook look = ListLabelLookOfParagraph(paragraph);
    Ref<String> fontName;
    style->GetListInfo()->GetBulletFontName(&fontName);
    *font = fontName && !fontName->empty() ? text::TextFont::fontWithName(fontName->u16(), float(look.size))
                                           : ListLabelFont(look);
    return text;
}

bool IsListSymbolFontName(std::u16string_view fontName) {
    std::u16string lower;
    for (char16_t ch : fontName) lower += (ch >= u'A' && ch <= u'Z') ? char16_t(ch - u'A' + u'a') : ch;
    return lower == u"symbol" || lower.starts_with(u"wingdings") || lower == u"webdings" ||
           lower == u"monotype sorts";
}

std::optional<float> ListLabelTextStart(Paragraph1* paragraph, float labelStart, float indent,
                                        const std::vector<CTTextTab>& tabs, float tabInterval,
                                        ParagraphStyle1* stopsStyle, Ref<text::TextFont>* labelFont) {
    Ref<text::TextFont> font;
    Ref<String> label = FileListLabelOfParagraph(paragraph);
    if (label) font = ListLabelFont(ListLabelLookOfParagraph(paragraph));
    else label = FileListBulletOfParagraph(paragraph, &font);
    if (!label) return std::nullopt;
    if (labelFont) {
        Ref<String> fontName;
        ListInfo* list = paragraph->GetParagraphStyle()->GetListInfo();
        const bool symbol = list->GetBulletedList() && list->GetBulletFontName(&fontName) && fontName &&
                            IsListSymbolFontName(fontName->view());
        *labelFont = symbol ? nullptr : font;
    }
    const auto widthOf = [&](const String* text) {
        Ref<MutableAttributedString> string = make<MutableAttributedString>(text);
        if (font) string->addAttribute(kCTFontAttributeName(), Ref<Object>(font), NSMakeRange(0, string->length()));
        double ascent = 0, descent = 0, leading = 0;
        return CTLineGetTypographicBounds(CTLineCreateWithAttributedString(string.get()).get(), &ascent, &descent,
                                          &leading);
    };
    const double end = labelStart + widthOf(label.get());
    uint32_t follow = ListInfo::kFollowTab;
    paragraph->GetParagraphStyle()->GetListInfo()->GetLabelFollow(&follow);
    if (follow == ListInfo::kFollowNothing) return float(end);
    if (follow == ListInfo::kFollowSpace) return float(end + widthOf(String::literal(u" ").get()));
    // The hanging indent's end is one more stop: a stop the paragraph sets between the label and it
    // comes first, as LibreOffice and the format's own program place such a list's text.
    if (indent > end) {
        float first = indent;
        for (const float stop : setTabStopsOf(stopsStyle))
            if (stop > end && stop < first) first = stop;
        return first;
    }
    for (const CTTextTab& tab : tabs)
        if (tab.location > end) return float(tab.location);
    if (!(tabInterval > 0)) return float(end);
    return float((std::floor(end / tabInterval) + 1) * tabInterval);
}

}  // namespace tsr
