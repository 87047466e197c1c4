#pragma once
// Our tree as the lines tests/fixtures/light/lightfmt.py prints for the bytes it reads, so that
// the two compare as text.
#include <cstdio>
#include <string>

#include "app/wordprocessor/light/DocumentObjectContainer.h"
#include "app/wordprocessor/light/ImageBlock.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/StyleObject.h"
#include "app/wordprocessor/light/Table.h"
#include "app/wordprocessor/light/TextBlock.h"
#include "engine/foundation/NumericConversion.h"

namespace tsr::lighttest {

inline std::string describeLightStyle(const StyleChange* style) {
    Ref<StyleChange> defaults = make<StyleChange>();
    if (!style) style = defaults.get();
    char line[160];
    const float size = style->fontSize();
    std::snprintf(line, sizeof line, "mask=%d flags=%d color=%08x back=%08x size=%u font=%d", style->mask(),
                  (style->bold() ? 1 : 0) | (style->italic() ? 2 : 0) | (style->underline() ? 4 : 0), style->color(),
                  style->backColor(), SaturatingCast<uint32_t>(size), style->fontNameIndex());
    std::string out = line;
    // The face the file named, where the style keeps one, as code units.
    if (const String* face = style->fileFontName(); face && !face->empty()) {
        out += " face=[";
        for (size_t k = 0; k < face->view().size(); ++k) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "%s%04x", k ? " " : "", unsigned(face->view()[k]));
            out += hex;
        }
        out += "]";
    }
    return out;
}

// The width of an object in a cell is the cell's, whatever the form said; a table's list fields
// are answered by its first cell: neither is printed.
inline std::string describeLightHeader(const DocumentObject* object, bool inCell) {
    char line[160];
    std::string width = inCell ? "-" : std::to_string(object->width());
    if (cast<Table>(const_cast<DocumentObject*>(object)))
        std::snprintf(line, sizeof line, "width=%s left=%d alignment=%d", width.c_str(), object->leftMargin(),
                      object->alignment());
    else
        std::snprintf(line, sizeof line, "width=%s left=%d bulleted=%d number=%d level=%d alignment=%d", width.c_str(),
                      object->leftMargin(), object->isBulleted() ? 1 : 0, object->GetBulletNumber(), object->GetLevel(),
                      object->alignment());
    return line;
}

// skipReadBlock: leave out the empty text block every paragraph read from the format starts with.
inline void describeLightForm(const Array* objects, uint32_t background, const std::string& indent, bool skipReadBlock,
                              std::string& out) {
    char line[96];
    std::snprintf(line, sizeof line, "form objects=%u background=%08x\n", objects ? unsigned(objects->count()) : 0u,
                  background);
    out += indent + line;
    if (!objects) return;
    for (const Ref<Object>& object : *objects) {
        if (auto* paragraph = cast<Paragraph>(object.get())) {
            const int32_t from = skipReadBlock ? 1 : 0;
            out += indent + " paragraph " + describeLightHeader(paragraph, !indent.empty()) +
                   " blocks=" + std::to_string(paragraph->blockCount() - from) + "\n";
            for (int32_t k = from; k < paragraph->blockCount(); ++k) {
                Block* block = paragraph->blockAtIndex(k);
                const StyleChange* style = block->ownStyle() ? block->ownStyle() : block->style();
                if (auto* image = cast<ImageBlock>(block)) {
                    const ImageAttributes* attributes = image->imageAttributes();
                    Picture* picture = image->image();
                    std::string size =
                        picture ? std::to_string(picture->pixelWidth()) + "x" + std::to_string(picture->pixelHeight())
                                : "none";
                    out += indent + "  image " + describeLightStyle(style) + " png=" + size +
                           " original=" + std::to_string(attributes->m_uiOriginalWidth) + "," +
                           std::to_string(attributes->m_uiOriginalHeight) +
                           " ratio=" + std::to_string(attributes->m_usXRatio) + "," +
                           std::to_string(attributes->m_usYRatio) + "\n";
                } else if (auto* text = cast<TextBlock>(block)) {
                    std::string units;
                    for (char16_t unit : text->text()->view()) {
                        char hex[8];
                        std::snprintf(hex, sizeof hex, "%s%04x", units.empty() ? "" : " ", unsigned(unit));
                        units += hex;
                    }
                    out += indent + "  text " + describeLightStyle(style) + " units=[" + units + "]" +
                           (text->slideNumberField() ? " field" : "") + "\n";
                }
            }
        } else if (auto* table = cast<Table>(object.get())) {
            const int32_t rows = table->objects() ? int32_t(table->objects()->count()) : 0;
            out += indent + " table " + describeLightHeader(table, !indent.empty()) + " rows=" + std::to_string(rows) +
                   "\n";
            for (int32_t r = 0; r < rows; ++r) {
                auto* row = cast<TableRow>(table->GetObjectAtIndex(r));
                out += indent + "  row cells=" + std::to_string(row->cellCount()) + "\n";
                for (int32_t c = 0; c < row->cellCount(); ++c) {
                    TableCell* cell = row->cellAtIndex(c);
                    describeLightForm(cell->objects(), cell->m_colBackground(), indent + "   ", skipReadBlock, out);
                }
            }
        }
    }
}

inline std::string describeLightSelection(const Array* objects, uint32_t background, bool skipReadBlock) {
    std::string out;
    describeLightForm(objects, background, "", skipReadBlock, out);
    return out;
}

}  // namespace tsr::lighttest
