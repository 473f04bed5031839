/*
 * Gives each writer test a new temporary folder, created in SetUp and removed with its contents in
 * TearDown. PathOf names files inside that folder, and ReadFile returns a file's raw bytes for
 * exact comparison.
 */
#pragma once
// Shared by the writer tests: a fresh folder per test and whole-file reads.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tarvelle::testing {

class WriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the XXXXXX in place, which is why it gets the string's writable buffer.
        std::string pattern = (std::filesystem::temp_directory_path() / "tarvelle-writer-XXXXXX").string();
        // A failed assertion here stops the test before it uses an empty folder_.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

    static std::string ReadFile(const std::string& path)
    {
        // Binary mode keeps the bytes unchanged, so line endings compare exactly.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path folder_;
};

inline constexpr const char* ObjHeader = "# OBJ Waveform File\n# Exported by Trellim, the Tarvelle model library\n\n";
inline constexpr const char* MtlHeader = "# OBJ Model File\n# Exported by Trellim, the Tarvelle model library\n\n";

}  // namespace tarvelle::testing
