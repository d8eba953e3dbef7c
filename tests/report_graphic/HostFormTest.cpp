// The host form frees its document under the one process-wide lock, which another thread cannot
// take meanwhile, and which is released also when freeing fails.
#include <future>
#include <stdexcept>

#include "tests/report_graphic/GraphicTestSupport.h"

namespace korvant::graphictest {

TEST(HostFormLock, HeldWhileFreeingAndReleasedAfterAFailure) {
  TFakeViewHost host;
  TCADMainForm form(host);
  form.ChangeToDraftwerk(false, 0);
  ASSERT_NE(form.Document(), nullptr);

  // While the document is freed another thread cannot take the lock.
  bool otherGotLock = true;
  TCAD_Document* doc = form.Document();
  form.AdoptDocument(TCADMainForm::TDocumentPtr(doc, [&otherGotLock](TCAD_Document* d) {
    otherGotLock = std::async(std::launch::async, [] {
                     const bool got = HostFormLock().try_lock();
                     if (got) HostFormLock().unlock();
                     return got;
                   }).get();
    delete d;
  }));
  form.FormDestroy();
  EXPECT_FALSE(otherGotLock);
  EXPECT_EQ(form.Document(), nullptr);

  // A freeing that throws: the reference is gone and the lock free again.
  form.AdoptDocument(TCADMainForm::TDocumentPtr(new TCAD_Document(), [](TCAD_Document* d) {
    delete d;
    throw std::runtime_error("freeing failed");
  }));
  EXPECT_THROW(form.FormDestroy(), std::runtime_error);
  EXPECT_EQ(form.Document(), nullptr);
  const bool free = std::async(std::launch::async, [] {
                      const bool got = HostFormLock().try_lock();
                      if (got) HostFormLock().unlock();
                      return got;
                    }).get();
  EXPECT_TRUE(free);

  // A nil document: the lock is taken and released, nothing freed.
  EXPECT_NO_THROW(form.FormDestroy());
}

// The drawing form shows the zoom buttons a drawing needs, by their glyphs, and the scroll bars.
TEST(HostForm, TheDrawingFormShowsZoomAllWindowInAndOut) {
  TFakeViewHost host;
  TCADMainForm form(host);
  form.ChangeToDrawing();
  ASSERT_NE(form.Document(), nullptr);
  const TCAD_View& view = *form.Document()->CurrentView();
  std::vector<std::string> shown;
  for (const TCADViewButton& button : view.Buttons())
    if (button.Visible) shown.push_back(button.Glyph);
  EXPECT_EQ(shown, (std::vector<std::string>{"ZoomAlles", "ZoomFenster", "ZoomGroesser", "ZoomKleiner"}));
  EXPECT_TRUE(view.ScrollsVisible());
}

}  // namespace korvant::graphictest
