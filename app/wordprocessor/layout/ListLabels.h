#pragma once
// A numbered list paragraph's label as its file writes it, for the page that draws it and the
// layout that leaves it room: the label stands where the paragraph's first line begins, and the
// first line's text after it, where the label's follow puts it.
#include <optional>
#include <string_view>
#include <vector>

#include "engine/foundation/ObjectRef.h"
#include "platform/foundation/String.h"
#include "platform/text/CTParagraphStyle.h"
#include "platform/text/TextFont.h"

namespace tsr {

class Paragraph1;
class ParagraphStyle1;

// How a list item's label is written: the look of the paragraph's last run.
struct ListLabelLook {
    ObjectRef fontName;
    double size = 11.0;
    bool bold = false, italic = false;
    uint32_t colour = 0x000000FF;
};
ListLabelLook ListLabelLookOfParagraph(Paragraph1* paragraph);
// The label's font: the look's face, styled, at its size.
Ref<text::TextFont> ListLabelFont(const ListLabelLook& look);

// The label the paragraph's file gives its level, its counts taken from the paragraphs as they now
// stand; none for a paragraph no file labelled (a bullet, a list the editors made) and for a
// level whose label shows nothing.
Ref<String> FileListLabelOfParagraph(Paragraph1* paragraph);

// A bulleted paragraph's bullet as its file writes it (a symbol font's code as it stands) and the
// font it is written in: the level's font, else the label's, in the size of the paragraph's text;
// none for a bullet no file gave a text.
Ref<String> FileListBulletOfParagraph(Paragraph1* paragraph, Ref<text::TextFont>* font);

// Whether a font name is one of the symbol fonts whose bullets are written as their private-use
// codes (Symbol, Wingdings, Webdings, Monotype Sorts): such a bullet is drawn as the mark it
// stands for in another face, not in the named one.
bool IsListSymbolFontName(std::u16string_view fontName);

// Where the first line's text begins, in points from the frame's left edge, for a left-to-right
// paragraph with a file's label or bullet that stands at labelStart: right after it, after a space,
// or at the first stop past its end: when the label ends before the hanging indent's end (indent),
// that end or a stop stopsStyle sets (not cleared) between the two; else the paragraph's next tab
// stop, else the next of the document's default stops, every tabInterval points. None for a paragraph without such a label. With labelFont given, the font
// whose room the label takes in its line is written there: none for a symbol font's bullet,
// whose mark another, smaller face draws (LibreOffice's own symbol face, no taller than text).
std::optional<float> ListLabelTextStart(Paragraph1* paragraph, float labelStart, float indent,
                                        const std::vector<CTTextTab>& tabs, float tabInterval,
                                        ParagraphStyle1* stopsStyle = nullptr,
                                        Ref<text::TextFont>* labelFont = nullptr);

}  // namespace tsr
