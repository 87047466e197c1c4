#include "engine/spreadsheet/grammar/BNFHelper.h"

#include "engine/foundation/RirizoReruzu_TextEdit.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/grammar/BNFBaseHelper.h"
#include "engine/spreadsheet/grammar/ConstantCellCreators.h"

namespace tsr::BNFHelper {

namespace {
// A cached grammar; its cycles are cut when it is released, at the latest when the process ends.
class GrammarSlot {
public:
    ~GrammarSlot() { Release(); }
    void Release() {
        if (m_node) m_node->BreakCircularReferences();
        m_node = nullptr;
    }
    GrammarSlot& operator=(Ref<BNFNode> node) {
        Release();
        m_node = std::move(node);
        return *this;
    }
    BNFNode* get() const { return m_node.get(); }
    explicit operator bool() const { return static_cast<bool>(m_node); }
    BNFNode* operator->() const { return m_node.get(); }

private:
    Ref<BNFNode> m_node;
};

GrammarSlot g_pBNFNumber;
GrammarSlot g_pBNFDate;
GrammarSlot g_pBNFDateWithSingle;
GrammarSlot g_pBNFTime;
GrammarSlot g_pBNFTimeWithSingle;
GrammarSlot g_pRoot;

void Release(GrammarSlot& grammar) { grammar.Release(); }
}  // namespace

BNFNode* get_pBNFNumber() { return g_pBNFNumber.get(); }
void set_pBNFNumber(Ref<BNFNode> grammar) { g_pBNFNumber = std::move(grammar); }
BNFNode* get_pBNFDate() { return g_pBNFDate.get(); }
void set_pBNFDate(Ref<BNFNode> grammar) { g_pBNFDate = std::move(grammar); }
BNFNode* get_pBNFDateWithSingle() { return g_pBNFDateWithSingle.get(); }
void set_pBNFDateWithSingle(Ref<BNFNode> grammar) { g_pBNFDateWithSingle = std::move(grammar); }
BNFNode* get_pBNFTime() { return g_pBNFTime.get(); }
void set_pBNFTime(Ref<BNFNode> grammar) { g_pBNFTime = std::move(grammar); }
BNFNode* get_pBNFTimeWithSingle() { return g_pBNFTimeWithSingle.get(); }
void set_pBNFTimeWithSingle(Ref<BNFNode> grammar) { g_pBNFTimeWithSingle = std::move(grammar); }
BNFNode* get_pRoot() { return g_pRoot.get(); }
void set_pRoot(Ref<BNFNode> grammar) { g_pRoot = std::move(grammar); }

BNFNode* GetBNFNumber() {
    if (!g_pBNFNumber) {
        g_pBNFNumber = BNFBaseHelper::CreateBNFNumber();
        g_pBNFNumber->SetObjectCreator(make<NumberConstantCellCreator>());
    }
    return g_pBNFNumber.get();
}

BNFNode* GetBNFDate(bool withSingle) {
    GrammarSlot& grammar = withSingle ? g_pBNFDateWithSingle : g_pBNFDate;
    if (!grammar) grammar = BNFBaseHelper::CreateBNFDate(withSingle);
    return grammar.get();
}

BNFNode* GetBNFTime(bool withSingle) {
    GrammarSlot& grammar = withSingle ? g_pBNFTimeWithSingle : g_pBNFTime;
    if (!grammar) grammar = BNFBaseHelper::CreateBNFTime(withSingle);
    return grammar.get();
}

Ref<Date> DateFromText(const String* text, bool withSingle, int32_t* dateFormatType) {
    if (!text) return nullptr;
    return BNFBaseHelper::DateFromText(text, GetBNFDate(withSingle), dateFormatType);
}

Ref<Date> TimeFromText(const String* text, bool withSingle, int32_t* timeFormatType) {
    if (!text) return nullptr;
    return BNFBaseHelper::TimeFromText(text, GetBNFTime(withSingle), timeFormatType);
}

bool NumberFromText(const String* text, double* number) {
    if (!text) return false;
    Ref<Cell> cell = cast<Cell>(BNFBaseHelper::NumberFromText(text, GetBNFNumber()));
    if (!cell) return false;
    if (number) *number = cell->GetNumber_();
    return true;
}

void CleanupBNF() { Release(g_pRoot); }

void Reset() {
    Release(g_pRoot);
    Release(g_pBNFNumber);
    Release(g_pBNFDate);
    Release(g_pBNFDateWithSingle);
    Release(g_pBNFTime);
    Release(g_pBNFTimeWithSingle);
}

}  // namespace tsr::BNFHelper
