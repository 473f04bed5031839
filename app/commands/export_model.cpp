/*
 * Writes the loaded model as OBJ or as a point list to options.output. A conflict with the files
 * read, or a failed write, is told on err and returns 1.
 */
#include "app/commands/export_model.h"

#include "app/report/terminal_text.h"
#include "formats/export/export_guard.h"
#include "formats/export/obj_writer.h"
#include "formats/export/points_writer.h"

namespace tarvelle {

int ExportModel(const CliOptions& options, const Model& model, const std::vector<std::string>& inputs,
                std::FILE* err)
{
    const bool obj = options.command == CliCommand::ExportObj;
    const char* path = options.output.c_str();
    const ExportConflict conflict = FindExportConflict(ExportOutputs(options.output, obj), inputs, options.force);
    if (conflict.kind != ExportConflictKind::None) {
        // force was already passed to FindExportConflict, so any conflict reported stops the
        // export; only a conflict that overwrites an input is told that --force would allow it.
        const char* allow = conflict.kind == ExportConflictKind::OverwritesInput ? " (--force allows it)" : "";
        std::fprintf(err, "tarvelle: %s%s\n", EscapeControls(conflict.Text()).c_str(), allow);
        return 1;
    }

    std::string error;
    const int written = obj ? WriteObj(path, model, &error) : WritePoints(path, model, &error);
    // A writer's 1 means written; any other value leaves the reason in error.
    if (written != 1) {
        std::fprintf(err, "tarvelle: %s\n", EscapeControls(error).c_str());
        return 1;
    }
    return 0;
}

}  // namespace tarvelle
