// The save file on real files: first start, round trip, damaged files, and writes that fail
// or crash at every step.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "core/IOHelper.h"
#include "core/RecordManager.h"
#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/Application.h"
#include "support/Unprivileged.h"
#include "tests/core/RecordSupport.h"

using namespace game;
using engine::FileSystem;
using engine::Log;
using engine::WriteStep;
using recordtest::RecordFixture;

namespace {
using SaveFileTest = RecordFixture;

// A record unlike the starting one in every field.
GameData Played() {
  GameData d;
  d.coinCount = 4321;
  d.levelProgress = 17;
  d.singleBoosterCount = 2;
  d.bombBoosterCount = 3;
  d.sameBoosterCount = 4;
  d.gameBeforeItemColRowBreaker = 5;
  d.gameBeforeItemBombBreaker = 6;
  d.gameBeforeItemRainbow = 7;
  d.removeAds = true;
  d.totalPayMoney = 4.99f;
  d.lifeAmount = 3;
  d.lastLifeDownTime = "2026-12-26 09:00:00";
  // A missing value here and an empty list for levelStarList are different states, and both have
  // to survive the round trip.
  d.lastRunGameDate = std::nullopt;
  d.lastDailyRewardDate = "2026-12-25";
  d.dailyRewardDays = 6;
  d.levelStarList = std::vector<int>{};
  d.dictPlayerIdAndImage = std::nullopt;
  d.playerLevelTaskDatas = std::vector<PlayerLevelTaskData>{{20, true}, {40, false}};
  d.playerStarTaskData = PlayerStarTaskData{12, true};
  // The quotas are stamped 500 s before the current time, so two records from Played() are equal
  // only while the clock stands still between them.
  d.dictVideoDatas = RecordManager::StartingQuotas();
  (*d.dictVideoDatas)[VideoADPosition::Gift].playTimesToday = 9;
  return d;
}
}  // namespace

TEST_F(SaveFileTest, FirstStartWritesTheStartingRecord) {
  RecordManager m = Started();
  auto d = OnDisk();
  ASSERT_TRUE(d);
  // Nothing has called SaveData() here: the start itself wrote the record, and it matches the one
  // in memory.
  EXPECT_EQ(*d, m.gameData);
  EXPECT_EQ(d->coinCount, 1000);
  EXPECT_EQ(d->lifeAmount, 5);
  EXPECT_EQ(d->singleBoosterCount, 5);
  EXPECT_EQ(d->bombBoosterCount, 5);
  EXPECT_EQ(d->sameBoosterCount, 5);
  EXPECT_EQ(d->levelProgress, 1);
  EXPECT_FALSE(d->levelStarList);
  ASSERT_TRUE(d->playerLevelTaskDatas);
  ASSERT_EQ(d->playerLevelTaskDatas->size(), 15u);
  // The targets run in steps of 20 levels, from 20 for the first task to 300 for the fifteenth.
  for (size_t i = 0; i < 15; ++i) EXPECT_EQ((*d->playerLevelTaskDatas)[i], PlayerLevelTaskData(int(20 * (i + 1)), false));
  EXPECT_EQ(d->playerStarTaskData, PlayerStarTaskData{});
  ASSERT_TRUE(d->dictVideoDatas);
  struct Row { VideoADPosition pos; int cap, recycle; };
  const Row rows[] = {{VideoADPosition::RightTopBar, 5, 60}, {VideoADPosition::LevelInfo, 5, 300},
                      {VideoADPosition::Life, 10, 60}, {VideoADPosition::GameWin, 5, 300}, {VideoADPosition::Gift, 10, 5}};
  ASSERT_EQ(d->dictVideoDatas->size(), 5u);
  for (const Row& r : rows) {
    const VideoADData& v = d->dictVideoDatas->at(r.pos);
    // The placement is stored twice, as the map key and inside the entry, and the two have to
    // agree.
    EXPECT_EQ(v.adPosition, r.pos);
    EXPECT_EQ(v.totalTimesOneDay, r.cap);
    EXPECT_EQ(v.recycleTIme, r.recycle);
    EXPECT_EQ(v.lastWatchTime, "2026-12-26 09:21:40");  // 500 s ago: open at once
    EXPECT_EQ(v.playTimesToday, 0);
  }
  // One line of Base64: no line end, whole quads.
  auto text = FileSystem::ReadFile(saveFile());
  ASSERT_TRUE(text);
  EXPECT_EQ(text->find_first_of("\r\n"), std::string::npos);
  EXPECT_EQ(text->size() % 4, 0u);
}

