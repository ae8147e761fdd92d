// Slider: a value within a range, shown as a bar filled to the value's place in the range (a
// progress bar). The value is always kept inside the range, and on whole numbers when asked.
// Optional fill and handle rectangles are driven along x: the fill's anchors span 0 to the fill
// fraction, the handle's sit at it.
// Depends on: RectTransform.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Slider : public Component {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    float value() const { return Normalised(value_); }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool on);
    // Clamped to the range (and rounded to a whole number when whole numbers are on).
    void SetValue(float v);

    // The value's place in the range, 0..1; 0 for an empty range.
    float normalizedValue() const;
    float fillFraction() const { return normalizedValue(); }

    void Awake() override;

private:
    friend void RegisterUiClasses();
    float Normalised(float v) const;
    void Settle(); // re-clamps the value and moves the fill and handle

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    float value_ = 0.0f;
    bool wholeNumbers_ = false;
};

} // namespace engine
