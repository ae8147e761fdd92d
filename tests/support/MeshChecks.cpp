/*
 * Walks an indexed triangle list three indices at a time and counts faults, zero meaning the
 * surface passed: one check compares each triangle's winding with its vertex normals, the other
 * pairs up edges by position.
 */
#include "support/MeshChecks.h"

#include <glm/glm.hpp>

#include <array>
#include <cmath>
#include <map>

namespace testsupport {
namespace {

using Key = std::array<long long, 3>;

// Rounds to steps of 0.00001, so vertices repeated at a seam normally get equal keys despite tiny
// float differences: 0.14 becomes 14000.
Key KeyOf(glm::vec3 p) {
    return {std::llround(p.x * 1e5), std::llround(p.y * 1e5), std::llround(p.z * 1e5)};
}

} // namespace

int TrianglesFacingWrong(const engine::MeshData& m) {
    int wrong = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const engine::Vertex& a = m.vertices.at(m.indices[i]);
        const engine::Vertex& b = m.vertices.at(m.indices[i + 1]);
        const engine::Vertex& c = m.vertices.at(m.indices[i + 2]);
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::length(face) < 1e-9f) continue; // a sliver at a pole
        if (glm::dot(face, a.normal + b.normal + c.normal) <= 0.0f) ++wrong;
    }
    return wrong;
}

int OpenEdges(const engine::MeshData& m) {
    // Each directed edge of a closed, consistently wound surface is matched by its reverse.
    std::map<std::pair<Key, Key>, int> balance;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Key k[3] = {KeyOf(m.vertices.at(m.indices[i]).position),
                          KeyOf(m.vertices.at(m.indices[i + 1]).position),
                          KeyOf(m.vertices.at(m.indices[i + 2]).position)};
        if (k[0] == k[1] || k[1] == k[2] || k[0] == k[2]) continue; // no area
        for (int e = 0; e < 3; ++e) {
            const Key &from = k[e], &to = k[(e + 1) % 3];
            // Both directions share one ordered key: A to B adds one and B to A takes one away.
            // Two neighbours wound alike cancel to 0, a lone triangle's edge leaves 1, and two
            // running the same way leave 2.
            if (from < to)
                ++balance[{from, to}];
            else
                --balance[{to, from}];
        }
    }
    int open = 0;
    for (const auto& [edge, count] : balance)
        open += std::abs(count);
    return open;
}

} // namespace testsupport