TEST_F(SaveFileTest, WrittenRecordReadsBackEqualWithFieldsInOrder) {
  RecordManager m = Started();
  m.gameData = Played();
  ASSERT_TRUE(m.SaveData());

  // A second manager reads the file from scratch, so the comparison is with what was written and
  // not with memory.
  RecordManager next = Started();
  EXPECT_EQ(next.gameData, Played());
  EXPECT_EQ(next.gameData.totalPayMoney, 4.99f);

  // Equality after a round trip would still hold if a field were renamed on both the writing and
  // the reading side. The plain JSON is checked as well because files already on players' devices
  // depend on its names.
  auto plain = IOHelper::RijndaelDecrypt(*FileSystem::ReadFile(saveFile()), IOHelper::kDefaultKey);
  ASSERT_TRUE(plain);
  // The value is a float; widened to double it would print as 4.98999977..., so the comma right
  // after 4.99 pins the short form.
  EXPECT_NE(plain->find("\"totalPayMoney\":4.99,"), std::string::npos) << *plain;
  EXPECT_NE(plain->find("\"levelStarList\":[],\"dictPlayerIdAndImage\":null,"), std::string::npos) << *plain;
  // rfind with position 0 can match only at the start of the text, so this fixes the first two
  // fields.
  EXPECT_EQ(plain->rfind("{\"coinCount\":4321,\"levelProgress\":17,", 0), 0u) << *plain;
  // A placement is written by name as the key but by number in adPosition, and recycleTIme keeps
  // this spelling in the file.
  EXPECT_NE(plain->find("\"dictVideoDatas\":{\"RightTopBar\":{\"adPosition\":0,\"totalTimesOneDay\":5,\"recycleTIme\":60,"
                        "\"lastWatchTime\":\"2026-12-26 09:21:40\",\"playTimesToday\":0},\"LevelInfo\":"),
            std::string::npos)
      << *plain;
}

TEST_F(SaveFileTest, ReadingAcceptsAnyKeyOrderIgnoresUnknownKeysAndKeepsConstructorValues) {
  auto d = IOHelper::DeserializeObject(R"({"levelProgress":9,"somethingNew":[1,2],"coinCount":12})");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->coinCount, 12);
  EXPECT_EQ(d->levelProgress, 9);
  // A key the text does not give leaves the constructor's value, here 5 lives. The quotas stay
  // unset because this call only parses; filling in missing lists happens when the manager starts.
  EXPECT_EQ(d->lifeAmount, 5);
  EXPECT_FALSE(d->dictVideoDatas);
}

