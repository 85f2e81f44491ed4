#include <gtest/gtest.h>
#include <sys/mman.h>
#include <zlib.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "engine/files/le_word.h"
#include "engine/files/packer_decode.h"
#include "engine/files/packer_encode.h"
#include "engine/files/zlib_codec.h"
#include "tests/engine/files/inflating_record.h"
#include "tests/engine/util/scratch_folder.h"

namespace sarn {
namespace {

using testing_util::AsksForALargeBlock;
using testing_util::CScratchFolder;
using testing_util::InflatingRecord;
using Bytes = std::vector<uint8_t>;

Bytes ToBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }
std::string Str(const Bytes& b) { return std::string(b.begin(), b.end()); }

// zlib's own one-call stream at the default level: what a zlib record must hold.
Bytes ZlibReference(const Bytes& data) {
  uLongf length = compressBound(data.size());
  Bytes out(length);
  EXPECT_EQ(compress2(out.data(), &length, data.data(), data.size(), Z_DEFAULT_COMPRESSION), Z_OK);
  out.resize(length);
  return out;
}

// A record header built by hand, for files our writer would never make.
Bytes RawRecord(const std::string& name, uint32_t method, const Bytes& payload, uint32_t unpacked,
                uint32_t recordSize = 0, uint32_t stored = 0xFFFFFFFFu) {
  Bytes r(132, 0);
  std::memcpy(r.data(), "PAC ", 4);
  if (stored == 0xFFFFFFFFu) stored = static_cast<uint32_t>(payload.size());
  StoreLE32(&r[4], recordSize ? recordSize : 132 + stored);
  StoreLE32(&r[8], method);
  StoreLE32(&r[12], stored);
  StoreLE32(&r[16], unpacked);
  std::memcpy(&r[68], name.data(), name.size());
  r.insert(r.end(), payload.begin(), payload.end());
  return r;
}

class Packer : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.ok()); }

  // Writes records with the writer and returns the file's bytes.
  template <class F>
  std::string Write(F&& add) {
    CPackerEncode enc;
    EXPECT_TRUE(enc.Open(dir_.Wide("p.yrvbin")));
    add(enc);
    EXPECT_TRUE(enc.Save());
    return dir_.ReadFile("p.yrvbin");
  }

  CScratchFolder dir_;
};

TEST_F(Packer, StoredRecordIsTheExactBytes) {
  const std::string file = Write([](CPackerEncode& e) { EXPECT_TRUE(e.AddData("abc", 3, "x", 0)); });
  std::string expected("PAC \x87\0\0\0\0\0\0\0\x03\0\0\0\x03\0\0\0", 20);
  expected += std::string(48, '\0');
  expected += "x" + std::string(63, '\0');
  expected += "abc";
  ASSERT_EQ(file.size(), 135u);
  EXPECT_EQ(file, expected);
}

// The record holds one zlib stream that zlib itself inflates to the data (its bytes
// need not be zlib's own), with the sizes in the header.
TEST_F(Packer, ZlibRecordHoldsAZlibStream) {
  Bytes data;
  for (int i = 0; i < 5000; ++i) data.push_back(static_cast<uint8_t>(i * 7 % 13));
  const std::string file = Write([&](CPackerEncode& e) {
    EXPECT_TRUE(e.AddData(data.data(), static_cast<int>(data.size()), "thumb", 1));
  });
  ASSERT_GT(file.size(), 132u);
  const size_t stored = file.size() - 132;
  const auto* p = reinterpret_cast<const uint8_t*>(file.data());
  EXPECT_EQ(LoadLE32(p + 4), 132 + stored);
  EXPECT_EQ(LoadLE32(p + 8), 1u);
  EXPECT_EQ(LoadLE32(p + 12), stored);
  EXPECT_EQ(LoadLE32(p + 16), data.size());
  Bytes back(data.size() + 1);
  uLongf backLength = back.size();
  ASSERT_EQ(uncompress(back.data(), &backLength, p + 132, static_cast<uLong>(stored)), Z_OK);
  back.resize(backLength);
  EXPECT_EQ(back, data);
  // Packed, not stored: this data shrinks to a small part of itself.
  EXPECT_LT(stored, data.size() / 4);
}

