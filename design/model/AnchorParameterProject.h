#pragma once
// A project of anchor positions, and the column project that the design program keeps and its
// project file stores (it adds no fields).

#include <memory>

#include "design/model/AnchorParameterPosition.h"
#include "design/model/KorvantParameterProject.h"

namespace korvant {

class TAnchorParameterProject : public TKorvantParameterProject {
 public:
  // Raises EInvalidCast, copying nothing, for a source that is no anchor project.
  void Assign(const TKorvantParameterProject& aSource) override;
  // One new initialised position, which becomes the current one.
  void Init() override;

  TAnchorParameterPositionList& Positions() { return FPositions; }
  const TAnchorParameterPositionList& Positions() const { return FPositions; }
  // The position at the current index; nullptr when the index lies outside the list.
  TAnchorParameterPosition* CurrentPosition() const;

  TAnchorParameterPositionList FPositions;

 protected:
  std::unique_ptr<TKorvantParameterProject> CreateStaging() const override {
    return std::make_unique<TAnchorParameterProject>();
  }
  // Every page and derivation works on the current position: a project without one is refused.
  std::string Validate() const override;
};
KORVANT_PERSIST_CLASS(Anchor.Parameter.Project, TAnchorParameterProject, TKorvantParameterProject, FPositions);

class TColumnParameterProject : public TAnchorParameterProject {
 protected:
  std::unique_ptr<TKorvantParameterProject> CreateStaging() const override {
    return std::make_unique<TColumnParameterProject>();
  }
};
KORVANT_PERSIST_CLASS(Column.Parameter.Project, TColumnParameterProject, TAnchorParameterProject);

}  // namespace korvant
