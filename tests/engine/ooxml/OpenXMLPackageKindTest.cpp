// What an office package holds, told by the content type of its main part: the table of packages
// built here in memory, each a zip with the content types part a writer would give it.
#include <gtest/gtest.h>

#include <string>

#include "engine/containers/ZipFile.h"
#include "engine/containers/ZipHelper_Write.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/ooxml/OpenXMLReaderWriter_PackageKind.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"

namespace tsr {
namespace {

// A stored zip holding one entry, the content types part with these types, or none at all.
Ref<Data> packageOfContentTypes(const char* types, const char* entryName = "[Content_Types].xml") {
    const std::string xml = std::string("<?xml version=\"1.0\"?><Types>") + types + "</Types>";
    Ref<MutableArray> entries = MutableArray::create();
    entries->addObject(ZipHelper::CreateZippedFile(
        String::fromUTF8(entryName).get(), reinterpret_cast<const uint8_t*>(xml.data()), uint32_t(xml.size()), false));
    auto out = make<MemoryOutputStream>(0);
    if (!ZipHelper::WriteZipFileToStream(out.get(), entries.get())) return nullptr;
    uint32_t length = 0;
    const uint8_t* bytes = out->GetBytes(&length);
    return Data::create(bytes, length);
}

TEST(OpenXMLPackageKind, TheMainPartsContentTypeNamesTheKind) {
    struct Case {
        const char* name;
        const char* types;
        OpenXMLPackageKind kind;
    };
    const Case cases[] = {
        {"word-processing",
         "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
         "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>",
         OpenXMLPackageKind::WordProcessing},
        {"workbook",
         "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
         "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>",
         OpenXMLPackageKind::Workbook},
        {"presentation",
         "<Override PartName=\"/ppt/presentation.xml\" ContentType=\"application/"
         "vnd.openxmlformats-officedocument.presentationml.presentation.main+xml\"/>",
         OpenXMLPackageKind::Presentation},
        {"macro-enabled workbook",
         "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
         "vnd.ms-excel.sheet.macroEnabled.main+xml\"/>",
         OpenXMLPackageKind::Workbook},
        // A part of the family that is not its main part says nothing of the package.
        {"styles only",
         "<Override PartName=\"/word/styles.xml\" ContentType=\"application/"
         "vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>",
         OpenXMLPackageKind::Other},
        {"no types", "", OpenXMLPackageKind::Other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Data> package = packageOfContentTypes(c.types);
        ASSERT_TRUE(package);
        EXPECT_EQ(OpenXMLReaderWriter::KindOfPackageData(package.get()), c.kind);
    }
}

TEST(OpenXMLPackageKind, AnArchiveWithoutContentTypesIsOtherAndNoArchiveIsUnreadable) {
    Ref<Data> noTypes = packageOfContentTypes("", "word/document.xml");
    ASSERT_TRUE(noTypes);
    EXPECT_EQ(OpenXMLReaderWriter::KindOfPackageData(noTypes.get()), OpenXMLPackageKind::Other);

    const char text[] = "not a zip archive";
    Ref<Data> notZip = Data::create(reinterpret_cast<const uint8_t*>(text), sizeof text - 1);
    EXPECT_EQ(OpenXMLReaderWriter::KindOfPackageData(notZip.get()), OpenXMLPackageKind::Unreadable);
    EXPECT_EQ(OpenXMLReaderWriter::KindOfPackageData(nullptr), OpenXMLPackageKind::Unreadable);
    EXPECT_EQ(OpenXMLReaderWriter::KindOfPackageFile(String::fromUTF8("/nonexistent/package.docx").get()),
              OpenXMLPackageKind::Unreadable);
}

}  // namespace
}  // namespace tsr
