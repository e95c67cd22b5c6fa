// SPDX-License-Identifier: GPL-3.0-or-later
// The game program named on the command line: the arguments joined, trailing
// control characters removed, and the test for a program, as the Windows
// build and the Linux build make it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

using Arguments = std::vector<std::string>;

struct LineCase {
  const char* what;
  Arguments arguments;
  std::string windows;  // the program named, by the Windows rule
  std::string linux;    // by the Linux rule (with the executables below)
};

// Files the Linux rule's executable-file test knows.
const std::set<std::string> kExecutables{"/usr/games/pingus", "./joc", "/opt/El Joc/joc"};

quirvenc::CommandLineRule windowsRule() {
  return {};
}
quirvenc::CommandLineRule linuxRule() {
  quirvenc::CommandLineRule rule;
  rule.keepCase = true;
  rule.isExecutableFile = [](const std::string& path) {
    return kExecutables.count(path) > 0;
  };
  return rule;
}

class CommandLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLine, NamesTheProgramOrNothing) {
  EXPECT_EQ(quirvenc::programFromArguments(GetParam().arguments, windowsRule()),
            GetParam().windows);
  EXPECT_EQ(quirvenc::programFromArguments(GetParam().arguments, linuxRule()),
            GetParam().linux);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLine,
    ::testing::Values(
        LineCase{"NoArguments", {}, "", ""}, LineCase{"OptionOnly", {"/f"}, "", ""},
        LineCase{"OptionsOnly", {"-x", "--full"}, "", ""},
        LineCase{"LowerCaseProgram", {"joc.exe"}, "JOC.EXE", "\"joc.exe\""},
        LineCase{"MixedCaseProgram",
                 {"C:\\Jocs\\Joc.Exe"},
                 "C:\\JOCS\\JOC.EXE",
                 "\"C:\\Jocs\\Joc.Exe\""},
        // An unquoted path with blanks comes as several arguments; two
        // blanks in a row inside it become one. On Linux each stays the
        // argument it was.
        LineCase{"UnquotedPathWithBlanks",
                 {"C:\\Program", "Files\\El", "Joc\\joc.exe"},
                 "C:\\PROGRAM FILES\\EL JOC\\JOC.EXE",
                 "\"C:\\Program\" \"Files\\El\" \"Joc\\joc.exe\""},
        LineCase{"QuotedPathKeptWhole",
                 {"C:\\Program Files\\joc.exe"},
                 "C:\\PROGRAM FILES\\JOC.EXE",
                 "\"C:\\Program Files\\joc.exe\""},
        LineCase{"TrailingControlCharacters",
                 {"joc.exe", " \t\r\n\x01"},
                 "JOC.EXE",
                 "\"joc.exe\""},
        LineCase{"ArgumentsAfterTheProgram",
                 {"joc.exe", "/f"},
                 "JOC.EXE /F",
                 "\"joc.exe\" \"/f\""},
        LineCase{"ExeAnywhere", {"/f", "joc.exe"}, "/F JOC.EXE", "\"/f\" \"joc.exe\""},
        // Only a to z change case; accented letters stay as typed.
        LineCase{"AccentedLetters",
                 {"C:\\Jocs\\caçadors.exe"},
                 "C:\\JOCS\\CAçADORS.EXE",
                 "\"C:\\Jocs\\caçadors.exe\""},
        LineCase{"OnlyBlanks", {" ", "\t"}, "", ""},
        // Linux: a first argument naming an executable file counts too.
        LineCase{"LinuxExecutable", {"/usr/games/pingus"}, "", "\"/usr/games/pingus\""},
        LineCase{"LinuxExecutableWithOption",
                 {"./joc", "--fullscreen"},
                 "",
                 "\"./joc\" \"--fullscreen\""},
        LineCase{"LinuxExecutableNotFirst", {"--fullscreen", "./joc"}, "", ""},
        // A path with blanks plus its arguments: exactly that program, with
        // exactly those arguments; an empty argument stays one.
        LineCase{"LinuxPathWithBlanksAndArguments",
                 {"/opt/El Joc/joc", "--nivell", "", "2"},
                 "",
                 "\"/opt/El Joc/joc\" \"--nivell\" \"\" \"2\""},
        // A double quote inside an argument cannot be passed on as a list.
        LineCase{"LinuxArgumentWithAQuote", {"./joc", "--nom=\"x\""}, "", ""}),
    [](const auto& info) { return std::string(info.param.what); });

// Windows: the program part of the text is quoted when it names an existing
// file, the longest such prefix, so that a blank in its path cannot make the
// system start a program at a shorter prefix.
TEST(CommandLineWindows, TheProgramPartIsQuotedWhenItNamesAnExistingFile) {
  struct Case {
    Arguments arguments;
    std::set<std::string> existing;
    std::string expected;
  };
  const Case cases[] = {
      {{"C:\\Program", "Files\\Joc\\joc.exe", "/f"},
       {"C:\\PROGRAM FILES\\JOC\\JOC.EXE"},
       "\"C:\\PROGRAM FILES\\JOC\\JOC.EXE\" /F"},
      // A shorter file planted in the way is not what the user named.
      {{"C:\\A.EXE", "B\\JOC.EXE"},
       {"C:\\A.EXE", "C:\\A.EXE B\\JOC.EXE"},
       "\"C:\\A.EXE B\\JOC.EXE\""},
      // A launcher given another program as its argument.
      {{"C:\\Jocs\\launcher.exe", "C:\\Jocs\\mod.exe"},
       {"C:\\JOCS\\LAUNCHER.EXE", "C:\\JOCS\\MOD.EXE"},
       "C:\\JOCS\\LAUNCHER.EXE C:\\JOCS\\MOD.EXE"},
      {{"C:\\Program", "Files\\Joc\\joc.exe"}, {}, "C:\\PROGRAM FILES\\JOC\\JOC.EXE"},
      {{"C:\\El Joc\\joc.exeplus"}, {"C:\\EL JOC\\JOC.EXE"}, "C:\\EL JOC\\JOC.EXEPLUS"},
      // A quote inside the program part cannot be quoted safely.
      {{"C:\\El \"Joc\\joc.exe"}, {"C:\\EL \"JOC\\JOC.EXE"}, "C:\\EL \"JOC\\JOC.EXE"},
  };
  for (const Case& c : cases) {
    quirvenc::CommandLineRule rule;
    rule.isExecutableFile = [&](const std::string& path) {
      return c.existing.count(path) > 0;
    };
    EXPECT_EQ(quirvenc::programFromArguments(c.arguments, rule), c.expected);
  }
}

TEST(CommandLineJoin, EachArgumentIsFollowedByOneBlankAndTheEndIsTrimmed) {
  EXPECT_EQ(quirvenc::joinArguments({"a", "", "b"}), "a  b");
  EXPECT_EQ(quirvenc::joinArguments({"a\x7f"}), "a\x7f");        // DEL is above 32
  EXPECT_EQ(quirvenc::joinArguments({"\xc3\xa0"}), "\xc3\xa0");  // not control bytes
}

}  // namespace
