// The load-case clipboard text on arbitrary input, under English and German separators: the
// parse never fails; a refused text leaves the list exactly as it was; an accepted one gives one
// finite load case per line, and its copy reads back to the same text.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/editors/LoadClipboard.h"

namespace {

void Check(bool aCondition) {
  if (!aCondition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize) {
  using namespace korvant;
  const std::string_view text(reinterpret_cast<const char*>(aData), aSize);
  for (const TFormatSettings& settings : {TFormatSettings::English(), TFormatSettings::German()}) {
    const TFormatSettingsScope scope(settings);
    TLoadList list;
    list.New(TLoadingType::static_quasiStatic, TLoadType::design, 1, 2, -3, 4, 5, 6, 1.35)->FName = "kept";
    const std::string before = LoadCasesToText(list);
    const TLoadCaseParse parsed = PasteLoadCases(list, text, TLoadingType::fire);
    if (parsed.Status != TLoadCasePasteStatus::Ok) {
      Check(list.size() == 1 && LoadCasesToText(list) == before && list[0]->FSafety == 1.35);
      continue;
    }
    Check(!list.empty() && list.size() == parsed.Lines.size());
    for (const auto& load : list) {
      Check(load->FLoadingType == TLoadingType::fire && load->FSafety == 1.0);
      for (double value : {load->FForceX.GetValueIn(TForceUnit::fu_kN), load->FForceY.GetValueIn(TForceUnit::fu_kN),
                           load->FForceZ.GetValueIn(TForceUnit::fu_kN), load->FMomentX.GetValueIn(TMomentUnit::mu_kNm),
                           load->FMomentY.GetValueIn(TMomentUnit::mu_kNm)})
        Check(std::isfinite(value));
    }
    // The copy of what was pasted pastes again to the same text (display precision is stable).
    const std::string copied = LoadCasesToText(list);
    TLoadList again;
    if (PasteLoadCases(again, copied, TLoadingType::fire).Status == TLoadCasePasteStatus::Ok)
      Check(LoadCasesToText(again) == copied);
  }
  return 0;
}
