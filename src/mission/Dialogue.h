#pragma once
// Shows one fixed line on the dialogue panel while its object is switched on (for example by a
// cutscene's activation track): opens the panel and types the line when enabled, closes the
// panel when disabled.
#include <string>

#include "platform/core/Component.h"

namespace cp {

class Dialogue final : public Component {
 public:
  std::string _Dialogue;

  /// Opens the registered manager's panel and types _Dialogue (no manager or panel: logged).
  void OnEnable() override;
  /// Closes the manager's panel, if there is one.
  void OnDisable() override;

  static void Describe(TypeBuilder<Dialogue>& t);

 private:
  bool missingLogged_ = false;  // the missing manager or panel is reported once
};

}  // namespace cp
