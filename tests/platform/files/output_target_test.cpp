/*
 * Checks how ResolveOutputTarget sorts a name into a descriptor, another kind of node, a new file
 * or a regular file, and which path or number it gives. A folder with links, a dangling link and a
 * FIFO is set up first, and one table then runs through it. Expected paths start from the
 * canonical scratch folder, because resolved paths hold no links.
 */
#include "platform/files/output_target.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/platform/files/scratch_folder.h"

namespace pidemo {
namespace {

using testing::ScratchFolder;
using testing::WriteWholeFile;

TEST(OutputTargetTest, EachNameLeadsToWhatItNames) {
  ScratchFolder folder;
  // The scratch folder may itself be reached through a link.
  const std::string real = std::filesystem::canonical(folder.Path()).string();
  std::filesystem::create_directory(folder.File("d"));
  std::filesystem::create_directory_symlink("d", folder.File("dl"));
  WriteWholeFile(folder.File("d/real.csv"), "");
  std::filesystem::create_symlink("d/real.csv", folder.File("link.csv"));
  std::filesystem::create_symlink(real + "/link.csv", folder.File("absolute-link.csv"));
  // The link text counts from d, where the link is, and not from the scratch folder: the result is
  // d/later.csv.
  std::filesystem::create_symlink("later.csv", folder.File("d/dangling.csv"));
  // Nobody reads from this FIFO, so opening it for writing in the ordinary way would wait without
  // end.
  ASSERT_EQ(::mkfifo(folder.File("fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/stdout", folder.File("to-stdout"));

  struct Case {
    std::string name;
    TargetKind kind;
    std::string path;  // for a file: where it leads
    // Cases that are no descriptor leave this out and so expect -1.
    int descriptor = -1;
  };
  const Case cases[] = {
      {"-", TargetKind::kDescriptor, "", 1},
      {"/dev/stdout", TargetKind::kDescriptor, "", 1},
      {"/dev/stderr", TargetKind::kDescriptor, "", 2},
      {"/dev/fd/3", TargetKind::kDescriptor, "", 3},
      {"/proc/self/fd/7", TargetKind::kDescriptor, "", 7},
      {folder.File("to-stdout"), TargetKind::kDescriptor, "", 1},
      {"/dev/null", TargetKind::kOtherNode, "/dev/null"},
      {folder.File("fifo"), TargetKind::kOtherNode, real + "/fifo"},
      {folder.File("new.png"), TargetKind::kNewFile, real + "/new.png"},
      {folder.File("dl/new.png"), TargetKind::kNewFile, real + "/d/new.png"},
      {folder.File("d/real.csv"), TargetKind::kRegularFile, real + "/d/real.csv"},
      {folder.File("link.csv"), TargetKind::kRegularFile, real + "/d/real.csv"},
      {folder.File("absolute-link.csv"), TargetKind::kRegularFile, real + "/d/real.csv"},
      {folder.File("dl/dangling.csv"), TargetKind::kNewFile, real + "/d/later.csv"},
  };
  for (const Case& c : cases) {
    const OutputTarget target = ResolveOutputTarget(c.name);
    EXPECT_EQ(target.Kind, c.kind) << c.name;
    EXPECT_EQ(target.Path, c.path) << c.name;
    EXPECT_EQ(target.Descriptor, c.descriptor) << c.name;
  }
}

TEST(OutputTargetTest, ARelativeNameIsAbsoluteOnceResolved) {
  // Relies on the folder the test runs in having no file of this name.
  const OutputTarget target = ResolveOutputTarget("picture-that-is-not-there.png");
  EXPECT_EQ(target.Kind, TargetKind::kNewFile);
  EXPECT_EQ(target.Path,
            std::filesystem::canonical(".").string() + "/picture-that-is-not-there.png");
  // The folder stays as the user gave it, "." for a bare name, while Path is absolute.
  EXPECT_EQ(target.FolderAsWritten, ".");
}

}  // namespace
}  // namespace pidemo
