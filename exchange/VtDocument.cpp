/*
 * Passes a document to another application and takes it back through URLs of the form
 * "<scheme>://vtdocument/vN/...". A received URL enters at initWithURL, which picks the class by
 * the path's version, fills the common fields from the query and leaves the content to
 * retrieveData. An outgoing document starts in initWithPath or initWithData; openInApp then gets
 * its URL text, checks that a target exists and gives the URL to the dispatcher. The release flag
 * and the pasteboard name are shared by these paths, and together they decide whether the
 * destructor removes a pasteboard.
 */
#include "exchange/VtDocument.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "Classes/BuildConfiguration.h"
#include "exchange/TargetCheck.h"
#include "exchange/URLDocument.h"
#include "exchange/URLQuery.h"
#include "exchange/VtDocumentVersion1.h"
#include "exchange/VtDocumentVersion2.h"
#include "exchange/VtDocumentVersion3.h"
#include "platform/foundation/Log.h"
#include "platform/services/NamedPasteboard.h"
#include "platform/services/URLDispatcher.h"

namespace tsr {

namespace {

constexpr std::u16string_view kVtHost = u"vtdocument";

// The list is built on first use, so it can be set or read during static initialisation too.
std::vector<std::string>& applicationURLSchemesSlot() {
    static std::vector<std::string> schemes;
    return schemes;
}

// The attributes must not be null. An absent key gives null, which callers store as "not given".
Ref<String> vtAttribute(const Dictionary* attributes, const char16_t* key) {
    Ref<String> name = String::literal(key);
    return Ref<String>(cast<String>(attributes->objectForKey(name.get())));
}

// The "/vN/" the path begins with (1 to 3), else 0.
int vtVersionOfPath(const URL* url) {
    Ref<String> path = url ? url->path() : nullptr;
    if (!path) return 0;
    for (int version = 1; version <= 3; ++version) {
        // The closing slash is part of the prefix, so "/v10/" is not taken for version 1. For
        // version 2 the array spells "/v2/".
        const char16_t prefix[] = {u'/', u'v', char16_t(u'0' + version), u'/', 0};
        if (path->hasPrefix(prefix)) return version;
    }
    return 0;
}

// Dereferences the URL unchecked; callers rule out null first.
bool vtHostMatches(const URL* url) {
    Ref<String> host = url->host();
    return host && host->view() == kVtHost;
}

}  // namespace

void VtLog(const char* operation, const char* message) { Log("%s %s", operation, message); }

// Shares URLDocument's setting, so setSystemVersion there also changes which version initWithData
// starts.
bool VtIsOS7OrLater() { return URLDocument::isIOS7OrLater(); }

// Needs both the flag and a name to act. Code that sets the flag for a while, or gives up on a
// half-read document, has to clear it before the object goes, or a pasteboard still in use would
// be removed.
VtDocument::~VtDocument() {
    // The initiator's pasteboard of a released edit is of no use to anyone any more.
    if (m_bReleaseEdit && m_psPasteboardName)
        if (PasteboardStore* store = PasteboardStore::shared())
            store->removePasteboardWithName(m_psPasteboardName->toUTF8());
}

// Only the number is computed, 101 reading as "1.01"; the rest of the text is fixed.
Ref<String> VtDocument::version() {
    char text[128];
    std::snprintf(text, sizeof(text), "Dev%.2f 12/08/13 (Beta, General Pasteboard)(%s)Sep 30 2013 13:02:58",
                  versionId() / 100.0, "Debug");
    return String::fromUTF8(text);
}

Ref<String> VtDocument::OfficeURLAppScheme() { return EditAndReturnURLScheme(); }

// Compares exactly, so a scheme in different letter case does not match.
bool VtDocument::isLoopwayScheme(const String* scheme) {
    if (!scheme) return false;
    return scheme->u16() == EditAndReturnURLScheme()->u16();
}

bool VtDocument::IsNonSecureFileTransferURL(const URL* url) {
    if (!url) return false;
    // URL keeps its scheme in lower case; the scheme test is exact, so it is read from the text.
    const std::string_view text = url->absoluteText();
    const std::string scheme = EditAndReturnURLScheme()->toUTF8();
    // The size test keeps the index of the next character in range, and the ":" must follow at
    // once, so a longer scheme that merely begins with this one is refused.
    if (text.size() <= scheme.size() || text.substr(0, scheme.size()) != scheme || text[scheme.size()] != ':')
        return false;
    return vtHostMatches(url) && vtVersionOfPath(url) != 0;
}

// Reads the list given to setApplicationURLSchemes, where the first entry counts as the
// application's own; null until one is set.
Ref<String> VtDocument::getURLSchemeFromPlist() {
    const std::vector<std::string>& schemes = applicationURLSchemesSlot();
    return schemes.empty() ? nullptr : String::fromUTF8(schemes.front());
}

void VtDocument::setApplicationURLSchemes(std::vector<std::string> schemes) {
    applicationURLSchemesSlot() = std::move(schemes);
}

// Goes by the text after the last dot, with ASCII capitals lowered: "report.final.DOCX" is looked
// up as "docx". No dot, nothing after the dot or an unknown extension all give "public.data"; only
// a null name gives null.
Ref<String> VtDocument::getFileUTIFromExtension(const String* fileName) {
    // clang-format off
    static constexpr std::pair<std::u16string_view, std::u16string_view> kTypes[] = {
        {u"docx", u"org.openxmlformats.wordprocessingml.document"},
        {u"doc",  u"com.microsoft.word.doc"},
        {u"xlsx", u"org.openxmlformats.spreadsheetml.sheet"},
        {u"xls",  u"com.microsoft.excel.xls"},
        {u"pptx", u"org.openxmlformats.presentationml.presentation"},
        {u"ppt",  u"com.microsoft.powerpoint.ppt"},
        {u"pdf",  u"com.adobe.pdf"},
        {u"txt",  u"public.plain-text"},
        {u"csv",  u"public.comma-separated-values-text"},
    };
    // clang-format on
    if (!fileName) return nullptr;
    const std::u16string_view name = fileName->view();
    const size_t dot = name.rfind(u'.');
    if (dot == std::u16string_view::npos) return String::literal(u"public.data");
    std::u16string extension(name.substr(dot + 1));
    for (char16_t& c : extension)
        if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
    for (const auto& [known, type] : kTypes)
        if (extension == known) return String::create(type);
    return String::literal(u"public.data");
}

// Null when the URL is too long, has no known version or the wrong host, or when its content
// cannot be retrieved. The common fields are set before retrieveData runs, so a version class can
// rely on them there.
Ref<VtDocument> VtDocument::initWithURL(const URL* url, const String* sourceApplication) {
    // The length is tested before the path or query is looked at, so an oversized URL costs no
    // decoding.
    if (!url || url->absoluteText().size() > URLDispatcher::kMaximumURLBytes) return nullptr;
    Ref<VtDocument> document;
    switch (vtVersionOfPath(url)) {
        case 1:
            document = make<VtDocumentVersion1>();
            VtLog("initWithURL", "Loopway: Version 1 received");
            break;
        case 2:
            document = make<VtDocumentVersion2>();
            VtLog("initWithURL", "Loopway: Version 2 received");
            break;
        case 3:
            document = make<VtDocumentVersion3>();
            VtLog("initWithURL", "Loopway: Version 3 received");
            break;
        default: return nullptr;
    }
    // Comes after the version was logged, so a "received" line in the log does not mean that the
    // URL was accepted.
    if (!vtHostMatches(url)) return nullptr;
    // Only the values read here are decoded: a version 2 document's bytes are read once, by its own
    // receipt.
    Ref<MutableDictionary> attributes =
        queryAttributes(url, {u"name", u"callbackScheme", u"uti", u"refid", u"release"});
    document->m_psFileDisplayName = vtAttribute(attributes.get(), u"name");
    document->m_psCallersURLScheme = vtAttribute(attributes.get(), u"callbackScheme");
    document->m_psFileUTI = vtAttribute(attributes.get(), u"uti");
    document->m_psCallersRefId = vtAttribute(attributes.get(), u"refid");
    document->m_psSourceApplication = sourceApplication ? sourceApplication->copy() : nullptr;
    Ref<String> release = vtAttribute(attributes.get(), u"release");
    // Only the exact text "1" releases; "true" or an absent value leaves the edit open.
    document->m_bReleaseEdit = release && release->view() == u"1";
    // Both start out cleared, so whatever they hold after retrieveData comes from this receipt.
    document->m_psPasteboardName = nullptr;
    document->m_bUseGeneralPasteboard = false;
    if (!document->retrieveData(url)) {
        // Nothing was received, so the destructor must not remove a pasteboard on its behalf.
        document->m_bReleaseEdit = false;
        document->m_psPasteboardName = nullptr;
        return nullptr;
    }
    return document;
}

// Without a scheme of its own or a registered one, the result is a plain VtDocument with none of
// these values set, not null, so a null check does not reveal that case.
Ref<VtDocument> VtDocument::initWithData(MutableData* data, const String* uti, const String* displayName,
                                         const String* ourURLScheme) {
    Ref<String> scheme = ourURLScheme ? ourURLScheme->copy() : getURLSchemeFromPlist();
    if (!scheme) return make<VtDocument>();
    Ref<VtDocument> document;
    // Version 3 is started from system 7 on and version 1 before it; version 2 is accepted by
    // initWithURL but not started here.
    if (VtIsOS7OrLater()) {
        document = make<VtDocumentVersion3>();
        VtLog("initWithData", "Loopway: Version 3 initiated");
    } else {
        document = make<VtDocumentVersion1>();
        VtLog("initWithData", "Loopway: Version 1 initiated");
    }
    // Holds the display name, not a location on disk, even when the document came from
    // initWithPath.
    document->m_psFilePath = displayName ? displayName->copy() : nullptr;
    document->m_psFileDisplayName = document->m_psFilePath;
    // The caller's data object itself is kept, unlike the texts, which are copied.
    document->m_pFileData = data;
    document->m_psFileUTI = uti ? uti->copy() : nullptr;
    document->m_psCallersURLScheme = scheme;
    return document;
}

Ref<VtDocument> VtDocument::initWithPath(const String* path, const String* ourURLScheme) {
    if (!path) return nullptr;
    const std::string file = path->toUTF8();
    std::error_code error;
    // The error code form reports a missing file without throwing, and the limit is checked before
    // any content is loaded.
    const uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > kMaximumDocumentBytes) return nullptr;
    Ref<Data> bytes = Data::createWithContentsOfFile(file.c_str());
    if (!bytes) return nullptr;
    const std::u16string_view text = path->view();
    const size_t slash = text.rfind(u'/');
    // "/docs/a.pdf" gives "a.pdf", and from that the type "com.adobe.pdf". Passing on just the
    // last component also keeps a dot in a folder name from being read as an extension.
    Ref<String> name = String::create(slash == std::u16string_view::npos ? text : text.substr(slash + 1));
    return initWithData(MutableData::create(bytes->vector()).get(), getFileUTIFromExtension(name.get()).get(),
                        name.get(), ourURLScheme);
}

