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
#include "ui/UIVideoReward.h"
#include "ui/UIWin.h"
#include "ui/Widgets.h"

namespace {

using engine::GameObject;
using engine::Json;

// A check of what stands at a path.
using Has = std::function<bool(GameObject*)>;
template <class T>
Has Is() {
  return [](GameObject* go) { return go->GetComponent<T>() != nullptr; };
}
Has Any() {
  return [](GameObject*) { return true; };
}
Has Inactive() {
  return [](GameObject* go) { return !go->activeSelf(); };
}

struct Lookup {
  const char* path;
  Has has;
  const char* what;
};

class Templates : public uitest::UITest {
 protected:
  GameObject* canvas = nullptr;
  void SetUp() override {
    UITest::SetUp();
    canvas = MakeCanvas("Root");
  }
  void Expect(GameObject* root, const std::vector<Lookup>& lookups) {
    ASSERT_NE(root, nullptr);
    for (const Lookup& l : lookups) {
      engine::Transform* t = std::string(l.path).empty() ? root->transform : root->transform->Find(l.path);
      ASSERT_NE(t, nullptr) << root->name << ": no " << l.path;
      EXPECT_TRUE(l.has(t->gameObject)) << root->name << "/" << l.path << ": " << l.what;
    }
  }
  GameObject* Template(const std::string& path) {
    auto t = engine::Resources::Load<engine::Template>(path);
    EXPECT_TRUE(t) << path;
    return t ? engine::Instantiate(t, canvas->transform) : nullptr;
  }
  // One root of the play scene, by name.
  GameObject* PlayRoot(const std::string& name) {
    auto scene = engine::Resources::Load<engine::Template>("Scenes/Play");
    EXPECT_TRUE(scene && scene->root);
    if (!scene || !scene->root) return nullptr;
    for (const Json& o : (*scene->root)["objects"])
      if (o.value("name", "") == name) return engine::InstantiateNode(o);
    return nullptr;
  }
  static void ExpectNoErrors() {
    for (auto& l : engine::Log::Lines()) EXPECT_NE(l.level, engine::LogLevel::Error) << l.text;
  }
};

TEST_F(Templates, ThePlaySceneHoldsEveryPartItsBarsAndPanelsFind) {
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
  ExpectNoErrors();
}

TEST_F(Templates, ThePanelTemplatesHoldWhatTheirCodeFinds) {
  Expect(Template("Prefabs/UI/TargetItem"), {
      {"", Is<engine::Animator>(), "OnCollect and OnComplete"},
      {"Icon", Is<engine::Image>(), "the goal's picture"},
      {"Text", Is<engine::Text>(), "the number"},
      {"Image", Inactive(), "the check mark, hidden at first"},
  });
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
  Expect(Template("Prefabs/UI/PanelRaycastMask"), {{"", Is<engine::Image>(), "a full-screen input blocker"}});
  ExpectNoErrors();
}

// Every picture, animation and skeleton the interface's files name is there.
TEST_F(Templates, EveryResourceTheInterfaceNamesExists) {
  std::vector<std::string> files = {"Scenes/Play", "Prefabs/UI/TargetItem", "Prefabs/UI/PanelVideoReward",
                                    "Prefabs/UI/PanelRaycastMask", "Prefabs/UI/CanvasLoading"};
  int checked = 0;
  std::function<void(const Json&, const std::string&)> walk = [&](const Json& j, const std::string& file) {
    if (j.is_object()) {
      for (auto& [key, v] : j.items()) {
        if (v.is_string()) {
          const std::string p = v.get<std::string>();
          if (key == "sprite" || key == "NormalSprite" || key == "PressedSprite" || key.rfind("sprite", 0) == 0) {
            EXPECT_TRUE(engine::Resources::Exists(typeid(engine::Sprite), p)) << file << ": " << key << " " << p;
            ++checked;
          } else if (key == "controller") {
            EXPECT_TRUE(engine::Resources::Load<engine::AnimatorController>(p)) << file << ": " << p;
            ++checked;
          } else if (key == "skeletonData") {
            EXPECT_TRUE(engine::Resources::Load<engine::SkeletonData>(p)) << file << ": " << p;
            ++checked;
          }
        }
        walk(v, file);
      }
    } else if (j.is_array()) {
      for (const Json& e : j) walk(e, file);
    }
  };
  for (const std::string& f : files) {
    auto t = engine::Resources::Load<engine::Template>(f);
    ASSERT_TRUE(t && t->root) << f;
    walk(*t->root, f);
  }
  EXPECT_GT(checked, 50) << "the walk found the interface's pictures";
  ExpectNoErrors();
}

}  // namespace
