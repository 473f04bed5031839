#include "model/inspection/self_intersections.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <utility>

#include "model/edges/run_both.h"
#include "model/inspection/sheet_nodes.h"
#include "model/inspection/triangle_meet.h"
#include "model/inspection/triangle_tree.h"
#include "model/surface/surface.h"
#include "model/topology/edge_groups.h"

namespace tarvelle {

namespace {

// The tree is split into tasks for the threads to share, down to at most
// this many levels and no smaller than about this many triangles, so that
// the outlines a task gathers for its sheets stay small.
constexpr int TaskLevels = 8;
constexpr std::size_t TaskTriangles = 8192;

int TaskDepth(std::size_t members)
{
    int depth = 0;
    while (depth < TaskLevels && (members >> depth) >= 2 * TaskTriangles)
        ++depth;
    return depth;
}

class PairTester {
public:
    PairTester(const Surface& surface, const std::vector<std::uint32_t>& corners)
        : surface_(surface), corners_(corners)
    {
    }

    bool ShareVertex(std::uint32_t a, std::uint32_t b) const
    {
        const std::uint32_t* ca = &corners_[a * 3];
        const std::uint32_t* cb = &corners_[b * 3];
        for (int i = 0; i < 3; ++i) {
            if (ca[i] == cb[0] || ca[i] == cb[1] || ca[i] == cb[2])
                return true;
        }
        return false;
    }

    // Triangles that share no vertex, by their positions in the surface.
    bool Meet(std::uint32_t a, std::uint32_t b) const { return TrianglesMeet(CornersOf(a), CornersOf(b)); }

    // The same for triangles given by their three vertex numbers.
    bool MeetByNumbers(const std::uint32_t* a, const std::uint32_t* b) const
    {
        return TrianglesMeet(CornersAt(a), CornersAt(b));
    }

    TriangleCorners CornersOf(std::uint32_t t) const { return CornersAt(&corners_[t * 3]); }

    TriangleCorners CornersAt(const std::uint32_t* numbers) const
    {
        const ChunkedVector<Vertex>& v = surface_.vertices;
        return {{&v[numbers[0]], &v[numbers[1]], &v[numbers[2]]}};
    }

    bool Finite(std::uint32_t t) const
    {
        const TriangleCorners c = CornersOf(t);
        for (const Vector3D* p : c.corner) {
            if (!std::isfinite(p->x) || !std::isfinite(p->y) || !std::isfinite(p->z))
                return false;
        }
        return true;
    }

private:
    const Surface& surface_;
    const std::vector<std::uint32_t>& corners_;
};

// The walk of one thread: every pair of overlapping leaves under the nodes
// of its tasks, each pair once, but none within a sheet; marks both
// triangles of every pair that meets, by their position in the tree's
// member order (where the walk finds their boxes and corners next to each
// other). A pair whose two triangles are marked already is not tested: it
// could mark nothing more.
class PairWalk {
public:
    PairWalk(const TriangleTree& tree, const PairTester& tester, const std::vector<std::uint32_t>& memberCorners,
             std::vector<std::uint8_t>& marked)
        : tree_(tree), tester_(tester), boxes_(tree.MemberBoxes().data()), corners_(memberCorners.data()),
          marked_(marked)
    {
    }

    // Self of a node whose task gathered its sheets' outlines into outlines.
    void SelfOfTask(std::uint32_t n, const SheetNodes& sheets, const SheetNodes::Outlines& outlines)
    {
        sheets_ = &sheets;
        outlines_ = &outlines;
        Self(n);
        sheets_ = nullptr;
    }

    void Self(std::uint32_t n)
    {
        if (sheets_ && sheets_->Sheet(n, *outlines_))
            return;
        const TriangleTree::Node& node = tree_.NodeAt(n);
        if (node.Leaf()) {
            for (std::uint32_t i = node.first; i < node.first + node.count; ++i) {
                for (std::uint32_t j = i + 1; j < node.first + node.count; ++j)
                    Test(i, j);
            }
            return;
        }
        Self(node.left);
        Self(node.left + 1);
        Cross(node.left, node.left + 1);
    }