TEST_F(Packer, RecordsRoundTripThroughBothReaders) {
  Bytes big(200000);
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>((i >> 4) ^ i);
  Bytes zeros(3 << 20);  // a thousandfold inflation, past every first guess of its size
  zeros.back() = 1;
  Write([&](CPackerEncode& e) {
    EXPECT_TRUE(e.AddData(zeros.data(), static_cast<int>(zeros.size()), "zeros", 1));
    EXPECT_TRUE(e.AddData("hello", 5, "a", 0));
    EXPECT_TRUE(e.AddData(big.data(), static_cast<int>(big.size()), "layer0img", 1));
    EXPECT_TRUE(e.AddData(nullptr, 0, "empty", 0));
    EXPECT_TRUE(e.AddData(nullptr, 0, "emptyz", 1));
    EXPECT_TRUE(e.AddData("first", 5, "dup", 0));
    EXPECT_TRUE(e.AddData("second", 6, "dup", 1));
  });
  CPackerDecode dec;
  ASSERT_TRUE(dec.Open(dir_.Wide("p.yrvbin")));
  struct TCase {
    const char* name;
    Bytes payload;
    uint32_t method;
  };
  const TCase cases[] = {{"a", ToBytes("hello"), 0}, {"layer0img", big, 1}, {"empty", {}, 0},
                         {"emptyz", {}, 1},          {"dup", ToBytes("first"), 0}, {"zeros", zeros, 1}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (int direct = 0; direct < 2; ++direct) {
      TPackerHeader h;
      Bytes payload{1, 2, 3};  // emptied by the read
      const bool ok =
          direct ? CPackerDecode::GetDirect(dir_.Wide("p.yrvbin"), 0, c.name, &h, &payload, kPackerAnySize)
                 : dec.Get(c.name, &h, &payload, kPackerAnySize);
      ASSERT_TRUE(ok);
      EXPECT_EQ(payload, c.payload);
      EXPECT_EQ(h.method, c.method);
      EXPECT_EQ(h.unpackedSize, c.payload.size());
      EXPECT_EQ(h.recordSize, 132 + h.storedSize);
      EXPECT_EQ(h.Name(), c.name);
    }
    // The view gives the same bytes, a stored record's in place in the buffer.
    Bytes scratch{1, 2, 3};
    const uint8_t* data = nullptr;
    int64_t length = -1;
    ASSERT_TRUE(dec.GetView(c.name, &scratch, &data, &length, kPackerAnySize));
    ASSERT_EQ(length, static_cast<int64_t>(c.payload.size()));
    if (length > 0) EXPECT_EQ(Bytes(data, data + length), c.payload);
    if (c.method == 0) {
      EXPECT_TRUE(scratch.empty());
      if (length > 0) EXPECT_TRUE(data > dec.Data() && data + length <= dec.Data() + dec.Length());
    }
  }
  {
    Bytes scratch;
    const uint8_t* data = nullptr;
    int64_t length = 0;
    EXPECT_FALSE(dec.GetView("missing", &scratch, &data, &length, kPackerAnySize));
    EXPECT_EQ(length, 0);
  }
  // The empty stored record is a bare header.
  TPackerHeader h;
  ASSERT_TRUE(dec.Get("empty", &h, nullptr, kPackerAnySize));
  EXPECT_EQ(h.recordSize, 132u);
  EXPECT_EQ(h.storedSize, 0u);
}

TEST_F(Packer, NamesMatchWholeAndCaseSensitive) {
  Write([](CPackerEncode& e) { EXPECT_TRUE(e.AddData("v", 1, "layer1img", 0)); });
  CPackerDecode dec;
  ASSERT_TRUE(dec.Open(dir_.Wide("p.yrvbin")));
  Bytes payload;
  for (const char* name : {"layer1", "layer1imgx", "Layer1img", "LAYER1IMG", "", "layer1img "}) {
    EXPECT_FALSE(dec.Get(name, nullptr, &payload, kPackerAnySize)) << name;
    EXPECT_TRUE(payload.empty());
    EXPECT_FALSE(CPackerDecode::GetDirect(dir_.Wide("p.yrvbin"), 0, name, nullptr, &payload, kPackerAnySize))
        << name;
  }
  EXPECT_TRUE(dec.Get("layer1img", nullptr, &payload, kPackerAnySize));
}

