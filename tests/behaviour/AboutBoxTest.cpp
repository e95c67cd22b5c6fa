// SPDX-License-Identifier: GPL-3.0-or-later
// The credits box: the picture cycle by clicks and by Timer1, the blinking
// icon, the credits page, the photograph, the web page, and what carries
// over from one showing to the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/behaviour/World.h"

namespace {

constexpr std::uint32_t kCycleMs = 9200;
constexpr std::uint32_t kBlinkMs = 500;

// Records every argument of ShellExecuteA, which the shared fake does not.
struct ShellCall {
  desktop::WindowHandle owner;
  bool defaultVerb;
  std::string file;
  bool noParameters;
  bool noDirectory;
  int show;
};

class ShellRecordingDesktop : public desktop::fake::FakeDesktop {
 public:
  using FakeDesktop::FakeDesktop;
  std::vector<ShellCall> shellCalls;
  std::intptr_t ShellExecuteA(desktop::WindowHandle owner, const char* verb,
                              const std::string& file, const char* parameters,
                              const char* directory, int show) override {
    shellCalls.push_back({owner, verb == nullptr || std::string(verb).empty(), file,
                          parameters == nullptr, directory == nullptr, show});
    return FakeDesktop::ShellExecuteA(owner, verb, file, parameters, directory, show);
  }
};

struct AboutBoxTest : ::testing::Test {
  testing_world::World w;
  TAboutBox* box = nullptr;

  AboutBoxTest() {
    w.createWindows();
    box = AboutBox;
  }

  // The cycle's four, in their order.
  std::vector<forms::Control*> cycle() const {
    return {box->Image2, box->Image1, box->Label1, box->Label2};
  }
  // The one of the cycle's four that shows; "" for none, "several" when
  // more than one does.
  std::string cycleShown() const {
    std::string shown;
    for (forms::Control* c : cycle())
      if (c->visible()) shown = shown.empty() ? c->name() : "several";
    return shown;
  }
  std::string iconShown() const {
    if (box->ImageOrdinador->visible() == box->ImageOrella->visible())
      return "both or none";
    return box->ImageOrdinador->visible() ? "ImageOrdinador" : "ImageOrella";
  }
  forms::Control* visibleOfCycle() const {
    for (forms::Control* c : cycle())
      if (c->visible()) return c;
    return nullptr;
  }
  // Visibility of every control of the box.
  std::map<std::string, bool> visibility() const {
    std::map<std::string, bool> out;
    for (forms::Control* c : box->children(nullptr)) out[c->name()] = c->visible();
    for (forms::Control* parent : {static_cast<forms::Control*>(box->Panel1),
                                   static_cast<forms::Control*>(box->Panel2)})
      for (forms::Control* c : box->children(parent)) out[c->name()] = c->visible();
    return out;
  }
  // Shows the box from the menu; `whileOpen` runs when it is up, and the OK
  // button closes it `openMs` later.
  void showFromMenu(std::uint32_t openMs, std::function<void()> whileOpen = {}) {
    w.backend.onModal = [this, openMs, whileOpen](forms::Form& form) {
      ASSERT_EQ(&form, box);
      if (whileOpen) whileOpen();
      w.backend.after(openMs, [this] { box->OKButton->userClick(); });
    };
    w.chooseMenu("PopupMenuParlantDe");
  }
};

TEST_F(AboutBoxTest, CreatedWithProjectLogoSmileAndReadOnlyPage) {
  EXPECT_EQ(cycleShown(), "Image2");
  EXPECT_EQ(iconShown(), "ImageOrdinador");
  EXPECT_FALSE(box->Memo1->visible());
  EXPECT_FALSE(box->Image3->visible());
  EXPECT_TRUE(box->Memo1->readOnly());
  EXPECT_FALSE(box->Timer1->enabled());
  EXPECT_FALSE(box->Timer2->enabled());
}

TEST_F(AboutBoxTest, ClicksOnTheShownOneWalkTheRingAndComeBack) {
  for (const char* expected : {"Image1", "Label1", "Label2", "Image2"}) {
    visibleOfCycle()->userClick();
    EXPECT_EQ(cycleShown(), expected);
  }
}

TEST_F(AboutBoxTest, Timer1StepsEveryCycleWhileShownAndClicksKeepItsBeat) {
  box->show();
  w.backend.advance(kCycleMs - 1);
  EXPECT_EQ(cycleShown(), "Image2");
  w.backend.advance(1);
  EXPECT_EQ(cycleShown(), "Image1");

  // A click between ticks takes its own step; the next tick comes on time.
  w.backend.advance(kCycleMs - 10);
  visibleOfCycle()->userClick();
  EXPECT_EQ(cycleShown(), "Label1");
  w.backend.advance(10);
  EXPECT_EQ(cycleShown(), "Label2");
  w.backend.advance(kCycleMs);
  EXPECT_EQ(cycleShown(), "Image2");
}

TEST_F(AboutBoxTest, Timer1WithNothingOfTheCycleShownDoesNothing) {
  box->Image2->setVisible(false);
  box->Timer1Timer(box->Timer1);
  EXPECT_EQ(cycleShown(), "");
}

TEST_F(AboutBoxTest, Timer1StepsFromTheFirstShownInItsOwnOrder) {
  // Two shown at once (not reachable by the user): Image1 wins over Image2.
  box->Image1->setVisible(true);
  box->Timer1Timer(box->Timer1);
  EXPECT_TRUE(box->Label1->visible());
  EXPECT_FALSE(box->Image1->visible());
  EXPECT_TRUE(box->Image2->visible());
}

TEST_F(AboutBoxTest, Timer2BlinksTheIconsEveryHalfSecond) {
  box->show();
  std::vector<std::string> seen;
  for (int i = 0; i < 4; ++i) {
    w.backend.advance(kBlinkMs);
    seen.push_back(iconShown());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"ImageOrella", "ImageOrdinador",
                                            "ImageOrella", "ImageOrdinador"}));
}

