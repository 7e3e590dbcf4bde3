#pragma once
// Key-value preferences (int, float or string per key), saved to a JSON file in the data folder at every
// change. A get of a key holding another type gives the default. A corrupt file warns and starts empty;
// a failed save logs an error and keeps the values in memory.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/files.h"

namespace engine {

class Preferences {
 public:
  explicit Preferences(FileSystem& fs, std::string fileName = "preferences.json");

  int getInt(const std::string& key, int def = 0) const;
  float getFloat(const std::string& key, float def = 0) const;
  std::string getString(const std::string& key, std::string def = "") const;

  // A set replaces the key's value and type.
  void setInt(const std::string& key, int value);
  void setFloat(const std::string& key, float value);
  void setString(const std::string& key, const std::string& value);

  bool hasKey(const std::string& key) const;
  void deleteKey(const std::string& key);
  void deleteAll();
  // Drops the values in memory and reads the file again.
  void reload();

  const std::string& fileName() const { return fileName_; }

 private:
  // The stored entry of the key when it has the type, else null.
  const nlohmann::ordered_json* find(const std::string& key, const char* type) const;
  void set(const std::string& key, const char* type, nlohmann::ordered_json value);
  // Writes a temporary file and moves it over the file, so a crash leaves either the old or the new file.
  void save();

  FileSystem& fs_;
  std::string fileName_;
  // key -> {"type": "int" | "float" | "string", "value": ...}, in the order the keys were first set.
  nlohmann::ordered_json values_ = nlohmann::ordered_json::object();
  bool unsaved_ = false;  // the file is behind memory: a set of an unchanged value still saves
};

}  // namespace engine
