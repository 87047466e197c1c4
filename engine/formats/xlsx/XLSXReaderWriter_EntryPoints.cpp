#include "engine/formats/xlsx/XLSXReaderWriter_EntryPoints.h"

#include <algorithm>
#include <exception>
#include <new>
#include <string>

#include "engine/containers/CompoundFile.h"
#include "engine/containers/CompoundFileHelper.h"
#include "engine/containers/MSOffCryptoHelper.h"
#include "engine/containers/ZipFile.h"
#include "engine/formats/xls/XLSReaderWriter_Crypt.h"
#include "engine/formats/xlsx/XLSXDocument.h"
#include "engine/formats/xlsx/XLSXHelper.h"
#include "engine/formats/xlsx/XLSXHelper_EmptyPackage.h"
#include "engine/formats/xlsx/XLSXReaderWriter_KeptParts.h"
#include "engine/formats/xlsx/XLSXReaderWriter_ReadCells.h"
#include "engine/formats/xlsx/XLSXReaderWriter_ReadStyles.h"
#include "engine/formats/xlsx/XLSXReaderWriter_SheetDrawings.h"
#include "engine/formats/xlsx/XLSXReaderWriter_Write.h"
#include "engine/formats/xlsx/XLSXSpreadsheetModifier.h"
#include "engine/formats/xlsx/XLSXWorkbook.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/ReadProblem.h"
#include "engine/foundation/RirizoReruzu_Files.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLReaderWriter_Password.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookUIInfo.h"
#include "engine/spreadsheet/Worksheet.h"

