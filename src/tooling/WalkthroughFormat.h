#pragma once
// How the walkthrough driver reads a step's optional keys and writes values into its log lines
// and messages. Only the driver's own sources include this header.
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace cp::WalkthroughFormat {

/// A number as the log prints it: up to six significant digits, no trailing zeros.
inline std::string Number(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

inline std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

/// The step's number under `key`, or `fallback` when it has none.
inline double NumberOr(const nlohmann::json& args, const char* key, double fallback) {
  auto it = args.find(key);
  return it != args.end() ? it->get<double>() : fallback;
}

/// The step's string under `key`, or `fallback` when it has none.
inline std::string StringOr(const nlohmann::json& args, const char* key,
                            const std::string& fallback = "") {
  auto it = args.find(key);
  return it != args.end() ? it->get<std::string>() : fallback;
}

}  // namespace cp::WalkthroughFormat
