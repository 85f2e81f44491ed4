#include "engine/raster/blt32_fast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/raster/blt32.h"
#include "platform/random.h"

namespace sarn {
namespace {

// The per-pixel rule of each code, written plainly from the functions of pixel.h:
// the reference the vectorised rows must match bit for bit.
void ReferencePixel(TBltType t, const TBpp32& s, TBpp32* d, uint8_t op) {
  switch (t) {
    case kBltNormal:
      PixelSet(d, &s, op);
      return;
    case kBltAdd:
      PixelSetAdd(d, &s, op);
      return;
    case kBltMul:
      PixelSetMul(d, &s, op);
      return;
    case kBltOverlay:
      PixelSetOverlay(d, &s, op);
      return;
    case kBltScreen:
      PixelSetScreen(d, &s, op);
      return;
    case kBltLight:
      PixelSetLight(d, &s, op);
      return;
    case kBltDark:
      PixelSetDark(d, &s, op);
      return;
    case kBltDiff:
      PixelSetDiff(d, &s, op);
      return;
    case kBltDodge:
      PixelSetDodge(d, &s, op);
      return;
    case kBltBurn:
      PixelSetBurn(d, &s, op);
      return;
    case kBltInverse: {
      if (s.a == 0) return;
      auto step = [](int dc, int w) { return static_cast<uint8_t>(dc + w * (255 - 2 * dc) / 255); };
      if (s.a == 255 && op == 255) {
        d->b = step(d->b, 255 - s.b);
        d->g = step(d->g, 255 - s.g);
        d->r = step(d->r, 255 - s.r);
      } else {
        const int m = (((s.a + 1) * op) >> 8) + 1;
        d->b = step(d->b, ((255 - s.b) * m) >> 8);
        d->g = step(d->g, ((255 - s.g) * m) >> 8);
        d->r = step(d->r, ((255 - s.r) * m) >> 8);
      }
      return;
    }
    default:
      break;
  }
  void (*onto)(TBpp32*, const TBpp32*, uint8_t) = nullptr;
  switch (t) {
    case kBltNormalDA:
      onto = PixelSetDA;
      break;
    case kBltMulDA:
      onto = PixelSetMulDA;
      break;
    case kBltAddDA:
      onto = PixelSetAddDA;
      break;
    case kBltOverlayDA:
      onto = PixelSetOverlayDA;
      break;
    case kBltScreenDA:
      onto = PixelSetScreenDA;
      break;
    case kBltLightDA:
      onto = PixelSetLightDA;
      break;
    case kBltDarkDA:
      onto = PixelSetDarkDA;
      break;
    case kBltDiffDA:
      onto = PixelSetDiffDA;
      break;
    case kBltDodgeDA:
      onto = PixelSetDodgeDA;
      break;
    case kBltBurnDA:
      onto = PixelSetBurnDA;
      break;
    default:
      return;
  }
  if (s.a == 0) return;
  if (d->a == 0) {
    *d = s;
    if (op != 255) d->a = static_cast<uint8_t>(Div255(s.a * op));
  } else if (t == kBltNormalDA && d->a == 255) {
    PixelSet(d, &s, op);
  } else {
    onto(d, &s, op);
  }
}

// Random bytes that hit 0 and 255 often, where the rules branch.
uint8_t RandomByte() {
  const int r = Rand();
  switch (r & 7) {
    case 0:
      return 0;
    case 1:
      return 255;
    default:
      return static_cast<uint8_t>(r >> 3);
  }
}

TEST(BltRow32Fast, MatchesThePerPixelRulesOnRandomRows) {
  const TBltType codes[] = {kBltNormal, kBltAdd,     kBltMul,       kBltOverlay,  kBltScreen,  kBltInverse,
                            kBltLight,  kBltDark,    kBltDiff,      kBltDodge,    kBltBurn,    kBltNormalDA,
                            kBltMulDA,  kBltAddDA,   kBltOverlayDA, kBltScreenDA, kBltLightDA, kBltDarkDA,
                            kBltDiffDA, kBltDodgeDA, kBltBurnDA};
  const uint8_t ops[] = {0, 1, 127, 128, 200, 254, 255};
  SRand(2024);
  constexpr int kCount = 203;  // groups of eight and a tail
  std::vector<TBpp32> src(kCount), dst(kCount), want(kCount);
  for (TBltType code : codes) {
    for (uint8_t op : ops) {
      for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < kCount; ++i) {
          src[i] = TBpp32(RandomByte(), RandomByte(), RandomByte(), RandomByte());
          dst[i] = TBpp32(RandomByte(), RandomByte(), RandomByte(), RandomByte());
          want[i] = dst[i];
          ReferencePixel(code, src[i], &want[i], op);
        }
        CBltInfo<TBpp32> info;
        info.type = code;
        info.opacity = op;
        Blt(&info, src.data(), 0, dst.data(), 0, kCount);
        for (int i = 0; i < kCount; ++i) {
          ASSERT_EQ(dst[i].Word(), want[i].Word()) << "code " << code << " op " << int(op) << " pixel " << i
                                                   << " src " << std::hex << src[i].Word();
        }
      }
    }
  }
}