TEST_F(SaveFileTest, DamagedFileIsKeptAsCorruptAndAFreshRecordIsWritten) {
  RecordManager first = Started();
  first.gameData = Played();
  ASSERT_TRUE(first.SaveData());
  const std::string good = *FileSystem::ReadFile(saveFile());
  // The bit is flipped in the decoded bytes and the result encoded again, so the text is still
  // valid Base64 and the damage shows only after that stage.
  std::string flipped = *IOHelper::Base64Decode(good);
  flipped[flipped.size() / 2] ^= 0x10;
  struct Case {
    const char* name;
    std::string text;
  };
  // The cases fail at different stages: Base64, the cipher, JSON syntax, then types and ranges.
  // Taking 8 characters off the end removes two whole quads, so Base64 still decodes but the last
  // 16-byte cipher block is incomplete. 4294967296 is 2^32, which would become 0 if it were cut to
  // 32 bits instead of refused.
  const Case cases[] = {
      {"cut short", good.substr(0, good.size() / 2)},
      {"cut short inside a block", good.substr(0, good.size() - 8)},
      {"a flipped bit", IOHelper::Base64Encode(flipped)},
      {"another key", *IOHelper::WriteText(Played(), "0123456789abcdef0123456789abcdef")},
      {"not Base64", "this is not base64!"},
      {"empty", ""},
      {"JSON with a wrong type", *IOHelper::RijndaelEncrypt(R"({"coinCount":"7"})", IOHelper::kDefaultKey)},
      {"JSON null where a number stands", *IOHelper::RijndaelEncrypt(R"({"lifeAmount":null})", IOHelper::kDefaultKey)},
      {"a number out of range", *IOHelper::RijndaelEncrypt(R"({"coinCount":4294967296})", IOHelper::kDefaultKey)},
      {"an unknown placement", *IOHelper::RijndaelEncrypt(R"({"dictVideoDatas":{"Shop":{}}})", IOHelper::kDefaultKey)},
      {"not an object", *IOHelper::RijndaelEncrypt("[1,2,3]", IOHelper::kDefaultKey)},
      {"not JSON", *IOHelper::RijndaelEncrypt("{\"coinCount\":", IOHelper::kDefaultKey)},
  };
  // One damaged file after the other: each copy keeps a name of its own.
  for (size_t n = 0; n < std::size(cases); ++n) {
    const Case& c = cases[n];
    SCOPED_TRACE(c.name);
    WriteRaw(c.text);
    Log::Clear();
    RecordManager m = Started();
    EXPECT_EQ(m.gameData, m.StartingRecord());
    EXPECT_EQ(OnDisk(), m.gameData);
    const std::string name = "GameData.sav.corrupt" + (n == 0 ? "" : "." + std::to_string(n));
    EXPECT_TRUE(Log::Contains("kept as " + name + ", starting a new record"));
    // All earlier copies are read again after each start, so a later copy that overwrote an older
    // one would be caught.
    for (size_t k = 0; k <= n; ++k)
      EXPECT_EQ(FileSystem::ReadFile(saveDir() + "/GameData.sav.corrupt" + (k == 0 ? "" : "." + std::to_string(k))),
                cases[k].text);
  }
}

TEST_F(SaveFileTest, ANameTakenByAFolderIsPassedOverNotLost) {
  WriteRaw("damaged");
  // The folder occupies the first name a copy would get, so the copy has to move on to .corrupt.1
  // and the folder has to stay.
  std::filesystem::create_directories(saveFile() + ".corrupt");
  RecordManager m = Started();
  EXPECT_TRUE(FileSystem::IsDirectory(saveFile() + ".corrupt"));
  EXPECT_EQ(FileSystem::ReadFile(saveFile() + ".corrupt.1"), "damaged");
  EXPECT_EQ(OnDisk(), m.gameData);
}

TEST_F(SaveFileTest, WhenNoCopyCanBeKeptTheDamagedFileStaysAndNothingIsWritten) {
  WriteRaw("damaged");
  // This fills .corrupt and .corrupt.1 to .corrupt.999, which are all the names that are tried.
  // With none free, overwriting the save file would destroy the only copy of the damaged data.
  for (int n = 0; n < 1000; ++n) {
    const std::string copy = saveFile() + ".corrupt" + (n == 0 ? "" : "." + std::to_string(n));
    ASSERT_TRUE(FileSystem::WriteFileAtomic(copy, "an older one"));
  }
  RecordManager m = Started();
  EXPECT_EQ(m.gameData, m.StartingRecord());
  // A change of coins normally writes the file at once; in this state it may change only the
  // record in memory.
  m.SetCoinCount(7);
  EXPECT_EQ(FileSystem::ReadFile(saveFile()), "damaged");
  EXPECT_FALSE(m.saveFileInUse());
  EXPECT_TRUE(Log::Contains("no copy of it could be kept (1000 damaged copies are kept already): playing a new record "
                            "in memory for this run; the file is left as it is and nothing is saved"));
}

