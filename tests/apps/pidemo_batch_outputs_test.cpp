// pidemo-batch's output files as a hostile but fair user sees them: targets
// that are not regular files, links, modes, two names for one file, a full
// disk, a standard output that cannot be written, signals and limits in the
// middle of a run. Each case is the real program, run as a process.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/apps/batch_process.h"
#include "tests/apps/unwritable_outputs.h"
#include "tests/platform/files/scratch_folder.h"

namespace pidemo {
namespace {

using namespace std::chrono_literals;
using testing::BatchProcess;
using testing::HasTemporaryFiles;
using testing::ProcessEnd;
using testing::RunBatch;
using testing::ScratchFolder;
using testing::StartOptions;
using testing::WithoutLongRunNotice;
using testing::WriteWholeFile;
using Names = std::set<std::string>;

std::string ReadWholeFile(const std::string& path) { return testing::ReadWholeFile(path); }

// The seed is fixed, so two of these runs give the same bytes and their outputs can be compared
// whole.
const std::vector<std::string> kShortRun = {"--seed", "0", "--points", "12500"};

// Works on a copy, so the shared list stays as it is for the next caller.
std::vector<std::string> ShortRunWith(std::initializer_list<std::string> more) {
  std::vector<std::string> arguments = kShortRun;
  arguments.insert(arguments.end(), more);
  return arguments;
}

// What the short run writes to a regular file named series.csv.
const std::string& ShortRunSeries() {
  // Made by a real run at the first call and kept for later ones. If that run fails, the exception
  // leaves the static uninitialised and the next call tries again.
  static const std::string series = [] {
    ScratchFolder folder;
    const ProcessEnd end = RunBatch(folder, ShortRunWith({"--series", "series.csv"}));
    if (end.ExitStatus != 0) throw std::runtime_error(end.Error);
    return ReadWholeFile(folder.File("series.csv"));
  }();
  return series;
}

// Used to turn a skipped test into a failure where root is expected.
bool InCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string(ci) == "true";
}

// Reads a FIFO to its end on a thread of its own, as `cat fifo` would.
class FifoReader {
 public:
  // Opening a FIFO to read waits for a writer, and opening it to write waits for a reader, so the
  // reading needs its own thread. contents_ is declared before thread_ and therefore exists when
  // the thread stores into it.
  explicit FifoReader(std::string path)
      : thread_([this, path = std::move(path)] { contents_ = ReadWholeFile(path); }) {}
  ~FifoReader() {
    // Destroying a thread that was not joined would end the test process. The join returns once a
    // writer has opened the FIFO and closed it again.
    if (thread_.joinable()) thread_.join();
  }
  FifoReader(const FifoReader&) = delete;
  FifoReader& operator=(const FifoReader&) = delete;
  // The join both waits for the end of the stream and makes contents_ ready to read here. Call it
  // once: joining a second time throws.
  std::string Contents() {
    thread_.join();
    return contents_;
  }

