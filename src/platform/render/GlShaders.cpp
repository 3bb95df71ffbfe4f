/*
 * Holds the GLSL text of the renderer's built-in programs, each paired as a vertex and a fragment
 * stage in a Source. Scene programs share kSceneVertex and sit in a table that Find searches by
 * name, while the UI, bloom and sky programs are separate constants that callers name directly. A
 * fragment stage can only read what its vertex stage writes, so a change to the outputs of a
 * shared vertex stage touches each program paired with it. The views point at string literals, so
 * they stay valid for the whole run.
 */
#include "platform/render/GlShaders.h"

namespace df::GlShaders {

namespace {
// Every scene shader shares this vertex stage. Per-object uniforms start with an underscore,
// like the material properties the fragment stages read.
constexpr std::string_view kSceneVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 _Model;
uniform mat4 _ViewProj;
uniform mat3 _NormalMatrix;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = _Model * vec4(aPos, 1.0);
    vWorldPos = world.xyz;
    vNormal = normalize(_NormalMatrix * aNormal);
    vUv = aUv;
    vColor = aColor;
    gl_Position = _ViewProj * world;
}
)";

// Sun (wrapped Lambert), ambient and up to four point lights.
#define DF_LIGHTING                                                                          \
    "uniform vec3 _LightDir;\n"                                                              \
    "uniform vec3 _LightColor;\n"                                                            \
    "uniform vec3 _Ambient;\n"                                                               \
    "uniform int _PointCount;\n"                                                             \
    "uniform vec3 _PointPos[4];\n"                                                           \
    "uniform vec3 _PointColor[4];\n"                                                         \
    "uniform float _PointRange[4];\n"                                                        \
    "vec3 Lighting(vec3 n, vec3 p, float wrap) {\n"                                          \
    "    vec3 light = _Ambient;\n"                                                           \
    "    light += _LightColor * max((dot(n, _LightDir) + wrap) / (1.0 + wrap), 0.0);\n"      \
    "    for (int i = 0; i < _PointCount; ++i) {\n"                                          \
    "        vec3 d = _PointPos[i] - p;\n"                                                   \
    "        float dist = max(length(d), 1e-4);\n"                                           \
    "        float att = clamp(1.0 - dist / _PointRange[i], 0.0, 1.0);\n"                    \
    "        light += _PointColor[i] * att * att * max((dot(n, d / dist) + wrap) / (1.0 + wrap), 0.0);\n" \
    "    }\n"                                                                                \
    "    return light;\n"                                                                    \
    "}\n"

// The version line has to come first in GLSL, so it is a literal of its own in front of the
// lighting text, and the compiler joins the adjacent literals. A wrap of 0.4 carries sunlight past
// the edge of the lit side: a surface at right angles to the sun still gets (0 + 0.4) / 1.4, about
// 0.29 of it, and the light ends where the dot product reaches -0.4. The normal is normalized
// again because interpolation between vertices shortens it.
constexpr std::string_view kSandFragment = "#version 330 core\n" DF_LIGHTING R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec4 grain = texture(_MainTex, vUv * _MainTex_ST.xy + _MainTex_ST.zw);
    vec3 c = grain.rgb * _Color.rgb * vColor.rgb * Lighting(n, vWorldPos, 0.4);
    fragColor = vec4(c, _Color.a * vColor.a);
}
)";

// Same layout as the sand stage but with a wrap of 0.8, which flattens the shading: at right
// angles to the sun a wall still gets 0.8 / 1.8, about 0.44 of it. _Darken scales the colour only
// and leaves alpha alone. GL starts uniforms at zero, so a wall drawn without _Darken being set
// comes out black.
constexpr std::string_view kWallFragment = "#version 330 core\n" DF_LIGHTING R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;
uniform float _Darken;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec4 strata = texture(_MainTex, vUv * _MainTex_ST.xy + _MainTex_ST.zw);
    vec3 c = strata.rgb * _Color.rgb * vColor.rgb * Lighting(n, vWorldPos, 0.8) * _Darken;
    fragColor = vec4(c, _Color.a * vColor.a);
}
)";

