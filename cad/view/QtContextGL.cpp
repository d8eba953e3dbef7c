/*
 * Builds a GL facade whose functions are looked up in one given Qt context.
 */
#include "cad/view/QtContextGL.h"

#include <QOpenGLContext>
#include <stdexcept>

namespace korvant {

TGLProcResolver QtContextResolver(QOpenGLContext& aContext) {
  // The lambda keeps a plain pointer and does not extend the context's life.
  QOpenGLContext* context = &aContext;
  return [context](const char* aName) -> void* {
    return reinterpret_cast<void*>(context->getProcAddress(aName));
  };
}

std::unique_ptr<IGLFacade> MakeQtContextGL(QOpenGLContext& aContext) {
  if (!aContext.isValid()) throw std::runtime_error("The Qt OpenGL context has not been created.");
  return std::make_unique<ContextGL>(QtContextResolver(aContext));
}

}  // namespace korvant
