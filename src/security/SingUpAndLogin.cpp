#include "security/SingUpAndLogin.h"

#include <cstdio>

#include "core/GameManager.h"
#include "platform/core/Debug.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/ValidationReport.h"
#include "platform/ui/InputField.h"

namespace cp {

namespace {
// `text` with every control character written as an escape (\n, \r, \t, \\, \xNN, \uNNNN):
// ASCII controls and DEL, the C1 controls and the Unicode line and paragraph separators.
std::string EscapeControls(const std::string& text) {
  std::string out;
  char buffer[8];
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const unsigned char next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    const unsigned char third = i + 2 < text.size() ? static_cast<unsigned char>(text[i + 2]) : 0;
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7f) {
      std::snprintf(buffer, sizeof buffer, "\\x%02x", c);
      out += buffer;
    } else if (c == 0xc2 && next >= 0x80 && next <= 0x9f) {
      std::snprintf(buffer, sizeof buffer, "\\u%04x", next);
      out += buffer;
      i += 1;
    } else if (c == 0xe2 && next == 0x80 && (third == 0xa8 || third == 0xa9)) {
      out += third == 0xa8 ? "\\u2028" : "\\u2029";
      i += 2;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}
}  // namespace

void SingUpAndLogin::login() {
  // The fields' values, never their labels: the password label shows only the mask.
  username_singup = textfeild_UserName_singup->text;
  password_singup = textfeild_Password_singup->text;
  Debug::Log("User name: " + EscapeControls(username_singup));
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