// Null has two meanings, told apart by editReleased: true says the other side ended the edit
// without content, false that the URL could not be read. Both outputs are optional and are reset
// first, so they hold no old values after a failure.
Ref<MutableData> VtDocument::getResponse(const URL* url, Ref<String>* refId, bool* editReleased) {
    if (refId) *refId = nullptr;
    if (editReleased) *editReleased = false;
    Ref<VtDocument> document = initWithURL(url, String::literal(u"").get());
    if (!document) return nullptr;
    if (refId) *refId = document->m_psCallersRefId;
    if (editReleased) *editReleased = document->m_bReleaseEdit;
    // The local document is destroyed on return, which for a released edit also removes its named
    // pasteboard.
    return document->m_bReleaseEdit ? nullptr : document->m_pFileData;
}

Ref<String> VtDocument::urlEncode(const String* text) { return NSURL::urlEncode(text); }

Ref<String> VtDocument::urlDecode(const String* text) { return NSURL::urlDecode(text); }

// Differs from NSURL::queryStringForAttributes in two ways: keys are written unescaped, so they
// must be plain words such as those of makeURLDictionary, and an empty table gives an empty text
// where the other gives null.
Ref<String> VtDocument::makeURLQuery(const Dictionary* table) {
    if (!table || table->count() == 0) return String::literal(u"");
    std::u16string query;
    for (const auto& [key, value] : table->entries()) {
        Ref<String> keyText = NSURL::attributeTextForm(key.get());
        Ref<String> encoded = urlEncode(NSURL::attributeTextForm(value.get()).get());
        if (!keyText || !encoded) continue;
        // The text is still empty until a pair is written, so the first one kept gets "?" even
        // after skipped pairs.
        query += query.empty() ? u'?' : u'&';
        query += keyText->view();
        query += u'=';
        query += encoded->view();
    }
    return String::create(std::move(query));
}

