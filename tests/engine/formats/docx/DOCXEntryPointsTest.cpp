// The reader and writer entry points: which road a file takes, the password codes, what a read
// and a save leave in the document (its package, its compound file, its dirty state, its
// internal-calls setting), and that a failed or refused save writes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/containers/CompoundFile.h"
#include "engine/containers/CompoundFileHelper.h"
#include "engine/containers/MSOffCryptoHelper.h"
#include "engine/formats/doc/DOCReaderWriter.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXMainDocument.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentInfo_.h"
#include "engine/richtext/model/DocumentObject1.h"
#include "engine/richtext/model/DocumentUIInfo.h"
#include "engine/richtext/model/PaperInfo.h"
#include "platform/foundation/Exception.h"
#include "tests/engine/formats/docx/DOCXTestPackages.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

using testing::SavedArchive;

// Planted in an error object before a call: finding it afterwards shows that the call stored no
// code. That works only while it differs from the reader's own codes, such as
// kDOCXErrorWrongPassword and kDOCXErrorPasswordNeeded.
constexpr int32_t kUntouched = 7;
// Opens both protected docx fixtures. It holds a non-ASCII letter and mixed case, so a slip in
// encoding or case folding on the way to the key shows up as a wrong password.
constexpr char16_t kFixturePassword[] = u"p\u00e4ss-W0rd";

// The name is a path below the fixtures folder, extension included, so the binary files under doc/
// are loaded through here as well.
Ref<Data> docxFixture(const std::string& name) {
    const std::vector<uint8_t> bytes = testing::ReadFileBytes(testing::FixturePath(name));
    return Data::create(bytes.data(), bytes.size());
}

// A null password leaves m_psPassword unset, while u"" stores an empty string. The tests need both
// forms, because a caller can lack a password in either way.
Ref<DocumentUIInfo> docxInfo(const char16_t* password, bool cleanOnSave = true) {
    Ref<DocumentUIInfo> info = make<DocumentUIInfo>();
    if (password) info->m_psPassword = String::create(std::u16string_view(password));
    info->m_bSetCleanOnSave = cleanOnSave;
    return info;
}

// Pairs with a check of GetErrorCode(): kUntouched means that nothing was reported, anything else
// is the code the call chose.
Ref<ErrorOb> untouchedError() {
    Ref<ErrorOb> error = make<ErrorOb>();
    error->SetErrorCode(kUntouched);
    return error;
}

// Builds the archive anew on each call, so documents read from separate calls do not start from
// one shared Data object.
Ref<Data> minimalArchive() { return testing::BuildPackageArchive(testing::DOCXMinimalEntries()); }

// The zip package a protected save holds.
Ref<Data> openedSave(const Data* saved, const char16_t* password) {
    // Null comes back both when there was no save and when its bytes do not read as a compound
    // file, so callers assert the result before looking inside.
    Ref<CompoundFile> file = saved ? CompoundFileHelper::ReadCompoundFileFromData(saved, nullptr) : nullptr;
    if (!file) return nullptr;
    return MSOffCryptoHelper::GetDecryptedData(file.get(), String::create(std::u16string_view(password)).get(),
                                               nullptr);
}

// The password key's salt of a protected save.
std::vector<uint8_t> saltOfSave(const Data* saved) {
    // A failure at any step, from a missing save to missing encryption information, ends in an
    // empty vector rather than a crash. Callers therefore check the length before they rely on a
    // comparison.
    Ref<CompoundFile> file = saved ? CompoundFileHelper::ReadCompoundFileFromData(saved, nullptr) : nullptr;
    Ref<EncryptionInfoBase> info = file ? MSOffCryptoHelper::ReadEncryptionInfoFromCompoundFile(file.get()) : nullptr;
    uint32_t size = 0;
    // The getter reports the length through size and hands over a malloc buffer, which is released
    // below once the bytes are copied.
    uint8_t* salt = info ? info->GetEncryptedKeySaltValue(&size) : nullptr;
    std::vector<uint8_t> bytes;
    // At most 16 bytes are taken: a reported size of 20 gives 16 bytes, a size of 8 gives 8.
    if (salt) bytes.assign(salt, salt + std::min<uint32_t>(size, 16));
    free(salt);
    return bytes;
}

