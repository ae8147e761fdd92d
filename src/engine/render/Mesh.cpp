#include "engine/render/Mesh.h"

#include <glm/gtc/constants.hpp>

#include <array>
#include <cmath>

namespace engine {
namespace {

constexpr std::array<const char*, kMeshShapeCount> kNames = {
    "box", "sphere", "cylinder", "capsule", "plane", "quad", "bottle"};

void ComputeBounds(MeshData& m) {
    if (m.vertices.empty()) return;
    m.boundsMin = m.boundsMax = m.vertices.front().position;
    for (const Vertex& v : m.vertices) {
        m.boundsMin = glm::min(m.boundsMin, v.position);
        m.boundsMax = glm::max(m.boundsMax, v.position);
    }
}

// A flat rectangle centred on `centre`. `right` and `up` are half extents as seen from outside
// (texture u and v); the engine's axes are left-handed, so right x up points into the surface.
void AddFace(MeshData& m, glm::vec3 centre, glm::vec3 right, glm::vec3 up,
             glm::vec2 uvScale = {1, 1}) {
    const glm::vec3 normal = glm::normalize(glm::cross(up, right));
    const auto base = static_cast<uint16_t>(m.vertices.size());
    m.vertices.push_back({centre - right - up, normal, {0, 0}});
    m.vertices.push_back({centre + right - up, normal, {uvScale.x, 0}});
    m.vertices.push_back({centre + right + up, normal, uvScale});
    m.vertices.push_back({centre - right + up, normal, {0, uvScale.y}});
    for (uint16_t i : {0, 2, 1, 0, 3, 2})
        m.indices.push_back(static_cast<uint16_t>(base + i));
}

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
            const float u = static_cast<float>(i) / kCells, v = static_cast<float>(j) / kCells;
            m.vertices.push_back({{(u - 0.5f) * 10.0f, 0.0f, (v - 0.5f) * 10.0f}, normal, {u, v}});
        }
    for (int j = 0; j < kCells; ++j)
        for (int i = 0; i < kCells; ++i) {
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
    return d == MeshDetail::Full ? full : full / 2;
}

MeshData Sphere(MeshDetail d) {
    std::vector<LathePoint> profile;
    AddArc(profile, 0.5f, 0.0f, -glm::half_pi<float>(), glm::half_pi<float>(), Segments(d, 16));
    profile.front().radius = profile.back().radius = 0.0f;
    return Lathe(profile, Segments(d, 24), false);
}

MeshData Cylinder(MeshDetail d) {
    return Lathe({{0.5f, -1.0f}, {0.5f, 1.0f}}, Segments(d, 24), true);
}

MeshData Capsule(MeshDetail d) {
    std::vector<LathePoint> profile;
    AddArc(profile, 0.5f, -0.5f, -glm::half_pi<float>(), 0.0f, Segments(d, 8));
    AddArc(profile, 0.5f, 0.5f, 0.0f, glm::half_pi<float>(), Segments(d, 8));
    profile.front().radius = profile.back().radius = 0.0f;
    return Lathe(profile, Segments(d, 24), false);
}

MeshData Bottle(MeshDetail d) {
    // A glass bottle: indented base, rounded heel, straight body, a shoulder easing into the
    // neck, and a rolled lip at the top.
    const std::vector<LathePoint> profile = {
        {0.000f, -0.462f},      {0.060f, -0.478f}, {0.110f, -0.496f}, {0.128f, -0.500f},
        {0.137f, -0.494f},      {0.140f, -0.480f}, {0.140f, 0.040f},  {0.138f, 0.080f},
        {0.130f, 0.120f},       {0.115f, 0.160f},  {0.093f, 0.197f},  {0.072f, 0.228f},
        {0.057f, 0.258f},       {0.050f, 0.290f},  {0.047f, 0.330f},  {0.046f, 0.425f, true},
        {0.055f, 0.432f},       {0.058f, 0.452f},  {0.056f, 0.472f},  {0.050f, 0.482f, true},
        {0.040f, 0.484f, true}, {0.036f, 0.470f},  {0.000f, 0.470f},
    };
    // Twenty sides: even 200 pixels across in the scope, the outline strays from round by about
    // a pixel.
    if (d == MeshDetail::Full) return Lathe(profile, 20, false);
    // Far away the heel and lip curves are a pixel or two: every other point of them will do.
    std::vector<LathePoint> coarse;
    for (size_t i = 0; i < profile.size(); ++i)
        if (i % 2 == 0 || profile[i].crease || i + 1 == profile.size())
            coarse.push_back(profile[i]);
    return Lathe(coarse, 12, false);
}

} // namespace

std::optional<MeshShape> MeshShapeFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) return static_cast<MeshShape>(i);
    return std::nullopt;
}

const char* MeshShapeName(MeshShape shape) {
    return kNames[static_cast<size_t>(shape)];
}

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
        edgeNormal[i] = len > 0 ? glm::vec2(d.y, -d.x) / len : glm::vec2(1, 0);
        arc[i + 1] = arc[i] + len;
    }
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
        const glm::vec2 below = i > 0 ? edgeNormal[i - 1] : edgeNormal[0];
        const glm::vec2 above = i + 1 < n ? edgeNormal[i] : edgeNormal[n - 2];
        if (p.radius <= 0.0f && (i == 0 || i + 1 == n)) {
            rings.push_back({0.0f, p.y, v, {0.0f, i == 0 ? -1.0f : 1.0f}}); // a pole
        } else if (p.crease && i > 0 && i + 1 < n) {
            rings.push_back({p.radius, p.y, v, below});
            rings.push_back({p.radius, p.y, v, above});
        } else {
            glm::vec2 sum = below + above;
            rings.push_back(
                {p.radius, p.y, v, glm::length(sum) > 1e-6f ? glm::normalize(sum) : above});
        }
    }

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

    auto cap = [&](const Ring& r, bool top) {
        if (r.radius <= 0) return;
        const glm::vec3 normal{0, top ? 1.0f : -1.0f, 0};
        const auto centre = static_cast<uint16_t>(m.vertices.size());
        m.vertices.push_back({{0, r.y, 0}, normal, {0.5f, 0.5f}});
        for (int j = 0; j < columns; ++j) {
            const float a =
                static_cast<float>(j) / static_cast<float>(segments) * glm::two_pi<float>();
            const float c = std::cos(a), s = std::sin(a);
            m.vertices.push_back(
                {{r.radius * c, r.y, r.radius * s}, normal, {0.5f + 0.5f * c, 0.5f + 0.5f * s}});
        }
        for (int j = 0; j < segments; ++j) {
            const auto p0 = static_cast<uint16_t>(centre + 1 + j),
                       p1 = static_cast<uint16_t>(p0 + 1);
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
    case MeshShape::Bottle:
        m = Bottle(detail);
        break;
    }
    ComputeBounds(m);
    return m;
}

} // namespace engine