// Toon sphere: the wrapped light amount picks between the shadow and lit colours through a
// ramp, plus a small hard highlight and a rim of the lit colour.
constexpr std::string_view kBallFragment = R"(#version 330 core
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec3 _LightDir;
uniform vec3 _CameraPos;
uniform vec4 _LColor;
uniform vec4 _SColor;
uniform float _LCurvature;
uniform float _Specular;
uniform float _Rim;
uniform sampler2D _RampTex;
uniform sampler2D _MainTex;
uniform float _PaintMix;
uniform float _PaintGrey;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 v = normalize(_CameraPos - vWorldPos);
    float wrapped = clamp((dot(n, _LightDir) + _LCurvature) / (1.0 + _LCurvature), 0.0, 1.0);
    float ramp = texture(_RampTex, vec2(wrapped, 0.5)).r;
    vec3 c = mix(_SColor.rgb, _LColor.rgb, ramp);
    // A skin's paint covers the ball's own colour where its alpha says; it darkens into a
    // deeper, cooler shade like the palette does, and goes grey with the ball while it waits.
    vec4 paint = texture(_MainTex, vUv);
    vec3 pc = mix(paint.rgb, vec3(dot(paint.rgb, vec3(0.3, 0.59, 0.11))) * 0.85 + 0.1, _PaintGrey);
    c = mix(c, mix(pc * vec3(0.56, 0.55, 0.72), pc, ramp), paint.a * _PaintMix);
    vec3 h = normalize(_LightDir + v);
    float spec = smoothstep(0.975, 0.985, max(dot(n, h), 0.0)) * _Specular;
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * _Rim * ramp;
    c += vec3(spec) + _LColor.rgb * rim;
    fragColor = vec4(c * vColor.rgb, _LColor.a * vColor.a);
}
)";

// Texture, tint and vertex colour multiply per channel, alpha included, with no lighting term.
// _MainTex_ST holds the scale in xy and the offset in zw: with (4, 4, 0.1, 0) the coordinate (0.5,
// 0.5) samples (2.1, 2.0). A scale of zero would make the whole surface read one point of the
// texture.
constexpr std::string_view kUnlitFragment = R"(#version 330 core
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;
out vec4 fragColor;
void main() {
    fragColor = texture(_MainTex, vUv * _MainTex_ST.xy + _MainTex_ST.zw) * _Color * vColor;
}
)";

// Uses the texture coordinates exactly as the mesh gives them. There is no _MainTex_ST here, so a
// scale or offset set on the material has no effect.
constexpr std::string_view kParticlesFragment = R"(#version 330 core
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D _MainTex;
uniform vec4 _Color;
out vec4 fragColor;
void main() {
    fragColor = texture(_MainTex, vUv) * _Color * vColor;
}
)";

// Soft across the strip (v), full along it.
constexpr std::string_view kTrailFragment = R"(#version 330 core
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 _Color;
out vec4 fragColor;
void main() {
    float across = abs(vUv.y * 2.0 - 1.0);
    float soft = 1.0 - across * across;
    vec4 c = _Color * vColor;
    fragColor = vec4(c.rgb, c.a * soft);
}
)";

// Makes one oversized triangle from the vertex number alone, so a draw of three vertices needs no
// vertex attributes. Vertices 0, 1 and 2 get vUv (0,0), (2,0) and (0,2), which land at (-1,-1),
// (3,-1) and (-1,3). The part inside the view covers it completely, with vUv running from 0 to 1,
// and there is no diagonal seam as with two triangles.
constexpr std::string_view kFullscreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Brightness is the largest channel, not a weighted grey, so a strong pure blue passes as easily
// as white. The cut is soft over 0.4 above the threshold: with _Threshold at 1, a brightness of
// 1.2 keeps half its colour and 1.4 or more keeps all of it.
constexpr std::string_view kBrightFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D _Source;
uniform float _Threshold;
out vec4 fragColor;
void main() {
    vec3 c = texture(_Source, vUv).rgb;
    float b = max(c.r, max(c.g, c.b));
    fragColor = vec4(c * smoothstep(_Threshold, _Threshold + 0.4, b), 1.0);
}
)";

