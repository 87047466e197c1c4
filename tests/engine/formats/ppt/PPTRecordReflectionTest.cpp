// Every record class of the reflection table, made as a writer makes a new record.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/foundation/MemoryOutputStream.h"
#include "tests/support/ppt/PPTRecordTesting.h"
#include "tests/support/ppt/PPTRecordWalk.h"

using namespace tsr;

TEST(PPTRecordReflection, NewRecordsWriteWhatTheyMeasureAndReadBackTheSame) {
    for (const tsr::testing::PPTReflectedClass& reflected : tsr::testing::PPTReflectedClasses()) {
        if (!reflected.make) continue;
        SCOPED_TRACE(reflected.name);
        Ref<MSOfficeRecordBase> record = reflected.make();
        ASSERT_EQ(tsr::testing::FindPPTReflectedClass(record.get()), &reflected);
        const OfficeBinaryRecordHeaderBase* header = record->GetHeader();
        EXPECT_EQ(header->recVer, reflected.recVer);
        EXPECT_EQ(header->recInstance, reflected.recInstance);
        EXPECT_EQ(header->recType, reflected.recType);
        // A choice child holds no record until it reads one, nor does a binary tag container, a
        // new encryption session has no verifier until a password gives it one, and a colour
        // scheme (and every container made with one) has no colours until AddColor gives them, and
        // an animation target (and every behaviour made with one) or a colour behaviour's operand
        // holds nothing until it is read: none of them can be written.
        static const std::set<std::string> unwritable = {"CryptSession10Container",
                                                         "DocProgBinaryTagContainer",
                                                         "SlideProgBinaryTagContainer",
                                                         "ShapeProgBinaryTagContainer",
                                                         "SlideSchemeColorSchemeAtom",
                                                         "SchemeListElementColorSchemeAtom",
                                                         "SlideContainer",
                                                         "MainMasterContainer",
                                                         "NotesContainer",
                                                         "HandoutContainer",
                                                         "ClientVisualElementContainer",
                                                         "TimeBehaviorContainer",
                                                         "TimeAnimateBehaviorContainer",
                                                         "TimeColorBehaviorContainer",
                                                         "TimeColorBehaviorAtom",
                                                         "TimeEffectBehaviorContainer",
                                                         "TimeMotionBehaviorContainer",
                                                         "TimeRotationBehaviorContainer",
                                                         "TimeScaleBehaviorContainer",
                                                         "TimeSetBehaviorContainer",
                                                         "TimeCommandBehaviorContainer"};
        if (dynamic_cast<VariableTypePPTRecord*>(record.get()) || unwritable.count(reflected.name)) {
            MemoryOutputStream stream;
            EXPECT_FALSE(record->WriteToStream(&stream, nullptr));
            continue;
        }
        const std::vector<uint8_t> written = tsr::testing::PPTWrittenBytes(record.get());
        EXPECT_EQ(record->GetLength(), written.size());
        Ref<MSOfficeRecordBase> again = reflected.make();
        ASSERT_TRUE(tsr::testing::ReadPPTRecordFrom(again.get(), written));
        // A binary tag kept whole is no slide-show record of its own, and a diff container keeps its
        // header apart: neither has Match, and their bytes say it all.
        auto* mine = dynamic_cast<PPTRecordBase*>(record.get());
        auto* theirs = dynamic_cast<PPTRecordBase*>(again.get());
        ASSERT_EQ(mine != nullptr,
                  reflected.name != "UnknownBinaryTag" && !dynamic_cast<DiffContainerBase*>(record.get()));
        if (mine) {
            EXPECT_TRUE(mine->Match(theirs));
            EXPECT_TRUE(theirs->Match(mine));
        }
        EXPECT_EQ(tsr::testing::PPTWrittenBytes(again.get()), written);
    }
}
