/*
 * Holds the GLSL ES 3.00 source for drawing meshes, the sky, the sun and the 2D interface, and
 * builds each mesh variant as a string. The two mesh bodies carry no version line: MeshVertex and
 * MeshFragment put the output of Defines in front, and the MODE and TEXTURED values there decide
 * which code the preprocessor keeps. The sky, sun and interface shaders are complete as they
 * stand. The stages meet only through matching names, so an "out" or a shared uniform has to be
 * changed on both sides at once.
 */
#include "engine/render/internal/Shaders.h"

#include <string>

namespace engine::shaders {

// The mesh programs are built once per mode (MODE is defined before this text): software
// rasterisers run every arm of a branch, and a phone's compiler makes a tighter program of one
// path. Diffuse and ambient light and the fog are worked out per vertex (soft, outdoor light needs
// no more); highlights and glass are per pixel. Each mode also comes without a picture (TEXTURED
// 0, for plain-coloured surfaces, most of a scene): no texture fetch, and a matte or unlit plain
// surface has nothing left to work out per pixel, so its whole colour, tone curve and fog
// included, is made per vertex.
const char* const kMeshVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec3 aNormalScale; // 1 / scale^2 per axis: normals of scaled shapes
uniform mat4 uViewProj;
uniform vec4 uUvTransform; // offset (xy) and scale (zw) of texture coordinates; v counts from the top
uniform highp vec3 uCamera;
uniform mediump vec3 uToLight;    // unit vector towards the light (shared with the fragment stage)
uniform mediump vec3 uLightColor; // colour times intensity
uniform vec3 uAmbient;
uniform vec3 uFog;         // start, 1 / (end - start), 1 when fog is on
out highp vec3 vWorld;
out mediump vec3 vNormal;
out mediump vec2 vUv;
out mediump vec3 vLight;   // ambient and diffuse light reaching the surface
out mediump float vFog;    // 0 clear .. 1 lost in the fog
#define VERTEX_COLOUR (TEXTURED == 0 && (MODE == 0 || MODE == 1))
#if VERTEX_COLOUR
uniform mediump vec4 uColor;
uniform mediump vec3 uEmission;
uniform mediump vec3 uFogColor;
out mediump vec4 vColour;
vec3 Shoulder(vec3 c) {
    vec3 over = max(c - 0.8, 0.0);
    return min(c, 0.8) + 0.2 * over / (over + 0.2);
}
#endif
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vec3 n = normalize(mat3(model) * (aNormal * aNormalScale));
    vNormal = n;
    vUv = uUvTransform.xy + vec2(aUv.x, 1.0 - aUv.y) * uUvTransform.zw;
    // Wrapped diffuse keeps the shadow side from going flat black; sky light from above and a
    // little bounce from the ground below.
    float diffuse = clamp((dot(n, uToLight) + 0.35) / 1.35, 0.0, 1.0);
    vLight = uAmbient * (1.0 + 0.25 * n.y) + diffuse * uLightColor;
    vFog = uFog.z * clamp((length(uCamera - world.xyz) - uFog.x) * uFog.y, 0.0, 1.0);
#if VERTEX_COLOUR && MODE == 0
    vColour = vec4(mix(Shoulder(uColor.rgb * vLight + uEmission), uFogColor, vFog), 1.0);
#elif VERTEX_COLOUR
    vColour = vec4(mix(uColor.rgb, uFogColor, vFog), 1.0);
#endif
    gl_Position = uViewProj * world;
}
)";

const char* const kMeshFragmentBody = R"(
precision mediump float;
#if TEXTURED == 0 && (MODE == 0 || MODE == 1)
in mediump vec4 vColour;
out vec4 outColor;
void main() { outColor = vColour; }
#else
in highp vec3 vWorld;
in mediump vec3 vNormal;
in mediump vec2 vUv;
in mediump vec3 vLight;
in mediump float vFog;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec3 uEmission;
uniform float uSpecular;
uniform float uShininess;
uniform highp vec3 uCamera;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBottom;
uniform vec3 uFogColor;
uniform vec3 uTransmission;    // glass: how much of what lies behind one face lets through
out vec4 outColor;

vec3 SkyColour(vec3 d) {
    float h = d.y;
    vec3 above = mix(uSkyHorizon, uSkyTop, sqrt(max(h, 0.0)));
    vec3 below = mix(uSkyHorizon, uSkyBottom, sqrt(max(-h, 0.0)));
    return h >= 0.0 ? above : below;
}

// Bright light rolls off softly instead of clipping to flat white.
vec3 Shoulder(vec3 c) {
    vec3 over = max(c - 0.8, 0.0);
    return min(c, 0.8) + 0.2 * over / (over + 0.2);
}

