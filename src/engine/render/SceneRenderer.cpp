/*
 * Draws the 3D view of one camera. Draw clears the frame, Collect turns the visible mesh renderers
 * and sprites into sorted items and uploads their instance data to one buffer, and DrawItems then
 * draws the opaque items, DrawSky the background, and DrawItems again the transparent items.
 * Neighbouring items that look alike become one instanced draw. Programs, meshes and the sky dome
 * are built when first needed and kept until the destructor. Init has to run before the first
 * Draw, and the GL context must be current for all of it, destruction included.
 */
#include "engine/render/internal/SceneRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogTags.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/internal/Shaders.h"
#include "engine/render/internal/TextureCache.h"
#include "engine/ui/SpriteRenderer.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <tuple>

namespace engine {

// A unit sphere of 21 rings with 33 points each, 693 in all, so that 16-bit indices suffice. The
// rings lie closest together around the horizon and far apart towards the poles.
SkyDome BuildSkyDome() {
    // Rings by elevation in degrees.
    const float rings[] = {-90, -40,  -15,   -6, -3, -1.5f, 0,  1,  2,  3.5f, 5,
                           7,   9.5f, 12.5f, 16, 21, 28,    38, 52, 70, 90};
    constexpr int kSegments = 32;
    SkyDome dome;
    std::vector<glm::vec3>& points = dome.points;
    std::vector<uint16_t>& indices = dome.indices;
    const int ringCount = static_cast<int>(std::size(rings));
    for (int r = 0; r < ringCount; ++r) {
        const float e = glm::radians(rings[r]);
        // The last point of a ring repeats the first, so that the cell at the seam can use a + 1
        // like the others, without wrapping round.
        for (int j = 0; j <= kSegments; ++j) {
            const float a = glm::two_pi<float>() * static_cast<float>(j) / kSegments;
            points.emplace_back(std::cos(e) * std::cos(a), std::sin(e), std::cos(e) * std::sin(a));
        }
    }
    for (int r = 0; r + 1 < ringCount; ++r)
        for (int j = 0; j < kSegments; ++j) {
            // a and b are the same corner on this ring and the next: ring 0, segment 0 gives 0 and
            // 33, and the triangles 0, 33, 1 and 1, 33, 34. At the poles one triangle of each cell
            // has no area, which draws nothing.
            const auto a = static_cast<uint16_t>(r * (kSegments + 1) + j),
                       b = static_cast<uint16_t>(a + kSegments + 1);
            for (uint16_t i : {a, b, static_cast<uint16_t>(a + 1), static_cast<uint16_t>(a + 1), b,
                               static_cast<uint16_t>(b + 1)})
                indices.push_back(i);
        }
    return dome;
}

namespace {

constexpr int kSpriteMode = shaders::kSprite; // unlit picture, blended, both sides
// 80 bytes: the four columns of the model matrix and the normal scale. It has to equal
// sizeof(Instance), which DrawItems uses for its offsets into the same buffer.
constexpr GLsizei kInstanceStride = sizeof(glm::vec4) * 5;

// The six planes of the view volume in world space, with their normals pointing inwards.
struct Frustum {
    glm::vec4 planes[6];