TEST_F(AboutBoxTest, TimersRunOnlyBetweenShowAndClose) {
  showFromMenu(kCycleMs + kBlinkMs, [&] {
    EXPECT_TRUE(box->Timer1->enabled());
    EXPECT_TRUE(box->Timer2->enabled());
  });
  EXPECT_FALSE(box->Timer1->enabled());
  EXPECT_FALSE(box->Timer2->enabled());
  const auto closed = visibility();
  w.backend.advance(10 * kCycleMs);
  EXPECT_EQ(visibility(), closed);
}

TEST_F(AboutBoxTest, NothingIsResetBetweenShowings) {
  // First showing: step to the aphorism, open the page and the photograph,
  // leave the mouse icon showing.
  showFromMenu(kBlinkMs + 100, [&] {
    box->Image2->userClick();
    box->Image1->userClick();
    box->userClick();  // the page
    box->Panel1->userClick();
  });
  ASSERT_EQ(cycleShown(), "Label1");
  ASSERT_EQ(iconShown(), "ImageOrella");
  const auto closed = visibility();

  w.backend.advance(60000);
  std::map<std::string, bool> atSecondShowing;
  showFromMenu(100, [&] { atSecondShowing = visibility(); });

  EXPECT_EQ(atSecondShowing, closed);
  EXPECT_TRUE(atSecondShowing.at("Memo1"));
  EXPECT_TRUE(atSecondShowing.at("Image3"));
  EXPECT_FALSE(atSecondShowing.at("Panel1"));
}

TEST_F(AboutBoxTest, PageTogglesFromTheBackgroundAndFromPanel2) {
  box->userClick();
  EXPECT_TRUE(box->Memo1->visible());
  box->userClick();
  EXPECT_FALSE(box->Memo1->visible());
  box->Panel2->userClick();
  EXPECT_TRUE(box->Memo1->visible());
  box->Panel2->userClick();
  EXPECT_FALSE(box->Memo1->visible());
}

TEST_F(AboutBoxTest, CycleGoesOnUnderThePageAndTheBackgroundShowsIt) {
  box->show();
  box->userClick();
  w.backend.advance(kCycleMs);
  EXPECT_TRUE(box->Memo1->visible());
  box->userClick();
  EXPECT_FALSE(box->Memo1->visible());
  EXPECT_EQ(cycleShown(), "Image1");
}

