// SPDX-License-Identifier: GPL-3.0-or-later
// The form layer over the headless backend: timers, modal loops, posted
// messages and the controls' events.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/Application.h"
#include "forms/headless/HeadlessBackend.h"

namespace {

using namespace forms;

// The controls of the test form, found by name through get(). The third column names the parent,
// so "Item" and "Off" belong to "Menu". The timer starts disabled, which lets each test choose the
// moment its 100 ms begin.
constexpr Row kRows[] = {
    {"Tick", Kind::Timer, "", 0, 0, 0, 0, "", {.disabled = true, .interval = 100}},
    {"Box", Kind::CheckBox, "", 0, 0, 50, 17, "Box"},
    {"Ok",
     Kind::BitButton,
     "",
     0,
     20,
     50,
     20,
     "OK",
     {.modalResult = ModalResult::OK, .isDefault = true}},
    {"Spin",
     Kind::SpinEdit,
     "",
     0,
     40,
     40,
     20,
     "",
     {.min = 1, .max = 64, .position = 12}},
    {"Menu", Kind::PopupMenu, ""},
    {"Item", Kind::MenuItem, "Menu", 0, 0, 0, 0, "&Item"},
    {"Off", Kind::MenuItem, "Menu", 0, 0, 0, 0, "Off", {.disabled = true}},
};

// The tests at the end of the file depend on these sizes: `clientHeight` and `top` enter their
// sums directly. `popupMenu` refers to a row by its name.
constexpr FormLayout kLayout{.name = "TestForm",
                             .caption = "Test",
                             .clientWidth = 100,
                             .clientHeight = 80,
                             .left = 10,
                             .top = 20,
                             .popupMenu = "Menu",
                             .rows = kRows};

// One form on a backend of its own, whose clock starts at 1000 and moves only when told to.
// `backend` must be declared before `application`, which is built on it and has to be destroyed
// first.
struct FormWorld {
  headless::HeadlessBackend backend{1000};
  Application application{backend};
  Form* form = nullptr;
  Timer* timer = nullptr;
  // Clock readings, not time since the start: a first tick after 100 ms is 1100.
  std::vector<std::uint32_t> ticks;

