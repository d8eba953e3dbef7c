/*
 * Keeps the drawing-wide header values and ties some of them to the document. A change to either
 * line-type scale makes the document clear its line-type lists, the handle seed is checked before
 * it is stored, and the default dimension style is owned here and filled by copying. Initialize
 * goes through the same setters, so it can clear those lists too.
 */
#include "cad/entities/tables/CADGlobals.h"

#include <cmath>
#include <stdexcept>

#include "cad/entities/CADDocumentContext.h"
#include "cad/entities/tables/CADDimStyles.h"

namespace korvant {

TCAD_Globals::TCAD_Globals(ICADDocument* aDocument)
    : FDocument(aDocument), FDimstyle(std::make_unique<TCAD_DimStyle>(StandardDimStyleName, nullptr)) {}

// Defined here because the header only forward-declares TCAD_DimStyle, and unique_ptr needs the
// complete type to delete it.
TCAD_Globals::~TCAD_Globals() = default;

void TCAD_Globals::DropLineTypeLists() {
  if (FDocument != nullptr) FDocument->ClearAllLineTypeLists();
}

void TCAD_Globals::SetLTScale(double aValue) {
  // The comparison is exact and uses the raw argument: with a scale of 1.0, passing 0.0 still
  // clears the lists although 1.0 is stored again.
  if (aValue == FLTScale) return;
  DropLineTypeLists();
  // Zero within the default tolerance of the zero test.
  FLTScale = std::fabs(aValue) < 1e-12 ? 1.0 : aValue;
}

void TCAD_Globals::SetPSLTScale(std::int16_t aValue) {
  if (aValue == FPSLTScale) return;
  FPSLTScale = aValue;
  DropLineTypeLists();
}

void TCAD_Globals::SetHandseed(const std::string& aValue) {
  if (!IsValidHandseed(aValue))
    throw std::invalid_argument("the handle seed \"" + aValue + "\" is not 1 to 16 hexadecimal digits");
  FHandseed = aValue;
}

std::string TCAD_Globals::IncHandseed() { return IncrementHandseed(FHandseed); }

void TCAD_Globals::SetDimstyle(const TCAD_DimStyle& aValue) {
  // The argument may be the reference that Dimstyle() hands out; the address test spares the style
  // a copy onto itself.
  if (&aValue != FDimstyle.get()) FDimstyle->assign(aValue);
}

void TCAD_Globals::Initialize() {
  Handling = 1;
  OSMode = 0;
  Fillmode = 1;
  // Must come before IncHandseed below, or the style would take its handle from the previous seed.
  SetHandseed("01");
  SetLTScale(1.0);
  TextSize = 3.5;
  SetPSLTScale(1);
  AcadVer.clear();
  TCAD_DimStyle& d = *FDimstyle;
  d.SetDimStyle_Handle(IncHandseed());
  // The defaults of a new drawing, row by row; DIMTDEC differs from a new style's.
  d.SetDIMADEC(0), d.SetDIMALT(0), d.SetDIMALTD(4);
  d.SetDIMALTF(0.0394), d.SetDIMALTRND(0.0), d.SetDIMALTTD(4);
  d.SetDIMALTTZ(0), d.SetDIMALTU(8), d.SetDIMALTZ(0);
  d.SetDIMAPOST(""), d.SetDIMASZ(2.5), d.SetDIMATFIT(3);
  d.SetDIMAUNIT(0), d.SetDIMAZIN(0), d.SetDIMBLK("00");
  d.SetDIMBLK1("00"), d.SetDIMBLK2("00"), d.SetDIMCEN(2.5);
  d.SetDIMCLRD(0), d.SetDIMCLRE(0), d.SetDIMCLRT(0);
  d.SetDIMDEC(2), d.SetDIMDLE(0.0), d.SetDIMDLI(3.75);
  d.SetDIMEXE(1.25), d.SetDIMEXO(0.625), d.SetDIMFRAC(0);
  d.SetDIMGAP(0.625), d.SetDIMJUST(0), d.SetDIMLDRBLK("00");
  d.SetDIMLFAC(1.0), d.SetDIMLIM(0), d.SetDIMLWD(-2);
  d.SetDIMLWE(-2), d.SetDIMPOST(""), d.SetDIMRND(0.0);
  d.SetDIMSAH(0), d.SetDIMSCALE(1.0), d.SetDIMSD1(0);
  d.SetDIMSD2(0), d.SetDIMSE1(0), d.SetDIMSE2(0);
  d.SetDIMSOXD(0), d.SetDimStyle_Name(StandardDimStyleName), d.SetDIMTAD(1);
  d.SetDIMTDEC(4), d.SetDIMTFAC(1.0), d.SetDIMTIH(0);
  d.SetDIMTIX(0), d.SetDIMTM(0.0), d.SetDIMTMOVE(0);
  d.SetDIMTOFL(1), d.SetDIMTOH(0), d.SetDIMTOL(0);
  d.SetDIMTOLJ(1), d.SetDIMTP(0.0), d.SetDIMTSZ(0.0);
  d.SetDIMTVP(0.0), d.SetDIMTXSTY("STANDARD"), d.SetDIMTXT(2.5);
  d.SetDIMTZIN(0), d.SetDIMUPT(0), d.SetDIMZIN(8);
}

}  // namespace korvant
