/*
 * Writes a loaded model to the output path, as OBJ with its material library for ExportObj and as
 * points for any other command. Before writing, it refuses outputs that would overwrite an input
 * or each other. It returns 0 on success, and 1 with a message on err otherwise.
 */
#include "app/export_model.h"

#include "app/terminal_text.h"
#include "formats/export/export_guard.h"
#include "formats/export/obj_writer.h"
#include "formats/export/points_writer.h"

namespace tarvelle {

int ExportModel(const CliOptions& options, const Model& model, const std::vector<std::string>& inputs,
                std::FILE* err)
{
    const bool obj = options.command == CliCommand::ExportObj;
    const char* path = options.output.c_str();
    // Every file this export writes is checked against the inputs and against each other before
    // anything is written.
    std::vector<std::string> outputs{options.output};
    // WriteObj leaves out a library that would be the OBJ file itself.
    if (obj && ObjLibraryPath(path) != options.output)
        outputs.push_back(ObjLibraryPath(path));

    const ExportConflict conflict = FindExportConflict(outputs, inputs, options.force);
    if (conflict.kind == ExportConflictKind::OverwritesInput) {
        std::fprintf(err, "tarvelle: %s: refusing to write over %s, which the model was read from (--force allows it)\n",
                     EscapeControls(conflict.output).c_str(), EscapeControls(conflict.other).c_str());
        return 1;
    }
    if (conflict.kind == ExportConflictKind::OutputsCoincide) {
        std::fprintf(err, "tarvelle: %s: is the same file as %s, which this export also writes\n",
                     EscapeControls(conflict.output).c_str(), EscapeControls(conflict.other).c_str());
        return 1;
    }

    std::string error;
    const int written = obj ? WriteObj(path, model, &error) : WritePoints(path, model, &error);
    // Only a return of 1 counts as written; otherwise the writer's error text is printed.
    if (written != 1) {
        std::fprintf(err, "tarvelle: %s\n", EscapeControls(error).c_str());
        return 1;
    }
    return 0;
}

}  // namespace tarvelle
