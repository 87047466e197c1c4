// Document properties of a converted document: the settings a new document of the word processor
// saves with, fixed where the model keeps none of its own (all but the default tab interval). The
// statistics are those of that new document too, not of the text converted.
#include "engine/formats/doc/DocHelper1_Dop.h"

#include <cmath>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOP.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"

namespace tsr {

namespace {

void dopSetupBase(DOPBase& dop) {
    dop.fFacingPages = false;
    dop.fPMHMainDoc = false;
    dop.fpc = 1;
    dop.rncFtn = 0;
    dop.nFtn = 1;
    dop.fSplAllDone = false;
    dop.fSplAllClean = false;
    dop.fSplHideErrors = false;
    dop.fGramHideErrors = false;
    dop.fLabelDoc = false;
    dop.fHyphCapitals = true;
    dop.fAutoHyphen = false;
    dop.fFormNoFields = false;
    dop.fLinkStyles = false;
    dop.fRevMarking = false;
    dop.fExactCWords = false;
    dop.fPagHidden = false;
    dop.fPagResults = true;
    dop.fLockAtn = false;
    dop.fMirrorMargins = false;
    dop.fWord97Compat = false;
    dop.fProtEnabled = false;
    dop.fDispFormFldSel = false;
    dop.fRMView = true;
    dop.fRMPrint = true;
    dop.fLockVbaProj = false;
    dop.fLockRev = false;
    dop.fEmbedFonts = false;
    dop.dxaTab = 720;
    dop.cpgWebOpt = 0;
    dop.dxaHotZ = 360;
    dop.cConsecHypLim = 0;
    dop.dttmCreated = 0;
    dop.dttmRevised = 0;
    dop.dttmLastPrint = 0;
    dop.nRevision = 1;
    dop.tmEdited = 1;
    dop.cWords = 1;
    dop.cCh = 6;
    dop.cPg = 1;
    dop.cParas = 1;
    dop.rncEdn = 0;
    dop.nEdn = 1;
    dop.epc = 3;  // endnotes at the end of the document
    dop.fPrintFormData = false;
    dop.fSaveFormData = false;
    dop.fShadeFormData = true;
    dop.fShadeMergeFields = false;
    dop.fIncludeSubdocsInStats = false;
    dop.cLines = 1;
    dop.cWordsWithSubdocs = 1;
    dop.cChWithSubdocs = 6;
    dop.cPgWithSubdocs = 1;
    dop.cParasWithSubdocs = 1;
    dop.cLinesWithSubdocs = 1;
    dop.lKeyProtDoc = 0;
    dop.wvkoSaved = 1;
    dop.pctWwdSaved = 200;
    dop.zkSaved = 0;
    dop.iGutterPos = false;
}

void dopSetupCopts60(Copts60& copts) {
    copts.fNoTabForInd = false;
    copts.fNoSpaceRaiseLower = false;
    copts.fSuppressSpBfAfterPgBrk = false;
    copts.fWrapTrailSpaces = false;
    copts.fMapPrintTextColor = false;
    copts.fNoColumnBalance = false;
    copts.fConvMailMergeEsc = false;
    copts.fSuppressTopSpacing = false;
    copts.fOrigWordTableRules = false;
    copts.fShowBreaksInFrames = false;
    copts.fSwapBordersFacingPgs = false;
    copts.fLeaveBackslashAlone = true;
    copts.fExpShRtn = true;
    copts.fDntULTrlSpc = true;
    copts.fDntBlnSbDbWid = true;
}

// The later option blocks repeat the first one's flags, then add their own.
void dopSetupCopts80(Copts80& copts, const Copts60& shared) {
    static_cast<Copts60&>(copts) = shared;
    copts.fSuppressTopSpacingMac5 = false;
    copts.fTruncDxaExpand = false;
    copts.fPrintBodyBeforeHdr = false;
    copts.fNoExtLeading = false;
    copts.fDontMakeSpaceForUL = true;
    copts.fMWSmallCaps = false;
    copts.f2ptExtLeadingOnly = false;
    copts.fTruncFontHeight = false;
    copts.fSubOnSize = false;
    copts.fLineWrapLikeWord6 = false;
    copts.fWW6BorderRules = false;
    copts.fExactOnTop = false;
    copts.fExtraAfter = false;
    copts.fWPSpace = false;
    copts.fWPJust = false;
    copts.fPrintMet = false;
}

void dopSetupCopts(Copts& copts, const Copts80& shared) {
    static_cast<Copts80&>(copts) = shared;
    copts.fSpLayoutLikeWW8 = false;
    copts.fFtnLayoutLikeWW8 = false;
    copts.fDontUseHTMLParagraphAutoSpacing = false;
    copts.fDontAdjustLineHeightInTable = true;
    copts.fForgetLastTabAlign = false;
    copts.fUseAutospaceForFullWidthAlpha = false;
    copts.fAlignTablesRowByRow = false;
    copts.fLayoutRawTableWidth = false;
    copts.fLayoutTableRowsApart = false;
    copts.fUseWord97LineBreakingRules = false;
    copts.fDontBreakWrappedTables = false;
    copts.fDontSnapToGridInCell = false;
    copts.fDontAllowFieldEndSelect = false;
    copts.fApplyBreakingRules = false;
    copts.fDontWrapTextWithPunct = false;
    copts.fDontUseAsianBreakRules = false;
    copts.fUseWord2002TableStyleRules = false;
    copts.fGrowAutoFit = false;
    copts.fUseNormalStyleForList = false;
    copts.fDontUseIndentAsNumberingTabStop = false;
    copts.fFELineBreak11 = false;
    copts.fAllowSpaceOfSameStyleInTable = false;
    copts.fWW11IndentRules = false;
    copts.fDontAutofitConstrainedTables = false;
    copts.fAutofitLikeWW11 = false;
    copts.fUnderlineTabInNumList = false;
    copts.fHangulWidthLikeWW11 = false;
    copts.fSplitPgBreakAndParaMark = false;
    copts.fDontVertAlignCellWithSp = false;
    copts.fDontBreakConstrainedForcedTables = false;
    copts.fDontVertAlignInTxbx = false;
    copts.fWord11KerningPairs = false;
    copts.fCachedColBalance = false;
}

void dopSetup97(DOP97& dop) {
    dop.adt = 0;
    dop.lvlDop = 9;
    dop.fGramAllDone = false;
    dop.fGramAllClean = false;
    dop.fSubsetFonts = false;
    dop.fHtmlDoc = false;
    dop.fDiskLvcInvalid = true;
    dop.fSnapBorder = false;
    dop.fIncludeHeader = true;
    dop.fIncludeFooter = true;
    dop.cChWS = 6;
    dop.cChWSWithSubdocs = 6;
    dop.grfDocEvents = 0;
    dop.fVirusPrompted = false;
    dop.fVirusLoadSafe = false;
    dop.KeyVirusSession30 = 0;
    dop.cpMaxListCacheMainDoc = 0;
    dop.ilfoLastBulletMain = 0;
    dop.ilfoLastNumberMain = 0;
    dop.cDBC = 0;
    dop.cDBCWithSubdocs = 0;
    dop.nfcFtnRef = 0;
    dop.nfcEdnRef = 2;  // lower-case roman
    dop.hpsZoomFontPag = 0;
    dop.dywDispPag = 0;

    DopTypography& typography = *dop.pDoptypography;
    typography.fKerningPunct = true;
    typography.iJustification = 0;
    typography.iLevelOfKinsoku = 0;
    typography.f2on1 = false;
    typography.iCustomKsu = 0;
    typography.fJapaneseUseLevel2 = false;
    typography.cchFollowingPunct = 0;
    typography.cchLeadingPunct = 0;

    Dogrid& grid = *dop.pDogrid;
    grid.xaGrid = 1800;
    grid.yaGrid = 1440;
    grid.dxaGrid = 180;
    grid.dyaGrid = 180;
    grid.dyGridDisplay = 1;
    grid.dxGridDisplay = 1;
    grid.fFollowMargins = true;

    Asumyi& summary = *dop.pAsumyi;
    summary.fValid = false;
    summary.fView = false;
    summary.iViewBy = 0;
    summary.fUpdateProps = false;
    summary.wDlgLevel = 0;
    summary.lHighestLevel = 0;
    summary.lCurrentLevel = 0;
}

void dopSetup2000(DOP2000& dop) {
    dop.ilvlLastBulletMain = 0;
    dop.ilvlLastNumberMain = 0;
    dop.istdClickParaType = 0;
    dop.fLADAllDone = false;
    dop.fEnvelopeVis = false;
    dop.fMaybeTentativeListInDoc = false;
    dop.fMaybeFitText = false;
    dop.fFCCAllDone = false;
    dop.fRelyOnCSS_WebOpt = true;
    dop.fRelyOnVML_WebOpt = false;
    dop.fAllowPNG_WebOpt = false;
    dop.screenSize_WebOpt = 3;
    dop.fOrganizeInFolder_WebOpt = true;
    dop.fUseLongFileNames_WebOpt = true;
    dop.iPixelsPerInch_WebOpt = 96;
    dop.fWebOptionsInit = true;
    dop.fMaybeFEL = false;
    dop.fCharLineUnits = false;
    dop.verCompatPre10 = 0;
    dop.fNoMargPgvwSaved = false;
    dop.fBulletProofed = false;
    dop.fSaveUim = true;
    dop.fFilterPrivacy = false;
    dop.fSeenRepairs = false;
    dop.fHasXML = false;
    dop.fValidateXML = true;
    dop.fSaveInvalidXML = false;
    dop.fShowXMLErrors = true;
    dop.fAlwaysMergeEmptyNamespace = false;
}

void dopSetup2002(DOP2002& dop) {
    dop.fDoNotEmbedSystemFont = true;
    dop.fWordCompat = false;
    dop.fLiveRecover = false;
    dop.fEmbedFactoids = true;
    dop.fFactoidXML = false;
    dop.fFactoidAllDone = false;
    dop.fFolioPrint = false;
    dop.fReverseFolio = false;
    dop.iTextLineEnding = 0;
    dop.fHideFcc = false;
    dop.fAcetateShowMarkup = true;
    dop.fAcetateShowAtn = true;
    dop.fAcetateShowInsDel = true;
    dop.fAcetateShowProps = true;
    dop.istdTableDflt = 0x0FFF;
    dop.verCompat = 1;
    dop.grfFmtFilter = 0x3F01;
    dop.iFolioPages = 0;
    dop.cpgText = 1252;
    // No revision anywhere: every story's first revised CP lies past any text.
    dop.cpMinRMText = 0x7FFFFFFF;
    dop.cpMinRMFtn = 0x7FFFFFFF;
    dop.cpMinRMHdd = 0x7FFFFFFF;
    dop.cpMinRMAtn = 0x7FFFFFFF;
    dop.cpMinRMEdn = 0x7FFFFFFF;
    dop.cpMinRmTxbx = 0x7FFFFFFF;
    dop.cpMinRmHdrTxbx = 0x7FFFFFFF;
    dop.rsidRoot = 0x00DE32B6;
}

void dopSetup2003(DOP2003& dop) {
    dop.fTreatLockAtnAsReadOnly = false;
    dop.fStyleLock = false;
    dop.fAutoFmtOverride = false;
    dop.fRemoveWordML = false;
    dop.fApplyCustomXForm = false;
    dop.fStyleLockEnforced = false;
    dop.fFakeLockAtn = false;
    dop.fIgnoreMixedContent = false;
    dop.fShowPlaceholderText = false;
    dop.fWord97Doc = false;
    dop.fStyleLockTheme = false;
    dop.fStyleLockQFSet = false;
    dop.fReadingModeInkLockDown = false;
    dop.fAcetateShowInkAtn = true;
    dop.fFilterDttm = false;
    dop.fEnforceDocProt = false;
    dop.iDocProtCur = 3;  // no protection
    dop.fDispBkSpSaved = false;
    dop.dxaPageLock = 0;
    dop.dyaPageLock = 0;
    dop.pctFontLock = 0;
    dop.grfitbid = 0;
    dop.ilfoMacAtCleanup = 0;
}

}  // namespace

namespace DocHelper1 {

void SetupDop(DOCDocument* document, Document1* model) {
    if (!document) return;
    DOP2007& dop = *document->m_pDOP->m_pDOP;
    dopSetupBase(dop);
    // The interval the document was read with, so that its tabs stand where they stood.
    if (const DocumentContent* content = model ? model->GetDocumentContent() : nullptr)
        if (const double twips = std::round(content->m_dDefaultTabInterval * 1440); twips >= 1 && twips <= INT16_MAX)
            dop.dxaTab = uint16_t(twips);
    dopSetupCopts60(*dop.pCopts60);
    dopSetupCopts80(*dop.pCopts80, *dop.pCopts60);
    dopSetup97(dop);
    dopSetup2000(dop);
    dopSetupCopts(*dop.pCopts, *dop.pCopts80);
    // So are its paragraphs' spaces, added or the larger of two.
    if (const DocumentContent* content = model ? model->GetDocumentContent() : nullptr)
        dop.pCopts->fDontUseHTMLParagraphAutoSpacing = content->m_bParagraphSpacesAdd;
    dopSetup2002(dop);
    dopSetup2003(dop);
}

}  // namespace DocHelper1
}  // namespace tsr
