#pragma once
// Slide-show packages written by hand for the package tests, small enough to read in the test:
// a deck of three slides on two layouts of one master, a notes slide on its notes master and two
// themes, from which each test takes, replaces or drops the parts it needs. Helpers read a
// package, save it, and look into what was saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/containers/XMLTag.h"
#include "engine/containers/ZipFile.h"
#include "engine/containers/ZipHelper_Read.h"
#include "engine/formats/pptx/PPTXDocument.h"
#include "engine/formats/pptx/PPTXPresentation.h"
#include "engine/formats/pptx/PPTXSlideBase.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "tests/engine/ooxml/PlainOpenXMLPackage.h"

namespace tsr::testing {

// Starts with a space because it is appended straight after an element name, as in "<p:sld"
// followed by this.
inline constexpr const char* kPresentationNamespaces =
    " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
    " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
    " xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"";

// The kind is the middle of the type: "slide" gives "...presentationml.slide+xml". Themes lie
// outside presentationml, so their type is spelled out in HandDeckOverrides.
inline std::string PresentationContentType(const std::string& kind) {
    return "application/vnd.openxmlformats-officedocument.presentationml." + kind + "+xml";
}

// "[Content_Types].xml" with the defaults for rels and xml and one Override per (part, type).
inline std::string ContentTypesPart(const std::vector<std::pair<std::string, std::string>>& overrides) {
    // Part names in overrides begin with a slash ("/ppt/presentation.xml"), while the archive
    // names given to HandDeck::Set do not. Values are pasted in unescaped, so they must already be
    // valid inside an XML attribute.
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>";
    // A part without an Override falls back to the Default of its extension, so an .xml part left
    // out here counts as plain application/xml.
    for (const auto& [part, type] : overrides)
        xml += "<Override PartName=\"" + part + "\" ContentType=\"" + type + "\"/>";
    return xml + "</Types>";
}

// A relationships part of (Id, type's last word, Target).
inline std::string RelationshipsPart(const std::vector<std::vector<std::string>>& relationships) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    // Each inner vector needs at least three strings, as the indexes are not checked. {"rId2",
    // "slide", "slides/slide1.xml"} gives a Type ending in "relationships/slide". Targets are
    // relative to the folder of the part that owns the relationships, which is why slides use
    // "../" and the presentation does not.
    for (const auto& r : relationships)
        xml += "<Relationship Id=\"" + r[0] + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/" +
               "relationships/" + r[1] + "\" Target=\"" + r[2] + "\"/>";
    return xml + "</Relationships>";
}

// A shape with a placeholder, its non-visual id and name given.
inline std::string PlaceholderShape(const std::string& id, const std::string& placeholderAttributes,
                                    const std::string& bodyExtra = "") {
    // The attributes follow "<p:ph" directly and so need their own leading space: " idx=\"1\""
    // gives <p:ph idx="1"/>. An empty string gives a bare <p:ph/>. bodyExtra lands between
    // a:bodyPr and a:p, the place the schema gives a:lstStyle.
    return "<p:sp><p:nvSpPr><p:cNvPr id=\"" + id + "\" name=\"Shape " + id + "\"/><p:cNvSpPr/><p:nvPr><p:ph" +
           placeholderAttributes + "/></p:nvPr></p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/>" + bodyExtra +
           "<a:p/></p:txBody></p:sp>";
}

// A slide-like part: its root, shape tree children and what follows "p:cSld".
inline std::string SlideLikePart(const std::string& root, const std::string& shapes, const std::string& after = "") {
    // The root name is used for both the opening and the closing tag. The shape tree's own group
    // takes id 1, so shapes passed in should start at 2 to keep ids unique within the part.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><p:" + root + kPresentationNamespaces +
           "><p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
           "<p:grpSpPr/>" +
           shapes + "</p:spTree></p:cSld>" + after + "</p:" + root + ">";
}