    void Cross(std::uint32_t a, std::uint32_t b)
    {
        if (tree_.NodeAt(a).box.Overlaps(tree_.NodeAt(b).box))
            CrossOverlapping(a, b);
    }

private:
    // Cross of two nodes whose boxes overlap. A child is tested against the
    // whole other side before it is paired, so that the children outside the
    // overlap are dropped at once.
    void CrossOverlapping(std::uint32_t a, std::uint32_t b)
    {
        const TriangleTree::Node& na = tree_.NodeAt(a);
        const TriangleTree::Node& nb = tree_.NodeAt(b);
        if (na.Leaf() && nb.Leaf()) {
            CrossLeaves(na, nb);
            return;
        }
        if (nb.Leaf()) {
            for (std::uint32_t c = na.left; c < na.left + 2; ++c) {
                if (tree_.NodeAt(c).box.Overlaps(nb.box))
                    CrossOverlapping(c, b);
            }
            return;
        }
        if (na.Leaf()) {
            for (std::uint32_t c = nb.left; c < nb.left + 2; ++c) {
                if (na.box.Overlaps(tree_.NodeAt(c).box))
                    CrossOverlapping(a, c);
            }
            return;
        }
        const TriangleTree::Node* childrenB = &tree_.NodeAt(nb.left);
        const bool inB[2] = {childrenB[0].box.Overlaps(na.box), childrenB[1].box.Overlaps(na.box)};
        for (std::uint32_t ca = na.left; ca < na.left + 2; ++ca) {
            const TriangleBox& boxA = tree_.NodeAt(ca).box;
            if (!boxA.Overlaps(nb.box))
                continue;
            for (std::uint32_t k = 0; k < 2; ++k) {
                if (inB[k] && boxA.Overlaps(childrenB[k].box))
                    CrossOverlapping(ca, nb.left + k);
            }
        }
    }

    void CrossLeaves(const TriangleTree::Node& na, const TriangleTree::Node& nb)
    {
        // Only members inside the overlap of the two leaves' boxes can meet
        // one of the other leaf: on a smooth surface that is a thin strip of
        // each.
        const TriangleBox shared = Intersection(na.box, nb.box);
        std::uint32_t inB[TriangleTree::LeafCapacity];
        std::uint32_t countB = 0;
        for (std::uint32_t j = nb.first; j < nb.first + nb.count; ++j) {
            if (boxes_[j].Overlaps(shared))
                inB[countB++] = j;
        }
        if (countB == 0)
            return;
        for (std::uint32_t i = na.first; i < na.first + na.count; ++i) {
            if (!boxes_[i].Overlaps(shared))
                continue;
            for (std::uint32_t k = 0; k < countB; ++k)
                Test(i, inB[k]);
        }
    }

    bool ShareVertex(std::uint32_t i, std::uint32_t j) const
    {
        const std::uint32_t* ca = corners_ + static_cast<std::size_t>(i) * 3;
        const std::uint32_t* cb = corners_ + static_cast<std::size_t>(j) * 3;
        for (int k = 0; k < 3; ++k) {
            if (ca[k] == cb[0] || ca[k] == cb[1] || ca[k] == cb[2])
                return true;
        }
        return false;
    }

    // i and j are positions in the tree's member order.
    void Test(std::uint32_t i, std::uint32_t j)
    {
        if (!boxes_[i].Overlaps(boxes_[j]) || (marked_[i] && marked_[j]) || ShareVertex(i, j))
            return;
        if (tester_.MeetByNumbers(corners_ + static_cast<std::size_t>(i) * 3, corners_ + static_cast<std::size_t>(j) * 3)) {
            marked_[i] = 1;
            marked_[j] = 1;
        }
    }

