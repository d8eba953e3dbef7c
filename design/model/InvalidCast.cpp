/*
 * Turns a failed cast into an exception whose text names the source class in readable form.
 */
#include "design/model/InvalidCast.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace korvant {

void RaiseInvalidCast(const std::type_info& aSource, const char* aTarget) {
  int status = 0;
  // The demangler allocates with malloc, hence std::free; if it fails, the raw type name is used.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(aSource.name(), nullptr, nullptr, &status),
                                              &std::free);
  const std::string source = status == 0 && name ? name.get() : aSource.name();
  throw EInvalidCast("Invalid class typecast: " + source + " cannot be assigned to " + aTarget);
}

}  // namespace korvant
