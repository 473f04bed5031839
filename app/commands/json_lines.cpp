#include "app/commands/json_lines.h"

#include <chrono>
#include <string>

#include "app/commands/batch_loads.h"
#include "app/commands/collected_files.h"
#include "app/commands/scale_search.h"
#include "app/output/interruption.h"
#include "app/progress/batch_progress.h"
#include "app/report/json_report.h"
#include "app/report/terminal_text.h"
#include "core/memory/free_memory.h"
#include "formats/files/disk_file_source.h"
#include "formats/files/replay_file_source.h"
#include "formats/model_load.h"
#include "model/model.h"

namespace tarvelle {

namespace {

struct Record {
    std::string line;
    std::string failure;  // empty after a success
};

// Runs on a worker: the model is told and let go there, so that only its
// record waits to be written.
Record LoadAndTell(const CliOptions& options, const CollectedModel& model)
{
    Record record;
    {
        const auto start = std::chrono::steady_clock::now();
        LoadRequest request;
        request.path = model.path;
        request.read.scale = options.scale;
        request.read.recordFaceEdges = false;
        request.inspect = options.inspect;
        request.inspectPlaces = options.inspectPlaces;
        // A pipe given is read once, also by the loads of --scale auto.
        const DiskFileSource disk;
        const CollectedFiles collected(disk, model);
        const ReplayFileSource files(collected);
        request.read.files = &files;
        const ScaledLoad load =
            options.autoScale ? LoadAtAutoScale(request) : ScaledLoad{options.scale, LoadModel(request)};
        const LoadReport& report = load.result.report;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        record.line = JsonLinesRecord(model.path, load.scale, report,
                                      report.Succeeded() ? &load.result.tree : nullptr, {report.modelBytes, seconds},
                                      options.inspect ? &load.result.inspection : nullptr);
        if (!report.Succeeded())
            record.failure = report.FailureText(model.path);
    }
    // The pages of a large model freed stay with the allocator; given back,
    // a long run holds no more than the loads in flight.
    ReturnFreeMemory();
    return record;
}

}  // namespace

bool WantsJsonLines(const CliOptions& options)
{
    return options.command == CliCommand::Json && (options.inputs.size() > 1 || IsFolder(options.input));
}

int RunJsonLines(const CliOptions& options, const ModelCollection& collection, std::FILE* out, std::FILE* err,
                 bool errIsTerminal)
{
    for (const std::string& folder : collection.emptyFolders)
        std::fprintf(err, "tarvelle: warning: no .obj file in %s\n", EscapeControls(folder).c_str());
    BatchOptions batch;
    batch.jobs = options.jobs > 0 ? options.jobs : CoreCount();
    batch.byteBudget = DefaultByteBudget(collection.models);
    BatchProgress progress(err, errIsTerminal, collection.models.size());
    bool anyFailed = false;
    bool written = true;
    LoadInOrder<Record>(
        collection.models, batch, [&options](const CollectedModel& model) { return LoadAndTell(options, model); },
        [&](const CollectedModel&, Record& record) {
            if (!record.failure.empty()) {
                anyFailed = true;
                progress.Clear();
                std::fprintf(err, "tarvelle: %s\n", EscapeControls(record.failure).c_str());
            }
            {
                // Each record reaches out whole before the next model is told.
                const WholeWrite whole;
                written = std::fwrite(record.line.data(), 1, record.line.size(), out) == record.line.size() &&
                          std::fflush(out) == 0;
            }
            progress.Done(!record.failure.empty());
            return written;
        });
    progress.Clear();
    if (std::fflush(out) != 0 || std::ferror(out))
        written = false;
    if (!written)
        std::fprintf(err, "tarvelle: cannot write the report\n");
    return anyFailed || !written ? 1 : 0;
}

}  // namespace tarvelle
