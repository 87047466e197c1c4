/*
 * Builds a presentation in memory and reads one slide's shapes from it, so a test needs no
 * document on disk. Control starts in the constructor of DrawingMLTestSlide, which wraps the shape
 * elements in a slide part and passes the text to DrawingMLTestPackage. That function zips the
 * entries listed by DrawingMLTestPackageEntries and parses the archive again with OpenXMLDocument,
 * so the parts arrive as they would from a stored package. The hook then finds the slide by its
 * path, which has to name the same part as the entry list does.
 */
#pragma once
// A small presentation package around one slide part given as text: the slide's relationships
// (a picture, an external picture, one whose target climbs out of the package, one whose entry is
// missing, and the layout), a layout, a master with its colour map, a theme with colour, format
// and font schemes, and the picture. Tests and the fuzz target read slides through it with
// DrawingMLSlideHook.
#include <string>
#include <vector>

#include "engine/containers/ZipHelper_Write.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/ooxml/OpenXMLDocument.h"
#include "tests/support/drawing/DrawingMLSlideHook.h"

namespace tsr::testing {

// The part name as the package sees it, with a leading slash; the zip entry for the same part is
// "ppt/slides/slide1.xml" without one. If the slide moves, this path, that entry and the entry of
// its .rels part have to change together.
inline constexpr const char16_t* kDrawingMLTestSlidePath = u"/ppt/slides/slide1.xml";

// An 8 x 6 RGB PNG.
inline std::string DrawingMLTestPicture() {
    static const unsigned char bytes[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
        0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x06, 0x08, 0x02, 0x00, 0x00, 0x00, 0x71, 0x67, 0x48, 0xac, 0x00,
        0x00, 0x00, 0x5f, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x0d, 0xc9, 0x31, 0x01, 0xc0, 0x40, 0x08, 0x04,
        0x41, 0xa4, 0x50, 0x22, 0x03, 0x09, 0x48, 0x78, 0x19, 0x94, 0x2b, 0xe5, 0xa4, 0x50, 0x22, 0x03, 0x29,
        0xc9, 0xb4, 0x63, 0x66, 0xb8, 0x91, 0xc6, 0x33, 0x30, 0x64, 0x8c, 0x71, 0x86, 0x59, 0xe0, 0x41, 0x06,
        0x2f, 0x20, 0x50, 0x30, 0xc1, 0xc5, 0x1f, 0x85, 0x17, 0x59, 0xbc, 0x82, 0x42, 0xc5, 0x14, 0x57, 0x7f,
        0x34, 0xde, 0x64, 0xf3, 0x1a, 0x1a, 0x35, 0xd3, 0x5c, 0xff, 0x21, 0x5c, 0xa4, 0x78, 0x02, 0x21, 0x31,
        0xe2, 0xf4, 0xc7, 0xe2, 0x4b, 0x2e, 0x6f, 0x61, 0xd1, 0x32, 0xcb, 0x2d, 0x1f, 0x2a, 0x66, 0x3f, 0xc1,
        0xe9, 0xe2, 0x71, 0x59, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    // The length is passed because the data holds zero bytes: built from the pointer alone, the
    // string would end at the first of them and keep only 8 bytes.
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// Most entries of the format scheme are coloured with phClr, the placeholder that takes the colour
// of the style reference using the entry. The second background fill is a fixed 102030 instead, so
// its result does not depend on the reference's colour. Line widths are in EMU, 12700 to the
// point: 9525 is 0.75 pt, 25400 is 2 pt and 38100 is 3 pt. The third line names no dash, unlike
// the first two.
inline const char* DrawingMLTestTheme() {
    // Each slot of the colour scheme has a different value, so a wrongly resolved slot shows up in
    // the colour a test reads.
    return "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"T\"><a:themeElements>"
           "<a:clrScheme name=\"S\">"
           "<a:dk1><a:sysClr val=\"windowText\" lastClr=\"000000\"/></a:dk1>"
           "<a:lt1><a:sysClr val=\"window\" lastClr=\"FFFFFF\"/></a:lt1>"
           "<a:dk2><a:srgbClr val=\"1F497D\"/></a:dk2><a:lt2><a:srgbClr val=\"EEECE1\"/></a:lt2>"
           "<a:accent1><a:srgbClr val=\"4F81BD\"/></a:accent1><a:accent2><a:srgbClr val=\"C0504D\"/></a:accent2>"
           "<a:accent3><a:srgbClr val=\"9BBB59\"/></a:accent3><a:accent4><a:srgbClr val=\"8064A2\"/></a:accent4>"
           "<a:accent5><a:srgbClr val=\"4BACC6\"/></a:accent5><a:accent6><a:srgbClr val=\"F79646\"/></a:accent6>"
           "<a:hlink><a:srgbClr val=\"0000FF\"/></a:hlink><a:folHlink><a:srgbClr val=\"800080\"/></a:folHlink>"
           "</a:clrScheme>"
           "<a:fontScheme name=\"F\"><a:majorFont><a:latin typeface=\"Major\"/></a:majorFont>"
           "<a:minorFont><a:latin typeface=\"Minor\"/></a:minorFont></a:fontScheme>"
           "<a:fmtScheme name=\"M\"><a:fillStyleLst>"
           "<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>"
           "<a:gradFill><a:gsLst><a:gs pos=\"0\"><a:schemeClr val=\"phClr\"><a:tint val=\"50000\"/></a:schemeClr>"
           "</a:gs><a:gs pos=\"100000\"><a:schemeClr val=\"phClr\"/></a:gs></a:gsLst><a:lin ang=\"5400000\"/>"
           "</a:gradFill>"
           "<a:blipFill><a:blip r:embed=\"rId1\" xmlns:r=\"r\"/></a:blipFill>"
           "</a:fillStyleLst><a:lnStyleLst>"
           "<a:ln w=\"9525\"><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill><a:prstDash val=\"solid\"/></a:ln>"
           "<a:ln w=\"25400\"><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill><a:prstDash val=\"dash\"/></a:ln>"
           "<a:ln w=\"38100\"><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill></a:ln>"
           "</a:lnStyleLst><a:effectStyleLst/><a:bgFillStyleLst>"
           "<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>"
           "<a:solidFill><a:srgbClr val=\"102030\"/></a:solidFill>"
           "</a:bgFillStyleLst></a:fmtScheme></a:themeElements></a:theme>";
}

using DrawingMLTestEntries = std::vector<std::pair<std::string, std::string>>;

// The package's entries; the slide part holds the given text. Further relationships of the slide
// (whole Relationship elements) and further entries (table styles, chart and diagram parts) are
// added as given.
inline DrawingMLTestEntries DrawingMLTestPackageEntries(const std::string& slideXml,
                                                        const std::string& moreSlideRelationships = "",
                                                        const DrawingMLTestEntries& moreEntries = {}) {
    // Holds only the opening tag; every .rels entry below has to append its own closing
    // Relationships tag.
    const std::string relsHead =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    // The theme is reached by a chain of relationships: slide rId2 to the layout, its rId1 to the
    // master, its rId1 to the theme. The master's map swaps the first two accents, so accent1 on
    // the slide means the theme's accent2, C0504D; a reader that skipped the map would give
    // 4F81BD. From ppt/slides, two ".." steps reach the package root, and the third one in rId4
    // leaves it. rId1 and rId6 name the same picture, one relatively and one from the root. Ids
    // rId1 to rId6 are taken, so added relationships need others.
    DrawingMLTestEntries entries = {
        {"[Content_Types].xml",
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"png\" ContentType=\"image/png\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>"},
        {"ppt/slides/slide1.xml", slideXml},
        {"ppt/slides/_rels/slide1.xml.rels",
         relsHead + "<Relationship Id=\"rId1\" Type=\"" + rel + "image\" Target=\"../media/image1.png\"/>" +
             "<Relationship Id=\"rId2\" Type=\"" + rel + "slideLayout\" Target=\"../slideLayouts/slideLayout1.xml\"/>" +
             "<Relationship Id=\"rId3\" Type=\"" + rel +
             "image\" Target=\"http://example.invalid/image1.png\" TargetMode=\"External\"/>" +
             "<Relationship Id=\"rId4\" Type=\"" + rel + "image\" Target=\"../../../image1.png\"/>" +
             "<Relationship Id=\"rId5\" Type=\"" + rel + "image\" Target=\"../media/missing.png\"/>" +
             "<Relationship Id=\"rId6\" Type=\"" + rel + "image\" Target=\"/ppt/media/image1.png\"/>" +
             moreSlideRelationships + "</Relationships>"},
        {"ppt/slideLayouts/slideLayout1.xml",
         "<p:sldLayout xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"/>"},
        {"ppt/slideLayouts/_rels/slideLayout1.xml.rels",
         relsHead + "<Relationship Id=\"rId1\" Type=\"" + rel +
             "slideMaster\" Target=\"../slideMasters/slideMaster1.xml\"/></Relationships>"},
        {"ppt/slideMasters/slideMaster1.xml",
         "<p:sldMaster xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\">"
         "<p:clrMap bg1=\"lt1\" tx1=\"dk1\" bg2=\"lt2\" tx2=\"dk2\" accent1=\"accent2\" accent2=\"accent1\" "
         "accent3=\"accent3\" accent4=\"accent4\" accent5=\"accent5\" accent6=\"accent6\" hlink=\"hlink\" "
         "folHlink=\"folHlink\"/></p:sldMaster>"},
        {"ppt/slideMasters/_rels/slideMaster1.xml.rels",
         relsHead + "<Relationship Id=\"rId1\" Type=\"" + rel +
             "theme\" Target=\"../theme/theme1.xml\"/></Relationships>"},
        {"ppt/theme/theme1.xml", DrawingMLTestTheme()},
        {"ppt/media/image1.png", DrawingMLTestPicture()},
        // Where a target that climbs one folder too many would land if it were not refused.
        {"image1.png", DrawingMLTestPicture()},
    };
    // Added entries are appended without comparing names, so one named like an entry above does
    // not replace it: both go into the list.
    entries.insert(entries.end(), moreEntries.begin(), moreEntries.end());
    return entries;
}

// The package read back from its archive; null only when the archive could not be written.
inline Ref<OpenXMLDocument> DrawingMLTestPackage(const std::string& slideXml,
                                                 const std::string& moreSlideRelationships = "",
                                                 const DrawingMLTestEntries& moreEntries = {}) {
    Ref<MutableArray> list = MutableArray::create();
    // The range-for keeps the temporary entry list alive until the loop ends, so name and bytes
    // stay valid during each CreateZippedFile call. Entries are added in list order, the content
    // types first.
    for (const auto& [name, bytes] : DrawingMLTestPackageEntries(slideXml, moreSlideRelationships, moreEntries))
        list->addObject(ZipHelper::CreateZippedFile(String::fromUTF8(name).get(),
                                                    reinterpret_cast<const uint8_t*>(bytes.data()),
                                                    uint32_t(bytes.size()), true));
    MemoryOutputStream stream(0);
    // The stream's data is taken only after a successful write, so a partly written archive is
    // never parsed.
    if (!ZipHelper::WriteZipFileToStream(&stream, list.get())) return nullptr;
    Ref<MutableData> data = stream.TakeData();
    auto package = make<OpenXMLDocument>();
    // Null is also returned when the stream yields no data or the reader refuses the archive. The
    // data is tested first so that ReadFromData is not called with null.
    if (!data || !package->ReadFromData(data.get())) return nullptr;
    return package;
}

// A slide whose shape tree holds the given elements (with the a, p, r and mc prefixes declared),
// read through the hook with the given owner.
struct DrawingMLTestSlide {
    // The shapes text is pasted unescaped between the spTree tags, so it has to be well-formed
    // XML, and any prefix beyond the four declared here needs its own declaration. A shape using a
    // picture or chart of its own needs both a relationship, say with Id rId7, and the part it
    // targets in moreEntries.
    explicit DrawingMLTestSlide(const std::string& shapes, Object* owner = nullptr,
                                const std::string& moreSlideRelationships = "",
                                const DrawingMLTestEntries& moreEntries = {}) {
        package = DrawingMLTestPackage(
            "<p:sld xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
            "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
            "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\"><p:cSld><p:spTree>" +
                shapes + "</p:spTree></p:cSld></p:sld>",
            moreSlideRelationships, moreEntries);
        hook = make<DrawingMLSlideHook>(package.get(), kDrawingMLTestSlidePath);
        // Reading happens once, here; the objects are not read again if the package changes later.
        objects = hook->ReadShapeTree(owner);
    }
    // The object at the index as a drawn shape, or null.
    TessaryGraphicObjectBase* shape(size_t index) const {
        // The bounds test comes first because indexing has none of its own: with two objects,
        // shape(2) gives null. The result is a bare pointer that takes no ownership, so keep the
        // slide alive while using it.
        return index < objects.size() ? cast<TessaryGraphicObjectBase>(objects[index].get()) : nullptr;
    }

    // Members are destroyed in reverse order, so the objects are released first, then the hook,
    // and the package they were read from last. Keep this order when adding members.
    Ref<OpenXMLDocument> package;
    Ref<DrawingMLSlideHook> hook;
    OpenXMLReaderWriter::DrawingObjectList objects;
};

}  // namespace tsr::testing
