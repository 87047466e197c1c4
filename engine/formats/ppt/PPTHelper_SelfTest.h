#pragma once
// The slide-show reader's self-test and check operations. They take no part in normal operation:
// the comparisons and checks hold by design, and the record reader only reads a bare record.
#include <cstdint>

#include "platform/foundation/Data.h"
#include "platform/foundation/Object.h"

namespace tsr {

class BaseBinaryInputStream;
class PresentationDocument;
class Slide;
class String;
class UnitTestHelper;

namespace PPTHelper {

// A 16-bit record type, a 16-bit length and that many bytes into a new buffer (none for length
// 0). False when a read falls short.
bool ReadRecord(BaseBinaryInputStream* stream, uint16_t* type, uint16_t* length, Ref<MutableData>* buffer);

void ModifyPresentationDocument(PresentationDocument* document);
void Test(UnitTestHelper* helper);
void TestCreateBlankPPT(UnitTestHelper* helper);
void TestComparePrePostRectPPT(UnitTestHelper* helper);
void testTest();
void TestComplexPPT(UnitTestHelper* helper, PresentationDocument* document);
void TestComplexPPTEx(UnitTestHelper* helper, PresentationDocument* document);
void TestSaveLoadPPT(UnitTestHelper* helper, PresentationDocument* document);
// Same slide count, and each pair of slides at one index compares.
bool ComparePresentationDocuments(PresentationDocument* first, PresentationDocument* second);
bool CompareSlides(Slide* first, Slide* second);

}  // namespace PPTHelper

// Check, set-up and compare helpers of the self-tests: every Check holds, every Setup does
// nothing.
class PPTCheckHelper : public Object {
public:
    virtual bool Check(PresentationDocument* document);
    Ref<String> m_psPassword;
};

// The self-test's password is its caller's to give, not one built into the program.
class PPTCheckPasswordHelper : public PPTCheckHelper {
public:
    explicit PPTCheckPasswordHelper(Ref<String> password) { m_psPassword = std::move(password); }
};

class PPTCheckSimpleHelper : public PPTCheckHelper {};
class PPTCheckTestPPTHelper : public PPTCheckHelper {};

class PPTSetupHelper : public Object {
public:
    virtual void Setup(PresentationDocument* document);
};

class PPTSetupSimpleHelper : public PPTSetupHelper {};

class PPTCompareHelper : public Object {
public:
    virtual bool Check(PresentationDocument* first, PresentationDocument* second);
};

}  // namespace tsr