// One direction of a separable Gaussian blur: _Step is the texture coordinate offset between taps,
// so a blur in both directions takes two draws with different steps. Each draw reads nine taps,
// the centre once and four on either side. The centre weight plus twice the other four adds up to
// about 1, which keeps the overall brightness; new weights must do the same.
constexpr std::string_view kBlurFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D _Source;
uniform vec2 _Step;
out vec4 fragColor;
void main() {
    const float w[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
    vec3 c = texture(_Source, vUv).rgb * w[0];
    for (int i = 1; i < 5; ++i) {
        c += texture(_Source, vUv + _Step * float(i)).rgb * w[i];
        c += texture(_Source, vUv - _Step * float(i)).rgb * w[i];
    }
    fragColor = vec4(c, 1.0);
}
)";

// Adds the bloom on top of the source, so it can only brighten while _Intensity is positive, and 0
// leaves the source colour as it was. Both textures are read by the same 0 to 1 coordinate, so the
// bloom texture may be smaller than the source. Alpha is written as 1.
constexpr std::string_view kCompositeFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D _Source;
uniform sampler2D _Bloom;
uniform float _Intensity;
out vec4 fragColor;
void main() {
    vec3 c = texture(_Source, vUv).rgb + texture(_Bloom, vUv).rgb * _Intensity;
    fragColor = vec4(c, 1.0);
}
)";

// A vertical gradient over the whole view, eased so the horizon band is wide and soft.
constexpr std::string_view kSkyFragment = R"(#version 330 core
in vec2 vUv;
uniform vec4 _Bottom;
uniform vec4 _Top;
out vec4 fragColor;
void main() {
    float t = smoothstep(0.0, 1.0, vUv.y);
    fragColor = vec4(mix(_Bottom.rgb, _Top.rgb, t), 1.0);
}
)";

// Positions share the units of _Screen, with the origin at the bottom left and y up: on an 800 x
// 600 screen, (0,0) goes to the corner (-1,-1) and (400,300) to the centre. The attribute slots
// differ from the scene layout, with texture coordinates at location 1 where scene meshes have
// normals.
constexpr std::string_view kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 _Screen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / _Screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// There is no tint uniform, so colour and fading must come through the vertex colours.
constexpr std::string_view kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() {
    fragColor = texture(_MainTex, vUv) * vColor;
}
)";

// A scene shader can be found only through a row here. Each fragment stage in it declares inputs
// that match the outputs of kSceneVertex in name and type.
const Source kScene[] = {
    {"Sand", kSceneVertex, kSandFragment},   {"Wall", kSceneVertex, kWallFragment},
    {"Ball", kSceneVertex, kBallFragment},   {"Unlit", kSceneVertex, kUnlitFragment},
    {"Particles", kSceneVertex, kParticlesFragment}, {"Trail", kSceneVertex, kTrailFragment},
};
}  // namespace

// The extern declarations in the header give these const objects external linkage; without them
// each would be private to this source file.
const Source kUi{"UI", kUiVertex, kUiFragment};
const Source kBright{"BloomBright", kFullscreenVertex, kBrightFragment};
const Source kBlur{"BloomBlur", kFullscreenVertex, kBlurFragment};
const Source kComposite{"BloomComposite", kFullscreenVertex, kCompositeFragment};
const Source kSky{"Sky", kFullscreenVertex, kSkyFragment};

// Compares the name exactly, case included, and returns a pointer into the static table, which the
// caller must not free. Unknown names give nullptr, and so do "UI", "Sky" and the bloom passes,
// which are not in the table.
const Source* Find(std::string_view name) {
    for (const Source& s : kScene)
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace df::GlShaders
