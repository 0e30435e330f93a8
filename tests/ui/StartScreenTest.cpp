// The start screen: the preload list and what it loads, the first visit that preloads once and
// goes on to the map by itself, a later visit that waits for a touch, the switches, and the
// back key with the quit panel.
#include <gtest/gtest.h>

#include "core/AudioManager.h"
#include "core/ResMgr.h"
#include "engine/Audio.h"
#include "engine/Animator.h"
#include "tests/ui/MenuFixture.h"
#include "ui/UISplash.h"

namespace menutest {
namespace {

using game::UISplash;

struct LineCase {
  const char* line;
  const char* name;
  const char* kind;  // "" for the loader's default
  bool preloaded;
};

// An unset type gives the empty string, and a type not listed gives "other". That matches no
// expected value, so an unexpected kind fails the test.
std::string KindName(const game::ResMgr::AssetType& t) {
  if (!t) return "";
  if (*t == typeid(engine::AudioClip)) return "audio";
  if (*t == typeid(engine::AnimatorController)) return "controller";
  if (*t == typeid(engine::Sprite)) return "sprite";
  if (*t == typeid(engine::TextAsset)) return "text";
  return "other";
}

// Name, kind and preload choice are judged separately for each line. A sound outside the listed
// folders still has the audio kind but is not preloaded, and a folder spelled in lower case does
// not match.
TEST(PreloadList, EachLineGivesItsNameItsKindAndWhetherItIsPreloaded) {
  const LineCase cases[] = {
      {"Sound/music_menu.mp3", "Sound/music_menu", "audio", true},
      {"Sound/sound_switch.wav", "Sound/sound_switch", "audio", true},
      {"Textures/word/word_amaze.png", "Textures/word/word_amaze", "sprite", true},
      {"Prefabs/UI/PanelStore.json", "Prefabs/UI/PanelStore", "", true},
      {"Prefabs/Anim/clip.anim", "Prefabs/Anim/clip", "", true},
      {"Effects/Common/effect_collect.json", "Effects/Common/effect_collect", "", true},
      {"FX/Sphere_02.controller", "FX/Sphere_02", "controller", true},
      {"Textures/help/swap.txt", "Textures/help/swap", "text", true},
      {"Config/SKUTable.csv", "Config/SKUTable", "", false},
      {"Sounds/other.wav", "Sounds/other", "audio", false},  // "Sound/" takes its slash
      {"textures/lower.png", "textures/lower", "sprite", false},
      {"Levels/Screens/level_001_001", "Levels/Screens/level_001_001", "", false},
      {"", "", "", false},
  };
  const auto prefixes = UISplash::DefaultPrefixes();
  for (const LineCase& c : cases) {
    // The name is the line without its file ending and with its folders kept. A line without an
    // ending comes back unchanged.
    EXPECT_EQ(UISplash::ResourceName(c.line), c.name) << c.line;
    EXPECT_EQ(KindName(UISplash::KindOfLine(c.line)), c.kind) << c.line;
    EXPECT_EQ(UISplash::PassesPrefixes(c.line, prefixes), c.preloaded) << c.line;
  }
  // Both CR LF and a bare LF end a line, and no CR is left on the name.
  EXPECT_EQ(UISplash::Lines("a.png\r\nb.png\nc.png"), (std::vector<std::string>{"a.png", "b.png", "c.png"}));
  EXPECT_EQ(UISplash::Lines("a\r\rb"), (std::vector<std::string>{"a\r\rb"})) << "only a CR LF pair is a line end";
}

class StartScreen : public MenuTest {
 protected:
  UISplash* Splash() { return UISplash::Current(); }
  // Replaces the text of the preload list. Each test calls it before Boot, so the screen starts
  // with the replaced list.
  void ListOf(const std::string& text) { engine::Resources::OverrideText(UISplash::kResFileList, text); }
};

TEST_F(StartScreen, TheFirstVisitPreloadsTheListOnceAndGoesOnToTheMapByItself) {
  // Four of these lines count: the two under Textures, the one under Sound and the one under
  // Prefabs. The Config line and the empty lines do not.
  ListOf("Config/SKUTable.csv\nTextures/menu/logo.png\r\nSound/music_menu.wav\nPrefabs/UI/PanelStore.json\n"
         "Textures/no/such_picture.png\n\n");
  Boot("Splash");
  UISplash* s = Splash();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->preLoadTotalCount, 4) << "every line under the five folders, the missing one too";
  EXPECT_TRUE(Shown("Splash/LoadBar"));
  EXPECT_FALSE(Shown("Splash/ButtonStart"));
  // A touch while the loads run does nothing.
  engine::Input::InjectPointerDown({360, 900});
  engine::Engine::Step();
  engine::Input::InjectPointerUp({360, 900});
  // Waits on the screen's own flag, not a fixed time, because the loads may take a varying number
  // of frames.
  ASSERT_TRUE(engine::Engine::AdvanceUntil([&] { return s->loadComplete; }, 5));
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "Splash");
  // If a failed load were not counted, the total of 4 would never be reached, and the player would
  // be left on the loading bar.
  EXPECT_EQ(s->loadedCount, 4) << "a resource that fails counts as finished";
  EXPECT_TRUE(s->unLoadedRes.empty());
  EXPECT_TRUE(Record().loadedResources);
  EXPECT_FLOAT_EQ(At<engine::Image>("Splash/LoadBar/Fill")->fillAmount(), 1);
  // The cache is asked by the name without its file ending, the same form ResourceName gives.
  EXPECT_TRUE(game::ResMgr::GetInstance()->IsCached("Textures/menu/logo"));
  EXPECT_TRUE(game::ResMgr::GetInstance()->IsCached("Prefabs/UI/PanelStore"));
  // 0.75 s after the last load the map comes.
  Wait(0.6f);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "Splash");
  // The scene must not have changed 0.6 s after loading and must have changed by about 0.9 s,
  // which brackets the 0.75 s delay.
  EXPECT_TRUE(WaitForScene("LevelSelect", 0.3f));
}