TEST_F(Packer, NameLengthLimits) {
  const std::string n62(62, 'a'), n63(63, 'b'), n64(64, 'c');
  dir_.WriteFile("src.bin", "payload");
  const std::string file = Write([&](CPackerEncode& e) {
    EXPECT_TRUE(e.AddData("1", 1, n63, 0));
    EXPECT_FALSE(e.AddData("2", 1, n64, 0));
    EXPECT_FALSE(e.AddData("3", 1, std::string("a\0b", 3), 0));
    EXPECT_FALSE(e.AddFile(dir_.Wide("src.bin"), n63, 0));
    EXPECT_TRUE(e.AddFile(dir_.Wide("src.bin"), n62, 1));
  });
  CPackerDecode dec;
  ASSERT_TRUE(dec.Open(dir_.Wide("p.yrvbin")));
  Bytes payload;
  EXPECT_TRUE(dec.Get(n63, nullptr, &payload, kPackerAnySize));
  EXPECT_EQ(Str(payload), "1");
  // The 63-character name leaves its NUL in the last byte of the field.
  EXPECT_EQ(file[68 + 63], '\0');
  EXPECT_TRUE(dec.Get(n62, nullptr, &payload, kPackerAnySize));
  EXPECT_EQ(Str(payload), "payload");
  EXPECT_FALSE(dec.Get(n64, nullptr, &payload, kPackerAnySize));
  // Refused records wrote nothing: two records in the file.
  EXPECT_EQ(file.size(), 133u + 132u + LoadLE32(reinterpret_cast<const uint8_t*>(file.data()) + 133 + 12));
}

TEST_F(Packer, AddFileOfEmptyAndMissingFiles) {
  dir_.WriteFile("empty.bin", "");
  Write([&](CPackerEncode& e) {
    EXPECT_TRUE(e.AddFile(dir_.Wide("empty.bin"), "e", 0));
    EXPECT_FALSE(e.AddFile(dir_.Wide("missing.bin"), "m", 0));
    EXPECT_FALSE(e.AddFile(dir_.Wide(""), "d", 0));  // a folder is no file
  });
  CPackerDecode dec;
  ASSERT_TRUE(dec.Open(dir_.Wide("p.yrvbin")));
  EXPECT_EQ(dec.Length(), 132);
  Bytes payload;
  EXPECT_TRUE(dec.Get("e", nullptr, &payload, kPackerAnySize));
  EXPECT_TRUE(payload.empty());
}

TEST_F(Packer, WriterRefusesUnknownMethodAndBadArguments) {
  const std::string file = Write([](CPackerEncode& e) {
    EXPECT_FALSE(e.AddData("abc", 3, "m2", 2));
    EXPECT_FALSE(e.AddData("abc", -1, "neg", 0));
    EXPECT_FALSE(e.AddData(nullptr, 3, "null", 0));
  });
  EXPECT_TRUE(file.empty());
  CPackerEncode never;
  EXPECT_FALSE(never.AddData("abc", 3, "x", 0));
  EXPECT_FALSE(never.Save());
}

TEST_F(Packer, WriteErrorsSurfaceInSave) {
  // Everything fits the stream's buffer; the disk-full error only comes with the
  // final flush, and must still fail the save.
  CPackerEncode enc;
  if (!enc.Open(u"/dev/full")) GTEST_SKIP() << "no /dev/full";
  EXPECT_TRUE(enc.AddData("abc", 3, "x", 0));
  EXPECT_FALSE(enc.Save());
  EXPECT_FALSE(enc.IsTooLarge());

  CPackerEncode missing;
  EXPECT_FALSE(missing.Open(dir_.Wide("no/such/folder/p.yrvbin")));
  EXPECT_FALSE(missing.Save());
}