TEST(DOCXEntryPoints, NothingToReadGivesNullAndLeavesTheErrorAlone) {
    // One error object serves all the inputs and is checked once at the end, so a code stored by
    // any of them fails the test, though without naming the input.
    Ref<ErrorOb> error = untouchedError();
    const std::string text = "plain text, no package";
    std::vector<uint8_t> damaged = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    // Growing the vector fills just the 592 new bytes with 0xFF; the eight at the front stay as
    // given, so the input starts like a compound file and then makes no sense.
    damaged.resize(600, 0xFF);
    const std::vector<std::pair<const char*, Ref<Data>>> inputs = {
        {"empty", Data::create(nullptr, 0)},
        {"null", nullptr},
        {"not a package", Data::create(text.data(), text.size())},
        {"no main document", docxFixture("docx/pd_no_main.docx")},
        {"compound file that does not read", Data::create(damaged.data(), damaged.size())},
    };
    for (const auto& [label, data] : inputs) {
        SCOPED_TRACE(label);
        // The password is supplied so that a refusal cannot be put down to a missing one.
        EXPECT_FALSE(DOCXReaderWriter::DocumentFromDOCXData(data.get(), error.get(), docxInfo(kFixturePassword)));
    }
    EXPECT_FALSE(
        DOCXReaderWriter::DocumentFromDOCXFile(String::literal(u"/no/such/file.docx").get(), error.get(), nullptr));
    EXPECT_EQ(error->GetErrorCode(), kUntouched);
}

// A document read is unchanged: clean, with no time of last change, its internal calls off, and
// it keeps the package it was read from.
TEST(DOCXEntryPoints, PlainPackageGivesACleanDocumentKeepingThePackage) {
    testing::TemporaryFolder folder;
    Ref<Data> archive = minimalArchive();
    folder.write("plain.docx", archive->vector());
    // The three roads start from identical bytes, so the expectations in the loop hold for each.
    // The lambdas capture the folder and archive by reference and must not outlive this test.
    const std::vector<std::pair<const char*, std::function<Ref<Document1>()>>> roads = {
        {"data", [&] { return DOCXReaderWriter::DocumentFromDOCXData(archive.get(), nullptr, nullptr); }},
        {"file", [&] { return DOCXReaderWriter::DocumentFromDOCXFile(folder.engine("plain.docx"), nullptr, nullptr); }},
        {"zip data",
         [&] { return DOCXReaderWriter::DocumentFromUnencryptedDOCXData(archive.get(), nullptr, nullptr); }},
    };
    for (const auto& [label, read] : roads) {
        SCOPED_TRACE(label);
        Ref<Document1> model = read();
        ASSERT_TRUE(model);
        EXPECT_FALSE(model->IsDirty());
        // SetDirty is what gives a document such a time, as the clean-on-save test shows; one
        // present here would mean that reading counted as an edit.
        EXPECT_FALSE(model->GetLastChange());
        EXPECT_FALSE(model->InternalCallsAllowed());
        EXPECT_TRUE(model->m_pDocumentInfo);
        DOCXDocument* package = model->GetDOCXDocument();
        ASSERT_TRUE(package);
        // The compound file is what tells a protected document from a plain one. Were it set here,
        // a later save would ask for a password.
        EXPECT_FALSE(package->m_pCompoundFile);
        ASSERT_TRUE(package->m_pDOCXMainDocument);
        EXPECT_TRUE(package->m_pDOCXMainDocument->m_pXMLContainerTag);
    }
}

struct ProtectedReadCase {
    // Path below the fixtures folder, as docxFixture takes it.
    const char* fixture;
    const char16_t* password;  // null: no information object
    int32_t code;  // kUntouched when the document opens
};

class DOCXEntryPointsProtectedRead : public ::testing::TestWithParam<ProtectedReadCase> {};