 private:
  std::string contents_;
  std::thread thread_;
};

TEST(PidemoBatchOutputsTest, TargetsThatAreNotRegularFilesAreWrittenDirectly) {
  // Where the bytes of the series should turn up, which decides the checks made for a case.
  enum class SeriesGoesTo { kStandardOutput, kTheFifo, kNowhere };
  struct Case {
    std::string target;
    SeriesGoesTo goes_to;
  };
  const Case cases[] = {
      {"-", SeriesGoesTo::kStandardOutput},
      {"/dev/stdout", SeriesGoesTo::kStandardOutput},
      {"/dev/fd/1", SeriesGoesTo::kStandardOutput},
      {"/proc/self/fd/1", SeriesGoesTo::kStandardOutput},
      {"link-to-stdout", SeriesGoesTo::kStandardOutput},
      {"fifo", SeriesGoesTo::kTheFifo},
      {"null-device", SeriesGoesTo::kNowhere},
      {"/dev/null", SeriesGoesTo::kNowhere},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    ASSERT_EQ(::mkfifo(folder.File("fifo").c_str(), 0600), 0);
    ASSERT_EQ(::mknod(folder.File("null-device").c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0)
        << "making a device node needs root";
    std::filesystem::create_symlink("/dev/stdout", folder.File("link-to-stdout"));
    const Names before = folder.Names();

    std::optional<FifoReader> reader;
    // The reader starts before the program, whose open of the FIFO could otherwise wait without
    // end. In the other cases nobody writes to the FIFO, so a reader there would never finish.
    if (c.goes_to == SeriesGoesTo::kTheFifo) reader.emplace(folder.File("fifo"));
    const ProcessEnd end = RunBatch(folder, ShortRunWith({"--series", c.target}));
    EXPECT_EQ(end.ExitStatus, 0) << c.target << ": " << end.Error;
    EXPECT_EQ(end.Error, "") << c.target;
    if (c.goes_to == SeriesGoesTo::kStandardOutput) {
      // The report is left out: it would break the series.
      EXPECT_EQ(end.Output, ShortRunSeries()) << c.target;
    } else {
      // With the series going elsewhere, standard output is free for the report.
      EXPECT_NE(end.Output.find("total_count: 12500\n"), std::string::npos) << c.target;
    }
    if (reader) {
      EXPECT_EQ(reader->Contents(), ShortRunSeries());
    }
    // Nothing made, nothing replaced: the FIFO and the device are still there.
    EXPECT_EQ(folder.Names(), before) << c.target;
    // A target replaced by a regular file would keep its name and pass the check of names, so the
    // types are checked as well.
    struct stat status {};
    ASSERT_EQ(::stat(folder.File("fifo").c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    ASSERT_EQ(::stat(folder.File("null-device").c_str(), &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
  }
}

TEST(PidemoBatchOutputsTest, PictureStreamsThroughAFifo) {
  ScratchFolder folder;
  ASSERT_EQ(::mkfifo(folder.File("fifo").c_str(), 0600), 0);
  // The regular file gives the bytes to compare with. A FIFO cannot be rewound, so the picture has
  // to be written front to back, with no return to fill in a length or checksum.
  const ProcessEnd regular = RunBatch(folder, ShortRunWith({"--png", "picture.png"}));
  ASSERT_EQ(regular.ExitStatus, 0) << regular.Error;
  FifoReader reader(folder.File("fifo"));
  const ProcessEnd streamed = RunBatch(folder, ShortRunWith({"--png", "fifo"}));
  EXPECT_EQ(streamed.ExitStatus, 0) << streamed.Error;
  EXPECT_TRUE(reader.Contents() == ReadWholeFile(folder.File("picture.png")));
  EXPECT_EQ(streamed.Output, regular.Output);
}

// Follows links, so it describes the file at the end of one. On failure it records the failure and
// returns a zeroed status, and the test goes on.
struct stat StatusOf(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) ADD_FAILURE() << "no " << path;
  return status;
}

TEST(PidemoBatchOutputsTest, ALinkedFileIsReplacedWithItsModeAndOwnerAndTheLinkStays) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder.File("data"));
  const std::string real = folder.File("data/series.csv");
  WriteWholeFile(real, "old");
  ASSERT_EQ(::chmod(real.c_str(), 0600), 0);
  // A new file made by root would belong to root, so another owner and the narrow mode show
  // whether both are carried over to the replacement.
  ASSERT_EQ(::chown(real.c_str(), testing::kNobody, testing::kNobody), 0) << "needs root";
  std::filesystem::create_symlink("data/series.csv", folder.File("link.csv"));

  const ProcessEnd end = RunBatch(folder, ShortRunWith({"--series", "link.csv"}));
  ASSERT_EQ(end.ExitStatus, 0) << end.Error;
  EXPECT_TRUE(std::filesystem::is_symlink(folder.File("link.csv")));
  EXPECT_EQ(std::filesystem::read_symlink(folder.File("link.csv")), "data/series.csv");
  EXPECT_EQ(ReadWholeFile(real), ShortRunSeries());
  const struct stat status = StatusOf(real);
  // The mask keeps the permission, set-id and sticky bits and drops the file type, which st_mode
  // also holds.
  EXPECT_EQ(status.st_mode & 07777, 0600u);
  EXPECT_EQ(status.st_uid, testing::kNobody);
  EXPECT_EQ(status.st_gid, testing::kNobody);
  EXPECT_EQ(folder.Names(), (Names{"data", "link.csv"}));
  EXPECT_EQ(std::filesystem::directory_iterator(folder.File("data"))->path().filename(),
            "series.csv");
}

// Any name the file system takes, however long or odd, is a name for an
// output: the temporary name beside it is cut to fit.
TEST(PidemoBatchOutputsTest, AnyNameTheFolderTakesWorks) {
  // 255 bytes is the usual limit for a name on Linux, and 250 leaves just five, so a temporary
  // name made by adding a longer suffix would not fit. The literal is split before the "d" because
  // that letter would be read as one more hex digit of \xb3.
  for (const std::string& name :
       {std::string(250, 'n'), std::string(255, 'n'), std::string("new\nline.csv"),
        std::string("\xc5\x82\xc3\xb3"
                    "d\xc5\xba.csv"),
        std::string(" -blank.csv")}) {
    ScratchFolder folder;
    const ProcessEnd end = RunBatch(folder, ShortRunWith({"--series", name}));
    EXPECT_EQ(end.ExitStatus, 0) << name << ": " << end.Error;
    EXPECT_EQ(folder.Names(), Names{name});
    EXPECT_EQ(ReadWholeFile(folder.File(name)), ShortRunSeries()) << name;
  }
}

// A small file system of its own that fills up, mounted for the test.
class SmallFileSystem {
 public:
  // The folder has to exist as the mount point. A refused mount is remembered, not thrown, so that
  // the test can choose between skipping and failing.
  SmallFileSystem(std::string path, const char* size) : path_(std::move(path)) {
    std::filesystem::create_directory(path_);
    mounted_ =
        ::mount("tmpfs", path_.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) == 0;
  }
  ~SmallFileSystem() {
    // A detaching unmount works even while something still has a file open there; a plain one
    // would be refused as busy.
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;
  bool Mounted() const { return mounted_; }

 private:
  std::string path_;
  bool mounted_ = false;
};

TEST(PidemoBatchOutputsTest, AFullDiskStopsTheRunAtOnceAndReplacesNothing) {
  struct Case {
    std::vector<std::string> arguments;
    std::string on_the_small_disk;
  };
  // The series's size at least fits in the free space (see the test
  // after this one), its real size does not; the animation is long but for
  // the full disk. The run must stop at its first refusal.
  const Case cases[] = {
      {{"--points", "2e6", "--png", "picture.png", "--series", "small/series.csv"}, "series.csv"},
      {{"--points", "1e12", "--png", "picture.png", "--animate", "small/forming.gif", "--frames",
        "10000"},
       "forming.gif"},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    const SmallFileSystem small(folder.File("small"), "64k");
    if (!small.Mounted()) {
      // Only root, and not in every container, may mount; CI runs as root.
      if (InCi()) FAIL() << "cannot mount a tmpfs: " << std::strerror(errno);
      GTEST_SKIP() << "cannot mount a tmpfs here";
    }
    const std::string full_target = "small/" + c.on_the_small_disk;
    WriteWholeFile(folder.File("picture.png"), "old picture");
    WriteWholeFile(folder.File(full_target), "old " + c.on_the_small_disk);
    const ProcessEnd end = RunBatch(folder, c.arguments);
    EXPECT_EQ(end.ExitStatus, 2) << full_target;
    EXPECT_EQ(end.Error,
              "pidemo-batch: cannot write '" + full_target + "': No space left on device\n");
    EXPECT_EQ(end.Output, "");
    EXPECT_EQ(folder.Names(), (Names{"picture.png", "small"}));
    EXPECT_EQ(ReadWholeFile(folder.File("picture.png")), "old picture");
    EXPECT_EQ(ReadWholeFile(folder.File(full_target)), "old " + c.on_the_small_disk);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.File("small")),
                            std::filesystem::directory_iterator()),
              1)
        << full_target;
  }
}

// A limit on the size of a file (ulimit -f) is a write that fails, during
// the run or at its end: not a SIGXFSZ that ends the program on the spot,
// saying nothing and leaving its temporary file.
TEST(PidemoBatchOutputsTest, AFileSizeLimitIsAWriteThatFailsAndReplacesNothing) {
  struct Case {
    std::vector<std::string> arguments;
    std::string too_large;
  };
  const Case cases[] = {
      {{"--points", "1e6", "--png", "picture.png", "--series", "series.csv"}, "series.csv"},
      {{"--screen", "4096x4096", "--points", "2500", "--png", "picture.png", "--series",
        "series.csv"},
       "picture.png"},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    WriteWholeFile(folder.File("picture.png"), "old picture");
    WriteWholeFile(folder.File("series.csv"), "old series");
    const ProcessEnd end = RunBatch(folder, c.arguments, {.FileSizeLimit = 16 * 1024});
    EXPECT_EQ(end.Signal, 0) << c.too_large;
    EXPECT_EQ(end.ExitStatus, 2) << c.too_large;
    EXPECT_EQ(end.Error, "pidemo-batch: cannot write '" + c.too_large + "': File too large\n");
    EXPECT_EQ(end.Output, "");
    EXPECT_EQ(folder.Names(), (Names{"picture.png", "series.csv"}));
    EXPECT_EQ(ReadWholeFile(folder.File("picture.png")), "old picture");
    EXPECT_EQ(ReadWholeFile(folder.File("series.csv")), "old series");
  }
}

// A series whose rows cannot fit in the free space of the file system it
// goes to is refused before the first point, not when the disk is full
// (for 5e17 points, after some 16 PB); one that fits is written.
TEST(PidemoBatchOutputsTest, ASeriesThatCannotFitIsRefusedBeforeTheFirstPoint) {
  const std::string refusals[][2] = {
      {"5e17", "small/series.csv"},
      {"1e8", "small/series.jsonl"},
  };
  for (const auto& [points, target] : refusals) {
    ScratchFolder folder;
    const SmallFileSystem small(folder.File("small"), "64k");
    if (!small.Mounted()) {
      if (InCi()) FAIL() << "cannot mount a tmpfs: " << std::strerror(errno);
      GTEST_SKIP() << "cannot mount a tmpfs here";
    }
    WriteWholeFile(folder.File("picture.png"), "old picture");
    WriteWholeFile(folder.File(target), "old series");
    const ProcessEnd end =
        RunBatch(folder, {"--points", points, "--png", "picture.png", "--series", target});
    EXPECT_EQ(end.ExitStatus, 2) << points;
    const std::string prefix =
        "pidemo-batch: cannot write '" + target + "': the series needs at least ";
    EXPECT_TRUE(end.Error.starts_with(prefix)) << end.Error;
    EXPECT_TRUE(end.Error.ends_with(" are free there\n")) << end.Error;
    EXPECT_EQ(std::count(end.Error.begin(), end.Error.end(), '\n'), 1) << end.Error;
    EXPECT_EQ(end.Output, "");
    EXPECT_EQ(folder.Names(), (Names{"picture.png", "small"}));
    EXPECT_EQ(ReadWholeFile(folder.File("picture.png")), "old picture");
    EXPECT_EQ(ReadWholeFile(folder.File(target)), "old series");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.File("small")), {}), 1);
  }
  ScratchFolder folder;
  const SmallFileSystem small(folder.File("small"), "64k");
  ASSERT_TRUE(small.Mounted());
  const ProcessEnd end = RunBatch(folder, ShortRunWith({"--series", "small/series.csv"}));
  EXPECT_EQ(end.ExitStatus, 0) << end.Error;
  EXPECT_EQ(ReadWholeFile(folder.File("small/series.csv")), ShortRunSeries());
}