TEST_F(Packer, FileThatWouldReach2GiBFails) {
  // Untouched anonymous pages and the null device keep this cheap.
  const size_t half = size_t(1) << 30;
  void* block = mmap(nullptr, 2 * half, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (block == MAP_FAILED) GTEST_SKIP() << "no address space";
  CPackerEncode enc;
  if (!enc.Open(u"/dev/null")) GTEST_SKIP() << "no /dev/null";
  EXPECT_TRUE(enc.AddData(block, static_cast<int>(half - 132), "a", 0));
  EXPECT_TRUE(enc.AddData(block, static_cast<int>(half - 264), "b", 0));  // 2^31 - 132 in all
  EXPECT_FALSE(enc.IsTooLarge());
  EXPECT_FALSE(enc.AddData(nullptr, 0, "c", 0));  // one more header reaches 2^31
  EXPECT_TRUE(enc.IsTooLarge());
  EXPECT_FALSE(enc.Save());

  // Compressing this much could not even get a work buffer of int size.
  CPackerEncode packed;
  ASSERT_TRUE(packed.Open(u"/dev/null"));
  EXPECT_FALSE(packed.AddData(block, INT_MAX, "z", 1));
  EXPECT_TRUE(packed.IsTooLarge());
  EXPECT_FALSE(packed.Save());
  munmap(block, 2 * half);
}

TEST_F(Packer, OffsetHidesEarlierRecordsButNotTheLength) {
  Bytes file = ToBytes("<xml header part>");
  const int offset = static_cast<int>(file.size());
  for (const Bytes& r : {RawRecord("a", 0, ToBytes("1"), 1), RawRecord("b", 0, ToBytes("22"), 2)}) {
    file.insert(file.end(), r.begin(), r.end());
  }
  const Bytes before = RawRecord("z", 0, ToBytes("0"), 1);
  file.insert(file.begin(), before.begin(), before.end());
  const int start = offset + static_cast<int>(before.size());

  CPackerDecode dec;
  ASSERT_TRUE(dec.OpenMem(file.data(), static_cast<int>(file.size())));
  Bytes payload;
  EXPECT_TRUE(dec.Get("z", nullptr, &payload, kPackerAnySize));  // offset 0: the first record
  // The text in between is no record: the walk goes on at the next sound header.
  EXPECT_TRUE(dec.Get("a", nullptr, &payload, kPackerAnySize));
  dec.SetOffset(start);
  EXPECT_EQ(dec.Length(), static_cast<int>(file.size()));
  EXPECT_FALSE(dec.Get("z", nullptr, &payload, kPackerAnySize));
  EXPECT_TRUE(dec.Get("b", nullptr, &payload, kPackerAnySize));
  EXPECT_EQ(Str(payload), "22");
  dec.SetOffset(-5);  // counts as 0
  EXPECT_TRUE(dec.Get("z", nullptr, &payload, kPackerAnySize));
  dec.SetOffset(static_cast<int>(file.size()) + 10);
  EXPECT_FALSE(dec.Get("b", nullptr, &payload, kPackerAnySize));

  dir_.WriteFile("c.vyp", Str(file));
  EXPECT_TRUE(CPackerDecode::GetDirect(dir_.Wide("c.vyp"), start, "b", nullptr, &payload, kPackerAnySize));
  EXPECT_EQ(Str(payload), "22");
  EXPECT_FALSE(CPackerDecode::GetDirect(dir_.Wide("c.vyp"), start, "z", nullptr, &payload, kPackerAnySize));
  EXPECT_FALSE(CPackerDecode::GetDirect(dir_.Wide("c.vyp"), -1, "z", nullptr, &payload, kPackerAnySize));
  EXPECT_FALSE(CPackerDecode::GetDirect(dir_.Wide("c.vyp"), 1 << 30, "b", nullptr, &payload, kPackerAnySize));
}

TEST_F(Packer, UnknownMethodsArePassedOver) {
  Bytes file = RawRecord("x", 2, ToBytes("zz"), 2);
  const Bytes second = RawRecord("x", 0, ToBytes("ok"), 2);
  file.insert(file.end(), second.begin(), second.end());
  file.insert(file.end(), {'j', 'u', 'n', 'k'});  // trailing bytes end the walk quietly
  CPackerDecode dec;
  ASSERT_TRUE(dec.OpenMem(file.data(), static_cast<int>(file.size())));
  Bytes payload;
  EXPECT_TRUE(dec.Get("x", nullptr, &payload, kPackerAnySize));
  EXPECT_EQ(Str(payload), "ok");
  EXPECT_FALSE(dec.Get("y", nullptr, &payload, kPackerAnySize));
  dir_.WriteFile("m.yrvbin", Str(file));
  EXPECT_TRUE(CPackerDecode::GetDirect(dir_.Wide("m.yrvbin"), 0, "x", nullptr, &payload, kPackerAnySize));
  EXPECT_EQ(Str(payload), "ok");
}

// A damaged header costs its own record only: the walk finds the records behind it,
// also behind a "PAC " that is no sound header (the damaged record's own bytes, or a
// chance match in a payload), whichever field of the header is spoilt.
TEST_F(Packer, ADamagedHeaderHidesOnlyItsOwnRecord) {
  const Bytes z = ZlibReference(ToBytes("behind the damage"));
  struct TCase {
    const char* what;
    Bytes damaged;
  };
  const TCase cases[] = {
      {"magic", [] {
         Bytes r = RawRecord("x", 0, ToBytes("PAC lost"), 8);
         r[1] = 'X';
         return r;
       }()},
      {"record size", RawRecord("x", 0, ToBytes("lost"), 4, 999)},
      {"stored size past the end", RawRecord("x", 0, ToBytes("lost"), 4, 0x7FFF0000u, 0x7FFF0000u - 132)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes file = RawRecord("a", 0, ToBytes("1"), 1);
    file.insert(file.end(), c.damaged.begin(), c.damaged.end());
    const Bytes b = RawRecord("b", 1, z, 17);
    file.insert(file.end(), b.begin(), b.end());
    CPackerDecode dec;
    ASSERT_TRUE(dec.OpenMem(file.data(), static_cast<int>(file.size())));
    Bytes payload;
    EXPECT_TRUE(dec.Get("a", nullptr, &payload, kPackerAnySize));
    EXPECT_FALSE(dec.Get("x", nullptr, &payload, kPackerAnySize));
    ASSERT_TRUE(dec.Get("b", nullptr, &payload, kPackerAnySize));
    EXPECT_EQ(Str(payload), "behind the damage");
    const uint8_t* data = nullptr;
    int64_t length = 0;
    ASSERT_TRUE(dec.GetView("b", &payload, &data, &length, kPackerAnySize));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), static_cast<size_t>(length)), "behind the damage");
    EXPECT_FALSE(dec.Get("c", nullptr, &payload, kPackerAnySize));
    // The same from the file on disk, as thumbnails are looked up.
    dir_.WriteFile("d.yrvbin", Str(file));
    EXPECT_TRUE(CPackerDecode::GetDirect(dir_.Wide("d.yrvbin"), 0, "a", nullptr, &payload, kPackerAnySize));
    EXPECT_FALSE(CPackerDecode::GetDirect(dir_.Wide("d.yrvbin"), 0, "x", nullptr, &payload, kPackerAnySize));
    ASSERT_TRUE(CPackerDecode::GetDirect(dir_.Wide("d.yrvbin"), 0, "b", nullptr, &payload, kPackerAnySize));
    EXPECT_EQ(Str(payload), "behind the damage");
    EXPECT_FALSE(CPackerDecode::GetDirect(dir_.Wide("d.yrvbin"), 0, "c", nullptr, &payload, kPackerAnySize));
  }

  // A record whose sizes claim more than it holds runs into the next one: the walk
  // lands inside it, and the search finds it from the record before.
  Bytes file = RawRecord("x", 0, ToBytes("lost"), 100, 0, 100);
  file.resize(132 + 4);
  const Bytes b = RawRecord("b", 0, ToBytes("found"), 5);
  file.insert(file.end(), b.begin(), b.end());
  file.resize(file.size() + 200, 0);
  CPackerDecode dec;
  ASSERT_TRUE(dec.OpenMem(file.data(), static_cast<int>(file.size())));
  Bytes payload;
  ASSERT_TRUE(dec.Get("b", nullptr, &payload, kPackerAnySize));
  EXPECT_EQ(Str(payload), "found");
  dir_.WriteFile("e.yrvbin", Str(file));
  ASSERT_TRUE(CPackerDecode::GetDirect(dir_.Wide("e.yrvbin"), 0, "b", nullptr, &payload, kPackerAnySize));
  EXPECT_EQ(Str(payload), "found");
}

