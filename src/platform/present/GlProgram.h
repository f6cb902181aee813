#pragma once
// A compiled and linked shader program, and the source of the game's shaders. Every shader is
// written once in GLSL ES 3.00 (what phones and WebGL2 run).
#include <string>

namespace cp {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  /// Compiles and links; false with `error` holding the driver's log on failure. `defines`
  /// ("#define SHADOWS\n" …) goes before both bodies, to make variants of one shader.
  bool Build(const char* vertexBody, const char* fragmentBody, std::string& error,
             const char* defines = "");
  /// Makes the program current.
  void Use() const;
  /// The location of a uniform (-1 if the program has none of that name).
  int Uniform(const char* name) const;
  unsigned id() const { return id_; }

  // The game's shaders (bodies without the version line, which Build adds).
  static const char* const kLitVertex;
  static const char* const kLitFragment;
  static const char* const kShadowVertex;
  static const char* const kShadowFragment;
  static const char* const kSkyVertex;
  static const char* const kSkyFragment;
  static const char* const kParticleVertex;
  static const char* const kParticleFragment;
  static const char* const kUiVertex;
  static const char* const kUiFragment;

 private:
  unsigned id_ = 0;
};

}  // namespace cp