// Each instruction set on its own: the processor running the tests picks only one
// of them inside Blt.
TEST(BltRow32Fast, EveryInstructionSetMatchesTheReference) {
  const TBltType codes[] = {kBltNormal, kBltAdd,     kBltMul,       kBltOverlay,  kBltScreen,  kBltInverse,
                            kBltLight,  kBltDark,    kBltDiff,      kBltDodge,    kBltBurn,    kBltNormalDA,
                            kBltMulDA,  kBltAddDA,   kBltOverlayDA, kBltScreenDA, kBltLightDA, kBltDarkDA,
                            kBltDiffDA, kBltDodgeDA, kBltBurnDA};
  const uint8_t ops[] = {0, 1, 128, 200, 255};
  constexpr int kCount = 64;
  std::vector<TBpp32> src(kCount), dst(kCount), want(kCount);
  for (TSimdLevel level : kSimdLevels) {
    if (!SimdLevelAvailable(level)) continue;
    SRand(99);
    for (TBltType code : codes) {
      for (uint8_t op : ops) {
        for (int round = 0; round < 10; ++round) {
          for (int i = 0; i < kCount; ++i) {
            src[i] = TBpp32(RandomByte(), RandomByte(), RandomByte(), RandomByte());
            dst[i] = TBpp32(RandomByte(), RandomByte(), RandomByte(), RandomByte());
            want[i] = dst[i];
            ReferencePixel(code, src[i], &want[i], op);
          }
          ASSERT_EQ(BltRow32FastAt(level, code, src.data(), dst.data(), kCount, op), kCount);
          for (int i = 0; i < kCount; ++i) {
            ASSERT_EQ(dst[i].Word(), want[i].Word()) << "level " << static_cast<int>(level) << " code "
                                                     << code << " op " << int(op) << " pixel " << i;
          }
        }
      }
    }
  }
}

// Rows of translucent destinations under non-empty sources, where every group takes
// the division of the onto-alpha blends, over every opacity.
TEST(BltRow32Fast, TranslucentRowsMatchTheReferenceAtEveryOpacity) {
  const TBltType codes[] = {kBltNormal,   kBltNormalDA, kBltMulDA,  kBltAddDA,  kBltOverlayDA, kBltScreenDA,
                            kBltLightDA,  kBltDarkDA,   kBltDiffDA, kBltDodgeDA, kBltBurnDA};
  constexpr int kCount = 32;
  std::vector<TBpp32> src(kCount), dst(kCount), want(kCount);
  for (TSimdLevel level : kSimdLevels) {
    if (!SimdLevelAvailable(level)) continue;
    SRand(7);
    for (TBltType code : codes) {
      for (int op = 0; op <= 255; ++op) {
        for (int i = 0; i < kCount; ++i) {
          const auto b = [] { return static_cast<uint8_t>(Rand() & 255); };
          src[i] = TBpp32(b(), b(), b(), static_cast<uint8_t>(1 + Rand() % 255));
          dst[i] = TBpp32(b(), b(), b(), static_cast<uint8_t>(1 + Rand() % 254));
          want[i] = dst[i];
          ReferencePixel(code, src[i], &want[i], static_cast<uint8_t>(op));
        }
        ASSERT_EQ(BltRow32FastAt(level, code, src.data(), dst.data(), kCount, static_cast<uint8_t>(op)),
                  kCount);
        for (int i = 0; i < kCount; ++i) {
          ASSERT_EQ(dst[i].Word(), want[i].Word())
              << "level " << static_cast<int>(level) << " code " << code << " op " << op << " pixel " << i;
        }
      }
    }
  }
}

