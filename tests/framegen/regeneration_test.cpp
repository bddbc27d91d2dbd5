// Rendering a frame again gives the committed file byte for byte.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "jpeg_file.h"

namespace framegen::testing {
namespace {

TEST(Regeneration, ReproducesCommittedFramesExactly) {
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / ("framegen_regen_" + std::to_string(::getpid()));
    std::filesystem::create_directories(out);
    // Two threads, unlike the full run, so that any dependence on thread order shows too.
    const std::string command = std::string(FRAMEGEN_EXE) + " --out " + out.string() +
                                " --frame 0 --frame 13 --threads 2 > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (int frame : {0, 13}) {
        char name[32];
        std::snprintf(name, sizeof name, "frame%02d.jpg", frame);
        EXPECT_EQ(readBytes((out / name).string()), readBytes(assetPath(frame))) << name;
    }
    std::filesystem::remove_all(out);
}

}  // namespace
}  // namespace framegen::testing
