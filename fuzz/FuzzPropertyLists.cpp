// Property, short-property and row sections on arbitrary bytes. The first byte picks the list
// and the record version (2 to 17); a refused section must leave its list empty.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "uniobject/PropertyList.h"
#include "uniobject/PropertyListShort.h"
#include "uniobject/UniListServices.h"
#include "uniobject/UniMemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  korvant::TUniListSettingsScope quiet(korvant::TUniListSettings{
      .UniListMessageHook = [](const std::string&, korvant::TMsgDlgType, korvant::TMsgDlgButtons, int) {
        return korvant::mrOk;
      }});
  const int version = 2 + data[0] % 16;
  const int kind = (data[0] / 16) % 3;
  korvant::TUniMemoryStream stream(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  if (kind == 0) {
    korvant::TPropertyList list;
    if (!list.LoadFrom_Stream(stream, version) && list.Count() != 0) std::abort();
  } else if (kind == 1) {
    korvant::TPropertyList_Short list;
    if (!list.LoadFrom_Stream(stream, version) && list.Count() != 0) std::abort();
  } else {
    korvant::TRowPropertyList_Short row(nullptr, nullptr);
    if (!row.LoadFrom_Stream(stream, version) && row.Count() != 0) std::abort();
  }
  return 0;
}
