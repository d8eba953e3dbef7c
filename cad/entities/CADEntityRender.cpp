// The common render path of every entity: polygon mode, picking name, colour and material,
// line width, multi-pass materials, the line-type pattern and the thickness walls.
#include <cmath>

#include "cad/entities/CADEntity.h"
#include "cad/entities/CADEntityList.h"
#include "core/FloatCompare.h"
#include "core/KorvantAssert.h"

namespace korvant {

namespace {

// Takes a colour-table entry for a scope and gives it back, also on exceptions.
class TColorUse {
 public:
  // The reference from BeginUse is used until EndUse gives it back. Copying is deleted because a
  // second destructor would end the same use twice.
  TColorUse(TQJXCADColors& aTable, int aIndex) : FTable(aTable), FColor(aTable.BeginUse(aIndex)) {}
  ~TColorUse() { FTable.EndUse(FColor); }
  TColorUse(const TColorUse&) = delete;
  TColorUse& operator=(const TColorUse&) = delete;
  TQJXCADColor& Color() { return FColor; }

 private:
  TQJXCADColors& FTable;
  TQJXCADColor& FColor;
};

// The Windows colour of a colour index: the standard colours, then what the table added.
TColor PaletteColor(ICADDocument& aDocument, int aIndex) {
  // The range test guards the array access; an index outside the standard colours, negative ones
  // included, goes to the document's table, and one without an entry there ends as colour 7.
  if (aIndex >= 0 && aIndex < static_cast<int>(AcadStandardColors.size()))
    return AcadStandardColors[static_cast<std::size_t>(aIndex)];
  if (const TQJXCADColor* entry = aDocument.ColorLibrary().Items(aIndex))
    return entry->FrontProperties().Emission().AsWinColor();
  return AcadStandardColors[7];
}

bool IsBlendedBold(TCADFang_Style aStyle) {
  return aStyle == TCADFang_Style::fsBlendedAndBold || aStyle == TCADFang_Style::fsBlendedAndBold_OnlyBlendTextures;
}

// OpenGL attaches the current normal and texture coordinate to a vertex when the vertex is issued,
// so Vertex3d has to come last.
void Emit(IGLFacade& gl, const TPoint3D& aNormal, float s, float t, const TPoint3D& P) {
  gl.Normal3f(static_cast<float>(aNormal.x), static_cast<float>(aNormal.y), static_cast<float>(aNormal.z));
  gl.TexCoord2f(s, t);
  gl.Vertex3d(P.x, P.y, P.z);
}

}  // namespace

// Sets up the state once, then repeats the inherited drawing for as long as UnApplyMaterial asks
// for another pass. ApplyMaterial is not called again between passes. The line width is set inside
// the pushed LINE_BIT group, so the pop restores the caller's width.
void TCAD_Entity::DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren,
                           const TParentDrawStates& aParentDrawStates) {
  IGLFacade& gl = *rci.GL;
  gl.PolygonMode(gl::FRONT_AND_BACK, GetPolygonMode());
  // Only members of a standard list load a picking name. Entities drawn from a block list leave
  // the current name alone, so a hit on them counts for the name loaded before.
  if (rci.drawState == TDrawState::dsPicking && FParentEntityList != nullptr &&
      FParentEntityList->ListType() == TEntityListType::eltStandard) {
    ICADDocument* document = Document();
    if (TPickNameTable* names = document != nullptr ? document->PickNames() : nullptr) gl.LoadName(names->NameFor(this));
  }
  ApplyMaterial(rci);
  gl.PushAttrib(gl::LINE_BIT);
  ApplyLineWidth(rci, aParentDrawStates);
  int passes = 0;
  do {
    // The 17th round stops before drawing, so a material that always asks for more cannot loop
    // forever. The attributes are popped first because the assertion leaves the method and would
    // skip the pop at the end.
    if (++passes > MaxMaterialPasses) {
      const TGLLibMaterial* material = GetCurrentMaterial();
      gl.PopAttrib();
      KORVANT_ASSERT(false, "the material \"" + (material != nullptr ? material->Name : std::string()) +
                                "\" asks for more than 16 render passes");
    }
    TGLQJXSceneObject::DoRender(rci, renderSelf, renderChildren, aParentDrawStates);
  } while (UnApplyMaterial(rci));
  gl.PopAttrib();
  // Switches off blending and alpha testing that a material may have turned on, so the next entity
  // does not inherit them.
  rci.GLStates.Disable(gl::BLEND);
  rci.GLStates.Disable(gl::ALPHA_TEST);
}

