// The simulator run in-process for the test runners: its command line in a
// given working folder, or assembler text held in memory run to its end and
// then read by variable name. Uses the simulator's interface only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim.h"
#include "support/files.h"

namespace ovik::testing_support {

// The command line `ovik96-sim args...` run with `dir` as the working folder.
ToolRun run_simulator(const std::vector<std::string>& args, const std::filesystem::path& dir);

// Assembler text loaded and run from its code origin with the default run
// options but the step limit.
class SimulatedRun {
 public:
  SimulatedRun(const std::string& asm_text, const std::string& file_name, std::uint64_t step_limit);
  ~SimulatedRun();
  SimulatedRun(const SimulatedRun&) = delete;
  SimulatedRun& operator=(const SimulatedRun&) = delete;

  // Empty when the run finished; else "simulator: " and why it did not (a
  // load error, a runtime fault, the step limit).
  const std::string& problem() const { return problem_; }
  // The final value of a variable of 1, 2 or 4 bytes (the last read as two
  // words), or nothing when the program gives the name no address.
  std::optional<std::uint32_t> value(const std::string& name, int bytes) const;

 private:
  std::string problem_;
  std::optional<ovik96::sim::Program> program_;
  std::unique_ptr<ovik96::sim::Simulation> sim_;
};

}  // namespace ovik::testing_support