// The plain mapping, light backgrounds and dark text, shared by the slide master and the notes
// master. The override on slide2 swaps light and dark (bg1 becomes dk1), so a test can tell which
// of the two is in force.
inline constexpr const char* kMasterColorMap =
    "<p:clrMap bg1=\"lt1\" tx1=\"dk1\" bg2=\"lt2\" tx2=\"dk2\" accent1=\"accent1\" accent2=\"accent2\" "
    "accent3=\"accent3\" accent4=\"accent4\" accent5=\"accent5\" accent6=\"accent6\" hlink=\"hlink\" "
    "folHlink=\"folHlink\"/>";

inline std::string ThemePart(const std::string& name) {
    // The themes of the deck differ in this name alone, so the name is what tells them apart after
    // reading.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a:theme "
           "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"" +
           name + "\"><a:themeElements/></a:theme>";
}

// The deck, part by part; tests change the map before building the archive.
struct HandDeck {
    // The map sorts its keys, so the archive order is kept separately. Every name in order must
    // have an entry in parts. Changing the bytes of an existing part directly is fine, but parts
    // are added and removed through Set and Drop, which keep the two in step.
    std::map<std::string, std::string> parts;
    std::vector<std::string> order;  // archive order

    void Set(const std::string& name, const std::string& bytes) {
        // Must run before the assignment below, which inserts the key and would make every name
        // look known. A replaced part keeps its old place in the archive.
        if (!parts.count(name)) order.push_back(name);
        parts[name] = bytes;
    }
    // Removes the part alone: its Override and the relationships that point at it stay until the
    // test sets those parts anew. An unknown name changes nothing.
    void Drop(const std::string& name) {
        parts.erase(name);
        order.erase(std::remove(order.begin(), order.end(), name), order.end());
    }
    std::vector<PackageEntry> Entries() const {
        std::vector<PackageEntry> entries;
        // at() throws if a name in order has no bytes, so a deck whose two members disagree fails
        // here and not as an empty entry.
        for (const std::string& name : order) entries.push_back({name, parts.at(name)});
        return entries;
    }
};

// Returned as a list so that a test can add or remove pairs and pass the result to
// ContentTypesPart again.
inline std::vector<std::pair<std::string, std::string>> HandDeckOverrides() {
    return {
        {"/ppt/presentation.xml", PresentationContentType("presentation.main")},
        {"/ppt/slides/slide1.xml", PresentationContentType("slide")},
        {"/ppt/slides/slide2.xml", PresentationContentType("slide")},
        {"/ppt/slides/slide3.xml", PresentationContentType("slide")},
        {"/ppt/slideLayouts/slideLayout1.xml", PresentationContentType("slideLayout")},
        {"/ppt/slideLayouts/slideLayout2.xml", PresentationContentType("slideLayout")},
        {"/ppt/slideMasters/slideMaster1.xml", PresentationContentType("slideMaster")},
        {"/ppt/notesMasters/notesMaster1.xml", PresentationContentType("notesMaster")},
        {"/ppt/notesSlides/notesSlide1.xml", PresentationContentType("notesSlide")},
        {"/ppt/presProps.xml", PresentationContentType("presProps")},
        {"/ppt/theme/theme1.xml", "application/vnd.openxmlformats-officedocument.theme+xml"},
        {"/ppt/theme/theme2.xml", "application/vnd.openxmlformats-officedocument.theme+xml"},
    };
}

// slideIds is the whole p:sldIdLst element, or an empty string for a presentation without one. It
// goes between the notes master list and the slide size because the schema fixes that order. rId1
// and rId5 must match the presentation's relationships in MakeHandDeck.
inline std::string HandDeckPresentation(const std::string& slideIds) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><p:presentation" +
           std::string(kPresentationNamespaces) +
           "><p:sldMasterIdLst><p:sldMasterId id=\"2147483648\" r:id=\"rId1\"/></p:sldMasterIdLst>"
           "<p:notesMasterIdLst><p:notesMasterId r:id=\"rId5\"/></p:notesMasterIdLst>" +
           slideIds +
           "<p:sldSz cx=\"9144000\" cy=\"6858000\"/><p:notesSz cx=\"6858000\" cy=\"9144000\"/></p:presentation>";
}