TEST(BltRow32Fast, CoversWholeGroupsOnly) {
  std::vector<TBpp32> src(21, TBpp32(1, 2, 3, 255)), dst(21);
  EXPECT_EQ(BltRow32Fast(kBltNormal, src.data(), dst.data(), 21, 255), 16);
  EXPECT_EQ(BltRow32Fast(kBltNormal, src.data(), dst.data(), 7, 255), 0);
  EXPECT_EQ(BltRow32Fast(kBltCopy, src.data(), dst.data(), 21, 255), 0);
  EXPECT_EQ(BltRow32Fast(kBltInvDA, src.data(), dst.data(), 21, 255), 0);
  // Overlapping rows that are not the same row are left to the per-pixel loop.
  EXPECT_EQ(BltRow32Fast(kBltNormal, src.data(), src.data() + 1, 16, 255), 0);
  EXPECT_EQ(BltRow32Fast(kBltNormal, src.data(), src.data(), 16, 255), 16);
}

// A blend inside one row whose spans overlap keeps the left-to-right order of the
// per-pixel loop: each pixel reads the source after the pixels before it changed.
TEST(BltRow32Fast, OverlappingSpansKeepThePerPixelOrder) {
  std::vector<TBpp32> row(33), want;
  for (int i = 0; i < 33; ++i) row[i] = TBpp32(static_cast<uint8_t>(i * 7), 100, 200, 180);
  want = row;
  for (int i = 0; i < 32; ++i) PixelSet(&want[i + 1], &want[i], 200);
  CBltInfo<TBpp32> info;
  info.type = kBltNormal;
  info.opacity = 200;
  Blt(&info, row.data(), 0, row.data(), 1, 32);
  for (int i = 0; i < 33; ++i) EXPECT_EQ(row[i].Word(), want[i].Word()) << i;
}

// Whole groups whose sources are all clear or all opaque take shortcuts: rows built of
// such groups, mixed groups and tails match the per-pixel rules on every instruction
// set and at every opacity class.
TEST(BltRow32Fast, ClearAndOpaqueGroupsMatchTheReference) {
  const TBltType codes[] = {kBltNormal, kBltAdd,     kBltMul,       kBltOverlay,  kBltScreen,  kBltInverse,
                            kBltLight,  kBltDark,    kBltDiff,      kBltDodge,    kBltBurn,    kBltNormalDA,
                            kBltMulDA,  kBltAddDA,   kBltOverlayDA, kBltScreenDA, kBltLightDA, kBltDarkDA,
                            kBltDiffDA, kBltDodgeDA, kBltBurnDA};
  const uint8_t ops[] = {0, 1, 128, 254, 255};
  constexpr int kCount = 8 * 18 + 5;
  std::vector<TBpp32> src(kCount), dst(kCount), want(kCount);
  for (TSimdLevel level : kSimdLevels) {
    if (!SimdLevelAvailable(level)) continue;
    SRand(31);
    for (TBltType code : codes) {
      for (uint8_t op : ops) {
        for (int i = 0; i < kCount; ++i) {
          // Group kinds in turn: clear, opaque, mixed; the destination's kinds
          // change every three groups, so each pairing occurs.
          const int kind = (i / 8) % 3;
          const int dstKind = (i / 24) % 3;
          // Mixed groups also hold the faintest alphas, where rounding matters.
          const uint8_t a = kind == 0 ? 0 : (kind == 1 ? 255 : (i & 1 ? RandomByte() & 3 : RandomByte()));
          const uint8_t da = dstKind == 0 ? 0 : (dstKind == 1 ? 255 : RandomByte());
          src[i] = TBpp32(RandomByte(), RandomByte(), RandomByte(), a);
          dst[i] = TBpp32(RandomByte(), RandomByte(), RandomByte(), da);
          want[i] = dst[i];
          ReferencePixel(code, src[i], &want[i], op);
        }
        const int done = BltRow32FastAt(level, code, src.data(), dst.data(), kCount, op);
        for (int i = 0; i < done; ++i) {
          ASSERT_EQ(dst[i].Word(), want[i].Word()) << "level " << static_cast<int>(level) << " code " << code
                                                   << " op " << int(op) << " pixel " << i;
        }
      }
    }
  }
}

