/*
 * Builds weapon parts, a hand and scopes from a few primitives: extruded side outlines (Slab),
 * round-ended rods (Segment), ellipsoids (Blob) and a lathed tube (Scope). Each builder appends
 * its pieces to one MeshData and returns it; pieces look joined because they touch or run into
 * each other. z points towards the muzzle, y up and x to the right. Lower detail thins the round
 * pieces only. GunMeshes pairs names with builders, and RegisterWeaponMeshes hands each pair to
 * the engine.
 */
#include "weapon/GunMeshes.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace game {
namespace {

using engine::LathePoint;
using engine::MeshData;
using engine::MeshDetail;
using engine::OutlinePoint;

// Goes in as an outline point's third value; points that leave it out take the type's default.
constexpr bool kSmooth = false;

// Below full detail the count is halved, but never under 6: 20 becomes 10, while 10 becomes 6
// rather than 5.
int Sides(MeshDetail d, int full) {
    return d == MeshDetail::Full ? full : std::max(6, full / 2);
}

void Add(MeshData& into, const MeshData& part, const glm::mat4& transform = glm::mat4(1.0f)) {
    engine::AppendMesh(into, part, transform);
}

// A rod with round ends of `radius` from a to b (a finger's bone, a bipod leg).
MeshData Segment(glm::vec3 a, glm::vec3 b, float radius, MeshDetail d) {
    const glm::vec3 along = b - a;
    // The rod is first made upright, centred on the origin, with its straight part from -half to
    // half. The round ends lie beyond a and b, so the whole rod measures the distance between them
    // plus twice the radius.
    const float half = glm::length(along) * 0.5f;
    std::vector<LathePoint> profile;
    const int steps = d == MeshDetail::Full ? 4 : 2;
    for (int i = 0; i <= steps; ++i) {
        // The lower cap: t climbs from minus a quarter turn to 0, taking the profile from the tip
        // at -half - radius out to full width at -half. The next loop mirrors it, and the straight
        // side is simply the step between the two loops.
        const float t = -glm::half_pi<float>() * (1.0f - static_cast<float>(i) / steps);
        profile.push_back({radius * std::cos(t), -half + radius * std::sin(t)});
    }
    for (int i = 0; i <= steps; ++i) {
        const float t = glm::half_pi<float>() * static_cast<float>(i) / steps;
        profile.push_back({radius * std::cos(t), half + radius * std::sin(t)});
    }
    // The cosine of a float quarter turn is not exactly zero, so the tips are set to 0 to close on
    // the axis.
    profile.front().radius = profile.back().radius = 0.0f;
    const MeshData rod = engine::Lathe(profile, Sides(d, 10), false);
    // When a and b coincide there is no direction to divide out; up is used instead and the rod
    // becomes a ball.
    const glm::vec3 dir = half > 0 ? along / (2.0f * half) : glm::vec3(0, 1, 0);
    MeshData out;
    Add(out, rod,
        glm::translate(glm::mat4(1.0f), (a + b) * 0.5f) *
            glm::mat4_cast(glm::rotation(glm::vec3(0, 1, 0), dir)));
    return out;
}

// An ellipsoid of half sizes `radii` at `centre`, turned by `degrees` about x.
MeshData Blob(glm::vec3 centre, glm::vec3 radii, MeshDetail d, float degrees = 0.0f) {
    MeshData out;
    // The half sizes are doubled because they scale a sphere mesh taken as one unit across.
    // Scaling comes first, then the turn, then the move, so `radii` are measured along the blob's
    // own axes before it is tilted.
    Add(out, engine::BuildMesh(engine::MeshShape::Sphere, d),
        glm::translate(glm::mat4(1.0f), centre) *
            glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::vec3(1, 0, 0)) *
            glm::scale(glm::mat4(1.0f), radii * 2.0f));
    return out;
}

