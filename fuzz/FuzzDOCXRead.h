#pragma once
// What the word-processing reading targets share: the input read through the WordprocessingML
// entry point without a password and, when nothing reads so, with the seeds' password
// ("päss-W0rd"). A zip package reads the same with a password or without, so only a compound file
// (an encrypted package, or something else) is read twice.
#include <cstdint>

#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentUIInfo.h"
#include "fuzz/FuzzRunOptions.h"
#include "fuzz/FuzzZipLimits.h"
#include "platform/foundation/Data.h"

namespace tsr::fuzzing {

struct DOCXFuzzRead {
    Ref<Document1> model;
    Ref<DocumentUIInfo> info;  // what the model was read with: null, or the seeds' password
};

inline DOCXFuzzRead docxFuzzRead(const uint8_t* data, size_t size) {
    DOCXFuzzRead read;
    if (size > (1u << 20)) return read;
    LimitZipReads();
    Ref<Data> bytes = Data::create(data, size);
    Ref<ErrorOb> error = make<ErrorOb>();
    read.model = DOCXReaderWriter::DocumentFromDOCXData(bytes.get(), error.get(), nullptr);
    if (read.model) return read;
    read.info = make<DocumentUIInfo>();
    read.info->m_psPassword = String::literal(u"p\u00e4ss-W0rd");
    read.model = DOCXReaderWriter::DocumentFromDOCXData(bytes.get(), error.get(), read.info.get());
    return read;
}

}  // namespace tsr::fuzzing
