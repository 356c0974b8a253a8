// The Debian package as a user gets it: made by scripts/package, unpacked
// with dpkg -x into a root of its own (or installed, in CI), and everything
// run and read from there: the programs, the man pages, the desktop entry,
// the icons, the bash completion, the licences, the page when it was asked
// for; lintian on the package itself.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/platform/files/scratch_folder.h"

// POSIX leaves it to the program to declare this. RunCommand walks it to hand the inherited
// variables on to the child.
extern char** environ;

namespace pidemo {
namespace {

namespace fs = std::filesystem;
using testing::ReadWholeFile;
using testing::ScratchFolder;

// ExitStatus stays -1 when the command could not be started or was ended by a signal. A real exit
// status is 0 to 255, so -1 cannot be mistaken for one.
struct CommandEnd {
  int ExitStatus = -1;
  std::string Output;
  std::string Error;
};

// Runs a command (found on PATH) to its end, with extra environment
// variables, its standard output and error kept apart.
CommandEnd RunCommand(const std::vector<std::string>& command,
                      const std::vector<std::string>& environment_changes = {}) {
  // The streams go to files rather than pipes, so a command that prints a lot on both cannot block
  // on a full pipe while waitpid waits for it. The folder has to live until both files are read
  // back.
  ScratchFolder capture;
  const std::string output_path = capture.File("stdout");
  const std::string error_path = capture.File("stderr");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // A command that reads its standard input gets end of file at once instead of waiting for a
  // terminal.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output_path.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, error_path.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The changes first, and the inherited variables they do not replace.
  std::vector<std::string> environment = environment_changes;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string inherited = *variable;
    // The name keeps its '=', so a change to "MAN=" would not also drop an inherited "MANPATH=".
    const std::string name = inherited.substr(0, inherited.find('=') + 1);
    if (std::none_of(environment_changes.begin(), environment_changes.end(),
                     [&](const std::string& change) { return change.starts_with(name); })) {
      environment.push_back(inherited);
    }
  }
  // The spawn call wants arrays of char* that end in a null pointer. The pointers lead into the
  // strings given, so those strings must stay alive and unchanged until the child has been
  // started.
  auto pointers = [](std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& text : strings) result.push_back(text.data());
    result.push_back(nullptr);
    return result;
  };
  // A copy, because argv needs writable characters and the command is const.
  std::vector<std::string> arguments = command;
  std::vector<char*> argv = pointers(arguments);
  std::vector<char*> envp = pointers(environment);
  pid_t pid = -1;
  // Returns an error number directly instead of setting errno. A name with a slash in it is taken
  // as a path, which is how RunInstalled gets past the search of PATH.
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  CommandEnd end;
  if (spawned != 0) {
    end.Error = "cannot start " + command[0];
    return end;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // After a signal there is no exit status to take, and the -1 stays.
  if (WIFEXITED(status)) end.ExitStatus = WEXITSTATUS(status);
  end.Output = ReadWholeFile(output_path);
  end.Error = ReadWholeFile(error_path);
  return end;
}

// Text for failure messages. The words are joined by blanks without quoting, so a word that is
// empty or has blanks in it does not show as one word.
std::string Describe(const std::vector<std::string>& command, const CommandEnd& end) {
  std::string text;
  for (const std::string& word : command) text += word + " ";
  return text + "-> status " + std::to_string(end.ExitStatus) + "\n" + end.Output + end.Error;
}

// The package of PIDEMO_PACKAGE_DIR as ctest's set-up step put it in place
// (package_step.cmake): unpacked into PIDEMO_UNPACKED, or installed in /
// with PIDEMO_PACKAGE_INSTALL=1. PIDEMO_PACKAGE_PAGE says whether the page
// was asked for ("with" or "without"), as the test presets set it.
class PackageTest : public ::testing::Test {
 protected:
  // Runs once, before the first test of the suite, so dpkg is asked a single time. The results are
  // static because each test gets a fixture object of its own.
  static void SetUpTestSuite() {
    const std::string architecture = RunCommand({"dpkg", "--print-architecture"}).Output;
    // dpkg ends its answer with a newline, which must not get into the file name: "amd64\n" gives
    // a name that ends in "_amd64.deb".
    package_ = std::string(PIDEMO_PACKAGE_DIR) + "/pidemo_" + PIDEMO_VERSION + "_" +
               architecture.substr(0, architecture.find('\n')) + ".deb";
    // An empty root makes Installed() give plain system paths such as /usr/bin/pidemo.
    root_ = EnvironmentSays("PIDEMO_PACKAGE_INSTALL", "1") ? "" : PIDEMO_UNPACKED;
    with_page_ = EnvironmentSays("PIDEMO_PACKAGE_PAGE", "with");
  }
  // A fatal failure here keeps the test's body from running, so a missing package or root gives
  // one clear message per test. The last check refuses an unset or misspelt PIDEMO_PACKAGE_PAGE,
  // which with_page_ alone would take for "without".
  void SetUp() override {
    ASSERT_TRUE(fs::exists(package_)) << package_ << " is not there: scripts/package makes it";
    ASSERT_TRUE(fs::is_directory(root_ + "/usr")) << root_;
    ASSERT_TRUE(with_page_ || EnvironmentSays("PIDEMO_PACKAGE_PAGE", "without"))
        << "PIDEMO_PACKAGE_PAGE must say with or without: run ctest --preset package or "
           "package-with-page";
  }