// Two kinds of id meet here: id is the slide's own number, r:id names a relationship. Slide 256
// leads through rId2 to slides/slide1.xml. The order of the entries is the order of the show.
inline constexpr const char* kHandDeckSlideIds =
    "<p:sldIdLst><p:sldId id=\"256\" r:id=\"rId2\"/><p:sldId id=\"257\" r:id=\"rId3\"/>"
    "<p:sldId id=\"258\" r:id=\"rId4\"/></p:sldIdLst>";

// slide1 on layout1 with a notes slide, slide2 on layout2 with a colour map override, slide3 on
// layout1; layout1 has a title, a body of idx 1 and a placeholder inside a group; the master has
// title and body; theme1 is the master's, theme2 the notes master's.
inline HandDeck MakeHandDeck() {
    HandDeck deck;
    deck.Set("[Content_Types].xml", ContentTypesPart(HandDeckOverrides()));
    deck.Set("_rels/.rels", RelationshipsPart({{"rId1", "officeDocument", "ppt/presentation.xml"}}));
    deck.Set("ppt/presentation.xml", HandDeckPresentation(kHandDeckSlideIds));
    // rId1 to rId5 are named in presentation.xml. The theme and presProps are not, and can be
    // found only by relationship type.
    deck.Set("ppt/_rels/presentation.xml.rels",
             RelationshipsPart({{"rId1", "slideMaster", "slideMasters/slideMaster1.xml"},
                                {"rId2", "slide", "slides/slide1.xml"},
                                {"rId3", "slide", "slides/slide2.xml"},
                                {"rId4", "slide", "slides/slide3.xml"},
                                {"rId5", "notesMaster", "notesMasters/notesMaster1.xml"},
                                {"rId6", "theme", "theme/theme1.xml"},
                                {"rId7", "presProps", "presProps.xml"}}));
    // The second placeholder has an idx but no type, so its counterpart on layout1 (shape 11) is
    // recognised by idx 1.
    deck.Set("ppt/slides/slide1.xml",
             SlideLikePart("sld", PlaceholderShape("2", " type=\"title\"") + PlaceholderShape("3", " idx=\"1\""),
                           "<p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr>"));
    // The link to the notes slide has a partner pointing back in notesSlide1.xml.rels, so a test
    // that moves or drops the notes should treat both.
    deck.Set("ppt/slides/_rels/slide1.xml.rels",
             RelationshipsPart({{"rId1", "slideLayout", "../slideLayouts/slideLayout1.xml"},
                                {"rId2", "notesSlide", "../notesSlides/notesSlide1.xml"}}));
    deck.Set("ppt/slides/slide2.xml",
             SlideLikePart("sld", PlaceholderShape("2", " type=\"ctrTitle\""),
                           "<p:clrMapOvr><a:overrideClrMapping bg1=\"dk1\" tx1=\"lt1\" bg2=\"dk2\" tx2=\"lt2\" "
                           "accent1=\"accent1\" accent2=\"accent2\" accent3=\"accent3\" accent4=\"accent4\" "
                           "accent5=\"accent5\" accent6=\"accent6\" hlink=\"hlink\" folHlink=\"folHlink\"/>"
                           "</p:clrMapOvr>"));
    deck.Set("ppt/slides/_rels/slide2.xml.rels",
             RelationshipsPart({{"rId1", "slideLayout", "../slideLayouts/slideLayout2.xml"}}));
    // Has no p:clrMapOvr at all, unlike slide1, which states the master mapping outright. Its idx
    // 7 matches shape 13 of layout1, which sits inside a group, so looking at the layout's
    // top-level shapes alone does not find it.
    deck.Set("ppt/slides/slide3.xml", SlideLikePart("sld", PlaceholderShape("2", " type=\"body\" idx=\"7\"")));
    deck.Set("ppt/slides/_rels/slide3.xml.rels",
             RelationshipsPart({{"rId1", "slideLayout", "../slideLayouts/slideLayout1.xml"}}));
    deck.Set("ppt/slideLayouts/slideLayout1.xml",
             SlideLikePart("sldLayout",
                           PlaceholderShape("10", " type=\"title\"") + PlaceholderShape("11", " idx=\"1\"") +
                               "<p:grpSp><p:nvGrpSpPr><p:cNvPr id=\"12\" name=\"Group\"/><p:cNvGrpSpPr/><p:nvPr/>"
                               "</p:nvGrpSpPr><p:grpSpPr/>" +
                               PlaceholderShape("13", " type=\"body\" idx=\"7\"") + "</p:grpSp>",
                           "<p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr>"));
    deck.Set("ppt/slideLayouts/_rels/slideLayout1.xml.rels",
             RelationshipsPart({{"rId1", "slideMaster", "../slideMasters/slideMaster1.xml"}}));
    deck.Set("ppt/slideLayouts/slideLayout2.xml",
             SlideLikePart("sldLayout", PlaceholderShape("20", " type=\"ctrTitle\"")));
    deck.Set("ppt/slideLayouts/_rels/slideLayout2.xml.rels",
             RelationshipsPart({{"rId1", "slideMaster", "../slideMasters/slideMaster1.xml"}}));
    // Only this title carries a list style, which marks it apart from the other title placeholders
    // in the deck.
    deck.Set("ppt/slideMasters/slideMaster1.xml",
             SlideLikePart("sldMaster",
                           PlaceholderShape("30", " type=\"title\"", "<a:lstStyle><a:lvl1pPr/></a:lstStyle>") +
                               PlaceholderShape("31", " type=\"body\" idx=\"1\""),
                           kMasterColorMap));
    // Masters and layouts refer to each other: these entries pair with the slideMaster
    // relationship in each layout's own part.
    deck.Set("ppt/slideMasters/_rels/slideMaster1.xml.rels",
             RelationshipsPart({{"rId1", "slideLayout", "../slideLayouts/slideLayout1.xml"},
                                {"rId2", "slideLayout", "../slideLayouts/slideLayout2.xml"},
                                {"rId3", "theme", "../theme/theme1.xml"}}));
    deck.Set("ppt/notesMasters/notesMaster1.xml",
             SlideLikePart("notesMaster", PlaceholderShape("40", " type=\"body\" idx=\"1\""), kMasterColorMap));
    deck.Set("ppt/notesMasters/_rels/notesMaster1.xml.rels",
             RelationshipsPart({{"rId1", "theme", "../theme/theme2.xml"}}));
    deck.Set("ppt/notesSlides/notesSlide1.xml",
             SlideLikePart("notes", PlaceholderShape("50", " type=\"body\" idx=\"1\"")));
    deck.Set("ppt/notesSlides/_rels/notesSlide1.xml.rels",
             RelationshipsPart({{"rId1", "notesMaster", "../notesMasters/notesMaster1.xml"},
                                {"rId2", "slide", "../slides/slide1.xml"}}));
    deck.Set("ppt/theme/theme1.xml", ThemePart("Master theme"));
    deck.Set("ppt/theme/theme2.xml", ThemePart("Notes theme"));
    deck.Set("ppt/presProps.xml",
             "<?xml version=\"1.0\"?><p:presentationPr" + std::string(kPresentationNamespaces) + "/>");
    // The length 25 is the four leading bytes plus 21 characters of text, without the terminator.
    // The bytes are not valid UTF-8, so an entry wrongly treated as text would not come back the
    // same. No relationship or Override in the deck names this entry.
    deck.Set("docProps/thumbnail.jpeg", std::string("\xFF\xD8\xFF\xE0 not really a picture", 25));
    return deck;
}

