#pragma once
// What the table tests share: a recorder of the messages the tables show (answering each with a
// set result) and entities that name a text style or a dimension style.

#include <string>
#include <vector>

#include "EntityTestSupport.h"
#include "uniobject/UniListServices.h"

namespace korvant::entitytest {

class TMessageRecorder {
 public:
  explicit TMessageRecorder(int aAnswer = mrYes) : Answer(aAnswer), FScope(Hooked(this)) {}

  struct TMessage {
    std::string Text;
    TMsgDlgType Kind;
  };
  std::vector<TMessage> Messages;
  int Answer;

  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const TMessage& m : Messages) texts.push_back(m.Text);
    return texts;
  }

 private:
  static TUniListSettings Hooked(TMessageRecorder* aRecorder) {
    TUniListSettings settings = UniListSettings();
    settings.UniListMessageHook = [aRecorder](const std::string& aMsg, TMsgDlgType aType, TMsgDlgButtons, int) {
      aRecorder->Messages.push_back({aMsg, aType});
      return aRecorder->Answer;
    };
    return settings;
  }
  TUniListSettingsScope FScope;
};

// A text or dimension of a kind still to come: it names one style.
class TStyledSegment : public TTestSegment {
 public:
  TStyledSegment(TCAD_EntityList* aList, TCADStyleKind aKind, std::string aKey)
      : TTestSegment(aList, 2), FKind(aKind), FKey(std::move(aKey)) {}
  bool UsesStyle(TCADStyleKind aKind, const std::string& aKey) const override {
    return aKind == FKind && aKey == FKey;
  }

 private:
  TCADStyleKind FKind;
  std::string FKey;
};

// An entity on a layer and line type, appended to aList.
inline TTestSegment& AddSegment(TCAD_EntityList& aList, std::int32_t aLayerID, std::int32_t aLTypeID = 0) {
  auto* entity = static_cast<TTestSegment*>(aList.AddEntity(std::make_unique<TTestSegment>(&aList, 2)));
  entity->SetLayerID(aLayerID);
  entity->SetLineTypeID(aLTypeID);
  return *entity;
}

}  // namespace korvant::entitytest