// Outline points are (z, y) pairs, a side view of the part; `width` is its thickness across x, and
// `x` shifts the whole slab sideways.
MeshData Slab(const std::vector<OutlinePoint>& outline, float width, float x = 0.0f) {
    MeshData out;
    Add(out, engine::Extrude(outline, width), glm::translate(glm::mat4(1.0f), {x, 0, 0}));
    return out;
}

// ---- the pistol ----

MeshData PistolSlide(MeshDetail) {
    MeshData m = Slab({{0.145f, 0.027f},
                       {0.145f, 0.055f},
                       {0.138f, 0.064f},
                       {-0.040f, 0.064f},
                       {-0.047f, 0.058f},
                       {-0.047f, 0.027f}},
                      0.034f);
    // Grip grooves at the back of the slide, standing a little proud of each side.
    for (int i = 0; i < 5; ++i) {
        // Each ridge is 0.003 long and the next starts 0.0065 further on, which leaves gaps of
        // 0.0035; the five start at -0.038 and end with the one at -0.012.
        const float z = -0.038f + 0.0065f * static_cast<float>(i);
        for (const float x : {0.0172f, -0.0172f})
            Add(m, Slab({{z, 0.031f}, {z + 0.003f, 0.031f}, {z + 0.003f, 0.060f}, {z, 0.060f}},
                        0.0012f, x));
    }
    return m;
}

// Traces a closed band: down the outer edge from the front, then back along the inner edge.
// `front` must be greater than `back`. Along the bottom the band is twice `thickness` deep, as its
// edges lie that far below and above `bottom`. The rear end stops about half way up instead of
// reaching `top`, so it needs a grip there to run into; on the pistol it ends near y -0.009,
// inside the frame's front strap.
MeshData TriggerGuard(float front, float back, float top, float depth, float thickness) {
    const float bottom = top - depth;
    return Slab({{front + thickness, top},
                 {front + thickness, bottom + 0.4f * depth, kSmooth},
                 {front - 0.25f * (front - back), bottom - thickness, kSmooth},
                 {back + 0.25f * (front - back), bottom - thickness, kSmooth},
                 {back - thickness, bottom + 0.5f * depth},
                 {back, bottom + 0.5f * depth + thickness},
                 {back + 0.22f * (front - back), bottom + thickness, kSmooth},
                 {front - 0.28f * (front - back), bottom + thickness, kSmooth},
                 {front, bottom + 0.42f * depth, kSmooth},
                 {front, top}},
                0.011f);
}

// The frame's top edge lies at y 0.027, where the slide's underside is, so moving one without the
// other opens a gap or an overlap. At 0.028 wide it is 0.003 narrower than the slide on each side.
MeshData PistolFrame(MeshDetail d) {
    MeshData m = Slab({{0.140f, 0.027f},
                       {0.140f, 0.008f},
                       {0.062f, 0.004f},
                       {0.010f, 0.004f},
                       {0.008f, 0.000f, kSmooth},
                       {-0.002f, -0.060f, kSmooth},
                       {-0.015f, -0.105f},
                       {-0.060f, -0.112f},
                       {-0.052f, -0.060f, kSmooth},
                       {-0.042f, 0.000f, kSmooth},
                       {-0.045f, 0.015f, kSmooth},
                       {-0.062f, 0.024f},
                       {-0.047f, 0.027f}},
                      0.028f);
    Add(m, TriggerGuard(0.058f, 0.004f, 0.004f, 0.026f, 0.0045f));
    Add(m, Segment({0, 0.000f, 0.024f}, {0, -0.015f, 0.028f}, 0.0032f, d)); // the trigger
    return m;
}

// One slab passes right through the frame and makes both grip panels: 0.033 against 0.028 leaves
// 0.0025 showing on each side. The outline stays inside the frame's, so a rim of frame remains
// visible round it.
MeshData PistolGrips(MeshDetail) {
    return Slab({{-0.004f, -0.012f},
                 {-0.013f, -0.060f, kSmooth},
                 {-0.021f, -0.097f},
                 {-0.054f, -0.103f},
                 {-0.049f, -0.060f, kSmooth},
                 {-0.040f, -0.012f}},
                0.033f);
}

