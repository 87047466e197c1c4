#pragma once
// The texts of the local-network server's answers written straight as the bytes they go out as:
// the UTF-8 of a text, an href, an XML text, an HTTP date and a decimal number. Each appends to
// the bytes given and writes what the text functions (CloudRirizoReruzu's UTF8Encode, URIEncode
// and XMLEncode, FormatHTTPDate) make of the same text, one byte for each of their characters;
// a listing writes several of them for every entry, without making a text object for any.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/foundation/Date.h"
#include "platform/foundation/String.h"

namespace tsr {

// The bytes of an answer being written. Appends are inline copies into storage that grows by
// doubling: a listing is some thirty short pieces an entry, which as library calls on a string
// cost more than what they copy.
class WebDAVAnswerBytes {
public:
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const char* data() const { return m_data.get(); }
    std::string_view view() const { return std::string_view(m_data.get(), m_size); }
    void clear() { m_size = 0; }
    // Drops what follows the first length bytes.
    void truncate(size_t length) {
        if (length < m_size) m_size = length;
    }
    void reserve(size_t capacity) {
        if (capacity > m_capacity) grow(capacity - m_size);
    }
    // Inlined wherever it is written: most pieces are literals, whose copy is then a few moves
    // where the call and a library copy cost more than what they copy.
    [[gnu::always_inline]] void append(std::string_view bytes) {
        if (m_capacity - m_size < bytes.size()) grow(bytes.size());
        if (!bytes.empty()) std::memcpy(m_data.get() + m_size, bytes.data(), bytes.size());
        m_size += bytes.size();
    }
    void push_back(char byte) {
        if (m_capacity == m_size) grow(1);
        m_data[m_size++] = byte;
    }
    // The storage, holding the size() bytes, handed over; this is left empty.
    std::unique_ptr<char[]> release() {
        m_size = m_capacity = 0;
        return std::move(m_data);
    }
    // Room for count more bytes, which the caller fills.
    char* extend(size_t count) {
        if (m_capacity - m_size < count) grow(count);
        char* at = m_data.get() + m_size;
        m_size += count;
        return at;
    }

private:
    void grow(size_t more);

    std::unique_ptr<char[]> m_data;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

// UTF-8, up to the first U+0000; a lone surrogate is written as U+FFFD.
void AppendWebDAVUTF8(WebDAVAnswerBytes& bytes, std::u16string_view text);
// A URI as an href: its UTF-8, each byte other than letters, digits and "-._~/" escaped as %xx
// in lower case.
void AppendWebDAVHRef(WebDAVAnswerBytes& bytes, std::u16string_view uri);
// Character data: lone surrogates and units XML does not allow become U+FFFD, the markup
// characters (<, >, &, ") their entities, the rest UTF-8.
void AppendWebDAVXMLText(WebDAVAnswerBytes& bytes, std::u16string_view text);
// "Sun, 06 Nov 1994 08:49:37 GMT"; nothing stands for 31 Dec 1899.
void AppendHTTPDate(WebDAVAnswerBytes& bytes, const Date* date);
void AppendWebDAVDecimal(WebDAVAnswerBytes& bytes, uint64_t value);

// The bytes as a text of one character each, as the text functions give them.
Ref<String> WebDAVBytesText(std::string_view bytes);

}  // namespace tsr
