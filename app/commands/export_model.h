#pragma once
// The export commands: write the loaded model as OBJ with its library, or
// as a point list, without ever writing over what the load read unless
// asked to.

#include <cstdio>
#include <string>
#include <vector>

#include "app/cli_options.h"

namespace tarvelle {

class Model;

// inputs: every file the load read. Says on err why nothing was written;
// returns the exit status (0 written, 1 refused or failed).
int ExportModel(const CliOptions& options, const Model& model, const std::vector<std::string>& inputs,
                std::FILE* err);

}  // namespace tarvelle