// Every compound file takes the password road, a binary word-processing file included.
TEST_P(DOCXEntryPointsProtectedRead, PasswordDecidesBeforeAnythingIsDecrypted) {
    const ProtectedReadCase& c = GetParam();
    Ref<Data> bytes = docxFixture(c.fixture);
    // An empty input also gives null with the error untouched, so an unreadable fixture is stopped
    // here before it can pass for a reader's answer.
    ASSERT_GT(bytes->length(), 0u);
    Ref<ErrorOb> error = untouchedError();
    // A null password means no information object at all, which is not the same as
    // docxInfo(nullptr), an object without a password.
    Ref<DocumentUIInfo> info = c.password ? docxInfo(c.password) : nullptr;
    Ref<Document1> model = DOCXReaderWriter::DocumentFromDOCXData(bytes.get(), error.get(), info.get());
    EXPECT_EQ(error->GetErrorCode(), c.code);
    // A reported code and a document exclude each other: with a code the model must be null, and
    // there is nothing further to look at.
    if (c.code != kUntouched) {
        EXPECT_FALSE(model);
        return;
    }
    ASSERT_TRUE(model);
    EXPECT_FALSE(model->IsDirty());
    ASSERT_TRUE(model->GetDOCXDocument());
    // The compound file stays with the document because a later protected save is sealed into it.
    EXPECT_TRUE(model->GetDOCXDocument()->m_pCompoundFile);
    EXPECT_TRUE(model->GetDOCXDocument()->m_pDOCXMainDocument->m_pXMLContainerTag);
}

// The second case differs from the first in the case of one letter, so passwords must be compared
// exactly. An empty password and a missing information object both count as no password given, not
// as a wrong one.
INSTANTIATE_TEST_SUITE_P(
    Files, DOCXEntryPointsProtectedRead,
    ::testing::Values(
        ProtectedReadCase{"docx/lo-agile-sha512-aes256.docx", kFixturePassword, kUntouched},
        ProtectedReadCase{"docx/lo-agile-sha512-aes256.docx", u"p\u00e4ss-w0rd",
                          DOCXReaderWriter::kDOCXErrorWrongPassword},
        ProtectedReadCase{"docx/lo-agile-sha512-aes256.docx", u"", DOCXReaderWriter::kDOCXErrorPasswordNeeded},
        ProtectedReadCase{"docx/lo-agile-sha512-aes256.docx", nullptr, DOCXReaderWriter::kDOCXErrorPasswordNeeded},
        ProtectedReadCase{"docx/lo-standard-aes128.docx", kFixturePassword, kUntouched},
        ProtectedReadCase{"docx/lo-standard-aes128.docx", u"password", DOCXReaderWriter::kDOCXErrorWrongPassword},
        ProtectedReadCase{"doc/lo_paragraphs.doc", nullptr, DOCXReaderWriter::kDOCXErrorPasswordNeeded},
        ProtectedReadCase{"doc/lo_paragraphs.doc", u"any", DOCXReaderWriter::kDOCXErrorWrongPassword}));

// The parameter is a fixture path. The file must be a protected docx that opens with
// kFixturePassword, since the test reads and saves with it.
class DOCXEntryPointsProtectedSave : public ::testing::TestWithParam<const char*> {};

// A protected document is saved protected, into its own compound file, under the save's password
// and fresh keys: two saves differ although they hold the same package. The compound file's
// encryption keeps the password the document was opened with: a save under another one fails.
TEST_P(DOCXEntryPointsProtectedSave, SealsTheKeptPackageUnderFreshKeys) {
    Ref<Data> original = docxFixture(GetParam());
    Ref<Document1> model =
        DOCXReaderWriter::DocumentFromDOCXData(original.get(), nullptr, docxInfo(kFixturePassword).get());
    ASSERT_TRUE(model);
    // A raw pointer is enough for the identity check after the saves, as the document holds the
    // reference that keeps the object alive.
    CompoundFile* file = model->GetDOCXDocument()->m_pCompoundFile.get();
    // Without this the document would be clean from the read, and the check after the successful
    // saves would prove nothing.
    model->SetDirty();
    // The refused save comes first on purpose: the two that follow show that it left the document
    // dirty and still able to save under the right password.
    EXPECT_FALSE(DOCXReaderWriter::DocumentToDOCXData(model.get(), nullptr, docxInfo(u"another").get()));
    EXPECT_TRUE(model->IsDirty());
    // Both saves get the same document and the same password, so a difference in their salts can
    // come only from the saving itself.
    Ref<Data> first = DOCXReaderWriter::DocumentToDOCXData(model.get(), nullptr, docxInfo(kFixturePassword).get());
    Ref<Data> second = DOCXReaderWriter::DocumentToDOCXData(model.get(), nullptr, docxInfo(kFixturePassword).get());
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_FALSE(model->IsDirty());
    EXPECT_EQ(model->GetDOCXDocument()->m_pCompoundFile.get(), file);
    const std::vector<uint8_t> salt = saltOfSave(first.get());
    // Rules out the empty vector of a failed lookup, which would differ from the other salts and
    // let the comparisons below pass for nothing.
    EXPECT_EQ(salt.size(), 16u);
    EXPECT_NE(salt, saltOfSave(second.get()));
    // A salt equal to the original's would mean that the key material of the opened file had been
    // used again.
    EXPECT_NE(salt, saltOfSave(original.get()));
    Ref<Data> opened = openedSave(first.get(), kFixturePassword);
    ASSERT_TRUE(opened);
    // The decrypted packages are compared by their part names; the sealed bytes are no use for
    // this, since the keys differ.
    EXPECT_EQ(SavedArchive(opened.get()).names(),
              SavedArchive(openedSave(second.get(), kFixturePassword).get()).names());
    EXPECT_TRUE(SavedArchive(opened.get()).has("word/document.xml"));

    Ref<ErrorOb> error = untouchedError();
    // The save is now treated as an input file: it must turn away another password with the
    // reader's usual code and open under its own.
    EXPECT_FALSE(DOCXReaderWriter::DocumentFromDOCXData(first.get(), error.get(), docxInfo(u"another").get()));
    EXPECT_EQ(error->GetErrorCode(), DOCXReaderWriter::kDOCXErrorWrongPassword);
    Ref<Document1> again =
        DOCXReaderWriter::DocumentFromDOCXData(first.get(), nullptr, docxInfo(kFixturePassword).get());
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->GetDOCXDocument()->m_pCompoundFile);
}

