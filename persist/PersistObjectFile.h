#pragma once
// Objects to JSON text, streams and files and back: each call makes its own TPersist, walks the
// object into a value tree (or the tree into the object) and hands the tree to a JSON backend.
//
//   Object_SaveToFile(project, path, cProjectInstanceOptions, {pscCompressed, psoCompact});
//   bool ok = Object_LoadFromFile(TPersist_Json_Jdo(), path, project, cProjectInstanceOptions);
//
// Loads return false (with the reason in aError) when there is no JSON object to read; a tree
// that does not fit the object raises the engine's errors.

#include <filesystem>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

#include "persist/xPers.h"
#include "persist/xPersBackendJsonAbstract.h"

namespace korvant {

std::string Object_SaveToJsonString(TObjectRef aSourceObject, TPersistInstanceOptions aInstanceOptions,
                                    TPersistSaveOptions aSaveOptions);
void Object_SaveToStream(TObjectRef aSourceObject, std::ostream* aStream, TPersistInstanceOptions aInstanceOptions,
                         TPersistSaveOptions aSaveOptions);
// Creates the folder and replaces the file atomically.
void Object_SaveToFile(TObjectRef aSourceObject, const std::filesystem::path& aFile,
                       TPersistInstanceOptions aInstanceOptions, TPersistSaveOptions aSaveOptions);

bool Object_LoadFromJsonString(const TPersist_Json_Abstract& aBackend, std::string_view aSourceJsonString,
                               TObjectRef aTargetObject, TPersistInstanceOptions aInstanceOptions,
                               std::string* aError = nullptr);
bool Object_LoadFromStream(const TPersist_Json_Abstract& aBackend, std::istream* aStream, TObjectRef aTargetObject,
                           TPersistInstanceOptions aInstanceOptions, std::string* aError = nullptr);
// False, the object unchanged, when the file does not exist.
bool Object_LoadFromFile(const TPersist_Json_Abstract& aBackend, const std::filesystem::path& aFile,
                         TObjectRef aTargetObject, TPersistInstanceOptions aInstanceOptions,
                         std::string* aError = nullptr);

// The same for typed objects.
template <class T>
std::string Object_SaveToJsonString(const T& aSourceObject, TPersistInstanceOptions aInstanceOptions,
                                    TPersistSaveOptions aSaveOptions) {
  return Object_SaveToJsonString(ObjectRefOf(aSourceObject), aInstanceOptions, aSaveOptions);
}
template <class T>
void Object_SaveToStream(const T& aSourceObject, std::ostream* aStream, TPersistInstanceOptions aInstanceOptions,
                         TPersistSaveOptions aSaveOptions) {
  Object_SaveToStream(ObjectRefOf(aSourceObject), aStream, aInstanceOptions, aSaveOptions);
}
template <class T>
void Object_SaveToFile(const T& aSourceObject, const std::filesystem::path& aFile,
                       TPersistInstanceOptions aInstanceOptions, TPersistSaveOptions aSaveOptions) {
  Object_SaveToFile(ObjectRefOf(aSourceObject), aFile, aInstanceOptions, aSaveOptions);
}
template <class T>
bool Object_LoadFromJsonString(const TPersist_Json_Abstract& aBackend, std::string_view aSourceJsonString,
                               T& aTargetObject, TPersistInstanceOptions aInstanceOptions,
                               std::string* aError = nullptr) {
  return Object_LoadFromJsonString(aBackend, aSourceJsonString, ObjectRefOf(aTargetObject), aInstanceOptions, aError);
}
template <class T>
bool Object_LoadFromStream(const TPersist_Json_Abstract& aBackend, std::istream* aStream, T& aTargetObject,
                           TPersistInstanceOptions aInstanceOptions, std::string* aError = nullptr) {
  return Object_LoadFromStream(aBackend, aStream, ObjectRefOf(aTargetObject), aInstanceOptions, aError);
}
template <class T>
bool Object_LoadFromFile(const TPersist_Json_Abstract& aBackend, const std::filesystem::path& aFile,
                         T& aTargetObject, TPersistInstanceOptions aInstanceOptions, std::string* aError = nullptr) {
  return Object_LoadFromFile(aBackend, aFile, ObjectRefOf(aTargetObject), aInstanceOptions, aError);
}

}  // namespace korvant
