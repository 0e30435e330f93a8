// Every piece kind the level files place is built from our templates without a missing resource.
#include "support/PieceBoard.h"

namespace game::test {
namespace {

class TemplateTest : public PieceTest {};

TEST_F(TemplateTest, EveryPlacedKindFindsItsTemplateAndArt) {
  std::vector<ItemType> kinds;
  for (int k = 2; k <= 26; ++k) kinds.push_back(static_cast<ItemType>(k));
  for (int k = 27; k <= 34; ++k) kinds.push_back(static_cast<ItemType>(k));  // cats, stones
  for (int k = 36; k <= 45; ++k) kinds.push_back(static_cast<ItemType>(k));  // move-static stones, coconuts
  for (int k = 53; k <= 59; ++k) kinds.push_back(static_cast<ItemType>(k));  // monster, butterflies
  for (int k = 61; k <= 66; ++k) kinds.push_back(static_cast<ItemType>(k));  // eggs
  kinds.push_back(ItemType::FireflyBox);
  std::string row;
  for (size_t k = 0; k < kinds.size(); ++k) row += ". ";
  Build({row});
  for (size_t k = 0; k < kinds.size(); ++k) {
    ItemBase* it = Cell(0, static_cast<int>(k))->GenerateItem(kinds[k]);
    ASSERT_NE(it, nullptr) << ItemTypeName(kinds[k]);
    EXPECT_EQ(it->type, kinds[k]);
  }
  Frames(2);
  for (auto& line : engine::Log::Lines()) {
    EXPECT_EQ(line.text.find("not found"), std::string::npos) << line.text;
    EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
  }
}

}  // namespace
}  // namespace game::test
