// Drive letters: the mount table rule, the fixed letters, setdisk's count.
#include "platform/dos/drives.h"

#include <gtest/gtest.h>

#include "platform/disk.h"
#include "platform/dos/paths.h"
#include "tests/platform/dos/tree.h"

namespace {

TEST(Drives, VolumesFromTheMountTable) {
  const char* table =
      "/dev/sda1 / ext4 rw 0 0\n"
      "proc /proc proc rw 0 0\n"
      "/dev/sdc1 /run/media/ann/USB\\040STICK vfat rw 0 0\n"
      "/dev/sdb1 /media/ann/DATA ext4 rw 0 0\n"
      "srv:/x /mnt/nfs nfs4 rw 0 0\n"
      "/dev/sdb1 /media/ann/DATA ext4 rw 0 0\n"  // mounted twice: one letter
      "tmpfs /run/media tmpfs rw 0 0\n"          // the folder itself holds no volume
      "/dev/sdd1 /mnt ext4 rw 0 0\n"             // mounted on /mnt itself
      "/dev/sde1 /mediaX/y ext4 rw 0 0\n"        // only a look-alike prefix
      "/dev/sdf1 /home/ann/mnt ext4 rw 0 0\n"
      "broken-line-without-fields\n";
  EXPECT_EQ(dos::volumes_in_mount_table(table),
            (std::vector<std::string>{"/media/ann/DATA", "/mnt", "/mnt/nfs",
                                      "/run/media/ann/USB STICK"}));
}

TEST(Drives, AtMostTwentySixLetters) {
  std::string table;
  for (int i = 0; i < 40; ++i)
    table += "/dev/x /mnt/v" + std::to_string(100 + i) + " ext4 rw 0 0\n";
  auto volumes = dos::volumes_in_mount_table(table);
  ASSERT_EQ(volumes.size(), 23u);
  EXPECT_EQ(volumes.front(), "/mnt/v100");
  EXPECT_EQ(volumes.back(), "/mnt/v122");
}

TEST(Drives, CIsCurrentAndSetdiskOnlyCounts) {
  EXPECT_EQ(pc::getdisk(), 2);
  int count = pc::setdisk(pc::getdisk());
  EXPECT_GE(count, 3);
  EXPECT_LE(count, 26);
  EXPECT_EQ(pc::getdisk(), 2);
  EXPECT_EQ(pc::setdisk(0), count);  // selecting another letter never moves the current drive
  EXPECT_EQ(pc::getdisk(), 2);
}

TEST(Drives, HomeAndStartFolderLetters) {
  test::Tree home, start;
  home.file("notes.txt");
  start.file("START.TXT");
  setenv("HOME", home.root().c_str(), 1);
  {
    test::InDirectory in(start.root());
    dos::init();
  }
  std::string host;
  ASSERT_TRUE(dos::host_path("A:\\NOTES.TXT", &host));
  EXPECT_EQ(host, home.host("notes.txt"));
  ASSERT_TRUE(dos::host_path("b:\\start.txt", &host));
  EXPECT_EQ(host, start.host("START.TXT"));
  ASSERT_TRUE(dos::host_path("C:\\", &host));
  EXPECT_EQ(host, "/");
  // A drive's root lists no "..", so the picker can never climb out of it.
  EXPECT_EQ(test::names(test::list("A:\\*.*")), (std::vector<std::string>{"notes.txt"}));
  EXPECT_FALSE(dos::host_path("A:\\..\\", &host));
  EXPECT_FALSE(dos::host_path("Z:\\", &host));  // a letter not in use
  char dir[pc::kMaxDirectory];
  EXPECT_EQ(pc::getcurdir(1, dir), 0);
  EXPECT_STREQ(dir, "");
  EXPECT_NE(pc::getcurdir(26, dir), 0);
}

}  // namespace