TEST_F(StartScreen, AListWithNothingToPreloadCompletesAtOnceAndLeavesTheBarAsItIs) {
  ListOf("Config/SKUTable.csv\nLevels/Screens/level_001_001\n");
  Boot("Splash");
  engine::Engine::Step();
  EXPECT_TRUE(Splash()->loadComplete);
  // The total is 0, so there is no share of finished loads to draw and the fill stays where it
  // began. The screen still goes on to the map.
  EXPECT_EQ(At<engine::Image>("Splash/LoadBar/Fill")->fillAmount(), 0);
  EXPECT_TRUE(WaitForScene("LevelSelect", 1));
}

TEST_F(StartScreen, ALaterVisitLoadsNothingShowsItsButtonAndATouchGoesToTheMap) {
  ListOf("Textures/menu/logo.png\n");
  Boot("Splash");
  ASSERT_TRUE(WaitForScene("LevelSelect", 3));
  // The first visit has done its preload, so coming back from the map makes this the later visit.
  ASSERT_TRUE(Press("MapScreen/Top/ButtonReturn"));
  ASSERT_EQ(engine::SceneManager::activeSceneName(), "Splash");
  // The list still holds a line that would count, so a total of 0 shows that the preload was
  // skipped and not that there was nothing in it.
  EXPECT_EQ(Splash()->preLoadTotalCount, 0);
  EXPECT_TRUE(Shown("Splash/ButtonStart"));
  EXPECT_FALSE(Shown("Splash/LoadBar"));
  // Well beyond the 0.75 s after which a first visit leaves by itself.
  Wait(2);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "Splash") << "it waits for the player";
  // A switch is not the way on; a touch anywhere else is.
  ASSERT_TRUE(Press("Splash/Panel/TopBar/ButtonSoundOn", 0.2f));
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "Splash");
  engine::Input::InjectPointerDown({360, 900});
  engine::Engine::Step();
  engine::Input::InjectPointerUp({360, 900});
  // The short limit shows that the touch brings the map at once, without the first visit's delay.
  EXPECT_TRUE(WaitForScene("LevelSelect", 0.2f));
}

