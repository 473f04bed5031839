// tarvelle: the viewer's window (no arguments, or one FILE to open), or,
// without any window, loads a Wavefront OBJ model as the viewer does and
// prints its object tree with the measurements, or exports it.

#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli_options.h"
#include "app/commands/export_model.h"
#include "app/commands/json_lines.h"
#include "app/commands/model_collection.h"
#include "app/commands/scale_search.h"
#include "app/output/interruption.h"
#include "app/report/json_report.h"
#include "app/report/model_report.h"
#include "app/report/model_summary.h"
#include "app/progress/progress_line.h"
#include "app/report/refusal_warning.h"
#include "app/report/terminal_text.h"
#include "app/window_launch.h"
#include "core/memory/free_memory.h"
#include "formats/files/disk_file_source.h"
#include "formats/files/replay_file_source.h"
#include "formats/model_load.h"
#include "model/model.h"

namespace {

using namespace tarvelle;

bool WriteOut(std::string_view text)
{
    const WholeWrite whole;
    if (!text.empty())
        std::fwrite(text.data(), 1, text.size(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "tarvelle: cannot write the report\n");
        return false;
    }
    return true;
}

// Tells how the load went and carries out the command; answers the exit code.
int Report(const CliOptions& options, const std::string& path, ProgressLine& progress, LoadRequest& request,
           const ScaledLoad& load)
{
    const LoadReport& report = load.result.report;
    if (report.Succeeded())
        progress.Finish();
    progress.Clear();
    if (options.command == CliCommand::Json && !report.Succeeded())
        WriteOut(JsonReport(options.input, load.scale, report, nullptr));
    if (!report.Succeeded()) {
        std::fprintf(stderr, "tarvelle: %s\n", EscapeControls(report.FailureText(options.input)).c_str());
        return 1;
    }
    if (options.autoScale)
        std::fprintf(stderr, "tarvelle: --scale auto chose %.0f\n", load.scale);
    const ModelSummary summary = SummarizeModel(*load.result.model, load.result.tree, report);
    if (NoFacesRead(report, summary))
        std::fprintf(stderr, "tarvelle: warning: %s\n", NoFacesText(path, summary.points).c_str());
    if (report.refusedTriangles > 0) {
        request.read.scale = load.scale;
        const long long forSize = options.autoScale ? 0 : RefusedForSize(request, report.refusedTriangles);
        std::fprintf(stderr, "tarvelle: warning: %s\n",
                     RefusedTrianglesText(path, report.refusedTriangles, forSize).c_str());
    }

    if (options.command == CliCommand::Info) {
        const WholeWrite whole;
        WriteModelReport(
            load.result.tree, [](std::string_view block) { std::fwrite(block.data(), 1, block.size(), stdout); },
            options.inspect ? &load.result.inspection : nullptr);
        return WriteOut({}) ? 0 : 1;
    }
    if (options.command == CliCommand::Json)
        return WriteOut(JsonReport(options.input, load.scale, report, &load.result.tree,
                                   options.inspect ? &load.result.inspection : nullptr))
                   ? 0
                   : 1;
    const WholeWrite whole;
    return ExportModel(options, *load.result.model, report.filesRead, stderr);
}

[[noreturn]] void Run(const CliOptions& options)
{
    // A path or name from a file must not steer the terminal.
    const std::string path = EscapeControls(options.input);
    ProgressLine progress(stderr, isatty(STDERR_FILENO) == 1, "tarvelle: loading " + path + ": ");
    LoadRequest request;
    request.path = options.input;
    request.read.scale = options.scale;
    // A model given as a pipe is loaded again (--scale auto, the check of
    // refused triangles) from what the first load read.
    const DiskFileSource disk;
    const ReplayFileSource files(disk);
    request.read.files = &files;
    // No command here draws the model.
    request.read.recordFaceEdges = false;
    request.inspect = options.inspect;
    request.inspectPlaces = options.inspectPlaces;
    request.read.progress = [&progress](float percent) { progress.Show(percent); };
    request.stages = [&progress](LoadStage stage, std::size_t done, std::size_t total) {
        progress.ShowStage(stage, done, total);
    };
    // A library named on many lines, or a texture shared by many materials,
    // is reported once (also across the loads of --scale auto).
    WarningsTold warned;
    request.read.warnings = [&progress, &warned](const LoadWarning& warning) {
        if (!warned.First(warning))
            return;
        progress.Clear();
        std::fprintf(stderr, "tarvelle: warning: %s\n", EscapeControls(warning.Text()).c_str());
    };

    ScaledLoad load = options.autoScale ? LoadAtAutoScale(request) : ScaledLoad{options.scale, LoadModel(request)};
    const int code = Report(options, path, progress, request, load);
    // The model goes with the process: taking a large one apart piece by
    // piece costs more than ending the process does.
    std::fflush(stdout);
    std::_Exit(code);
}

}  // namespace

int main(int argc, char** argv)
{
    LargeBlocks::Map(true);
    if (WantsWindowCommand(argc, argv) || WantsWindow(argc, argv))
        return RunWindowProgram(argv);
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const CliParseResult parsed = ParseCliOptions(args);
    if (!parsed.ok) {
        std::fprintf(stderr, "tarvelle: %s\n%s", EscapeControls(parsed.error).c_str(),
                     parsed.badValue ? "" : UsageText().c_str());
        return 2;
    }
    switch (parsed.options.command) {
    case CliCommand::Help:
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    case CliCommand::Version:
        std::printf("tarvelle %s\n", TARVELLE_VERSION);
        return 0;
    default:
        CatchInterruptions();
        if (WantsJsonLines(parsed.options))
            return RunJsonLines(parsed.options, CollectModels(parsed.options.inputs), stdout, stderr,
                                isatty(STDERR_FILENO) == 1);
        Run(parsed.options);
    }
}
