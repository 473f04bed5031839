/*
 * Builds the tree text by recursion: the root's name at depth 0, then at each depth a group's
 * surface lines before its children's names, each child's contents one level deeper.
 */
#include "app/model_report.h"

#include "app/terminal_text.h"

namespace tarvelle {

namespace {

void AppendLine(std::string& report, int depth, const std::string& text)
{
    // Two spaces per depth: the lines of a grandchild group, at depth 3, get six.
    report.append(static_cast<std::size_t>(depth) * 2, ' ');
    report.append(text);
    report.push_back('\n');
}

// The lines that go under the group's own tree item, which is at depth - 1.
void AppendGroup(std::string& report, const GroupEntry& group, int depth)
{
    for (const SurfaceEntry& surface : group.surfaces) {
        for (const std::string& line : surface.lines)
            AppendLine(report, depth, line);
    }
    for (const GroupEntry& child : group.children) {
        AppendLine(report, depth, EscapeControls(child.name));
        AppendGroup(report, child, depth + 1);
    }
}

}  // namespace

std::string ModelReport(const GroupEntry& root)
{
    std::string report;
    AppendLine(report, 0, EscapeControls(root.name));
    AppendGroup(report, root, 1);
    return report;
}

}  // namespace tarvelle
