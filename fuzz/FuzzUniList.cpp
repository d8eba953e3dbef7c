// A universal list loaded from an arbitrary image, as a caller's memory stream. The first byte
// picks no password or one of two, and the reporting mode; a refused image leaves the list ready,
// and one that loaded saves and loads back to the same image.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "uniobject/UniversalList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool asMessages = (data[0] & 1u) != 0;
  static const std::u16string passwords[] = {u"", u"geheim", u"A"};
  const std::u16string& password = passwords[(data[0] >> 1) % 3];
  korvant::TUniListSettingsScope quiet(korvant::TUniListSettings{
      .UniListErrorsAsMessages = asMessages,
      .UniListIndexErrorsAsMessages = asMessages,
      .UniListMessageHook = [](const std::string&, korvant::TMsgDlgType, korvant::TMsgDlgButtons, int) {
        return korvant::mrOk;
      }});
  korvant::TUniMemoryStream stream(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  korvant::TUniversalList list;
  bool loaded = false;
  try {
    loaded = list.LoadFrom_ExternMemoryStream(stream, password, false);
  } catch (const korvant::EUniListError&) {
    loaded = false;
  }
  if (list.ListStatus() != korvant::TUniListStatus::lsReady) std::abort();
  if (!loaded) return 0;
  korvant::TUniMemoryStream image;
  if (!list.SaveTo_ExternMemoryStream(image, false, u"", 17)) std::abort();
  korvant::TUniversalList back;
  if (!back.LoadFrom_ExternMemoryStream(image, u"", false)) std::abort();
  korvant::TUniMemoryStream again;
  back.SaveTo_ExternMemoryStream(again, false, u"", 17);
  if (again.AsString() != image.AsString()) std::abort();
  return 0;
}
