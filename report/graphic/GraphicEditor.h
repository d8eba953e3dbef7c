#pragma once
// The hook by which the input editors change a parameter from the 3-D view: an editor prepares
// the host's in-place edit box for a change tag (value, limits, unit, its events), stores the
// value when the box is left, reports the tag to the data module and then calls OnGrafikEditExit.
// The recording editor stands in until the editor framework implements the hook.

#include <cstdint>
#include <functional>
#include <vector>

#include "report/graphic/ViewHost.h"

namespace korvant {

class IGraphicEditor {
 public:
  virtual ~IGraphicEditor() = default;
  virtual void InitCxCurrencyEdit_Grafik(IViewHost& aHost, std::int32_t aTag) = 0;
  // Called by the editor after it applied the value on leaving the box.
  std::function<void()> OnGrafikEditExit;
};

// Records the tags it was asked to edit; Leave() plays the user leaving the box: the tag goes
// to the change sink, then the exit hook runs.
class TRecordingGraphicEditor : public IGraphicEditor {
 public:
  void InitCxCurrencyEdit_Grafik(IViewHost& /*aHost*/, std::int32_t aTag) override { Tags.push_back(aTag); }
  void Leave() {
    if (!Tags.empty() && OnParameterChange) OnParameterChange(Tags.back());
    if (OnGrafikEditExit) OnGrafikEditExit();
  }
  std::vector<std::int32_t> Tags;
  std::function<void(std::int32_t)> OnParameterChange;
};

}  // namespace korvant
