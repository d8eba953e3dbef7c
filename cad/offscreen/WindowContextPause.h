#pragma once
// A window's GL context (GLX or EGL) current on this thread, released for the time of an
// off-screen picture and bound again afterwards.
//
// Mesa's off-screen library and its window libraries share one record of the thread's current
// context. Making the off-screen context current overwrites that record, yet GLX and EGL still
// believe their own context is bound and skip the next bind of the same context: the window's
// next frame then draws into nothing. Releasing the window's context first and binding it again
// at the end keeps both records true.

namespace korvant {

class TWindowContextPause {
 public:
  TWindowContextPause();
  ~TWindowContextPause();
  TWindowContextPause(const TWindowContextPause&) = delete;
  TWindowContextPause& operator=(const TWindowContextPause&) = delete;

 private:
  struct TGLX {
    void* Display = nullptr;
    unsigned long Draw = 0;
    unsigned long Read = 0;
    void* Context = nullptr;
  } FGLX;
  struct TEGL {
    void* Display = nullptr;
    void* Draw = nullptr;
    void* Read = nullptr;
    void* Context = nullptr;
  } FEGL;
};

}  // namespace korvant
