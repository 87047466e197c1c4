#pragma once
// An XML office package in memory: the zip archive as read, its content types and package
// relationships, and the parts every XML format shares (document properties, styles, theme),
// each parsed only when first asked for. Saving builds a new archive: the parts regenerated from
// their trees, then every other entry of the source archive, copied in its order.
//
// The format packages derive from it and add their own parts through the overridable operations.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/containers/XMLDocument.h"
#include "engine/foundation/ReadProblem.h"
#include "engine/ooxml/ContentTypes.h"
#include "engine/ooxml/OpenXMLNamespaces.h"
#include "engine/ooxml/Relationships.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"

namespace tsr {

namespace ZipHelper {
enum class DeflateSearch;
}

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class CompoundFile;
class ObjectRef;
class Styles_;
class ZipFile;
class ZippedFile;

class OpenXMLDocument : public Object {
public:
    OpenXMLDocument();
    ~OpenXMLDocument() override;

    // --- reading ----------------------------------------------------------------------
    // False when the stream holds no readable zip archive. A package without content types or
    // package relationships reads as one with none.
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool ReadFromData(const Data* data);

    // A new tree of the part, or null when it is missing, cannot be decompressed or is not
    // well-formed. The name is found with or without its leading "/" and without regard to case.
    Ref<XMLDocument> GetXMLDocumentFromZippedFile(const String* path);
    // The same for a target read against a start folder ("/xl/worksheets"): "." and ".."
    // segments are resolved wherever they stand; a target above the package root or with a URI
    // scheme names no part and gives null.
    Ref<XMLDocument> GetXMLDocumentFromZippedFileEx(const String* startFolder, const String* path);
    // The part a relationship points to, against the folder of the part that owns the
    // relationships; null for an external relationship.
    Ref<XMLDocument> GetXMLDocumentFromRelationship(const String* startFolder, const Relationship* relationship);
    // The archive entry a target names (see GetXMLDocumentFromZippedFileEx), or null.
    ZippedFile* FindZippedFileForTarget(const String* startFolder, const String* path) const;
    // A part's inflated bytes (UTF-8, or UTF-16 after its order mark) parsed as the part readers
    // above parse them; null when they do not decode or parse. With the part's name, why it did
    // not parse is noted as the package's read problem.
    Ref<XMLDocument> XMLDocumentFromPartBytes(const uint8_t* bytes, uint32_t length) const;
    Ref<XMLDocument> XMLDocumentFromPartBytes(const uint8_t* bytes, uint32_t length, const String* partName) const;
    // The entry's bytes, checked as every part's are; null with the read problem noted.
    Ref<Data> DecompressPart(ZippedFile* entry) const;
    // The entry's bytes from DecompressPart parsed as GetXMLDocumentFromZippedFile parses them,
    // the bytes given up before the parse; null with the read problem noted.
    Ref<XMLDocument> XMLDocumentFromDecompressedPart(ZippedFile* entry, Ref<Data> data) const;

    // --- what reading met ----------------------------------------------------------------
    // The first problem that made the package, or a part its reader asked for, unreadable: the
    // archive itself, a part that does not decompress or is not well-formed XML, or whatever a
    // format's reader notes. Missing parts are not problems here; a reader that needs one says so.
    const ReadProblem& GetReadProblem() const { return m_readProblem; }
    void NoteReadProblem(ReadProblem::Kind kind, std::string text) const { m_readProblem.Note(kind, std::move(text)); }
    // What a reader left out of the document while reading the rest, one line per part.
    const std::vector<std::string>& GetReadWarnings() const { return m_readWarnings; }
    void NoteReadWarning(std::string text) { m_readWarnings.push_back(std::move(text)); }

    Ref<ContentTypes> ContentTypesFromXML(Ref<XMLDocument> document);
    // Never null: an empty object for no tree.
    Ref<Relationships> RelationshipsFromXML(Ref<XMLDocument> document);

    // The shared parts, loaded on first use and kept; null when missing (tried again next time).
    XMLDocument* GetAppDocPropsXMLDocument();
    XMLDocument* GetCoreDocPropsXMLDocument();
    XMLDocument* GetStylesXMLDocument();
    XMLDocument* GetThemesXMLDocument();
    Relationships* GetThemeRelationships();

