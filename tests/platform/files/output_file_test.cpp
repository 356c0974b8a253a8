/*
 * Runs OutputFile and CommitOutputs on real files: text goes into a temporary file beside the
 * final target, and the commit renames it over the target. The tests look at what the constructor
 * refuses, at the folder before the commit, and at the folder after a commit that succeeds or
 * fails. Comparing the whole set of names in the scratch folder also shows temporary files left
 * behind. Work that must be done as an ordinary user runs in a child process made by EXPECT_EXIT,
 * since a process that has given up root cannot go back.
 */
#include "platform/files/output_file.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "tests/platform/files/scratch_folder.h"

namespace pidemo {
namespace {

using testing::ReadWholeFile;
using testing::ScratchFolder;
using testing::WriteWholeFile;

using Names = std::set<std::string>;

// Lets a test name its files in braces. The order given is the order handed to CommitOutputs, and
// the files stay owned by the test.
void Commit(std::initializer_list<OutputFile*> files) {
  const std::vector<OutputFile*> list(files);
  CommitOutputs(list);
}

TEST(OutputFileTest, TargetAppearsWholeOnlyAtCommit) {
  ScratchFolder folder;
  const std::string target = folder.File("series.csv");
  OutputFile file(target);
  std::fputs("half", file.Stream());
  std::fflush(file.Stream());

  // Until the commit only the temporary file is there, hidden, beside it.
  const Names before = folder.Names();
  ASSERT_EQ(before.size(), 1u);
  // rfind with start position 0 can only match at the very beginning, so this asks whether the
  // name starts with a dot, the target's name and another dot.
  EXPECT_EQ(before.begin()->rfind(".series.csv.", 0), 0u) << *before.begin();
  EXPECT_EQ(folder.File(*before.begin()), file.TemporaryPath());

  std::fputs(" and the rest", file.Stream());
  Commit({&file});
  EXPECT_EQ(folder.Names(), Names{"series.csv"});
  EXPECT_EQ(ReadWholeFile(target), "half and the rest");
}

TEST(OutputFileTest, WithoutCommitTheOldFileStaysAndNothingIsLeft) {
  ScratchFolder folder;
  const std::string target = folder.File("picture.png");
  WriteWholeFile(target, "previous");
  {
    // Leaving this block destroys the file without a commit; the destructor has to remove the
    // temporary file, and the target must not be touched.
    OutputFile file(target);
    std::fputs("new", file.Stream());
  }
  EXPECT_EQ(folder.Names(), Names{"picture.png"});
  EXPECT_EQ(ReadWholeFile(target), "previous");

  // An abandoned attempt must not stand in the way of a later one for the same target.
  OutputFile replacement(target);
  std::fputs("new", replacement.Stream());
  EXPECT_EQ(ReadWholeFile(target), "previous");
  Commit({&replacement});
  EXPECT_EQ(ReadWholeFile(target), "new");
  EXPECT_EQ(folder.Names(), Names{"picture.png"});
}

// The ASSERT macros return without a value and so cannot be used in here. A failed stat is
// recorded as a test failure instead, and the caller gets a status that is all zeros. Links are
// followed, so the status is that of the file at their end.
struct stat StatusOf(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) ADD_FAILURE() << "no " << path;
  return status;
}

TEST(OutputFileTest, NewFileHasTheModeOfANewFile) {
  ScratchFolder folder;
  // The mask belongs to the whole process. It is in force while the file is made and while it is
  // committed, and is put back before the check so that other tests do not run under it.
  const mode_t old_mask = ::umask(027);
  OutputFile file(folder.File("picture.png"));
  Commit({&file});
  ::umask(old_mask);
  // A new file asks for 0666; mask 027 takes writing from the group and everything from others,
  // which leaves 0640.
  EXPECT_EQ(StatusOf(folder.File("picture.png")).st_mode & 0777, 0640u);
}

TEST(OutputFileTest, ReplacedFileKeepsTheOldModeAndOwner) {
  ScratchFolder folder;
  const std::string target = folder.File("series.csv");
  struct Case {
    mode_t mode;
    bool other_owner;  // root can give the new file the old one's owner
  };
  const Case cases[] = {{0600, false}, {0640, false}, {0604, ::geteuid() == 0}};
  constexpr uid_t kNobody = 65534;
  for (const Case& c : cases) {
    WriteWholeFile(target, "old");
    // chmod sets the bits exactly, whatever the umask is, so the comparison below does not depend
    // on who runs the test.
    ASSERT_EQ(::chmod(target.c_str(), c.mode), 0);
    if (c.other_owner) {
      ASSERT_EQ(::chown(target.c_str(), kNobody, kNobody), 0);
    }
    // Taken before the OutputFile exists, so that it describes the old file alone.
    const struct stat before = StatusOf(target);
    OutputFile file(target);
    std::fputs("new", file.Stream());
    Commit({&file});
    const struct stat after = StatusOf(target);
    EXPECT_EQ(after.st_mode & 0777, c.mode);
    EXPECT_EQ(after.st_uid, before.st_uid) << std::oct << c.mode;
    EXPECT_EQ(after.st_gid, before.st_gid) << std::oct << c.mode;
    // The old file and the temporary one exist side by side until the rename, so they cannot share
    // an inode number. Equal numbers would mean that the old file was opened and overwritten.
    EXPECT_NE(after.st_ino, before.st_ino) << "replaced, not rewritten in place";
    EXPECT_EQ(ReadWholeFile(target), "new");
  }
}

TEST(OutputFileTest, ALinkKeepsPointingAtItsReplacedTarget) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder.File("data"));
  WriteWholeFile(folder.File("data/real.csv"), "old");
  std::filesystem::create_symlink("data/real.csv", folder.File("link.csv"));
  std::filesystem::create_symlink("link.csv", folder.File("link-to-link.csv"));
  // Names a file that does not exist yet; the commit has to create data/later.csv and leave the
  // link alone.
  std::filesystem::create_symlink("data/later.csv", folder.File("dangling.csv"));
  for (const char* name : {"link.csv", "link-to-link.csv", "dangling.csv"}) {
    OutputFile file(folder.File(name));
    // The temporary file is beside the final target, on its file system.
    EXPECT_EQ(std::filesystem::path(file.TemporaryPath()).parent_path(),
              std::filesystem::path(folder.File("data")));
    std::fputs(name, file.Stream());
    Commit({&file});
    EXPECT_TRUE(std::filesystem::is_symlink(folder.File(name))) << name;
    EXPECT_EQ(ReadWholeFile(folder.File(name)), name);
  }
  // Two of the links lead to this file. The loop wrote "link.csv" through the first and then
  // "link-to-link.csv" through the second, so the later text stays.
  EXPECT_EQ(ReadWholeFile(folder.File("data/real.csv")), "link-to-link.csv");
  EXPECT_EQ(ReadWholeFile(folder.File("data/later.csv")), "dangling.csv");
  EXPECT_EQ(folder.Names(), (Names{"data", "dangling.csv", "link-to-link.csv", "link.csv"}));
}

