/*
 * Exercises the preference store against real files: values are set, committed and then read back
 * through a second store opened on the same path, so that the disk and not memory is what gets
 * checked. The fixture gives each test a temporary directory and collects the store's log lines,
 * because when and how often it logs is part of what is tested. Further tests put damaged, odd or
 * linked files in the store's place, take its directory away, watch the file while the background
 * writer works, and kill a writing child process at varying moments.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <thread>
#include <vector>

#include "platform/storage/PrefFormat.h"
#include "platform/storage/PrefStore.h"
#include "support/TempDir.h"

namespace cp {
namespace {
namespace fs = std::filesystem;
using test::TempDir;

// A file that is missing or can't be opened reads as an empty string; the watcher thread below
// relies on this before the first write.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before the caller goes on.
void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// "<store>.corrupt-YYYYMMDD-HHMMSS", optionally followed by "-n".
bool IsSetAsideName(const std::string& name, const std::string& store) {
  const std::string prefix = store + ".corrupt-";
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  if (name.rfind(prefix, 0) != 0) return false;
  const std::string rest = name.substr(prefix.size());
  // The length is checked before the characters are touched. A count of zero would pass, which is
  // why the suffix test below asks for more than 16 characters.
  const auto digits = [&](std::size_t from, std::size_t count) {
    return rest.size() >= from + count &&
           std::all_of(rest.begin() + from, rest.begin() + from + count,
                       [](char ch) { return ch >= '0' && ch <= '9'; });
  };
  // Eight digits, a dash and six digits make 15 characters. The size test comes before rest[8] is
  // read, so a short name fails and is not read past its end.
  if (!digits(0, 8) || rest.size() < 15 || rest[8] != '-' || !digits(9, 6)) return false;
  // With a suffix, character 15 is the dash and digits fill the rest: "-2" makes 17 characters and
  // checks one digit, while a bare dash makes 16 and is refused.
  return rest.size() == 15 || (rest[15] == '-' && rest.size() > 16 && digits(16, rest.size() - 16));
}

// Directory iteration has no defined order, so the names are sorted to let tests compare the whole
// list.
std::vector<std::string> Listing(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// A store in a fresh directory whose log lines are collected.
class PrefStoreTest : public ::testing::Test {
 protected:
  // The callback keeps a pointer to the fixture and appends without a lock, so a store must not
  // outlive the test that opened it.
  PrefStore Open() {
    return PrefStore(file, [this](const std::string& line) { log.push_back(line); });
  }

  // A store in a directory of its own that a test can take away: a plain file where the
  // directory was makes every write fail, even for root, while the directory is kept aside.
  PrefStore OpenInHome() {
    fs::create_directory(home);
    return PrefStore(inHome, [this](const std::string& line) { log.push_back(line); });
  }
  void BlockHome() {
    // The directory is moved and not deleted, so the last good store can still be read under
    // `kept` while saving fails.
    fs::rename(home, kept);
    WriteBytes(home, "not a directory");
  }
  void UnblockHome() {
    // The plain file has to go first, because a directory can't be renamed onto it.
    fs::remove(home);
    fs::rename(kept, home);
  }
  // The lines that said a save failed.
  long SaveFailures() const {
    // Counts over the whole log and not just the latest streak, so a second streak brings the
    // number to 2.
    return std::count_if(log.begin(), log.end(), [](const std::string& l) {
      return l.find("could not save") != std::string::npos;
    });
  }

  // Declared before the paths because members are initialised in order and the paths below are
  // built from it.
  TempDir dir;
  fs::path file = dir.Path() / "prefs.json";
  fs::path home = dir.Path() / "home", kept = dir.Path() / "kept";
  fs::path inHome = home / "prefs.json";
  std::vector<std::string> log;
};

TEST_F(PrefStoreTest, ValuesSurviveARestart) {
  const std::vector<std::pair<std::string, int>> ints = {
      {"Cash", 500}, {"cash", 0}, {"Debt", -7}, {"Min", INT_MIN}, {"Max", INT_MAX}};
  // Chosen for the edges of the format: 0.1 has no exact binary form, 1e-42 is subnormal, and JSON
  // has no number for infinity.
  const std::vector<std::pair<std::string, float>> floats = {
      {"volume", 0.5f},   {"tenth", 0.1f},   {"negZero", -0.0f}, {"tiny", 1e-42f},
      {"huge", -3.4e38f}, {"inf", INFINITY}, {"-inf", -INFINITY}};
  const std::vector<std::pair<std::string, std::string>> strings = {
      {"modePref", "Gangster"},
      {"empty", ""},
      {"quotes", "say \"hi\" \\ 'there'\n\ttab"},
      {"unicode", "Zoë ✓ 日本語 🚗"},
      {"ключ", "value under a unicode key"}};
  {
    // This store lives in its own block and is gone before the second one opens, so the values can
    // only come from the file.
    PrefStore first = Open();
    for (const auto& [k, v] : ints) first.SetInt(k, v);
    for (const auto& [k, v] : floats) first.SetFloat(k, v);
    for (const auto& [k, v] : strings) first.SetString(k, v);
    // Kept out of the table because NaN is unequal to itself and would fail the comparison in the
    // loop.
    first.SetFloat("nan", NAN);
    ASSERT_TRUE(first.Commit());
    EXPECT_FALSE(first.Dirty());
  }
  PrefStore second = Open();
  EXPECT_TRUE(log.empty()) << log.front();
  EXPECT_FALSE(second.SetAsidePath());
  EXPECT_FALSE(second.Dirty());
  // The default is a number that no entry holds, so a lost key can't pass for a stored value.
  for (const auto& [k, v] : ints) EXPECT_EQ(second.GetInt(k, 12345), v) << k;
  for (const auto& [k, v] : floats) {
    EXPECT_EQ(second.GetFloat(k, 12345.0f), v) << k;
    // -0.0 and 0.0 compare equal, so the sign has to be checked by itself.
    EXPECT_EQ(std::signbit(second.GetFloat(k)), std::signbit(v)) << k;
  }
  for (const auto& [k, v] : strings) EXPECT_EQ(second.GetString(k, "default"), v) << k;
  EXPECT_TRUE(std::isnan(second.GetFloat("nan", 1.0f)));
}

TEST_F(PrefStoreTest, FloatsSurviveARestartBitForBit) {
  // Bit patterns spread over the whole range: normals, subnormals, both signs, the extremes.
  std::vector<std::uint32_t> patterns = {0x00000001u, 0x007fffffu, 0x00800000u, 0x7f7fffffu,
                                         0x3eaaaaabu, 0x4b800001u, 0x80000001u, 0xff7fffffu};
  // The counter is 64 bits wide because a 32-bit one would wrap round and never exceed the limit.
  // The step adds 4295 patterns, and being odd it varies the low bits as well.
  for (std::uint64_t bits = 0; bits <= 0xffffffffu; bits += 1000003u)
    patterns.push_back(static_cast<std::uint32_t>(bits));
  {
    PrefStore store = Open();
    for (const std::uint32_t bits : patterns)
      store.SetFloat(std::to_string(bits), std::bit_cast<float>(bits));
    ASSERT_TRUE(store.Commit());
  }
  PrefStore reopened = Open();
  ASSERT_TRUE(log.empty()) << log.front();
  for (const std::uint32_t bits : patterns) {
    const float read = reopened.GetFloat(std::to_string(bits), 1.0f);
    // A NaN has to come back as some NaN, but its exact bits may differ. All other values are
    // compared as bits, which also tells -0.0 from 0.0.
    if (std::isnan(std::bit_cast<float>(bits)))
      EXPECT_TRUE(std::isnan(read)) << bits;
    else
      EXPECT_EQ(std::bit_cast<std::uint32_t>(read), bits) << std::bit_cast<float>(bits);
  }
}

TEST_F(PrefStoreTest, TextThatIsNotUtf8DoesNotBlockCommits) {
  PrefStore store = Open();
  store.SetInt("Cash", 7);
  store.SetString("name", "ab\xff\xfe");
  // One bad string must not keep the rest of the store, here Cash, from being saved.
  ASSERT_TRUE(store.Commit());
  PrefStore reopened = Open();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(reopened.GetInt("Cash"), 7);
  // The bad bytes are saved as replacement characters; the valid text around them is kept.
  EXPECT_EQ(reopened.GetString("name"), "ab\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST_F(PrefStoreTest, ReadsReturnTheDefaultUnlessTheKeyHoldsThatType) {
  PrefStore store = Open();
  EXPECT_EQ(store.GetInt("Missing", 42), 42);
  EXPECT_EQ(store.GetFloat("Missing", 2.5f), 2.5f);
  EXPECT_EQ(store.GetString("Missing", "none"), "none");
  EXPECT_FALSE(store.HasKey("Missing"));

  store.SetInt("Level", 3);
  EXPECT_EQ(store.GetInt("Level", -1), 3);
  // There is no conversion between number types: the stored 3 is not read as 3.0, and the caller
  // gets the default 2.5.
  EXPECT_EQ(store.GetFloat("Level", 2.5f), 2.5f);
  EXPECT_EQ(store.GetString("Level", "none"), "none");
  EXPECT_EQ(store.GetInt("level", -1), -1) << "keys are case-sensitive";
  // Keys are not trimmed either, so a trailing space makes a different key.
  EXPECT_EQ(store.GetInt("Level ", -1), -1);

  // Another type replaces the value; the old type now reads as missing.
  store.SetString("Level", "3");
  EXPECT_EQ(store.GetInt("Level", -1), -1);
  EXPECT_EQ(store.GetString("Level"), "3");
  store.SetFloat("Level", 3.0f);
  EXPECT_EQ(store.GetString("Level", "none"), "none");
  EXPECT_EQ(store.GetFloat("Level"), 3.0f);

  store.DeleteKey("Level");
  EXPECT_FALSE(store.HasKey("Level"));
  EXPECT_EQ(store.GetFloat("Level", 7.0f), 7.0f);

  // The type change survives a restart too.
  store.SetInt("Kind", 1);
  // Only the second type may reach the file; an entry that kept both would be refused as damaged
  // on opening.
  store.SetString("Kind", "one");
  ASSERT_TRUE(store.Commit());
  PrefStore reopened = Open();
  EXPECT_EQ(reopened.GetInt("Kind", -1), -1);
  EXPECT_EQ(reopened.GetString("Kind"), "one");
}

TEST_F(PrefStoreTest, OnlyARealChangeMakesTheStoreDirtyAndOnlyCommitWritesTheDisk) {
  PrefStore store = Open();
  // Opening a path with no file yet is an ordinary first start: the store is clean and nothing is
  // logged.
  EXPECT_FALSE(store.Dirty());
  store.SetInt("Cash", 500);
  store.SetFloat("volume", 0.5f);
  store.SetString("modePref", "Gangster");
  EXPECT_TRUE(store.Dirty());
  EXPECT_FALSE(fs::exists(file)) << "a write must not reach the disk before Commit";
  ASSERT_TRUE(store.Commit());
  EXPECT_FALSE(store.Dirty());

  store.SetInt("Cash", 500);
  store.SetFloat("volume", 0.5f);
  store.SetString("modePref", "Gangster");
  store.DeleteKey("NoSuchKey");
  EXPECT_FALSE(store.Dirty()) << "setting the value a key already holds is no change";

  // A clean store's commit leaves the disk alone.
  fs::remove(file);
  // Success here means that there was nothing to save. Had the commit written anyway, the file
  // just removed would be back.
  ASSERT_TRUE(store.Commit());
  EXPECT_FALSE(fs::exists(file));

  const std::vector<std::pair<const char*, std::function<void(PrefStore&)>>> changes = {
      {"new value", [](PrefStore& s) { s.SetInt("Cash", 499); }},
      {"same number, other type", [](PrefStore& s) { s.SetFloat("Cash", 499.0f); }},
      {"negative zero over zero", [](PrefStore& s) { s.SetFloat("volume", -0.0f); }},
      {"string", [](PrefStore& s) { s.SetString("modePref", "gangster"); }},
      {"delete", [](PrefStore& s) { s.DeleteKey("modePref"); }},
      {"delete all", [](PrefStore& s) { s.DeleteAll(); }},
  };
  // The changes build on one another, so their order matters: Cash is 499 before its type changes,
  // and modePref still exists when it is deleted. Volume is set to zero and committed each time,
  // so that negative zero differs from it in the sign alone.
  for (const auto& [what, change] : changes) {
    store.SetFloat("volume", 0.0f);
    ASSERT_TRUE(store.Commit());
    ASSERT_FALSE(store.Dirty());
    change(store);
    EXPECT_TRUE(store.Dirty()) << what;
  }
  ASSERT_TRUE(store.Commit());
  store.DeleteAll();
  EXPECT_FALSE(store.Dirty()) << "clearing an empty store is no change";
  EXPECT_TRUE(log.empty());
}

TEST(PrefStoreMemoryTest, KeepsValuesWithoutAFile) {
  // A store made without a path has nowhere to write, yet its commit succeeds and clears the dirty
  // mark, so callers need no special case.
  PrefStore store;
  EXPECT_TRUE(store.File().empty());
  store.SetInt("Cash", 5);
  EXPECT_EQ(store.GetInt("Cash"), 5);
  EXPECT_TRUE(store.Dirty());
  EXPECT_TRUE(store.Commit());
  EXPECT_FALSE(store.Dirty());
  EXPECT_FALSE(store.SetAsidePath());
}

// The reason is a part of the log line that is expected, not the full text.
struct DamagedCase {
  const char* name;
  std::string bytes;
  const char* reason;
};

TEST_F(PrefStoreTest, DamagedFilesAreSetAsideAndTheStoreStartsEmpty) {
  // Each entry breaks one rule of the format. 3000000000 is above the int limit of 2147483647, and
  // 1e39 is above the largest float, about 3.4e38. The binary case passes its length of 10 because
  // it begins with a zero byte, which would otherwise end the string at once. "PlayerSecret" is
  // planted so that the test can search the log for it.
  const std::vector<DamagedCase> cases = {
      {"empty file", "", "the file is empty"},
      {"truncated", R"({"version":1,"entries":{"Name":{"string":"PlayerSecret)", "syntax error"},
      {"top level array", "[1,2]", "not an object"},
      {"wrong value type", R"({"version":1,"entries":{"Cash":{"int":"PlayerSecret"}}})",
       "entry \"Cash\""},
      {"float for an int", R"({"version":1,"entries":{"Cash":{"int":1.5}}})", "entry \"Cash\""},
      {"int out of range", R"({"version":1,"entries":{"Cash":{"int":3000000000}}})",
       "entry \"Cash\""},
      {"float beyond the float range", R"({"version":1,"entries":{"v":{"float":1e39}}})",
       "entry \"v\""},
      {"two types in one entry", R"({"version":1,"entries":{"A":{"int":1,"float":2}}})",
       "entry \"A\""},
      {"unknown type", R"({"version":1,"entries":{"A":{"bool":true}}})", "entry \"A\""},
      {"entries not an object", R"({"version":1,"entries":[]})", "no entries"},
      {"binary garbage", std::string("\x00\xff\xfe\x01PK\x03\x04\x9c\x80", 10) + "PlayerSecret",
       "syntax error"},
      {"unknown version", R"({"version":2,"entries":{}})", "unknown version"},
      {"no version", R"({"entries":{}})", "no version"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the files of the previous case, including the one it set aside, so each case begins
    // with an empty directory.
    for (const auto& entry : fs::directory_iterator(dir.Path())) fs::remove(entry.path());
    log.clear();
    WriteBytes(file, c.bytes);

    PrefStore store = Open();
    // The number of lines is checked before front() is used below, as an empty log has no first
    // line.
    ASSERT_EQ(log.size(), 1u);
    const std::string& line = log.front();
    ASSERT_TRUE(store.SetAsidePath());
    const fs::path aside = *store.SetAsidePath();
    EXPECT_EQ(aside.parent_path(), dir.Path());
    EXPECT_TRUE(IsSetAsideName(aside.filename(), "prefs.json")) << aside;
    // The damaged bytes are kept exactly, so whatever can still be read from them is not lost.
    EXPECT_EQ(ReadBytes(aside), c.bytes);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_NE(line.find(file.string()), std::string::npos) << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    EXPECT_NE(line.find(aside.string()), std::string::npos) << line;
    EXPECT_NE(line.find("started from defaults"), std::string::npos) << line;
    EXPECT_EQ(line.find("PlayerSecret"), std::string::npos) << "a value reached the log: " << line;
    EXPECT_FALSE(store.HasKey("Cash"));
    EXPECT_FALSE(store.HasKey("Name"));
    // Falling back to defaults is no change by itself; nothing new is written until a value is
    // set.
    EXPECT_FALSE(store.Dirty());

    store.SetInt("Cash", 1);
    ASSERT_TRUE(store.Commit());
    PrefStore reopened = Open();
    // Still the single line from the first opening: the store just committed reads back without
    // complaint.
    EXPECT_EQ(log.size(), 1u);
    EXPECT_FALSE(reopened.SetAsidePath());
    EXPECT_EQ(reopened.GetInt("Cash"), 1);
    EXPECT_EQ(ReadBytes(aside), c.bytes) << "the commit must not touch the set-aside file";
  }
}

TEST_F(PrefStoreTest, EachSetAsideFileGetsItsOwnName) {
  std::vector<fs::path> asides;
  // The three rounds can fall within one second, where the time in the name is the same; only the
  // numbered suffix then keeps the names apart. Opening moves the bad file away, so each round
  // writes a new one.
  for (int i = 0; i < 3; ++i) {
    const std::string bytes = "garbage " + std::to_string(i);
    WriteBytes(file, bytes);
    PrefStore store = Open();
    ASSERT_TRUE(store.SetAsidePath());
    EXPECT_EQ(ReadBytes(*store.SetAsidePath()), bytes);
    asides.push_back(*store.SetAsidePath());
  }
  EXPECT_NE(asides[0], asides[1]);
  EXPECT_NE(asides[1], asides[2]);
  EXPECT_NE(asides[0], asides[2]);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadBytes(asides[i]), "garbage " + std::to_string(i));
}

TEST_F(PrefStoreTest, LeftoverTempFilesAreIgnoredAndRemoved) {
  {
    PrefStore store = Open();
    store.SetInt("Cash", 5);
    ASSERT_TRUE(store.Commit());
  }
  const fs::path victim = dir.Path() / "victim.txt";
  WriteBytes(victim, "keep me");
  const fs::path old = file.string() + ".tmp";
  const fs::path killed = file.string() + ".tmp-4242-00000000deadbeef";
  const fs::path link = file.string() + ".tmp-link";
  WriteBytes(old, R"({"version":1,"entries":{"Cash":{"int)");
  // This leftover is complete and valid and holds a different number, so reading 5 below proves
  // that leftovers are passed over and not merely found unreadable.
  WriteBytes(killed, R"({"version":1,"entries":{"Cash":{"int":99}}})");
  fs::create_symlink(victim, link);
  // Names that only look alike belong to someone else.
  const fs::path lookalike = file.string() + ".tmpl";
  const fs::path other = dir.Path() / "other.json.tmp";
  WriteBytes(lookalike, "x");
  WriteBytes(other, "y");

  PrefStore store = Open();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(store.GetInt("Cash"), 5);
  // symlink_status looks at the entry itself. Following the link would report on the victim file,
  // which has to stay.
  for (const fs::path& leftover : {old, killed, link})
    EXPECT_FALSE(fs::exists(fs::symlink_status(leftover))) << leftover;
  EXPECT_EQ(ReadBytes(victim), "keep me") << "removing a leftover link must not touch its target";
  EXPECT_EQ(ReadBytes(lookalike), "x");
  EXPECT_EQ(ReadBytes(other), "y");
  store.SetInt("Cash", 6);
  ASSERT_TRUE(store.Commit());
  EXPECT_EQ(Open().GetInt("Cash"), 6);
  EXPECT_TRUE(log.empty());
  // The full listing also shows that the commit left no temporary file of its own behind.
  EXPECT_EQ(Listing(dir.Path()), (std::vector<std::string>{"other.json.tmp", "prefs.json",
                                                           "prefs.json.tmpl", "victim.txt"}));
}

TEST_F(PrefStoreTest, CommitNeverWritesThroughALinkPlantedBesideTheStore) {
  const fs::path victim = dir.Path() / "victim.txt";
  const fs::path nowhere = dir.Path() / "nowhere.txt";
  const struct {
    const char* name;
    fs::path target;
  } cases[] = {{"link to a file", victim}, {"dangling link", nowhere}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& entry : fs::directory_iterator(dir.Path())) fs::remove(entry.path());
    WriteBytes(victim, "keep me");
    PrefStore store = Open();
    store.SetInt("Cash", 1);
    ASSERT_TRUE(store.Commit());
    // Planted while the game runs, at the name a temporary file would once have had.
    fs::create_symlink(c.target, file.string() + ".tmp");
    // The value has to change, because a clean store would skip the write and prove nothing.
    store.SetInt("Cash", 2);
    ASSERT_TRUE(store.Commit());

    EXPECT_EQ(ReadBytes(victim), "keep me");
    // Opening a dangling link for writing can create the file it points to, so the missing target
    // is checked as well as the existing one.
    EXPECT_FALSE(fs::exists(nowhere)) << "the commit created the link's target";
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)))
        << "the store must be a regular file the game wrote, not a link";
    // Opened without a log callback, so this extra reader adds nothing to the lines the fixture
    // collects.
    EXPECT_EQ(PrefStore(file, nullptr).GetInt("Cash"), 2);
  }
  EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(PrefStoreTest, OnlyARegularFileOfBoundedSizeIsRead) {
  const std::string valid = R"({"version":1,"entries":{"Cash":{"int":9}}})";
  const fs::path elsewhere = dir.Path() / "elsewhere.json";
  // Valid content padded with spaces to `size` bytes.
  const auto padded = [&](std::size_t size) {
    // Spaces after the last brace are legal in JSON, so only the size sets these files apart. The
    // size must not be smaller than the valid text, or the unsigned subtraction would wrap round.
    return valid + std::string(size - valid.size(), ' ');
  };
  // `make` puts the entry at the store's path and runs after the directory has been cleared. A
  // case without a reason is one the store has to accept.
  const struct {
    const char* name;
    std::function<void()> make;
    const char* reason;  // nullptr: read as a store
  } cases[] = {
      {"a pipe (reading it would wait forever)",
       [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "not a regular file"},
      {"a link to an endless device", [&] { fs::create_symlink("/dev/zero", file); },
       "symbolic link"},
      {"a link to a valid store",
       [&] {
         WriteBytes(elsewhere, valid);
         fs::create_symlink(elsewhere, file);
       },
       "symbolic link"},
      {"a directory", [&] { fs::create_directory(file); }, "not a regular file"},
      {"one byte over the size limit",
       [&] { WriteBytes(file, padded(PrefStore::kMaxFileBytes + 1)); }, "larger than 4 MiB"},
      {"exactly at the size limit", [&] { WriteBytes(file, padded(PrefStore::kMaxFileBytes)); },
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& entry : fs::directory_iterator(dir.Path())) fs::remove_all(entry.path());
    log.clear();
    c.make();

    PrefStore store = Open();
    // The limit is inclusive: kMaxFileBytes bytes are read as a store, and one more is refused.
    if (!c.reason) {
      EXPECT_TRUE(log.empty()) << log.front();
      EXPECT_EQ(store.GetInt("Cash"), 9);
      continue;
    }
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log.front().find(c.reason), std::string::npos) << log.front();
    EXPECT_NE(log.front().find("started from defaults"), std::string::npos) << log.front();
    EXPECT_FALSE(store.HasKey("Cash"));
    ASSERT_TRUE(store.SetAsidePath());
    EXPECT_TRUE(IsSetAsideName(store.SetAsidePath()->filename(), "prefs.json"));
    // Checks the entry itself without following it, since what was set aside may be a link.
    EXPECT_TRUE(fs::exists(fs::symlink_status(*store.SetAsidePath())));
    EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
    // Only the link to a valid store creates this file. Setting the link aside must leave its
    // target as it was.
    if (fs::exists(elsewhere)) {
      EXPECT_EQ(ReadBytes(elsewhere), valid);
    }

    // The next commit puts a regular file in its place.
    store.SetInt("Cash", 1);
    ASSERT_TRUE(store.Commit());
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    EXPECT_EQ(PrefStore(file, nullptr).GetInt("Cash"), 1);
  }
}

TEST_F(PrefStoreTest, HeldCommitsWriteNothingUntilTheLastRelease) {
  PrefStore store = Open();
  store.SetInt("Cash", 1);
  ASSERT_TRUE(store.Commit());
  // Opens a new store on each call, so it reports what the file holds and not what the held store
  // has in memory.
  const auto onDisk = [this] { return PrefStore(file, nullptr).GetInt("Cash"); };

  store.HoldCommits();
  store.HoldCommits();
  EXPECT_TRUE(store.CommitsHeld());
  store.SetInt("Cash", 2);
  // A held commit reports false because the values are not on disk, and the store stays dirty so
  // that a later commit writes them.
  EXPECT_FALSE(store.Commit());
  EXPECT_TRUE(store.Dirty());
  EXPECT_EQ(onDisk(), 1);
  EXPECT_EQ(store.GetInt("Cash"), 2) << "a held write is still visible to readers";
  store.ReleaseCommits();
  EXPECT_TRUE(store.CommitsHeld());
  store.SetInt("Unlocked", 2);
  EXPECT_FALSE(store.Commit());
  EXPECT_EQ(onDisk(), 1) << "one release of two must not let the commit through";
  store.ReleaseCommits();
  EXPECT_FALSE(store.CommitsHeld());
  // The release itself writes nothing here; this commit carries both changes made during the hold.
  ASSERT_TRUE(store.Commit());
  PrefStore reopened(file, nullptr);
  EXPECT_EQ(reopened.GetInt("Cash"), 2);
  EXPECT_EQ(reopened.GetInt("Unlocked"), 2);

  // A release without a hold is ignored: it does not pay for a later hold.
  store.ReleaseCommits();
  // If the extra release had taken the count to -1, this hold would raise it only to 0 and the
  // commit below would go through.
  store.HoldCommits();
  store.SetInt("Cash", 3);
  EXPECT_FALSE(store.Commit());
  EXPECT_EQ(onDisk(), 2);
  store.ReleaseCommits();
  ASSERT_TRUE(store.Commit());
  EXPECT_EQ(onDisk(), 3);
  EXPECT_TRUE(log.empty()) << "holding back is not a failure: " << log.front();
}

TEST_F(PrefStoreTest, FailedCommitStaysDirtyRetriesAndLogsOncePerStreak) {
  PrefStore store = OpenInHome();
  store.SetInt("Cash", 1);
  ASSERT_TRUE(store.Commit());

  BlockHome();
  store.SetInt("Cash", 2);
  // The value is set after each failed commit, so the store holds a state that no attempt has
  // tried yet: Frame is 4 once the loop ends, and the successful retry has to write it.
  for (int frame = 0; frame < 5; ++frame) {
    EXPECT_FALSE(store.Commit());
    EXPECT_TRUE(store.Dirty());
    store.SetInt("Frame", frame);
  }
  ASSERT_EQ(SaveFailures(), 1);
  EXPECT_NE(log.back().find(inHome.string()), std::string::npos) << log.back();
  // The old file is read where BlockHome put it, because its usual path now runs through a plain
  // file.
  EXPECT_EQ(PrefStore(kept / "prefs.json", nullptr).GetInt("Cash"), 1)
      << "the old store must stay intact";

  UnblockHome();
  // Success also ends the streak, so the next failure is logged again.
  EXPECT_TRUE(store.Commit());
  EXPECT_FALSE(store.Dirty());
  PrefStore reopened(inHome, nullptr);
  EXPECT_EQ(reopened.GetInt("Cash"), 2);
  EXPECT_EQ(reopened.GetInt("Frame"), 4);

  // A new streak of failures is reported again.
  BlockHome();
  store.SetInt("Cash", 3);
  EXPECT_FALSE(store.Commit());
  EXPECT_FALSE(store.Commit());
  EXPECT_EQ(SaveFailures(), 2);
}

// The frame's commit hands the store's text to the writer thread. However fast the frames come,
// the file only ever moves forward: a watcher that reads it over and over sees whole stores whose
// counter never goes back, and once Flush returns the file holds the last frame's state.
TEST_F(PrefStoreTest, BackgroundCommitsCoalesceAndNeverGoBack) {
  PrefStore store = Open();
  std::atomic<bool> done{false};
  // Filled only by the watcher and read only after join, so it needs no lock.
  std::vector<std::string> seen;  // what the watcher found wrong
  std::thread watcher([&] {
    int last = 0;
    while (!done.load()) {
      const std::string text = ReadBytes(file);
      if (text.empty()) continue;  // not written yet
      PrefFormat::Entries entries;
      // The result is a reason on failure and empty on success. Half a store would show up here as
      // text that can't be read.
      if (const auto why = PrefFormat::Read(text, entries)) {
        seen.push_back("unreadable: " + *why);
        continue;
      }
      // Both keys are set before the first commit, so every whole store the watcher can read
      // contains them.
      const int counter = std::get<int>(entries.at("Counter"));
      const std::string& tag = std::get<std::string>(entries.at("Tag"));
      // Equal counters are fine, as the same file may be read twice, and so are gaps, as several
      // frames may end up in one write. Only a step backwards is wrong.
      if (counter < last)
        seen.push_back(std::to_string(counter) + " after " + std::to_string(last));
      if (tag != "frame " + std::to_string(counter)) seen.push_back("a mix: " + tag);
      last = counter;
    }
  });
  constexpr int kFrames = 400;
  for (int frame = 1; frame <= kFrames; ++frame) {
    // Two keys written by one frame reach the disk together.
    store.SetInt("Counter", frame);
    store.SetString("Tag", "frame " + std::to_string(frame));
    store.CommitInBackground();
    // Handing over is enough to make the store clean; the write itself may still be under way.
    EXPECT_FALSE(store.Dirty()) << "the frame's state is with the writer";
  }
  EXPECT_TRUE(store.Flush());
  // The watcher is stopped only after Flush, so it keeps reading until the last write is done.
  done = true;
  watcher.join();
  EXPECT_TRUE(seen.empty()) << seen.front();
  PrefStore reopened(file, nullptr);
  EXPECT_EQ(reopened.GetInt("Counter"), kFrames);
  EXPECT_EQ(reopened.GetString("Tag"), "frame " + std::to_string(kFrames));
  EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{"prefs.json"}) << "no temporary left";
  EXPECT_TRUE(log.empty()) << log.front();
}

// Whatever ends the frames' writing waits for the writer first: Flush, Commit, the store's end
// and another store moved over it all find the last frame's state on disk.
TEST_F(PrefStoreTest, EveryWayOutWaitsForTheBackgroundWrite) {
  // The functions take the optional and not the store, so that one of them can end the store by
  // resetting it.
  const std::vector<std::pair<std::string, std::function<void(std::optional<PrefStore>&)>>> ways = {
      {"Flush", [](std::optional<PrefStore>& s) { EXPECT_TRUE(s->Flush()); }},
      {"Commit", [](std::optional<PrefStore>& s) { EXPECT_TRUE(s->Commit()); }},
      {"the store's end", [](std::optional<PrefStore>& s) { s.reset(); }},
      {"another store moved over it", [](std::optional<PrefStore>& s) { *s = PrefStore(); }},
  };
  int value = 0;
  for (const auto& [name, leave] : ways) {
    SCOPED_TRACE(name);
    std::optional<PrefStore> store{Open()};
    // Each way writes its own number, so a value left on disk by the way before can't pass for
    // this one.
    store->SetInt("Cash", ++value);
    store->CommitInBackground();
    leave(store);
    // Read straight after leaving, with no wait, so a write still under way would show the old
    // value.
    EXPECT_EQ(PrefStore(file, nullptr).GetInt("Cash"), value);
  }
  EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(PrefStoreTest, HeldCommitsKeepTheBackgroundWriterAwayFromTheDisk) {
  PrefStore store = Open();
  store.SetInt("Cash", 1);
  store.CommitInBackground();
  ASSERT_TRUE(store.Flush());
  const auto onDisk = [this] { return PrefStore(file, nullptr).GetInt("Cash"); };

  store.HoldCommits();
  for (int frame = 2; frame <= 5; ++frame) {
    store.SetInt("Cash", frame);
    store.CommitInBackground();
    EXPECT_TRUE(store.Dirty());
    // Flush succeeds during a hold because nothing was given to the writer, so there is nothing to
    // wait for and nothing failed.
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(onDisk(), 1) << "frame " << frame << " was held";
  }
  store.ReleaseCommits();
  // The held frames 2 to 4 never reach the disk; the first commit after the release writes the
  // state as it stands, 5.
  store.CommitInBackground();
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(onDisk(), 5);
  EXPECT_TRUE(log.empty()) << log.front();
}

// A background write that fails is logged once per streak from the frame that learns of it,
// Flush says so, and the store is dirty again so that the following frames retry.
TEST_F(PrefStoreTest, FailedBackgroundWriteIsReportedAndRetried) {
  PrefStore store = OpenInHome();
  store.SetInt("Cash", 1);
  store.CommitInBackground();
  ASSERT_TRUE(store.Flush());

  BlockHome();
  store.SetInt("Cash", 2);
  store.CommitInBackground();
  // Flush waits for the write, so the failure is known and logged by the time it returns.
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(SaveFailures(), 1);
  EXPECT_TRUE(store.Dirty()) << "the failed state must be written again";
  for (int frame = 0; frame < 5; ++frame) {
    store.SetInt("Frame", frame);
    store.CommitInBackground();
    // Flushing within each frame gives each attempt its own result, so five more failures really
    // do happen behind the single log line.
    EXPECT_FALSE(store.Flush());
  }
  EXPECT_EQ(SaveFailures(), 1) << "one line for the whole streak";
  EXPECT_EQ(PrefStore(kept / "prefs.json", nullptr).GetInt("Cash"), 1);

  UnblockHome();
  store.CommitInBackground();  // the retry: the frame's state as it stands now
  EXPECT_TRUE(store.Flush());
  EXPECT_FALSE(store.Dirty());
  // Recovery gets a line of its own, which closes the streak in the log.
  EXPECT_NE(log.back().find("again"), std::string::npos) << log.back();
  PrefStore reopened(inHome, nullptr);
  EXPECT_EQ(reopened.GetInt("Cash"), 2);
  EXPECT_EQ(reopened.GetInt("Frame"), 4);
}

// The child's ways of ending other than being killed.
constexpr int kChildLogged = 10;
constexpr int kChildCommitFailed = 11;
constexpr int kChildThrew = 12;

// Runs in the forked child: one frame's writes, then a commit, as fast as it can, until killed.
// Writes 'o' to `ready` once the store is open and 'c' after its first commit. Never returns.
[[noreturn]] void RunWriter(const fs::path& file, int ready) {
  try {
    // The file was left by a killed writer, so any log line means that it could not be taken as it
    // was. _exit ends the child at once, without running the exit handlers it inherited from the
    // test process.
    PrefStore store(file, [](const std::string&) { _exit(kChildLogged); });
    if (::write(ready, "o", 1) != 1) _exit(kChildThrew);
    bool signalled = false;
    // Counting goes on from the value on disk, so the number can only grow from round to round.
    for (int i = store.GetInt("a") + 1;; ++i) {
      store.SetInt("a", i);
      store.SetInt("b", i);
      store.SetInt("c", i);
      store.SetString("s", std::to_string(i));
      if (!store.Commit()) _exit(kChildCommitFailed);
      // Sent only once: a byte for each commit could fill the pipe, which nobody empties, and
      // block the writer.
      if (!signalled && ::write(ready, "c", 1) != 1) _exit(kChildThrew);
      signalled = true;
    }
  } catch (...) {
    // An exception must not leave this function, or the child would unwind into the test body and
    // carry on as a second test process.
    _exit(kChildThrew);
  }
}

// Kills and reaps the child if the test leaves early, so no writer outlives it.
struct ChildGuard {
  pid_t pid = -1;
  ~ChildGuard() {
    // Besides skipping a child already reaped, this keeps kill away from 0 and -1, which stand for
    // the whole process group and for every process it may signal.
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
};

bool ReadByte(int fd, char expected) {
  char byte = 0;
  ssize_t n = 0;
  // A signal may interrupt the read, so it is repeated. End of file gives 0 and counts as failure,
  // which is how a child that died early shows itself.
  do n = ::read(fd, &byte, 1);
  while (n < 0 && errno == EINTR);
  return n == 1 && byte == expected;
}

TEST_F(PrefStoreTest, KilledWriterLeavesOneWholeFrameAndNeverGoesBack) {
  using std::chrono::microseconds;
  // From no wait to 7 ms, so that the kill lands at different points of opening, writing and
  // replacing the file.
  const microseconds delays[] = {microseconds(0),    microseconds(50),   microseconds(300),
                                 microseconds(1000), microseconds(2500), microseconds(7000)};
  constexpr int kRounds = 20;
  int last = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Some rounds wait for a commit first, so that progress is certain however slow the disk.
    const bool awaitCommit = round % 4 == 3;
    int ready[2] = {-1, -1};
    ASSERT_EQ(::pipe(ready), 0);
    ChildGuard child;
    child.pid = ::fork();
    ASSERT_GE(child.pid, 0);
    if (child.pid == 0) {
      ::close(ready[0]);
      // Never returns, so the child can't reach the checks below, which belong to the parent.
      RunWriter(file, ready[1]);
    }
    ::close(ready[1]);
    // The parent has closed its own writing end by now; otherwise this read would wait for ever if
    // the child died without a byte.
    const bool opened = ReadByte(ready[0], 'o');
    const bool committed = !awaitCommit || ReadByte(ready[0], 'c');
    if (opened) std::this_thread::sleep_for(delays[round % std::size(delays)]);
    ::kill(child.pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child.pid, &status, 0), child.pid);
    // The child has been reaped and its number may be used again, so the guard must no longer
    // signal it.
    child.pid = -1;
    ::close(ready[0]);
    // Ending in any other way means that the writer itself found something wrong; the exit status
    // tells which of its ways out it took.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer ended by itself, exit status " << WEXITSTATUS(status);
    ASSERT_TRUE(opened && committed);

    PrefStore store = Open();
    // Being killed in the middle of a write is not damage: no line is logged and no file is set
    // aside.
    ASSERT_TRUE(log.empty()) << log.front();
    ASSERT_FALSE(store.SetAsidePath());
    const int a = store.GetInt("a");
    EXPECT_EQ(store.GetInt("b"), a);
    EXPECT_EQ(store.GetInt("c"), a);
    // The default "0" matches the 0 that GetInt gives for a missing key, so a round killed before
    // any commit passes as well.
    EXPECT_EQ(store.GetString("s", "0"), std::to_string(a));
    ASSERT_GE(a, last) << "the store went back to an older frame";
    if (awaitCommit) {
      EXPECT_GT(a, last) << "the writer committed, so the store must have moved on";
    }
    last = a;
    // Opening the store cleared the killed writer's temporary file away.
    for (const auto& name : Listing(dir.Path())) EXPECT_EQ(name, "prefs.json");
  }
  // Five of the 20 rounds wait for a commit, so some progress is certain even if the other kills
  // all came too early.
  EXPECT_GT(last, 0);
}

}  // namespace
}  // namespace cp
