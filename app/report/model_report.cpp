/*
 * Streams the text report through a ReportWriter. WriteModelReport writes the root's name at depth
 * 0, then Group recurses, emitting each surface's lines and its inspection lines, then each
 * child's name followed by its contents one level deeper. Text builds up in a buffer and goes to
 * the sink in blocks of at least 64 KiB. ModelReport collects every block into one string.
 */
#include "app/report/model_report.h"

#include "app/report/terminal_text.h"

namespace tarvelle {

namespace {

// Gathers lines and hands them on in blocks, so that the report of a huge
// model never sits in memory whole.
class ReportWriter {
public:
    ReportWriter(const ReportSink& sink, const ModelInspection* inspection) : sink_(sink), inspection_(inspection) {}
    // The destructor delivers the last partial block, so the writer must go out of scope before
    // the sink's result is read.
    ~ReportWriter() { Flush(); }
    ReportWriter(const ReportWriter&) = delete;
    ReportWriter& operator=(const ReportWriter&) = delete;

    void Line(int depth, const std::string& text)
    {
        text_.append(static_cast<std::size_t>(depth) * 2, ' ');
        text_.append(text);
        text_.push_back('\n');
        // The size is checked only after a whole line is added, so every block ends on a line
        // feed.
        if (text_.size() >= BlockSize)
            Flush();
    }

    // The lines that go under the group's own tree item, which is at depth - 1.
    void Group(const GroupEntry& group, int depth)
    {
        for (const SurfaceEntry& surface : group.surfaces) {
            for (const std::string& line : surface.Lines())
                Line(depth, line);
            if (const SurfaceInspection* found = InspectionOf(inspection_, surface.item)) {
                for (const std::string& line : InspectionLines(*found))
                    Line(depth, line);
            }
        }
        for (const GroupEntry& child : group.children) {
            Line(depth, EscapeControls(child.Name()));
            Group(child, depth + 1);
        }
    }

private:
    static constexpr std::size_t BlockSize = 1 << 16;

    void Flush()
    {
        if (!text_.empty())
            sink_(text_);
        text_.clear();
    }

    const ReportSink& sink_;
    const ModelInspection* inspection_;
    std::string text_;
};

}  // namespace

void WriteModelReport(const GroupEntry& root, const ReportSink& sink, const ModelInspection* inspection)
{
    ReportWriter writer(sink, inspection);
    writer.Line(0, EscapeControls(root.Name()));
    writer.Group(root, 1);
}

std::string ModelReport(const GroupEntry& root, const ModelInspection* inspection)
{
    std::string report;
    WriteModelReport(root, [&report](std::string_view block) { report.append(block); }, inspection);
    return report;
}

}  // namespace tarvelle
