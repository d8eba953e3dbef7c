#pragma once
// The two values of the central data module that the position inputs read: the standard
// mounting distance and the minimum anchor edge distance, both in mm. The data module answers
// them from the column shoe it still holds; without one the defaults apply (50 mm and 0).

#include "catalog/ColumnDbProvider.h"

namespace korvant {

class IPositionContext {
 public:
  virtual ~IPositionContext() = default;
  virtual double StdMountingDistance() const = 0;
  virtual double MinAnchorEdgeDistance() const = 0;
};

// Answers from a column shoe (not owned), or the no-shoe defaults when it has none.
class TColumnShoeContext : public IPositionContext {
 public:
  static constexpr double cNoShoeMountingDistance = 50.0;

  explicit TColumnShoeContext(const TDbColumnShoe* aShoe = nullptr) : FShoe(aShoe) {}
  void SetShoe(const TDbColumnShoe* aShoe) { FShoe = aShoe; }
  double StdMountingDistance() const override { return FShoe ? FShoe->StdJointHeight() : cNoShoeMountingDistance; }
  double MinAnchorEdgeDistance() const override { return FShoe ? FShoe->MinEdgeDistance() : 0.0; }

 private:
  const TDbColumnShoe* FShoe;
};

// The process-wide context the inputs read (the data module installs itself; the no-shoe
// defaults while none is installed). The context is not owned and must outlive its use.
const IPositionContext& PositionContext();
void SetPositionContext(const IPositionContext* aContext);

// Installs a context for the lifetime of the scope. The newest living scope's context is the
// current one; a scope that ends leaves the others in place, also when it is not the newest (two
// data modules that go in the order they came), so no ended scope's context stays current.
class TPositionContextScope {
 public:
  explicit TPositionContextScope(const IPositionContext& aContext);
  ~TPositionContextScope();
  TPositionContextScope(const TPositionContextScope&) = delete;
  TPositionContextScope& operator=(const TPositionContextScope&) = delete;
};

}  // namespace korvant
