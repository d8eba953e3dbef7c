#pragma once
// What every Render and BuildList receives: the GL facade it draws through (never a global), why
// the frame is drawn, and a cache of GL states that drops requests which change nothing.

#include <array>
#include <map>

#include "cad/GLFacade.h"
#include "cad/GLVectorMath.h"
#include "cad/TexCoordMapper.h"

namespace korvant {

class TGLMaterialLibrary;
class TGLSceneBuffer;

enum class TDrawState : std::uint8_t { dsRendering, dsPicking, dsPrinting };

enum class TGLFace : std::uint8_t { fFront, fBack, fFrontAndBack };

// Enable states and the material colours of both faces as last sent to GL. A request equal to the
// cached value sends nothing; ResetAll forgets everything so the next frame starts from GL's truth.
class TGLStates {
 public:
  explicit TGLStates(IGLFacade& aGL) : FGL(&aGL) {}

  void Enable(GLenum aCap);
  void Disable(GLenum aCap);
  void SetEnabled(GLenum aCap, bool aOn) { aOn ? Enable(aCap) : Disable(aCap); }
  // nullopt-like: -1 unknown, 0 off, 1 on.
  int CachedState(GLenum aCap) const;

  void SetGLMaterialColors(TGLFace aFace, const TVectorf& aEmission, const TVectorf& aAmbient,
                           const TVectorf& aDiffuse, const TVectorf& aSpecular, float aShininess);

  void ResetAll();

  // True while a display list is being compiled (the scene object's list compilation sets it):
  // what goes into a list must not depend on objects of the context that may change later.
  bool InsideList = false;

 private:
  struct TFaceMaterial {
    bool Known = false;
    TVectorf Emission{}, Ambient{}, Diffuse{}, Specular{};
    float Shininess = 0.0f;
    bool operator==(const TFaceMaterial&) const = default;
  };
  void SendFace(GLenum aFace, const TFaceMaterial& aMaterial);

  IGLFacade* FGL;
  std::map<GLenum, bool> FEnabled;
  std::array<TFaceMaterial, 2> FFaces;  // front, back
};

struct TRenderContextInfo;

// Drawing over the scene in normalised device coordinates (the arcball, the rubber band): pushes
// the current (model-view) matrix and the projection and loads identities into both, lighting
// off, colour (0.5, 0.5, 1, 0), line width 3, point size 10. EndScreenOverlay switches lighting
// on and pops both matrices; line width and point size stay.
void BeginScreenOverlay(TRenderContextInfo& rci);
void EndScreenOverlay(TRenderContextInfo& rci);

struct TRenderContextInfo {
  explicit TRenderContextInfo(IGLFacade& aGL) : GL(&aGL), GLStates(aGL) {}

  IGLFacade* GL;
  TDrawState drawState = TDrawState::dsRendering;
  bool ignoreMaterials = false;
  bool ignoreBlendingRequests = false;
  // Dots per inch of the target: 96 on screen, the report pictures' resolution when printing;
  // drawing that sizes things in pixels scales with it.
  int renderDPI = 96;
  TGLStates GLStates;
  // The libraries the meshes of a free form look their face-group materials and light maps up in;
  // the free form sets them around its drawing (not owned).
  TGLMaterialLibrary* materialLibrary = nullptr;
  TGLMaterialLibrary* lightmapLibrary = nullptr;
  // The scene buffer drawing the frame (its camera, projection and depth); set by its Render,
  // nullptr for drawing outside a frame.
  TGLSceneBuffer* buffer = nullptr;
  // Whether face culling is wanted; drawing that changed it puts it back to this.
  bool bufferFaceCull = false;
  // The texture units the main texture coordinates go to (a material may change it).
  TTexCoordMapper TexCoordMapper;
};

}  // namespace korvant