TEST(OutputFileTest, TheLongestNameTheFolderTakesWorks) {
  ScratchFolder folder;
  // File names usually end at 255 bytes. The temporary name adds at least two dots to the
  // target's, so for a target of 255 it would be 257 or more if the target's name were not
  // shortened in it.
  for (const std::size_t length : {250u, 255u}) {
    const std::string target = folder.File(std::string(length, 'n'));
    OutputFile file(target);
    EXPECT_LE(std::filesystem::path(file.TemporaryPath()).filename().string().size(), 255u);
    std::fputs("whole", file.Stream());
    Commit({&file});
    EXPECT_EQ(ReadWholeFile(target), "whole");
  }
  EXPECT_EQ(folder.Names().size(), 2u);
}

TEST(OutputFileTest, PathsThatCannotBeWrittenAreRefusedUpFront) {
  ScratchFolder folder;
  WriteWholeFile(folder.File("plain"), "");
  std::filesystem::create_directory(folder.File("sub"));
  std::filesystem::create_symlink("loop-b", folder.File("loop-a"));
  std::filesystem::create_symlink("loop-a", folder.File("loop-b"));
  std::filesystem::create_symlink("sub", folder.File("link-to-sub"));
  struct Case {
    std::string target;
    std::string message;
  };
  // Each message is a piece that the error text must contain, not the whole of it. In the case
  // with a line break in the folder's name, the message must show a backslash and an n instead, so
  // that an error stays on one line.
  const Case cases[] = {
      {folder.File("missing/picture.png"), std::string("cannot write '") +
                                               folder.File("missing/picture.png") + "': folder '" +
                                               folder.File("missing") + "' does not exist"},
      {folder.File("plain/picture.png"),
       std::string("'") + folder.File("plain") + "' is not a folder"},
      {folder.File("sub"), "it is a folder, not a file"},
      {folder.File("sub/"), "it is a folder, not a file"},
      {folder.File("link-to-sub"), "it is a folder, not a file"},
      {folder.File("loop-a"), "Too many levels of symbolic links"},
      {folder.File("new\nline/x.csv"), "folder '" + folder.File("new\\nline") + "' does not exist"},
      {"/dev/fd/999", "cannot write '/dev/fd/999': Bad file descriptor"},
  };
  for (const Case& c : cases) {
    try {
      // The constructor alone has to refuse; nothing is written or committed here. ADD_FAILURE
      // below does not end the test, so the remaining cases still run.
      OutputFile file(c.target);
      ADD_FAILURE() << c.target << " was accepted";
    } catch (const OutputFileError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
      EXPECT_EQ(std::string(error.what()).find('\n'), std::string::npos) << error.what();
    }
  }
  // The refusals must not have created a folder, a target or a temporary file: only what was set
  // up above is there.
  EXPECT_EQ(folder.Names(), (Names{"link-to-sub", "loop-a", "loop-b", "plain", "sub"}));
  EXPECT_TRUE(std::filesystem::is_empty(folder.File("sub")));
}