    explicit Frustum(const glm::mat4& m) {
        // glm stores columns, so m[column][row] gathers a row here. A point is inside when -w <= x
        // <= w in clip space (y and z alike), and each of these inequalities is one sum or
        // difference with the last row.
        const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
        const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
        const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
        const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
        // With normals of length 1 the plane equation gives a distance in world units, which Sees
        // can compare with a radius.
        for (glm::vec4& p : planes)
            p /= glm::length(glm::vec3(p));
    }
    // False only when the sphere lies wholly behind one plane. A sphere outside near a corner can
    // still pass; that costs a draw but loses no visible object.
    bool Sees(const glm::vec3& centre, float radius) const {
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
        return true;
    }
};

// Maps smoothness 0..1 to an exponent from 2 to 2048, doubling with each tenth: 0.5 gives 2^6 =
// 64. Values outside the range are clamped.
float Shininess(float smoothness) {
    return std::exp2(1.0f + std::clamp(smoothness, 0.0f, 1.0f) * 10.0f);
}

int ModeOf(const MaterialData& m) {
    switch (m.shader) {
    case Shader::Lit:
        // A lit material without specular takes the mode without highlights; the two modes have
        // separate programs.
        return m.specular > 0.0f ? shaders::kShiny : shaders::kLit;
    case Shader::Transparent:
        return shaders::kGlass;
    case Shader::Unlit:
    case Shader::Sky:
        return shaders::kUnlit;
    }
    return shaders::kLit;
}

// Per-instance model matrix, and what undoes the scale on normals (1 / scale^2 per axis).
void FillInstance(const glm::mat4& model, glm::vec4 (&columns)[4], glm::vec4& normalScale) {
    for (int i = 0; i < 4; ++i)
        columns[i] = model[i];
    for (int i = 0; i < 3; ++i) {
        const float lengthSquared = glm::dot(glm::vec3(model[i]), glm::vec3(model[i]));
        // Multiplying a normal by this and then by the model matrix leaves it divided by the
        // scale, as a normal needs: an axis scaled by 2 gives 1/4, and 1/4 times 2 is 1/2. An axis
        // scaled to nothing gets 0 instead of an infinite value.
        normalScale[i] = lengthSquared > 1e-12f ? 1.0f / lengthSquared : 0.0f;
    }
    normalScale.w = 0.0f;
}

// The longest axis, so that a bounding sphere still covers an object scaled unevenly: a scale of
// (1, 3, 2) gives 3. The square root is taken once, after the comparison.
float MaxScale(const glm::mat4& m) {
    return std::sqrt(std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])),
                               glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                               glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}

// Scene files write materials inline, so equal-looking surfaces are often separate materials:
// they batch by what they look like, not by which material object they are.
auto LookKey(const MaterialData* m) {
    static const MaterialData none;
    const MaterialData& d = m ? *m : none;
    return std::tie(d.emission.r, d.emission.g, d.emission.b, d.specular, d.smoothness);
}

// Everything SetMaterial and DrawItems take from the first item of a batch has to be in this key,
// or the other items would be drawn with its values. A new per-material uniform therefore belongs
// here or in LookKey. Mode and texture come first, so sorting by the key also keeps changes of
// program and texture few.
template <class Item> auto BatchKey(const Item& i) {
    return std::tuple_cat(std::tie(i.mode, i.texture, i.mesh, i.detail, i.mirrored, i.colour.r,
                                   i.colour.g, i.colour.b, i.colour.a, i.uvTransform.x,
                                   i.uvTransform.y, i.uvTransform.z, i.uvTransform.w),
                          LookKey(i.material));
}

template <class Item> bool SameBatch(const Item& a, const Item& b) {
    return BatchKey(a) == BatchKey(b);
}

// Sky colours for the glass reflections when the camera shows no sky: its background.
void SkyColours(const Camera& camera, glm::vec3& top, glm::vec3& horizon, glm::vec3& bottom) {
    const Skybox* sky = camera.gameObject().GetComponent<Skybox>();
    if (sky && sky->enabled() && sky->material.valid()) {
        const MaterialData& m = *sky->material.data();
        top = m.skyTop;
        horizon = m.skyHorizon;
        bottom = m.skyBottom;
        return;
    }
    top = horizon = glm::vec3(camera.backgroundColor);
    bottom = glm::vec3(camera.backgroundColor) * 0.6f;
}

} // namespace

// Builds the camera's matrices from its position and rotation; its scale plays no part. The size
// and the clip distances are forced into a range where the projection exists: no zero height, a
// near plane above 0 and a far plane beyond it.
View MakeView(const Camera& camera, int width, int height) {
    View v;
    v.width = std::max(width, 1);
    v.height = std::max(height, 1);
    const Transform& t = camera.transform();
    v.position = t.position();
    // The engine's camera looks along its +z; GL's eye space looks along -z. Flipping z on the way
    // in keeps +x on the right of the picture (no mirror image).
    const glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.0f), v.position) * glm::mat4_cast(t.rotation());
    // A point 5 ahead of the camera has z = 5 in its own space and -5 after the flip. The flip
    // also reverses the winding of every triangle on the screen, which DrawItems answers with
    // glFrontFace.
    v.view = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(cameraToWorld);
    // This is the vertical angle; the horizontal one follows from the aspect ratio. At 0 or 180
    // degrees the projection would break down.
    const float fov = glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f));
    const float nearClip = std::max(camera.nearClip, 1e-4f);
    const float farClip = std::max(camera.farClip, nearClip * 1.001f);
    v.projection = glm::perspective(fov, static_cast<float>(v.width) / static_cast<float>(v.height),
                                    nearClip, farClip);
    v.viewProjection = v.projection * v.view;
    return v;
}