INSTANTIATE_TEST_SUITE_P(Schemes, DOCXEntryPointsProtectedSave,
                         ::testing::Values("docx/lo-agile-sha512-aes256.docx", "docx/lo-standard-aes128.docx"));

// Without a password a protected document is not written at all: never in the clear, never under
// an empty password, and the file already there stays as it was.
TEST(DOCXEntryPoints, ProtectedSaveWithoutPasswordWritesNothing) {
    Ref<Document1> model = DOCXReaderWriter::DocumentFromDOCXData(docxFixture("docx/lo-standard-aes128.docx").get(),
                                                                  nullptr, docxInfo(kFixturePassword).get());
    ASSERT_TRUE(model);
    model->SetDirty();
    testing::TemporaryFolder folder;
    folder.write("kept.docx", "the file saved before");
    // The three ways to lack a password: no information object, one whose password is unset, and
    // one holding an empty string. Each must give the same code, and each round gets a fresh error
    // object so that no code carries over.
    for (Ref<DocumentUIInfo> info : {Ref<DocumentUIInfo>(), docxInfo(nullptr), docxInfo(u"")}) {
        Ref<ErrorOb> error = untouchedError();
        EXPECT_FALSE(DOCXReaderWriter::DocumentToDOCXData(model.get(), error.get(), info.get()));
        EXPECT_EQ(error->GetErrorCode(), DOCXReaderWriter::kDOCXErrorPasswordNeeded);
        // The target already exists, so a writer that opened or emptied it before checking the
        // password would be caught by the content check after the loop.
        EXPECT_FALSE(
            DOCXReaderWriter::DocumentToDOCXFile(model.get(), folder.engine("kept.docx"), nullptr, info.get()));
        EXPECT_FALSE(DOCXReaderWriter::DocumentToEncryptedDOCXData(model.get(), nullptr, info.get()));
    }
    EXPECT_EQ(folder.read("kept.docx"), "the file saved before");
    // A single entry also shows that no temporary file was left beside the target.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"kept.docx"});
    EXPECT_TRUE(model->IsDirty());
    // The encrypted writers have nothing to seal into for a plain package.
    Ref<Document1> plain = DOCXReaderWriter::DocumentFromDOCXData(minimalArchive().get(), nullptr, nullptr);
    // A password is given here, so the refusal stems from the package having no compound file.
    EXPECT_FALSE(DOCXReaderWriter::DocumentToEncryptedDOCXData(plain.get(), nullptr, docxInfo(u"x").get()));
}

// A package whose save fails, by an answer or by an exception.
class FailingDOCXPackage : public DOCXDocument {
public:
    explicit FailingDOCXPackage(bool throws) : m_throws(throws) {}
    // Stands in at the point where a save collects the entries of the zip. Depending on the flag
    // it answers null or throws, which covers both ways a save can break off midway.
    Ref<MutableArray> GetSaveZipFiles() override {
        if (m_throws) throw Exception("Error", "Out of memory");
        return nullptr;
    }

private:
    bool m_throws;
};

using DOCXWriter = std::function<bool(Document1*, const String* path, DocumentUIInfo*)>;