TEST_F(StartScreen, TheSwitchesTurnMusicAndSoundOffAndOnAndTheSettingIsKept) {
  ListOf("");
  Boot("Splash");
  game::AudioManager* audio = game::AudioMgr::GetInstance();
  ASSERT_FALSE(audio->BgmOff());
  EXPECT_FALSE(Shown("Splash/Panel/TopBar/ButtonMusicOff"));
  ASSERT_TRUE(Press("Splash/Panel/TopBar/ButtonMusicOn", 0.1f));
  EXPECT_TRUE(audio->BgmOff());
  // The manager says off and the saved setting says on, so the two values are opposites. Both are
  // checked, because the running sound and the stored choice have to change together.
  EXPECT_FALSE(game::SaveMgr::AudioSettingData().isBGMOn);
  EXPECT_TRUE(Shown("Splash/Panel/TopBar/ButtonMusicOff")) << "the off look lies over the switch";
  // The same button is pressed again to turn the music back on. The off picture above it must not
  // take the touch, or the music could not be switched back.
  ASSERT_TRUE(Press("Splash/Panel/TopBar/ButtonMusicOn", 0.1f)) << "and lets the touch through";
  EXPECT_FALSE(audio->BgmOff());
  ASSERT_TRUE(Press("Splash/Panel/TopBar/ButtonSoundOn", 0.1f));
  EXPECT_TRUE(audio->SoundOff());
  EXPECT_FALSE(game::SaveMgr::AudioSettingData().isSoundOn);
  // Turning the sound off must leave the music setting alone.
  EXPECT_TRUE(game::SaveMgr::AudioSettingData().isBGMOn);
}

TEST_F(StartScreen, TheBackKeyAsksTheGameToQuitAwayFromTheDeviceAndTheHostOnIt) {
  ListOf("");
  Boot("Splash");
  engine::Input::InjectKeyPress(engine::KeyCode::Escape);
  Wait(0.6f);
  engine::GameObject* quit = Panel(game::UIType::QuitGame);
  ASSERT_TRUE(quit) << "the game's own quit panel";
  // It fades in to 152/255 with its content alongside.
  EXPECT_NEAR(quit->GetComponent<engine::Image>()->alpha(), 152.0f / 255.0f, 1e-4f);
  EXPECT_NEAR(At<engine::CanvasGroup>("CanvasUI2/PanelQuitGame/Content")->alpha, 1, 1e-4f);
  ASSERT_TRUE(Press("CanvasUI2/PanelQuitGame/Content/ButtonQuit", 0.1f));
  EXPECT_TRUE(engine::Application::QuitRequested());
  // The quit request is held by the application and not by this test's objects, so it is cleared
  // to keep it from reaching the tests that follow.
  engine::Application::ResetQuit();
}

TEST_F(StartScreen, OnTheDeviceTheBackKeyGoesToTheHostUnlessItsDialogIsUp) {
  ListOf("");
  // Set before Boot so that the screen starts up as it would on the device.
  OnDevice();
  Boot("Splash");
  engine::Input::InjectKeyPress(engine::KeyCode::Escape);
  Wait(0.1f);
  EXPECT_EQ(host->Count("onBackPressed"), 1);
  EXPECT_FALSE(Panel(game::UIType::QuitGame));
  // Set by hand in place of a real host dialog.
  Splash()->quitNativeDialogShowing = true;
  engine::Input::InjectKeyPress(engine::KeyCode::Escape);
  Wait(0.1f);
  // The count is not cleared between the presses, so 1 is still the first press and the second
  // sent nothing.
  EXPECT_EQ(host->Count("onBackPressed"), 1) << "held back while the host's dialog is up";
  // The host's "stay" answer clears the flag.
  engine::HostBridge::SendCallback("AndroidSDKManager", "OnDialogPopUpCallBack", "1");
  // Once the flag is down, the back key is no longer held back. If it stayed up, the key would go
  // on being ignored after the player chose to stay.
  EXPECT_FALSE(Splash()->quitNativeDialogShowing);
}

}  // namespace
}  // namespace menutest
