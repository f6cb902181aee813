#include "platform/present/GlProgram.h"

#include <GLES3/gl3.h>

#include <vector>

namespace cp {
namespace {
constexpr const char* kHeader =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp sampler2DShadow;\n";

unsigned Compile(GLenum type, const char* defines, const char* body, std::string& error) {
  const GLuint shader = glCreateShader(type);
  const char* sources[3] = {kHeader, defines, body};
  glShaderSource(shader, 3, sources, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    error =
        std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}
}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* vertexBody, const char* fragmentBody, std::string& error,
                      const char* defines) {
  const unsigned vs = Compile(GL_VERTEX_SHADER, defines, vertexBody, error);
  if (!vs) return false;
  const unsigned fs = Compile(GL_FRAGMENT_SHADER, defines, fragmentBody, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(id_, sizeof log, nullptr, log);
    error = std::string("link: ") + log;
    glDeleteProgram(id_);
    id_ = 0;
    return false;
  }
  return true;
}

void GlProgram::Use() const { glUseProgram(id_); }

int GlProgram::Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

// ---- Shaders --------------------------------------------------------------------------------

// Lit surfaces, drawn instanced: each instance brings its model matrix and colour. The light is
// worked out per vertex (our meshes are flat-faced or smooth primitives, where that looks the
// same) and only the shadow per pixel, which keeps software rendering fast. Variants: UNLIT
// (signs, screens, placeholders), SHADOWS (the surface shows the shadow map) and TEXTURED (the
// surface has a picture; without one the instance colour is the surface, and no picture is
// sampled, which a software renderer pays for on every pixel).
const char* const GlProgram::kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iColor;
#ifdef SKINNED
// Up to four joints a vertex, each moving it by its skinning matrix, by weight.
layout(location = 8) in vec4 aJoints;
layout(location = 9) in vec4 aWeights;
uniform mat4 uJoints[64];
#endif
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec2 uTiling;
uniform vec3 uLightDir;
uniform vec3 uAmbient;
uniform vec3 uFillDir;
uniform vec3 uFillColor;
uniform vec3 uCameraPos;
uniform vec2 uFog;
#ifdef TEXTURED
out vec2 vUv;
#endif
out vec4 vColor;
out float vDiffuse;
out vec3 vAmbient;
out float vFog;
#ifdef SHADOWS
out vec3 vShadowPos;
#endif
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
#ifdef SKINNED
  mat4 skin = aWeights.x * uJoints[int(aJoints.x)] + aWeights.y * uJoints[int(aJoints.y)] +
              aWeights.z * uJoints[int(aJoints.z)] + aWeights.w * uJoints[int(aJoints.w)];
  vec4 local = skin * vec4(aPos, 1.0);
  vec3 normal = mat3(skin) * aNormal;
#else
  vec4 local = vec4(aPos, 1.0);
  vec3 normal = aNormal;
#endif
  vec4 world = m * local;
  // The inverse transpose of rotation x scale, without a matrix inverse per vertex.
  vec3 s2 = vec3(dot(iM0.xyz, iM0.xyz), dot(iM1.xyz, iM1.xyz), dot(iM2.xyz, iM2.xyz));
  vec3 n = normalize(mat3(m) * (normal / max(s2, vec3(1e-8))));
  vDiffuse = max(dot(n, -uLightDir), 0.0);
  // A soft fill from the sky keeps shaded sides readable.
  vAmbient = uAmbient * (0.875 + 0.125 * n.y);
  // The camera's fill light: what faces the lens is lit from the front, never shadowed.
  vAmbient += uFillColor * max(dot(n, -uFillDir), 0.0);
  float fog = clamp((length(world.xyz - uCameraPos) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  vFog = fog * fog;
#ifdef TEXTURED
  vUv = aUv * uTiling;
#endif
  vColor = iColor;
#ifdef SHADOWS
  // The offset keeps lit faces from shadowing themselves.
  vec4 l = uLightViewProj * world;
  vShadowPos = l.xyz / l.w * 0.5 + 0.5 - vec3(0.0, 0.0, 0.002);
#endif
  gl_Position = uViewProj * world;
}
)";

const char* const GlProgram::kLitFragment = R"(
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTex;
#endif
in vec4 vColor;
in float vDiffuse;
in vec3 vAmbient;
in float vFog;
#ifdef SHADOWS
in vec3 vShadowPos;
uniform sampler2DShadow uShadow;
uniform float uShadowStrength;
#endif
uniform vec3 uLightColor;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
#ifdef TEXTURED
  vec4 base = texture(uTex, vUv) * vColor;
#else
  vec4 base = vColor;
#endif
#ifdef UNLIT
  vec3 color = base.rgb;
#else
  float light = vDiffuse;
#ifdef SHADOWS
  // One filtered tap (the hardware compares four texels). The map's outermost texels stay at
  // the far plane, so a point beyond its sides is lit without a test here; one beyond its far
  // end is lit by comparing nothing nearer than the near plane.
  vec3 p = vShadowPos;
  float lit = texture(uShadow, vec3(p.xy, p.z > 0.998 ? 0.0 : p.z));
  light *= mix(1.0, lit, uShadowStrength);
#endif
  vec3 color = base.rgb * (vAmbient + uLightColor * light);
#endif
  fragColor = vec4(mix(color, uFogColor, vFog), base.a);
}
)";