inline Ref<PPTXDocument> ReadPPTX(const std::vector<PackageEntry>& entries) {
    auto package = make<PPTXDocument>();
    Ref<MutableData> archive = BuildPackageArchive(entries);
    // A null archive stops before the read. The expectation is non-fatal, so the package is
    // returned to the test even after a failed read.
    EXPECT_TRUE(archive && package->ReadFromData(archive.get()));
    return package;
}

// The entries are copied out at the call, so later changes to the deck do not reach a package
// already read.
inline Ref<PPTXDocument> ReadPPTX(const HandDeck& deck) { return ReadPPTX(deck.Entries()); }

// A saved archive, its entries looked up by name.
class SavedPPTX {
public:
    // Saves at construction, so later edits to the package do not show here. EXPECT is used
    // because gtest's ASSERT macros return from the function and cannot be used in a constructor.
    explicit SavedPPTX(PPTXDocument* package) {
        Ref<Data> data = package->SaveToData();
        EXPECT_TRUE(data);
        if (data) m_zip = ZipHelper::ReadZipFileFromData(data->bytes(), uint32_t(data->length()));
        EXPECT_TRUE(m_zip);
        m_data = data;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& object : *m_zip->m_pZippedFiles)
            names.push_back(static_cast<ZippedFile*>(object.get())->GetFilePath()->toUTF8());
        return names;
    }
    // Also false when the save or the reading of the archive failed.
    bool Has(const std::string& name) const { return m_zip && m_zip->FindZippedFile(String::fromUTF8(name).get()); }
    // Gives "<missing>" when there is no archive, no such entry, or the entry cannot be
    // decompressed, so a comparison in a test fails with readable text.
    std::string Text(const std::string& name) const {
        ZippedFile* entry = m_zip ? m_zip->FindZippedFile(String::fromUTF8(name).get()) : nullptr;
        Ref<Data> data = entry ? ZipHelper::Decompress(entry) : nullptr;
        return data ? std::string(data->bytes(), data->bytes() + data->length()) : std::string("<missing>");
    }
    // The saved package read again.
    Ref<PPTXDocument> Reread() const {
        auto package = make<PPTXDocument>();
        EXPECT_TRUE(package->ReadFromData(m_data.get()));
        return package;
    }
    // Owned by this object, so the pointer must not be used after it is gone.
    const Data* data() const { return m_data.get(); }

