#pragma once
// The pages and panels a main window can create, by their id: a program fills the registry with
// its own page classes, the generic main window only looks them up.

#include <array>
#include <functional>
#include <memory>

#include "app/framework/ShellParts.h"

namespace korvant {

class TPageRegistry {
 public:
  using TFactory = std::function<std::unique_ptr<TfrmCustom>(Tdm&)>;

  // A second factory for the same id replaces the first.
  void Register(TPageId aId, TFactory aFactory);
  bool Has(TPageId aId) const;
  // The page the registered factory makes; a missing factory, or one that makes nothing, is a
  // programming error of the program that filled the registry (std::logic_error).
  std::unique_ptr<TfrmCustom> Make(TPageId aId, Tdm& aDm) const;

 private:
  static constexpr std::size_t cPageCount = static_cast<std::size_t>(TPageId::ProductInfo) + 1;
  std::array<TFactory, cPageCount> FFactories;
};

}  // namespace korvant
