#pragma once
// BabyData: who the baby is and how it looks, section "baby".
#include <optional>
#include <string>
#include <vector>

#include "engine/random.h"
#include "state/base_data.h"

namespace game {

class BabyData : public BaseData {
 public:
  // Which baby text an interface text shows.
  enum class Entry { Name = 0, LastName = 1, ParentName = 2, Weight = 3 };

  BabyData();

  std::string name = "NAME";
  std::string lastName = "LAST";
  std::string parentName = "PARENT";
  bool male = true;
  int color = 0;  // skin: 0 white, 1 brown, 2 black
  int hairNumber = 5;
  int eyeNumber = 1;
  float weight = 3;
  std::vector<float> deformations;  // face shape values
  int deltaSeconds = 0;             // seconds added to the game clock
  int daysForWeight = 0;
  int firstTooth = -1;  // which tooth of the first couple came first; -1 none yet
  std::vector<int> teethNextCouples;
  int talkingAbility = 0;

  // Not saved.
  bool cap = false;  // the newborn's cap is shown
  float standardDeviation = 0.1f;
  int deformationsTotalLenght = 19;
  int deformationsLenght = 18;
  float weightMin = 2.8f;
  float weightMax = 3.2f;
  // Hair numbers per colour (black 0, blond 1, red 2, brown 3) and sex; new babies draw from the main
  // tables, the extra tables hold further numbers of the same colour.
  std::vector<int> blackHairMale{1, 3, 4, 6, 7, 8, 9, 18, 27}, blackHairMaleExtra{33};
  std::vector<int> blondHairMale{5, 10, 11, 13, 19, 24, 28}, blondHairMaleExtra{30};
  std::vector<int> redHairMale{2, 12, 14, 20, 23, 25}, redHairMaleExtra{16, 31};
  std::vector<int> brownHairMale{15, 17, 21, 22, 26}, brownHairMaleExtra{29, 32};
  std::vector<int> blackHairFemale{1, 2, 9, 13, 17}, blackHairFemaleExtra{23, 28};
  std::vector<int> blondHairFemale{3, 6, 10, 14, 18}, blondHairFemaleExtra{21, 25};
  std::vector<int> redHairFemale{5, 8, 11, 15, 19}, redHairFemaleExtra{22, 26};
  std::vector<int> brownHairFemale{4, 7, 12, 16, 20}, brownHairFemaleExtra{24, 27};
  engine::Random rand = engine::Random::fromClock();

  void dataStream() override;
  std::string ToString() const override { return name; }
  std::string ToString(Entry entry) const;
  std::span<const RecordProperty> properties() const override;

  bool Male() const { return male; }
  void setMale(bool value);
  // Dark skin: any colour but white; setting it gives black (2) or white (0) and saves.
  bool black() const { return color != 0; }
  void setBlack(bool value);
  int Color() const { return color; }
  int HairNumber() const { return hairNumber; }
  int EyeNumber() const { return eyeNumber; }
  float Weight() const { return weight; }
  void setWeight(float value);
  int FirstTooth() const { return firstTooth; }
  void setFirstTooth(int value);
  const std::vector<int>& TeethNextCouples() const { return teethNextCouples; }
  void setTeethNextCouples(std::vector<int> value);
  // The colour of the current hair (0..3), or -1 when no table of the baby's sex holds it.
  int HairColor() const;
  // Draws a hair number of that colour from the main table of the baby's sex; does not save. A colour
  // outside 0..3 keeps the current hair.
  void setHairColor(int value);

  // A new baby's look and body; does not save. Without isMale the sex is drawn.
  void generateChildren(int color, int eyes, int hair, std::optional<bool> isMale);
  // A new body: clock offset, weight, teeth, face, talking; does not save.
  void GenerateChildren();

 private:
  const std::vector<int>& mainTable(int colour) const;
  const std::vector<int>& extraTable(int colour) const;
};

}  // namespace game