// What an editor, a copy through a text tool or a sync service leaves of a good file.
TEST_F(SaveFileTest, WhiteSpaceATextToolLeavesDoesNotCostTheRecord) {
  RecordManager first = Started();
  first.gameData = Played();
  ASSERT_TRUE(first.SaveData());
  const std::string good = *FileSystem::ReadFile(saveFile());
  // Each piece gets a line end, the last one included; substr shortens the final piece by itself.
  auto wrapped = [&](size_t width, const std::string& eol) {
    std::string out;
    for (size_t i = 0; i < good.size(); i += width) out += good.substr(i, width) + eol;
    return out;
  };
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"a trailing line feed", good + "\n"},
      {"a trailing CR LF", good + "\r\n"},
      {"wrapped at 76 with CR LF", wrapped(76, "\r\n")},
      {"wrapped at 64 with LF", wrapped(64, "\n")},
      {"a leading blank line", "\n  " + good},
      {"tabs and blanks inside", good.substr(0, 8) + " \t " + good.substr(8)},
      {"a byte-order mark", "\xEF\xBB\xBF" + good + "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteRaw(c.text);
    RecordManager m = Started();
    EXPECT_EQ(m.gameData, Played());
    EXPECT_FALSE(FileSystem::Exists(saveFile() + ".corrupt"));
    // Setting the same count still writes the file. The result can be compared with the first text
    // byte for byte because the cipher is ECB without a random start value, so equal records give
    // equal text.
    m.SetCoinCount(m.CoinCount());
    EXPECT_EQ(FileSystem::ReadFile(saveFile()), good) << "written as one line again";
  }
}

// A file the game may not read is not damaged: it may hold the whole record.
TEST_F(SaveFileTest, AFileThatCannotBeReadIsLeftAloneAndTheRunPlaysInMemory) {
  RecordManager first = Started();
  first.gameData = Played();
  ASSERT_TRUE(first.SaveData());
  const std::string good = *FileSystem::ReadFile(saveFile());
  ::chmod(dir.str().c_str(), 0777);
  ::chmod(saveDir().c_str(), 0777);  // writable, so that nothing but the code keeps it whole
  ::chmod(saveFile().c_str(), 0);
  {
    // Root can read a file whatever its mode bits say, so this part has to run without those
    // rights or the start would simply succeed. The block ends before the mode is restored and the
    // file compared.
    testsupport::Unprivileged nobody;
    ASSERT_TRUE(nobody.ok());
    Log::Clear();
    RecordManager m = Started();
    EXPECT_EQ(m.gameData, m.StartingRecord());
    EXPECT_FALSE(m.saveFileInUse());
    m.SetCoinCount(1);
    // With the file out of use, SaveData() reports success without writing, so callers do not
    // treat the run as one with a failed write.
    EXPECT_TRUE(m.SaveData()) << "nothing to save is no failure";
    EXPECT_TRUE(Log::Contains("save file " + saveFile() + " cannot be read (Permission denied): playing a new record in "
                              "memory for this run; the file is left as it is and nothing is saved"));
  }
  ::chmod(saveFile().c_str(), 0644);
  EXPECT_EQ(FileSystem::ReadFile(saveFile()), good);
  EXPECT_FALSE(FileSystem::Exists(saveFile() + ".corrupt"));
  EXPECT_EQ(Started().gameData, Played()) << "the next run that may read it has the record back";
}