// Fill mode 0 draws outlines; other values, and an entity without a document, draw filled. The
// const_cast is needed because Globals() is called on a non-const document; the value is only
// read.
GLenum TCAD_Entity::GetPolygonMode() const {
  const ICADDocument* document = Document();
  return document != nullptr && const_cast<ICADDocument*>(document)->Globals().Fillmode == 0 ? gl::LINE : gl::FILL;
}

void TCAD_Entity::ApplyLineWidth(TRenderContextInfo& rci, const TParentDrawStates& aParentDrawStates) {
  const std::uint8_t width =
      FParentEntityList != nullptr ? FParentEntityList->GetEntityLineWidth(*this, aParentDrawStates) : FLineWidth;
  rci.GL->LineWidth(static_cast<GLfloat>(width));
}

// In a block list the material of the insert, when there is one, overrides the entity's own.
// Colour, blending and passes all go through this choice, so they agree on the same material.
TGLLibMaterial* TCAD_Entity::GetCurrentMaterial() const {
  if (FParentEntityList != nullptr && FParentEntityList->ListType() == TEntityListType::eltBlock &&
      FParentEntityList->BlockMaterialInfo().LibMaterial != nullptr)
    return FParentEntityList->BlockMaterialInfo().LibMaterial;
  return FMaterialInfo.LibMaterial;
}

bool TCAD_Entity::IsBlended() const {
  const TGLLibMaterial* material = GetCurrentMaterial();
  return material != nullptr && material->Blended() && material->FrontProperties.Diffuse().Alpha() < 1.0f;
}

// Both conditions are needed: intensity 0 or NoBlendColor alone turns the tint off.
bool TCAD_Entity::ListTintActive() const {
  return FParentEntityList != nullptr && FParentEntityList->BlendIntensity() > 0 &&
         FParentEntityList->BlendColor() != NoBlendColor;
}

// The colour that a selection or tint is mixed into: the material's emission in fill mode 1, else
// the palette colour of the entity's own index. It dereferences the document, so callers make sure
// there is one.
TColor TCAD_Entity::BlendBase(const TGLLibMaterial* aMaterial) const {
  ICADDocument& document = *Document();
  if (aMaterial != nullptr && document.Globals().Fillmode == 1)
    return aMaterial->FrontProperties.Emission().AsWinColor();
  return PaletteColor(document, FColIndex);
}

// Answers the colour-table index to draw with, or -2 for "no override", where the material or the
// entity's own colour applies. Lighting is only ever lowered to false, never raised. Once a
// document is found the parent list is dereferenced, so the two must come together. ApplyMaterial
// and UnApplyMaterial each call this and rely on equal answers.
int TCAD_Entity::ResolveColorIndex(bool& Lighting) const {
  ICADDocument* document = Document();
  if (document == nullptr) return -2;
  const bool inBlock = FParentEntityList->ListType() == TEntityListType::eltBlock;
  // The normal resolution: by layer, by block, else the entity's own colour. A missing layer
  // draws in colour 7.
  int normal = -2;
  // With layer colour 3, index 256 gives 3; index 0 in a block gives the insert's BlockColInx;
  // index 5 stays -2 and so keeps the entity's own colour.
  if (FColIndex == 256) {
    const TCAD_Layer* layer = document->GetLayer_ByID(FLayerID);
    normal = layer != nullptr ? layer->ColIndex : 7;
  } else if (FColIndex == 0 && inBlock) {
    normal = FParentEntityList->BlockColInx();
  }
  // Differs from normal in one case: index 0 outside a block has no insert to take a colour from
  // and becomes 7. Only the red-and-grey style uses it.
  const int normalOr7 = (FColIndex == 0 && !inBlock) ? 7 : normal;

  const TCADFangSettings& fang = document->Fang();
  const TGLLibMaterial* material = GetCurrentMaterial();
  // Mixes at the selection intensity for highlighting too, and puts the result in the colour table
  // so that callers can treat it like any other index.
  const auto blendWith = [&](int aColor) {
    const TColor mixed = TQJXCADColors::BlendColors(BlendBase(material), PaletteColor(*document, aColor),
                                                    fang.SelectionColorBlendIntensity);
    return document->ColorLibrary().AddOrGetColor(mixed, false);
  };
  const TSelectDrawStyle style = FParentEntityList->DrawStyle();
  const bool selected = style == TSelectDrawStyle::sdSelected;
  const bool highlighted = style == TSelectDrawStyle::sdHighlighted;
  const int styleColor = selected ? fang.SelectionColor : fang.HighlightColor;

  int result = -2;
  switch (fang.FangStyle) {
    // The draw style is not consulted here, so selection leaves the colour unchanged in this
    // style.
    case TCADFang_Style::fsFangBold:
      result = normal;
      break;
    case TCADFang_Style::fsRedAndGrey:
      if (style == TSelectDrawStyle::sdLayer) {
        // While something is selected, the entities drawn in the layer style step back to one
        // flat, unlit colour; otherwise they keep their normal colour and lighting.
        if (fang.HasSelectedConstructions) {
          result = fang.NotSelectionColor;
          Lighting = false;
        } else {
          result = normalOr7;
        }
      } else if (selected || highlighted) {
        result = styleColor;
        Lighting = false;
      }
      break;
    case TCADFang_Style::fsRed_and_Bold:
      result = style == TSelectDrawStyle::sdLayer ? normal : (selected || highlighted ? styleColor : -2);
      break;
    case TCADFang_Style::fsBlendedAndBold:
      result = style == TSelectDrawStyle::sdLayer ? normal : (selected || highlighted ? blendWith(styleColor) : -2);
      break;
    case TCADFang_Style::fsBlendedAndBold_OnlyBlendTextures:
      if (style == TSelectDrawStyle::sdLayer) {
        result = normal;
      } else if (selected || highlighted) {
        // Only a textured entity gets the mixed colour; an untextured one takes the plain
        // selection or highlight colour.
        const bool textured = material != nullptr && material->Texture.Enabled;
        result = textured ? blendWith(styleColor) : styleColor;
      }
      break;
    default:
      result = -2;
      break;
  }

  // The tint comes last, so it also covers selection and highlight colours. With -2 there is no
  // table entry to read and the mix starts from BlendBase. The inner scope gives the entry back
  // before AddOrGetColor may change the table.
  if (ListTintActive()) {
    TColor c1;
    if (result == -2) {
      c1 = BlendBase(material);
    } else {
      TColorUse use(document->ColorLibrary(), result);
      c1 = use.Color().FrontProperties().Emission().AsWinColor();
    }
    result = document->ColorLibrary().AddOrGetColor(
        TQJXCADColors::BlendColors(c1, FParentEntityList->BlendColor(), FParentEntityList->BlendIntensity()), false);
  }
  return result;
}