Ref<MutableDictionary> VtDocument::getURLAttributes(const URL* url) { return queryAttributes(url, {}); }

// An empty key list selects everything. A value that does not decode is left out, and a later
// value under the same key replaces the earlier one.
Ref<MutableDictionary> VtDocument::queryAttributes(const URL* url, std::initializer_list<std::u16string_view> keys) {
    Ref<MutableDictionary> attributes = MutableDictionary::create();
    forEachQueryPiece(url, [&](const String* key, std::string_view rawValue) {
        // The filter runs before the value is decoded, so a large value nobody asked for is never
        // converted.
        if (keys.size() && std::find(keys.begin(), keys.end(), key->view()) == keys.end()) return;
        if (Ref<String> value = urlDecode(String::fromUTF8(rawValue).get()))
            attributes->setObjectForKey(value, Ref<String>(const_cast<String*>(key)));
    });
    return attributes;
}

// Calls back with the decoded key and the value still escaped. The value is a view into the URL's
// own text, so it must not be kept longer than the URL.
void VtDocument::forEachQueryPiece(const URL* url, const std::function<void(const String*, std::string_view)>& each) {
    std::optional<std::string_view> query = url ? url->rawQuery() : std::nullopt;
    if (!query) return;
    size_t at = 0;
    // For "a=1&b=2", of size 7, the pieces start at 0 and 4; then the position becomes 8 and the
    // loop ends. A position equal to the size yields one empty piece, which is skipped.
    while (at <= query->size()) {
        size_t end = query->find('&', at);
        if (end == std::string_view::npos) end = query->size();
        const std::string_view piece = query->substr(at, end - at);
        at = end + 1;
        const size_t equals = piece.find('=');
        // Exactly one "=" is accepted, stricter than NSURL::extractQueryAttributes: "data=QQ==" is
        // passed over, so padding has to arrive as "%3D".
        if (equals == std::string_view::npos || piece.find('=', equals + 1) != std::string_view::npos) continue;
        if (Ref<String> key = urlDecode(String::fromUTF8(piece.substr(0, equals)).get()))
            each(key.get(), piece.substr(equals + 1));
    }
}

