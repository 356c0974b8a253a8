// Writes the orbit tables that the estimator has built in, as C++ source:
//   pidemo_orbit_table_generator OUTPUT.cpp SIDE...
// for each screen's Side, the original source's pair of tables (both
// parities) and the fair source's tables; or one screen's, each source's
// in a file of its own (estimator/orbit/orbit_table_words.h) for the page:
//   pidemo_orbit_table_generator --page FOLDER SIDE
// writes FOLDER/orbit-tables-original.bin and FOLDER/orbit-tables-fair.bin.

#include <charconv>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "estimator/orbit/fair_orbit_table.h"
#include "estimator/orbit/orbit_table.h"
#include "estimator/orbit/orbit_table_words.h"

namespace {

// Writes the entries in decimal, eight to a row, as one array definition that takes its length
// from the vector. The comma after the last entry is legal in an initializer, so the loop needs no
// special case for it. The vector must not be empty, as C++ has no arrays of length zero.
void WriteArray(std::ofstream& out, const std::string& name,
                const std::vector<std::uint32_t>& entries) {
  out << "constexpr std::uint32_t " << name << "[" << entries.size() << "] = {";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    out << (i % 8 == 0 ? "\n    " : " ") << entries[i] << ",";
  }
  out << "\n};\n";
}

// Beside the target, then renamed into place: a build stopped half way
// leaves no table that looks whole.
bool WriteWords(const std::string& output, const std::vector<std::uint32_t>& words) {
  const std::string temporary = output + ".part";
  {
    // Binary mode keeps a byte of 0x0A from being widened into a line ending on systems that
    // translate text.
    std::ofstream out(temporary, std::ios::binary);
    for (const std::uint32_t word : words) {
      // Shifting fixes the order as lowest byte first whatever the build machine's own order:
      // 0x01020304 goes out as 04 03 02 01.
      const char bytes[4] = {static_cast<char>(word & 0xFF), static_cast<char>(word >> 8 & 0xFF),
                             static_cast<char>(word >> 16 & 0xFF),
                             static_cast<char>(word >> 24 & 0xFF)};
      out.write(bytes, sizeof bytes);
    }
    // A stream's failure sticks, so this one test also catches a failed open or an earlier failed
    // write. The target is then still untouched.
    if (!out.flush()) return false;
  }
  // The block above has closed the stream by now, so the whole content is in the file before it
  // takes the target's name.
  return std::rename(temporary.c_str(), output.c_str()) == 0;
}

