/*
 * Builds triangle meshes in code and keeps the table of shapes that can be asked for by name or
 * number. BuildMesh picks a built-in shape or a registered builder; the round shapes are profiles
 * turned by Lathe, the flat ones are made of faces or a grid. Extrude gives an outline thickness
 * and AppendMesh merges one mesh into another. Indices are 16-bit, and triangles are wound so that
 * cross(p1 - p0, p2 - p0) points the way the surface faces. The registered shapes are the only
 * shared state, reached under the registry's mutex.
 */
#include "engine/render/Mesh.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <stdexcept>

namespace engine {
namespace {

// The position in this list is the MeshShape value, because the name lookups cast between the two,
// so the order has to follow the enum.
constexpr std::array<const char*, kPrimitiveShapeCount> kPrimitiveNames = {
    "box", "sphere", "cylinder", "capsule", "plane", "quad"};

// The shapes a game registered, numbered from kPrimitiveShapeCount on. Scenes are read on a
// loading thread while the renderer builds shapes, so the list is guarded.
struct Registered {
    std::string name;
    MeshBuilder build;
};
struct ShapeRegistry {
    std::mutex mutex;
    std::vector<Registered> shapes;
};
// A local static is built on first use, so a shape can be registered even while other globals are
// still being initialised.
ShapeRegistry& Shapes() {
    static ShapeRegistry registry;
    return registry;
}

// A flat rectangle centred on `centre`. `right` and `up` are half extents as seen from outside
// (texture u and v); the engine's axes are left-handed, so right x up points into the surface.
void AddFace(MeshData& m, glm::vec3 centre, glm::vec3 right, glm::vec3 up,
             glm::vec2 uvScale = {1, 1}) {
    // For the front of the box, right is +x and up is +y, and cross(up, right) gives -z, which
    // faces outwards.
    const glm::vec3 normal = glm::normalize(glm::cross(up, right));
    const auto base = static_cast<uint16_t>(m.vertices.size());
    m.vertices.push_back({centre - right - up, normal, {0, 0}});
    m.vertices.push_back({centre + right - up, normal, {uvScale.x, 0}});
    m.vertices.push_back({centre + right + up, normal, uvScale});
    m.vertices.push_back({centre - right + up, normal, {0, uvScale.y}});
    for (uint16_t i : {0, 2, 1, 0, 3, 2})
        m.indices.push_back(static_cast<uint16_t>(base + i));
}

// Each face has its own four corners, 24 vertices in all, since a shared corner could not hold
// three different normals.
MeshData Box() {
    MeshData m;
    const glm::vec3 x{0.5f, 0, 0}, y{0, 0.5f, 0}, z{0, 0, 0.5f};
    AddFace(m, -z, x, y);  // front (facing -z)
    AddFace(m, z, -x, y);  // back
    AddFace(m, x, z, y);   // right
    AddFace(m, -x, -z, y); // left
    AddFace(m, y, x, z);   // top
    AddFace(m, -y, x, -z); // bottom
    return m;
}

MeshData Plane() {
    // Subdivided so that per-vertex work (and any later vertex effects) has points to work on.
    MeshData m;
    constexpr int kCells = 10;
    const glm::vec3 normal{0, 1, 0};
    for (int j = 0; j <= kCells; ++j)
        for (int i = 0; i <= kCells; ++i) {
            // u and v run from 0 to 1, so x and z run from -5 to 5: a 10 by 10 square centred on
            // the origin.
            const float u = static_cast<float>(i) / kCells, v = static_cast<float>(j) / kCells;
            m.vertices.push_back({{(u - 0.5f) * 10.0f, 0.0f, (v - 0.5f) * 10.0f}, normal, {u, v}});
        }
    for (int j = 0; j < kCells; ++j)
        for (int i = 0; i < kCells; ++i) {
            // A row holds kCells + 1 points, so the point one row on is 11 further. Cell i = 2, j
            // = 1 has a = 13, b = 14, c = 24 and d = 25.
            const auto a = static_cast<uint16_t>(j * (kCells + 1) + i);
            const auto b = static_cast<uint16_t>(a + 1);
            const auto c = static_cast<uint16_t>(a + kCells + 1);
            const auto d = static_cast<uint16_t>(c + 1);
            for (uint16_t idx : {a, d, b, a, c, d})
                m.indices.push_back(idx);
        }
    return m;
}

MeshData Quad() {
    MeshData m;
    // One-sided: its only face looks towards -z.
    AddFace(m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0});
    return m;
}

// Points of a round end (a half circle of radius r around (0, cy)), bottom to top, with their
// exact normals.
void AddArc(std::vector<LathePoint>& profile, float r, float cy, float fromAngle, float toAngle,
            int steps) {
    for (int i = 0; i <= steps; ++i) {
        const float a =
            fromAngle + (toAngle - fromAngle) * static_cast<float>(i) / static_cast<float>(steps);
        profile.push_back({r * std::cos(a), cy + r * std::sin(a)});
    }
}

// Round shapes come in two levels of detail: full, and about a quarter of the triangles for
// when they are small on the screen.
int Segments(MeshDetail d, int full) {
    // Halving both the rings and the columns is what quarters the triangles. The smallest column
    // count used here is 24 / 2 = 12, well above the 3 that Lathe needs.
    return d == MeshDetail::Full ? full : full / 2;
}

MeshData Sphere(MeshDetail d) {
    std::vector<LathePoint> profile;
    AddArc(profile, 0.5f, 0.0f, -glm::half_pi<float>(), glm::half_pi<float>(), Segments(d, 16));
    // The cosine of a quarter turn is not exactly 0 in floats. Setting the end radii to 0 makes
    // them poles in Lathe, whichever way the rounding went.
    profile.front().radius = profile.back().radius = 0.0f;
    return Lathe(profile, Segments(d, 24), false);
}

MeshData Cylinder(MeshDetail d) {
    // The profile is a single upright edge, from y = -1 to 1 at radius 0.5; the flat ends come
    // from the caps.
    return Lathe({{0.5f, -1.0f}, {0.5f, 1.0f}}, Segments(d, 24), true);
}

MeshData Capsule(MeshDetail d) {
    std::vector<LathePoint> profile;
    // The lower arc ends at y = -0.5 and the upper one starts at y = 0.5, so the edge joining them
    // becomes the straight side. With the 0.5 radius the whole capsule reaches from -1 to 1.
    AddArc(profile, 0.5f, -0.5f, -glm::half_pi<float>(), 0.0f, Segments(d, 8));
    AddArc(profile, 0.5f, 0.5f, 0.0f, glm::half_pi<float>(), Segments(d, 8));
    profile.front().radius = profile.back().radius = 0.0f;
    return Lathe(profile, Segments(d, 24), false);
}

} // namespace

