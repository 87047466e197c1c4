/*
 * Turns an office file, a storage service's copy or a block of typed data into an open document
 * held in m_workbook, and answers questions about the item's type, sort order and load failures.
 * The load method picks the route: a service or sandbox wrapper finishes later, while data or a
 * local file is read at once by the reader for its type. Both direct reads leave either m_workbook
 * set or m_loadFailure filled, and loadFailureText turns the latter into a sentence. Type
 * questions first map an extension or data identifier to a code, then look that code up in one
 * table. A password has to be in place before a load, since unLoad drops it together with the
 * document.
 */
#include "Classes/ZozuraVerazEzazed.h"

#include <algorithm>

#include "Classes/BuildConfiguration.h"
#include "Classes/OfficeFileManager.h"
#include "Classes/OfficeSandboxDocument.h"
#include "Classes/SaveBackInfo.h"
#include "Classes/UI/Analytics.h"
#include "CloudSDK/Services/StorageService.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/PlainTextFiles.h"
#include "engine/formats/InputProbe.h"
#include "engine/formats/doc/DOCReaderWriter.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/formats/ppt/PPTHelper_Read.h"
#include "engine/formats/ppt/PPTReaderWriter.h"
#include "engine/formats/pptx/PPTXReaderWriter_Presentation.h"
#include "engine/formats/xls/XLSReaderWriter_Read.h"
#include "engine/formats/xlsx/XLSXReaderWriter_EntryPoints.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/PresentationUIInfo.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentUIInfo.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookUIInfo.h"
#include "platform/store/PlatformTypeIdentifiers.h"

