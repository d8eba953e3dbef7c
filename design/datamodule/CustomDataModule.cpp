#include "design/datamodule/CustomDataModule.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "catalog/DuebelDBDuebelMapper.EN1992_4Mechanical.h"
#include "core/FloatCompare.h"
#include "core/FormatText.h"
#include "persist/TranslationProvider.h"

namespace korvant {

namespace {

// The anchors the column program designs: EU anchors of the EN 1992-4 mechanical kind.
const TDuebelDBMapperClass cMapperClasses[] = {&CreateDuebelMapper<TDuebelEN1992_4MechanicalMapper>};

// A direction component this small counts as none: the bar is not moved along that axis.
constexpr double cDirectionTolerance = 1e-4;

double SignUnlessTiny(double aValue) {
  if (std::abs(aValue) <= cDirectionTolerance) return 0;
  return aValue > 0 ? 1 : -1;
}

// Moves the element at aFrom to aTo, shifting the ones between.
void MoveItem(TPoint2dList& aList, std::size_t aFrom, std::size_t aTo) {
  auto item = std::move(aList[aFrom]);
  aList.erase(aList.begin() + static_cast<std::ptrdiff_t>(aFrom));
  aList.insert(aList.begin() + static_cast<std::ptrdiff_t>(aTo), std::move(item));
}

// The front-bar distance of a rectangular column: to the corner with more than two shoes,
// to the edge with two or fewer.
double FrontBarDistance(const TAnchorParameterFixture& aFixture, const TDbColumnShoe& aShoe) {
  return aFixture.FHoles.Count() > 2 ? aShoe.FrontBarCornerDistance() : aShoe.FrontBarEdgeDistance();
}

}  // namespace

Tdm::Tdm(const std::vector<std::string>& aArguments, const std::string& aDbFile)
    : TdmKorvant(aDbFile), FContextScope(*this), FDbFile(aDbFile) {
  FProject = std::make_unique<TColumnParameterProject>();
  OpenStartupProject(aArguments);
  FReport = std::make_unique<TColumnParameterReport>();
  FResult = std::make_unique<TColumnCalcResult>();

  FAnchorDbProvider = std::make_unique<TDuebelDBReader>(DbConnection(), "Column", cMapperClasses, false);
  if (!FAnchorDbProvider->LoadFromSQLiteDB())
    throw EDuebelDBError("The anchor catalogue could not be loaded: " + FAnchorDbProvider->LastError());
  FColumnDbProvider = std::make_unique<TColumnDbProvider>();
  FColumnDbProvider->LoadFromSqLite(FDbFile);
}

// Frees in the reverse order of creation; the context is restored after the members.
Tdm::~Tdm() {
  FColumnDbProvider.reset();
  FAnchorDbProvider.reset();
  FResult.reset();
  FReport.reset();
  FProject.reset();
}

// A file that cannot be opened does not stop the program: it starts with a new project and
// says why, and the damaged file is neither named as the project's file nor overwritten.
void Tdm::OpenStartupProject(const std::vector<std::string>& aArguments) {
  std::error_code ec;
  if (!aArguments.empty() && std::filesystem::exists(aArguments.front(), ec)) {
    const std::string& file = aArguments.front();
    try {
      std::string error;
      std::string warning;
      if (FProject->LoadFromFile(file, &error, &warning)) {
        SetProjectFilePath(file);
        FStartupMessage = warning;
        return;
      }
      FStartupMessage = error;
    } catch (const std::exception& e) {
      FStartupMessage = "The project file \"" + file + "\" could not be read: " + e.what();
    }
  }
  FProject->Init();
  SetProjectFilePath({});
}

TAnchorParameterPosition* Tdm::CurrentPosition() const { return FProject ? FProject->CurrentPosition() : nullptr; }

TColumnCalcResultItem* Tdm::CurrentColumnResult() const {
  if (!FResult || FResult->ResultList.empty()) return nullptr;
  return FResult->ResultList.front().get();
}

const TDbColumnShoe* Tdm::CurrentColumnShoe() const {
  const TAnchorParameterPosition* position = CurrentPosition();
  if (!position) return FCurrentColumnShoe;
  const int id = position->FProduct.FColumnShoeId;
  if (FCurrentColumnShoe && FCurrentColumnShoe->Id() == id) return FCurrentColumnShoe;
  FCurrentColumnShoe = FColumnDbProvider ? FColumnDbProvider->ColumnShoes().GetById(id) : nullptr;
  return FCurrentColumnShoe;
}

double Tdm::StdMountingDistance() const {
  const TDbColumnShoe* shoe = CurrentColumnShoe();
  return shoe ? shoe->StdJointHeight() : TColumnShoeContext::cNoShoeMountingDistance;
}

double Tdm::MinMountingDistance() const {
  const TDbColumnShoe* shoe = CurrentColumnShoe();
  return shoe ? shoe->MinJointHeight() : 0.0;
}

double Tdm::MinAnchorEdgeDistance() const {
  const TDbColumnShoe* shoe = CurrentColumnShoe();
  return shoe ? shoe->MinEdgeDistance() : 0.0;
}

TLengthRecord Tdm::GetSelectedOverlapLength() const {
  const TDbColumnShoe* shoe = CurrentColumnShoe();
  if (!shoe) return Millimetres(0);
  const TColumnCalcResultItem* result = CurrentColumnResult();
  const TAnchorParameterPosition* position = CurrentPosition();
  if (!result || !position) return Millimetres(shoe->OverlapLength());
  const double lap = InMm(result->GetReinforcementResult(*position, FCurrentAnchor).l0Column);
  return Millimetres(std::max(shoe->OverlapLength(), lap));
}

TLengthRecord Tdm::GetSelectedAnchorLength() const {
  if (!FCurrentAnchor || !FCurrentAnchor->DuebelArtikel || FCurrentAnchor->DuebelArtikel->IsEmpty())
    return Millimetres(0);
  const TDuebelArtikel& article = *FCurrentAnchor->DuebelArtikel->First();
  const TFamilie* family = FCurrentAnchor->Familie();
  const TColumnCalcResultItem* result = CurrentColumnResult();
  const TAnchorParameterPosition* position = CurrentPosition();
  if (!family || family->Krafteinleitung != TKrafteinleitungType::Verbundanker || !result || !position)
    return Millimetres(article.l);
  // A bonded anchor must reach through the cover into the lap of the base reinforcement; when
  // its free length does that and still fits the member, the full article is used.
  const TBaseReinforcement& reinforcement = position->FBase.FReinforcement;
  const double d =
      InMm(reinforcement.FCoverTop) + InMm(result->GetReinforcementResult(*position, FCurrentAnchor).Base_OverlapLength);
  const double free = article.l - article.HoeheUScheibe;
  if (CompareValue(free, d) >= 0 &&
      CompareValue(InMm(reinforcement.FCoverBottom) + free, InMm(position->FBase.TotalThickness())) <= 0)
    return Millimetres(article.l);
  return Millimetres(article.HoeheUScheibe + d);
}

// The rows of the current shoe's own fire table for the position's fire class whose smallest
// column dimension the column reaches.
std::vector<const TDbColumnShoeFire*> Tdm::ApplyingFireRows() const {
  std::vector<const TDbColumnShoeFire*> rows;
  const TAnchorParameterPosition* position = CurrentPosition();
  const TDbColumnShoe* shoe = CurrentColumnShoe();
  if (!position || !shoe || !FColumnDbProvider) return rows;
  const auto& outline = position->FFixture.FOutline;
  const double columnSize = std::min(outline.DiffX(), outline.DiffY());
  for (const auto& row : FColumnDbProvider->ColumnShoeFire())
    if (row->FireClass() == position->FLoad.FFire.FResistanceClass && row->ColumnShoeId() == shoe->Id() &&
        CompareValue(row->MinColumnDimension(), columnSize) <= 0)
      rows.push_back(row.get());
  return rows;
}

double Tdm::GetFireTemperature() const {
  double result = cNoFireTemperature;
  bool found = false;
  for (const TDbColumnShoeFire* row : ApplyingFireRows()) {
    result = found ? std::min(result, row->Temperature()) : row->Temperature();
    found = true;
  }
  return result;
}

double Tdm::GetFireFactor() const {
  if (!FCurrentAnchor) return 0;
  const bool reinforcingSteel = FCurrentAnchor->Material == TMaterialType::matBSt;
  double result = 0;
  bool found = false;
  for (const TDbColumnShoeFire* row : ApplyingFireRows()) {
    const double factor = reinforcingSteel ? row->FactorAnchor() : row->FactorScrew();
    result = found ? std::max(result, factor) : factor;
    found = true;
  }
  return result;
}

namespace {

// The fit of the steel modulus over the temperature (°C).
double FireFactorEFit(double T) {
  return 2e-18 * std::pow(T, 6) - 8e-15 * std::pow(T, 5) + 1e-11 * std::pow(T, 4) - 1e-9 * std::pow(T, 3) -
         4e-6 * T * T + 1e-4 * T + 1.0056;
}

// Where the fit has its minimum (0.0096882): the root of its derivative
// 1.2e-17 T^5 - 4e-14 T^4 + 4e-11 T^3 - 3e-9 T^2 - 8e-6 T + 1e-4 between 800 and 900 °C. Above it
// the polynomial rises again (0.44 at 1200 °C, 1.3e6 at the 10000 °C of a missing fire row), which
// a modulus does not do with a rising temperature.
constexpr double cFireFactorEMinimumTemperature = 828.7569098405997;

}  // namespace

double Tdm::FireFactorE(double T) {
  return FireFactorEFit(std::min(T, cFireFactorEMinimumTemperature));
}

double Tdm::GetFireFactorE() const { return FireFactorE(GetFireTemperature()); }

bool Tdm::ReportEnabled() const {
  const TColumnCalcResultItem* result = CurrentColumnResult();
  const TAnchorParameterPosition* position = CurrentPosition();
  return !FResult->HasError() && result && position && result->IsReportRequired(*position);
}

std::string Tdm::ReportBlockedReason() const {
  if (ReportEnabled()) return {};
  const TColumnCalcResultItem* result = CurrentColumnResult();
  const TAnchorParameterPosition* position = CurrentPosition();
  if (result && position)
    if (const auto blocker = result->ReportBlocker(*position)) {
      const char* state = blocker->State == TColumnCalcResultItem::TResultState::Mounting ? "TResColumn.MountingState"
                          : blocker->State == TColumnCalcResultItem::TResultState::Final  ? "TResColumn.FinalState"
                                                                                           : "TResColumn.FireLoad";
      return Format(GetResText("TResColumn.ReportBlockedByProof"),
                    {blocker->ProofName, GetResText(state), blocker->LoadCase + 1});
    }
  auto firstError = [](const TDuebelPlausibilityList& aList) -> std::string {
    for (const auto& message : aList.FItems)
      if (message->FSeverity >= TSeverityType::Error) return message->FText;
    return {};
  };
  std::string error = firstError(FResult->GlobalPlausibilities);
  for (const auto& item : FResult->ResultList)
    if (error.empty()) error = firstError(item->LocalPlausibilities);
  if (!error.empty()) return Format(GetResText("TResColumn.ReportBlockedByMessage"), {error});
  return GetResText("TResCommon.CalculationResultNotAvailable");
}

bool Tdm::IsReportTag(std::int32_t aTag) { return aTag >= 6000 && aTag <= 6009; }

bool Tdm::MarksProjectChanged(std::int32_t aTag) {
  return !(aTag == 0 || aTag == 1 || aTag == 1000 || aTag == 1021 || IsReportTag(aTag));
}

bool Tdm::RebuildsHoles(std::int32_t aTag) { return aTag == 0 || aTag == 1000 || aTag == 5004; }

bool Tdm::RebuildsBaseOutline(std::int32_t aTag) {
  return (aTag >= 2000 && aTag <= 2002) || (aTag >= 4004 && aTag <= 4015);
}

void Tdm::NotifyChange(std::int32_t aTag) {
  if (MarksProjectChanged(aTag)) SetProjectChanged(true);
  // A project opened or created starts without notes; the pages set up after this may add some.
  if (aTag == 0 || aTag == 1000) FProjectNotes.clear();
  TAnchorParameterPosition* position = CurrentPosition();
  if (!position) {
    // Nothing to derive from: no anchor is current.
    FCurrentAnchorList.reset();
    FCurrentAnchorByFamilyList.reset();
    FCurrentAnchorByMaterialList.reset();
    FCurrentAnchor = nullptr;
    return;
  }
  if (RebuildsHoles(aTag)) position->FFixture.SetHoles();
  else if (RebuildsBaseOutline(aTag)) position->UpdateBaseOutline();
  const TDbColumnShoe* shoe = CurrentColumnShoe();
  SelectAnchor(*position, shoe);
  // Cover and bars follow from the shoe; without one they stay as they are.
  if (!shoe) return;
  UpdateFixtureCover(*position, *shoe);
  UpdateReinforcementBars(*position, *shoe);
}

void Tdm::SelectAnchor(TAnchorParameterPosition& aPosition, const TDbColumnShoe* aShoe) {
  TAnchorParameterProduct& product = aPosition.FProduct;
  if (aShoe) product.FSize = aShoe->ThreadSize();
  IDuebelEUList list = FAnchorDbProvider->AllDuebelListEU()
                           ->GetDuebelByBetonType(aPosition.FBase.FConcreteState)
                           ->GetDuebelByDurchmesser(product.FSize);
  if (const IProduktpaletteList ranges = FAnchorDbProvider->Produktpaletten(); ranges && !ranges->IsEmpty())
    list = list->SortByFamilySortorder(ranges->First(), true);
  FCurrentAnchorList = list;
  FCurrentAnchorByFamilyList = list->GetDuebelByFamilie(product.FFamilyId);
  FCurrentAnchorByMaterialList = FCurrentAnchorByFamilyList;
  // Only an anchor of the mechanical EN 1992-4 kind can be designed here.
  FCurrentAnchor = FCurrentAnchorByFamilyList->IsEmpty()
                       ? nullptr
                       : dynamic_cast<TDuebel_EN1992_4Mechanical*>(FCurrentAnchorByFamilyList->First());
}

void Tdm::UpdateFixtureCover(TAnchorParameterPosition& aPosition, const TDbColumnShoe& aShoe) {
  TAnchorParameterFixture& fixture = aPosition.FFixture;
  const double ds = InMm(fixture.FReinforcement.FStirrupDiameter);
  const double ex = InMm(fixture.FHoleEdgeDistanceX);
  switch (fixture.FShape) {
    case TAnchorPlateShape::apsViereck:
      fixture.FReinforcement.FCover =
          Millimetres(FrontBarDistance(fixture, aShoe) + std::min(ex, InMm(fixture.FHoleEdgeDistanceY)) - ds);
      break;
    case TAnchorPlateShape::apsKreis:
      fixture.FReinforcement.FCover = Millimetres(aShoe.FrontBarRadialDistance() + ex - ds);
      break;
    default: break;
  }
}

void Tdm::UpdateReinforcementBars(TAnchorParameterPosition& aPosition, const TDbColumnShoe& aShoe) {
  TAnchorParameterFixture& fixture = aPosition.FFixture;
  TPoint2dList& bars = fixture.FReinforcement.FBars;
  bars.Clear();
  const double dc = InMm(fixture.FReinforcement.FCornerDiameter);
  if (fixture.FShape == TAnchorPlateShape::apsViereck) {
    const double offset = dc / 2 - aShoe.MinEdgeDistance() + FrontBarDistance(fixture, aShoe);
    for (const auto& hole : fixture.FHoles) {
      const double phi = hole->FAngle * std::numbers::pi / 180;
      bars.New(hole->Fx + SignUnlessTiny(std::cos(phi)) * offset, hole->Fy + SignUnlessTiny(std::sin(phi)) * offset);
    }
    if (bars.Count() != 2) return;
    // Two shoes: four corner bars complete the section, inside the outline by the cover.
    const double c = dc / 2 + InMm(fixture.FReinforcement.FCover) + InMm(fixture.FReinforcement.FStirrupDiameter);
    const auto& outline = fixture.FOutline;
    bars.New(outline.MinX() + c, outline.MinY() + c);
    bars.New(outline.MaxX() - c, outline.MinY() + c);
    bars.New(outline.MaxX() - c, outline.MaxY() - c);
    bars.New(outline.MinX() + c, outline.MaxY() - c);
    // So that the six bars follow each other counter-clockwise along the outline.
    if (fixture.FHoleCountX == 1) {
      MoveItem(bars, 1, 4);
      MoveItem(bars, 0, 1);
    } else {
      MoveItem(bars, 0, 3);
    }
  } else if (fixture.FShape == TAnchorPlateShape::apsKreis) {
    const double offset = dc / 2 - aShoe.MinEdgeDistance() + aShoe.FrontBarRadialDistance();
    for (const auto& hole : fixture.FHoles) bars.New(hole->AsPoint2D().NewPointPolar(offset, hole->FAngle));
  }
}

}  // namespace korvant
