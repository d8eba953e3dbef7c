#pragma once
// The GL facade on a Qt OpenGL context: the view draws through the functions of the context it
// draws into, resolved by that context, so off-screen pictures (with functions of their own) can
// be made in the same program at the same time.

#include <memory>

#include "cad/GLFacade.h"
#include "cad/offscreen/ContextGL.h"

class QOpenGLContext;

namespace korvant {

// Looks GL functions up in aContext; the context must outlive the resolver.
TGLProcResolver QtContextResolver(QOpenGLContext& aContext);
// The facade on aContext, which must be created, and current whenever the facade draws. Throws
// std::runtime_error naming a function the context does not have.
std::unique_ptr<IGLFacade> MakeQtContextGL(QOpenGLContext& aContext);

}  // namespace korvant