// The fair sweep starts only once the original source's file is in place. The side must already be
// range-checked, as the disc is dereferenced untested.
int WritePageFiles(const char* program, const std::string& folder, int side, unsigned threads) {
  const pidemo::HitDisc disc = *pidemo::HitDiscForMaxY(side + 1);
  if (!WriteWords(folder + "/orbit-tables-original.bin",
                  pidemo::OrbitTableWords(pidemo::SweepOrbit(disc, threads))) ||
      !WriteWords(folder + "/orbit-tables-fair.bin",
                  pidemo::FairOrbitTableWords(pidemo::SweepFairOrbit(disc, threads)))) {
    std::fprintf(stderr, "%s: cannot write the tables into %s\n", program, folder.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool page = argc >= 2 && std::string(argv[1]) == "--page";
  // The page form takes exactly one side, so --page FOLDER alone, with argc 3, ends here too.
  if (argc < 3 || (page && argc != 4)) {
    std::fprintf(stderr, "usage: %s OUTPUT.cpp SIDE...\n       %s --page FOLDER SIDE\n", argv[0],
                 argv[0]);
    return 2;
  }
  std::vector<int> sides;
  for (int i = page ? 3 : 2; i < argc; ++i) {
    int side = 0;
    const std::string text = argv[i];
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), side);
    // Parsing stops at the first character that is no digit, so the test of end refuses "478x";
    // error covers empty text and numbers too large for an int.
    if (error != std::errc{} || end != text.data() + text.size() || side < 1 || side > 655) {
      std::fprintf(stderr, "%s: bad side '%s'\n", argv[0], argv[i]);
      return 2;
    }
    // Each side may be given only once: a repeat would define the same arrays and the same case
    // label twice in the generated source.
    sides.push_back(side);
  }
  // hardware_concurrency may return 0 when the count is unknown, while the sweeps need at least 1.
  const unsigned threads = std::max(1U, std::thread::hardware_concurrency());
  if (page) return WritePageFiles(argv[0], argv[2], sides[0], threads);
  const std::string output = argv[1];
  const std::string temporary = output + ".part";
  {
    std::ofstream out(temporary);
    out << "// Written at build time by pidemo_orbit_table_generator; not to be edited.\n"
           "#include \"estimator/orbit/built_in_orbit_tables.h\"\n\n"
           "namespace pidemo {\nnamespace {\n\n";
    // The arrays come first because the functions written after them refer to them by name. One
    // screen's tables are freed before the next screen's are computed.
    for (const int side : sides) {
      const pidemo::ComputedOrbitTable table =
          pidemo::SweepOrbit(*pidemo::HitDiscForMaxY(side + 1), threads);
      // Side 478 gives kSide478Even, kSide478FairRanks and so on; the loops below rebuild these
      // names and must match them exactly.
      const std::string stem = "kSide" + std::to_string(side);
      WriteArray(out, stem + "Even", table.Cumulative[0]);
      WriteArray(out, stem + "Odd", table.Cumulative[1]);
      const pidemo::ComputedFairOrbitTable fair =
          pidemo::SweepFairOrbit(*pidemo::HitDiscForMaxY(side + 1), threads);
      WriteArray(out, stem + "FairRanks", fair.Ranks);
      WriteArray(out, stem + "FairEven", fair.Cumulative[0]);
      WriteArray(out, stem + "FairOdd", fair.Cumulative[1]);
      WriteArray(out, stem + "FairEdgeRanks", fair.EdgeRanks);
      out << "\n";
    }
    out << "}  // namespace\n\n"
           "std::optional<OrbitTable> BuiltInOrbitTable(std::int32_t side) {\n"
           "  switch (side) {\n";
    for (const int side : sides) {
      const std::string stem = "kSide" + std::to_string(side);
      out << "    case " << side << ":\n      return OrbitTable{{" << stem << "Even, " << stem
          << "Odd}};\n";
    }
    out << "    default:\n      return std::nullopt;\n  }\n}\n\n"
           "std::optional<FairOrbitTable> BuiltInFairOrbitTable(std::int32_t side) {\n"
           "  switch (side) {\n";
    for (const int side : sides) {
      const std::string stem = "kSide" + std::to_string(side) + "Fair";
      // The initializer is positional: ranks, the pair of cumulative tables by parity, then edge
      // ranks.
      out << "    case " << side << ":\n      return FairOrbitTable{" << stem << "Ranks, {" << stem
          << "Even, " << stem << "Odd}, " << stem << "EdgeRanks};\n";
    }
    out << "    default:\n      return std::nullopt;\n  }\n}\n\n"
           "std::vector<std::int32_t> BuiltInOrbitTableSides() {\n  return {";
    for (std::size_t i = 0; i < sides.size(); ++i) out << (i == 0 ? "" : ", ") << sides[i];
    out << "};\n}\n\n}  // namespace pidemo\n";
    if (!out.flush()) {
      std::fprintf(stderr, "%s: cannot write %s\n", argv[0], temporary.c_str());
      return 1;
    }
  }
  // Reached only after a successful flush and the stream's closing, so a failed run leaves any
  // earlier output as it was.
  if (std::rename(temporary.c_str(), output.c_str()) != 0) {
    std::fprintf(stderr, "%s: cannot rename %s\n", argv[0], temporary.c_str());
    return 1;
  }
  return 0;
}