  // An unset variable equals no value, not even an empty one. The null test has to come first, as
  // a std::string cannot be compared with a null pointer.
  static bool EnvironmentSays(const char* name, const std::string& value) {
    const char* set = std::getenv(name);
    return set != nullptr && set == value;
  }

  // The path is relative to usr and has no slash in front.
  static std::string Installed(const std::string& path) { return root_ + "/usr/" + path; }
  // Takes the command by value, since its first word is replaced by the full path. That way the
  // packaged program runs, not one of the same name on PATH.
  static CommandEnd RunInstalled(std::vector<std::string> command) {
    command[0] = Installed("bin/" + command[0]);
    return RunCommand(command);
  }
  // Only the newlines at the end are cut off. Those inside a value of several lines stay, and the
  // check of the description depends on them.
  static std::string Field(const std::string& name) {
    std::string value = RunCommand({"dpkg-deb", "--field", package_, name}).Output;
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
  }

  static inline std::string package_;
  static inline std::string root_;
  static inline bool with_page_ = false;
};

// The long options that `program --help` lists: under "Options:", up to
// the first empty line.
std::set<std::string> OptionsInHelp(const std::string& help) {
  std::set<std::string> options;
  // Two blanks, perhaps a short option and a comma, then the long name, which is what gets
  // captured: "  -h,--help" gives "--help". A line indented deeper does not match, so continuation
  // lines are passed over.
  const std::regex option_line("^  (?:-[[:alnum:]],)?(--[[:alnum:]-]+)");
  const auto listing = help.find("\nOptions:\n");
  if (listing == std::string::npos) return options;
  std::smatch match;
  // 10 is the length of "\nOptions:\n", so the scan starts on the first line under the heading.
  std::string::size_type start = listing + 10;
  while (start < help.size()) {
    // A last line without a newline ends at the end of the text. start then moves past the size,
    // and the loop stops.
    const auto end = std::min(help.find('\n', start), help.size());
    const std::string line = help.substr(start, end - start);
    if (line.empty()) break;
    if (std::regex_search(line, match, option_line)) options.insert(match[1]);
    start = end + 1;
  }
  return options;
}

TEST_F(PackageTest, ControlFieldsComeFromTheProjectAndTheLinkedLibraries) {
  EXPECT_EQ(Field("Package"), "pidemo");
  EXPECT_EQ(Field("Version"), PIDEMO_VERSION);
  // dpkg-shlibdeps' findings: the libraries the programs link, with the
  // least versions their symbols need.
  const std::string depends = Field("Depends");
  // Each entry stops at ">= ", so the test holds whatever least version is worked out for the
  // library.
  for (const char* library : {"libc6 (>= ", "libstdc++6 (>= ", "libsdl2-2.0-0 (>= ",
                              "libpng16-16 (>= ", "libcairo2 (>= ", "fonts-dejavu-core"}) {
    EXPECT_NE(depends.find(library), std::string::npos) << depends;
  }
  // A synopsis, then one paragraph in lines that fit 80 columns.
  const std::string description = Field("Description");
  const auto first_line_end = description.find('\n');
  ASSERT_NE(first_line_end, std::string::npos) << description;
  // In a control file a line of one blank and a dot stands for an empty line, so finding one would
  // mean a second paragraph.
  EXPECT_EQ(description.find("\n .\n"), std::string::npos) << description;
  std::string::size_type start = first_line_end + 1;
  while (start < description.size()) {
    const auto end = std::min(description.find('\n', start), description.size());
    EXPECT_EQ(description[start], ' ') << description;
    // The line still has the blank that marks a continuation, so 80 columns of text make 81
    // characters.
    EXPECT_LE(end - start, 81u) << description.substr(start, end - start);
    start = end + 1;
  }
}

TEST_F(PackageTest, FilesAreWhereTheSystemLooksForThem) {
  for (const char* program : {"bin/pidemo", "bin/pidemo-batch"}) {
    EXPECT_EQ(access(Installed(program).c_str(), X_OK), 0) << program;
  }
  for (const char* file :
       {"share/man/man1/pidemo-batch.1.gz", "share/applications/pidemo.desktop",
        "share/bash-completion/completions/pidemo-batch",
        "share/bash-completion/completions/pidemo", "share/doc/pidemo/README.md",
        "share/doc/pidemo/docs/pidemo-batch.md", "share/doc/pidemo/changelog.gz"}) {
    EXPECT_TRUE(fs::is_regular_file(Installed(file))) << file;
  }
}

TEST_F(PackageTest, IconsArePngsOfTheirSize) {
  for (const int size : {16, 32, 48, 64, 128, 256}) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const std::string path = Installed("share/icons/hicolor/" + name + "/apps/pidemo.png");
    ASSERT_TRUE(fs::exists(path)) << path;
    // The signature, then the IHDR chunk: width and height, big-endian.
    const std::string png = ReadWholeFile(path);
    // The signature takes 8 bytes, the chunk's length and type 4 each, so the width is at 16 and
    // the height at 20. More than 24 bytes keeps both reads inside the string.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    auto number_at = [&](std::size_t offset) {
      std::uint32_t value = 0;
      // The bytes 0, 0, 1, 0 give 256. Without the cast to unsigned char, the byte 0x80 of a
      // 128-pixel icon could be sign-extended and fill the upper bits with ones.
      for (std::size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(png[offset + i]);
      return value;
    };
    EXPECT_EQ(number_at(16), static_cast<std::uint32_t>(size)) << path;
    EXPECT_EQ(number_at(20), static_cast<std::uint32_t>(size)) << path;
  }
}

