#pragma once
// The small structures inside formula tokens: row and column words with their reference flags, and
// the typed values of an array constant. Each reads and writes itself on a stream for its owner.
#include <cstdint>

#include "engine/formats/xls/XLSRecord.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

// The 16-bit row and column words. The stream forms raise "Read Error" on a short stream.
class ColU : public XLSRecord {
public:
    using XLSRecord::ReadFromStream;
    using XLSRecord::WriteToStream;
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;
    bool Read(const uint8_t* bytes, uint32_t length, uint32_t& position);

    uint16_t col = 0;
};

class RwU : public XLSRecord {
public:
    using XLSRecord::ReadFromStream;
    using XLSRecord::WriteToStream;
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;
    bool Read(const uint8_t* bytes, uint32_t length, uint32_t& position);
    bool Write(uint8_t* bytes, uint32_t length, uint32_t& position) const;

    uint16_t rw = 0;
};

// A 14-bit column with the flags of a cell reference: bit 14 column relative, bit 15 row relative.
class ColRelU : public XLSRecord {
public:
    using XLSRecord::ReadFromStream;
    using XLSRecord::WriteToStream;
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;

    uint16_t col = 0;
    bool colRelative = false;
    bool rowRelative = false;
};

// As ColRelU, but the 14 bits are a signed offset from the formula's own column.
class ColRelNegU : public XLSRecord {
public:
    using XLSRecord::ReadFromStream;
    using XLSRecord::WriteToStream;
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;

    int16_t col = 0;
    bool colRelative = false;
    bool rowRelative = false;
};

// The column of a natural-language reference: bit 14 the label is quoted, bit 15 relative.
class ColElfU : public XLSRecord {
public:
    using XLSRecord::ReadFromStream;
    using XLSRecord::WriteToStream;
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;

    uint16_t col = 0;
    bool fQuoted = false;
    bool fRelative = false;
};

// One value of an array constant. The caller reads the type byte and makes the class it names;
// the value reads only what follows the type. Spare bytes are kept so a value passes unchanged.
class SerRecord : public Object {
public:
    explicit SerRecord(uint8_t type) : m_type(type) {}

    uint8_t Gettype() const { return m_type; }
    void Settype(uint8_t type) { m_type = type; }

    virtual bool ReadFromStream(BaseBinaryInputStream* stream);
    virtual bool WriteToStream(BaseBinaryOutputStream* stream) const;
    bool WriteToStreamWithType(BaseBinaryOutputStream* stream) const;

    // The value class of a type byte; null for a type the format does not define.
    static Ref<SerRecord> CreateForType(uint8_t type);

private:
    uint8_t m_type = 0;
};

class SerNil : public SerRecord {
public:
    SerNil() : SerRecord(0x00) {}
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) const override;

    uint32_t Getunused1() const { return m_unused1; }
    void Setunused1(uint32_t value) { m_unused1 = value; }
    uint32_t Getunused2() const { return m_unused2; }
    void Setunused2(uint32_t value) { m_unused2 = value; }

private:
    uint32_t m_unused1 = 0;
    uint32_t m_unused2 = 0;
};

class SerNum : public SerRecord {
public:
    SerNum() : SerRecord(0x01) {}
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) const override;

    double Getxnum() const { return m_xnum; }
    void Setxnum(double value) { m_xnum = value; }

private:
    double m_xnum = 0.0;
};

class SerStr : public SerRecord {
public:
    SerStr();
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) const override;

    const String* Getstring() const { return m_psstring.get(); }
    void Setstring(const String* value);

private:
    Ref<String> m_psstring;
};

class SerBool : public SerRecord {
public:
    SerBool() : SerRecord(0x04) {}
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) const override;

    bool Getf() const { return m_f; }
    void Setf(bool value) { m_f = value; }
    uint8_t Getreserved2() const { return m_reserved2; }
    void Setreserved2(uint8_t value) { m_reserved2 = value; }
    uint16_t Getunused1() const { return m_unused1; }
    void Setunused1(uint16_t value) { m_unused1 = value; }
    uint32_t Getunused2() const { return m_unused2; }
    void Setunused2(uint32_t value) { m_unused2 = value; }

private:
    bool m_f = false;
    uint8_t m_reserved2 = 0;
    uint16_t m_unused1 = 0;
    uint32_t m_unused2 = 0;
};

class SerErr : public SerRecord {
public:
    SerErr() : SerRecord(0x10) {}
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) const override;

    uint8_t Geterr() const { return m_err; }
    void Seterr(uint8_t value) { m_err = value; }
    uint8_t Getreserved2() const { return m_reserved2; }
    void Setreserved2(uint8_t value) { m_reserved2 = value; }
    uint16_t Getunused1() const { return m_unused1; }
    void Setunused1(uint16_t value) { m_unused1 = value; }
    uint32_t Getunused2() const { return m_unused2; }
    void Setunused2(uint32_t value) { m_unused2 = value; }

private:
    uint8_t m_err = 0;
    uint8_t m_reserved2 = 0;
    uint16_t m_unused1 = 0;
    uint32_t m_unused2 = 0;
};

}  // namespace tsr
