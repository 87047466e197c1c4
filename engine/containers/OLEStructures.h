#pragma once
// Records of the OLE data structures of embedded and linked objects. The strings, clipboard
// formats and the compound-object stream read and write themselves; the other records only hold
// their fields. Every length read from the data is checked against the bytes left before anything
// is allocated by it.
#include <cstdint>

#include "engine/containers/CompoundFile.h"
#include "engine/drawing/emf/FILE_TIME_.h"
#include "engine/drawing/wmf/DeviceIndependentBitmap.h"

namespace tsr {

class LengthPrefixedAnsiString : public Object {
public:
    LengthPrefixedAnsiString() = default;
    ~LengthPrefixedAnsiString() override;
    LengthPrefixedAnsiString(const LengthPrefixedAnsiString&) = delete;
    LengthPrefixedAnsiString& operator=(const LengthPrefixedAnsiString&) = delete;
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;
    uint32_t GetLength() const { return 4 + Length; }

    uint32_t Length = 0;
    uint8_t* String_ = nullptr;
};

class LengthPrefixedUnicodeString : public Object {
public:
    LengthPrefixedUnicodeString() = default;
    ~LengthPrefixedUnicodeString() override;
    LengthPrefixedUnicodeString(const LengthPrefixedUnicodeString&) = delete;
    LengthPrefixedUnicodeString& operator=(const LengthPrefixedUnicodeString&) = delete;
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;
    uint32_t GetLength() const { return Length > 0 ? 4 + 2 * uint32_t(Length) : 4; }

    int32_t Length = 0;
    char16_t* String_ = nullptr;
};

class ClipboardFormatOrAnsiString : public Object {
public:
    ClipboardFormatOrAnsiString() = default;
    ~ClipboardFormatOrAnsiString() override;
    ClipboardFormatOrAnsiString(const ClipboardFormatOrAnsiString&) = delete;
    ClipboardFormatOrAnsiString& operator=(const ClipboardFormatOrAnsiString&) = delete;
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;
    uint32_t GetLength() const;

    uint32_t MarkerOrLength = 0;
    uint8_t* FormatOrAnsiString = nullptr;
};

class ClipboardFormatOrUnicodeString : public Object {
public:
    ClipboardFormatOrUnicodeString() = default;
    ~ClipboardFormatOrUnicodeString() override;
    ClipboardFormatOrUnicodeString(const ClipboardFormatOrUnicodeString&) = delete;
    ClipboardFormatOrUnicodeString& operator=(const ClipboardFormatOrUnicodeString&) = delete;
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;
    uint32_t GetLength() const;

    uint32_t MarkerOrLength = 0;
    uint8_t* FormatOrUnicodeString = nullptr;  // 4 bytes, or 2 x MarkerOrLength bytes
};

class CompObjHeader : public Object {
public:
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;
    static uint32_t GetLength() { return 28; }
    uint32_t Version_ = 0;
};

class CompObjStream : public Object {
public:
    CompObjStream();
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;
    uint32_t GetLength() const;

