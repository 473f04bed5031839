#include "model/inspection/sheet_nodes.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "model/inspection/triangle_tree.h"
#include "model/topology/edge_groups.h"

namespace tarvelle {

namespace {

constexpr std::uint32_t NoMember = 0xFFFFFFFFu;
constexpr std::uint32_t NoTriangle = 0xFFFFFFFFu;
constexpr std::uint32_t Crowded = 0xFFFFFFFEu;

// Below this size a product may have lost bits to underflow, which the
// error bound does not cover.
constexpr double Tiny = 1e-280;

double Coordinate(const Vector3D& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

// The sign of the turn from a to b seen from o, in the plane of the
// coordinates u and v, when floating point is sure of it; else 0. The
// bound is that of a 2 by 2 determinant over rounded differences, (3 + 16
// eps) eps times its permanent.
int SureTurn(double ou, double ov, double au, double av, double bu, double bv)
{
    const double left = (au - ou) * (bv - ov);
    const double right = (av - ov) * (bu - ou);
    const double permanent = std::abs(left) + std::abs(right);
    if (!(permanent > Tiny))
        return 0;
    const double det = left - right;
    const double bound = 3.3306690738754716e-16 * permanent;
    return det > bound ? 1 : -det > bound ? -1 : 0;
}

// The quarter of the plane around o that a lies in, the quarters half
// open so that each point other than o is in exactly one.
int Quarter(double ou, double ov, double au, double av)
{
    if (au > ou && av >= ov)
        return 0;
    if (au <= ou && av > ov)
        return 1;
    if (au < ou && av <= ov)
        return 2;
    return 3;
}

}  // namespace

std::vector<std::uint32_t> SheetNodes::TrianglesAcross(const EdgeGroups& groups,
                                                       const std::vector<std::uint32_t>& corners)
{
    std::vector<std::uint32_t> across(corners.size());
    // The groups tell which triangles share an edge; the corners tell which
    // of their slots runs along it, and which way: the groups may have been
    // made before the triangles were turned.
    struct Along {
        std::uint32_t slot;
        bool down;  // from the greater vertex to the smaller
    };
    const auto along = [&](std::uint64_t event, std::uint32_t greater, std::uint32_t smaller) {
        const std::uint32_t t = EdgeGroups::Slot(event) / 3;
        const std::uint32_t* c = corners.data() + static_cast<std::size_t>(t) * 3;
        std::uint32_t k = 0;
        while (k < 2 && !((c[k] == greater && c[k + 1] == smaller) || (c[k] == smaller && c[k + 1] == greater)))
            ++k;
        return Along{t * 3 + k, c[k] == greater};
    };
    groups.ForEachEdge([&](std::uint32_t greater, std::uint32_t smaller, std::size_t begin, std::size_t end) {
        if (greater != smaller && end - begin == 1) {
            across[along(groups.Event(begin), greater, smaller).slot] = NoTriangle;
            return;
        }
        if (greater != smaller && end - begin == 2) {
            const Along a = along(groups.Event(begin), greater, smaller);
            const Along b = along(groups.Event(begin + 1), greater, smaller);
            if (a.down != b.down) {
                across[a.slot] = b.slot / 3;
                across[b.slot] = a.slot / 3;
                return;
            }
        }
        for (std::size_t i = begin; i < end; ++i)
            across[along(groups.Event(i), greater, smaller).slot] = Crowded;
    });
    return across;
}

SheetNodes::SheetNodes(const TriangleTree& tree, const ChunkedVector<Vertex>& vertices,
                       std::vector<std::uint32_t> trianglesAcross)
    : tree_(tree), vertices_(vertices), trianglesAcross_(std::move(trianglesAcross)), nodes_(tree.NodeCount())
{
    const std::vector<std::uint32_t>& members = tree.Members();
    const std::size_t triangleCount = trianglesAcross_.size() / 3;
    memberOf_.reset(new std::uint32_t[triangleCount]);
    if (members.size() < triangleCount)
        std::fill(memberOf_.get(), memberOf_.get() + triangleCount, NoMember);
    for (std::uint32_t m = 0; m < members.size(); ++m)
        memberOf_[members[m]] = m;
}

void SheetNodes::Gather(std::uint32_t n, Outlines& outlines)
{
    outlines.clear();
    GatherUnder(n, outlines);
}

SheetNodes::Facing SheetNodes::GatherUnder(std::uint32_t n, Outlines& outlines)
{
    const TriangleTree::Node& node = tree_.NodeAt(n);
    Facing facing{0x3F, 0, 0};
    std::size_t at = outlines.size();
    if (node.Leaf()) {
        facing.begin = node.first;
        facing.end = node.first + node.count;
        for (std::uint32_t m = facing.begin; m < facing.end && facing.ways != 0; ++m)
            facing.ways &= WaysOf(m);
        const std::vector<std::uint32_t>& members = tree_.Members();
        for (std::uint32_t m = facing.begin; m < facing.end && facing.ways != 0; ++m) {
            const std::uint32_t* across = trianglesAcross_.data() + static_cast<std::size_t>(members[m]) * 3;
            for (std::uint32_t k = 0; k < 3; ++k) {
                if (across[k] == Crowded) {
                    facing.ways = 0;
                    break;
                }
                const std::uint32_t other = across[k] == NoTriangle ? NoMember : memberOf_[across[k]];
                if (other < facing.begin || other >= facing.end)
                    outlines.push_back({m * 3 + k, other});
            }
        }
    } else {
        const Facing left = GatherUnder(node.left, outlines);
        const Facing right = GatherUnder(node.left + 1, outlines);
        facing = {static_cast<std::uint8_t>(left.ways & right.ways), left.begin, right.end};
        at = outlines.size();
        if (facing.ways != 0) {
            // Both children's outlines, less the edges between them; the
            // children keep theirs for when this node is no sheet.
            for (const std::uint32_t child : {node.left, node.left + 1}) {
                const NodeOutline& own = nodes_[child];
                for (std::uint32_t i = own.at; i < own.at + own.count; ++i) {
                    const Edge edge = outlines[i];
                    if (edge.across < facing.begin || edge.across >= facing.end)
                        outlines.push_back(edge);
                }
            }
        }
    }
    if (facing.ways == 0)
        outlines.resize(at);
    nodes_[n] = {static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(outlines.size() - at), facing.ways};
    return facing;
}

bool SheetNodes::Sheet(std::uint32_t n, const Outlines& outlines) const
{
    const NodeOutline& own = nodes_[n];
    const Edge* edges = outlines.data() + own.at;
    for (int axis = 0; axis < 3; ++axis) {
        if ((own.ways >> (2 * axis) & 1) && RunsOnceAround(n, edges, own.count, axis, false))
            return true;
        if ((own.ways >> (2 * axis + 1) & 1) && RunsOnceAround(n, edges, own.count, axis, true))
            return true;
    }
    return false;
}

std::uint8_t SheetNodes::WaysOf(std::uint32_t member) const
{
    const std::uint32_t* corners = &tree_.MemberCorners()[static_cast<std::size_t>(member) * 3];
    const Vector3D& a = vertices_[corners[0]];
    const Vector3D& b = vertices_[corners[1]];
    const Vector3D& c = vertices_[corners[2]];
    // The sides from a, rounded once for the three axes: each axis's turn
    // is a 2 by 2 determinant of them, as SureTurn takes it.
    const double ab[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    const double ac[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
    std::uint8_t ways = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3;
        const int v = (axis + 2) % 3;
        const double left = ab[u] * ac[v];
        const double right = ab[v] * ac[u];
        const double permanent = std::abs(left) + std::abs(right);
        const double det = left - right;
        const double bound = 3.3306690738754716e-16 * permanent;
        if (!(permanent > Tiny))
            continue;
        if (det > bound)
            ways |= static_cast<std::uint8_t>(1 << (2 * axis));
        else if (-det > bound)
            ways |= static_cast<std::uint8_t>(2 << (2 * axis));
    }
    return ways;
}

bool SheetNodes::RunsOnceAround(std::uint32_t n, const Edge* edges, std::size_t count, int axis, bool mirrored) const
{
    // Seen from the axis's negative side the plane is mirrored: the
    // coordinates swap roles, and the triangles turn the positive way.
    int u = (axis + 1) % 3;
    int v = (axis + 2) % 3;
    if (mirrored)
        std::swap(u, v);
    const TriangleBox& box = tree_.NodeAt(n).box;
    const double ou = 0.5 * static_cast<double>(box.lo[u]) + 0.5 * static_cast<double>(box.hi[u]);
    const double ov = 0.5 * static_cast<double>(box.lo[v]) + 0.5 * static_cast<double>(box.hi[v]);
    const std::vector<std::uint32_t>& corners = tree_.MemberCorners();
    // Each edge turns less than half a turn about the centre, so the
    // quarters it passes tell how far it turns; whole turns add up to four.
    std::size_t quarters = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t slot = edges[i].slot;
        const std::uint32_t next = slot % 3 == 2 ? slot - 2 : slot + 1;
        const Vector3D& a = vertices_[corners[slot]];
        const Vector3D& b = vertices_[corners[next]];
        const double au = Coordinate(a, u);
        const double av = Coordinate(a, v);
        const double bu = Coordinate(b, u);
        const double bv = Coordinate(b, v);
        if (SureTurn(ou, ov, au, av, bu, bv) <= 0)
            return false;
        quarters += static_cast<std::size_t>((Quarter(ou, ov, bu, bv) - Quarter(ou, ov, au, av) + 4) % 4);
        if (quarters > 4)
            return false;
    }
    return quarters == 4;
}

}  // namespace tarvelle
