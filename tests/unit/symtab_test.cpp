// The symbol table: preloaded keywords, scope levels, qualified output
// names, parameter lists, and the hashed lookups against plain scans.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "lexer/lexer.h"

namespace ovik {
namespace {

// Checks the symbol table by driving it directly, with no lexer or parser in between, and
// comparing index numbers, spellings, types and owners with literal values. Each test builds its
// own Table, whose sym starts with the 63 built-ins in level zero and an empty level 1 open, so
// the first added name gets index 64. The tests then add names and open or close scopes in a fixed
// order, and the expected indices depend on that order. A full table is seen as a CompileStop plus
// text in err. The last test replays random histories and compares each hashed lookup with its
// scan counterpart.
struct Table {
  // Members are initialised in the order they are declared, so the streams must stay ahead of diag
  // and diag ahead of sym, which is built from it.
  std::ostringstream out, err;
  Diagnostics diag{out, err};
  SymbolTable sym{diag};
  SymbolIndex add(std::string_view name) { return sym.insert_symbol(TOKEN_IDENT, name); }
};

// The built-in table as the language defines it: spelling, code, class.
struct Builtin {
  const char* spelling;
  TokenCode code;
  // Zero for most entries; only chr, inp, inpw, ord and wrd carry 3 or 4.
  TypeCode type_class;
};
// The position matters: entry i must get symbol index i + 1, so "begin", the 23rd entry, is symbol
// 23. The codes cannot stand in for the position, because shl and shr have 158 and 159 but sit
// between repeat and sint.
const Builtin kBuiltins[63] = {
    {"[", 160, 0},         {"]", 161, 0},     {"(", 162, 0},        {")", 163, 0},       {"*", 164, 0},
    {"+", 165, 0},         {",", 166, 0},     {"-", 167, 0},        {".", 168, 0},       {"..", 169, 0},
    {"/", 170, 0},         {":", 171, 0},     {":=", 172, 0},       {";", 173, 0},       {"<", 174, 0},
    {"<=", 175, 0},        {"<>", 176, 0},    {"=", 177, 0},        {">", 178, 0},       {">=", 179, 0},
    {"and", 180, 0},       {"array", 181, 0}, {"begin", 183, 0},    {"boolean", 187, 0}, {"byte", 188, 0},
    {"char", 189, 0},      {"chr", 190, 3},   {"const", 191, 0},    {"div", 192, 0},     {"do", 193, 0},
    {"else", 195, 0},      {"end", 196, 0},   {"function", 198, 0}, {"if", 200, 0},
    {"implementation", 201, 0},               {"inp", 202, 3},      {"inpw", 203, 4},    {"integer", 204, 0},
    {"interface", 205, 0}, {"mod", 207, 0},   {"not", 208, 0},      {"of", 209, 0},      {"or", 210, 0},
    {"ord", 211, 4},       {"outp", 212, 0},  {"outpw", 213, 0},    {"procedure", 214, 0},
    {"program", 215, 0},   {"real", 216, 0},  {"repeat", 217, 0},   {"shl", 158, 0},     {"shr", 159, 0},
    {"sint", 221, 0},      {"then", 223, 0},  {"unit", 224, 0},     {"until", 226, 0},   {"uses", 227, 0},
    {"var", 228, 0},       {"while", 231, 0}, {"word", 232, 0},     {"wrd", 233, 3},     {"xor", 234, 0},
    {"_asm", 235, 0},
};

TEST(SymbolTable, PreloadsTheBuiltinsAtLevelZeroInTableOrder) {
  Table t;
  EXPECT_EQ(t.sym.scope_level(), 1);
  // Indices start at 1, which leaves 0 free as the lookups' answer for a name that is not found.
  EXPECT_EQ(t.sym.newest_symbol(), 63);
  for (int i = 0; i < 63; ++i) {
    const Builtin& b = kBuiltins[i];
    const SymbolIndex index = static_cast<SymbolIndex>(i + 1);
    SCOPED_TRACE(b.spelling);
    EXPECT_EQ(t.sym.lookup_symbol(b.spelling), index);
    EXPECT_EQ(t.sym.spelling(index), b.spelling);
    EXPECT_EQ(t.sym.symbol_token(index), b.code);
    EXPECT_EQ(t.sym.symbol_type(index), b.type_class);
    EXPECT_EQ(t.sym.symbol_owner(index), 0);
    // The reverse direction, from code to spelling, must agree with the same entry.
    EXPECT_EQ(t.sym.token_spelling(b.code), b.spelling);
  }
  EXPECT_EQ(t.sym.lookup_symbol("begin"), 23);
  EXPECT_EQ(t.sym.lookup_symbol(":="), 13);
  EXPECT_EQ(t.sym.symbol_type(44), 0x04);  // ord
  EXPECT_EQ(t.sym.lexemes_used(), 280);    // 63 spellings, 217 characters and 63 zero bytes
}

TEST(SymbolTable, TokenSpellingOfCodesWithoutEntryIsId) {
  Table t;
  // Takes codes from below the first built-in (157), from gaps between built-ins such as 182, from
  // just past the last one (236) and from far above them all.
  const std::vector<TokenCode> no_entry = {0,   35,  123, 127, TOKEN_EOF, 129, TOKEN_NUMBER, TOKEN_IDENT,
                                            157, 182, 184, 186, 194,       197, 199,          206,
                                            218, 219, 220, 222, 225,       229, 230,          236,
                                            0x180, 0x1FF};
  for (TokenCode c : no_entry)
    EXPECT_EQ(t.sym.token_spelling(c), "ID") << c;
  EXPECT_EQ(t.sym.token_spelling(172), ":=");
  EXPECT_EQ(t.sym.token_spelling(158), "shl");
  // A user name with the identifier code never becomes a spelling.
  t.add("zz");
  EXPECT_EQ(t.sym.token_spelling(TOKEN_IDENT), "ID");
}

TEST(SymbolTable, SpellingsMatchWholeAndCaseSensitive) {
  Table t;
  SymbolIndex ab = t.add("ab");
  EXPECT_EQ(t.sym.lookup_symbol("ab"), ab);
  // A prefix of a stored name and a longer name that starts with it must both miss, so the length
  // counts as well as the characters.
  EXPECT_EQ(t.sym.lookup_symbol("a"), 0);
  EXPECT_EQ(t.sym.lookup_symbol("abc"), 0);
  EXPECT_EQ(t.sym.lookup_symbol("AB"), 0);
  EXPECT_EQ(t.sym.lookup_symbol("Begin"), 0);
  EXPECT_EQ(t.sym.lookup_symbol(""), 0);
}

TEST(SymbolTable, ScopeLevelsAreRangesAtTheTop) {
  Table t;
  SymbolIndex x = t.add("x");
  // Being the newest symbol when the scope opens makes p the owner of what level 2 declares.
  SymbolIndex p = t.add("p");
  EXPECT_EQ(x, 64);
  EXPECT_EQ(p, 65);
  EXPECT_EQ(t.sym.symbol_owner(x), 0);
  t.sym.enter_scope();
  EXPECT_EQ(t.sym.scope_level(), 2);
  EXPECT_EQ(t.sym.newest_symbol(), p);  // the new level is empty
  EXPECT_EQ(t.sym.lookup_local("x"), 0);
  EXPECT_EQ(t.sym.lookup_local("p"), 0);
  EXPECT_EQ(t.sym.lookup_symbol("x"), x);
  // This lookup tries the open level and then level zero. The x of level 1 lies between them, so
  // the answer is 0 although lookup_symbol finds it.
  EXPECT_EQ(t.sym.lookup_declaration("x"), 0);     // levels between are not seen
  EXPECT_EQ(t.sym.lookup_declaration("chr"), 27);  // the keywords are
  SymbolIndex inner_x = t.add("x");
  EXPECT_EQ(inner_x, 66);
  EXPECT_EQ(t.sym.symbol_owner(inner_x), p);
  EXPECT_EQ(t.sym.lookup_symbol("x"), inner_x);  // the local hides the global
  EXPECT_EQ(t.sym.lookup_local("x"), inner_x);
  EXPECT_EQ(t.sym.lookup_declaration("x"), inner_x);
  t.sym.leave_scope();
  EXPECT_EQ(t.sym.scope_level(), 1);
  EXPECT_EQ(t.sym.newest_symbol(), p);
  EXPECT_EQ(t.sym.lookup_symbol("x"), x);
  // The next symbol of level 1 takes the first index of the closed range.
  SymbolIndex y = t.add("y");
  // Index 66 belonged to the inner x, owned by p. The new symbol must show its own spelling and
  // owner 0, with nothing left over from the closed level.
  EXPECT_EQ(y, 66);
  EXPECT_EQ(t.sym.spelling(y), "y");
  EXPECT_EQ(t.sym.symbol_type(y), 0);
  EXPECT_EQ(t.sym.symbol_owner(y), 0);
}

TEST(SymbolTable, LevelOneStaysOpen) {
  Table t;
  SymbolIndex a = t.add("a");
  // Closing a scope while level 1 is the open one changes nothing, so its symbols stay visible.
  t.sym.leave_scope();
  EXPECT_EQ(t.sym.scope_level(), 1);
  EXPECT_EQ(t.sym.lookup_local("a"), a);
}

TEST(SymbolTable, QualifiedOutputNames) {
  Table t;
  SymbolIndex g = t.add("g");
  SymbolIndex p = t.add("p");
  t.sym.enter_scope();
  SymbolIndex x = t.add("x");
  SymbolIndex q = t.add("q");
  t.sym.enter_scope();
  SymbolIndex i = t.add("i");
  EXPECT_EQ(t.sym.symbol_name(g), "g");
  EXPECT_EQ(t.sym.symbol_name(p), "p");
  EXPECT_EQ(t.sym.symbol_name(x), "x@p");
  EXPECT_EQ(t.sym.symbol_name(q), "q@p");
  // The name is built by following owners outwards: i is owned by q, q by p, and p by nothing,
  // which ends the chain.
  EXPECT_EQ(t.sym.symbol_name(i), "i@q@p");
  EXPECT_EQ(t.sym.symbol_owner(i), q);
  // The owner is the newest symbol of the enclosing level when entered.
  t.sym.leave_scope();
  t.add("r");
  t.sym.enter_scope();
  // q is still in level 2, but r was added after it, so r owns the new level 3. As r itself
  // belongs to p, the result is j@r@p.
  SymbolIndex j = t.add("j");
  EXPECT_EQ(t.sym.symbol_name(j), "j@r@p");
}

TEST(SymbolTable, LongOwnerChainsAreNamedWhole) {
  Table t;
  std::string expected = "v";
  std::vector<std::string> names;
  // Opens 19 nested scopes, each owned by a name of 200 characters. The full name of v is then 1 +
  // 19 * 201 = 3820 characters.
  for (int level = 1; level < 20; ++level) {
    names.push_back(std::string(200, static_cast<char>('a' + level)));
    t.add(names.back());
    t.sym.enter_scope();
  }
  SymbolIndex v = t.add("v");
  // Walks the names backwards because the innermost owner comes first after the v.
  for (auto it = names.rbegin(); it != names.rend(); ++it) expected += "@" + *it;
  EXPECT_EQ(t.sym.symbol_name(v), expected);  // longer than 512 bytes
}

TEST(SymbolTable, SetSymbolTypeOnlyOnUntypedOrOpenRoutine) {
  Table t;
  SymbolIndex a = t.add("a");
  t.sym.set_symbol_type(a, 0x03);
  // The first type sticks: a second call on a symbol that already has 0x03 is ignored without an
  // error.
  t.sym.set_symbol_type(a, 0x04);
  EXPECT_EQ(t.sym.symbol_type(a), 0x03);
  SymbolIndex f = t.add("f");
  t.sym.set_symbol_type(f, 0x40);
  // 0x40 may still be replaced once, here by 0x44. After that the type is settled and 0x4C is
  // ignored.
  t.sym.set_symbol_type(f, 0x44);
  EXPECT_EQ(t.sym.symbol_type(f), 0x44);
  t.sym.set_symbol_type(f, 0x4C);
  EXPECT_EQ(t.sym.symbol_type(f), 0x44);
}

TEST(SymbolTable, ParameterChainsBecomeTypeLists) {
  Table t;
  SymbolIndex f = t.add("f");
  t.sym.set_symbol_type(f, 0x40);
  t.sym.enter_scope();
  SymbolIndex a = t.add("a");
  SymbolIndex b = t.add("b");
  SymbolIndex c = t.add("c");
  t.sym.set_symbol_type(a, 0x83);
  t.sym.set_symbol_type(b, 0x84);
  t.sym.set_symbol_type(c, 0xAD);
  t.sym.add_parameter(f, a);
  t.sym.add_parameter(f, b);
  t.sym.add_parameter(f, c);
  // Must come before the type changes from 0x40 to 0x43, and it closes the list, so the later d
  // does not appear in it.
  t.sym.finish_parameters(f);
  t.sym.set_symbol_type(f, 0x43);
  // Parameters added after the heading is complete are ignored.
  SymbolIndex d = t.add("d");
  t.sym.set_symbol_type(d, 0x84);
  t.sym.add_parameter(f, d);
  t.sym.leave_scope();
  // Read after the scope is closed: the list must outlive the parameter symbols, whose indices are
  // free by then. The assertion stops the test before a null pointer is dereferenced below.
  ASSERT_NE(t.sym.parameter_types(f), nullptr);
  EXPECT_EQ(*t.sym.parameter_types(f), (std::vector<TypeCode>{0x83, 0x84, 0xAD}));
  EXPECT_EQ(t.sym.first_parameter_type(f), 0x83);
}

TEST(SymbolTable, RoutinesWithoutOrWithEmptyParameterLists) {
  Table t;
  SymbolIndex p = t.add("p");  // declared without parentheses
  t.sym.set_symbol_type(p, 0x40);
  EXPECT_EQ(t.sym.first_parameter_type(p), 0);
  // A null pointer means no list was ever finished, while an empty vector means a finished list
  // without entries. first_parameter_type returns 0 for both, so only the pointer tells them
  // apart.
  EXPECT_EQ(t.sym.parameter_types(p), nullptr);
  SymbolIndex q = t.add("q");
  t.sym.set_symbol_type(q, 0x40);
  t.sym.finish_parameters(q);
  ASSERT_NE(t.sym.parameter_types(q), nullptr);
  EXPECT_TRUE(t.sym.parameter_types(q)->empty());
  EXPECT_EQ(t.sym.first_parameter_type(q), 0);
  // Not a routine: nothing happens.
  SymbolIndex v = t.add("v");
  t.sym.set_symbol_type(v, 0x04);
  t.sym.finish_parameters(v);
  EXPECT_EQ(t.sym.parameter_types(v), nullptr);
  EXPECT_EQ(t.sym.first_parameter_type(v), 0);
}

// Adds a name that must not fit, and expects a CompileStop with exit code 1. The whole of err is
// compared, so nothing may have been reported on this table before the call.
void expect_stop(Table& t, std::string_view name, const std::string& message) {
  try {
    t.add(name);
    ADD_FAILURE() << "no stop for " << name;
  } catch (const CompileStop& stop) {
    EXPECT_EQ(stop.exit_code, 1);
  }
  EXPECT_EQ(t.err.str(), "line 0: " + message + "\n");
}

TEST(SymbolTable, FullAtIndex2048CountingOpenLevelsOnly) {
  Table t;
  // 63 built-ins and 1924 globals make 1987 symbols, and 60 locals bring the newest index to 2047,
  // the last one that can be used.
  for (int i = 0; i < 1924; ++i) t.add("g" + std::to_string(i));
  t.sym.enter_scope();
  for (int i = 0; i < 60; ++i) t.add("l" + std::to_string(i));
  EXPECT_EQ(t.sym.newest_symbol(), 2047);
  t.sym.leave_scope();
  // The closed level's indices are free again.
  for (int i = 0; i < 60; ++i) t.add("h" + std::to_string(i));
  EXPECT_EQ(t.sym.newest_symbol(), 2047);
  expect_stop(t, "one_more", "symbol table full");
}

TEST(SymbolTable, LexemesFullKeepsTheLastByteFree) {
  // 280 bytes hold the built-ins; 16103 more may be used.
  for (int last : {228, 229, 230, 231}) {
    SCOPED_TRACE(last);
    Table t;
    // Each round stores 255 characters and a zero byte, 256 in all, under a distinct number. After
    // 62 rounds 280 + 15872 = 16152 bytes are used, while the index count has not grown.
    for (int i = 0; i < 62; ++i) {
      std::string name = std::to_string(1000 + i);
      name.resize(255, 'n');
      // Closed levels free their indices but not their spellings.
      t.sym.enter_scope();
      t.add(name);
      t.sym.leave_scope();
    }
    EXPECT_EQ(t.sym.lexemes_used(), 280 + 62 * 256);
    if (last == 231) {  // 280 + 15872 + 232 = 16384: refused
      expect_stop(t, std::string(static_cast<size_t>(last), 'r'), "lexemes array full");
      continue;
    }
    t.add(std::string(static_cast<size_t>(last), 'r'));
    EXPECT_EQ(t.sym.lexemes_used(), 280 + 62 * 256 + last + 1);
    if (last == 228) {  // 16381 in use: one more 1-character name fits
      t.add("z");
      EXPECT_EQ(t.sym.lexemes_used(), 16383);
    }
    // A one-character name needs 2 bytes. With 229 the use is 16382, and 2 more would reach 16384,
    // which is refused; 228 and 230 both arrive here with 16383 in use.
    expect_stop(t, "y", "lexemes array full");
  }
}

// The hashed lookups must return exactly what the reference scans return,
// whatever the history of inserts and scope changes.
TEST(SymbolTable, HashedLookupsEqualPlainScans) {
  // Some names are also built-in spellings, so user symbols come to hide keywords. With only 54
  // names in the pool, the same spelling is often inserted again within a level and across levels.
  std::vector<std::string> pool = {"a", "b", "c", "x", "p", "q", "begin", "chr", ":=", "ab", "ba", "i", "j", "k"};
  for (int n = 0; n < 40; ++n) pool.push_back("v" + std::to_string(n));
  for (unsigned seed = 1; seed <= 40; ++seed) {
    // The seed fixes the whole sequence, so the seed and step in a failure message are enough to
    // replay it.
    std::mt19937 rng(seed);
    Table t;
    for (int step = 0; step < 2000; ++step) {
      // Mostly inserts, so the table also runs near its top.
      const unsigned op = rng() % 16;
      // Keeps the run clear of both limits. Indices stop at 1023, and 2000 steps of at most 6
      // bytes ("begin" and its zero byte) add no more than 12000 to the 280 lexeme bytes. At the
      // cap, an insert draw falls through to the scope branches.
      if (op < 11 && t.sym.newest_symbol() < 1023) {
        t.add(pool[rng() % pool.size()]);
      } else if (op < 14 && t.sym.scope_level() < SymbolTable::kScopeLevels - 1) {
        t.sym.enter_scope();
      } else if (t.sym.scope_level() > 1) {
        // Reached by draws 14 and 15, and by lower ones that can neither insert nor open another
        // level. At level 1 such a step changes nothing.
        t.sym.leave_scope();
      }
      // Every pool name is looked up after every step, including names not declared at the moment,
      // so a stale entry from a closed level would show up at once.
      for (const std::string& s : pool) {
        ASSERT_EQ(t.sym.lookup_symbol(s), t.sym.scan_symbol(s)) << "seed " << seed << " step " << step << " " << s;
        ASSERT_EQ(t.sym.lookup_local(s), t.sym.scan_local(s)) << "seed " << seed << " step " << step << " " << s;
        ASSERT_EQ(t.sym.lookup_declaration(s), t.sym.scan_declaration(s))
            << "seed " << seed << " step " << step << " " << s;
      }
    }
  }
}

}  // namespace
}  // namespace ovik
