// Command line, files, and the start and end of one compilation.
#include "driver/driver.h"

#include <pthread.h>
#include <sys/stat.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <new>
#include <stdexcept>

#include "parser/parser.h"

namespace ovik {

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// True when both names lead to the same regular file, by whatever path,
// hard link or symbolic link: the same device and inode. Only a regular file
// is lost by truncation, so a terminal or a pipe named twice is no conflict.
bool same_regular_file(const std::string& a, const std::string& b) {
  struct stat sa {};
  struct stat sb {};
  if (stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0) return false;
  return S_ISREG(sa.st_mode) && S_ISREG(sb.st_mode) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// True when `name` ends in ".pas" (in any case) and names an existing file
// that is not a folder: a Pascal source, never meant as the output.
bool existing_pascal_file(const std::string& name) {
  static constexpr std::string_view kSuffix = ".pas";
  if (name.size() < kSuffix.size()) return false;
  for (size_t k = 0; k < kSuffix.size(); ++k) {
    char c = name[name.size() - kSuffix.size() + k];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kSuffix[k]) return false;
  }
  struct stat st {};
  return stat(name.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// One compilation, all its state in one object.
class Compilation {
 public:
  Compilation(std::istream& source, std::ostream& output, const Options& options, std::ostream& out,
              std::ostream& err)
      : diag_(out, err),
        symbols_(diag_),
        reader_(source),
        tok_(reader_, symbols_, diag_),
        writer_(output),
        pool_(diag_),
        gen_(writer_, symbols_, diag_, pool_, options.optimize),
        exprs_(tok_, symbols_, diag_, pool_),
        folder_(symbols_, diag_, pool_),
        frame_{options.rom_base == 0xFFFF ? static_cast<uint16_t>(0x2080) : options.rom_base,
               options.initial_sp, options.optimize},
        parser_(tok_, symbols_, diag_, pool_, gen_, exprs_, folder_, frame_) {}

  int run() {
    int code = kExitSuccess;
    try {
      tok_.reset_tokenizer();
      gen_.write_header();
      tok_.advance();
      parser_.parse_unit_header();
    } catch (const CompileStop& stop) {
      code = stop.exit_code;
    } catch (const std::bad_alloc&) {
      diag_.to_stderr(msg::kNumberedLine, {diag_.current_line(), msg::kOutOfMemory});
      code = kExitCompileError;
    } catch (const std::logic_error& e) {
      diag_.to_stderr(msg::kNumberedLine, {diag_.current_line(), e.what()});
      code = kExitCompileError;
    }
    writer_.flush();
    return code;
  }

  bool output_failed() const { return writer_.failed(); }

 private:
  Diagnostics diag_;
  SymbolTable symbols_;
  SourceReader reader_;
  Tokenizer tok_;
  DosWriter writer_;
  NodePool pool_;
  CodeGen gen_;
  ExprParser exprs_;
  Folder folder_;
  FrameOptions frame_;
  Parser parser_;
};

}  // namespace

bool scan_option_value(const std::string& arg, uint16_t* value) {
  // %*c%*c: two characters, whatever they are, then a colon.
  if (arg.size() < 3 || arg[2] != ':') return false;
  size_t i = 3;
  // %X: white space, an optional sign, an optional 0x, hexadecimal digits.
  while (i < arg.size() && is_space(arg[i])) ++i;
  bool negative = false;
  if (i < arg.size() && (arg[i] == '+' || arg[i] == '-')) negative = arg[i++] == '-';
  bool digits = false;
  if (i + 1 < arg.size() && arg[i] == '0' && (arg[i + 1] == 'x' || arg[i + 1] == 'X')) {
    digits = true;  // the 0 counts even when no digit follows the x
    i += 2;
  }
  unsigned v = 0;
  for (; i < arg.size() && hex_digit(arg[i]) >= 0; ++i) {
    v = ((v << 4) | static_cast<unsigned>(hex_digit(arg[i]))) & 0xFFFFu;
    digits = true;
  }
  if (!digits) return false;
  *value = static_cast<uint16_t>((negative ? 0u - v : v) & 0xFFFFu);
  return true;
}

namespace {

// The compilation runs on a thread of its own with this much stack, so
// that the nesting limits (1000 parentheses, statements and routines, each,
// all at once) are reached long before the stack ends, whatever stack the
// caller has, also in a sanitizer build. The stack is only reserved; what
// a compilation does not use costs no memory.
constexpr size_t kCompilationStack = size_t{32} << 20;

struct CompilationTask {
  Compilation& compilation;
  int code = kExitSuccess;
  std::exception_ptr failure;

  void run() {
    try {
      code = compilation.run();
    } catch (...) {
      failure = std::current_exception();
    }
  }
};

void* run_task(void* task) {
  static_cast<CompilationTask*>(task)->run();
  return nullptr;
}

}  // namespace

int compile_file(std::istream& source, std::ostream& output, const Options& options, std::ostream& out,
                 std::ostream& err) {
  // The compilation's tables stay on the caller's side; the thread runs
  // the parser on them.
  Compilation compilation(source, output, options, out, err);
  CompilationTask task{compilation, kExitSuccess, nullptr};
  pthread_attr_t attr;
  bool started = false;
  pthread_t thread;
  if (pthread_attr_init(&attr) == 0) {
    started = pthread_attr_setstacksize(&attr, kCompilationStack) == 0 &&
              pthread_create(&thread, &attr, run_task, &task) == 0;
    pthread_attr_destroy(&attr);
  }
  // Without a thread (no memory for its stack) the compilation runs here.
  if (started)
    pthread_join(thread, nullptr);
  else
    task.run();
  if (task.failure) std::rethrow_exception(task.failure);
  return task.code;
}

int run_command_line(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Diagnostics diag(out, err);
  diag.to_stdout(msg::kBanner, {});
  Options options;
  size_t i = 1;
  for (; i < args.size() && !args[i].empty() && (args[i][0] == '-' || args[i][0] == '/'); ++i) {
    const std::string& arg = args[i];
    const char letter = arg.size() > 1 ? arg[1] : '\0';
    switch (letter) {
      case 'B':
        scan_option_value(arg, &options.rom_base);
        break;
      case 'O':
        options.optimize = true;
        break;
      case 'S':
        scan_option_value(arg, &options.initial_sp);
        break;
      default:
        // A lone - (or /) has no letter to name.
        if (arg.size() > 1)
          diag.to_stdout(msg::kUnrecognizedSwitch, {letter});
        else
          diag.to_stdout(msg::kUnrecognizedEmptySwitch, {});
        break;
    }
  }
  if (args.size() - i != 2) {
    for (std::string_view line : msg::kUsage) diag.to_stdout(line, {});
    return kExitUsage;
  }
  const std::string& source_name = args[i];
  const std::string& output_name = args[i + 1];

  std::error_code ec;
  std::ifstream source;
  if (!std::filesystem::is_directory(source_name, ec)) source.open(source_name, std::ios::binary);
  if (!source.is_open()) {
    diag.to_stdout(msg::kCantOpenSource, {source_name});
    return kExitUsage;
  }
  if (same_regular_file(source_name, output_name)) {
    diag.to_stdout(msg::kOutputIsSource, {output_name, source_name});
    return kExitUsage;
  }
  if (existing_pascal_file(output_name)) {
    diag.to_stdout(msg::kOutputIsPascal, {output_name});
    return kExitUsage;
  }
  std::ofstream output(output_name, std::ios::binary | std::ios::trunc);
  if (!output.is_open()) {
    diag.to_stdout(msg::kCantOpenOutput, {output_name});
    return kExitUsage;
  }
  int code = compile_file(source, output, options, out, err);
  output.close();
  if (output.fail()) {
    diag.to_stdout(msg::kCantWriteOutput, {output_name});
    return kExitUsage;
  }
  return code;
}

}  // namespace ovik
