#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/DosError.h"
#include "platform/HostFile.h"
#include "platform/ProgramDir.h"
#include "support/TempDir.h"

namespace {

using namespace platform;

TEST(HostFile, FailuresComeBackAsDosNumbers) {
  TempDir dir;
  HostFile f;
  EXPECT_EQ(f.Open(dir.Path("missing.d64"), OpenMode::ReadOnly), dos::FileNotFound);
  // A missing folder on the way is a missing path, not a missing file.
  EXPECT_EQ(f.Open(dir.Path("nodir/x.d64"), OpenMode::ReadWrite), dos::PathNotFound);
  EXPECT_EQ(f.Open(dir.Path("file/x.d64"), OpenMode::Create), dos::PathNotFound);
  EXPECT_EQ(EraseFile(dir.Path("nodir/x.d64")), dos::PathNotFound);
  EXPECT_EQ(EraseFile(dir.Path("x.d64")), dos::FileNotFound);
  EXPECT_EQ(RenameFile(dir.Path("x.d64"), dir.Path("y.d64")), dos::FileNotFound);
  ASSERT_EQ(WriteWholeFile(dir.Path("file"), "x"), dos::Ok);
  EXPECT_EQ(RenameFile(dir.Path("file"), dir.Path("nodir/y.d64")), dos::PathNotFound);
  EXPECT_EQ(f.Open(dir.Path("file/x.d64"), OpenMode::Create), dos::PathNotFound);
  EXPECT_EQ(f.Open(dir.Path(""), OpenMode::ReadOnly), dos::AccessDenied);  // a folder
  EXPECT_EQ(f.Read(nullptr, 1), dos::FileNotOpen);
}

TEST(HostFile, ErrnoMapping) {
  struct Case {
    int err;
    IoDirection dir;
    int dos;
  };
  const Case cases[] = {
      {ENOENT, IoDirection::OpenForRead, dos::FileNotFound},
      {ENOTDIR, IoDirection::OpenForRead, dos::PathNotFound},
      {EACCES, IoDirection::OpenForWrite, dos::AccessDenied},
      {EPERM, IoDirection::Write, dos::AccessDenied},
      {EROFS, IoDirection::OpenForWrite, dos::OpenWriteProtected},
      {EROFS, IoDirection::Write, dos::WriteProtected},
      {ENOSPC, IoDirection::Write, dos::WriteFault},
      {EIO, IoDirection::Write, dos::WriteFault},
      {EIO, IoDirection::Read, dos::ReadFault},
      {ENOTEMPTY, IoDirection::OpenForWrite, dos::AccessDenied},
  };
  for (const Case& c : cases) EXPECT_EQ(DosErrorFromErrno(c.err, c.dir), c.dos) << c.err;
}

TEST(HostFile, ReadWriteSeekTruncate) {
  TempDir dir;
  HostFile f;
  ASSERT_EQ(f.Open(dir.Path("a.bin"), OpenMode::Create), dos::Ok);
  ASSERT_EQ(f.Write("hello world", 11), dos::Ok);
  ASSERT_EQ(f.Seek(6), dos::Ok);
  char buf[5] = {};
  ASSERT_EQ(f.Read(buf, 5), dos::Ok);
  EXPECT_EQ(std::string(buf, 5), "world");
  EXPECT_EQ(f.Read(buf, 1), dos::DiskReadError);  // past the end
  ASSERT_EQ(f.Truncate(5), dos::Ok);
  std::int64_t size = 0;
  ASSERT_EQ(f.Size(size), dos::Ok);
  EXPECT_EQ(size, 5);
  EXPECT_EQ(f.Close(), dos::Ok);
}

TEST(HostFile, ReadOnlyOpenOfReadOnlyFileAndWriteRefusal) {
  TempDir dir;
  ASSERT_EQ(WriteWholeFile(dir.Path("ro.d64"), "data"), dos::Ok);
  ::chmod(dir.Path("ro.d64").c_str(), 0444);
  HostFile f;
  EXPECT_EQ(f.Open(dir.Path("ro.d64"), OpenMode::ReadOnly), dos::Ok);
  if (::geteuid() != 0) {  // root ignores permission bits
    HostFile w;
    EXPECT_EQ(w.Open(dir.Path("ro.d64"), OpenMode::ReadWrite), dos::AccessDenied);
  }
}

TEST(HostFile, WholeFileReplacesAtomicallyAndListing) {
  TempDir dir;
  ASSERT_EQ(WriteWholeFile(dir.Path("b.cfg"), "one"), dos::Ok);
  ASSERT_EQ(WriteWholeFile(dir.Path("b.cfg"), "two"), dos::Ok);
  std::string data;
  ASSERT_EQ(ReadWholeFile(dir.Path("b.cfg"), data), dos::Ok);
  EXPECT_EQ(data, "two");
  ASSERT_EQ(MakeDirectory(dir.Path("sub")), dos::Ok);
  std::vector<DirItem> items;
  ASSERT_EQ(ListDirectory(dir.Path(""), items), dos::Ok);
  ASSERT_EQ(items.size(), 2u);  // no temporary file left behind
  EXPECT_EQ(items[0].Name, "b.cfg");
  EXPECT_FALSE(items[0].IsDirectory);
  EXPECT_EQ(items[1].Name, "sub");
  EXPECT_TRUE(items[1].IsDirectory);
  EXPECT_EQ(ListDirectory(dir.Path("none"), items), dos::PathNotFound);
  std::uint64_t free = 0;
  EXPECT_EQ(FreeSpace(dir.Path(""), free), dos::Ok);
  EXPECT_GT(free, 0u);
  ASSERT_EQ(RenameFile(dir.Path("b.cfg"), dir.Path("c.cfg")), dos::Ok);
  EXPECT_TRUE(FileExists(dir.Path("c.cfg")));
  EXPECT_EQ(EraseFile(dir.Path("b.cfg")), dos::FileNotFound);
  EXPECT_EQ(EraseFile(dir.Path("c.cfg")), dos::Ok);
}

TEST(ProgramDir, HomeVariableWinsElseExecutableFolder) {
  ::setenv("KELPTON_HOME", "/opt/kelpton", 1);
  EXPECT_EQ(ProgramDirectory(), "/opt/kelpton/");
  ::unsetenv("KELPTON_HOME");
  std::string dir = ProgramDirectory();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), '/');
  EXPECT_TRUE(FileExists(dir + "test_platform"));
  EXPECT_EQ(JoinPath("/a/", "b"), "/a/b");
  EXPECT_EQ(JoinPath("/a", "b"), "/a/b");
}

}  // namespace