// Outputs that cannot be had are found before the first point: every case
// asks for an endless run, so only a refusal up front ends it.
TEST(PidemoBatchOutputsTest, OutputsThatCannotBeHadAreRefusedBeforeTheRun) {
  struct Case {
    std::vector<std::string> outputs;
    std::string error;
    StartOptions options = {};
  };
  const StartOptions ordinary_user = {.AsOrdinaryUser = true};
  const Case cases[] = {
      {{"--png", "d/x.png", "--series", "dl/x.png"}, "--png and --series name the same file"},
      {{"--png", "h1", "--series", "h2"}, "--png and --series name the same file"},
      {{"--png", "-", "--series", "/dev/stdout"}, "--png and --series name the same file"},
      {{"--series", "d/x.gif", "--animate", "dl/x.gif"},
       "--series and --animate name the same file"},
      {{"--png", "previous.png", "--series", "/dev/full"},
       "cannot write '/dev/full': No space left on device"},
      {{"--series", "sticky/roots.csv"},
       "cannot write 'sticky/roots.csv': it belongs to another user, and folder 'sticky' lets "
       "only a file's owner replace it",
       ordinary_user},
      {{"--png", "previous.png", "--series", "locked/series.csv"},
       "cannot write 'locked/series.csv': folder 'locked' is not writable (Permission denied)",
       ordinary_user},
      // The folder would let the user rename over them; the files would not
      // let them be written.
      {{"--png", "roots.png"},
       "cannot write 'roots.png': it is not writable (Permission denied)",
       ordinary_user},
      {{"--png", "read-only.png"},
       "cannot write 'read-only.png': it is not writable (Permission denied)",
       ordinary_user},
      {{"--series", "sticky/read-only.csv"},
       "cannot write 'sticky/read-only.csv': it is not writable (Permission denied)",
       ordinary_user},
      // The report has nowhere to go.
      {{"--png", "previous.png"},
       "cannot write the report to standard output: Bad file descriptor",
       {.OutputDescriptor = StartOptions::kClosed}},
      {{"--series", "new\nfolder/series.csv"},
       "cannot write 'new\\nfolder/series.csv': folder 'new\\nfolder' does not exist"},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    std::filesystem::permissions(folder.Path(), std::filesystem::perms(0777));
    std::filesystem::create_directory(folder.File("d"));
    std::filesystem::create_directory_symlink("d", folder.File("dl"));
    WriteWholeFile(folder.File("h1"), "one file");
    std::filesystem::create_hard_link(folder.File("h1"), folder.File("h2"));
    WriteWholeFile(folder.File("previous.png"), "previous");
    std::filesystem::permissions(folder.File("previous.png"), std::filesystem::perms(0666));
    std::filesystem::create_directory(folder.File("locked"));
    std::filesystem::permissions(folder.File("locked"), std::filesystem::perms(0555));
    std::filesystem::create_directory(folder.File("sticky"));
    std::filesystem::permissions(folder.File("sticky"), std::filesystem::perms(01777));
    WriteWholeFile(folder.File("sticky/roots.csv"), "root's");
    std::filesystem::permissions(folder.File("sticky/roots.csv"), std::filesystem::perms(0666));
    WriteWholeFile(folder.File("roots.png"), "root's");
    for (const char* name : {"read-only.png", "sticky/read-only.csv"}) {
      WriteWholeFile(folder.File(name), "read-only");
      ASSERT_EQ(::chown(folder.File(name).c_str(), testing::kNobody, testing::kNobody), 0);
      std::filesystem::permissions(folder.File(name), std::filesystem::perms(0444));
    }
    const Names before = folder.Names();

    std::vector<std::string> arguments = {"--points", "5e17"};
    arguments.insert(arguments.end(), c.outputs.begin(), c.outputs.end());
    const ProcessEnd end = RunBatch(folder, arguments, c.options);
    EXPECT_EQ(end.ExitStatus, 2) << c.error;
    EXPECT_EQ(end.Error, "pidemo-batch: " + c.error + "\n");
    EXPECT_EQ(end.Output, "");
    EXPECT_EQ(folder.Names(), before) << c.error;
    EXPECT_FALSE(HasTemporaryFiles(folder));
    EXPECT_TRUE(std::filesystem::is_empty(folder.File("d")));
    EXPECT_EQ(ReadWholeFile(folder.File("h1")), "one file");
    EXPECT_EQ(ReadWholeFile(folder.File("previous.png")), "previous");
    EXPECT_EQ(ReadWholeFile(folder.File("sticky/roots.csv")), "root's");
    EXPECT_EQ(ReadWholeFile(folder.File("roots.png")), "root's");
    EXPECT_EQ(ReadWholeFile(folder.File("read-only.png")), "read-only");
    EXPECT_EQ(ReadWholeFile(folder.File("sticky/read-only.csv")), "read-only");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.File("sticky")), {}), 2)
        << "a temporary file was left in the sticky folder";
  }
}