namespace tsr {

namespace {

// One file type's fixed facts. The fileType column is for the reader of the table only: lookups go
// by position and do not compare it.
struct ItemFileTypeRow {
    int32_t fileType;
    int32_t documentType;
    const char16_t* extensionWritten;  // null: none
    // Empty when there is none, never null, because mimeTypeFromFileType hands it to
    // String::literal unchecked.
    const char16_t* mimeType;
    bool readerMayAskPassword;  // the format carries encryption and its reader reports it
};

// clang-format off
// Indexed by file type 0 to 11.
const ItemFileTypeRow kItemFileTypes[] = {
    {FileTypeXLS,  DocumentTypeSpreadsheet,    u"xls",  u"application/vnd.ms-excel", true},
    {FileTypeXML,  DocumentTypeSpreadsheet,    nullptr, u"", false},
    {FileTypeCSV,  DocumentTypeSpreadsheet,    nullptr, u"", false},
    {3,            DocumentTypeUnknown,        nullptr, u"", false},
    {FileTypeDOC,  DocumentTypeWordProcessing, u"doc",  u"application/msword", true},
    {FileTypeTXT,  DocumentTypeWordProcessing, u"txt",  u"text/plain", false},
    {FileTypePPT,  DocumentTypePresentation,   u"ppt",  u"application/vnd.ms-powerpoint", true},
    {FileTypePDF,  DocumentTypeUnknown,        nullptr, u"application/pdf", false},
    {FileTypeONE,  DocumentTypeNotebook,       nullptr, u"", false},
    {FileTypeDOCX, DocumentTypeWordProcessing, u"docx", u"application/vnd.openxmlformats-officedocument.wordprocessingml.document", true},
    {FileTypePPTX, DocumentTypePresentation,   u"pptx", u"application/vnd.openxmlformats-officedocument.presentationml.presentation", true},
    {FileTypeXLSX, DocumentTypeSpreadsheet,    u"xlsx", u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", true},
};

// The order the extensions are tried in.
const std::pair<const char16_t*, int32_t> kItemExtensionOrder[] = {
    {u"XLS", FileTypeXLS}, {u"XLSX", FileTypeXLSX}, {u"XML", FileTypeXML}, {u"CSV", FileTypeCSV},
    {u"DOC", FileTypeDOC}, {u"DOCX", FileTypeDOCX}, {u"ONE", FileTypeONE}, {u"PPT", FileTypePPT},
    {u"PPTX", FileTypePPTX}, {u"PDF", FileTypePDF},
};

// Matched without regard to case by fileTypeFromDataType. An identifier added here also needs a
// branch in loadWorkbookFromData, or the item has a type but its data is not read. Two spreadsheet
// identifiers lead to the same XLSX code.
const std::pair<const char16_t*, int32_t> kItemDataTypeOrder[] = {
    {u"org.openxmlformats.wordprocessingml.document", FileTypeDOCX},
    {u"com.microsoft.word.doc", FileTypeDOC},
    {u"org.openxmlformats.presentationml.presentation", FileTypePPTX},
    {u"com.microsoft.powerpoint.ppt", FileTypePPT},
    {u"com.microsoft.excel.xls", FileTypeXLS},
    {u"org.openxmlformats.spreadsheetml.spreadsheet", FileTypeXLSX},
    {u"org.openxmlformats.spreadsheetml.sheet", FileTypeXLSX},
    {u"com.adobe.pdf", FileTypePDF},
    {u"public.plain-text", FileTypeTXT},
};
// clang-format on

const ItemFileTypeRow* itemFileTypeRow(int32_t fileType) {
    // FileTypeXLSX is the last index of the table, so this bound and the rows change together. The
    // row for 3 is a filler that keeps DOC and the later types at their own index. Callers take
    // null as "no such type" and supply their own default.
    if (fileType < 0 || fileType > FileTypeXLSX) return nullptr;
    return &kItemFileTypes[fileType];
}

// The text after the last dot of the path's last component; empty when there is none.
Ref<String> itemPathExtension(const String* path) {
    // A null path counts as a path without an extension, so callers get a string in every case.
    if (!path) return String::create(std::u16string_view());
    const std::u16string& text = path->u16();
    const size_t slash = text.rfind(u'/');
    const size_t start = slash == std::u16string::npos ? 0 : slash + 1;
    const size_t dot = text.rfind(u'.');
    // A dot in a folder name does not count: in "/a.b/file" the last dot is at 2 and the name
    // starts at 5, so the answer is empty. "/docs/report.DOCX" gives "DOCX" with its case kept,
    // and ".xls" gives "xls", as its dot sits right at the start.
    if (dot == std::u16string::npos || dot < start) return String::create(std::u16string_view());
    return String::create(std::u16string_view(text).substr(dot + 1));
}

// Tells whether a reader's error code should lead to a password question. With mapUnsupported set,
// "encryption unsupported" counts as well, but only while encrypted files are switched off. Reads
// from a file pass true, reads from data pass false.
bool itemPasswordCase(int32_t code, bool mapUnsupported) {
    if (code == ZozuraVerazEzazed::kErrorPasswordNeeded || code == ZozuraVerazEzazed::kErrorWrongPassword) return true;
    return mapUnsupported && code == ZozuraVerazEzazed::kErrorEncryptionUnsupported && !EncryptedFilesSupported();
}

}  // namespace

ZozuraVerazEzazed::~ZozuraVerazEzazed() {
    // Has to come first: unLoad still uses the service, the filename and the sandbox wrapper,
    // which are released below.
    unLoad();
    m_cookie = nullptr;
    m_serviceFolder = nullptr;
    m_workbook = nullptr;
    m_service = nullptr;
    m_name = nullptr;
    m_filename = nullptr;
    m_password = nullptr;
    m_dataType = nullptr;
    m_dataRef = nullptr;
    m_modifiedTime = nullptr;
    m_sandboxDocument = nullptr;
    m_saveBack = nullptr;
}

void ZozuraVerazEzazed::setService(Ref<StorageService> service) { m_service = std::move(service); }
void ZozuraVerazEzazed::setCookie(Ref<CloudBaseItem> cookie) { m_cookie = std::move(cookie); }
void ZozuraVerazEzazed::setSandboxDocument(Ref<OfficeSandboxDocument> sandboxDocument) {
    m_sandboxDocument = std::move(sandboxDocument);
}
void ZozuraVerazEzazed::setSaveBack(Ref<SaveBackInfo> saveBack) { m_saveBack = std::move(saveBack); }

// Worked out anew on each call, so it follows m_filename when a service or setSandboxFilename
// changes it. The filename wins over the data type; an item with neither is unknown.
int32_t ZozuraVerazEzazed::fileType() const {
    if (m_filename) return fileTypeFromFilename(m_filename.get());
    if (m_dataRef) return fileTypeFromDataType(m_dataType.get());
    return FileTypeUnknown;
}

int32_t ZozuraVerazEzazed::documentType() const { return documentTypeFromFileType(fileType()); }

// False for unknown codes as well as for formats whose row says no.
bool ZozuraVerazEzazed::fileTypeMayAskPassword(int32_t fileType) {
    const ItemFileTypeRow* row = itemFileTypeRow(fileType);
    return row && row->readerMayAskPassword;
}

int32_t ZozuraVerazEzazed::documentTypeFromFileType(int32_t fileType) {
    const ItemFileTypeRow* row = itemFileTypeRow(fileType);
    return row ? row->documentType : DocumentTypeUnknown;
}

// The extension table is tried before the platform's type system because CSV and XML are text
// types too: "data.csv" must come back as CSV, not TXT. TXT has no entry in the table, so
// "notes.txt" gets its code from the conformance test at the end.
int32_t ZozuraVerazEzazed::fileTypeFromFilename(const String* path) {
    const Ref<String> extension = itemPathExtension(path);
    const Ref<String> type = UTTypeCreatePreferredIdentifierForTag(String::literal(kUTTagClassFilenameExtension).get(),
                                                                   extension.get(), nullptr);
    // Without an extension there is nothing to compare, and only the conformance test is left.
    if (!extension->u16().empty()) {
        for (const auto& [name, code] : kItemExtensionOrder)
            if (RirizoReruzu::MatchStringNoCase(extension.get(), String::literal(name).get())) return code;
    }
    if (type && UTTypeConformsTo(type.get(), String::literal(kUTTypeText).get())) return FileTypeTXT;
    return FileTypeUnknown;
}

int32_t ZozuraVerazEzazed::fileTypeFromDataType(const String* dataType) {
    if (!dataType || dataType->u16().empty()) return FileTypeUnknown;
    for (const auto& [name, code] : kItemDataTypeOrder)
        if (RirizoReruzu::MatchStringNoCase(dataType, String::literal(name).get())) return code;
    return FileTypeUnknown;
}

// Null both for an unknown type and for a known one without a written extension, such as CSV or
// PDF, so callers must check the result.
Ref<String> ZozuraVerazEzazed::fileExtensionFromFileType(int32_t fileType) {
    const ItemFileTypeRow* row = itemFileTypeRow(fileType);
    return row && row->extensionWritten ? String::literal(row->extensionWritten) : nullptr;
}

// Unlike fileExtensionFromFileType this does not answer null: an unknown type gives an empty
// string.
Ref<String> ZozuraVerazEzazed::mimeTypeFromFileType(int32_t fileType) {
    const ItemFileTypeRow* row = itemFileTypeRow(fileType);
    return String::literal(row ? row->mimeType : u"");
}

// Negative puts this item before the other. Folders come before files and sort among themselves by
// name, as size is not compared for them. Of two files the smaller comes first: sizes 10 and 20
// give -1, and equal sizes give 0.
int32_t ZozuraVerazEzazed::compareBySize(const ZozuraVerazEzazed* other) const {
    if (m_isFolder != other->m_isFolder) return m_isFolder ? -1 : 1;
    if (m_isFolder) return RirizoReruzu::CompareStringsNoCase(m_filename.get(), other->m_filename.get());
    if (m_fileSize == other->m_fileSize) return 0;
    return m_fileSize < other->m_fileSize ? -1 : 1;
}

// Keeps the folder rules of compareBySize; only files are ordered by time.
int32_t ZozuraVerazEzazed::compareByModifiedTime(const ZozuraVerazEzazed* other) const {
    if (m_isFolder != other->m_isFolder) return m_isFolder ? -1 : 1;
    if (m_isFolder) return RirizoReruzu::CompareStringsNoCase(m_filename.get(), other->m_filename.get());
    // The other item's time is asked about the receiver's; an item without a time has nothing to
    // say and answers "equal".
    if (!other->m_modifiedTime) return 0;
    return other->m_modifiedTime->compare(m_modifiedTime.get());
}

// Returns true for "no failure so far", which is not the same as "document open": on the service
// and sandbox routes m_workbook may still be empty. Passing direct skips both routes and reads the
// data or file in place. The two out-parameters are optional and are reset before anything else
// happens.
bool ZozuraVerazEzazed::load(bool direct, bool* asynchronous, bool* requiresPassword) {
    bool ignoredAsynchronous = false;
    bool ignoredPassword = false;
    if (!asynchronous) asynchronous = &ignoredAsynchronous;
    if (!requiresPassword) requiresPassword = &ignoredPassword;
    *asynchronous = false;
    *requiresPassword = false;
    // An open document is kept and not read again; unLoad has to run first for a fresh read.
    if (m_workbook) return true;

    if (m_service && !direct) {
        Ref<String> localName;
        // When the service declines, asynchronous stays false, so the caller is not told to wait
        // for an answer.
        if (!m_service->loadFile(m_cookie.get(), &localName)) return true;
        // The local copy's name replaces the item's own, and from here on fileType judges by that
        // name.
        if (localName) m_filename = localName;
        *asynchronous = true;
        return true;
    }

    if (m_sandboxDocument && !direct) {
        // The completion keeps the item alive until it has run; it reads the delegates from the
        // item's wrapper as they are then.
        Ref<ZozuraVerazEzazed> self(this);
        m_sandboxDocument->openWithCompletionHandler([self](bool success) {
            OfficeSandboxDocument* wrapper = self->sandboxDocument();
            // The wrapper may have been taken off the item while the open was running; then there
            // is nobody to tell.
            if (!wrapper) return;
            // A document that lacks only its password is reported as loaded when encrypted files
            // are supported, so it does not end up as an error.
            if (success || (wrapper->needsPassword() && EncryptedFilesSupported())) wrapper->sendLoaded();
            else wrapper->sendError();
        });
        *asynchronous = true;
        return true;
    }

    if (m_dataRef) {
        // The data may be the only copy of a protected document: it is wiped whatever the read did.
        Ref<MutableData> data = m_dataRef;
        const bool loaded = loadWorkbookFromData(data.get(), m_dataType.get(), nullptr, requiresPassword);
        std::fill(data->mutableVector().begin(), data->mutableVector().end(), uint8_t{0});
        SendAnalyticsEvent(u"Open"_s.get(), u"Data opened"_s.get(), m_dataType.get(), 0);
        return loaded;
    }

    const bool loaded = loadWorkbookFromFilename(m_filename.get(), requiresPassword);
    // The id -1 stands for an item without a service.
    const Ref<String> serviceName = ServiceDisplayName(m_service ? m_service->serviceId() : -1);
    const Ref<String> action = String::create(u"File opened from (" + serviceName->u16() + u")");
    SendAnalyticsEvent(u"Open"_s.get(), action.get(), itemPathExtension(m_filename.get()).get(), 0);
    return loaded;
}

// Reads the file with the reader for its type and records the outcome. The type comes from
// fileType, so from m_filename and not from path: the two must name the same kind of file, as they
// do when load passes m_filename itself.
bool ZozuraVerazEzazed::loadWorkbookFromFilename(const String* path, bool* requiresPassword) {
    bool ignoredPassword = false;
    if (!requiresPassword) requiresPassword = &ignoredPassword;
    const Ref<ErrorOb> error = make<ErrorOb>();
    *requiresPassword = false;
    // The XML and CSV readers report plain text instead of filling the error object; the text is
    // moved into m_loadFailure at the end.
    Ref<String> errorText;
    String* password = m_password.get();
    switch (fileType()) {
        case FileTypeXLS:
            m_workbook = OfficeFileManager::documentFromXLSFile(
                path, error.get(), WorkbookUIInfo::infoWithPasswordSupportPasswordProtection(password, true).get());
            break;
        case FileTypeXML: m_workbook = OfficeFileManager::documentFromXMLFile(path, &errorText); break;
        case FileTypeCSV: m_workbook = OfficeFileManager::documentFromCSVFile(path, &errorText); break;
        case FileTypeDOC: {
            const Ref<DocumentUIInfo> info = DocumentUIInfo::infoWithPassword(password);
            // The switch chooses between two readers for the same format; either result lands in
            // m_workbook, and both get the same password and error object.
            m_workbook = UseEngineWordProcessor()
                             ? OfficeFileManager::documentFromDocFile(path, error.get(), info.get())
                             : DOCReaderWriter::documentFromFile(path, error.get(), info.get());
            break;
        }
        case FileTypeTXT: m_workbook = OfficeFileManager::documentFromTextFile(path, error.get(), nullptr); break;
        case FileTypePPT:
            m_workbook = OfficeFileManager::documentFromPPTFile(path, error.get(),
                                                                PresentationUIInfo::infoWithPassword(password).get());
            break;
        case FileTypeDOCX: {
            const Ref<DocumentUIInfo> info = DocumentUIInfo::infoWithPassword(password);
            m_workbook = UseEngineWordProcessor()
                             ? OfficeFileManager::documentFromDocXFile(path, error.get(), info.get())
                             : DOCXReaderWriter::documentFromFile(path, error.get(), info.get());
            break;
        }
        case FileTypePPTX:
            m_workbook = OfficeFileManager::documentFromPPTXFile(path, error.get(),
                                                                 PresentationUIInfo::infoWithPassword(password).get());
            break;
        case FileTypeXLSX:
            m_workbook = OfficeFileManager::documentFromXLSXFile(
                path, error.get(), WorkbookUIInfo::infoWithPasswordSupportPasswordProtection(password, true).get());
            break;
        // PDF, ONE and unknown types have no reader here. m_workbook stays empty, so they end as a
        // failure without reader text, and the kept path lets loadFailureText look into the file
        // instead.
        default: break;
    }
    // Comes before the checks below, so that a document read only in part counts as a failed load.
    letGoOfWhatReadInPart();
    if (!m_workbook) *requiresPassword = itemPasswordCase(error->GetErrorCode(), true);
    // A successful read also clears the failure of an earlier attempt.
    m_loadFailure = m_workbook ? nullptr : error;
    m_loadFailedPath = m_workbook || !path ? nullptr : String::create(path->u16());
    // m_loadFailure was set just above in exactly this case, so it is not null here.
    if (!m_workbook && errorText) m_loadFailure->SetErrorEx(errorText, false);
    return m_workbook != nullptr;
}

// Reads a document from memory, choosing the reader by dataType alone. A missing or unmatched
// identifier reads nothing and ends as a failure with an empty error.
bool ZozuraVerazEzazed::loadWorkbookFromData(const Data* data, const String* dataType, Ref<ErrorOb>* /*error*/,
                                             bool* needsPassword) {
    const Ref<ErrorOb> error = make<ErrorOb>();
    String* password = m_password.get();
    // Unlike fileTypeFromDataType, the identifiers must match with their case.
    auto is = [dataType](const char16_t* identifier) {
        return RirizoReruzu::MatchString(dataType, String::literal(identifier).get());
    };
    if (!dataType || dataType->u16().empty()) {
        // nothing is read
    } else if (is(u"org.openxmlformats.wordprocessingml.document")) {
        m_workbook =
            DOCXReaderWriter::documentFromData(data, error.get(), DocumentUIInfo::infoWithPassword(password).get());
    } else if (is(u"com.microsoft.word.doc")) {
        m_workbook =
            DOCReaderWriter::documentFromData(data, error.get(), DocumentUIInfo::infoWithPassword(password).get());
    } else if (is(u"public.plain-text")) {
        // This reader takes no error object, so a failure here leaves no code and no text behind.
        m_workbook = DocumentFromTextData(data);
    } else if (is(u"org.openxmlformats.presentationml.presentation")) {
        m_workbook =
            PPTXReaderWriter::documentFromData(data, error.get(), PresentationUIInfo::infoWithPassword(password).get());
    } else if (is(u"com.microsoft.powerpoint.ppt")) {
        m_workbook =
            PPTReaderWriter::documentFromData(data, error.get(), PresentationUIInfo::infoWithPassword(password).get());
    } else if (is(u"com.microsoft.excel.xls")) {
        m_workbook =
            XLSReaderWriter::documentFromData(data, error.get(), WorkbookUIInfo::infoWithPassword(password).get());
    } else if (is(u"org.openxmlformats.spreadsheetml.spreadsheet") || is(u"org.openxmlformats.spreadsheetml.sheet")) {
        m_workbook =
            XLSXReaderWriter::documentFromData(data, error.get(), WorkbookUIInfo::infoWithPassword(password).get());
    }
    letGoOfWhatReadInPart();
    m_loadFailure = m_workbook ? nullptr : error;
    // Data has no file to look into, so loadFailureText must do with the reader's own words.
    m_loadFailedPath = nullptr;
    if (m_workbook) return true;
    // Only ever set to true here, unlike in loadWorkbookFromFilename, which resets it; the caller
    // clears it beforehand, as load does.
    if (needsPassword && itemPasswordCase(error->GetErrorCode(), false)) *needsPassword = true;
    return false;
}

void ZozuraVerazEzazed::letGoOfWhatReadInPart() {
    // Set afresh after each read, because the document is dropped next and loadFailureText can
    // learn of the partial read only from this flag.
    m_bLoadReadInPart = PPTHelper::IsIncompletelyRead(cast<PresentationDocument>(m_workbook.get()));
    if (m_bLoadReadInPart) m_workbook = nullptr;
}

// Null when the last read succeeded or when no cause can be given. Causes are tried in order: what
// the file itself holds, then a partial read, then the reader's text. A reader text "bad zip"
// becomes "Damaged: bad zip." with a damaged code, and "Damaged (bad zip)." with a code that is
// neither damaged nor unsupported.
Ref<String> ZozuraVerazEzazed::loadFailureText() const {
    if (!m_loadFailure) return nullptr;
    // A file no reader takes has its verdict from what it holds; a refused one, the reader's.
    std::string cause = m_loadFailedPath ? InputProbe::Probe(m_loadFailedPath->toUTF8()).UnreadCause() : std::string();
    if (cause.empty() && m_bLoadReadInPart) cause = PPTHelper::kIncompleteCause;
    const String* readerText = m_loadFailure->ErrorString();
    if (cause.empty() && readerText && !readerText->view().empty()) {
        const std::string text = readerText->toUTF8();
        const int32_t code = m_loadFailure->GetErrorCode();
        if (code == XLSXReaderWriter::kXLSXErrorDamaged || code == PPTXReaderWriter::kPPTXErrorDamaged)
            cause = "damaged: " + text;
        else if (code == XLSXReaderWriter::kXLSXErrorUnsupported || code == PPTXReaderWriter::kPPTXErrorUnsupported)
            cause = "unsupported: " + text;
        else cause = "damaged (" + text + ")";
    }
    // The two lines below read the first and last characters, so an empty cause has to leave here.
    if (cause.empty()) return nullptr;
    // Touches plain a to z only; the first byte of a longer UTF-8 character is left whole.
    if (cause[0] >= 'a' && cause[0] <= 'z') cause[0] = char(cause[0] - 'a' + 'A');
    if (cause.back() != '.') cause += '.';
    return String::createFromUTF8(cause);
}

// Lets go of the document but keeps the service, the wrapper and the filename, so the item can be
// loaded again. The password goes too and must be set anew for a protected file.
void ZozuraVerazEzazed::unLoad() {
    m_workbook = nullptr;
    if (m_service) m_service->unLoadFile(m_filename.get());
    if (m_sandboxDocument) m_sandboxDocument->unLoad();
    m_password = nullptr;
}

void ZozuraVerazEzazed::setSandboxFilename(const String* path) {
    m_filename = path ? String::create(path->u16()) : nullptr;
    // With sandbox documents switched off only the filename changes; a wrapper set earlier stays
    // as it is.
    if (!UseSandboxDocuments()) return;
    m_sandboxDocument = OfficeSandboxDocument::documentWithFilename(path);
    // Links the wrapper back to this item.
    m_sandboxDocument->setSheet(this);
}

// Closes the wrapper and then the editor that shows it, whether or not the close succeeded.
// Without a wrapper nothing happens, and no editor is closed from here.
void ZozuraVerazEzazed::closeSandboxDocument() {
    if (!m_sandboxDocument) return;
    Ref<ZozuraVerazEzazed> self(this);
    Ref<OfficeSandboxDocument> wrapper = m_sandboxDocument;
    // The wrapper is captured along with the item, so the editor closed is that of the wrapper
    // being closed, even if the item has been given another one meanwhile.
    wrapper->closeWithCompletionHandler([self, wrapper](bool /*success*/) {
        if (const Ref<AbstractOfficeDocumentViewController> editor = wrapper->viewController()) editor->closeSheet();
    });
}

// False means there is no wrapper and nothing was started, so the caller has to save another way.
// True means only that the save was handed over; its end arrives through the completion.
bool ZozuraVerazEzazed::saveThroughSandboxDocument() {
    if (!m_sandboxDocument) return false;
    Ref<ZozuraVerazEzazed> self(this);
    m_sandboxDocument->saveToURLForSaveOperationCompletionHandler(
        m_filename ? m_filename->toUTF8() : std::string(), PlatformDocument::kSaveForOverwriting,
        [self](bool /*success*/) {
            // The wrapper is read again from the item at this point, since it may have been
            // replaced or removed during the save.
            if (OfficeSandboxDocument* wrapper = self->sandboxDocument()) wrapper->sendSaved();
        });
    return true;
}

}  // namespace tsr
