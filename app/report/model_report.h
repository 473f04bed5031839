#pragma once
// The object tree of a loaded model as text, one tree item per line, indented
// two spaces per depth: the model's name, then under each group the seven
// measurement lines of each of its geometry items in list order, then its
// child groups, each followed by its own lines. Names are printed with
// their control characters escaped.

#include <functional>
#include <string>
#include <string_view>

#include "model/inspection/model_inspection.h"
#include "model/tree/object_tree.h"

namespace tarvelle {

using ReportSink = std::function<void(std::string_view text)>;

// Hands the report to sink in blocks of whole lines, in order. inspection,
// when given, adds the ten lines of each inspected surface after its seven.
void WriteModelReport(const GroupEntry& root, const ReportSink& sink, const ModelInspection* inspection = nullptr);
// The whole report as one text.
std::string ModelReport(const GroupEntry& root, const ModelInspection* inspection = nullptr);

}  // namespace tarvelle
