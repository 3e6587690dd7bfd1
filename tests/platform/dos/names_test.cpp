// 8.3 names, aliases and DOS wildcards, as tables of cases.
#include "platform/dos/names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

TEST(DosName, WhatDosCouldHold) {
  struct Case {
    const char* name;
    bool valid;
  } cases[] = {
      {"A", true},
      {"README", true},
      {"readme.txt", true},
      {"AcMe23.Csv", true},
      {"12345678.123", true},
      {"X~1.$$$", true},
      {"{a}(b)!.@#%", true},
      {"&'-^_`", true},
      {"123456789", false},  // base too long
      {"abc.defg", false},   // extension too long
      {"a.b.c", false},      // several dots
      {"notes.", false},     // empty extension
      {".profile", false},   // empty base
      {"my file", false},    // blank
      {"a+b", false},
      {"a,b", false},
      {"a[1]", false},
      {"a=b", false},
      {"a\x7f", false},
      {"caf\xc3\xa9", false},  // bytes outside printable ASCII
      {"tab\there", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(dos::is_dos_name(c.name), c.valid) << c.name;
}

TEST(DosName, PlainAliasKeepsStartAndEnd) {
  struct Case {
    const char* name;
    const char* alias;
  } cases[] = {
      {"acme-2023.txt", "acm~2023.txt"},
      {"Quarterly Report 2024-03.csv", "Qua~4-03.csv"},
      {"report.html", "report~.htm"},     // only the extension was too long
      {"my file.txt", "myfile~.txt"},     // blank dropped
      {".profile", "profile~"},           // a leading dot is no extension
      {"archive.tar.gz", "arc~etar.gz"},  // inner dots dropped
      {"notes.", "notes~"},
      {"caf\xc3\xa9.txt", "caf~.txt"},
      {"\xc3\xa9\xc3\xa9.txt", ""},  // nothing usable: hashed form only
  };
  for (const Case& c : cases) EXPECT_EQ(dos::plain_alias(c.name), c.alias) << c.name;
}

TEST(DosName, HashedFormIsShortAndKeepsStartAndExtension) {
  std::string a = dos::hashed_alias("acme-2023.txt", 0);
  EXPECT_EQ(a.size(), 12u);
  EXPECT_EQ(a.substr(0, 4), "acm~");
  EXPECT_EQ(a.substr(8), ".txt");
  EXPECT_TRUE(dos::is_dos_name(a));
  EXPECT_NE(a, dos::hashed_alias("acme_2023.txt", 0));
  EXPECT_NE(a, dos::hashed_alias("acme-2023.txt", 1));
  EXPECT_EQ(a, dos::hashed_alias("acme-2023.txt", 0));  // derived from the name alone
  EXPECT_TRUE(dos::is_dos_name(dos::hashed_alias("\xc3\xa9\xc3\xa9.txt", 0)));
}

std::vector<std::string> shown(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  std::vector<std::string> s = dos::shown_names(names);
  return s;
}

TEST(DosName, ShownNamesPerDirectory) {
  // Sorted input: acme-2023.txt, acme_2023.txt, data.csv, report-final.pdf, summary-final.pdf
  std::vector<std::string> s = shown(
      {"acme-2023.txt", "acme_2023.txt", "data.csv", "report-final.pdf", "summary-final.pdf"});
  EXPECT_EQ(s[2], "data.csv");      // 8.3 as it is
  EXPECT_EQ(s[3], "rep~inal.pdf");  // same end, different start: plain
  EXPECT_EQ(s[4], "sum~inal.pdf");
  EXPECT_EQ(s[0].substr(0, 4), "acm~");  // same start and end: hashed, both
  EXPECT_EQ(s[1].substr(0, 4), "acm~");
  EXPECT_NE(s[0], "acm~2023.txt");
  EXPECT_NE(s[1], "acm~2023.txt");
  EXPECT_NE(dos::upper(s[0]), dos::upper(s[1]));
}

TEST(DosName, AliasNeverTakesARealName) {
  // A real 8.3 name equal to another name's alias keeps it; the other gets a hashed form.
  std::vector<std::string> s = shown({"ACM~2023.TXT", "acme-2023.txt"});
  EXPECT_EQ(s[0], "ACM~2023.TXT");
  EXPECT_NE(dos::upper(s[1]), "ACM~2023.TXT");
  EXPECT_EQ(s[1].substr(0, 4), "acm~");
}

TEST(DosName, NamesDifferingOnlyInCaseGetDistinctAliases) {
  std::vector<std::string> s = shown({"Acme-2023.txt", "acme-2023.txt"});
  EXPECT_NE(dos::upper(s[0]), dos::upper(s[1]));
  // Real 8.3 names are shown as they are, even when they differ only in case.
  EXPECT_EQ(shown({"README", "readme"}), (std::vector<std::string>{"README", "readme"}));
}

TEST(DosName, ManySimilarNamesAllUniqueAndShort) {
  std::vector<std::string> names;
  for (int i = 0; i < 20000; ++i)
    names.push_back("IMG " + std::to_string(i % 7) + " copy " + std::to_string(i) + ".jpeg");
  std::sort(names.begin(), names.end());
  std::vector<std::string> s = dos::shown_names(names);
  std::set<std::string> seen;
  for (const std::string& n : s) {
    EXPECT_LE(n.size(), dos::kMaxShownName);
    EXPECT_TRUE(dos::is_dos_name(n)) << n;
    EXPECT_TRUE(seen.insert(dos::upper(n)).second) << n;
  }
}

TEST(Wildcard, AsDosMatched) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.*", "README", true},  // a name without a dot matches *.*
      {"*.*", "acme.txt", true},
      {"*.*", ".", true},
      {"*.*", "..", true},
      {"*.TXT", "acme.txt", true},  // without case
      {"*.txt", "ACME.TXT", true},
      {"*.TXT", "acme.csv", false},
      {"*.TXT", "acme", false},
      {"*", "README", true},  // "*" is "*." : names without an extension
      {"*", "acme.txt", false},
      {"A?ME.*", "acme.csv", true},
      {"A?ME.*", "ame.csv", false},
      {"ACME?.TXT", "ACME.TXT", true},  // '?' matches the blank padding
      {"???.*", "ab.c", true},
      {"???.*", "abcd.c", false},
      {"A*Z.TXT", "ABC.TXT", true},  // what follows '*' in a part is ignored
      {"*.T*", "x.tx", true},
      {"*.", "README", true},
      {"*.", "a.b", false},
      {"acm~2023.*", "ACM~2023.TXT", true},
      {"?", "..", false},
      {"????????.???", "abcdefgh.txt", true},
      {"???????.???", "abcdefgh.txt", false},  // one '?' short of the whole base
  };
  for (const Case& c : cases)
    EXPECT_EQ(dos::wildcard_match(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

}  // namespace
