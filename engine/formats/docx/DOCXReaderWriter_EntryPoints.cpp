/*
 * Reads word-processing packages into document models and writes models back as packages, in the
 * clear or sealed under a password. Reading narrows from file to data to stream; there the stream
 * is tested for protection and goes to the encrypted or the unencrypted road, and the encrypted
 * one decrypts and feeds the plain bytes to the unencrypted one. Writing takes the package the
 * model keeps, or builds one, and seals it when it holds a compound file. That compound file, hung
 * on the package when a protected document is read, is what makes later saves protected too.
 */
#include <exception>

#include "engine/containers/CompoundFile.h"
#include "engine/containers/CompoundFileHelper.h"
#include "engine/containers/MSOffCryptoHelper.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/RirizoReruzu_Files.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLReaderWriter_Password.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentInfo_.h"
#include "engine/richtext/model/DocumentUIInfo.h"
#include "engine/richtext/undo/DocUndoAction.h"

namespace tsr::DOCXReaderWriter {

namespace {

// Callers may pass no error object; the null or false answer then has to do alone.
void setDOCXEntryErrorCode(ErrorOb* error, int32_t code) {
    if (error) error->SetErrorCode(code);
}

const String* docxEntryPassword(const DocumentUIInfo* info) { return info ? info->m_psPassword.get() : nullptr; }

// The package a save writes: the kept one; else one built from the model, kept from now on
// unless the model keeps a DOC file. Edits reach the DOC file when there is one, so a package
// kept beside it would miss the edits made after this save and write them nowhere at the next.
Ref<DOCXDocument> docxPackageToSave(Document1* model) {
    if (DOCXDocument* kept = model->GetDOCXDocument()) return Ref<DOCXDocument>(kept);
    // One not kept is built for this save alone, its body as markup.
    if (model->m_pDOCDocument) return DOCXDocumentForOneSave(model);
    Ref<DOCXDocument> built = DOCXDocumentFromDocument(model);
    model->GetDocumentModifier()->m_pDOCXDocument = built;
    return built;
}

void markSavedDOCXDocumentClean(Document1* model, const DocumentUIInfo* info) {
    if (!info || info->m_bSetCleanOnSave) model->SetClean(false);
}

// A read road's answer: a document just read is unchanged.
Ref<Document1> cleanReadDOCXDocument(Ref<Document1> model) {
    if (model) model->SetClean(true);
    return model;
}

// The reader comes in as a function pointer, so the data roads share one set of size checks. The
// stream lives in this frame and points at the caller's bytes: a reader must be done with it
// before it returns.
Ref<Document1> docxDocumentFromBytes(const Data* data, ErrorOb* error, DocumentUIInfo* info,
                                     Ref<Document1> (*read)(BaseBinaryInputStream*, ErrorOb*, DocumentUIInfo*)) {
    // An archive cannot pass the format's 32-bit sizes; larger data is no package we read.
    if (!data || data->length() == 0 || data->length() > UINT32_MAX) return nullptr;
    // The narrowing cast loses nothing, because longer data was turned away above.
    MemoryInputStream stream(data->bytes(), uint32_t(data->length()));
    return read(&stream, error, info);
}

// The kept package sealed into its compound file. A protected document is never written in the
// clear, nor under an empty password.
CompoundFile* sealDOCXPackage(Document1* model, ErrorOb* error, const DocumentUIInfo* info) {
    DOCXDocument* package = model->GetDOCXDocument();
    // A package without a compound file did not come from a protected document, so there is
    // nothing to seal into. That answer carries no error code, unlike the missing password below.
    if (!package || !package->m_pCompoundFile) return nullptr;
    if (RirizoReruzu::IsEmptySafe(docxEntryPassword(info))) {
        setDOCXEntryErrorCode(error, kDOCXErrorPasswordNeeded);
        return nullptr;
    }
    return OpenXMLReaderWriter::SealPackageIntoCompoundFile(package, docxEntryPassword(info));
}

// Whatever is raised below an entry point ends its road with the failure answer.
template <typename Road>
auto catchingDOCXRoad(Road road) -> decltype(road()) {
    // Entry points call each other and each has its own catch, so a failure deep in a read reaches
    // the outer road as an ordinary null, not as an exception. Only what derives from
    // std::exception is caught here.
    try {
        return road();
    } catch (const std::exception&) {
    }
    // The empty braces take the road's own return type: a null reference for documents and data,
    // false for the roads that answer a bool.
    return {};
}

}  // namespace

// The package is built last, from a model that already has its document info and paper; a paper
// set after that would not be in it.
Ref<Document1> NewDocumentForDOCX(PaperInfo* paper) {
    Ref<Document1> model = make<Document1>();
    InternalCallsScope internalCalls(model.get());
    model->m_pDocumentInfo = make<DocumentInfo_>();
    if (paper) model->SetDefaultPaperInfo(paper);
    model->GetDocumentModifier()->m_pDOCXDocument = DOCXDocumentFromDocument(model.get());
    return model;
}

// --- reading --------------------------------------------------------------------------------

Ref<Document1> DocumentFromDOCXFile(const String* path, ErrorOb* error, DocumentUIInfo* info) {
    // A missing path and a file that gives no data both end in null, with no error code set here.
    return catchingDOCXRoad([&]() -> Ref<Document1> {
        Ref<Data> data = path ? RirizoReruzu::ReadDataFromFile(path) : nullptr;
        return data ? DocumentFromDOCXData(data.get(), error, info) : nullptr;
    });
}

Ref<Document1> DocumentFromDOCXData(const Data* data, ErrorOb* error, DocumentUIInfo* info) {
    return catchingDOCXRoad([&] { return docxDocumentFromBytes(data, error, info, &DocumentFromDOCXStream); });
}

Ref<Document1> DocumentFromDOCXStream(BaseBinaryInputStream* stream, ErrorOb* error, DocumentUIInfo* info) {
    return catchingDOCXRoad([&]() -> Ref<Document1> {
        if (!stream) return nullptr;
        if (OpenXMLHelper::IsStreamPasswordProtected(stream, error))
            return DocumentFromEncryptedDOCXStream(stream, error, info);
        return DocumentFromUnencryptedDOCXStream(stream, error, info);
    });
}

// Neither the error object nor the info is touched, so a package that cannot be read shows only as
// null.
Ref<Document1> DocumentFromUnencryptedDOCXStream(BaseBinaryInputStream* stream, ErrorOb*, DocumentUIInfo*) {
    return catchingDOCXRoad([&]() -> Ref<Document1> {
        Ref<DOCXDocument> package = make<DOCXDocument>();
        if (!stream || !package->ReadFromStream(stream)) return nullptr;
        return cleanReadDOCXDocument(DocumentFromDOCXDocument(package.get()));
    });
}

Ref<Document1> DocumentFromUnencryptedDOCXData(const Data* data, ErrorOb* error, DocumentUIInfo* info) {
    return catchingDOCXRoad(
        [&] { return docxDocumentFromBytes(data, error, info, &DocumentFromUnencryptedDOCXStream); });
}

Ref<Document1> DocumentFromEncryptedDOCXStream(BaseBinaryInputStream* stream, ErrorOb* error, DocumentUIInfo* info) {
    return catchingDOCXRoad([&]() -> Ref<Document1> {
        if (!stream) return nullptr;
        const String* password = docxEntryPassword(info);
        // Asked before the compound file is read, so a caller without a password learns at once
        // that it has to prompt for one.
        if (RirizoReruzu::IsEmptySafe(password)) {
            setDOCXEntryErrorCode(error, kDOCXErrorPasswordNeeded);
            return nullptr;
        }
        Ref<CompoundFile> file = CompoundFileHelper::ReadCompoundFileFromStream(stream, error);
        if (!file) return nullptr;
        // The password is checked on its own before decrypting, which lets a wrong password be
        // told apart from a file that fails to decrypt: the first sets a code, the second only
        // gives null.
        if (!OpenXMLReaderWriter::CheckOpenXMLPasswordWithAESEncryption(file.get(), password)) {
            setDOCXEntryErrorCode(error, kDOCXErrorWrongPassword);
            return nullptr;
        }
        Ref<MutableData> plain = MSOffCryptoHelper::GetDecryptedData(file.get(), password, nullptr);
        if (!plain) return nullptr;
        Ref<Document1> model = DocumentFromUnencryptedDOCXData(plain.get(), error, info);
        DOCXDocument* package = model ? model->GetDOCXDocument() : nullptr;
        // A model that kept no package is refused: the compound file would have nowhere to hang,
        // and the next save would write the protected document in the clear.
        if (!package) return nullptr;
        package->m_pCompoundFile = std::move(file);
        return model;
    });
}

// --- writing --------------------------------------------------------------------------------

bool DocumentToDOCXFile(Document1* model, const String* path, ErrorOb* error, DocumentUIInfo* info) {
    if (!model || !path) return false;
    return catchingDOCXRoad([&] {
        InternalCallsScope internalCalls(model);
        Ref<DOCXDocument> package = docxPackageToSave(model);
        if (!package) return false;
        // The encrypted road fetches the package from the model again instead of taking this one,
        // so a package with a compound file has to be the one the model keeps.
        const bool saved = package->m_pCompoundFile ? DocumentToEncryptedDOCXFile(model, path, error, info)
                                                    : package->SaveToFile(path);
        if (saved) markSavedDOCXDocumentClean(model, info);
        return saved;
    });
}

Ref<Data> DocumentToDOCXData(Document1* model, ErrorOb* error, DocumentUIInfo* info) {
    if (!model) return nullptr;
    return catchingDOCXRoad([&]() -> Ref<Data> {
        InternalCallsScope internalCalls(model);
        Ref<DOCXDocument> package = docxPackageToSave(model);
        if (!package) return nullptr;
        Ref<Data> bytes =
            package->m_pCompoundFile ? DocumentToEncryptedDOCXData(model, error, info) : package->SaveToData();
        if (bytes) markSavedDOCXDocumentClean(model, info);
        return bytes;
    });
}

// Called directly, this leaves the model's changed state alone; the general save above it does the
// marking. A model without a protected package gives false.
bool DocumentToEncryptedDOCXFile(Document1* model, const String* path, ErrorOb* error, DocumentUIInfo* info) {
    if (!model || !path) return false;
    return catchingDOCXRoad([&] {
        InternalCallsScope internalCalls(model);
        CompoundFile* file = sealDOCXPackage(model, error, info);
        return file && CompoundFileHelper::WriteCompoundFile(path, file, error);
    });
}

Ref<Data> DocumentToEncryptedDOCXData(Document1* model, ErrorOb* error, DocumentUIInfo* info) {
    if (!model) return nullptr;
    return catchingDOCXRoad([&]() -> Ref<Data> {
        InternalCallsScope internalCalls(model);
        CompoundFile* file = sealDOCXPackage(model, error, info);
        if (!file) return nullptr;
        return CompoundFileHelper::WriteCompoundFileToData(file, error);
    });
}

// The literal's reference lasts until the call has returned, so the bare pointer stays valid
// throughout it.
Ref<DOCXDocument> DOCXDocumentFromDocument(Document1* model) {
    return DOCXDocumentFromDocumentEx(model, String::literal(u"w").get());
}

}  // namespace tsr::DOCXReaderWriter