// The search on disk reads the damaged stretch in blocks: a record found behind it
// wherever its header lies, also across the seam of two blocks (64 KiB).
TEST_F(Packer, TheSearchOnDiskFindsARecordFarBehindADamagedHeader) {
  for (const size_t gap : {size_t(0), size_t(65300), size_t(65400), size_t(65403), size_t(65404), size_t(65536),
                           size_t(140000)}) {
    SCOPED_TRACE(gap);
    Bytes file = RawRecord("a", 0, ToBytes("1"), 1);
    Bytes damaged = RawRecord("x", 0, ToBytes("lost"), 4, 999);
    file.insert(file.end(), damaged.begin(), damaged.end());
    file.resize(file.size() + gap, 0x50);  // 'P': almost a magic, everywhere
    const Bytes b = RawRecord("b", 0, ToBytes("far"), 3);
    file.insert(file.end(), b.begin(), b.end());
    dir_.WriteFile("far.yrvbin", Str(file));
    Bytes payload;
    ASSERT_TRUE(CPackerDecode::GetDirect(dir_.Wide("far.yrvbin"), 0, "b", nullptr, &payload, kPackerAnySize));
    EXPECT_EQ(Str(payload), "far");
    EXPECT_FALSE(
        CPackerDecode::GetDirect(dir_.Wide("far.yrvbin"), 0, "c", nullptr, &payload, kPackerAnySize));
    CPackerDecode dec;
    ASSERT_TRUE(dec.OpenMem(file.data(), static_cast<int>(file.size())));
    ASSERT_TRUE(dec.Get("b", nullptr, &payload, kPackerAnySize));
    EXPECT_EQ(Str(payload), "far");
  }
}

