// Every template and scene object the interface opens or looks up, built as the game builds
// them: each child path the code finds is there with the component it expects, and every
// picture and animation they name exists.
#include <functional>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/ParticleSystem.h"
#include "engine/Skeleton.h"
#include "tests/ui/UITestFixture.h"
#include "ui/Chests.h"
#include "ui/LevelMap.h"
#include "ui/Lives.h"
#include "ui/UIDailyReward.h"
#include "ui/UILevelInfo.h"
#include "ui/UIRank.h"
#include "ui/UISplash.h"
#include "ui/UIStore.h"
#include "ui/UIVideoReward.h"
#include "ui/UIWin.h"
#include "ui/Widgets.h"

namespace {

using engine::GameObject;
using engine::Json;

// A check of what stands at a path.
using Has = std::function<bool(GameObject*)>;
// The returned check calls GetComponent on the object and passes when it gives something. It does
// not test go for null, because Expect has already stopped at a path that leads nowhere.
template <class T>
Has Is() {
  return [](GameObject* go) { return go->GetComponent<T>() != nullptr; };
}
// Accepts whatever stands at the path, so an entry with it tests the path alone; the search in
// Expect does that work before this check runs.
Has Any() {
  return [](GameObject*) { return true; };
}
// Reads the object's own active flag, so a hidden parent does not satisfy it. An entry with it
// also needs Find to return inactive objects, since Expect looks the path up first.
Has Inactive() {
  return [](GameObject* go) { return !go->activeSelf(); };
}

// One row of a table given to Expect. The path is relative to the root passed there, and an empty
// path means that root itself. A row carries a single check, so an object that must meet two, such
// as two components or a component and being hidden, gets two rows with the same path.
struct Lookup {
  // A borrowed pointer: the text must outlive the row. Literals do; paths put together at run time
  // need an owner that stays in place, as slotPaths does for the level popup.
  const char* path;
  Has has;
  // Goes into the failure message and takes no part in the check, so changing it cannot change a
  // result.
  const char* what;
};

// Template builds under the canvas, PlayRoot builds a scene object without a parent, and both hand
// their result to Expect, null included. Tests finish with ExpectNoErrors, so a complaint logged
// while building fails them even when the paths are all there.
class Templates : public uitest::UITest {
 protected:
  GameObject* canvas = nullptr;
  void SetUp() override {
    // Must come first: the base resets the engine, which would take an earlier canvas with it, and
    // creates the "Main Camera" that the canvas names as its camera.
    UITest::SetUp();
    canvas = MakeCanvas("Root");
  }
  // A missing path is a fatal failure and ends this call, leaving the later rows unchecked; a
  // failed check is recorded and the loop goes on. A fatal failure returns from this helper and
  // not from the test, so the test carries on with its next statement.
  void Expect(GameObject* root, const std::vector<Lookup>& lookups) {
    // PlayRoot, Template and sceneRoot return null when they cannot build, and this turns that
    // into a failure before root is used.
    ASSERT_NE(root, nullptr);
    for (const Lookup& l : lookups) {
      // The empty path is handled here and not passed to Find, so a row can check the components
      // of the root itself.
      engine::Transform* t = std::string(l.path).empty() ? root->transform : root->transform->Find(l.path);
      // Fatal because the next line reads t->gameObject. The message gives the root's name and the
      // path, for example "TargetItem: no Icon" if the root bears that name.
      ASSERT_NE(t, nullptr) << root->name << ": no " << l.path;
      EXPECT_TRUE(l.has(t->gameObject)) << root->name << "/" << l.path << ": " << l.what;
    }
  }
  // Loads the template at a resource path and builds it under the test canvas. When nothing loads,
  // the failure is recorded here with the path, which Expect could not name from the null it then
  // receives.
  GameObject* Template(const std::string& path) {
    auto t = engine::Resources::Load<engine::Template>(path);
    EXPECT_TRUE(t) << path;
    return t ? engine::Instantiate(t, canvas->transform) : nullptr;
  }
  // One root of the play scene, by name.
  GameObject* PlayRoot(const std::string& name) {
    auto scene = engine::Resources::Load<engine::Template>("Scenes/Play");
    // Has to be an EXPECT: the fatal form returns without a value, which does not compile in a
    // function that returns a pointer. The line below therefore does the stopping.
    EXPECT_TRUE(scene && scene->root);
    if (!scene || !scene->root) return nullptr;
    // The scene is a template whose root JSON keeps its top-level objects in an "objects" array.
    // The first one with the wanted name is built and the others are left as data. An object
    // without a name reads as "" and so cannot match a real one.
    for (const Json& o : (*scene->root)["objects"])
      if (o.value("name", "") == name) return engine::InstantiateNode(o);
    return nullptr;
  }
  // Goes through the log lines gathered since the set-up cleared them, so it belongs at the end of
  // a test. It compares with the Error level alone; a warning does not fail the test.
  static void ExpectNoErrors() {
    for (auto& l : engine::Log::Lines()) EXPECT_NE(l.level, engine::LogLevel::Error) << l.text;
  }
};

TEST_F(Templates, ThePlaySceneHoldsEveryPartItsBarsAndPanelsFind) {
  // Builds this one root out of the play scene, so the paths below start under it: "UITop/Coin" is
  // "CanvasUI2/UITop/Coin" seen from the top of the scene.
  GameObject* ui = PlayRoot("CanvasUI2");
  Expect(ui, {
      {"UITop/ButtonPause", Is<engine::Button>(), "the top bar's pause button"},
      {"UITop/Moves/Text", Is<engine::Text>(), "textMoves"},
      {"UITop/Time/Text", Is<engine::Text>(), "textTime"},
      {"UITop/Level/Text", Is<engine::Text>(), "textLevel"},
      {"UITop/Coin", Is<engine::CanvasGroup>(), "coinCanvasGroup"},
      {"UITop/Coin/Icon", Any(), "coinUITransform"},
      {"UITop/Coin/Text", Is<engine::Text>(), "textCoin"},
      {"UITarget/Container", Any(), "the goal bar's centre"},
      {"UITarget/ItemContainer", Any(), "the counters' parent"},
      {"UIBottom/Content/ButtonPause", Is<engine::Button>(), "the bottom bar's pause button"},
      {"UIBottom/Content/Giftbox/Button", Is<engine::Button>(), "the gift-box button"},
      {"UIBottom/Content/Giftbox/Text", Is<engine::Text>(), "the coin tip"},
      {"UIBottom/Content/Giftbox/Image", Is<engine::Image>(), "the coin tip's picture"},
      {"UIBottom/Content/MagicTool/Content/ImageLock", Is<engine::Image>(), "the meter's lock"},
      {"UIBottom/Content/MagicTool/Content/Progress", Is<engine::Image>(), "imageMagicToolProgress"},
      {"UIBottom/Content/MagicTool/EffectCenter", Any(), "effectCenter"},
      {"UIBottom/Content/MagicTool/ChargeHit", Is<engine::ParticleSystem>(), "effectChargeHit"},
      {"UIBottom/Content/ScoreBar/Fill", Is<engine::Image>(), "progressBarScore"},
      {"UIBottom/Content/ScoreBar/Star3", Is<engine::Image>(), "imageStar3"},
      {"Overlay/UITipWord/Image", Is<engine::Image>(), "the word picture"},
      {"Overlay/UIPopupTarget/Content/TargetContainer", Is<engine::HorizontalLayoutGroup>(), "targetContainer"},
      {"Overlay/UIPopupTarget/Content/Template", Is<engine::Image>(), "the banner's item"},
      {"Overlay/UIPopupTarget/EndPos", Any(), "endPosTrans"},
      {"Overlay/UIPopupTarget/OutPos", Any(), "outPosTrans"},
      {"Panels/UIPause", Is<game::ExPanel>(), "the pause panel's slide"},
      {"Panels/UIPause/Content/ButtonMusicOn", Is<game::EXButton>(), "the music switch"},
      {"Panels/UIPause/Content/ButtonSoundOn", Is<game::EXButton>(), "the sound switch"},
      {"Panels/UIPause/StartPos", Any(), "startPosTrans"},
      {"Panels/UIPause/EndPos", Any(), "endPosTrans"},
      {"Panels/UIOutOfMove", Is<game::ExPanel>(), "the offer's slide"},
      {"Panels/UIOutOfMove/Content/ButtonBuy/Price/Text", Is<engine::Text>(), "textPirce"},
      {"Panels/UIOutOfMove/Content/ButtonCoin/Text", Is<engine::Text>(), "textCoinCount"},
      {"Panels/UIOutOfMove/Content/ButtonWatchVideo", Is<engine::Button>(), "btnWatchVideo"},
      {"Panels/UIOutOfMove/Content/ImageContentOutOfMove", Any(), "imageContentOutOfMove"},
      {"Panels/UIOutOfMove/Content/ImageTitleOutOfTime", Any(), "the time title"},
      {"Panels/UIOutOfMove/Content/ImageContentOutOfTime", Any(), "the time picture"},
      {"Panels/UIOutOfMove/PanelRaycastMask", Is<engine::Image>(), "panelRaycastMask"},
      {"Panels/UIFailed", Is<engine::Animator>(), "the failure panel's Show and Hide"},
      {"Panels/UIFailed/Content/ButtonQuit", Is<engine::Button>(), "btnQuit"},
      {"Panels/UIFailed/Content/ButtonReplay", Is<engine::Button>(), "btnReplay"},
      {"Panels/UIWin", Is<engine::Animator>(), "the win panel's Show and Hide"},
      {"Panels/UIWin/Content/ButtonQuit", Inactive(), "shown by the reveal"},
      {"Panels/UIWin/Content/ButtonWatchVideo", Inactive(), "shown by the reveal"},
      {"Panels/UIWin/Content/NoAdPos", Any(), "transNoAdPos"},
      {"Panels/UIWin/Content/SkeletonGraphicGiftbox", Is<engine::SkeletonAnimation>(), "goGiftbox"},
      {"Panels/UIWin/Content/FloatCoin/TextNumber", Is<engine::Animator>(), "the count's NumberUp"},
      {"Panels/UIWin/Content/Stars/Star2", Is<engine::Animator>(), "a star's StarShowType2"},
      {"Panels/UIWin/Content/FxSunShines", Is<engine::ParticleSystem>(), "fxSunShines"},
      {"Panels/PanelBuyProps/Content/Price/Text", Is<engine::Text>(), "txtCoinCount"},
      {"Panels/PanelBuyProps/Content/Price/Button", Is<engine::Button>(), "btnBuyCoin"},
      {"Panels/PanelBuyProps/Content/ButtonFree", Is<engine::Button>(), "btnFree"},
      {"Panels/PanelBuyProps/Content/ButtonBuy/TextPrice", Is<engine::Text>(), "textMagicPrice"},
      {"Panels/PanelBuyProps/Content/ImageBooster", Is<engine::Image>(), "imageBooster"},
  });
  // The three booster buttons share one layout, so one table serves them all. Its paths start at
  // the button: "Content/Image" for BoosterBomb is "Booster/BoosterBomb/Content/Image" under the
  // scene root. A fourth button with the same layout needs just its name added here.
  for (const char* kind : {"BoosterSingle", "BoosterBomb", "BoosterSame"}) {
    GameObject* b = ui->transform->Find(std::string("Booster/") + kind)->gameObject;
    Expect(b, {
        {"", Is<engine::Canvas>(), "a canvas of its own, which the tutorial raises"},
        {"Effect", Any(), "the armed glow"},
        {"Content/ButtonBooster", Is<engine::Button>(), "btnBoost"},
        {"Content/ButtonBuy", Is<engine::Button>(), "btnBuy"},
        {"Content/Button/Text", Is<engine::Text>(), "textAmount"},
        {"Content/Image", Is<engine::Image>(), "imageItem"},
        {"Content/ImageLock", Is<engine::Image>(), "imageLock"},
    });
  }
  // Comes after the last lookup, so it covers what was logged while the scene root was being built
  // as well.
  ExpectNoErrors();
}

TEST_F(Templates, ThePanelTemplatesHoldWhatTheirCodeFinds) {
  // The goal counter has its Animator on the root, hence the empty path. Its check mark has to
  // start inactive; saved as visible, a goal would look finished before anything was collected.
  Expect(Template("Prefabs/UI/TargetItem"), {
      {"", Is<engine::Animator>(), "OnCollect and OnComplete"},
      {"Icon", Is<engine::Image>(), "the goal's picture"},
      {"Text", Is<engine::Text>(), "the number"},
      {"Image", Inactive(), "the check mark, hidden at first"},
  });
  // Two rows share the empty path because the root needs both the panel's component and an
  // Animator. PropsTemplate must be saved inactive, yet its children are still looked up through
  // it, which works because Find goes through hidden parents.
  Expect(Template("Prefabs/UI/PanelVideoReward"), {
      {"", Is<game::UIVideoReward>(), "the panel"},
      {"", Is<engine::Animator>(), "its hide ends by closing it"},
      {"Content/PropsTemplate", Inactive(), "the cell template"},
      {"Content/PropsTemplate/Image", Is<engine::Image>(), "a cell's picture"},
      {"Content/PropsTemplate/Text", Is<engine::Text>(), "a cell's amount"},
      {"Content/Grid", Any(), "the cells' parent"},
      {"Content/Button", Is<engine::Button>(), "the button"},
      {"Content/ButtonClose", Is<engine::Button>(), "the close button"},
  });
  // A mask with no children: the Image on its root is the one part tested.
  Expect(Template("Prefabs/UI/PanelRaycastMask"), {{"", Is<engine::Image>(), "a full-screen input blocker"}});
  ExpectNoErrors();
}

// The scenes and panels around the levels. Their roots are built from the scene files (a root
// named in a scene, or a template) without starting them.
TEST_F(Templates, TheMenuScenesAndPanelsHoldWhatTheirCodeFinds) {
  // Does for a scene of choice what PlayRoot does for the play scene, but records no failure
  // itself; a null result is reported by Expect's check of the root. The return type is written
  // out because the returns mix nullptr with a GameObject pointer, from which a lambda cannot
  // deduce one type.
  auto sceneRoot = [&](const char* scene, const char* name) -> GameObject* {
    auto t = engine::Resources::Load<engine::Template>(scene);
    if (!t || !t->root) return nullptr;
    for (const Json& o : (*t->root)["objects"])
      if (o.value("name", "") == name) return engine::InstantiateNode(o);
    return nullptr;
  };
  // The object is built from the scene's JSON without loading the scene, so no other object of the
  // splash scene exists during these lookups.
  Expect(sceneRoot("Scenes/Splash", "Splash"), {
      {"", Is<game::UISplash>(), "the start screen"},
      {"LoadBar", Any(), "loadBar"},
      {"LoadBar/Fill", Is<engine::Image>(), "progressBar"},
      {"ButtonStart", Is<engine::Button>(), "btnStart"},
      {"ButtonStart/Text", Is<engine::Text>(), "the pulsing label"},
      {"Panel/TopBar/ButtonMusicOn", Is<engine::Button>(), "btnMusicOn"},
      {"Panel/TopBar/ButtonMusicOff", Is<engine::Button>(), "btnMusicOff"},
      {"Panel/TopBar/ButtonSoundOn", Is<engine::Button>(), "btnSoundOn"},
      {"Panel/TopBar/ButtonSoundOff", Is<engine::Button>(), "btnSoundOff"},
  });
  // CellTemplate is listed twice, once for its component and once for being inactive. A template
  // saved as active would show as one cell too many next to the list it is copied for.
  Expect(sceneRoot("Scenes/LevelSelect", "MapScreen"), {
      {"", Is<game::UISelectLevel>(), "the map screen"},
      {"ScrollView", Is<engine::ScrollRect>(), "scrollRectLevelGroup"},
      {"ScrollView/Viewport/Content", Any(), "gameLevelItemContainer"},
      {"CellTemplate", Is<game::UILevelItem3>(), "the level cell"},
      {"CellTemplate", Inactive(), "the cell template stays out of the list"},
      {"CellTemplate/Image", Is<engine::Image>(), "imageLevelOpen"},
      {"CellTemplate/Text", Is<engine::Text>(), "txtLevel"},
      {"CellTemplate/ImageStar3", Is<engine::Image>(), "imageStar3"},
      {"CellTemplate/StarSlot3", Is<engine::Image>(), "a star's place"},
      {"InputField", Is<engine::InputField>(), "the developer's level box"},
      {"InputField/Button", Is<engine::Button>(), "btnGo"},
      {"Top/ButtonReturn", Is<engine::Button>(), "btnReturn"},
      {"TopBar", Is<game::UITopLevelSelect>(), "the top bar"},
      {"TopBar/Life", Is<game::UIBarLife>(), "the lives bar"},
      {"TopBar/Life/Button", Is<engine::Button>(), "btnBuyLife"},
      {"TopBar/Life/ImageInfinite", Any(), "the infinite-life sign"},
      {"TopBar/Life/ImageInfiniteTimer", Any(), "the lives-for-good sign"},
      {"TopBar/Coin/Button", Is<engine::Button>(), "btnBuyCoin"},
      {"TopBar/Coin/Text", Is<engine::Text>(), "txtCointCount"},
      {"TopBar/ButtonFreeCoin", Is<engine::Button>(), "btnFreeCoin"},
      {"TopBar/Button_SubmitScore", Is<engine::Button>(), "btnSubmitScore"},
      {"BottomBar", Is<game::UIBottomLevelSelect>(), "the tab bar"},
      {"BottomBar/Tab2", Is<game::ExToggle>(), "the leaderboard tab"},
      {"BottomBar/Tab2/ToggleOn", Any(), "its on look"},
      {"BlueChest", Is<game::UIChest>(), "the level chest"},
      {"BlueChest/UnComplete/Text", Is<engine::Text>(), "textChestTarget"},
      {"BlueChest/Complete", Inactive(), "the ready look, hidden at first"},
      {"RedChest/UnComplete/ImageStarProgress", Is<engine::Image>(), "imageStarProgress"},
  });
  const std::string info = "Content/SpecialItemContainer/";
  // Kept in a variable, unlike the tables written in place, because rows for the item slots are
  // added to it below before it is used.
  std::vector<Lookup> infoLookups = {
      {"", Is<game::UILevelInfo>(), "the popup"},
      {"", Is<game::ExPanel>(), "its pop-in"},
      {"Content", Is<engine::Animator>(), "PanelContentPopShow and PanelContentPopOut"},
      {"Content/ButtonClose", Is<engine::Button>(), "the close button"},
      {"Content/Text", Is<engine::Text>(), "textLevelNum"},
      {"Content/TargetContainer/TargetItemTemplate", Inactive(), "targetItemTemplate"},
      {"Content/TargetContainer/TargetItemTemplate/Image", Is<engine::Image>(), "a goal's picture"},
      {"Content/TargetContainer/TargetItemTemplate/Text", Is<engine::Text>(), "a goal's amount"},
      {"Content/ButtonPlay", Is<engine::Button>(), "btnPlay"},
      {"Content/ButtonAD", Is<engine::Button>(), "btnWatchVideo"},
      {"Content/NoAdPosition", Any(), "transNoAdPosition"},
  };
  // Owns the text that the slot rows point into, so it has to live until Expect has run. It is
  // filled completely before a pointer is taken from it: a vector that grows moves its strings,
  // and a pointer into a moved string may dangle.
  std::vector<std::string> slotPaths;
  // Takes the slot names from the popup's own list, so a renamed or added slot is tested without a
  // change here. Each slot gives six paths: the slot itself, from the empty part, and five parts
  // below it such as "/ImageNumber/Text".
  for (const char* slot : game::UILevelInfo::kSlotNames)
    for (const char* part : {"", "/ImageLock", "/ImageItem", "/ImageNumber/Text", "/ImageNumber/Image_Plus", "/ImageNumber/ImageGou"})
      slotPaths.push_back(info + slot + part);
  // The loop variable must stay a reference. With a copy, c_str() would point into a string that
  // ends with the turn of the loop, and the rows would hold dangling pointers.
  for (const std::string& path : slotPaths) infoLookups.push_back({path.c_str(), Any(), "a pre-level item slot"});
  Expect(Template("Prefabs/UI/PanelLevelInfo"), infoLookups);
  Expect(Template("Prefabs/UI/PanelBuyGameBeforeItem"), {
      {"", Is<game::UIBuyGameBeforeItem>(), "the buy panel"},
      {"", Is<engine::Animator>(), "Show and Hide, whose end closes it"},
      {"Content/ButtonBuy", Is<engine::Button>(), "btnBuy"},
      {"Content/ButtonFree", Is<engine::Button>(), "btnFree"},
      {"Content/Price/ButtonStore", Is<engine::Button>(), "btnBuyCoin"},
      {"Content/ImageProps", Is<engine::Image>(), "imageProps"},
      {"Content/ButtonCoin/Text", Is<engine::Text>(), "textCoinCount"},
      {"Content/Price/Text", Is<engine::Text>(), "textPrice"},
  });
  Expect(Template("Prefabs/UI/PanelBuyLife"), {
      {"", Is<game::UIBuyLife>(), "the buy-life popup"},
      {"Content/ButtonAD", Is<engine::Button>(), "btnAD"},
      {"Content/NoAdPos", Any(), "transNoAdPos"},
      {"Content/ButtonBuy/Text", Is<engine::Text>(), "textButtonContent"},
  });
  Expect(Template("Prefabs/UI/PanelQuitGame"), {
      {"Content", Is<engine::CanvasGroup>(), "the content's fade"},
      {"Content/ButtonQuit", Is<engine::Button>(), "btnQuit"},
  });
  // Starts with the four fixed parts of the calendar; the seven days are appended below, which
  // makes eleven rows in all.
  std::vector<Lookup> daily = {{"", Is<game::UIDailyReward>(), "the calendar"},
                               {"Content/ButtonAD", Is<engine::Button>(), "btnAD"},
                               {"Content/NoAdPosition", Any(), "transNoADPosition"},
                               {"Content/ButtonClose", Is<engine::Button>(), "the collect button"}};
  static const char* kDays[] = {"Content/DailyRewardItem1", "Content/DailyRewardItem2", "Content/DailyRewardItem3",
                                "Content/DailyRewardItem4", "Content/DailyRewardItem5", "Content/DailyRewardItem6",
                                "Content/DailyRewardItem7"};
  for (const char* d : kDays) daily.push_back({d, Is<game::UIDailyRewardItem>(), "a day"});
  Expect(Template("Prefabs/UI/PanelDailyReward"), daily);
  // PlayerRankData is a row that stands in the panel itself, with the same component as the rows
  // of the list, whose template is checked next.
  Expect(Template("Prefabs/UI/PanelRank"), {
      {"", Is<game::UIRank>(), "the leaderboard"},
      {"Content/Scroll View/Viewport/Content", Any(), "TransContent"},
      {"Content/GoogleConnect/Button", Is<engine::Button>(), "btnConnect"},
      {"Content/GoogleConnect/ImageLoading", Any(), "ImageLoading"},
      {"Content/GoogleConnect/ImageComingSoon", Any(), "imageComingSoon"},
      {"Content/PlayerRankData", Is<game::UIRankItem>(), "the player's own row"},
  });
  // The row template is a resource of its own and is built here directly, without the leaderboard
  // panel around it.
  Expect(Template("Prefabs/UI/UIRankItemTemplate"), {
      {"", Is<game::UIRankItem>(), "a row"},
      {"TextName", Is<engine::Text>(), "textName"},
      {"Level/Text", Is<engine::Text>(), "textLevel"},
      {"Star/Text", Is<engine::Text>(), "textStar"},
      {"Rank/Image1", Inactive(), "the gold medal, hidden at first"},
      {"Rank/Text", Is<engine::Text>(), "textRank"},
      {"ImageHead", Is<engine::Image>(), "imageHead"},
  });
  Expect(Template("Prefabs/UI/PanelGiftboxTip"), {
      {"", Is<game::UIGiftboxTip>(), "the chest tip"},
      {"Content/TextContentBlue", Is<engine::Text>(), "txtContentBlue"},
      {"Content/TextContentRed", Is<engine::Text>(), "txtContentRed"},
      {"Content/ImageGiftbox", Is<engine::Image>(), "imgGiftbox"},
      {"Content/TextTitle", Is<engine::Text>(), "txtTitle"},
  });
  Expect(Template("Prefabs/UI/PanelGetProps"), {
      {"", Is<game::UIGetProps>(), "the chest's reward panel"},
      {"Content/Props/Image", Is<engine::Image>(), "imageProp"},
      {"Content/Props/Text", Is<engine::Text>(), "textPropCount"},
      {"Content/Giftbox", Is<engine::SkeletonAnimation>(), "goGiftbox"},
      {"Content/TargetPos", Any(), "TransPropMoveTarget"},
  });
  Expect(Template("Prefabs/UI/PanelStore"), {
      {"", Is<game::UIStore>(), "the store"},
      {"Content/NoAds/Button", Is<engine::Button>(), "btnFreeCoin"},
      {"Content/Coin/Text", Is<engine::Text>(), "textCoinCount"},
      {"Content/RawImage", Inactive(), "the map's backdrop, shown on the map only"},
      {"Content/ImageTitle", Any(), "TransTitle"},
  });
  // The five offers differ in file name and share one layout. Expect gives up on one offer at a
  // time, so a broken offer does not keep the rest from being checked.
  for (const char* offer : {"PanelDiscount0099", "PanelDiscount0499", "PanelDiscount1999", "PanelDiscount4999", "PanelDiscount9999"})
    Expect(Template(std::string("Prefabs/UI/") + offer), {
        {"", Is<game::UIDiscount>(), "an offer"},
        {"", Is<game::ExPanel>(), "its fade"},
        {"Content", Is<engine::Animator>(), "its pop-out"},
        {"Content/ButtonBuy", Is<engine::Button>(), "btnBuy"},
    });
  Expect(Template("Prefabs/UI/RatePage"), {
      {"", Is<engine::Animator>(), "Show and Hide, whose end leads back"},
      {"Content/ButtonRate", Is<engine::Button>(), "btnRate"},
  });
  ExpectNoErrors();
}

// Every picture, animation and skeleton the interface's files name is there.
TEST_F(Templates, EveryResourceTheInterfaceNamesExists) {
  // Files named by hand; the loop below adds those that the interface's own path function knows.
  // Their JSON is read and not built, so hidden objects and unused cells are covered too.
  std::vector<std::string> files = {"Scenes/Play", "Prefabs/UI/TargetItem", "Prefabs/UI/PanelVideoReward",
                                    "Prefabs/UI/PanelRaycastMask", "Prefabs/UI/CanvasLoading", "Scenes/Splash",
                                    "Scenes/LevelSelect", "Prefabs/UI/UIRankItemTemplate", "Prefabs/UI/RatePage"};
  // Tries the twenty type numbers 0 to 19. A type without a path, or whose path has no template,
  // is passed over and not counted as a failure. A type numbered 20 or higher is reached only if
  // this bound is raised. A file that is also in the list above is simply walked twice.
  for (int t = 0; t <= 19; ++t)
    if (auto path = game::GetUIPath(static_cast<game::UIType>(t)); path && engine::Resources::Exists(typeid(engine::Template), *path))
      files.push_back(*path);
  // Counts the names tested, so that a walk that finds nothing cannot pass unnoticed.
  int checked = 0;
  // A std::function and not auto, because the lambda calls itself and an auto variable cannot be
  // used in its own initializer. It descends through objects and arrays alike and decides by the
  // key what kind of resource a string names; file is carried along for the messages.
  std::function<void(const Json&, const std::string&)> walk = [&](const Json& j, const std::string& file) {
    if (j.is_object()) {
      for (auto& [key, v] : j.items()) {
        // The entries of these two lists are bare strings. By the time the recursion reaches them
        // their key is gone, so they have to be tested here, while it is still known.
        if (v.is_array() && (key == "PropSprites" || key == "imageHeads"))
          for (const Json& e : v) {
            // is_string comes first so that get is reached for strings alone; an entry of another
            // type fails the expectation.
            EXPECT_TRUE(e.is_string() && engine::Resources::Exists(typeid(engine::Sprite), e.get<std::string>())) << file << ": " << key << " " << e;
            ++checked;
          }
        if (v.is_string()) {
          const std::string p = v.get<std::string>();
          // rfind with position 0 is a test for a prefix: "sprite" and "spriteOn" match, while
          // "NormalSprite" does not, having a capital in the middle, and needs its own comparison.
          // A new key that names a picture in another way must be added here, or its picture goes
          // untested.
          if (key == "sprite" || key == "NormalSprite" || key == "PressedSprite" || key == "propImage" || key.rfind("sprite", 0) == 0) {
            EXPECT_TRUE(engine::Resources::Exists(typeid(engine::Sprite), p)) << file << ": " << key << " " << p;
            ++checked;
          } else if (key == "controller") {
            // Loaded and not just looked up as the pictures are, so a controller that is there but
            // gives nothing when loaded fails too. The skeletons below are treated the same way.
            EXPECT_TRUE(engine::Resources::Load<engine::AnimatorController>(p)) << file << ": " << p;
            ++checked;
          } else if (key == "skeletonData") {
            EXPECT_TRUE(engine::Resources::Load<engine::SkeletonData>(p)) << file << ": " << p;
            ++checked;
          }
        }
        // Runs for values that were just tested as well. A string, number or null is neither
        // object nor array, so the recursion ends there without counting it again.
        walk(v, file);
      }
    } else if (j.is_array()) {
      for (const Json& e : j) walk(e, file);
    }
  };
  for (const std::string& f : files) {
    auto t = engine::Resources::Load<engine::Template>(f);
    // This stands in the test body, so a file that does not load ends the whole test, and the
    // files after it are not walked.
    ASSERT_TRUE(t && t->root) << f;
    walk(*t->root, f);
  }
  // Passes from 51 tested names on. If the keys were renamed in the files, the walk would match
  // nothing and every expectation inside it would be skipped; this line is what would fail.
  EXPECT_GT(checked, 50) << "the walk found the interface's pictures";
  ExpectNoErrors();
}

}  // namespace