// The onto-alpha codes of an 8-bit coverage source: the groups of eight on every
// instruction set against the per-pixel kernel (a span of one pixel takes no fast
// path).
TEST(BltRow32From8Fast, MatchesThePerPixelKernel) {
  const TBltType codes[] = {kBltNormalDA, kBltMulDA,  kBltAddDA,  kBltOverlayDA, kBltScreenDA,
                            kBltLightDA,  kBltDarkDA, kBltDiffDA, kBltDodgeDA,   kBltBurnDA};
  const TBpp32 colors[] = {TBpp32(0xFF000000u), TBpp32(0xFF3080F0u), TBpp32(0x80FF2040u),
                           TBpp32(0x00102030u)};
  const uint8_t ops[] = {0, 1, 127, 128, 254, 255};
  constexpr int kCount = 8 * 16 + 3;
  std::vector<TBpp8> cov(kCount);
  std::vector<TBpp32> dst(kCount), want(kCount);
  for (TSimdLevel level : kSimdLevels) {
    if (!SimdLevelAvailable(level)) continue;
    SRand(5);
    for (TBltType code : codes) {
      for (TBpp32 color : colors) {
        for (uint8_t op : ops) {
          for (int round = 0; round < 4; ++round) {
            for (int i = 0; i < kCount; ++i) {
              // Every fourth group has no coverage at all, and another fourth is
              // full or none pixel by pixel (a full colour's shortcut); the
              // destination groups are in turn all clear, all opaque and mixed.
              cov[i] = TBpp8((i / 8) % 4 == 3 ? 0 : RandomByte());
              if ((i / 8) % 4 == 1 && Rand() % 2 == 0) cov[i] = TBpp8(255);
              // Groups of random, all clear, all opaque and all translucent
              // destinations, under coverage that is nowhere 0 in every other group.
              const int kind = (i / 8 + round) % 4;
              uint8_t a = kind == 1 ? 0 : (kind == 2 ? 255 : RandomByte());
              if (kind == 3) a = static_cast<uint8_t>(1 + RandomByte() % 254);
              if ((i / 8) % 2 == 0 && cov[i].v == 0) cov[i] = TBpp8(static_cast<uint8_t>(1 + Rand() % 255));
              dst[i] = TBpp32(RandomByte(), RandomByte(), RandomByte(), a);
              want[i] = dst[i];
            }
            CBltInfo<TBpp32> info;
            info.type = code;
            info.opacity = op;
            info.color = color;
            for (int i = 0; i < kCount; ++i) Blt(&info, cov.data(), i, want.data(), i, 1);
            const TBpp32 c = color.Word() == 0 ? TBpp32(0xFF000000u) : color;
            const int done = BltRow32From8FastAt(level, code, c, cov.data(), dst.data(), kCount, op);
            ASSERT_EQ(done, kCount - kCount % 8);
            for (int i = 0; i < done; ++i) {
              ASSERT_EQ(dst[i].Word(), want[i].Word())
                  << "level " << static_cast<int>(level) << " code " << code << " colour " << std::hex
                  << color.Word() << std::dec << " op " << int(op) << " pixel " << i << " v "
                  << int(cov[i].v);
            }
          }
        }
      }
    }
  }
  std::vector<TBpp32> row(16);
  EXPECT_EQ(BltRow32From8Fast(kBltInvDA, TBpp32(0xFF000000u), cov.data(), row.data(), 16, 255), 0);
  EXPECT_EQ(BltRow32From8Fast(kBltAdd, TBpp32(0xFF000000u), cov.data(), row.data(), 16, 255), 0);
}