void TCAD_Entity::ApplyEntityColor(const TQJXCADColor* Color, bool Lighting, TRenderContextInfo& rci) {
  if (Color == nullptr) return;
  if (Lighting) {
    Color->FrontProperties().Apply(rci, TGLFace::fFront);
    Color->BackProperties().Apply(rci, TGLFace::fBack);
    return;
  }
  // Unlit: the colour shows through emission alone.
  const TGLQJXFaceProperties& front = Color->FrontProperties();
  const TGLQJXFaceProperties& back = Color->BackProperties();
  // Ambient, diffuse and specular are black, so lamps add nothing. The front keeps each alpha so
  // that transparency survives; the back is set to alpha 1.
  rci.GLStates.SetGLMaterialColors(TGLFace::fFront, front.Emission().Color(), {0, 0, 0, front.Ambient().Alpha()},
                                   {0, 0, 0, front.Diffuse().Alpha()}, {0, 0, 0, front.Specular().Alpha()},
                                   static_cast<float>(front.Shininess()));
  rci.GLStates.SetGLMaterialColors(TGLFace::fBack, back.Emission().Color(), {0, 0, 0, 1}, {0, 0, 0, 1},
                                   {0, 0, 0, 1}, static_cast<float>(back.Shininess()));
}

// Tells whether ApplyMaterial has applied the material, and so whether UnApply is due. Its
// conditions must stay in step with ApplyMaterial, or Apply and UnApply lose their pairing. With
// an override colour the material is kept only in fill mode 1, for a tint or a blended style.
bool TCAD_Entity::MaterialApplied(const TGLLibMaterial* aMaterial, int aIndex) const {
  if (aMaterial == nullptr) return false;
  if (aIndex == -2) return true;
  const ICADDocument* document = Document();
  if (document == nullptr || const_cast<ICADDocument*>(document)->Globals().Fillmode != 1) return false;
  return ListTintActive() || IsBlendedBold(const_cast<ICADDocument*>(document)->Fang().FangStyle);
}

