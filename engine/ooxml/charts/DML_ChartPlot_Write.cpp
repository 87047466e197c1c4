// The parts of the plot-area, series and axis classes no descriptor row can say: the writers of a
// new one-series bar chart (plot area, bar chart, bar series with its text, category and value
// axes with their scaling, gridlines and number format), the bar grouping that sets three flags
// from one value, and the series text, whose first child alone counts.
#include <initializer_list>

#include "engine/containers/XMLTag.h"
#include "engine/foundation/RirizoReruzu_XMLText.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/charts/ChartElementParse.h"
#include "engine/ooxml/charts/DML_ChartAxes.h"
#include "engine/ooxml/charts/DML_ChartPlot.h"
#include "engine/ooxml/charts/DML_ChartSeries.h"
#include "engine/ooxml/charts/DML_Charts.h"

namespace tsr {

namespace {

void writeChartChildrenInOrder(std::initializer_list<OpenXMLBase*> children, XMLTag* parent) {
    for (OpenXMLBase* child : children) ChartElementParse::WriteChild(child, parent);
}

template <class Element>
void writeChartList(const std::vector<Ref<Element>>& list, XMLTag* parent) {
    for (const Ref<Element>& element : list) ChartElementParse::WriteChild(element.get(), parent);
}

}  // namespace

// --- plot area and bar chart ----------------------------------------------------------------

void DML_21_2_plotArea::CreateXMLTag(XMLTag* parent) {
    m_pXMLTag = ChartElementParse::CreateTag(u"c:plotArea", parent);
    if (!m_pXMLTag) return;
    ChartElementParse::WriteChild(m_pLayout.get(), m_pXMLTag);
    writeChartChildrenInOrder(
        {m_pArea3DChart.get(), m_pAreaChart.get(), m_pBar3DChart.get(), m_pBarChart.get(), m_pBubbleChart.get(),
         m_pDoughnutChart.get(), m_pLine3DChart.get(), m_pLineChart.get(), m_pOfPieChart.get(), m_pPie3DChart.get(),
         m_pPieChart.get(), m_pRadarChart.get(), m_pScatterChart.get(), m_pStockChart.get(), m_pSurface3DChart.get(),
         m_pSurfaceChart.get()},
        m_pXMLTag);
    writeChartList(m_pAxes, m_pXMLTag);
    writeChartChildrenInOrder({m_pDTable.get(), m_pExtLst.get(), m_pSpPr.get()}, m_pXMLTag);
}

void DML_21_2_chart_Base::SetupXMLTag() {
    writeChartList(m_pSers, m_pXMLTag);
    writeChartList(m_pAxIds, m_pXMLTag);
    writeChartChildrenInOrder({m_pDLbls_.get(), m_pExtLst_.get(), m_pVaryColors_.get(), m_pDropLines__.get()},
                              m_pXMLTag);
}

void DML_21_2_bar_chart_Base::SetupXMLTag() {
    writeChartChildrenInOrder({m_pBarDir_.get(), m_pGrouping_Bar_.get()}, m_pXMLTag);
    DML_21_2_chart_Base::SetupXMLTag();
    ChartElementParse::WriteChild(m_pGapWidth_.get(), m_pXMLTag);
}

void DML_21_2_barChart::CreateXMLTag(XMLTag* parent) {
    m_pXMLTag = ChartElementParse::CreateTag(u"c:barChart", parent);
    if (!m_pXMLTag) return;
    SetupXMLTag();
    ChartElementParse::WriteChild(m_pOverlap.get(), m_pXMLTag);
    writeChartList(m_pSerLines_, m_pXMLTag);
}

Ref<DML_21_2_grouping_Bar> DML_21_2_grouping_Bar::ParseGrouping_Bar(XMLTag* tag, Object*) {
    Ref<DML_21_2_grouping_Bar> element = make<DML_21_2_grouping_Bar>(tag);
    const Ref<String> value = ChartElementParse::ValText(tag);
    element->m_bClustered = ChartElementParse::IsLiteral(value.get(), u"clustered");
    // A percentage stack is a stack too: the readers test m_bStacked for both.
    element->m_bPercentStacked = ChartElementParse::IsLiteral(value.get(), u"percentStacked");
    element->m_bStacked = element->m_bPercentStacked || ChartElementParse::IsLiteral(value.get(), u"stacked");
    return element;
}

void DML_21_2_grouping_Bar::CreateXMLTag(XMLTag* parent) {
    static const Ref<String> kName = String::literal(u"c:grouping");
    // Percentage before plain stacking, so that a parsed "percentStacked" writes back as itself.
    const char16_t* text = m_bClustered        ? u"clustered"
                           : m_bPercentStacked ? u"percentStacked"
                           : m_bStacked        ? u"stacked"
                                               : u"standard";
    CreateValXMLTag(kName.get(), String::literal(text).get(), parent);
}

// --- series ---------------------------------------------------------------------------------

void DML_21_2_ser_Base::CreateXMLTag(XMLTag* parent) {
    m_pXMLTag = ChartElementParse::CreateTag(u"c:ser", parent);
    if (m_pXMLTag) SetupXMLTag();
}

void DML_21_2_ser_Base::SetupXMLTag() {
    writeChartChildrenInOrder({m_pCat.get(), m_pDLbls.get()}, m_pXMLTag);
    writeChartList(m_pDPts, m_pXMLTag);
    writeChartChildrenInOrder({m_pErrBars.get(), m_pExtLst.get(), m_pIdx.get(), m_pOrder.get(), m_pSpPr.get(),
                               m_pTrendline.get(), m_pTx_Series.get(), m_pVal_Values.get()},
                              m_pXMLTag);
}

void DML_21_2_ser_Bar::SetupXMLTag() {
    DML_21_2_ser_Base::SetupXMLTag();
    writeChartChildrenInOrder({m_pInvertIfNegative.get(), m_pPictureOptions.get(), m_pShape.get()}, m_pXMLTag);
}

Ref<DML_21_2_tx_Series> DML_21_2_tx_Series::ParseTx_Series(XMLTag* tag, Object* context) {
    Ref<DML_21_2_tx_Series> element = make<DML_21_2_tx_Series>(tag);
    XMLTag* first = tag ? tag->GetSubTag(0) : nullptr;
    if (first && first->MatchName(std::u16string_view(u"c:strRef"))) {
        element->m_pStrRef = DML_21_2_strRef::ParseStrRef(first, context);
    } else {
        // Whatever else comes first is taken as the name's text; with no child, a text of none.
        element->m_pV_Numeric = DML_21_2_v_Numeric::ParseV_Numeric(first, context);
    }
    return element;
}

void DML_21_2_tx_Series::CreateXMLTag(XMLTag* parent) {
    m_pXMLTag = ChartElementParse::CreateTag(u"c:tx", parent);
    if (!m_pXMLTag) return;
    writeChartChildrenInOrder({m_pStrRef.get(), m_pV_Numeric.get()}, m_pXMLTag);
}

// --- axes -----------------------------------------------------------------------------------

void DML_21_2_catAx::CreateXMLTag(XMLTag* parent) {
    m_pXMLTag = ChartElementParse::CreateTag(u"c:catAx", parent);
    if (!m_pXMLTag) return;
    // Gridlines and the number format go where the schema puts them (after the position, before
    // the tick labels), as the value axis writes them, so that other programs read them.
    writeChartChildrenInOrder(
        {m_pAxId.get(),          m_pScaling.get(),       m_pAxPos.get(),         m_pMajorGridlines.get(),
         m_pNumFmt.get(),        m_pTickLblPos.get(),    m_pCrossAx.get(),       m_pCrosses.get(),
         m_pAuto.get(),          m_pLblAlgn.get(),       m_pLblOffset.get(),     m_pCrossesAt.get(),
         m_pDelete.get(),        m_pExtLst.get(),        m_pMajorTickMark.get(), m_pMinorGridlines.get(),
         m_pMinorTickMark.get(), m_pNoMultiLvlLbl.get(), m_pSpPr.get(),          m_pTickLblSkip.get(),
         m_pTickMarkSkip.get(),  m_pTitle.get(),         m_pTxPr.get()},
        m_pXMLTag);
}

void DML_21_2_valAx::CreateXMLTag(XMLTag* parent) {
    m_pXMLTag = ChartElementParse::CreateTag(u"c:valAx", parent);
    if (!m_pXMLTag) return;
    writeChartChildrenInOrder(
        {m_pAxId.get(),          m_pScaling.get(),       m_pAxPos.get(),     m_pMajorGridlines.get(),
         m_pNumFmt.get(),        m_pTickLblPos.get(),    m_pCrossAx.get(),   m_pCrosses.get(),
         m_pCrossBetween.get(),  m_pCrossesAt.get(),     m_pDelete.get(),    m_pDispUnits.get(),
         m_pExtLst.get(),        m_pMajorTickMark.get(), m_pMajorUnit.get(), m_pMinorGridlines.get(),
         m_pMinorTickMark.get(), m_pMinorUnit.get(),     m_pSpPr.get(),      m_pTitle.get(),
         m_pTxPr.get()},
        m_pXMLTag);
}

void DML_21_2_scaling::CreateXMLTag(XMLTag* parent) {
    m_pXMLTag = ChartElementParse::CreateTag(u"c:scaling", parent);
    if (!m_pXMLTag) return;
    writeChartChildrenInOrder({m_pOrientation.get(), m_pExtLst.get(), m_pLogBase.get(), m_pMax.get(), m_pMin.get()},
                              m_pXMLTag);
}

void DML_21_2_majorGridlines::CreateXMLTag(XMLTag* parent) {
    m_pXMLTag = ChartElementParse::CreateTag(u"c:majorGridlines", parent);
    if (m_pXMLTag) ChartElementParse::WriteChild(m_pSpPr.get(), m_pXMLTag);
}

void DML_21_2_numFmt::CreateXMLTag(XMLTag* parent) {
    m_pXMLTag = ChartElementParse::CreateTag(u"c:numFmt", parent);
    if (!m_pXMLTag) return;
    // The tree writes attribute values as stored: the code is encoded so that any text stays XML.
    const Ref<String> code =
        m_psFormatCode ? RirizoReruzu::XMLEncodeWithAutoRelease(m_psFormatCode.get(), true) : nullptr;
    m_pXMLTag->AddAttribute(String::literal(u"formatCode").get(), code.get());
    m_pXMLTag->AddAttribute(String::literal(u"sourceLinked").get(),
                            String::literal(m_bSourceLinked ? u"1" : u"0").get());
}

}  // namespace tsr
