#include "targets/BottleMesh.h"

#include <vector>

namespace game {

engine::MeshData BuildBottleMesh(engine::MeshDetail detail) {
    const std::vector<engine::LathePoint> profile = {
        {0.000f, -0.462f},      {0.060f, -0.478f}, {0.110f, -0.496f}, {0.128f, -0.500f},
        {0.137f, -0.494f},      {0.140f, -0.480f}, {0.140f, 0.040f},  {0.138f, 0.080f},
        {0.130f, 0.120f},       {0.115f, 0.160f},  {0.093f, 0.197f},  {0.072f, 0.228f},
        {0.057f, 0.258f},       {0.050f, 0.290f},  {0.047f, 0.330f},  {0.046f, 0.425f, true},
        {0.055f, 0.432f},       {0.058f, 0.452f},  {0.056f, 0.472f},  {0.050f, 0.482f, true},
        {0.040f, 0.484f, true}, {0.036f, 0.470f},  {0.000f, 0.470f},
    };
    // Twenty sides: even 200 pixels across in the scope, the outline strays from round by about
    // a pixel.
    if (detail == engine::MeshDetail::Full) return engine::Lathe(profile, 20, false);
    // Far away the heel and lip curves are a pixel or two: every other point of them will do.
    std::vector<engine::LathePoint> coarse;
    for (size_t i = 0; i < profile.size(); ++i)
        if (i % 2 == 0 || profile[i].crease || i + 1 == profile.size())
            coarse.push_back(profile[i]);
    return engine::Lathe(coarse, 12, false);
}

void RegisterTargetMeshes() {
    engine::RegisterMeshShape("bottle", BuildBottleMesh);
}

} // namespace game