// The loaded reader notes where each name first stands in one walk; the search on
// disk still walks the file for every name. On files of random records (names
// repeated, other methods, headers damaged in place, text between records) both must
// take the same record for every name, from any offset, also after the offset moves.
TEST_F(Packer, TheLoadedReaderAndTheSearchOnDiskTakeTheSameRecords) {
  const std::vector<std::string> names = {"a", "b", "layer0", "layer1", "obj", "x"};
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    Bytes file = ToBytes("<head>");
    std::vector<int> starts;
    const int records = 1 + static_cast<int>(next(30));
    for (int i = 0; i < records; ++i) {
      starts.push_back(static_cast<int>(file.size()));
      const std::string payload = "p" + std::to_string(i);
      const uint32_t method = next(8) == 0 ? 2 : 0;
      Bytes r = RawRecord(names[next(static_cast<uint32_t>(names.size()))], method, ToBytes(payload),
                          static_cast<uint32_t>(payload.size()));
      if (next(6) == 0) StoreLE32(&r[4], 5 + next(400));  // a record size that lies
      file.insert(file.end(), r.begin(), r.end());
      if (next(5) == 0) file.resize(file.size() + next(50), 'P');
    }
    dir_.WriteFile("r.yrvbin", Str(file));
    CPackerDecode dec;
    ASSERT_TRUE(dec.OpenMem(file.data(), static_cast<int>(file.size())));
    for (const int offset : {0, starts[next(static_cast<uint32_t>(starts.size()))], 3}) {
      dec.SetOffset(offset);
      for (const std::string& name : names) {
        Bytes loaded;
        Bytes direct;
        TPackerHeader loadedHeader;
        TPackerHeader directHeader;
        const bool l = dec.Get(name, &loadedHeader, &loaded, kPackerAnySize);
        const bool d = CPackerDecode::GetDirect(dir_.Wide("r.yrvbin"), offset, name, &directHeader, &direct,
                                                kPackerAnySize);
        ASSERT_EQ(l, d) << name << " from " << offset;
        EXPECT_EQ(Str(loaded), Str(direct)) << name << " from " << offset;
        EXPECT_EQ(dec.Contains(name), d) << name << " from " << offset;
      }
    }
  }
}

