#include "platform/services/MailComposer.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/crypto/PublicKey.h"
#include "platform/store/PlatformFileStream.h"
#include "platform/store/PlatformTemporaryFile.h"

namespace tsr {

namespace {

// Base64 in lines of 76 characters, as MIME bodies are written.
std::string mailBase64Lines(const uint8_t* bytes, size_t length) {
    std::string out;
    unsigned char line[80];
    for (size_t at = 0; at < length; at += 57) {
        const size_t piece = length - at < 57 ? length - at : 57;
        const int written = EVP_EncodeBlock(line, bytes + at, int(piece));
        out.append(reinterpret_cast<const char*>(line), size_t(written));
        out += "\r\n";
    }
    return out;
}

bool isPlainASCII(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

// A header value on one line: CR, LF and other controls become spaces, so nothing a caller
// passes can start a header of its own.
std::string mailHeaderLine(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return out;
}

// RFC 2047 for a header value that is not plain ASCII.
std::string mailEncodedWord(const std::string& text) {
    const std::string line = mailHeaderLine(text);
    if (isPlainASCII(line)) return line;
    std::string encoded = mailBase64Lines(reinterpret_cast<const uint8_t*>(line.data()), line.size());
    std::string joined;
    for (char c : encoded)
        if (c != '\r' && c != '\n') joined += c;
    return "=?UTF-8?B?" + joined + "?=";
}

// The file name parameter: quoted ASCII, or RFC 2231 percent-encoded UTF-8.
std::string mailFileNameParameter(const std::string& name) {
    const std::string line = mailHeaderLine(name);
    if (isPlainASCII(line)) {
        std::string quoted;
        for (char c : line) {
            if (c == '"' || c == '\\') quoted += '\\';
            quoted += c;
        }
        return "filename=\"" + quoted + "\"";
    }
    std::string encoded = "filename*=UTF-8''";
    static const char* hex = "0123456789ABCDEF";
    for (unsigned char c : line) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
            c == '_') {
            encoded += char(c);
        } else {
            encoded += '%';
            encoded += hex[c >> 4];
            encoded += hex[c & 15];
        }
    }
    return encoded;
}

std::string mailDate(std::time_t when) {
    struct tm parts {};
    gmtime_r(&when, &parts);
    char text[64];
    std::strftime(text, sizeof(text), "%a, %d %b %Y %H:%M:%S +0000", &parts);
    return text;
}

}  // namespace

bool MailComposer::canSendMail(const std::string& folder) {
    return !folder.empty() && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

void MailComposer::addAttachmentData(std::vector<uint8_t> data, std::string mimeType, std::string fileName) {
    m_attachments.push_back(Attachment{std::move(data), std::move(mimeType), std::move(fileName), {}, 0});
}

void MailComposer::addAttachmentFile(std::string path, std::string mimeType, std::string fileName, uint64_t maxBytes) {
    m_attachments.push_back(Attachment{{}, std::move(mimeType), std::move(fileName), std::move(path), maxBytes});
}

namespace {
// The file's bytes as base64 lines, a few hundred lines at a time.
bool mailStreamFileBase64(const std::string& path, uint64_t maxBytes,
                          const std::function<bool(const char*, size_t)>& sink, std::string* error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (fd >= 0) ::close(fd);
        if (error) *error = "cannot read " + path;
        return false;
    }
    if (uint64_t(info.st_size) > maxBytes) {
        ::close(fd);
        if (error) *error = path + " is too large to attach";
        return false;
    }
    constexpr size_t kLine = 57;
    constexpr size_t kChunk = kLine * 1024;
    std::vector<uint8_t> buffer(kChunk);
    std::string encoded;
    uint64_t total = 0;
    bool ok = true;
    for (;;) {
        size_t filled = 0;
        while (filled < kChunk) {
            const ssize_t got = ::read(fd, buffer.data() + filled, kChunk - filled);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) ok = false;
            if (got <= 0) break;
            filled += size_t(got);
        }
        total += filled;
        if (!ok || total > maxBytes) {
            ok = false;
            break;
        }
        if (filled == 0) break;
        encoded = mailBase64Lines(buffer.data(), filled);
        if (!sink(encoded.data(), encoded.size())) {
            ok = false;
            break;
        }
        if (filled < kChunk) break;
    }
    ::close(fd);
    if (!ok && error && error->empty()) *error = "cannot read " + path;
    return ok;
}
}  // namespace