void ComputeBounds(MeshData& m) {
    // An empty mesh keeps the bounds it already had.
    if (m.vertices.empty()) return;
    m.boundsMin = m.boundsMax = m.vertices.front().position;
    for (const Vertex& v : m.vertices) {
        m.boundsMin = glm::min(m.boundsMin, v.position);
        m.boundsMax = glm::max(m.boundsMax, v.position);
    }
}

// Adds a shape, or replaces the builder when the name is already registered. A replaced shape
// keeps its number, so MeshShape values handed out earlier stay valid and lead to the new builder.
// An empty name, a missing builder or a built-in name throws.
MeshShape RegisterMeshShape(std::string name, MeshBuilder builder) {
    if (name.empty()) throw std::invalid_argument("a mesh shape needs a name");
    if (!builder) throw std::invalid_argument("mesh shape \"" + name + "\" has no builder");
    for (const char* primitive : kPrimitiveNames)
        if (name == primitive)
            throw std::invalid_argument("\"" + name + "\" is one of the engine's own shapes");
    ShapeRegistry& r = Shapes();
    const std::lock_guard lock(r.mutex);
    for (size_t i = 0; i < r.shapes.size(); ++i)
        if (r.shapes[i].name == name) {
            r.shapes[i].build = std::move(builder);
            return static_cast<MeshShape>(kPrimitiveShapeCount + i);
        }
    // The new shape's number would be this sum, and it has to fit in 16 bits. The test comes after
    // the search, so replacing a builder still works when the table is full.
    if (kPrimitiveShapeCount + r.shapes.size() > UINT16_MAX)
        throw std::invalid_argument("too many mesh shapes to add \"" + name + "\"");
    r.shapes.push_back({std::move(name), std::move(builder)});
    return static_cast<MeshShape>(kPrimitiveShapeCount + r.shapes.size() - 1);
}

