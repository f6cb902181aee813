#include "security/SingUpAndLogin.h"

#include "core/GameManager.h"
#include "platform/core/Debug.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/ui/InputField.h"

namespace cp {

void SingUpAndLogin::login() {
  // The fields' values, never their labels: the password label shows only the mask.
  username_singup = textfeild_UserName_singup->text;
  password_singup = textfeild_Password_singup->text;
  // The log escapes the typed name: it cannot pass for a line of its own.
  Debug::Log("User name: " + username_singup);
  if (username_singup == expectedUserName && password_singup == expectedPassword) {
    Debug::Log("Correct");
    StartRoutine("CorrectInformationEnter", CorrectInformationEnter());
  } else {
    Debug::Log("Wrong");
    StartRoutine("WrongInformationEnter", WrongInformationEnter());
  }
}

Routine SingUpAndLogin::CorrectInformationEnter() {
  GameManager::Instance->FadeIn();
  co_await Seconds(kCorrectDelay);
  CorrectInfo.Invoke();
}

Routine SingUpAndLogin::WrongInformationEnter() {
  InvalidInfo->SetActive(true);
  co_await Seconds(kNoticeTime);
  InvalidInfo->SetActive(false);
}

// An empty expected value is matched by an empty field: pressing login without typing would pass.
void SingUpAndLogin::Validate(const SingUpAndLogin& login, ValidationReport& report) {
  if (login.expectedUserName.empty()) report.Breach("expectedUserName", "is empty");
  if (login.expectedPassword.empty()) report.Breach("expectedPassword", "is empty");
}

void SingUpAndLogin::Describe(TypeBuilder<SingUpAndLogin>& t) {
  t.Field("textfeild_UserName_singup", &SingUpAndLogin::textfeild_UserName_singup)     // name field
      .Field("textfeild_Password_singup", &SingUpAndLogin::textfeild_Password_singup)  // masked
      .Field("InvalidInfo", &SingUpAndLogin::InvalidInfo)  // notice shown 2 s on a wrong pair
      .Field("CorrectInfo", &SingUpAndLogin::CorrectInfo)  // calls 0.8 s after a correct pair
      .Field("expectedUserName", &SingUpAndLogin::expectedUserName)  // the level's user name
      .Field("expectedPassword", &SingUpAndLogin::expectedPassword)  // the level's password
      .Op("login", &SingUpAndLogin::login);
}

}  // namespace cp
