#include "engine/draw/fill_line_info.h"

#include <type_traits>

#include "engine/draw/distance_table.h"

namespace sarn {

template <class T>
void CFillLineInfo<T>::Init(const CCircleInfo<T>* info, const TClipFillInfo* clipBox, double cx,
                            double cy, double r) {
  circle = info;
  clip = clipBox;
  tilesImage = nullptr;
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
  sampler.Init(subsample, stepX, stepY, cx, cy, r);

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
    auto table = std::make_shared<std::vector<int32_t>>(CDistanceTable::CreateFadeTable(r, info->opacity, info->power));
    if (!small && fadeDivisor_ > 0) {
      // index = q * fadeScale / divisor, stepped without dividing.
      const auto count = static_cast<int64_t>(table->size());
      auto byDistance = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(fadeDivisor_) + 1);
      int64_t index = 0;
      int64_t rest = 0;
      for (int64_t q = 0; q <= fadeDivisor_; ++q) {
        (*byDistance)[static_cast<size_t>(q)] =
            static_cast<uint8_t>(index < count ? (*table)[static_cast<size_t>(index)] : 0);
        rest += fadeScale;
        while (rest >= fadeDivisor_) {
          rest -= fadeDivisor_;
          ++index;
        }
      }
      fadeByDistance = std::move(byDistance);
    }
    fadeTable = std::move(table);
  }
}

template class CFillLineInfo<TBpp32>;
template class CFillLineInfo<TBpp8>;
template class CFillLineInfo<TBpp1>;

}  // namespace sarn