private:
    // Declared before m_zip, so it is destroyed after it and the saved bytes outlast the archive
    // read from them.
    Ref<Data> m_data;
    Ref<ZipFile> m_zip;
};

// An element as the package writes it.
inline std::string SerializedTag(XMLTag* tag) {
    MemoryOutputStream stream;
    // The same marker stands for a null tag and for a failed write.
    if (!tag || !tag->WriteToStream(&stream, -1)) return "<none>";
    uint32_t length = 0;
    const uint8_t* bytes = stream.GetBytes(&length);
    // Copies the bytes while the stream that holds them is still alive.
    return std::string(bytes, bytes + length);
}

inline std::string Lowered(std::string text) {
    // The cast matters: tolower is undefined for negative values other than EOF, which bytes above
    // 0x7F become where char is signed.
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

inline std::string AttributeOf(const XMLTag* tag, const char16_t* name) {
    Ref<String> value = tag ? tag->GetUnquotedAttributeValue(String::literal(name).get()) : nullptr;
    return value ? value->toUTF8() : std::string("<none>");
}

inline std::string PathOf(PPTXSlideBase* part) {
    Ref<String> path = part ? part->GetPath() : nullptr;
    return path ? path->toUTF8() : std::string("<none>");
}

// The ids of the slides in list order, and those of the "p:sldId" entries in document order.
inline std::vector<std::string> SlideIDs(PPTXPresentation* presentation) {
    // Taken from the slide objects, while SlideIDListEntries reads the XML. Comparing the two
    // shows whether list and markup agree after slides are added, moved or removed.
    std::vector<std::string> ids;
    for (const auto& object : *presentation->m_pSlides)
        ids.push_back(static_cast<PPTXSlideBase*>(object.get())->m_psSlideId_->toUTF8());
    return ids;
}

inline std::vector<std::string> SlideIDListEntries(PPTXPresentation* presentation) {
    std::vector<std::string> ids;
    XMLTag* root = presentation->m_pPresentationXML_->GetRootTag();
    XMLTag* list = root->FindSubTag(String::literal(u"p:sldIdLst").get(), 0);
    for (uint32_t i = 0; list && i < list->GetSubTagCount(); ++i) ids.push_back(AttributeOf(list->GetSubTag(i), u"id"));
    return ids;
}

}  // namespace tsr::testing
