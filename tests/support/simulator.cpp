/*
 * Runs the simulator in-process, either through its command line in a chosen folder or on
 * assembler text that SimulatedRun loads and runs in its constructor, keeping program and
 * simulation so that value can find a name in one and read it from the other.
 */
#include "support/simulator.h"

#include <sstream>

namespace ovik::testing_support {

ToolRun run_simulator(const std::vector<std::string>& args, const std::filesystem::path& dir) {
  ToolRun run;
  std::ostringstream out, err;
  {
    // Leaving the block restores the working folder, also when run_cli throws.
    InFolder here(dir);
    run.code = ovik96::sim::run_cli(args, out, err);
  }
  run.out = out.str();
  run.err = err.str();
  return run;
}

SimulatedRun::SimulatedRun(const std::string& asm_text, const std::string& file_name, std::uint64_t step_limit) {
  try {
    program_.emplace(ovik96::sim::load_text(asm_text, file_name));
    ovik96::sim::RunOptions options;
    options.step_limit = step_limit;
    sim_ = std::make_unique<ovik96::sim::Simulation>(*program_, options);
    std::ostringstream sim_out;
    const ovik96::sim::RunResult result = sim_->run(sim_out);
    if (result.outcome != ovik96::sim::Outcome::Finished) problem_ = "simulator: " + result.message;
  } catch (const ovik96::sim::Error& e) {
    problem_ = std::string("simulator: ") + e.what();
  }
}

SimulatedRun::~SimulatedRun() = default;

std::optional<std::uint32_t> SimulatedRun::value(const std::string& name, int bytes) const {
  // Loading may have thrown before either was set.
  if (!program_ || !sim_) return std::nullopt;
  const std::int32_t addr = program_->address_of(name);
  if (addr < 0) return std::nullopt;
  const auto at = static_cast<std::uint16_t>(addr);
  if (bytes == 1) return sim_->read(at, ovik96::sim::Width::Byte);
  std::uint32_t v = sim_->read(at, ovik96::sim::Width::Word);
  // The low word comes first: 0x5678 at addr and 0x1234 at addr + 2 give 0x12345678.
  if (bytes == 4) v |= sim_->read(static_cast<std::uint16_t>(addr + 2), ovik96::sim::Width::Word) << 16;
  return v;
}

}  // namespace ovik::testing_support
