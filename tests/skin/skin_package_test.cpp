// The package directory parser: lookups, names, and packages damaged in
// every way we could think of (all must be rejected whole, without reading
// outside the bytes they are given).
#include <gtest/gtest.h>

#include <algorithm>

#include "skin/tools/skin_package_writer.h"
#include "tests/skin/test_packages.h"
#include "ui/skin/skin_package.h"

namespace zv::skin {
namespace {

using test::Bytes;
using test::PutEntry;
using test::PutU16;
using test::PutU32;

TEST(SkinPackage, FindsFilesByPathWithoutRegardToCase) {
  SkinPackageWriter writer;
  writer.AddFile("ToolsWindow/n1.png", {7, 7});
  writer.AddFile("TopBg.png", {1, 2, 3, 4});
  writer.AddFile("A/B/C/deep.png", {9});
  std::optional<SkinPackage> package = SkinPackage::Parse(writer.Build());
  ASSERT_TRUE(package);

  // Both the folder and the file name match whatever their case, yet the entry keeps its name in
  // the case it was stored with.
  const SkinFileEntry* badge = package->Find("toolswindow/N1.PNG", '/');
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->size, 2u);
  EXPECT_EQ(badge->name, "n1.png");
  EXPECT_NE(package->Find("TOPBG.png", '/'), nullptr);
  EXPECT_NE(package->Find("a/b/c/DEEP.png", '/'), nullptr);

  // The separator is a parameter: a backslash path fails with '/' and works once '\\' is passed.
  EXPECT_EQ(package->Find("ToolsWindow\\n1.png", '/'), nullptr);  // wrong separator
  EXPECT_NE(package->Find("ToolsWindow\\n1.png", '\\'), nullptr);
  EXPECT_EQ(package->Find("n1.png", '/'), nullptr);               // not at the root
  EXPECT_EQ(package->Find("ToolsWindow", '/'), nullptr);          // a folder is not a file
  EXPECT_EQ(package->Find("Missing/n1.png", '/'), nullptr);
  EXPECT_EQ(package->Find("", '/'), nullptr);
}

TEST(SkinPackage, DataOffsetsFollowDirectoryOrder) {
  std::optional<SkinPackage> package = SkinPackage::Parse(test::SmallPackage());
  ASSERT_TRUE(package);
  const SkinFileEntry* a = package->Find("a.png", '/');
  const SkinFileEntry* b = package->Find("sub/b.png", '/');
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->offset, 0u);
  // Data follows directory order: a.png starts at 0 and b.png at 3, and the data area ends 5 bytes
  // after dataOffset, so b.png holds 2 bytes.
  EXPECT_EQ(b->offset, 3u);
  EXPECT_EQ(package->dataOffset() + 5, test::SmallPackage().size());
}

TEST(SkinPackage, DecodesCp936Names) {
  SkinPackageWriter writer;
  writer.AddFile("LeftPanel/Btn同步本地.png", {1});
  Bytes bytes = writer.Build();
  // The name is stored in CP936: 同 is CD AC.
  const Bytes gbk = {0xCD, 0xAC};
  // Finding these bytes shows the writer stored the name in CP936 and not UTF-8.
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), gbk.begin(), gbk.end()), bytes.end());
  std::optional<SkinPackage> package = SkinPackage::Parse(bytes);
  ASSERT_TRUE(package);
  // The lookup uses a UTF-8 path, so names are decoded from CP936 when the package is parsed.
  EXPECT_NE(package->Find("leftpanel/btn同步本地.PNG", '/'), nullptr);
}

TEST(SkinPackage, NameBytesThatAreNotCp936ReadAsQuestionMarks) {
  // Hand-built package: four header bytes, a count of 1, one file entry with size 1, then its
  // single data byte.
  Bytes bytes{0, 0, 0, 0};
  PutU16(bytes, 1);
  PutEntry(bytes, std::string("x\x81\x20", 3), 0);  // a lead byte without a valid trail byte
  PutU32(bytes, 1);
  bytes.push_back(7);
  std::optional<SkinPackage> package = SkinPackage::Parse(bytes);
  ASSERT_TRUE(package);
  ASSERT_EQ(package->root().files.size(), 1u);
  // Only the first two characters are checked; what the decoder makes of the following byte is
  // left open.
  EXPECT_EQ(package->root().files.begin()->second.name.substr(0, 2), "x?");
}

TEST(SkinPackage, ZeroBytesInNamesDoNotShortenThem) {
  Bytes bytes{0, 0, 0, 0};
  PutU16(bytes, 2);
  PutEntry(bytes, "a", 0);
  PutU32(bytes, 1);
  // A name cut at its zero byte would read "A", lower-case to "a" and replace the first entry as a
  // duplicate.
  PutEntry(bytes, std::string("A\0B", 3), 0);
  PutU32(bytes, 1);
  // One data byte per file, each file being 1 byte long.
  bytes.insert(bytes.end(), {1, 2});
  std::optional<SkinPackage> package = SkinPackage::Parse(bytes);
  ASSERT_TRUE(package);
  EXPECT_EQ(package->root().files.size(), 2u);
  const SkinFileEntry* a = package->Find("a", '/');
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->offset, 0u);  // not replaced by "A\0B"
  // The entry holding a zero byte is kept, but a path containing a zero byte does not reach it.
  EXPECT_EQ(package->Find(std::string("a\0b", 3), '/'), nullptr);
}