// Root may write anywhere; the check is made as an ordinary user then.
void BecomeAnOrdinaryUser() {
  constexpr uid_t kNobody = 65534;
  // The order matters: once setuid has given up root, the process may no longer change its groups,
  // so those go first. A process that is not root skips all three calls. If one of them fails,
  // exit code 2 keeps the caller's test from passing while still running as root.
  if (::geteuid() == 0 &&
      (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
    std::fputs("cannot drop root privileges\n", stderr);
    std::exit(2);
  }
}

// Made in a child, told on its standard error, so that the test can run it
// as another user: exit 0 when refused.
void ExpectRefusedAsOrdinaryUser(const std::string& target, const std::string& message) {
  // The child's exit code carries the result: 0 when the constructor refused, 1 when it accepted
  // the target, 2 when root could not be given up. The message is a regular expression searched
  // for in the child's standard error, so callers must escape characters such as parentheses.
  EXPECT_EXIT(
      {
        BecomeAnOrdinaryUser();
        try {
          OutputFile file(target);
        } catch (const OutputFileError& error) {
          std::fprintf(stderr, "%s\n", error.what());
          std::exit(0);
        }
        std::exit(1);
      },
      ::testing::ExitedWithCode(0), message);
}

TEST(OutputFileTest, FolderWithoutWritePermissionIsRefused) {
  ScratchFolder folder;
  const std::string locked = folder.File("locked");
  std::filesystem::create_directory(locked);
  // 0555 lets everyone list and enter the folder but nobody except root create a file in it.
  std::filesystem::permissions(locked, std::filesystem::perms(0555));
  // The folder above must let the ordinary user through.
  std::filesystem::permissions(folder.Path(), std::filesystem::perms(0755));
  // The .* stands for the path of the scratch folder, which differs from run to run.
  ExpectRefusedAsOrdinaryUser(locked + "/picture.png",
                              "folder '.*/locked' is not writable \\(Permission denied\\)");
  EXPECT_TRUE(std::filesystem::is_empty(locked));
}

// In a sticky folder the rename over another user's file would fail after
// the run; it is found before.
TEST(OutputFileTest, AnotherUsersFileInAStickyFolderIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a file of another user";
  ScratchFolder folder;
  const std::string shared = folder.File("shared");
  std::filesystem::create_directory(shared);
  std::filesystem::permissions(shared, std::filesystem::perms(01777));
  std::filesystem::permissions(folder.Path(), std::filesystem::perms(0755));
  // The file is root's, and its mode is then set to 0666 so that the ordinary user may write to
  // it. That leaves the folder's sticky bit as what forbids replacing it.
  WriteWholeFile(shared + "/roots.csv", "old");
  ::chmod((shared + "/roots.csv").c_str(), 0666);
  ExpectRefusedAsOrdinaryUser(shared + "/roots.csv",
                              "it belongs to another user, and folder '.*/shared' lets only a "
                              "file's owner replace it");
  EXPECT_EQ(folder.Names(), Names{"shared"});
  // folder.Names() lists only the scratch folder itself, so a temporary file inside shared would
  // not show there and is counted here.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shared), {}), 1)
      << "a temporary file was left";
  EXPECT_EQ(ReadWholeFile(shared + "/roots.csv"), "old");
}

// The new file cannot keep a group the user is not in; what that group
// could do must not pass to the user's own group.
TEST(OutputFileTest, AGroupThatCannotBeKeptGetsNoMoreThanEveryoneHad) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a file of another user";
  ScratchFolder folder;
  const std::string shared = folder.File("shared");
  std::filesystem::create_directory(shared);
  // Without the sticky bit, unlike in the test above: anyone may replace root's file in this
  // folder, so the commit can succeed.
  std::filesystem::permissions(shared, std::filesystem::perms(0777));
  std::filesystem::permissions(folder.Path(), std::filesystem::perms(0755));
  const std::string target = shared + "/drop.csv";
  WriteWholeFile(target, "old");
  ::chmod(target.c_str(), 0662);
  // An exception from the constructor or the commit would keep the child from reaching exit code
  // 0. The empty pattern accepts any output. Nothing in the child's memory comes back, so the
  // parent judges by the file on disk.
  EXPECT_EXIT(
      {
        BecomeAnOrdinaryUser();
        OutputFile file(target);
        std::fputs("new", file.Stream());
        Commit({&file});
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  struct stat replaced {};
  ASSERT_EQ(::stat(target.c_str(), &replaced), 0);
  EXPECT_NE(replaced.st_gid, 0u);
  // From 0662 the owner's 6 and the others' 2 stay. The group's 6 would now serve the user's own
  // group, so it shrinks to the 2 that everyone had, which makes 0622.
  EXPECT_EQ(replaced.st_mode & 0777, 0622u);
  EXPECT_EQ(ReadWholeFile(target), "new");
}

TEST(OutputFileTest, FailedCommitRemovesTheTemporaryFileAndTellsWhy) {
  ScratchFolder folder;
  const std::string target = folder.File("picture.png");
  // Must come before the folder is made below: a target that is a folder already would be refused
  // by the constructor, and the commit would not be reached.
  OutputFile file(target);
  std::fputs("new", file.Stream());
  // Something else takes the name meanwhile, as a folder that is not empty:
  // the rename cannot replace it.
  std::filesystem::create_directories(target + "/inside");
  try {
    Commit({&file});
    FAIL() << "the commit should fail";
  } catch (const OutputFileError& error) {
    // The text must begin this way, naming the target the user asked for and not the temporary
    // file.
    EXPECT_EQ(std::string(error.what()).rfind(std::string("cannot write '") + target + "': ", 0),
              0u)
        << error.what();
  }
  // The one name left is the folder that took the target's place; the temporary file is gone.
  EXPECT_EQ(folder.Names(), Names{"picture.png"});
  EXPECT_TRUE(std::filesystem::is_directory(target));
}

// The second rename fails after the first succeeded: the first target gets
// its old file back (or, when it was new, goes again).
TEST(OutputFileTest, ASecondFailedRenamePutsTheFirstTargetBack) {
  for (const bool first_existed : {true, false}) {
    ScratchFolder folder;
    const std::string first = folder.File("picture.png");
    const std::string second = folder.File("series.csv");
    if (first_existed) WriteWholeFile(first, "old picture");
    OutputFile picture(first);
    OutputFile series(second);
    std::fputs("new picture", picture.Stream());
    std::fputs("new series", series.Stream());
    // Made only after both files were constructed, so that the trouble first shows at the rename.
    std::filesystem::create_directories(second + "/inside");
    try {
      // The picture stands first in the list, so its rename is done by the time the one for the
      // series fails.
      Commit({&picture, &series});
      FAIL() << "the commit should fail";
    } catch (const OutputFileError& error) {
      EXPECT_EQ(std::string(error.what()).rfind("cannot write '" + second + "': ", 0), 0u)
          << error.what();
      // The first target has been put back by then, so the error must not speak of a target
      // replaced already.
      EXPECT_EQ(std::string(error.what()).find("replaced already"), std::string::npos)
          << error.what();
    }
    if (first_existed) {
      EXPECT_EQ(ReadWholeFile(first), "old picture");
      // series.csv is the folder made above. A copy kept for putting the picture back, or a
      // temporary file, would show as a further name.
      EXPECT_EQ(folder.Names(), (Names{"picture.png", "series.csv"}));
    } else {
      EXPECT_EQ(folder.Names(), Names{"series.csv"});
    }
  }
}

// The step before the renames (the report) sees every file complete and
// no target changed yet; when it fails, no target changes at all.
TEST(OutputFileTest, WhatComesBeforeTheRenamesCanStillStopThem) {
  for (const bool step_fails : {false, true}) {
    ScratchFolder folder;
    const std::string target = folder.File("picture.png");
    WriteWholeFile(target, "old");
    OutputFile file(target);
    std::fputs("new", file.Stream());
    const std::vector<OutputFile*> files = {&file};
    const auto before_renaming = [&] {
      // Read through its path and not through the stream, so this holds only if the buffered text
      // has been flushed to the file before the step runs.
      EXPECT_EQ(ReadWholeFile(file.TemporaryPath()), "new");
      EXPECT_EQ(ReadWholeFile(target), "old");
      // The exception has to come out of CommitOutputs to the caller, with the target left alone
      // and the temporary file removed.
      if (step_fails) throw std::runtime_error("the report");
    };
    if (step_fails) {
      EXPECT_THROW(CommitOutputs(files, before_renaming), std::runtime_error);
    } else {
      CommitOutputs(files, before_renaming);
    }
    EXPECT_EQ(ReadWholeFile(target), step_fails ? "old" : "new");
    EXPECT_EQ(folder.Names(), Names{"picture.png"});
  }
}

TEST(OutputFileTest, AFailedWriteReplacesNothing) {
  ScratchFolder folder;
  WriteWholeFile(folder.File("picture.png"), "old");
  OutputFile picture(folder.File("picture.png"));
  OutputFile full("/dev/full");
  // A device is not replaced by a rename; the text goes straight into it.
  EXPECT_TRUE(full.IsWrittenDirectly());
  std::fputs("new", picture.Stream());
  // So short a text stays in the stream's buffer. The device's error comes up only when the buffer
  // is flushed, which here is during the commit.
  std::fputs("anything", full.Stream());
  try {
    // The picture comes first and has nothing wrong with it, yet the failure of the file after it
    // must leave its target as it was.
    Commit({&picture, &full});
    FAIL() << "the commit should fail";
  } catch (const OutputFileError& error) {
    EXPECT_STREQ(error.what(), "cannot write '/dev/full': No space left on device");
  }
  EXPECT_EQ(ReadWholeFile(folder.File("picture.png")), "old");
}

TEST(OutputFileTest, OneFileReachedTwoWaysIsTheSameFile) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder.File("d"));
  std::filesystem::create_directory_symlink("d", folder.File("dl"));
  WriteWholeFile(folder.File("h1"), "");
  std::filesystem::create_hard_link(folder.File("h1"), folder.File("h2"));
  struct Case {
    std::string a, b;
    bool same;
  };
  // A file that is not there yet has no inode to compare, so the folder it leads to and its name
  // must decide: d and dl are one folder. Hard links are the opposite case, two names for one
  // inode. Descriptors match by number, as "-" and /dev/stdout both mean 1.
  const Case cases[] = {
      {folder.File("d/new.png"), folder.File("dl/new.png"), true},  // not there yet
      {folder.File("d/new.png"), folder.File("d/./new.png"), true},
      {folder.File("h1"), folder.File("h2"), true},
      {"-", "/dev/stdout", true},
      {"/dev/fd/1", "/proc/self/fd/1", true},
      {"/dev/null", "/dev/null", true},
      {folder.File("d/new.png"), folder.File("d/new.csv"), false},
      {folder.File("h1"), folder.File("d/new.png"), false},
      {"/dev/null", "/dev/full", false},
  };
  for (const Case& c : cases) {
    // Both exist at once, even for one target, and neither is committed. They vanish at the end of
    // each round, so d/new.png is still missing when a later case needs it to be.
    const OutputFile a(c.a);
    const OutputFile b(c.b);
    EXPECT_EQ(a.IsSameFileAs(b), c.same) << c.a << " and " << c.b;
  }
}

}  // namespace
}  // namespace pidemo