// Modelled about its own origin, with the guard's top at y 0 and its opening centred on z 0. The
// trigger starts slightly above that line, at 0.002.
MeshData TriggerLever(MeshDetail d) {
    MeshData m = TriggerGuard(0.030f, -0.030f, 0.0f, 0.026f, 0.005f);
    Add(m, Segment({0, 0.002f, -0.004f}, {0, -0.016f, 0.0f}, 0.0032f, d)); // the trigger
    return m;
}

// ---- hands ----

MeshData HandGrip(MeshDetail d) {
    // The grip runs along y through the origin, about 0.032 across and 0.05 front to back. The
    // palm and the back of the hand lie along its right side and the back strap; four fingers
    // close round the front strap, their tips on the left side, and the thumb lies along the
    // left side above them.
    MeshData m;
    // The 12 degree turn leans the top forward and the bottom back, the same way the pistol's grip
    // slopes.
    Add(m, Blob({0.024f, -0.012f, -0.006f}, {0.018f, 0.048f, 0.036f}, d, 12.0f)); // palm
    Add(m, Blob({0.006f, -0.016f, -0.030f}, {0.022f, 0.044f, 0.016f}, d, 12.0f)); // its heel
    // Heights of the four fingers from the top one down, matched by index with the radii below;
    // the lowest finger is the thinnest.
    const float rows[] = {0.024f, 0.002f, -0.020f, -0.040f};
    const float thick[] = {0.0095f, 0.0100f, 0.0095f, 0.0082f};
    for (int i = 0; i < 4; ++i) {
        const float y = rows[i], r = thick[i];
        const glm::vec3 knuckle{0.030f, y, 0.018f}, middle{0.020f, y - 0.002f, 0.036f},
            front{-0.010f, y - 0.004f, 0.038f}, tip{-0.022f, y - 0.005f, 0.018f};
        // The three bones share their end points, so the round ends overlap into knuckles with no
        // gap at the bends. Each is a little thinner than the last: 0.0095, 0.0090 and 0.0086 for
        // the top finger.
        Add(m, Segment(knuckle, middle, r, d));
        Add(m, Segment(middle, front, r * 0.95f, d));
        Add(m, Segment(front, tip, r * 0.9f, d));
    }
    Add(m, Segment({0.004f, 0.030f, -0.034f}, {-0.020f, 0.042f, -0.006f}, 0.0115f, d)); // thumb
    // Starts at the point where the first thumb bone ends; move both together or the joint opens.
    Add(m, Segment({-0.020f, 0.042f, -0.006f}, {-0.024f, 0.040f, 0.020f}, 0.0100f, d));
    Add(m, Blob({0.016f, -0.060f, -0.018f}, {0.026f, 0.022f, 0.030f}, d)); // the wrist
    return m;
}

// ---- rifle stocks ----

MeshData StockSporter(MeshDetail) {
    // The outline starts at the fore-end, follows the underside back round the grip to the butt at
    // z -0.356, then returns along the top. The pad added below starts at that same z and is 0.001
    // wider on each side.
    MeshData m =
        Slab({{0.310f, -0.006f},           {0.316f, -0.020f, kSmooth},  {0.305f, -0.036f, kSmooth},
              {0.260f, -0.042f, kSmooth},  {0.040f, -0.048f},           {-0.020f, -0.050f},
              {-0.055f, -0.050f, kSmooth}, {-0.072f, -0.062f, kSmooth}, {-0.088f, -0.095f, kSmooth},
              {-0.100f, -0.110f},          {-0.125f, -0.105f},          {-0.130f, -0.080f, kSmooth},
              {-0.160f, -0.066f, kSmooth}, {-0.220f, -0.075f, kSmooth}, {-0.350f, -0.110f},
              {-0.356f, -0.100f},          {-0.356f, 0.012f},           {-0.335f, 0.020f},
              {-0.160f, 0.008f, kSmooth},  {-0.130f, -0.012f, kSmooth}, {-0.115f, -0.012f},
              {-0.115f, -0.006f}},
             0.040f);
    // A dark butt pad and a fore-end cap.
    Add(m, Slab({{-0.356f, -0.100f}, {-0.368f, -0.100f}, {-0.368f, 0.012f}, {-0.356f, 0.012f}},
                0.042f));
    return m;
}