std::optional<MeshShape> MeshShapeFromName(std::string_view name) {
    // The built-in names never change and need no lock. RegisterMeshShape refuses them, so a
    // registered shape cannot be hidden behind one.
    for (size_t i = 0; i < kPrimitiveNames.size(); ++i)
        if (name == kPrimitiveNames[i]) return static_cast<MeshShape>(i);
    ShapeRegistry& r = Shapes();
    const std::lock_guard lock(r.mutex);
    for (size_t i = 0; i < r.shapes.size(); ++i)
        if (r.shapes[i].name == name) return static_cast<MeshShape>(kPrimitiveShapeCount + i);
    return std::nullopt;
}

std::string MeshShapeName(MeshShape shape) {
    const auto index = static_cast<size_t>(shape);
    if (index < kPrimitiveNames.size()) return kPrimitiveNames[index];
    ShapeRegistry& r = Shapes();
    const std::lock_guard lock(r.mutex);
    const size_t registered = index - kPrimitiveNames.size();
    // Returned as a copy made under the lock, so it stays good if the list grows later. An unknown
    // number gives an empty string.
    return registered < r.shapes.size() ? r.shapes[registered].name : std::string();
}

// Built-in names come first and registered ones follow in order, so the position of a name equals
// its MeshShape number.
std::vector<std::string> MeshShapeNames() {
    std::vector<std::string> names(kPrimitiveNames.begin(), kPrimitiveNames.end());
    ShapeRegistry& r = Shapes();
    const std::lock_guard lock(r.mutex);
    for (const Registered& shape : r.shapes)
        names.push_back(shape.name);
    return names;
}

// Shapes are never removed, so the numbers from 0 up to this count less one are all in use.
size_t MeshShapeCount() {
    ShapeRegistry& r = Shapes();
    const std::lock_guard lock(r.mutex);
    return kPrimitiveNames.size() + r.shapes.size();
}

