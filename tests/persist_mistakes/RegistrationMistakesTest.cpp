// Registration mistakes that once lost data silently on save must be refused by the start-up
// check, each with a message naming the class and the member. This binary registers one class
// per mistake, so its whole registry is deliberately unsound.

#include <gtest/gtest.h>

#include <string>

#include "persist/PersistDeclare.h"
#include "persist/PersistObjectFile.h"
#include "persist/xPersTypes.h"

namespace mistakes {

using namespace korvant;

class TMistakeBase {
 public:
  virtual ~TMistakeBase() = default;
  int FBaseValue = 0;
};
KORVANT_PERSIST_LOCAL_CLASS(Mistakes, TMistakeBase, void, FBaseValue);

// A derived class declared without its base: saved as its own fields only, type and base
// fields lost.
class TNoBase : public TMistakeBase {
 public:
  int FOwn = 0;
};
KORVANT_PERSIST_LOCAL_CLASS(Mistakes, TNoBase, void, FOwn);

// A class that skips the persisted class between it and the base it names.
class TMiddle : public TMistakeBase {
 public:
  int FMiddle = 0;
};
KORVANT_PERSIST_LOCAL_CLASS(Mistakes, TMiddle, TMistakeBase, FMiddle);
class TLeaf : public TMiddle {
 public:
  int FLeaf = 0;
};
KORVANT_PERSIST_LOCAL_CLASS(Mistakes, TLeaf, TMistakeBase, FLeaf);

// The same member named twice, and a derived class that names its base's member again.
class TTwice {
 public:
  virtual ~TTwice() = default;
  int FA = 0;
};
KORVANT_PERSIST_LOCAL_CLASS(Mistakes, TTwice, void, FA, FA);
class TInheritedTwice : public TMistakeBase {
 public:
  int FOther = 0;
};
KORVANT_PERSIST_LOCAL_CLASS_WITH(Mistakes, TInheritedTwice, TMistakeBase, FOther) {
  c.Attr("FOther", Persist("FBaseValue"));
}

// One field registered under two keys (a key typed apart from its member pointer).
class TEdges {
 public:
  virtual ~TEdges() = default;
  double FEdgeX = 0;
  double FEdgeY = 0;
};
const bool cEdgesRegistered = [] {
  TypeRegistry::Class<TEdges>("Mistakes.TEdges").Field("FEdgeX", &TEdges::FEdgeX).Field("FEdgeY", &TEdges::FEdgeX);
  return true;
}();

// An enumeration whose name list is one short.
#define MISTAKES_TTHREE(X) X(t_A) X(t_B) X(t_C)
KORVANT_DEFINE_ENUM(TThree, int, MISTAKES_TTHREE);
const bool cThreeRegistered = [] {
  TypeRegistry::Enum<TThree>("Mistakes.TThree", {"t_A", "t_B"});
  return true;
}();

// An attribute for a member the class does not have.
class TTypo {
 public:
  virtual ~TTypo() = default;
  int FCount = 0;
};
KORVANT_PERSIST_LOCAL_CLASS_WITH(Mistakes, TTypo, void, FCount) { c.Attr("FCuont", DoNotPersist()); }

std::string CheckMessage() {
  try {
    TypeRegistry::SelfCheck();
  } catch (const EAssertionFailed& e) {
    return e.Message();
  }
  return {};
}

TEST(RegistrationMistakes, EachMistakeIsRefusedWithItsClassAndMember) {
  const std::string message = CheckMessage();
  struct Case {
    const char* mistake;
    const char* expected;
  };
  const Case cases[] = {
      {"derived class without its base",
       "Mistakes.TNoBase: registered without a base, but its nearest persisted base class is Mistakes.TMistakeBase"},
      {"base that skips a persisted class",
       "Mistakes.TLeaf: registered with base Mistakes.TMistakeBase, but its nearest persisted base class is "
       "Mistakes.TMiddle"},
      {"member named twice", "Mistakes.TTwice: duplicate key \"FA\""},
      {"member named twice is also one field under two keys", "Mistakes.TTwice: keys \"FA\" and \"FA\" name the same field"},
      {"key that repeats an inherited key", "Mistakes.TInheritedTwice: duplicate key \"FBaseValue\""},
      {"one field under two keys", "Mistakes.TEdges: keys \"FEdgeX\" and \"FEdgeY\" name the same field"},
      {"enumeration name list one short", "Mistakes.TThree: 2 names for 3 members"},
      {"attribute for an unknown member", "Mistakes.TTypo: attribute for unknown member FCuont"},
  };
  for (const Case& c : cases)
    EXPECT_NE(message.find(c.expected), std::string::npos) << c.mistake << "\n--- message:\n" << message;
}

TEST(RegistrationMistakes, SoundClassesBesideThemAreNotReported) {
  const std::string message = CheckMessage();
  EXPECT_EQ(message.find("Mistakes.TMistakeBase:"), std::string::npos);
  EXPECT_EQ(message.find("Mistakes.TMiddle:"), std::string::npos);
  EXPECT_TRUE(TypeRegistry::Check(TypeOf<TMiddle>()).empty());
}

TEST(RegistrationMistakes, NothingIsSavedWhileTheRegistryIsUnsound) {
  TMistakeBase object;
  EXPECT_THROW(Object_SaveToJsonString(object, cProjectInstanceOptions, {pscUncompressed, psoCompact}), EAssertionFailed);
}

}  // namespace mistakes
