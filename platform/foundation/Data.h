/*
 * Holds a byte vector behind a read-only interface, with a subclass that edits the same vector in
 * place. Readers get views into that storage rather than copies, so a view taken from mutable data
 * lasts only until an edit reallocates or shortens it.
 */
#pragma once
// Byte buffers.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/foundation/Object.h"

namespace tsr {

class Data : public Object {
public:
    Data() = default;
    explicit Data(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}
    // Copies the range, so the caller keeps ownership of its memory.
    Data(const void* bytes, size_t length)
        : m_bytes(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + length) {}
    static Ref<Data> create(std::vector<uint8_t> bytes = {}) { return make<Data>(std::move(bytes)); }
    static Ref<Data> create(const void* bytes, size_t length) { return make<Data>(bytes, length); }
    // Null when the file cannot be read.
    static Ref<Data> createWithContentsOfFile(const char* path);

    size_t length() const { return m_bytes.size(); }
    const uint8_t* bytes() const { return m_bytes.data(); }
    std::span<const uint8_t> span() const { return m_bytes; }
    const std::vector<uint8_t>& vector() const { return m_bytes; }
    bool writeToFile(const char* path, bool atomically) const;

    bool isEqual(const Object* other) const override;
    size_t hash() const override;
    Ref<String> description() const override;

protected:
    // Protected so that MutableData can change it; Data itself offers no method that does.
    std::vector<uint8_t> m_bytes;
};

class MutableData : public Data {
public:
    MutableData() = default;
    explicit MutableData(std::vector<uint8_t> bytes) : Data(std::move(bytes)) {}
    static Ref<MutableData> create(std::vector<uint8_t> bytes = {}) { return make<MutableData>(std::move(bytes)); }

    // Valid for length() bytes, and to be fetched again after any call that changes the length.
    uint8_t* mutableBytes() { return m_bytes.data(); }
    std::vector<uint8_t>& mutableVector() { return m_bytes; }
    // Growing fills the new tail with zeros and shrinking drops the end: 3 bytes set to length 5
    // gain two zero bytes.
    void setLength(size_t length) { m_bytes.resize(length, 0); }
    void appendBytes(const void* bytes, size_t length) {
        auto* p = static_cast<const uint8_t*>(bytes);
        m_bytes.insert(m_bytes.end(), p, p + length);
    }
    // Null adds nothing.
    void appendData(const Data* other) {
        if (other) appendBytes(other->bytes(), other->length());
    }
    // Throws "NSRangeException" when the range leaves the data.
    void replaceBytesInRange(size_t location, size_t length, const void* bytes, size_t newLength);
};

}  // namespace tsr