// What may be written may be replaced: root anything, any user a file the
// file's mode lets them write, whoever owns it. The mode stays.
TEST(PidemoBatchOutputsTest, AFileTheUserMayWriteIsReplaced) {
  struct Case {
    const char* what;
    std::string target;
    uid_t owner;
    mode_t mode;
    StartOptions options;
  };
  const Case cases[] = {
      {"root, another user's read-only file in a sticky folder",
       "sticky/read-only.csv",
       testing::kNobody,
       0444,
       {}},
      {"root, its own read-only file", "read-only.csv", 0, 0400, {}},
      {"a user, root's file that anyone may write",
       "shared.csv",
       0,
       0666,
       {.AsOrdinaryUser = true}},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    std::filesystem::permissions(folder.Path(), std::filesystem::perms(0777));
    std::filesystem::create_directory(folder.File("sticky"));
    std::filesystem::permissions(folder.File("sticky"), std::filesystem::perms(01777));
    const std::string target = folder.File(c.target);
    WriteWholeFile(target, "old");
    ASSERT_EQ(::chown(target.c_str(), c.owner, c.owner), 0) << "needs root";
    ASSERT_EQ(::chmod(target.c_str(), c.mode), 0);

    const ProcessEnd end = RunBatch(folder, ShortRunWith({"--series", c.target}), c.options);
    EXPECT_EQ(end.ExitStatus, 0) << c.what << ": " << end.Error;
    EXPECT_EQ(ReadWholeFile(target), ShortRunSeries()) << c.what;
    EXPECT_EQ(StatusOf(target).st_mode & 07777, c.mode) << c.what;
    EXPECT_FALSE(HasTemporaryFiles(folder)) << c.what;
  }
}

