// libFuzzer target: the input loaded as assembler text and, when it loads,
// run with a step limit, a port window and a few inputs. A load error, a
// usage error (the window over the program's storage: the run is repeated
// without it), a runtime fault and the step limit are all ordinary ends;
// any other exception, a crash or a sanitizer report is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

#include "sim.h"

namespace sim = ovik96::sim;

namespace {

// The text's name puts it in an empty folder of its own, so an #INCLUDE
// line finds nothing of the machine's files beside it. The folder goes
// when the process ends.
class EmptyFolder {
 public:
  EmptyFolder() : dir_(std::filesystem::temp_directory_path() / ("ovik96-sim-fuzz-" + std::to_string(getpid()))) {
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
  }
  ~EmptyFolder() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  EmptyFolder(const EmptyFolder&) = delete;
  auto operator=(const EmptyFolder&) -> EmptyFolder& = delete;
  auto file(const char* name) const -> std::string { return (dir_ / name).string(); }

 private:
  std::filesystem::path dir_;
};

const std::string& text_name() {
  static const EmptyFolder folder;
  static const std::string name = folder.file("fuzz.asm");
  return name;
}

void run(const sim::Program& program, bool with_window) {
  sim::RunOptions options;
  options.step_limit = 20'000;
  options.inputs = {1, -1, 0x7FFF, 0x100, 0};
  if (with_window) options.ports.push_back({0x1F40, 0x1F4F});
  sim::Simulation simulation(program, options);
  std::ostringstream out;
  const sim::RunResult result = simulation.run(out);
  if (result.outcome == sim::Outcome::Finished && !result.message.empty()) std::abort();
  if (result.outcome != sim::Outcome::Finished && result.message.empty()) std::abort();
  if (result.steps > options.step_limit) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const sim::Program program = sim::load_text(text, text_name());
    try {
      run(program, true);
    } catch (const sim::UsageError&) {
      run(program, false);
    }
  } catch (const sim::LoadError&) {
  }
  return 0;
}