SceneRenderer::SceneRenderer(TextureCache& textures) : textures_(textures) {}

SceneRenderer::~SceneRenderer() {
    for (size_t i = 0; i < meshes_.size(); ++i) {
        // The list grows in steps, so some entries may never have been built and own no GL
        // objects.
        if (!meshBuilt_[i]) continue;
        glDeleteVertexArrays(1, &meshes_[i].vao);
        glDeleteBuffers(1, &meshes_[i].vertices);
        glDeleteBuffers(1, &meshes_[i].indices);
    }
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
    if (skyVertices_) glDeleteBuffers(1, &skyVertices_);
    if (skyIndices_) glDeleteBuffers(1, &skyIndices_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

void SceneRenderer::Init() {
    // The programs are built when first drawn with: a first frame that shows no 3D (a loading
    // screen) builds none.
    glGenBuffers(1, &instanceBuffer_);
    // A vertex array with no attributes enabled, for the sun, whose four vertices come from no
    // buffer.
    glGenVertexArrays(1, &emptyVao_);
}

// Returns the program for a mode, in use and with this frame's uniforms set, or null when it did
// not build. A failed build is logged once and not tried again.
SceneRenderer::MeshProgram* SceneRenderer::UseMode(int mode, bool textured, const Camera& camera,
                                                   const View& view) {
    // The textured programs come first and the plain ones follow, kMeshModeCount places later.
    MeshProgram& p =
        meshPrograms_[static_cast<size_t>(mode + (textured ? 0 : shaders::kMeshModeCount))];
    if (!p.tried) {
        p.tried = true;
        const std::string name =
            "mesh (mode " + std::to_string(mode) + (textured ? ")" : ", plain)");
        if (!p.program.Build(name.c_str(), shaders::MeshVertex(mode, textured).c_str(),
                             shaders::MeshFragment(mode, textured).c_str()))
            Log::Warn(logtag::kRender, p.program.error() + "; those surfaces are not drawn");
    }
    if (!p.program.valid()) return nullptr;
    p.program.Use();
    if (!p.located) {
        p.located = true;
        const gl::Program& m = p.program;
        // The braces fill the fields by position, so this list and the order of the fields in
        // MeshUniforms must change together.
        p.u = {m.Uniform("uViewProj"),   m.Uniform("uUvTransform"), m.Uniform("uColor"),
               m.Uniform("uTexture"),    m.Uniform("uEmission"),    m.Uniform("uSpecular"),
               m.Uniform("uShininess"),  m.Uniform("uCamera"),      m.Uniform("uToLight"),
               m.Uniform("uLightColor"), m.Uniform("uAmbient"),     m.Uniform("uSkyTop"),
               m.Uniform("uSkyHorizon"), m.Uniform("uSkyBottom"),   m.Uniform("uFogColor"),
               m.Uniform("uFog"),        m.Uniform("uTransmission")};
    }
    // Camera, light and fog stay the same through a frame, so each program gets them once, at its
    // first use. Draw raises frame_ before any drawing, which makes the stored number stale.
    if (p.frame != frame_) {
        ApplyFrameUniforms(p.u, camera, view);
        p.frame = frame_;
    }
    return &p;
}

// Returns the shape's GPU copy and builds it on first request; a shape registered again later
// keeps its old mesh here. Growing the list can move its entries, so finish with the returned
// reference before asking for another shape.
SceneRenderer::GpuMesh& SceneRenderer::Mesh(MeshShape shape, MeshDetail detail) {
    // Two places per shape, full then coarse: the coarse cylinder (shape 2) is at 5.
    const auto index = static_cast<size_t>(shape) * 2 + (detail == MeshDetail::Low ? 1 : 0);
    if (index >= meshes_.size()) {
        meshes_.resize(index + 2);
        meshBuilt_.resize(index + 2, false);
    }
    GpuMesh& g = meshes_[index];
    if (meshBuilt_[index]) return g;
    const MeshData data = BuildMesh(shape, detail);
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vertices);
    glGenBuffers(1, &g.indices);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    // The vertex array remembers this binding, so it must be made while the array is bound;
    // DrawItems then binds the array alone to get the indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(shaders::kPosition);
    glVertexAttribPointer(shaders::kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(shaders::kNormal);
    glVertexAttribPointer(shaders::kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(shaders::kUv);
    glVertexAttribPointer(shaders::kUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // These five attributes advance once per instance instead of once per vertex. Their pointers
    // are left to DrawItems, because they differ from batch to batch.
    for (unsigned i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(shaders::kModel0 + i);
        glVertexAttribDivisor(shaders::kModel0 + i, 1);
    }
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(data.indices.size());
    g.centre = data.boundsCentre();
    g.radius = data.boundsRadius();
    meshBuilt_[index] = true;
    return g;
}

// Fills opaque_, transparent_ and the instance buffer for this view. Items point to material data
// owned elsewhere, so they are good only for the Draw that collected them.
void SceneRenderer::Collect(const View& view, FrameStats& stats) {
    opaque_.clear();
    transparent_.clear();
    const Frustum frustum(view.viewProjection);
    // Pixels on the screen per unit of size at distance 1: below kLowDetailPixels across, a
    // round shape is drawn with its coarse mesh.
    constexpr float kLowDetailPixels = 48.0f;
    // With a 60 degree field of view and a height of 1080 this is 1.732 * 540, about 935. A shape
    // with the bounds of a unit cube (radius 0.866) then measures about 1620 pixels at distance 1
    // and falls below 48 beyond a distance of about 34.
    const float pixelsPerUnit = view.projection[1][1] * static_cast<float>(view.height) * 0.5f;

    for (MeshRenderer* r : MeshRenderer::All()) {
        const MaterialData& material = r->material.valid() ? *r->material.data() : defaultMaterial_;
        // The full mesh is fetched even for objects about to be culled, since its bounds are
        // needed for the test. They also serve the coarse version.
        const GpuMesh& mesh = Mesh(r->mesh, MeshDetail::Full);
        const glm::mat4 model = r->transform().localToWorld();
        const glm::vec3 centre = glm::vec3(model * glm::vec4(mesh.centre, 1.0f));
        const float radius = mesh.radius * MaxScale(model);
        if (!frustum.Sees(centre, radius)) {
            ++stats.culled;
            continue;
        }
        Item item{};
        item.material = &material;
        item.mesh = r->mesh;
        item.distance = glm::length(centre - view.position);
        // The pixel size would be 2 * radius * pixelsPerUnit / distance; multiplying the limit
        // instead avoids dividing by a distance of 0.
        item.detail =
            2.0f * radius * pixelsPerUnit < kLowDetailPixels * std::max(item.distance, 1e-3f)
                ? MeshDetail::Low
                : MeshDetail::Full;
        item.mode = ModeOf(material);
        // A negative determinant means an odd number of mirrored axes, which turns the triangles'
        // winding round.
        item.mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
        item.texture = textures_.ForMaterial(material);
        // A material that gets the shared white texture is drawn with the plain program, which is
        // kept apart from the textured one.
        item.textured = item.texture != textures_.white();
        item.colour = material.color;
        // Offset in x and y, scale in z and w; sprites use the same layout for their part of a
        // picture.
        item.uvTransform = glm::vec4(0.0f, 0.0f, material.tiling);
        FillInstance(model, item.instance.model, item.instance.normalScale);
        (item.mode == shaders::kGlass ? transparent_ : opaque_).push_back(item);
    }

    if (const World* world = World::Current()) {
        // Sprites are few (effects, markers): a walk of the scene finds them.
        std::vector<const GameObject*> stack;
        for (const auto& root : world->roots())
            stack.push_back(root.get());
        while (!stack.empty()) {
            const GameObject* o = stack.back();
            stack.pop_back();
            // Leaving before the children are pushed skips the whole branch below an inactive
            // object.
            if (!o->activeInHierarchy()) continue;
            for (const auto& child : o->children())
                stack.push_back(child.get());
            for (const SpriteRenderer* s : o->GetComponents<SpriteRenderer>()) {
                if (!s->enabled() || !s->sprite.valid()) continue;
                const glm::vec2 size = s->sprite.worldSize();
                // Moves the quad, which is centred on its origin, so that the pivot lands on the
                // object's position. A size of (2, 4) with its pivot at (0.5, 0) gives (0, 2): the
                // picture rises by half its height.
                const glm::vec2 offset = (glm::vec2(0.5f) - s->sprite.pivot()) * size;
                // Applied from right to left: the unit quad is sized, shifted by the pivot, and
                // only then placed by the object.
                const glm::mat4 model = o->transform().localToWorld() *
                                        glm::translate(glm::mat4(1.0f), glm::vec3(offset, 0.0f)) *
                                        glm::scale(glm::mat4(1.0f), glm::vec3(size, 1.0f));
                const glm::vec3 centre = glm::vec3(model[3]);
                // 0.71 is half the diagonal of a 1 x 1 quad (0.707), rounded up.
                if (!frustum.Sees(centre, 0.71f * MaxScale(model))) {
                    ++stats.culled;
                    continue;
                }
                Item item{};
                // Without a material SetMaterial sends no emission and no specular; the colour and
                // the texture come from the item itself.
                item.material = nullptr;
                item.mesh = MeshShape::Quad;
                item.detail = MeshDetail::Full;
                item.mode = kSpriteMode;
                // Sprites are drawn from both sides, so their winding does not matter.
                item.mirrored = false;
                item.texture = textures_.Get(s->sprite.texture());
                item.textured = true;
                item.colour = s->color;
                const glm::vec2 tl = s->sprite.uvTopLeft(), br = s->sprite.uvBottomRight();
                item.uvTransform = glm::vec4(tl, br - tl);
                item.distance = glm::length(centre - view.position);
                FillInstance(model, item.instance.model, item.instance.normalScale);
                transparent_.push_back(item);
            }
        }
    }

    // Batches together; inside a batch near to far, so that hidden pixels are rejected early.
    std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
        const auto ka = BatchKey(a), kb = BatchKey(b);
        // Distance decides only between equal keys; ahead of the key it would tear the batches
        // apart.
        return ka < kb || (ka == kb && a.distance < b.distance);
    });
    // Far to near, because blending needs what lies behind to be drawn already. Items at equal
    // distance keep the order they were collected in, so a tie does not depend on the sort. Only
    // items that end up side by side can share a draw.
    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [](const Item& a, const Item& b) { return a.distance > b.distance; });

    // One array in drawing order, opaque items first. DrawItems finds an instance by its place in
    // the item list, so nothing may reorder the lists after this point.
    instances_.clear();
    instances_.reserve(opaque_.size() + transparent_.size());
    for (const Item& i : opaque_)
        instances_.push_back(i.instance);
    for (const Item& i : transparent_)
        instances_.push_back(i.instance);
    stats.objects += static_cast<int>(instances_.size());
    if (instances_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t bytes = instances_.size() * sizeof(Instance);
    if (bytes > instanceCapacity_) {
        // Grows to at least double, so that a slowly filling scene does not reallocate every
        // frame: 800 bytes with 880 needed becomes 1600. The old contents are lost, which does no
        // harm as the whole array is uploaded next.
        instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
}

// glUniform calls write to the program in use, so UseMode makes it current before coming here.
void SceneRenderer::ApplyFrameUniforms(const MeshUniforms& u, const Camera& camera,
                                       const View& view) {
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glUniform3fv(u.camera, 1, glm::value_ptr(view.position));
    // Without a light the direction is straight up and the light's colour black.
    glm::vec3 toLight(0, 1, 0), lightColour(0.0f);
    if (const Light* light = Light::Main()) {
        const glm::vec3 d = light->direction();
        // The light's direction is the way it travels, so the way to the light is its opposite. A
        // zero vector is left out because normalizing it would give NaN.
        if (glm::dot(d, d) > 1e-12f) toLight = -glm::normalize(d);
        lightColour = light->color * std::max(light->intensity, 0.0f);
    }
    glUniform3fv(u.toLight, 1, glm::value_ptr(toLight));
    glUniform3fv(u.lightColor, 1, glm::value_ptr(lightColour));
    const RenderSettings& settings = RenderSettings::Current();
    glUniform3fv(u.ambient, 1, glm::value_ptr(settings.ambient));
    glm::vec3 top, horizon, bottom;
    SkyColours(camera, top, horizon, bottom);
    glUniform3fv(u.skyTop, 1, glm::value_ptr(top));
    glUniform3fv(u.skyHorizon, 1, glm::value_ptr(horizon));
    glUniform3fv(u.skyBottom, 1, glm::value_ptr(bottom));
    glUniform3fv(u.fogColor, 1, glm::value_ptr(glm::vec3(settings.fogColor)));
    // The shader gets the start and 1 / span: 20 and 160 give 1/140. The lower limit keeps an end
    // at or before the start from dividing by zero or turning the fog round.
    const float span = std::max(settings.fogEnd - settings.fogStart, 1e-3f);
    glUniform3f(u.fog, settings.fogStart, 1.0f / span, settings.fog ? 1.0f : 0.0f);
    glUniform1i(u.texture, 0);
}

// Sets what holds for a whole batch, from its first item; the program must be in use. Materials
// repeat their texture, as tiling above 1 needs, while sprites clamp theirs.
void SceneRenderer::SetMaterial(const MeshUniforms& u, const Item& item) {
    const MaterialData& m = item.material ? *item.material : defaultMaterial_;
    glUniform4fv(u.color, 1, glm::value_ptr(item.colour));
    glUniform4fv(u.uvTransform, 1, glm::value_ptr(item.uvTransform));
    glUniform3fv(u.emission, 1, glm::value_ptr(item.material ? m.emission : glm::vec3(0.0f)));
    glUniform1f(u.specular, item.material ? m.specular : 0.0f);
    glUniform1f(u.shininess, Shininess(m.smoothness));
    glBindTexture(GL_TEXTURE_2D, item.texture);
    glBindSampler(0,
                  item.mode == kSpriteMode ? textures_.clampSampler() : textures_.repeatSampler());
}

// Draws the items in the order given, one batch at a time. `firstInstance` is where this list
// begins in the instance buffer: 0 for the opaque items, their number for the transparent ones.
void SceneRenderer::DrawItems(std::vector<Item>& items, size_t firstInstance, bool transparent,
                              const Camera& camera, const View& view, FrameStats& stats) {
    for (size_t start = 0; start < items.size();) {
        size_t end = start + 1;
        while (end < items.size() && SameBatch(items[end], items[start]))
            ++end;
        const Item& item = items[start];
        const MeshProgram* program = UseMode(item.mode, item.textured, camera, view);
        // Without a program the batch is passed over. start must still move on, or the loop would
        // not end.
        if (!program) {
            start = end;
            continue;
        }
        const MeshUniforms& u = program->u;
        const GpuMesh& mesh = Mesh(item.mesh, item.detail);
        SetMaterial(u, item);
        glBindVertexArray(mesh.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // GL ES 3.0 has no base instance for draws, so the attribute pointers are moved to the
        // batch's first instance. With 3 opaque items, a batch starting at transparent item 2
        // begins at (3 + 2) * 80 = 400 bytes.
        const size_t offset = (firstInstance + start) * sizeof(Instance);
        for (unsigned c = 0; c < 5; ++c)
            glVertexAttribPointer(shaders::kModel0 + c, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                                  reinterpret_cast<void*>(offset + c * sizeof(glm::vec4)));
        const auto count = static_cast<GLsizei>(end - start);
        // Triangles wind counter-clockwise seen from outside, and the z flip in MakeView makes
        // that clockwise on the screen. A mirrored object is flipped a second time.
        glFrontFace(item.mirrored ? GL_CCW : GL_CW);
        auto draw = [&] {
            glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                    count);
            ++stats.drawCalls;
            stats.triangles += mesh.indexCount / 3 * count;
        };
        if (item.mode == kSpriteMode) {
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            // Two passes, back sides first, then front sides; a flat quad shows in just one of
            // them. The second pass leaves culling at GL_BACK, which the batches after it rely on.
            glCullFace(GL_FRONT);
            draw();
            glCullFace(GL_BACK);
            draw();
        } else if (transparent) {
            // Glass: one draw of the near side, which filters what is behind it by the whole
            // tint (the shader adds what the far wall would show).
            const MaterialData& m = *item.material;
            // The share of the light behind that comes through: colour (0.4, 0.8, 1.0) with alpha
            // 0.25 gives (0.3, 0.6, 0.75). Alpha above 1 would make it negative, hence the limit.
            // Glass items come from mesh renderers, so their material is not null.
            const glm::vec3 through =
                glm::max(glm::vec3(m.color) * (1.0f - m.color.a), glm::vec3(0.0f));
            if (m.textureImage.valid() || !m.texture.empty()) {
                // A picture's own alpha decides coverage texel by texel.
                glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                glUniform3fv(u.transmission, 1,
                             glm::value_ptr(glm::vec3((1.0f - m.color.a) * (1.0f - m.color.a))));
            } else {
                glBlendColor(through.r, through.g, through.b, 1.0f);
                // The result is the shader's colour plus what is behind times the constant,
                // channel by channel, which one alpha value could not do. The constant is state
                // outside the program; it fits the whole batch because colour is part of the batch
                // key.
                glBlendFunc(GL_ONE, GL_CONSTANT_COLOR);
                glUniform3fv(u.transmission, 1, glm::value_ptr(through));
            }
            draw();
        } else {
            draw();
        }
        start = end;
    }
}

// Builds both sky programs and the dome. Without the sky program it stops before making any
// buffer; without the sun program only the sun is missing.
bool SceneRenderer::BuildSky() {
    if (!skyProgram_.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment)) {
        Log::Warn(logtag::kRender, skyProgram_.error() + "; the sky is not drawn");
        return false;
    }
    if (!sunProgram_.Build("sun", shaders::kSunVertex, shaders::kSunFragment))
        Log::Warn(logtag::kRender, sunProgram_.error() + "; the sun is not drawn");
    const gl::Program& k = skyProgram_;
    // Filled by position, like the mesh uniforms; the sun's below as well.
    su_ = {k.Uniform("uViewRotProj"), k.Uniform("uSkyTop"),   k.Uniform("uSkyHorizon"),
           k.Uniform("uSkyBottom"),   k.Uniform("uFogColor"), k.Uniform("uFogOn")};
    const gl::Program& u = sunProgram_;
    sun_ = {u.Uniform("uViewRotProj"), u.Uniform("uSunDirection"), u.Uniform("uSunColor"),
            u.Uniform("uFogOn")};

    const SkyDome dome = BuildSkyDome();
    const std::vector<glm::vec3>& points = dome.points;
    const std::vector<uint16_t>& indices = dome.indices;
    glGenVertexArrays(1, &skyVao_);
    glGenBuffers(1, &skyVertices_);
    glGenBuffers(1, &skyIndices_);
    glBindVertexArray(skyVao_);
    glBindBuffer(GL_ARRAY_BUFFER, skyVertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(points.size() * sizeof(glm::vec3)),
                 points.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, skyIndices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(shaders::kPosition);
    glVertexAttribPointer(shaders::kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
    glBindVertexArray(0);
    skyIndexCount_ = static_cast<GLsizei>(indices.size());
    return true;
}

// Runs after the opaque items, so that the depth test rejects sky they cover, and before the
// transparent ones, which blend over it. The early returns come before any change of GL state and
// leave the clear colour as the background.
void SceneRenderer::DrawSky(const Camera& camera, const View& view, FrameStats& stats) {
    const Skybox* sky = camera.gameObject().GetComponent<Skybox>();
    if (!sky || !sky->enabled() || !sky->material.valid()) return;
    const MaterialData& m = *sky->material.data();
    if (!skyTried_) {
        skyTried_ = true;
        BuildSky();
    }
    if (!skyProgram_.valid()) return;
    // Cutting the view down to its 3 x 3 part drops the camera's position, so the dome stays
    // centred on the camera however far it moves.
    const glm::mat4 viewRotProj = view.projection * glm::mat4(glm::mat3(view.view));
    const RenderSettings& settings = RenderSettings::Current();
    const float fogOn = settings.fog ? 1.0f : 0.0f;
    // The depth buffer was cleared to 1, and GL_LESS would refuse a fragment at exactly that
    // depth.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    // The camera is inside the dome and sees its triangles from within.
    glDisable(GL_CULL_FACE);

    skyProgram_.Use();
    glUniformMatrix4fv(su_.viewRotProj, 1, GL_FALSE, glm::value_ptr(viewRotProj));
    glUniform3fv(su_.skyTop, 1, glm::value_ptr(m.skyTop));
    glUniform3fv(su_.skyHorizon, 1, glm::value_ptr(m.skyHorizon));
    glUniform3fv(su_.skyBottom, 1, glm::value_ptr(m.skyBottom));
    glUniform3fv(su_.fogColor, 1, glm::value_ptr(glm::vec3(settings.fogColor)));
    glUniform1f(su_.fogOn, fogOn);
    glBindVertexArray(skyVao_);
    glDrawElements(GL_TRIANGLES, skyIndexCount_, GL_UNSIGNED_SHORT, nullptr);
    ++stats.drawCalls;
    stats.triangles += skyIndexCount_ / 3;

    const glm::vec3 sun = glm::dot(m.sunDirection, m.sunDirection) > 1e-12f
                              ? glm::normalize(m.sunDirection)
                              : glm::vec3(0, 1, 0);
    // Only when the sun's square of sky is in front of the camera.
    const glm::vec4 clip = viewRotProj * glm::vec4(sun, 1.0f);
    // clip.w is the cosine of the angle between the viewing direction and the sun: 1 straight
    // ahead, -1 right behind. The limit is reached at about 147 degrees, so a sun whose centre is
    // somewhat behind the camera is still drawn. A black sun would add nothing.
    if (sunProgram_.valid() && clip.w > -0.84f && glm::length(m.sunColor) > 0.0f) {
        sunProgram_.Use();
        glUniformMatrix4fv(sun_.viewRotProj, 1, GL_FALSE, glm::value_ptr(viewRotProj));
        glUniform3fv(sun_.sunDirection, 1, glm::value_ptr(sun));
        glUniform3fv(sun_.sunColor, 1, glm::value_ptr(m.sunColor));
        glUniform1f(sun_.fogOn, fogOn);
        glEnable(GL_BLEND);
        // Adds the sun's colour to the sky already drawn, without darkening it.
        glBlendFunc(GL_ONE, GL_ONE);
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glDisable(GL_BLEND);
        ++stats.drawCalls;
        stats.triangles += 2;
    }
    // Puts back what Draw set up, since the transparent items that follow need culling and the
    // usual depth test.
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

void SceneRenderer::Draw(const Camera* camera, int width, int height, FrameStats& stats,
                         std::optional<gl::Hidden> hidden) {
    glViewport(0, 0, width, height);
    // glClear respects the depth mask, so with writing off the old depths would stay.
    glDepthMask(GL_TRUE);
    const glm::vec4 clear = camera ? camera->backgroundColor : glm::vec4(0, 0, 0, 1);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ++frame_;
    // The clear above happens even with no camera or a skipped view, so the UI still starts on a
    // fresh frame.
    if (!camera || hidden == gl::Hidden::Skip) return;
    std::optional<gl::NothingShows> scissored;
    // Made after the clear, which therefore reaches the whole frame, and alive until the function
    // returns, so that it spans all the drawing below.
    if (hidden) scissored.emplace();

    const View view = MakeView(*camera, width, height);
    Collect(view, stats);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    // Textures and samplers are bound to unit 0, the one the programs' texture uniform names.
    glActiveTexture(GL_TEXTURE0);

    DrawItems(opaque_, 0, false, *camera, view, stats);
    DrawSky(*camera, view, stats);
    if (!transparent_.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent items are still tested against the opaque depths but write none, so that
        // they do not cut each other off.
        glDepthMask(GL_FALSE);
        DrawItems(transparent_, opaque_.size(), true, *camera, view, stats);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
    // A bound sampler overrides a texture's own filtering and wrapping, so leaving it would affect
    // whatever draws with unit 0 next. The lines after it return winding, culling and depth
    // testing to GL's defaults.
    glBindSampler(0, 0);
    glFrontFace(GL_CCW);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

} // namespace engine