  FormWorld() {
    installApplication(&application);
    application.createForm(form, kLayout);
    timer = form->get<Timer>("Tick");
    timer->OnTimer = [this] { ticks.push_back(backend.tickCount()); };
  }
  // The forms go while their application is still installed. Clearing the installed pointer
  // afterwards keeps it from outliving the application it points to.
  ~FormWorld() {
    application.destroyForms();
    installApplication(nullptr);
  }
};

// Test bodies use the members of FormWorld directly. It is a separate struct so that EventFailure
// can also build a new one for each of its cases.
struct Fixture : ::testing::Test, FormWorld {};

TEST_F(Fixture, TimerStartsAFullIntervalAfterItIsTurnedOn) {
  // Turned on at 1030, the timer is first due at 1130. A schedule counted from the form's creation
  // would give 1100 instead.
  backend.advance(30);
  timer->setEnabled(true);
  backend.advance(350);
  EXPECT_EQ(ticks, (std::vector<std::uint32_t>{1130, 1230, 1330}));
}

TEST_F(Fixture, TurningOnARunningTimerOrRepeatingItsIntervalChangesNothing) {
  timer->setEnabled(true);
  backend.advance(60);
  // At 1060 neither call may restart the wait. If one did, the tick would be due at 1160, after
  // the clock stops at 1120, and `ticks` would be empty.
  timer->setEnabled(true);
  timer->setInterval(100);
  backend.advance(60);
  EXPECT_EQ(ticks, (std::vector<std::uint32_t>{1100}));
}

TEST_F(Fixture, NewIntervalOnARunningTimerRestartsTheWait) {
  timer->setEnabled(true);
  backend.advance(60);
  // Set at 1060, so the next tick is due at 1260. The old one, due at 1100, must not come any
  // more.
  timer->setInterval(200);
  backend.advance(250);
  EXPECT_EQ(ticks, (std::vector<std::uint32_t>{1260}));
}

TEST_F(Fixture, IntervalZeroNeverTicksUntilChanged) {
  timer->setEnabled(true);
  timer->setInterval(0);
  backend.advance(1000);
  EXPECT_TRUE(ticks.empty());
  // The clock stands at 2000 by now; the wait counts from this change, not from when the timer was
  // enabled.
  timer->setInterval(100);
  backend.advance(100);
  EXPECT_EQ(ticks, (std::vector<std::uint32_t>{2100}));
}

TEST_F(Fixture, TimerKeepsItsScheduleWhenTheClockWraps) {
  headless::HeadlessBackend late{0xFFFFFF00u};
  // A timer's schedule is relative: crossing 2^32 must not stop or burst it.
  application.destroyForms();
  // The fixture's application makes way for one on the late clock. Its forms are already
  // destroyed, so `form` and `timer` must not be used in the rest of this test.
  installApplication(nullptr);
  Application wrapped{late};
  installApplication(&wrapped);
  Form* f = nullptr;
  wrapped.createForm(f, kLayout);
  std::vector<std::uint32_t> seen;
  auto* t = f->get<Timer>("Tick");
  t->OnTimer = [&] { seen.push_back(late.tickCount()); };
  t->setEnabled(true);
  late.advance(450);
  // The clock starts 256 ms before the wrap. Ticks at 100 and 200 ms come before it, and those at
  // 300 and 400 ms land at 44 (0x2C) and 144 (0x90).
  EXPECT_EQ(seen, (std::vector<std::uint32_t>{0xFFFFFF64u, 0xFFFFFFC8u, 0x2Cu, 0x90u}));
  wrapped.destroyForms();
  // Put back so that the fixture's destructor finds its own application installed.
  installApplication(&application);
}

TEST_F(Fixture, CheckBoxRunsOnClickOnlyWhenItsStateChanges) {
  auto* box = form->get<CheckBox>("Box");
  int clicks = 0;
  box->OnClick = [&] { ++clicks; };
  // The box is already unchecked, so this is no change and runs nothing. The two later steps, one
  // by code and one by the user, each count once.
  box->setChecked(false);
  EXPECT_EQ(clicks, 0);
  box->setChecked(true);
  box->userClick();
  EXPECT_FALSE(box->checked());
  EXPECT_EQ(clicks, 2);
}

TEST_F(Fixture, ModalFormClosesOnlyWhenTheCloseQueryAllows) {
  int queries = 0;
  // Refuses the first request (1 > 1 is false) and allows the second (2 > 1).
  form->OnCloseQuery = [&](bool& canClose) { canClose = ++queries > 1; };
  backend.onModal = [&](Form& shown) {
    shown.get<BitButton>("Ok")->userClick();  // refused
    // Return presses the default button, "Ok", from inside the modal loop. Without this second
    // request the loop would have nothing to end it.
    backend.after(50, [&] { shown.userReturn(); });
  };
  EXPECT_EQ(form->showModal(), ModalResult::OK);
  EXPECT_EQ(queries, 2);
  EXPECT_FALSE(form->visible());
}

TEST_F(Fixture, ModalLoopThatNothingEndsIsReportedNotHung) {
  // No onModal handler is set, the timer is off and no event is scheduled, so nothing could ever
  // close the form. The backend throws Stall instead of waiting.
  EXPECT_THROW(form->showModal(), headless::Stall);
}

// A failure inside an event's handlers is shown and the loop goes on: the
// timer keeps ticking, and a second failure is shown again.
TEST(EventFailure, IsShownAndTheLoopGoesOn) {
  struct Case {
    const char* event;
    std::function<void(FormWorld&)> arm;     // makes the handler throw
    std::function<void(FormWorld&)> happen;  // delivers the event as the platform does
  };
  auto fail = [] { throw std::runtime_error("el gestor ha fallat"); };
  const Case cases[] = {
      {"click", [&](FormWorld& f) { f.form->get<CheckBox>("Box")->OnClick = fail; },
       [](FormWorld& f) { f.form->get<CheckBox>("Box")->userClick(); }},
      {"menu item", [&](FormWorld& f) { f.form->get<MenuItem>("Item")->OnClick = fail; },
       [](FormWorld& f) {
         // Queued before the right click, because the click opens the menu and takes its choice
         // from here.
         f.backend.menuChoices.push_back("Item");
         f.form->userRightClick({5, 5});
       }},
      {"field left", [&](FormWorld& f) { f.form->get<SpinEdit>("Spin")->OnExit = fail; },
       [](FormWorld& f) { f.form->get<SpinEdit>("Spin")->userExit(); }},
      {"posted message",
       [&](FormWorld& f) { f.form->onMessage(0x3C0, [&](const Message&) { fail(); }); },
       [](FormWorld& f) {
         f.application.postMessage(f.form->handle(), Message{0x3C0, 0, 0});
         // Posting alone runs no handler; the failure happens only when the queue is processed.
         f.application.processMessages();
       }},
      {"click on the window itself", [&](FormWorld& f) { f.form->OnClick = fail; },
       [](FormWorld& f) { f.form->userClick(); }},
      {"character typed",
       [&](FormWorld& f) { f.form->OnKeyPress = [&](char&) { fail(); }; },
       [](FormWorld& f) { f.form->userKeyPress('a'); }},
      {"close request",
       [&](FormWorld& f) { f.form->OnCloseQuery = [&](bool&) { fail(); }; },
       [](FormWorld& f) { f.form->userRequestClose(); }},
  };
  for (const Case& c : cases) {
    // A new world for each case, so the message boxes and the clock of one cannot show up in the
    // next.
    FormWorld f;
    f.form->show();
    f.timer->setEnabled(true);
    c.arm(f);
    f.backend.advance(150);
    // Delivered twice, at 1150, between the first and second ticks: the first failure must neither
    // remove the handler nor stop the second from being shown. The clock then runs to 1350, which
    // gives the three ticks expected below.
    c.happen(f);
    c.happen(f);
    f.backend.advance(200);
    // Has to stop the test on failure, as the next lines read the second entry.
    ASSERT_EQ(f.backend.messageBoxes.size(), 2u) << c.event;
    EXPECT_EQ(f.backend.messageBoxes[1].text, "el gestor ha fallat") << c.event;
    EXPECT_EQ(f.backend.messageBoxes[1].caption, "Quirvenc") << c.event;
    // The mask keeps the icon bits and leaves out the button choice in the low four.
    EXPECT_EQ(f.backend.messageBoxes[1].type & 0xF0u, 0x10u) << c.event;  // stop icon
    EXPECT_EQ(f.ticks, (std::vector<std::uint32_t>{1100, 1200, 1300})) << c.event;
  }
}

TEST_F(Fixture, FailingTimerHandlerKeepsItsSchedule) {
  timer->OnTimer = [this] {
    // Recorded before the throw, so a failing tick still counts.
    ticks.push_back(backend.tickCount());
    throw std::runtime_error("tick");
  };
  timer->setEnabled(true);
  backend.advance(350);
  EXPECT_EQ(ticks, (std::vector<std::uint32_t>{1100, 1200, 1300}));
  EXPECT_EQ(backend.messageBoxes.size(), 3u);
}

// The headless stop for a modal form that nothing closes is not an event
// failure: it still reaches the test, also from inside a handler.
TEST_F(Fixture, StallInsideAHandlerStillReachesTheCaller) {
  // The modal loop runs inside a click handler, where other exceptions end up in a message box.
  // Stall has to pass through that handling.
  form->get<CheckBox>("Box")->OnClick = [this] { form->showModal(); };
  form->show();
  EXPECT_THROW(form->get<CheckBox>("Box")->userClick(), headless::Stall);
  EXPECT_TRUE(backend.messageBoxes.empty());
}

TEST_F(Fixture, PostedMessagesArriveInOrderOnTheWindowThread) {
  std::vector<std::intptr_t> got;
  form->onMessage(0x3C0, [&](const Message& m) { got.push_back(m.lParam); });
  application.postMessage(form->handle(), Message{0x3C0, 0, 1});
  application.postMessage(form->handle(), Message{0x3C0, 0, 2});
  // Posting only queues: nothing may arrive before processMessages(). `lParam` numbers the
  // messages to show their order.
  EXPECT_TRUE(got.empty());
  application.processMessages();
  EXPECT_EQ(got, (std::vector<std::intptr_t>{1, 2}));
}

// A second handler for a number must not quietly take the first one's
// messages: it is refused and the first handler keeps them.
TEST_F(Fixture, ASecondHandlerForOneMessageIsRefused) {
  std::vector<std::string> got;
  form->onMessage(0x8051, [&](const Message&) { got.push_back("first"); });
  EXPECT_THROW(form->onMessage(0x8051, [&](const Message&) { got.push_back("second"); }),
               std::logic_error);
  application.postMessage(form->handle(), Message{0x8051, 0, 0});
  application.processMessages();
  EXPECT_EQ(got, std::vector<std::string>{"first"});
}

TEST_F(Fixture, PopupRunsItsOpeningHandlerBeforeTheChoice) {
  std::vector<std::string> order;
  form->popupMenu()->OnPopup = [&] { order.push_back("popup"); };
  form->get<MenuItem>("Item")->OnClick = [&] { order.push_back("item"); };
  form->get<MenuItem>("Off")->OnClick = [&] { order.push_back("disabled item"); };
  // Each right click takes one entry. "Item" adds "popup" and "item"; the disabled "Off" adds only
  // "popup", as does the last entry.
  backend.menuChoices = {"Item", "Off", ""};
  for (int i = 0; i < 3; ++i) form->userRightClick({0, 0});
  EXPECT_EQ(order, (std::vector<std::string>{"popup", "item", "popup", "popup"}));
}

TEST_F(Fixture, SpinEditReadsItsTextAndClampsOnExit) {
  auto* spin = form->get<SpinEdit>("Spin");
  struct Case {
    const char* text;
    int value;
    // While typing, the value is taken from the text even outside 1 to 64; leaving the field
    // brings it into range, so 99 stays 99 until the exit and then becomes 64. Text that is no
    // number counts as the minimum, 1, at once.
    int afterExit;
  } cases[] = {{"12", 12, 12}, {"0", 0, 1}, {"99", 99, 64}, {"abc", 1, 1}, {"", 1, 1}};
  for (const Case& c : cases) {
    spin->userSetText(c.text);
    EXPECT_EQ(spin->value(), c.value) << c.text;
    spin->userExit();
    EXPECT_EQ(spin->value(), c.afterExit) << c.text;
  }
}

TEST_F(Fixture, OuterHeightIncludesTheFrame) {
  EXPECT_EQ(form->height(), 80 + 27);
  // The height set is the outer one: 46 - 27 leaves 19 for the client area.
  form->setHeight(46);
  EXPECT_EQ(form->clientHeight(), 19);
  // Of the 27 pixels of frame height, 24 lie above the client area, so a client y of 5 is 20 + 24
  // + 5 = 49 on the screen.
  EXPECT_EQ(form->clientToScreen({5, 5}).y, 20 + 24 + 5);
}

}  // namespace
