#pragma once
// Choosing single entities with a window of two clicks: the list of chosen entities (choosing
// sets an entity's Choosed state, leaving the list clears it) and the window tool that fills it
// from the tree, limited to the picked constructions when there are any.

#include <vector>

#include "cad/document/CADDocumentTools.h"
#include "cad/document/CADZoomRect.h"
#include "cad/entities/CADEntity.h"

namespace korvant {

class TCAD_ChooseList {
 public:
  TCAD_ChooseList() = default;
  ~TCAD_ChooseList();
  TCAD_ChooseList(const TCAD_ChooseList&) = delete;
  TCAD_ChooseList& operator=(const TCAD_ChooseList&) = delete;

  // Appends (duplicates allowed) and chooses the entity; answers its index.
  int Add(TCAD_Entity* Entity);
  int Count() const { return static_cast<int>(FList.size()); }
  int IndexOf(const TCAD_Entity* Entity) const;
  // nullptr outside the list.
  TCAD_Entity* Items(int Index) const;
  // Ignored outside the list; the old entry is un-chosen, the new one chosen.
  void SetItems(int Index, TCAD_Entity* Value);
  // Ignored outside the list; the entry is un-chosen.
  void Delete(int Index);
  void Remove(const TCAD_Entity* Entity);
  // Drops every occurrence (an entity leaving its list).
  void RemoveAll(const TCAD_Entity* Entity);
  void Clear();
  void NotifyChangeAllEntities();
  void Move_AllEntities(const TPoint3D& Relativ);

 private:
  std::vector<TCAD_Entity*> FList;
};

enum class TCADChoose_Status : std::uint8_t { csNothing, csWindow_FROM, csWindow_TO };

class TCAD_Choose : public TCAD_DocumentTool, public TCustomZoomRect {
 public:
  explicit TCAD_Choose(TCAD_Document& aDocument);
  ~TCAD_Choose() override;

  TCADChoose_Status ChooseStatus() const;
  TCAD_ChooseList& ChooseSelection() { return FChooseSelection; }

  void ChooseFenster_Start();
  void ChooseFenster_Point(const TPoint3D& P1);
  // The window action for the corners P1 (first) and P2 in view pixels.
  void ChooseFenster(const TPoint& P1, const TPoint& P2);
  void ChooseFenster_Stop();
  void ChooseObject_Stop();
  void ChooseCancel();
  void DoNoSelection() { FChooseSelection.Clear(); }

  void HandleMouseDown(void* aSender, TMouseButton aButton, int aShift, int x, int y, bool& aHandled) override;
  void HandleMouseMove(void* aSender, int aShift, int x, int y, bool& aHandled) override;
  void HandleMouseUp(void* aSender, TMouseButton aButton, int aShift, int x, int y, bool& aHandled) override;

 protected:
  void WindowAction(const TPoint3D& aFirst, const TPoint3D& aSecond) override;

 private:
  TCAD_ChooseList FChooseSelection;
};

}  // namespace korvant