TEST_F(SaveFileTest, AFolderWhereTheFileShouldBeIsLeftAlone) {
  // The folder has something in it so that the test can tell an untouched folder from one that was
  // removed and created again.
  std::filesystem::create_directories(saveFile() + "/something");
  Log::Clear();
  RecordManager m = Started();
  m.SetCoinCount(3);
  EXPECT_TRUE(FileSystem::IsDirectory(saveFile()));
  EXPECT_TRUE(FileSystem::Exists(saveFile() + "/something"));
  EXPECT_FALSE(FileSystem::Exists(saveFile() + ".corrupt"));
  EXPECT_TRUE(Log::Contains("save file " + saveFile() + " cannot be read (is a folder)"));
}

TEST_F(SaveFileTest, RecordWithoutItsListsGetsTheirStartingValues) {
  // The nested object is incomplete too: only currentStar is given, and its flag stays false.
  // Lists that are absent are filled in and logged, which is not the same as damage, so no
  // .corrupt copy appears.
  WriteRaw(*IOHelper::RijndaelEncrypt(R"({"coinCount":77,"playerStarTaskData":{"currentStar":3}})", IOHelper::kDefaultKey));
  RecordManager m = Started();
  EXPECT_EQ(m.gameData.coinCount, 77);
  EXPECT_EQ(m.gameData.playerStarTaskData, (PlayerStarTaskData{3, false}));
  ASSERT_TRUE(m.gameData.playerLevelTaskDatas);
  EXPECT_EQ(m.gameData.playerLevelTaskDatas->size(), 15u);
  ASSERT_TRUE(m.gameData.dictVideoDatas);
  EXPECT_EQ(m.gameData.dictVideoDatas->size(), 5u);
  EXPECT_FALSE(m.gameData.levelStarList);  // the board creates it
  EXPECT_TRUE(Log::Contains("save file lacked playerLevelTaskDatas dictVideoDatas; filled with starting values"));
  EXPECT_FALSE(FileSystem::Exists(saveFile() + ".corrupt"));
}

TEST_F(SaveFileTest, DeletedFileInAKeptFolderStartsFresh) {
  RecordManager first = Started();
  first.SetCoinCount(5);
  // Only the file goes and its folder stays. A missing file counts as a first start, so the coins
  // are back at 1000 and there is nothing to keep as a copy.
  ASSERT_TRUE(FileSystem::Remove(saveFile()));
  RecordManager m = Started();
  EXPECT_EQ(m.gameData.coinCount, 1000);
  EXPECT_EQ(OnDisk(), m.gameData);
  EXPECT_FALSE(FileSystem::Exists(saveFile() + ".corrupt"));
}

TEST_F(SaveFileTest, LeftoverTemporaryFilesAreIgnoredAndClearedByTheRunThatHoldsTheFolder) {
  RecordManager first = Started();
  first.SetCoinCount(321);
  // Both forms of temporary name are tried, the plain one and the one with numbers. The .tmpnote
  // file shares only the beginning of the name and must survive the clearing.
  for (const char* name : {".tmp", ".tmp.4242.0"}) ASSERT_TRUE(FileSystem::WriteFileAtomic(saveFile() + name, "half a rec"));
  ASSERT_TRUE(FileSystem::WriteFileAtomic(saveFile() + ".tmpnote", "not ours"));
  EXPECT_EQ(Started().gameData.coinCount, 321);
  EXPECT_EQ(Temporaries().size(), 2u) << "another copy may be writing them";

  std::string error;
  // Holding the folder's lock means no other copy of the game is writing there, so the start may
  // now delete temporaries it left alone a moment ago.
  ASSERT_TRUE(engine::Application::LockDataFolder(error)) << error;
  EXPECT_EQ(Started().gameData.coinCount, 321);
  engine::Application::UnlockDataFolder();
  EXPECT_TRUE(Temporaries().empty());
  EXPECT_TRUE(FileSystem::Exists(saveFile() + ".tmpnote"));
}