void main() {
#if TEXTURED
    vec4 albedo = uColor * texture(uTexture, vUv);
#else
    vec4 albedo = uColor;
#endif
#if MODE == 3
    // Sprite: the picture as it is, blended (premultiplied).
    outColor = vec4(mix(albedo.rgb, uFogColor, vFog) * albedo.a, albedo.a);
#elif MODE == 1
    outColor = vec4(mix(albedo.rgb, uFogColor, vFog), 1.0);
#elif MODE == 0
    outColor = vec4(mix(Shoulder(albedo.rgb * vLight + uEmission), uFogColor, vFog), 1.0);
#else
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uCamera - vWorld);
    float ndl = dot(n, uToLight);
    vec3 h = normalize(uToLight + v);
    vec3 spec = pow(max(dot(n, h), 0.0), uShininess) * uSpecular * smoothstep(0.0, 0.15, ndl) * uLightColor;
    vec3 lit = albedo.rgb * vLight + uEmission;
#if MODE == 4
    outColor = vec4(mix(Shoulder(lit + spec), uFogColor, vFog), 1.0);
#else
    // Glass, its near side only: what lies behind is filtered by the whole tint (the blend
    // multiplies it by uTransmission); the surface adds its own faint lit colour, a reflection of
    // the sky that grows at grazing angles (Fresnel) and the sun's highlight. The far wall,
    // seen through the near one, would add its lit colour and a head-on reflection: both are
    // soft and nearly even across the shape, so they are added here instead of by a second
    // draw over the same pixels.
    float grazing = 1.0 - clamp(dot(n, v), 0.0, 1.0);
    float g2 = grazing * grazing;
    float fresnel = uSpecular * (0.04 + 0.96 * g2 * g2 * grazing);
    vec3 reflection = SkyColour(reflect(-v, n));
    vec3 farWall = sqrt(uTransmission);
    // Glass scatters little light of its own: most of its look is the filtered background.
    vec3 colour = lit * (albedo.a * 0.4) * (vec3(1.0) + farWall) + reflection * fresnel + spec +
                  farWall * (uSpecular * 0.04) * SkyColour(v);
    colour = mix(colour, uFogColor * (vec3(1.0) - uTransmission), vFog);
    // Coverage of both walls, for glass whose picture decides it texel by texel.
    float clear = 1.0 - albedo.a;
    outColor = vec4(Shoulder(colour), 1.0 - clear * clear);
#endif
#endif
}
#endif
)";

namespace {
// Makes the header that has to come first in a mesh shader, because GLSL ES accepts #version only
// at the very start. Mode 0 without a picture gives MODE 0 and TEXTURED 0, which selects the
// per-vertex colour path in both bodies. The mode's number goes in as it is, so it must agree with
// the numbers tested in the shader text.
std::string Defines(int mode, bool textured) {
    // A sprite counts as textured whatever the caller passes, so both values of the flag give the
    // same text and its shader samples uTexture.
    return "#version 300 es\n#define MODE " + std::to_string(mode) + "\n#define TEXTURED " +
           (textured || mode == kSprite ? "1" : "0") + "\n";
}
} // namespace

// Call this and MeshFragment with the same arguments: a plain matte fragment stage reads vColour,
// which a textured vertex stage doesn't write. The normal is multiplied by 1 / scale^2 before the
// model matrix, so an axis scaled by 2 ends up at 2 / 4 = 1 / 2, as a normal needs. Fog from 50 to
// 150 means uFog.y = 0.01, and a point 100 away gets vFog = 0.5.
std::string MeshVertex(int mode, bool textured) {
    return Defines(mode, textured) + kMeshVertexBody;
}

// The fragment text tests for modes 0, 1, 3 and 4; another number falls through to the glass path,
// without any error.
std::string MeshFragment(int mode, bool textured) {
    return Defines(mode, textured) + kMeshFragmentBody;
}

// The sky is a dome round the camera, coloured per vertex (its rings are close together near the
// horizon, where the haze changes fastest), at the far plane.
const char* const kSkyVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;   // a direction, on the unit sphere
uniform mat4 uViewRotProj;                // projection times the camera's rotation only
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBottom;
uniform vec3 uFogColor;
uniform float uFogOn;
out mediump vec3 vColour;
void main() {
    float h = aPosition.y;
    vec3 above = mix(uSkyHorizon, uSkyTop, sqrt(max(h, 0.0)));
    vec3 below = mix(uSkyHorizon, uSkyBottom, sqrt(sqrt(max(-h, 0.0))));
    // Haze: the distance fog meets the sky at the horizon, so far things fade into it.
    float haze = uFogOn * (1.0 - smoothstep(-0.03, 0.22, h));
    vColour = mix(h >= 0.0 ? above : below, uFogColor, haze * 0.9);
    gl_Position = (uViewRotProj * vec4(aPosition, 1.0)).xyww;
}
)";

