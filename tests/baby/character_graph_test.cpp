// The animation graph: conditions over the baby's record and the nodes that choose the next clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "baby/animation_boolean.h"
#include "baby/character_complex_animation.h"
#include "baby_fixture.h"
#include "engine/random.h"
#include "engine/registry.h"

namespace babytest {
namespace {
using game::AnimationBoolean;
using game::CharacterBase;
using game::CharacterComplexAnimation;
using game::CharacterComplexAnimationGrowthEvent;
using game::CharacterComplexAnimationList;
using game::CharacterComplexAnimationSelect;
using game::CharacterComplexAnimationSequence;
using V = AnimationBoolean::BooleanValue;
using Names = std::vector<std::string>;

// Hears the graph's end-of-pass announcements.
class PassListener : public engine::Behaviour {
 public:
  using Base = engine::Behaviour;
  static void describe(engine::TypeBuilder<PassListener>& b) {
    // The string is the message name the graph nodes send at the end of a pass; its argument is
    // the node's animationReference.
    b.method("highLevelAnimationEndedUp", &PassListener::ended);
  }
  void ended(std::string reference) { heard.push_back(reference); }
  Names heard;
};

class CharacterGraphTest : public BabyTest {
 protected:
  void registerTestTypes(engine::Registry& r) override { r.add<PassListener>("PassListener"); }
  void SetUp() override {
    loadRoom("", false, R"(, {"type": "PassListener"})");
    initialize();
    // While firstAnimation is set, transitions are held back and conditions on hasOldState see no
    // earlier state. The tests start past that and set the flag again where they need it.
    write([](CharacterBase::State& s) { s.firstAnimation = false; });  // past the first clip choice
    listener = baby->object().getComponent<PassListener>();
  }
  // Each write also turns the record it replaces into the old one, which conditions with
  // checkOldState read. A test that needs a certain old record therefore writes twice: first the
  // old values, then the current ones.
  void write(const std::function<void(CharacterBase::State&)>& change) {
    CharacterBase::State s = baby->state();
    change(s);
    baby->setBaseState(s);
  }
  // Puts the condition on an object of its own below the baby. The settings are applied after the
  // component exists and before anything evaluates it; tests may still change them later through
  // the returned pointer.
  AnimationBoolean* cond(const std::function<void(AnimationBoolean&)>& set = {}) {
    auto* c = world().addComponent<AnimationBoolean>(*world().createObject("Condition", &baby->object()));
    if (set) set(*c);
    return c;
  }
  template <class T>
  T* node(const std::function<void(T&)>& set = {}) {
    // The node is not set up here. A test that wants the set-up way of walking calls setup itself,
    // so the same builder serves both kinds.
    T* n = world().addComponent<T>(*world().createObject("Node", &baby->object()));
    if (set) set(*n);
    return n;
  }
  CharacterComplexAnimationSequence* strings(Names names, bool loop = false) {
    return node<CharacterComplexAnimationSequence>([&](auto& n) {
      n.animationStrings = names;
      n.loop = loop;
    });
  }
  // The next `count` names ("-" for none).
  static Names take(CharacterComplexAnimation* n, int count) {
    // Requests use the node up: a second take continues where the first one stopped. An ended node
    // gives null, written as "-", so that names and missing names can be compared in one list.
    Names out;
    for (int i = 0; i < count; ++i) {
      const std::string* name = n->getAnimation();
      out.push_back(name ? *name : "-");
    }
    return out;
  }
  // The count runs over the whole test, so a check on a single step has to compare it with the
  // count taken before that step.
  int errors() const { return log.count(engine::LogLevel::Error); }

