#pragma once
// One line of the 8-bit Gaussian blur without a selection mask, fast but with the
// very sums and truncations of the sample-by-sample form: the blurred value at i is
// sum(w[|k|] * v[i + k]) / sum(w[|k|]) over the samples inside the line, truncated.
//
// Wide kernels are summed as boxes: the integer weights fall from 64 by truncation,
// so w[|k|] = #{t : K_t >= |k|} with K_t the last offset whose weight is at least t,
// and the line is the sum of at most 64 box sums; from one pixel to the next each
// box gains one sample and loses one, so the change is a sum of at most 64 x 2
// samples, small enough for 16-bit lanes. Narrow kernels are summed tap by tap.
// Both are exact in 32 bits while 255 x the weight total stays below 2^31 (Usable).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sarn {

// Work memory of one thread, reused from line to line.
struct TGaussLineScratch {
  std::vector<uint32_t> sums;
  std::vector<uint8_t> pad;
  std::vector<int16_t> step;
  std::vector<uint32_t> acc;
};

class CGaussLine8 {
 public:
  // w: the kernel of GaussWeights for this pass; n: the line length (at least 1).
  CGaussLine8(const std::vector<int32_t>& w, int n);

  // False when the sums could leave 31 bits; the caller then sums in 64 bits.
  bool Usable() const { return usable_; }
  // Whether the box form is used (the tap form otherwise).
  bool UsesBoxes() const { return useBoxes_; }
  int Length() const { return n_; }

  // Blurs in[0 .. n) into out[0 .. n); in and out may be the same memory.
  void Run(const uint8_t* in, uint8_t* out, TGaussLineScratch& scratch) const;
  // The same without the wide-vector copy of the loops (kept to check it against).
  void RunScalar(const uint8_t* in, uint8_t* out, TGaussLineScratch& scratch) const;
  // The same in the given form (boxes or taps) rather than the cheaper one (for tests).
  void RunForm(const uint8_t* in, uint8_t* out, TGaussLineScratch& scratch, bool boxes) const;

  // Blurs width columns at once, each a line of n samples down the rows: input row
  // y at rows + y * stride, output row y at out + y * outStride. The PadRows() rows
  // above row 0 and below row n - 1 must be readable and hold zeros.
  void RunColumns(const uint8_t* rows, ptrdiff_t stride, int width, uint8_t* out, ptrdiff_t outStride,
                  TGaussLineScratch& scratch) const;
  // The same in the given form and with or without the wide-vector copy (for tests).
  void RunColumnsForm(const uint8_t* rows, ptrdiff_t stride, int width, uint8_t* out, ptrdiff_t outStride,
                      TGaussLineScratch& scratch, bool boxes, bool wide) const;
  int PadRows() const { return reach_ + 1; }

  // The weight of offsets -R .. R is held in this many boxes (K, count).
  struct TBox {
    int32_t k;
    uint32_t count;
  };

 private:
  void RunImpl(const uint8_t* in, uint8_t* out, TGaussLineScratch& scratch, bool boxes, bool wide) const;
  void RunColumnsImpl(const uint8_t* rows, ptrdiff_t stride, int width, uint8_t* out, ptrdiff_t outStride,
                      TGaussLineScratch& scratch, bool boxes, bool wide) const;

  int n_ = 0;
  // The last offset with a non-zero weight.
  int reach_ = 0;
  bool usable_ = false;
  bool useBoxes_ = false;
  std::vector<int32_t> w_;
  std::vector<TBox> boxes_;
  // cum_[q] = the sum of the weights of offsets -reach_ .. q - reach_ - 1.
  std::vector<uint32_t> cum_;
};

}  // namespace sarn
