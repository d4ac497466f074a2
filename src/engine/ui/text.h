#pragma once
// A text label drawn inside the element's rectangle in DejaVu Sans. Lines wrap at the
// rectangle's width unless horizontalOverflow is Overflow; lines below the rectangle are cut
// unless verticalOverflow is Overflow (the first line always shows). With
// resizeTextForBestFit the renderer picks the largest size from resizeTextMinSize to
// resizeTextMaxSize at which the text fits (graphics/text_layout.h has the exact rules).
//
//   {"type": "Text", "text": "VIDEO WILL START IN 05", "fontSize": 32, "color": "#FFFFFF",
//    "alignment": "MiddleCenter"}
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"
#include "engine/graphics/text_anchor.h"

namespace dovo {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text final : public Behaviour {
    DOVO_COMPONENT(Text)

    std::string text;   // UTF-8
    int fontSize = 14;  // canvas units
    FontStyle fontStyle = FontStyle::Normal;
    Color color{0.196f, 0.196f, 0.196f, 1};
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;  // times the font's line height
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    bool raycastTarget = true;  // catches taps (and so blocks controls below it)

    /// 0 = left, 1 = centre, 2 = right.
    int HorizontalAlignment() const { return static_cast<int>(alignment) % 3; }
    /// 0 = upper, 1 = middle, 2 = lower.
    int VerticalAlignment() const { return static_cast<int>(alignment) / 3; }
};

}  // namespace dovo