TEST_F(PackageTest, InstalledBatchProgramRunsTheKnownPanel) {
  const CommandEnd end = RunInstalled({"pidemo-batch", "--seed", "0", "--points", "2500"});
  ASSERT_EQ(end.ExitStatus, 0) << end.Error;
  EXPECT_EQ(end.Error, "");
  const std::string blanks(16, ' ');
  // Compares the output up to its first empty line. The + 1 keeps the newline that ends the last
  // line of the panel. The error shown is the difference of the two values above it: 3.14159265 -
  // 2.3296 = 0.81199265.
  EXPECT_EQ(end.Output.substr(0, end.Output.find("\n\n") + 1),
            " Ilosc p. w kole :\n" + blanks + " 364\n" + " Ilosc p. w kwadr.:\n" + blanks +
                "2500\n" + " Wartosc Pi :\n3.141592653589793240\n" +
                " Przyblizenie Pi :\n2.329600000000937140\n" + " Blad : \n 8.11992653589E-0001\n");
  // The same program as the build's own, byte for byte in what it prints.
  EXPECT_EQ(end.Output, RunCommand({PIDEMO_BATCH, "--seed", "0", "--points", "2500"}).Output);
}

TEST_F(PackageTest, VersionIsTheProjectsOnOneLine) {
  for (const std::string program : {"pidemo", "pidemo-batch"}) {
    const CommandEnd end = RunInstalled({program, "--version"});
    EXPECT_EQ(end.ExitStatus, 0) << program;
    EXPECT_EQ(end.Output, program + " " + PIDEMO_VERSION + "\n");
    EXPECT_EQ(end.Error, "") << program;
  }
}

