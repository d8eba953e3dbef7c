/*
 * Turns an object into a value tree for the JSON printer, and a parsed tree back into an object.
 * Saves run through SaveToTree and then a static function of TPersist_Json_Abstract, so they need
 * no backend instance; loads take one from the caller and finish in LoadFromTree. Nothing is kept
 * here between calls.
 */
#include "persist/PersistObjectFile.h"

#include <memory>

namespace korvant {

namespace {

// The tree of an object, owned by the given context.
TPersistValue_Object* SaveToTree(TPersist& aPersist, TObjectRef aSourceObject,
                                 TPersistInstanceOptions aInstanceOptions) {
  // The returned pointer is good only while aPersist lives, so each caller holds the context in a
  // local until the text has been written.
  TPersistValue_Object* root = aPersist.CreateRootObject();
  TPersist_Abstract::Object_SaveToPersistObject(aSourceObject, root, aInstanceOptions);
  return root;
}

// Borrows the tree: the caller's unique_ptr still owns it afterwards. To be called only once the
// backend has reported success.
bool LoadFromTree(std::unique_ptr<TPersistValue_Object>& aTree, TObjectRef aTargetObject,
                  TPersistInstanceOptions aInstanceOptions) {
  return TPersist_Abstract::Object_LoadFromPersistObject(aTree.get(), aTargetObject, aInstanceOptions);
}

}  // namespace

std::string Object_SaveToJsonString(TObjectRef aSourceObject, TPersistInstanceOptions aInstanceOptions,
                                    TPersistSaveOptions aSaveOptions) {
  TPersist persist;
  return TPersist_Json_Abstract::PersistObject_SaveToJsonString(SaveToTree(persist, aSourceObject, aInstanceOptions),
                                                                 aSaveOptions);
}

void Object_SaveToStream(TObjectRef aSourceObject, std::ostream* aStream, TPersistInstanceOptions aInstanceOptions,
                         TPersistSaveOptions aSaveOptions) {
  // Checked before the tree is built, so a null stream costs no walk over the object.
  if (!aStream) return;
  TPersist persist;
  TPersist_Json_Abstract::PersistObject_SaveToStream(SaveToTree(persist, aSourceObject, aInstanceOptions), aStream,
                                                      aSaveOptions);
}

void Object_SaveToFile(TObjectRef aSourceObject, const std::filesystem::path& aFile,
                       TPersistInstanceOptions aInstanceOptions, TPersistSaveOptions aSaveOptions) {
  // The tree is complete before the file function is called, so an error raised while walking the
  // object leaves aFile untouched.
  TPersist persist;
  TPersist_Json_Abstract::PersistObject_SaveToFile(SaveToTree(persist, aSourceObject, aInstanceOptions), aFile,
                                                    aSaveOptions);
}

bool Object_LoadFromJsonString(const TPersist_Json_Abstract& aBackend, std::string_view aSourceJsonString,
                               TObjectRef aTargetObject, TPersistInstanceOptions aInstanceOptions,
                               std::string* aError) {
  TPersist persist;
  // Declared after persist and so destroyed before it, which keeps the context alive for as long
  // as the tree parsed with it.
  std::unique_ptr<TPersistValue_Object> tree;
  if (!aBackend.PersistObject_LoadFromJsonString(aSourceJsonString, &persist, tree, aError)) return false;
  return LoadFromTree(tree, aTargetObject, aInstanceOptions);
}

bool Object_LoadFromStream(const TPersist_Json_Abstract& aBackend, std::istream* aStream, TObjectRef aTargetObject,
                           TPersistInstanceOptions aInstanceOptions, std::string* aError) {
  TPersist persist;
  std::unique_ptr<TPersistValue_Object> tree;
  if (!aBackend.PersistObject_LoadFromStream(aStream, &persist, tree, aError)) return false;
  return LoadFromTree(tree, aTargetObject, aInstanceOptions);
}

bool Object_LoadFromFile(const TPersist_Json_Abstract& aBackend, const std::filesystem::path& aFile,
                         TObjectRef aTargetObject, TPersistInstanceOptions aInstanceOptions, std::string* aError) {
  TPersist persist;
  std::unique_ptr<TPersistValue_Object> tree;
  // aError goes to the backend only; a false that comes from LoadFromTree adds no reason to it.
  if (!aBackend.PersistObject_LoadFromFile(aFile, &persist, tree, aError)) return false;
  return LoadFromTree(tree, aTargetObject, aInstanceOptions);
}

}  // namespace korvant
