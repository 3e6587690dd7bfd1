// Option parsing of vorlind-chart: one table of command lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/vorlind-chart/options.h"

namespace {

using vorlind_chart::Command;

struct OptionsCase {
  const char* name;
  std::vector<const char*> args;
  Command command;
  const char* error_part;  // for usage errors
};

const OptionsCase kCases[] = {
    {"csv", {"--csv", "q.txt"}, Command::run, ""},
    {"json_after_file", {"q.txt", "--json"}, Command::run, ""},
    {"chart_options", {"--adapter", "cga", "-o", "p.png", "--flow=f.png", "q.txt"}, Command::run, ""},
    {"adapter_equals", {"--adapter=att400", "-op.png", "q.txt"}, Command::run, ""},
    {"dash_file_after_double_dash", {"--csv", "--", "-q.txt"}, Command::run, ""},
    {"error_before_help", {"--csv", "--bogus", "--help"}, Command::usage_error, "unknown option"},
    {"help", {"--help"}, Command::help, ""},
    {"short_help", {"-h", "q.txt"}, Command::help, ""},
    {"version", {"--version"}, Command::version, ""},
    {"no_file", {"--csv"}, Command::usage_error, "no QUOTEFILE"},
    {"two_files", {"--csv", "a", "b"}, Command::usage_error, "only one"},
    {"unknown", {"--svg", "q.txt"}, Command::usage_error, "unknown option '--svg'"},
    {"bad_adapter", {"--adapter", "hercules", "-o", "p.png", "q.txt"}, Command::usage_error, "unknown adapter"},
    {"missing_value", {"q.txt", "-o"}, Command::usage_error, "-o needs a value"},
    {"empty_value", {"--flow=", "q.txt"}, Command::usage_error, "--flow needs a value"},
    {"csv_and_json", {"--csv", "--json", "q.txt"}, Command::usage_error, "give one"},
    {"nothing_to_write", {"q.txt"}, Command::usage_error, "nothing to write"},
};

TEST(ParseOptions, Table) {
  for (const OptionsCase& c : kCases) {
    std::vector<const char*> argv = {"vorlind-chart"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    vorlind_chart::Options options;
    std::string error;
    Command command = vorlind_chart::parse_options(static_cast<int>(argv.size()), argv.data(), &options, &error);
    EXPECT_EQ(command, c.command) << c.name << ": " << error;
    if (c.command == Command::usage_error) {
      EXPECT_NE(error.find(c.error_part), std::string::npos) << c.name << ": " << error;
    }
  }
}

TEST(ParseOptions, Values) {
  const char* argv[] = {"vorlind-chart", "--adapter=ega", "-o", "p.png", "--flow", "f.png", "--json", "--", "-x"};
  vorlind_chart::Options options;
  std::string error;
  ASSERT_EQ(vorlind_chart::parse_options(9, argv, &options, &error), Command::run);
  EXPECT_EQ(options.adapter, "ega");
  EXPECT_EQ(options.price_png, "p.png");
  EXPECT_EQ(options.flow_png, "f.png");
  EXPECT_TRUE(options.json);
  EXPECT_FALSE(options.csv);
  EXPECT_EQ(options.quote_file, "-x");
}

}  // namespace
