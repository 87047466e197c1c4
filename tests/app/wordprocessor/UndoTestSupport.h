/*
 * Renders a container of document objects as compact text by walking its children in order,
 * paragraphs block by block and tables row by row. A table cell is itself a container, so the same
 * function calls itself for it and the cell's text nests inside the table's.
 */
#pragma once
// What the undo tests print beside a failed comparison of light byte forms.
#include <string>

#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/StyleObject.h"
#include "app/wordprocessor/light/Table.h"
#include "app/wordprocessor/light/TextBlock.h"

namespace tsr::lighttest {

// Each paragraph's runs and their styles, for the messages of byte comparisons.
inline std::string lightRuns(const DocumentObjectContainer* container) {
    std::string out;
    // A container whose object list is null yields an empty string.
    for (uint32_t k = 0; container->objects() && k < container->objects()->count(); ++k) {
        auto* child = container->GetObjectAtIndex(int32_t(k));
        if (auto* paragraph = cast<Paragraph>(child)) {
            out += "P(a=" + std::to_string(paragraph->alignment()) + ",l=" + std::to_string(paragraph->leftMargin()) +
                   ",w=" + std::to_string(paragraph->width()) + ")";
            for (int32_t b = 0; b < paragraph->blockCount(); ++b) {
                Block* block = paragraph->blockAtIndex(b);
                auto* text = cast<TextBlock>(block);
                // A block that is not text still keeps its place, as an asterisk.
                out += "[" + (text ? text->text()->toUTF8() : std::string("*"));
                // A block without a style prints "none", which stays distinct from a style whose
                // mask is 0, printed as "m0". The cast drops fractions, so a size of 11.5 shows as
                // "s11".
                if (const StyleChange* style = block->style())
                    out += " m" + std::to_string(style->mask()) + (style->bold() ? " b" : "") + " s" +
                           std::to_string(int(style->fontSize())) + " f" + std::to_string(style->fontNameIndex()) +
                           " c" + std::to_string(style->color()) + " k" + std::to_string(style->backColor());
                else out += " none";
                out += "]";
            }
        } else if (auto* table = cast<Table>(child)) {
            out += "T(w=" + std::to_string(table->width()) + "){";
            for (uint32_t r = 0; r < table->objects()->count(); ++r) {
                auto* row = cast<TableRow>(table->GetObjectAtIndex(int32_t(r)));
                for (int32_t c = 0; c < row->cellCount(); ++c)
                    out += "<" + lightRuns(row->cellAtIndex(c)) + " w=" + std::to_string(row->cellAtIndex(c)->width()) +
                           ">";
                out += ";";
            }
            out += "}";
        }
        // A child of another kind leaves a blank line.
        out += "\n";
    }
    return out;
}

}  // namespace tsr::lighttest
