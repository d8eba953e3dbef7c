/*
 * Keeps a project's positions and the index of the current one. Init and Assign replace the list's
 * contents, CurrentPosition turns the index into a pointer or nullptr, and Validate uses that
 * result to refuse a project whose index does not fit its list.
 */
#include "design/model/AnchorParameterProject.h"

#include <fmt/format.h>

#include "design/model/InvalidCast.h"

namespace korvant {

void TAnchorParameterProject::Assign(const TKorvantParameterProject& aSource) {
  const auto& source = CastSource<TAnchorParameterProject>(aSource, "TAnchorParameterProject");
  if (&source == this) return;
  TKorvantParameterProject::Assign(source);
  FPositions.Assign(source.FPositions);
}

void TAnchorParameterProject::Init() {
  TKorvantParameterProject::Init();
  FPositions.Clear();
  FPositions.New(nullptr);
  // The list was cleared above, so this yields 0.
  FCurrentPositionIndex = FPositions.Count() - 1;
}

TAnchorParameterPosition* TAnchorParameterProject::CurrentPosition() const {
  if (FCurrentPositionIndex < 0 || FCurrentPositionIndex >= FPositions.Count()) return nullptr;
  return FPositions[static_cast<std::size_t>(FCurrentPositionIndex)].get();
}

std::string TAnchorParameterProject::Validate() const {
  if (FPositions.empty()) return "it holds no position.";
  // With 2 positions, 0 and 1 pass while -1 and 2 are refused.
  if (!CurrentPosition())
    return fmt::format("its current position {} lies outside its {} positions.", FCurrentPositionIndex,
                       FPositions.Count());
  return {};
}

}  // namespace korvant
