#pragma once
// One drawing: the drawing container with its group tree of shape containers, the records of a
// shape (shape record and flags, group box, anchors, client records, rules, former position,
// drawing record) and the inline shape container of inline pictures.
#include <cstdint>
#include <vector>

#include "engine/drawing/officeart/OfficeArtProperties.h"

namespace tsr {

class OfficeArtFBSE;
class OfficeArtFRITContainer;

// A record whose body is a fixed row of 32-bit fields.
class OfficeArtFixedFieldsRecord : public OfficeArtBase {
public:
    bool ReadBody(BaseBinaryInputStream* stream) override;
    uint32_t GetBodyLength() const override { return 4 * uint32_t(fieldCount()); }
    bool WriteBody(BaseBinaryOutputStream* stream) override;

protected:
    virtual size_t fieldCount() const = 0;
    virtual uint32_t* field(size_t index) = 0;
};

class OfficeArtFSP : public OfficeArtBase {
public:
    OfficeArtFSP() { SetupRecordHeader(2, 0, 0xF00A); }
    static Ref<OfficeArtFSP> initWithShapeType(uint16_t shapeType);
    bool ReadBody(BaseBinaryInputStream* stream) override;
    uint32_t GetBodyLength() const override { return 8; }
    bool WriteBody(BaseBinaryOutputStream* stream) override;
    bool Match(const OfficeArtBase* other) const override;
    uint32_t GetFlags() const;
    void SetFlags(uint32_t flags);

    uint32_t spid = 0;
    bool fGroup = false, fChild = false, fPatriarch = false, fDeleted = false, fOleShape = false, fHaveMaster = false,
         fFlipH = false, fFlipV = false, fConnector = false, fHaveAnchor = false, fBackground = false, fHaveSpt = false;
};

class OfficeArtFSPGR : public OfficeArtFixedFieldsRecord {
public:
    OfficeArtFSPGR() { SetupRecordHeader(1, 0, 0xF009); }
    bool Match(const OfficeArtBase* other) const override;
    int32_t xLeft = 0, yTop = 0, xRight = 0, yBottom = 0;

protected:
    size_t fieldCount() const override { return 4; }
    uint32_t* field(size_t index) override;
};

class OfficeArtChildAnchor : public OfficeArtFixedFieldsRecord {
public:
    int32_t xLeft_ = 0, yTop_ = 0, xRight_ = 0, yBottom_ = 0;

protected:
    size_t fieldCount() const override { return 4; }
    uint32_t* field(size_t index) override;
};

class OfficeArtClientAnchor : public OfficeArtBase {
public:
    OfficeArtClientAnchor() { SetupRecordHeader(0, 0, 0xF010); }
};

// A client record kept as its body's bytes, for drawings read without a format's own classes.
class GenericOfficeArtClientAnchor : public OfficeArtClientAnchor {
public:
    ~GenericOfficeArtClientAnchor() override;
    bool ReadBody(BaseBinaryInputStream* stream) override;
    uint32_t GetBodyLength() const override { return m_dwDataLength; }
    bool WriteBody(BaseBinaryOutputStream* stream) override;

    uint8_t* m_pData = nullptr;  // owned, or m_inlineBody
    uint32_t m_dwDataLength = 0;

private:
    uint8_t m_inlineBody[kInlineBodyLength];
};

class OfficeArtClientData : public OfficeArtBase {};

class OfficeArtClientTextbox : public OfficeArtBase {
public:
    OfficeArtClientTextbox() { SetupRecordHeader(0xF, 0, 0xF00D); }
};

class OfficeArtFConnectorRule : public OfficeArtFixedFieldsRecord {
public:
    OfficeArtFConnectorRule() { SetupRecordHeader(1, 0, 0xF012); }
    uint32_t ruid = 0, spidA = 0, spidB = 0, spidC = 0, cptiA = 0, cptiB = 0;

protected:
    size_t fieldCount() const override { return 6; }
    uint32_t* field(size_t index) override;
};

class OfficeArtFArcRule : public OfficeArtFixedFieldsRecord {
public:
    OfficeArtFArcRule() { rh.recType = 0xF014; }
    uint32_t ruid = 0, spid = 0;

protected:
    size_t fieldCount() const override { return 2; }
    uint32_t* field(size_t index) override { return index == 0 ? &ruid : &spid; }
};

class OfficeArtFCalloutRule : public OfficeArtFixedFieldsRecord {
public:
    OfficeArtFCalloutRule() { rh.recType = 0xF017; }
    uint32_t ruid = 0, spid = 0;

protected:
    size_t fieldCount() const override { return 2; }
    uint32_t* field(size_t index) override { return index == 0 ? &ruid : &spid; }
};

class OfficeArtFPSPL : public OfficeArtBase {
public:
    bool ReadBody(BaseBinaryInputStream* stream) override;
    uint32_t GetBodyLength() const override { return 4; }
    bool WriteBody(BaseBinaryOutputStream* stream) override;

