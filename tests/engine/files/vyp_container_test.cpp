/*
 * Tests the single-file container that joins a document's XML and its packed records: a 20-byte
 * header holding an 8-byte magic with its NUL, a 32-bit version of 0 and the two parts'
 * little-endian lengths, then the XML, then the records. BuildVYP makes it in memory,
 * ParseVYPHeader validates it, OpenVYPMem, OpenVYPFile and OpenVYPPrepareMem read it back,
 * SaveVYPFile and SaveYRVPair write through temporary files, SplitVYPFile turns it into the
 * two-file form, and IsValidVYPFile compares sizes only. Failures are injected through the static
 * CAtomicFile::openHook and CFileSeek::writeHook, which each test sets back to nullptr. A forked
 * child killed in the middle of repeated saves shows the target is left as one whole version.
 */
#include "engine/files/vyp_container.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/files/le_word.h"
#include "engine/files/packer_decode.h"
#include "engine/files/packer_encode.h"
#include "engine/util/atomic_file.h"
#include "engine/util/file_seek.h"
#include "tests/engine/util/scratch_folder.h"

namespace sarn {
namespace {

using testing_util::CScratchFolder;
using Bytes = std::vector<uint8_t>;

// A small XML part; its size fixes where the records begin, at 20 + kXml.size().
const std::string kXml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Tavrik width=\"8\" height=\"4\"/>\n";

// Two records, built by the memory packer.
Bytes Records() {
  CPackerEncode enc;
  EXPECT_TRUE(enc.OpenMem());
  // Six bytes: "pixels" without its NUL.
  EXPECT_TRUE(enc.AddData("pixels", 6, "layer0img", 0));
  // A larger second payload, so the container carries records of different sizes.
  const std::string big(3000, 'q');
  EXPECT_TRUE(enc.AddData(big.data(), static_cast<int>(big.size()), "thumb", 1));
  EXPECT_TRUE(enc.Save());
  // Bytes holds the whole record stream once Save has run.
  return enc.Bytes();
}

std::string AsString(const Bytes& b) { return std::string(b.begin(), b.end()); }

// The reference container; saved files are compared with it byte for byte.
Bytes Container() {
  const Bytes records = Records();
  Bytes out;
  EXPECT_TRUE(BuildVYP(kXml, records.data(), static_cast<int64_t>(records.size()), &out));
  return out;
}

std::vector<std::string> FolderNames(const CScratchFolder& dir) {
  std::vector<std::string> names;
  // Directory order is unspecified, so names are sorted before comparing.
  for (const auto& e : std::filesystem::directory_iterator(dir.Native()))
    names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// The file and memory packers must give identical bytes for the same calls, which lets the memory
// form stand for the file in the other tests.
TEST(VypContainer, MemoryPackerWritesTheSameBytesAsTheFilePacker) {
  CScratchFolder dir;
  CPackerEncode file;
  ASSERT_TRUE(file.Open(dir.Wide("r.yrvbin")));
  EXPECT_TRUE(file.AddData("pixels", 6, "layer0img", 0));
  const std::string big(3000, 'q');
  EXPECT_TRUE(file.AddData(big.data(), static_cast<int>(big.size()), "thumb", 1));
  ASSERT_TRUE(file.Save());
  EXPECT_EQ(AsString(Records()), dir.ReadFile("r.yrvbin"));
  // A file-backed packer keeps nothing in memory, so its Bytes is empty.
  EXPECT_TRUE(file.Bytes().empty());
}

TEST(VypContainer, HeaderBytesAndLayout) {
  const Bytes records = Records();
  const Bytes c = Container();
  // Header, XML and records with nothing between or after them.
  ASSERT_EQ(c.size(), 20 + kXml.size() + records.size());
  // The magic is compared as 8 bytes, NUL included, not as a C string.
  EXPECT_EQ(std::string(c.begin(), c.begin() + 8), std::string("yrvpack\0", 8));
  EXPECT_EQ(LoadLE32(&c[8]), 0u);
  EXPECT_EQ(LoadLE32(&c[12]), kXml.size());
  EXPECT_EQ(LoadLE32(&c[16]), records.size());
  EXPECT_EQ(std::string(c.begin() + 20, c.begin() + 20 + kXml.size()), kXml);
  EXPECT_EQ(Bytes(c.begin() + 20 + kXml.size(), c.end()), records);

  // For kXml of n bytes the parsed parts are: XML from 20 for n bytes, records from 20 + n to the
  // end.
  TVYPParts parts;
  ASSERT_TRUE(ParseVYPHeader(c.data(), static_cast<int64_t>(c.size()), &parts));
  EXPECT_EQ(parts.xmlStart, 20);
  EXPECT_EQ(parts.xmlLength, static_cast<int64_t>(kXml.size()));
  EXPECT_EQ(parts.recordStart, static_cast<int64_t>(20 + kXml.size()));
  EXPECT_EQ(parts.recordEnd, static_cast<int64_t>(c.size()));
}

TEST(VypContainer, ReadInMemoryFindsRecordsOnlyInTheRecordPart) {
  const Bytes c = Container();
  std::string xml;
  CPackerDecode records;
  int start = 0;
  int end = 0;
  // start and end bound the record part inside the container.
  ASSERT_TRUE(OpenVYPMem(c.data(), static_cast<int64_t>(c.size()), &xml, &records, &start, &end));
  EXPECT_EQ(xml, kXml);
  EXPECT_EQ(start, static_cast<int>(20 + kXml.size()));
  EXPECT_EQ(end, static_cast<int>(c.size()));
  // The decoder spans the whole container, not just the record part; start and end are what place
  // the records inside it.
  EXPECT_EQ(records.Length(), static_cast<int>(c.size()));
  std::vector<uint8_t> payload;
  ASSERT_TRUE(records.Get("thumb", nullptr, &payload, kPackerAnySize));
  EXPECT_EQ(payload, Bytes(3000, 'q'));
  ASSERT_TRUE(records.Get("layer0img", nullptr, &payload, kPackerAnySize));
  EXPECT_EQ(AsString(payload), "pixels");
}

TEST(VypContainer, DamagedHeadersAreRefused) {
  struct Case {
    const char* what;
    int offset;  // byte to change, or -1 for a length change
    uint8_t value;
    // A positive value appends one byte, -1 drops one, and any other negative cuts the buffer to
    // the 20-byte header.
    int sizeChange;
  };
  const Case cases[] = {
      {"version 1", 8, 1, 0},
      {"version high byte", 11, 1, 0},
      {"magic first letter", 0, 'Y', 0},
      {"magic last letter", 6, 'c', 0},
      {"no NUL after the magic", 7, ' ', 0},
      {"XML length one more", 12, 0, 0},
      {"one byte appended", -1, 0, 1},
      {"one byte missing", -1, 0, -1},
      {"only the header", -1, 0, -1000000},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Bytes c = Container();
    // Offset 12 is the XML length; it is raised by one instead of being overwritten with `value`.
    if (k.offset == 12) {
      StoreLE32(&c[12], LoadLE32(&c[12]) + 1);
    } else if (k.offset >= 0) {
      c[k.offset] = k.value;
    } else if (k.sizeChange > 0) {
      c.push_back(0);
    } else {
      c.resize(k.sizeChange == -1 ? c.size() - 1 : 20);
    }
    EXPECT_FALSE(ParseVYPHeader(c.data(), static_cast<int64_t>(c.size()), nullptr));
    // Pre-filled so the check shows a refused container leaves the output unwritten.
    std::string xml = "untouched";
    CPackerDecode records;
    EXPECT_FALSE(OpenVYPMem(c.data(), static_cast<int64_t>(c.size()), &xml, &records, nullptr, nullptr));
    EXPECT_EQ(xml, "untouched");

    // The same bytes written to a file must be refused by both file readers as well.
    CScratchFolder dir;
    dir.WriteFile("d.vyp", AsString(c));
    EXPECT_FALSE(OpenVYPFile(dir.Wide("d.vyp"), &xml, &records, nullptr, nullptr));
    std::vector<char> text;
    EXPECT_FALSE(OpenVYPPrepareMem(dir.Wide("d.vyp"), &text, nullptr, nullptr));
  }
}

TEST(VypContainer, LengthsAreAddedIn64Bits) {
  // Lengths whose 32-bit sum wraps to the real size must not pass.
  Bytes c(20 + 16, 0);
  std::memcpy(c.data(), "yrvpack\0", 8);
  // An XML length near 2^32, so only a sum in 64 bits exceeds the 36-byte buffer.
  StoreLE32(&c[12], 0xFFFFFFF8u);
  StoreLE32(&c[16], 24u);  // 20 + 0xFFFFFFF8 + 24 = 16 mod 2^32
  EXPECT_FALSE(ParseVYPHeader(c.data(), static_cast<int64_t>(c.size()), nullptr));
  // 19 bytes cannot hold the header, and a null buffer is refused whatever size is claimed.
  EXPECT_FALSE(ParseVYPHeader(c.data(), 19, nullptr));
  EXPECT_FALSE(ParseVYPHeader(nullptr, 40, nullptr));
}

TEST(VypContainer, EmptyPartsAreAContainer) {
  Bytes c;
  // Empty XML and no records give the bare 20-byte header.
  ASSERT_TRUE(BuildVYP("", nullptr, 0, &c));
  ASSERT_EQ(c.size(), 20u);
  // Pre-set so the check shows an empty XML part is still written out, as an empty string.
  std::string xml = "x";
  CPackerDecode records;
  ASSERT_TRUE(OpenVYPMem(c.data(), 20, &xml, &records, nullptr, nullptr));
  EXPECT_EQ(xml, "");
  // The empty record part has no record to find.
  EXPECT_FALSE(records.Get("thumb", nullptr, nullptr, kPackerAnySize));
}

TEST(VypContainer, SavedFileOpensAndLeavesNoOtherFile) {
  CScratchFolder dir;
  const Bytes records = Records();
  ASSERT_TRUE(SaveVYPFile(dir.Wide("a.vyp"), kXml, records.data(), static_cast<int64_t>(records.size())));
  // Only the target is left; the temporary used while writing is gone.
  EXPECT_EQ(FolderNames(dir), std::vector<std::string>{"a.vyp"});
  // The saved file is the same bytes as the in-memory build.
  EXPECT_EQ(dir.ReadFile("a.vyp"), AsString(Container()));
  EXPECT_TRUE(IsValidVYPFile(dir.Wide("a.vyp")));

  std::string xml;
  CPackerDecode reader;
  int start = 0;
  int end = 0;
  ASSERT_TRUE(OpenVYPFile(dir.Wide("a.vyp"), &xml, &reader, &start, &end));
  EXPECT_EQ(xml, kXml);
  // The reader's end is the container's size, equal to its Length.
  EXPECT_EQ(end, reader.Length());
  std::vector<uint8_t> payload;
  EXPECT_TRUE(reader.Get("layer0img", nullptr, &payload, kPackerAnySize));

  std::vector<char> text;
  ASSERT_TRUE(OpenVYPPrepareMem(dir.Wide("a.vyp"), &text, &start, &end));
  // The XML comes with one NUL after it, so text.data() reads as a C string.
  ASSERT_EQ(text.size(), kXml.size() + 1);
  EXPECT_EQ(std::string(text.data()), kXml);
  EXPECT_EQ(start, static_cast<int>(20 + kXml.size()));
  EXPECT_EQ(end, static_cast<int>(20 + kXml.size() + records.size()));
}

TEST(VypContainer, QuickCheckComparesTheSizeOnly) {
  CScratchFolder dir;
  const std::string good = AsString(Container());
  struct Case {
    const char* what;
    std::string bytes;
    bool valid;
  };
  std::string otherMagic = good;
  // Only the first magic byte changes; the quick check still passes because the size still agrees
  // with the header.
  otherMagic[0] = 'x';
  const Case cases[] = {
      {"well formed", good, true},
      {"another magic, right size", otherMagic, true},
      {"one byte appended", good + "!", false},
      {"19 bytes", good.substr(0, 19), false},
      {"empty", "", false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    dir.WriteFile("q.vyp", k.bytes);
    EXPECT_EQ(IsValidVYPFile(dir.Wide("q.vyp")), k.valid);
  }
  // A missing file and an empty path both fail.
  EXPECT_FALSE(IsValidVYPFile(dir.Wide("missing.vyp")));
  EXPECT_FALSE(IsValidVYPFile(dir.Wide("")));
}

TEST(VypContainer, FailedSaveKeepsThePreviousFile) {
  CScratchFolder dir;
  dir.WriteFile("a.vyp", "previous");
  // The temporary beside the target cannot be created.
  CAtomicFile::openHook = [](const std::u16string&) { return false; };
  const Bytes records = Records();
  EXPECT_FALSE(SaveVYPFile(dir.Wide("a.vyp"), kXml, records.data(), static_cast<int64_t>(records.size())));
  // The hooks are static, so they are cleared at once to keep the following saves unaffected.
  CAtomicFile::openHook = nullptr;
  EXPECT_EQ(dir.ReadFile("a.vyp"), "previous");
  // A write that fails half-way (a full disk).
  CFileSeek::writeHook = [](int length) { return length / 2; };
  EXPECT_FALSE(SaveVYPFile(dir.Wide("a.vyp"), kXml, records.data(), static_cast<int64_t>(records.size())));
  CFileSeek::writeHook = nullptr;
  EXPECT_EQ(dir.ReadFile("a.vyp"), "previous");
  // The temporary from the half-done write is removed as well.
  EXPECT_EQ(FolderNames(dir), std::vector<std::string>{"a.vyp"});
  // Parts the format cannot hold are refused before anything is written.
  EXPECT_FALSE(SaveVYPFile(dir.Wide("a.vyp"), kXml, records.data(), int64_t(1) << 31));
  EXPECT_EQ(dir.ReadFile("a.vyp"), "previous");
  EXPECT_EQ(FolderNames(dir), std::vector<std::string>{"a.vyp"});
}

TEST(VypContainer, WriteErrorIsReported) {
  CFileSeek full;
  // /dev/full opens but fails writes; systems without it skip the test.
  if (!full.OpenWrite(u"/dev/full")) GTEST_SKIP() << "no /dev/full";
  const Bytes records = Records();
  // Large enough that the stream's buffer must reach the device.
  const std::string xml(1 << 16, ' ');
  EXPECT_FALSE(WriteVYP(&full, xml, records.data(), static_cast<int64_t>(records.size())));
  // A null stream is refused.
  EXPECT_FALSE(WriteVYP(nullptr, xml, records.data(), 1));
}

TEST(VypContainer, SplitGivesATwoFileDocumentOfTheSameParts) {
  CScratchFolder dir;
  const Bytes records = Records();
  ASSERT_TRUE(SaveVYPFile(dir.Wide("a.vyp"), kXml, records.data(), static_cast<int64_t>(records.size())));
  // The records go to the target's name with `bin` appended: b.yrv gives b.yrvbin.
  ASSERT_TRUE(SplitVYPFile(dir.Wide("a.vyp"), dir.Wide("b.yrv")));
  EXPECT_EQ(dir.ReadFile("b.yrv"), kXml);
  EXPECT_EQ(dir.ReadFile("b.yrvbin"), AsString(records));
  EXPECT_EQ(FolderNames(dir), (std::vector<std::string>{"a.vyp", "b.yrv", "b.yrvbin"}));
  CPackerDecode reader;
  // The split record file opens on its own as a packer file.
  ASSERT_TRUE(reader.Open(dir.Wide("b.yrvbin")));
  std::vector<uint8_t> payload;
  EXPECT_TRUE(reader.Get("thumb", nullptr, &payload, kPackerAnySize));
  EXPECT_EQ(payload.size(), 3000u);

  // One extra byte makes the header's lengths disagree with the size, so the split is refused and
  // writes no output.
  dir.WriteFile("bad.vyp", AsString(Container()) + "x");
  EXPECT_FALSE(SplitVYPFile(dir.Wide("bad.vyp"), dir.Wide("c.yrv")));
  EXPECT_FALSE(std::filesystem::exists(dir.Native("c.yrv")));
}

TEST(VypContainer, PairIsReplacedOnlyWhenBothAreWritten) {
  CScratchFolder dir;
  dir.WriteFile("d.yrv", "old xml");
  dir.WriteFile("d.yrvbin", "old records");
  const Bytes records = Records();
  // The XML's temporary cannot be created: neither file may change.
  CAtomicFile::openHook = [](const std::u16string& path) {
    return path.size() < 4 || path.compare(path.size() - 4, 4, u".yrv") != 0;
  };
  EXPECT_FALSE(SaveYRVPair(dir.Wide("d.yrv"), kXml, records.data(), static_cast<int64_t>(records.size())));
  CAtomicFile::openHook = nullptr;
  EXPECT_EQ(dir.ReadFile("d.yrv"), "old xml");
  EXPECT_EQ(dir.ReadFile("d.yrvbin"), "old records");
  // No temporary is left behind either.
  EXPECT_EQ(FolderNames(dir), (std::vector<std::string>{"d.yrv", "d.yrvbin"}));

  // With the hook cleared, both files are replaced.
  ASSERT_TRUE(SaveYRVPair(dir.Wide("d.yrv"), kXml, records.data(), static_cast<int64_t>(records.size())));
  EXPECT_EQ(dir.ReadFile("d.yrv"), kXml);
  EXPECT_EQ(dir.ReadFile("d.yrvbin"), AsString(records));
  // Without an extension both would be the same file.
  EXPECT_FALSE(SaveYRVPair(dir.Wide("noext"), kXml, records.data(), static_cast<int64_t>(records.size())));
}

}  // namespace
}  // namespace sarn

namespace sarn {
namespace {

// A save killed at any moment leaves the old container or the new one, whole.
TEST(VypContainer, KilledSaveLeavesOneWholeFile) {
  CScratchFolder dir;
  const Bytes records = Records();
  const std::string xmlA = kXml;
  // 1 MiB longer than xmlA, so the two versions differ in size and a partly written file matches
  // neither.
  const std::string xmlB = kXml + std::string(1 << 20, ' ');
  Bytes a;
  Bytes b;
  ASSERT_TRUE(BuildVYP(xmlA, records.data(), static_cast<int64_t>(records.size()), &a));
  ASSERT_TRUE(BuildVYP(xmlB, records.data(), static_cast<int64_t>(records.size()), &b));
  ASSERT_TRUE(SaveVYPFile(dir.Wide("k.vyp"), xmlA, records.data(), static_cast<int64_t>(records.size())));
  int ready[2];
  // The pipe lets the parent wait until the child has begun saving.
  ASSERT_EQ(pipe(ready), 0);
  // The child never returns to the test; it loops until SIGKILL ends it.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Saves the two versions in turn until killed, telling the parent once it has
    // started.
    close(ready[0]);
    for (int i = 0;; ++i) {
      // Sent once the first save has finished, so k.vyp has already been replaced by the child at
      // least once.
      if (i == 1) (void)!write(ready[1], "x", 1);
      const std::string& xml = (i % 2) ? xmlB : xmlA;
      // The result is ignored; only what is on disk after the kill is checked.
      SaveVYPFile(dir.Wide("k.vyp"), xml, records.data(), static_cast<int64_t>(records.size()));
    }
  }
  close(ready[1]);
  char c = 0;
  // Blocks until the child's signal, so the kill arrives while it is still looping.
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  close(ready[0]);
  kill(child, SIGKILL);
  int status = 0;
  // The child is reaped before reading, so nothing is writing the file any more.
  waitpid(child, &status, 0);
  const std::string now = dir.ReadFile("k.vyp");
  // Either whole version passes; the size is printed to show what was found otherwise.
  EXPECT_TRUE(now == AsString(a) || now == AsString(b)) << "size " << now.size();
  EXPECT_TRUE(IsValidVYPFile(dir.Wide("k.vyp")));
}

}  // namespace
}  // namespace sarn