  // A node of a random graph: its kind and settings, with links and conditions as indices (-1: none).
  struct GraphNode {
    enum class Kind { Base, List, Select, Sequence } kind = Kind::Select;
    bool loop = false, invertDoTransition = false;
    int transition = -1, doTransition = -1, doReset = -1, doResetTransition = -1, propagateReset = -1;
    // The seed belongs to the shape, so that two graphs built from one shape draw the same random
    // choices in their lists.
    int playFirst = -1, skipList = -1, seed = 0;
    // A selection has exactly two entries, either of which may be empty. The other kinds have up
    // to two names and no empty ones.
    Names strings;
    std::vector<int> nodes;  // the selection's two branches, the list's and the sequence's nodes
  };
  // `rare` scales the chance of reset conditions and links back up: a graph with few of them has long
  // stretches of selections that a reset reaches lazily.
  static std::vector<GraphNode> randomGraph(engine::Random& r, int count, int conditions, double rare) {
    // Gives an index from 0 to n - 1 with the given chance and otherwise -1, which build turns
    // into a null reference.
    auto some = [&](double chance, int n) { return r.nextDouble() < chance ? r.next(n) : -1; };
    std::vector<GraphNode> out(count);
    for (int i = 0; i < count; ++i) {
      GraphNode& n = out[i];
      // Of the ten values, 0 to 5 give a selection, 6 and 7 a sequence, 8 a list and 9 the plain
      // base node. Selections are favoured because chains of them have a walking path of their
      // own.
      const int k = r.next(10);
      n.kind = k < 6   ? GraphNode::Kind::Select
               : k < 8 ? GraphNode::Kind::Sequence
               : k < 9 ? GraphNode::Kind::List
                       : GraphNode::Kind::Base;
      n.loop = r.nextDouble() < 0.3;
      // Links mostly lead further down, now and then anywhere (back up to a node being walked).
      auto link = [&] {
        // With rare at 0 the first draw cannot succeed, so links lead only to higher indices and
        // the graph has no cycles. With rare at 1 about one link in ten may lead to any node,
        // itself included. The last node has nothing after it and gets -1 unless that draw
        // succeeds.
        return r.nextDouble() < 0.1 * rare ? r.next(count) : i + 1 < count ? r.next(i + 1, count) : -1;
      };
      n.transition = r.nextDouble() < 0.1 ? link() : -1;
      // Drawn independently of the transition node, so a condition without a node and a node
      // without a condition both come up.
      n.doTransition = some(rare > 0 ? 0.3 : 0.05, conditions);
      n.invertDoTransition = r.nextDouble() < 0.2;
      // This setting and the two after it stay -1 when rare is 0. No node then has a reset
      // condition, and resets can wait for a node's next use throughout the graph.
      n.doReset = some(0.1 * rare, conditions);
      n.doResetTransition = some(0.1 * rare, conditions);
      n.propagateReset = some(0.1 * rare, conditions);
      n.playFirst = some(0.9, conditions);
      n.skipList = some(0.2, conditions);
      n.seed = r.next(1000);
      const int names = n.kind == GraphNode::Kind::Select ? 2 : r.next(3);
      // One entry in four gets a name, made from the node's index and the position: node 7 gives
      // "clip7a" and "clip7b". A name in the output therefore tells which node and which entry it
      // came from.
      for (int s = 0; s < names; ++s) n.strings.push_back(r.next(4) ? "" : "clip" + std::to_string(i) + char('a' + s));
      // Selections keep their empty entries, because build reads both positions by index. In the
      // other kinds an empty name is removed rather than played.
      if (n.kind != GraphNode::Kind::Select) std::erase(n.strings, "");
      const int links = n.kind == GraphNode::Kind::Select ? 2 : r.next(3);
      // About one link in six is left missing on purpose. The -1 stays in the list and becomes a
      // null element, so nodes have to cope with gaps.
      for (int l = 0; l < links; ++l) n.nodes.push_back(r.next(6) ? link() : -1);
    }
    return out;
  }
  std::vector<CharacterComplexAnimation*> build(const std::vector<GraphNode>& shape,
                                                const std::vector<AnimationBoolean*>& conds) {
    // All nodes are created before any is linked, because a link may lead to a higher index or
    // back to the node itself. The position in this vector is the index the shape's links use.
    std::vector<CharacterComplexAnimation*> nodes;
    for (const GraphNode& n : shape) {
      switch (n.kind) {
        case GraphNode::Kind::Base: nodes.push_back(node<CharacterComplexAnimation>()); break;
        case GraphNode::Kind::List: nodes.push_back(node<CharacterComplexAnimationList>()); break;
        case GraphNode::Kind::Select: nodes.push_back(node<CharacterComplexAnimationSelect>()); break;
        case GraphNode::Kind::Sequence: nodes.push_back(node<CharacterComplexAnimationSequence>()); break;
      }
    }
    // Turns an index into a pointer, with -1 as null. The conditions are passed in and shared by
    // all graphs built from them, while each call makes nodes of its own.
    auto condition = [&](int i) { return i < 0 ? nullptr : conds[i]; };
    auto link = [&](int i) { return i < 0 ? nullptr : nodes[i]; };
    for (size_t i = 0; i < shape.size(); ++i) {
      const GraphNode& n = shape[i];
      CharacterComplexAnimation* a = nodes[i];
      a->loop = n.loop;
      a->transition = link(n.transition);
      a->doTransition = condition(n.doTransition);
      a->invertDoTransition = n.invertDoTransition;
      a->doReset = condition(n.doReset);
      a->doResetTransition = condition(n.doResetTransition);
      a->propagateReset = condition(n.propagateReset);
      // The reference depends only on the index, so two graphs built from one shape announce their
      // passes under the same names and can be compared.
      a->animationReference = "pass" + std::to_string(i);
      std::vector<engine::Ref<CharacterComplexAnimation>> list;
      for (int l : n.nodes) list.emplace_back(link(l));
      // Only the fields that belong to a kind are set here. A plain base node matches none of the
      // casts and keeps just the common settings above.
      if (auto* s = dynamic_cast<CharacterComplexAnimationSelect*>(a)) {
        s->playFirst = condition(n.playFirst);
        s->firstAnimationString = n.strings[0];
        s->secondAnimationString = n.strings[1];
        s->firstAnimation = list[0];
        s->secondAnimation = list[1];
      } else if (auto* q = dynamic_cast<CharacterComplexAnimationSequence*>(a)) {
        q->animationStrings = n.strings;
        q->animationList = list;
      } else if (auto* l = dynamic_cast<CharacterComplexAnimationList*>(a)) {
        l->animationStrings = n.strings;
        l->animationList = list;
        l->skipList = condition(n.skipList);
        // Each list gets its own generator, started from the shape's seed. With a shared one, the
        // choices would depend on the order in which the two graphs are asked.
        l->r = engine::Random(n.seed);
      }
    }
    return nodes;
  }
  PassListener* listener = nullptr;
};

TEST_F(CharacterGraphTest, conditionsCombineTheirOwnTestsWithTheChain) {
  // With no chain behind it, defaulting alone fixes the result, so these two serve as constants in
  // the chains below.
  AnimationBoolean* yes = cond([](auto& c) { c.defaulting = V::True; });
  AnimationBoolean* no = cond([](auto& c) { c.defaulting = V::False; });
  using Set = std::function<void(AnimationBoolean&)>;
  using Rec = std::function<void(CharacterBase::State&)>;
  auto chain = [](V defaulting, AnimationBoolean::BooleanType type, std::vector<AnimationBoolean*> next) -> Set {
    // Captures by value, because the returned function runs later in the case loop, when the
    // arguments of chain no longer exist.
    return [=](AnimationBoolean& c) {
      c.defaulting = defaulting;
      c.booleanType = type;
      for (AnimationBoolean* n : next) c.nextElements.emplace_back(n);
    };
  };
  const auto And = AnimationBoolean::BooleanType::And, Or = AnimationBoolean::BooleanType::Or;
  struct Case {
    const char* name;
    Set set;
    Rec record;
    bool expected;
  };
  // Without a chain, defaulting simply replaces the result of the own tests. With one, True gives
  // the opposite of the chain and False the chain itself: an Or over {no, yes} is true, so
  // defaulting True makes it false. Only with defaulting ignored are the own tests joined to the
  // chain by And or Or.
  const Case cases[] = {
      {"no tests", [](auto&) {}, [](auto&) {}, true},
      {"flag True holds", [](auto& c) { c.sleeping = V::True; }, [](auto& s) { s.sleeping = true; }, true},
      {"flag True fails", [](auto& c) { c.sleeping = V::True; }, [](auto&) {}, false},
      {"flag False", [](auto& c) { c.crying = V::False; }, [](auto& s) { s.crying = true; }, false},
      {"all own tests",
       [](auto& c) {
         c.sleeping = V::True;
         c.crying = V::False;
         c.walkerForward = V::True;
       },
       [](auto& s) { s.sleeping = true; }, true},
      {"awake through the tests", [](auto& c) { c.tests().awake = V::False; }, [](auto& s) { s.awake = false; }, true},
      {"defaulting True skips the own tests",
       [](auto& c) {
         c.defaulting = V::True;
         c.sleeping = V::True;
       },
       [](auto&) {}, true},
      {"defaulting False", [](auto& c) { c.defaulting = V::False; }, [](auto&) {}, false},
      {"Or, defaulting True: none holds", chain(V::True, Or, {no, no}), [](auto&) {}, true},
      {"Or, defaulting True: one holds", chain(V::True, Or, {no, yes}), [](auto&) {}, false},
      {"And, defaulting True: all hold", chain(V::True, And, {yes, yes}), [](auto&) {}, false},
      {"And, defaulting False: all hold", chain(V::False, And, {yes, yes}), [](auto&) {}, true},
      {"And, own true, chain fails", chain(V::Ignored, And, {yes, no}), [](auto&) {}, false},
      {"And, own false decides",
       [&](auto& c) {
         // Fills in the chain first and then adds an own test. The record has talk false, so the
         // own side fails, and And gives false although the chain holds.
         chain(V::Ignored, And, {yes})(c);
         c.talk = V::True;
       },
       [](auto&) {}, false},
      {"Or, own true decides",
       [&](auto& c) {
         chain(V::Ignored, Or, {no})(c);
         c.talk = V::True;
       },
       [](auto& s) { s.talk = true; }, true},
      {"Or, own false, chain holds",
       [&](auto& c) {
         chain(V::Ignored, Or, {no, yes})(c);
         c.talk = V::True;
       },
       [](auto&) {}, true},
      {"a missing chained condition counts false", chain(V::False, Or, {nullptr}), [](auto&) {}, false},
      {"touched True above 0", [](auto& c) { c.touched = V::True; }, [](auto& s) { s.touched = 1; }, true},
      {"touched True at 0", [](auto& c) { c.touched = V::True; }, [](auto&) {}, false},
      {"touched False at 0", [](auto& c) { c.touched = V::False; }, [](auto&) {}, true},
      {"rocker below the range",
       [](auto& c) {
         // Both bounds belong to the range: with 2 and 3, the values 1 and 4 fail while 2 and 3
         // pass. A bound left unset does not limit, so a rocker of -5 passes when only the maximum
         // is given.
         c.rockerMin = 2;
         c.rockerMax = 3;
       },
       [](auto& s) { s.rocker = 1; }, false},
      {"rocker at its minimum",
       [](auto& c) {
         c.rockerMin = 2;
         c.rockerMax = 3;
       },
       [](auto& s) { s.rocker = 2; }, true},
      {"rocker at its maximum",
       [](auto& c) {
         c.rockerMin = 2;
         c.rockerMax = 3;
       },
       [](auto& s) { s.rocker = 3; }, true},
      {"rocker above the range",
       [](auto& c) {
         c.rockerMin = 2;
         c.rockerMax = 3;
       },
       [](auto& s) { s.rocker = 4; }, false},
      {"rocker without minimum", [](auto& c) { c.rockerMax = 3; }, [](auto& s) { s.rocker = -5; }, true},
      {"no current game", [](auto& c) { c.currentGameMin = 0; }, [](auto& s) { s.currentGame = -1; }, false},
      {"current game in range",
       [](auto& c) {
         // A currentGame of -1 falls below a minimum of 0, so a condition with that minimum also
         // requires that some game is set.
         c.currentGameMin = 0;
         c.currentGameMax = 1;
       },
       [](auto& s) { s.currentGame = 1; }, true},
      {"hasOldState True on the first clip", [](auto& c) { c.hasOldState = V::True; },
       [](auto& s) { s.firstAnimation = true; }, false},
      {"hasOldState True later", [](auto& c) { c.hasOldState = V::True; }, [](auto&) {}, true},
      {"hasOldState False on the first clip", [](auto& c) { c.hasOldState = V::False; },
       [](auto& s) { s.firstAnimation = true; }, true},
  };
  for (const Case& c : cases) {
    // Each case starts from a default record; otherwise a flag set by one case would still be
    // there in the next.
    write([](auto& s) { s = CharacterBase::State{}; });
    write(c.record);
    AnimationBoolean* tested = cond(c.set);
    EXPECT_EQ(tested->evaluate(*baby), c.expected) << c.name;
  }
  // The previous record, and tests changed after a first evaluation.
  AnimationBoolean* before = cond([](auto& c) {
    // The two writes below leave feeding true in the old record and false in the current one, so
    // the result shows which of them was read.
    c.checkOldState = true;
    c.feeding = V::True;
  });
  write([](auto& s) { s.feeding = true; });
  write([](auto& s) { s.feeding = false; });
  EXPECT_TRUE(before->evaluate(*baby));
  // Changed after the condition has already been evaluated once: whatever an evaluation keeps for
  // later must not hide a new setting.
  before->checkOldState = false;
  EXPECT_FALSE(before->evaluate(*baby));
  // Without a condition the given default comes back. The second call has a condition but no baby
  // to judge it by, and gives false.
  EXPECT_TRUE(AnimationBoolean::staticEvaluation(true, nullptr, baby));
  EXPECT_FALSE(AnimationBoolean::staticEvaluation(false, before, nullptr));
  EXPECT_EQ(errors(), 0);
}

TEST_F(CharacterGraphTest, aChainLeadingBackToItselfCountsFalseAndIsReported) {
  AnimationBoolean* a = cond([](auto& c) { c.defaulting = V::False; });
  AnimationBoolean* b = cond([](auto& c) { c.defaulting = V::False; });
  // With defaulting False each condition returns the value of its chain, so a asks b and b asks a.
  // The inner request for a counts as false, and that value passes back out through both.
  a->nextElements.emplace_back(b);
  b->nextElements.emplace_back(a);
  EXPECT_FALSE(a->evaluate(*baby));
  EXPECT_FALSE(a->evaluate(*baby));
  // Two evaluations, one message: the loop is reported the first time and not on each later
  // evaluation.
  EXPECT_EQ(errors(), 1);
}

TEST_F(CharacterGraphTest, listsChooseAtRandomPerPass) {
  auto list = [&](Names names, float changeFactor) {
    return node<CharacterComplexAnimationList>([&](auto& n) {
      n.animationStrings = names;
      n.changeFactor = changeFactor;
      n.loop = true;
    });
  };
  // With a single element there is nothing to change to, so even a changeFactor of 1 has to repeat
  // it.
  EXPECT_EQ(take(list({"a"}, 1), 4), (Names{"a", "a", "a", "a"}));
  // With two elements and a changeFactor of 1 each pass has to leave the current element, so the
  // names alternate whichever comes first.
  Names alternating = take(list({"a", "b"}, 1), 6);
  for (size_t i = 1; i < alternating.size(); ++i) EXPECT_NE(alternating[i], alternating[i - 1]);
  Names steady = take(list({"a", "b", "c"}, 0), 6);
  EXPECT_EQ(steady, Names(6, steady[0])) << "changeFactor 0 keeps the first choice";
  // With the default changeFactor most passes repeat the element, and every element comes up.
  CharacterComplexAnimationList* mixed = list({"a", "b", "c"}, 0.2f);
  Names many = take(mixed, 2000);
  int repeats = 0;
  for (size_t i = 1; i < many.size(); ++i) repeats += many[i] == many[i - 1];
  // 2000 names make 1999 neighbouring pairs, and a changeFactor of 0.2 leaves 0.8 of them equal. A
  // change has to pick a different element: if it could pick the current one of three again, about
  // 0.87 would be equal, outside the tolerance.
  EXPECT_NEAR(repeats / 1999.0, 0.8, 0.04);
  for (const char* n : {"a", "b", "c"}) EXPECT_NE(std::count(many.begin(), many.end(), n), 0) << n;
  // Without loop: one pass, announced, then nothing until a reset.
  CharacterComplexAnimationList* once = node<CharacterComplexAnimationList>([](auto& n) {
    n.animationList = {};
    n.animationStrings = {"a"};
    n.animationReference = "onePass";
  });
  // The single pass gives one name. The next request finds the pass finished, announces it and
  // ends the node, so the third request announces nothing more.
  EXPECT_EQ(take(once, 3), (Names{"a", "-", "-"}));
  EXPECT_EQ(listener->heard, (Names{"onePass"}));
  once->reset();
  EXPECT_EQ(take(once, 1), (Names{"a"}));
  // Elements that are nodes, and a list that skips.
  CharacterComplexAnimationList* ofNodes = node<CharacterComplexAnimationList>([&](auto& n) {
    n.animationList = {strings({"x", "y"})};
  });
  // One choice of a node lasts until that node has ended, so both of its names belong to the same
  // pass of the list.
  EXPECT_EQ(take(ofNodes, 3), (Names{"x", "y", "-"}));
  AnimationBoolean* always = cond([](auto& c) { c.defaulting = V::True; });
  CharacterComplexAnimationList* skipped = node<CharacterComplexAnimationList>([&](auto& n) {
    n.animationStrings = {"a"};
    n.skipList = always;
  });
  EXPECT_EQ(take(skipped, 1), (Names{"-"}));
  EXPECT_EQ(errors(), 0);
}

TEST_F(CharacterGraphTest, sequencesPlayInOrderAndChildrenKeepTheirPlace) {
  CharacterComplexAnimationSequence* child = strings({"x", "y"});
  CharacterComplexAnimationSequence* seq = node<CharacterComplexAnimationSequence>([&](auto& n) {
    n.animationStrings = {"a", "b"};
    n.animationList = {child, strings({"z"}, true)};
  });
  EXPECT_EQ(take(seq, 6), (Names{"a", "b", "x", "y", "z", "z"})) << "a looping child keeps the sequence there";
  // Reset without propagation: the child continues where it was.
  CharacterComplexAnimationSequence* outer = node<CharacterComplexAnimationSequence>([&](auto& n) {
    n.animationList = {strings({"x", "y"})};
    n.propagateReset = cond([](auto& c) { c.defaulting = V::False; });
  });
  EXPECT_EQ(take(outer, 1), (Names{"x"}));
  // The sequence goes back to its start but the child does not, so the next names are the child's
  // remaining y and then nothing.
  outer->reset();
  EXPECT_EQ(take(outer, 2), (Names{"y", "-"}));
  // This clears the reference to the condition; it does not reset a node. Without a condition a
  // reset is passed on to the children.
  outer->propagateReset.reset();
  outer->reset();
  EXPECT_EQ(take(outer, 2), (Names{"x", "y"})) << "propagated, the child starts again";
  // doReset failing: the node itself continues.
  CharacterComplexAnimationSequence* kept = strings({"p", "q"});
  // Runs before doReset is set, so it is not held back. The reset further down meets the failing
  // condition and leaves the node where it was, after p.
  kept->reset();
  kept->doReset = cond([](auto& c) { c.defaulting = V::False; });
  EXPECT_EQ(take(kept, 1), (Names{"p"}));
  kept->reset();
  EXPECT_EQ(take(kept, 1), (Names{"q"}));
}

TEST_F(CharacterGraphTest, aResetJudgesItsConditionsWithTheRecordOfItsMoment) {
  AnimationBoolean* asleep = cond([](auto& c) { c.sleeping = V::True; });
  CharacterComplexAnimationSequence* child = strings({"x", "y"});
  child->doReset = asleep;
  CharacterComplexAnimationSequence* parent = node<CharacterComplexAnimationSequence>([&](auto& n) {
    // The first entry plays the child to its end, so the second finds it ended and adds nothing.
    // Being reached twice must not make one reset count twice.
    n.animationList = {child, child};  // reached twice by each reset
  });
  EXPECT_EQ(take(parent, 1), (Names{"x"}));
  write([](auto& s) { s.sleeping = true; });
  parent->reset();  // the child starts again...
  write([](auto& s) { s.sleeping = false; });
  parent->reset();  // ...and then keeps its place
  // The first reset restarts the child because the record says asleep; the second finds it awake
  // and leaves it at its start. If the conditions were judged only at the child's next use, with
  // the record awake, the names would begin with y.
  EXPECT_EQ(take(parent, 3), (Names{"x", "y", "-"})) << "restarted once, by the reset made while asleep";
  parent->reset();
  EXPECT_EQ(take(parent, 1), (Names{"-"})) << "awake: the child stays at its end";
  // A reset clears the active state even where doReset fails, and asking an ended node does not
  // make it active again.
  EXPECT_FALSE(child->isActive()) << "though the reset reached it";
}

TEST_F(CharacterGraphTest, aSetUpGraphResetsAsOneThatIsNot) {
  // Resets of a set-up graph without reset conditions wait for each node's next use.
  AnimationBoolean* asleep = cond([](auto& c) { c.sleeping = V::True; });
  AnimationBoolean* always = cond([](auto& c) { c.defaulting = V::True; });
  auto build = [&] {
    // The same node is reached from the sequence directly and through the selection, so a waiting
    // reset has to be applied to it once and not again at the second visit.
    CharacterComplexAnimationSequence* shared = strings({"x", "y"});
    CharacterComplexAnimationSelect* select = node<CharacterComplexAnimationSelect>([&](auto& n) {
      n.playFirst = asleep;
      n.firstAnimation = shared;
      n.secondAnimation = strings({"z"});
    });
    return node<CharacterComplexAnimationSequence>([&](auto& n) {
      n.transition = strings({"hello"});
      n.doTransition = always;
      n.animationList = {shared, select};
    });
  };
  auto run = [&](CharacterComplexAnimationSequence* root) {
    Names seen;
    auto add = [&](int n) {
      for (const std::string& s : take(root, n)) seen.push_back(s);
    };
    // A run ends with sleeping set, so it is put back here; both runs have to begin from the same
    // record.
    write([](auto& s) { s.sleeping = false; });
    root->reset();
    // The five names are the transition's hello, then x and y from the shared node, z from the
    // selection's second branch, and the end.
    add(5);
    root->reset();
    add(2);
    write([](auto& s) { s.sleeping = true; });
    root->reset();
    // Two resets with no request in between have to act as one. The graph was left after x, and
    // the node looked at next must already appear inactive although no name has been asked for
    // since.
    root->reset();
    seen.push_back(root->isActive() ? "active" : "idle");
    add(4);
    seen.push_back(root->transitionPlayed() ? "played" : "not played");
    return seen;
  };
  // Two separate graphs, because a run leaves its nodes played and a second run on them would not
  // start from the same state.
  CharacterComplexAnimationSequence* plain = build();
  CharacterComplexAnimationSequence* setUp = build();
  setUp->setup(baby);
  const Names expected = run(plain);
  EXPECT_EQ(expected, (Names{"hello", "x", "y", "z", "-", "hello", "x", "idle", "hello", "x", "y", "-", "played"}))
      << "the shared node, already played, gives the selection nothing";
  EXPECT_EQ(run(setUp), expected);
}

TEST_F(CharacterGraphTest, selectionsBranchOnceAndKeepTheBranchUntilAReset) {
  AnimationBoolean* asleep = cond([](auto& c) { c.sleeping = V::True; });
  AnimationBoolean* never = cond([](auto& c) { c.defaulting = V::False; });
  CharacterComplexAnimationSelect* select = node<CharacterComplexAnimationSelect>([&](auto& n) {
    n.playFirst = asleep;
    n.firstAnimationString = "sleep";
    // The branch loops and so does not end by itself. The selection stays in it until a reset,
    // whatever the record says meanwhile.
    n.secondAnimation = strings({"idle", "look"}, true);
    n.loop = true;
  });
  EXPECT_EQ(take(select, 3), (Names{"idle", "look", "idle"}));
  write([](auto& s) { s.sleeping = true; });
  EXPECT_EQ(take(select, 1), (Names{"look"})) << "evaluated when reached, not again";
  select->reset();
  EXPECT_EQ(take(select, 2), (Names{"sleep", "sleep"}));
  // The selection last chose sleep. With doReset failing, the next reset leaves it in that branch
  // although sleeping has been cleared.
  select->doReset = never;
  write([](auto& s) { s.sleeping = false; });
  select->reset();
  EXPECT_EQ(take(select, 1), (Names{"sleep"})) << "doReset failing keeps the branch";
  // A missing condition takes the second pair; an empty second pair yields nothing.
  CharacterComplexAnimationSelect* bare =
      node<CharacterComplexAnimationSelect>([](auto& n) { n.firstAnimationString = "first"; });
  // The missing condition counts as false, so the first string is not used; the second side has
  // neither a string nor a node.
  EXPECT_EQ(take(bare, 1), (Names{"-"}));
}

TEST_F(CharacterGraphTest, theTransitionPlaysFirstOnceButNotForTheFirstClip) {
  AnimationBoolean* always = cond([](auto& c) { c.defaulting = V::True; });
  CharacterComplexAnimationSequence* seq = node<CharacterComplexAnimationSequence>([&](auto& n) {
    n.transition = strings({"hello"});
    n.doTransition = always;
    n.animationStrings = {"idle"};
    n.loop = true;
  });
  // The transition node gives its one name before the content. Later passes of the loop start with
  // idle, so hello comes once for each reset and not once for each pass.
  EXPECT_EQ(take(seq, 3), (Names{"hello", "idle", "idle"}));
  EXPECT_TRUE(seq->transitionPlayed());
  EXPECT_TRUE(seq->isActive());
  seq->reset();
  EXPECT_FALSE(seq->isActive());
  EXPECT_EQ(take(seq, 2), (Names{"hello", "idle"})) << "the reset restarted the transition node too";
  // Inverting turns the condition that holds into one that fails, so the reset leads straight to
  // idle.
  seq->invertDoTransition = true;
  seq->reset();
  EXPECT_EQ(take(seq, 1), (Names{"idle"}));
  seq->invertDoTransition = false;
  // The condition for the transition holds again here; only firstAnimation keeps hello from being
  // played.
  write([](auto& s) { s.firstAnimation = true; });
  seq->reset();
  EXPECT_EQ(take(seq, 1), (Names{"idle"})) << "no transition for the very first clip";
  EXPECT_FALSE(seq->transitionPlayed());
}

TEST_F(CharacterGraphTest, growthEventsSwapTheContent) {
  for (bool skipSwapping : {false, true}) {
    CharacterComplexAnimationGrowthEvent* growth = node<CharacterComplexAnimationGrowthEvent>([&](auto& n) {
      n.baseAnimation = strings({"small1", "small2"});
      n.eventList = {"firstTooth", "walks"};
      // The nodes belong to the events by position: walks is the second event, so it brings in the
      // second node, steps.
      n.animationList = {strings({"teeth"}, true), strings({"steps"}, true)};
      n.skipSwapping = skipSwapping;
      n.loop = true;
    });
    growth->setup(baby);
    EXPECT_EQ(take(growth, 1), (Names{"small1"}));
    game::GrowthEventSimple::Event evt;
    evt.name = "walks";
    world().send(&growth->object(), "growthSimpleEvent", evt);
    if (skipSwapping) EXPECT_EQ(take(growth, 2), (Names{"steps", "steps"}));
    else EXPECT_EQ(take(growth, 3), (Names{"small2", "steps", "steps"})) << "after the current node's names";
    growth->reset();
    EXPECT_EQ(take(growth, 1), (Names{"steps"})) << "a reset keeps the swapped node";
  }
  // Unknown events change nothing; a node without content ends at once.
  CharacterComplexAnimationGrowthEvent* empty = node<CharacterComplexAnimationGrowthEvent>();
  // With no base node and no swapped node there is nothing to ask, and as the node does not loop
  // it ends after that one empty pass.
  EXPECT_EQ(take(empty, 1), (Names{"-"}));
}

TEST_F(CharacterGraphTest, nodesThatWouldSpinOrLeadBackToThemselvesEndAndReport) {
  struct Case {
    const char* name;
    std::function<CharacterComplexAnimation*()> make;
    Names expected;
  };
  const Case cases[] = {
      {"looping sequence without names", [&] { return strings({}, true); }, {"-"}},
      {"list without elements",
       [&] { return node<CharacterComplexAnimationList>([](auto& n) { n.loop = true; }); },
       {"-"}},
      {"looping list of an ended child",
       [&] {
         // The child gives x in the first pass. In the second it has already ended, so that pass
         // yields no name; the looping list has to end there instead of choosing the same child
         // forever.
         CharacterComplexAnimationSequence* child = strings({"x"});
         return node<CharacterComplexAnimationList>([&](auto& n) {
           n.animationList = {child};
           n.loop = true;
         });
       },
       {"x", "-", "-"}},
      {"a node inside itself",
       [&] {
         CharacterComplexAnimationSequence* self = strings({"a"}, true);
         // The link is added after creation because the node needs its own pointer. Reached again
         // while it is being walked, it gives nothing and is reported, and the outer walk goes on
         // to its next pass and a again.
         self->animationList = {self};
         return self;
       },
       {"a", "a"}},
  };
  for (const Case& c : cases) {
    int before = errors();
    EXPECT_EQ(take(c.make(), static_cast<int>(c.expected.size())), c.expected) << c.name;
    // Exactly one more message for each case: the list of an ended child is asked again after it
    // has ended and must not report a second time.
    EXPECT_EQ(errors(), before + 1) << c.name;
  }
}

// The conditions as they are defined, judged straight from their settings without compiling anything.
bool referenceEvaluation(const AnimationBoolean* c, const CharacterBase::State& current,
                         const CharacterBase::State& old) {
  // The recursion has no guard against a chain leading back, so it may be used only on chains
  // known to end, as in the random test, where conditions link to earlier ones.
  if (!c) return false;  // a missing chained condition
  using Field = game::CharacterStateField;
  const CharacterBase::State& r = c->checkOldState ? old : current;
  const game::AnimationBooleanTests& t = c->tests();
  // The tested value is derived: an old state exists when firstAnimation is not set. For that
  // reason it is judged here, apart from the loop over the fields.
  bool own = AnimationBoolean::satisfied(t.hasOldState, !r.firstAnimation);
  for (const Field& f : game::kCharacterStateFields) {
    // Each row of the table pairs a setting with the record's value through member pointers. A
    // flag without a setting has a null test and is skipped.
    if (f.kind == Field::Kind::Flag && f.test) own = own && AnimationBoolean::satisfied(t.*f.test, r.*f.flag);
    if (f.kind == Field::Kind::Count) own = own && AnimationBoolean::satisfied(t.*f.test, r.*f.number > 0);
    if (f.kind == Field::Kind::Range) {
      // A negative bound means no limit. With min 2 and max -1, a value of 1 fails and a value of
      // 7 passes.
      const int min = t.*f.min, max = t.*f.max, v = r.*f.number;
      own = own && !(min >= 0 && v < min) && !(max >= 0 && v > max);
    }
  }
  // Replaces whatever the own tests gave. With a chain the replaced value is not used, because the
  // two returns below decide from the chain alone.
  if (c->defaulting != V::Ignored) own = c->defaulting == V::True;
  if (c->nextElements.empty()) return own;
  const bool all = c->booleanType == AnimationBoolean::BooleanType::And;
  // Starts at the value that changes nothing: true for And, false for Or. The first chained
  // condition then decides just as the later ones do.
  bool chain = all;
  for (const auto& next : c->nextElements) {
    const bool v = referenceEvaluation(next.get(), current, old);
    chain = all ? chain && v : chain || v;
  }
  if (c->defaulting == V::True) return !chain;
  if (c->defaulting == V::False) return chain;
  return all ? own && chain : own || chain;
}

// A selection in a chain of selections as it is defined (no transition part): its branch chosen when its
// sequence reaches it, a reset that restarts it when doReset holds and reaches the next selection when
// propagateReset holds, each at most once per reset, with the record of that moment.
struct SelectModel {
  enum class Step { Start, Pass, InNode, EndPass };
  CharacterComplexAnimationSelect* node = nullptr;  // its settings
  SelectModel* child = nullptr;                     // the second branch's node
  // The model keeps the state of the walk itself and reads only settings from the node, so a fault
  // in the node's own state cannot show up on both sides.
  Step step = Step::Start;
  // first holds the branch chosen at Start, and yielded tells whether the current pass has given a
  // name. reported stays set through resets, so a node adds at most one expected error.
  bool ended = false, first = false, yielded = false, active = false, reported = false;
  unsigned long epoch = 0;

