#pragma once
// The mail composer: no mail leaves the machine here, so composing writes the message as an
// RFC 5322 file (.eml, MIME with the attachments in base64) into a folder — beside the document,
// or one the user chose — for a mail program to open and send. The result is reported like the
// platform's composer reports it.
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace tsr {

enum class MailComposeResult { Cancelled, Saved, Sent, Failed };

class MailComposer {
public:
    // Whether a message can be written: the folder exists and is writable.
    static bool canSendMail(const std::string& folder);

    explicit MailComposer(std::string folder) : m_folder(std::move(folder)) {}

    void setSubject(std::string subject) { m_subject = std::move(subject); }
    void setToRecipients(std::vector<std::string> recipients) { m_to = std::move(recipients); }
    void setMessageBody(std::string body, bool isHTML) {
        m_body = std::move(body);
        m_bodyIsHTML = isHTML;
    }
    void addAttachmentData(std::vector<uint8_t> data, std::string mimeType, std::string fileName);
    // An attachment read from the file while the message is written, in pieces, so that a large
    // document is never held whole; compose fails when the file is larger than maxBytes or cannot
    // be read to its end.
    void addAttachmentFile(std::string path, std::string mimeType, std::string fileName, uint64_t maxBytes);
    // The date the message is written with (now, unless a test fixes it).
    void setDateForTesting(std::time_t date) { m_date = date; }

    // The message's text, CRLF line ends; an attachment's file that cannot be read is left empty.
    std::string messageText() const;
    // Writes <name>.eml into the folder, name being the first attachment's without its extension
    // (else "Message"), followed by " 2", " 3"… when taken; never replaces a file. Saved with the
    // path, or Failed with the reason in error.
    MailComposeResult compose(std::string* path, std::string* error = nullptr);
    MailComposeResult cancel() { return MailComposeResult::Cancelled; }

private:
    struct Attachment {
        std::vector<uint8_t> data;
        std::string mimeType;
        std::string fileName;
        std::string path;  // read while writing when set
        uint64_t maxBytes = 0;
    };
    // The message in pieces, in order; false as soon as a piece cannot be made or taken.
    bool writeMessage(const std::function<bool(const char* bytes, size_t length)>& sink, std::string* error) const;
    std::string m_folder;
    std::string m_subject;
    std::vector<std::string> m_to;
    std::string m_body;
    bool m_bodyIsHTML = false;
    std::vector<Attachment> m_attachments;
    std::time_t m_date = 0;
};

}  // namespace tsr
