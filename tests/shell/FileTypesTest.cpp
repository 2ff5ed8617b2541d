/*
 * Checks the three file types that FileTypes1 declares. Each accessor must return one shared
 * object with exactly the listed field values. The registry's join must name both image types
 * without adding a type, and a second registration under an existing name must leave the first
 * type in place.
 */
#include "ShellTestSupport.h"

#include "shell/FileTypes1.h"
#include "support/TestNames.h"

namespace {

using platform::gui::FileType;
namespace FileTypes1 = shell::FileTypes1;

struct TypeCase {
  // Pointer to a FileTypes1 accessor, so one parameterised test can cover every type.
  std::shared_ptr<FileType> (*accessor)();
  const char* name;
  const char* extensions;
  const char* macType;
};

class FileTypesTest : public shell_testing::StartedApp, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(FileTypesTest, EachTypeHasExactlyItsValues) {
  const TypeCase& c = GetParam();
  const std::shared_ptr<FileType> type = c.accessor();
  ASSERT_NE(type, nullptr);
  // Comparing two shared_ptrs checks identity: both calls must return the same object.
  EXPECT_EQ(type, c.accessor()) << "every call gives the same object";
  EXPECT_EQ(type->name(), c.name);
  EXPECT_EQ(type->extensions(), c.extensions);
  EXPECT_EQ(type->macType(), c.macType);
  EXPECT_EQ(type->macCreator(), "????");
  EXPECT_EQ(type->mimeType(), "");
  EXPECT_TRUE(type->imported());
  EXPECT_EQ(type->conformsTo(), "");
}

INSTANTIATE_TEST_SUITE_P(Types, FileTypesTest,
                         ::testing::Values(TypeCase{&FileTypes1::ImageTiff, "image/tiff", ".jfx;.tif;.tiff", "TIFF"},
                                           TypeCase{&FileTypes1::ImageDng, "image/dng", ".dng", "DNG"},
                                           TypeCase{&FileTypes1::ApplicationText, "application/text", "", "TEXT"}),
                         [](const auto& info) { return testing_support::caseName(info.param.name); });

class FileTypeJoinTest : public shell_testing::StartedApp {};

TEST_F(FileTypeJoinTest, JoiningTheImageTypesNamesBothAndRegistersNothingNew) {
  EXPECT_EQ(runtime.fileTypes().join(FileTypes1::ImageTiff(), FileTypes1::ImageDng()), "image/tiff;image/dng");
  // Three is the number of types FileTypes1 declares; the count shows that join added no type.
  EXPECT_EQ(runtime.fileTypes().size(), 3u);
}

TEST_F(FileTypeJoinTest, ASecondRegistrationUnderTheSameNameChangesNothing) {
  auto impostor = std::make_shared<FileType>();
  impostor->setName("image/tiff");
  impostor->setExtensions(".txt");
  // Registering under a taken name returns that name, and find still returns the original type,
  // not the one with ".txt".
  EXPECT_EQ(runtime.fileTypes().registerType(impostor), "image/tiff");
  EXPECT_EQ(runtime.fileTypes().find("image/tiff"), FileTypes1::ImageTiff());
}

} // namespace