  static bool holds(const AnimationBoolean* c, bool missing, const CharacterBase::State& current,
                    const CharacterBase::State& old) {
    // A missing condition needs a different answer by use: true for doReset and propagateReset, so
    // that plain resets go through, and false for playFirst, so that the second branch is taken.
    return c ? referenceEvaluation(c, current, old) : missing;
  }
  void reset(unsigned long e, const CharacterBase::State& current, const CharacterBase::State& old) {
    // Each reset brings a higher number, so a node that has already seen this one ignores it. New
    // models hold 0 and the first reset is numbered 1.
    if (epoch >= e) return;
    epoch = e;
    if (holds(node->doReset.get(), true, current, old)) {
      step = Step::Start;
      ended = false;
    }
    // Independent of doReset: a node that keeps its place still counts as inactive until it starts
    // again, and the reset still goes on to the child if propagateReset allows it.
    active = false;
    if (child && holds(node->propagateReset.get(), true, current, old)) child->reset(e, current, old);
  }
  std::string next(const CharacterBase::State& current, const CharacterBase::State& old) {
    if (ended) return "-";
    for (;;) {
      switch (step) {
        case Step::Start:
          active = true;
          // The only place where playFirst is judged. Later passes of a loop return to Pass and
          // not to Start, so they keep the branch.
          first = holds(node->playFirst.get(), false, current, old);
          step = Step::Pass;
          break;
        case Step::Pass: {
          const std::string& s = first ? node->firstAnimationString : node->secondAnimationString;
          // A string goes before a node: if the branch has one, InNode is skipped and the child is
          // not asked at all in this pass.
          yielded = !s.empty();
          step = yielded ? Step::EndPass : Step::InNode;
          if (yielded) return s;
          break;
        }
        case Step::InNode:
          // Only the second branch has a child in this model. The step stays at InNode while names
          // come, so the next request continues with the same child, and yielded remembers that
          // the pass gave something.
          if (std::string name = child && !first ? child->next(current, old) : "-"; name != "-") {
            yielded = true;
            return name;
          }
          step = Step::EndPass;
          break;
        case Step::EndPass:
          // Without the check on yielded, a looping selection with no string and an ended child
          // would go round here forever.
          if (!node->loop || !yielded) {
            reported = reported || node->loop;  // a looping pass without a name ends the node, once reported
            ended = true;
            return "-";
          }
          step = Step::Pass;
          break;
      }
    }
  }
};

TEST_F(CharacterGraphTest, compiledConditionsChooseAsTheirDefinitionOnRandomGraphsAndRecords) {
  using Field = game::CharacterStateField;
  // A fixed seed repeats the same graphs and records on each run, so the graph and operation
  // numbers in a failure message lead back to the same case.
  engine::Random r(20240501);
  auto pick = [&](double ignored) {
    const double x = r.nextDouble();
    // The part above ignored is split evenly between True and False: with 0.8, draws below 0.8 are
    // ignored, those up to 0.9 give True and the rest False.
    return x < ignored ? V::Ignored : (x < (1 + ignored) / 2 ? V::True : V::False);
  };
  // Own tests of a random density (a few usually, sometimes more than fit the fixed slots), random int
  // bounds, the first-clip test, and the settings that are read as they are.
  auto randomize = [&](AnimationBoolean& c) {
    const double density = r.nextDouble() < 0.2 ? 0.2 : 0.05;
    for (const Field& f : game::kCharacterStateFields) {
      if (f.kind == Field::Kind::Range) {
        // A bound is -1 six times in ten and otherwise 0 to 3. The minimum may exceed the maximum;
        // then no value fits, and both ways of judging have to agree on that too.
        c.tests().*f.min = r.nextDouble() < 0.6 ? -1 : r.next(4);
        c.tests().*f.max = r.nextDouble() < 0.6 ? -1 : r.next(4);
      } else if (f.test) {
        c.tests().*f.test = pick(1 - density);
      }
    }
    c.hasOldState = pick(0.7);
    c.touched = pick(0.7);
    c.checkOldState = r.nextDouble() < 0.3;
    c.defaulting = pick(0.8);
    c.booleanType = r.next(2) ? AnimationBoolean::BooleanType::Or : AnimationBoolean::BooleanType::And;
  };
  auto randomRecord = [&](CharacterBase::State& s) {
    for (const Field& f : game::kCharacterStateFields) {
      if (f.kind == Field::Kind::Flag) s.*f.flag = r.nextDouble() < 0.3;
      else s.*f.number = r.next(-1, 5);
    }
  };
  constexpr int kGraphs = 12, kConditions = 48, kNodes = 24, kRecords = 40, kOperations = 300;
  // Counts on across all graphs, so that each reset has a number higher than any a model has
  // stored.
  unsigned long modelEpoch = 0;
  int expectedErrors = 0;  // looping passes without a name, reported once per node
  int held = 0, firstMatches = 0;
  for (int g = 0; g < kGraphs; ++g) {
    // Conditions chained only to earlier ones (or to a missing one), so that no chain leads back.
    std::vector<AnimationBoolean*> conds;
    for (int i = 0; i < kConditions; ++i) {
      AnimationBoolean* c = cond([&](auto& c) { randomize(c); });
      if (i > 0 && r.nextDouble() < 0.4)
        for (int n = r.next(1, 4); n > 0; --n) c->nextElements.emplace_back(r.next(10) ? conds[r.next(i)] : nullptr);
      conds.push_back(c);
    }
    // A chain of selections, each playing its clip when its condition holds; some have none.
    std::vector<CharacterComplexAnimationSelect*> chain;
    for (int i = 0; i < kNodes; ++i) {
      chain.push_back(node<CharacterComplexAnimationSelect>([&](auto& n) {
        if (r.next(8)) n.playFirst = conds[r.next(kConditions)];
        n.firstAnimationString = "clip" + std::to_string(i);
        // Only the last node has this name to fall back on. It guarantees a result when no
        // condition along the chain holds, so the chain does not give null after a reset.
        if (i == kNodes - 1) n.secondAnimationString = "rest";
      }));
      if (i > 0) chain[i - 1]->secondAnimation = chain[i];
    }
    for (auto* n : chain) n->setup(baby);
    for (int k = 0; k < kRecords; ++k) {
      if (k % 10 == 9) randomize(*conds[r.next(kConditions)]);  // a setting changed after use
      // The second write turns the first record into the old one, so conditions with checkOldState
      // also meet a new random record each time.
      write(randomRecord);
      write(randomRecord);
      const CharacterBase::State& current = baby->record();
      const CharacterBase::State& old = baby->oldRecord();
      for (AnimationBoolean* c : conds) {
        const bool expected = referenceEvaluation(c, current, old);
        held += expected;
        ASSERT_EQ(c->evaluate(*baby), expected) << "graph " << g << ", record " << k;
      }
      // Each selection hands on to the next when its condition fails, so the expected clip is that
      // of the first condition that holds, or rest when none does.
      std::string expected = "rest";
      for (int i = 0; i < kNodes; ++i)
        if (referenceEvaluation(chain[i]->playFirst.get(), current, old)) {
          expected = "clip" + std::to_string(i);
          ++firstMatches;
          break;
        }
      // The selections hold on to the branch of the previous record, so without this reset the new
      // record would not be looked at.
      chain[0]->reset();
      const std::string* chosen = chain[0]->getAnimation();
      ASSERT_NE(chosen, nullptr);
      ASSERT_EQ(*chosen, expected) << "graph " << g << ", record " << k;
    }
    // Random resets, requests and looks at the nodes' state, with records changing in between, on a chain
    // that also has reset conditions here and there (nodes below them reset lazily, nodes above them at
    // once), against the selections as they are defined.
    std::vector<SelectModel> model(kNodes);
    std::vector<CharacterComplexAnimationSelect*> resettable;
    for (int i = 0; i < kNodes; ++i) {
      resettable.push_back(node<CharacterComplexAnimationSelect>([&](auto& n) {
        if (r.next(8)) n.playFirst = conds[r.next(kConditions)];
        if (r.nextDouble() < 0.15) n.doReset = conds[r.next(kConditions)];
        if (r.nextDouble() < 0.1) n.propagateReset = conds[r.next(kConditions)];
        n.loop = r.nextDouble() < 0.2;
        n.firstAnimationString = "clip" + std::to_string(i);
        if (i == kNodes - 1) n.secondAnimationString = "rest";
      }));
      if (i > 0) resettable[i - 1]->secondAnimation = resettable[i];
      model[i].node = resettable[i];
    }
    for (int i = 0; i + 1 < kNodes; ++i) model[i].child = &model[i + 1];
    resettable[0]->setup(baby);
    for (int op = 0; op < kOperations; ++op) {
      if (r.next(2)) write(randomRecord);
      const CharacterBase::State& current = baby->record();
      const CharacterBase::State& old = baby->oldRecord();
      // Two operations in three or more go to the top of the chain. The others start somewhere
      // inside, so parts of the chain are reset or moved on without the nodes above them.
      const int at = r.next(3) ? 0 : r.next(kNodes);
      switch (r.next(4)) {
        case 0:
          resettable[at]->reset();
          // The same operation on both sides, judged with the same two records. The new number
          // marks it as a separate reset even if nothing was asked since the last one.
          model[at].reset(++modelEpoch, current, old);
          break;
        case 1: ASSERT_EQ(resettable[at]->isActive(), model[at].active) << "graph " << g << ", operation " << op; break;
        default: {
          const std::string* chosen = resettable[at]->getAnimation();
          ASSERT_EQ(chosen ? *chosen : "-", model[at].next(current, old)) << "graph " << g << ", operation " << op;
        }
      }
    }
    // Adds 1 for each node whose loop had a pass without a name, the number of messages the nodes
    // themselves should have logged.
    for (const SelectModel& m : model) expectedErrors += m.reported;
    EXPECT_EQ(errors(), expectedErrors) << "graph " << g;
    // Graphs of every kind (links anywhere, so some lead back to a node being walked; loops, transitions,
    // reset conditions, missing nodes and names), built twice: set up, where chains of selections that a
    // reset reached are walked in one loop, and not set up, where every step takes the general way. Both
    // take the same random resets, requests and looks, with records and condition settings changing in
    // between, and give the same names, node states, announcements and reports.
    int before = errors();
    // Odd graphs have reset conditions and links back; even ones have neither, and so get the long
    // stretches where resets wait.
    const std::vector<GraphNode> shape = randomGraph(r, kNodes, kConditions, g % 2 ? 1 : 0);
    // The two graphs share the shape and the conditions but no nodes, so asking one does not move
    // the other.
    std::vector<CharacterComplexAnimation*> setUp = build(shape, conds), plain = build(shape, conds);
    // Every node has had its first reset on both sides.
    for (CharacterComplexAnimation* n : setUp) n->setup(baby);
    for (CharacterComplexAnimation* n : plain) n->reset();
    expectedErrors += errors() - before;
    for (int op = 0; op < kOperations; ++op) {
      if (r.next(2)) write(randomRecord);
      if (r.next(40) == 0) randomize(*conds[r.next(kConditions)]);
      if (r.next(40) == 0) conds[r.next(kConditions)]->defaulting = pick(0.5);
      const int at = r.next(3) ? 0 : r.next(kNodes), looked = r.next(kNodes);
      // One operation in three is a reset; the others ask for one to four names in a row.
      const int requests = r.next(3) ? r.next(1, 5) : 0;  // none: a reset
      const bool lookAll = requests > 0 && r.next(2);
      std::vector<std::string> seen[2];
      int reports[2];
      for (int side = 0; side < 2; ++side) {
        const std::vector<CharacterComplexAnimation*>& nodes = side ? plain : setUp;
        // Both sides announce to the same listener, so only what is heard from this position on
        // belongs to the side being run.
        const size_t heard = listener->heard.size();
        before = errors();
        if (requests == 0) nodes[at]->reset();
        for (const std::string& name : take(nodes[at], requests)) seen[side].push_back(name);
        // A look at one node, or after requests now and then at all of them (which applies every waiting
        // reset, so not always).
        for (int k = lookAll ? 0 : looked; k < (lookAll ? kNodes : looked + 1); ++k) {
          seen[side].push_back(nodes[k]->isActive() ? "active" : "idle");
          seen[side].push_back(nodes[k]->transitionPlayed() ? "played" : "not played");
        }
        // Names, node states and announcements go into one list, so that a single comparison
        // covers them all.
        seen[side].insert(seen[side].end(), listener->heard.begin() + heard, listener->heard.end());
        reports[side] = errors() - before;
        expectedErrors += reports[side];
      }
      // Stops at the first difference. After it the two graphs stand in different places, and
      // further comparisons would only repeat the failure.
      ASSERT_EQ(seen[0], seen[1]) << "graph " << g << ", operation " << op;
      ASSERT_EQ(reports[0], reports[1]) << "graph " << g << ", operation " << op;
    }
  }
  // Both outcomes come up often enough for the comparison to mean something.
  const int evaluations = kGraphs * kRecords * kConditions;
  // There are 12 × 40 × 48 = 23040 evaluations, so between 2304 and 20736 of them have to hold. In
  // the same way, more than 240 of the 480 chains have to stop at a condition instead of falling
  // through to rest.
  EXPECT_GT(held, evaluations / 10);
  EXPECT_LT(held, evaluations * 9 / 10);
  EXPECT_GT(firstMatches, kGraphs * kRecords / 2);
  EXPECT_EQ(errors(), expectedErrors);
}

}  // namespace
}  // namespace babytest