// Groups whose pixels mix clear, opaque and translucent destinations under no, full
// and partial coverage pixel by pixel (the edge of a translucent stroke drawn over
// an earlier one): each instruction set gives the per-pixel kernel's result.
TEST(BltRow32From8Fast, MixedGroupsMatchThePerPixelKernel) {
  const TBpp32 colors[] = {TBpp32(0xFF3080F0u), TBpp32(0xC8BF8030u), TBpp32(0x01FFFFFFu), TBpp32(0x00102030u)};
  const uint8_t ops[] = {0, 1, 128, 200, 254, 255};
  constexpr int kCount = 8 * 64;
  std::vector<TBpp8> cov(kCount);
  std::vector<TBpp32> dst(kCount), want(kCount);
  for (TSimdLevel level : kSimdLevels) {
    if (!SimdLevelAvailable(level)) continue;
    SRand(11);
    for (TBpp32 color : colors) {
      for (uint8_t op : ops) {
        for (int i = 0; i < kCount; ++i) {
          const int kind = static_cast<int>(Rand() % 3);
          const uint8_t a = kind == 0 ? 0 : (kind == 1 ? 255 : static_cast<uint8_t>(1 + RandomByte() % 254));
          dst[i] = TBpp32(RandomByte(), RandomByte(), RandomByte(), a);
          want[i] = dst[i];
          const int c = static_cast<int>(Rand() % 3);
          cov[i] = TBpp8(c == 0 ? 0 : (c == 1 ? 255 : RandomByte()));
        }
        CBltInfo<TBpp32> info;
        info.type = kBltNormalDA;
        info.opacity = op;
        info.color = color;
        for (int i = 0; i < kCount; ++i) Blt(&info, cov.data(), i, want.data(), i, 1);
        ASSERT_EQ(BltRow32From8FastAt(level, kBltNormalDA, color, cov.data(), dst.data(), kCount, op), kCount);
        for (int i = 0; i < kCount; ++i) {
          ASSERT_EQ(dst[i].Word(), want[i].Word())
              << "level " << static_cast<int>(level) << " colour " << std::hex << color.Word() << std::dec << " op "
              << int(op) << " pixel " << i << " v " << int(cov[i].v);
        }
      }
    }
  }
}

// 1-bit rows widened to coverage on every instruction set: each bit, lowest first,
// becomes 255 or 0, for lengths on both sides of the 64-pixel step, and the answer
// tells whether any bit was set (also when the only set bit is in the tail).
TEST(ExpandBitsFast, MatchesThePlainWidening) {
  constexpr int kMaxBytes = 21;
  std::vector<TBpp1> bits(kMaxBytes);
  std::vector<TBpp8> coverage(8 * kMaxBytes + 8);
  for (TSimdLevel level : kSimdLevels) {
    if (!SimdLevelAvailable(level)) continue;
    SRand(17);
    for (int count = 0; count <= kMaxBytes; ++count) {
      for (int kind = 0; kind < 3; ++kind) {
        for (int j = 0; j < count; ++j) bits[j] = TBpp1(kind == 0 ? RandomByte() : 0);
        if (kind == 2 && count > 0) bits[count - 1] = TBpp1(0x80);
        const TBpp8 guard(77);
        std::fill(coverage.begin(), coverage.end(), guard);
        const bool any = ExpandBitsToCoverageAt(level, bits.data(), count, coverage.data());
        bool want = false;
        for (int j = 0; j < count; ++j) {
          for (int k = 0; k < 8; ++k) {
            const bool set = (bits[j].v >> k) & 1;
            want = want || set;
            ASSERT_EQ(coverage[8 * j + k].v, set ? 255 : 0)
                << "level " << static_cast<int>(level) << " count " << count << " pixel " << 8 * j + k;
          }
        }
        EXPECT_EQ(any, want) << "level " << static_cast<int>(level) << " count " << count << " kind " << kind;
        EXPECT_EQ(coverage[8 * count].v, guard.v) << "wrote past the row, count " << count;
      }
    }
  }
}