TEST_F(AboutBoxTest, PhotographReplacesBothPanelsAndGivesThemBack) {
  box->show();
  box->Image2->userClick();  // the maker's logo, to see it kept
  box->Panel1->userClick();
  EXPECT_TRUE(box->Image3->visible());
  EXPECT_FALSE(box->Panel1->visible());
  EXPECT_FALSE(box->Panel2->visible());
  EXPECT_TRUE(box->OKButton->visible());

  // Cycle and icon go on meanwhile.
  w.backend.advance(kCycleMs);
  EXPECT_EQ(cycleShown(), "Label1");

  box->Image3->userClick();
  EXPECT_FALSE(box->Image3->visible());
  EXPECT_TRUE(box->Panel1->visible());
  EXPECT_TRUE(box->Panel2->visible());
  EXPECT_EQ(cycleShown(), "Label1");
  EXPECT_FALSE(box->Memo1->visible());
}

TEST_F(AboutBoxTest, NameAndCopyrightOpenTheMakersPageAndChangeNothing) {
  ShellRecordingDesktop shell(w.ownWindows, [this] { return w.backend.tickCount(); });
  desktop::InstallDesktop(&shell);
  const auto before = visibility();

  box->ProductName->userClick();
  box->Copyright->userClick();

  desktop::InstallDesktop(&w.desktop);
  ASSERT_EQ(shell.shellCalls.size(), 2u);
  for (const ShellCall& call : shell.shellCalls) {
    EXPECT_EQ(call.owner, 0u);
    EXPECT_TRUE(call.defaultVerb);
    EXPECT_EQ(call.file, box->ProductName->hint());
    EXPECT_TRUE(call.file.starts_with("https://")) << call.file;
    EXPECT_TRUE(call.noParameters);
    EXPECT_TRUE(call.noDirectory);
    EXPECT_EQ(call.show, desktop::SW_SHOWNORMAL);
  }
  EXPECT_EQ(visibility(), before);
  EXPECT_EQ(box->Copyright->hint(), box->ProductName->hint());
}

// --- the credits page's text --------------------------------------------------

const std::vector<std::string> kSeparator = {"", std::string(33, '-'),
                                             std::string(31, '-'), ""};

// The page cut at its separators; empty when a separator is malformed.
std::vector<std::vector<std::string>> sectionsOf(const std::vector<std::string>& lines) {
  std::vector<std::vector<std::string>> sections(1);
  for (std::size_t i = 0; i < lines.size();) {
    if (lines[i].empty()) {
      if (i + kSeparator.size() > lines.size() ||
          !std::equal(kSeparator.begin(), kSeparator.end(), lines.begin() + i))
        return {};
      sections.emplace_back();
      i += kSeparator.size();
      continue;
    }
    sections.back().push_back(lines[i++]);
  }
  return sections;
}

std::string joined(const std::vector<std::string>& lines, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += (i ? " " : "") + lines[i];
  return out;
}

std::string trimmed(const std::string& s) {
  std::size_t first = s.find_first_not_of(' ');
  return first == std::string::npos ? "" : s.substr(first);
}

TEST_F(AboutBoxTest, CreditsPageHas58LinesInSixSeparatedSections) {
  const std::vector<std::string> lines = box->Memo1->lines();
  ASSERT_EQ(lines.size(), 58u);
  const auto sections = sectionsOf(lines);
  ASSERT_EQ(sections.size(), 6u) << "separators: an empty line, 33 hyphens, 31 hyphens, "
                                    "an empty line";
  for (const auto& section : sections) EXPECT_GE(section.size(), 2u);

  // The fifth is the aphorism of Label1, signed by the maker named on the
  // copyright line.
  const auto& aphorism = sections[4];
  EXPECT_EQ(joined(aphorism, aphorism.size() - 1), box->Label1->caption());
  const std::string maker = trimmed(aphorism.back());
  EXPECT_FALSE(maker.empty());
  EXPECT_NE(box->Copyright->caption().find(maker), std::string::npos) << maker;
  // The sixth, a saying, is signed as anonymous.
  EXPECT_EQ(trimmed(sections[5].back()), "An\u00f3nimo");
}

TEST_F(AboutBoxTest, TextsLeftToUsAreFilledIn) {
  for (forms::Label* label : {box->Copyright, box->Comments, box->Label1, box->Label2})
    EXPECT_FALSE(label->caption().empty()) << label->name();
  EXPECT_FALSE(box->Image3->hint().empty());
  EXPECT_EQ(box->ProductName->caption(), "Quirvenc");
}

}  // namespace