// The report is written before any file is put in place: when it cannot
// be, exit status 2 (or SIGPIPE, as any filter ends) still means that
// nothing changed.
TEST(PidemoBatchOutputsTest, AReportThatCannotBeWrittenKeepsEveryOldFile) {
  const testing::FullDevice full;
  const testing::ForsakenPipe pipe;
  struct Case {
    const char* what;
    StartOptions options;
    int status;
    int signal;
    std::string error;
  };
  const Case cases[] = {
      {"/dev/full",
       {.OutputDescriptor = full.descriptor},
       2,
       0,
       "pidemo-batch: cannot write the report to standard output: No space left on device\n"},
      {"a pipe nobody reads, SIGPIPE ignored",
       {.OutputDescriptor = pipe.ends[1], .IgnoreBrokenPipes = true},
       2,
       0,
       "pidemo-batch: cannot write the report to standard output: Broken pipe\n"},
      {"a pipe nobody reads", {.OutputDescriptor = pipe.ends[1]}, -1, SIGPIPE, ""},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    WriteWholeFile(folder.File("picture.png"), "old picture");
    const ProcessEnd end = RunBatch(
        folder, ShortRunWith({"--png", "picture.png", "--series", "series.csv"}), c.options);
    EXPECT_EQ(end.ExitStatus, c.status) << c.what;
    EXPECT_EQ(end.Signal, c.signal) << c.what;
    EXPECT_EQ(end.Error, c.error) << c.what;
    EXPECT_EQ(folder.Names(), Names{"picture.png"}) << c.what;
    EXPECT_EQ(ReadWholeFile(folder.File("picture.png")), "old picture") << c.what;
  }
}