const char* const GlProgram::kShadowVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
#ifdef SKINNED
layout(location = 8) in vec4 aJoints;
layout(location = 9) in vec4 aWeights;
uniform mat4 uJoints[64];
#endif
uniform mat4 uLightViewProj;
void main() {
#ifdef SKINNED
  mat4 skin = aWeights.x * uJoints[int(aJoints.x)] + aWeights.y * uJoints[int(aJoints.y)] +
              aWeights.z * uJoints[int(aJoints.z)] + aWeights.w * uJoints[int(aJoints.w)];
  vec4 local = skin * vec4(aPos, 1.0);
#else
  vec4 local = vec4(aPos, 1.0);
#endif
  gl_Position = uLightViewProj * mat4(iM0, iM1, iM2, iM3) * local;
}
)";

const char* const GlProgram::kShadowFragment = R"(
void main() {}
)";

// The sky: one triangle over the whole screen; the colour follows the view direction's height.
// The unnormalised view ray is linear across the screen, so it is worked out per vertex.
const char* const GlProgram::kSkyVertex = R"(
uniform mat4 uInvViewProj;
out vec3 vRay;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
  vRay = b.xyz / b.w - a.xyz / a.w;
  gl_Position = vec4(p, 0.9999, 1.0);
}
)";

const char* const GlProgram::kSkyFragment = R"(
in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
  float up = normalize(vRay).y;
  vec3 ground = uHorizon * 0.82;
  vec3 color = up >= 0.0 ? mix(uHorizon, uTop, pow(up, 0.6)) : mix(uHorizon, ground, min(-up * 4.0, 1.0));
  fragColor = vec4(color, 1.0);
}
)";

// Particles: camera-facing squares, each instance a position, a size and a colour.
const char* const GlProgram::kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPosSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vec3 world = iPosSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * iPosSize.w;
  vCorner = aCorner * 2.0;
  vColor = iColor;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

const char* const GlProgram::kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float r = length(vCorner);
  float a = 1.0 - smoothstep(0.55, 1.0, r);
  if (a <= 0.0) discard;
  fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// The UI: positions in pixels from the top left of the screen.
const char* const GlProgram::kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// TEXTURED: the colour tints a picture; without it the colour is drawn as it is (plain panels,
// the dimming behind a window), sampling nothing.
const char* const GlProgram::kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
#ifdef TEXTURED
uniform sampler2D uTex;
#endif
out vec4 fragColor;
void main() {
#ifdef TEXTURED
  fragColor = texture(uTex, vUv) * vColor;
#else
  fragColor = vColor;
#endif
}
)";

}  // namespace cp
