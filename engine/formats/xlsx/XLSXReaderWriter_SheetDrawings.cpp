/*
 * Writes a workbook's floating pictures and shapes into the drawing parts of an xlsx package. For
 * each sheet with floating items, WriteSheetDrawingChanges loads the drawing or starts one,
 * rewrites the anchors of items that came from it, appends anchors for items placed in the editor,
 * and stores the tree with its relationships. An item's source anchor number stays fixed between
 * saves; the worksheet's sorted list of left-out anchors translates it to a place in the present
 * drawing. That list has to be brought up to date before any anchor is looked up.
 */
#include "engine/formats/xlsx/XLSXReaderWriter_SheetDrawings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/containers/XMLDocument.h"
#include "engine/containers/XMLHelper.h"
#include "engine/containers/XMLTag.h"
#include "engine/containers/ZipFile.h"
#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/formats/xlsx/XLSXDocument.h"
#include "engine/formats/xlsx/XLSXWorkbook.h"
#include "engine/ooxml/ContentTypes.h"
#include "engine/ooxml/OpenXMLPackagePaths.h"
#include "engine/ooxml/OpenXMLReaderWriter_Geometry.h"
#include "engine/ooxml/OpenXMLReaderWriter_ShapeTypes.h"
#include "engine/ooxml/Relationships.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"