bool MailComposer::writeMessage(const std::function<bool(const char*, size_t)>& sink, std::string* error) const {
    uint8_t random[12];
    std::string boundary = "tessary-";
    if (crypto::SystemRandomBytes(random, sizeof(random))) {
        for (uint8_t byte : random) {
            boundary += "0123456789abcdef"[byte >> 4];
            boundary += "0123456789abcdef"[byte & 15];
        }
    }
    std::string to;
    for (const std::string& recipient : m_to) to += (to.empty() ? "" : ", ") + mailHeaderLine(recipient);
    std::string text;
    text += "Date: " + mailDate(m_date ? m_date : std::time(nullptr)) + "\r\n";
    if (!to.empty()) text += "To: " + to + "\r\n";
    text += "Subject: " + mailEncodedWord(m_subject) + "\r\n";
    text += "MIME-Version: 1.0\r\n";
    text += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    text += "--" + boundary + "\r\n";
    text += std::string("Content-Type: ") + (m_bodyIsHTML ? "text/html" : "text/plain") + "; charset=utf-8\r\n";
    text += "Content-Transfer-Encoding: base64\r\n\r\n";
    text += mailBase64Lines(reinterpret_cast<const uint8_t*>(m_body.data()), m_body.size());
    for (const Attachment& attachment : m_attachments) {
        text += "--" + boundary + "\r\n";
        const std::string type = attachment.mimeType.empty() ? "application/octet-stream" : attachment.mimeType;
        text += "Content-Type: " + mailHeaderLine(type) + "\r\n";
        text += "Content-Transfer-Encoding: base64\r\n";
        text += "Content-Disposition: attachment; " + mailFileNameParameter(attachment.fileName) + "\r\n\r\n";
        if (attachment.path.empty()) {
            text += mailBase64Lines(attachment.data.data(), attachment.data.size());
            continue;
        }
        if (!sink(text.data(), text.size())) return false;
        text.clear();
        if (!mailStreamFileBase64(attachment.path, attachment.maxBytes, sink, error)) return false;
    }
    text += "--" + boundary + "--\r\n";
    return sink(text.data(), text.size());
}

std::string MailComposer::messageText() const {
    std::string text;
    writeMessage(
        [&text](const char* bytes, size_t length) {
            text.append(bytes, length);
            return true;
        },
        nullptr);
    return text;
}

MailComposeResult MailComposer::compose(std::string* path, std::string* error) {
    std::string base = "Message";
    if (!m_attachments.empty() && !m_attachments.front().fileName.empty()) {
        base = m_attachments.front().fileName;
        // Only the last component, so a name from a document cannot lead out of the folder.
        const size_t slash = base.find_last_of('/');
        if (slash != std::string::npos) base = base.substr(slash + 1);
        const size_t dot = base.find_last_of('.');
        if (dot != std::string::npos && dot > 0) base = base.substr(0, dot);
        if (base.empty() || base == "." || base == "..") base = "Message";
    }
    platformstore::TemporaryFile partial = platformstore::createUniqueTemporaryFile(".mail-", ".partial", m_folder);
    if (!partial.valid()) {
        if (error) *error = "cannot write into " + m_folder;
        return MailComposeResult::Failed;
    }
    std::string reason;
    const int descriptor = partial.descriptor;
    const bool wrote = writeMessage(
                           [descriptor](const char* bytes, size_t length) {
                               return platformstore::WriteWholeToDescriptor(
                                   descriptor, reinterpret_cast<const uint8_t*>(bytes), length);
                           },
                           &reason) &&
                       ::fchmod(partial.descriptor, 0644) == 0 && ::fsync(partial.descriptor) == 0;
    if (::close(partial.descriptor) != 0 || !wrote) {
        ::unlink(partial.path.c_str());
        if (error) *error = reason.empty() ? "cannot write into " + m_folder : reason;
        return MailComposeResult::Failed;
    }
    // link() never replaces: a taken name moves on to the next number.
    const std::string folder = m_folder.empty() || m_folder.back() == '/' ? m_folder : m_folder + "/";
    for (int number = 1; number < 10000; ++number) {
        const std::string target = folder + base + (number == 1 ? "" : " " + std::to_string(number)) + ".eml";
        if (::link(partial.path.c_str(), target.c_str()) == 0) {
            ::unlink(partial.path.c_str());
            if (path) *path = target;
            return MailComposeResult::Saved;
        }
        if (errno != EEXIST) break;
    }
    ::unlink(partial.path.c_str());
    if (error) *error = "cannot name the message in " + m_folder;
    return MailComposeResult::Failed;
}

}  // namespace tsr
