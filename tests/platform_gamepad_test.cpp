// The pad's reports as presses and releases: buttons one to one, sticks and triggers only once
// pushed well past their rest, and let go only once back near it.
#include <gtest/gtest.h>

#include <vector>

#include "app_fixture.h"
#include "input/input.h"
#include "platform/gamepad.h"

namespace {

using platform::PadControl;
using platform::PadEvent;

// Keeps only each event's control and pressed flag, so a whole sequence of events can be compared
// with one EXPECT_EQ against a list of pairs.
std::vector<std::pair<PadControl, bool>> Pairs(const std::vector<PadEvent>& events) {
  std::vector<std::pair<PadControl, bool>> pairs;
  for (const PadEvent& event : events) pairs.emplace_back(event.control, event.pressed);
  return pairs;
}

// The axis range is about ±32767, so half of it, near 16384, lies between the 12000 that presses
// nothing and the 20000 that presses LeftStickDown. The later 10000 is back under halfway but not
// yet near rest, so Down stays held.
TEST(PadReader, AxesPressPastHalfwayAndReleaseNearRest) {
  platform::PadReader pad;
  const int leftY = platform::PadAxisOfName("lefty");
  const int trigger = platform::PadAxisOfName("righttrigger");
  ASSERT_GE(leftY, 0);
  ASSERT_GE(trigger, 0);
  pad.Axis(leftY, 12000);   // not far enough
  pad.Axis(leftY, 20000);   // down
  pad.Axis(leftY, 10000);   // still held: not back near the rest
  // Crossing from down to up in a single report yields the Up press before the Down release, which
  // is the order the expected list below requires.
  pad.Axis(leftY, -20000);  // straight through to up
  pad.Axis(trigger, 32767);
  pad.Axis(trigger, 0);
  using Event = std::pair<PadControl, bool>;
  EXPECT_EQ(Pairs(pad.TakeEvents()), (std::vector<Event>{{PadControl::LeftStickDown, true},
                                                         {PadControl::LeftStickUp, true},
                                                         {PadControl::LeftStickDown, false},
                                                         {PadControl::RightTrigger, true},
                                                         {PadControl::RightTrigger, false}}));
  pad.Button(platform::PadButtonOfName("a"), true);
  pad.Button(platform::PadButtonOfName("a"), true);  // a repeated report is no new press
  // ReleaseAll releases A and also LeftStickUp, which has been held since before the first
  // TakeEvents. Taking the events empties the queue but keeps the held state.
  pad.ReleaseAll();
  EXPECT_EQ(Pairs(pad.TakeEvents()),
            (std::vector<Event>{{PadControl::A, true}, {PadControl::A, false}, {PadControl::LeftStickUp, false}}));
  EXPECT_EQ(platform::PadButtonOfName("nosuchbutton"), -1);
}

TEST(PadLayout, PlayFollowsTheBoundKeysAndTheMenusTakeArrowsEnterAndEscape) {
  ScopedApplication app;
  InputSystem input{nullptr};
  // The expected play keys are read back through ActionKey instead of being written out, so they
  // hold for whatever the shipped bindings give. Only Start, Back and the menu keys are fixed
  // values.
  input.RestoreShippedBindings();
  EXPECT_EQ(input.KeyOfPadControl(PadControl::RightTrigger, true), input.ActionKey(kActionFirePrimary));
  EXPECT_EQ(input.KeyOfPadControl(PadControl::A, true), input.ActionKey(kActionJump));
  input.BindAction(kActionJump, key::kW);
  EXPECT_EQ(input.KeyOfPadControl(PadControl::A, true), key::kW) << "the pad does not follow a rebinding";
  EXPECT_EQ(input.KeyOfPadControl(PadControl::Start, true), key::kP);
  EXPECT_EQ(input.KeyOfPadControl(PadControl::Back, true), key::kEscape);
  struct Case {
    PadControl control;
    int menuKey;
  };
  for (const Case& c : {Case{PadControl::DPadDown, key::kDownArrow}, Case{PadControl::LeftStickUp, key::kUpArrow},
                        Case{PadControl::A, key::kEnter}, Case{PadControl::B, key::kEscape},
                        Case{PadControl::RightTrigger, key::kNone}})
    EXPECT_EQ(input.KeyOfPadControl(c.control, false), c.menuKey) << static_cast<int>(c.control);
}

}  // namespace
