/*
 * Checks that data_file_path joins the current directory (here the test's temporary one) with a
 * file name, and refuses a buffer that is too small.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "shell/data_path.h"
#include "support/temp_dir.h"

namespace {

TEST(DataFilePath, JoinsTheCurrentDirectoryAndTheName) {
    TempDir dir;
    char path[DATA_PATH_CAPACITY];
    ASSERT_TRUE(data_file_path("level1.dat", path, sizeof path));
    EXPECT_EQ(std::string(path), dir.path() + PATH_SEPARATOR + "level1.dat");
}

TEST(DataFilePath, APathThatDoesNotFitIsRefusedNotCut) {
    TempDir dir;
    // exact counts the directory, one separator, the name and the closing NUL.
    const size_t exact = dir.path().size() + 1 + std::string("font_1.dat").size() + 1;
    char path[DATA_PATH_CAPACITY];
    EXPECT_TRUE(data_file_path("font_1.dat", path, exact));
    EXPECT_FALSE(data_file_path("font_1.dat", path, exact - 1));
    // A path that does not fit leaves an empty string rather than a cut-off one.
    EXPECT_EQ(path[0], '\0');
    EXPECT_FALSE(data_file_path("font_1.dat", path, 3));
    EXPECT_EQ(path[0], '\0');
}

}  // namespace