Object* VtDocument::getFileProperty(const String* key) const {
    return m_dictProperties && key ? m_dictProperties->objectForKey(key) : nullptr;
}

Ref<String> VtDocument::formURLString(const String* scheme, std::u16string_view path, const String* segment,
                                      const Dictionary* table, const char* versionMessage) {
    VtLog("makeURLString", versionMessage);
    if (!scheme) return nullptr;
    std::u16string text(scheme->view());
    text += u"://";
    text += kVtHost;
    text += path;
    if (segment) text += segment->view();
    // Can be dereferenced directly because makeURLQuery returns an empty text, not null, when
    // there is no table.
    text += makeURLQuery(table)->view();
    return String::create(std::move(text));
}

// Accepts null and empty text as a plain false, so callers can pass on the result of a failed URL
// build without testing it.
bool VtDocument::openURLText(const String* text) {
    if (!text || text->empty()) return false;
    Ref<URL> url = URL::URLWithString(text);
    URLDispatcher* dispatcher = URLDispatcher::shared();
    if (!url || !dispatcher) {
        Log("VtDocument: cannot open %s", url ? "the URL: no dispatcher" : "a malformed URL");
        return false;
    }
    return dispatcher->openURL(url.get());
}

// Raises the release flag just while the URL is built and opened, as makeURLDictionary takes
// "release" from it. It is lowered again whatever the outcome; left up, it would have the
// destructor remove the named pasteboard.
bool VtDocument::cancelSaveBack() {
    m_bReleaseEdit = true;
    Ref<String> text = makeURLString(m_psCallersURLScheme.get(), m_psPasteboardName.get(), nullptr, nullptr);
    const bool opened = openURLText(text.get());
    m_bReleaseEdit = false;
    return opened;
}

