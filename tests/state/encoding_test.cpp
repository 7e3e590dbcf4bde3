// Record encoding: how each typed value is written and read back, and when saving raises the change mark.
#include <gtest/gtest.h>

#include <cmath>
#include <locale>

#include "state/base_data.h"
#include "state/save_text.h"
#include "support/world_fixture.h"

namespace statetest {
namespace {
using engine::Json;
using game::BaseData;

// A record with one value of every encoding.
struct Probe : BaseData {
  // The defaults are neither zero nor empty, apart from the last flag, so a check can tell a value
  // that was kept (7, "keep") from one that was read as 0 or as no text.
  std::string s = "keep";
  bool b = true;
  int i = 7;
  int64_t l = 7;
  float f = 7;
  std::vector<float> fa{7};
  std::vector<int> ia{7};
  std::vector<std::string> sa{"keep"};
  game::StringDictionary sd{{"keep", "keep"}};
  game::IntDictionary id{{"keep", 7}};
  engine::DateTime d = engine::DateTime::make(2000, 1, 1);
  bool device = false;
  // The order of these calls is the order of the keys in the written text, which the exact
  // comparisons below rely on.
  void dataStream() override {
    dataString(s, "s");
    dataBool(b, "b");
    dataInt(i, "i");
    dataInt64(l, "l");
    dataFloat(f, "f");
    dataFloatArray(fa, "fa");
    dataIntArray(ia, "ia");
    dataStringArray(sa, "sa");
    dataStringDictionary(sd, "sd");
    dataIntDictionary(id, "id");
    dataDateTime(d, "d");
    // The last argument takes this key out of the change comparison: it is written and read like
    // the others but never raises the mark.
    dataBool(device, "device", false);
  }
};

// The text must parse as a JSON object, because the result is dereferenced without a check.
game::DataNode node(std::string_view json) { return std::make_shared<Json>(*game::save_text::parseObject(json)); }

// Saves into a new, empty object and returns its text. The save also compares the record with its
// base, so calling this may raise the change mark.
std::string saved(BaseData& p) {
  auto n = std::make_shared<Json>(Json::object());
  p.save(n);
  return game::save_text::toJson(*n);
}

class Encoding : public testing_support::WorldFixture {};

struct ReadCase {
  const char* member;  // a JSON member loaded into a fresh probe
  // True when the probe holds the expected value after the load.
  std::function<bool(const Probe&)> check;
};

TEST_F(Encoding, readingEachEncodingFromEveryKindOfMember) {
  using P = const Probe&;
  // Two outcomes recur for unsuitable members. A member of the wrong type mostly reads as the
  // type's empty value (0, false, no text), while a number out of range or a text that does not
  // parse keeps the old value. 4294967297 is 2^32 + 1, so its low 32 bits give 1; a text beyond 64
  // bits is refused as a whole.
  const ReadCase cases[] = {
      {R"("i":"12")", [](P p) { return p.i == 12; }},
      {R"("i":12)", [](P p) { return p.i == 12; }},
      {R"("i":12.9)", [](P p) { return p.i == 12; }},
      {R"("i":-3.7)", [](P p) { return p.i == -3; }},
      {R"("i":"4294967297")", [](P p) { return p.i == 1; }},  // the low 32 bits of a 64-bit text
      {R"("i":"-1")", [](P p) { return p.i == -1; }},
      {R"("i":"12x")", [](P p) { return p.i == 7; }},
      {R"("i":"99999999999999999999")", [](P p) { return p.i == 7; }},
      {R"("i":1e300)", [](P p) { return p.i == 7; }},  // out of range: no undefined conversion, value kept
      {R"("i":true)", [](P p) { return p.i == 0; }},
      {R"("i":null)", [](P p) { return p.i == 0; }},
      {R"("l":"9223372036854775807")", [](P p) { return p.l == INT64_MAX; }},
      {R"("l":"9223372036854775808")", [](P p) { return p.l == 7; }},
      {R"("l":"-5")", [](P p) { return p.l == -5; }},
      {R"("b":false)", [](P p) { return !p.b; }},
      {R"("b":"true")", [](P p) { return !p.b; }},  // not a boolean: false
      {R"("b":1)", [](P p) { return !p.b; }},
      {R"("f":1.5)", [](P p) { return p.f == 1.5f; }},
      {R"("f":3)", [](P p) { return p.f == 3.0f; }},
      {R"("f":"1.5")", [](P p) { return p.f == 0.0f; }},  // not a number: 0
      {R"("f":1e300)", [](P p) { return p.f == 7.0f; }},  // beyond a float: kept
      {R"("s":"text")", [](P p) { return p.s == "text"; }},
      {R"("s":5)", [](P p) { return p.s.empty(); }},  // not a string: no text
      {R"("fa":[1,"x",2.5])",
       [](P p) {
         // An element that is not a number becomes 0 in its place, so the length and the positions
         // of the others stay.
         return p.fa == std::vector<float>{1, 0, 2.5f};
       }},
      {R"("fa":{})", [](P p) { return p.fa == std::vector<float>{7}; }},
      {R"("ia":[1.9,"3",-2.2])",
       [](P p) {
         // Elements follow the rules of single ints: fractions are cut toward zero and number
         // texts are parsed. One element out of range, as in the next row, leaves the whole array
         // unread.
         return p.ia == std::vector<int>{1, 3, -2};
       }},
      {R"("ia":[1,1e20])", [](P p) { return p.ia == std::vector<int>{7}; }},
      {R"("ia":[])", [](P p) { return p.ia.empty(); }},
      {R"("sa":["a",1])",
       [](P p) {
         return p.sa == std::vector<std::string>{"a", ""};
       }},
      {R"("sd":{"b":"1","a":"2"})",
       [](P p) {
         // Compares the entries in the order they were read, b before a, not sorted.
         return p.sd == game::StringDictionary{{"b", "1"}, {"a", "2"}};
       }},                                                                                           // order kept
      {R"("sd":{"a":"1","a":"2"})", [](P p) { return p.sd.contains("keep") && p.sd.size() == 1; }},  // repeated
      {R"("sd":[])", [](P p) { return p.sd.contains("keep"); }},
      {R"("id":{"x":2.7,"y":"4"})",
       [](P p) {
         return p.id == game::IntDictionary{{"x", 2}, {"y", 4}};
       }},
      {R"("d":"2024-05-01 10:20:30Z")",
       [](P p) {
         // The trailing Z is part of the format only: the clock time is taken as it stands and
         // marked as local, with no shift between zones. With a T between date and time the text
         // does not match and the old date stays.
         return p.d == engine::DateTime::make(2024, 5, 1, 10, 20, 30) && p.d.kind == engine::DateKind::Local;
       }},
      {R"("d":"2024-05-01T10:20:30Z")", [](P p) { return p.d == engine::DateTime::make(2000, 1, 1); }},
      {R"("d":"0001-01-01 00:00:00Z")", [](P p) { return p.d == engine::DateTime::minValue(); }},
      {R"("other":1)", [](P p) { return p.i == 7 && p.s == "keep" && p.b; }},  // missing keys keep their values
  };
  for (auto& c : cases) {
    // A new probe for each row, so that a kept value is a default and not left over from the row
    // before.
    Probe p;
    p.load(node("{" + std::string(c.member) + "}"));
    EXPECT_TRUE(c.check(p)) << c.member;
  }
}

TEST_F(Encoding, writingGivesStringIntsPlainNumbersAndUTextDates) {
  Probe p;
  p.s = "a\"b\\c\n\x01";
  p.i = -42;
  p.l = INT64_MIN;
  p.f = 0.1f;
  // Floats are written with seven significant digits. 1234567 just fits and stays plain, 1e7 has
  // eight digits and switches to exponent form, and 3.0 loses its fraction.
  p.fa = {1234567.0f, 1e7f, 2.5e-6f, 3.0f};
  p.ia = {1, -2};
  p.sd = {{"z", "1"}, {"a", "2"}};
  p.id = {{"z", 1}, {"a", -2}};
  // The 999 milliseconds are dropped, not rounded up: the text ends in 30 seconds.
  p.d = engine::DateTime::make(2024, 5, 1, 10, 20, 30, 999, engine::DateKind::Local);
  // Single ints and longs are written as texts, but the ints inside arrays and maps as plain
  // numbers. Both maps keep z before a, the order of insertion.
  EXPECT_EQ(saved(p), R"({"s":"a\"b\\c\n\u0001","b":true,"i":"-42","l":"-9223372036854775808","f":0.1,)"
                      R"("fa":[1234567,1e+07,2.5e-06,3],"ia":[1,-2],"sa":["keep"],"sd":{"z":"1","a":"2"},)"
                      R"("id":{"z":1,"a":-2},"d":"2024-05-01 10:20:30Z","device":false})");
}

TEST_F(Encoding, textIsRepairedToValidUtf8AndReadsBack) {
  Probe p;
  // C3 A9 is a valid two-byte character and must survive, while FF can never occur in UTF-8 and is
  // replaced by U+FFFD, the bytes EF BF BD expected below.
  p.s = std::string("caf\xC3\xA9 \xFF!");
  std::string text = saved(p);
  Probe back;
  back.load(node(text));
  EXPECT_EQ(back.s, "caf\xC3\xA9 \xEF\xBF\xBD!");
}

TEST_F(Encoding, numbersIgnoreTheProcessLocale) {
  // A locale with a decimal comma and dots between groups of three digits. Formatting that
  // followed it would give 1.234,5 and 1.234.567, which is no valid JSON number and no text the
  // reader could parse.
  struct Comma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
  };
  // The locale object takes ownership of the facet, so it is not deleted here.
  std::locale previous = std::locale::global(std::locale(std::locale::classic(), new Comma));
  Probe p;
  p.f = 1234.5f;
  p.i = 1234567;
  std::string text = saved(p);
  // Put back before the checks, so that their messages and the tests after this one run under the
  // former locale.
  std::locale::global(previous);
  EXPECT_NE(text.find(R"("f":1234.5)"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("i":"1234567")"), std::string::npos) << text;
}

// Saving against a comparison base: which values raise the change mark.
TEST_F(Encoding, changeMarkComparesAsALoadReads) {
  // The probe is made on the heap because saved takes a non-const reference, which a plain
  // temporary cannot bind to; it lives until the end of the statement.
  const std::string all = saved(*std::make_unique<Probe>());
  auto with = [&](const char* member) {  // `all` with one member replaced
    Json j = *game::save_text::parseObject(all);
    Json m = *game::save_text::parseObject("{" + std::string(member) + "}");
    // Assigning by key replaces the member instead of adding a second one with the same name.
    for (auto& [k, v] : m.items()) j[k] = v;
    return game::save_text::toJson(j);
  };
  struct Case {
    // The text that is loaded and so becomes the comparison base.
    std::string base;
    std::function<void(Probe&)> change;
    bool marks;
    const char* what;
  };
  // The base is read by the loading rules before it is compared, so "5" and 5 are the same int and
  // "yes" is the bool false. An unparseable int text differs from any int, even 0. Dates compare
  // at the precision of the text, so one tick more is no change. A scalar key that the base lacks
  // raises the mark, but a missing array or map does not.
  const Case cases[] = {
      {all, [](Probe&) {}, false, "nothing changed"},
      {with(R"("i":"5")"), [](Probe& p) { p.i = 5; }, false, "5 against the text 5"},
      {with(R"("i":5)"), [](Probe& p) { p.i = 5; }, false, "5 against the number 5"},
      {with(R"("i":"5")"), [](Probe& p) { p.i = 0; }, true, "0 against the text 5"},
      {with(R"("i":"x")"), [](Probe& p) { p.i = 0; }, true, "an old text that does not parse"},
      {with(R"("f":0.1)"), [](Probe&) {}, false, "a float read from seven digits, unchanged"},
      {with(R"("f":0.1)"), [](Probe& p) { p.f = 0.2f; }, true, "a float changed"},
      {with(R"("b":"yes")"), [](Probe& p) { p.b = false; }, false, "false against a non-boolean"},
      {with(R"("d":"2000-01-01 00:00:00Z")"), [](Probe& p) { p.d = p.d.addTicks(1); }, false,
       "a date change below the second"},
      {with(R"("d":"2000-01-01 00:00:00Z")"), [](Probe& p) { p.d = p.d.addSeconds(1); }, true, "a date change"},
      {R"({"b":true,"fa":[7],"sd":{"keep":"keep"}})", [](Probe& p) { p.b = true; }, true, "a new scalar key"},
      {R"({"s":"keep","b":true,"i":"7","l":"7","f":7,"d":"2000-01-01 00:00:00Z","device":false})",
       [](Probe& p) {
         // Neither change marks, since the base has no "fa" and no "sd" to compare with.
         p.fa = {1};
         p.sd["new"] = "x";
       },
       false, "arrays and maps missing from the base"},
      {all,
       [](Probe& p) {
         p.fa = {7, 7};
       },
       true, "an array grew"},
      {all, [](Probe& p) { p.ia = {8}; }, true, "an int array element"},
      {all, [](Probe& p) { p.sd["keep"] = "other"; }, true, "a map value"},
      {with(R"("sd":{"b":"2","keep":"keep"})"),
       [](Probe& p) {
         // Maps compare by key and value here, although the order of entries does reach the
         // written text.
         p.sd = {{"keep", "keep"}, {"b", "2"}};
       },
       false, "the same map in another order"},
      {all,
       [](Probe& p) {
         // Same size and same value, so only the key can reveal the change.
         p.id = {{"other", 7}};
       },
       true, "a map key"},
      {all, [](Probe& p) { p.device = true; }, false, "a key that never marks"},
  };
  for (auto& c : cases) {
    Probe p;
    // The load sets both values and base, the change alters the values, and the mark appears only
    // in the save that follows.
    p.load(node(c.base));
    c.change(p);
    saved(p);
    EXPECT_EQ(p.changed(), c.marks) << c.what;
  }
}

TEST_F(Encoding, aTakenMarkMovesTheBaseToTheLastWrite) {
  Probe p;
  p.load(node(saved(*std::make_unique<Probe>())));
  // About 2.84938, with more digits than the text holds. Reading the seven digits back may give a
  // slightly different float, and comparing that with the value in memory would mark every later
  // save.
  p.f = 2.8f + 0.4f * 0.123456789f;  // needs more than seven digits
  saved(p);
  // Taking the mark returns it, clears it and makes the last written values the new base, so the
  // identical save below finds no difference.
  EXPECT_TRUE(p.changeSync());
  EXPECT_FALSE(p.changed());
  saved(p);
  EXPECT_FALSE(p.changed()) << "a second save with no change";
  // Without taking the mark, later saves still compare with the older base.
  p.i = 1;
  saved(p);
  p.i = 7;
  p.setChanged(false);
  saved(p);
  EXPECT_FALSE(p.changed());
}

// A save keeps the object the record wrote last while every value is what that object holds. Against
// the same record written into a new object each time: the same text and the same change mark, and an
// object once written is never altered.
TEST_F(Encoding, aKeptObjectIsExactlyWhatANewWriteGives) {
  struct Case {
    const char* what;
    std::function<void(Probe&)> before;  // the values of the first saves
    std::function<void(Probe&)> change;
    // Whether the save after the change must return the very object of the save before it.
    bool kept;
  };
  auto none = [](Probe&) {};
  // Whether an object is kept depends on the exact values, not on the change mark. The float next
  // to 7 prints as 7 but still needs a new object, and so does -0.0 after 0 although the two
  // compare equal. NaN after 0 keeps the object, because a non-finite float is written as 0.
  const Case cases[] = {
      {"nothing changed", none, none, true},
      {"a date below the second", none, [](Probe& p) { p.d = p.d.addTicks(1); }, true},
      {"a text", none, [](Probe& p) { p.s = "other"; }, false},
      {"a bool", none, [](Probe& p) { p.b = false; }, false},
      {"an int", none, [](Probe& p) { p.i = 8; }, false},
      {"a long", none, [](Probe& p) { p.l = -1; }, false},
      {"a float whose text stays", none, [](Probe& p) { p.f = std::nextafter(7.0f, 8.0f); }, false},
      {"zero and negative zero", [](Probe& p) { p.f = 0; }, [](Probe& p) { p.f = -0.0f; }, false},
      {"a float that is not finite", [](Probe& p) { p.f = 0; }, [](Probe& p) { p.f = NAN; }, true},
      {"a float array element", none, [](Probe& p) { p.fa = {7.5f}; }, false},
      {"a float array element that is not finite", [](Probe& p) { p.fa = {0}; }, [](Probe& p) { p.fa = {NAN}; }, true},
      {"an int array that grew", none, [](Probe& p) { p.ia.push_back(7); }, false},
      {"a text array emptied", none, [](Probe& p) { p.sa.clear(); }, false},
      {"map entries reordered", [](Probe& p) { p.sd["a"] = "1"; },
       [](Probe& p) {
         // The entries are equal as a map, which raises no mark, but their order in the text
         // differs, so the old object no longer fits.
         p.sd = {{"a", "1"}, {"keep", "keep"}};
       },
       false},
      {"a map value", none, [](Probe& p) { p.id["keep"] = 8; }, false},
      {"a map key", none,
       [](Probe& p) {
         p.id = {{"other", 7}};
       },
       false},
      {"a value that never marks", none, [](Probe& p) { p.device = true; }, false},
      {"a map changed before the first save", [](Probe& p) { p.id["new"] = 1; }, none, true},
      {"a text changed before the first save", [](Probe& p) { p.s = "new"; }, none, true},
  };
  // Each case runs against both bases: the one moved to the first save by taking the mark, and the
  // one left as loaded. Keeping an object must not depend on which base is in use.
  for (bool taken : {false, true}) {
    for (auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (taken ? ", mark taken" : ", base as loaded"));
      // The first probe saves through saveSection, which may reuse its object; the second is
      // written into a new object each time and gives the expected text and mark.
      Probe kept, plain;
      const std::string loaded = saved(*std::make_unique<Probe>());
      for (Probe* p : {&kept, &plain}) {
        p->load(node(loaded));
        c.before(*p);
      }
      game::DataNode first = kept.saveSection();
      // Compares the pointers, not the contents.
      EXPECT_EQ(kept.saveSection(), first) << "a second save with the same values";
      saved(plain);
      if (taken) {
        EXPECT_EQ(kept.changeSync(), plain.changeSync());
      } else {  // the marks cleared, the base left as loaded
        kept.setChanged(false);
        plain.setChanged(false);
      }
      // The text is taken before the change, so that a write into the shared object would show at
      // the end of the round.
      const std::string firstText = game::save_text::toJson(*first);
      c.change(kept);
      c.change(plain);
      game::DataNode now = kept.saveSection();
      EXPECT_EQ(now == first, c.kept);
      EXPECT_EQ(game::save_text::toJson(*now), saved(plain));
      EXPECT_EQ(kept.changed(), plain.changed());
      EXPECT_EQ(game::save_text::toJson(*first), firstText) << "an object written before was altered";
    }
  }
}

// A record whose stream has another shape from one save to the next: fewer values, more, a name streamed
// twice (the later value replaces the earlier one at the end).
TEST_F(Encoding, aKeptObjectFollowsTheShapeOfTheStream) {
  // Streams whatever names and values the list holds, so its shape can change between two saves.
  struct Shaped : BaseData {
    std::vector<std::pair<std::string, int>> values;
    void dataStream() override {
      for (auto& [name, v] : values) dataInt(v, name);
    }
  };
  using Values = std::vector<std::pair<std::string, int>>;
  // Each shape is saved right after the one before it by the same record, so the order of rows
  // matters. The row with a twice ends as b:2, a:4, and the next row streams just that. The empty
  // shape comes last and must drop all the old members.
  const Values shapes[] = {{{"a", 1}, {"b", 2}},
                           {{"a", 1}, {"b", 2}},
                           {{"a", 1}},
                           {{"a", 1}, {"b", 2}, {"c", 3}},
                           {{"a", 1}, {"b", 2}, {"a", 4}},
                           {{"b", 2}, {"a", 4}},
                           {{"b", 2}, {"a", 4}, {"a", 4}},
                           {}};
  Shaped kept, plain;
  for (auto& shape : shapes) {
    kept.values = plain.values = shape;
    // Null before the first save, hence the checks below.
    game::DataNode before = kept.currentNode();
    std::string was = before ? game::save_text::toJson(*before) : "";
    std::string text = game::save_text::toJson(*kept.saveSection());
    EXPECT_EQ(text, saved(plain)) << testing::PrintToString(shape);
    if (before) {
      EXPECT_EQ(game::save_text::toJson(*before), was);
    }
  }
}

// The reader keeps every member in order, nesting and repeated names included, so that writing what it
// read gives the text back; texts are escaped as JSON writers escape them.
TEST_F(Encoding, readingAndWritingRoundTrip) {
  for (const char* text :
       {R"({})", R"({"a":[{"b":[1,-2,{"c":{}}]},[],"x",[[true,false,null]]],"d":{"e":{"f":[[]]}},"a":1})",
        R"({"m":{"x":"1","x":"2"},"l":[{"k":"v"},{"k":"w"}],"e":""})"})
    EXPECT_EQ(game::save_text::toJson(*game::save_text::parseObject(text)), text);
  // Refused are an array or number at the top level, an unclosed object, text after the end, a
  // member without a value and an empty text.
  for (const char* text : {"[]", "1", "{", "{}x", R"({"a":})", ""})
    EXPECT_FALSE(game::save_text::parseObject(text)) << text;
  std::string ascii;
  // Covers every ASCII character, including NUL, all the other control characters, the quote and
  // the backslash.
  for (int c = 0; c < 0x80; ++c) ascii += static_cast<char>(c);
  // The second text adds characters of two, three and four bytes. The runs of 40 double in length
  // once escaped, and the last text needs no escape at all.
  for (const std::string& s : {ascii, ascii + "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", std::string(40, '\\'),
                               std::string(40, '\n') + "x", std::string("long plain text without escapes")})
    EXPECT_EQ(game::save_text::toJson(Json(s)), Json(s).dump());
}

}  // namespace
}  // namespace statetest
