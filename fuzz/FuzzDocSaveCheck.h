#pragma once
// The check the DOC fuzz targets end with: what they hold is saved, and a save that is made must
// read again with the same text and main story; a refused save must say why.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper_Read.h"
#include "engine/formats/doc/DocHelper_Save.h"
#include "engine/formats/doc/DocPlainText.h"
#include "engine/foundation/ErrorOb.h"
#include "platform/foundation/Data.h"

namespace tsr::fuzzing {

inline std::vector<uint8_t> docFuzzText(const DOCDocument* document) {
    const size_t bytes = size_t(document->m_cpFullTextLength) * (document->m_bUnicodeText ? 2 : 1);
    if (bytes > document->m_szTextBuffer.size()) __builtin_trap();
    return std::vector<uint8_t>(document->m_szTextBuffer.begin(), document->m_szTextBuffer.begin() + bytes);
}

// A save may be refused (no text, drawings read in part); one that is made must read again, as
// plain text of the same characters.
inline void docFuzzSaveAndReadAgain(DOCDocument* document) {
    const std::vector<uint8_t> text = docFuzzText(document);
    const std::string story = DocPlainText::MainStoryUTF8(document);
    ErrorOb error;
    Ref<MutableData> saved = DocHelper::WriteDOCDocumentToDOCData(document, &error, nullptr);
    if (!saved) {
        if (!error.HasError()) __builtin_trap();  // a refused save says why
        return;
    }
    ErrorOb againError;
    Ref<DOCDocument> again = DocHelper::ReadDOCDocumentFromDOCData(saved.get(), &againError, nullptr, nullptr);
    if (!again) {
        // What the reader said, so that a finding tells where its save went wrong.
        const String* said = againError.ErrorString();
        std::fprintf(stderr, "a save does not read again: %s\n", said ? said->toUTF8().c_str() : "(no message)");
        __builtin_trap();
    }
    if (docFuzzText(again.get()) != text) __builtin_trap();
    if (DocPlainText::MainStoryUTF8(again.get()) != story) __builtin_trap();
}

}  // namespace tsr::fuzzing
