// Removes the image file tests' temporary folder once every test has run.

#include <gtest/gtest.h>

#include <system_error>

#include "tests/engine/imageio/image_file_fixture.h"

namespace {

class CImageFileCleanup : public testing::Environment {
 public:
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(sarn::test::TempFile("x").parent_path(), ec);
  }
};

testing::Environment* const kCleanup = testing::AddGlobalTestEnvironment(new CImageFileCleanup);

}  // namespace