namespace tsr::XLSXReaderWriter {

namespace {

// A sheet's size from its dimension is only a hint for the model's storage: a file may claim the
// whole grid, and reserving slots for that would take gigabytes before a cell is read. The model
// grows past the hint as cells arrive.
constexpr uint64_t kMaxReservedCellsPerSheet = 1u << 20;

void setEntryPointErrorCode(ErrorOb* error, int32_t code) {
    if (error) error->SetErrorCode(code);
}

// The message goes first: setting one resets the code.
void setEntryPointError(ErrorOb* error, int32_t code, const std::string& message) {
    if (!error) return;
    error->SetError(String::createFromUTF8(message));
    error->SetErrorCode(code);
}

void setEntryPointReadProblem(ErrorOb* error, const ReadProblem& problem) {
    switch (problem.kind) {
        case ReadProblem::Kind::None: return;
        case ReadProblem::Kind::Damaged: setEntryPointError(error, kXLSXErrorDamaged, problem.text); return;
        case ReadProblem::Kind::Unsupported: setEntryPointError(error, kXLSXErrorUnsupported, problem.text); return;
        case ReadProblem::Kind::OutOfMemory: setEntryPointErrorCode(error, kXLSXErrorOutOfMemory); return;
    }
}

// What an exception that ended a read tells the caller: only a failed allocation is worth a code,
// whatever else was raised has been noted where it was met.
void setEntryPointException(ErrorOb* error, const std::exception& e) {
    if (IsOutOfMemoryException(e)) setEntryPointErrorCode(error, kXLSXErrorOutOfMemory);
}

const String* entryPointPassword(const WorkbookUIInfo* uiInfo) { return uiInfo ? uiInfo->m_psPassword.get() : nullptr; }

XLSXSpreadsheetModifier* xlsxModifierOf(Workbook* workbook) {
    return dynamic_cast<XLSXSpreadsheetModifier*>(workbook->GetSpreadsheetModifier());
}

// The compound file of the protected package the workbook came in (or was last saved as).
Ref<CompoundFile> keptCompoundFileOf(Workbook* workbook) {
    XLSXSpreadsheetModifier* modifier = xlsxModifierOf(workbook);
    if (!modifier || !modifier->m_pXLSXDocument_) return nullptr;
    return modifier->m_pXLSXDocument_->m_pCompoundFile;
}

// A new package holding the model, with a modifier that holds it.
Ref<XLSXSpreadsheetModifier> newXLSXPackageModifier(Workbook* workbook) {
    Ref<XLSXSpreadsheetModifier> modifier = make<XLSXSpreadsheetModifier>(workbook);
    modifier->m_pXLSXDocument_ = make<XLSXDocument>();
    XLSXHelper::SetupEmptyXLSXDocument(modifier->m_pXLSXDocument_.get(), false);
    return modifier;
}

// The internal-calls setting as it was, whatever way the save ends.
class InternalCallsScope {
public:
    explicit InternalCallsScope(Workbook* workbook)
        : m_workbook(workbook), m_previous(workbook->SetInternalCallsAllowed(true)) {}
    ~InternalCallsScope() { m_workbook->SetInternalCallsAllowed(m_previous); }
    InternalCallsScope(const InternalCallsScope&) = delete;
    InternalCallsScope& operator=(const InternalCallsScope&) = delete;

private:
    Workbook* m_workbook;
    bool m_previous;
};

void noteXLSXPartsLeftOut(WorkbookUIInfo* uiInfo, const WorkbookPartCounts& leftOut) {
    if (uiInfo) uiInfo->m_savePartsLeftOut = leftOut;
}

void markSavedXLSXWorkbookClean(Workbook* workbook, const WorkbookUIInfo* uiInfo) {
    if (!uiInfo || uiInfo->m_bSetCleanOnSave) workbook->SetClean(false);
}

}  // namespace

Ref<Workbook> NewWorkbookForXLSX() {
    Ref<Workbook> workbook = make<Workbook>();
    workbook->CreateEmptyWorksheet(String::literal(u"Sheet 1").get());
    return workbook;
}

// --- reading --------------------------------------------------------------------------------

Ref<Workbook> WorkbookFromXLSXFile(const String* path, ErrorOb* error, WorkbookUIInfo* uiInfo) {
    try {
        if (!path) return nullptr;
        Ref<Data> data = RirizoReruzu::ReadDataFromFile(path);
        if (!data) return nullptr;
        return WorkbookFromXLSXData(data.get(), error, uiInfo);
    } catch (const std::exception& e) {
        setEntryPointException(error, e);
    }
    return nullptr;
}

namespace {
template <typename ReadStream>
Ref<Workbook> workbookFromXLSXBytes(const Data* data, ErrorOb* error, ReadStream read) {
    try {
        if (!data || data->length() == 0 || data->length() > UINT32_MAX) return nullptr;
        MemoryInputStream stream(data->bytes(), uint32_t(data->length()));
        return read(&stream);
    } catch (const std::exception& e) {
        setEntryPointException(error, e);
    }
    return nullptr;
}
}  // namespace

Ref<Workbook> WorkbookFromXLSXData(const Data* data, ErrorOb* error, WorkbookUIInfo* uiInfo) {
    return workbookFromXLSXBytes(
        data, error, [&](BaseBinaryInputStream* stream) { return WorkbookFromXLSXStream(stream, error, uiInfo); });
}

Ref<Workbook> WorkbookFromUnencryptedXLSXData(const Data* data, ErrorOb* error, WorkbookUIInfo* uiInfo) {
    return workbookFromXLSXBytes(data, error, [&](BaseBinaryInputStream* stream) {
        return WorkbookFromUnencryptedXLSXStream(stream, error, uiInfo);
    });
}

Ref<Workbook> WorkbookFromXLSXStream(BaseBinaryInputStream* stream, ErrorOb* error, WorkbookUIInfo* uiInfo) {
    try {
        if (!stream) return nullptr;
        if (OpenXMLHelper::IsStreamPasswordProtected(stream, error))
            return WorkbookFromEncryptedXLSXStream(stream, error, uiInfo);
        return WorkbookFromUnencryptedXLSXStream(stream, error, uiInfo);
    } catch (const std::exception& e) {
        setEntryPointException(error, e);
    }
    return nullptr;
}

bool XLSXDocumentHasWorkbookPart(XLSXDocument* document) {
    return document && document->m_pZipFile && document->GetXLSXWorkbook() &&
           document->m_pZipFile->FindZippedFile(document->DetermineWorkbookPartName());
}

Ref<Workbook> WorkbookFromUnencryptedXLSXStream(BaseBinaryInputStream* stream, ErrorOb* error, WorkbookUIInfo* uiInfo) {
    try {
        if (!stream) return nullptr;
        Ref<XLSXDocument> document = make<XLSXDocument>();
        const bool read = document->ReadFromStream(stream);
        if (const ReadProblem& problem = document->GetReadProblem()) {
            setEntryPointReadProblem(error, problem);
            return nullptr;
        }
        if (!read || !XLSXDocumentHasWorkbookPart(document.get())) return nullptr;
        Ref<Workbook> workbook = WorkbookFromXLSXDocument(document.get());
        if (!workbook) {
            setEntryPointReadProblem(error, document->GetReadProblem());
            return nullptr;
        }
        workbook->SetClean(true);
        if (uiInfo) uiInfo->m_readWarnings = document->GetReadWarnings();
        return workbook;
    } catch (const std::exception& e) {
        setEntryPointException(error, e);
    }
    return nullptr;
}

Ref<Workbook> WorkbookFromEncryptedXLSXStream(BaseBinaryInputStream* stream, ErrorOb* error, WorkbookUIInfo* uiInfo) {
    try {
        if (!stream) return nullptr;
        Ref<CompoundFile> file = CompoundFileHelper::ReadCompoundFileFromStream(stream, error);
        if (!file) return nullptr;
        const String* password = entryPointPassword(uiInfo);
        if (RirizoReruzu::IsEmptySafe(password)) {
            // A workbook protected only against editing carries the password every spreadsheet
            // program tries first; it opens without asking, as a binary workbook does, and is
            // saved under it again.
            const String* fallback = XLSReaderWriter::GetDefaultReadOnlyPassword();
            Ref<ErrorOb> quiet = make<ErrorOb>();
            const bool opens = fallback && OpenXMLReaderWriter::CheckOpenXMLPasswordWithAESEncryption(
                                               file.get(), fallback, quiet.get());
            if (uiInfo && opens) {
                uiInfo->m_psPassword = make<String>(fallback->u16());
                password = uiInfo->m_psPassword.get();
            } else {
                // Asking for a password is no use when no password could open the file: its
                // scheme or settings are refused, or its information is damaged.
                const int32_t code = quiet->GetErrorCode();
                if (code == MSOffCryptoHelper::kErrorDamaged)
                    setEntryPointErrorCode(error, kXLSXErrorDamagedEncryption);
                else if (code == MSOffCryptoHelper::kErrorUnknownEncryption ||
                         !MSOffCryptoHelper::ReadEncryptionInfoFromCompoundFile(file.get()))
                    setEntryPointErrorCode(error, kXLSXErrorUnknownEncryption);
                else setEntryPointErrorCode(error, kXLSXErrorPasswordNeeded);
                return nullptr;
            }
        }
        Ref<ErrorOb> check = make<ErrorOb>();
        if (!OpenXMLReaderWriter::CheckOpenXMLPasswordWithAESEncryption(file.get(), password, check.get())) {
            const int32_t code = check->GetErrorCode();
            // Damaged encryption records are a damaged file, not a password matter.
            if (code == MSOffCryptoHelper::kErrorUnknownEncryption) {
                setEntryPointErrorCode(error, kXLSXErrorUnknownEncryption);
            } else if (code == MSOffCryptoHelper::kErrorDamaged) {
                setEntryPointErrorCode(error, kXLSXErrorDamagedEncryption);
            } else {
                setEntryPointErrorCode(error, kXLSXErrorWrongPassword);
            }
            return nullptr;
        }
        Ref<MutableData> package = MSOffCryptoHelper::GetDecryptedData(file.get(), password, nullptr);
        if (!package) return nullptr;
        Ref<Workbook> workbook = WorkbookFromUnencryptedXLSXData(package.get(), error, uiInfo);
        if (!workbook) return nullptr;
        if (XLSXSpreadsheetModifier* modifier = xlsxModifierOf(workbook.get()))
            modifier->m_pXLSXDocument_->m_pCompoundFile = file;
        return workbook;
    } catch (const std::exception& e) {
        setEntryPointException(error, e);
    }
    return nullptr;
}

namespace {

// Text from the file as a message quotes it: without control characters and not too long.
std::string xlsxQuotedForMessage(const String* text) {
    std::u16string shown;
    for (char16_t unit : text ? text->view() : std::u16string_view()) {
        if (shown.size() == 80) {
            shown += u"...";
            break;
        }
        shown.push_back(unit < 0x20 || unit == 0x7F ? u'?' : unit);
    }
    return "\"" + String::create(std::move(shown))->toUTF8() + "\"";
}

// Whether the part's root is a sheet of some kind: a relationship may point anywhere in the
// package, the relationships part itself included.
bool isXLSXSheetRoot(const XMLTag* root) {
    if (!root) return false;
    std::u16string_view name = root->NameView();
    const size_t colon = name.find(u':');
    if (colon != std::u16string_view::npos) name.remove_prefix(colon + 1);
    return name == u"worksheet" || name == u"chartsheet" || name == u"dialogsheet" || name == u"macrosheet";
}

// Loads the part behind a sheet of the workbook part. A sheet whose relationship is missing or
// points outside the package, or to a part that is no sheet, would read as an empty sheet and be
// taken for one: that is noted as the package's problem, and false is the answer.
bool loadXLSXSheetPart(XLSXDocument* document, XLSXWorksheet* part) {
    using Kind = ReadProblem::Kind;
    const std::string sheet = "the sheet " + xlsxQuotedForMessage(part->GetName().get());
    Ref<String> id = part->GetWorksheetRelationshipID();
    String* target = document->GetWorksheetTargetForID(id.get());
    if (!target) {
        document->NoteReadProblem(Kind::Damaged,
                                  sheet + (id ? " names the relationship " + xlsxQuotedForMessage(id.get()) +
                                                    ", which the workbook's relationships do not hold"
                                              : " names no relationship"));
        return false;
    }
    Ref<MutableString> path = part->GetPath();
    ZippedFile* entry = path ? document->FindZippedFileForTarget(nullptr, path.get()) : nullptr;
    if (!entry) {
        document->NoteReadProblem(Kind::Damaged,
                                  sheet + " points to " + xlsxQuotedForMessage(target) + ", no part of the package");
        return false;
    }
    part->SetupXMLWorksheetDocument();
    if (document->GetReadProblem()) return false;
    XMLDocument* tree = part->m_pXMLWorksheetDocument_.get();
    if (!isXLSXSheetRoot(tree ? tree->GetRootTag() : nullptr)) {
        document->NoteReadProblem(Kind::Damaged,
                                  entry->GetFilePath()->toUTF8() + " is no sheet part (" + sheet + " points to it)");
        return false;
    }
    return true;
}

}  // namespace

Ref<Workbook> WorkbookFromXLSXDocument(XLSXDocument* document) {
    Ref<Workbook> workbook = make<Workbook>();
    const bool previousInternalCalls = workbook->SetInternalCallsAllowed(true);
    Ref<XLSXSpreadsheetModifier> modifier = make<XLSXSpreadsheetModifier>(workbook.get());
    modifier->m_pXLSXDocument_ = document;
    workbook->SetSpreadsheetModifier(modifier);
    SetWorkbookDefaultFont(workbook.get(), document);

    XLSXWorkbook* parts = document->GetXLSXWorkbook();
    const uint32_t count = parts ? parts->GetWorksheetCount() : 0;
    // Every sheet exists before any cell is read, so formulas naming later sheets resolve. The
    // parts are not loaded yet: a part's rows are held as text until its sheet is read, so
    // loading every part first would hold every sheet's rows at once.
    for (uint32_t i = 0; i < count; ++i) {
        auto* part = static_cast<XLSXWorksheet*>(parts->m_pWorksheets->objectAtIndex(i));
        Ref<String> name = part->GetName();
        Ref<Worksheet> worksheet = workbook->HighLevelCreateWorksheet(name.get(), 0, 0);
        Ref<LowLevelXLSXWorksheet> lowLevel = make<LowLevelXLSXWorksheet>(modifier.get(), worksheet.get());
        lowLevel->m_pXLSXWorksheet = part;
        worksheet->SetLowLevelWorksheet(lowLevel);
    }
    // The names before any cell: a formula read evaluates through them.
    SetupWorkbookNamesFromXLSXWorkbook(workbook.get(), parts);
    // The sheets' caches are cleared once, after the last sheet, not after each.
    workbook->DeferCacheClearing();
    for (uint32_t i = 0; i < count; ++i) {
        auto* part = static_cast<XLSXWorksheet*>(parts->m_pWorksheets->objectAtIndex(i));
        if (!loadXLSXSheetPart(document, part)) break;
        Worksheet* worksheet = workbook->FindWorksheetByIndex(i);
        const uint32_t columns = part->GetColumnCount();
        const uint32_t rows = part->GetRowCount();
        if (uint64_t(columns) * rows <= kMaxReservedCellsPerSheet && columns != 0)
            worksheet->InitializeColumnCapacities(columns, rows);
        SetupWorksheetFromXLSXWorksheet(worksheet, part);
        if (document->GetReadProblem()) break;
    }
    workbook->EndDeferredCacheClearing();
    if (document->GetReadProblem()) return nullptr;
    if (count > 0) workbook->HighLevelSelectWorksheet(std::min(parts->GetActiveTab(), count - 1));
    workbook->SetInternalCallsAllowed(previousInternalCalls);
    return workbook;
}

// --- writing --------------------------------------------------------------------------------

bool WorkbookToXLSXFile(Workbook* workbook, const String* path, ErrorOb* error, WorkbookUIInfo* uiInfo) {
    if (!workbook || !path) return false;
    try {
        InternalCallsScope internalCalls(workbook);
        Ref<CompoundFile> compound = keptCompoundFileOf(workbook);
        // A protected workbook is never written in the clear, nor under an empty password.
        if (compound && RirizoReruzu::IsEmptySafe(entryPointPassword(uiInfo))) {
            setEntryPointErrorCode(error, kXLSXErrorPasswordNeeded);
            return false;
        }
        KeptPackageParts kept = KeptPackageParts::Collect(workbook);
        Ref<XLSXSpreadsheetModifier> modifier = newXLSXPackageModifier(workbook);
        XLSXDocument* document = modifier->m_pXLSXDocument_.get();
        SetupXLSXWorkbookFromWorkbook(workbook, document->GetXLSXWorkbook());
        noteXLSXPartsLeftOut(uiInfo, kept.AddTo(document));
        if (!WriteSheetDrawingChanges(workbook, document, &kept.DroppedAnchors())) return false;
        // The package read (its sheets' trees above all) is let go before the new one is written.
        kept = KeptPackageParts();
        // Edits made to the package read earlier never reach the file: it is written from the model.
        workbook->DetachLowLevelWorkbook();
        workbook->SetSpreadsheetModifier(modifier);
        document->m_pCompoundFile = compound;
        const bool saved =
            compound ? WorkbookToEncryptedXLSXFile(workbook, path, error, uiInfo) : document->SaveToFile(path);
        if (saved) markSavedXLSXWorkbookClean(workbook, uiInfo);
        // A part carried over from the package read that does not decompress fails the save: the
        // input is damaged, the part named.
        else setEntryPointReadProblem(error, document->GetReadProblem());
        return saved;
    } catch (const std::exception&) {
    }
    return false;
}

Ref<Data> WorkbookToXLSXData(Workbook* workbook, ErrorOb* error, WorkbookUIInfo* uiInfo) {
    if (!workbook) return nullptr;
    try {
        Ref<CompoundFile> compound = keptCompoundFileOf(workbook);
        if (compound && RirizoReruzu::IsEmptySafe(entryPointPassword(uiInfo))) {
            setEntryPointErrorCode(error, kXLSXErrorPasswordNeeded);
            return nullptr;
        }
        KeptPackageParts kept = KeptPackageParts::Collect(workbook);
        workbook->DetachLowLevelWorkbook();
        Ref<XLSXSpreadsheetModifier> modifier = newXLSXPackageModifier(workbook);
        XLSXDocument* document = modifier->m_pXLSXDocument_.get();
        workbook->SetSpreadsheetModifier(modifier);
        SetupXLSXWorkbookFromWorkbook(workbook, document->GetXLSXWorkbook());
        noteXLSXPartsLeftOut(uiInfo, kept.AddTo(document));
        if (!WriteSheetDrawingChanges(workbook, document, &kept.DroppedAnchors())) return nullptr;
        kept = KeptPackageParts();
        document->m_pCompoundFile = compound;
        Ref<Data> bytes = compound ? WorkbookToEncryptedXLSXData(workbook, error, uiInfo) : document->SaveToData();
        if (bytes) markSavedXLSXWorkbookClean(workbook, uiInfo);
        else setEntryPointReadProblem(error, document->GetReadProblem());
        return bytes;
    } catch (const std::exception&) {
    }
    return nullptr;
}

namespace {
// Steps 1 to 3 of an encrypted save: the package's bytes sealed into its compound file under
// fresh keys. The compound file is changed only when every step succeeded.
CompoundFile* sealXLSXPackage(Workbook* workbook, WorkbookUIInfo* uiInfo) {
    XLSXSpreadsheetModifier* modifier = workbook ? xlsxModifierOf(workbook) : nullptr;
    XLSXDocument* document = modifier ? modifier->m_pXLSXDocument_.get() : nullptr;
    return OpenXMLReaderWriter::SealPackageIntoCompoundFile(document, entryPointPassword(uiInfo));
}
}  // namespace

bool WorkbookToEncryptedXLSXFile(Workbook* workbook, const String* path, ErrorOb* error, WorkbookUIInfo* uiInfo) {
    try {
        CompoundFile* file = path ? sealXLSXPackage(workbook, uiInfo) : nullptr;
        return file && CompoundFileHelper::WriteCompoundFile(path, file, error);
    } catch (const std::exception&) {
    }
    return false;
}

Ref<Data> WorkbookToEncryptedXLSXData(Workbook* workbook, ErrorOb*, WorkbookUIInfo* uiInfo) {
    try {
        CompoundFile* file = sealXLSXPackage(workbook, uiInfo);
        if (!file) return nullptr;
        return CompoundFileHelper::WriteCompoundFileToData(file, nullptr);
    } catch (const std::exception&) {
    }
    return nullptr;
}

}  // namespace tsr::XLSXReaderWriter