// The sky's vertex stage writes w as z, which puts the dome at depth 1, so against a buffer
// cleared to 1 the depth test must let equal values pass. With fog on, haze at the horizon is
// about 0.96, and times 0.9 that makes the sky there about 86% fog colour. kSunFragment repeats
// the haze formula; change both together.
const char* const kSkyFragment = R"(#version 300 es
precision mediump float;
in mediump vec3 vColour;
out vec4 outColor;
void main() { outColor = vec4(vColour, 1.0); }
)";

// The sun: a square of sky round the sun's direction (out to 40 degrees), added onto the sky
// where nothing stands in front of it.
const char* const kSunVertex = R"(#version 300 es
uniform mat4 uViewRotProj;
uniform highp vec3 uSunDirection; // unit vector towards the sun
out highp vec3 vDirection;
void main() {
    vec3 side = normalize(abs(uSunDirection.y) > 0.99 ? cross(uSunDirection, vec3(1, 0, 0))
                                                      : cross(uSunDirection, vec3(0, 1, 0)));
    vec3 up = cross(side, uSunDirection);
    vec2 corner = vec2(gl_VertexID == 1 || gl_VertexID == 3 ? 1.0 : -1.0, gl_VertexID >= 2 ? 1.0 : -1.0);
    vDirection = uSunDirection + (side * corner.x + up * corner.y) * 0.84;
    gl_Position = (uViewRotProj * vec4(vDirection, 1.0)).xyww;
}
)";

// Alpha is 0 so that premultiplied blending only adds light. The vertex stage makes its four
// corners from gl_VertexID, in triangle strip order, with no attributes. Its 0.84 is about tan 40
// degrees; at the middle of an edge s is about 0.766 and the glow is down to roughly 0.0025, so
// the square's border doesn't show. The disc is full within about 1.3 degrees of the centre and
// gone by 1.7. The smoothstep on h puts the sun out below the horizon.
const char* const kSunFragment = R"(#version 300 es
precision mediump float;
in highp vec3 vDirection;
uniform highp vec3 uSunDirection;
uniform vec3 uSunColor;
uniform float uFogOn;
out vec4 outColor;
void main() {
    highp vec3 d = normalize(vDirection);
    // The disc's edge is a tiny angle: highp, since half floats cannot tell 0.9996 from 0.9997.
    highp float s = max(dot(d, uSunDirection), 0.0);
    float disc = smoothstep(0.99955, 0.99975, s);
    // Powers by squaring: s^16 for the wide glow, s^256 for the bright rim round the disc.
    highp float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8;
    highp float s64 = s16 * s16 * s16 * s16, s256 = s64 * s64 * s64 * s64;
    float glow = float(s256) * 0.5 + float(s16) * 0.18;
    float h = d.y;
    float haze = uFogOn * (1.0 - smoothstep(-0.03, 0.22, h));
    float light = (disc * 1.5 + glow) * smoothstep(-0.05, 0.02, h) * (1.0 - 0.9 * haze);
    outColor = vec4(uSunColor * light, 0.0);
}
)";

// Maps pixels to clip space and flips y, since clip space points up: on a 200 by 100 screen, (50,
// 25) becomes (-0.5, 0.5). The mode is an attribute, so pictures and glyphs can share a draw if
// they share a texture. It is flat, so the corners of a triangle should carry the same mode.
const char* const kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;   // pixels from the top-left corner
layout(location = 2) in vec2 aUv;
layout(location = 8) in vec4 aColour;
layout(location = 9) in float aMode;      // 0 picture, 1 glyph, 2 coverage
uniform vec2 uScreen;
out mediump vec2 vUv;
out mediump vec4 vColour;
flat out mediump float vMode;
void main() {
    vUv = aUv;
    vColour = aColour;
    vMode = aMode;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// The thresholds 0.5 and 1.5 lie midway between the mode numbers. A glyph whose field changes by
// 0.1 per pixel gets w = 0.07, so its edge fades from 0.43 to 0.57; the lower clamp keeps the two
// smoothstep limits apart where the field is flat. Colour is multiplied by alpha only at the end,
// so texture and vertex colours are taken as not yet multiplied, and blending must expect
// premultiplied output: white at half alpha leaves as 0.5 in all four channels.
const char* const kUiFragment = R"(#version 300 es
precision mediump float;
in mediump vec2 vUv;
in mediump vec4 vColour;
flat in mediump float vMode;
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    vec4 c;
    if (vMode > 1.5) {
        // One-channel coverage (the glyph atlas's solid corner): white with .r as alpha.
        c = vec4(vColour.rgb, vColour.a * t.r);
    } else if (vMode > 0.5) {
        // Glyphs are distance fields in .r: the edge is at 0.5, smoothed over about one pixel.
        float w = clamp(fwidth(t.r) * 0.7, 0.01, 0.25);
        c = vec4(vColour.rgb, vColour.a * smoothstep(0.5 - w, 0.5 + w, t.r));
    } else {
        c = vColour * t;
    }
    outColor = vec4(c.rgb * c.a, c.a);
}
)";

} // namespace engine::shaders
