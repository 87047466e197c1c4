#pragma once
// Reading compound files into the model (or one stream by path), and writing a model or a list of
// storages and streams as a compound file. Files come from anywhere: every chain and tree link is
// checked against the file before it is used, and a file whose needed streams cannot be read
// fails the read. Header counts that disagree with sound chains are not damage: the chains decide,
// and a file read so is written back with counts that match what was written.
#include <cstdint>

#include "engine/containers/CompoundFile.h"

namespace tsr {

class ErrorOb;

class CompoundFileHelper {
public:
    // The eight bytes every compound file starts with.
    static constexpr uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

    static bool get_bOutputMiniFat();
    static void set_bOutputMiniFat(bool flag);

    // A new string of the UTF-16LE units at bytes + offset, at most byteLength / 2 of them,
    // ending before the first zero unit.
    static Ref<MutableString> newStringWithLMUnicodeBytes(const uint8_t* bytes, uint32_t offset, uint32_t byteLength);
    static void initialize() {}

    // ---- reading
    static Ref<CompoundFile> ReadCompoundFile(const String* path, ErrorOb* error);
    // As ReadCompoundFile, with the file mapped (MappedFileInputStream) rather than read where it
    // can be, else read. For short-lived programs: the streams used where they lie then depend on
    // the file staying as it is while the model lives.
    static Ref<CompoundFile> ReadMappedCompoundFile(const String* path, ErrorOb* error);
    static Ref<CompoundFile> ReadCompoundFileFromData(const Data* data, ErrorOb* error);
    // Raises "Read Error" when the data runs out inside a table.
    static Ref<CompoundFile> ReadCompoundFileFromStream(BaseBinaryInputStream* stream, ErrorOb* error);
    static Ref<MutableData> ReadStreamFromCompoundFile(const String* path, const String* streamPath,
                                                       uint32_t* outLength, ErrorOb* error);
    static Ref<MutableData> ReadStreamFromCompoundStream(BaseBinaryInputStream* stream, const String* streamPath,
                                                         uint32_t* outLength, ErrorOb* error);
    static bool EnumerateCompoundFileStructure(const String* path, MutableArray* names, ErrorOb* error);
    static bool EnumerateCompoundFileStructureFromStream(BaseBinaryInputStream* stream, MutableArray* names,
                                                         ErrorOb* error);
    // outEarly tells whether the signature was the early form.
    static bool CheckSignature(const CStructuredStorageHeader* header, bool* outEarly = nullptr);
    // The path's components; false for a path that is empty, lacks the leading backslash or ends
    // in one.
    static bool BreakUpStreamIntoPath(const String* path, std::vector<std::u16string>& components);

    // ---- writing (document kind 16: slide show; 2 word processing; 4 workbook; 0 written back)
    static bool WriteDataToCompoundFileStreamEx(BaseBinaryOutputStream* stream, int32_t kind,
                                                const CStructuredStorageHeader* templateHeader, int32_t rootColourMode,
                                                CompoundFileObject* rootChild, const Array* objects, ErrorOb* error);
    // Builds the file in memory and then replaces the target through a temporary file.
    static bool WriteDataToCompoundFileEx(const String* path, int32_t kind,
                                          const CStructuredStorageHeader* templateHeader, int32_t rootColourMode,
                                          CompoundFileObject* rootChild, const Array* objects, ErrorOb* error);
    static Ref<MutableData> WriteCompoundFileToDataEx(int32_t kind, const CStructuredStorageHeader* templateHeader,
                                                      int32_t rootColourMode, CompoundFileObject* rootChild,
                                                      const Array* objects, ErrorOb* error);
    static bool WriteCompoundFile(const String* path, CompoundFile* file, ErrorOb* error);
    static Ref<MutableData> WriteCompoundFileToData(CompoundFile* file, ErrorOb* error);
    static bool WriteCompoundFileToStream(BaseBinaryOutputStream* stream, CompoundFile* file, ErrorOb* error);
    static bool WriteDataToCompoundFile(const String* path, int32_t kind, const uint8_t* bytes, uint32_t length,
                                        const String* streamName, ErrorOb* error);
    static bool WriteDataToCompoundFileStream(BaseBinaryOutputStream* stream, int32_t kind, const uint8_t* bytes,
                                              uint32_t length, const String* streamName, ErrorOb* error);
    static void SetupRootEntryCLSID(UID_CLASS* clsid, int32_t kind);
    // Directory order of sibling names: shorter first, then by upper-cased code units.
    static int CompareEntryNames(const String* a, const String* b);

private:
    static bool s_bOutputMiniFat;
};

}  // namespace tsr
