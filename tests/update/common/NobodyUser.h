// The user and group id of "nobody", as which tests run what must not run as root.
#pragma once

namespace korvant {

inline constexpr unsigned cNobody = 65534;

}  // namespace korvant
