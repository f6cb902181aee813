/*
 * Pins down the guard's contract: a block that throws, whatever the type thrown, is cut short and
 * leaves one log line, while a block that succeeds runs to its end silently.
 */
#include "ads/GuardedCall.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/Debug.h"
#include "platform/core/ScriptFault.h"

namespace cp {
namespace {

TEST(GuardedCallTest, AnyFailureAbandonsTheRestOfTheBlockAndIsLoggedOnce) {
  struct Case {
    const char* name;
    void (*fail)();
    const char* line;
  };
  // With no object given, the log line is "Fault: ", the call's name and the message; a thrown int
  // carries no message and gets a fixed text.
  const Case cases[] = {
      {"script fault", [] { throw ScriptFault("missing reference"); },
       "Fault: request: missing reference"},
      {"exception", [] { throw std::runtime_error("kit failed"); }, "Fault: request: kit failed"},
      {"anything", [] { throw 42; }, "Fault: request: unknown exception"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Debug::Clear();
    bool rest = false;
    GuardedCall(nullptr, "request", [&] {
      c.fail();
      rest = true;
    });
    EXPECT_FALSE(rest);
    EXPECT_EQ(Debug::Lines(), std::vector<std::string>{c.line});
  }
}

TEST(GuardedCallTest, ASucceedingBlockRunsWholeAndLogsNothing) {
  Debug::Clear();
  int steps = 0;
  GuardedCall(nullptr, "request", [&] { steps += 2; });
  EXPECT_EQ(steps, 2);
  EXPECT_TRUE(Debug::Lines().empty());
}

}  // namespace
}  // namespace cp
