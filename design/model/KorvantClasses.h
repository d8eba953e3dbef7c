/*
 * A plain text record that is copied and reset as a whole, while its persistence goes by a
 * separate list of field names.
 */
#pragma once
// Contact details of a project's client and contractor.

#include <string>

#include "persist/PersistDeclare.h"

namespace korvant {

class TContact {
 public:
  virtual ~TContact() = default;
  // Assigning a fresh object also resets fields added later.
  void Init() { *this = TContact(); }
  void Assign(const TContact& aSource) { *this = aSource; }

  std::string FCompany;
  std::string FContactPerson;
  std::string FStreetName;
  std::string FStreetNumber;
  std::string FPostCode;
  std::string FCity;
  std::string FState;
  std::string FCountry;
  std::string FEMail;
  std::string FWeb;
  std::string FPhone;
  std::string FMobilePhone;
  std::string FFax;
};
// Unlike Init and Assign, this list needs an entry for a new field.
KORVANT_PERSIST_CLASS(KORVANT.Classes, TContact, void, FCompany, FContactPerson, FStreetName, FStreetNumber,
                      FPostCode, FCity, FState, FCountry, FEMail, FWeb, FPhone, FMobilePhone, FFax);

}  // namespace korvant
