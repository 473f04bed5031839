#pragma once
// --json over a collection: one compact record per model, in the
// collection's order, written as each is told. A model that fails is a
// record with its status, line and reason, and the run goes on.

#include <cstdio>
#include <vector>

#include "app/cli_options.h"
#include "app/commands/model_collection.h"

namespace tarvelle {

// True when options ask for records rather than one document: more than one
// path, or a folder.
bool WantsJsonLines(const CliOptions& options);

// Loads every model of collection and writes its record to out; failures
// are told on err too, and the progress when errIsTerminal. Returns the exit
// status: 1 when any model failed or out could not be written, else 0.
int RunJsonLines(const CliOptions& options, const ModelCollection& collection, std::FILE* out, std::FILE* err,
                 bool errIsTerminal);

}  // namespace tarvelle
