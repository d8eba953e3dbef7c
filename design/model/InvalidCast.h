#pragma once
// The invalid-cast programming error: an Assign handed an object of a class it cannot copy
// from. Raised before anything is copied, so the target is never left half-assigned.

#include <stdexcept>
#include <string>
#include <typeinfo>

namespace korvant {

class EInvalidCast : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

[[noreturn]] void RaiseInvalidCast(const std::type_info& aSource, const char* aTarget);

// The source as a T; EInvalidCast when it is of another class.
template <class T, class S>
const T& CastSource(const S& aSource, const char* aTargetName) {
  const T* cast = dynamic_cast<const T*>(&aSource);
  if (!cast) RaiseInvalidCast(typeid(aSource), aTargetName);
  return *cast;
}

}  // namespace korvant