// Brings the four writers to one signature so that tests can loop over them. The data writers
// ignore the path and count a non-null result as success. Order matters: the clean-on-save test
// takes entries 0 and 1 as the writers that accept a plain package, so new ones belong at the end.
const std::vector<std::pair<const char*, DOCXWriter>>& docxWriters() {
    // Static, so the reference returned stays valid after the call.
    static const std::vector<std::pair<const char*, DOCXWriter>> writers = {
        {"file", [](Document1* m, const String* path,
                    DocumentUIInfo* info) { return DOCXReaderWriter::DocumentToDOCXFile(m, path, nullptr, info); }},
        {"data",
         [](Document1* m, const String*, DocumentUIInfo* info) {
             return DOCXReaderWriter::DocumentToDOCXData(m, nullptr, info) != nullptr;
         }},
        {"encrypted file",
         [](Document1* m, const String* path, DocumentUIInfo* info) {
             return DOCXReaderWriter::DocumentToEncryptedDOCXFile(m, path, nullptr, info);
         }},
        {"encrypted data",
         [](Document1* m, const String*, DocumentUIInfo* info) {
             return DOCXReaderWriter::DocumentToEncryptedDOCXData(m, nullptr, info) != nullptr;
         }},
    };
    return writers;
}

// However a save ends, the internal-calls setting is what it was, the file already there is
// untouched and a document that did not save is not marked clean.
TEST(DOCXEntryPoints, FailedSavesLeaveTheDocumentAndTheFileAsTheyWere) {
    // The document read here is a temporary that goes at the end of the statement; the reference
    // taken from it keeps the compound file alive for the runs below.
    Ref<CompoundFile> compound =
        DOCXReaderWriter::DocumentFromDOCXData(docxFixture("docx/lo-agile-sha512-aes256.docx").get(), nullptr,
                                               docxInfo(kFixturePassword).get())
            ->GetDOCXDocument()
            ->m_pCompoundFile;
    ASSERT_TRUE(compound);
    testing::TemporaryFolder folder;
    folder.write("kept.docx", "the file saved before");
    // Two ways to fail, with and without a compound file, two starting settings and four writers
    // make 32 runs.
    for (bool throws : {false, true}) {
        for (bool protectedPackage : {false, true}) {
            for (bool internalCallsBefore : {false, true}) {
                for (const auto& [label, write] : docxWriters()) {
                    // Names the run in a failure message, for example "file, throwing, protected".
                    SCOPED_TRACE(std::string(label) + (throws ? ", throwing" : ", failing") +
                                 (protectedPackage ? ", protected" : "") +
                                 (internalCallsBefore ? ", internal calls on" : ""));
                    Ref<Document1> model = make<Document1>();
                    // Kept in a local so that the check at the end of the run can tell whether the
                    // save replaced the document's package.
                    auto package = make<FailingDOCXPackage>(throws);
                    if (protectedPackage) package->m_pCompoundFile = compound;
                    model->GetDocumentModifier()->m_pDOCXDocument = package;
                    model->SetDirty();
                    // Both starting values are needed: a save that simply switched the setting off
                    // when done would pass with false and be caught only with true.
                    model->SetInternalCallsAllowed(internalCallsBefore);
                    // The throwing package must also end in a plain false: an exception that got
                    // out of a writer would fail the test.
                    EXPECT_FALSE(write(model.get(), folder.engine("kept.docx"), docxInfo(u"pw").get()));
                    EXPECT_EQ(model->InternalCallsAllowed(), internalCallsBefore);
                    EXPECT_TRUE(model->IsDirty());
                    EXPECT_EQ(model->GetDOCXDocument(), package.get());
                }
            }
        }
    }
    // Checked once after the loops, since the file writers share this one path and damage from any
    // run would still show.
    EXPECT_EQ(folder.read("kept.docx"), "the file saved before");
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"kept.docx"});
}

struct CleanOnSaveCase {
    const char* label;
    // When false the save gets no information object, and cleanOnSave has no effect.
    bool withInfo;
    bool cleanOnSave;
    bool dirtyAfter;
};

class DOCXEntryPointsCleanOnSave : public ::testing::TestWithParam<CleanOnSaveCase> {};