    const TriangleTree& tree_;
    const SheetNodes* sheets_ = nullptr;
    const SheetNodes::Outlines* outlines_ = nullptr;
    const PairTester& tester_;
    const TriangleBox* boxes_;
    const std::uint32_t* corners_;
    std::vector<std::uint8_t>& marked_;
};

// A piece of the walk: Self(first) when both are the same node, else
// Cross(first, second).
using Task = std::pair<std::uint32_t, std::uint32_t>;

void SplitIntoTasks(const TriangleTree& tree, std::uint32_t n, int depth, std::vector<Task>& tasks)
{
    const TriangleTree::Node& node = tree.NodeAt(n);
    if (depth == 0 || node.Leaf()) {
        tasks.emplace_back(n, n);
        return;
    }
    SplitIntoTasks(tree, node.left, depth - 1, tasks);
    SplitIntoTasks(tree, node.left + 1, depth - 1, tasks);
    tasks.emplace_back(node.left, node.left + 1);
}

std::vector<std::uint32_t> MarkedOnes(const std::vector<std::uint8_t>& marked)
{
    std::vector<std::uint32_t> found;
    for (std::uint32_t t = 0; t < marked.size(); ++t) {
        if (marked[t])
            found.push_back(t);
    }
    return found;
}

// The positions in the surface of the members marked by position in the
// tree's order, ascending.
std::vector<std::uint32_t> MarkedMembers(const TriangleTree& tree, const std::vector<std::uint8_t>& marked)
{
    std::vector<std::uint32_t> found;
    for (std::size_t i = 0; i < marked.size(); ++i) {
        if (marked[i])
            found.push_back(tree.Members()[i]);
    }
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace

namespace {

TriangleTree TreeOfTriangles(const Surface& surface, const std::vector<std::uint32_t>& corners)
{
    // Each vertex rounded once, not once for each of its triangles; a
    // vertex with a coordinate that is not finite has no place, and its
    // triangles are left out.
    const ChunkedVector<Vertex>& vertices = surface.vertices;
    std::vector<TriangleBox> points(vertices.Size());
    std::vector<std::uint8_t> placed(vertices.Size());
    for (std::size_t v = 0; v < vertices.Size(); ++v) {
        const Vertex& p = vertices[v];
        placed[v] = std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
        points[v] = BoxOfPoint(p.x, p.y, p.z);
    }
    return TriangleTree(points, placed, corners);
}

}  // namespace

SelfIntersectionSearch::SelfIntersectionSearch(const Surface& surface, const std::vector<std::uint32_t>& corners)
    : surface_(surface), corners_(corners), tree_(std::make_unique<TriangleTree>(TreeOfTriangles(surface, corners)))
{
}

SelfIntersectionSearch::~SelfIntersectionSearch() = default;

void SelfIntersectionSearch::UseSheets(std::vector<std::uint32_t> trianglesAcross)
{
    if (!tree_->Empty())
        sheets_ = std::make_unique<SheetNodes>(*tree_, surface_.vertices, std::move(trianglesAcross));
}

std::vector<std::uint32_t> SelfIntersectionSearch::Run(bool parallel)
{
    const TriangleTree& tree = *tree_;
    if (tree.Empty())
        return {};
    const PairTester tester(surface_, corners_);
    std::vector<Task> tasks;
    SplitIntoTasks(tree, 0, TaskDepth(tree.Members().size()), tasks);
    std::atomic<std::size_t> next{0};
    std::vector<std::uint8_t> marked(tree.Members().size(), 0);
    std::vector<std::uint8_t> markedBeside(parallel ? marked.size() : 0, 0);
    const auto work = [&](std::vector<std::uint8_t>& into) {
        PairWalk walk(tree, tester, tree.MemberCorners(), into);
        SheetNodes::Outlines outlines;
        for (std::size_t k = next++; k < tasks.size(); k = next++) {
            if (tasks[k].first != tasks[k].second) {
                walk.Cross(tasks[k].first, tasks[k].second);
            } else if (sheets_) {
                // The nodes above the tasks are walked as no sheets.
                sheets_->Gather(tasks[k].first, outlines);
                walk.SelfOfTask(tasks[k].first, *sheets_, outlines);
            } else {
                walk.Self(tasks[k].first);
            }
        }
    };
    if (parallel)
        RunBoth(true, [&] { work(markedBeside); }, [&] { work(marked); });
    else
        work(marked);
    for (std::size_t i = 0; i < markedBeside.size(); ++i)
        marked[i] |= markedBeside[i];
    return MarkedMembers(tree, marked);
}

std::vector<std::uint32_t> SelfIntersectingTriangles(const Surface& surface, const std::vector<std::uint32_t>& corners,
                                                     bool parallel, bool sheets)
{
    SelfIntersectionSearch search(surface, corners);
    if (sheets)
        search.UseSheets(SheetNodes::TrianglesAcross(EdgeGroups(surface), corners));
    return search.Run(parallel);
}

std::vector<std::uint32_t> SelfIntersectingTrianglesByAllPairs(const Surface& surface,
                                                               const std::vector<std::uint32_t>& corners)
{
    const PairTester tester(surface, corners);
    const auto triangleCount = static_cast<std::uint32_t>(corners.size() / 3);
    std::vector<std::uint8_t> marked(triangleCount, 0);
    for (std::uint32_t a = 0; a < triangleCount; ++a) {
        if (!tester.Finite(a))
            continue;
        for (std::uint32_t b = a + 1; b < triangleCount; ++b) {
            if (tester.Finite(b) && !tester.ShareVertex(a, b) && tester.Meet(a, b)) {
                marked[a] = 1;
                marked[b] = 1;
            }
        }
    }
    return MarkedOnes(marked);
}

}  // namespace tarvelle
