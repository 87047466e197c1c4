#include "engine/formats/xlsx/XLSXReaderWriter_KeptParts.h"

#include <array>
#include <deque>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/containers/XMLDocument.h"
#include "engine/containers/XMLTag.h"
#include "engine/containers/ZipFile.h"
#include "engine/formats/xlsx/XLSXDocument.h"
#include "engine/formats/xlsx/XLSXReaderWriter_Styles.h"
#include "engine/formats/xlsx/XLSXSpreadsheetModifier.h"
#include "engine/formats/xlsx/XLSXWorkbook.h"
#include "engine/ooxml/ContentTypes.h"
#include "engine/ooxml/OpenXMLPackagePaths.h"
#include "engine/ooxml/Relationships.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "platform/foundation/TextServices.h"

namespace tsr::XLSXReaderWriter {

namespace {

constexpr std::u16string_view kKeptMainNamespace = u"http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::u16string_view kKeptChartContentType =
    u"application/vnd.openxmlformats-officedocument.drawingml.chart+xml";
constexpr std::u16string_view kKeptPivotCacheContentType =
    u"application/vnd.openxmlformats-officedocument.spreadsheetml.pivotCacheDefinition+xml";
constexpr std::u16string_view kKeptRelationshipsNamespace =
    u"http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The sheet's elements that name its kept parts, in the order a worksheet holds its elements; the
// writer's own elements all come before the first of them.
// clang-format off
constexpr std::array<std::u16string_view, 10> kSheetReferringElements = {
    u"drawing", u"legacyDrawing", u"legacyDrawingHF", u"drawingHF", u"picture", u"oleObjects",
    u"controls", u"webPublishItems", u"tableParts", u"extLst"};
// The workbook's, each with the elements that follow it.
constexpr std::array<std::u16string_view, 13> kWorkbookOrder = {
    u"externalReferences", u"definedNames", u"calcPr", u"oleSize", u"customWorkbookViews", u"pivotCaches",
    u"smartTagPr", u"smartTagTypes", u"webPublishing", u"fileRecoveryPr", u"webPublishObjects", u"extLst",
    u""};
// The worksheet's elements that follow its conditional formats, in order: each format goes before
// the first of them the writer wrote.
constexpr std::array<std::u16string_view, 24> kSheetConditionalFormatOrder = {
    u"conditionalFormatting", u"dataValidations", u"hyperlinks", u"printOptions", u"pageMargins",
    u"pageSetup", u"headerFooter", u"rowBreaks", u"colBreaks", u"customProperties", u"cellWatches",
    u"ignoredErrors", u"smartTags", u"drawing", u"legacyDrawing", u"legacyDrawingHF", u"drawingHF",
    u"picture", u"oleObjects", u"controls", u"webPublishItems", u"tableParts", u"extLst", u""};
// clang-format on

std::u16string_view keptLocalName(std::u16string_view name) {
    const size_t colon = name.find(u':');
    return colon == std::u16string_view::npos ? name : name.substr(colon + 1);
}

std::u16string_view keptPrefix(std::u16string_view name) {
    const size_t colon = name.find(u':');
    return colon == std::u16string_view::npos ? std::u16string_view() : name.substr(0, colon);
}

// The URI the prefix ("" for the default namespace) stands for on the element, else on the root.
Ref<String> keptNamespaceOf(const XMLTag* root, const XMLTag* tag, std::u16string_view prefix) {
    const Ref<String> attribute =
        String::create(prefix.empty() ? std::u16string(u"xmlns") : u"xmlns:" + std::u16string(prefix));
    for (const XMLTag* scope : {tag, root}) {
        if (!scope) continue;
        if (Ref<String> uri = scope->GetUnquotedAttributeValue(attribute.get())) return uri;
    }
    return nullptr;
}

bool keptIsNamespaceDeclaration(std::u16string_view name) { return name == u"xmlns" || name.starts_with(u"xmlns:"); }

void keptCollectPrefixes(const XMLTag* tag, std::unordered_set<std::u16string>* prefixes) {
    prefixes->insert(std::u16string(keptPrefix(tag->NameView())));
    for (const XMLAttribute* attribute : tag->m_pAttributes) {
        const std::u16string_view name = attribute->NameView();
        if (keptIsNamespaceDeclaration(name) || name.starts_with(u"xml:") || keptPrefix(name).empty()) continue;
        prefixes->insert(std::u16string(keptPrefix(name)));
    }
    for (const XMLTag* child : tag->m_pSubTags) keptCollectPrefixes(child, prefixes);
}

// The relationship ids the element and its children refer to (attributes of the relationships
// namespace), each given to rename: false drops the element, else the id becomes the answer.
bool keptRenameRelationshipIds(const XMLTag* sourceRoot, XMLTag* tag,
                               const std::function<Ref<String>(const String* id)>& rename) {
    for (XMLAttribute* attribute : tag->m_pAttributes) {
        const std::u16string_view name = attribute->NameView();
        const std::u16string_view prefix = keptPrefix(name);
        if (prefix.empty() || keptIsNamespaceDeclaration(name)) continue;
        const Ref<String> uri = keptNamespaceOf(sourceRoot, tag, prefix);
        if (!uri || uri->view() != kKeptRelationshipsNamespace) continue;
        const Ref<String> id = attribute->GetUnquotedValue(true);
        const Ref<String> renamed = rename(id.get());
        if (!renamed) return false;
        if (!renamed->isEqualToString(id.get())) attribute->SetValue_(renamed.get(), true, true);
    }
    for (XMLTag* child : tag->m_pSubTags)
        if (!keptRenameRelationshipIds(sourceRoot, child, rename)) return false;
    return true;
}

// A copy of the source element for the target root, declaring the namespaces it uses that the
// target root does not declare as the source did; null when rename drops one of its ids.
Ref<XMLTag> keptCopyOfElement(const XMLTag* sourceRoot, const XMLTag* element, const XMLTag* targetRoot,
                              const std::function<Ref<String>(const String* id)>& rename) {
    Ref<XMLTag> copy = element->copy();
    std::unordered_set<std::u16string> prefixes;
    keptCollectPrefixes(copy.get(), &prefixes);
    for (const std::u16string& prefix : prefixes) {
        const Ref<String> uri = keptNamespaceOf(sourceRoot, element, prefix);
        if (!uri) continue;
        const Ref<String> there = keptNamespaceOf(targetRoot, copy.get(), prefix);
        if (there && there->isEqualToString(uri.get())) continue;
        const std::u16string name = prefix.empty() ? std::u16string(u"xmlns") : u"xmlns:" + prefix;
        copy->SetAttribute(String::create(name).get(), uri.get());
    }
    if (!keptRenameRelationshipIds(sourceRoot, copy.get(), rename)) return nullptr;
    return copy;
}

// Whether the element is one of the names, in the spreadsheet namespace.
bool keptIsMainElement(const XMLTag* root, const XMLTag* tag, std::u16string_view local) {
    if (keptLocalName(tag->NameView()) != local) return false;
    const Ref<String> uri = keptNamespaceOf(root, tag, keptPrefix(tag->NameView()));
    return uri && uri->view() == kKeptMainNamespace;
}

// Inserts the element before the first of the root's children that comes after it in the order.
template <size_t N>
void keptInsertInOrder(XMLTag* root, Ref<XMLTag> element, const std::array<std::u16string_view, N>& order) {
    const std::u16string_view local = keptLocalName(element->NameView());
    size_t rank = 0;
    while (rank < N && order[rank] != local) ++rank;
    uint32_t at = root->GetSubTagCount();
    for (uint32_t i = 0; i < root->GetSubTagCount(); ++i) {
        const std::u16string_view other = keptLocalName(root->GetSubTag(i)->NameView());
        size_t otherRank = 0;
        while (otherRank < N && order[otherRank] != other) ++otherRank;
        if (otherRank < N && otherRank > rank) {
            at = i;
            break;
        }
    }
    root->m_pSubTags.insertObject(std::move(element), at);
}

std::u16string keptFolderOf(std::u16string_view partName) { return OpenXMLPackagePaths::FolderOfPartName(partName); }

std::u16string keptRelationshipsPartOf(std::u16string_view partName) {
    return OpenXMLPackagePaths::RelationshipsPartOf(partName);
}

std::u16string keptPartName(const String* name) { return OpenXMLPackagePaths::RootedPartName(name); }

std::u16string keptKey(std::u16string_view partName) { return OpenXMLPackagePaths::EntryKey(partName); }

// The part name a relationship of a part in the folder points to, empty for an external one or
// one that names no part.
std::u16string keptTargetOf(const Relationship* relationship, std::u16string_view folder) {
    if (!relationship || relationship->IsExternal() || !relationship->m_psTarget) return std::u16string();
    const Ref<String> name = OpenXMLPackagePaths::ResolvePartName(String::create(std::u16string(folder)).get(),
                                                                  relationship->m_psTarget.get());
    return name ? keptPartName(name.get()) : std::u16string();
}

// The target as a relationship of a part in the new folder writes it: as it was when the folders
// agree, else the part name from the root.
Ref<String> keptTargetText(const Relationship* relationship, std::u16string_view sourceFolder,
                           std::u16string_view targetFolder, std::u16string_view partName) {
    if (text::EqualIgnoringCase(sourceFolder, targetFolder)) return relationship->m_psTarget;
    return String::create(std::u16string(partName));
}

bool keptTypeEndsWith(const Relationship* relationship, std::u16string_view suffix) {
    return relationship->m_psType && relationship->m_psType->view().ends_with(suffix);
}

MutableArray* keptRecordsOf(const Relationships* relationships) {
    return relationships ? relationships->m_pRelationships.get() : nullptr;
}

// The relationships of a part of the source: the ones a part holds already, else its part's.
Ref<Relationships> keptRelationshipsOfPart(XLSXDocument* source, std::u16string_view partName) {
    Ref<XMLDocument> tree =
        source->GetXMLDocumentFromZippedFile(String::create(keptRelationshipsPartOf(partName)).get());
    if (!tree) return nullptr;
    return source->RelationshipsFromXML(std::move(tree));
}

// The content type the source gives a part: its override, else the default of its extension
// (empty when neither is there); defaultOnly tells which it was.
std::u16string keptContentTypeOf(const XMLTag* types, std::u16string_view partName, bool* fromDefault) {
    const size_t dot = partName.find_last_of(u'.');
    const std::u16string_view extension =
        dot == std::u16string_view::npos ? std::u16string_view() : partName.substr(dot + 1);
    std::u16string byExtension;
    for (uint32_t i = 0; types && i < types->GetSubTagCount(); ++i) {
        const XMLTag* type = types->GetSubTag(i);
        const std::u16string_view kind = keptLocalName(type->NameView());
        const Ref<String> contentType = type->GetUnquotedAttributeValue(String::literal(u"ContentType").get());
        if (!contentType) continue;
        if (kind == u"Override") {
            const Ref<String> name = type->GetUnquotedAttributeValue(String::literal(u"PartName").get());
            if (name && text::EqualIgnoringCase(keptPartName(name.get()), partName)) {
                *fromDefault = false;
                return std::u16string(contentType->view());
            }
        } else if (kind == u"Default" && byExtension.empty()) {
            const Ref<String> name = type->GetUnquotedAttributeValue(String::literal(u"Extension").get());
            if (name && text::EqualIgnoringCase(name->view(), extension)) byExtension = contentType->view();
        }
    }
    *fromDefault = true;
    return byExtension;
}

// Gives the kept part its content type in the new package: the source's default for its
// extension where the new package has none or the same, else an override.
void keptAddContentType(ContentTypes* target, std::u16string_view partName, const std::u16string& contentType,
                        bool fromDefault) {
    if (contentType.empty() || !target || !target->m_pXMLDocument) return;
    const size_t dot = partName.find_last_of(u'.');
    const std::u16string extension(dot == std::u16string_view::npos ? std::u16string_view() : partName.substr(dot + 1));
    if (fromDefault && !extension.empty()) {
        bool fromDefaultThere = false;
        const std::u16string there =
            keptContentTypeOf(target->m_pXMLDocument->GetRootTag(), u"/." + extension, &fromDefaultThere);
        if (there.empty()) {
            target->SetExtensionContentType(String::create(extension).get(), String::create(contentType).get());
            return;
        }
        if (there == contentType) return;
    }
    ContentTypePart part(String::create(std::u16string(partName)), String::create(contentType));
    target->CreateOverrideTag(&part);
}

std::u16string keptFolded(std::u16string_view text) {
    std::u16string folded(text);
    for (char16_t& unit : folded) unit = text::FoldCase(unit);
    return folded;
}

// Walks the sheet names a formula refers to ("Data!$A$1", "'My data'!A1:B2", "(Data!A1,Notes!B2)"):
// for each, where its text starts, where its "!" is and the name, its quotes undone; a name of
// another workbook ("[1]Data!A1", "[1]'Data'!A1") is passed as empty.
template <typename Visit>
void keptVisitSheetNames(std::u16string_view formula, Visit visit) {
    size_t at = 0;
    while (at < formula.size()) {
        const size_t bang = formula.find(u'!', at);
        if (bang == std::u16string_view::npos) break;
        std::u16string name;
        size_t start = bang;
        if (bang > at && formula[bang - 1] == u'\'') {
            // A quoted name: back to its opening quote, '' standing for one quote.
            size_t open = bang - 1;
            while (open > at) {
                --open;
                if (formula[open] != u'\'') continue;
                if (open > at && formula[open - 1] == u'\'') {
                    --open;
                    continue;
                }
                break;
            }
            for (size_t i = open + 1; i + 1 < bang; ++i) {
                name.push_back(formula[i]);
                if (formula[i] == u'\'' && formula[i + 1] == u'\'') ++i;
            }
            if (open > 0 && formula[open - 1] == u']') name.clear();
            start = open;
        } else {
            while (start > at && formula[start - 1] != u'(' && formula[start - 1] != u',' &&
                   formula[start - 1] != u' ' && formula[start - 1] != u'=')
                --start;
            name = std::u16string(formula.substr(start, bang - start));
        }
        if (name.find(u'[') != std::u16string::npos) name.clear();
        visit(start, bang, name);
        at = bang + 1;
    }
}

// The sheet names a formula refers to, letter case folded; a name of another workbook is none of
// this one's.
std::vector<std::u16string> keptSheetNamesOfFormula(std::u16string_view formula) {
    std::vector<std::u16string> names;
    keptVisitSheetNames(formula, [&](size_t, size_t, const std::u16string& name) {
        if (!name.empty()) names.push_back(keptFolded(name));
    });
    return names;
}

// A sheet name as a formula writes it: bare where it is a plain word that reads as no cell
// reference, else quoted with its quotes doubled.
std::u16string keptSheetNameInFormula(std::u16string_view name) {
    bool plain = !name.empty() && !(name[0] >= u'0' && name[0] <= u'9');
    size_t letters = 0;
    while (letters < name.size() &&
           ((name[letters] >= u'A' && name[letters] <= u'Z') || (name[letters] >= u'a' && name[letters] <= u'z')))
        ++letters;
    for (char16_t c : name)
        plain = plain && ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
                          c == u'_' || c == u'.');
    // "AB12" or "R1C1" would read as a cell.
    const bool digitsAfterLetters =
        letters > 0 && letters < name.size() &&
        std::all_of(name.begin() + letters, name.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
    const bool rowColumn = !name.empty() && (name[0] == u'R' || name[0] == u'r' || name[0] == u'C' || name[0] == u'c');
    if (plain && !digitsAfterLetters && !rowColumn) return std::u16string(name);
    std::u16string quoted = u"'";
    for (char16_t c : name) {
        quoted.push_back(c);
        if (c == u'\'') quoted.push_back(c);
    }
    quoted.push_back(u'\'');
    return quoted;
}

// The formula with each sheet name of this workbook that was renamed (keys case-folded) written
// as its new name. False when it names none of them.
bool keptRenameSheetsOfFormula(std::u16string_view formula,
                               const std::unordered_map<std::u16string, std::u16string>& renamed, std::u16string* out) {
    out->clear();
    bool changed = false;
    size_t copied = 0;
    keptVisitSheetNames(formula, [&](size_t start, size_t bang, const std::u16string& name) {
        const auto found = name.empty() ? renamed.end() : renamed.find(keptFolded(name));
        if (found == renamed.end()) return;
        out->append(formula.substr(copied, start - copied));
        out->append(keptSheetNameInFormula(found->second));
        copied = bang;
        changed = true;
    });
    out->append(formula.substr(copied));
    return changed;
}

// Writes each formula element at or below the element again with the renamed sheets' new names;
// whether any changed.
bool keptRenameSheetsOfFormulas(XMLTag* tag, const std::unordered_map<std::u16string, std::u16string>& renamed) {
    bool changed = false;
    if (keptLocalName(tag->NameView()) == u"f") {
        std::u16string text;
        if (const Ref<String> formula = tag->GetCText(true);
            formula && keptRenameSheetsOfFormula(formula->view(), renamed, &text)) {
            tag->SetCText(String::create(std::move(text)));
            changed = true;
        }
    }
    for (XMLTag* child : tag->m_pSubTags) changed = keptRenameSheetsOfFormulas(child, renamed) || changed;
    return changed;
}

void keptCollectFormulas(const XMLTag* tag, std::vector<std::u16string>* formulas) {
    if (keptLocalName(tag->NameView()) == u"f") {
        if (const Ref<String> text = tag->GetCText(true)) formulas->push_back(std::u16string(text->view()));
    }
    for (const XMLTag* child : tag->m_pSubTags) keptCollectFormulas(child, formulas);
}

// The first element of the local name at or below the element, depth first.
const XMLTag* keptFindElement(const XMLTag* tag, std::u16string_view local) {
    if (keptLocalName(tag->NameView()) == local) return tag;
    for (const XMLTag* child : tag->m_pSubTags)
        if (const XMLTag* found = keptFindElement(child, local)) return found;
    return nullptr;
}

// Whether the element or one below it is a chart reference ("c:chart r:id") to one of the ids.
bool keptRefersToChart(const XMLTag* tag, const std::unordered_set<std::u16string>& ids) {
    if (keptLocalName(tag->NameView()) == u"chart") {
        for (const XMLAttribute* attribute : tag->m_pAttributes) {
            const std::u16string_view name = attribute->NameView();
            if (keptPrefix(name).empty() || keptLocalName(name) != u"id" || keptIsNamespaceDeclaration(name)) continue;
            const Ref<String> id = attribute->GetUnquotedValue(true);
            if (id && ids.contains(std::u16string(id->view()))) return true;
        }
    }
    for (const XMLTag* child : tag->m_pSubTags)
        if (keptRefersToChart(child, ids)) return true;
    return false;
}

XLSXSpreadsheetModifier* keptModifierOf(Workbook* workbook) {
    return dynamic_cast<XLSXSpreadsheetModifier*>(workbook->GetSpreadsheetModifier());
}

}  // namespace

WorkbookPartCounts CountPartsNotHeld(XLSXDocument* package,
                                     const std::function<bool(std::u16string_view partName)>& counted) {
    WorkbookPartCounts counts;
    if (!package || !package->m_pZipFile) return counts;
    struct Kind {
        std::u16string_view contentType;
        uint32_t* count;
    };
    const Kind kinds[] = {
        {kKeptChartContentType, &counts.charts},
        {u"application/vnd.openxmlformats-officedocument.spreadsheetml.comments+xml", &counts.comments},
        {u"application/vnd.openxmlformats-officedocument.spreadsheetml.table+xml", &counts.tables},
        {u"application/vnd.openxmlformats-officedocument.spreadsheetml.pivotTable+xml", &counts.pivotTables},
    };
    const XMLTag* types = package->m_pContentTypes && package->m_pContentTypes->m_pXMLDocument
                              ? package->m_pContentTypes->m_pXMLDocument->GetRootTag()
                              : nullptr;
    for (uint32_t i = 0; types && i < types->GetSubTagCount(); ++i) {
        const XMLTag* type = types->GetSubTag(i);
        const Ref<String> contentType = type->GetUnquotedAttributeValue(String::literal(u"ContentType").get());
        const Ref<String> partName = type->GetUnquotedAttributeValue(String::literal(u"PartName").get());
        if (!contentType || !partName) continue;
        if (counted && !counted(keptPartName(partName.get()))) continue;
        for (const Kind& kind : kinds) {
            if (contentType->view() != kind.contentType) continue;
            if (kind.count != &counts.comments) {
                ++*kind.count;
                continue;
            }
            // A comments part holds each comment of its sheet.
            const Ref<XMLDocument> comments = package->GetXMLDocumentFromZippedFile(partName.get());
            const XMLTag* root = comments ? comments->GetRootTag() : nullptr;
            for (uint32_t j = 0; root && j < root->GetSubTagCount(); ++j) {
                const XMLTag* list = root->GetSubTag(j);
                if (keptLocalName(list->NameView()) == u"commentList") counts.comments += list->GetSubTagCount();
            }
        }
    }
    for (const auto& object : *package->m_pZipFile->m_pZippedFiles) {
        auto* entry = dynamic_cast<ZippedFile*>(object.get());
        if (!entry || !entry->GetFilePath()) continue;
        const std::u16string name = keptPartName(entry->GetFilePath());
        if (name.starts_with(u"/xl/media/") && (!counted || counted(name))) ++counts.pictures;
    }
    return counts;
}

KeptPackageParts KeptPackageParts::Collect(Workbook* workbook) {
    KeptPackageParts kept;
    XLSXSpreadsheetModifier* modifier = workbook ? keptModifierOf(workbook) : nullptr;
    XLSXDocument* source = modifier ? modifier->m_pXLSXDocument_.get() : nullptr;
    if (!source || !source->m_pZipFile || !source->GetXLSXWorkbook()) return kept;
    kept.m_source = source;
    XLSXWorkbook* parts = source->GetXLSXWorkbook();
    for (uint32_t i = 0; i < workbook->GetWorksheetCount(); ++i) {
        Worksheet* worksheet = workbook->FindWorksheetByIndex(i);
        if (!worksheet) continue;
        Ref<XLSXWorksheet> part;
        if (auto* lowLevel = dynamic_cast<LowLevelXLSXWorksheet*>(worksheet->GetLowLevelWorksheet())) {
            part = lowLevel->m_pXLSXWorksheet;
        } else {
            // A workbook saved before holds no link to the sheets of the package it was saved
            // as: the sheet of its name is its part.
            const Ref<String> name = worksheet->GetName();
            for (uint32_t j = 0; name && j < parts->GetWorksheetCount(); ++j) {
                auto* candidate = static_cast<XLSXWorksheet*>(parts->m_pWorksheets->objectAtIndex(j));
                const Ref<String> candidateName = candidate->GetName();
                if (candidateName && candidateName->isEqualToString(name.get())) part = candidate;
            }
        }
        kept.m_sheetParts.push_back(std::move(part));
        const Ref<String> name = worksheet->GetName();
        kept.m_sheetNames.push_back(name ? std::u16string(name->view()) : std::u16string());
    }
    return kept;
}

std::vector<std::pair<std::u16string, std::u16string>> KeptPackageParts::listedSheets() const {
    std::vector<std::pair<std::u16string, std::u16string>> listed;
    XLSXDocument* source = m_source.get();
    // The workbook part as it was read; a package this program made holds it in its tree only.
    const std::u16string workbookPart = keptPartName(source->DetermineWorkbookPartName());
    Ref<XMLDocument> book = source->GetXMLDocumentFromZippedFile(String::create(workbookPart).get());
    Ref<Relationships> relationships = keptRelationshipsOfPart(source, workbookPart);
    if (!book || !relationships) {
        book = source->GetXLSXWorkbook()->m_pWorkbookXML_;
        relationships = source->m_pWorkbookRelationships;
    }
    const XMLTag* root = book ? book->GetRootTag() : nullptr;
    if (!root || !relationships) return listed;
    const std::u16string folder = keptFolderOf(workbookPart);
    for (uint32_t i = 0; i < root->GetSubTagCount(); ++i) {
        const XMLTag* sheets = root->GetSubTag(i);
        if (keptLocalName(sheets->NameView()) != u"sheets") continue;
        for (uint32_t j = 0; j < sheets->GetSubTagCount(); ++j) {
            const XMLTag* sheet = sheets->GetSubTag(j);
            const Ref<String> name = sheet->GetUnquotedAttributeValue(String::literal(u"name").get());
            Ref<String> id;
            for (const XMLAttribute* attribute : sheet->m_pAttributes)
                if (!keptPrefix(attribute->NameView()).empty() && keptLocalName(attribute->NameView()) == u"id")
                    id = attribute->GetUnquotedValue(true);
            const Relationship* relationship = id ? relationships->FindRelationshipForID(id.get()) : nullptr;
            const std::u16string part = keptTargetOf(relationship, folder);
            if (name && !part.empty()) listed.emplace_back(std::u16string(name->view()), keptKey(part));
        }
    }
    return listed;
}

std::unordered_set<std::u16string> KeptPackageParts::removedSheetNames() const {
    std::unordered_set<std::u16string> removed;
    std::unordered_set<std::u16string> current;
    for (const Ref<XLSXWorksheet>& part : m_sheetParts)
        if (const Ref<MutableString> path = part ? part->GetPath() : nullptr)
            current.insert(keptKey(keptPartName(path.get())));
    for (const auto& [name, part] : listedSheets())
        if (!current.contains(part)) removed.insert(keptFolded(name));
    return removed;
}

std::unordered_map<std::u16string, std::u16string> KeptPackageParts::renamedSheets() const {
    std::unordered_map<std::u16string, std::u16string> renamed;
    const std::vector<std::pair<std::u16string, std::u16string>> listed = listedSheets();
    for (size_t i = 0; i < m_sheetParts.size() && i < m_sheetNames.size(); ++i) {
        const Ref<MutableString> path = m_sheetParts[i] ? m_sheetParts[i]->GetPath() : nullptr;
        if (!path) continue;
        const std::u16string part = keptKey(keptPartName(path.get()));
        for (const auto& [name, listedPart] : listed)
            if (listedPart == part && name != m_sheetNames[i]) renamed.emplace(keptFolded(name), m_sheetNames[i]);
    }
    return renamed;
}

WorkbookPartCounts KeptPackageParts::AddTo(XLSXDocument* target) const {
    XLSXDocument* source = m_source.get();
    XLSXWorkbook* targetBook = target ? target->GetXLSXWorkbook() : nullptr;
    m_droppedAnchors.clear();
    if (!source || !targetBook || !target->m_pZipFile) return {};
    // The styles part is written from the model; what only the file's held is added to it.
    if (source->m_pStyles && source->m_pStyles->m_pXMLDocument && target->m_pStyles &&
        target->m_pStyles->m_pXMLDocument)
        KeepFileStyles(source->m_pStyles->m_pXMLDocument->GetRootTag(),
                       target->m_pStyles->m_pXMLDocument->GetRootTag());
    const Ref<String> relationshipsNamespace = String::literal(kKeptRelationshipsNamespace.data());

    // The parts the save writes anew from the model: never copied, and never reached through.
    std::unordered_set<std::u16string> owned = {keptKey(u"/[Content_Types].xml"), keptKey(u"/_rels/.rels")};
    auto own = [&](std::u16string_view name) {
        owned.insert(keptKey(name));
        owned.insert(keptKey(keptRelationshipsPartOf(name)));
    };
    const std::u16string workbookPart = keptPartName(source->DetermineWorkbookPartName());
    own(workbookPart);
    for (const String* name : {source->DetermineStylesPartName(), source->DetermineSharedStringsPartName()})
        if (name) own(keptPartName(name));
    if (auto* types = source->GetXLSXContentTypes(); types && types->m_pCalcChain)
        own(keptPartName(types->m_pCalcChain->m_psPath.get()));
    const std::u16string workbookFolder = keptFolderOf(workbookPart);
    MutableArray* workbookRecords = keptRecordsOf(source->m_pWorkbookRelationships.get());
    for (uint32_t i = 0; workbookRecords && i < workbookRecords->count(); ++i) {
        auto* relationship = dynamic_cast<Relationship*>(workbookRecords->objectAtIndex(i));
        if (!relationship) continue;
        // Every sheet of the workbook part is rewritten (or, unread, left out) with the model.
        for (std::u16string_view kind : {u"sheet", u"/styles", u"/sharedStrings", u"/calcChain"})
            if (keptTypeEndsWith(relationship, kind)) own(keptTargetOf(relationship, workbookFolder));
    }
    for (uint32_t i = 0; i < source->GetXLSXWorkbook()->GetWorksheetCount(); ++i) {
        auto* part = static_cast<XLSXWorksheet*>(source->GetXLSXWorkbook()->m_pWorksheets->objectAtIndex(i));
        if (const Ref<MutableString> path = part->GetPath()) own(keptPartName(path.get()));
    }
    // The names the new package writes, which a kept part may not take.
    std::unordered_set<std::u16string> written = {keptKey(u"/[Content_Types].xml"), keptKey(u"/_rels/.rels")};
    const std::u16string targetWorkbookPart = keptPartName(target->DetermineWorkbookPartName());
    written.insert(keptKey(targetWorkbookPart));
    written.insert(keptKey(keptRelationshipsPartOf(targetWorkbookPart)));
    for (const String* name : {target->DetermineStylesPartName(), target->DetermineSharedStringsPartName()})
        if (name) written.insert(keptKey(keptPartName(name)));

    // The sheets the workbook part listed when it was read whose parts no sheet of the workbook
    // came from, and the pivot caches of their cells: those are left out with the pivot tables
    // drawn from them.
    const XMLTag* sourceTypes = source->m_pContentTypes && source->m_pContentTypes->m_pXMLDocument
                                    ? source->m_pContentTypes->m_pXMLDocument->GetRootTag()
                                    : nullptr;
    const std::unordered_set<std::u16string> removedSheets = removedSheetNames();
    std::unordered_set<std::u16string> droppedCaches;
    auto cacheOfRemovedSheet = [&](const std::u16string& name) {
        bool fromDefault = false;
        if (removedSheets.empty() || keptContentTypeOf(sourceTypes, name, &fromDefault) != kKeptPivotCacheContentType)
            return false;
        const Ref<XMLDocument> cache = source->GetXMLDocumentFromZippedFile(String::create(name).get());
        const XMLTag* sourceTag =
            cache && cache->GetRootTag() ? keptFindElement(cache->GetRootTag(), u"worksheetSource") : nullptr;
        const Ref<String> sheet =
            sourceTag ? sourceTag->GetUnquotedAttributeValue(String::literal(u"sheet").get()) : nullptr;
        return sheet && removedSheets.contains(keptFolded(sheet->view()));
    };
    // A pivot table whose cache is left out goes with it.
    auto tableOfDroppedCache = [&](const std::u16string& name) {
        if (droppedCaches.empty()) return false;
        const Ref<Relationships> relationships = keptRelationshipsOfPart(source, name);
        MutableArray* records = keptRecordsOf(relationships.get());
        for (uint32_t j = 0; records && j < records->count(); ++j)
            if (droppedCaches.contains(
                    keptKey(keptTargetOf(dynamic_cast<Relationship*>(records->objectAtIndex(j)), keptFolderOf(name)))))
                return true;
        return false;
    };

    // What the package, the workbook part and each sheet kept reach, part by part.
    std::unordered_set<std::u16string> kept;
    std::deque<std::u16string> pending;
    auto reach = [&](const std::u16string& name) {
        if (name.empty() || owned.contains(keptKey(name)) || droppedCaches.contains(keptKey(name))) return false;
        if (!source->m_pZipFile->FindZippedFile(String::create(name).get())) return false;
        if (kept.insert(keptKey(name)).second) pending.push_back(name);
        return true;
    };

    // The package's relationships: document properties, custom XML, a thumbnail.
    if (MutableArray* records = keptRecordsOf(source->m_pRelationships.get())) {
        for (uint32_t i = 0; i < records->count(); ++i) {
            auto* relationship = dynamic_cast<Relationship*>(records->objectAtIndex(i));
            if (!relationship || keptTypeEndsWith(relationship, u"/officeDocument")) continue;
            if (!reach(keptTargetOf(relationship, u"")) || !target->m_pRelationships) continue;
            target->m_pRelationships->GetOrCreateXMLDocument();
            // The new package's relationship to its workbook part is rId1, held in the tree only.
            target->m_pRelationships->AddRelationshipEx(relationship->m_psType.get(), relationship->m_psTarget.get(),
                                                        2);
        }
    }
    // The workbook part's: the theme, pivot caches, external links, custom XML, connections. They
    // take new ids, which the workbook elements copied below are given.
    std::unordered_map<std::u16string, Ref<String>> workbookIds;
    const std::u16string targetWorkbookFolder = keptFolderOf(targetWorkbookPart);
    for (uint32_t i = 0; workbookRecords && i < workbookRecords->count() && target->m_pWorkbookRelationships; ++i) {
        auto* relationship = dynamic_cast<Relationship*>(workbookRecords->objectAtIndex(i));
        if (!relationship || !relationship->m_psId) continue;
        const std::u16string name = keptTargetOf(relationship, workbookFolder);
        if (!name.empty() && cacheOfRemovedSheet(name)) {
            droppedCaches.insert(keptKey(name));
            continue;
        }
        if (!reach(name)) continue;
        target->m_pWorkbookRelationships->GetOrCreateXMLDocument();
        workbookIds[std::u16string(relationship->m_psId->view())] = target->m_pWorkbookRelationships->AddRelationship(
            relationship->m_psType.get(),
            keptTargetText(relationship, workbookFolder, targetWorkbookFolder, name).get());
    }
    XMLTag* sourceWorkbookRoot =
        source->GetXLSXWorkbook()->m_pWorkbookXML_ ? source->GetXLSXWorkbook()->m_pWorkbookXML_->GetRootTag() : nullptr;
    XMLTag* targetWorkbookRoot = targetBook->m_pWorkbookXML_ ? targetBook->m_pWorkbookXML_->GetRootTag() : nullptr;
    for (uint32_t i = 0; sourceWorkbookRoot && targetWorkbookRoot && i < sourceWorkbookRoot->GetSubTagCount(); ++i) {
        XMLTag* element = sourceWorkbookRoot->GetSubTag(i);
        if (!keptIsMainElement(sourceWorkbookRoot, element, u"pivotCaches") &&
            !keptIsMainElement(sourceWorkbookRoot, element, u"externalReferences"))
            continue;
        auto rename = [&](const String* id) -> Ref<String> {
            const auto found = id ? workbookIds.find(std::u16string(id->view())) : workbookIds.end();
            return found == workbookIds.end() ? nullptr : found->second;
        };
        // Each cache or link whose part was left out goes; the list goes when none is left.
        Ref<XMLTag> listed = element->copy();
        for (uint32_t j = listed->GetSubTagCount(); j-- > 0;) {
            XMLTag* item = listed->GetSubTag(j);
            bool mapped = true;
            keptRenameRelationshipIds(sourceWorkbookRoot, item, [&](const String* id) -> Ref<String> {
                mapped = mapped && rename(id);
                return Ref<String>(id ? id->copy() : nullptr);
            });
            if (!mapped) listed->DeleteSubTag(item);
        }
        if (listed->GetSubTagCount() == 0) continue;
        Ref<XMLTag> copy = keptCopyOfElement(sourceWorkbookRoot, listed.get(), targetWorkbookRoot, rename);
        if (copy) keptInsertInOrder(targetWorkbookRoot, std::move(copy), kWorkbookOrder);
    }

    // Each sheet's: its drawing, comments and their shapes, tables, pivot tables, under the ids
    // its elements name them by (the new sheet has no relationships of its own).
    const uint32_t sheetCount = std::min<uint32_t>(uint32_t(m_sheetParts.size()), targetBook->GetWorksheetCount());
    for (uint32_t i = 0; i < sheetCount; ++i) {
        XLSXWorksheet* sourceSheet = m_sheetParts[i].get();
        auto* targetSheet = static_cast<XLSXWorksheet*>(targetBook->m_pWorksheets->objectAtIndex(i));
        const Ref<MutableString> sourcePath = sourceSheet ? sourceSheet->GetPath() : nullptr;
        const Ref<MutableString> targetPath = targetSheet->GetPath();
        if (!sourcePath || !targetPath || !targetSheet->m_pXMLWorksheetDocument_) continue;
        const std::u16string sourceName = keptPartName(sourcePath.get());
        const std::u16string targetName = keptPartName(targetPath.get());
        written.insert(keptKey(targetName));
        // The elements come from the part's tree as read (its rows aside), else from the part.
        Ref<XMLDocument> sourceTree = sourceSheet->m_pXMLWorksheetDocument_;
        if (!sourceTree) sourceTree = source->GetXMLDocumentFromZippedFile(String::create(sourceName).get());
        XMLTag* sourceRoot = sourceTree ? sourceTree->GetRootTag() : nullptr;
        XMLTag* targetRoot = targetSheet->m_pXMLWorksheetDocument_->GetRootTag();
        // The model holds a conditional format's look nowhere: the sheet's formats go out as read,
        // their dxfId the same entries of the styles' dxfs, which KeepFileStyles copies whole.
        for (uint32_t j = 0; sourceRoot && j < sourceRoot->GetSubTagCount(); ++j) {
            const XMLTag* element = sourceRoot->GetSubTag(j);
            if (!keptIsMainElement(sourceRoot, element, kSheetConditionalFormatOrder[0])) continue;
            Ref<XMLTag> copy = keptCopyOfElement(sourceRoot, element, targetRoot, [](const String* id) -> Ref<String> {
                return Ref<String>(id ? id->copy() : nullptr);
            });
            if (copy) keptInsertInOrder(targetRoot, std::move(copy), kSheetConditionalFormatOrder);
        }
        Ref<Relationships> relationships = sourceSheet->m_pXLSXRelationships
                                               ? Ref<Relationships>(sourceSheet->m_pXLSXRelationships)
                                               : keptRelationshipsOfPart(source, sourceName);
        MutableArray* records = keptRecordsOf(relationships.get());
        if (!records || records->count() == 0) continue;
        auto sheetRelationships = make<XLSXRelationships>();
        sheetRelationships->GetOrCreateXMLDocument();
        std::unordered_set<std::u16string> keptIds;
        const std::u16string sourceFolder = keptFolderOf(sourceName);
        for (uint32_t j = 0; j < records->count(); ++j) {
            auto* relationship = dynamic_cast<Relationship*>(records->objectAtIndex(j));
            if (!relationship || !relationship->m_psId) continue;
            const std::u16string name = keptTargetOf(relationship, sourceFolder);
            if (tableOfDroppedCache(name) || !reach(name)) continue;
            sheetRelationships->AddRelationshipWithID(
                relationship->m_psId.get(), relationship->m_psType.get(),
                keptTargetText(relationship, sourceFolder, keptFolderOf(targetName), name).get(), nullptr);
            keptIds.insert(std::u16string(relationship->m_psId->view()));
        }
        if (keptIds.empty()) continue;
        for (uint32_t j = 0; sourceRoot && j < sourceRoot->GetSubTagCount(); ++j) {
            const XMLTag* element = sourceRoot->GetSubTag(j);
            bool referring = false;
            for (std::u16string_view local : kSheetReferringElements)
                referring = referring || (local != u"extLst" && keptIsMainElement(sourceRoot, element, local));
            if (!referring) continue;
            Ref<XMLTag> copy = keptCopyOfElement(sourceRoot, element, targetRoot, [&](const String* id) -> Ref<String> {
                return id && keptIds.contains(std::u16string(id->view())) ? Ref<String>(id->copy()) : nullptr;
            });
            if (copy) keptInsertInOrder(targetRoot, std::move(copy), kSheetReferringElements);
        }
        // The relationships part goes out with the parts copied from the source.
        const std::u16string relsName = keptRelationshipsPartOf(targetName);
        written.insert(keptKey(relsName));
        XMLDocument* tree = sheetRelationships->m_pXMLDocument.get();
        targetSheet->m_pXLSXRelationships = sheetRelationships;
        Ref<MutableArray> entries = MutableArray::create();
        if (target->DoAddZipFile(String::create(relsName.substr(1)).get(), tree, entries.get()))
            for (const auto& entry : *entries) target->m_pZipFile->m_pZippedFiles->addObject(entry);
    }

    // A chart of such a sheet's cells is left out with its anchor in its drawing.
    auto namesRemovedSheet = [&](const std::u16string& name) {
        bool fromDefault = false;
        if (removedSheets.empty() || keptContentTypeOf(sourceTypes, name, &fromDefault) != kKeptChartContentType)
            return false;
        const Ref<XMLDocument> chart = source->GetXMLDocumentFromZippedFile(String::create(name).get());
        std::vector<std::u16string> formulas;
        if (chart && chart->GetRootTag()) keptCollectFormulas(chart->GetRootTag(), &formulas);
        for (const std::u16string& formula : formulas)
            for (const std::u16string& sheet : keptSheetNamesOfFormula(formula))
                if (removedSheets.contains(sheet)) return true;
        return false;
    };
    // Whatever a kept part relates to is kept with it, its relationships part too.
    std::unordered_set<std::u16string> keptRelationshipParts;
    std::unordered_map<std::u16string, std::unordered_set<std::u16string>> droppedCharts;  // by drawing
    while (!pending.empty()) {
        const std::u16string name = pending.front();
        pending.pop_front();
        const Ref<Relationships> relationships = keptRelationshipsOfPart(source, name);
        if (!relationships) continue;
        keptRelationshipParts.insert(keptKey(keptRelationshipsPartOf(name)));
        MutableArray* records = keptRecordsOf(relationships.get());
        for (uint32_t j = 0; records && j < records->count(); ++j) {
            auto* relationship = dynamic_cast<Relationship*>(records->objectAtIndex(j));
            const std::u16string target = keptTargetOf(relationship, keptFolderOf(name));
            if (!target.empty() && !kept.contains(keptKey(target)) && namesRemovedSheet(target)) {
                droppedCharts[name].insert(std::u16string(relationship->m_psId ? relationship->m_psId->view() : u""));
                continue;
            }
            reach(target);
        }
    }
    // A drawing that held such a chart is written again without its anchors and relationships.
    std::unordered_set<std::u16string> rewritten;
    for (const auto& [drawing, ids] : droppedCharts) {
        const Ref<XMLDocument> tree = source->GetXMLDocumentFromZippedFile(String::create(drawing).get());
        const Ref<Relationships> relationships = keptRelationshipsOfPart(source, drawing);
        XMLTag* root = tree ? tree->GetRootTag() : nullptr;
        if (!root || !relationships || !relationships->m_pXMLDocument) continue;
        std::vector<uint32_t> left;
        for (uint32_t i = root->GetSubTagCount(); i-- > 0;)
            if (keptRefersToChart(root->GetSubTag(i), ids)) {
                root->DeleteSubTag(root->GetSubTag(i));
                left.insert(left.begin(), i);
            }
        for (const std::u16string& id : ids) relationships->DeleteRelationship(String::create(id).get());
        const std::u16string relsName = keptRelationshipsPartOf(drawing);
        Ref<MutableArray> entries = MutableArray::create();
        if (!target->DoAddZipFile(String::create(drawing.substr(1)).get(), tree.get(), entries.get()) ||
            !target->DoAddZipFile(String::create(relsName.substr(1)).get(), relationships->m_pXMLDocument.get(),
                                  entries.get()))
            continue;
        for (const auto& entry : *entries) target->m_pZipFile->m_pZippedFiles->addObject(entry);
        if (!left.empty()) m_droppedAnchors[keptKey(drawing)] = std::move(left);
        rewritten.insert(keptKey(drawing));
        rewritten.insert(keptKey(relsName));
    }

    // A chart names its cells by their sheet's name: a sheet renamed since gets its new name in
    // every formula of the chart, which is written again.
    const std::unordered_map<std::u16string, std::u16string> renamed = renamedSheets();
    if (!renamed.empty()) {
        for (const auto& object : *source->m_pZipFile->m_pZippedFiles) {
            auto* entry = dynamic_cast<ZippedFile*>(object.get());
            if (!entry || !entry->GetFilePath()) continue;
            const std::u16string name = keptPartName(entry->GetFilePath());
            bool fromDefault = false;
            if (!kept.contains(keptKey(name)) || rewritten.contains(keptKey(name)) ||
                keptContentTypeOf(sourceTypes, name, &fromDefault) != kKeptChartContentType)
                continue;
            const Ref<XMLDocument> chart = source->GetXMLDocumentFromZippedFile(String::create(name).get());
            XMLTag* root = chart ? chart->GetRootTag() : nullptr;
            if (!root || !keptRenameSheetsOfFormulas(root, renamed)) continue;
            Ref<MutableArray> entries = MutableArray::create();
            if (!target->DoAddZipFile(String::create(name.substr(1)).get(), chart.get(), entries.get())) continue;
            for (const auto& added : *entries) target->m_pZipFile->m_pZippedFiles->addObject(added);
            rewritten.insert(keptKey(name));
        }
    }

    // The parts themselves, in the source's order, with their content types.
    std::unordered_set<std::u16string> copied;
    for (const auto& object : *source->m_pZipFile->m_pZippedFiles) {
        auto* entry = dynamic_cast<ZippedFile*>(object.get());
        if (!entry || !entry->GetFilePath()) continue;
        const std::u16string name = keptPartName(entry->GetFilePath());
        const std::u16string key = keptKey(name);
        const bool part = kept.contains(key);
        if (!part && !keptRelationshipParts.contains(key)) continue;
        // A part whose name the new package gives one of its own is left out.
        if (written.contains(key) || !copied.insert(key).second) continue;
        if (!rewritten.contains(key)) target->m_pZipFile->m_pZippedFiles->addObject(entry);
        if (!part) continue;
        bool fromDefault = false;
        const std::u16string contentType = keptContentTypeOf(sourceTypes, name, &fromDefault);
        keptAddContentType(target->m_pContentTypes.get(), name, contentType, fromDefault);
    }
    return CountPartsNotHeld(source, [&](std::u16string_view name) { return !copied.contains(keptKey(name)); });
}

}  // namespace tsr::XLSXReaderWriter
