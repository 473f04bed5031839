#pragma once
// The object tree of a loaded model as text, one tree item per line, indented
// two spaces per depth: the model's name, then under each group the seven
// measurement lines of each of its geometry items in list order, then its
// child groups, each followed by its own lines.

#include <string>

namespace tarvelle {

class Model;

// Measurements are taken now: call it where the window fills its tree, after
// the load and before the model is centred.
std::string ModelReport(const Model& model);

}  // namespace tarvelle
