#pragma once
// The in-memory model of a compound file (structured storage): the header and directory-entry
// records as they lie in the file, and the tree of storages and streams the format readers and
// writers work on. Every stream holds its whole content in one buffer; nothing is read lazily.
#include <cstdint>
#include <vector>

#include "platform/foundation/Array.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class MemoryInputStream;

constexpr uint32_t CF_FREESECT = 0xFFFFFFFF;  // free sector; no stream in a link
constexpr uint32_t CF_ENDOFCHAIN = 0xFFFFFFFE;
constexpr uint32_t CF_FATSECT = 0xFFFFFFFD;
constexpr uint32_t CF_DIFSECT = 0xFFFFFFFC;
constexpr uint32_t CF_NOSTREAM = 0xFFFFFFFF;

// A class identifier: 16 bytes, Data1 to Data3 little-endian, Data4 as it stands.
class UID_CLASS : public Object {
public:
    UID_CLASS() = default;  // the null identifier
    void Setup(uint32_t data1, uint16_t data2, uint16_t data3, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3,
               uint8_t b4, uint8_t b5, uint8_t b6, uint8_t b7);
    bool Generate();
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;
    static uint32_t GetLength() { return 16; }
    bool IsNull() const;
    bool Match(const UID_CLASS* other) const;
    bool Match(uint32_t data1, uint16_t data2, uint16_t data3, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3,
               uint8_t b4, uint8_t b5, uint8_t b6, uint8_t b7) const;
    void CopyTo(UID_CLASS* other) const;
    void CopyToData(uint8_t* bytes) const;
    void Output() const {}

    uint32_t m_ulData1 = 0;
    uint16_t m_usData2 = 0;
    uint16_t m_usData3 = 0;
    uint8_t m_cbData4[8] = {};
};

// A 64-bit time stamp kept as two halves; never read as a date.
class TIME_T_CLASS : public Object {
public:
    TIME_T_CLASS() = default;
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;
    void Output() const {}

    uint32_t m_dwLowDateTime = 0;
    uint32_t m_dwHighDateTime = 0;
};

// The 512-byte file header, fields in file order.
class CStructuredStorageHeader : public Object {
public:
    CStructuredStorageHeader();
    void Output() const {}

    uint8_t _abSig[8] = {};
    Ref<UID_CLASS> m_pCLSID;
    uint16_t _uMinorVersion = 0;
    uint16_t _uDllVersion = 0;
    uint16_t _uByteOrder = 0;
    uint16_t _uSectorShift = 0;
    uint16_t _uMiniSectorShift = 0;
    uint16_t _usReserved = 0;
    uint32_t _ulReserved1 = 0;
    uint32_t _ulReserved2 = 0;
    uint32_t _csectFat = 0;
    uint32_t _sectDirStart = 0;
    uint32_t _signature = 0;
    uint32_t _ulMiniSectorCutoff = 0;
    uint32_t _sectMiniFatStart = 0;
    uint32_t _csectMiniFat = 0;
    uint32_t _sectDifStart = 0;
    uint32_t _csectDif = 0;
    uint32_t _sectFat[109] = {};
};

// One 128-byte directory entry, fields in file order.
class CStructuredStorageDirectoryEntry : public Object {
public:
    CStructuredStorageDirectoryEntry();  // an unallocated entry
    void Output() const {}

    uint8_t _ab[64] = {};
    uint16_t _cb = 0;
    uint8_t _mse = 0;  // 0 unallocated, 1 storage, 2 stream, 5 root entry
    uint8_t _bflags = 0;  // bit 0: black
    uint32_t _sidLeftSib = CF_NOSTREAM;
    uint32_t _sidRightSib = CF_NOSTREAM;
    uint32_t _sidChild = CF_NOSTREAM;
    Ref<UID_CLASS> m_pCLSID;
    uint32_t _dwUserFlags = 0;
    Ref<TIME_T_CLASS> m_pTimeCreated;
    Ref<TIME_T_CLASS> m_pTimeModified;
    uint32_t _sectStart = 0;
    uint32_t _ulSize = 0;
    uint16_t _dptPropType = 0;
};

// A directory entry together with its stream ID (its position in the directory).
class DirectoryEntry : public Object {
public:
    explicit DirectoryEntry(uint32_t sid);
    // False (nothing stored) for a name of more than 31 code units: the entry could not hold it
    // with its terminator, and a cut name would no longer find the stream.
    bool SetName(const String* name);
    Ref<MutableString> GetPath() const;
    bool Match(const String* name) const;
    bool IsStream() const { return m_pEntry->_mse == 2; }
    void Output() const {}

    Ref<CStructuredStorageDirectoryEntry> m_pEntry;
    uint32_t m_ulSid = 0;
};

class CompoundFileStorage;

class CompoundFileObject : public Object {
public:
    explicit CompoundFileObject(const String* name);
    CompoundFileObject(const String* name, bool black);  // initWithColour

    // Gives this object and its whole sibling tree the parent; the walk stops at objects that
    // already have it and never visits one twice, so a damaged tree cannot make it loop.
    void SetParent(CompoundFileStorage* storage);
    bool MatchPath(const String* path) const;
    // The object's path, "\Storage\Name"; empty when its ancestors form a loop.
    std::u16string BuildPath() const;

    CompoundFileStorage* m_pParent = nullptr;
    Ref<String> m_psName;
    CompoundFileObject* m_pLeftSibling_ = nullptr;
    CompoundFileObject* m_pRightSibling_ = nullptr;
    DirectoryEntry* m_pDirectoryEntry_ = nullptr;
    bool m_bDefaultColour_ = true;
    bool m_bBlack_ = true;
};

class CompoundFileStream : public CompoundFileObject {
public:
    CompoundFileStream(const uint8_t* data, uint32_t length, const String* name);
    CompoundFileStream(const uint8_t* data, uint32_t length, const String* name, bool black);
    ~CompoundFileStream() override;
    CompoundFileStream(const CompoundFileStream&) = delete;
    CompoundFileStream& operator=(const CompoundFileStream&) = delete;

    // owns: the stream frees data (with free) when released or given new data.
    void SetData(uint8_t* data, uint32_t length, bool owns);
    Ref<MemoryInputStream> GetMemoryInputStream() const;
    Ref<MutableData> GetData() const;

    uint8_t* m_pData = nullptr;
    uint32_t m_ulDataLength = 0;
    bool m_bOwnsData = false;
    // Keeps alive the buffer m_pData points into when the stream was read where it lies in the
    // whole file as read (the stream then does not own its bytes); given owned bytes, it lets go.
    Ref<Object> m_pKeptBytes_;
};

class CompoundFileStorage : public CompoundFileObject {
public:
    explicit CompoundFileStorage(const String* name) : CompoundFileObject(name) {}
    CompoundFileStorage(const String* name, bool black) : CompoundFileObject(name, black) {}

    CompoundFileObject* m_pChild = nullptr;
};

class CompoundFile : public Object {
public:
    CompoundFile();

    CompoundFileObject* FindCompoundFileObject(const String* path) const;
    const uint8_t* GetStreamData(const String* path, uint32_t* outLength = nullptr) const;

    Ref<CStructuredStorageHeader> m_pHeader;
    std::vector<uint32_t> m_pulFAT_;
    std::vector<uint32_t> m_pulMiniFAT_;
    Ref<MutableArray> m_pDirectory;  // DirectoryEntry, the root entry first
    Ref<MutableArray> m_pCFObjects;  // CompoundFileStream / CompoundFileStorage
    CompoundFileObject* m_pRootChild = nullptr;
};

}  // namespace tsr