// Two copies of the game on one folder, or two writes at once: each write has its own
// temporary file, so a reader only ever sees one whole record or the other.
TEST_F(SaveFileTest, TwoWritersAtOnceNeverInstallADamagedFile) {
  RecordManager m = Started();
  std::vector<std::string> seen;
  // At the rename step the finished temporary file is still in the folder, so the hook can note
  // its name; returning true lets the write go on. Two writes should give two different names.
  FileSystem::SetFaultHook([&](WriteStep s, const std::string&) {
    if (s == WriteStep::Rename)
      for (const std::string& t : Temporaries()) seen.push_back(t);
    return true;
  });
  m.SetCoinCount(1);
  m.SetCoinCount(2);
  // The hook has to go before the threads start: it appends to seen, which has no lock, and every
  // write would call it.
  FileSystem::SetFaultHook(nullptr);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NE(seen[0], seen[1]);
  EXPECT_TRUE(Temporaries().empty());

  std::atomic<bool> done{false};
  // The writers call IOHelper directly and share nothing but the file. Their counts, from 1000 and
  // from 2000, do not overlap.
  auto writer = [&](int base) {
    GameData d = Played();
    for (int i = 0; i < 60; ++i) {
      d.coinCount = base + i;
      IOHelper::SetData(saveFile(), d);
    }
  };
  std::thread a(writer, 1000), b(writer, 2000);
  // The file exists before the threads start, so any status other than Ok means the reader met a
  // missing or half-written record.
  std::thread reader([&] {
    int bad = 0;
    while (!done) bad += IOHelper::GetData(saveFile()).status == SaveReadStatus::Ok ? 0 : 1;
    EXPECT_EQ(bad, 0);
  });
  a.join();
  b.join();
  // Set only after both writers have been joined, so the reader keeps reading for as long as
  // anything is written.
  done = true;
  reader.join();
  EXPECT_TRUE(Temporaries().empty());
}

TEST_F(SaveFileTest, WriteFailingAtAnyStepKeepsTheOldRecordAndSaysSo) {
  for (WriteStep failing : {WriteStep::Open, WriteStep::Write, WriteStep::Flush, WriteStep::Rename}) {
    SCOPED_TRACE(static_cast<int>(failing));
    RecordManager m = Started();
    // The round before left 200 on disk; writing 100 first makes an old record that can be told
    // from the new one.
    m.SetCoinCount(100);
    // Returning false makes just this step report failure, and the code then has to clean up and
    // keep the write pending.
    FileSystem::SetFaultHook([failing](WriteStep s, const std::string&) { return s != failing; });
    Log::Clear();
    m.gameData.coinCount = 200;
    EXPECT_FALSE(m.SaveData());
    EXPECT_TRUE(Log::Contains("write failed"));
    EXPECT_TRUE(m.writePending());
    // The hook is removed before the pending write is tried again, or that write would fail at the
    // same step.
    FileSystem::SetFaultHook(nullptr);
    EXPECT_EQ(OnDisk()->coinCount, 100);
    EXPECT_TRUE(Temporaries().empty());
    // The record is still in memory and lands with the next chance.
    EXPECT_TRUE(m.FlushPendingWrite());
    EXPECT_EQ(OnDisk()->coinCount, 200);
  }
}