MeshData StockTactical(MeshDetail d) {
    MeshData m = Slab({{-0.200f, 0.020f},
                       {-0.340f, 0.026f},
                       {-0.352f, 0.016f},
                       {-0.352f, -0.086f},
                       {-0.332f, -0.092f},
                       {-0.300f, -0.046f, kSmooth},
                       {-0.240f, -0.026f, kSmooth},
                       {-0.200f, -0.020f}},
                      0.036f);
    // A window through the stock's lower half: a second, narrower skin on each side reads as a
    // frame round it.
    for (const float x : {0.0185f, -0.0185f})
        Add(m, Slab({{-0.255f, -0.030f},
                     {-0.305f, -0.056f},
                     {-0.330f, -0.070f},
                     {-0.330f, -0.010f},
                     {-0.255f, -0.008f}},
                    0.002f, x));
    // The stock body begins only at z -0.200, so this tube bridges the space ahead of it, from
    // about -0.116 with its round end, and overlaps the body for the rest of its length.
    Add(m, Segment({0, 0.008f, -0.130f}, {0, 0.008f, -0.300f}, 0.014f, d)); // the buffer tube
    // The pistol grip with finger grooves down its front.
    Add(m, Slab({{-0.040f, -0.030f},
                 {-0.080f, -0.030f},
                 {-0.106f, -0.124f},
                 {-0.078f, -0.132f},
                 {-0.064f, -0.108f, kSmooth},
                 {-0.060f, -0.090f, kSmooth},
                 {-0.054f, -0.072f, kSmooth},
                 {-0.050f, -0.052f, kSmooth}},
                0.030f));
    return m;
}

// The front edge moves from z 0.070 to 0.110 as it drops from y -0.020 to -0.162, which gives the
// forward curve.
MeshData MagazineCurved(MeshDetail) {
    return Slab({{0.070f, -0.020f},
                 {0.077f, -0.075f, kSmooth},
                 {0.094f, -0.128f, kSmooth},
                 {0.110f, -0.162f},
                 {0.064f, -0.178f},
                 {0.048f, -0.140f, kSmooth},
                 {0.034f, -0.086f, kSmooth},
                 {0.026f, -0.020f}},
                0.026f);
}

MeshData StockPrecision(MeshDetail d) {
    MeshData m =
        Slab({{0.370f, -0.008f},           {0.372f, -0.052f},           {0.050f, -0.056f},
              {-0.030f, -0.060f},          {-0.062f, -0.060f, kSmooth}, {-0.068f, -0.078f, kSmooth},
              {-0.076f, -0.130f},          {-0.106f, -0.136f},          {-0.110f, -0.092f, kSmooth},
              {-0.132f, -0.062f, kSmooth}, {-0.200f, -0.066f, kSmooth}, {-0.300f, -0.086f},
              {-0.312f, -0.104f},          {-0.382f, -0.104f},          {-0.382f, 0.040f},
              {-0.330f, 0.046f},           {-0.180f, 0.046f},           {-0.160f, 0.020f, kSmooth},
              {-0.136f, 0.000f},           {-0.130f, -0.008f}},
             0.052f);
    // The cheek piece's adjusting posts and a rubber butt pad.
    Add(m, Slab({{-0.382f, -0.110f}, {-0.396f, -0.110f}, {-0.396f, 0.046f}, {-0.382f, 0.046f}},
                0.056f));
    // The guard's top, y -0.056, lies just inside the stock, whose underside is near -0.059 there,
    // so no gap shows at the front; its rear end meets the front of the grip.
    Add(m, TriggerGuard(-0.010f, -0.062f, -0.056f, 0.024f, 0.005f));
    // The folded bipod: two legs along the fore-end's underside.
    for (const float x : {0.014f, -0.014f})
        Add(m, Segment({x, -0.064f, 0.340f}, {x, -0.066f, 0.120f}, 0.0055f, d));
    // Ties the front ends of the legs together: its half width of 0.024 covers both, at 0.014
    // either side of the middle.
    Add(m, Blob({0, -0.060f, 0.340f}, {0.024f, 0.010f, 0.014f}, d));
    return m;
}