TEST(SkinPackage, EmptyFolderAndEmptyFileAreValid) {
  SkinPackageWriter writer;
  writer.AddFolder("Empty");
  writer.AddFile("zero.png", {});
  std::optional<SkinPackage> package = SkinPackage::Parse(writer.Build());
  ASSERT_TRUE(package);
  const SkinFileEntry* zero = package->Find("zero.png", '/');
  ASSERT_NE(zero, nullptr);
  EXPECT_EQ(zero->size, 0u);
  // The empty folder exists but holds no files, so any name inside it misses.
  EXPECT_EQ(package->Find("Empty/anything", '/'), nullptr);

  // A header and a count of 0 make a valid package with no data area at all.
  Bytes bare{0, 0, 0, 0};
  PutU16(bare, 0);
  EXPECT_TRUE(SkinPackage::Parse(bare));
}

TEST(SkinPackage, DuplicateFilesKeepTheLastAndFoldersMerge) {
  // Four root entries: x.png (1 byte), X.PNG (2 bytes), folder dir holding one (1 byte) and folder
  // DIR holding two (1 byte), for five data bytes at offsets 0, 1, 3 and 4.
  Bytes bytes{0, 0, 0, 0};
  PutU16(bytes, 4);
  PutEntry(bytes, "x.png", 0);
  PutU32(bytes, 1);
  PutEntry(bytes, "X.PNG", 0);  // same name after lower-casing
  PutU32(bytes, 2);
  PutEntry(bytes, "dir", 1);
  PutU16(bytes, 1);
  PutEntry(bytes, "one", 0);
  PutU32(bytes, 1);
  PutEntry(bytes, "DIR", 1);
  PutU16(bytes, 1);
  PutEntry(bytes, "two", 0);
  PutU32(bytes, 1);
  bytes.insert(bytes.end(), {0xA, 0xB, 0xB, 0xC, 0xD});
  std::optional<SkinPackage> package = SkinPackage::Parse(bytes);
  ASSERT_TRUE(package);
  const SkinFileEntry* x = package->Find("x.png", '/');
  ASSERT_NE(x, nullptr);
  // The later X.PNG wins with offset 1 and size 2, yet the byte of the first x.png still takes up
  // space in the data area.
  EXPECT_EQ(x->offset, 1u);
  EXPECT_EQ(x->size, 2u);
  EXPECT_NE(package->Find("dir/one", '/'), nullptr);
  // dir and DIR merge into one folder, so both one and two are found through it.
  const SkinFileEntry* two = package->Find("Dir/Two", '/');
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->offset, 4u);
}

TEST(SkinPackage, HeaderIsNotInterpreted) {
  Bytes bytes = test::SmallPackage();
  // The first and fourth header bytes are changed, and the package must still parse.
  bytes[0] = 0xFF;
  bytes[3] = 0x7E;
  EXPECT_TRUE(SkinPackage::Parse(bytes));
}

// Every prefix of a valid package is invalid: the parser must stop at the
// end of what it was given, whatever field that end cuts through.
TEST(SkinPackage, EveryTruncationIsRejected) {
  SkinPackageWriter writer;
  writer.AddFile("TopBg.png", {1, 2, 3, 4, 5});
  writer.AddFile("GameDoctor/Memory.gif", {6, 7});
  writer.AddFile("LeftPanel/Btn同步本地.png", {8});
  writer.AddFolder("Empty");
  Bytes full = writer.Build();
  ASSERT_TRUE(SkinPackage::Parse(full));
  for (std::size_t length = 0; length < full.size(); ++length) {
    // A copy of exactly `length` bytes, so that a sanitizer sees any over-read.
    Bytes prefix(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length));
    // Every cut point, from an empty input up to one byte short, must be rejected.
    EXPECT_FALSE(SkinPackage::Parse(prefix)) << "prefix of " << length << " bytes";
  }
}

// A chain of `depth` folders, each named d and holding only the next; the innermost one has zero
// entries.
Bytes Nested(int depth) {
  Bytes bytes{0, 0, 0, 0};
  for (int i = 0; i < depth; ++i) {
    PutU16(bytes, 1);
    PutEntry(bytes, "d", 1);
  }
  PutU16(bytes, 0);
  return bytes;
}

