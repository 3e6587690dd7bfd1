// Option parsing of vorlind-chart: one table of command lines.
#include "tools/vorlind-chart/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vorlind_chart::Command;

// One command line and what must come of it. args leaves out the program name, which the test puts
// in front, and error_part may be any piece of the message.
struct OptionsCase {
  const char* name;
  std::vector<const char*> args;
  Command command;
  const char* error_part;  // for usage errors
};

// Many rows stand on the two sides of a rule: --scale 8 runs and 9 does not, and two files are
// refused with --csv alone but accepted with --out-dir. 1988-02-30 has the right form and is
// refused all the same, as February 1988 had 29 days. The row error_before_help shows that a wrong
// option wins over a --help that comes after it.
const OptionsCase kCases[] = {
    {"csv", {"--csv", "q.txt"}, Command::run, ""},
    {"json_after_file", {"q.txt", "--json"}, Command::run, ""},
    {"chart_options",
     {"--adapter", "cga", "-o", "p.png", "--flow=f.png", "q.txt"},
     Command::run,
     ""},
    {"adapter_equals", {"--adapter=att400", "-op.png", "q.txt"}, Command::run, ""},
    {"dash_file_after_double_dash", {"--csv", "--", "-q.txt"}, Command::run, ""},
    {"error_before_help", {"--csv", "--bogus", "--help"}, Command::usage_error, "unknown option"},
    {"help", {"--help"}, Command::help, ""},
    {"short_help", {"-h", "q.txt"}, Command::help, ""},
    {"version", {"--version"}, Command::version, ""},
    {"no_file", {"--csv"}, Command::usage_error, "no QUOTEFILE"},
    {"two_files", {"--csv", "a", "b"}, Command::usage_error, "need --out-dir"},
    {"unknown", {"--svg", "q.txt"}, Command::usage_error, "unknown option '--svg'"},
    {"bad_adapter",
     {"--adapter", "hercules", "-o", "p.png", "q.txt"},
     Command::usage_error,
     "unknown adapter"},
    {"missing_value", {"q.txt", "-o"}, Command::usage_error, "-o needs a value"},
    {"empty_value", {"--flow=", "q.txt"}, Command::usage_error, "--flow needs a value"},
    {"csv_and_json", {"--csv", "--json", "q.txt"}, Command::usage_error, "give one"},
    {"nothing_to_write", {"q.txt"}, Command::usage_error, "nothing to write"},
    // Several files, pictures to standard output, scale, the week window, --check.
    {"out_dir_many", {"--out-dir", "d", "-j", "3", "--csv", "--json", "a", "b"}, Command::run, ""},
    {"out_dir_jobs_glued", {"--out-dir=d", "-j2", "a"}, Command::run, ""},
    {"out_dir_and_o", {"--out-dir", "d", "-o", "p.png", "a"}, Command::usage_error, "leave out -o"},
    {"jobs_without_out_dir", {"-j", "2", "--csv", "a"}, Command::usage_error, "-j is for"},
    {"jobs_zero", {"--out-dir", "d", "-j", "0", "a"}, Command::usage_error, "-j takes"},
    {"jobs_missing", {"a", "--out-dir", "d", "-j"}, Command::usage_error, "-j needs a value"},
    {"out_dir_missing", {"a", "--out-dir"}, Command::usage_error, "--out-dir needs a value"},
    {"png_to_stdout", {"-o", "-", "q.txt"}, Command::run, ""},
    {"both_to_stdout",
     {"-o", "-", "--flow", "-", "q.txt"},
     Command::usage_error,
     "only one output"},
    {"png_and_csv_to_stdout",
     {"--flow", "-", "--csv", "q.txt"},
     Command::usage_error,
     "only one output"},
    {"scale_8", {"--scale", "8", "-o", "p.png", "q.txt"}, Command::run, ""},
    {"scale_9", {"--scale", "9", "-o", "p.png", "q.txt"}, Command::usage_error, "--scale takes"},
    {"scale_0", {"--scale=0", "-o", "p.png", "q.txt"}, Command::usage_error, "--scale takes"},
    {"scale_word",
     {"--scale", "x2", "-o", "p.png", "q.txt"},
     Command::usage_error,
     "--scale takes"},
    {"last", {"--last", "52", "--csv", "q.txt"}, Command::run, ""},
    {"last_0", {"--last", "0", "--csv", "q.txt"}, Command::usage_error, "--last takes"},
    {"last_too_many", {"--last", "32768", "--csv", "q.txt"}, Command::usage_error, "--last takes"},
    {"last_missing", {"--csv", "q.txt", "--last"}, Command::usage_error, "--last needs a value"},
    {"from_to", {"--from", "1988-01-01", "--to=1988-12-31", "--csv", "q.txt"}, Command::run, ""},
    {"from_after_to",
     {"--from", "1989-01-01", "--to", "1988-12-31", "--csv", "q.txt"},
     Command::usage_error,
     "--from is after --to"},
    {"bad_date", {"--from", "01/05/88", "--csv", "q.txt"}, Command::usage_error, "YYYY-MM-DD"},
    {"no_such_day", {"--to", "1988-02-30", "--csv", "q.txt"}, Command::usage_error, "YYYY-MM-DD"},
    {"check_many", {"--check", "a", "b"}, Command::run, ""},
    {"check_with_output", {"--check", "--csv", "a"}, Command::usage_error, "give it alone"},
};

