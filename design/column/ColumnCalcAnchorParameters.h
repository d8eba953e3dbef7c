#pragma once
// The column calculation's bridge to the anchor calculation: the calculation parameters filled
// from a column position (the column shoes' bolts are the anchors, the column outline the
// plate, the foundation or the base column the concrete member), and the classification of the
// foundation anchor by its family name.

#include <string>

namespace korvant {

class TAnchorParameterPosition;
class TCustomCalcParameter;
class TCalcParameterForces;
class TCalcParameterEN1992_4;
class TCustomDuebel;
class TDbColumnShoe;

// The anchor plate is the base plate of aShoe (its thickness; the position's plate thickness is
// the column length); without a shoe the plate has no thickness.
void InitCalcParameterFromPosition(TCustomCalcParameter& aParameter, const TAnchorParameterPosition& aPosition,
                                   const TDbColumnShoe* aShoe = nullptr);
void InitCalcParameterForcesFromPosition(TCalcParameterForces& aParameter, const TAnchorParameterPosition& aPosition,
                                         const TDbColumnShoe* aShoe = nullptr);
void InitCalcParameterEN1992_4FromPosition(TCalcParameterEN1992_4& aParameter,
                                           const TAnchorParameterPosition& aPosition,
                                           const TDbColumnShoe* aShoe = nullptr);
// The above, then no temperatures and no sustained loads.
void InitCalcParameterEN1992_4(TCalcParameterEN1992_4& aParameter, const TAnchorParameterPosition& aPosition,
                               const TDbColumnShoe* aShoe = nullptr);

// Kind 1 to 7 of the anchor families "TRM/A1", "TRM/A1-R", "TRM/A1-SR", "TRM/A2", "TRM/A3",
// "TRM/B2", "TRM/B4"; 0 for any other family and for an anchor without family or none at all.
int GetAnchorFamilyKind(const TCustomDuebel* aAnchor);
// The connecting-bolt families ("TRM/B2", "TRM/B4").
bool IsConnectingBoltFamily(const TCustomDuebel* aAnchor);
// The first of the digits 1 to 4 that the family name contains; 0 for none.
int GetAnchorFamilyNumber(const TCustomDuebel* aAnchor);
// Diameter of the anchor bar by kind and thread diameter, mm; 0 where the family has none.
double GetAnchorBarDiameter(const TCustomDuebel* aAnchor);
// A bonded anchor of an injection system (a bonded family of no anchor-bar kind): the rod itself
// carries its tension into the foundation by bond, proven by the EN 1992-4 design; it has no
// anchor bars that lap with the foundation's reinforcement.
bool IsBondedAnchorWithoutBars(const TCustomDuebel* aAnchor);
// How much shorter than the member thickness the embedment is for the compression cone, mm.
double GetAnchorHeadReduction(const TCustomDuebel* aAnchor);
// The product pages for the user interface's language. The anchor page leaves aAddress as it is
// for an unknown family, except in Polish, where it becomes the common start of the Polish pages.
void GetAnchorFamilyWebPage(const TCustomDuebel* aAnchor, std::string& aAddress);
void GetConnectingBoltWebPage(const TCustomDuebel* aAnchor, std::string& aAddress);

}  // namespace korvant