void TCAD_Entity::ApplyMaterial(TRenderContextInfo& rci) {
  if (rci.ignoreMaterials) return;
  TGLLibMaterial* material = GetCurrentMaterial();
  bool lighting = !FEntityOptions.Contains(TEntityOption::eoNoLightning);
  const int index = ResolveColorIndex(lighting);
  if (index == -2) {
    if (material != nullptr)
      material->Apply(rci);
    else
      ApplyEntityColor(FEntityGLColor, lighting, rci);
    return;
  }
  ICADDocument& document = *Document();
  // Holds the entry until the method returns, because the alpha changes and ApplyEntityColor below
  // work on it directly.
  TColorUse use(document.ColorLibrary(), index);
  TQJXCADColor& entry = use.Color();
  if (material != nullptr && document.Globals().Fillmode == 1) {
    if (!rci.ignoreBlendingRequests) material->ApplyBlendingMode(rci);
    const TGLQJXFaceProperties& face = material->FrontProperties;
    // The override replaces the colour but not the transparency: a material with diffuse alpha 0.4
    // is drawn in the index's colour, still at 0.4.
    entry.FrontProperties().Ambient().SetAlpha(face.Ambient().Alpha());
    entry.FrontProperties().Diffuse().SetAlpha(face.Diffuse().Alpha());
    entry.FrontProperties().Emission().SetAlpha(face.Emission().Alpha());
    entry.FrontProperties().Specular().SetAlpha(face.Specular().Alpha());
    // The material still brings its texture; the entry's colours are applied after it and win.
    if (MaterialApplied(material, index)) material->Apply(rci);
  }
  ApplyEntityColor(&entry, lighting, rci);
}

// Works the index out again instead of remembering it, so draw style, tint and colour settings
// must not change between ApplyMaterial and this call. True means the material wants the entity
// drawn once more.
bool TCAD_Entity::UnApplyMaterial(TRenderContextInfo& rci) {
  if (rci.ignoreMaterials) return false;
  TGLLibMaterial* material = GetCurrentMaterial();
  bool lighting = !FEntityOptions.Contains(TEntityOption::eoNoLightning);
  const int index = ResolveColorIndex(lighting);
  return MaterialApplied(material, index) ? material->UnApply(rci) : false;
}

// Builds the pattern pieces on the first call and reuses them while FLTypeElist is set, so a
// change of geometry or line type shows only after that list has been dropped.
void TCAD_Entity::RenderLineType(TCAD_LType& LType, TRenderContextInfo& rci, TParentDrawStates aParentDrawStates) {
  if (FLTypeElist == nullptr) {
    auto list = std::make_unique<TCAD_EntityList>(Document(), TEntityListType::eltStandard);
    list->BeginWrite();
    try {
      LType.GetLTypePoints(*this, *list);
    } catch (...) {
      // Lowers the write counter before passing the exception on. FLTypeElist is assigned only
      // after success, so a failed build leaves it null and the next draw tries again.
      list->EndWrite();
      throw;
    }
    list->EndWrite();
    const bool lit = !FEntityOptions.Contains(TEntityOption::eoNoLightning);
    for (int i = 0; i < list->Count(); ++i) list->GetItem(i)->EnableLightning(lit);
    FLTypeElist = std::move(list);
  }
  // The states were passed by value, so marking the pieces as chosen does not reach the caller's
  // other entities.
  if (!aParentDrawStates.ParentChoosed) aParentDrawStates.ParentChoosed = Choosed();
  const TSelectDrawStyle style =
      FParentEntityList != nullptr ? FParentEntityList->DrawStyle() : TSelectDrawStyle::sdLayer;
  FLTypeElist->Render_Primitives(rci, style, aParentDrawStates);
}

