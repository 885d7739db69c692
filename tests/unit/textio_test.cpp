// DOS text mode: the source reader and the output writer.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/textio.h"

namespace ovik {
namespace {

constexpr int E = SourceReader::kEof;

std::vector<int> read_all(const std::string& bytes, size_t max = 64) {
  std::istringstream in(bytes);
  SourceReader r(in);
  std::vector<int> got;
  for (size_t i = 0; i < max; ++i) {
    int c = r.get();
    got.push_back(c);
    if (c == E) break;
  }
  return got;
}

struct ReadCase {
  const char* what;
  std::string bytes;
  std::vector<int> chars;  // ends with E
};

TEST(SourceReader, DeliversTextModeCharacters) {
  const std::vector<ReadCase> cases = {
      {"empty", "", {E}},
      {"CR LF is one newline", "a\r\nb", {'a', '\n', 'b', E}},
      {"lone CR stays", "a\rb", {'a', '\r', 'b', E}},
      {"CR at the end", "\r", {'\r', E}},
      {"CR CR LF", "\r\r\n", {'\r', '\n', E}},
      {"LF CR LF", "\n\r\n", {'\n', '\n', E}},
      {"LF CR", "\n\r", {'\n', '\r', E}},
      {"Ctrl-Z ends the text", std::string("a\x1a" "b\n", 4), {'a', E}},
      {"Ctrl-Z right after CR", std::string("\r\x1a\n", 3), {'\r', E}},
      {"Ctrl-Z first", std::string("\x1a", 1), {E}},
      {"high bytes are characters", "\x80\xff\xfe", {0x80, 0xFF, 0xFE, E}},
      {"NUL is a character", std::string("a\0b", 3), {'a', 0, 'b', E}},
  };
  for (const ReadCase& c : cases) EXPECT_EQ(read_all(c.bytes), c.chars) << c.what;
}

TEST(SourceReader, StaysAtEndAfterCtrlZ) {
  std::istringstream in(std::string("x\x1ay\nz", 5));
  SourceReader r(in);
  EXPECT_EQ(r.get(), 'x');
  for (int i = 0; i < 3; ++i) EXPECT_EQ(r.get(), E);
}

TEST(SourceReader, CrLfSplitAcrossTheReadBuffer) {
  // The reader fills 16384 bytes at a time; the pair straddles two fills.
  for (size_t before : {16382u, 16383u, 16384u}) {
    std::string bytes(before, 'x');
    bytes += "\r\ny";
    std::istringstream in(bytes);
    SourceReader r(in);
    size_t xs = 0;
    int c;
    while ((c = r.get()) == 'x') ++xs;
    EXPECT_EQ(xs, before);
    EXPECT_EQ(c, '\n') << before;
    EXPECT_EQ(r.get(), 'y');
    EXPECT_EQ(r.get(), E);
  }
}

TEST(SourceReader, OneCharacterOfPushBack) {
  std::istringstream in("ab");
  SourceReader r(in);
  EXPECT_EQ(r.get(), 'a');
  r.unget('a');
  EXPECT_EQ(r.get(), 'a');
  EXPECT_EQ(r.get(), 'b');
  EXPECT_EQ(r.get(), E);
  r.unget(E);  // pushing back the end is a no-op
  EXPECT_EQ(r.get(), E);
  r.unget('\n');  // a pushed-back newline is delivered before the end
  EXPECT_EQ(r.get(), '\n');
  EXPECT_EQ(r.get(), E);
}

TEST(SourceReader, PushBackOfACrDeliveredAlone) {
  std::istringstream in("\rq");
  SourceReader r(in);
  EXPECT_EQ(r.get(), '\r');
  r.unget('\r');
  EXPECT_EQ(r.get(), '\r');
  EXPECT_EQ(r.get(), 'q');
}

std::string written(const std::vector<std::string>& pieces) {
  std::ostringstream out;
  {
    DosWriter w(out);
    for (const std::string& p : pieces) w.write(p);
  }  // the destructor flushes
  return out.str();
}

TEST(DosWriter, WritesEveryNewlineAsCrLf) {
  EXPECT_EQ(written({"a\nb"}), "a\r\nb");
  EXPECT_EQ(written({"\n\n"}), "\r\n\r\n");
  EXPECT_EQ(written({"x\r"}), "x\r");        // a CR is written as it is
  EXPECT_EQ(written({"x\r\n"}), "x\r\r\n");  // and so CR LF gets a second CR
  EXPECT_EQ(written({"a", "\n", "b\n"}), "a\r\nb\r\n");
  EXPECT_EQ(written({std::string("\0\n", 2)}), std::string("\0\r\n", 3));
}

TEST(DosWriter, LargeOutputKeepsEveryByte) {
  std::string line = "\tld ax, #00001h\n";
  std::string expected_line = "\tld ax, #00001h\r\n";
  std::vector<std::string> pieces(10000, line);
  std::string out = written(pieces);
  ASSERT_EQ(out.size(), expected_line.size() * pieces.size());
  for (size_t i = 0; i < pieces.size(); ++i)
    ASSERT_EQ(out.compare(i * expected_line.size(), expected_line.size(), expected_line), 0) << i;
}

TEST(DosWriter, FlushHandsOverWhatWasWritten) {
  std::ostringstream out;
  DosWriter w(out);
  w.write(";;OVIK96 Output\n");
  w.flush();
  EXPECT_EQ(out.str(), ";;OVIK96 Output\r\n");
  EXPECT_FALSE(w.failed());
}

}  // namespace
}  // namespace ovik
