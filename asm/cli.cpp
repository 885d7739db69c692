// The command line of ovik96-asm: options, then assemble, then write the
// outputs. Nothing is written unless the whole text assembles.
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "asm.h"

namespace ovik96::assembler {
namespace {

namespace fs = std::filesystem;

// Turns the arguments into a Command, assembles the program it names and writes the image, plus
// the listing and the map if asked for. parse_args settles the file names and throws Usage for a
// mistake, so run_cli assembles only with a complete Command. The outputs are all in memory before
// the first file is opened. Failures come back as exit codes with a message on err; a file that
// cannot be written shares its code with usage mistakes.
constexpr const char* kUsage =
    "usage: ovik96-asm [options] program.asm\n"
    "  -o FILE            write the Intel HEX image to FILE (default: the program's\n"
    "                     name with .hex)\n"
    "  --listing FILE     write a listing: address, bytes, source line, file:line\n"
    "  --map FILE         write the map: symbols, storage, instructions (for\n"
    "                     ovik96-sim --hex IMAGE --map MAP)\n"
    "  --no-relax         a jump out of reach is an error instead of being rewritten\n"
    "  --help             print this text\n"
    "  --version          print the version\n";

struct Usage {
  std::string message;
};

struct Command {
  std::string file;
  std::string hex;
  std::string listing;
  std::string map;
  Options options;
  bool help = false;
  bool version = false;
};

auto parse_args(const std::vector<std::string>& args) -> Command {
  Command cmd;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::string value;
    bool has_value = false;
    // Only long options may carry a value after "=": --map=t.map is split into --map and t.map, so
    // the comparisons and messages below see the bare name.
    if (arg.rfind("--", 0) == 0) {
      std::size_t eq = arg.find('=');
      if (eq != std::string::npos) {
        value = arg.substr(eq + 1);
        arg.resize(eq);
        has_value = true;
      }
    }
    auto need = [&]() -> std::string {
      std::string v;
      if (has_value) {
        v = value;
      } else if (i + 1 < args.size()) {
        // Moving i on consumes the next argument, so the loop does not take it for an option or
        // the program file.
        v = args[++i];
      } else {
        throw Usage{arg + " needs a file name"};
      }
      // Covers both forms, such as --map= with nothing after it; further down an empty name means
      // that the output was not requested.
      if (v.empty()) throw Usage{arg + " needs a file name"};
      return v;
    };
    auto no_value = [&]() {
      if (has_value) throw Usage{arg + " takes no value"};
    };
    if (arg == "--help" || arg == "-h") {
      cmd.help = true;
    } else if (arg == "--version") {
      no_value();
      cmd.version = true;
    } else if (arg == "-o") {
      cmd.hex = need();
    } else if (arg == "--listing") {
      cmd.listing = need();
    } else if (arg == "--map") {
      cmd.map = need();
    } else if (arg == "--no-relax") {
      no_value();
      cmd.options.relax = false;
    } else if (arg.size() > 1 && arg[0] == '-') {
      throw Usage{"unknown option '" + arg + "'"};
    } else {
      if (!cmd.file.empty()) throw Usage{"only one program file, please ('" + cmd.file + "' and '" + arg + "')"};
      cmd.file = arg;
    }
  }
  // Help and version need no program, so they return before the file checks; an unknown option
  // anywhere on the line has already thrown.
  if (cmd.help || cmd.version) return cmd;
  if (cmd.file.empty()) throw Usage{"no program file given"};
  // The default must be set before the comparison below: t.asm gives t.hex, which --map t.hex
  // would then collide with.
  if (cmd.hex.empty()) cmd.hex = fs::path(cmd.file).replace_extension(".hex").string();
  // An output must not overwrite the program or another output.
  std::vector<std::pair<std::string, std::string>> files = {{"the program", cmd.file}, {"the image", cmd.hex}};
  if (!cmd.listing.empty()) files.emplace_back("the listing", cmd.listing);
  if (!cmd.map.empty()) files.emplace_back("the map", cmd.map);
  for (std::size_t a = 0; a < files.size(); ++a) {
    for (std::size_t b = a + 1; b < files.size(); ++b) {
      std::error_code ec;
      // The normalized names match ./t.hex with t.hex even when neither exists yet; equivalent
      // finds two names of one existing file, such as a link. Passing ec makes it return false
      // instead of throwing when the files do not exist.
      bool same = fs::path(files[a].second).lexically_normal() == fs::path(files[b].second).lexically_normal() ||
                  fs::equivalent(files[a].second, files[b].second, ec);
      if (same) throw Usage{files[b].first + " '" + files[b].second + "' would overwrite " + files[a].first};
    }
  }
  return cmd;
}

// Writes the whole text; false when the file cannot be written completely.
auto write_whole(const std::string& path, const std::string& text) -> bool {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f << text;
  // Closing flushes what is still buffered, so a late write error shows in the stream state tested
  // next.
  f.close();
  return static_cast<bool>(f);
}

}  // namespace

auto run_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) -> int {
  Command cmd;
  try {
    cmd = parse_args(args);
  } catch (const Usage& u) {
    err << "ovik96-asm: " << u.message << '\n' << kUsage;
    return kExitUsage;
  }
  if (cmd.help) {
    out << kUsage;
    return kExitOk;
  }
  if (cmd.version) {
    out << "ovik96-asm " << kAsmVersion << '\n';
    return kExitOk;
  }
  try {
    Assembly a = assemble_file(cmd.file, cmd.options);
    // The pointers refer to strings inside a, which must outlive the loop. The image goes first,
    // and the first file that fails ends the run.
    std::vector<std::pair<std::string, const std::string*>> outputs = {{cmd.hex, &a.hex}};
    if (!cmd.listing.empty()) outputs.emplace_back(cmd.listing, &a.listing);
    if (!cmd.map.empty()) outputs.emplace_back(cmd.map, &a.map);
    for (const auto& [path, text] : outputs) {
      if (!write_whole(path, *text)) {
        err << "ovik96-asm: cannot write '" << path << "'\n";
        return kExitUsage;
      }
    }
    return kExitOk;
  } catch (const sim::LoadError& e) {
    // The message already starts with the file it concerns, as in "t.asm:3: error:", so no program
    // name goes in front.
    err << e.what() << '\n';
    return kExitError;
  } catch (const std::exception& e) {
    err << "ovik96-asm: internal error: " << e.what() << '\n';
    return kExitInternal;
  }
}

}  // namespace ovik96::assembler