TEST_F(PackageTest, InstalledWindowProgramSaysWhenThereIsNoDisplay) {
  // RunCommand can add or replace variables but not remove them, so env -u does it.
  // SDL_VIDEODRIVER goes too, or a driver chosen in the caller's environment could stand in for
  // the missing display.
  const std::vector<std::string> run = {"env",
                                        "-u",
                                        "DISPLAY",
                                        "-u",
                                        "WAYLAND_DISPLAY",
                                        "-u",
                                        "SDL_VIDEODRIVER",
                                        Installed("bin/pidemo")};
  const CommandEnd end = RunCommand(run);
  EXPECT_EQ(end.ExitStatus, 1) << Describe(run, end);
  EXPECT_EQ(end.Error, "Graphics Error: Graphics not initialized (use InitGraph)\n");
  EXPECT_EQ(end.Output, "");
}

TEST_F(PackageTest, CopyrightIsMachineReadableAndNamesWhatIsShipped) {
  const std::string copyright = ReadWholeFile(Installed("share/doc/pidemo/copyright"));
  EXPECT_TRUE(copyright.starts_with(
      "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"))
      << copyright;
  // expected says whether the text has to be there or has to be absent. The entries tied to
  // with_page_ therefore also fail when a package without the page lists the page's licences.
  struct Paragraph {
    std::string text;
    bool expected;
  };
  const Paragraph paragraphs[] = {
      {"Files: *\nCopyright: 2026 the pidemo authors\nLicense: Expat\n", true},
      {"Files: CLI/*\n", true},
      {"Files: nlohmann/*\n", true},
      {"\nLicense: Expat\n Permission is hereby granted", true},
      {"\nLicense: BSD-3-clause\n Redistribution and use", true},
      {"Files: node_modules/uplot/*\nCopyright: 2022 Leon Sorokin\n", with_page_},
      // The page's run-time, compiled into pidemo-web.js and pidemo-web.wasm.
      {"Files: emscripten/*\nCopyright: 2010-2022 The Emscripten Authors\n", with_page_},
      {"Files: emscripten/system/lib/libc/musl/*\n", with_page_},
      {"Files: emscripten/system/lib/libcxx/*\n", with_page_},
      {"Files: emscripten/system/lib/dlmalloc.c\n", with_page_},
  };
  for (const Paragraph& paragraph : paragraphs) {
    EXPECT_EQ(copyright.find(paragraph.text) != std::string::npos, paragraph.expected)
        << paragraph.text << "\n"
        << copyright;
  }
}

// The licence names that a Files paragraph gives without the text: "A or B",
// "A and B", "A with X exception" (the exception's text in the paragraph).
std::vector<std::string> LicencesNamedWithoutText(const std::string& paragraph) {
  // Gives an empty list when there is nothing to look up elsewhere: no License line, or a licence
  // whose text follows in the paragraph itself.
  const std::string::size_type at = paragraph.find("\nLicense: ");
  if (at == std::string::npos) return {};
  const std::string::size_type line_end = paragraph.find('\n', at + 1);
  // 10 is the length of "\nLicense: ". Without a newline after it the count is huge, and substr
  // stops at the end of the paragraph.
  std::string names = paragraph.substr(at + 10, line_end - at - 10);
  // Text belonging to the field follows on lines that start with a blank.
  const bool has_text = line_end != std::string::npos && line_end + 1 < paragraph.size() &&
                        paragraph[line_end + 1] == ' ';
  const std::string::size_type exception = names.find(" with ");
  // The exception is tested before has_text, because the text below such a line is the exception's
  // and the licence itself still needs its own. "A or B with X exception" is cut to "A or B" and
  // gives A and B.
  if (exception != std::string::npos) {
    names.erase(exception);
  } else if (has_text) {
    return {};
  }
  std::vector<std::string> licences;
  const std::regex joiner(" (?:or|and) ");
  // The -1 asks for the pieces between the joiners instead of the joiners. A single name without a
  // joiner comes out whole.
  for (std::sregex_token_iterator name(names.begin(), names.end(), joiner, -1), end; name != end;
       ++name) {
    licences.push_back(*name);
  }
  return licences;
}

