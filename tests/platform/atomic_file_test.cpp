/*
 * Follows an output file from the constructor to Commit or to destruction, looking at the folder
 * from outside after each step. Text goes through Stream() into a temporary file beside the
 * target, and the target's name changes hands only in Commit. Without that call the destructor has
 * to leave the folder as it was. Targets that cannot be written must be refused by the
 * constructor, before any output is produced, and a refusal or failed commit is an OutputFileError
 * whose text names the cause.
 */
#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "tests/platform/scratch_folder.h"

namespace pidemo {
namespace {

using testing::ReadWholeFile;
using testing::ScratchFolder;
using testing::WriteWholeFile;

using Names = std::set<std::string>;

TEST(AtomicFileTest, TargetAppearsWholeOnlyAtCommit) {
  ScratchFolder folder;
  const std::string target = folder.File("series.csv");
  AtomicFile file(target);
  std::fputs("half", file.Stream());
  std::fflush(file.Stream());

  // Until the commit only the temporary file is there, hidden, beside it.
  const Names before = folder.Names();
  ASSERT_EQ(before.size(), 1u);
  // rfind with position 0 can match only at the start, so this asks whether the name begins with
  // the prefix.
  EXPECT_EQ(before.begin()->rfind(".series.csv.", 0), 0u) << *before.begin();
  EXPECT_EQ(folder.File(*before.begin()), file.TemporaryPath());

  std::fputs(" and the rest", file.Stream());
  // The second piece was not flushed by the test, so Commit must write out what is still buffered
  // before the file takes its final name.
  file.Commit();
  EXPECT_EQ(folder.Names(), Names{"series.csv"});
  EXPECT_EQ(ReadWholeFile(target), "half and the rest");
}

TEST(AtomicFileTest, WithoutCommitTheOldFileStaysAndNothingIsLeft) {
  ScratchFolder folder;
  const std::string target = folder.File("picture.png");
  WriteWholeFile(target, "previous");
  {
    AtomicFile file(target);
    std::fputs("new", file.Stream());
  }
  EXPECT_EQ(folder.Names(), Names{"picture.png"});
  EXPECT_EQ(ReadWholeFile(target), "previous");

  AtomicFile replacement(target);
  std::fputs("new", replacement.Stream());
  EXPECT_EQ(ReadWholeFile(target), "previous");
  replacement.Commit();
  EXPECT_EQ(ReadWholeFile(target), "new");
}

TEST(AtomicFileTest, CommittedFileHasTheModeOfANewFile) {
  ScratchFolder folder;
  // A new file gets 0666 without the bits of the mask: 0666 & ~027 = 0640. The mask belongs to the
  // whole process, so it is put back before any assertion can end the test.
  const mode_t old_mask = ::umask(027);
  AtomicFile file(folder.File("picture.png"));
  file.Commit();
  ::umask(old_mask);
  struct stat status {};
  ASSERT_EQ(::stat(folder.File("picture.png").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
}

TEST(AtomicFileTest, PathsThatCannotBeWrittenAreRefusedUpFront) {
  ScratchFolder folder;
  WriteWholeFile(folder.File("plain"), "");
  std::filesystem::create_directory(folder.File("sub"));
  struct Case {
    std::string target;
    std::string message;
  };
  const Case cases[] = {
      {folder.File("missing/picture.png"), std::string("cannot write '") +
                                               folder.File("missing/picture.png") + "': folder '" +
                                               folder.File("missing") + "' does not exist"},
      {folder.File("plain/picture.png"),
       std::string("'") + folder.File("plain") + "' is not a folder"},
      {folder.File("sub"), "it is a folder, not a file"},
      {folder.File("sub/"), "it is a folder, not a file"},
  };
  for (const Case& c : cases) {
    try {
      AtomicFile file(c.target);
      // Unlike FAIL, this does not return from the test, so the remaining targets are still tried.
      ADD_FAILURE() << c.target << " was accepted";
    } catch (const OutputFileError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
  EXPECT_EQ(folder.Names(), (Names{"plain", "sub"}));
  EXPECT_TRUE(std::filesystem::is_empty(folder.File("sub")));
}

// Root may write anywhere; the check is made as an ordinary user then.
void BecomeAnOrdinaryUser() {
  constexpr uid_t kNobody = 65534;
  // The group has to change first: once the user is no longer root, the process may not change its
  // group.
  if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
    std::fputs("cannot drop root privileges\n", stderr);
    std::exit(2);
  }
}

TEST(AtomicFileTest, FolderWithoutWritePermissionIsRefused) {
  ScratchFolder folder;
  const std::string locked = folder.File("locked");
  std::filesystem::create_directory(locked);
  std::filesystem::permissions(locked, std::filesystem::perms(0555));
  // The folder above must let the ordinary user through.
  std::filesystem::permissions(folder.Path(), std::filesystem::perms(0755));
  // The block runs in a child process, so the test itself keeps its privileges. Status 0 means
  // refused, 1 accepted and 2 that root could not be given up; the message is matched on the
  // child's standard error.
  EXPECT_EXIT(
      {
        BecomeAnOrdinaryUser();
        try {
          AtomicFile file(locked + "/picture.png");
        } catch (const OutputFileError& error) {
          std::fprintf(stderr, "%s\n", error.what());
          std::exit(0);
        }
        std::exit(1);
      },
      ::testing::ExitedWithCode(0), "folder '.*/locked' is not writable \\(Permission denied\\)");
  EXPECT_TRUE(std::filesystem::is_empty(locked));
}

TEST(AtomicFileTest, FailedCommitRemovesTheTemporaryFileAndTellsWhy) {
  ScratchFolder folder;
  const std::string target = folder.File("picture.png");
  AtomicFile file(target);
  std::fputs("new", file.Stream());
  // Something else takes the name meanwhile, as a folder that is not empty:
  // the rename cannot replace it.
  std::filesystem::create_directories(target + "/inside");
  try {
    file.Commit();
    FAIL() << "the commit should fail";
  } catch (const OutputFileError& error) {
    EXPECT_EQ(std::string(error.what()).rfind(std::string("cannot write '") + target + "': ", 0),
              0u)
        << error.what();
  }
  // The AtomicFile is still alive here, so it was Commit and not the destructor that removed the
  // temporary file.
  EXPECT_EQ(folder.Names(), Names{"picture.png"});
  EXPECT_TRUE(std::filesystem::is_directory(target));
}

}  // namespace
}  // namespace pidemo
