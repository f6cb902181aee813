#include "platform/present/GlProgram.h"

#include <GLES3/gl3.h>

#include <vector>

namespace cp {
namespace {
constexpr const char* kHeader =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp sampler2DShadow;\n";

unsigned Compile(GLenum type, const char* body, std::string& error) {
  const GLuint shader = glCreateShader(type);
  const char* sources[2] = {kHeader, body};
  glShaderSource(shader, 2, sources, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}
}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* vertexBody, const char* fragmentBody, std::string& error) {
  const unsigned vs = Compile(GL_VERTEX_SHADER, vertexBody, error);
  if (!vs) return false;
  const unsigned fs = Compile(GL_FRAGMENT_SHADER, fragmentBody, error);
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

// Lit surfaces, drawn instanced: each instance brings its model matrix and colour.
const char* const GlProgram::kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec2 uTiling;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vLightPos;
out vec3 vWorld;
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  vec4 world = m * vec4(aPos, 1.0);
  // The inverse transpose of rotation x scale, without a matrix inverse per vertex.
  vec3 s2 = vec3(dot(iM0.xyz, iM0.xyz), dot(iM1.xyz, iM1.xyz), dot(iM2.xyz, iM2.xyz));
  vNormal = mat3(m) * (aNormal / max(s2, vec3(1e-8)));
  vUv = aUv * uTiling;
  vColor = iColor;
  vLightPos = uLightViewProj * world;
  vWorld = world.xyz;
  gl_Position = uViewProj * world;
}
)";

const char* const GlProgram::kLitFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vLightPos;
in vec3 vWorld;
uniform sampler2D uTex;
uniform sampler2DShadow uShadow;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uShadowStrength;
uniform int uUnlit;
uniform int uShadows;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 fragColor;
float Shadow() {
  if (uShadows == 0) return 1.0;
  vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // Four filtered taps soften the edge of the shadow.
  vec2 texel = vec2(1.0) / vec2(textureSize(uShadow, 0));
  float lit = 0.0;
  lit += texture(uShadow, vec3(p.xy + vec2(-0.5, -0.5) * texel, p.z - 0.0015));
  lit += texture(uShadow, vec3(p.xy + vec2(0.5, -0.5) * texel, p.z - 0.0015));
  lit += texture(uShadow, vec3(p.xy + vec2(-0.5, 0.5) * texel, p.z - 0.0015));
  lit += texture(uShadow, vec3(p.xy + vec2(0.5, 0.5) * texel, p.z - 0.0015));
  return lit * 0.25;
}
void main() {
  vec4 base = texture(uTex, vUv) * vColor;
  vec3 color = base.rgb;
  if (uUnlit == 0) {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDir), 0.0);
    // A soft fill from the sky keeps shaded sides readable.
    float sky = 0.5 + 0.5 * n.y;
    float shadow = mix(1.0, Shadow(), uShadowStrength);
    color = base.rgb * (uAmbient * (0.75 + 0.25 * sky) + uLightColor * diffuse * shadow);
  }
  float dist = length(vWorld - uCameraPos);
  float fog = clamp((dist - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  fragColor = vec4(mix(color, uFogColor, fog * fog), base.a);
}
)";

const char* const GlProgram::kShadowVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
uniform mat4 uLightViewProj;
void main() {
  gl_Position = uLightViewProj * mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0);
}
)";

const char* const GlProgram::kShadowFragment = R"(
void main() {}
)";

// The sky: one triangle over the whole screen; the colour follows the view direction's height.
const char* const GlProgram::kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 0.9999, 1.0);
}
)";

const char* const GlProgram::kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
  vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  float up = clamp(dir.y, -1.0, 1.0);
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

const char* const GlProgram::kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
  fragColor = texture(uTex, vUv) * vColor;
}
)";

}  // namespace cp