TEST_F(SaveFileTest, CrashInTheMiddleOfAnyWriteLeavesARecordTheNextStartReads) {
  for (WriteStep crash : {WriteStep::Open, WriteStep::Write, WriteStep::Flush, WriteStep::Rename, WriteStep::SyncFolder}) {
    SCOPED_TRACE(static_cast<int>(crash));
    {
      RecordManager m = Started();
      m.SetCoinCount(100);
      // Throwing leaves the write on the spot, unlike a false result, which the write handles as
      // an error. It stands for a process that ends at this step.
      FileSystem::SetFaultHook([crash](WriteStep s, const std::string&) -> bool {
        if (s == crash) throw std::runtime_error("power cut");
        return true;
      });
      EXPECT_THROW(m.SetCoinCount(200), std::runtime_error);
      FileSystem::SetFaultHook(nullptr);
    }
    Log::Clear();
    RecordManager next = Started();
    // Before the rename the old record stands; once renamed, the new one.
    EXPECT_EQ(next.gameData.coinCount, crash == WriteStep::SyncFolder ? 200 : 100);
    EXPECT_FALSE(Log::Contains("starting a new record"));
  }
}

TEST_F(SaveFileTest, KeyOfAnotherLengthIsRefusedAndTheFileLeftAlone) {
  RecordManager first = Started();
  first.SetCoinCount(555);
  const std::string before = *FileSystem::ReadFile(saveFile());
  // One key is too short and the other, at 33 characters, is one too long for the 32 bytes AES-256
  // takes, so neither padding nor cutting a key is accepted.
  for (const char* key : {"short key", "0123456789abcdef0123456789abcdef0"}) {
    SCOPED_TRACE(key);
    Log::Clear();
    // The manager is put together by hand because the key has to be set before InitializeRecord()
    // reads the file.
    RecordManager m;
    m.saveKey = key;
    m.InitializeRecord();
    EXPECT_TRUE(Log::Contains("save key refused"));
    EXPECT_EQ(m.gameData.coinCount, 1000);
    // A write here would replace a good record with one under another key, so the file must stay
    // byte for byte the same.
    m.SetCoinCount(1);
    EXPECT_EQ(FileSystem::ReadFile(saveFile()), before);
  }
  EXPECT_FALSE(IOHelper::RijndaelEncrypt("x", "short key"));
}

TEST_F(SaveFileTest, AnotherValidKeyReadsOnlyItsOwnFiles) {
  const std::string key = "0123456789abcdef0123456789abcdef";
  RecordManager m;
  m.saveKey = key;
  m.InitializeRecord();
  m.SetCoinCount(42);
  EXPECT_EQ(IOHelper::ReadText(*FileSystem::ReadFile(saveFile()), key).data->coinCount, 42);
  // The wrong key is reported as a status of its own, and no record is made from the garbled
  // bytes.
  EXPECT_EQ(IOHelper::ReadText(*FileSystem::ReadFile(saveFile()), IOHelper::kDefaultKey).status,
            SaveReadStatus::NotDeciphered);
}

TEST(Base64, MatchesTheStandardAlphabetSkipsWhiteSpaceAndRefusesAnythingElse) {
  struct Case { const char* plain; const char* coded; };
  // The lengths cover each padding: one byte left over gives "==", two give "=", three give none.
  // The last case has bytes above 127 and the alphabet's final character, the slash.
  for (const Case& c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                        Case{"foob", "Zm9vYg=="}, Case{"\xff\xfe\xfd", "//79"}}) {
    EXPECT_EQ(IOHelper::Base64Encode(c.plain), c.coded);
    EXPECT_EQ(IOHelper::Base64Decode(c.coded), std::string(c.plain));
  }
  // White space may stand anywhere, even inside a quad, but the byte-order mark is accepted only
  // at the start; the list below has one further in, and it is refused.
  for (const char* spaced : {"Zm9v\n", " Zm9v\r\n", "Zm\r\n9v", "Zm\t9 v", "\xEF\xBB\xBFZm9v"})
    EXPECT_EQ(IOHelper::Base64Decode(spaced), std::string("foo")) << spaced;
  // "Zm 9" fails because three characters remain once the blank is dropped, and "Zg==Zm8=" because
  // padding may only end the text.
  for (const char* bad : {"Zg=", "Zg", "Z===", "Zm 9", "=Zg=", "Zg==Zm8=", "Zm9v*", "Zm\x80v", "Zm9\xEF\xBB\xBFv"})
    EXPECT_FALSE(IOHelper::Base64Decode(bad)) << bad;
}