    Ref<CompObjHeader> Header_;
    Ref<LengthPrefixedAnsiString> AnsiUserType;
    Ref<ClipboardFormatOrAnsiString> AnsiClipboardFormat;
    Ref<LengthPrefixedAnsiString> Reserved1;
    Ref<Data> UnicodeMarker;  // 4 bytes, present with the Unicode part
    Ref<LengthPrefixedUnicodeString> UnicodeUserType;
    Ref<ClipboardFormatOrUnicodeString> UnicodeClipboardFormat;
    Ref<LengthPrefixedUnicodeString> Reserved2;
};

// ---- records that hold their fields only: reading and writing touch no bytes

class OLEFieldRecord : public Object {
public:
    bool Read(BaseBinaryInputStream*) { return true; }
    bool Write(BaseBinaryOutputStream*) const { return true; }
    uint32_t GetLength() const { return 0; }
};

class DEVMODEA_ : public OLEFieldRecord {
public:
    uint32_t GetLength() const { return 100; }
    uint32_t dmDeviceName = 0, dmFormName = 0;
    uint16_t dmSpecVersion = 0, dmDriverVersion = 0, dmSize = 0, dmDriverExtra = 0;
    uint32_t dmFields = 0;
    uint16_t dmOrientation = 0, dmPaperSize = 0, dmPaperLength = 0, dmPaperWidth = 0, dmScale = 0, dmCopies = 0,
             dmDefaultSource = 0, dmPrintQuality = 0, dmColor = 0, dmDuplex = 0, dmYResolution = 0, dmTTOption = 0,
             dmCollate = 0;
    uint32_t dmNup = 0, dmICMMethod = 0, dmICMIntent = 0, dmMediaType = 0, dmDitherType = 0;
};

class DVTARGETDEVICE_ : public OLEFieldRecord {
public:
    uint16_t DriverNameOffSet = 0, DeviceNameOffSet = 0, PortNameOffSet = 0, ExtDevModeOffSet = 0;
    Ref<Data> DriverName, DeviceName, PortName, ExtDevMode;
};

class PresentationObjectHeader : public OLEFieldRecord {
public:
    uint32_t OLEVersion = 0, FormatID = 0;
    Ref<LengthPrefixedAnsiString> ClassName;
};

class StandardPresentationObject : public OLEFieldRecord {
public:
    Ref<PresentationObjectHeader> Header_;
    uint32_t Width = 0, Height = 0;
};

class MetaFilePresentationObject : public OLEFieldRecord {
public:
    Ref<StandardPresentationObject> Header_;
    uint32_t PresentationDataSize = 0;
    Ref<Data> PresentationData;
};

class BitmapPresentationObject : public OLEFieldRecord {
public:
    Ref<StandardPresentationObject> Header_;
    uint32_t PresentationDataSize = 0;
};

class DIBPresentationObject : public OLEFieldRecord {
public:
    Ref<StandardPresentationObject> Header_;
    uint32_t PresentationDataSize = 0;
    Ref<DeviceIndependentBitmap> DIB;
};

class ClipboardFormatHeader : public OLEFieldRecord {
public:
    Ref<PresentationObjectHeader> Header_;
    uint32_t ClipboardFormat = 0;
};

class StandardClipboardFormatPresentationObject : public OLEFieldRecord {
public:
    Ref<ClipboardFormatHeader> Header_;
    uint32_t PresentationDataSize = 0;
    Ref<Data> PresentationData;
};

class RegisteredClipboardFormatPresentationObject : public OLEFieldRecord {
public:
    Ref<ClipboardFormatHeader> Header_;
    uint32_t StringFormatDataSize = 0;
    Ref<LengthPrefixedAnsiString> StringFormatData;
    uint32_t PresentationDataSize = 0;
    Ref<Data> PresentationData;
};

class ObjectHeader : public OLEFieldRecord {
public:
    uint32_t OLEVersion = 0, FormatID = 0;
    Ref<LengthPrefixedAnsiString> ClassName, TopicName, ItemName;
};

class EmbeddedObject : public OLEFieldRecord {
public:
    Ref<ObjectHeader> Header_;
    uint32_t NativeDataSize = 0;
    Ref<Data> NativeData;
    Ref<MetaFilePresentationObject> Presentation;
};

class LinkedObject : public OLEFieldRecord {
public:
    Ref<ObjectHeader> Header_;
    Ref<LengthPrefixedAnsiString> NetworkName;
    uint32_t LinkUpdateOption = 0;
    Ref<MetaFilePresentationObject> Presentation;
};

class MONIKERSTREAM : public OLEFieldRecord {
public:
    Ref<UID_CLASS> Clsid;
    Ref<Data> StreamData;
};

class OLEStream : public OLEFieldRecord {
public:
    uint32_t Version_ = 0, Flags = 0, LinkUpdateOption = 0, ReservedMonikerStreamSize = 0;
    Ref<MONIKERSTREAM> ReservedMonikerStream;
    uint32_t RelativeSourceMonikerStreamSize = 0;
    Ref<MONIKERSTREAM> RelativeSourceMonikerStream;
    uint32_t AbsoluteSourceMonikerStreamSize = 0;
    Ref<MONIKERSTREAM> AbsoluteSourceMonikerStream;
    Ref<UID_CLASS> Clsid;
    Ref<LengthPrefixedUnicodeString> ReservedDisplayName;
    Ref<FILE_TIME_> LocalUpdateTime, LocalCheckUpdateTime, RemoteUpdateTime;
};

class TOCENTRY : public OLEFieldRecord {
public:
    Ref<ClipboardFormatOrAnsiString> AnsiClipboardFormat;
    uint32_t TargetDeviceSize = 0, Aspect = 0, Lindex = 0, Advf = 0;
    Ref<DVTARGETDEVICE_> TargetDevice;
};

class OLEPresentationStream : public OLEFieldRecord {
public:
    Ref<ClipboardFormatOrAnsiString> AnsiClipboardFormat;
    uint32_t TargetDeviceSize = 0;
    Ref<DVTARGETDEVICE_> TargetDevice;
    uint32_t Aspect = 0, Lindex = 0, Advf = 0, Width = 0, Height = 0, Size_ = 0;
    Ref<tsr::Data> Data;
    uint32_t TocSignature = 0;
    int32_t TocCount = 0;
    Ref<MutableArray> TocEntry;  // TOCENTRY
};

class OLENativeStream : public OLEFieldRecord {
public:
    uint32_t NativeDataSize = 0;
    Ref<tsr::Data> NativeData;
};

}  // namespace tsr