// The checker merge of one pixel, written plainly.
void ReferenceMergeUnder(TBpp32* d, const TBpp32& u) {
  const int a = d->a;
  if (a == 255) return;
  if (a == 0) {
    *d = u;
    return;
  }
  d->b = static_cast<uint8_t>((d->b * a + u.b * (255 - a)) / 255);
  d->g = static_cast<uint8_t>((d->g * a + u.g * (255 - a)) / 255);
  d->r = static_cast<uint8_t>((d->r * a + u.r * (255 - a)) / 255);
  d->a = 255;
}

TEST(MergeUnderRowFast, MatchesThePerPixelMerge) {
  constexpr int kCount = 8 * 24 + 5;
  std::vector<TBpp32> under(kCount), dst(kCount), want(kCount);
  for (TSimdLevel level : kSimdLevels) {
    if (!SimdLevelAvailable(level)) continue;
    SRand(11);
    for (int round = 0; round < 8; ++round) {
      for (int i = 0; i < kCount; ++i) {
        // Groups of random, clear, opaque and mixed clear-or-opaque alphas.
        const int kind = (i / 8 + round) % 4;
        uint8_t a = RandomByte();
        if (kind == 1) a = 0;
        if (kind == 2) a = 255;
        if (kind == 3) a = (RandomByte() & 1) ? 255 : 0;
        dst[i] = TBpp32(RandomByte(), RandomByte(), RandomByte(), a);
        under[i] = TBpp32(RandomByte(), RandomByte(), RandomByte(), RandomByte());
        want[i] = dst[i];
        ReferenceMergeUnder(&want[i], under[i]);
      }
      const int done = MergeUnderRowFastAt(level, dst.data(), under.data(), kCount);
      ASSERT_EQ(done, kCount - kCount % 8);
      for (int i = 0; i < done; ++i) {
        ASSERT_EQ(dst[i].Word(), want[i].Word()) << "level " << static_cast<int>(level) << " pixel " << i;
      }
    }
  }
  EXPECT_EQ(MergeUnderRowFast(dst.data(), under.data(), 7), 0);
}

// Set bits take the colour and clear ones leave the pixel, for lengths on both sides
// of the 64-pixel step, clear words, full bytes and mixed ones; nothing past the row.
TEST(PaintBitsFast, MatchesThePlainLoopOnEveryLevel) {
  constexpr int kMaxBytes = 37;
  const TBpp32 colour = Bpp32(0xFFE01020u);
  std::vector<TBpp1> bits(kMaxBytes);
  for (TSimdLevel level : kSimdLevels) {
    if (!SimdLevelAvailable(level)) continue;
    SRand(31);
    for (int count = 0; count <= kMaxBytes; ++count) {
      for (int kind = 0; kind < 3; ++kind) {
        for (int j = 0; j < count; ++j) {
          const int pick = kind == 0 ? static_cast<int>(Rand() % 4) : kind;
          bits[j] = TBpp1(static_cast<uint8_t>(pick == 0 ? 0 : (pick == 1 ? 0xFF : RandomByte())));
        }
        if (kind == 2 && count > 9) std::fill(bits.begin(), bits.begin() + 9, TBpp1(0));
        std::vector<TBpp32> dst(8 * count + 8);
        for (auto& p : dst) p = Bpp32(static_cast<uint32_t>(Rand()) * 2654435761u);
        std::vector<TBpp32> want = dst;
        for (int i = 0; i < 8 * count; ++i)
          if ((bits[i / 8].v >> (i % 8)) & 1) want[i] = colour;
        ASSERT_TRUE(PaintBitsAt(level, bits.data(), count, colour, dst.data()));
        for (size_t i = 0; i < dst.size(); ++i)
          ASSERT_EQ(dst[i].Word(), want[i].Word()) << SimdLevelName(level) << " count " << count << " pixel " << i;
      }
    }
  }
}

}  // namespace
}  // namespace sarn
