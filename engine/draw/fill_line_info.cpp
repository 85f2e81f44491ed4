#include "engine/draw/fill_line_info.h"

#include <type_traits>

#include "engine/draw/distance_table.h"

namespace sarn {
namespace {

// What the fade tables of a dab depend on: the table's length and scale (int(4 r)),
// int(8 r) squared, the opacity, the power, and whether the dab is small.
struct TFadeKey {
  int32_t count = 0;
  int32_t scale = 0;
  int32_t radius2 = 0;
  int32_t opacity = 0;
  double power = 0.0;
  bool small = false;

  bool operator==(const TFadeKey&) const = default;
};

// The last tables built on this thread. The dabs of a stroke share one radius (or
// come back to it), and building a table costs an exp per entry, more than a small
// dab's pixels; the tables are shared read-only, so handing them out is safe.
struct FadeTables {
  TFadeKey key;
  std::shared_ptr<const std::vector<int32_t>> table;
  std::shared_ptr<const std::vector<uint8_t>> byDistance;
};

FadeTables& CachedFadeTables() {
  thread_local FadeTables tables;
  return tables;
}

// The fade weight by floor(p / 256): index = q * fadeScale / divisor, stepped
// without dividing.
std::shared_ptr<const std::vector<uint8_t>> ByDistance(const std::vector<int32_t>& table, int64_t fadeScale,
                                                       int64_t divisor) {
  const auto count = static_cast<int64_t>(table.size());
  auto byDistance = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(divisor) + 1);
  int64_t index = 0;
  int64_t rest = 0;
  for (int64_t q = 0; q <= divisor; ++q) {
    (*byDistance)[static_cast<size_t>(q)] = static_cast<uint8_t>(index < count ? table[static_cast<size_t>(index)] : 0);
    rest += fadeScale;
    while (rest >= divisor) {
      rest -= divisor;
      ++index;
    }
  }
  return byDistance;
}

}  // namespace


template <class T>
void CFillLineInfo<T>::Init(const CCircleInfo<T>* info, const TClipFillInfo* clipBox, double cx,
                            double cy, double r, bool withSampler) {
  circle = info;
  clip = clipBox;
  tilesImage = nullptr;
  hardShape = nullptr;
  hardStamp = nullptr;
  softShape = nullptr;
  tilesRow = -1;
  tilesEnd = 0;
  cx8 = static_cast<int32_t>(8.0 * cx);
  cy8 = static_cast<int32_t>(8.0 * cy);
  rowDX = rowDY = maskX = maskY = 0;
  const auto r8 = static_cast<int32_t>(8.0 * r);
  radius2 = r8 * r8;
  const auto i8 = r - 2.0 > 0.0 ? static_cast<int32_t>(8.0 * (r - 2.0)) : 0;
  inner2 = i8 * i8;

  subsample = CCircleSampler::ClampSubsample(info->subsample);
  stepX = CCircleSampler::ClampStep(info->stepX, subsample);
  stepY = CCircleSampler::ClampStep(info->stepY, subsample);
  radiusS = static_cast<int64_t>(subsample * r);
  radiusS2 = radiusS * radiusS;
  cxS = static_cast<int64_t>(subsample * cx);
  cyS = static_cast<int64_t>(subsample * cy);
  samplerCx_ = cx;
  samplerCy_ = cy;
  samplerR_ = r;
  samplerReady_ = false;
  if (withSampler) EnsureSampler();

  maxMode = info->maxMode;
  if constexpr (std::is_same_v<T, TBpp8>) {
    maxValue = info->colour.v * info->opacity / 255;
  } else {
    maxValue = 0;
  }
  small = r <= 3.0;
  colour = info->colour;
  colour2 = info->colour;

  fadeScale = static_cast<int32_t>(4.0 * r);
  fadeDivisor_ = radius2 / 256;
  fadeReciprocal_ = fadeDivisor_ > 0 ? 1.0 / static_cast<double>(fadeDivisor_) : 0.0;
  fadeTable.reset();
  fadeByDistance.reset();
  if (info->softEdge) {
    const TFadeKey key{static_cast<int32_t>((5.0 + r) * 4.0), fadeScale, radius2, info->opacity, info->power, small};
    FadeTables& cached = CachedFadeTables();
    if (!cached.table || !(cached.key == key)) {
      // Both tables are made before the key names them: a table that runs out of
      // memory part way leaves the thread's last ones as they were.
      auto table = std::make_shared<std::vector<int32_t>>(
          CDistanceTable::CreateFadeTable(r, info->opacity, info->power));
      auto byDistance = !small && fadeDivisor_ > 0 ? ByDistance(*table, fadeScale, fadeDivisor_) : nullptr;
      cached.table = std::move(table);
      cached.byDistance = std::move(byDistance);
      cached.key = key;
    }
    fadeTable = cached.table;
    fadeByDistance = cached.byDistance;
  }
}

template class CFillLineInfo<TBpp32>;
template class CFillLineInfo<TBpp8>;
template class CFillLineInfo<TBpp1>;

}  // namespace sarn
