#pragma once
// The 8-byte header every binary office record starts with, the empty root of the slide-show
// records, the base of the record visitors and the shape-id counter of a kept drawing.
#include <cstdint>
#include <vector>

#include "platform/foundation/Object.h"

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class OfficeArtBase;
class OfficeArtFOPTE;
class OfficeArtSpContainer;
class OfficeArtSpgrContainerFileBlock;

class OfficeBinaryRecordHeaderBase : public Object {
public:
    // A short read raises the stream's read error.
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;
    void Setup(const OfficeBinaryRecordHeaderBase& header);
    // Leaves recLen alone.
    void Setup(uint8_t version, uint16_t instance, uint16_t type);
    bool Match(const OfficeBinaryRecordHeaderBase* other) const;
    static uint32_t GetLength_() { return 8; }

    uint8_t recVer = 0;  // 4 bits in the file; 0xF marks a container
    uint16_t recInstance = 0;  // 12 bits in the file
    uint16_t recType = 0;
    uint32_t recLen = 0;  // the body, header excluded
};

class OfficeArtRecordHeader : public OfficeBinaryRecordHeaderBase {};

// The root of the slide-show records; everything here is the do-nothing default they override.
class MSOfficeRecordBase : public Object {
public:
    virtual void SetupHeader(const OfficeBinaryRecordHeaderBase*) {}
    virtual void SetupRecordHeader(uint8_t, uint16_t, uint16_t) {}
    virtual OfficeBinaryRecordHeaderBase* GetHeader() { return nullptr; }
    virtual bool ReadFromStream(BaseBinaryInputStream* stream, Object* helper);
    virtual uint32_t GetLength() { return 0; }
    virtual bool ReadHeader(BaseBinaryInputStream*, Object*) { return false; }
    virtual bool ReadBody(BaseBinaryInputStream*, Object*) { return true; }
    virtual bool WriteToStream(BaseBinaryOutputStream*, Object*) { return false; }
    virtual bool WriteHeader(BaseBinaryOutputStream*, Object*) { return false; }
    virtual bool WriteBody(BaseBinaryOutputStream*, Object*) { return true; }
    virtual bool SkipToEndOfRecord(BaseBinaryInputStream*, Object*, uint32_t, uint32_t) { return false; }
    virtual uint32_t GetUnknownRecordsLength() { return 0; }
    virtual bool WriteUnknownRecords(BaseBinaryOutputStream*, Object*) { return false; }
    virtual void Output(int32_t) {}
};

class OfficeBinaryTraverserBase : public Object {
public:
    virtual Ref<OfficeBinaryTraverserBase> CreateOfficeArtTraverser() { return nullptr; }
    void ReleaseOfficeArtTraverser(Ref<OfficeBinaryTraverserBase> visitor);
    virtual void RecordStart(Object* record);
    // Pops the innermost open record whatever the argument is: records open and close strictly nested.
    virtual void RecordEnd(Object* record);
    // The parent's answer; false without a parent. offset runs over the table's complex data.
    virtual bool HandleProperty(OfficeArtFOPTE* entry, const uint8_t* complexData, uint32_t* offset);
    // record as an OfficeArt record, or null: the record being visited is known without a check
    // of the class tree.
    OfficeArtBase* AsOfficeArtRecord(Object* record) const;

    OfficeBinaryTraverserBase* m_pParentTraverser = nullptr;  // not owned
    // The OfficeArt record whose RecordStart or RecordEnd is called, set by its Traverse; not owned.
    OfficeArtBase* m_pVisitedRecord = nullptr;
    // The open records, outermost first; not held: each is held by the tree being traversed, which
    // outlives its visit, and a count per record visited cost more than the visit itself.
    std::vector<Object*> m_pStack;
};

class OfficeArtTraverser_ : public OfficeBinaryTraverserBase {};

class OfficeBinaryReadWriteHelper : public Object {
public:
    uint32_t GetNextContainerID() const { return m_nextContainerID; }
    // Keeps the counter above every shape id read, so ids handed out later never repeat one.
    void UpdateNextContainerID(uint32_t shapeId);

    uint32_t m_nextContainerID = 2048;
};

class OfficeBinaryInfo : public Object {
public:
    // Consecutive calls answer consecutive ids.
    uint32_t GetNextContainerID();
    uint32_t GetHighestContainerID();
    virtual void SetupClientAnchor(OfficeArtSpContainer*) {}
    virtual void SetupClientData(OfficeArtSpContainer*) {}
    virtual void SetupClientTextBox(OfficeArtSpContainer*) {}
    virtual Ref<OfficeArtSpgrContainerFileBlock> CreateOfficeArtSpgrContainerFileBlock();

    // Set by the format's subclass; without one, ids are counted from 2048 on a helper made on demand.
    Ref<OfficeBinaryReadWriteHelper> m_pReadWriteHelper_;

private:
    OfficeBinaryReadWriteHelper* readWriteHelper();
};

}  // namespace tsr