TEST(SkinPackage, NestingIsLimited) {
  // Exactly kMaxDepth levels are accepted and one more is rejected.
  EXPECT_TRUE(SkinPackage::Parse(Nested(SkinPackage::kMaxDepth)));
  EXPECT_FALSE(SkinPackage::Parse(Nested(SkinPackage::kMaxDepth + 1)));
  // Deep enough to exhaust the stack of an unbounded recursive parser.
  EXPECT_FALSE(SkinPackage::Parse(Nested(1'000'000)));
}

struct DamagedCase {
  const char* what;
  Bytes bytes;
};

std::vector<DamagedCase> DamagedPackages() {
  std::vector<DamagedCase> cases;
  Bytes small = test::SmallPackage();

  cases.push_back({"empty file", {}});
  cases.push_back({"header only", {0, 0, 0, 0}});
  // Only one of the two bytes of the entry count.
  cases.push_back({"half a count", {0, 0, 0, 0, 1}});

  Bytes shortLast = small;
  shortLast.pop_back();
  // The data area is one byte shorter than the sizes add up to.
  cases.push_back({"last file one byte short", shortLast});

  Bytes trailing = small;
  trailing.push_back(0);
  // A trailing byte is also rejected, so the data area must equal the sum of the sizes exactly.
  cases.push_back({"one byte too many", trailing});

  Bytes countTooBig{0, 0, 0, 0};
  PutU16(countTooBig, 2);
  PutEntry(countTooBig, "a", 0);
  PutU32(countTooBig, 0);
  // The count says 2, but only one entry (of size 0) follows.
  cases.push_back({"fewer entries than counted", countTooBig});

  Bytes nameTooLong{0, 0, 0, 0};
  PutU16(nameTooLong, 1);
  // The name length claims 0xFFFF bytes but only two follow, so the name reads past the end.
  PutU16(nameTooLong, 0xFFFF);
  nameTooLong.insert(nameTooLong.end(), {'a', 'b'});
  cases.push_back({"name longer than the package", nameTooLong});

  Bytes noKind{0, 0, 0, 0};
  PutU16(noKind, 1);
  PutU16(noKind, 1);
  noKind.push_back('a');
  cases.push_back({"name without kind byte", noKind});

  Bytes noSize{0, 0, 0, 0};
  PutU16(noSize, 1);
  PutEntry(noSize, "a", 0);
  // Only three of the four size bytes are present.
  noSize.insert(noSize.end(), {1, 0, 0});
  cases.push_back({"file size cut short", noSize});

  Bytes hugeSize{0, 0, 0, 0};
  PutU16(hugeSize, 1);
  PutEntry(hugeSize, "a", 0);
  PutU32(hugeSize, 0xFFFFFFFF);
  // 64 data bytes against a claimed 0xFFFFFFFF.
  hugeSize.insert(hugeSize.end(), 64, 0);
  cases.push_back({"file larger than the package", hugeSize});

  // Sizes whose 32-bit sum wraps round to the real data length.
  Bytes wrapping{0, 0, 0, 0};
  PutU16(wrapping, 2);
  PutEntry(wrapping, "a", 0);
  // In 32 bits, 0xFFFFFFFF + 2 wraps to 1, which equals the one data byte appended below;
  // rejection shows the sum is not taken in 32 bits.
  PutU32(wrapping, 0xFFFFFFFF);
  PutEntry(wrapping, "b", 0);
  PutU32(wrapping, 2);
  wrapping.push_back(0x11);
  cases.push_back({"sizes that overflow 32 bits", wrapping});

  Bytes folderCut{0, 0, 0, 0};
  PutU16(folderCut, 1);
  // Nothing follows the entry's kind byte, so neither a size nor a node can be read for it.
  PutEntry(folderCut, "dir", 7);
  cases.push_back({"folder without a node", folderCut});

  return cases;
}

TEST(SkinPackage, DamagedPackagesAreRejected) {
  for (const DamagedCase& damaged : DamagedPackages()) {
    EXPECT_FALSE(SkinPackage::Parse(damaged.bytes)) << damaged.what;
  }
}

TEST(SkinPackageWriter, OutputIsReproducibleAndOrdered) {
  // The same three files added in different orders must give byte-identical packages.
  SkinPackageWriter first, second;
  first.AddFile("b.png", {2});
  first.AddFile("A/z.png", {3});
  first.AddFile("a.png", {1});
  second.AddFile("a.png", {1});
  second.AddFile("b.png", {2});
  second.AddFile("A/z.png", {3});
  Bytes bytes = first.Build();
  EXPECT_EQ(bytes, second.Build());
  // Byte order of names: "A" < "a.png" < "b.png"; data follows that order.
  EXPECT_EQ(Bytes(bytes.end() - 3, bytes.end()), (Bytes{3, 1, 2}));
}

TEST(SkinPackageWriter, RefusesNamesOutsideCp936) {
  SkinPackageWriter writer;
  // The emoji has no CP936 form; AddFile accepts it and only Build throws.
  writer.AddFile("emoji-😀.png", {1});
  EXPECT_THROW(writer.Build(), std::runtime_error);
}

}  // namespace
}  // namespace zv::skin