// Turns a profile of (radius, height) points round the y axis: edge normals first, then rings of
// vertices, then the bands between rings and the optional caps. The profile has to run from bottom
// to top for the sides to face outwards. Fewer than two points or three segments give an empty
// mesh.
MeshData Lathe(const std::vector<LathePoint>& profile, int segments, bool capEnds) {
    MeshData m;
    const size_t n = profile.size();
    if (n < 2 || segments < 3) return m;

    // Normal of each profile edge in the (radius, height) plane, pointing away from the axis side.
    std::vector<glm::vec2> edgeNormal(n - 1);
    std::vector<float> arc(n, 0.0f);
    for (size_t i = 0; i + 1 < n; ++i) {
        const glm::vec2 d{profile[i + 1].radius - profile[i].radius,
                          profile[i + 1].y - profile[i].y};
        const float len = glm::length(d);
        // An edge going straight up, d = (0, 1), gets (1, 0), away from the axis; one going
        // inwards, d = (-1, 0), gets (0, 1), upwards. Repeated points have no direction and take
        // (1, 0) instead of dividing by zero.
        edgeNormal[i] = len > 0 ? glm::vec2(d.y, -d.x) / len : glm::vec2(1, 0);
        arc[i + 1] = arc[i] + len;
    }
    // v is the distance along the profile as a share of its length; 1 stands in when that length
    // is 0.
    const float totalArc = arc.back() > 0 ? arc.back() : 1.0f;

    // Rings: one per point, two at a crease (each side keeps its own normal).
    struct Ring {
        float radius, y, v;
        glm::vec2 normal;
    };
    std::vector<Ring> rings;
    for (size_t i = 0; i < n; ++i) {
        const LathePoint& p = profile[i];
        const float v = arc[i] / totalArc;
        // The first and last points touch just one edge, so below and above are the same there.
        const glm::vec2 below = i > 0 ? edgeNormal[i - 1] : edgeNormal[0];
        const glm::vec2 above = i + 1 < n ? edgeNormal[i] : edgeNormal[n - 2];
        if (p.radius <= 0.0f && (i == 0 || i + 1 == n)) {
            rings.push_back({0.0f, p.y, v, {0.0f, i == 0 ? -1.0f : 1.0f}}); // a pole
        } else if (p.crease && i > 0 && i + 1 < n) {
            rings.push_back({p.radius, p.y, v, below});
            rings.push_back({p.radius, p.y, v, above});
        } else {
            // Edges that double back have opposite normals whose sum is near zero and cannot be
            // normalised; the upper edge's normal is used then.
            glm::vec2 sum = below + above;
            rings.push_back(
                {p.radius, p.y, v, glm::length(sum) > 1e-6f ? glm::normalize(sum) : above});
        }
    }

    // With 24 segments there are 25 columns: the last repeats the position of the first but has u
    // = 1 instead of 0. Sharing them would squeeze the whole texture backwards into the last
    // segment.
    const int columns = segments + 1; // the seam is doubled for texture coordinates
    std::vector<int> ringStart;
    for (const Ring& r : rings) {
        ringStart.push_back(static_cast<int>(m.vertices.size()));
        for (int j = 0; j < columns; ++j) {
            const float t = static_cast<float>(j) / static_cast<float>(segments);
            const float a = t * glm::two_pi<float>();
            const float c = std::cos(a), s = std::sin(a);
            m.vertices.push_back(
                {{r.radius * c, r.y, r.radius * s},
                 glm::normalize(glm::vec3(r.normal.x * c, r.normal.y, r.normal.x * s)),
                 {t, r.v}});
        }
    }
    for (size_t k = 0; k + 1 < rings.size(); ++k) {
        // The two rings of a crease sit at the same height: no band between them.
        if (rings[k].y == rings[k + 1].y && rings[k].radius == rings[k + 1].radius) continue;
        for (int j = 0; j < segments; ++j) {
            const auto a0 = static_cast<uint16_t>(ringStart[k] + j),
                       a1 = static_cast<uint16_t>(a0 + 1);
            const auto b0 = static_cast<uint16_t>(ringStart[k + 1] + j),
                       b1 = static_cast<uint16_t>(b0 + 1);
            for (uint16_t idx : {a0, b0, a1, a1, b0, b1})
                m.indices.push_back(idx);
        }
    }

    // A cap has its own rim vertices, because those of the ring carry the side's normals and
    // texture coordinates. A ring of radius 0 is already closed and gets none.
    auto cap = [&](const Ring& r, bool top) {
        if (r.radius <= 0) return;
        const glm::vec3 normal{0, top ? 1.0f : -1.0f, 0};
        const auto centre = static_cast<uint16_t>(m.vertices.size());
        m.vertices.push_back({{0, r.y, 0}, normal, {0.5f, 0.5f}});
        for (int j = 0; j < columns; ++j) {
            const float a =
                static_cast<float>(j) / static_cast<float>(segments) * glm::two_pi<float>();
            // The picture is laid flat on the cap: the centre is at (0.5, 0.5) and the rim is the
            // circle touching the picture's edges.
            const float c = std::cos(a), s = std::sin(a);
            m.vertices.push_back(
                {{r.radius * c, r.y, r.radius * s}, normal, {0.5f + 0.5f * c, 0.5f + 0.5f * s}});
        }
        for (int j = 0; j < segments; ++j) {
            const auto p0 = static_cast<uint16_t>(centre + 1 + j),
                       p1 = static_cast<uint16_t>(p0 + 1);
            // Angles run from +x towards +z, which seen from above is clockwise in this winding,
            // so the top takes its rim points in reverse to face up.
            if (top) {
                for (uint16_t idx : {centre, p1, p0})
                    m.indices.push_back(idx);
            } else {
                for (uint16_t idx : {centre, p0, p1})
                    m.indices.push_back(idx);
            }
        }
    };
    if (capEnds) {
        cap(rings.front(), false);
        cap(rings.back(), true);
    }
    ComputeBounds(m);
    return m;
}