namespace tsr::XLSXReaderWriter {

namespace {

constexpr double kSheetDrawingEMUPerInch = 914400.0;
constexpr std::u16string_view kSheetDrawingRelationshipType =
    u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing";
constexpr std::u16string_view kSheetImageRelationshipType =
    u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
constexpr std::u16string_view kSheetDrawingContentType = u"application/vnd.openxmlformats-officedocument.drawing+xml";
constexpr std::u16string_view kSheetDrawingNamespaces =
    u" xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\""
    u" xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
    u" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
// Ids given to new objects' non-visual properties start well above any a writer numbers from 1.
constexpr uint32_t kSheetDrawingFirstNewId = 1024;

// The result is a view into the argument, so it lasts only as long as that text: "xdr:pic" gives
// "pic", and a name without a colon comes back whole.
std::u16string_view sheetDrawingLocalName(std::u16string_view name) {
    const size_t colon = name.find(u':');
    return colon == std::u16string_view::npos ? name : name.substr(colon + 1);
}

// The colon is kept, so the result can be put straight before a local name: "xdr:pic" gives
// "xdr:", and an unprefixed name gives an empty view.
std::u16string_view sheetDrawingPrefixOf(std::u16string_view name) {
    const size_t colon = name.find(u':');
    return colon == std::u16string_view::npos ? std::u16string_view() : name.substr(0, colon + 1);
}

XMLTag* sheetDrawingChild(XMLTag* tag, std::u16string_view local) {
    // Children are matched by local name under whatever prefix the file uses. A null tag gives
    // null, so lookups can be nested without a test at each level.
    for (uint32_t i = 0; tag && i < tag->GetSubTagCount(); ++i)
        if (sheetDrawingLocalName(tag->GetSubTag(i)->NameView()) == local) return tag->GetSubTag(i);
    return nullptr;
}

std::u16string sheetDrawingNumber(double value) {
    char text[32];
    // Rounds to the nearest whole number, halves away from zero. Ids, rows and columns pass
    // through here as well; a 32-bit integer survives the trip through double exactly.
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(std::llround(value)));
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

// EMU of inches, never negative and never past what a 32-bit reader takes.
std::u16string sheetDrawingEMU(double inches) {
    // 1.5 inches gives 1371600. A length that is not finite becomes 0, and 3000 inches, which
    // would be 2743200000, is held at 2147483647.
    const double emu = std::isfinite(inches) ? inches * kSheetDrawingEMUPerInch : 0.0;
    return sheetDrawingNumber(std::fmin(std::fmax(emu, 0.0), 2147483647.0));
}

std::u16string sheetDrawingMarker(std::u16string_view prefix, std::u16string_view local, uint32_t column, uint32_t row,
                                  double columnOffset, double rowOffset, std::u16string_view extra = {}) {
    const std::u16string p(prefix);
    // The four children go out in the order the drawing schema sets: col, colOff, row, rowOff.
    // Column and row are written as they come, with nothing added, and the offsets are converted
    // from inches.
    return u"<" + p + std::u16string(local) + std::u16string(extra) + u"><" + p + u"col>" + sheetDrawingNumber(column) +
           u"</" + p + u"col><" + p + u"colOff>" + sheetDrawingEMU(columnOffset) + u"</" + p + u"colOff><" + p +
           u"row>" + sheetDrawingNumber(row) + u"</" + p + u"row><" + p + u"rowOff>" + sheetDrawingEMU(rowOffset) +
           u"</" + p + u"rowOff></" + p + std::u16string(local) + u">";
}

Ref<XMLTag> sheetDrawingParsed(const std::u16string& text) {
    // The temporary document goes when this returns, so its root is copied out; text that does not
    // parse gives null, which callers have to test.
    const Ref<XMLDocument> tree = XMLHelper::ParseXML(String::create(text).get(), false, false);
    XMLTag* root = tree ? tree->GetRootTag() : nullptr;
    return root ? root->copy() : nullptr;
}

// The moved object's anchor, as the same kind of anchor it was.
void sheetDrawingMoveAnchor(XMLTag* anchor, const FloatingWorksheetItem* item) {
    const std::u16string_view local = sheetDrawingLocalName(anchor->NameView());
    // New children take the anchor's own prefix, so they fall under the namespace declaration the
    // file already has; a fixed "xdr:" could be undeclared there.
    const std::u16string prefix(sheetDrawingPrefixOf(anchor->NameView()));
    const auto replace = [&](std::u16string_view child, const std::u16string& text) {
        XMLTag* old = sheetDrawingChild(anchor, child);
        Ref<XMLTag> made = sheetDrawingParsed(text);
        // If the anchor has no such child, or the new text did not parse, the anchor is left as it
        // was.
        if (!old || !made) return;
        uint32_t at = 0;
        while (at < anchor->GetSubTagCount() && anchor->GetSubTag(at) != old) ++at;
        // The place was found before the deletion, so inserting at it puts the new child exactly
        // where the old one stood. The schema fixes the order of an anchor's children, and
        // appending would break it.
        anchor->DeleteSubTag(old);
        anchor->m_pSubTags.insertObject(std::move(made), at);
    };
    const std::u16string ext = u"<" + prefix + u"ext cx=\"" + sheetDrawingEMU(item->m_luWidth) + u"\" cy=\"" +
                               sheetDrawingEMU(item->m_luHeight) + u"\"/>";
    // An absolute anchor holds a position and a size and names no cells, so it has no from or to
    // to rewrite.
    if (local == u"absoluteAnchor") {
        replace(u"pos", u"<" + prefix + u"pos x=\"" + sheetDrawingEMU(item->m_luX) + u"\" y=\"" +
                            sheetDrawingEMU(item->m_luY) + u"\"/>");
        replace(u"ext", ext);
        return;
    }
    replace(u"from",
            sheetDrawingMarker(prefix, u"from", item->m_uiCol, item->m_uiRow, item->m_luColOff, item->m_luRowOff));
    if (local == u"twoCellAnchor")
        replace(u"to", sheetDrawingMarker(prefix, u"to", item->m_uiToCol, item->m_uiToRow, item->m_luToColOff,
                                          item->m_luToRowOff));
    else replace(u"ext", ext);
    // The frame's own extent, where it keeps one, follows the anchor.
    for (std::u16string_view frame : {u"pic", u"sp", u"cxnSp", u"graphicFrame"}) {
        XMLTag* object = sheetDrawingChild(anchor, frame);
        // A graphic frame carries its xfrm directly, while the other kinds keep it inside spPr.
        XMLTag* xfrm =
            sheetDrawingChild(frame == u"graphicFrame" ? object : sheetDrawingChild(object, u"spPr"), u"xfrm");
        XMLTag* size = sheetDrawingChild(xfrm, u"ext");
        // Frame kinds this anchor does not hold come through the nested lookups as null and end
        // here; an object without an extent of its own is not given one.
        if (!size) continue;
        size->SetAttribute(String::literal(u"cx").get(), String::create(sheetDrawingEMU(item->m_luWidth)).get());
        size->SetAttribute(String::literal(u"cy").get(), String::create(sheetDrawingEMU(item->m_luHeight)).get());
    }
}

std::u16string sheetDrawingHex(uint32_t rgba) {
    char text[8];
    // The low byte is alpha and is shifted away: 0xFF8000FF gives "FF8000". Six digits and the
    // terminator fit the buffer.
    std::snprintf(text, sizeof text, "%06X", unsigned(rgba >> 8) & 0xFFFFFFu);
    return std::u16string(text, text + 6);
}

// The preset outline of a shape made in the editor: its kind as the shape chooser makes them (an
// arrow or callout by its own preset name), else the preset its shape type names, else a
// rectangle.
std::u16string sheetDrawingPresetOf(const TessaryGraphicObjectBase* shape) {
    if (auto* complex = dynamic_cast<const TessaryComplexShape*>(shape)) {
        const String* preset = complex->GetPresetShapeType();
        // The name goes into the anchor's markup without any escaping, which is why it has to pass
        // the plain ASCII test, here and for the shape type's preset below.
        if (preset && !preset->empty() && OpenXMLReaderWriter::presetNameIsPlainAscii(preset))
            return std::u16string(preset->view());
    }
    if (auto* rectangle = dynamic_cast<const QuilletRectangle*>(shape))
        return rectangle->GetHasCornerRadius() ? u"roundRect" : u"rect";
    if (dynamic_cast<const QuilletEllipse*>(shape)) return u"ellipse";
    if (dynamic_cast<const QuilletTriangle*>(shape)) return u"triangle";
    if (dynamic_cast<const QuilletParallelogram*>(shape)) return u"parallelogram";
    if (auto* polygon = dynamic_cast<const QuilletPolygon*>(shape)) {
        // Side counts without a case, such as 7, leave the switch and go on to the lookup by shape
        // type.
        switch (polygon->GetSides()) {
            case 4: return u"diamond";
            case 5: return u"pentagon";
            case 6: return u"hexagon";
            case 8: return u"octagon";
            default: break;
        }
    }
    // Also reached by a complex shape that has no usable preset name of its own.
    const Ref<String> preset = OpenXMLReaderWriter::PrstFromShapeType(shape->GetShapeType());
    if (preset && !preset->empty() && OpenXMLReaderWriter::presetNameIsPlainAscii(preset.get()))
        return std::u16string(preset->view());
    return u"rect";
}

// The preset's adjust guides for the shape's own corner, apex, slant or adjust values, as the
// outline is drawn in the item's frame (the guides are fractions of 100,000).
std::u16string sheetDrawingGuidesOf(const TessaryGraphicObjectBase* shape, const FloatingWorksheetItem* item) {
    std::vector<OpenXMLReaderWriter::PresetGuide> guides;
    OpenXMLReaderWriter::PresetGuidesOf(shape, item->m_luWidth, item->m_luHeight, &guides);
    // An empty list tells a reader to use the preset's default adjustments.
    if (guides.empty()) return u"<a:avLst/>";
    std::u16string text = u"<a:avLst>";
    // A guide value of 0.25 is written as "val 25000".
    for (const OpenXMLReaderWriter::PresetGuide& guide : guides)
        text += u"<a:gd name=\"" + std::u16string(guide.name) + u"\" fmla=\"val " +
                sheetDrawingNumber(guide.value * 100000.0) + u"\"/>";
    return text + u"</a:avLst>";
}

// The anchor of an object placed in the editor: a two-cell anchor that moves with its cells
// (as other writers place a new picture), or nothing for an object of no kind a drawing holds.
Ref<XMLTag> sheetDrawingNewAnchor(const FloatingWorksheetItem* item, uint32_t id, const std::u16string& pictureId) {
    const std::u16string from =
        sheetDrawingMarker(u"xdr:", u"from", item->m_uiCol, item->m_uiRow, item->m_luColOff, item->m_luRowOff);
    const std::u16string to =
        sheetDrawingMarker(u"xdr:", u"to", item->m_uiToCol, item->m_uiToRow, item->m_luToColOff, item->m_luToRowOff);
    // The same frame the two markers describe through cells, given once more as an absolute offset
    // and extent, which the object's own properties carry.
    const std::u16string xfrm = u"<a:xfrm><a:off x=\"" + sheetDrawingEMU(item->m_luX) + u"\" y=\"" +
                                sheetDrawingEMU(item->m_luY) + u"\"/><a:ext cx=\"" + sheetDrawingEMU(item->m_luWidth) +
                                u"\" cy=\"" + sheetDrawingEMU(item->m_luHeight) + u"\"/></a:xfrm>";
    // One number serves as the object's id and in its name: id 1024 gives "Picture 1024" or "Shape
    // 1024".
    const std::u16string number = sheetDrawingNumber(id);
    std::u16string body;
    // A picture is recognised by its relationship id alone. The id has to come from the
    // relationships of the drawing that will hold this anchor, since r:embed is resolved there.
    if (!pictureId.empty()) {
        body = u"<xdr:pic><xdr:nvPicPr><xdr:cNvPr id=\"" + number + u"\" name=\"Picture " + number +
               u"\"/><xdr:cNvPicPr><a:picLocks noChangeAspect=\"1\"/></xdr:cNvPicPr></xdr:nvPicPr>"
               u"<xdr:blipFill><a:blip r:embed=\"" +
               pictureId + u"\"/><a:stretch><a:fillRect/></a:stretch></xdr:blipFill><xdr:spPr>" + xfrm +
               u"<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></xdr:spPr></xdr:pic>";
    } else if (auto* shape = dynamic_cast<TessaryGraphicObjectBase*>(item->m_pGraphic.get())) {
        const std::u16string prst = sheetDrawingPresetOf(shape);
        TessaryFillStyle* fill = shape->GetFillStyle();
        // A shape without a fill style says noFill outright. The colour's alpha byte is not
        // carried over.
        const std::u16string fillText =
            fill ? u"<a:solidFill><a:srgbClr val=\"" + sheetDrawingHex(fill->GetColor_()) + u"\"/></a:solidFill>"
                 : std::u16string(u"<a:noFill/>");
        // The outline is the same for every new shape: black and 12700 EMU wide, which is one
        // point (914400 / 72).
        body = u"<xdr:sp macro=\"\" textlink=\"\"><xdr:nvSpPr><xdr:cNvPr id=\"" + number + u"\" name=\"Shape " +
               number + u"\"/><xdr:cNvSpPr/></xdr:nvSpPr><xdr:spPr>" + xfrm + u"<a:prstGeom prst=\"" + prst + u"\">" +
               sheetDrawingGuidesOf(shape, item) + u"</a:prstGeom>" + fillText +
               u"<a:ln w=\"12700\"><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill></a:ln></xdr:spPr></xdr:sp>";
    } else {
        // The caller takes null to mean that no anchor is added and no id is used up.
        return nullptr;
    }
    // The anchor declares its namespaces itself, so it can be appended to a drawing whose root
    // uses other prefixes.
    return sheetDrawingParsed(u"<xdr:twoCellAnchor editAs=\"oneCell\"" + std::u16string(kSheetDrawingNamespaces) +
                              u">" + from + to + body + u"<xdr:clientData/></xdr:twoCellAnchor>");
}

// The largest id the drawing's objects' non-visual properties carry.
uint32_t sheetDrawingLargestId(const XMLTag* tag) {
    uint32_t largest = 0;
    if (sheetDrawingLocalName(tag->NameView()) == u"cNvPr") {
        // An object without an id counts as 0.
        const Ref<String> id = tag->GetUnquotedAttributeValue(String::literal(u"id").get());
        uint64_t value = 0;
        for (char16_t unit : id ? id->view() : std::u16string_view()) {
            // Reading stops at the first character that is no digit, so "12a" counts as 12. The
            // bound keeps the result within 32 bits: at most 268435455 is multiplied by ten, which
            // gives no more than 2684354559.
            if (unit < u'0' || unit > u'9' || value > 0xFFFFFFF) break;
            value = value * 10 + uint32_t(unit - u'0');
        }
        largest = uint32_t(value);
    }
    // The whole tree is searched, so objects nested inside groups count too.
    for (const XMLTag* child : tag->m_pSubTags) largest = std::max(largest, sheetDrawingLargestId(child));
    return largest;
}

// The package's entries: the one named (any letter case), removed so that a new one takes its
// place.
bool sheetDrawingHasEntry(XLSXDocument* target, std::u16string_view partName) {
    // Both sides are reduced to the same key. Part names begin with a slash and zip entry paths do
    // not, so the entry's path is rooted first: "xl/media/image1.png" then compares equal to
    // "/xl/media/image1.png".
    const std::u16string key = OpenXMLPackagePaths::EntryKey(partName);
    for (const auto& object : *target->m_pZipFile->m_pZippedFiles) {
        auto* entry = dynamic_cast<ZippedFile*>(object.get());
        if (entry && entry->GetFilePath() &&
            OpenXMLPackagePaths::EntryKey(OpenXMLPackagePaths::RootedPartName(entry->GetFilePath())) == key)
            return true;
    }
    return false;
}

void sheetDrawingRemoveEntry(XLSXDocument* target, std::u16string_view partName) {
    const std::u16string key = OpenXMLPackagePaths::EntryKey(partName);
    MutableArray* entries = target->m_pZipFile->m_pZippedFiles.get();
    // Runs from the end because a removal shifts the entries after it. It does not stop at the
    // first match, so duplicates of the name go as well.
    for (uint32_t i = entries->count(); i-- > 0;) {
        auto* entry = dynamic_cast<ZippedFile*>(entries->objectAtIndex(i));
        if (entry && entry->GetFilePath() &&
            OpenXMLPackagePaths::EntryKey(OpenXMLPackagePaths::RootedPartName(entry->GetFilePath())) == key)
            entries->removeObjectAtIndex(i);
    }
}

bool sheetDrawingPut(XLSXDocument* target, std::u16string_view partName, XMLDocument* tree) {
    // Removing first keeps the package from holding two entries of one name. If adding then fails
    // the old entry is already gone, so callers give up on false.
    sheetDrawingRemoveEntry(target, partName);
    Ref<MutableArray> entries = MutableArray::create();
    // The part name must begin with a slash, which the zip path leaves out. New entries are
    // gathered in an array of their own and join the package only once the call has succeeded.
    if (!target->DoAddZipFile(String::create(std::u16string(partName.substr(1))).get(), tree, entries.get()))
        return false;
    for (const auto& entry : *entries) target->m_pZipFile->m_pZippedFiles->addObject(entry);
    return true;
}

std::u16string sheetDrawingFreeName(XLSXDocument* target, std::u16string_view stem, std::u16string_view extension) {
    // Numbers start at 1 and the first free one wins: with image1.png present the next is
    // image2.png, while image1.jpeg would still be free. Nothing is reserved, so the part must be
    // added before another name of that stem is asked for.
    for (uint32_t n = 1;; ++n) {
        const std::u16string name = std::u16string(stem) + sheetDrawingNumber(n) + std::u16string(extension);
        if (!sheetDrawingHasEntry(target, name)) return name;
    }
}

void sheetDrawingOverride(XLSXDocument* target, std::u16string_view partName, std::u16string_view type) {
    // A package without a content types part gets no entry, and this is not reported as a failure.
    if (!target->m_pContentTypes) return;
    ContentTypePart part(String::create(std::u16string(partName)), String::create(std::u16string(type)));
    target->m_pContentTypes->CreateOverrideTag(&part);
}

// The sheet's drawing relationship's part, or empty.
std::u16string sheetDrawingOfSheet(XLSXWorksheet* sheet, std::u16string_view sheetName) {
    XMLTag* root = sheet->m_pXMLWorksheetDocument_ ? sheet->m_pXMLWorksheetDocument_->GetRootTag() : nullptr;
    XMLTag* drawing = sheetDrawingChild(root, u"drawing");
    // An empty result makes the caller start a new drawing part for the sheet.
    if (!drawing || !sheet->m_pXLSXRelationships) return std::u16string();
    Ref<String> id;
    // The relationship id is the prefixed attribute, usually r:id. The prefix may be any, but
    // there has to be one: a plain id attribute is something else.
    for (const XMLAttribute* attribute : drawing->m_pAttributes)
        if (sheetDrawingLocalName(attribute->NameView()) == u"id" &&
            attribute->NameView().find(u':') != std::u16string_view::npos)
            id = String::create(std::u16string(attribute->UnquotedValueView()));
    const Relationship* relationship = id ? sheet->m_pXLSXRelationships->FindRelationshipForID(id.get()) : nullptr;
    if (!relationship || relationship->IsExternal() || !relationship->m_psTarget) return std::u16string();
    // Targets are relative to the sheet's folder: "../drawings/drawing1.xml" named from
    // "/xl/worksheets/sheet1.xml" becomes "/xl/drawings/drawing1.xml".
    const Ref<String> name = OpenXMLPackagePaths::ResolvePartName(
        String::create(OpenXMLPackagePaths::FolderOfPartName(sheetName)).get(), relationship->m_psTarget.get());
    return OpenXMLPackagePaths::RootedPartName(name.get());
}

// An item's source anchor counts the anchors earlier saves left out of the drawing: its place
// in the drawing now, or none for one left out itself.
constexpr uint32_t kSheetDrawingNoAnchor = 0xFFFFFFFFu;

uint32_t sheetDrawingCurrentAnchor(const std::vector<uint32_t>& leftOut, uint32_t source) {
    // Needs leftOut sorted and free of duplicates. With {1, 4} left out, source 0 stays 0, source
    // 5 has two gone before it and becomes 3, and source 4 has no place.
    const auto after = std::lower_bound(leftOut.begin(), leftOut.end(), source);
    if (after != leftOut.end() && *after == source) return kSheetDrawingNoAnchor;
    return source - uint32_t(after - leftOut.begin());
}

// The source anchor of the drawing's child at the place, the inverse of the above.
uint32_t sheetDrawingSourceAnchor(const std::vector<uint32_t>& leftOut, uint32_t place) {
    // Each left-out number at or below the running value pushes it up by one, which works only in
    // ascending order. With {1, 4}, place 3 becomes 4 and then 5, which the function above turns
    // back into 3.
    uint32_t source = place;
    for (uint32_t gone : leftOut)
        if (gone <= source) ++source;
    return source;
}

// Records the anchors this save's kept parts left out of the sheet's drawing (places in the
// package the save started from) as source anchors.
void sheetDrawingNoteLeftOut(std::vector<uint32_t>& leftOut, const std::vector<uint32_t>& places) {
    std::vector<uint32_t> sources;
    // All places are translated against the list as it stood, because they all refer to the same
    // package; adding them one by one would shift the later ones. With {1} left out, places 0 and
    // 1 are sources 0 and 2, and the list becomes {0, 1, 2}.
    for (uint32_t place : places) sources.push_back(sheetDrawingSourceAnchor(leftOut, place));
    leftOut.insert(leftOut.end(), sources.begin(), sources.end());
    // Restores the order and uniqueness that both translations depend on.
    std::sort(leftOut.begin(), leftOut.end());
    leftOut.erase(std::unique(leftOut.begin(), leftOut.end()), leftOut.end());
}

}  // namespace

bool WriteSheetDrawingChanges(Workbook* workbook, XLSXDocument* target, const DroppedDrawingAnchors* dropped) {
    XLSXWorkbook* book = target ? target->GetXLSXWorkbook() : nullptr;
    // Having nothing to write into counts as success; false is kept for a drawing that could not
    // be read, built or stored.
    if (!workbook || !book || !target->m_pZipFile) return true;
    // Model and package sheets are paired by index, so both must be in the same order; sheets
    // beyond the shorter list are not touched.
    const uint32_t count = std::min(workbook->GetWorksheetCount(), book->GetWorksheetCount());
    for (uint32_t i = 0; i < count; ++i) {
        Worksheet* worksheet = workbook->FindWorksheetByIndex(i);
        auto* sheet = static_cast<XLSXWorksheet*>(book->m_pWorksheets->objectAtIndex(i));
        if (!worksheet || !sheet || !sheet->m_pXMLWorksheetDocument_) continue;
        const Ref<MutableString> path = sheet->GetPath();
        const std::u16string sheetName = OpenXMLPackagePaths::RootedPartName(path.get());
        if (sheetName.empty()) continue;
        std::u16string drawingName = sheetDrawingOfSheet(sheet, sheetName);
        std::vector<uint32_t>& leftOut = worksheet->GetLeftOutDrawingAnchors();
        // Done before the test for floating items, so the list stays right for a sheet that has
        // none at the moment, and before any source anchor is translated below.
        if (dropped && !drawingName.empty()) {
            const auto found = dropped->find(OpenXMLPackagePaths::EntryKey(drawingName));
            if (found != dropped->end()) sheetDrawingNoteLeftOut(leftOut, found->second);
        }
        if (worksheet->GetFloatingItemCount() == 0) continue;
        Ref<XMLDocument> drawing;
        Ref<Relationships> drawingRels;
        if (!drawingName.empty()) {
            drawing = target->GetXMLDocumentFromZippedFile(String::create(drawingName).get());
            // A drawing the sheet names but that cannot be read fails the save. Starting an empty
            // one in its place would lose the objects it holds.
            if (!drawing || !drawing->GetRootTag()) return false;
            drawingRels = target->RelationshipsFromXML(target->GetXMLDocumentFromZippedFile(
                String::create(OpenXMLPackagePaths::RelationshipsPartOf(drawingName)).get()));
        } else {
            // The sheet's first objects: a drawing part of its own, named by the sheet's rels.
            drawingName = sheetDrawingFreeName(target, u"/xl/drawings/drawing", u".xml");
            drawing = XMLHelper::ParseXML(
                String::create(u"<xdr:wsDr" + std::u16string(kSheetDrawingNamespaces) + u"></xdr:wsDr>").get(), false,
                false);
            if (!drawing || !drawing->GetRootTag()) return false;
            if (!sheet->m_pXLSXRelationships) {
                sheet->m_pXLSXRelationships = make<XLSXRelationships>();
            }
            // Makes sure the relationships have a tree, which is both added to here and stored
            // further down.
            sheet->m_pXLSXRelationships->GetOrCreateXMLDocument();
            // The target is written relative to the sheet: "/xl/drawings/drawing2.xml" becomes
            // "../drawings/drawing2.xml", which holds for a sheet whose folder lies beside
            // drawings.
            const Ref<String> id = sheet->m_pXLSXRelationships->AddRelationship(
                String::create(std::u16string(kSheetDrawingRelationshipType)).get(),
                String::create(u"../drawings/" + drawingName.substr(drawingName.find_last_of(u'/') + 1)).get());
            XMLTag* root = sheet->m_pXMLWorksheetDocument_->GetRootTag();
            // The element declares r: itself, since the worksheet's root need not, and carries the
            // id just handed out.
            Ref<XMLTag> element = sheetDrawingParsed(
                u"<drawing xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" r:id=\"" +
                std::u16string(id->view()) + u"\"/>");
            if (!root || !element) return false;
            // Before the elements a worksheet holds after its drawing, as its schema orders them.
            uint32_t at = root->GetSubTagCount();
            // The first of these elements sets the place; with none of them the drawing goes last.
            // After sheetData and pageMargins, a tableParts at 2 gives place 2.
            for (uint32_t j = 0; j < root->GetSubTagCount(); ++j) {
                const std::u16string_view local = sheetDrawingLocalName(root->GetSubTag(j)->NameView());
                if (local == u"legacyDrawing" || local == u"legacyDrawingHF" || local == u"drawingHF" ||
                    local == u"picture" || local == u"oleObjects" || local == u"controls" ||
                    local == u"webPublishItems" || local == u"tableParts" || local == u"extLst") {
                    at = j;
                    break;
                }
            }
            root->m_pSubTags.insertObject(std::move(element), at);
            // Only the sheet's relationships are put into the package here; the sheet's own tree
            // has gained its drawing element in memory.
            if (!sheetDrawingPut(target, OpenXMLPackagePaths::RelationshipsPartOf(sheetName),
                                 sheet->m_pXLSXRelationships->m_pXMLDocument.get()))
                return false;
            sheetDrawingOverride(target, drawingName, kSheetDrawingContentType);
        }
        // A new drawing, or one that came without relationships, still needs a set for pictures to
        // be added to.
        if (!drawingRels) drawingRels = make<Relationships>();
        drawingRels->GetOrCreateXMLDocument();
        XMLTag* root = drawing->GetRootTag();
        // Moves first, by the anchors' places as read; new objects after every anchor there is.
        const uint32_t anchors = root->GetSubTagCount();
        // New ids have to differ from those in the drawing: a largest id of 7 gives 1024, one of
        // 2000 gives 2001.
        uint32_t nextId = std::max(kSheetDrawingFirstNewId, sheetDrawingLargestId(root) + 1);
        for (uint32_t j = 0; j < worksheet->GetFloatingItemCount(); ++j) {
            const FloatingWorksheetItem* item = worksheet->GetFloatingItem(j);
            if (!item || item->m_uiSourceAnchor == FloatingWorksheetItem::kPlacedInEditor) continue;
            const uint32_t place = sheetDrawingCurrentAnchor(leftOut, item->m_uiSourceAnchor);
            // One test turns away both an anchor that was left out, whose place is the largest
            // 32-bit value, and a number past the end. Items that pass are rewritten whether or
            // not they were moved.
            if (place < anchors) sheetDrawingMoveAnchor(root->GetSubTag(place), item);
        }
        for (uint32_t j = 0; j < worksheet->GetFloatingItemCount(); ++j) {
            FloatingWorksheetItem* item = worksheet->GetFloatingItem(j);
            // Items read from the file were dealt with in the first pass; an item added here is
            // given a source anchor, so the next save finds it there.
            if (!item || item->m_uiSourceAnchor != FloatingWorksheetItem::kPlacedInEditor) continue;
            std::u16string pictureId;
            if (auto* image = dynamic_cast<TessaryImage*>(item->m_pGraphic.get())) {
                const ImageAttributes1* picture = image->GetImage();
                const Data* bytes = picture ? picture->m_pData_.get() : nullptr;
                const std::u16string_view extension = picture && picture->m_type == ImageAttributes1::JPEG  ? u".jpeg"
                                                      : picture && picture->m_type == ImageAttributes1::PNG ? u".png"
                                                                                                            : u"";
                // A picture without data, or of a type other than JPEG and PNG, gets no anchor. It
                // still counts as placed in the editor, so the next save tries it again.
                if (!bytes || bytes->length() == 0 || extension.empty()) continue;
                const std::u16string media = sheetDrawingFreeName(target, u"/xl/media/image", extension);
                Ref<MutableArray> entries = MutableArray::create();
                // The image's bytes go in as they are, before the next picture asks for a name, so
                // each gets a file of its own.
                if (!target->DoAddZippedFile(String::create(media.substr(1)).get(), bytes->bytes(),
                                             uint32_t(bytes->length()), entries.get(), false))
                    return false;
                for (const auto& entry : *entries) target->m_pZipFile->m_pZippedFiles->addObject(entry);
                sheetDrawingOverride(target, media,
                                     extension == u".png" ? std::u16string_view(u"image/png") : u"image/jpeg");
                // The relationship belongs to the drawing and not to the sheet, and its target is
                // relative to the drawing's folder, as in "../media/image1.png".
                const Ref<String> id = drawingRels->AddRelationship(
                    String::create(std::u16string(kSheetImageRelationshipType)).get(),
                    String::create(u"../media/" + media.substr(media.find_last_of(u'/') + 1)).get());
                pictureId = std::u16string(id->view());
            }
            if (Ref<XMLTag> anchor = sheetDrawingNewAnchor(item, nextId, pictureId)) {
                ++nextId;
                // The new anchor is the last child, and its place is turned into a source number.
                // With three anchors present and source 1 left out, it lands at place 3 and is
                // remembered as 4.
                root->AddTag(std::move(anchor), true);
                // The package written is the one the next save starts from: there the object is
                // this anchor, to be moved rather than added again.
                item->m_uiSourceAnchor = sheetDrawingSourceAnchor(leftOut, root->GetSubTagCount() - 1);
            }
        }
        // Stored once per sheet, when moves and additions are both complete. The drawing's name is
        // taken in the package from here on, so the next sheet without a drawing gets another
        // number.
        if (!sheetDrawingPut(target, drawingName, drawing.get()) ||
            !sheetDrawingPut(target, OpenXMLPackagePaths::RelationshipsPartOf(drawingName),
                             drawingRels->m_pXMLDocument.get()))
            return false;
    }
    return true;
}

}  // namespace tsr::XLSXReaderWriter