// A reader gives the most it can use; a record that claims more is refused before
// it is copied or inflated, and one that inflates past its claim is stopped there,
// in memory as on disk: a small file cannot make a reader take gigabytes.
TEST_F(Packer, NoRecordInflatesPastWhatItsReaderCanUse) {
  constexpr uint32_t kCap = 256 * 256 * 4;  // a thumbnail's pixels
  constexpr uint32_t kBomb = 64u << 20;
  Bytes fits(kCap);
  for (size_t i = 0; i < fits.size(); ++i) fits[i] = static_cast<uint8_t>(i * 13 >> 5);
  const Bytes big(kCap + 1, 7);
  CPackerEncode enc;
  ASSERT_TRUE(enc.OpenMem());
  ASSERT_TRUE(enc.AddData(fits.data(), static_cast<int>(fits.size()), "fits", 1));
  ASSERT_TRUE(enc.AddData(big.data(), static_cast<int>(big.size()), "stored", 0));
  ASSERT_TRUE(enc.AddData(big.data(), static_cast<int>(big.size()), "packed", 1));
  ASSERT_TRUE(enc.Save());
  Bytes file = enc.TakeBytes();
  for (const Bytes& r : {InflatingRecord("bomb", kBomb, kBomb), InflatingRecord("liar", kBomb, kCap),
                         // A sound record behind the bomb: the first of a name is the one.
                         RawRecord("bomb", 0, Bytes(4, 1), 4)}) {
    file.insert(file.end(), r.begin(), r.end());
  }
  ASSERT_LT(file.size(), size_t(1) << 20);
  dir_.WriteFile("bomb.yrvbin", Str(file));
  CPackerDecode dec;
  ASSERT_TRUE(dec.OpenMem(file.data(), static_cast<int>(file.size())));

  struct TCase {
    const char* name;
    bool ok;
    uint32_t claimed;
  };
  const TCase cases[] = {
      {"fits", true, kCap},   {"stored", false, kCap + 1}, {"packed", false, kCap + 1},
      {"bomb", false, kBomb}, {"liar", false, kCap},
  };
  for (const TCase& c : cases) {
    for (int reader = 0; reader < 3; ++reader) {
      SCOPED_TRACE(std::string(c.name) + " by reader " + std::to_string(reader));
      Bytes payload(3, 1);
      TPackerHeader h;
      bool ok = false;
      const uint8_t* data = nullptr;
      int64_t length = -1;
      const bool large = AsksForALargeBlock([&] {
        if (reader == 0) ok = dec.Get(c.name, &h, &payload, kCap);
        if (reader == 1)
          ok = CPackerDecode::GetDirect(dir_.Wide("bomb.yrvbin"), 0, c.name, &h, &payload, kCap);
        if (reader == 2) ok = dec.GetView(c.name, &payload, &data, &length, kCap);
      });
      // A cap of nothing still hands out the header.
      if (reader == 2) dec.Get(c.name, &h, nullptr, 0);
      EXPECT_FALSE(large);
      EXPECT_EQ(ok, c.ok);
      EXPECT_EQ(h.unpackedSize, c.claimed);
      if (reader == 2) {
        EXPECT_EQ(length, c.ok ? int64_t(kCap) : 0);
        if (c.ok) EXPECT_EQ(0, std::memcmp(data, fits.data(), kCap));
      } else {
        EXPECT_EQ(payload.size(), c.ok ? size_t(kCap) : 0u);
        if (c.ok) EXPECT_EQ(payload, fits);
      }
    }
  }
  // The same records for a reader that takes whatever a record holds.
  Bytes payload;
  EXPECT_TRUE(dec.Get("stored", nullptr, &payload, kPackerAnySize));
  EXPECT_EQ(payload, big);
  EXPECT_TRUE(
      CPackerDecode::GetDirect(dir_.Wide("bomb.yrvbin"), 0, "packed", nullptr, &payload, kPackerAnySize));
  EXPECT_EQ(payload, big);
  EXPECT_FALSE(dec.Get("liar", nullptr, &payload, kPackerAnySize));
}

// Damaged records: each is the only record, or follows a sound one named "a", and
// asking for "x" (or walking past it for "y") must fail without reading outside.
TEST_F(Packer, DamagedRecordsFail) {
  const Bytes z = ZlibReference(ToBytes("hello hello hello"));
  Bytes zCut(z.begin(), z.end() - 3);
  struct TCase {
    const char* what;
    Bytes record;
  };
  const TCase cases[] = {
      {"stored size of 2^31", RawRecord("x", 0, {}, 0, 132, 0x80000000u)},
      {"record size not 132 + stored", RawRecord("x", 0, ToBytes("abc"), 3, 134)},
      {"record size 0 exactly", [] {
         Bytes r = RawRecord("x", 0, ToBytes("abc"), 3);
         StoreLE32(&r[4], 0);
         return r;
       }()},
      {"stored bytes past the end", RawRecord("x", 0, ToBytes("abc"), 3, 0, 10)},
      {"unpacked size of 2^31", RawRecord("x", 1, z, 0x80000000u)},
      {"stored record unpacked larger", RawRecord("x", 0, ToBytes("abc"), 1000)},
      {"stored record unpacked smaller", RawRecord("x", 0, ToBytes("abc"), 2)},
      {"zlib inflating short", RawRecord("x", 1, z, 40)},
      {"zlib inflating long", RawRecord("x", 1, z, 5)},
      {"zlib cut short", RawRecord("x", 1, zCut, 17)},
      {"zlib beyond any ratio", RawRecord("x", 1, z, 0x7FFFFFFFu)},
      {"zlib garbage", RawRecord("x", 1, ToBytes("not a zlib stream"), 17)},
      {"zlib garbage unpacked 0", RawRecord("x", 1, ToBytes("not a zlib stream"), 0)},
      {"header cut short", [] {
         Bytes r = RawRecord("x", 0, {}, 0);
         r.resize(100);
         return r;
       }()},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    for (int lead = 0; lead < 2; ++lead) {
      Bytes file = lead ? RawRecord("a", 0, ToBytes("1"), 1) : Bytes();
      file.insert(file.end(), c.record.begin(), c.record.end());
      CPackerDecode dec;
      ASSERT_TRUE(dec.OpenMem(file.data(), static_cast<int>(file.size())));
      dir_.WriteFile("bad.yrvbin", Str(file));
      for (const char* name : {"x", "y"}) {
        Bytes payload;
        EXPECT_FALSE(dec.Get(name, nullptr, &payload, kPackerAnySize)) << name;
        EXPECT_TRUE(payload.empty());
        EXPECT_FALSE(
            CPackerDecode::GetDirect(dir_.Wide("bad.yrvbin"), 0, name, nullptr, &payload, kPackerAnySize))
            << name;
        EXPECT_TRUE(payload.empty());
        const uint8_t* data = nullptr;
        int64_t length = 0;
        EXPECT_FALSE(dec.GetView(name, &payload, &data, &length, kPackerAnySize)) << name;
      }
      if (lead) {
        EXPECT_TRUE(dec.Get("a", nullptr, nullptr, kPackerAnySize));
      }
    }
  }
}