// ---- scopes ----

MeshData Scope(MeshDetail d, float length, float eyepiece, float objective) {
    // The profile pairs a radius with a distance along the axis, from the eyepiece at -h to the
    // objective at h. Points near the ends are measured from those ends and the collar from the
    // centre, so a longer scope grows in its plain tube. The quarter turn below takes +y to +z,
    // which points the objective at the muzzle.
    const float tube = 0.0135f, h = length * 0.5f;
    std::vector<LathePoint> profile = {
        {eyepiece * 0.8f, -h, true},  {eyepiece, -h + 0.006f, true},
        {eyepiece, -h + 0.040f},      {tube * 1.15f, -h + 0.070f, true},
        {tube, -h + 0.074f, true},    {tube, -0.030f, true},
        {tube * 1.4f, -0.024f, true}, {tube * 1.4f, 0.024f, true},
        {tube, 0.030f, true},         {tube, h - 0.070f - objective, true},
        {objective, h - 0.030f},      {objective, h - 0.004f, true},
        {objective * 0.88f, h, true},
    };
    MeshData m;
    // The lathe turns about y; the scope lies along z.
    Add(m, engine::Lathe(profile, Sides(d, 20), true),
        glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), glm::vec3(1, 0, 0)));
    // Turrets for elevation (on top) and windage (on the right).
    Add(m, Segment({0, 0, 0}, {0, tube * 2.6f, 0}, tube * 0.75f, d));
    // Both turrets start on the axis, so their inner ends stay buried in the collar of radius
    // 0.0189. This one reaches 0.0324 plus a round end of 0.0095, about 0.042 out.
    Add(m, Segment({0, 0, 0}, {tube * 2.4f, 0, 0}, tube * 0.7f, d));
    return m;
}

// The three sizes pass overall length, eyepiece radius and objective radius. They are separate
// functions because the table's builders take nothing but the detail.
MeshData ScopeShort(MeshDetail d) {
    return Scope(d, 0.22f, 0.019f, 0.021f);
}
MeshData ScopeMedium(MeshDetail d) {
    return Scope(d, 0.28f, 0.020f, 0.027f);
}
MeshData ScopeLong(MeshDetail d) {
    return Scope(d, 0.36f, 0.021f, 0.035f);
}

} // namespace

// The table is made on the first call and lasts for the rest of the program, so the returned
// reference stays valid. It holds builders, not meshes; a new part needs an entry here to be
// registered.
const std::vector<GunMesh>& GunMeshes() {
    static const std::vector<GunMesh> meshes = {
        {"pistol_slide", PistolSlide},       {"pistol_frame", PistolFrame},
        {"pistol_grips", PistolGrips},       {"hand_grip", HandGrip},
        {"stock_sporter", StockSporter},     {"stock_tactical", StockTactical},
        {"magazine_curved", MagazineCurved}, {"stock_precision", StockPrecision},
        {"trigger_lever", TriggerLever},     {"scope_short", ScopeShort},
        {"scope_medium", ScopeMedium},       {"scope_long", ScopeLong},
    };
    return meshes;
}

// Passes the builder itself rather than a finished mesh, which leaves the choice of detail to the
// receiver.
void RegisterWeaponMeshes() {
    for (const GunMesh& m : GunMeshes())
        engine::RegisterMeshShape(m.name, m.build);
}

} // namespace game
