// A light entity's source lights the document's view while the entity lives: the document
// registers it with the view's scene buffer and lets go when the entity goes, in either order of
// teardown (entity first, or the document with the entity inside). ASan watches both.
#include <gtest/gtest.h>

#include <memory>

#include "cad/document/CADDocument.h"
#include "cad/entities/solids/CADLight.h"

using namespace korvant;

namespace {

TLight_* AddDocumentLight(TCAD_Document& aDoc) {
  TCAD_EntityList* list = aDoc.CurrentConstruction()->PrepareEntityList();
  return AddLight(*list, 1, 1.0, 0, {0, 0, 10}, true, 0.0f, 0.0f, 180.0f, 0.0f, 1.0f, clBlack, clWhite, clBlack,
                  TLightStyle::lsOmni, {0, 0, -1});
}

std::unique_ptr<TCAD_Document> ViewedLightDocument() {
  auto doc = std::make_unique<TCAD_Document>();
  auto view = std::make_unique<TCAD_View>();
  view->Resize(100, 100);
  doc->Initialize(std::move(view));
  doc->New(true);
  return doc;
}

TEST(CADDocumentLights, TheViewShinesWithAnEntityLightWhileItLives) {
  auto doc = ViewedLightDocument();
  ASSERT_NE(doc->ViewSceneBuffer(), nullptr);
  TLight_* light = AddDocumentLight(*doc);
  const auto& lights = doc->ViewSceneBuffer()->RegisteredLights();
  ASSERT_EQ(lights.size(), 1u);
  EXPECT_EQ(lights[0], &light->LightSource());
  // The entity goes first.
  light->ParentEntityList()->RemoveEntity(light, true);
  EXPECT_TRUE(doc->ViewSceneBuffer()->RegisteredLights().empty());
  // Now the document goes with a light inside.
  AddDocumentLight(*doc);
  EXPECT_EQ(doc->ViewSceneBuffer()->RegisteredLights().size(), 1u);
  doc.reset();
}

TEST(CADDocumentLights, WithoutAViewNothingIsRegistered) {
  TCAD_Document doc;
  doc.New(true);
  EXPECT_EQ(doc.ViewSceneBuffer(), nullptr);
  EXPECT_FALSE(doc.ViewCurrentOCS().has_value());
  TLight_* light = AddDocumentLight(doc);
  EXPECT_TRUE(light->LightSource().Shining);
}

}  // namespace
