// DOS text mode: the source reader and the output writer.
#include <gtest/gtest.h>

#include <stdexcept>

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

// The reader translates each 16384-byte block as it reads it; a CR that
// ends one block is settled by the first byte of the next.
TEST(SourceReader, LineEndsAndCtrlZAtTheBlockEdge) {
  struct EdgeCase {
    const char* what;
    std::string tail;         // after 16383 'x' bytes
    std::vector<int> chars;   // after the 'x's
  };
  const std::vector<EdgeCase> cases = {
      {"CR ends a block, LF begins the next", "\r\ny", {'\n', 'y', E}},
      {"CR ends a block, another byte follows", "\rq", {'\r', 'q', E}},
      {"CR ends a block, CR LF follows", "\r\r\n", {'\r', '\n', E}},
      {"CR ends the whole text on the block edge", "\r", {'\r', E}},
      {"CR ends a block, Ctrl-Z follows", std::string("\r\x1a\n", 3), {'\r', E}},
      {"Ctrl-Z ends a block", std::string("\x1aq", 2), {E}},
      {"Ctrl-Z begins a block", std::string("y\x1aq", 3), {'y', E}},
  };
  for (const EdgeCase& c : cases) {
    std::string bytes(16383, 'x');
    bytes += c.tail;
    std::istringstream in(bytes);
    SourceReader r(in);
    size_t xs = 0;
    int ch;
    while ((ch = r.get()) == 'x') ++xs;
    EXPECT_EQ(xs, 16383u) << c.what;
    std::vector<int> got = {ch};
    while (got.back() != E && got.size() < 8) got.push_back(r.get());
    EXPECT_EQ(got, c.chars) << c.what;
  }
}

TEST(SourceReader, PushBackAcrossTheBlockEdge) {
  std::string bytes(16384, 'x');
  bytes += "ab";
  std::istringstream in(bytes);
  SourceReader r(in);
  for (size_t i = 0; i < 16384; ++i) ASSERT_EQ(r.get(), 'x');
  EXPECT_EQ(r.get(), 'a');  // the first byte of the second block
  r.unget('a');
  EXPECT_EQ(r.get(), 'a');
  EXPECT_EQ(r.get(), 'b');
  r.unget('b');
  EXPECT_EQ(r.get(), 'b');
  EXPECT_EQ(r.get(), E);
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

TEST(DosWriter, FormatsTemplatesWithCrLf) {
  std::ostringstream out;
  {
    DosWriter w(out);
    w.write_format("\tld %s, #%05Xh\n", {"ax", 0xA28});
    w.write_format("ll%d:\n%s", {12, "text\nmore"});  // a text argument's line end too
    w.write_format("%c%%\n", {'\n'});
  }
  EXPECT_EQ(out.str(), "\tld ax, #00A28h\r\nll12:\r\ntext\r\nmore\r\n%\r\n");
}

TEST(DosWriter, ALineLongerThanTheBufferKeepsEveryByte) {
  const std::string text(200000, 'y');
  std::ostringstream out;
  {
    DosWriter w(out);
    w.write_format("a\n", {});
    w.write_format("%s\n", {text});
    w.write("b\n");
  }
  EXPECT_EQ(out.str(), "a\r\n" + text + "\r\nb\r\n");
}

TEST(DosWriter, AFaultyTemplateWritesNothing) {
  std::ostringstream out;
  {
    DosWriter w(out);
    w.write_format("one\n", {});
    EXPECT_THROW(w.write_format("\tld %s, %s\n", {"ax"}), std::logic_error);
    EXPECT_THROW(w.write_format("\tld %d\n", {"ax"}), std::logic_error);
    w.write_format("two\n", {});
  }
  EXPECT_EQ(out.str(), "one\r\ntwo\r\n");
}

// The writer knows a template again by its address; a template built at run
// time may later hold other text at the same address.
TEST(DosWriter, ATemplateChangedInPlaceIsFormattedAsItNowReads) {
  std::ostringstream out;
  {
    DosWriter w(out);
    char tmpl[] = "\tld %s, #%d\n";
    w.write_format(tmpl, {"ax", 1});
    tmpl[1] = 's';  // "\tst ..."
    tmpl[2] = 't';
    w.write_format(tmpl, {"ax", 2});
    tmpl[10] = 's';  // now "%s": the argument must be text
    EXPECT_THROW(w.write_format(tmpl, {"ax", 3}), std::logic_error);
    w.write_format(tmpl, {"ax", "bx"});
  }
  EXPECT_EQ(out.str(), "\tld ax, #1\r\n\tst ax, #2\r\n\tst ax, #bx\r\n");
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