TEST(Rijndael, IsAes256EcbWithPkcs7) {
  // FIPS-197 C.3 key; one block of plaintext gains a whole block of padding.
  std::string key;
  for (int i = 0; i < 32; ++i) key += char(i);
  // The length is given because the first byte is zero; built from the bare literal, the string
  // would be empty.
  const std::string plain("\x00\x11\x22\x33\x44\x55\x66\x77\x88\x99\xaa\xbb\xcc\xdd\xee\xff", 16);
  auto coded = IOHelper::RijndaelEncrypt(plain, key);
  ASSERT_TRUE(coded);
  auto bytes = IOHelper::Base64Decode(*coded);
  ASSERT_EQ(bytes->size(), 32u);
  // Only the first block is compared with the published result; the second holds nothing but
  // padding, and the decryption below checks that it is removed.
  EXPECT_EQ(bytes->substr(0, 16), "\x8e\xa2\xb7\xca\x51\x67\x45\xbf\xea\xfc\x49\x90\x4b\x49\x60\x89");
  EXPECT_EQ(IOHelper::RijndaelDecrypt(*coded, key), plain);
}

TEST_F(SaveFileTest, TextThatIsNotUtf8IsReplacedRatherThanLosingTheWrite) {
  RecordManager m = Started();
  // The byte FF cannot occur in UTF-8. In the file it becomes EF BF BD, the replacement character
  // U+FFFD, so the id read back differs from the one passed in.
  m.AddPlayerHeadImageIndex("bad\xff id", 2);
  auto d = OnDisk();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->dictPlayerIdAndImage->at("bad\xef\xbf\xbd id"), 2);
}

// A file written by an earlier build: the key, the cipher and the field names must keep
// reading it, or every player's progress is lost with the update.
TEST_F(SaveFileTest, FileOfAnEarlierBuildStillReads) {
  auto text = FileSystem::ReadFile(std::string(MATCH3_TEST_DATA) + "/core/data/GameData.sav");
  ASSERT_TRUE(text);
  // ReadText works on the text alone, so the stored sample is not rewritten, as it could be if a
  // manager started on it.
  SaveReadResult r = IOHelper::ReadText(*text, IOHelper::kDefaultKey);
  ASSERT_EQ(r.status, SaveReadStatus::Ok) << r.detail;
  const GameData& d = *r.data;
  EXPECT_EQ(d.coinCount, 4321);
  EXPECT_EQ(d.levelProgress, 17);
  EXPECT_EQ(d.gameBeforeItemRainbow, 7);
  EXPECT_TRUE(d.removeAds);
  EXPECT_EQ(d.totalPayMoney, 4.99f);
  EXPECT_EQ(d.lifeAmount, 3);
  EXPECT_EQ(d.lastLifeDownTime, "2026-12-26 09:00:00");
  EXPECT_FALSE(d.lastRunGameDate);
  EXPECT_EQ(d.dailyRewardDays, 6);
  EXPECT_EQ(d.levelStarList, (std::vector<int>{3, 2, 3}));
  EXPECT_EQ(d.dictPlayerIdAndImage->at("g1001"), 4);
  EXPECT_EQ(d.playerLevelTaskDatas->at(0), PlayerLevelTaskData(20, true));
  EXPECT_EQ(d.playerStarTaskData, (PlayerStarTaskData{8, false}));
  const VideoADData& gift = d.dictVideoDatas->at(VideoADPosition::Gift);
  EXPECT_EQ(gift.playTimesToday, 9);
  EXPECT_EQ(gift.lastWatchTime, "2026-12-26 08:59:00");
  // The sample holds a single placement, and reading adds no others.
  EXPECT_EQ(d.dictVideoDatas->size(), 1u);
}