// A save marks the document clean unless the information object says not to; the time of the
// last change stays either way.
TEST_P(DOCXEntryPointsCleanOnSave, FollowsTheInformationObject) {
    const CleanOnSaveCase& c = GetParam();
    testing::TemporaryFolder folder;
    // Just the first two writers: the encrypted ones refuse a plain package, so they could never
    // reach a successful save here.
    for (const auto& [label, write] : {docxWriters()[0], docxWriters()[1]}) {
        SCOPED_TRACE(label);
        // Read anew for each writer, so the second does not start from what the first save left
        // behind.
        Ref<Document1> model = DOCXReaderWriter::DocumentFromDOCXData(minimalArchive().get(), nullptr, nullptr);
        ASSERT_TRUE(model);
        model->SetDirty();
        // No password is set, as a plain package needs none to be saved.
        Ref<DocumentUIInfo> info = c.withInfo ? docxInfo(nullptr, c.cleanOnSave) : nullptr;
        ASSERT_TRUE(write(model.get(), folder.engine("saved.docx"), info.get()));
        EXPECT_EQ(model->IsDirty(), c.dirtyAfter);
        // The read left no such time, so the one found here came from SetDirty and outlived the
        // save.
        EXPECT_TRUE(model->GetLastChange());
        EXPECT_FALSE(model->InternalCallsAllowed());
    }
}

// Having no information object acts like one that asks for cleaning: both end clean. Only the
// "keepDirty" case, with an object whose flag is false, stays dirty.
INSTANTIATE_TEST_SUITE_P(Flags, DOCXEntryPointsCleanOnSave,
                         ::testing::Values(CleanOnSaveCase{"noInfo", false, true, false},
                                           CleanOnSaveCase{"cleanOnSave", true, true, false},
                                           CleanOnSaveCase{"keepDirty", true, false, true}),
                         [](const ::testing::TestParamInfo<CleanOnSaveCase>& info) {
                             // The label becomes part of the test's name, where GoogleTest accepts
                             // letters, digits and underscores, so it must hold no spaces and be
                             // unique in the list.
                             return std::string(info.param.label);
                         });

// Every save writes the package the document keeps, edits made in its trees included.
TEST(DOCXEntryPoints, SavesWriteTheKeptPackageEachTime) {
    Ref<Document1> model = DOCXReaderWriter::DocumentFromDOCXData(minimalArchive().get(), nullptr, nullptr);
    ASSERT_TRUE(model);
    DOCXDocument* package = model->GetDOCXDocument();
    // A first save before the edit shows that saving neither uses up the package nor fixes its
    // output: the later save must still pick up the new tag.
    ASSERT_TRUE(DOCXReaderWriter::DocumentToDOCXData(model.get(), nullptr, nullptr));
    package->m_pDOCXMainDocument->m_pXMLContainerTag->CreateSubTag(String::literal(u"w:p").get(), false);
    testing::TemporaryFolder folder;
    ASSERT_TRUE(DOCXReaderWriter::DocumentToDOCXFile(model.get(), folder.engine("again.docx"), nullptr, nullptr));
    EXPECT_EQ(model->GetDOCXDocument(), package);
    const std::vector<uint8_t> bytes = testing::ReadFileBytes(folder.native("again.docx"));
    SavedArchive saved(Data::create(bytes.data(), bytes.size()).get());
    // The added paragraph is empty and was appended last, so it is written as a self-closing tag
    // right before the end of the body.
    EXPECT_NE(saved.text("word/document.xml").find("<w:p/></w:body>"), std::string::npos);
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"again.docx"});
}

