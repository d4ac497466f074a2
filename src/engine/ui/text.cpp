/*
 * Makes the label's fields and its four enums known to reflection under the names that data uses.
 * It holds no layout or drawing logic: the fields are plain values for other code to read.
 */
#include "engine/ui/text.h"

#include "engine/core/reflect.h"

namespace dovo {

DOVO_REFLECT(Text, type) {
    // The strings are the spelling used in data, kept apart from the C++ names: an enumerator can
    // be renamed here freely, while changing a string breaks data that uses it.
    RegisterEnum<TextAnchor>({{"UpperLeft", TextAnchor::UpperLeft},
                              {"UpperCenter", TextAnchor::UpperCenter},
                              {"UpperRight", TextAnchor::UpperRight},
                              {"MiddleLeft", TextAnchor::MiddleLeft},
                              {"MiddleCenter", TextAnchor::MiddleCenter},
                              {"MiddleRight", TextAnchor::MiddleRight},
                              {"LowerLeft", TextAnchor::LowerLeft},
                              {"LowerCenter", TextAnchor::LowerCenter},
                              {"LowerRight", TextAnchor::LowerRight}});
    RegisterEnum<FontStyle>({{"Normal", FontStyle::Normal},
                             {"Bold", FontStyle::Bold},
                             {"Italic", FontStyle::Italic},
                             {"BoldAndItalic", FontStyle::BoldAndItalic}});
    // Both wrap enums have an "Overflow". Each name list belongs to its own enum type, so the same
    // word gives the horizontal or the vertical value according to the field's type.
    RegisterEnum<HorizontalWrapMode>(
        {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}});
    RegisterEnum<VerticalWrapMode>(
        {{"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow}});
    type.Base<Behaviour>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("fontStyle", &Text::fontStyle)
        .Field("color", &Text::color)
        .Field("alignment", &Text::alignment)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("horizontalOverflow", &Text::horizontalOverflow)
        .Field("verticalOverflow", &Text::verticalOverflow)
        .Field("resizeTextForBestFit", &Text::resizeTextForBestFit)
        .Field("resizeTextMinSize", &Text::resizeTextMinSize)
        .Field("resizeTextMaxSize", &Text::resizeTextMaxSize)
        .Field("raycastTarget", &Text::raycastTarget);
}

}  // namespace dovo
