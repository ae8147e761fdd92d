/*
 * Keeps a value inside its range and mirrors its place there into the x anchors of two optional
 * rectangles. Each setter stores its input and then runs Settle, which corrects the stored value
 * before it moves the rectangles.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::Normalised(float v) const {
    // The limits may be given in reverse, since clamp needs the lower one first.
    const float lo = std::min(minValue_, maxValue_);
    const float hi = std::max(minValue_, maxValue_);
    if (wholeNumbers_) v = std::round(v);
    return std::clamp(v, lo, hi);
}

void Slider::Settle() {
    // The correction is stored: a value raised by a higher minimum does not drop back when the
    // minimum is lowered again.
    value_ = Normalised(value_);
    const float f = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin.x = 0.0f;
        fill->anchorMax.x = f;
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->anchorMin.x = f;
        handle->anchorMax.x = f;
    }
}

void Slider::SetMinValue(float v) {
    minValue_ = v;
    Settle();
}

void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Settle();
}

void Slider::SetWholeNumbers(bool on) {
    wholeNumbers_ = on;
    Settle();
}

void Slider::SetValue(float v) {
    value_ = v;
    Settle();
}

float Slider::normalizedValue() const {
    // Guards the division. A reversed range works below: 2.5 in 10..0 gives -7.5 / -10 = 0.75.
    if (maxValue_ == minValue_) return 0.0f;
    return std::clamp((value() - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

// The scene file's values arrive in any order; once they are all in, settle them.
void Slider::Awake() {
    Settle();
}

} // namespace engine