// Debian's format: a licence that a Files paragraph only names has its text
// in a License paragraph of its own.
TEST_F(PackageTest, CopyrightHasTheTextOfEveryLicenceItNames) {
  const std::string copyright = ReadWholeFile(Installed("share/doc/pidemo/copyright"));
  std::vector<std::string> paragraphs;
  for (std::string::size_type start = 0; start < copyright.size();) {
    const std::string::size_type end = std::min(copyright.find("\n\n", start), copyright.size());
    // The newline in front lets the first line of a paragraph be found by "\nFiles: " or
    // "\nLicense: " like a later one. The newline behind it closes the last line, which the split
    // has taken off.
    paragraphs.push_back("\n" + copyright.substr(start, end - start) + "\n");
    start = end + 2;
  }
  // Matches a paragraph that begins with License and has at least one line of text under the name.
  // A Files paragraph begins otherwise, so its own licence text does not count for the others.
  const std::regex licence_with_text("^\nLicense: ([^\n]+)\n ");
  std::set<std::string> with_text;
  // A pass of its own, since a License paragraph may stand after the Files paragraphs that name
  // it.
  for (const std::string& paragraph : paragraphs) {
    std::smatch licence;
    if (std::regex_search(paragraph, licence, licence_with_text)) with_text.insert(licence[1]);
  }
  for (const std::string& paragraph : paragraphs) {
    if (!paragraph.starts_with("\nFiles: ")) continue;
    for (const std::string& licence : LicencesNamedWithoutText(paragraph)) {
      EXPECT_TRUE(with_text.contains(licence))
          << licence << " has no text of its own:" << paragraph;
    }
  }
}

// The page comes only with scripts/package --with-page, and carries its
// licences wherever it is served from.
TEST_F(PackageTest, PageIsThereWhenAskedForWithItsLicences) {
  for (const char* file : {"index.html", "pidemo-web.js", "pidemo-web.wasm", "uPlot.iife.min.js",
                           "uPlot.LICENSE", "LICENSE"}) {
    // Compared with with_page_ instead of true, so a page file in a package made without the page
    // is a failure as well.
    EXPECT_EQ(fs::is_regular_file(Installed(std::string("share/pidemo/web/") + file)), with_page_)
        << file;
  }
  if (with_page_) {
    EXPECT_NE(ReadWholeFile(Installed("share/pidemo/web/uPlot.LICENSE"))
                  .find("Copyright (c) 2022 Leon Sorokin"),
              std::string::npos);
    EXPECT_NE(ReadWholeFile(Installed("share/pidemo/web/LICENSE"))
                  .find("Copyright (c) 2026 the pidemo authors"),
              std::string::npos);
  }
}

TEST_F(PackageTest, ManPagesShowWithoutWarnings) {
  for (const char* program : {"pidemo", "pidemo-batch"}) {
    const std::string page = Installed(std::string("share/man/man1/") + program + ".1.gz");
    // With -l man shows this very file and does not search for a page of that name, which could
    // find another one on the system.
    const std::vector<std::string> show = {"man", "--warnings", "-l", page};
    const CommandEnd shown = RunCommand(show, {"MANWIDTH=80", "MANPAGER=cat", "LC_ALL=C.UTF-8"});
    EXPECT_EQ(shown.ExitStatus, 0) << Describe(show, shown);
    // Warnings come on standard error and need not change the status, so the stream has to be
    // empty too.
    EXPECT_EQ(shown.Error, "") << Describe(show, shown);
    for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS",
                                "FILES", "EXAMPLES", "SEE ALSO"}) {
      EXPECT_NE(shown.Output.find(std::string("\n") + section + "\n"), std::string::npos)
          << program << ": " << section << "\n"
          << shown.Output;
    }
    // Each example of the help whole on a line of its own, as typed.
    const std::string help = RunInstalled({program, "--help"}).Output;
    std::string::size_type example = 0;
    // The match starts at the newline before the example, and example + 3 is its "$". In "\n  $
    // pidemo\n" at 0 the next newline is at 11, so 11 - 0 - 3 = 8 characters are taken: "$
    // pidemo". The prompt is part of what the page must show.
    while ((example = help.find("\n  $ ", example)) != std::string::npos) {
      const std::string command =
          help.substr(example + 3, help.find('\n', example + 1) - example - 3);
      EXPECT_NE(shown.Output.find(" " + command + "\n"), std::string::npos)
          << program << ": " << command << "\n"
          << shown.Output;
      // Steps over the newline of this match only, so that find does not return the same place for
      // ever. The newline that ends this example can still open the next match.
      ++example;
    }

    // groff itself with every warning on, on the page as the man page
    // reader gets it.
    ScratchFolder folder;
    const std::string roff = folder.File(std::string(program) + ".1");
    // The words after the script become $0 and $1, so the paths reach the shell as they are and
    // need no quoting inside the script.
    const CommandEnd unpacked = RunCommand({"sh", "-c", R"(zcat "$0" > "$1")", page, roff});
    ASSERT_EQ(unpacked.ExitStatus, 0) << unpacked.Error;
    // -z drops the typeset page, and what remains to check are the messages.
    const std::vector<std::string> check = {"groff", "-ww", "-man", "-z", roff};
    const CommandEnd checked = RunCommand(check);
    EXPECT_EQ(checked.ExitStatus, 0) << Describe(check, checked);
    EXPECT_EQ(checked.Error, "") << Describe(check, checked);

    // lexgrog reads the NAME line as mandb and apropos will.
    const CommandEnd indexed = RunCommand({"lexgrog", page});
    EXPECT_EQ(indexed.ExitStatus, 0) << indexed.Output << indexed.Error;
    EXPECT_NE(indexed.Output.find(std::string(": \"") + program + " - "), std::string::npos)
        << indexed.Output;
  }
}