namespace {

// Positive when b lies counter-clockwise from a, negative when clockwise, 0 when they are
// parallel.
float Cross2(glm::vec2 a, glm::vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Splits a simple polygon, counter-clockwise, into triangles by cutting off ears; the indices
// are into `points`, each triangle counter-clockwise.
std::vector<uint16_t> TriangulateOutline(const std::vector<glm::vec2>& points) {
    // The corners not yet cut off, in outline order. Each pass removes one, so 6 corners take 3
    // cuts plus the final triangle, 4 in all. If no corner can be cut, the triangles found so far
    // are returned.
    std::vector<uint16_t> left(points.size());
    for (size_t i = 0; i < left.size(); ++i)
        left[i] = static_cast<uint16_t>(i);
    std::vector<uint16_t> triangles;
    auto inside = [&](glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
        // Points on the border count as inside, so an ear that another corner merely touches is
        // not cut.
        return Cross2(b - a, p - a) >= 0 && Cross2(c - b, p - b) >= 0 && Cross2(a - c, p - c) >= 0;
    };
    size_t guard = left.size() * left.size() + 8; // a polygon that crosses itself ends too
    while (left.size() > 3 && guard-- > 0) {
        bool cut = false;
        for (size_t i = 0; i < left.size() && !cut; ++i) {
            const size_t ia = (i + left.size() - 1) % left.size(), ic = (i + 1) % left.size();
            const glm::vec2 a = points[left[ia]], b = points[left[i]], c = points[left[ic]];
            if (Cross2(b - a, c - b) <= 0) continue; // a reflex or straight corner: no ear
            bool empty = true;
            // Corners at the same position as a, b or c are passed over: they would count as
            // inside and block the ear.
            for (size_t k = 0; k < left.size() && empty; ++k)
                if (k != ia && k != i && k != ic && points[left[k]] != a && points[left[k]] != b &&
                    points[left[k]] != c)
                    empty = !inside(points[left[k]], a, b, c);
            if (!empty) continue;
            triangles.insert(triangles.end(), {left[ia], left[i], left[ic]});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            cut = true;
        }
        if (!cut) break;
    }
    if (left.size() == 3) triangles.insert(triangles.end(), {left[0], left[1], left[2]});
    return triangles;
}

} // namespace

// Gives an outline in the (z, y) plane a thickness along x, centred on x = 0. Either direction
// round the outline works. Too few points, a width that is not above 0 or an outline without area
// gives an empty mesh.
MeshData Extrude(const std::vector<OutlinePoint>& outline, float width) {
    MeshData m;
    std::vector<OutlinePoint> loop = outline;
    if (loop.size() >= 2 && loop.front().z == loop.back().z && loop.front().y == loop.back().y)
        loop.pop_back(); // closed by repeating its first point
    const size_t n = loop.size();
    // Each point needs 6 vertices, one on each flat face and 4 for its edge's quad, so 16-bit
    // indices allow at most 10922 points. Writing the width test as a negation also turns away
    // NaN.
    if (n < 3 || !(width > 0.0f) || 6 * n > 65536) return m;
    float area = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const OutlinePoint &a = loop[i], &b = loop[(i + 1) % n];
        // Sums to twice the signed area: a unit square taken counter-clockwise gives 2, clockwise
        // -2.
        area += a.z * b.y - b.z * a.y;
    }
    if (std::abs(area) < 1e-12f) return m;
    if (area < 0) std::reverse(loop.begin(), loop.end()); // counter-clockwise in (z, y) from here
    std::vector<glm::vec2> points(n);
    glm::vec2 lo{loop[0].z, loop[0].y}, hi = lo;
    for (size_t i = 0; i < n; ++i) {
        points[i] = {loop[i].z, loop[i].y};
        lo = glm::min(lo, points[i]);
        hi = glm::max(hi, points[i]);
    }
    const glm::vec2 span = glm::max(hi - lo, glm::vec2(1e-6f));
    const float half = width * 0.5f;