    // --- picture and drawing numbers ----------------------------------------------------
    // One more than the largest N of the entries named "img<N>…" in any folder and case.
    void SetupNextImageNumber();
    uint32_t GetNextDrawingNumber_();
    Ref<String> GetNextDrawingNumberAsString_();

    // --- saving -----------------------------------------------------------------------
    // False (null for data) when the list of entries cannot be built or the archive cannot be
    // written; a file is replaced through a temporary one, so a failed save leaves it intact.
    bool SaveToFile(const String* path);
    bool SaveToStream(BaseBinaryOutputStream* stream);
    Ref<Data> SaveToData();

    bool AddContentTypesZipFile(MutableArray* list);
    bool AddRelationshipsZipFile(MutableArray* list);
    bool AddAppDocPropsZipFile(MutableArray* list);
    bool AddCoreDocPropsZipFile(MutableArray* list);
    bool AddStylesZipFile(MutableArray* list);
    bool AddThemesZipFile(MutableArray* list);
    // Copies every source entry the list does not yet name, in archive order.
    bool AddAdditionalZipFiles(MutableArray* list);
    // True, adding nothing, for a null tree.
    bool DoAddZipFile(const String* path, XMLDocument* document, MutableArray* list);
    // The room to reserve for writing the tree's markup.
    static uint32_t WrittenMarkupCapacity(const XMLDocument* document);
    bool DoAddZippedFile(const String* path, const uint8_t* bytes, uint32_t length, MutableArray* list, bool compress);
    // The same with deflate's match search chosen (a part whose repeats lie near takes the short one).
    bool DoAddZippedFile(const String* path, const uint8_t* bytes, uint32_t length, MutableArray* list, bool compress,
                         ZipHelper::DeflateSearch search);
    // False when the entry's data fails the checked decompression.
    bool DoAddZippedFileFromZippedFile(ZippedFile* entry, MutableArray* list);
    String* DetermineStylesPartName() const;

    // --- overridable, in the order the formats override them -----------------------------
    virtual bool DoReadFromStream(BaseBinaryInputStream* stream);
    // The base makes none, so a package of the base class alone records no content types.
    virtual Ref<ContentTypes> CreateContentTypes();
    // Keeps theme, styles and document-property parts in their fields of the content types.
    virtual bool PossiblyRetainContentTypePart(ContentTypePart* part, ContentTypes* contentTypes);
    virtual Ref<Relationships> CreateRelationships();
    // The entries to write, or null when a step failed.
    virtual Ref<MutableArray> GetSaveZipFiles();

    uint32_t m_uiDrawingNumber_ = 1;
    bool m_bPreserveWhitespace = false;
    // The prefixes a format's reader names its namespaces by: every part it parses is renamed to
    // them (see OpenXMLNamespaces). None by default.
    std::span<const OpenXMLHousePrefix> m_housePrefixes;
    Ref<CompoundFile> m_pCompoundFile;
    Ref<ZipFile> m_pZipFile;
    Ref<ContentTypes> m_pContentTypes;
    Ref<Relationships> m_pRelationships;
    Ref<XMLDocument> m_pAppDocPropsXMLDocument;
    Ref<XMLDocument> m_pCoreDocPropsXMLDocument;
    Ref<Styles_> m_pStyles;
    Ref<XMLDocument> m_pThemesXMLDocument;
    Ref<Relationships> m_pThemeRelationships;

private:
    Ref<XMLDocument> xmlDocumentFromEntry(ZippedFile* entry) const;
    void useHousePrefixes(XMLDocument* document) const;
    // Reading is const for the package's trees; what it met is noted all the same.
    mutable ReadProblem m_readProblem;
    std::vector<std::string> m_readWarnings;
    bool addPartZipFile(const ContentTypePart* part, XMLDocument* document, MutableArray* list);
};

// Base of the per-format classes that convert a package into a model.
class ParseOpenXMLHelper : public Object {
public:
    explicit ParseOpenXMLHelper(OpenXMLDocument* document) : m_pOpenXMLDocument(document) {}

    // The relationships against which a picture reference of the part being converted is
    // resolved, and the archive holding the picture. The base names none and answers false.
    virtual bool GetRelationships(OpenXMLDocument* document, ObjectRef* relationships, ObjectRef* zipFile);

    OpenXMLDocument* m_pOpenXMLDocument = nullptr;
};

}  // namespace tsr
