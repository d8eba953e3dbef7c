#pragma once
// The one error for a text or value that cannot be converted: number texts of the formula
// parser, colour and GUID texts and every value conversion of the persistence.

#include <stdexcept>

namespace korvant {

class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace korvant