// Draws the wall between edge AB and its copy shifted by FThickness in Z. For A (0,0,0), B (2,0,0)
// and thickness 3, d1 is (1,0,0), d2 is (0,0,1) and the normal is (0,-1,0).
void TCAD_Entity::RenderThicknessFaces(IGLFacade& gl, const TPoint3D& A, const TPoint3D& B, bool BothSides) {
  TPoint3D a = A;
  TPoint3D b = B;
  TPoint3D upperA = A.IncZ(FThickness);
  TPoint3D upperB = B.IncZ(FThickness);
  TPoint3D d1 = b - a;
  TPoint3D d2 = upperA - a;
  // A zero-length edge or zero thickness spans no wall and has no direction to normalize.
  if (IsZero(d1.VectorLength()) || IsZero(d2.VectorLength())) return;
  d1 = d1.Normalize();
  d2 = d2.Normalize();
  // An edge running the same way as the thickness gives a zero cross product, hence no normal.
  if (d1.x == d2.x && d1.y == d2.y && d1.z == d2.z) return;
  TPoint3D normal = d1.Cross(d2).Normalize();
  // With negative thickness the shifted points are the lower ones. Swapping them and turning the
  // normal gives the same facing as a positive wall: in the example above, thickness -3 first
  // yields (0,1,0), then again (0,-1,0).
  if (FThickness < 0.0) {
    std::swap(a, upperA);
    std::swap(b, upperB);
    normal = -normal;
  }
  const auto strip = [&gl](const TPoint3D& n, const TPoint3D& p1, const TPoint3D& p2, const TPoint3D& p3,
                           const TPoint3D& p4) {
    gl.Begin(gl::TRIANGLE_STRIP);
    gl.Normal3f(static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z));
    for (const TPoint3D* p : {&p1, &p2, &p3, &p4}) gl.Vertex3d(p->x, p->y, p->z);
    gl.End();
  };
  // A textured wall takes its texture coordinates from planes along the wall's own axes.
  const bool textured = !FPrivateBrush.empty() && GetPolygonMode() == gl::FILL;
  if (textured) {
    const TPoint3D sAxis = UnitX3D.FromOcsToWcs(normal);
    const TPoint3D tAxis = UnitY3D.FromOcsToWcs(normal);
    const GLfloat sPlane[4] = {static_cast<GLfloat>(sAxis.x), static_cast<GLfloat>(sAxis.y),
                               static_cast<GLfloat>(sAxis.z), 0.0f};
    const GLfloat tPlane[4] = {static_cast<GLfloat>(tAxis.x), static_cast<GLfloat>(tAxis.y),
                               static_cast<GLfloat>(tAxis.z), 0.0f};
    // OpenGL transforms an eye plane by the inverse of the modelview matrix current at this call,
    // so the planes must be set under the matrix the wall is drawn with.
    gl.TexGeni(gl::S, gl::TEXTURE_GEN_MODE, static_cast<GLint>(gl::EYE_LINEAR));
    gl.TexGeni(gl::T, gl::TEXTURE_GEN_MODE, static_cast<GLint>(gl::EYE_LINEAR));
    gl.TexGenfv(gl::S, gl::EYE_PLANE, sPlane);
    gl.TexGenfv(gl::T, gl::EYE_PLANE, tPlane);
    gl.Enable(gl::TEXTURE_GEN_S);
    gl.Enable(gl::TEXTURE_GEN_T);
  }
  strip(normal, a, b, upperA, upperB);
  // The second strip swaps the ends of the edge as well as the normal, so its winding agrees with
  // the reversed normal.
  if (BothSides) strip(-normal, b, a, upperB, upperA);
  if (textured) {
    // Left enabled, generation would override the texture coordinates that later geometry supplies
    // itself.
    gl.Disable(gl::TEXTURE_GEN_S);
    gl.Disable(gl::TEXTURE_GEN_T);
  }
}

// Draws the wall as one triangle strip with FStacks layers, two triangles each. Thickness 6 with 3
// stacks gives step 2 and the levels 2, 4 and 6: 8 vertices, 6 triangles. FStacks must not be 0,
// as it divides the thickness.
void TCAD_Entity::RenderSegmentWall(IGLFacade& gl, TPoint3D A, TPoint3D B, bool Flip, double, double) const {
  const double step = FThickness / FStacks;
  if (Flip) std::swap(A, B);
  // The edge direction turned by a right angle in the XY plane: A (0,0), B (2,0) gives (0,-1,0),
  // and Flip gives the opposite. Negative thickness builds the strip downwards, which reverses its
  // winding, so the normal turns too.
  TPoint3D normal = TPoint3D(B.y - A.y, A.x - B.x, 0.0).Normalize();
  if (FThickness < 0.0) normal = -normal;
  const TPoint3D dir = (B - A).Normalize();
  // The texture runs with the distance along the edge and with Z, both in drawing units, so its
  // scale does not depend on the wall's length or stack count.
  const auto s = [&dir](const TPoint3D& p) { return static_cast<float>(p.Dot(dir)); };
  TPoint3D a = A;
  TPoint3D b = B;
  gl.Begin(gl::TRIANGLE_STRIP);
  Emit(gl, normal, s(a), static_cast<float>(a.z), a);
  // Each round closes the lower level with b and opens the next with a, which keeps the a, b
  // alternation of the strip; the Emit after the loop supplies the last b.
  for (int k = 1; k <= FStacks; ++k) {
    Emit(gl, normal, s(b), static_cast<float>(b.z), b);
    // Levels are absolute heights counted from Z 0, not from A.z, so the wall is FThickness tall
    // only for an edge lying at Z 0.
    const double level = k * step;
    a = A.SetZ(level);
    b = B.SetZ(level);
    Emit(gl, normal, s(a), static_cast<float>(level), a);
  }
  Emit(gl, normal, s(b), static_cast<float>(b.z), b);
  gl.End();
}

}  // namespace korvant