// A document that keeps its binary file is saved through a package built for that save alone,
// whose body leaves the tree as markup block by block while it is made: what it writes is what a
// package built whole from the document writes, part for part, and none of the document's
// paragraphs stays linked to it. The fixtures hold several sections, lists broken by text,
// tables, notes, headers and footers, fields and pictures.
TEST(DOCXEntryPoints, ABinaryDocumentSavesThePartsOfAPackageBuiltWhole) {
    for (const char* fixture :
         {"doc/lo_paragraphs.doc", "doc/lo_lists.doc", "doc/lo_table13.doc", "doc/lo_styles_sections.doc",
          "doc/lo_stories.doc", "doc/lo_fields.doc", "doc/lo_drawings.doc", "doc/realworld/lo_notes.doc",
          "doc/realworld/lo_first_page.doc", "doc/realworld/lo_headings.doc"}) {
        SCOPED_TRACE(fixture);
        // The file is read twice because building a package can link it to the document's
        // paragraphs. The model that gets saved must come without such links, or the check on its
        // blocks would mean nothing.
        Ref<Document1> whole = DOCReaderWriter::DocumentFromDOCData(docxFixture(fixture).get(), nullptr, nullptr);
        Ref<Document1> model = DOCReaderWriter::DocumentFromDOCData(docxFixture(fixture).get(), nullptr, nullptr);
        ASSERT_TRUE(whole && model && model->m_pDOCDocument);
        Ref<DOCXDocument> built = DOCXReaderWriter::DOCXDocumentFromDocument(whole.get());
        ASSERT_TRUE(built);
        SavedArchive expected(built->SaveToData().get());
        Ref<Data> saved = DOCXReaderWriter::DocumentToDOCXData(model.get(), nullptr, nullptr);
        SavedArchive written(saved.get());
        ASSERT_TRUE(expected.valid() && written.valid());
        // Once the names match, a loop over the expected ones covers the written parts too, so an
        // extra part cannot slip through.
        ASSERT_EQ(written.names(), expected.names());
        // Parts are compared by content, not the archives as a whole, so a difference is reported
        // with the name of the part it is in.
        for (const std::string& name : expected.names()) EXPECT_EQ(written.text(name), expected.text(name)) << name;
        // The package made for the save is not kept, unlike that of a document read from docx; the
        // document still has none afterwards.
        EXPECT_FALSE(model->GetDOCXDocument());
        DocumentContent* content = model->GetDocumentContent();
        uint32_t blocks = 0;
        // Walks the sections and the blocks directly inside them. Blocks of another type fail the
        // cast and are passed over.
        for (uint32_t s = 0; s < content->GetObjectCount(); ++s)
            for (uint32_t b = 0; b < content->GetObject(s)->GetObjectCount(); ++b)
                if (auto* block = dynamic_cast<DocumentObject1*>(content->GetObject(s)->GetObject(b))) {
                    ++blocks;
                    EXPECT_FALSE(block->GetDOCXDocumentObject()) << "section " << s << ", block " << b;
                }
        // Without this a document with no matching blocks would pass the loop above untested.
        EXPECT_GT(blocks, 0u);
    }
}

// A new document has its drawing write-back object, the paper given and a package built for it
// on that paper, which its saves write and keep.
TEST(DOCXEntryPoints, NewDocumentTakesThePaperAndSavesItsPackage) {
    auto paper = make<PaperInfo>();
    // Width and height are in inches. The page size in the markup is in twentieths of a point,
    // 1440 to the inch, so 8.5 by 11 must be written as 12240 by 15840.
    paper->SetWidth_(8.5);
    paper->SetHeight_(11);
    Ref<Document1> model = DOCXReaderWriter::NewDocumentForDOCX(paper.get());
    ASSERT_TRUE(model);
    EXPECT_TRUE(model->m_pDocumentInfo);
    // Compares pointers: the document uses the very paper object it was given, not a copy with
    // equal sizes.
    EXPECT_EQ(model->GetDocumentContent()->GetOrCreateDefaultPaperInfo(), paper.get());
    EXPECT_FALSE(model->IsDirty());
    EXPECT_FALSE(model->InternalCallsAllowed());
    // A null paper is allowed and still gives a document.
    EXPECT_TRUE(DOCXReaderWriter::NewDocumentForDOCX(nullptr));
    DOCXDocument* package = model->GetDOCXDocument();
    ASSERT_TRUE(package);

    // A new document is clean, so it is marked dirty first; otherwise the clean state after the
    // save would say nothing.
    model->SetDirty();
    testing::TemporaryFolder folder;
    ASSERT_TRUE(DOCXReaderWriter::DocumentToDOCXFile(model.get(), folder.engine("new.docx"), nullptr, nullptr));
    EXPECT_EQ(model->GetDOCXDocument(), package);
    EXPECT_FALSE(model->IsDirty());
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"new.docx"});
    const std::vector<uint8_t> bytes = testing::ReadFileBytes(folder.native("new.docx"));
    SavedArchive saved(Data::create(bytes.data(), bytes.size()).get());
    // Looks for the paper's size in the saved markup and prints the whole part on failure, so the
    // size really written can be seen.
    EXPECT_NE(saved.text("word/document.xml").find("<w:pgSz w:w=\"12240\" w:h=\"15840\"/>"), std::string::npos)
        << saved.text("word/document.xml");
}

}  // namespace
}  // namespace tsr
