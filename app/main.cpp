// tarvelle: loads a Wavefront OBJ model as the viewer does and prints its
// object tree with the measurements, or exports it, without any window.

#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "app/cli_options.h"
#include "app/load_model.h"
#include "app/progress_line.h"
#include "app/window/screenshot.h"
#include "formats/obj_writer.h"
#include "formats/points_writer.h"
#include "model/model.h"

namespace {

using namespace tarvelle;

int Run(const CliOptions& options)
{
    ProgressLine progress(stderr, isatty(STDERR_FILENO) == 1, "tarvelle: loading " + options.input + ": ");
    LoadSettings settings;
    settings.scale = options.scale;
    settings.progress = [&progress](float percent) { progress.Show(percent); };
    // A library named on many lines, or a texture shared by many materials,
    // is reported once.
    std::unordered_set<std::string> warned;
    settings.warnings = [&progress, &warned](const LoadWarning& warning) {
        std::string text = warning.Text();
        if (!warned.insert(text).second)
            return;
        progress.Clear();
        std::fprintf(stderr, "tarvelle: warning: %s\n", text.c_str());
    };

    Model model;
    const LoadOutcome outcome = LoadModel(options.input, model, settings);
    progress.Clear();
    const char* path = options.input.c_str();
    if (outcome.status == 0) {
        std::fprintf(stderr, "tarvelle: %s: cannot open (status 0)\n", path);
        return 1;
    }
    if (outcome.status < 0) {
        std::fprintf(stderr, "tarvelle: %s:%d: %s (status %d)\n", path, outcome.line, outcome.reason.c_str(),
                     outcome.status);
        return 1;
    }
    if (outcome.refusedTriangles > 0) {
        std::fprintf(stderr,
                     "tarvelle: warning: %s: %lld degenerate triangle%s refused: the tolerance of 0.0001 is "
                     "absolute, so tiny or flat triangles are dropped (--scale F enlarges a model drawn in "
                     "small units)\n",
                     path, outcome.refusedTriangles, outcome.refusedTriangles == 1 ? "" : "s");
    }

    if (options.command == CliCommand::Info) {
        std::fwrite(outcome.report.data(), 1, outcome.report.size(), stdout);
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            std::fprintf(stderr, "tarvelle: cannot write the report\n");
            return 1;
        }
        return 0;
    }
    const int written = options.command == CliCommand::ExportObj ? WriteObj(options.output.c_str(), model)
                                                                 : WritePoints(options.output.c_str(), model);
    if (written != 1) {
        std::fprintf(stderr, "tarvelle: %s: cannot write\n", options.output.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (WantsScreenshot(argc, argv))
        return RunScreenshot(argc, argv);
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const CliParseResult parsed = ParseCliOptions(args);
    if (!parsed.ok) {
        std::fprintf(stderr, "tarvelle: %s\n%s", parsed.error.c_str(), UsageText().c_str());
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
        return Run(parsed.options);
    }
}