TEST_F(Packer, ReaderOpenFailures) {
  CPackerDecode dec;
  EXPECT_FALSE(dec.Open(dir_.Wide("missing.yrvbin")));
  dir_.WriteFile("empty.yrvbin", "");
  EXPECT_FALSE(dec.Open(dir_.Wide("empty.yrvbin")));
  EXPECT_FALSE(dec.Get("x", nullptr, nullptr, kPackerAnySize));
  EXPECT_FALSE(dec.OpenMem(nullptr, 4));
  EXPECT_FALSE(dec.OpenMem("abcd", -1));
  // A failed open leaves nothing of the previous file.
  const Bytes r = RawRecord("x", 0, ToBytes("1"), 1);
  ASSERT_TRUE(dec.OpenMem(r.data(), static_cast<int>(r.size())));
  EXPECT_TRUE(dec.Get("x", nullptr, nullptr, kPackerAnySize));
  EXPECT_FALSE(dec.Open(dir_.Wide("missing.yrvbin")));
  EXPECT_EQ(dec.Length(), 0);
  EXPECT_FALSE(dec.Get("x", nullptr, nullptr, kPackerAnySize));
  EXPECT_FALSE(
      CPackerDecode::GetDirect(dir_.Wide("missing.yrvbin"), 0, "x", nullptr, nullptr, kPackerAnySize));
}

TEST(ZlibCodec, OneShotStreams) {
  const Bytes data = ToBytes(std::string(1000, 'q') + "tail");
  const int bound = ZlibBound(static_cast<int>(data.size()));
  Bytes packed(static_cast<size_t>(bound));
  int packedLength = -1;
  ASSERT_TRUE(ZlibEncode(data.data(), static_cast<int>(data.size()), packed.data(), &packedLength, bound));
  packed.resize(static_cast<size_t>(packedLength));
  // A stream zlib inflates to the data (its bytes need not be zlib's own).
  Bytes inflated(data.size() + 1);
  uLongf inflatedLength = inflated.size();
  ASSERT_EQ(uncompress(inflated.data(), &inflatedLength, packed.data(), static_cast<uLong>(packed.size())), Z_OK);
  inflated.resize(inflatedLength);
  EXPECT_EQ(inflated, data);

  Bytes out(data.size());
  int outLength = -1;
  EXPECT_TRUE(ZlibDecode(packed.data(), packedLength, out.data(), &outLength, static_cast<int>(out.size())));
  EXPECT_EQ(outLength, static_cast<int>(data.size()));
  EXPECT_EQ(out, data);
  // Too little room on either side fails and reports 0.
  EXPECT_FALSE(ZlibDecode(packed.data(), packedLength, out.data(), &outLength, 100));
  EXPECT_EQ(outLength, 0);
  EXPECT_FALSE(ZlibEncode(data.data(), static_cast<int>(data.size()), packed.data(), &packedLength, 4));
  EXPECT_EQ(packedLength, 0);
  EXPECT_FALSE(ZlibDecode(packed.data(), -1, out.data(), &outLength, 10));
  // An empty stream decodes into no room at all.
  Bytes empty(16);
  ASSERT_TRUE(ZlibEncode(nullptr, 0, empty.data(), &packedLength, 16));
  EXPECT_TRUE(ZlibDecode(empty.data(), packedLength, nullptr, &outLength, 0));
  EXPECT_EQ(outLength, 0);
  EXPECT_FALSE(ZlibDecode(packed.data(), static_cast<int>(packed.size()), nullptr, &outLength, 0));
}

}  // namespace
}  // namespace sarn
