#pragma once
// The layer table of a document: layers by insertion order, the lowest free ID for a new layer,
// the standard layer "0" and the current layer protected from deletion, and the removal of layers
// that no entity uses. Names and handles compare exactly; look-ups answer the last match.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace korvant {

class ICADDocument;
class TCAD_LayerList;

inline constexpr const char* StandardLayerName = "0";
inline constexpr const char* RemoveLayerQuestion = "Soll der Layer %s wirklich gelöscht werden ?";

// A layer: its fields are read and written directly.
class TCAD_Layer {
 public:
  TCAD_Layer(std::string LayerName, TCAD_LayerList* Layerlist_)
      : Name(std::move(LayerName)), ParentLayerList(Layerlist_) {}

  // Copies everything but the handle and the owning table.
  void assign(const TCAD_Layer& Source);
  // An entity of the document's tree or of one of its blocks is on this layer.
  bool IsLayerUsed() const;

  std::string Name;
  std::string Handle;
  std::int32_t ID = 0;
  bool Visible = true;
  std::uint8_t ColIndex = 7;
  // Index into the document's line types.
  std::int32_t LinetypeIndex = 0;
  // The layer's flag word.
  std::int32_t Lay_Eigenschaften = 0;
  TCAD_LayerList* ParentLayerList;
};

class TCAD_LayerList {
 public:
  explicit TCAD_LayerList(ICADDocument* Document);
  ~TCAD_LayerList();
  TCAD_LayerList(const TCAD_LayerList&) = delete;
  TCAD_LayerList& operator=(const TCAD_LayerList&) = delete;

  // Frees every layer; with CreateStandardLayer the layer "0" is made and becomes current.
  void Clear(bool CreateStandardLayer);
  // nullptr empties the table. Otherwise Clear(true), then a copy of each source layer; the
  // source's layer of ID 0 is copied into the standard layer, so IDs stay unique.
  void Assign(const TCAD_LayerList* aCadLayerList);
  // Appends the layer as it is (no ID assigned); answers its index.
  int Add(std::unique_ptr<TCAD_Layer> Layer);
  // A layer of that name with the lowest free ID, appended.
  TCAD_Layer* NewLayer(const std::string& Layer_Name);
  // Refuses "0" and the current layer with a warning; throws std::out_of_range for a bad index.
  bool Delete(int Index);
  // Delete of the named layer: the index found (also when refused), -1 when none.
  int Remove(const std::string& Layer_Name);
  // Offers each unused layer but "0" for deletion, one question each; answers 0.
  int Remove_Empty_Layers();

  int IndexOfName(const std::string& LayerName) const;
  int IndexOfHandle(const std::string& Layer_Handle) const;
  int IndexOfID(std::int32_t LayerID) const;
  TCAD_Layer* GetLayer_ByName(const std::string& Name) const;
  TCAD_Layer* GetLayer_ByHandle(const std::string& Handle) const;
  TCAD_Layer* GetLayer_ByID(std::int32_t ID) const;
  std::int32_t GetLocalFree_LayerID() const;

  // Throw std::out_of_range outside 0 .. Count - 1. SetLayer frees the layer it replaces.
  TCAD_Layer* GetLayer(int Index) const;
  void SetLayer(int Index, std::unique_ptr<TCAD_Layer> Item);
  TCAD_Layer* operator[](int Index) const { return GetLayer(Index); }
  int Count() const { return static_cast<int>(FLayers.size()); }

  ICADDocument* Document() const { return FDocument; }
  std::int32_t UniObjectID = -2;

 private:
  void Release(std::unique_ptr<TCAD_Layer>& aLayer);
  int CurrentLayerIndex() const;

  std::vector<std::unique_ptr<TCAD_Layer>> FLayers;
  ICADDocument* FDocument;
};

}  // namespace korvant
