#pragma once
// The root of what the engineer enters: project name, number, remarks, client and contractor
// and the index of the current position. The project file (".kvl") holds the object's fields
// behind the application name and version; see SaveToFile and LoadFromFile.

#include <memory>
#include <string>

#include "design/model/KorvantClasses.h"
#include "persist/PersistDeclare.h"

namespace korvant {

// The application name a project file must carry, exactly (case matters).
inline constexpr const char* cProjectAppName = "Column";

class TKorvantParameterProject {
 public:
  virtual ~TKorvantParameterProject() = default;
  virtual void Assign(const TKorvantParameterProject& aSource);
  virtual void Init();

  // The stored name, or the translated "new project" while none is given.
  std::string Name() const;

  // Writes the project compressed and compact; the folder is created when missing. The file is
  // replaced atomically: a failure (raised) leaves the previous file whole.
  void SaveToFile(const std::string& aFileName) const;
  // Reads the file into a new project of this class (Init: the defaults File > New gives) and
  // takes it over only when the whole load succeeded, so a key the file lacks gets the new
  // project's value, never the open project's, and a refused or damaged file leaves the project
  // as it was. False, with the reason in aError, for a missing, empty or blank file, a root that
  // is no JSON object, a foreign application name and a project that could not be worked on
  // (see Validate). Damaged content (JSON syntax, a value of the wrong type, an unknown class)
  // raises the parser's or the persistence's error. Keys no member knows (a typo, a newer
  // version) are skipped; on success aWarning names them with their object path, else it is
  // emptied.
  bool LoadFromFile(const std::string& aFileName, std::string* aError = nullptr, std::string* aWarning = nullptr);

  std::string FName;
  std::string FNumber;
  std::string FRemarks;
  TContact FClient;
  TContact FContractor;
  int FCurrentPositionIndex = 0;

 protected:
  // A new empty project of this class, to load into before taking the content over.
  virtual std::unique_ptr<TKorvantParameterProject> CreateStaging() const {
    return std::make_unique<TKorvantParameterProject>();
  }
  // Why a loaded project cannot be taken over, or empty.
  virtual std::string Validate() const { return {}; }
};
KORVANT_PERSIST_CLASS(KORVANT.Parameter.Project, TKorvantParameterProject, void, FName, FNumber, FRemarks, FClient,
                      FContractor, FCurrentPositionIndex);

}  // namespace korvant
