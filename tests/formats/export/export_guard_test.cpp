/*
 * Checks FindExportConflict on real files in a temporary folder. An output that is one of the
 * model's inputs is refused unless overwriting inputs is allowed, and two outputs that are the
 * same file are refused either way. Paths are matched as files, so relative steps, symbolic links
 * and hard links all count as the same file.
 */
#include "formats/export/export_guard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/formats/export/writer_test_support.h"

namespace tarvelle {
namespace {

using testing::WriterTest;

class ExportGuardTest : public WriterTest {
protected:
    void SetUp() override
    {
        WriterTest::SetUp();
        std::filesystem::create_directory(folder_ / "sub");
        // Each file holds its own name, so it exists on disk for the links and equivalence checks.
        for (const char* name : {"model.obj", "model.mtl", "sub/wood.bmp"})
            std::ofstream(PathOf(name)) << name;
        inputs_ = {PathOf("model.obj"), PathOf("model.mtl"), PathOf("sub/wood.bmp")};
    }
    std::vector<std::string> inputs_;
};

// Inputs are recognised however the output names them.
TEST_F(ExportGuardTest, OutputThatIsAnInputIsRefusedUnlessAllowed)
{
    std::filesystem::create_symlink(PathOf("model.obj"), PathOf("alias.obj"));
    std::filesystem::create_hard_link(PathOf("sub/wood.bmp"), PathOf("hard.bmp"));
    struct Case {
        std::string output;
        std::string input;
    };
    for (const Case& c : {Case{PathOf("model.obj"), PathOf("model.obj")},
                          Case{PathOf("sub/../model.obj"), PathOf("model.obj")},
                          Case{PathOf("alias.obj"), PathOf("model.obj")},
                          Case{PathOf("model.mtl"), PathOf("model.mtl")},
                          Case{PathOf("hard.bmp"), PathOf("sub/wood.bmp")}}) {
        // The conflicting output is put second, after a harmless one; the result names the output
        // as given and the input as listed in inputs_.
        const ExportConflict refused = FindExportConflict({PathOf("out.obj"), c.output}, inputs_, false);
        EXPECT_EQ(refused.kind, ExportConflictKind::OverwritesInput) << c.output;
        EXPECT_EQ(refused.output, c.output);
        EXPECT_EQ(refused.other, c.input);
        // With overwriting allowed, the same output alone passes.
        EXPECT_EQ(FindExportConflict({c.output}, inputs_, true).kind, ExportConflictKind::None) << c.output;
    }
    EXPECT_EQ(FindExportConflict({PathOf("out.obj"), PathOf("out.mtl")}, inputs_, false).kind,
              ExportConflictKind::None);
}

// Two outputs that are one file would leave only the one written last;
// allowing inputs to be overwritten does not allow that.
TEST_F(ExportGuardTest, OutputsThatAreOneFileAreRefusedAlways)
{
    std::ofstream(PathOf("old.obj")) << "old";
    std::filesystem::create_symlink(PathOf("old.obj"), PathOf("old.mtl"));
    // new.obj is never created, so the first pair also shows a path that does not exist yet being
    // matched through its relative step.
    for (const auto& [first, second] :
         {std::pair{PathOf("new.obj"), PathOf("sub/../new.obj")}, std::pair{PathOf("old.obj"), PathOf("old.mtl")}}) {
        for (const bool allow : {false, true}) {
            const ExportConflict conflict = FindExportConflict({first, second}, {}, allow);
            EXPECT_EQ(conflict.kind, ExportConflictKind::OutputsCoincide) << first << " " << second;
            // The later output is the one reported, and the earlier one is given as other.
            EXPECT_EQ(conflict.output, second);
            EXPECT_EQ(conflict.other, first);
        }
    }
}

}  // namespace
}  // namespace tarvelle
