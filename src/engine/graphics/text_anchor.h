#pragma once
// Where a text sits in its box; shared by the UI model and the text layout that draws it.
namespace dovo {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

}  // namespace dovo
