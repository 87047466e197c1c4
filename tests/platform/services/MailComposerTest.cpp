// The composer's .eml read back by Python's email parser: headers, the body, and each
// attachment's bytes intact; names never replaced and never outside the folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/crypto/Crypto.h"
#include "platform/services/MailComposer.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

// Two lower-case digits for each byte, high half first, so 0xA7 gives "a7". The digest is compared
// as text with what the Python script prints, so case and order matter.
std::string sha256Hex(const std::vector<uint8_t>& bytes) {
    std::string hex;
    for (uint8_t byte : crypto::SHA256(bytes.data(), bytes.size())) {
        hex += "0123456789abcdef"[byte >> 4];
        hex += "0123456789abcdef"[byte & 15];
    }
    return hex;
}

TEST(MailComposer, TheMessageOpensInPythonsEmailParserWithItsAttachmentsIntact) {
    if (!testing::HavePython()) GTEST_SKIP() << "python3 is not installed";
    testing::TemporaryFolder folder;
    std::vector<uint8_t> binary(70000);
    // 131 is odd, so every run of 256 bytes takes each value once (0, 131, 6, 137 and so on). The
    // attachment thus holds NUL, CR, LF and bytes above 127, which a careless text encoding would
    // damage.
    for (size_t i = 0; i < binary.size(); ++i) binary[i] = uint8_t(i * 131 % 256);
    // The content and the .pdf name disagree with the text/plain type given below, and the type
    // given is the one expected back. The final newline must survive as well.
    const std::vector<uint8_t> small = {'%', 'P', 'D', 'F', '\n'};

    MailComposer composer(folder.native(""));
    EXPECT_TRUE(MailComposer::canSendMail(folder.native("")));
    // A subject that tries to add a header stays one header.
    composer.setSubject("Budget caf\xc3\xa9\r\nBcc: eve@example.com");
    composer.setToRecipients({"ann@example.com", "bob@example.com"});
    composer.setMessageBody("Line one\nLine two \xe2\x82\xac", false);
    composer.addAttachmentData(binary, "application/vnd.ms-excel", "Q3 \"final\".xls");
    composer.addAttachmentData(small, "text/plain", "r\xc3\xa9sum\xc3\xa9.pdf");
    composer.setDateForTesting(1798675200);
    std::string path, error;
    ASSERT_EQ(composer.compose(&path, &error), MailComposeResult::Saved) << error;
    // The file takes the first attachment's name with its extension replaced; the second
    // attachment has no say. The double quotes stay in the name, so the path is put in single
    // quotes for the shell below.
    EXPECT_EQ(path, folder.native("Q3 \"final\".eml"));

    const testing::ToolRun run =
        testing::RunPythonChecker(testing::FixturePath("mail/read_eml.py") + " '" + path + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    // The whole output is compared, so one extra line fails the test. CR and LF in the subject
    // each come back as a space, hence the two spaces before "Bcc:", and the bcc line must read
    // None.
    EXPECT_EQ(run.output,
              "subject: Budget caf\xc3\xa9  Bcc: eve@example.com\n"
              "to: ann@example.com, bob@example.com\n"
              "bcc: None\n"
              "defects: 0\n"
              "body: text/plain Line one\\nLine two \xe2\x82\xac\n"
              "attachment: application/vnd.ms-excel Q3 \"final\".xls 70000 " +
                  sha256Hex(binary) +
                  "\n"
                  "attachment: text/plain r\xc3\xa9sum\xc3\xa9.pdf 5 " +
                  sha256Hex(small) + "\n");

    // Composed again, the message gets the next free name; a cancel writes nothing.
    ASSERT_EQ(composer.compose(&path, &error), MailComposeResult::Saved);
    // The first file is still there, so the number goes in before the extension instead of
    // overwriting it.
    EXPECT_EQ(path, folder.native("Q3 \"final\" 2.eml"));
    EXPECT_EQ(composer.cancel(), MailComposeResult::Cancelled);
    // Two composes make two files, so neither the cancel nor a leftover working file may add a
    // third entry.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.native("")), {}), 2);
}

TEST(MailComposer, NamesStayInTheFolderAndFailuresAreReported) {
    testing::TemporaryFolder folder;
    struct Case {
        const char* attachment;
        const char* expected;
    };
    // Only the last path component counts, so "../../etc/passwd" gives "passwd". The names ".."
    // and "" leave nothing usable and fall back to "Message", while the leading dot of ".hidden"
    // does not start an extension.
    for (const Case& c : {Case{"../../etc/passwd", "passwd.eml"}, Case{"..", "Message.eml"},
                          Case{".hidden", ".hidden.eml"}, Case{"", "Message.eml"}}) {
        // The folder is emptied for each case because two of them expect "Message.eml"; the later
        // one would otherwise find the name taken and get a numbered one.
        std::filesystem::remove_all(folder.native("out"));
        std::filesystem::create_directory(folder.native("out"));
        MailComposer composer(folder.native("out"));
        composer.addAttachmentData({1}, "", c.attachment);
        std::string path;
        ASSERT_EQ(composer.compose(&path), MailComposeResult::Saved) << c.attachment;
        EXPECT_EQ(path, folder.native("out/") + c.expected) << c.attachment;
    }
    MailComposer nowhere(folder.native("missing"));
    EXPECT_FALSE(MailComposer::canSendMail(folder.native("missing")));
    std::string path, error;
    // compose reports the missing folder itself, through its result and the error text, so it does
    // not depend on canSendMail having been asked first.
    EXPECT_EQ(nowhere.compose(&path, &error), MailComposeResult::Failed);
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace tsr
