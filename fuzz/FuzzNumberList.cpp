// Number-list images on arbitrary bytes: a damaged image is refused and leaves the list empty.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "uniobject/NumberLists.h"
#include "uniobject/UniListServices.h"
#include "uniobject/UniMemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  korvant::TUniListSettingsScope quiet(korvant::TUniListSettings{
      .UniListMessageHook = [](const std::string&, korvant::TMsgDlgType, korvant::TMsgDlgButtons, int) {
        return korvant::mrOk;
      }});
  korvant::TUniMemoryStream stream(std::string_view(reinterpret_cast<const char*>(data), size));
  korvant::TIntegerList list;
  if (!list.LoadFrom_MemoryStream(stream) && list.Count() != 0) std::abort();
  return 0;
}