    uint32_t spid = 0;  // 30 bits
    bool fLast = false;
};

class OfficeArtFDG : public OfficeArtFixedFieldsRecord {
public:
    OfficeArtFDG() { SetupRecordHeader(0, 0, 0xF008); }
    bool Match(const OfficeArtBase* other) const override;
    uint32_t csp = 0, spidCur = 0;

protected:
    size_t fieldCount() const override { return 2; }
    uint32_t* field(size_t index) override { return index == 0 ? &csp : &spidCur; }
};

class OfficeArtSpContainer : public OfficeArtBase {
public:
    static constexpr OfficeArtRecordKind kRecordKind = OfficeArtRecordKind::kShapeContainer;
    OfficeArtSpContainer() : OfficeArtBase(kRecordKind) { SetupRecordHeader(0xF, 0, 0xF004); }
    virtual Ref<OfficeArtBase> CreateClientAnchor();
    virtual Ref<OfficeArtBase> CreateClientData() { return nullptr; }
    virtual Ref<OfficeArtBase> CreateClientTextbox() { return nullptr; }
    OfficeArtFSP* GetOrCreateShapeProp(uint16_t shapeType, bool* created = nullptr);
    OfficeArtFOPT* GetOrCreateShapePrimaryOptions(bool* created = nullptr);
    OfficeArtBase* GetOrCreateClientTextBox(bool* created = nullptr);

    bool ReadBody(BaseBinaryInputStream* stream) override;
    uint32_t GetBodyLength() const override;
    bool WriteBody(BaseBinaryOutputStream* stream) override;
    void DoTraverse(OfficeBinaryTraverserBase* traverser) override;
    bool Match(const OfficeArtBase* other) const override;

    Ref<OfficeArtFSPGR> shapeGroup;
    Ref<OfficeArtFSP> shapeProp;
    Ref<OfficeArtFPSPL> deletedShape;
    Ref<OfficeArtFOPT> shapePrimaryOptions;
    Ref<OfficeArtSecondaryFOPT> shapeSecondaryOptions1;
    Ref<OfficeArtTertiaryFOPT> shapeTertiaryOptions1;
    Ref<OfficeArtChildAnchor> childAnchor;
    Ref<OfficeArtBase> clientAnchor;
    Ref<OfficeArtBase> clientData;
    Ref<OfficeArtBase> clientTextbox;

private:
    // The members in write order, absent ones null.
    RecordList memberSlots() const;
};

class OfficeArtSpgrContainer : public OfficeArtBase {
public:
    static constexpr OfficeArtRecordKind kRecordKind = OfficeArtRecordKind::kGroupContainer;
    OfficeArtSpgrContainer() : OfficeArtBase(kRecordKind) { SetupRecordHeader(0xF, 0, 0xF003); }
    virtual Ref<OfficeArtSpgrContainerFileBlock> CreateOfficeArtSpgrContainerFileBlock() { return nullptr; }

    bool ReadBody(BaseBinaryInputStream* stream) override;
    uint32_t GetBodyLength() const override;
    bool WriteBody(BaseBinaryOutputStream* stream) override;
    void DoTraverse(OfficeBinaryTraverserBase* traverser) override;
    bool Match(const OfficeArtBase* other) const override;

    std::vector<Ref<OfficeArtSpgrContainerFileBlock>> rgfb;
};

class OfficeArtSolverContainer : public OfficeArtBase {
public:
    bool ReadBody(BaseBinaryInputStream* stream) override;
    uint32_t GetBodyLength() const override;
    bool WriteBody(BaseBinaryOutputStream* stream) override;

    std::vector<Ref<OfficeArtSolverContainerFileBlock>> rgfb;
};

class OfficeArtDgContainer : public OfficeArtBase {
public:
    OfficeArtDgContainer();
    virtual OfficeArtSpgrContainer* CreateGroupShape();
    virtual OfficeArtSpContainer* CreateShapeContainer();
    OfficeArtSpContainer* GetOrCreateShape(bool* created = nullptr);

    // Reads up to its recLen; whatever follows the members inside it is kept as unknown records
    // and written after them.
    bool ReadBody(BaseBinaryInputStream* stream) override;
    uint32_t GetBodyLength() const override;
    bool WriteBody(BaseBinaryOutputStream* stream) override;
    void DoTraverse(OfficeBinaryTraverserBase* traverser) override;
    bool Match(const OfficeArtBase* other) const override;

    Ref<OfficeArtFDG> drawingData;
    Ref<OfficeArtFRITContainer> regroupItems;
    Ref<OfficeArtSpgrContainer> groupShape;
    Ref<OfficeArtSpContainer> shape;
    std::vector<Ref<OfficeArtSpgrContainerFileBlock>> deletedShapes;
    Ref<OfficeArtSolverContainer> solvers2;

private:
    RecordList members() const;
};

// A shape container followed by its blip-store entries: a sequence of records, not a record.
class OfficeArtInlineSpContainer : public Object {
public:
    virtual void SetupShape() {}
    bool Read(BaseBinaryInputStream* stream);
    uint32_t GetLength() const;
    // Fails on an empty slot: a picture record skipped when reading is not kept.
    bool Write(BaseBinaryOutputStream* stream);

    Ref<OfficeArtSpContainer> shape;
    std::vector<Ref<OfficeArtFBSE>> rgfb;  // null for a skipped picture record
};

}  // namespace tsr