    // The two flat faces: +x turns the counter-clockwise triangles round to face out.
    const std::vector<uint16_t> triangles = TriangulateOutline(points);
    for (const float side : {half, -half}) {
        const auto base = static_cast<uint16_t>(m.vertices.size());
        // points holds (z, y), so p.y is the height and p.x goes into z.
        for (const glm::vec2& p : points)
            m.vertices.push_back(
                {{side, p.y, p.x}, {side > 0 ? 1.0f : -1.0f, 0, 0}, (p - lo) / span});
        for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
            const uint16_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
            for (uint16_t idx : side > 0 ? std::array{a, c, b} : std::array{a, b, c})
                m.indices.push_back(static_cast<uint16_t>(base + idx));
        }
    }

    // The band round the edge: each edge its own quad, its normal bent towards its neighbours'
    // at the points that are not creases.
    std::vector<glm::vec3> edgeNormal(n);
    // One entry more than there are points: the last is the whole way round, so the closing edge
    // ends at u = 1 and does not run back to 0.
    std::vector<float> perimeter(n + 1, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 d = points[(i + 1) % n] - points[i];
        const float len = glm::length(d);
        // On the bottom edge of a counter-clockwise outline d = (1, 0), which gives (0, -1, 0):
        // down and out.
        edgeNormal[i] = len > 0 ? glm::vec3(0, -d.x, d.y) / len : glm::vec3(0, 1, 0);
        perimeter[i + 1] = perimeter[i] + len;
    }
    auto normalAt = [&](size_t point, size_t edge) {
        if (loop[point].crease) return edgeNormal[edge];
        // Edge i starts at point i, so the edges meeting at a point are the one before it and its
        // own. Adding n first keeps the unsigned subtraction from wrapping at point 0.
        const glm::vec3 sum = edgeNormal[(point + n - 1) % n] + edgeNormal[point % n];
        return glm::length(sum) > 1e-6f ? glm::normalize(sum) : edgeNormal[edge];
    };
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        const glm::vec3 ni = normalAt(i, i), nj = normalAt(j, i);
        const float ui = perimeter[i] / perimeter[n], uj = perimeter[i + 1] / perimeter[n];
        const auto base = static_cast<uint16_t>(m.vertices.size());
        m.vertices.push_back({{half, points[i].y, points[i].x}, ni, {ui, 1}});
        m.vertices.push_back({{half, points[j].y, points[j].x}, nj, {uj, 1}});
        m.vertices.push_back({{-half, points[j].y, points[j].x}, nj, {uj, 0}});
        m.vertices.push_back({{-half, points[i].y, points[i].x}, ni, {ui, 0}});
        for (uint16_t idx : {0, 1, 2, 0, 2, 3})
            m.indices.push_back(static_cast<uint16_t>(base + idx));
    }
    ComputeBounds(m);
    return m;
}

bool AppendMesh(MeshData& into, const MeshData& part, const glm::mat4& transform) {
    // Checked before anything is added, so on false `into` is unchanged. 65536 vertices is the
    // limit because the highest 16-bit index is 65535.
    if (into.vertices.size() + part.vertices.size() > 65536) return false;
    // The inverse transpose keeps normals at right angles to a surface scaled unevenly: stretching
    // x by 2 turns (1, 1, 0) into (0.5, 1, 0) before normalising.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    // A mirroring transform turns every triangle inside out; swapping two corners below turns them
    // back.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    const auto base = static_cast<uint32_t>(into.vertices.size());
    for (const Vertex& v : part.vertices) {
        const glm::vec3 n = normalMatrix * v.normal;
        into.vertices.push_back({glm::vec3(transform * glm::vec4(v.position, 1.0f)),
                                 glm::length(n) > 0 ? glm::normalize(n) : n, v.uv});
    }
    for (size_t t = 0; t + 2 < part.indices.size(); t += 3) {
        const uint16_t a = part.indices[t], b = part.indices[t + 1], c = part.indices[t + 2];
        for (uint16_t idx : mirrored ? std::array{a, c, b} : std::array{a, b, c})
            into.indices.push_back(static_cast<uint16_t>(base + idx));
    }
    ComputeBounds(into);
    return true;
}

// The detail level changes just the round shapes and whatever a registered builder does with it. A
// number nobody registered gives an empty mesh.
MeshData BuildMesh(MeshShape shape, MeshDetail detail) {
    MeshData m;
    switch (shape) {
    case MeshShape::Box:
        m = Box();
        break;
    case MeshShape::Sphere:
        m = Sphere(detail);
        break;
    case MeshShape::Cylinder:
        m = Cylinder(detail);
        break;
    case MeshShape::Capsule:
        m = Capsule(detail);
        break;
    case MeshShape::Plane:
        m = Plane();
        break;
    case MeshShape::Quad:
        m = Quad();
        break;
    default: {
        // A copy, so the builder can run after the lock is released even if the shape is
        // registered anew meanwhile. Calling it under the lock would deadlock as soon as it looked
        // up another registered shape.
        MeshBuilder build;
        {
            ShapeRegistry& r = Shapes();
            const std::lock_guard lock(r.mutex);
            const size_t registered = static_cast<size_t>(shape) - kPrimitiveNames.size();
            if (registered < r.shapes.size()) build = r.shapes[registered].build;
        }
        // The builder runs unlocked: it may itself build other shapes.
        if (build) m = build(detail);
        break;
    }
    }
    // Box, Plane and Quad do not set their bounds themselves, and a registered builder need not
    // either.
    ComputeBounds(m);
    return m;
}

} // namespace engine