// A rename that fails once the report is out: the report stands, standard
// error says what failed, and the files put in place already get their old
// contents back.
TEST(PidemoBatchOutputsTest, ARenameThatFailsAfterTheReportIsExitTwoAndUndone) {
  ScratchFolder folder;
  WriteWholeFile(folder.File("picture.png"), "old picture");
  const ProcessEnd end =
      RunBatch(folder, ShortRunWith({"--png", "picture.png", "--series", "refused.csv"}),
               {.Preload = PIDEMO_RENAME_REFUSED});
  EXPECT_EQ(end.ExitStatus, 2);
  EXPECT_EQ(end.Error, "pidemo-batch: cannot write 'refused.csv': Input/output error\n");
  EXPECT_EQ(testing::Field(end.Output, "total_count"), "12500");
  EXPECT_EQ(folder.Names(), Names{"picture.png"});
  EXPECT_EQ(ReadWholeFile(folder.File("picture.png")), "old picture");
}

// SIGTERM and SIGHUP end it with a status, SIGINT is the Ctrl-Break; the
// others that end a program (Ctrl+\, a limit on processor time, a
// script's alarm or signal of its own) still end it by themselves.
TEST(PidemoBatchOutputsTest, SignalsKeepTheOldFilesAndLeaveNoTemporaryOne) {
  struct Case {
    int signal;
    int status;
    int killed_by;
    std::string error;
  };
  const Case cases[] = {{SIGTERM, 143, 0, ""},      {SIGHUP, 129, 0, ""},
                        {SIGINT, 255, 0, "^C\n"},   {SIGQUIT, -1, SIGQUIT, ""},
                        {SIGXCPU, -1, SIGXCPU, ""}, {SIGALRM, -1, SIGALRM, ""},
                        {SIGUSR1, -1, SIGUSR1, ""}, {SIGUSR2, -1, SIGUSR2, ""}};
  for (const Case& c : cases) {
    ScratchFolder folder;
    WriteWholeFile(folder.File("picture.png"), "previous");
    BatchProcess process(folder, {"--points", "5e17", "--png", "picture.png", "--plot",
                                  "figure.svg", "--animate", "forming.gif"});
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (folder.Names().size() < 4 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(5ms);
    }
    ASSERT_TRUE(HasTemporaryFiles(folder));
    std::this_thread::sleep_for(100ms);  // well into the sampling
    process.Signal(c.signal);
    const std::optional<ProcessEnd> end = process.Wait(10s);
    ASSERT_TRUE(end) << "signal " << c.signal << " should end the run";
    EXPECT_EQ(end->ExitStatus, c.status) << "signal " << c.signal;
    EXPECT_EQ(end->Signal, c.killed_by) << "signal " << c.signal;
    EXPECT_EQ(WithoutLongRunNotice(end->Error), c.error);
    EXPECT_EQ(end->Output, "");
    EXPECT_EQ(folder.Names(), Names{"picture.png"});
    EXPECT_EQ(ReadWholeFile(folder.File("picture.png")), "previous");
  }
}

// Started in the background by a shell, it leaves the terminal's Ctrl+C to
// the job in the foreground; SIGTERM still ends it.
TEST(PidemoBatchOutputsTest, AnInterruptIgnoredFromTheStartStaysIgnored) {
  ScratchFolder folder;
  BatchProcess process(folder, {"--points", "5e17", "--sample-every-point", "--png", "picture.png"},
                       {.IgnoreInterrupts = true});
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!HasTemporaryFiles(folder) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(5ms);
  }
  process.Interrupt();
  EXPECT_FALSE(process.Wait(300ms)) << "an ignored SIGINT ended the run";
  process.Signal(SIGTERM);
  const std::optional<ProcessEnd> end = process.Wait(10s);
  ASSERT_TRUE(end);
  EXPECT_EQ(end->ExitStatus, 143);
  EXPECT_EQ(WithoutLongRunNotice(end->Error), "");
  EXPECT_EQ(folder.Names(), Names{});
}

// A user of its own, so that no other process counts against its limit.
constexpr uid_t kLimitedUser = 62107;

