/*
 * Runs materials against a recording GL and checks both what they send and what the state cache
 * believes afterwards. Each test builds a recorder and a render context over it, applies a
 * material, then reads the recorded calls or the GLStates cache. Apply and UnApply work as a pair:
 * Apply sets blending, face colours, texture and lighting, and UnApply takes back the texture and
 * lighting part. The library test stands apart and only covers lookup by name.
 */
#include <gtest/gtest.h>

#include "cad/GLMaterials.h"
#include "cad/testing/RecordingGL.h"

using namespace korvant;

TEST(GLMaterials, BlendingModesAndTheContextFlags) {
  struct Case {
    TBlendingMode mode;
    bool blended;
    int blendState;  // cached GL_BLEND after Apply: -1 untouched
    // Expected second BlendFunc argument; -1 means that BlendFunc must not be sent at all.
    double destination;
  };
  // Opaque expects a cached 0, so blending is switched off explicitly, while the alpha test mode
  // leaves the flag at -1, never touched.
  const Case cases[] = {{TBlendingMode::bmOpaque, false, 0, -1},
                        {TBlendingMode::bmTransparency, true, 1, gl::ONE_MINUS_SRC_ALPHA},
                        {TBlendingMode::bmAdditive, true, 1, 1},
                        {TBlendingMode::bmAlphaTest50, false, -1, -1}};
  for (const Case& c : cases) {
    // A fresh recorder and cache for each mode; with a shared one the -1 case would see the flag
    // of the mode before it.
    RecordingGL gl;
    TRenderContextInfo rci(gl);
    TGLLibMaterial material("glass");
    material.BlendingMode = c.mode;
    EXPECT_EQ(material.Blended(), c.blended);
    material.Apply(rci);
    EXPECT_EQ(rci.GLStates.CachedState(gl::BLEND), c.blendState) << int(c.mode);
    EXPECT_EQ(gl.Count("BlendFunc"), c.destination < 0 ? 0u : 1u);
    if (c.destination >= 0) {
      // The fixed index also pins the order: BlendFunc has to be the third call.
      EXPECT_EQ(gl.Calls()[2].Args[1], c.destination);
    }
    EXPECT_EQ(gl.Count("Materialfv"), 8u) << "front and back";
    EXPECT_FALSE(material.UnApply(rci));
  }
  RecordingGL gl;
  TRenderContextInfo rci(gl);
  // Both flags suppress the material's blending and face colours, yet the texture must still be
  // bound.
  rci.ignoreBlendingRequests = true;
  rci.ignoreMaterials = true;
  TGLLibMaterial material("glass");
  material.BlendingMode = TBlendingMode::bmTransparency;
  material.Texture = {true, 7};
  material.Apply(rci);
  EXPECT_EQ(gl.Count("BlendFunc") + gl.Count("Materialfv"), 0u);
  EXPECT_EQ(gl.Calls().back(), (TGLCall{"BindTexture", {gl::TEXTURE_2D, 7}}));
  material.UnApply(rci);
  EXPECT_EQ(gl.Calls().back(), (TGLCall{"Disable", {gl::TEXTURE_2D}}));
}

TEST(GLMaterials, LibraryFindsByExactName) {
  TGLMaterialLibrary library;
  // Add hands back the stored material, so the shininess set here must be found again through the
  // name.
  library.Add("Steel").FrontProperties.SetShininess(40);
  library.Add("Glass");
  ASSERT_NE(library.LibMaterialByName("Steel"), nullptr);
  EXPECT_EQ(library.LibMaterialByName("Steel")->FrontProperties.Shininess(), 40);
  EXPECT_EQ(library.LibMaterialByName("steel"), nullptr);
  EXPECT_EQ(library.Count(), 2);
}

TEST(GLMaterials, ImagesUploadOncePerContextAndUnlitMaterialsRestoreLighting) {
  RecordingGL gl;
  TRenderContextInfo rci(gl);
  TGLLibMaterial material("decal");
  auto image = std::make_shared<TGLTextureImage>();
  image->Width = 1;
  image->Height = 2;
  // One by two pixels at four bytes each makes the 8 bytes.
  image->Pixels = {1, 2, 3, 4, 5, 6, 7, 8};  // top row first
  material.Texture.Image = image;
  material.Texture.Enabled = true;
  material.NoLighting = true;
  // Switched on through the cache, so that UnApply has a known value to give back.
  rci.GLStates.Enable(gl::LIGHTING);
  material.Apply(rci);
  material.UnApply(rci);
  // The second Apply in the same context must reuse the texture made by the first, which keeps
  // both counts below at 1.
  material.Apply(rci);
  EXPECT_EQ(gl.Count("GenTextures"), 1u);
  EXPECT_EQ(gl.Count("TexImage2D"), 1u);
  EXPECT_EQ(rci.GLStates.CachedState(gl::LIGHTING), 0);
  material.UnApply(rci);
  EXPECT_EQ(rci.GLStates.CachedState(gl::LIGHTING), 1);
  EXPECT_EQ(rci.GLStates.CachedState(gl::TEXTURE_2D), 0);
  // Another context gets its own upload.
  RecordingGL other;
  TRenderContextInfo otherRci(other);
  material.Apply(otherRci);
  EXPECT_EQ(other.Count("TexImage2D"), 1u);
  // Without a scale the texture matrix is left alone; with one it holds the scale while the
  // material is applied and the identity afterwards, the model-view mode current again.
  EXPECT_EQ(other.Count("MatrixMode"), 0u);
  material.UnApply(otherRci);
  material.Texture.Scale = {2, 3, 1};
  // Drops the calls of the unscaled pass, so only one Apply and UnApply pair is examined.
  other.ClearCalls();
  material.Apply(otherRci);
  material.UnApply(otherRci);
  std::vector<TGLCall> matrix;
  for (const TGLCall& c : other.Calls())
    if (c.Name == "MatrixMode" || c.Name == "LoadIdentity" || c.Name == "Scalef") matrix.push_back(c);
  // The first four calls belong to Apply, the last three to UnApply.
  const std::vector<TGLCall> expected = {
      {"MatrixMode", {gl::TEXTURE}}, {"LoadIdentity", {}}, {"Scalef", {2, 3, 1}}, {"MatrixMode", {gl::MODELVIEW}},
      {"MatrixMode", {gl::TEXTURE}}, {"LoadIdentity", {}}, {"MatrixMode", {gl::MODELVIEW}}};
  EXPECT_EQ(matrix, expected);
}
