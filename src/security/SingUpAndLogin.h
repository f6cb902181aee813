#pragma once
// The office computer's login: the player types a user name and a password and presses the
// login button. The pair the level expects is set in the scene; a correct pair fades the screen
// and fires CorrectInfo 0.8 s later, anything else shows the invalid-information notice for 2 s.
// The password is never logged, and the typed user name is logged with its control characters
// escaped so that typed text cannot pass for a log line of its own.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/EventList.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

namespace cp {

class InputField;

class SingUpAndLogin final : public Component {
 public:
  static constexpr float kCorrectDelay = 0.8f;  // seconds from the fade to CorrectInfo
  static constexpr float kNoticeTime = 2.0f;    // seconds the invalid-information notice shows

  Ref<InputField> textfeild_UserName_singup;  // the field the user name is typed into
  Ref<InputField> textfeild_Password_singup;  // the password field (its label shows a mask)
  Ref<GameObject> InvalidInfo;                // the invalid-information notice
  EventList CorrectInfo;                      // fired 0.8 s after a correct login
  std::string expectedUserName;               // the level's user name, compared exactly
  std::string expectedPassword;               // the level's password, compared exactly

  /// Judges the typed pair (the login button's handler); every press is judged anew.
  void login();
  /// The expected user name and password are both set.
  static void Validate(const SingUpAndLogin& login, ValidationReport& report);
  static void Describe(TypeBuilder<SingUpAndLogin>& t);

 private:
  Routine CorrectInformationEnter();
  Routine WrongInformationEnter();

  std::string username_singup;  // the user name read at the last press
  std::string password_singup;  // the password read at the last press
};

}  // namespace cp
