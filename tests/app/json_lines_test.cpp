/*
 * Runs the program with --json over several files and folders, which gives one JSON record per
 * line, and compares each record with a run of its model alone. Records parses the output line by
 * line. Timeless drops the timing fields so that runs can be compared. The tests check that the
 * records follow the CollectModels order whatever --jobs is set to, that a failed load becomes a
 * record while the run goes on with exit code 1, that one file keeps the multi-line document, the
 * warning for an empty folder, and the progress line on a terminal.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands/model_collection.h"
#include "run_program.h"
#include "tests/temp_folder_test.h"

namespace tarvelle {
namespace {

namespace fs = std::filesystem;
using testing::ProgramRun;
using testing::RunTarvelle;
using JsonLines = testing::TempFolderTest;

const std::string Samples = TARVELLE_SAMPLES_DIR;
const std::string DataDir = TARVELLE_TEST_DATA_DIR;

// Any line that is not JSON makes parse throw, which fails the test.
std::vector<nlohmann::json> Records(const std::string& out)
{
    std::vector<nlohmann::json> records;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        records.push_back(nlohmann::json::parse(line));
    return records;
}

// A document without what changes from one run to the next: the times.
nlohmann::json Timeless(nlohmann::json document)
{
    document.erase("seconds");
    // at throws when the document has no "load" key, so every document passed in must have one.
    document.at("load").erase("stageSeconds");
    return document;
}

// Every record holds what --json of its model alone says, in the order of the
// walk, whatever the jobs.
TEST_F(JsonLines, RecordsOverFoldersMatchOneRunPerModel)
{
    // The program's walk must match CollectModels model by model, and more than 20 models gives
    // the jobs real overlap.
    const ModelCollection collection = CollectModels({DataDir, Samples});
    ASSERT_GT(collection.models.size(), 20u);
    const ProgramRun many = RunTarvelle({"--json", DataDir, Samples, "--jobs", "3"});
    // Some of the test data fail to load, on purpose.
    EXPECT_EQ(many.exitCode, 1);
    const std::vector<nlohmann::json> records = Records(many.out);
    ASSERT_EQ(records.size(), collection.models.size());
    int failed = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const CollectedModel& model = collection.models[i];
        SCOPED_TRACE(model.path);
        EXPECT_EQ(records[i].at("file"), model.path);
        EXPECT_EQ(records[i].at("bytes"), fs::file_size(model.path));
        EXPECT_GE(records[i].at("seconds").get<double>(), 0.0);
        const ProgramRun one = RunTarvelle({"--json", model.path});
        nlohmann::json alone = Timeless(nlohmann::json::parse(one.out));
        // A single-file document has no "bytes" key, so the file size is added before comparing.
        alone["bytes"] = fs::file_size(model.path);
        EXPECT_EQ(Timeless(records[i]), alone);
        if (one.exitCode != 0) {
            ++failed;
            // Every model that fails alone is named on the batch run's stderr too.
            EXPECT_NE(many.err.find(model.path), std::string::npos);
        }
    }
    EXPECT_GT(failed, 0);

    // One job after another says the same.
    const ProgramRun single = RunTarvelle({"--json", DataDir, Samples, "--jobs", "1"});
    const std::vector<nlohmann::json> again = Records(single.out);
    ASSERT_EQ(again.size(), records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(Timeless(again[i]), Timeless(records[i]));
    // Identical stderr means messages come out in walk order whatever the jobs.
    EXPECT_EQ(single.err, many.err);
}

// Each model names its surfaces from 1, whatever was loaded before it or
// beside it.
TEST_F(JsonLines, GeneratedNamesDoNotDependOnOtherModels)
{
    const std::string folder = DataDir + "/generated_names_per_model";
    for (const char* jobs : {"1", "2"}) {
        SCOPED_TRACE(jobs);
        // The folder is given twice, so its two models are loaded twice. Each copy still names its
        // first surface "surf1".
        const std::vector<nlohmann::json> records = Records(RunTarvelle({"--jobs", jobs, "--json", folder, folder}).out);
        ASSERT_EQ(records.size(), 4u);
        for (const nlohmann::json& record : records) {
            const nlohmann::json& tree = record.at("tree");
            const nlohmann::json& surface =
                tree.at("surfaces").empty() ? tree.at("groups").at(0).at("surfaces").at(0) : tree.at("surfaces").at(0);
            EXPECT_EQ(surface.at("name"), "surf1") << record.at("file");
        }
    }
}

TEST_F(JsonLines, FailuresAreRecordsAndTheRunGoesOn)
{
    fs::create_directories(folder_ / "set");
    Write("set/a_good.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    Write("set/b_broken.obj", "v 0 0 0\nf 1 2 9\n");
    Write("set/c_good.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    const ProgramRun run = RunTarvelle({"--json", PathOf("set"), PathOf("missing.obj")});
    EXPECT_EQ(run.exitCode, 1);
    const std::vector<nlohmann::json> records = Records(run.out);
    ASSERT_EQ(records.size(), 4u);
    // Status 1 marks a loaded model. The broken one is below 1, and the missing path gives 0 with
    // 0 bytes.
    EXPECT_EQ(records[0].at("load").at("status"), 1);
    EXPECT_EQ(records[2].at("load").at("status"), 1);
    EXPECT_FALSE(records[2].at("tree").is_null());
    const nlohmann::json& broken = records[1];
    EXPECT_EQ(broken.at("file"), PathOf("set") + "/b_broken.obj");
    EXPECT_LT(broken.at("load").at("status").get<int>(), 1);
    EXPECT_EQ(broken.at("load").at("line"), 2);
    EXPECT_NE(broken.at("load").at("reason"), "");
    EXPECT_TRUE(broken.at("tree").is_null());
    EXPECT_EQ(records[3].at("load").at("status"), 0);
    EXPECT_EQ(records[3].at("bytes"), 0);
    EXPECT_NE(run.err.find(PathOf("set") + "/b_broken.obj:2: "), std::string::npos);
    EXPECT_NE(run.err.find(PathOf("missing.obj") + ": "), std::string::npos);

    // All loaded: status 0.
    fs::remove(folder_ / "set" / "b_broken.obj");
    const ProgramRun good = RunTarvelle({"--json", PathOf("set")});
    EXPECT_EQ(good.exitCode, 0);
    EXPECT_EQ(Records(good.out).size(), 2u);
    EXPECT_EQ(good.err, "");
}

TEST_F(JsonLines, OneFileKeepsTheDocumentAFolderAlwaysGivesRecords)
{
    fs::create_directories(folder_ / "one");
    fs::create_directories(folder_ / "empty");
    const std::string model = Write("one/m.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    const ProgramRun file = RunTarvelle({"--json", model});
    EXPECT_EQ(file.exitCode, 0);
    // One file named alone gives the multi-line document without "bytes".
    EXPECT_EQ(file.out.substr(0, 2), "{\n");
    EXPECT_FALSE(nlohmann::json::parse(file.out).contains("bytes"));

    const ProgramRun folder = RunTarvelle({"--json", PathOf("one")});
    EXPECT_EQ(folder.exitCode, 0);
    // A folder always gives records, one per line, even when it holds a single model.
    EXPECT_EQ(folder.out.find('\n'), folder.out.size() - 1);
    EXPECT_EQ(Records(folder.out).at(0).at("file"), model);

    const ProgramRun empty = RunTarvelle({"--json", PathOf("empty")});
    EXPECT_EQ(empty.exitCode, 0);
    EXPECT_EQ(empty.out, "");
    // An empty folder gives no output and exit code 0, only this warning.
    EXPECT_EQ(empty.err, "tarvelle: warning: no .obj file in " + PathOf("empty") + "\n");
}

TEST_F(JsonLines, ProgressIsShownOnATerminalAndCleared)
{
    const ProgramRun run = testing::RunTarvelleOnTerminal({"--json", Samples + "/unit_cube.obj", Samples});
    EXPECT_EQ(run.exitCode, 0);
    // The count covers the file named directly together with the sample folder's models.
    const std::size_t told = run.out.find("tarvelle: 6/6 models, 0 failed, ");
    ASSERT_NE(told, std::string::npos) << run.out;
    // "\x1b[K" is the ANSI erase-to-end-of-line sequence and "\r" returns to the start of the
    // line, so the last progress line is wiped.
    EXPECT_NE(run.out.find(" models/s\x1b[K\r\x1b[K", told), std::string::npos);
}

}  // namespace
}  // namespace tarvelle