bool VtDocument::edit(const Object* refId) {
    VtLog("edit", "TESTING GENERAL PASTEBOARD!");
    return openInApp(OfficeURLAppScheme().get(), refId);
}

// The reference may be a text, a dictionary or null; another type is refused before any state
// changes.
bool VtDocument::openInApp(const String* scheme, const Object* refId) {
    const String* textId = cast<const String>(refId);
    if (refId && !textId && !cast<const Dictionary>(refId)) return false;
    // Set before the URL text is built, since makeURLDictionary reads it for "refid". A dictionary
    // leaves it null and reaches openInAppURLString as the argument instead.
    m_psCallersRefId = textId ? textId->copy() : nullptr;
    Ref<String> text = openInAppURLString(scheme, refId);
    Ref<URL> url = text ? URL::URLWithString(text.get()) : nullptr;
    if (!TargetCheck::sharedManager()->checkForTarget(url.get())) return false;
    return openURLText(text.get());
}

bool VtDocument::checkForTargetApp() {
    // The bare scheme with ":" is enough to ask for a target; no document data goes into this URL.
    Ref<URL> url = URL::URLWithString(OfficeURLAppScheme()->toUTF8() + ":");
    return TargetCheck::sharedManager()->checkForTarget(url.get());
}

// Writes the same five keys that initWithURL reads back, so a renamed key must change in both
// places. "release" is always present, the others only when they have a value.
Ref<MutableDictionary> VtDocument::makeURLDictionary() const {
    Ref<MutableDictionary> table = MutableDictionary::create();
    if (m_psFileDisplayName) table->setObjectForKey(m_psFileDisplayName, String::literal(u"name"));
    if (m_psCallersURLScheme) table->setObjectForKey(m_psCallersURLScheme, String::literal(u"callbackScheme"));
    if (m_psFileUTI) table->setObjectForKey(m_psFileUTI, String::literal(u"uti"));
    table->setObjectForKey(String::literal(m_bReleaseEdit ? u"1" : u"0"), String::literal(u"release"));
    if (m_psCallersRefId) table->setObjectForKey(m_psCallersRefId, String::literal(u"refid"));
    return table;
}

Ref<String> VtDocument::description() const {
    std::string text = "VtDocument(";
    // A missing name shows as "-" and missing data as 0 bytes, so a document with nothing set can
    // be described too.
    text += m_psFileDisplayName ? m_psFileDisplayName->toUTF8() : "-";
    text += ", " + std::to_string(m_pFileData ? m_pFileData->length() : 0) + " bytes";
    text += m_bReleaseEdit ? ", released)" : ")";
    return String::fromUTF8(text);
}

}  // namespace tsr
