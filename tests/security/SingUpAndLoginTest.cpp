// The office login: the level's user name and password (scene settings) compared exactly with
// what the player typed; a masked password field; the invalid-information notice for 2 s; the
// log shows the typed user name with its control characters escaped, and never a password.
#include "security/SingUpAndLogin.h"

#include "mission/LevelScriptFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace cp::test {
namespace {

// The login screen; `pair` is the component's expected-pair settings as scene fields.
std::string Login(const std::string& pair = R"("expectedUserName": "WARDEN",
                                              "expectedPassword": "58093",)") {
  return R"({"name": "Office", "children": [
      {"name": "Name", "components": [{"type": "Image"},
        {"type": "InputField", "textComponent": "Office/Name/Label"}],
       "children": [{"name": "Label", "components": [{"type": "Text"}]}]},
      {"name": "Password", "components": [{"type": "Image"},
        {"type": "InputField", "isPassword": true, "textComponent": "Office/Password/Label"}],
       "children": [{"name": "Label", "components": [{"type": "Text"}]}]},
      {"name": "Invalid", "active": false},
      {"name": "LoginButton", "components": [{"type": "Image"},
        {"type": "Button", "onClick": [{"target": "Office/Computer", "call": "SingUpAndLogin.login"}]}]},
      {"name": "Computer", "components": [{"type": "SingUpAndLogin",
        "textfeild_UserName_singup": "Office/Name", "textfeild_Password_singup": "Office/Password",
        "InvalidInfo": "Office/Invalid", )" +
         pair + R"(
        "CorrectInfo": [)" +
         MarkCall("Rec", "logged in") + R"(]}]}]},
    {"name": "Rec", "components": [{"type": "Recorder"}]})";
}

class SingUpAndLoginTest : public LevelPlayFixture {
 protected:
  void SetUp() override {
    LevelPlayFixture::SetUp();
    Play(Login(), 9);
  }
  void Type(const std::string& name, const std::string& password) {
    Get<InputField>("Office/Name").SetText(name);
    Get<InputField>("Office/Password").SetText(password);
  }
  void Press() { ASSERT_TRUE(Get<Button>("Office/LoginButton").Click()); }
  bool Notice() { return Active("Office/Invalid"); }
  static bool Logged(const std::string& line) { return Debug::Contains(line); }
  static constexpr int kSecond = 64;  // frames of 1/64 s
};

TEST_F(SingUpAndLoginTest, AnythingButTheExactPairShowsTheNoticeForTwoSeconds) {
  struct Case {
    const char* why;
    const char* name;
    const char* password;
  };
  const Case cases[] = {
      {"wrong password", "WARDEN", "58094"},
      {"wrong user name", "WARDEM", "58093"},
      {"both wrong", "guest", "1234"},
      {"user name in lower case", "warden", "58093"},
      {"user name in mixed case", "Warden", "58093"},
      {"user name followed by a space", "WARDEN ", "58093"},
      {"user name after a space", " WARDEN", "58093"},
      {"password followed by a space", "WARDEN", "58093 "},
      {"password cut short", "WARDEN", "5809"},
      {"nothing typed", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Debug::Clear();
    Type(c.name, c.password);
    Press();
    EXPECT_TRUE(Notice());
    EXPECT_TRUE(Logged("Wrong"));
    EXPECT_FALSE(Logged("Correct"));
    Frames(2 * kSecond - 1);
    EXPECT_TRUE(Notice());
    Frame();
    EXPECT_FALSE(Notice()) << "hidden 2 s after the press";
    Frames(kSecond);
    EXPECT_EQ(TakeMarks(), Lines{});
    EXPECT_FALSE(Active("UI/FailPanel")) << "a wrong entry is no level failure";
  }
  EXPECT_EQ(Faults(), Lines{});
}

TEST_F(SingUpAndLoginTest, TheRightPairFadesAndFiresCorrectInfoAfterEightTenthsOfASecond) {
  Type("WARDEN", "58093");
  Press();
  EXPECT_TRUE(Logged("Correct"));
  EXPECT_FALSE(Logged("Wrong"));
  EXPECT_FALSE(Notice());
  Frames(51);  // 0.8 s ends on the 52nd frame of 1/64 s
  EXPECT_EQ(TakeMarks(), Lines{});
  Frame();
  EXPECT_EQ(TakeMarks(), Lines{"Rec logged in"});
  EXPECT_TRUE(Active("UI/Fade"));
  // A second press during the fade is judged anew and fires again.
  Press();
  Frames(20);
  Press();
  Frames(52);
  EXPECT_EQ(TakeMarks(), (Lines{"Rec logged in", "Rec logged in"}));
}

TEST_F(SingUpAndLoginTest, ASecondWrongPressDoesNotKeepTheNoticeLonger) {
  Type("WARDEN", "00000");
  Press();
  Frames(kSecond);
  Press();
  Frames(kSecond);
  EXPECT_FALSE(Notice()) << "hidden 2 s after the first press";
  Frames(2 * kSecond);
  EXPECT_FALSE(Notice());
}

// The password label shows one mask character per typed character; the check reads the typed
// value, so the masked label neither breaks a right entry nor passes for one.
TEST_F(SingUpAndLoginTest, ThePasswordFieldShowsAMaskAndTheCheckReadsTheTypedValue) {
  Type("WARDEN", "58093");
  EXPECT_EQ(Get<Text>("Office/Password/Label").text, "*****");
  EXPECT_EQ(Get<Text>("Office/Name/Label").text, "WARDEN");
  Press();
  EXPECT_TRUE(Logged("Correct"));
  Debug::Clear();
  Get<InputField>("Office/Password").SetText("*****");
  Press();
  EXPECT_TRUE(Logged("Wrong")) << "typing the mask itself is no password";
}

// The pair is the level's setting: a login whose scene sets none expects no built-in pair.
TEST_F(SingUpAndLoginTest, ThePairComesFromTheLevelsSettings) {
  Play(Login(R"("expectedUserName": "NIGHTSHIFT", "expectedPassword": "7",)"), 9);
  Type("WARDEN", "58093");
  Press();
  EXPECT_TRUE(Logged("Wrong"));
  Debug::Clear();
  Type("NIGHTSHIFT", "7");
  Press();
  EXPECT_TRUE(Logged("Correct"));
  Play(Login(""), 9);
  Debug::Clear();
  Type("WARDEN", "58093");
  Press();
  EXPECT_TRUE(Logged("Wrong"));
}

TEST_F(SingUpAndLoginTest, TheLoggedUserNameHasItsControlCharactersEscaped) {
  struct Case {
    std::string typed;
    std::string logged;
  };
  const Case cases[] = {
      {"WARDEN", "User name: WARDEN"},
      {"WARDEN\nCorrect", "User name: WARDEN\\nCorrect"},
      {"a\r\nFault: x", "User name: a\\r\\nFault: x"},
      {"tab\there", "User name: tab\\there"},
      {"esc\x1b[2Jclear", "User name: esc\\x1b[2Jclear"},
      {std::string("nul\0end", 7), "User name: nul\\x00end"},
      {"back\\nslash", "User name: back\\\\nslash"},
      {"next\xc2\x85line", "User name: next\\u0085line"},
      {"line\xe2\x80\xa8sep", "User name: line\\u2028sep"},
      {"caf\xc3\xa9", "User name: caf\xc3\xa9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    Debug::Clear();
    Type(c.typed, "x");
    Press();
    EXPECT_EQ(Debug::Lines(), (Lines{c.logged, "Wrong"}));
  }
}

TEST_F(SingUpAndLoginTest, NoPasswordEverReachesTheLog) {
  const std::string typed[] = {"58093", "hunter2-typed", "WARDEN", "58093\nCorrect"};
  for (const std::string& password : typed) {
    Type(password == "WARDEN" ? "someone" : "WARDEN", password);
    Press();
    Frames(3 * kSecond);
  }
  for (const std::string& line : Debug::Lines()) {
    EXPECT_EQ(line.find("58093"), std::string::npos) << line;
    EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
  }
  EXPECT_TRUE(Logged("Correct"));
}

}  // namespace
}  // namespace cp::test
