#pragma once
// DataField: one named section of the save store, owning one record. The section's type says which
// record class it creates; the record is made with its defaults on first use.
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/registry.h"
#include "state/base_data.h"

namespace game {

class Data;
class SaveSections;

class DataField : public engine::Component {
 public:
  using Base = engine::Component;
  enum class Type {
    Unknown = 0,
    RoomData = 1,
    BabyData = 2,
    LanguageData = 3,
    GameData = 4,
    ObjectiveData = 5,
    BabyStatusData = 6,
    ObjectsData = 7,
    PlayGamesData = 8,
    DressingData = 9,
    DataSync = 10,
    SocialData = 11,
  };
  static void describe(engine::TypeBuilder<DataField>& b);

  std::string fieldName;          // the section key
  Type type = Type::Unknown;      // which record the section holds ("fieldType" in scene data)
  std::unique_ptr<BaseData> obj;  // the record, created on first use
  bool initialized = false;       // bound to a store
  engine::Ref<Data> _data;        // the store it is bound to
  bool changed = false;           // a change was asked for before the section was bound

  virtual void onInit() {}
  // The record (created when missing), or null for the types that hold none.
  BaseData* data();
  // The record as a T, or null.
  template <class T>
  T* dataAs() {
    return dynamic_cast<T*>(data());
  }
  // Makes `record` this section's record.
  void setData(std::unique_ptr<BaseData> record);
  // Creates the record of `type` with its defaults when there is none.
  void init();
  // Binds the section to `store` once (a pending change then saves); runs onInit().
  void initialize(Data* store, bool loaded);
  // Saves the whole store, or remembers the change until the section is bound.
  void change();
  // Loads the record from the member fieldName of the text's top object; errors are swallowed.
  void read(engine::Json& root);
  // Writes the record as the member fieldName; nothing without a record.
  void write(SaveSections& root);
  bool changeSync();
  void discardChanges();

  // The record a section of this type creates (null for Unknown and SocialData).
  static std::unique_ptr<BaseData> makeRecord(Type type);
};

}  // namespace game