TEST_F(PackageTest, ManPagesAndDocsHaveEveryOptionOfTheHelp) {
  const std::string docs = ReadWholeFile(Installed("share/doc/pidemo/docs/pidemo-batch.md"));
  for (const std::string program : {"pidemo", "pidemo-batch"}) {
    const std::string help = RunInstalled({program, "--help"}).Output;
    const std::set<std::string> options = OptionsInHelp(help);
    // Guards the loop below: with an empty set of options it would check nothing and still pass.
    ASSERT_TRUE(options.contains("--seed")) << help;
    const std::string page =
        RunCommand({"man", "-l", Installed("share/man/man1/" + program + ".1.gz")},
                   {"MANWIDTH=80", "MANPAGER=cat", "LC_ALL=C.UTF-8"})
            .Output;
    for (const std::string& option : options) {
      // Each entry of the page's option list starts with the option's name.
      const std::regex entry("\n {7}(-[[:alnum:]],)?" + option + "[ \n]");
      EXPECT_TRUE(std::regex_search(page, entry)) << program << " " << option << "\n" << page;
      // docs/pidemo-batch.md has a row for each of pidemo-batch's own.
      if (program == "pidemo-batch" && option != "--help" && option != "--version") {
        EXPECT_NE(docs.find("| `" + option), std::string::npos) << option;
      }
    }
  }
}

TEST_F(PackageTest, DesktopEntryValidatesAndStartsInstalledPrograms) {
  const std::string entry = Installed("share/applications/pidemo.desktop");
  const CommandEnd validated = RunCommand({"desktop-file-validate", entry});
  EXPECT_EQ(validated.ExitStatus, 0) << validated.Output << validated.Error;
  // Status 0 is not enough, as a remark printed by a validator that still succeeds must fail here
  // as well.
  EXPECT_EQ(validated.Output + validated.Error, "");
  const std::string text = ReadWholeFile(entry);
  // The newlines on both sides ask for the whole line. Without the second one, "Exec=pidemo --pace
  // growing" would satisfy this check too.
  EXPECT_NE(text.find("\nExec=pidemo\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nExec=pidemo --pace growing\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nIcon=pidemo\n"), std::string::npos) << text;
}

