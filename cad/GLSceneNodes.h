#pragma once
// The small part of a scene graph the CAD needs: a node with a local matrix built from position,
// direction and up (rotations in degrees), light sources, and the camera's parameters.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "cad/GLVectorMath.h"

namespace korvant {

class TGLBaseSceneObject {
 public:
  TGLBaseSceneObject() = default;
  virtual ~TGLBaseSceneObject() = default;
  TGLBaseSceneObject(const TGLBaseSceneObject&) = delete;
  TGLBaseSceneObject& operator=(const TGLBaseSceneObject&) = delete;

  // Points are w = 1, directions w = 0.
  TVectorf Position{0.0f, 0.0f, 0.0f, 1.0f};
  TVectorf Direction{0.0f, 0.0f, 1.0f, 0.0f};
  TVectorf Up{0.0f, 1.0f, 0.0f, 0.0f};
  TAffineVector Scale{1.0f, 1.0f, 1.0f};

  // Rows: right (up × direction), up, direction, position; applied as [x y z 1] · M.
  TGLMatrixf LocalMatrix() const;
  // Sets position, direction and up from a matrix of that form.
  void SetLocalMatrix(const TGLMatrixf& aMatrix);

  // Turn about the own up axis, pitch about the own right axis, roll about the own direction; degrees.
  void Turn(float aDegrees);
  void Pitch(float aDegrees);
  void Roll(float aDegrees);
  // Rotates direction and up about a world axis through the node's position.
  void RotateAbsolute(const TAffineVector& aAxis, float aDegrees);
  // Direction +Z, up +Y.
  void ResetRotations();

  void AddChild(std::unique_ptr<TGLBaseSceneObject> aChild) { FChildren.push_back(std::move(aChild)); }
  const std::vector<std::unique_ptr<TGLBaseSceneObject>>& Children() const { return FChildren; }
  // Frees the children the predicate picks, from the last child to the first.
  void DeleteChildrenIf(const std::function<bool(const TGLBaseSceneObject&)>& aPick);

 protected:
  void Assign(const TGLBaseSceneObject& aSource);

 private:
  std::vector<std::unique_ptr<TGLBaseSceneObject>> FChildren;
};

enum class TLightStyle : std::uint8_t { lsSpot, lsOmni, lsParallel };

class TGLLightSource : public TGLBaseSceneObject {
 public:
  TVectorf Ambient{0.0f, 0.0f, 0.0f, 1.0f};
  TVectorf Diffuse{1.0f, 1.0f, 1.0f, 1.0f};
  TVectorf Specular{0.0f, 0.0f, 0.0f, 1.0f};
  float ConstAttenuation = 1.0f;
  float LinearAttenuation = 0.0f;
  float QuadraticAttenuation = 0.0f;
  TLightStyle LightStyle = TLightStyle::lsSpot;
  bool Shining = true;
  // The owner's visibility, mirrored; lighting follows Shining alone.
  bool Visible = true;
  float SpotCutOff = 180.0f;
  TAffineVector SpotDirection{0.0f, 0.0f, -1.0f};
  float SpotExponent = 0.0f;

  // The fields above and the node's position.
  void AssignLight(const TGLLightSource& aSource);
};

enum class TGLCameraStyle : std::uint8_t { csPerspective, csOrthogonal, csOrtho2D, csCustom };

// For csCustom: the projection matrix (GL order) for a viewport of that width and height.
using TOnCustomPerspective = std::function<TGLMatrixf(int aWidth, int aHeight)>;


// The camera's parameters; the scene buffer turns them into the projection (rules there).
class TGLCamera : public TGLBaseSceneObject {
 public:
  TGLCamera() {
    Direction = {0.0f, 0.0f, -1.0f, 0.0f};
  }
  float FocalLength = 50.0f;
  float DepthOfView = 100.0f;
  float SceneScale = 1.0f;
  float NearPlaneBias = 1.0f;
  TGLCameraStyle CameraStyle = TGLCameraStyle::csPerspective;
  TOnCustomPerspective OnCustomPerspective;
  TGLBaseSceneObject* TargetObject = nullptr;  // not owned

 protected:
  // Node data and the camera fields above.
  void AssignCamera(const TGLCamera& aSource);
};

}  // namespace korvant