TEST(PidemoBatchOutputsTest, ThreadsThatCannotStartAreOneLineAndLeaveNothing) {
  struct Case {
    const char* what;
    StartOptions options;
  };
  const Case cases[] = {
      {"prlimit --nproc 8",
       {.AsOrdinaryUser = true, .OrdinaryUser = kLimitedUser, .ProcessLimit = 8}},
      {"prlimit --as 1 GiB", {.AddressSpaceLimit = rlim_t{1} << 30}},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    std::filesystem::permissions(folder.Path(), std::filesystem::perms(0777));
    WriteWholeFile(folder.File("picture.png"), "previous");
    std::filesystem::permissions(folder.File("picture.png"), std::filesystem::perms(0666));
    const ProcessEnd end = RunBatch(
        folder,
        {"--threads", "1024", "--points", "5e17", "--sample-every-point", "--png", "picture.png"},
        c.options);
    EXPECT_EQ(end.ExitStatus, 2) << c.what;
    EXPECT_EQ(end.Signal, 0) << c.what;
    EXPECT_EQ(end.Error,
              "pidemo-batch: cannot start 1024 threads: Resource temporarily unavailable\n")
        << c.what;
    EXPECT_EQ(folder.Names(), Names{"picture.png"}) << c.what;
    EXPECT_EQ(ReadWholeFile(folder.File("picture.png")), "previous");
  }
}

// Memory that runs out on one of the program's threads, or while they are
// being made, at any point of the run: the run's outputs as an unlimited
// run writes them, or one line, exit 2, the old file kept and nothing left.
// An exception that left a thread's function ended the program at once.
TEST(PidemoBatchOutputsTest, MemoryThatRunsOutOnAThreadIsOneLineAndLeavesNothing) {
  const StartOptions refused_off_main_thread = {.Preload = PIDEMO_MEMORY_REFUSED_OFF_MAIN_THREAD};
  const std::vector<std::string> parallel = {"--seed", "1", "--threads", "8", "--points", "2e8"};
  const std::vector<std::string> orbit_tables = {"--seed",   "1",       "--threads", "8",
                                                 "--screen", "640x400", "--points",  "1e12"};
  struct Case {
    const char* what;
    StartOptions options;
    std::vector<std::string> arguments;
    std::vector<std::string> outputs;
  };
  const auto with = [](std::vector<std::string> arguments,
                       std::initializer_list<std::string> more) {
    arguments.insert(arguments.end(), more);
    return arguments;
  };
  const Case cases[] = {
      {"sampling threads, --series",
       refused_off_main_thread,
       with(parallel, {"--png", "picture.png", "--series", "series.csv"}),
       {"picture.png", "series.csv"}},
      {"sampling threads, --animate",
       refused_off_main_thread,
       with(parallel, {"--png", "picture.png", "--animate", "forming.gif", "--frames", "5"}),
       {"picture.png", "forming.gif"}},
      {"the other sources' runs of --plot",
       refused_off_main_thread,
       {"--seed", "1", "--points", "1e7", "--plot", "plot.svg", "--png", "picture.png"},
       {"picture.png", "plot.svg"}},
      {"orbit tables computed at the start",
       refused_off_main_thread,
       with(orbit_tables, {"--png", "picture.png"}),
       {"picture.png"}},
      {"prlimit --as 24 MiB, orbit tables and 1024 threads",
       {.AddressSpaceLimit = rlim_t{24} << 20},
       {"--seed", "1", "--threads", "1024", "--screen", "640x400", "--points", "1e12", "--png",
        "picture.png"},
       {"picture.png"}},
  };
  for (const Case& c : cases) {
    ScratchFolder unlimited_folder;
    const ProcessEnd unlimited = RunBatch(unlimited_folder, c.arguments);
    ASSERT_EQ(unlimited.ExitStatus, 0) << c.what << ": " << unlimited.Error;

    ScratchFolder folder;
    WriteWholeFile(folder.File("picture.png"), "previous");
    const ProcessEnd end = RunBatch(folder, c.arguments, c.options);
    EXPECT_EQ(end.Signal, 0) << c.what << ": " << end.Error;
    if (end.ExitStatus == 0) {
      // What a run of fewer threads than asked says, if anything.
      EXPECT_EQ(end.Error, unlimited.Error) << c.what;
      EXPECT_EQ(end.Output, unlimited.Output) << c.what;
      for (const std::string& output : c.outputs) {
        EXPECT_EQ(ReadWholeFile(folder.File(output)), ReadWholeFile(unlimited_folder.File(output)))
            << c.what << ": " << output;
      }
      continue;
    }
    EXPECT_EQ(end.ExitStatus, 2) << c.what << ": " << end.Error;
    EXPECT_TRUE(end.Error.starts_with("pidemo-batch: ")) << c.what << ": " << end.Error;
    EXPECT_EQ(std::count(end.Error.begin(), end.Error.end(), '\n'), 1)
        << c.what << ": " << end.Error;
    EXPECT_EQ(end.Output, "") << c.what;
    EXPECT_EQ(folder.Names(), Names{"picture.png"}) << c.what;
    EXPECT_EQ(ReadWholeFile(folder.File("picture.png")), "previous") << c.what;
  }
}