// What bash offers after the words typed, with the completion loaded the
// way bash-completion loads it: found by the command's name under
// XDG_DATA_DIRS.
std::vector<std::string> Completions(const std::string& root, const std::string& folder,
                                     const std::string& program,
                                     const std::vector<std::string>& words) {
  // Imitates what bash does on Tab. $0 is the folder and $1 the program. The words go into
  // COMP_WORDS with COMP_CWORD on the last, the function's name is cut out of what complete -p
  // prints, and it is called with the command, the current word and the previous one. Its
  // COMPREPLY is printed one entry to a line. Status 3 means no completion was found for the name.
  std::string script =
      "source /usr/share/bash-completion/bash_completion\n"
      "__load_completion \"$1\" || exit 3\n"
      "COMP_WORDS=(\"$1\"";
  // Single quotes keep an empty word as a word of its own, so the words passed in must not hold a
  // single quote.
  for (const std::string& word : words) script += " '" + word + "'";
  script +=
      ")\nCOMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
      "cd \"$0\" && $(complete -p \"$1\" | sed 's/.*-F \\([^ ]*\\) .*/\\1/') "
      "\"$1\" \"${COMP_WORDS[COMP_CWORD]}\" \"${COMP_WORDS[COMP_CWORD-1]}\"\n"
      "printf '%s\\n' \"${COMPREPLY[@]}\"\n";
  const CommandEnd end = RunCommand(
      {"bash", "-c", script, folder, program},
      {"XDG_DATA_DIRS=" + root + "/usr/share", "PATH=" + root + "/usr/bin:" + std::getenv("PATH")});
  EXPECT_EQ(end.ExitStatus, 0) << end.Error;
  std::vector<std::string> offered;
  std::string::size_type start = 0;
  while (start < end.Output.size()) {
    const auto line_end = end.Output.find('\n', start);
    // With an empty COMPREPLY printf still prints one newline. Skipping empty lines turns that
    // into an empty list, as the "--points" case expects.
    if (line_end > start) offered.push_back(end.Output.substr(start, line_end - start));
    start = line_end + 1;
  }
  return offered;
}

TEST_F(PackageTest, BashCompletesOptionsAndTheirValues) {
  ScratchFolder folder;
  // Two files for file names to be completed from, as the script changes into this folder first.
  // Each stream is closed at the end of its statement.
  std::ofstream(folder.File("picture.png")).put('x');
  std::ofstream(folder.File("series.csv")).put('x');
  const std::set<std::string> options =
      OptionsInHelp(RunInstalled({"pidemo-batch", "--help"}).Output);
  const std::vector<std::string> all_options(options.begin(), options.end());
  // words are those typed after the program's name, and the last is the one being completed. An
  // empty last word means the cursor stands after a blank.
  struct Case {
    std::vector<std::string> words;
    std::vector<std::string> expected;  // in any order
    std::string program = "pidemo-batch";
  };
  const Case cases[] = {
      {{"--"}, all_options},
      {{"--se"}, {"--seed", "--series"}},
      {{"--format", ""}, {"json", "text"}},
      {{"--format", "j"}, {"json"}},
      {{"--png", "p"}, {"picture.png"}},
      {{"--series", ""}, {"picture.png", "series.csv"}},
      {{"--animate", "s"}, {"series.csv"}},
      {{"--points", ""}, {}},
      {{"--points", "10", "--thr"}, {"--threads"}},
      // pidemo's own options, by the same completion; N stands for a number.
      {{"--pa"}, {"--pace"}, "pidemo"},
      {{"--pace", ""}, {"growing", "max"}, "pidemo"},
      {{"--seed", "0", "--so"}, {"--source"}, "pidemo"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> offered = Completions(root_, folder.Path(), c.program, c.words);
    std::vector<std::string> expected = c.expected;
    // Sorting both sides leaves the order out of the comparison, but an entry offered twice still
    // fails.
    std::sort(offered.begin(), offered.end());
    std::sort(expected.begin(), expected.end());
    std::string typed;
    // The brackets make an empty word visible: "[--format][]".
    for (const std::string& word : c.words) typed += "[" + word + "]";
    EXPECT_EQ(offered, expected) << c.program << " " << typed;
  }
}

TEST_F(PackageTest, LintianFindsNoFaultOfThePackage) {
  // What is left is not the package's to fix: the project has no address
  // yet (bogus-mail-host in the control file and the changelog).
  const std::vector<std::string> check = {"lintian",
                                          "--fail-on",
                                          "error,warning",
                                          "--suppress-tags",
                                          "bogus-mail-host,bogus-mail-host-in-debian-changelog",
                                          package_};
  // --fail-on turns any error or warning that is left into a non-zero status, so the status alone
  // decides, and the output is only for the message.
  const CommandEnd end = RunCommand(check);
  EXPECT_EQ(end.ExitStatus, 0) << Describe(check, end);
}

}  // namespace
}  // namespace pidemo
