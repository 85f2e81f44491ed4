/*
 * Checks the headless default of ViewSurfaces. It cannot display, its surfaces are zeroed memory
 * of Width * Height * 4 bytes, and transfers and bitmap loads leave that memory alone. Sizes that
 * are empty, negative or too large are refused. A provider installed with SetViewSurfaces receives
 * the calls until nullptr restores the default.
 */
#include "platform/view_surface.h"

#include <gtest/gtest.h>

#include <climits>

namespace sarn {
namespace {

TEST(ViewSurfaces, HeadlessSurfacesArePlainZeroedMemory) {
  IViewSurfaceProvider& provider = ViewSurfaces();
  EXPECT_FALSE(provider.CanDisplay());
  std::unique_ptr<IViewSurface> surface = provider.CreateSurface(3, 2);
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->Width(), 3);
  EXPECT_EQ(surface->Height(), 2);
  uint8_t* bits = surface->Bits();
  ASSERT_NE(bits, nullptr);
  for (int i = 0; i < 3 * 2 * 4; ++i) ASSERT_EQ(bits[i], 0) << i;
  // Transfers have nowhere to go; they leave the buffer alone.
  bits[5] = 7;
  surface->CopyToWindow(nullptr, 0, 0, 0, 0, 3, 2);
  surface->CopyToDevice(nullptr, 0, 0, 0, 0, 3, 2);
  surface->CopyFromDevice(nullptr, 0, 0, 3, 2);
  EXPECT_FALSE(surface->LoadBitmap(nullptr, 101));
  EXPECT_EQ(bits[5], 7);
}

TEST(ViewSurfaces, HeadlessRefusesSizesItCannotHold) {
  struct Case {
    int w, h;
  };
  // 23171 squared times 4 is 2,147,580,964 bytes, just past INT_MAX; 23170 squared times 4 would
  // still fit.
  const Case cases[] = {{0, 1}, {1, 0}, {-3, 4}, {1000000, 1000000}, {INT_MAX, INT_MAX}, {23171, 23171}};
  for (const Case& c : cases) {
    EXPECT_EQ(ViewSurfaces().CreateSurface(c.w, c.h), nullptr) << c.w << " x " << c.h;
  }
}

class CCountingProvider final : public IViewSurfaceProvider {
 public:
  std::unique_ptr<IViewSurface> CreateSurface(int, int) override {
    ++created;
    // This provider never returns a surface, so the null result below shows it was the one called,
    // not the default.
    return nullptr;
  }
  bool CanDisplay() const override { return true; }
  int created = 0;
};

TEST(ViewSurfaces, InstalledProviderIsUsedUntilReset) {
  CCountingProvider counting;
  SetViewSurfaces(&counting);
  EXPECT_TRUE(ViewSurfaces().CanDisplay());
  EXPECT_EQ(ViewSurfaces().CreateSurface(2, 2), nullptr);
  EXPECT_EQ(counting.created, 1);
  SetViewSurfaces(nullptr);
  EXPECT_FALSE(ViewSurfaces().CanDisplay());
  // The restored default creates real surfaces again.
  EXPECT_NE(ViewSurfaces().CreateSurface(2, 2), nullptr);
}

}  // namespace
}  // namespace sarn