// A screen without built-in orbit tables has them computed on every core
// the program finds; a system that refuses those threads gets the same
// answer, later.
TEST(PidemoBatchOutputsTest, OrbitTablesWithoutTheirThreadsGiveTheSameAnswer) {
  ScratchFolder folder;
  // Both runs write into this folder, and the second does so as an ordinary user.
  std::filesystem::permissions(folder.Path(), std::filesystem::perms(0777));
  const std::vector<std::string> run = {"--seed", "1", "--screen", "640x400", "--points", "1e12"};
  std::vector<std::string> unlimited_run = run;
  unlimited_run.insert(unlimited_run.end(), {"--png", "unlimited.png"});
  std::vector<std::string> limited_run = run;
  limited_run.insert(limited_run.end(), {"--png", "limited.png"});
  const ProcessEnd unlimited = RunBatch(folder, unlimited_run);
  // A limit of one process is used up by the program itself, so each extra thread is refused.
  const ProcessEnd limited =
      RunBatch(folder, limited_run,
               {.AsOrdinaryUser = true, .OrdinaryUser = kLimitedUser, .ProcessLimit = 1});
  ASSERT_EQ(unlimited.ExitStatus, 0) << unlimited.Error;
  EXPECT_EQ(limited.ExitStatus, 0);
  EXPECT_EQ(limited.Signal, 0);
  EXPECT_EQ(limited.Error, "");
  EXPECT_EQ(limited.Output, unlimited.Output);
  // Equal bytes show that the tables do not depend on how many threads computed them.
  EXPECT_EQ(ReadWholeFile(folder.File("limited.png")), ReadWholeFile(folder.File("unlimited.png")));
  EXPECT_EQ(folder.Names(), (Names{"limited.png", "unlimited.png"}));
}

// What standard error shows of a screen that does not fit in memory: the
// graphics error alone for a script, the reason too at a terminal.
TEST(PidemoBatchOutputsTest, AScreenTooLargeForMemoryIsTheGraphicsError) {
  const std::string graphics_error = "Graphics Error: Graphics not initialized (use InitGraph)";
  // 16384 × 16384 is 268,435,456 pixels, or 256 MiB at one byte each, against a limit of 192 MiB.
  const StartOptions limited = {.AddressSpaceLimit = rlim_t{192} << 20};
  const std::vector<std::string> arguments = {"--screen", "16384x16384", "--points",
                                              "10",       "--png",       "picture.png"};
  {
    ScratchFolder folder;
    WriteWholeFile(folder.File("picture.png"), "previous");
    const ProcessEnd end = RunBatch(folder, arguments, limited);
    EXPECT_EQ(end.ExitStatus, 1);
    EXPECT_EQ(end.Error, graphics_error + "\n");
    EXPECT_EQ(end.Output, "");
    EXPECT_EQ(folder.Names(), Names{"picture.png"});
    EXPECT_EQ(ReadWholeFile(folder.File("picture.png")), "previous");
  }
  ScratchFolder folder;
  int terminal = -1;
  int program_side = -1;
  // The program gets one side of a pseudo-terminal as its standard error and so finds a terminal
  // there, while the test reads the other side.
  ASSERT_EQ(::openpty(&terminal, &program_side, nullptr, nullptr, nullptr), 0);
  StartOptions on_terminal = limited;
  on_terminal.ErrorDescriptor = program_side;
  // The test's copy of the program's side is closed once the process has started, so no writer is
  // left when the program ends.
  BatchProcess process(folder, arguments, on_terminal);
  ::close(program_side);
  const std::optional<ProcessEnd> end = process.Wait(60s);
  ASSERT_TRUE(end);
  EXPECT_EQ(end->ExitStatus, 1);
  std::string screen;
  char buffer[512];
  ::fcntl(terminal, F_SETFL, O_NONBLOCK);
  // The program has ended and its short output waits in the terminal. Without blocking, the read
  // returns an error once nothing is left, and the loop stops instead of waiting for more.
  for (ssize_t count; (count = ::read(terminal, buffer, sizeof buffer)) > 0;) {
    screen.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(terminal);
  // The terminal turns each newline into CR LF on its way out.
  EXPECT_EQ(
      screen,
      graphics_error + "\r\npidemo-batch: there is not enough memory for a 16384x16384 screen\r\n");
  // No earlier picture was put here, so after the refusal the folder must be empty.
  EXPECT_EQ(folder.Names(), Names{});
}

}  // namespace
}  // namespace pidemo
