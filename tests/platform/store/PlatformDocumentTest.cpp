// The platform document without a screen: open, save and close finish on a later turn of the main
// run loop, saves write only what a subclass supplies, and no lock outlives its operation. Also the
// type identifiers a file name's extension gives.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/store/PlatformDocument.h"
#include "platform/store/PlatformTypeIdentifiers.h"
#include "tests/support/TemporaryFolder.h"

using namespace tsr;

namespace {

// Supplies both halves the base class leaves to a subclass: the bytes to save and the handling of
// bytes read.
class ContentsDocument : public PlatformDocument {
public:
    using PlatformDocument::PlatformDocument;
    // Read when a save asks for it, so a test sets it before it starts the save.
    Ref<Data> contents;
    std::string opened;

protected:
    Ref<Data> contentsForType() override { return contents; }
    bool loadFromContents(const Data* data) override {
        // Copies by length, not up to a zero byte, and keeps the text after the data is gone.
        opened.assign(reinterpret_cast<const char*>(data->bytes()), data->length());
        return true;
    }
};

// Whether another descriptor could take the file's lock now.
bool platformDocumentLockIsFree(const std::string& path) {
    // A flock lock belongs to the open file description, so a fresh open conflicts with a lock
    // held through another descriptor even within this process.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // A file that cannot be opened counts as not free, so a missing file fails the check instead
    // of passing it.
    if (fd < 0) return false;
    // LOCK_NB makes a held lock fail at once instead of hanging the test. If the lock is obtained,
    // closing the descriptor gives it up again.
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

// The outcome a completion was handed, or "none" while it has not run.
struct CompletionRecord {
    // Completions append in the order they run, so the vector shows sequence as well as result;
    // empty means none has run.
    std::vector<std::string> outcomes;
    PlatformDocument::Completion take() {
        // The callback holds a bare pointer to this record, so the record must outlive pending
        // operations. The tests run the loop until idle before it goes out of scope.
        return [this](bool success) { outcomes.push_back(success ? "ok" : "failed"); };
    }
};

}  // namespace

TEST(PlatformDocument, OpenSaveAndCloseFinishOnALaterTurn) {
    tsr::testing::TemporaryFolder folder;
    folder.write("doc.bin", std::string("first"));
    const Ref<ContentsDocument> document = make<ContentsDocument>(folder.native("doc.bin"));
    CompletionRecord record;
    document->openWithCompletionHandler(record.take());
    // Nothing may be reported inside the call itself; the outcome arrives once the run loop turns.
    EXPECT_TRUE(record.outcomes.empty());
    RunLoop::mainRunLoop().runUntilIdle();
    EXPECT_EQ(record.outcomes, std::vector<std::string>{"ok"});
    EXPECT_EQ(document->opened, "first");
    EXPECT_TRUE(document->isOpen());
    EXPECT_TRUE(platformDocumentLockIsFree(folder.native("doc.bin")));

    document->contents = Data::create("second, longer", 14);
    document->saveToURLForSaveOperationCompletionHandler(folder.native("doc.bin"),
                                                         PlatformDocument::kSaveForOverwriting, record.take());
    // Creating where a file is already fails and leaves it.
    document->saveToURLForSaveOperationCompletionHandler(folder.native("doc.bin"), PlatformDocument::kSaveForCreating,
                                                         record.take());
    document->saveToURLForSaveOperationCompletionHandler(folder.native("new.bin"), PlatformDocument::kSaveForCreating,
                                                         record.take());
    // Asked for while three saves are still pending; the close must wait its turn and not cancel
    // them.
    document->closeWithCompletionHandler(record.take());
    // Still just the outcome of the open: the three saves and the close have not reported.
    EXPECT_EQ(record.outcomes.size(), 1u);
    RunLoop::mainRunLoop().runUntilIdle();
    // In the order asked: open, overwrite, create over the existing file (the one failure), create
    // new.bin, close. A failed save does not stop what is queued after it.
    EXPECT_EQ(record.outcomes, (std::vector<std::string>{"ok", "ok", "failed", "ok", "ok"}));
    EXPECT_EQ(folder.read("doc.bin"), "second, longer");
    EXPECT_EQ(folder.read("new.bin"), "second, longer");
    EXPECT_FALSE(document->isOpen());
    EXPECT_TRUE(platformDocumentLockIsFree(folder.native("doc.bin")));
}

TEST(PlatformDocument, FailuresAndASaveWithoutContents) {
    tsr::testing::TemporaryFolder folder;
    folder.write("kept.bin", std::string("kept"));
    // The base class itself, with nothing overridden, has no contents to give, so its save must
    // fail before it touches the file.
    const Ref<PlatformDocument> plain = make<PlatformDocument>(folder.native("kept.bin"));
    const Ref<PlatformDocument> missing = make<PlatformDocument>(folder.native("missing.bin"));
    // On Linux a folder can be opened read-only and fails only when read, so it is a different
    // case from a missing file.
    const Ref<PlatformDocument> folderDocument = make<PlatformDocument>(folder.path().string());
    CompletionRecord record;
    plain->saveToURLForSaveOperationCompletionHandler(folder.native("kept.bin"), PlatformDocument::kSaveForOverwriting,
                                                      record.take());
    missing->openWithCompletionHandler(record.take());
    folderDocument->openWithCompletionHandler(record.take());
    RunLoop::mainRunLoop().runUntilIdle();
    EXPECT_EQ(record.outcomes, (std::vector<std::string>{"failed", "failed", "failed"}));
    EXPECT_EQ(folder.read("kept.bin"), "kept");
    // One entry means that the failed save left no temporary file and that opening missing.bin did
    // not create it.
    EXPECT_EQ(folder.entries().size(), 1u);
}

TEST(PlatformTypeIdentifiers, ExtensionsAndTextConformance) {
    struct Case {
        const char* extension;
        bool text;
    };
    // "TXT" shows that case is ignored. An empty or unknown extension still gets a type, as the
    // null check in the loop demands, but one that is not text.
    const Case cases[] = {
        {"txt", true},  {"TXT", true},  {"csv", true},   {"html", true}, {"c", true},
        {"png", false}, {"pdf", false}, {"docx", false}, {"", false},    {"no-such-extension-here", false},
    };
    const Ref<String> tagClass = String::literal(kUTTagClassFilenameExtension);
    const Ref<String> text = String::literal(kUTTypeText);
    for (const Case& c : cases) {
        const Ref<String> type =
            UTTypeCreatePreferredIdentifierForTag(tagClass.get(), String::fromUTF8(c.extension).get(), nullptr);
        ASSERT_NE(type, nullptr) << c.extension;
        EXPECT_EQ(UTTypeConformsTo(type.get(), text.get()), c.text) << c.extension << " " << type->toUTF8();
    }
    EXPECT_EQ(UTTypeCreatePreferredIdentifierForTag(tagClass.get(), u"txt"_s.get(), nullptr)->toUTF8(), "text/plain");
    // The tag class decides what the tag means: "txt" under a class other than file name
    // extensions gives null, not a guess.
    EXPECT_EQ(UTTypeCreatePreferredIdentifierForTag(u"public.mime-type"_s.get(), u"txt"_s.get(), nullptr), nullptr);
    // A null type conforms to nothing, so the result of a failed lookup can be passed straight in.
    EXPECT_FALSE(UTTypeConformsTo(nullptr, text.get()));
}