// Uses EXPECT throughout, so a row that fails does not hide the rows after it; the row's name in
// the message tells which one it was.
TEST(ParseOptions, Table) {
  for (const OptionsCase& c : kCases) {
    // The program name comes first, as main gets it, but no null pointer ends the array.
    // parse_options must therefore go by the count, which matters in rows such as missing_value,
    // where an option that needs a value is the last word.
    std::vector<const char*> argv = {"vorlind-chart"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    // Made new for each row, so that no value is carried over from the row before.
    vorlind_chart::Options options;
    std::string error;
    Command command =
        vorlind_chart::parse_options(static_cast<int>(argv.size()), argv.data(), &options, &error);
    EXPECT_EQ(command, c.command) << c.name << ": " << error;
    if (c.command == Command::usage_error) {
      EXPECT_NE(error.find(c.error_part), std::string::npos) << c.name << ": " << error;
    }
  }
}

// Checks where the values end up, with both ways of giving them: joined by an equals sign, as in
// --adapter=ega, and as the next word, as in -o p.png.
TEST(ParseOptions, Values) {
  const char* argv[] = {"vorlind-chart", "--adapter=ega", "-o", "p.png", "--flow",
                        "f.png",         "--json",        "--", "-x"};
  vorlind_chart::Options options;
  std::string error;
  // The 9 is the number of words in argv, the program name included, and has to change with them.
  ASSERT_EQ(vorlind_chart::parse_options(9, argv, &options, &error), Command::run);
  EXPECT_EQ(options.adapter, "ega");
  EXPECT_EQ(options.price_png, "p.png");
  EXPECT_EQ(options.flow_png, "f.png");
  EXPECT_TRUE(options.json);
  EXPECT_FALSE(options.csv);
  // After the double dash -x is a quote file and not an unknown option.
  EXPECT_EQ(options.quote_files, std::vector<std::string>{"-x"});
}

TEST(ParseOptions, ManyFilesAndTheWindow) {
  const char* argv[] = {
      "vorlind-chart",     "--out-dir", "out", "-j", "4", "--scale", "3", "--last", "52",
      "--from=1990-01-01", "a",         "b"};
  vorlind_chart::Options options;
  std::string error;
  // The 12 counts the words of argv, as above. This line also shows that --last and --from may be
  // given together.
  ASSERT_EQ(vorlind_chart::parse_options(12, argv, &options, &error), Command::run) << error;
  EXPECT_EQ(options.out_dir, "out");
  EXPECT_EQ(options.jobs, 4);
  EXPECT_EQ(options.scale, 3);
  EXPECT_EQ(options.window.last, 52);
  // A date is kept as the number YYYYMMDD: 1990 * 10000 + 1 * 100 + 1 is 19900101.
  EXPECT_EQ(options.window.from, 19900101);
  // With no --to on the command line the bound stays 0.
  EXPECT_EQ(options.window.to, 0);
  EXPECT_EQ(options.quote_files, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
